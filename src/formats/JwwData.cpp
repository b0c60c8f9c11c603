/*
 * Reads JWW drawings from a file or from bytes, and parses image-reference texts. FileInBytes
 * resets everything, and ReadHeader sizes the fixed attribute tables before ReadHeaderFields reads
 * the header in file order, with fields gated by version. ReadEntityStream then reads the entity
 * list and block definitions. From version 700 on, its callback reads the embedded image list
 * after them, but only when BindImageExr is set. readEnd_, skippedTags_ and cutShort_ record where
 * and how the last read stopped. Any exception in the header turns into a false return.
 */
#include "formats/JwwData.h"

#include "formats/FileCheck.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <algorithm>

namespace qelt {
namespace {

constexpr int32_t kMinVersion = 220;
constexpr int32_t kMaxVersion = 700;
constexpr qsizetype kSignatureSize = 8;
// The signature, then the int32 version.
constexpr FileSignature kSignature{u"JwwData.", kSignatureSize, kMinVersion, kMaxVersion};
constexpr const char* kHeaderError = "JWW-Header Error";
constexpr const char* kVersionError = "JWW-Version Error";

constexpr int kGroups = 16;
constexpr int kLayersPerGroup = 16;
constexpr int kPens = 10;
constexpr int kMojiTypes = 10;
constexpr int kColorsEx = 257;
constexpr int kLineTypesEx = 33;
constexpr int kUdLineTypePitches = 10;

// Stored views: eight from version 231 on, four before.
constexpr int kZoomJumps = 8;
constexpr int kOldZoomJumps = 4;

// Fallback text size used when a stored size is not a valid number.
constexpr double kDefaultMojiSize = 3.0;

bool versionAccepted(int32_t v) {
    return v >= kMinVersion && v <= kMaxVersion;
}

// nMaxDrawWid below −100 selects widths in 1/100 mm; the range it lies in says how.
void setLineWidthMode(TEntJwwHeader& h) {
    h.bSenHaba100 = false;
    h.nMaxDrawWidBak = h.nMaxDrawWid;
    const int32_t c = h.nMaxDrawWid;
    // Values of −100 and above keep the stored width unchanged.
    if (c >= -100) return;
    h.bSenHaba100 = true;
    // For example, −450 gives 400 − 450 = −50 and −250 gives 250 − 200 = 50. Values outside both
    // ranges, such as −150 or −350, give −100.
    if (c >= -500 && c <= -401)
        h.nMaxDrawWidBak = 400 + c;
    else if (c >= -300 && c <= -201)
        h.nMaxDrawWidBak = -c - 200;
    else
        h.nMaxDrawWidBak = -100;
}

void repairSize(double& x, double& y, double& gap) {
    // Only the fields that fail the check are replaced: sizes become 3.0 and the gap becomes 0.
    if (!IsValidNumber(x)) x = kDefaultMojiSize;
    if (!IsValidNumber(y)) y = kDefaultMojiSize;
    if (!IsValidNumber(gap)) gap = 0;
}

} // namespace

TJwwData::TJwwData() {
    DataInit();
}

TJwwData::~TJwwData() {
    DataFree();
}

void TJwwData::DataInit() {
    Enthd = TEntJwwHeader{};
    Enthd.dPrtBairitsu = 1;
    Enthd.dMemoriHyoujiMin = 1;
    Enthd.dMemoriX = 1;
    Enthd.dMemoriY = 1;
    Enthd.dBairitsu = 1;
    Enthd.dHanniBairitsu = 1;
    // View slots are indexed 1..8; a group of −1 is kept for any slot the file does not store.
    for (int i = 1; i <= kZoomJumps; ++i) {
        Enthd.dZoomJumpBairitsu[i] = 1;
        Enthd.nZoomJumpGLay[i] = -1;
    }
    EntLgrp.clear();
    EntLay.clear();
    EntCol.clear();
    EntLtp1.clear();
    EntLtp2.clear();
    EntLtp3.clear();
    EntColS.clear();
    EntLtpS.clear();
    EntMoj.clear();
    ClearEntities();
    BindImageInit();
    MojiEncode = false;
    readEnd_ = 0;
    skippedTags_ = 0;
}

void TJwwData::DataFree() {
    DataInit();
}

bool TJwwData::FileCheck(const QString& FName, FileCheckReason& why) {
    return CheckFile(FName, kSignature, why);
}

// A file that cannot be read gives no bytes, which fail the header like a short file.
bool TJwwData::FileHeaderIn(const QString& FName) {
    return FileHeaderInBytes(ReadFileBytes(FName));
}

bool TJwwData::FileHeaderInBytes(QByteArrayView bytes) {
    // Resetting first means nothing from an earlier read survives, even when the header fails.
    DataInit();
    ByteCursor in(bytes);
    const bool ok = ReadHeader(in);
    readEnd_ = in.pos();
    return ok;
}

bool TJwwData::FileIn(const QString& FName) {
    return FileInBytes(ReadFileBytes(FName));
}

bool TJwwData::FileInBytes(QByteArrayView bytes) {
    DataInit();
    ByteCursor in(bytes);
    if (!ReadHeader(in)) {
        readEnd_ = in.pos();
        cutShort_ = in.cutShort();
        return false;
    }
    const JwStreamResult r = ReadEntityStream(in, Enthd.jwVer, JwStringMode::Clean, MojiEncode,
                                              *this, Enthd.n1, Enthd.n2, [&] {
                                                  // Older versions have no image list, and nothing
                                                  // more is read.
                                                  if (Enthd.jwVer < 700) return;
                                                  BindImageInit();
                                                  if (BindImageExr) ReadBindImages(in);
                                              });
    readEnd_ = r.endOffset;
    skippedTags_ = r.skippedTags;
    cutShort_ = in.cutShort();
    return r.complete;
}

bool TJwwData::ReadHeader(ByteCursor& in) {
    // The tables are sized before the try, so a failed header still leaves them full size with
    // default entries.
    EntLgrp = QList<TEntJwwLayerGroup>(kGroups);
    EntLay = QList<TEntJwwLayer>(kGroups * kLayersPerGroup);
    EntCol = QList<TEntJwwColorNo>(kPens);
    EntLtp1 = QList<TEntJwwLineTypeNo>(8);
    EntLtp2 = QList<TEntJwwRandomLineNo>(5);
    EntLtp3 = QList<TEntJwwLineTypeNo>(4);
    EntMoj = QList<TEntJwwMojiType>(kMojiTypes);
    EntColS = QList<TEntJwwColorExNo>(kColorsEx);
    EntLtpS = QList<TEntJwwLineTypeExNo>(kLineTypesEx);
    try {
        ReadHeaderFields(in);
        return true;
    } catch (...) {
        return false;
    }
}

// Every read is unchecked (a field past the end keeps its value) except the very last.
void TJwwData::ReadHeaderFields(ByteCursor& in) {
    TEntJwwHeader& h = Enthd;
    // The fold over the comma operator reads the fields strictly left to right, which is the
    // file's order.
    const auto rd = [&in](auto&... fields) { (in.read(fields), ...); };
    const auto str = [&] { return ReadStrClean(in, MojiEncode); };

    h.jwID = AnsiBytesToText(in.take(kSignatureSize));
    if (h.jwID != kSignature.text) throw JwIoError(kHeaderError);
    rd(h.jwVer);
    if (!versionAccepted(h.jwVer)) throw JwIoError(kVersionError);
    const int32_t v = h.jwVer;
    // The memo is read with ReadStr, not ReadStrClean, so it keeps its control characters.
    h.strMemo = ReadStr(in, MojiEncode);
    rd(h.nZumen, h.nWriteGLay);
    for (int g = 0; g < kGroups; ++g) {
        TEntJwwLayerGroup& grp = EntLgrp[g];
        rd(grp.anGLay, grp.anWriteLay, grp.adScale, grp.anGLayProtect);
        for (int l = 0; l < kLayersPerGroup; ++l) {
            // Each group's 16 layers follow its own fields; group 2, layer 5 lands at index 2 × 16
            // + 5 = 37.
            TEntJwwLayer& lay = EntLay[g * kLayersPerGroup + l];
            rd(lay.aanLay, lay.aanLayProtect);
        }
    }
    in.skip(56);
    rd(h.lnSunpou1, h.lnSunpou2, h.lnSunpou3, h.lnSunpou4, h.lnSunpou5);
    in.skip(4);
    rd(h.nMaxDrawWid);
    // This must follow the read of nMaxDrawWid, whose value it interprets.
    setLineWidthMode(h);
    rd(h.DPPrtGenten_x, h.DPPrtGenten_y, h.dPrtBairitsu, h.nPrtSet, h.nMemoriMode,
       h.dMemoriHyoujiMin, h.dMemoriX, h.dMemoriY, h.DpMemoriKjTen_x, h.DpMemoriKjTen_y);
    // All 256 layer names come first, then the 16 group names.
    for (TEntJwwLayer& lay : EntLay)
        lay.aStrLayName = str();
    for (TEntJwwLayerGroup& grp : EntLgrp)
        grp.aStrGLayName = str();
    rd(h.dKageLevel, h.dKageIdo, h.nKage9_15JiFlg, h.dKabeKageLevel);
    if (v >= 300) rd(h.dTenkuuZuLevel, h.dTenkuuZuEnkoR);
    rd(h.nMMTani3D, h.dBairitsu, h.DPGenten_x, h.DPGenten_y, h.dHanniBairitsu, h.DPHanniGenten_x,
       h.DPHanniGenten_y);
    if (v > 230) {
        for (int i = 1; i <= kZoomJumps; ++i)
            rd(h.dZoomJumpBairitsu[i], h.DPZoomJumpGenten_x[i], h.DPZoomJumpGenten_y[i],
               h.nZoomJumpGLay[i]);
        rd(h.dDm11, h.dDm12, h.dDm13, h.lnDm1, h.dDm21, h.dDm22, h.dMojiBG, h.nMojiBG);
    } else {
        // Files of version 230 and below store four views, and slots 5..8 keep their DataInit
        // values.
        for (int i = 1; i <= kOldZoomJumps; ++i)
            rd(h.dZoomJumpBairitsu[i], h.DPZoomJumpGenten_x[i], h.DPZoomJumpGenten_y[i]);
    }
    for (double& d : h.adFukusenSuuchi)
        rd(d);
    rd(h.dRyougawaFukusenTomeDe);
    for (TEntJwwColorNo& c : EntCol)
        rd(c.aPenColor, c.anPenWidth);
    for (TEntJwwColorNo& c : EntCol)
        rd(c.aPrtPenColor, c.anPrtPenWidth, c.adPrtTenHankei);
    for (TEntJwwLineTypeNo& t : EntLtp1)
        rd(t.alLType, t.anTokushuSenUintDot, t.anTokushuSenPich, t.anPrtTokushuSenPich);
    for (TEntJwwRandomLineNo& t : EntLtp2)
        rd(t.alLType, t.anRandSenWide, t.anTokushuSenPich, t.anPrtRandSenWide,
           t.anPrtTokushuSenPich);
    for (TEntJwwLineTypeNo& t : EntLtp3)
        rd(t.alLType, t.anTokushuSenUintDot, t.anTokushuSenPich, t.anPrtTokushuSenPich);
    rd(h.nDrawGamenTen, h.nDrawPrtTen, h.nBitMapFirstDraw, h.nGyakuDraw, h.nGyakuSearch,
       h.nColorPrint, h.nLayJunPrint, h.nColJunPrint, h.nPrtRenzoku, h.nPrtKyoutsuuGray);
    int32_t dpi = 0;
    // Packs two values. For example, 3601 gives a dpi of 360 and a flag of 1.
    rd(dpi);
    h.nPrtDpi = dpi / 10;
    h.nPrtDispOnlyNonDraw = dpi % 10;
    if (v >= 223)
        rd(h.lnDrawTime, h.nEyeInit, h.dEye_H_Ichi_1, h.dEye_H_Ichi_2, h.dEye_H_Ichi_3,
           h.dEye_Z_Ichi_1, h.dEye_Y_Ichi_1, h.dEye_Z_Ichi_2, h.dEye_Y_Ichi_2, h.dEye_V_Ichi_3);
    if (v >= 225) rd(h.dSenNagasaSnpou, h.dBoxSunpouX, h.dBoxSunpouY, h.dEnHankeiSnpou);
    if (v >= 230) rd(h.nSolidNinniColor, h.SolidColor);
    // The extended colours and line types exist from version 420 on; earlier files leave those
    // entries default-constructed.
    if (v >= 420) {
        for (TEntJwwColorExNo& c : EntColS)
            rd(c.aPenColor, c.anPenWidth);
        for (TEntJwwColorExNo& c : EntColS) {
            c.astrUDColorName = str();
            rd(c.aPrtPenColor, c.anPrtPenWidth, c.adPrtTenHankei);
        }
        for (TEntJwwLineTypeExNo& t : EntLtpS)
            rd(t.alLType, t.anTokushuSenUintDot, t.anTokushuSenPich, t.anPrtTokushuSenPich);
        for (TEntJwwLineTypeExNo& t : EntLtpS) {
            t.astrUDLTypeName = str();
            rd(t.anUDLTypeSegment);
            // Pitches use indices 1..10.
            for (int i = 1; i <= kUdLineTypePitches; ++i)
                rd(t.aadUDLTypePitch[i]);
        }
    }
    for (TEntJwwMojiType& m : EntMoj) {
        rd(m.adMojiX, m.adMojiY, m.adMojiD, m.anMojiCol);
        repairSize(m.adMojiX, m.adMojiY, m.adMojiD);
    }
    rd(h.dMojiSizeX, h.dMojiSizeY, h.dMojiKankaku);
    repairSize(h.dMojiSizeX, h.dMojiSizeY, h.dMojiKankaku);
    rd(h.nMojiColor, h.nMojiShu, h.dMojiSeiriGyouKan, h.dMojiSeiriSuu, h.nMojiKijunZureOn,
       h.adMojiKijunZureX0, h.adMojiKijunZureX1, h.adMojiKijunZureX2, h.adMojiKijunZureY0,
       h.adMojiKijunZureY1);
    // Being the only checked read, this is where a header cut short fails.
    in.readChecked(h.adMojiKijunZureY2);
}

void TJwwData::GetPaperSize(double& px, double& py) const {
    struct Paper {
        int32_t code;
        double w, h;
    };
    static constexpr Paper kPapers[] = {
        {1, 841, 594},     {2, 594, 420},      {3, 420, 297},       {4, 297, 210},
        {8, 1682, 1189},   {9, 2378, 1682},    {10, 3364, 2378},    {11, 4756, 3364},
        {12, 10000, 7073}, {13, 50000, 35366}, {14, 100000, 70732},
    };
    // The loop has no break, but the codes are distinct, so at most one entry matches. For
    // example, code 3 gives 420 × 297.
    px = 1189; // A0, also for every code not listed
    py = 841;
    for (const Paper& p : kPapers) {
        if (p.code != Enthd.nZumen) continue;
        px = p.w;
        py = p.h;
    }
}

// --- Embedded images -----------------------------------------------------------------------

void TJwwData::BindImageInit() {
    BindImage.clear();
    BindImageN = 0;
}

QString TJwwData::BindImageFileName(const QString& Fname) {
    // Both separators are handled. If neither occurs, lastIndexOf gives −1 and the whole string is
    // kept; for example, "a\\b/c.png" gives "c.png".
    const qsizetype cut = std::max(Fname.lastIndexOf(u'/'), Fname.lastIndexOf(u'\\'));
    const QString name = Fname.mid(cut + 1);
    // Names that are empty, "." or ".." give an empty string.
    if (name.isEmpty() || name == u"." || name == u"..") return {};
    return name;
}

void TJwwData::ReadBindImages(ByteCursor& in) {
    int32_t count = 0;
    // The count comes from the file and is trusted only while bytes remain.
    in.read(count);
    for (int32_t i = 0; i < count; ++i) {
        // Past the end every further entry would be blank (no name, no bytes); the announced
        // count is only a claim, so those are not kept; the file was cut short all the same.
        if (in.atEnd()) {
            in.noteCutShort();
            break;
        }
        TBindImageType image;
        image.Fname = ReadStrClean(in, MojiEncode);
        in.read(image.Fsize);
        // Entries with no name or a zero size are still appended, but without an offset or length.
        if (!image.Fname.isEmpty() && image.Fsize != 0) {
            // The image bytes are not copied: offset and length locate them in the file's bytes.
            // The length is whatever skip reports.
            image.offset = in.pos();
            image.length = in.skip(image.Fsize);
        }
        BindImage.append(image);
        // Updated after each append, so BindImageN matches the list even when the loop stops
        // early.
        BindImageN = static_cast<int32_t>(BindImage.size());
    }
}

// --- Image-reference texts -----------------------------------------------------------------

namespace {

// The fields of an image text after its file name: each runs to the next comma, the last one
// takes the rest of the text. Views into the text, so that nothing is copied.
struct ImageFields {
    QStringView s;
    qsizetype start = 0;
    bool last = false;

    QStringView next() {
        const qsizetype comma = s.indexOf(u',', start);
        // When no comma is left, the field runs to the end and start becomes 0; callers stop once
        // last is set.
        last = comma < 0;
        const QStringView field = last ? s.mid(start) : s.mid(start, comma - start);
        start = comma + 1;
        return field;
    }
};

// The file name, width and height; false (and nothing set) when s is no image text with a
// comma. `fields` is left after the height.
bool ReadImageBox(QStringView s, QStringView& file, double& w, double& h, ImageFields& fields) {
    if (!IsImageText(s) || !s.contains(u',')) return false;
    const qsizetype prefix = QStringView(kImageTextPrefix).size();
    // The name runs from after the prefix to the first comma; for prefix + "a.bmp,100,50" this
    // gives "a.bmp", 100 and 50.
    const qsizetype comma = s.indexOf(u',', prefix);
    file = s.mid(prefix, comma - prefix);
    fields = ImageFields{s, comma + 1};
    w = StrToFloatZero(fields.next());
    if (fields.last) {
        // With only a width, as in "a.bmp,100", the height equals the width.
        h = w;
        return true;
    }
    h = StrToFloatZero(fields.next());
    return true;
}

} // namespace

bool ImageTextBox(QStringView s, QStringView& file, double& w, double& h) {
    // Outputs are reset so that a text that is not an image gives an empty name and a zero box.
    file = {};
    w = h = 0;
    ImageFields fields;
    return ReadImageBox(s, file, w, h, fields);
}

bool ParseImageText(const QString& s, QString& file, double& w, double& h, double& drx, double& dry,
                    double& drr, double& dan, int& i1, int& i2, int& i3) {
    file.clear();
    w = h = drx = dry = dan = 0;
    drr = 1;
    i1 = i2 = i3 = -1;
    QStringView name;
    ImageFields fields;
    // True is returned when the text is no image text, and also when it ends after its size.
    if (!ReadImageBox(s, name, w, h, fields)) return true;
    file = name.toString();
    if (fields.last) return true;
    double* const doubles[] = {&drx, &dry, &drr, &dan};
    for (double* d : doubles) {
        *d = StrToFloatZero(fields.next());
        // A text ending within these four fields returns false, leaving the later fields at their
        // defaults.
        if (fields.last) return false;
    }
    int* const ints[] = {&i1, &i2, &i3};
    for (int* i : ints) {
        *i = StrToIntZero(fields.next());
        if (fields.last) break;
    }
    // Once i1 has been read with a value other than −1, any missing i2 or i3 becomes 0.
    if (i1 != -1) {
        if (i2 == -1) i2 = 0;
        if (i3 == -1) i3 = 0;
    }
    return false;
}

} // namespace qelt
