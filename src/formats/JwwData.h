#pragma once
// TJwwData: the complete contents of one JWW drawing (Jw_cad for Windows, ".jww", versions
// 220–700) — header and attribute tables, the entity stream, block definitions and block tree,
// and the images embedded in version-700 files.
//
// The file is read into memory once and parsed from there. Reader errors ("JWW-Header Error",
// "JWW-Version Error", "File I/O Error") are caught inside: the public operations answer false
// and keep whatever was read.

#include "formats/FileCheck.h"
#include "formats/JwObjectStream.h"
#include "formats/JwwTypes.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace qelt {

struct TEntJwwHeader {
    QString jwID;
    int32_t jwVer = 0;
    QString strMemo;    // may contain line breaks
    int32_t nZumen = 0; // paper size code (GetPaperSize)
    int32_t nWriteGLay = 0;
    int32_t lnSunpou1 = 0, lnSunpou2 = 0, lnSunpou3 = 0, lnSunpou4 = 0, lnSunpou5 = 0;
    int32_t nMaxDrawWid = 0;
    bool bSenHaba100 = false;   // derived from nMaxDrawWid
    int32_t nMaxDrawWidBak = 0; // derived from nMaxDrawWid
    double DPPrtGenten_x = 0, DPPrtGenten_y = 0, dPrtBairitsu = 0;
    int32_t nPrtSet = 0, nMemoriMode = 0;
    double dMemoriHyoujiMin = 0, dMemoriX = 0, dMemoriY = 0, DpMemoriKjTen_x = 0,
           DpMemoriKjTen_y = 0;
    double dKageLevel = 0, dKageIdo = 0;
    int32_t nKage9_15JiFlg = 0;
    double dKabeKageLevel = 0, dTenkuuZuLevel = 0, dTenkuuZuEnkoR = 0;
    int32_t nMMTani3D = 0;
    double dBairitsu = 0, DPGenten_x = 0, DPGenten_y = 0, dHanniBairitsu = 0, DPHanniGenten_x = 0,
           DPHanniGenten_y = 0;
    // Eight stored views, indexed 1..8; element 0 unused.
    std::array<double, 9> dZoomJumpBairitsu{};
    std::array<double, 9> DPZoomJumpGenten_x{};
    std::array<double, 9> DPZoomJumpGenten_y{};
    std::array<int32_t, 9> nZoomJumpGLay{};
    double dDm11 = 0, dDm12 = 0, dDm13 = 0;
    int32_t lnDm1 = 0;
    double dDm21 = 0, dDm22 = 0, dMojiBG = 0;
    int32_t nMojiBG = 0;
    std::array<double, 10> adFukusenSuuchi{};
    double dRyougawaFukusenTomeDe = 0;
    int32_t nDrawGamenTen = 0, nDrawPrtTen = 0, nBitMapFirstDraw = 0, nGyakuDraw = 0,
            nGyakuSearch = 0, nColorPrint = 0, nLayJunPrint = 0, nColJunPrint = 0, nPrtRenzoku = 0,
            nPrtKyoutsuuGray = 0, nPrtDispOnlyNonDraw = 0, nPrtDpi = 0;
    int32_t lnDrawTime = 0; // editing time in seconds
    int32_t nEyeInit = 0, dEye_H_Ichi_1 = 0, dEye_H_Ichi_2 = 0, dEye_H_Ichi_3 = 0;
    double dEye_Z_Ichi_1 = 0, dEye_Y_Ichi_1 = 0, dEye_Z_Ichi_2 = 0, dEye_Y_Ichi_2 = 0,
           dEye_V_Ichi_3 = 0;
    double dSenNagasaSnpou = 0, dBoxSunpouX = 0, dBoxSunpouY = 0, dEnHankeiSnpou = 0;
    int32_t nSolidNinniColor = 0, SolidColor = 0;
    double dMojiSizeX = 0, dMojiSizeY = 0, dMojiKankaku = 0;
    int32_t nMojiColor = 0, nMojiShu = 0;
    double dMojiSeiriGyouKan = 0, dMojiSeiriSuu = 0;
    int32_t nMojiKijunZureOn = 0;
    double adMojiKijunZureX0 = 0, adMojiKijunZureX1 = 0, adMojiKijunZureX2 = 0,
           adMojiKijunZureY0 = 0, adMojiKijunZureY1 = 0, adMojiKijunZureY2 = 0;
    int32_t n1 = 0; // entities announced by the main list
    int32_t n2 = 0; // block definitions announced
};

// Entity lists (EntNo, EntLine … EntBlockTree, EntBlockNum) and MakeBlockTree come from
// JwEntityLists, which the JWS reader shares.
class TJwwData : public JwEntityLists {
public:
    TEntJwwHeader Enthd;
    QList<TEntJwwLayerGroup> EntLgrp;   // 16 after a header was read
    QList<TEntJwwLayer> EntLay;         // 256: group × 16 + layer
    QList<TEntJwwColorNo> EntCol;       // 10
    QList<TEntJwwLineTypeNo> EntLtp1;   // 8
    QList<TEntJwwRandomLineNo> EntLtp2; // 5
    QList<TEntJwwLineTypeNo> EntLtp3;   // 4
    QList<TEntJwwColorExNo> EntColS;    // 257
    QList<TEntJwwLineTypeExNo> EntLtpS; // 33
    QList<TEntJwwMojiType> EntMoj;      // 10

    // The embedded images: names and where their bytes lie in the file read. The reader writes
    // no file; the document unpacks a picture when it is drawn.
    QList<TBindImageType> BindImage;
    int32_t BindImageN = 0;
    bool BindImageExr = false; // set by the owner, kept by DataInit: read the image list
    bool MojiEncode = false;   // some string of the file was UTF-16

    TJwwData();
    ~TJwwData();
    TJwwData(const TJwwData&) = default;
    TJwwData& operator=(const TJwwData&) = default;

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
    void GetPaperSize(double& px, double& py) const;

    void BindImageInit();

    // The file name an embedded image is unpacked under: the stored name without any folders
    // (Jw_cad stores Windows names); empty when nothing usable is left.
    static QString BindImageFileName(const QString& Fname);

    // Facts of the last read: the offset where reading stopped (the end of the image list, of
    // the block definitions, or where an error ended it) and the number of tags that named no
    // class and were passed over.
    qsizetype readEndOffset() const { return readEnd_; }
    int64_t skippedTagCount() const { return skippedTags_; }
    // Whether the last read met the end of the file inside something it was reading (the
    // format reads on regardless, so FileIn can be true for a cut file).
    bool readCutShort() const { return cutShort_; }

private:
    bool ReadHeader(ByteCursor& in);
    void ReadHeaderFields(ByteCursor& in);
    void ReadBindImages(ByteCursor& in);

    qsizetype readEnd_ = 0;
    int64_t skippedTags_ = 0;
    bool cutShort_ = false;
};

// Splits an image-reference text "^@BM" file "," w "," h ["," drx "," dry "," drr "," dan
// ["," i1 "," i2 "," i3]]. True when the text has no placement values (at most w and h).
bool ParseImageText(const QString& s, QString& file, double& w, double& h, double& drx, double& dry,
                    double& drr, double& dan, int& i1, int& i2, int& i3);
// The file name, width and height of an image-reference text as ParseImageText reads them,
// without copying anything (picking asks on every click); false when s is no image text with a
// comma, and then the name is empty.
bool ImageTextBox(QStringView s, QStringView& file, double& w, double& h);

} // namespace qelt
