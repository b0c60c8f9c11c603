#include "render/GraAttribute.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace qelt {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// --- Number mappings -----------------------------------------------------------------------

struct MapCase {
    int jn;
    int index; // -1: unmapped
};

TEST(GraAttributeColorMapping, JwNumberReachesItsTableIndex) {
    const MapCase cases[] = {
        {1, 0},        // first pen
        {9, 8},        // last pen
        {101, 9},      // SXF colour 1
        {356, 264},    // SXF colour 256, the last entry
        {0, -1},       // below the pens
        {10, -1},      // between pens and SXF colours
        {100, -1},     // just before SXF colour 1
        {357, -1},     // just past the last SXF colour
        {-1, -1},      // negative
        {INT_MIN, -1}, // damaged file
        {INT_MAX, -1}, // damaged file
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.jn);
        TgraAttribute att;
        att.SetAttrCol(c.jn, 0xFF123456u, 7.5, 8.5);
        if (c.index >= 0) {
            EXPECT_EQ(att.GetAttrColcol_(c.index), 0xFF123456u);
            EXPECT_EQ(att.GetAttrColwid_(c.index), 7.5);
            EXPECT_EQ(att.GetAttrColten_(c.index), 8.5);
            EXPECT_EQ(att.GetAttrColcol(c.jn), 0xFF123456u);
        } else {
            // Unmapped: nothing written anywhere, neutral answers.
            for (int n = 0; n < TgraAttribute::jwvColN; ++n)
                ASSERT_NE(att.GetAttrColcol_(n), 0xFF123456u) << n;
            EXPECT_EQ(att.GetAttrColcol(c.jn), kWhite);
            EXPECT_EQ(att.GetAttrColwid(c.jn), 0.0);
            EXPECT_EQ(att.GetAttrColten(c.jn), 0.1);
        }
    }
}

TEST(GraAttributeLtypeMapping, JwNumberReachesItsTableIndex) {
    const MapCase cases[] = {
        {1, 0},        // solid
        {9, 8},        // auxiliary
        {11, 9},       // first zig-zag
        {19, 17},      // last long type
        {31, 18},      // SXF type 1
        {62, 49},      // SXF type 32, the last entry
        {0, -1},       // below the Jw_cad types
        {10, -1},      // gap between 9 and 11
        {20, -1},      // gap between 19 and 31
        {30, -1},      // just before SXF type 1
        {63, -1},      // just past the last SXF type
        {INT_MIN, -1}, // damaged file
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.jn);
        TgraAttribute att;
        att.SetAttrTypseg(c.jn, 1);
        att.SetAttrTyppa1(c.jn, 0, 123.0);
        att.SetAttrTypamp(c.jn, 4.0);
        att.SetAttrTypPit(c.jn);
        if (c.index >= 0) {
            EXPECT_EQ(att.GetAttrTyppa1_(c.index, 0), 123.0);
            EXPECT_EQ(att.GetAttrTypamp_(c.index), 4.0);
            EXPECT_EQ(att.GetAttrTyppit(c.jn), 123.0);
        } else {
            for (int n = 0; n < TgraAttribute::jwvTypN; ++n)
                ASSERT_NE(att.GetAttrTyppa1_(n, 0), 123.0) << n;
            // Drawn solid.
            EXPECT_EQ(att.GetAttrTypseg(c.jn), 0);
            EXPECT_EQ(att.GetAttrTypamp(c.jn), 0.0);
            EXPECT_EQ(att.GetAttrTyppit(c.jn), 0.0);
            std::array<double, 32> pat{};
            EXPECT_EQ(att.GetAttrTyppat(c.jn, pat), 0);
        }
    }
}

TEST(GraAttributeByIndex, OutOfRangeIndexesAreAbsorbed) {
    TgraAttribute att;
    att.SetBackColor(1);
    for (int n : {-1, TgraAttribute::jwvColN, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(n);
        att.SetAttrCol_(n, 0xFF111111u, 1.0, 1.0);
        EXPECT_EQ(att.GetAttrColcol_(n), kBlack); // the current background
        EXPECT_EQ(att.GetAttrColwid_(n), 0.0);
        EXPECT_EQ(att.GetAttrColten_(n), 0.1);
    }
    for (int n : {-1, TgraAttribute::jwvTypN, INT_MAX}) {
        SCOPED_TRACE(n);
        att.SetAttrTypseg_(n, 3);
        att.SetAttrTyppa1_(n, 0, 1.0);
        att.SetAttrTypPit_(n);
        EXPECT_EQ(att.GetAttrTypseg_(n), 0);
        EXPECT_EQ(att.GetAttrTyppa1_(n, 0), 0.0);
        EXPECT_EQ(att.GetAttrTyppit_(n), 0.0);
    }
}

// --- Modes and colours ---------------------------------------------------------------------

TEST(GraAttributeModes, FreshObjectState) {
    const TgraAttribute att;
    EXPECT_FALSE(att.GetDisplayMode());
    EXPECT_EQ(att.GetBackColorNo(), 0);
    EXPECT_EQ(att.GetBackColor(), kWhite);
    EXPECT_EQ(att.GetForeColor(), kBlack);
    EXPECT_EQ(att.GetGrayColor(), 0xFF808080u);
    EXPECT_EQ(att.jwvCLay, 0);
}

TEST(GraAttributeModes, BackColorNumbers) {
    struct Case {
        int before, n;
        int no;
        uint32_t back, fore;
    };
    const Case cases[] = {
        {1, 0, 0, kWhite, kBlack},  // light
        {0, 1, 1, kBlack, kWhite},  // dark
        {1, 2, 1, kBlack, kWhite},  // unknown number keeps dark
        {0, -1, 0, kWhite, kBlack}, // unknown number keeps light
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        TgraAttribute att;
        att.SetBackColor(c.before);
        att.SetBackColor(c.n);
        EXPECT_EQ(att.GetBackColorNo(), c.no);
        EXPECT_EQ(att.GetBackColor(), c.back);
        EXPECT_EQ(att.GetForeColor(), c.fore);
    }
}

TEST(GraAttributeModes, DispHojoAnswersOneOrZero) {
    TgraAttribute att;
    for (auto [n, expected] : {std::pair{5, 1}, {0, 0}, {-1, 1}, {1, 1}}) {
        att.SetDispHojo(n);
        EXPECT_EQ(att.GetDispHojo(), expected) << n;
    }
}

TEST(GraAttributeModes, ObjectsAreIndependent) {
    TgraAttribute a;
    TgraAttribute b;
    a.SetBackColor(1);
    a.SetAttrCol(1, 0xFF010203u);
    a.SetAttrLayer(3, 0);
    EXPECT_EQ(b.GetBackColorNo(), 0);
    EXPECT_NE(b.GetAttrColcol(1), 0xFF010203u);
    EXPECT_EQ(b.GetAttrLayerState(3), kLayNormal);
}

TEST(GraAttributeColors, SetterOverloadsTouchOnlyTheirFields) {
    TgraAttribute att;
    att.SetAttrCol(3, 0xFF0000FFu, 1.0, 2.0);
    att.SetAttrCol(3, 0xFF00FF00u, 3.0);
    EXPECT_EQ(att.GetAttrColten(3), 2.0);
    att.SetAttrCol(3, 4.0, 5.0);
    EXPECT_EQ(att.GetAttrColcol(3), 0xFF00FF00u);
    att.SetAttrCol(3, 6.0);
    att.SetAttrCol(3, 0xFFFF0000u);
    EXPECT_EQ(att.GetAttrColcol(3), 0xFFFF0000u);
    EXPECT_EQ(att.GetAttrColwid(3), 6.0);
    EXPECT_EQ(att.GetAttrColten(3), 5.0);
}

// --- Default colour, width and point tables -------------------------------------------------

struct ColorCase {
    int jn;
    uint32_t color;
};

TEST(GraAttributeDefaults, ColorsOnLightBackground) {
    const ColorCase cases[] = {
        {1, 0xFF00C0C0},   // pen 1
        {2, kBlack},       // pen 2, the ordinary pen
        {8, 0xFFFF0080},   // pen 8
        {9, 0xFFFF80FF},   // auxiliary pen
        {101, kBlack},     // SXF black
        {102, 0xFFFF0000}, // SXF red
        {108, kBlack},     // SXF white must stay visible on white paper
        {116, 0xFF808080}, // SXF darkgray, last named colour
        {117, kBlack},     // first unnamed: foreground
        {356, kBlack},     // last unnamed: foreground
    };
    const TgraAttribute att;
    for (const ColorCase& c : cases)
        EXPECT_EQ(att.GetAttrColcol(c.jn), c.color) << c.jn;
}

TEST(GraAttributeDefaults, ColorsOnDarkBackground) {
    const ColorCase cases[] = {
        {1, 0xFF00FFFF},   // pen 1 brightened
        {2, kWhite},       // pen 2 turns white
        {8, 0xFFA00000},   // pen 8 differs from light
        {101, kWhite},     // SXF black turns white
        {102, 0xFFFF0000}, // SXF red unchanged
        {108, kWhite},     // SXF white is white
        {117, kWhite},     // unnamed: foreground
        {356, kWhite},     // unnamed: foreground
    };
    TgraAttribute att;
    att.SetBackColor(1);
    EXPECT_EQ(att.GetAttrColcol(2), kBlack) << "the table follows only on SetDefaultColor";
    att.SetDefaultColor();
    for (const ColorCase& c : cases)
        EXPECT_EQ(att.GetAttrColcol(c.jn), c.color) << c.jn;
}

TEST(GraAttributeDefaults, WidthsAndPointRadii) {
    struct Case {
        int jn;
        double width, tenR;
    };
    const Case cases[] = {
        {1, 0.1, 0.2},    // thinnest ordinary pen
        {2, 0.15, 0.3},   // pen 2
        {8, 0.5, 0.5},    // thickest pen
        {9, 0.01, 0.2},   // auxiliary pen is hairline
        {101, 0.18, 0.2}, // SXF colours share the general values
        {356, 0.18, 0.2}, // last entry
    };
    const TgraAttribute att;
    for (const Case& c : cases) {
        EXPECT_EQ(att.GetAttrColwid(c.jn), c.width) << c.jn;
        EXPECT_EQ(att.GetAttrColten(c.jn), c.tenR) << c.jn;
    }
}

TEST(GraAttributeDefaults, DataInitRestoresTablesButNotCurrentLayer) {
    TgraAttribute att;
    att.SetDisplayMode(true);
    att.SetBackColor(1);
    att.SetGrayColor(0xFF112233);
    att.SetAttrCol(2, 0xFF445566u, 9.0, 9.0);
    att.SetAttrTypseg(1, 4);
    att.SetAttrLayer(5, 0);
    att.jwvCLay = 37;
    att.DataInit();
    EXPECT_FALSE(att.GetDisplayMode());
    EXPECT_EQ(att.GetBackColor(), kWhite);
    EXPECT_EQ(att.GetGrayColor(), 0xFF808080u);
    EXPECT_EQ(att.GetAttrColcol(2), kBlack);
    EXPECT_EQ(att.GetAttrColwid(2), 0.15);
    EXPECT_EQ(att.GetAttrTypseg(1), 0);
    EXPECT_EQ(att.GetAttrLayerState(5), kLayNormal);
    EXPECT_EQ(att.jwvCLay, 37);
}

// --- Default line types --------------------------------------------------------------------

TEST(GraAttributeDefaults, LineTypeShapesAndPeriods) {
    struct Case {
        int jn;
        int seg;
        double amp, pit;
    };
    const Case cases[] = {
        {1, 0, 0, 0},        // solid
        {2, 3, 0, 1.44},     // dotted on the 0.36 mm step
        {6, 5, 0, 11.52},    // chain on the step
        {9, 3, 0, 1.44},     // auxiliary, half steps
        {11, 32, 0.3, 19.2}, // first zig-zag
        {13, 32, 0.6, 57.6}, // zig-zag with larger amplitude
        {15, 32, 0.6, 96.0}, // last zig-zag
        {17, 7, 0, 28.4},    // long double-dotted
        {19, 3, 0, 47},      // last long type
        {31, 0, 0, 0},       // SXF continuous
        {32, 2, 0, 7.5},     // SXF dashed
        {34, 4, 0, 15.25},   // SXF long dashed dotted
        {45, 10, 0, 20.25},  // SXF type with the most elements
        {46, 0, 0, 0},       // SXF types without a pattern stay solid
        {62, 0, 0, 0},       // last entry
    };
    const TgraAttribute att;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jn);
        EXPECT_EQ(att.GetAttrTypseg(c.jn), c.seg);
        EXPECT_EQ(att.GetAttrTypamp(c.jn), c.amp);
        EXPECT_NEAR(att.GetAttrTyppit(c.jn), c.pit, 1e-12);
    }
}

TEST(GraAttributeDefaults, LineTypePatterns) {
    struct Case {
        int jn;
        std::vector<double> pattern;
    };
    const Case cases[] = {
        {2, {0.36, -0.72, 0.36}},                           // 1, -2, 1 steps
        {7, {1.44, -0.72, 0.36, -0.72, 0.36, -0.72, 1.44}}, // 4, -2, 1, -2, 1, -2, 4 steps
        {9, {0.18, -1.08, 0.18}},                           // half steps
        {16, {8.4, -1.2, 1.6, -1.2, 8.4}},                  // literal millimetres
        {43, {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5}},   // SXF double-dashed double-dotted
    };
    const TgraAttribute att;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jn);
        std::array<double, 32> pat{};
        ASSERT_EQ(att.GetAttrTyppat(c.jn, pat), static_cast<int>(c.pattern.size()));
        for (size_t k = 0; k < c.pattern.size(); ++k)
            EXPECT_NEAR(pat[k], c.pattern[k], 1e-12);
    }
}

TEST(GraAttributeDefaults, ZigZagVerticesFollowTheSideRhythm) {
    const char sides[] = "22002200202200202022002200202020";
    const TgraAttribute att;
    for (auto [jn, step] : {std::pair{11, 0.6}, {14, 2.4}}) {
        for (int k = 0; k < 32; ++k)
            EXPECT_NEAR(att.GetAttrTyppa1(jn, k), sides[k] == '2' ? step : -step, 1e-12)
                << jn << " element " << k;
    }
}

// --- Line-type setters ---------------------------------------------------------------------

TEST(GraAttributeLtype, SegmentCountBounds) {
    struct Case {
        int sn;
        int stored;
    };
    const Case cases[] = {
        {0, 0},   // solid
        {32, 32}, // full pattern
        {33, 5},  // would overrun the pattern: ignored
        {-1, 5},  // ignored
    };
    for (const Case& c : cases) {
        TgraAttribute att;
        att.SetAttrTypseg(5, 5);
        att.SetAttrTypseg(5, c.sn);
        EXPECT_EQ(att.GetAttrTypseg(5), c.stored) << c.sn;
    }
}

TEST(GraAttributeLtype, ElementsAreStoredAndReadOnlyWithinTheCount) {
    TgraAttribute att;
    att.SetAttrTypseg(7, 3); // default pattern 1.44, -0.72, 0.36, -0.72 … now cut after three
    const struct {
        int pn;
        double read;
    } cases[] = {
        {-1, 0.0}, // before the first
        {0, 1.0},  // first
        {2, 3.0},  // last in use
        {3, 0.0},  // at the count: hidden although the table still holds -0.72 there
    };
    for (const auto& c : cases)
        att.SetAttrTyppa1(7, c.pn, c.pn + 1.0);
    for (const auto& c : cases)
        EXPECT_EQ(att.GetAttrTyppa1(7, c.pn), c.read) << c.pn;
    // Raising the count again shows that the write at the old count was ignored.
    att.SetAttrTypseg(7, 4);
    EXPECT_NEAR(att.GetAttrTyppa1(7, 3), -0.72, 1e-12);
}

TEST(GraAttributeLtype, PatternCopyClearsAndRespectsBothSizes) {
    TgraAttribute att; // jn 8 starts with seven elements
    att.SetAttrTypseg(8, 3);
    const std::array<double, 5> longer{1, -2, 3, -4, 5};
    att.SetAttrTyppat(8, longer); // only seg = 3 are taken
    att.SetAttrTypseg(8, 7);
    std::array<double, 32> out{};
    out.fill(99);
    ASSERT_EQ(att.GetAttrTyppat(8, out), 7);
    const std::array<double, 7> expected{1, -2, 3, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(out[k], expected[k]) << k;
    EXPECT_EQ(out[7], 99) << "nothing past seg is written";

    // A short source array or a short destination never overruns.
    const std::array<double, 2> shorter{7, -8};
    att.SetAttrTyppat(8, shorter);
    std::array<double, 4> small{};
    EXPECT_EQ(att.GetAttrTyppat(8, small), 7);
    EXPECT_EQ(small[0], 7);
    EXPECT_EQ(small[1], -8);
    EXPECT_EQ(small[2], 0);
}

TEST(GraAttributeLtype, PeriodIsRecomputedOnRequestFromTheCountedElements) {
    TgraAttribute att;
    att.SetAttrTypseg_(20, 3);
    att.SetAttrTyppa1_(20, 0, 2.0);
    att.SetAttrTyppa1_(20, 1, -1.5);
    att.SetAttrTyppa1_(20, 2, 0.0); // a dot adds nothing
    EXPECT_EQ(att.GetAttrTyppit_(20), 12.0) << "old period until recomputed";
    att.SetAttrTypPit_(20);
    EXPECT_EQ(att.GetAttrTyppit_(20), 3.5);
    att.SetAttrTypseg_(20, 1); // elements beyond the count do not count
    att.SetAttrTypPit_(20);
    EXPECT_EQ(att.GetAttrTyppit_(20), 2.0);
}

// --- Layer groups and layers ---------------------------------------------------------------

TEST(GraAttributeLayers, GroupValuesAreNormalised) {
    struct Case {
        int st, ln;
        double sc;
        int sta, lno;
        double sca;
    };
    const Case cases[] = {
        {5, 16, -2, 2, 0, 1.0},   // all out of range
        {0, 15, 0.5, 0, 15, 0.5}, // all at or inside the bounds
        {1, 0, 1e-9, 1, 0, 1e-9}, // tiny positive scale kept
        {-1, -1, 0, 2, 0, 1.0},   // just below the bounds
        {3, 3, kInf, 2, 3, 1.0},  // 1 / scale 0 of a damaged file
        {2, 3, kNaN, 2, 3, 1.0},  // NaN scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.st);
        TgraAttribute att;
        att.SetAttrGLayer(4, c.st, c.ln, c.sc, QStringLiteral("name"));
        EXPECT_EQ(att.GetAttrGLayerState(4), c.sta);
        EXPECT_EQ(att.GetAttrGLayerLayer(4), c.lno);
        EXPECT_EQ(att.GetAttrGLayerScale(4), c.sca);
    }
}

TEST(GraAttributeLayers, NamesCarryTheHexDigit) {
    TgraAttribute att;
    att.SetAttrGLayer(10, 2, 0, 1.0, QStringLiteral("壁"));
    att.SetAttrLayer(26, 2, QStringLiteral("柱"));
    att.SetAttrLayer(255, QStringLiteral(""));
    EXPECT_EQ(att.GetAttrGLayerName(10), QStringLiteral("[A] 壁"));
    EXPECT_EQ(att.GetAttrLayerName(26), QStringLiteral("(A) 柱"));
    EXPECT_EQ(att.GetAttrLayerName(255), QStringLiteral("(F) "));
    att.SetAttrGLayer(15, QStringLiteral("x"));
    EXPECT_EQ(att.jwvGLay[15].nam, QStringLiteral("[F] x"));
}

TEST(GraAttributeLayers, PartialSettersTouchOnlyTheirField) {
    TgraAttribute att;
    att.SetAttrGLayer(2, 1, 7, 0.25, QStringLiteral("g"));
    att.SetAttrGLayer(2, 0);
    att.SetAttrGLayer(2, 0.5);
    att.SetAttrGLayerLayer(2, 9);
    EXPECT_EQ(att.jwvGLay[2].sta, 0);
    EXPECT_EQ(att.jwvGLay[2].sca, 0.5);
    EXPECT_EQ(att.jwvGLay[2].lno, 9);
    EXPECT_EQ(att.jwvGLay[2].nam, QStringLiteral("[2] g"));
    att.SetAttrGLayer(2, 7);       // bad state
    att.SetAttrGLayer(2, -3.0);    // bad scale
    att.SetAttrGLayerLayer(2, 16); // bad layer
    EXPECT_EQ(att.jwvGLay[2].sta, 2);
    EXPECT_EQ(att.jwvGLay[2].sca, 1.0);
    EXPECT_EQ(att.jwvGLay[2].lno, 0);

    att.SetAttrLayer(40, 1, QStringLiteral("l"));
    att.SetAttrLayer(40, 3);
    EXPECT_EQ(att.jwvLay[40].sta, 2);
    EXPECT_EQ(att.jwvLay[40].nam, QStringLiteral("(8) l"));
}

TEST(GraAttributeLayers, OutOfRangeIndexes) {
    TgraAttribute att;
    const TgraAttribute fresh;
    for (int n : {-1, 16, INT_MIN}) {
        SCOPED_TRACE(n);
        att.SetAttrGLayer(n, 0, 3, 2.0, QStringLiteral("x"));
        att.SetAttrGLayerLayer(n, 3);
        EXPECT_EQ(att.GetAttrGLayerState(n), 1);
        EXPECT_EQ(att.GetAttrGLayerLayer(n), 1);
        EXPECT_EQ(att.GetAttrGLayerScale(n), 1.0);
        EXPECT_EQ(att.GetAttrGLayerName(n), QString());
        EXPECT_EQ(att.GetAttrGLayerCount(n), 0);
    }
    for (int n : {-1, 256, INT_MAX}) {
        SCOPED_TRACE(n);
        att.SetAttrLayer(n, 0, QStringLiteral("x"));
        att.SetAttrLayerCount(n);
        EXPECT_EQ(att.GetAttrLayerState(n), 1);
        EXPECT_EQ(att.GetAttrLayerName(n), QString());
        EXPECT_EQ(att.GetAttrLayerCount(n), 0);
    }
    for (int g = 0; g < TgraAttribute::jwvGLayN; ++g) {
        EXPECT_EQ(att.jwvGLay[g].sta, fresh.jwvGLay[g].sta);
        EXPECT_EQ(att.jwvGLay[g].nam, fresh.jwvGLay[g].nam);
    }
    for (int l = 0; l < TgraAttribute::jwvLayN; ++l) {
        EXPECT_EQ(att.jwvLay[l].sta, fresh.jwvLay[l].sta);
        EXPECT_EQ(att.jwvLay[l].num, 0);
    }
}

TEST(GraAttributeLayers, CountsSumPerGroup) {
    TgraAttribute att;
    for (int n : {15, 16, 16, 31, 255, 255, 255})
        att.SetAttrLayerCount(n);
    const struct {
        int group, count;
    } cases[] = {
        {0, 1},  // layer 15 is the last of group 0
        {1, 3},  // layers 16 and 31 bound group 1
        {2, 0},  // untouched
        {15, 3}, // the last layer
    };
    for (const auto& c : cases)
        EXPECT_EQ(att.GetAttrGLayerCount(c.group), c.count) << c.group;
    EXPECT_EQ(att.GetAttrLayerCount(16), 2);
}

TEST(GraAttributeLayers, DefaultLayerResetsAllButTheCurrentLayer) {
    TgraAttribute att;
    att.SetAttrGLayer(3, 0, 5, 4.0, QStringLiteral("g"));
    att.SetAttrLayer(200, 0, QStringLiteral("l"));
    att.SetAttrLayerCount(200);
    att.jwvLayFlg = true;
    att.jwvCLay = 0x35;
    att.SetDefaultLayer();
    EXPECT_EQ(att.jwvGLay[3].sta, kLayNormal);
    EXPECT_EQ(att.jwvGLay[3].lno, 0);
    EXPECT_EQ(att.jwvGLay[3].sca, 1.0);
    EXPECT_EQ(att.jwvGLay[3].nam, QStringLiteral("[3] "));
    EXPECT_EQ(att.jwvGLay[0].nam, QStringLiteral("[0] "));
    EXPECT_EQ(att.jwvLay[200].sta, kLayNormal);
    EXPECT_EQ(att.jwvLay[200].nam, QStringLiteral("(8) "));
    EXPECT_EQ(att.jwvLay[200].num, 0);
    EXPECT_FALSE(att.jwvLayFlg);
    EXPECT_EQ(att.jwvCLay, 0x35);
}

// --- Backup and restore --------------------------------------------------------------------

TEST(GraAttributeBackup, RestoreReturnsToTheBackedUpStates) {
    TgraAttribute att;
    att.SetAttrGLayer(1, 1, 4, 0.01, QStringLiteral("file"));
    att.SetAttrLayer(17, 0, QStringLiteral("hidden"));
    att.jwvCLay = 0x14;
    att.BackupLayer();

    // What the user does afterwards, including changes to the backup's own source records.
    att.SetAttrGLayer(1, 2);
    att.SetAttrGLayer(1, QStringLiteral("changed"));
    att.SetAttrLayer(17, 2);
    att.jwvCLay = 0;
    EXPECT_EQ(att.jwvGLayD[1].sta, 1) << "the backup is a copy, not a view";

    att.RestoreLayer();
    EXPECT_EQ(att.GetAttrGLayerState(1), 1);
    EXPECT_EQ(att.GetAttrGLayerName(1), QStringLiteral("[1] file"));
    EXPECT_EQ(att.GetAttrGLayerScale(1), 0.01);
    EXPECT_EQ(att.GetAttrGLayerLayer(1), 4);
    EXPECT_EQ(att.GetAttrLayerState(17), 0);
    EXPECT_EQ(att.GetAttrLayerName(17), QStringLiteral("(1) hidden"));
    EXPECT_EQ(att.jwvCLay, 0x14);
}

TEST(GraAttributeBackup, RestoreBeforeAnyBackupGivesTheDefaultLayers) {
    TgraAttribute att;
    att.SetAttrGLayer(6, 0, 2, 3.0, QStringLiteral("g"));
    att.SetAttrLayer(99, 0);
    att.RestoreLayer();
    EXPECT_EQ(att.GetAttrGLayerState(6), kLayNormal);
    EXPECT_EQ(att.GetAttrGLayerScale(6), 1.0);
    EXPECT_EQ(att.GetAttrGLayerName(6), QStringLiteral("[6] "));
    EXPECT_EQ(att.GetAttrLayerState(99), kLayNormal);
    EXPECT_EQ(att.GetAttrLayerName(99), QStringLiteral("(3) "));
}

} // namespace
} // namespace qelt
