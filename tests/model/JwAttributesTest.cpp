// A file's colours, pen widths, line types and layer states pushed into the attribute tables,
// and the entity counts per layer.

#include "ModelTestSupport.h"

#include "support/JwwWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qelt {
namespace {

using testing::AddEntity;
using testing::Attr;
using testing::Line;
using testing::Text;

// A reader whose header was read: every table present, all zero.
TJwwData ReaderWithTables(int32_t version = 700) {
    TJwwData r;
    r.Enthd.jwVer = version;
    r.EntLgrp.resize(16);
    r.EntLay.resize(256);
    r.EntCol.resize(10);
    r.EntLtp1.resize(8);
    r.EntLtp2.resize(5);
    r.EntLtp3.resize(4);
    r.EntColS.resize(257);
    r.EntLtpS.resize(33);
    r.EntMoj.resize(10);
    return r;
}

class JwAttributes : public ::testing::Test {
protected:
    JwState state = testing::MakeState();
    TJwData model{state};
    const TgraAttribute& att = state.JwAtt;

    std::vector<double> Pattern(int jn) const {
        std::vector<double> p;
        for (int k = 0; k < att.GetAttrTypseg(jn); ++k)
            p.push_back(att.GetAttrTyppa1(jn, k));
        return p;
    }
};

std::vector<double> Times(std::vector<double> units, double unit) {
    for (double& u : units)
        u *= unit;
    return units;
}

void ExpectPattern(const std::vector<double>& got, const std::vector<double>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], expected[k], 1e-12) << k;
}

TEST_F(JwAttributes, BitPatternsBecomeDashesAndGaps) {
    struct {
        uint32_t pattern;
        std::vector<double> units; // first bit first: dashes positive, gaps negative
    } const rows[] = {
        {0x99999999u, {1, -2, 2, -2, 2, -2, 2, -2, 2, -2, 2, -2, 2, -2, 2, -2, 1}},
        {0xC3C3C3C3u, {2, -4, 4, -4, 4, -4, 4, -4, 2}},
        {0x22222222u, {-2, 1, -3, 1, -3, 1, -3, 1, -3, 1, -3, 1, -3, 1, -3, 1, -1}},
        {0x00000000u, {-32}}, // one gap of 32 dots
        {0xFFFFFFFFu, {32}},  // one dash of 32 dots
        {0x55555555u, {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1,
                       -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1}}, // the most
        {0x80000001u, {1, -30, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.pattern);
        TJwwData r = ReaderWithTables();
        r.Enthd.nMaxDrawWid = -1; // no printer: the dot is 0.035 mm
        r.EntLtp1[0] = {static_cast<int32_t>(row.pattern), 0, 0, 3};
        model.DataInit();
        model.JwwFileLtypeSet(r);
        const double unit = 3 * 0.035;
        ExpectPattern(Pattern(2), Times(row.units, unit)); // Jw_cad line type 2
        double period = 0;
        for (double u : row.units)
            period += std::fabs(u) * unit;
        EXPECT_NEAR(att.GetAttrTyppit(2), period, 1e-12);
    }
}

TEST_F(JwAttributes, DotLengthFollowsThePrinterSetting) {
    struct {
        const char* what;
        int32_t version, maxDrawWid, dpi;
        double dot;
    } const rows[] = {
        {"printer setting 1", 700, 0, 1, 0.085},
        {"printer setting 2", 700, 0, 2, 0.042},
        {"version 420 has no printer setting", 420, 0, 1, 0.035},
        {"a width unit of 1/n mm", 700, -1, 1, 0.035},
        {"no printer setting", 700, 0, 0, 0.035},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TJwwData r = ReaderWithTables(row.version);
        r.Enthd.nMaxDrawWid = row.maxDrawWid;
        r.Enthd.nPrtDpi = row.dpi;
        r.EntLtp1[0] = {-1, 0, 0, 2};   // a dash of 32 dots in steps of 2
        r.EntLtp2[0] = {0, 0, 0, 5, 1}; // amplitude 5 dots, a gap of 32
        r.EntLtp3[3] = {-1, 0, 0, 1};
        model.DataInit();
        model.JwwFileLtypeSet(r);
        ExpectPattern(Pattern(2), {64 * row.dot});
        ExpectPattern(Pattern(11), {-32 * row.dot});
        EXPECT_NEAR(att.GetAttrTypamp(11), 5 * row.dot, 1e-12);
        EXPECT_EQ(att.GetAttrTypamp(2), 0);
        ExpectPattern(Pattern(19), {32 * row.dot});
        EXPECT_EQ(att.GetAttrTypseg(1), 0); // line type 1 is solid
    }
}

TEST_F(JwAttributes, SxfLineTypesFromTheirSegmentLengths) {
    TJwwData r = ReaderWithTables();
    TEntJwwLineTypeExNo t;
    t.anUDLTypeSegment = 3;
    t.aadUDLTypePitch = {0, 5, 1, 2, 9, 9, 9, 9, 9, 9, 9}; // element 0 is not stored
    r.EntLtpS[1] = t;
    t.anUDLTypeSegment = 14; // more than ten: ten
    t.aadUDLTypePitch = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    r.EntLtpS[2] = t;
    t.anUDLTypeSegment = -3; // none: solid
    r.EntLtpS[32] = t;
    t.anUDLTypeSegment = 2;
    t.aadUDLTypePitch = {0, NAN, 1};
    r.EntLtpS[3] = t;
    model.JwwFileLtypeSet(r);
    ExpectPattern(Pattern(31), {5, -1, 2});
    ExpectPattern(Pattern(32), {1, -2, 3, -4, 5, -6, 7, -8, 9, -10});
    ExpectPattern(Pattern(62), {});
    ExpectPattern(Pattern(33), {0, -1}); // a length that is no number counts as none
    EXPECT_NEAR(att.GetAttrTyppit(31), 8, 1e-12);

    // Before version 420 a drawing has no SXF tables: the defaults stay.
    TJwwData old = ReaderWithTables(400);
    model.DataInit();
    model.JwwFileLtypeSet(old);
    ExpectPattern(Pattern(32), {6, -1.5});
}

TEST_F(JwAttributes, PenColoursWidthsAndRadii) {
    struct {
        const char* what;
        int32_t version, maxDrawWid, dpi;
        double unit; // mm per pen-width step
    } const rows[] = {
        {"1/50 mm", 700, -50, 0, 0.02},
        {"1/100 mm", 700, -100, 0, 0.01},
        {"below -100 keeps 0.01", 700, -250, 0, 0.01},
        {"printer setting 1", 700, 0, 1, 0.085},
        {"printer setting 2", 700, 0, 2, 0.042},
        {"version 420", 420, 3, 1, 0.042},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TJwwData r = ReaderWithTables(row.version);
        r.Enthd.nMaxDrawWid = row.maxDrawWid;
        r.Enthd.nPrtDpi = row.dpi;
        r.EntCol[0].aPrtPenColor = 0x808080;
        r.EntCol[3] = {0x0000FF, 1, 0x00563412, 10, 0.7};
        r.EntCol[8] = {0, 0, 0x000000, 4, NAN};
        r.EntColS[5] = {0, 0, QString(), 0x0000FF, 30, 0.4};
        model.DataInit();
        model.JwwFileColorSet(r);
        EXPECT_EQ(att.GetAttrColcol(3), 0xFF123456u); // the printer colour
        EXPECT_NEAR(att.GetAttrColwid(3), 10 * row.unit, 1e-12);
        EXPECT_EQ(att.GetAttrColten(3), 0.7);
        EXPECT_EQ(att.GetAttrColten(8), 0.5); // no number: pen 8's default radius
        EXPECT_EQ(att.GetAttrColcol(105), 0xFFFF0000u);
        EXPECT_NEAR(att.GetAttrColwid(105), 0.3, 1e-12);
        EXPECT_EQ(att.GetAttrColten(105), 0.4);
        EXPECT_EQ(att.GetAttrColwid(9), 0.01); // the auxiliary pen keeps its default
    }
}

TEST_F(JwAttributes, BackgroundFollowsTheFilesPaperColour) {
    struct {
        uint32_t paper; // colour reference 0x00BBGGRR
        int before, after;
    } const rows[] = {
        {0x000000, 0, 1}, // black: dark background
        {0x141414, 0, 1}, // every channel at most 20
        {0x150000, 0, 0}, // blue 21: neither
        {0xFFFFFF, 1, 0}, // white: light background
        {0xEBEBEB, 1, 0}, // every channel at least 235
        {0xEBEBEA, 1, 1}, // red 234: neither
        {0x808080, 1, 1}, // grey: left alone
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.paper);
        TJwwData r = ReaderWithTables();
        r.EntCol[0].aPrtPenColor = static_cast<int32_t>(row.paper);
        model.DataInit();
        state.JwBackColorNo = row.before;
        state.JwAtt.SetBackColor(row.before);
        model.JwwFileColorSet(r);
        EXPECT_EQ(state.JwBackColorNo, row.after);
        EXPECT_EQ(att.GetBackColorNo(), row.after);
    }
}

TEST_F(JwAttributes, WithoutTablesTheDefaultsStay) {
    TJwwData r; // header not read
    r.Enthd.jwVer = 700;
    model.JwwFileColorSet(r);
    model.JwwFileLtypeSet(r);
    EXPECT_EQ(att.GetAttrColcol(2), 0xFF000000u);
    EXPECT_EQ(att.GetAttrColwid(2), 0.15);
    EXPECT_NEAR(att.GetAttrTyppit(2), 1.44, 1e-12);
}

TEST_F(JwAttributes, KindsWithoutTablesGetTheDefaultsForTheirBackground) {
    state.JwAtt.SetBackColor(1);
    state.JwAtt.SetAttrCol(2, 0xFF123456u, 3.0, 4.0);
    state.JwAtt.SetAttrTypseg(2, 0);
    model.JwsFileColorSet();
    model.JwsFileLtypeSet();
    EXPECT_EQ(att.GetAttrColcol(2), 0xFFFFFFFFu); // pen 2 is white on a dark background
    EXPECT_EQ(att.GetAttrColwid(2), 0.15);
    EXPECT_EQ(att.GetAttrColten(2), 0.3);
    EXPECT_EQ(att.GetAttrTypseg(2), 3);

    state.JwAtt.SetBackColor(0);
    state.JwAtt.SetAttrCol(2, 0xFF123456u, 3.0, 4.0);
    state.JwAtt.SetAttrTypseg(9, 0);
    model.JwcFileColorSet();
    model.JwcFileLtypeSet();
    EXPECT_EQ(att.GetAttrColcol(2), 0xFF000000u);
    EXPECT_EQ(att.GetAttrTypseg(9), 3);
}

TEST_F(JwAttributes, LayerStatesNamesScalesAndTheWriteLayer) {
    TJwwData r = ReaderWithTables();
    struct {
        int32_t fileState, writeLayer;
        double scale;
        int state, layerNo;
        double tableScale;
    } const groups[] = {
        {0, 4, 50, 0, 4, 0.02},    // hidden
        {1, 15, 100, 1, 15, 0.01}, // display only
        {2, 0, 1, 2, 0, 1},        // normal
        {3, 5, 200, 2, 5, 0.005},  // the write group: normal
        {7, 20, 0, 2, 0, 1},       // unknown state, write layer out of range, scale 0
        {2, -1, -5, 2, 0, 1},      // negative scale
        {2, 0, NAN, 2, 0, 1},      // a scale that is no number
    };
    for (int g = 0; g < 7; ++g)
        r.EntLgrp[g] = {groups[g].fileState, groups[g].writeLayer, groups[g].scale, 0,
                        QStringLiteral("G%1").arg(g)};
    for (int g = 7; g < 16; ++g)
        r.EntLgrp[g] = {2, 0, 1, 0, QString()};
    r.EntLay[26] = {0, 0, QStringLiteral("壁")};
    r.EntLay[27] = {1, 0, QString()};
    r.EntLay[28] = {3, 1, QString()};
    r.EntLay[29] = {9, 0, QString()};
    model.JwwToJw(r);
    model.SetGAttLayer();

    for (int g = 0; g < 7; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(att.GetAttrGLayerState(g), groups[g].state);
        EXPECT_EQ(att.GetAttrGLayerLayer(g), groups[g].layerNo);
        EXPECT_NEAR(att.GetAttrGLayerScale(g), groups[g].tableScale, 1e-15);
        EXPECT_EQ(att.GetAttrGLayerName(g), QStringLiteral("[%1] G%1").arg(g));
    }
    EXPECT_EQ(att.jwvCLay, 3 * 16 + 5);
    EXPECT_EQ(att.GetAttrLayerState(26), 0);
    EXPECT_EQ(att.GetAttrLayerState(27), 1);
    EXPECT_EQ(att.GetAttrLayerState(28), 2);
    EXPECT_EQ(att.GetAttrLayerState(29), 2);
    EXPECT_EQ(att.GetAttrLayerName(26), QStringLiteral("(A) 壁"));
    // The file's settings are the ones the user returns to.
    EXPECT_EQ(att.jwvGLayD[0].sta, 0);
    EXPECT_EQ(att.jwvLayD[27].sta, 1);
    EXPECT_EQ(att.jwvCLayD, 3 * 16 + 5);
    EXPECT_FALSE(att.jwvLayFlg);
}

TEST_F(JwAttributes, EntitiesAreCountedPerLayer) {
    TJwwData r = ReaderWithTables();
    AddEntity(r, Line(0, 0, 1, 1, Attr(0, 0)));
    AddEntity(r, Line(0, 0, 1, 1, Attr(0, 0)));
    AddEntity(r, Text(0, 0, 1, 0, QStringLiteral("a"), Attr(15, 15)));
    AddEntity(r, Line(0, 0, 1, 1, Attr(16, 0)));  // no such group: not counted
    AddEntity(r, Line(0, 0, 1, 1, Attr(0, 300))); // beyond the 256 layers: not counted
    TEntJwwSunpo dim;
    dim.att = Attr(2, 3);
    AddEntity(r, dim); // its line and its text
    model.JwwToJw(r);
    for (int pass = 0; pass < 2; ++pass) { // counting again starts from zero
        model.SetGAttLayerCount();
        EXPECT_EQ(att.GetAttrLayerCount(0), 2);
        EXPECT_EQ(att.GetAttrLayerCount(255), 1);
        EXPECT_EQ(att.GetAttrLayerCount(2 * 16 + 3), 2);
        int total = 0;
        for (int i = 0; i < 256; ++i)
            total += att.GetAttrLayerCount(i);
        EXPECT_EQ(total, 5);
    }
}

} // namespace
} // namespace qelt
