// Point entities: ordinary dots, temporary points and the marker shapes by code. The fixture's
// view maps (x, y) to (100 + x, 50 − y) at scale 1; Jw_cad colour 1 has width 0.1 mm and point
// radius 0.2 mm.

#include "GraphFixture.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace qelt {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kRed = 0xFFFF0000;

void ExpectRound(const std::vector<QPointF>& pts, QPointF centre, double radius) {
    ASSERT_GE(pts.size(), 73u);
    for (const QPointF& p : pts) {
        EXPECT_NEAR(std::hypot(p.x() - centre.x(), p.y() - centre.y()), radius, 1e-9);
    }
}

TEST_F(GraphTest, MarkerScaleMustBePositive) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (double ba : {0.0, -1.0, 1e-11, kNaN}) {
        EXPECT_EQ(g.GLTenMarker(0, 0, 0, 1, 0, ba, 0, 1, 0, 0), -2) << ba;
    }
    EXPECT_EQ(rc.drawCount(), 0u);
}

TEST_F(GraphTest, TemporaryPointIsAThreePixelCircleAtAnyZoom) {
    for (double scale : {1.0, 50.0}) {
        rc.reset();
        SetView(scale);
        EXPECT_EQ(g.GLTenMarker(0, 0, 1, 5, 0, 1, 0, 1, 0, 0), 2) << scale;
        const auto paths = rc.all<rec::Polyline>();
        ASSERT_EQ(paths.size(), 1u);
        ExpectRound(paths[0].pts, {100, 50}, 3);
        EXPECT_EQ(paths[0].stroke.thickness, 1);
        EXPECT_TRUE(rc.all<rec::Polygon>().empty());
    }
}

TEST_F(GraphTest, OrdinaryPointRadiusHasAMinimum) {
    struct Case {
        double scale;
        double radiusPx;
    };
    const Case cases[] = {
        {1, 2.1},  // 0.2 + 0.1 / 2 = 0.25 mm is 0.25 px: raised to 2.1
        {100, 25}, // 0.25 mm at 100 px/mm
    };
    for (const Case& c : cases) {
        rc.reset();
        SetView(c.scale);
        g.GLTenMarker(0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
        const auto polys = rc.all<rec::Polygon>();
        ASSERT_EQ(polys.size(), 1u);
        ExpectRound(polys[0].pts, {100, 50}, c.radiusPx);
        EXPECT_EQ(polys[0].fill, kPen1);
    }
}

TEST_F(GraphTest, ArrowheadTurnedAQuarterPointsUp) {
    // Tip on the point, base 7.5u below it, 1.25u to either side (u = 2).
    EXPECT_EQ(g.GLTenMarker(0, 0, 0, 1, kPi / 2, 2, 0, 1, 0, 0), 3);
    auto paths = rc.all<rec::Polyline>();
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].pts.size(), 4u);
    ExpectPoint(paths[0].pts[0], 100, 50);
    ExpectPoint(paths[0].pts[1], 97.5, 65);
    ExpectPoint(paths[0].pts[2], 102.5, 65);
    ExpectPoint(paths[0].pts[3], 100, 50);

    // The view rotation turns markers like everything else.
    rc.reset();
    g.AxisAn = kPi / 2;
    g.GLTenMarker(0, 0, 0, 1, 0, 2, 0, 1, 0, 0);
    paths = rc.all<rec::Polyline>();
    ASSERT_EQ(paths.size(), 1u);
    ExpectPoint(paths[0].pts[1], 97.5, 65);
}

TEST_F(GraphTest, MarkerShapesByCode) {
    struct Case {
        int pc;
        int result;
        size_t paths, polygons, lines;
        uint32_t fill; // of the polygon, when there is one
    };
    // u = 2: the common half size is 2.5 mm (px).
    const Case cases[] = {
        {0, 1, 0, 1, 0, kPen1},   // filled dot of 2.1 px
        {1, 3, 1, 1, 0, kWhite},  // hollow arrowhead, 35 px round
        {2, 2, 1, 1, 0, kWhite},  // hollow square, 20 px round
        {3, 2, 1, 1, 0, kWhite},  // hollow circle, 15.7 px round
        {4, 2, 1, 0, 0, 0},       // circle outline
        {5, 2, 1, 1, 0, kPen1},   // filled square
        {6, 3, 1, 1, 0, kPen1},   // filled arrowhead
        {7, 2, 1, 1, 0, kPen1},   // filled circle
        {8, 1, 2, 0, 0, 0},       // S of two quarter arcs, 5.6 px each
        {9, 2, 0, 0, 2, 0},       // open arrowhead: 15 + 2.5 px
        {10, 1, 0, 0, 1, 0},      // slash, 7.1 + 7.1 px
        {11, 3, 1, 0, 0, 0},      // arrowhead outline only
        {-1, 1, 0, 0, 3, 0},      // asterisk: first line 5 px
        {-2, 2, 1, 0, 0, 0},      // circle outline
        {-3, 1, 0, 1, 0, kPen1},  // filled dot: 0.1 × 2 mm raised to 2.1 px
        {-4, 1, 0, 0, 2, 0},      // plus
        {-5, 1, 0, 0, 4, 0},      // square of four lines
        {-6, 1, 0, 0, 3, 0},      // triangle of three lines: first 2.9 + 5 px
        {-7, 1, 0, 0, 2, 0},      // X
        {42, 2, 1, 1, 0, kPen1},  // unknown: as 7
        {-42, 2, 1, 1, 0, kPen1}, // likewise
    };
    for (const Case& c : cases) {
        rc.reset();
        EXPECT_EQ(g.GLTenMarker(0, 0, 0, c.pc, 0, 2, 0, 1, 0, 0), c.result) << c.pc;
        const auto polys = rc.all<rec::Polygon>();
        EXPECT_EQ(rc.all<rec::Polyline>().size(), c.paths) << c.pc;
        EXPECT_EQ(polys.size(), c.polygons) << c.pc;
        EXPECT_EQ(Lines().size(), c.lines) << c.pc;
        if (!polys.empty()) {
            EXPECT_EQ(polys[0].fill, c.fill) << c.pc;
        }
        EXPECT_EQ(rc.fillColor(), kPen1) << "fill back to the pen colour after " << c.pc;
        EXPECT_TRUE(g.GPt.empty());
    }
}

TEST_F(GraphTest, MarkerOfLinesOutsideTheWindow) {
    EXPECT_EQ(g.GLTenMarker(500, 0, 0, -4, 0, 2, 0, 1, 0, 0), -1);
    EXPECT_EQ(g.GLTenMarker(500, 0, 0, 8, 0, 2, 0, 1, 0, 0), -1);
    EXPECT_EQ(rc.drawCount(), 0u);
}

TEST_F(GraphTest, MarkerPenWidthAndHighlight) {
    SetView(10);
    g.GLTenMarker(0, 0, 0, 5, 0, 1, 0, 1, 50, 0); // 0.5 mm at 10 px/mm
    EXPECT_EQ(rc.all<rec::Polyline>().at(0).stroke.thickness, 5);
    rc.reset();
    g.GLTenMarker(0, 0, 0, 5, 0, 1, 0, 1, 0, 0); // colour 1's 0.1 mm
    EXPECT_EQ(rc.all<rec::Polyline>().at(0).stroke.thickness, 1);

    rc.reset();
    g.GLTenMarker(0, 0, 0, 5, 0, 1, 0, 1, 0, kRed); // filled in the highlight
    EXPECT_EQ(rc.all<rec::Polyline>().at(0).stroke.color, kRed);
    EXPECT_EQ(rc.all<rec::Polygon>().at(0).fill, kRed);
    rc.reset();
    g.GLTenMarker(0, 0, 0, 2, 0, 1, 0, 1, 0, kRed); // hollow: still the background inside
    EXPECT_EQ(rc.all<rec::Polygon>().at(0).fill, kWhite);
    EXPECT_EQ(rc.fillColor(), kRed);
}

} // namespace
} // namespace qelt
