#include "render/Clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qelt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr ClipWindow kWin{0, 0, 10, 10};

TEST(ClipOutcode, BitsBySide) {
    struct Case {
        double x, y;
        int code;
    };
    const Case cases[] = {
        {5, 5, 0},     // inside
        {-1, 5, 1},    // left
        {11, 5, 2},    // right
        {5, -1, 4},    // below
        {5, 11, 8},    // above
        {-1, -1, 5},   // below left
        {11, 11, 10},  // above right
        {0, 5, 1},     // on the left edge: outside
        {10, 5, 2},    // on the right edge: outside
        {5, 10, 8},    // on the top edge: outside
        {1e-11, 5, 1}, // within 1e-10 of the edge
        {1e-9, 5, 0},  // just inside
        {kNaN, 5, 15}, // not a number: outside everywhere
        {5, kNaN, 15}, // same for y
        {-kInf, 5, 1}, // infinitely far left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentOutcode(c.x, c.y, kWin), c.code) << c.x << ", " << c.y;
        EXPECT_EQ(PointOutside(c.x, c.y, kWin), c.code ? 2 : 0) << c.x << ", " << c.y;
    }
}

TEST(ClipSegment, ResultsAndClippedEnds) {
    struct Case {
        double x1, y1, x2, y2;
        int result;
        double cx1, cy1, cx2, cy2; // ends afterwards (for results 0 and 1)
    };
    const Case cases[] = {
        {2, 2, 8, 8, 0, 2, 2, 8, 8},           // inside: unchanged
        {-5, 5, 5, 5, 1, 0, 5, 5, 5},          // enters from the left
        {5, -5, 5, 15, 1, 5, 0, 5, 10},        // crosses bottom and top
        {-2, 5, 12, 5, 1, 0, 5, 10, 5},        // crosses left and right
        {-5, -5, 15, 15, 1, 0, 0, 10, 10},     // corner to corner through the window
        {-10, 6, 10, -4, 1, 0, 1, 2, 0},       // left side to bottom
        {12, 5, 5, 12, 1, 10, 7, 7, 10},       // right side to top, first end clipped
        {-5, -5, -1, 20, 2, 0, 0, 0, 0},       // wholly left
        {-1, 5, 0, 5, 2, 0, 0, 0, 0},          // ends on the left edge: both ends outside
        {0, 2, 0, 8, 2, 0, 0, 0, 0},           // lies on the left edge
        {-2, 9, 2, 13, 2, 0, 0, 0, 0},         // passes outside the top-left corner
        {kNaN, 5, 5, 5, 2, 0, 0, 0, 0},        // not a number
        {-kInf, 5, 5, 5, 2, 0, 0, 0, 0},       // infinite end: no direction to clip along
        {-1e308, 5, 1e308, 5, 1, 0, 5, 10, 5}, // huge but finite
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipSegmentCopy(x1, y1, x2, y2, kWin), c.result) << c.x1 << "," << c.y1;
        ASSERT_EQ(ClipSegment(x1, y1, x2, y2, kWin), c.result) << c.x1 << "," << c.y1;
        if (c.result == 2) continue;
        EXPECT_NEAR(x1, c.cx1, 1e-12) << c.x1 << "," << c.y1;
        EXPECT_NEAR(y1, c.cy1, 1e-12) << c.x1 << "," << c.y1;
        EXPECT_NEAR(x2, c.cx2, 1e-12) << c.x1 << "," << c.y1;
        EXPECT_NEAR(y2, c.cy2, 1e-12) << c.x1 << "," << c.y1;
    }
}

} // namespace
} // namespace qelt
