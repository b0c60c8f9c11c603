// The geometry the DXF export makes for what DXF has no entity for, checked without a DXF
// reader: the zig-zag walk across pieces, marker symbols, arc solid boundaries, text cells and
// image placement.

#include "cli/DxfShapes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace qelt::cli {
namespace {

constexpr double kPi = std::numbers::pi;

void ExpectPoint(const TDPoint& p, double x, double y) {
    EXPECT_NEAR(p.X, x, 1e-9);
    EXPECT_NEAR(p.Y, y, 1e-9);
}

// Pattern +0.6 (left), -0.6 (right), amplitude 0.1, along (0,0)-(0.9,0)-(0.9,0.9): the second
// element is cut by the corner and goes on up the second piece, to the right of it; each piece
// ends on its own end point.
TEST(DxfShapes, ZigZagRunsOnAcrossPiecesAndEndsOnEachEnd) {
    const ZigZag z{{0.6, -0.6}, 0.1};
    const Path v = ZigZagVertices(z, {{0, 0}, {0.9, 0}, {0.9, 0.9}}, 100);
    ASSERT_EQ(v.size(), 5u);
    ExpectPoint(v[0], 0, 0);
    ExpectPoint(v[1], 0.6, 0.1);
    ExpectPoint(v[2], 0.9, 0);
    ExpectPoint(v[3], 1.0, 0.3);
    ExpectPoint(v[4], 0.9, 0.9);
}

TEST(DxfShapes, ZigZagGivesNothingForPatternsThatCannotBeWalked) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Path line{{0, 0}, {10, 0}};
    struct Row {
        const char* why;
        ZigZag z;
        Path along;
        std::size_t max;
    } rows[] = {
        {"no length to step by", {{0, 0}, 0.3}, line, 1000},
        {"amplitude not a number", {{0.6, -0.6}, nan}, line, 1000},
        {"element not a number", {{nan, -0.6}, 0.3}, line, 1000},
        {"more vertices than allowed", {{0.001, -0.001}, 0.3}, line, 1000},
        {"a single point", {{0.6, -0.6}, 0.3}, {{0, 0}}, 1000},
    };
    for (const Row& r : rows)
        EXPECT_TRUE(ZigZagVertices(r.z, r.along, r.max).empty()) << r.why;
}

TEST(DxfShapes, MarkerCodesGiveTheirShapes) {
    using K = MarkerShape::Kind;
    struct Row {
        int pc;
        std::vector<K> kinds;
    } rows[] = {
        {0, {}},                           // the ordinary dot is the POINT alone
        {1, {K::Outline}},                 // hollow arrowhead
        {5, {K::Filled}},                  // filled square
        {8, {K::Arc, K::Arc}},             // S-curve
        {-1, {K::Line, K::Line, K::Line}}, // asterisk
        {-4, {K::Line, K::Line}},          // plus
        {42, {K::FilledCircle}},           // unknown codes draw as code 7
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pc);
        const auto shapes = MarkerShapes(0, 0, r.pc, 0, 1, 0.5);
        ASSERT_EQ(shapes.size(), r.kinds.size());
        for (std::size_t i = 0; i < shapes.size(); ++i)
            EXPECT_EQ(shapes[i].kind, r.kinds[i]);
    }
    // Code -3: a dot of the colour's width times the scale.
    EXPECT_DOUBLE_EQ(MarkerShapes(0, 0, -3, 0, 2, 0.5)[0].r, 1.0);
    // A scale of zero or less draws nothing.
    EXPECT_TRUE(MarkerShapes(0, 0, 1, 0, 0, 0.5).empty());
}

// Code 1 turned by 90° at scale 2: the tip on the point, the base 7.5 × 2 below it.
TEST(DxfShapes, TurnedArrowheadPointsWhereItIsTurned) {
    const auto shapes = MarkerShapes(10, 20, 1, kPi / 2, 2, 0);
    ASSERT_EQ(shapes.size(), 1u);
    const Path& p = shapes[0].points;
    ASSERT_EQ(p.size(), 4u); // closed
    ExpectPoint(p[0], 10, 20);
    ExpectPoint(p[1], 10 - 2.5, 5);
    ExpectPoint(p[2], 10 + 2.5, 5);
    ExpectPoint(p[3], 10, 20);
}

// Radius 10 about (0, 0), flatness 1 unless said; every boundary closed.
TEST(DxfShapes, ArcSolidsAreBoundedAsTheyAreFilled) {
    struct Row {
        const char* what;
        int sty;
        double k, start, sweep, extra;
        std::size_t paths;
        bool outline;
    } rows[] = {
        {"disc", 101, 1, 0, kPi, 100, 1, false},
        {"sector", 101, 1, 0, kPi / 2, 0, 1, false},
        {"segment", 101, 1, 0, kPi / 2, 5, 1, false},
        {"whole ring: outer and inner", 105, 1, 0, 2 * kPi, 5, 2, false},
        {"ring segment: one boundary", 105, 1, 0, kPi, 5, 1, false},
        {"outline only", 111, 1, 0, kPi, 1, 1, true},
        {"unknown style", 120, 1, 0, kPi, 1, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        bool outline = false;
        const auto paths =
            ArcSolidPaths(r.sty, 0, 0, 10, r.k, 0, r.start, r.sweep, r.extra, outline);
        ASSERT_EQ(paths.size(), r.paths);
        EXPECT_EQ(outline, r.outline);
        if (!r.outline)
            for (const Path& p : paths) {
                ExpectPoint(p.front(), p.back().X, p.back().Y);
            }
    }
    bool outline = false;
    const Path sector = ArcSolidPaths(101, 3, 4, 10, 1, 0, 0, kPi / 2, 0, outline)[0];
    ExpectPoint(sector.front(), 3, 4); // from the centre
    ExpectPoint(sector[1], 13, 4);
    // A ring of even width (106): outer flatness 0.5, inner radius 5 → inner flatness 0, so the
    // inner boundary meets the outer one's minor axis 5 inside it.
    const auto even = ArcSolidPaths(106, 0, 0, 10, 0.5, 0, 0, 2 * kPi, 5, outline);
    ASSERT_EQ(even.size(), 2u);
    for (const TDPoint& p : even[1])
        EXPECT_NEAR(p.Y, 0, 1e-9);
}

// "a b" with w = 4, sp = 1 from (0, 0): half-width cells 2 wide, the pen advancing 2.5; the
// blank leaves no cell.
TEST(DxfShapes, TextCellsAdvanceByHalvesAndSkipBlanks) {
    const auto cells = TextCells(0, 0, 0, 3, 4, 1, false, QStringLiteral("a b"));
    ASSERT_EQ(cells.size(), 2u);
    ExpectPoint(cells[0].centre, 1, 1.5);
    ExpectPoint(cells[1].centre, 6, 1.5);
    EXPECT_TRUE(cells[0].half);
}

// A 400 × 200 image into a box 10 wide: 5 high, upwards from y1 when the box was given upwards,
// downwards otherwise.
TEST(DxfShapes, PlainImageKeepsItsAspectAnchoredOnTheFirstEdge) {
    const ImagePlace up = PlainImagePlace(1, 2, 10, 3, 400, 200);
    ExpectPoint(up.origin, 1, 2);
    EXPECT_NEAR(up.v.Y * 200, 5, 1e-12);
    const ImagePlace down = PlainImagePlace(1, 2, 10, -3, 400, 200);
    ExpectPoint(down.origin, 1, -3);
    EXPECT_FALSE(down.cropped);
}

} // namespace
} // namespace qelt::cli
