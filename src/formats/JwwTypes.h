#pragma once
// The entity and table records of Jw_cad drawings, shared by the readers, the drawing model,
// the drawing device and the measuring code.
//
// In JWW and JWS files each entity record is stored as the bytes of its fields in this order,
// little-endian and without padding (a line is 47 bytes, an arc 75, a point 55, a solid 83,
// a block insertion 59, a text 83 followed by its two strings). The readers decode every field
// explicitly; these structs are plain values, never overlaid on file bytes.
//
// Lengths are millimetres; fields beginning with rad are radians, with deg degrees; y points up.

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace qelt {

// Entity kind numbers of the readers' draw-order entries (TEntJwwNo::EntType).
namespace JwwKind {
inline constexpr int32_t Line = 1;
inline constexpr int32_t Enko = 2;  // circle, arc, ellipse, elliptic arc
inline constexpr int32_t Ten = 3;   // point
inline constexpr int32_t Moji = 4;  // text
inline constexpr int32_t Sunpo = 5; // dimension
inline constexpr int32_t Solid = 6;
inline constexpr int32_t Block = 7; // block insertion
} // namespace JwwKind

// nPenStyle of a point that carries a marker code, rotation and scale.
inline constexpr uint8_t kCodePointStyle = 100;
// nPenColor of a solid whose colour is its own Color field.
inline constexpr uint16_t kSolidOwnColor = 10;
// sFlg bit of a text written vertically.
inline constexpr uint16_t kMojiVerticalFlag = 0x20;
// Prefix of a text that stands for an image.
inline constexpr const char16_t* kImageTextPrefix = u"^@BM";
// Whether a text stands for an image.
inline bool IsImageText(QStringView s) {
    return s.startsWith(QStringView(kImageTextPrefix));
}

// Common attribute, the first field of every entity record (15 bytes in files after version 350,
// 13 bytes without nPenWidth before).
struct TEntJwwAttr {
    uint32_t lGroup = 0;
    uint8_t nPenStyle = 0;
    uint16_t nPenColor = 0;
    uint16_t nPenWidth = 0; // n × 0.01 mm; 0 = the width of the pen colour
    uint16_t nLayer = 0;
    uint16_t nGLayer = 0;
    uint16_t sFlg = 0;
};

struct TEntJwwLine {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
};

struct TEntJwwEnko {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0; // centre
    double dHankei = 0;              // radius of the major axis
    double radKaishiKaku = 0;        // start parameter angle
    double radEnkoKaku = 0;          // swept parameter angle
    double radKatamukiKaku = 0;      // tilt of the major axis
    double dHenpeiRitsu = 0;         // minor ÷ major, 1 for a circle
    uint32_t bZenEnFlg = 0;          // non-zero: full circle or ellipse
};

struct TEntJwwTen {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0;
    uint32_t bKariten = 0; // temporary (construction) point
    // Meaningful only for a code point (att.nPenStyle == kCodePointStyle).
    uint32_t nCode = 0;
    double radKaitenKaku = 0;
    double dBairitsu = 0;
};

struct TEntJwwMoji {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0, end_x = 0, end_y = 0; // base line as stored
    uint32_t nMojiShu = 0; // text type: mod 10000 is 1–10 for a table entry, else free size
    double dSizeX = 0, dSizeY = 0, dKankaku = 0; // mm on paper
    double degKakudo = 0;
    QString strFontName;
    QString str;
};

struct TEntJwwSunpo {
    TEntJwwAttr att;
    TEntJwwLine Sen;  // dimension line
    TEntJwwMoji Moji; // value text; Moji.att.nPenWidth holds format flags, Moji.att.sFlg marks
    uint16_t bSxfMode = 0;
    TEntJwwLine Ho1, Ho2;          // extension lines
    TEntJwwTen Te1, Te2, Kt1, Kt2; // auxiliary points
};

// Quadrilateral (nPenStyle <= 100) or arc-shaped solid (nPenStyle > 100: centre x, centre y,
// radius, flatness, tilt, start, sweep and a style-dependent value in the eight doubles).
struct TEntJwwSolid {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    double DPoint2_x = 0, DPoint2_y = 0, DPoint3_x = 0, DPoint3_y = 0;
    uint32_t Color = 0; // Windows colour reference 0x00BBGGRR when att.nPenColor == 10
};

struct TEntJwwBlock {
    TEntJwwAttr att;
    double DPKijunTen_x = 0, DPKijunTen_y = 0; // insertion point
    double dBairitsuX = 0, dBairitsuY = 0;
    double radKaitenKaku = 0;
    uint32_t nNumber = 0; // number of the inserted definition
};

// One entry of a draw-order list: kind (JwwKind) and 0-based index into that kind's array.
struct TEntJwwNo {
    int32_t EntType = 0;
    int32_t EntNo = 0;
};

struct TEntJwwBlockDef {
    TEntJwwAttr att;
    uint32_t nNumber = 0;
    uint32_t bRefferd = 0;
    uint32_t dtime = 0;
    QString strName;
    int32_t N = 0;
    QList<TEntJwwNo> mNo;
    int32_t mLineN = 0, mEnkoN = 0, mTenN = 0, mMojiN = 0, mSunpoN = 0, mSolidN = 0, mBlockN = 0;
    QList<TEntJwwLine> mLine;
    QList<TEntJwwEnko> mEnko;
    QList<TEntJwwTen> mTen;
    QList<TEntJwwMoji> mMoji;
    QList<TEntJwwSunpo> mSunpo;
    QList<TEntJwwSolid> mSolid;
    QList<TEntJwwBlock> mBlock;
    bool ref_flag = false; // some insertion in the block tree uses this definition
    int32_t ref_no = -1;   // rank among the used definitions, -1 when unused
};

// One node per block insertion, top-level or nested. Block coordinates (u, v) map to the
// drawing as x' = x + r1·u + r2·v, y' = y + r3·u + r4·v.
struct TEntJwwBlockTree {
    TEntJwwAttr att;
    int32_t level = 0;
    int32_t parent = -1;
    uint32_t no = 0;
    int32_t defno = -1;
    QString name;
    double x = 0, y = 0;
    double r1 = 0, r2 = 0, r3 = 0, r4 = 0;
};

// --- Table records of the file header ------------------------------------------------------

struct TEntJwwLayerGroup {
    int32_t anGLay = 0;     // state
    int32_t anWriteLay = 0; // current write layer
    double adScale = 0;     // scale denominator
    int32_t anGLayProtect = 0;
    QString aStrGLayName;
};

struct TEntJwwLayer {
    int32_t aanLay = 0;
    int32_t aanLayProtect = 0;
    QString aStrLayName;
};

struct TEntJwwColorNo {
    int32_t aPenColor = 0; // colour reference 0x00BBGGRR
    int32_t anPenWidth = 0;
    int32_t aPrtPenColor = 0;
    int32_t anPrtPenWidth = 0;
    double adPrtTenHankei = 0;
};

struct TEntJwwLineTypeNo {
    int32_t alLType = 0; // 32-bit dash pattern
    int32_t anTokushuSenUintDot = 0;
    int32_t anTokushuSenPich = 0;
    int32_t anPrtTokushuSenPich = 0;
};

struct TEntJwwRandomLineNo {
    int32_t alLType = 0;
    int32_t anRandSenWide = 0;
    int32_t anTokushuSenPich = 0;
    int32_t anPrtRandSenWide = 0;
    int32_t anPrtTokushuSenPich = 0;
};

struct TEntJwwColorExNo {
    int32_t aPenColor = 0;
    int32_t anPenWidth = 0;
    QString astrUDColorName;
    int32_t aPrtPenColor = 0;
    int32_t anPrtPenWidth = 0;
    double adPrtTenHankei = 0;
};

struct TEntJwwLineTypeExNo {
    int32_t alLType = 0;
    int32_t anTokushuSenUintDot = 0;
    int32_t anTokushuSenPich = 0;
    int32_t anPrtTokushuSenPich = 0;
    QString astrUDLTypeName;
    int32_t anUDLTypeSegment = 0;
    std::array<double, 11> aadUDLTypePitch{}; // indexed 1..10; element 0 unused
};

struct TEntJwwMojiType {
    double adMojiX = 0; // character width, mm on paper
    double adMojiY = 0; // character height
    double adMojiD = 0; // spacing
    int32_t anMojiCol = 0;
};

// An image embedded in a version-700 drawing.
struct TBindImageType {
    QString Fname; // file name as stored
    int32_t Fsize = 0;
    bool exf = false;
    // Where the image's bytes begin in the file read, and how many of its Fsize bytes the file
    // holds (fewer when it was cut short); -1 and 0 for an entry without bytes.
    qsizetype offset = -1;
    qsizetype length = 0;
};

} // namespace qelt

// The records hold nothing but numbers and implicitly shared Qt containers, so lists may move
// them with memcpy when they grow.
Q_DECLARE_TYPEINFO(qelt::TEntJwwMoji, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qelt::TEntJwwSunpo, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qelt::TEntJwwBlockDef, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qelt::TEntJwwBlockTree, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qelt::TEntJwwLayerGroup, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qelt::TEntJwwLayer, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qelt::TEntJwwColorExNo, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qelt::TEntJwwLineTypeExNo, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qelt::TBindImageType, Q_RELOCATABLE_TYPE);
