#pragma once
// TJwsData: one JWS figure (Jw_cad for Windows, ".jws", versions 230–700) — a drawing fragment
// meant to be placed into drawings. A fixed 452-byte header is followed by the same object
// stream as a JWW drawing (main entity list, then block definitions). A figure has no attribute
// tables and no embedded images; its strings lose their control characters, as a drawing's do.

#include "formats/FileCheck.h"
#include "formats/JwObjectStream.h"
#include "formats/JwwTypes.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>

namespace qelt {

struct TEntJwsHeader {
    QString jwID;
    int32_t jwVer = 0;
    double BasePoint_x = 0, BasePoint_y = 0; // the figure's base point
    int32_t dmy01 = 0, dmy02 = 0, dmy03 = 0, dmy04 = 0, dmy05 = 0, dmy06 = 0;
    double dmy11 = 0, dmy12 = 0, dmy13 = 0, dmy14 = 0, dmy15 = 0, dmy16 = 0;
    double Mx1 = 0, My1 = 0, Mx2 = 0, My2 = 0;
    int32_t n1 = 0; // entities announced by the main list
    int32_t n2 = 0; // block definitions announced
};

class TJwsData : public JwEntityLists {
public:
    TEntJwsHeader Enthd;
    QList<TEntJwwLayerGroup> EntLgrp; // 16 after reading: the stored scales, state 2
    QList<TEntJwwMojiType> EntMoj;    // always empty: a figure has no text types

    // Kept for symmetry with TJwwData; a figure never carries images, so the list stays empty.
    QString BindImageFolder;
    QList<TBindImageType> BindImage;
    int32_t BindImageN = 0;
    bool BindImageExp = false;
    bool BindImageExr = false;
    bool MojiEncode = false; // some string of the file was UTF-16

    double MinWx = 0, MinWy = 0, MaxWx = 0, MaxWy = 0; // not set by reading

    TJwsData();
    ~TJwsData();
    TJwsData(const TJwsData&) = default;
    TJwsData& operator=(const TJwsData&) = default;

    void DataInit();
    void DataFree();
    // Whether the file starts with the signature and a version the reader takes; why records
    // the reason when not.
    static bool FileCheck(const QString& FName, FileCheckReason& why);
    static bool FileCheck(const QString& FName) {
        FileCheckReason why;
        return FileCheck(FName, why);
    }
    bool FileHeaderIn(const QString& FName);
    bool FileIn(const QString& FName);
    // The same two on the bytes of a whole file held in memory.
    bool FileHeaderInBytes(QByteArrayView bytes);
    bool FileInBytes(QByteArrayView bytes);

    void BindImageInit();
    // Nothing to unpack or delete: the image list of a figure is always empty.
    void BindImageExplode() {}
    void BindImageDeleteGzFile() {}
    void BindImageDeleteNonGzFile() {}

    // Facts of the last read: where reading stopped and how many tags named no class.
    qsizetype readEndOffset() const { return readEnd_; }
    int64_t skippedTagCount() const { return skippedTags_; }
    // Whether the last read met the end of the file inside something it was reading.
    bool readCutShort() const { return cutShort_; }

private:
    bool ReadHeader(ByteCursor& in);

    qsizetype readEnd_ = 0;
    int64_t skippedTags_ = 0;
    bool cutShort_ = false;
};

} // namespace qelt
