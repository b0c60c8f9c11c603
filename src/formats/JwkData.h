#pragma once
// Reader of the DOS version's figure (symbol) files (".jwk").
//
// A JWK file is the JWC drawing's smaller sibling: two 200-byte header blocks, then lines, arcs,
// points and texts in the JWC record shapes, then the texts' string pool. It has no layer tables,
// text types or temporary points. Coordinates are full-size millimetres, kept as read.

#include "formats/ByteCursor.h"
#include "formats/FileCheck.h"
#include "formats/JwcTypes.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>

namespace qelt {

class TJwkData {
public:
    TJwkData() { DataInit(); }

    int32_t lineN = 0, arcN = 0, tenN = 0, mojiN = 0; // records actually read
    TEntJwkHeader Enthd;
    QList<TEntJwcMojiType> EntMjtp; // 12 text types; not in the file, set by DataDefaultSet
    // Up to the header's counts, never longer than the file could fill; entries a short file
    // left unread are zero. Iterate over the arrays' lengths, not the header's counts.
    QList<TEntJwcLine> EntLine;
    QList<TEntJwcArc2> EntArc;
    QList<TEntJwcTen> EntTen;
    QList<TEntJwcMoji2> EntMoji;
    double MinWx = 0, MinWy = 0, MaxWx = 0, MaxWy = 0; // not filled by reading

    void DataInit();
    void DataFree();
    // The header's identification and the text types every JWK figure is shown with.
    void DataDefaultSet();

    // True when the file starts with the JWK signature; why records the reason when not.
    static bool FileCheck(const QString& FName, FileCheckReason& why);
    static bool FileCheck(const QString& FName) {
        FileCheckReason why;
        return FileCheck(FName, why);
    }
    // The same on the file's first bytes.
    static bool FileCheckBytes(QByteArrayView head);

    // Reads the whole file. False when it cannot be opened or is damaged or short; whatever was
    // read before the fault is kept.
    bool FileIn(const QString& FName);
    // The same on the bytes of a whole file.
    bool FileInBytes(QByteArrayView bytes);
    // Whether the last read met the end of the file inside something it was reading (a record
    // cut short is zero-filled and FileIn can be true).
    bool readCutShort() const { return cutShort_; }

private:
    void FileHeaderIn(ByteCursor& file);
    void ReadEntities(ByteCursor& file);
    bool cutShort_ = false;
};

} // namespace qelt
