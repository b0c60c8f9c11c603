// Conversion of the DOS kinds: JWC layer flags, text types and entities with their one-byte
// attributes, temporary points; JWK coordinates divided by the figure's scale.

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace qelt {
namespace {

// Checks how DOS drawings (JWC) and figures (JWK) are converted into the shared model by JwcToJw
// and JwkToJw. Each test fills a reader-side record set (TJwcData or TJwkData) by hand and
// converts it into the fixture's TJwData, which is built on the fixture's own state. It then
// checks group and layer states, the order of entities in EntNo, how packed attribute bytes are
// decoded, and how coordinates are scaled. Tests that convert several rows with the same model
// call DataInit first, so each conversion starts from a new drawing's defaults.
constexpr double kDeg = std::numbers::pi / 180;

// Builds an arc centred at (10, 20) with radius 5 and flatness 0.5, with st, et and tt in degrees.
// Its layer byte 0x12 splits into group 1 (high nibble) and layer 2 (low nibble), which the tests
// expect on every converted arc.
TEntJwcArc2 Arc(float st, float et, float tt = 0) {
    TEntJwcArc2 a;
    a.x = 10;
    a.y = 20;
    a.r = 5;
    a.h = 0.5f;
    a.st = st;
    a.et = et;
    a.tt = tt;
    a.typ = 3;
    a.col = 4;
    a.lay = 0x12;
    return a;
}

// Builds a text that runs from (1, 1) to (1, 6), so the converted angle is 90 degrees. Layer byte
// 0xF0 gives group 15, and no picks the text type whose sizes and colour are copied.
TEntJwcMoji2 DosText(uint8_t no, uint8_t flg1 = 0) {
    TEntJwcMoji2 m;
    m.x1 = 1;
    m.y1 = 1;
    m.x2 = 1;
    m.y2 = 6; // upwards
    m.no = no;
    m.lay = 0xF0;
    m.flg1 = flg1;
    m.s = QStringLiteral("ＪＷＣ");
    return m;
}

class JwDosConvert : public ::testing::Test {
protected:
    JwState state = testing::MakeState();
    TJwData model{state};
};

TEST_F(JwDosConvert, DrawingLayersFromTheirFlags) {
    TJwcData r;
    r.Enthd.wLayNo = 0x03; // group 0, layer 3
    r.EntLgrp.resize(16);
    r.EntLay.resize(256);
    // A group's state is 0 when it is not displayed, 1 when it is displayed but not searchable,
    // and 2 when it is both. It is 3 when it also holds the header's wLayNo. anWriteLay is the low
    // nibble of wLay: 0x2F gives 15 and 0x35 gives 5.
    struct {
        int group;
        uint8_t dispF, srchF, wLay;
        float scale;
        int32_t state, writeLayer;
    } const groups[] = {
        {0, 1, 1, 0x03, 50, 3, 3}, // searchable and holding the write layer: current
        {1, 0, 1, 0x10, 1, 0, 0},  // not displayed: hidden
        {2, 1, 0, 0x2F, 1, 1, 15}, // displayed only
        {3, 1, 1, 0x35, 20, 2, 5}, // normal; the write-layer byte holds the group too
    };
    for (const auto& g : groups)
        r.EntLgrp[g.group] = {g.scale, g.srchF, g.dispF, g.wLay,
                              QStringLiteral("G%1").arg(g.group)};
    // A layer's index is group times 16 plus layer, so 0x35 is group 3's layer 5. A layer is 3
    // when it is its group's write layer; otherwise it follows the same 0/1/2 rule as groups.
    struct {
        int layer;
        uint8_t dispF, srchF;
        int32_t state;
    } const layers[] = {
        {0x03, 1, 1, 3},                                                    // group 0's write layer
        {0x04, 1, 1, 2}, {0x05, 0, 1, 0}, {0x06, 1, 0, 1}, {0x35, 1, 1, 3}, // group 3's write layer
    };
    for (const auto& l : layers)
        r.EntLay[l.layer] = {l.srchF, l.dispF, QStringLiteral("L%1").arg(l.layer)};

    model.JwcToJw(r);
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        const TEntJwwLayerGroup& m = model.EntLgrp[g.group];
        EXPECT_EQ(m.anGLay, g.state);
        EXPECT_EQ(m.anWriteLay, g.writeLayer);
        EXPECT_EQ(m.adScale, g.scale);
        EXPECT_EQ(m.anGLayProtect, 0);
        EXPECT_EQ(m.aStrGLayName, QStringLiteral("G%1").arg(g.group));
    }
    for (const auto& l : layers) {
        SCOPED_TRACE(l.layer);
        EXPECT_EQ(model.EntLay[l.layer].aanLay, l.state);
        EXPECT_EQ(model.EntLay[l.layer].aStrLayName, QStringLiteral("L%1").arg(l.layer));
    }
}

TEST_F(JwDosConvert, DrawingEntitiesInKindOrder) {
    TJwcData r;
    r.EntMjtp.resize(12);
    r.EntMjtp[1] = {4, 25, 30, 5}; // type 1: 2.5 wide, 3 high, 0.5 apart, colour 4
    r.EntMjtp[3] = {6, 40, 40, 10};
    // 1 and 4 land in start_x and end_y, and 2 and 5 in pen style and colour. 0x3A splits into
    // group 3, layer 10. The trailing 9s show up nowhere: sFlg, lGroup and pen width stay 0.
    r.EntLine = {{1, 2, 3, 4, 2, 5, 0x3A, 9, 9, 9}};
    // The sweep is end minus start, wrapped into one turn: 350 to 10 gives 20 degrees, and 90 to
    // 45 gives 315. Equal start and end make a full ellipse, and tt becomes its tilt.
    r.EntArc = {Arc(30, 30, 30), Arc(350, 10), Arc(90, 45)};
    r.EntMoji = {DosText(0), DosText(11, 0x20), DosText(3)};
    r.EntTen = {{7, 8, 0x21, 3, 0, 0}};
    // Temporary points are read from entry 1 onward, so entry k holds (k, -k) with layer byte
    // 0x45, and vtenCount 3 takes entries 1 to 3.
    r.EntVten.resize(101);
    for (int k = 0; k < 101; ++k)
        r.EntVten[k] = {float(k), float(-k), 0x45};
    TEntJwcHeader& h = r.Enthd;
    h.lineCount = 9; // more than a damaged file held: only what was read counts
    h.arcCount = 3;
    h.mojiCount = 3;
    h.tenCount = 1;
    h.vtenCount = 3;
    model.JwcToJw(r);
    testing::ExpectConsistent(model);

    namespace K = JwEntKind;
    const struct {
        int32_t type, srcE;
    } order[] = {
        {K::Line, 0}, {K::Enko, 0}, {K::Enko, 1}, {K::Enko, 2}, {K::Moji, 0}, {K::Moji, 1},
        {K::Moji, 2}, {K::Ten, 0},  {K::Ten, 1},  {K::Ten, 2},  {K::Ten, 3}}; // temporary points
                                                                              // keep their numbers
                                                                              // from 1
    ASSERT_EQ(model.EntNoN, 11);
    // SrcENo is the index within the entity's own kind array, and SrcBNo stays -1 for every
    // entity.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(model.EntNo[i].EntType, order[i].type) << i;
        EXPECT_EQ(model.EntNo[i].SrcENo, order[i].srcE) << i;
        EXPECT_EQ(model.EntNo[i].SrcBNo, -1) << i;
    }

    const TEntJwwLine& l = model.EntLine[0];
    EXPECT_EQ(l.att.nPenStyle, 2);
    EXPECT_EQ(l.att.nPenColor, 5);
    EXPECT_EQ(l.att.nPenWidth, 0);
    EXPECT_EQ(l.att.nGLayer, 3);
    EXPECT_EQ(l.att.nLayer, 10);
    EXPECT_EQ(l.att.sFlg, 0);
    EXPECT_EQ(l.att.lGroup, 0u);
    EXPECT_EQ(l.start_x, 1);
    EXPECT_EQ(l.end_y, 4);

    struct {
        const char* what;
        double start, sweep;
        uint32_t full;
    } const arcs[] = {
        {"start = end: a full ellipse", 30, 0, 1},
        {"350° to 10°", 350, 20, 0},
        {"90° to 45°", 90, 315, 0},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(arcs[i].what);
        const TEntJwwEnko& e = model.EntEnko[i];
        EXPECT_NEAR(e.radKaishiKaku, arcs[i].start * kDeg, 1e-12);
        EXPECT_NEAR(e.radEnkoKaku, arcs[i].sweep * kDeg, 1e-9);
        EXPECT_EQ(e.bZenEnFlg, arcs[i].full);
        EXPECT_EQ(e.dHankei, 5);
        EXPECT_EQ(e.dHenpeiRitsu, 0.5);
        EXPECT_EQ(e.start_x, 10);
        EXPECT_EQ(e.att.nPenStyle, 3);
        EXPECT_EQ(e.att.nPenColor, 4);
        EXPECT_EQ(e.att.nGLayer, 1);
        EXPECT_EQ(e.att.nLayer, 2);
    }
    EXPECT_NEAR(model.EntEnko[0].radKatamukiKaku, 30 * kDeg, 1e-12);

    // The EntMjtp sizes are tenths of a millimetre. flg1 passes into sFlg unchanged, and every
    // text gets pen style 1 and the shown font.
    struct {
        const char* what;
        uint32_t type;
        double sizeX, sizeY, spacing;
        uint16_t color, flags;
    } const texts[] = {
        {"type 0 falls back to 1", 1, 2.5, 3, 0.5, 4, 0},
        {"type 11 falls back to 1, vertical", 1, 2.5, 3, 0.5, 4, 0x20},
        {"type 3", 3, 4, 4, 1, 6, 0},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i].what);
        const TEntJwwMoji& m = model.EntMoji[i];
        EXPECT_EQ(m.nMojiShu, texts[i].type);
        EXPECT_DOUBLE_EQ(m.dSizeX, texts[i].sizeX);
        EXPECT_DOUBLE_EQ(m.dSizeY, texts[i].sizeY);
        EXPECT_DOUBLE_EQ(m.dKankaku, texts[i].spacing);
        EXPECT_EQ(m.att.nPenColor, texts[i].color);
        EXPECT_EQ(m.att.sFlg, texts[i].flags);
        EXPECT_EQ(m.att.nPenStyle, 1);
        EXPECT_EQ(m.att.nGLayer, 15);
        EXPECT_NEAR(m.degKakudo, 90, 1e-12);
        EXPECT_EQ(m.strFontName, QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(m.str, QStringLiteral("ＪＷＣ"));
        EXPECT_EQ(m.end_y, 6);
    }

    // The ordinary point decodes 0x21 as group 2, layer 1, with colour 3, bKariten 0 and
    // magnification 1. The temporary ones below get bKariten 1 and colour 2, and 0x45 decodes as
    // group 4, layer 5.
    const TEntJwwTen& p = model.EntTen[0];
    EXPECT_EQ(p.start_x, 7);
    EXPECT_EQ(p.att.nPenColor, 3);
    EXPECT_EQ(p.att.nGLayer, 2);
    EXPECT_EQ(p.att.nLayer, 1);
    EXPECT_EQ(p.bKariten, 0u);
    EXPECT_EQ(p.dBairitsu, 1);
    for (int k = 1; k <= 3; ++k) {
        const TEntJwwTen& v = model.EntTen[k];
        EXPECT_EQ(v.start_x, k) << k;
        EXPECT_EQ(v.start_y, -k) << k;
        EXPECT_EQ(v.bKariten, 1u) << k;
        EXPECT_EQ(v.att.nPenColor, 2) << k;
        EXPECT_EQ(v.att.nGLayer, 4) << k;
        EXPECT_EQ(v.att.nLayer, 5) << k;
    }
}

TEST_F(JwDosConvert, DamagedDrawingStaysWithinTheReadersArrays) {
    // Counts are clamped to the arrays that exist. vtenCount 500 with 101 entries yields 100,
    // because entry 0 is skipped. Negative counts read nothing, and empty arrays yield nothing
    // even when the header claims 3.
    struct {
        const char* what;
        int32_t vtens, count;
        qsizetype vtenEntries;
        int32_t expected;
    } const rows[] = {
        {"temporary points stop at entry 100", 500, 0, 101, 100},
        {"negative counts read nothing", -4, -4, 101, 0},
        {"a header that failed: no arrays at all", 3, 3, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TJwcData r;
        r.Enthd.vtenCount = row.vtens;
        r.Enthd.lineCount = r.Enthd.mojiCount = row.count;
        r.EntVten.resize(row.vtenEntries);
        if (row.count > 0) r.EntLine.resize(1);
        // All rows share the fixture's model, so it is reset before each conversion.
        model.DataInit();
        model.JwcToJw(r);
        testing::ExpectConsistent(model);
        EXPECT_EQ(model.EntTenN, row.expected);
        EXPECT_EQ(model.EntLineN, row.count > 0 ? 1 : 0);
        // Tables the file could not give keep a new drawing's defaults.
        EXPECT_EQ(model.EntLgrp.size(), 16);
        EXPECT_EQ(model.EntMoj[0].adMojiX, 2.0);
    }
}

TEST_F(JwDosConvert, FigureIsDividedByItsScale) {
    TJwkData r;
    r.DataDefaultSet(); // the text types every figure is shown with
    r.Enthd.scale = 100;
    r.EntLine = {{1000, 0, 2000, 0, 1, 2, 0x00, 0, 0, 0}};
    r.EntArc = {Arc(0, 90)};
    r.EntTen = {{300, -400, 0x11, 6, 0, 0}};
    r.EntMoji = {DosText(2)};
    r.Enthd.lineCount = r.Enthd.arcCount = r.Enthd.tenCount = r.Enthd.mojiCount = 1;
    model.JwkToJw(r);
    testing::ExpectConsistent(model);
    namespace K = JwEntKind;
    ASSERT_EQ(model.EntNoN, 4);
    const int32_t order[] = {K::Line, K::Enko, K::Moji, K::Ten};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(model.EntNo[i].EntType, order[i]) << i;
    // Coordinates and radii are divided by the scale 100: 1000 becomes 10, the arc's x of 10
    // becomes 0.1 and its radius of 5 becomes 0.05, and the point (300, -400) becomes (3, -4).
    // Flatness is a ratio and stays 0.5.
    EXPECT_DOUBLE_EQ(model.EntLine[0].start_x, 10);
    EXPECT_DOUBLE_EQ(model.EntLine[0].end_x, 20);
    EXPECT_DOUBLE_EQ(model.EntEnko[0].start_x, 0.1);
    EXPECT_DOUBLE_EQ(model.EntEnko[0].dHankei, 0.05);
    EXPECT_EQ(model.EntEnko[0].dHenpeiRitsu, 0.5);
    EXPECT_DOUBLE_EQ(model.EntTen[0].start_x, 3);
    EXPECT_DOUBLE_EQ(model.EntTen[0].start_y, -4);
    EXPECT_DOUBLE_EQ(model.EntMoji[0].end_y, 0.06);
    // Text sizes come from the text types, not divided: type 2 is 2.5 mm.
    EXPECT_DOUBLE_EQ(model.EntMoji[0].dSizeX, 2.5);
    EXPECT_EQ(model.EntMoji[0].att.nPenColor, 1);
    // All 16 groups take the figure's scale.
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(model.EntLgrp[g].adScale, 100) << g;
    EXPECT_EQ(model.EntLay[16].aanLay, 3); // layers keep a new drawing's defaults
    EXPECT_EQ(model.EntLay[17].aanLay, 2);
}

TEST_F(JwDosConvert, FigureScaleOfNothingIsTakenAsOneMillionth) {
    // A scale that is zero, negative or NaN is replaced by 1e-6 before dividing, so 0.5 becomes
    // 500000 and the group's scale reads 1e-6.
    for (const float scale : {0.0f, -5.0f, NAN}) {
        SCOPED_TRACE(scale);
        TJwkData r;
        r.Enthd.scale = scale;
        r.Enthd.lineCount = 1;
        r.EntLine = {{0.5f, 0, 0, 0, 1, 1, 0, 0, 0, 0}};
        model.DataInit();
        model.JwkToJw(r);
        ASSERT_EQ(model.EntLineN, 1);
        EXPECT_DOUBLE_EQ(model.EntLine[0].start_x, 0.5e6);
        EXPECT_EQ(model.EntLgrp[0].adScale, 1e-6);
    }
}

} // namespace
} // namespace qelt
