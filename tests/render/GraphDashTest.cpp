// Software line types: when they fall back to solid, dash pieces, the continuation from one
// segment to the next, zig-zags, dashed arcs, and inputs that must not hang the walk.

#include "GraphFixture.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace qelt {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kLay = 0x12;
constexpr int kDash = 34; // a test pattern: 4 mm dash, 2 mm gap
constexpr int kZig = 11;

class GraphDashTest : public GraphTest {
protected:
    GraphDashTest() {
        SetLineType(kDash, {4, -2});
        SetLineType(kZig, {2, -2, 2, -2}, 1);
        // At scale 4 the point (x, y) lands on (100 + 4x, 50 − 4y).
        SetView(4);
    }

    // A print's page of 1500 × 750 printer dots (127 mm across, so a print's dots per
    // millimetre are the printer's own) at scale 4: the point (x, y) lands on (254 + 4x,
    // 127 − 4y), the page's centre on the dot (750, 375). Right of and below the centre a
    // printed point falls to the dot it lies in.
    void SetPrintPage() { SetView(4, 508, 254); }

    // Drawn pieces as x ranges in millimetres along the line y = 0.
    std::vector<std::pair<double, double>> Pieces() const {
        std::vector<std::pair<double, double>> out;
        const double cx = vp.ViewWidthPx / 2.0;
        for (const rec::Line& l : Lines()) {
            out.emplace_back((l.a.x() - cx) / 4, (l.b.x() - cx) / 4);
        }
        return out;
    }
};

void ExpectPieces(const std::vector<std::pair<double, double>>& actual,
                  const std::vector<std::pair<double, double>>& expected, double tol = 1e-9) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, tol) << "piece " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, tol) << "piece " << i;
    }
}

TEST_F(GraphDashTest, SolidWhenThePatternWouldNotShow) {
    // Jw_cad type 2 has a 1.44 mm period: solid at 1 pixel/mm, dashed at 4.
    SetView(1);
    EXPECT_EQ(g.GLLineDT(kLay, 2, 0, 0, 20, 0), 2);
    EXPECT_EQ(Lines().size(), 1u);
    rc.reset();
    SetView(4);
    g.GLLineDT(kLay, 2, 0, 0, 20, 0);
    EXPECT_GT(Lines().size(), 10u);

    // Gaps under half a pixel: solid even though the period is long.
    SetLineType(40, {20, -0.1});
    rc.reset();
    g.GLLineDT(kLay, 40, 0, 0, 20, 0);
    EXPECT_EQ(Lines().size(), 1u);
    // Only dashes, no gaps: solid.
    SetLineType(41, {3, 3});
    rc.reset();
    g.GLLineDT(kLay, 41, 0, 0, 20, 0);
    EXPECT_EQ(Lines().size(), 1u);
    // Type 1 has no pattern.
    rc.reset();
    g.GLLineDT(kLay, 1, 0, 0, 20, 0);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(GraphDashTest, PatternContinuesAlongJoinedSegmentsUntilReset) {
    EXPECT_EQ(g.GLLineDT(kLay, kDash, 0, 0, 9, 0), 3);
    ExpectPieces(Pieces(), {{0, 4}, {6, 9}});
    EXPECT_EQ(g.LastSeg, 0);
    EXPECT_DOUBLE_EQ(g.LastLen, 3);

    rc.reset();
    g.GLLineDT(kLay, kDash, 9, 0, 20, 0); // one more millimetre of the dash in progress
    ExpectPieces(Pieces(), {{9, 10}, {12, 16}, {18, 20}});

    rc.reset();
    g.GLSetDT();
    g.GLLineDT(kLay, kDash, 9, 0, 20, 0); // starts afresh
    ExpectPieces(Pieces(), {{9, 13}, {15, 19}});
    EXPECT_EQ(g.LastSeg, 1);
    EXPECT_DOUBLE_EQ(g.LastLen, 1);
}

TEST_F(GraphDashTest, ContinuationNeedsSameLayerTypeAndStart) {
    struct Case {
        int lay;
        double x1;
        const char* why;
    };
    const Case cases[] = {
        {kLay + 1, 9, "another layer"},
        {kLay, 9.5, "does not start at the last end"},
    };
    for (const Case& c : cases) {
        g.GLSetDT();
        g.GLLineDT(kLay, kDash, 0, 0, 9, 0);
        rc.reset();
        g.GLLineDT(c.lay, kDash, c.x1, 0, c.x1 + 6, 0);
        ExpectPieces(Pieces(), {{c.x1, c.x1 + 4}});
    }
    // Another line type restarts too.
    SetLineType(35, {4, -2});
    g.GLSetDT();
    g.GLLineDT(kLay, kDash, 0, 0, 9, 0);
    rc.reset();
    g.GLLineDT(kLay, 35, 9, 0, 15, 0);
    ExpectPieces(Pieces(), {{9, 13}});
}

TEST_F(GraphDashTest, EarlyReturnsLeaveTheContinuation) {
    g.GLLineDT(kLay, kDash, 0, 0, 9, 0);
    EXPECT_EQ(g.GLLineDT(kLay, kDash, 100, 0, 120, 0), -1); // outside the window
    EXPECT_EQ(g.GLLineDT(kLay, kDash, 9, 0, 9.2, 0), 0);    // 0.8 px: a dot
    EXPECT_EQ(g.LastX, 9);
    EXPECT_EQ(g.LastSeg, 0);
    EXPECT_DOUBLE_EQ(g.LastLen, 3);
}

TEST_F(GraphDashTest, ZeroElementIsADot) {
    SetLineType(36, {4, -2, 0, -2});
    g.GLLineDT(kLay, 36, 0, 0, 9, 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(IsDot(lines[0]));
    EXPECT_TRUE(IsDot(lines[1]));
    ExpectPoint(lines[1].a, 100 + 4 * 6, 50);
    EXPECT_FALSE(IsDot(lines[2])); // the next period's dash from 8 mm
}

TEST_F(GraphDashTest, ZigZagVerticesAndExactEnd) {
    EXPECT_EQ(g.GLLineDT(kLay, kZig, 0, 0, 10, 0), 3);
    const auto lines = Lines();
    // Vertices alternate one millimetre either side; the last one is the end point itself.
    const double vx[] = {0, 2, 4, 6, 8, 10};
    const double vy[] = {0, 1, -1, 1, -1, 0};
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ExpectPoint(lines[i].a, 100 + 4 * vx[i], 50 - 4 * vy[i]);
        ExpectPoint(lines[i].b, 100 + 4 * vx[i + 1], 50 - 4 * vy[i + 1]);
    }

    rc.reset();
    g.GLSetDT();
    g.GLLineDT(kLay, kZig, 0, 0, 3, 4); // at an angle: still ends on the end point
    const auto slanted = Lines();
    ASSERT_FALSE(slanted.empty());
    EXPECT_EQ(slanted.back().b, QPointF(100 + 4 * 3, 50 - 4 * 4));
}

TEST_F(GraphDashTest, LongLinesWalkOnlyTheVisibleStretch) {
    // Twenty kilometres at 100 pixels/mm: 2.7 million periods, 2 mm of them on screen.
    SetView(100);
    EXPECT_EQ(g.GLLineDT(kLay, 32, -1e7, 0, 1e7, 0), 3); // 6 mm dash, 1.5 mm gap
    EXPECT_LE(Lines().size(), 2u);
    // 2e7 = 2,666,666 periods of 7.5 and 5 mm: 5 mm into the dash.
    EXPECT_EQ(g.LastSeg, 0);
    EXPECT_NEAR(g.LastLen, 5, 1e-6);
}

TEST_F(GraphDashTest, SkippedZigZagKeepsItsRhythm) {
    // A 2 m zig-zag through a 50 mm window: vertices stay on even millimetres, on the side
    // the pattern gives, and the pieces join up across the whole window.
    g.GLLineDT(kLay, kZig, -1000, 0, 1000, 0);
    const auto lines = Lines();
    ASSERT_GT(lines.size(), 20u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const QPointF b = lines[i].b;
        if (b.x() <= 0 || b.x() >= 200) continue; // clipped at the window edge
        const double x = (b.x() - 100) / 4;
        const double j = (x + 1000) / 2; // vertex number from the start
        ASSERT_NEAR(j, std::round(j), 1e-9) << x;
        const double side = (static_cast<long>(std::round(j)) % 2 == 1) ? 1 : -1;
        EXPECT_NEAR((50 - b.y()) / 4, side, 1e-9) << x;
        ASSERT_LT(i + 1, lines.size());
        ExpectPoint(lines[i + 1].a, b.x(), b.y(), "pieces join");
    }
    EXPECT_NEAR(lines.front().a.x(), 0, 1e-9);
    EXPECT_NEAR(lines.back().b.x(), 200, 1e-9);
}

TEST_F(GraphDashTest, DamagedPatternsDoNotHang) {
    // A zig-zag whose period is left over from elements that have since been zeroed: the walk
    // would step by nothing.
    SetLineType(37, {5, -5}, 1);
    st.JwAtt.SetAttrTyppat(37, std::vector<double>{0, 0});
    EXPECT_EQ(g.GLLineDT(kLay, 37, 0, 0, 20, 0), 3);
    EXPECT_EQ(Lines().size(), 1u);
    // Elements that are not numbers.
    rc.reset();
    SetLineType(38, {kNaN, -1});
    EXPECT_EQ(g.GLLineDT(kLay, 38, 0, 0, 20, 0), 3);
    EXPECT_EQ(Lines().size(), 1u);
    // A zig-zag of absurd amplitude: every piece could reach the window, so the walk is cut
    // short after a million elements. The pieces are 1 mm apart and cross the window's
    // height; those left of the cut at x = 0 show.
    rc.reset();
    SetLineType(39, {1, -1}, 1e9);
    g.GLLineDT(kLay, 39, -1e6, 0, 1e6, 0);
    EXPECT_GE(Lines().size(), 24u);
    EXPECT_LE(Lines().size(), 27u);
}

TEST_F(GraphDashTest, PrintFitsWholeRepeatsEndingInHalfDashes) {
    // 1, -2, 2, -2, 1 is Jw_cad's 0x99999999 in miniature: half a dash, then dash and gap
    // repeating every 4 mm. A print fits whole repeats of those 4 mm to each line and starts
    // where the pattern starts, so a line begins and ends in half a dash.
    SetLineType(3, {1, -2, 2, -2, 1});
    SetLineType(kDash, {4, -2}); // repeats only as a whole
    SetPrintPage();
    g.SetPrint({true, false});
    struct Case {
        const char* what;
        int type;
        double prtDot, length;
        std::vector<std::pair<double, double>> pieces;
    };
    const double q = 11.96 / 3 / 4; // three repeats of 4 printer-dot millimetres on 11.96
    const Case cases[] = {
        {"two repeats stretched to 10", 3, 0, 10, {{0, 1.25}, {3.75, 6.25}, {8.75, 10}}},
        {"shorter than one repeat", 3, 0, 3, {{0, 0.75}, {2.25, 3}}},
        {"no repeat inside",
         kDash,
         0,
         20,
         {{0, 40 / 9.0}, {60 / 9.0, 100 / 9.0}, {120 / 9.0, 160 / 9.0}}},
        // In 1/300-inch dots the repeat is 3.984 mm, so three fit where 4 mm would fit twice.
        {"printer dots",
         3,
         0.085,
         11.96,
         // (a dash across a repeat's end is drawn as its two halves)
         {{0, q}, {3 * q, 5 * q}, {7 * q, 8 * q}, {8 * q, 9 * q}, {11 * q, 12 * q}}},
        {"SXF types are millimetres",
         kDash,
         0.085,
         20,
         {{0, 40 / 9.0}, {60 / 9.0, 100 / 9.0}, {120 / 9.0, 160 / 9.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st.JwLtypePrtDot = c.prtDot;
        rc.reset();
        g.GLLineDT(kLay, c.type, 0, 0, c.length, 0);
        // A print puts the ends on the printer's dots, counted from the canvas's corner.
        ExpectPieces(Pieces(), c.pieces, kPrintDotMm);
        const double dotPx = 4 * kPrintDotMm;
        for (const rec::Line& l : Lines()) {
            EXPECT_NEAR(std::remainder(l.a.x() / dotPx, 1), 0, 1e-9);
            EXPECT_NEAR(std::remainder(l.b.y() / dotPx, 1), 0, 1e-9);
        }
    }
}

TEST_F(GraphDashTest, PrintCutsLinesAtTheLeftAndTopEdgesBeforeFitting) {
    // A line running off the page's left or top edge is fitted on the part up to two printer
    // dots beyond it, so that it ends there in half a dash; one running off the right or
    // bottom edge keeps its whole length. The window is x -63.5 … 63.5, y -31.75 … 31.75.
    SetLineType(3, {1, -2, 2, -2, 1}); // half a dash, then dash and gap every 4 mm
    SetPrintPage();
    g.SetPrint({true, false});
    st.JwLtypePrtDot = 0;
    const double cut = 2 * kPrintDotMm;
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        double fitted; // the length the pattern is fitted to
    };
    const Case cases[] = {
        {"off the left edge", 10, 0, -80, 0, 73.5 + cut},
        {"off the top edge", 0, -5, 0, 50, 36.75 + cut},
        {"off the right edge", -10, 0, 80, 0, 90},
        {"off the bottom edge", 0, 5, 0, -50, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rc.reset();
        g.GLLineDT(kLay, 3, c.x1, c.y1, c.x2, c.y2);
        const double len = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
        const double ux = (c.x2 - c.x1) / len, uy = (c.y2 - c.y1) / len;
        const double q = c.fitted / (4 * std::floor(c.fitted / 4)); // a quarter of a repeat
        // Every dash begins at (4k − 1) q, the first one, half a dash, at 0; a dash across a
        // repeat's end is drawn as its two halves, the second beginning at 4k q.
        const auto along = [&](QPointF p) {
            return ((p.x() - 254) / 4 - c.x1) * ux + ((127 - p.y()) / 4 - c.y1) * uy;
        };
        // Printed, a piece's end falls to a dot between the dots the line's ends print on, so
        // it lies within two dots of where it belongs.
        ASSERT_GE(Lines().size(), 4u);
        EXPECT_NEAR(along(Lines()[0].a), 0, 2 * kPrintDotMm);
        EXPECT_NEAR(along(Lines()[0].b), q, 2 * kPrintDotMm);
        for (size_t i = 1; i < Lines().size(); ++i) {
            const double a = along(Lines()[i].a) / q;
            const double off =
                std::min(std::fabs(std::remainder(a + 1, 4)), std::fabs(std::remainder(a, 4)));
            EXPECT_LT(off, 2 * kPrintDotMm / q) << "piece " << i << " at " << a << " q";
        }
    }
}

TEST_F(GraphDashTest, PrintedDashEndsLieBetweenTheDotsTheLineEndsPrintOn) {
    // Left of the page's centre a line's ends print on the dots toward the centre: x = -10 mm
    // is 118.11 dots left of dot 750, so dot 632, and x = -1 mm dot 739. The first dash, 9/8
    // of a millimetre long, ends an eighth of the way between them, on 645.375, and falls to
    // dot 645; the dot toward the centre from the point itself, 104.82 dots left, is 646.
    SetLineType(3, {1, -2, 2, -2, 1});
    SetPrintPage();
    g.SetPrint({true, false});
    st.JwLtypePrtDot = 0;
    g.GLLineDT(kLay, 3, -10, 0, -1, 0);
    const double dotPx = 4 * kPrintDotMm;
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_NEAR(Lines()[0].a.x() / dotPx, 632, 1e-6);
    EXPECT_NEAR(Lines()[0].b.x() / dotPx, 645, 1e-6);
    EXPECT_NEAR(Lines()[2].b.x() / dotPx, 739, 1e-6);
}

TEST_F(GraphDashTest, PrintWalksArcsChordByChordInPrinterDots) {
    // A printer dot is one pixel here, on a page of 1500 × 1500 dots, and the arc's centre
    // lies half a dot off the grid, on (800.5, 850.5): radius 40 dots, a quarter turn, right
    // of and below the page's centre, where a point falls to the dot it lies in. The pattern is
    // 0x99999999 with 3-dot bits: dash 3, gap 6, dash 6, gap 6, dash 3 (a 24-dot repeat), laid
    // out as it is, not fitted.
    SetView(1 / kPrintDotMm, 1500, 1500);
    SetLineType(
        2, {3 * kPrintDotMm, -6 * kPrintDotMm, 6 * kPrintDotMm, -6 * kPrintDotMm, 3 * kPrintDotMm});
    st.JwAtt.SetAttrTypbit(2, 3 * kPrintDotMm);
    st.JwLtypePrtDot = 0;
    g.SetPrint({true, false});
    g.GLEllipseArcDT(kLay, 2, 50.5 * kPrintDotMm, -100.5 * kPrintDotMm, 40 * kPrintDotMm, 1, 0, 0,
                     kPi / 2);
    // Chords end at 0.2, 0.4, 0.6 and 0.8 radians, on (839.7, 842.6), (837.3, 834.9), (833.5,
    // 827.9) and (828.4, 821.8); they are 8, 8, 7 and 6 steps long, a step being a dot across
    // or up, whichever is more. The first chord: dash 0..3 and gap 3..8, which ends inside the
    // gap's third bit; the second chord goes on at the next bit, the second dash, for 6 steps
    // (not, as a walk in millimetres would, gap first). It stops at 8, inside the next gap's
    // first bit; the third chord goes on at its second bit: gap 0..3, dash 3..7 (drawn as the
    // repeat's last 3 steps and a dot for its first). The fourth starts at the next bit after
    // that dot, a gap of 6, so it draws nothing, and the next dash begins on the fifth chord's
    // start.
    ASSERT_GE(Lines().size(), 5u);
    const auto expect = [&](size_t i, double x1, double y1, double x2, double y2) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Lines()[i].a.x(), x1 + 700, 1e-6);
        EXPECT_NEAR(Lines()[i].a.y(), y1 + 800, 1e-6);
        EXPECT_NEAR(Lines()[i].b.x(), x2 + 700, 1e-6);
        EXPECT_NEAR(Lines()[i].b.y(), y2 + 800, 1e-6);
    };
    // Less 700 across and 800 down:
    expect(0, 140, 50, 140, 47);
    expect(1, 139, 42, 137, 36);
    expect(2, 135, 31, 134, 28);
    expect(3, 134, 28, 135, 28);
    expect(4, 128, 21, Lines()[4].b.x() - 700, Lines()[4].b.y() - 800);
}

TEST_F(GraphDashTest, PrintArcChordsAreAtMostAFifthOfARadianOr5Millimetres) {
    // One dash longer than any chord: every chord is then one line.
    SetView(4, 800, 800);
    SetLineType(2, {1000 * kPrintDotMm});
    st.JwAtt.SetAttrTypbit(2, 1000 * kPrintDotMm);
    st.JwLtypePrtDot = 0;
    g.SetPrint({true, false});
    struct Case {
        double r, h, da;
        size_t chords;
    };
    const Case cases[] = {
        {10, 1, 2 * kPi, 32},  // 0.2 radians: 31 and what is left
        {40, 1, 2 * kPi, 51},  // 5 mm: 0.125 radians
        {20, 2, 2 * kPi, 51},  // the longer radius counts
        {40, 1, -kPi / 2, 13}, // clockwise alike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        rc.reset();
        g.GLEllipseArcDT(kLay, 2, 0, 0, c.r, c.h, 0, 0, c.da);
        EXPECT_EQ(Lines().size(), c.chords);
    }
}

TEST_F(GraphDashTest, DashedArcContinuesAcrossItsChords) {
    // A circle of radius 10: 72 chords of 0.8724 mm, 62.812 mm round; with a 6 mm period
    // the pattern ends 2.812 mm into its first element. Restarting at every chord would
    // leave 0.872 instead.
    EXPECT_EQ(g.GLEllipseArcDT(kLay, kDash, 0, 0, 10, 1, 0, 0, 2 * kPi), 3);
    EXPECT_EQ(g.LastSeg, 0);
    EXPECT_NEAR(g.LastLen, 2.812, 1e-3);
}

TEST_F(GraphDashTest, SmallDashedArcsUseFewerChords) {
    struct Case {
        double r, scale;
        int result;
        size_t lines;
    };
    const Case cases[] = {
        {1, 4, 1, 3},   // 6.3 px of arc: 3 chords of about 2 px
        {1, 8, 1, 6},   // 12.6 px: 6 chords
        {0.3, 4, 0, 1}, // 1.9 px: a dot at the centre
    };
    for (const Case& c : cases) {
        rc.reset();
        SetView(c.scale);
        g.GLSetDT();
        EXPECT_EQ(g.GLEllipseArcDT(kLay, kDash, 0, 0, c.r, 1, 0, 0, kPi / 2), c.result) << c.r;
        EXPECT_EQ(Lines().size(), c.lines) << c.r << " at " << c.scale;
    }
    // Flatness above 1 lengthens the estimate.
    rc.reset();
    SetView(4);
    EXPECT_EQ(g.GLEllipseArcDT(kLay, kDash, 0, 0, 0.3, 2, 0, 0, kPi / 2), 1);
    EXPECT_EQ(g.GLEllipseArcDT(kLay, kDash, 500, 0, 10, 1, 0, 0, kPi), -1);
}

} // namespace
} // namespace qelt
