#pragma once
// Records of the DOS version's drawing (JWC) and figure (JWK) files.
//
// Both kinds store single-precision coordinates and one-byte attributes. A `lay` byte holds the
// layer group in its upper 4 bits and the layer in its lower 4 bits. These structs hold the
// decoded values; the readers decode every field explicitly from the file's bytes.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace qelt {

// A temporary ("virtual") point of a JWC drawing.
struct TEntJwcVten {
    float x = 0, y = 0;
    uint8_t lay = 0;
};

// One text type; sizes in 0.1 mm on paper.
struct TEntJwcMojiType {
    uint16_t penNo = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t dist = 0;
};

struct TEntJwcLayerGroup {
    float scale = 0; // scale denominator
    uint8_t srchF = 0;
    uint8_t dispF = 0;
    uint8_t w_lay = 0; // current write layer
    QString name;
};

struct TEntJwcLayer {
    uint8_t srchF = 0;
    uint8_t dispF = 0;
    QString name;
};

struct TEntJwcLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t typ = 0, col = 0, lay = 0, flg1 = 0, flg2 = 0, flg3 = 0;
};

// Circle, arc or elliptic arc. Angles are degrees.
struct TEntJwcArc2 {
    float x = 0, y = 0; // centre
    float r = 0;        // radius
    float h = 0;        // flatness
    float st = 0, et = 0;
    float tt = 0; // tilt
    uint8_t typ = 0, col = 0, lay = 0, flg1 = 0, flg2 = 0, flg3 = 0;
};

// Bit of TEntJwcMoji2::flg1 marking vertical writing.
inline constexpr uint8_t kJwcMojiVerticalFlag = 0x20;

struct TEntJwcMoji2 {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t p = 0;  // address of the string in the file's string pool
    uint8_t no = 0; // text type 1..10
    uint8_t lay = 0, flg1 = 0, flg2 = 0;
    QString s;
};

struct TEntJwcTen {
    float x = 0, y = 0;
    uint8_t lay = 0, col = 0, flg1 = 0, flg2 = 0;
};

// The text-coded header of a JWC drawing: block 1 (identification and memo) and the
// comma-separated fields of blocks 2, 3 and 4 in their file order.
struct TEntJwcHeader {
    QString jwID, comment1, comment2;
    bool scaleF = true; // group scales stored as float32 (otherwise uint16)

    // Block 2.
    int32_t lineCount = 0, arcCount = 0, mojiCount = 0, tenCount = 0, vtenCount = 0;
    int32_t curFno = 1, curMfno = 1, curMlcol = 1, curMpcol = 1;
    float wLayScale = 1;
    int32_t wLayNo = 0, psize = 3, lcol = 2, ltyp = 1;
    float plotOrgX = 0, plotOrgY = 0, lpitch1 = 5, lpitch2 = 10;
    int32_t drawtime = 0;
    std::array<int32_t, 6> penWidth{};
    float gridX = 5, gridY = 5, gridOrgX = 0, gridOrgY = 0, gridScale = 0;
    int32_t drawWidth = 518; // file units spanning the paper's long side
    int32_t flgPthin = 0;

    // Block 3.
    float mvDist = 0, mtDist = 0, arLen = 3, arAng = 15;
    int32_t locMR = 0, flgMconma = 0, flgMzeros = 0, typLside = 0, mvUnit = 0, mvKeta = 1;
    float sOfsetXL = 0, sOfsetXM = 0, sOfsetXR = 0, sOfsetYD = 0, sOfsetYM = 0, sOfsetYT = 0;
    int32_t s1len = 0, sOrgXm = 0, sOrgYm = 0;
    float dlinDistB = 100;
    std::array<float, 5> dlinDist{100, 100, 100, 100, 100};
    float svScrnOX = 0, svScrnOY = 0, svScrnScl = 1;

    // Block 4. The string pool's bounds as real-mode addresses (segment × 16 + offset).
    int32_t sBufAdr1 = 393216, sBufAdr2 = 393216;
    float subZm0X = 0, subZm0Y = 0, subZm0S = 0;
    float subZm1X = 0, subZm1Y = 0, subZm1S = 0;
    float subZm2X = 0, subZm2Y = 0, subZm2S = 0;
    float subZm3X = 0, subZm3Y = 0, subZm3S = 0;
    float subZm4X = 0, subZm4Y = 0, subZm4S = 0;
    float hiIdo = 0, hiHi = 0, hiTaka = 0;
    int32_t flgHok = 0, flg25Dm = 0;

    QStringList para;   // scratch while parsing; empty afterwards
    float dataUnit = 1; // millimetres on paper per file unit
};

// The text-coded header of a JWK figure.
struct TEntJwkHeader {
    QString jwID, comment1, comment2;
    int32_t lineCount = 0, arcCount = 0, tenCount = 0, mojiCount = 0;
    float org_x = 0, org_y = 0;
    float dispScale = 1;
    int32_t strSpace = 0; // size of the string pool in bytes
    float scale = 1;      // the figure's scale denominator
    QStringList para;     // scratch while parsing
};

} // namespace qelt
