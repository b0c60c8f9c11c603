// Text cells on the recording canvas: every glyph's em box is checked where the canvas
// transform puts it, against corners worked out by hand in drawing coordinates.

#include "TextTestFixture.h"

#include <cmath>
#include <numbers>

namespace qelt::text_test {
namespace {

constexpr double kPi = std::numbers::pi;
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

struct Cell {
    bool half;
    double left; // x of the cell's left edge; cells of the base line y = 1, h = 3
};

// --- Horizontal runs ---------------------------------------------------------------------

TEST_F(TextTest, CellsAdvanceByWidthAndGap) {
    const struct {
        const char16_t* s;
        std::initializer_list<Cell> cells;
    } cases[] = {
        {u"AB", {{true, 1}, {true, 3.5}}},   // half-width: 2 wide, advance 2.5
        {u"漢字", {{false, 1}, {false, 6}}}, // full-width: 4 wide, advance 5
        {u"A漢", {{true, 1}, {false, 3.5}}}, // mixed
        {u"𠮷A", {{false, 1}, {true, 6}}},   // a surrogate pair is one full-width cell
        {u"A B", {{true, 1}, {true, 6}}},    // a blank takes its place but is not drawn
    };
    for (const auto& c : cases) {
        rc.reset();
        const QString s = QString::fromUtf16(c.s);
        EXPECT_EQ(text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, s), 2) << s.toStdString();
        const std::vector<rec::Text> texts = Texts();
        ASSERT_EQ(texts.size(), c.cells.size()) << s.toStdString();
        size_t i = 0;
        for (const Cell& cell : c.cells) {
            const double cw = cell.half ? 2 : 4;
            SCOPED_TRACE(s.toStdString() + " cell " + std::to_string(i));
            ExpectBox(texts[i], cell.half, {cell.left, 4}, {cell.left + cw, 4}, {cell.left, 1});
            EXPECT_EQ(texts[i].font, (CanvasFont{"IPAGothic", 30, 0}));
            ++i;
        }
        EXPECT_EQ(rc.transform(), Affine()) << "the transform is restored";
    }
}

// Cells go to the canvas in runs of one glyph matrix: a whole horizontal text at once, a
// vertical one split where a character keeps the line's direction or is mirrored.
TEST_F(TextTest, CellsSharingAGlyphMatrixAreOneRun) {
    const QString vGothic = u'@' + kGothic;
    const struct {
        QString font;
        const char16_t* s;
        std::vector<size_t> runs;
    } cases[] = {
        {kGothic, u"漢字AB", {4}},
        {kGothic, u"A B　C", {3}},            // blanks take room, not cells
        {vGothic, u"縦書き", {3}},            // all turned alike
        {vGothic, u"縦（括）", {1, 1, 1, 1}}, // set A keeps the line's direction
        {vGothic, u"上。下", {1, 1, 1}},      // set B is mirrored
        {vGothic, u"ab縦", {2, 1}},           // half-width characters are not turned
        {vGothic, u"縦．字", {3}},            // set C turns like the others
        {kGothic, u"x^u2y", {1, 1, 1}},       // each piece of a coded text is a run
        {kGothic, u"𠮷A", {2}},               // a surrogate pair is one cell
    };
    for (const auto& c : cases) {
        rc.reset();
        const QString s = QString::fromUtf16(c.s);
        text.GLAText3(1, 15, 11, 15, 3, 4, 1, 0, c.font, s);
        EXPECT_EQ(rc.textRuns(), c.runs) << s.toStdString() << " in " << c.font.toStdString();
        size_t cells = 0;
        for (const size_t n : c.runs)
            cells += n;
        EXPECT_EQ(Texts().size(), cells) << s.toStdString();
    }
    rc.reset();
    text.GLAText1(5, 5, 3, 4, 0, 0, QStringLiteral("字"));
    EXPECT_EQ(rc.textRuns(), std::vector<size_t>{1});
}

// A cell too small to show is a dot drawn in its place among the glyphs: the run before it is
// drawn first.
TEST_F(TextTest, ADotCellEndsTheRunBeforeIt) {
    SetView(0.8, 400, 300); // a 4 mm wide cell is 3.2 pixels, a half-width one 1.6: a dot
    EXPECT_GE(text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("漢A字")), 0);
    EXPECT_EQ(rc.textRuns(), (std::vector<size_t>{1, 1}));
    std::vector<int> order; // 1 glyph, 0 dot
    for (const RecordedOp& op : rc.ops()) {
        if (std::holds_alternative<rec::Text>(op)) order.push_back(1);
        if (std::holds_alternative<rec::Line>(op)) order.push_back(0);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 0, 1})) << rc.dump().toStdString();
}

TEST_F(TextTest, TheFontIsSetOncePerRun) {
    text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("漢字AB"));
    EXPECT_EQ(rc.all<rec::SetFont>().size(), 1u);
    EXPECT_EQ(Texts().size(), 4u);
}

TEST_F(TextTest, BaseLineDirectionAndNegativeWidth) {
    // Upwards: the cell's top lies to the left of the line.
    EXPECT_EQ(text.GLAText3(5, 5, 5, 15, 3, 4, 1, 0, kGothic, QStringLiteral("A")), 2);
    ASSERT_EQ(Texts().size(), 1u);
    ExpectBox(Texts()[0], true, {2, 5}, {2, 7}, {5, 5});

    // A negative width starts at the end point and runs back towards the start, upside down.
    rc.reset();
    EXPECT_EQ(text.GLAText3(10, 10, 20, 10, 3, -4, -1, 0, kGothic, QStringLiteral("AB")), 2);
    const std::vector<rec::Text> t = Texts();
    ASSERT_EQ(t.size(), 2u);
    ExpectBox(t[0], true, {20, 7}, {18, 7}, {20, 10});
    ExpectBox(t[1], true, {17.5, 7}, {15.5, 7}, {17.5, 10});
}

// --- Single cells ------------------------------------------------------------------------

TEST_F(TextTest, AnchorCodesPlaceTheCell) {
    const struct {
        int Fm;
        double left, top; // of a 4 × 3 cell anchored at (10, 10)
    } cases[] = {
        {0, 10, 13},   // bottom left
        {1, 8, 13},    // bottom centre
        {2, 6, 13},    // bottom right
        {3, 10, 11.5}, // middle left
        {4, 8, 11.5},  // middle centre
        {5, 6, 11.5},  // middle right
        {6, 10, 10},   // top left
        {7, 8, 10},    // top centre
        {8, 6, 10},    // top right
        {9, 10, 13},   // unknown codes: bottom left
        {-1, 10, 13},
    };
    for (const auto& c : cases) {
        rc.reset();
        SCOPED_TRACE(c.Fm);
        EXPECT_EQ(text.GLAText1(10, 10, 3, 4, 0, c.Fm, QStringLiteral("漢")), 2);
        ASSERT_EQ(Texts().size(), 1u);
        ExpectBox(Texts()[0], false, {c.left, c.top}, {c.left + 4, c.top}, {c.left, c.top - 3});
    }
}

TEST_F(TextTest, CellShapes) {
    const struct {
        const char* what;
        double h, w, a;
        int Fm;
        const char16_t* s;
        bool half;
        QPointF tl, tr, bl; // the glyph's em box
    } cases[] = {
        {"half-width, right anchor", 3, 4, 0, 2, u"A", true, {8, 13}, {10, 13}, {8, 10}},
        {"stretched twice", 3, 6, 0, 0, u"漢", false, {10, 13}, {16, 13}, {10, 10}},
        {"half-width stretched", 3, 6, 0, 0, u"A", true, {10, 13}, {13, 13}, {10, 10}},
        {"turned a quarter", 3, 4, kPi / 2, 4, u"漢", false, {8.5, 8}, {8.5, 12}, {11.5, 8}},
        // A negative height mirrors the glyph top to bottom; its bottom-left anchor becomes
        // the top-left one, so the glyph's top edge lies on the cell's bottom edge.
        {"mirrored", -3, 4, 0, 0, u"漢", false, {10, 7}, {14, 7}, {10, 10}},
        {"mirrored, top anchor", -3, 4, 0, 6, u"漢", false, {10, 10}, {14, 10}, {10, 13}},
        {"negative width", 3, -4, 0, 0, u"漢", false, {10, 13}, {14, 13}, {10, 10}},
    };
    for (const auto& c : cases) {
        rc.reset();
        SCOPED_TRACE(c.what);
        EXPECT_GT(text.GLAText1(10, 10, c.h, c.w, c.a, c.Fm, QString::fromUtf16(c.s)), 0);
        ASSERT_EQ(Texts().size(), 1u);
        ExpectBox(Texts()[0], c.half, c.tl, c.tr, c.bl);
    }
}

TEST_F(TextTest, CellSizeCodes) {
    const struct {
        double x, h, w;
        const char16_t* s;
        int code;
        bool glyph;
    } cases[] = {
        {10, 3, 4, u"漢", 2, true},       // 40 × 30 pixels
        {10, 4, 4, u"漢", 3, true},       // 40 × 40
        {10, 1, 4, u"漢", 1, true},       // 10 pixels high
        {10, 4, 3, u"A", 1, true},        // 15 pixels wide: half of w
        {10, 4, 3.2, u"A", 2, true},      // 16 pixels wide
        {10, 0.2, 4, u"漢", 0, false},    // 2 pixels high: a dot
        {10, 4, 0.4, u"A", 0, false},     // 2 pixels wide: a dot
        {10, 3, 4, u"", -2, false},       // nothing
        {10, 3, 4, u" ", -2, false},      // a blank
        {10, 3, 4, u"\u3000", -2, false}, // an ideographic space
        {10, 0, 4, u"漢", -2, false},     // no height
        {10, 3, 1e-11, u"漢", -2, false}, // no width
        {100, 3, 4, u"漢", -1, false},    // right of the window
        {38, 3, 4, u"漢", 2, true},       // across the right edge
    };
    for (const auto& c : cases) {
        rc.reset();
        const QString s = QString::fromUtf16(c.s);
        SCOPED_TRACE(s.toStdString() + " h " + std::to_string(c.h) + " w " + std::to_string(c.w));
        EXPECT_EQ(text.GLAText1(c.x, 10, c.h, c.w, 0, 0, s), c.code);
        EXPECT_EQ(Texts().size(), c.glyph ? 1u : 0u);
    }
    // The dot sits on the cell's top-left corner: (10, 10.2) on the canvas at (100, 198).
    rc.reset();
    text.GLAText1(10, 10, 0.2, 4, 0, 0, QStringLiteral("漢"));
    const std::vector<rec::Line> dots = rc.all<rec::Line>();
    ASSERT_EQ(dots.size(), 1u);
    ExpectNear(dots[0].a, {100, 198}, "dot");
    ExpectNear(dots[0].b, {101, 198}, "dot end");
}

TEST_F(TextTest, ACharacterLargerThanTheWindowStillShows) {
    // All four corners lie outside the 40 × 30 window, but the cell covers it.
    EXPECT_EQ(text.GLAText1(-10, -10, 60, 60, 0, 0, QStringLiteral("漢")), 3);
    EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(TextTest, CellKeepsTheCanvasFamilyAndStyle) {
    rc.setFont({"IPAMincho", 10, kFontItalic});
    text.GLAText1(10, 10, 3, 4, 0, 0, QStringLiteral("漢"));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].font, (CanvasFont{"IPAMincho", 30, kFontItalic}));
}

TEST_F(TextTest, ViewRotationTurnsCellsAboutTheAxis) {
    g.AxisOx = 20;
    g.AxisOy = 15;
    g.AxisAn = kPi / 2;
    // Unrotated the cell's top-left would be (20, 18); a quarter turn about (20, 15) brings it
    // to (17, 15), with the glyph running upwards.
    EXPECT_EQ(text.GLAText1(20, 15, 3, 4, 0, 0, QStringLiteral("漢")), 2);
    ASSERT_EQ(Texts().size(), 1u);
    ExpectBox(Texts()[0], false, {17, 15}, {17, 19}, {20, 15});
}

// --- Whole texts -------------------------------------------------------------------------

TEST_F(TextTest, SizeLimitsOfWholeTexts) {
    const struct {
        const char* what;
        double scale, h, w;
        const char16_t* s;
        int code;
        size_t glyphs;
    } cases[] = {
        {"3000 pixels high", 1000, 3, 3, u"漢", 3, 1},
        {"3003 pixels high", 1001, 3, 3, u"漢", -1, 0},
        {"over 3000 pixels wide", 1000, 3, 3.001, u"漢", -1, 0},
        {"blanks only", 10, 3, 4, u"  \u3000", -2, 0},
        {"a tiny run is a dot", 10, 0.1, 4, u"AB", 0, 0},
        {"a thin run is a dot", 10, 3, 0.1, u"A", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(c.scale, 10000, 10000);
        rc.reset();
        EXPECT_EQ(text.GLAText3(1, 1, 2, 1, c.h, c.w, 0, 0, kGothic, QString::fromUtf16(c.s)),
                  c.code);
        EXPECT_EQ(Texts().size(), c.glyphs);
    }
    // The dot of a whole text lies on its start point.
    SetView(10, 400, 300);
    rc.reset();
    EXPECT_EQ(text.GLAText2(10, 10, 0, 0.1, 4, 1, 0, kGothic, QStringLiteral("AB")), 0);
    ASSERT_EQ(rc.all<rec::Line>().size(), 1u);
    ExpectNear(rc.all<rec::Line>()[0].a, {100, 200}, "dot");
}

TEST_F(TextTest, ATextOutsideTheWindowDrawsNothing) {
    EXPECT_EQ(text.GLAText3(100, 100, 110, 100, 3, 4, 1, 0, kGothic, QStringLiteral("AB")), -1);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(TextTest, StylesComeFromTheLowFourBits) {
    text.GLAText2(1, 1, 0, 3, 4, 1, 5, kGothic, QStringLiteral("A"));
    text.GLAText2(1, 1, 0, 3, 4, 1, 16 + 2, kGothic, QStringLiteral("A"));
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0].font.style, kFontBold | kFontUnderline);
    EXPECT_EQ(Texts()[1].font.style, kFontItalic);
}

// --- Vertical writing --------------------------------------------------------------------

// Down the page from (10, 20) with 3 × 3 cells and no gap: an ordinary character stands
// upright, "（" (set A) lies along the line, "。" (set B) lies along it mirrored, "．" (set C)
// stands upright moved towards the top of the line, and a half-width letter lies along it.
TEST_F(TextTest, VerticalWritingTurnsFullWidthCharactersBySet) {
    EXPECT_GT(
        text.GLAText2(10, 20, -kPi / 2, 3, 3, 0, 0, "@" + kGothic, QStringLiteral("漢（。．A")), 0);
    const std::vector<rec::Text> t = Texts();
    ASSERT_EQ(t.size(), 5u);
    ExpectBox(t[0], false, {10, 20}, {13, 20}, {10, 17});      // 漢 upright
    ExpectBox(t[1], false, {13, 17}, {13, 14}, {10, 17});      // （ along the line
    ExpectBox(t[2], false, {10, 14}, {10, 11}, {13, 14});      // 。 along, mirrored
    ExpectBox(t[3], false, {11.2, 11}, {14.2, 11}, {11.2, 8}); // ． upright, 0.9 h
    ExpectBox(t[4], true, {13, 8}, {13, 6.5}, {10, 8});        // A along the line
    EXPECT_EQ(t[0].font.family, QStringLiteral("IPAGothic"));
}

TEST_F(TextTest, FourVerticalMarksTurnAllTheWayRound) {
    const struct {
        QString font;
    } cases[] = {{"@@@@" + kGothic}, {"@@@@@" + kGothic}}; // a fifth "@" belongs to the name
    for (const auto& c : cases) {
        rc.reset();
        SCOPED_TRACE(c.font.toStdString());
        EXPECT_GT(text.GLAText2(10, 20, -kPi / 2, 3, 3, 0, 0, c.font, QStringLiteral("漢")), 0);
        ASSERT_EQ(Texts().size(), 1u);
        ExpectBox(Texts()[0], false, {13, 20}, {13, 17}, {10, 20});
        EXPECT_EQ(Texts()[0].font.family, QStringLiteral("IPAGothic"));
    }
}

// --- Preparation and control codes through GLAText3 ----------------------------------------

TEST_F(TextTest, VariablesAndMarksAreDrawnPrepared) {
    st.JwFileName = QStringLiteral("C:\\work\\plans\\a.jww");
    EXPECT_EQ(text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("%F1")), 2);
    EXPECT_EQ(TextStrings(), QStringList({"p", "l", "a", "n", "s"}));

    // "･" widens the gaps: the cells advance by (4 + 7/3) / 2 = 19/6.
    rc.reset();
    text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("ABC･"));
    std::vector<rec::Text> t = Texts();
    ASSERT_EQ(t.size(), 3u);
    ExpectBox(t[1], true, {1 + 19.0 / 6, 4}, {3 + 19.0 / 6, 4}, {1 + 19.0 / 6, 1});
    ExpectBox(t[2], true, {1 + 19.0 / 3, 4}, {3 + 19.0 / 3, 4}, {1 + 19.0 / 3, 1});

    // "^3" after eight letters: cells 1.25 wide advancing by (2.5 + 0.625) / 2.
    rc.reset();
    text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("ABCDEFGH^3"));
    t = Texts();
    ASSERT_EQ(t.size(), 8u);
    ExpectBox(t[1], true, {2.5625, 4}, {3.8125, 4}, {2.5625, 1});
}

TEST_F(TextTest, ControlCodesRaiseShrinkAndRecolour) {
    // "2" is raised by half the height at half the height; "y" follows half a cell later.
    EXPECT_EQ(text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("x^u2y")), 2);
    std::vector<rec::Text> t = Texts();
    ASSERT_EQ(t.size(), 3u);
    ExpectBox(t[0], true, {1, 4}, {3, 4}, {1, 1});
    ExpectBox(t[1], true, {3.5, 4}, {5.5, 4}, {3.5, 2.5});
    ExpectBox(t[2], true, {6, 4}, {8, 4}, {6, 1});
    EXPECT_EQ(t[1].font.pixelSize, 15);

    rc.reset();
    st.JwAtt.SetAttrCol(3, 0xFF123456u);
    g.GPenSet(0xFF00FF00u, 0, 1);
    text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("a^$3b^%c"));
    t = Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].fill, 0xFF00FF00u);
    EXPECT_EQ(t[1].fill, 0xFF123456u); // Jw_cad colour 3
    EXPECT_EQ(t[2].fill, 0xFF00FF00u); // back to the entity's
    EXPECT_EQ(rc.stroke().color, 0xFF00FF00u);

    // A colour change lasts to the end of the text.
    text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("a^$3b"));
    EXPECT_EQ(rc.stroke().color, 0xFF123456u);
    EXPECT_EQ(rc.fillColor(), 0xFF123456u);
}

TEST_F(TextTest, ControlCodesSwitchToGothicAndBack) {
    text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, QStringLiteral("ＭＳ 明朝"),
                  QStringLiteral("a^\\\"b^&c"));
    const std::vector<rec::Text> t = Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].font.family, QStringLiteral("IPAMincho"));
    EXPECT_EQ(t[1].font.family, QStringLiteral("IPAGothic"));
    EXPECT_EQ(t[2].font.family, QStringLiteral("IPAMincho"));
}

TEST_F(TextTest, ControlCodeTextWithNothingVisibleIsOutside) {
    EXPECT_EQ(text.GLAText3(100, 100, 110, 100, 3, 4, 1, 0, kGothic, QStringLiteral("x^u2")), -1);
}

// --- Hostile sizes -----------------------------------------------------------------------

TEST_F(TextTest, HundredThousandCharactersCostOnlyTheVisibleCells) {
    // Cells 4 wide every 5 from x = 1: those starting at 1 … 36 reach into the window.
    EXPECT_EQ(text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QString(100000, QChar(u'漢'))), 2);
    EXPECT_EQ(Texts().size(), 8u);

    // The same with control codes: "a" at 1 + 5k and a raised "b" at 3.5 + 5k, k = 0 … 7.
    rc.reset();
    EXPECT_EQ(
        text.GLAText3(1, 1, 11, 1, 3, 4, 1, 0, kGothic, QStringLiteral("a^ub").repeated(25000)), 2);
    EXPECT_EQ(Texts().size(), 16u);
}

TEST_F(TextTest, NonFiniteSizesDrawNothing) {
    const double nan = std::nan("");
    EXPECT_EQ(text.GLAText3(1, 1, 11, 1, nan, 4, 1, 0, kGothic, QStringLiteral("A")), -2);
    EXPECT_EQ(text.GLAText3(1, 1, 11, 1, 3, INFINITY, 1, 0, kGothic, QStringLiteral("A")), -2);
    EXPECT_EQ(text.GLAText3(1, 1, 11, 1, 3, 4, nan, 0, kGothic, QStringLiteral("A")), -2);
    EXPECT_EQ(text.GLAText1(10, 10, nan, 4, 0, 0, QStringLiteral("A")), -2);
    EXPECT_TRUE(rc.ops().empty());
}

} // namespace
} // namespace qelt::text_test
