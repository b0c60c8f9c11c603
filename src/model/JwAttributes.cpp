// Pushing a file's colours, pen widths, line types and layer states into the attribute tables.

#include "model/JwData.h"

#include "util/TextUtils.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qelt {

namespace {

// Jw_cad colour numbers of the nine pens and of SXF colour k (100 + k).
constexpr int kPens = 8;
constexpr int kSxfColors = 256;
constexpr int kSxfColorBase = 100;
// Attribute-table line-type indexes: 0 solid, 1..8 Jw_cad types 2..9, 9..13 random lines
// (11..15), 14..17 double-length types (16..19), 18..49 SXF types 1..32 (31..62).
constexpr int kFirstRandom = 9;
constexpr int kFirstLong = 14;
constexpr int kFirstSxf = 18;
constexpr int kSxfLineTypes = 32;
constexpr int kMaxSxfSegments = 10;
// The SXF tables are stored from this version on; older files leave them zero.
constexpr int32_t kSxfVersion = 420;

// Splits a 32-bit dash pattern, bit 31 first, into runs: set bits draw, clear bits leave a
// gap. Each run becomes one element of its length in units (negative for a gap). Returns the
// number of elements (1 to 32).
int PatternRuns(uint32_t pattern, std::array<int, 32>& runs) {
    int k = 0;
    int run = (pattern & 0x80000000u) ? 1 : -1;
    for (int bit = 30; bit >= 0; --bit) {
        const bool set = (pattern >> bit) & 1u;
        if (set == (run > 0)) {
            run += set ? 1 : -1;
        } else {
            runs[k++] = run;
            run = set ? 1 : -1;
        }
    }
    runs[k++] = run;
    return k;
}

// Line type n from a bit pattern whose unit is `steps` dots of `dot` mm.
void SetBitPattern(TgraAttribute& att, int n, int32_t pattern, int32_t steps, double dot,
                   double amplitude) {
    std::array<int, 32> runs{};
    const int count = PatternRuns(static_cast<uint32_t>(pattern), runs);
    const double unit = steps * dot;
    att.SetAttrTypamp_(n, amplitude);
    att.SetAttrTypbit_(n, unit);
    att.SetAttrTypseg_(n, count); // before the elements, which are stored only below the count
    for (int k = 0; k < count; ++k)
        att.SetAttrTyppa1_(n, k, unit * runs[k]);
    att.SetAttrTypPit_(n);
}

// A user-defined SXF line type: up to ten lengths, dash and gap by turns.
void SetSxfLineType(TgraAttribute& att, int n, const TEntJwwLineTypeExNo& t) {
    const int count = std::clamp(t.anUDLTypeSegment, 0, kMaxSxfSegments);
    att.SetAttrTypamp_(n, 0);
    att.SetAttrTypbit_(n, 0);
    att.SetAttrTypseg_(n, count);
    for (int k = 0; k < count; ++k) {
        // Stored as aadUDLTypePitch[1..10]: segment k is element k + 1.
        double len = std::fabs(t.aadUDLTypePitch[k + 1]);
        if (!std::isfinite(len)) len = 0;
        att.SetAttrTyppa1_(n, k, k % 2 == 0 ? len : -len);
    }
    att.SetAttrTypPit_(n);
}

// Layer and layer-group states in files: 0 hidden, 1 display only, 2 normal, 3 current.
int TableState(int32_t fileState) {
    return fileState == 0 ? kLayHidden : fileState == 1 ? kLayReference : kLayNormal;
}

} // namespace

void TJwData::JwwFileColorSet(const TJwwData& JWW) {
    if (JWW.EntCol.size() < kPens + 2) return;
    TgraAttribute& att = state_.JwAtt;
    const TEntJwwHeader& h = JWW.Enthd;

    // Millimetres per step of a pen width, from the file's line-width setting.
    double u = 0.01;
    if (h.nMaxDrawWid >= -100 && h.nMaxDrawWid <= -1)
        u = -1.0 / h.nMaxDrawWid;
    else if (h.nMaxDrawWid >= 0)
        u = (h.jwVer > 420 && h.nPrtDpi == 1) ? 0.085 : 0.042;

    // A printed point radius that is no number keeps the default of that colour.
    auto setColor = [&att](int jn, int32_t color, double width, double radius) {
        if (!std::isfinite(radius)) radius = att.GetAttrColten(jn);
        att.SetAttrCol(jn, ColorRefToAlphaColor(static_cast<uint32_t>(color)), width, radius);
    };
    for (int jn = 1; jn <= kPens; ++jn) {
        const TEntJwwColorNo& c = JWW.EntCol[jn];
        setColor(jn, c.aPrtPenColor, c.anPrtPenWidth * u, c.adPrtTenHankei);
    }
    if (h.jwVer >= kSxfVersion && JWW.EntColS.size() > kSxfColors) {
        for (int i = 1; i <= kSxfColors; ++i) {
            const TEntJwwColorExNo& c = JWW.EntColS[i];
            setColor(kSxfColorBase + i, c.aPrtPenColor, c.anPrtPenWidth * 0.01, c.adPrtTenHankei);
        }
    }

    // A near-black paper colour makes the background dark, a near-white one light.
    const auto back = static_cast<uint32_t>(JWW.EntCol[0].aPrtPenColor);
    const int r = back & 0xFF, g = (back >> 8) & 0xFF, b = (back >> 16) & 0xFF;
    if (r <= 20 && g <= 20 && b <= 20) {
        state_.JwBackColorNo = 1;
        att.SetBackColor(1);
    } else if (r >= 235 && g >= 235 && b >= 235) {
        state_.JwBackColorNo = 0;
        att.SetBackColor(0);
    }
}

void TJwData::JwwFileLtypeSet(const TJwwData& JWW) {
    if (JWW.EntLtp1.size() < 8) return;
    TgraAttribute& att = state_.JwAtt;
    const TEntJwwHeader& h = JWW.Enthd;

    // Millimetres per dot of a pattern: the printer's when the file names one.
    double d = state_.JwDotUnit;
    if (h.nMaxDrawWid >= 0 && h.jwVer > 420 && h.nPrtDpi > 0) {
        d = h.nPrtDpi == 1 ? 0.085 : 0.042;
        state_.JwLtypePrtDot = d;
    }

    att.SetAttrTypamp_(0, 0);
    att.SetAttrTypbit_(0, 0);
    att.SetAttrTypseg_(0, 0);
    att.SetAttrTypPit_(0);
    for (int n = 1; n <= 8; ++n) {
        const TEntJwwLineTypeNo& t = JWW.EntLtp1[n - 1];
        SetBitPattern(att, n, t.alLType, t.anPrtTokushuSenPich, d, 0);
    }
    if (JWW.EntLtp2.size() >= kFirstLong - kFirstRandom) {
        for (int n = kFirstRandom; n < kFirstLong; ++n) {
            const TEntJwwRandomLineNo& t = JWW.EntLtp2[n - kFirstRandom];
            SetBitPattern(att, n, t.alLType, t.anPrtTokushuSenPich, d, t.anPrtRandSenWide * d);
        }
    }
    if (JWW.EntLtp3.size() >= kFirstSxf - kFirstLong) {
        for (int n = kFirstLong; n < kFirstSxf; ++n) {
            const TEntJwwLineTypeNo& t = JWW.EntLtp3[n - kFirstLong];
            SetBitPattern(att, n, t.alLType, t.anPrtTokushuSenPich, d, 0);
        }
    }
    if (h.jwVer >= kSxfVersion && JWW.EntLtpS.size() > kSxfLineTypes) {
        for (int i = 1; i <= kSxfLineTypes; ++i)
            SetSxfLineType(att, kFirstSxf + i - 1, JWW.EntLtpS[i]);
    }
}

void TJwData::JwsFileColorSet() {
    TgraAttribute& att = state_.JwAtt;
    att.SetBackColor(att.GetBackColorNo());
    att.SetDefaultColor();
    att.SetDefaultWidth();
    att.SetDefaultTenR();
}

void TJwData::JwsFileLtypeSet() {
    state_.JwAtt.SetDefaultLtype();
}

void TJwData::JwcFileColorSet() {
    JwsFileColorSet();
}

void TJwData::JwcFileLtypeSet() {
    JwsFileLtypeSet();
}

void TJwData::SetGAttLayer() {
    TgraAttribute& att = state_.JwAtt;
    att.SetDefaultLayer();
    const int groups = std::min<int>(TgraAttribute::jwvGLayN, EntLgrp.size());
    for (int i = 0; i < groups; ++i) {
        const TEntJwwLayerGroup& g = EntLgrp[i];
        // A damaged file's write layer outside 0..15 would name a layer of another group.
        const int writeLayer = g.anWriteLay >= 0 && g.anWriteLay < 16 ? g.anWriteLay : 0;
        if (g.anGLay == 3) att.jwvCLay = i * 16 + writeLayer;
        // The table keeps the reciprocal of the scale; a scale of 0, below 0 or no number
        // (damaged files only) has none and counts as 1.
        const double scale = g.adScale > 0 && std::isfinite(1 / g.adScale) ? 1 / g.adScale : 1.0;
        att.SetAttrGLayer(i, TableState(g.anGLay), writeLayer, scale, g.aStrGLayName);
    }
    const int layers = std::min<int>(TgraAttribute::jwvLayN, EntLay.size());
    for (int i = 0; i < layers; ++i)
        att.SetAttrLayer(i, TableState(EntLay[i].aanLay), EntLay[i].aStrLayName);
    att.BackupLayer();
    att.jwvLayFlg = false;
}

// Counted by entry, so that a block member counts toward the layer that shows it.
void TJwData::SetGAttLayerCount() {
    TgraAttribute& att = state_.JwAtt;
    for (TjwvLayer& l : att.jwvLay)
        l.num = 0;
    for (const TEntJwNo& n : std::as_const(EntNo)) {
        // A layer beyond the 256 (a damaged file's) is not counted.
        if (n.Lay >= 0 && n.Lay < TgraAttribute::jwvLayN) att.SetAttrLayerCount(n.Lay);
    }
}

} // namespace qelt
