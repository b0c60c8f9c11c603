#include "util/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace qelt {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kSqrt3Half = std::sqrt(3.0) / 2;

struct Pt {
    double x, y;
};

// Compares two point lists regardless of order.
void ExpectSamePoints(std::vector<Pt> got, std::vector<Pt> want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    auto byXY = [](const Pt& a, const Pt& b) {
        return std::round(a.x * 1e6) != std::round(b.x * 1e6) ? a.x < b.x : a.y < b.y;
    };
    std::sort(got.begin(), got.end(), byXY);
    std::sort(want.begin(), want.end(), byXY);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
    }
}

// --- Angles and rotation --------------------------------------------------------------------

TEST(GeometryAngles, VectorAngle) {
    struct Row {
        double dx, dy, want;
    };
    const Row rows[] = {
        {1, 0, 0},            // +x
        {0, 1, kPi / 2},      // +y
        {-1, 0, kPi},         // −x
        {0, -1, 3 * kPi / 2}, // −y
        {1, -1, 7 * kPi / 4}, // fourth quadrant
        {1e-15, 0, 0},        // shorter than 1e-14: no direction
        {-1e-15, -1e-15, 0},  // likewise in the third quadrant
        {-1e-13, 0, kPi},     // just long enough to have one
        {1, -1e-300, 0},      // a hair below the axis is a full turn, which the range excludes
    };
    for (const Row& r : rows) {
        const double a = VectorAngle(r.dx, r.dy);
        EXPECT_NEAR(a, r.want, 1e-15) << r.dx << ", " << r.dy;
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 2 * kPi);
    }
}

TEST(GeometryAngles, NormalizeDegrees) {
    struct Row {
        double in, want;
    };
    const Row rows[] = {
        {-30, 330},                 // one turn added
        {719.99999999999, 0},       // 1e-11 short of a full turn
        {360, 0},                   // a full turn is 0
        {-720, 0},                  // two turns subtracted
        {725, 5},                   // two turns added
        {1e-11, 0},                 // within 1e-10 of 0
        {359.9999999, 359.9999999}, // 1e-7 short: kept
        {1e20, 280},                // 10^20 mod 360, reduced exactly
    };
    for (const Row& r : rows)
        EXPECT_NEAR(NormalizeDegrees(r.in), r.want, 1e-9) << r.in;
}

TEST(GeometryAngles, AngleInArc) {
    struct Row {
        double a, start, sweep;
        bool want;
    };
    const Row rows[] = {
        {0.1, 6.2, 0.3, true},   // the arc crosses 0
        {1, 2, -0.5, false},     // clockwise arc 1.5 … 2
        {1.8, 2, -0.5, true},    // inside that arc
        {1.0, 1.0, 0.5, true},   // at the start
        {1.5, 1.0, 0.5, true},   // at the end
        {1.6, 1.0, 0.5, false},  // past the end
        {6.0, 0, 1, false},      // before the start
        {0.05, -0.1, 0.2, true}, // negative start
        {3, 0, 2 * kPi, true},   // full circle
        {3.2, 0.5, -0.4, false}, // opposite side of a clockwise arc
    };
    for (const Row& r : rows)
        EXPECT_EQ(AngleInArc(r.a, r.start, r.sweep), r.want)
            << r.a << " in " << r.start << " + " << r.sweep;
}

TEST(GeometryAngles, RotateAboutACentre) {
    double x, y;
    RotatePoint(x, y, 2, 1, 1, 1, kPi / 2);
    EXPECT_NEAR(x, 1, 1e-15);
    EXPECT_NEAR(y, 2, 1e-15);
    EXPECT_NEAR(RotateX(2, 1, 1, 1, kPi / 2), 1, 1e-15);
    EXPECT_NEAR(RotateY(2, 1, 1, 1, kPi / 2), 2, 1e-15);
    RotatePointDeg(x, y, 2, 1, 1, 1, 180);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 1, 1e-15);
}

// --- Distances ------------------------------------------------------------------------------

TEST(GeometryDistances, PointsAndLines) {
    EXPECT_DOUBLE_EQ(PointDistance(1, 1, 4, 5), 5);
    EXPECT_DOUBLE_EQ(TriangleArea(0, 0, 4, 0, 0, 3), 6);
    EXPECT_DOUBLE_EQ(TriangleArea(0, 3, 4, 0, 0, 0), 6); // orientation does not matter
    EXPECT_NEAR(PointLineDistance(0, 0, 10, 0, 3, 4), 4, 1e-15);
    EXPECT_NEAR(PointLineDistance(0, 0, 1, 1, 1, 0), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(PointLineDistance(0, 0, 10, 0, 20, -3), 3, 1e-14); // the line, not the segment

    EXPECT_TRUE(SamePoint(0, 0, 1e-14, -1e-14));
    EXPECT_FALSE(SamePoint(0, 0, 2e-14, 0));
    EXPECT_FALSE(SamePoint(0, 0, 0, 2e-14));
}

TEST(GeometryDistances, SamePointTol) {
    struct Row {
        int k;
        double dx, dy;
        bool want;
    };
    const Row rows[] = {
        {0, 1, 0, true},        // 10^0 = 1, inclusive
        {0, 1.1, 0, false},     // just beyond it
        {7, 0.9e-7, 0, true},   // the tolerance of crossing de-duplication
        {7, 1.1e-7, 0, false},  // just beyond it
        {3, 0, 2e-3, false},    // y counts too
        {14, 0.5e-14, 0, true}, // the finest tolerance
        {14, 2e-14, 0, false},  // beyond it
        {15, 5e-11, 0, true},   // beyond 14: 1e-10, not 1e-15
        {15, 2e-10, 0, false},  // beyond the fallback
        {-1, 5, 0, false},      // negative: 1e-10, not 10
        {10, 0.9e-10, 0, true}, // 10 and the fallback agree
    };
    for (const Row& r : rows)
        EXPECT_EQ(SamePointTol(r.k, 0, 0, r.dx, r.dy), r.want) << "k=" << r.k << " dx=" << r.dx;
}

TEST(GeometryDistances, FootOnSegment) {
    struct Row {
        double x1, y1, x2, y2, px, py;
        bool within;
        double d;
    };
    const double s2 = std::sqrt(2.0);
    const Row rows[] = {
        {0, 0, 2, 0, 1, 1, true, 1},             // left of the segment: positive
        {0, 0, 2, 0, 1, -1, true, -1},           // right: negative
        {0, 0, 2, 0, 2 + 1e-13, 0.5, true, 0.5}, // within the 1e-12 extension
        {0, 0, 2, 0, 2 + 1e-11, 0, false, 0},    // beyond it
        {0, 0, 2, 0, -1e-13, 0, true, 0},        // before the start, within
        {0, 0, 2, 0, -1e-11, 0, false, 0},       // before the start, beyond
        {1, 1, 3, 3, 3, 1, true, -s2},           // slanted segment, foot at (2, 2)
        {1, 1, 3, 3, 3, 3, true, 0},             // at its end
        {0, 2, 0, 0, 1, 1, true, 1},             // pointing down: (1, 1) is on its left
    };
    for (const Row& r : rows) {
        double d = 99;
        EXPECT_EQ(FootOnSegment(r.x1, r.y1, r.x2, r.y2, r.px, r.py, d), r.within)
            << r.px << ", " << r.py;
        EXPECT_NEAR(d, r.d, 1e-12) << r.px << ", " << r.py;
    }
}

TEST(GeometryDistances, EllipsePoint) {
    double x, y;
    EllipsePoint(1, 2, 2, 0.5, kPi / 2, 0, x, y); // major axis turned upright
    EXPECT_NEAR(x, 1, 1e-15);
    EXPECT_NEAR(y, 4, 1e-15);
    EllipsePoint(1, 2, 2, 0.5, kPi / 2, kPi / 2, x, y); // minor axis end (0, 1) turned to (−1, 0)
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 2, 1e-15);
}

// --- Text base points -----------------------------------------------------------------------

TEST(GeometryText, MojiStartPoint) {
    struct Row {
        int kind;
        double aDeg, sx, sy;
    };
    // Base point (10, 10), width 4, height 2.
    const Row rows[] = {
        {4, 0, 8, 9},     // centre
        {4, 90, 11, 8},   // centre, text running upwards
        {0, 45, 10, 10},  // bottom-left is the start itself
        {8, 0, 6, 8},     // top-right
        {7, 0, 8, 8},     // top-centre
        {2, 180, 14, 10}, // bottom-right, text upside down
        {9, 30, 10, 10},  // unknown kinds count as bottom-left
        {-1, 0, 10, 10},  // negative kinds too
    };
    for (const Row& r : rows) {
        double sx, sy;
        MojiStartPoint(r.kind, 10, 10, 4, 2, r.aDeg, sx, sy);
        EXPECT_NEAR(sx, r.sx, 1e-14) << "kind " << r.kind << " angle " << r.aDeg;
        EXPECT_NEAR(sy, r.sy, 1e-14) << "kind " << r.kind << " angle " << r.aDeg;
    }
}

TEST(GeometryText, MojiBasePointMove) {
    struct Row {
        int from, to;
        double x, y, aDeg, wantX, wantY;
    };
    // Width 4, height 2.
    const Row rows[] = {
        {0, 8, 0, 0, 0, 4, 2},    // bottom-left to top-right
        {0, 8, 0, 0, 90, -2, 4},  // the same, text running upwards
        {4, 0, 10, 10, 0, 8, 9},  // centre to start
        {3, 5, 0, 1, 0, 4, 1},    // middle-left to middle-right
        {2, 6, 0, 0, 90, -2, -4}, // bottom-right to top-left, text running upwards
        {5, 5, 7, 7, 33, 7, 7},   // same kind: unchanged
    };
    for (const Row& r : rows) {
        double x, y;
        MojiBasePointMove(r.from, r.to, r.x, r.y, 4, 2, r.aDeg, x, y);
        EXPECT_NEAR(x, r.wantX, 1e-14) << r.from << "→" << r.to << " at " << r.aDeg;
        EXPECT_NEAR(y, r.wantY, 1e-14) << r.from << "→" << r.to << " at " << r.aDeg;
    }
}

// --- Extents --------------------------------------------------------------------------------

struct Box {
    double minX, minY, maxX, maxY;
};

void ExpectBox(const Box& b, const Box& want) {
    EXPECT_DOUBLE_EQ(b.minX, want.minX);
    EXPECT_DOUBLE_EQ(b.minY, want.minY);
    EXPECT_DOUBLE_EQ(b.maxX, want.maxX);
    EXPECT_DOUBLE_EQ(b.maxY, want.maxY);
}

TEST(GeometryExtents, StartSetsAllFourFromOnePoint) {
    Box b{7, 7, 7, 7};
    ExtentStart(b.minX, b.minY, b.maxX, b.maxY, 3, -4, 2);
    ExpectBox(b, {1.5, -2, 1.5, -2});

    b = {7, 7, 7, 7};
    ExtentStart(b.minX, b.minY, b.maxX, b.maxY, 6e11, 0, 1); // too far: nothing set
    ExpectBox(b, {7, 7, 7, 7});
    ExtentStart(b.minX, b.minY, b.maxX, b.maxY, kNaN, 0, 1);
    ExpectBox(b, {7, 7, 7, 7});

    // Beyond 1e8 the box is held at the limit and stays the right way round.
    ExtentStart(b.minX, b.minY, b.maxX, b.maxY, 2e8, -3e8, 1);
    ExpectBox(b, {1e8, -1e8, 1e8, -1e8});
}

TEST(GeometryExtents, AddGrowsAndClamps) {
    struct Row {
        double x, y, s;
        Box want; // after this and all earlier rows, from the box of (0, 0)
    };
    const Row rows[] = {
        {2, 3, 1, {0, 0, 2, 3}},          // grows up and right
        {-1, 5, 1, {-1, 0, 2, 5}},        // left and further up
        {6e11, 0, 1, {-1, 0, 2, 5}},      // too far: ignored
        {0, -6e11, 1, {-1, 0, 2, 5}},     // likewise for y
        {kNaN, 0, 1, {-1, 0, 2, 5}},      // not a number: ignored
        {50, -50, 10, {-1, -5, 5, 5}},    // scaled down by s
        {2e8, 0, 1, {-1, -5, 1e8, 5}},    // maxX raised only to 1e8
        {-3e8, 0, 1, {-1e8, -5, 1e8, 5}}, // minX lowered only to −1e8
    };
    Box b{0, 0, 0, 0};
    for (const Row& r : rows) {
        ExtentAdd(b.minX, b.minY, b.maxX, b.maxY, r.x, r.y, r.s);
        SCOPED_TRACE(testing::Message() << "after " << r.x << ", " << r.y);
        ExpectBox(b, r.want);
    }
}

TEST(GeometryExtents, AddMappedTestsTheUnmappedPoint) {
    Box b{0, 0, 0, 0};
    // Turn by 90° and move by (10, 0): (1, 2) goes to (8, 1).
    ExtentAddMapped(b.minX, b.minY, b.maxX, b.maxY, 1, 2, {10, 0, 0, -1, 1, 0, 1});
    ExpectBox(b, {0, 0, 8, 1});
    // Divisor 2 halves the image: (−2, −4) goes to (−1, −2).
    ExtentAddMapped(b.minX, b.minY, b.maxX, b.maxY, -2, -4, {0, 0, 1, 0, 0, 1, 2});
    ExpectBox(b, {-1, -2, 8, 1});
    // 6e11 is ignored even though its image (6e8) would be near.
    ExtentAddMapped(b.minX, b.minY, b.maxX, b.maxY, 6e11, 0, {0, 0, 1e-3, 0, 0, 1e-3, 1});
    ExpectBox(b, {-1, -2, 8, 1});
}

// --- Line and circle crossings --------------------------------------------------------------

TEST(GeometryCrossings, LineLineCross) {
    struct Row {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int want;
        double ix, iy;
    };
    const Row rows[] = {
        {0, 0, 2, 0, 1, -1, 1, 1, 1, 1, 0},  // second vertical, crossing on both
        {0, 0, 2, 0, 3, -1, 3, 1, 2, 3, 0},  // crossing beyond the first segment
        {0, 0, 2, 0, 0, 1, 2, 1, 0, 0, 0},   // parallel
        {0, 0, 2, 0, 1, 0, 3, 0, 0, 0, 0},   // collinear, overlapping: still no point
        {0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0},   // both vertical
        {1, -1, 1, 1, 0, 0, 2, 2, 1, 1, 1},  // first vertical
        {1, 2, 1, 3, 0, 0, 2, 2, 2, 1, 1},   // first vertical, crossing below it
        {0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},   // two slopes
        {0, 0, 1, 1, 1, 1, 2, 0, 1, 1, 1},   // meeting at a shared end
        {0, 0, 4, 2, 0, 3, 2, 2, 2, 3, 1.5}, // slopes 1/2 and −1/2, beyond the second
    };
    for (const Row& r : rows) {
        double ix = 99, iy = 99;
        const int n = LineLineCross(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4, ix, iy);
        EXPECT_EQ(n, r.want) << "row with first line " << r.x1 << "," << r.y1;
        if (n == 0) continue;
        EXPECT_NEAR(ix, r.ix, 1e-12);
        EXPECT_NEAR(iy, r.iy, 1e-12);
    }
}

TEST(GeometryCrossings, LineCircleCross) {
    struct Row {
        double x1, y1, x2, y2, cx, cy, r;
        int want;
        std::vector<Pt> pts;
    };
    const Row rows[] = {
        {-1, 1, 1, 1, 0, 0, 1, 1, {{0, 1}, {0, 1}}},                 // tangent y = 1
        {1, 1, -1, 1, 0, 0, 1, 1, {{0, 1}, {0, 1}}},                 // same, drawn the other way
        {-1, 1 + 1e-13, 1, 1 + 1e-13, 0, 0, 1, 1, {{0, 1}, {0, 1}}}, // misses by 1e-13: touches
        {-1, 1 + 1e-11, 1, 1 + 1e-11, 0, 0, 1, 0, {}},               // misses by 1e-11
        {-1, 2, 1, 2, 0, 0, 1, 0, {}},                               // clear miss
        {0, 3, 1, 3, 2, 3, 5, 2, {{7, 3}, {-3, 3}}},                 // through the centre
        {3, 0, 3, 1, 0, 0, 5, 2, {{3, 4}, {3, -4}}},                 // vertical chord
        {0,
         0,
         1,
         1,
         0,
         0,
         2,
         2,
         {{std::sqrt(2.0), std::sqrt(2.0)}, {-std::sqrt(2.0), -std::sqrt(2.0)}}},
    };
    for (const Row& r : rows) {
        double p1x, p1y, p2x, p2y;
        const int n = LineCircleCross(r.x1, r.y1, r.x2, r.y2, r.cx, r.cy, r.r, p1x, p1y, p2x, p2y);
        ASSERT_EQ(n, r.want) << "line through " << r.x1 << "," << r.y1;
        if (n == 0) continue;
        ExpectSamePoints({{p1x, p1y}, {p2x, p2y}}, r.pts, 1e-12);
    }
}

TEST(GeometryCrossings, CircleCircleCross) {
    struct Row {
        double x1, y1, r1, x2, y2, r2;
        int want;
        std::vector<Pt> pts;
    };
    const double obtuseY = std::sqrt(1 - 0.125 * 0.125);
    const Row rows[] = {
        {0, 0, 1, 2, 0, 1, 1, {{1, 0}, {1, 0}}},                          // touching outside
        {0, 0, 1, 3, 0, 1, 0, {}},                                        // apart
        {0, 0, 1, 0, 0, 2, 0, {}},                                        // concentric
        {0, 0, 1, 1, 0, 1, 2, {{0.5, kSqrt3Half}, {0.5, -kSqrt3Half}}},   // equal radii
        {0, 0, 2, 1, 0, 1, 1, {{2, 0}, {2, 0}}},                          // touching inside
        {0, 0, 1, 1, 0, 2, 1, {{-1, 0}, {-1, 0}}},                        // ... the small one first
        {0, 0, 3, 0.5, 0, 1, 0, {}},                                      // one inside the other
        {0, 0, 1, 1, 0, 1.5, 2, {{-0.125, obtuseY}, {-0.125, -obtuseY}}}, // chord behind centre 1
        {0, 0, 5, 0, 8, 5, 2, {{-3, 4}, {3, 4}}},                         // vertical centre line
    };
    for (const Row& r : rows) {
        double p1x, p1y, p2x, p2y;
        const int n = CircleCircleCross(r.x1, r.y1, r.r1, r.x2, r.y2, r.r2, p1x, p1y, p2x, p2y);
        ASSERT_EQ(n, r.want) << r.r1 << " at " << r.x1 << " with " << r.r2 << " at " << r.x2;
        if (n == 0) continue;
        ExpectSamePoints({{p1x, p1y}, {p2x, p2y}}, r.pts, 1e-12);
    }
}

TEST(GeometryCrossings, LineEllipseCross) {
    struct Row {
        double x1, y1, x2, y2, cx, cy, r, k, phi;
        int want;
        std::vector<Pt> pts;
    };
    // Ellipses with semi-axes 2 and 1.
    const Row rows[] = {
        {-5, 0, 5, 0, 0, 0, 2, 0.5, 0, 2, {{2, 0}, {-2, 0}}},                   // major axis
        {1, -5, 1, 5, 0, 0, 2, 0.5, 0, 2, {{1, kSqrt3Half}, {1, -kSqrt3Half}}}, // x = 1
        {-5, 1, 5, 1, 0, 0, 2, 0.5, 0, 1, {{0, 1}, {0, 1}}},                    // tangent y = 1
        {-5, 2, 5, 2, 0, 0, 2, 0.5, 0, 0, {}},                                  // miss
        {-5, 1, 5, 1, 1, 1, 2, 0.5, kPi / 2, 2, {{0, 1}, {2, 1}}},  // upright: minor axis
        {1, -5, 1, 5, 1, 1, 2, 0.5, kPi / 2, 2, {{1, 3}, {1, -1}}}, // upright: major axis
    };
    for (const Row& r : rows) {
        double p1x, p1y, p2x, p2y;
        const int n = LineEllipseCross(r.x1, r.y1, r.x2, r.y2, r.cx, r.cy, r.r, r.k, r.phi, p1x,
                                       p1y, p2x, p2y);
        ASSERT_EQ(n, r.want) << "line through " << r.x1 << "," << r.y1 << " tilt " << r.phi;
        if (n == 0) continue;
        ExpectSamePoints({{p1x, p1y}, {p2x, p2y}}, r.pts, 1e-12);
    }
}

TEST(GeometryCrossings, LineEllipseCrossOfAVanishingEllipseGivesTheLine) {
    struct Row {
        double r, k;
    };
    const Row rows[] = {
        {1e-11, 0.5}, // no radius
        {2, 0},       // no flatness: nothing to divide by
        {2, kNaN},    // flatness not a number
    };
    for (const Row& r : rows) {
        double p1x, p1y, p2x, p2y;
        EXPECT_EQ(LineEllipseCross(-5, 0, 5, 1, 0, 0, r.r, r.k, 0, p1x, p1y, p2x, p2y), 0);
        EXPECT_EQ(p1x, -5);
        EXPECT_EQ(p1y, 0);
        EXPECT_EQ(p2x, 5);
        EXPECT_EQ(p2y, 1);
    }
}

// --- Ellipse–ellipse crossings --------------------------------------------------------------

TEST(GeometryEllipseCrossings, Gap) {
    struct Row {
        double t;
        EllipseParams e1, e2;
        double want;
    };
    const Row rows[] = {
        {1.3, {0, 0, 1, 1, 0}, {0, 0, 2, 1, 0}, 1},       // concentric circles
        {0, {0, 0, 2, 0.5, 0}, {5, 0, 1, 1, 0}, 2},       // (2, 0) to the circle at 5
        {0, {0, 0, 1, 1, 0}, {0, 0, 2, 0.5, kPi / 2}, 0}, // (1, 0) is e2's minor end
        {0, {0, 0, 2, 0.5, kPi / 2}, {0, 0, 1, 1, 0}, 1}, // e1 upright: (0, 2)
        {kPi / 2, {0, 0, 1, 1, 0}, {0, 0, 2, 0.5, kPi / 2}, 1},
        {kPi / 4,
         {0, 0, 2, 1, 0},
         {0, 0, 2, 0.5, kPi / 4},
         0}, // (√2, √2) is e2's vertex // (0, 1) under e2's (0, 2)
    };
    for (const Row& r : rows)
        EXPECT_NEAR(EllipseEllipseGap(r.t, r.e1, r.e2), r.want, 1e-14) << "t=" << r.t;
}

std::vector<Pt> CrossPoints(const EllipseParams& e1, const EllipseParams& e2) {
    double x[4], y[4];
    const int n = EllipseEllipseCross(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], e1, e2);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 4);
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({x[i], y[i]});
    for (int i = n; i < 4; ++i) { // unused outputs are 0
        EXPECT_EQ(x[i], 0);
        EXPECT_EQ(y[i], 0);
    }
    return pts;
}

TEST(GeometryEllipseCrossings, Cross) {
    struct Row {
        const char* what;
        EllipseParams e1, e2;
        std::vector<Pt> want;
    };
    const EllipseParams flat{0, 0, 2, 0.5, 0}; // x²/4 + y² = 1
    const double c4x = std::sqrt(5.0 / 3), c4y = std::sqrt(7.0 / 12);
    const double q = std::sqrt(0.8);
    const Row rows[] = {
        {"equal circles 1 apart",
         {0, 0, 1, 1, 0},
         {1, 0, 1, 1, 0},
         {{0.5, kSqrt3Half}, {0.5, -kSqrt3Half}}},
        {"ellipse and itself", flat, flat, {}},
        {"ellipse and a concentric circle of radius 1.5",
         flat,
         {0, 0, 1.5, 1, 0},
         {{c4x, c4y}, {c4x, -c4y}, {-c4x, c4y}, {-c4x, -c4y}}},
        {"the same, smaller radius first (searched along the other)",
         {0, 0, 1.5, 1, 0},
         flat,
         {{c4x, c4y}, {c4x, -c4y}, {-c4x, c4y}, {-c4x, -c4y}}},
        {"ellipse and itself turned by 90°",
         flat,
         {0, 0, 2, 0.5, kPi / 2},
         {{q, q}, {q, -q}, {-q, q}, {-q, -q}}},
        {"two ellipses 2 apart", flat, {2, 0, 2, 0.5, 0}, {{1, kSqrt3Half}, {1, -kSqrt3Half}}},
        {"the same, both turned by 45° about the origin",
         {0, 0, 2, 0.5, kPi / 4},
         {std::sqrt(2.0), std::sqrt(2.0), 2, 0.5, kPi / 4},
         {{(1 - kSqrt3Half) / std::sqrt(2.0), (1 + kSqrt3Half) / std::sqrt(2.0)},
          {(1 + kSqrt3Half) / std::sqrt(2.0), (1 - kSqrt3Half) / std::sqrt(2.0)}}},
        {"ellipse and a circle about its vertex",
         flat,
         {2, 0, 1, 1, 0},
         {{4.0 / 3, std::sqrt(5.0) / 3}, {4.0 / 3, -std::sqrt(5.0) / 3}}},
        {"circles touching", {0, 0, 1, 1, 0}, {2, 0, 1, 1, 0}, {{1, 0}}},
        {"too far apart", flat, {5, 0, 1, 1, 0}, {}},
        {"circle inside the minor-axis circle", flat, {0.2, 0, 0.5, 1, 0}, {}},
        {"concentric circles", {0, 0, 1, 1, 0}, {0, 0, 2, 1, 0}, {}},
        {"concentric, same shape, tilts a half turn apart", flat, {0, 0, 2, 0.5, kPi}, {}},
        {"concentric, same shape, different size", flat, {0, 0, 1, 0.5, 2 * kPi}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ExpectSamePoints(CrossPoints(r.e1, r.e2), r.want, 1e-8);
    }
}

// Inputs for which the search cannot converge must still end, with at most four points.
TEST(GeometryEllipseCrossings, PathologicalInputsEndWithAtMostFourPoints) {
    // One ellipse given two ways (major axis 2 along x): every point is a crossing, so the
    // candidate list fills with noise minima until the visiting bound stops the search.
    const std::vector<Pt> same = CrossPoints({0, 0, 2, 0.5, 0}, {0, 0, 1, 2, kPi / 2});
    for (const Pt& p : same)
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1, 1e-8);

    // Nearly the same ellipse, turned by 1e-13: gaps are all rounding noise.
    CrossPoints({0, 0, 2, 0.5, 0}, {0, 0, 2, 0.5, 1e-13});

    EXPECT_TRUE(CrossPoints({kNaN, 0, 2, 0.5, 0}, {0, 0, 1, 1, 0}).empty());
    EXPECT_TRUE(CrossPoints({0, 0, kNaN, 0.5, 0}, {1, 0, 1, 1, 0}).empty());
    CrossPoints({0, 0, 1e300, 0.5, 0}, {1, 0, 1e300, 0.5, 0.3});
    CrossPoints({0, 0, 2, 0, 0}, {1, 0, 1, 0, 0}); // flatness 0
}

// --- Circles through points, arc corners ----------------------------------------------------

TEST(GeometryCircles, CircleFrom3Points) {
    struct Row {
        double x1, y1, x2, y2, x3, y3;
        int want;
        double cx, cy, r, a1, a2;
        bool startIsFirst;
    };
    const Row rows[] = {
        // Upper half, counter-clockwise from the first point.
        {1, 0, 0, 1, -1, 0, 1, 0, 0, 1, 0, kPi, true},
        // Upper half, given clockwise: the arc starts at the third point.
        {-1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, kPi, false},
        // Lower half, given clockwise: from π round through 3π/2 to 0.
        {1, 0, 0, -1, -1, 0, 1, 0, 0, 1, kPi, 0, false},
        // Lower half, counter-clockwise from the first point.
        {-1, 0, 0, -1, 1, 0, 1, 0, 0, 1, kPi, 0, true},
        // Moved centre, larger radius.
        {3, 2, 1, 4, -1, 2, 1, 1, 2, 2, 0, kPi, true},
        {0, 0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, false},     // collinear
        {0, 0, 1, 0, 2, 5e-11, 0, 0, 0, 0, 0, 0, false}, // within 1e-10 of collinear
        {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, false},     // first two the same
        {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, false},     // first and third the same
    };
    for (const Row& r : rows) {
        double cx, cy, rad, a1, a2;
        bool first;
        const int n =
            CircleFrom3Points(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, cx, cy, rad, a1, a2, first);
        SCOPED_TRACE(testing::Message() << "points " << r.x1 << "," << r.y1 << " " << r.x2 << ","
                                        << r.y2 << " " << r.x3 << "," << r.y3);
        ASSERT_EQ(n, r.want);
        if (n == 0) continue;
        EXPECT_NEAR(cx, r.cx, 1e-14);
        EXPECT_NEAR(cy, r.cy, 1e-14);
        EXPECT_NEAR(rad, r.r, 1e-14);
        EXPECT_NEAR(a1, r.a1, 1e-14);
        EXPECT_NEAR(a2, r.a2, 1e-14);
        EXPECT_EQ(first, r.startIsFirst);
    }
}

TEST(GeometryCircles, EllipseArcCorners) {
    struct Row {
        double cx, cy, r, k, start, sweep, phi;
        double sx, sy, ex, ey, px, py;
    };
    const Row rows[] = {
        {0, 0, 1, 1, 0, kPi / 2, 0, 1, 0, 0, 1, 1, 1},             // quarter circle
        {0, 0, 1, 1, kPi / 2, -kPi / 2, 0, 0, 1, 1, 0, 1, 1},      // the same, clockwise
        {10, 20, 1, 1, 0, kPi / 2, kPi / 2, 10, 21, 9, 20, 9, 21}, // moved and turned
        {0, 0, 2, 0.5, 0, kPi / 2, 0, 2, 0, 0, 1, 2, 1},           // quarter ellipse
        {0, 0, 1, 1, 0, 2 * kPi / 3, 0, 1, 0, -0.5, kSqrt3Half, 1, std::sqrt(3.0)}, // 120°
        {5, 5, 1, 1, 0, kPi, 0, 6, 5, 4, 5, 5, 5}, // half circle: parallel tangents, centre
    };
    for (const Row& r : rows) {
        double sx, sy, ex, ey, px, py;
        EllipseArcCorners(r.cx, r.cy, r.r, r.k, r.start, r.sweep, r.phi, sx, sy, ex, ey, px, py);
        SCOPED_TRACE(testing::Message() << "start " << r.start << " sweep " << r.sweep);
        EXPECT_NEAR(sx, r.sx, 1e-12);
        EXPECT_NEAR(sy, r.sy, 1e-12);
        EXPECT_NEAR(ex, r.ex, 1e-12);
        EXPECT_NEAR(ey, r.ey, 1e-12);
        EXPECT_NEAR(px, r.px, 1e-12);
        EXPECT_NEAR(py, r.py, 1e-12);
    }
}

// --- Vectors and polygons -------------------------------------------------------------------

TEST(GeometryPolygons, VectorAngles) {
    EXPECT_NEAR(VecAngleDeg({0, -1}), 270, 1e-12);
    EXPECT_NEAR(VecBetween({1, 0}, {0, 2}), kPi / 2, 1e-15);
    EXPECT_NEAR(VecBetween({1, 0}, {-3, 0}), kPi, 1e-15);
    EXPECT_NEAR(VecBetweenDeg({1, 0}, {1, 1}), 45, 1e-12);
    // Parallel vectors whose cosine rounds above 1 give 0, not NaN.
    EXPECT_EQ(VecBetween({2, 3}, {4, 6}), 0);
    EXPECT_EQ(VecBetween({0, 0}, {1, 0}), 0);
    EXPECT_EQ(VecBetween({1e-7, 0}, {0, 1e-6}), 0); // product of lengths ≤ 1e-12
}

TEST(GeometryPolygons, TurnsLeft) {
    struct Row {
        T2DPoint a, b;
        bool want;
    };
    const Row rows[] = {
        {{1, 0}, {0, 1}, true},   // b counter-clockwise of a
        {{0, 1}, {1, 0}, false},  // clockwise
        {{1, 1}, {-1, 1}, true},  // a quarter turn counter-clockwise
        {{-1, 1}, {1, 1}, false}, // a quarter turn clockwise
        {{1, 0}, {2, 0}, true},   // same direction counts as left
        {{1, 0}, {-1, 0}, true},  // opposite too
    };
    for (const Row& r : rows)
        EXPECT_EQ(TurnsLeft(r.a, r.b), r.want)
            << "(" << r.a.x << "," << r.a.y << ") → (" << r.b.x << "," << r.b.y << ")";
}

TEST(GeometryPolygons, SegmentPointCode) {
    struct Row {
        T2DPoint p, a, b;
        int want;
    };
    const Row rows[] = {
        {{0, 0}, {0, 0}, {2, 2}, 1},         // at a
        {{2, 2}, {0, 0}, {2, 2}, 3},         // at b
        {{1, 1}, {0, 0}, {2, 2}, 2},         // between
        {{3, 3}, {0, 0}, {2, 2}, 0},         // on the line beyond b
        {{-1, -1}, {0, 0}, {2, 2}, 0},       // before a
        {{1, 1.1}, {0, 0}, {2, 2}, 0},       // off the line
        {{1e-11, 1e-11}, {0, 0}, {2, 2}, 1}, // within 1e-10 of a
        {{1, 0}, {0, 0}, {2, 0}, 2},         // horizontal
        {{1, 1e-11}, {0, 0}, {2, 0}, 2},     // within 1e-10 of it
        {{1, 1e-9}, {0, 0}, {2, 0}, 0},      // farther off
        {{0, 1}, {0, 0}, {0, 2}, 2},         // vertical
        {{0, 2}, {0, 0}, {0, 2}, 3},         // vertical, at b
        {{1e-9, 1}, {0, 0}, {0, 2}, 0},      // beside the vertical
        {{1, 1}, {1, 1}, {1, 1}, 0},         // degenerate segment
    };
    for (const Row& r : rows)
        EXPECT_EQ(SegmentPointCode(r.p, r.a, r.b), r.want)
            << "(" << r.p.x << "," << r.p.y << ") on (" << r.a.x << "," << r.a.y << ")–(" << r.b.x
            << "," << r.b.y << ")";
}

TEST(GeometryPolygons, PointInPolygon) {
    const std::vector<TDPoint> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const std::vector<TDPoint> clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // An L: the square 2 × 2 without its upper-right quarter.
    const std::vector<TDPoint> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}};
    const std::vector<TDPoint> none;
    struct Row {
        const std::vector<TDPoint>* poly;
        double x, y;
        bool want;
    };
    const Row rows[] = {
        {&square, 0.5, 0.5, true},    // centre
        {&square, 1, 0.5, false},     // on an edge
        {&square, 0, 0, false},       // on a corner
        {&square, 2, 2, false},       // outside
        {&square, 1.5, 0.5, false},   // outside, level with the inside
        {&clockwise, 0.5, 0.5, true}, // orientation does not matter
        {&ell, 0.5, 1.5, true},       // upper arm
        {&ell, 1.5, 0.5, true},       // right arm
        {&ell, 1.5, 1.5, false},      // the missing quarter
        {&none, 0, 0, false},         // no polygon
    };
    for (const Row& r : rows)
        EXPECT_EQ(PointInPolygon(r.x, r.y, *r.poly), r.want) << r.x << ", " << r.y;
}

// --- Affine mapping -------------------------------------------------------------------------

TEST(GeometryMapping, MapTwoPoints) {
    // Turn by 90°, move by (2, 4), halve.
    double x1, y1, x2, y2;
    MapTwoPoints(1, 2, 3, 4, {2, 4, 0, -1, 1, 0, 2}, x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(y1, 2.5);
    EXPECT_DOUBLE_EQ(x2, -1);
    EXPECT_DOUBLE_EQ(y2, 3.5);
}

TEST(GeometryMapping, MapTen) {
    struct Row {
        const char* what;
        int penStyle;
        double d, tx, a11, a12, a21, a22;
        double x, y, rot, scale;
        int code;
    };
    const Row rows[] = {
        {"marker turned by 90° and moved", 100, 1, 5, 0, -1, 1, 0, 5, 1, 0.5 + kPi / 2, 2, 7},
        // The mapped x axis points along π, and a11 < 0 adds another π.
        {"marker mirrored", 100, 1, 0, -1, 0, 0, 1, -1, 0, 0.5 + 2 * kPi, 2, 7},
        {"plain point loses code, angle and scale", 1, 1, 5, 0, -1, 1, 0, 5, 1, 0, 1, 0},
        {"divisor", 100, 2, 0, 1, 0, 0, 1, 0.5, 0, 0.5, 2, 7},
    };
    for (const Row& r : rows) {
        const MarkerPoint o =
            MapTen({1, 0, 0.5, 2, 7}, r.penStyle, {r.tx, 0, r.a11, r.a12, r.a21, r.a22, r.d});
        SCOPED_TRACE(r.what);
        EXPECT_NEAR(o.x, r.x, 1e-14);
        EXPECT_NEAR(o.y, r.y, 1e-14);
        EXPECT_NEAR(o.rot, r.rot, 1e-14);
        EXPECT_EQ(o.scale, r.scale);
        EXPECT_EQ(o.code, r.code);
    }
}

using Arc = EllipseArc;

// The map's numbers in the order the tables below give them.
struct Map {
    double d, tx, ty, a11, a12, a21, a22;
    AffineMap affine() const { return {tx, ty, a11, a12, a21, a22, d}; }
};

Arc MapArcOf(const Arc& a, int full, const Map& m) {
    return MapArc(a, full == 1, m.affine());
}

TEST(GeometryMapping, MapArc) {
    struct Row {
        const char* what;
        Arc in;
        int full;
        Map m;
        Arc want;
        double tol;
    };
    const double golden = (1 + std::sqrt(5.0)) / 2;
    const Row rows[] = {
        {"uniform scale 2 and a move",
         {1, 1, 1, 1, kPi / 4, kPi / 2, 0},
         0,
         {1, 1, 0, 2, 0, 0, 2},
         {3, 2, 2, 1, kPi / 4, kPi / 2, 0},
         1e-14},
        // The quarter from (1, 0) to (0, 1) becomes the quarter from (0, 1) to (−1, 0).
        {"mirror keeps the sweep positive and swaps the ends",
         {0, 0, 1, 1, 0, kPi / 2, 0},
         0,
         {1, 0, 0, -1, 0, 0, 1},
         {0, 0, 1, 1, 3 * kPi / 2, kPi / 2, kPi},
         1e-14},
        {"mirror of the same arc given clockwise",
         {0, 0, 1, 1, kPi / 2, -kPi / 2, 0},
         0,
         {1, 0, 0, -1, 0, 0, 1},
         {0, 0, 1, 1, 3 * kPi / 2, kPi / 2, kPi},
         1e-14},
        {"turn by 90°: the ellipse stands upright",
         {1, 0, 2, 0.5, 0, kPi / 2, 0},
         0,
         {1, 10, 0, 0, -1, 1, 0},
         {10, 1, 2, 0.5, 0, kPi / 2, kPi / 2},
         1e-12},
        {"stretch along x turns a circle into an ellipse",
         {0, 0, 1, 1, kPi / 4, kPi / 2, 0},
         0,
         {1, 0, 0, 2, 0, 0, 1},
         {0, 0, 2, 0.5, kPi / 4, kPi / 2, 0},
         1e-12},
        // A shear of the unit circle: semi-axes φ and 1/φ, major axis at atan(1/φ).
        {"shear of a full circle keeps start and sweep",
         {0, 0, 1, 1, 0, 2 * kPi, 0},
         1,
         {1, 0, 0, 1, 1, 0, 1},
         {0, 0, golden, 1 / (golden * golden), 0, 2 * kPi, std::atan(1 / golden)},
         1e-7},
        {"the divisor applies as it does to lines",
         {4, 2, 2, 0.5, 0.3, 1, 0.2},
         0,
         {2, 2, 0, 2, 0, 0, 2},
         {5, 2, 2, 0.5, 0.3, 1, 0.2},
         1e-12},
        // Under an even scale and turn every point of a circle ties for the farthest; parameter
        // 0, the first sample, names the axis, which turns with the map.
        {"turn by 30° at twice the size: a circle's axis turns with the map",
         {2, 0, 1, 1, kPi / 4, kPi / 2, 0.1},
         0,
         {1, 0, 0, 2 * kSqrt3Half, -1, 1, 2 * kSqrt3Half},
         {4 * kSqrt3Half, 2, 2, 1, kPi / 4, kPi / 2, 0.1 + kPi / 6},
         1e-12},
        // The major axis lies at parameter 90°: it becomes the axis, and the start moves back.
        {"the same turn of an ellipse wider across than along names its major axis",
         {1, 0, 1, 2, 0, kPi / 2, 0},
         0,
         {1, 0, 0, 2 * kSqrt3Half, -1, 1, 2 * kSqrt3Half},
         {2 * kSqrt3Half, 1, 4, 0.5, 3 * kPi / 2, kPi / 2, 2 * kPi / 3},
         1e-12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Arc o = MapArcOf(r.in, r.full, r.m);
        EXPECT_NEAR(o.cx, r.want.cx, r.tol);
        EXPECT_NEAR(o.cy, r.want.cy, r.tol);
        EXPECT_NEAR(o.r, r.want.r, r.tol);
        EXPECT_NEAR(o.k, r.want.k, r.tol);
        EXPECT_NEAR(o.start, r.want.start, r.tol);
        EXPECT_NEAR(o.sweep, r.want.sweep, r.tol);
        EXPECT_NEAR(o.phi, r.want.phi, r.tol);
    }
}

// Where the search has no ties to settle, an even scale and turn gives what the search gives:
// nudged off evenness, the map takes the search, good to about 1e-8.
TEST(GeometryMapping, MapArcUnderAnEvenMapAgreesWithTheSearch) {
    const Map even{1, 5, -2, 2 * kSqrt3Half, -1, 1, 2 * kSqrt3Half}; // 30° at twice the size
    Map nudged = even;
    nudged.a22 *= 1 + 1e-10;
    for (const double k : {0.6, 1.5}) { // the ends of the major axis tie at 0 and 180° for 0.6
        SCOPED_TRACE(k);
        const Arc in{1, 2, 3, k, 0.4, 1.9, 0.3};
        const Arc a = MapArcOf(in, 0, even);
        const Arc b = MapArcOf(in, 0, nudged);
        EXPECT_NEAR(a.r, b.r, 1e-7);
        EXPECT_NEAR(a.k, b.k, 1e-7);
        EXPECT_NEAR(a.sweep, b.sweep, 1e-7);
        // The search may name either end of the major axis; turning half way round and moving
        // the start with it names the same ellipse and arc.
        const double turn = std::round((b.phi - a.phi) / kPi) * kPi;
        EXPECT_NEAR(a.phi + turn, b.phi, 1e-7);
        EXPECT_NEAR(std::remainder(a.start - turn - b.start, 2 * kPi), 0, 1e-7);
    }
}

// Under any map the new arc must run between the images of the old ends, the right way round.
TEST(GeometryMapping, MapArcEndsFollowTheMap) {
    struct Row {
        const char* what;
        Map m;
        Pt start, end; // images of (cos 30°, sin 30°) and (0, 1)
    };
    const double c30 = kSqrt3Half;
    const Row rows[] = {
        {"shear", {1, 0, 0, 1, 1, 0, 1}, {c30 + 0.5, 0.5}, {1, 1}},
        {"mirrored shear", {1, 0, 0, -1, 1, 0, 1}, {0.5 - c30, 0.5}, {1, 1}},
        {"turn and squash", {1, 3, 0, 0, -0.5, 2, 0}, {2.75, 2 * c30}, {2.5, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Arc o = MapArcOf({0, 0, 1, 1, kPi / 6, kPi / 3, 0}, 0, r.m);
        // A mirror reverses the direction of travel, so the images of the ends swap roles.
        const bool mirror = r.m.a11 * r.m.a22 - r.m.a12 * r.m.a21 < 0;
        const Pt first = mirror ? r.end : r.start;
        const Pt last = mirror ? r.start : r.end;
        double x, y;
        EllipsePoint(o.cx, o.cy, o.r, o.k, o.phi, o.start, x, y);
        EXPECT_NEAR(x, first.x, 1e-7);
        EXPECT_NEAR(y, first.y, 1e-7);
        EllipsePoint(o.cx, o.cy, o.r, o.k, o.phi, o.start + o.sweep, x, y);
        EXPECT_NEAR(x, last.x, 1e-7);
        EXPECT_NEAR(y, last.y, 1e-7);
        // An affine map shifts (or, mirroring, reverses) parameter angles: the sweep stays 60°.
        EXPECT_NEAR(o.sweep, kPi / 3, 1e-7);
    }
}

struct MojiOut {
    double x1, y1, x2, y2, sizeX, sizeY, spacing, roundedX, roundedY, roundedSpacing;
    int type;
};

MojiOut Flat(const MappedMoji& m) {
    const MojiBox& b = m.box;
    return {b.x1,    b.y1,      b.x2,       b.y2,       b.sizeX,
            b.sizeY, b.spacing, m.roundedX, m.roundedY, m.roundedSpacing,
            b.type};
}

TEST(GeometryMapping, MapMoji) {
    struct Row {
        const char* what;
        double x2, y2, sizeX, sizeY, spacing;
        Map m;
        MojiOut want;
    };
    const double s2 = std::sqrt(2.0);
    const double r425 = std::sqrt(4.25);
    // Base line from (0, 0) unless the start is moved by the map; type 3005.
    const Row rows[] = {
        {"identity move keeps sizes and type",
         10,
         0,
         2,
         3,
         0.5,
         {1, 10, 1, 1, 0, 0, 1},
         {10, 1, 20, 1, 2, 3, 0.5, 2, 3, 0.5, 3005}},
        {"identity with divisor 2 halves everything",
         10,
         0,
         2,
         3,
         0.5,
         {2, 0, 0, 1, 0, 0, 1},
         {0, 0, 5, 0, 1, 1.5, 0.25, 1, 1.5, 0.25, 3005}},
        {"turn by 90°",
         10,
         0,
         2,
         3,
         1,
         {1, 0, 0, 0, -1, 1, 0},
         {0, 0, 0, 10, 2, 3, 1, 2, 3, 1, 3000}},
        {"mirror starts the text from the other end",
         10,
         0,
         2,
         3,
         1,
         {1, 0, 0, -1, 0, 0, 1},
         {-10, 0, 0, 0, 2, 3, 1, 2, 3, 1, 3000}},
        {"uneven stretch of a slanted text",
         1,
         1,
         s2,
         s2,
         0,
         {1, 0, 0, 2, 0, 0, 0.5},
         {0, 0, 2, 0.5, r425, 2 / r425, 0, 2.0616, 0.9701, 0, 3000}},
        {"tiny result: width and height at least 1e-4",
         10,
         0,
         2,
         3,
         1,
         {1, 0, 0, 1e-6, 0, 0, 1e-6},
         {0, 0, 1e-5, 0, 2e-6, 3e-6, 1e-6, 1e-4, 1e-4, 0, 3000}},
        {"nearly the identity with divisor 2 divides once",
         10,
         0,
         2,
         3,
         0.5,
         {2, 0, 0, 1 + 1e-12, 0, 0, 1 + 1e-12},
         {0, 0, 5, 0, 1, 1.5, 0.25, 1, 1.5, 0.25, 3000}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const MojiOut o =
            Flat(MapMoji({0, 0, r.x2, r.y2, r.sizeX, r.sizeY, r.spacing, 3005}, r.m.affine()));
        EXPECT_NEAR(o.x1, r.want.x1, 1e-10);
        EXPECT_NEAR(o.y1, r.want.y1, 1e-10);
        EXPECT_NEAR(o.x2, r.want.x2, 1e-10);
        EXPECT_NEAR(o.y2, r.want.y2, 1e-10);
        EXPECT_NEAR(o.sizeX, r.want.sizeX, 1e-10);
        EXPECT_NEAR(o.sizeY, r.want.sizeY, 1e-10);
        EXPECT_NEAR(o.spacing, r.want.spacing, 1e-10);
        EXPECT_NEAR(o.roundedX, r.want.roundedX, 1e-12);
        EXPECT_NEAR(o.roundedY, r.want.roundedY, 1e-12);
        EXPECT_NEAR(o.roundedSpacing, r.want.roundedSpacing, 1e-12);
        EXPECT_EQ(o.type, r.want.type);
    }
}

TEST(GeometryMapping, MapMojiRoundsSizesHalfUpToFourDecimals) {
    const MojiOut o = Flat(MapMoji({0, 0, 10, 0, 3.14159, 2.71828, 0.12345, 0}, AffineMap{}));
    EXPECT_DOUBLE_EQ(o.sizeX, 3.14159);
    EXPECT_NEAR(o.roundedX, 3.1416, 1e-12);
    EXPECT_NEAR(o.roundedY, 2.7183, 1e-12);
    EXPECT_NEAR(o.roundedSpacing, 0.1235, 1e-12);
}

TEST(GeometryMapping, MapSunpoMojiCentresTheValueOnTheMappedBaseLine) {
    struct Row {
        const char* what;
        QString text;
        double spacing;
        Map m;
        double x1, y1, x2, y2;
    };
    // Base line (0, 0)–(10, 0), width 2, height 3; a single-byte character is half the width.
    const Row rows[] = {
        {"identity: the base line is only moved", "123", 0, {1, 1, 0, 1, 0, 0, 1}, 1, 0, 11, 0},
        {"turn by 90°: 3 wide, centred at (0, 5)",
         "123",
         0,
         {1, 0, 0, 0, -1, 1, 0},
         0,
         3.5,
         0,
         6.5},
        // Width 3 × 4/2 + 2 gaps × 2/2 = 8, centred at (10, 0).
        {"scale 2 with spacing", "123", 1, {1, 0, 0, 2, 0, 0, 2}, 6, 0, 14, 0},
        {"mirror: centred at (−5, 0), reading rightwards",
         "12",
         0,
         {1, 0, 0, -1, 0, 0, 1},
         -6,
         0,
         -4,
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const MojiOut o =
            Flat(MapSunpoMoji({0, 0, 10, 0, 2, 3, r.spacing, 0}, r.text, r.m.affine()));
        EXPECT_NEAR(o.x1, r.x1, 1e-12);
        EXPECT_NEAR(o.y1, r.y1, 1e-12);
        EXPECT_NEAR(o.x2, r.x2, 1e-12);
        EXPECT_NEAR(o.y2, r.y2, 1e-12);
    }
}

} // namespace
} // namespace qelt
