// The gesture arithmetic at its edges: the zoom gesture's 10-pixel threshold, a drawing without
// extents, texts turning the view (they have a direction, lines do not), and the mapping with
// the turn undone.

#include "view/JwNavigation.h"
#include "model/ModelTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace qelt::testing {
namespace {

TEST(JwNavigation, ZoomGestureThresholdAndDirections) {
    const double s = 2; // pixels per mm: 10 pixels are 5 mm
    const TDPoint p{0, 0};
    const struct {
        TDPoint release;
        ZoomGesture want;
    } rows[] = {
        {{5, -20}, ZoomGesture::Recentre},     // exactly 10 pixels across
        {{20, -5}, ZoomGesture::Recentre},     // exactly 10 pixels down
        {{5.01, -5.01}, ZoomGesture::ZoomBox}, // just beyond, right and down
        {{-6, 6}, ZoomGesture::ZoomOut},       // left and up
        {{6, 6}, ZoomGesture::FitExtents},     // right and up
        {{-6, -6}, ZoomGesture::FitPaper},     // left and down
    };
    for (const auto& r : rows)
        EXPECT_EQ(ZoomGestureOf(p, r.release, s), r.want) << r.release.X << ", " << r.release.Y;
}

TEST(JwNavigation, ExtentsOfAnEmptyDrawingDoNotDivideByZero) {
    JwState s; // extents 0 … 0
    JwViewport v;
    SetViewSize(v, 400, 300);
    dispBai(v, s, 0, 0, 1);
    EXPECT_TRUE(std::isfinite(v.ViewScale));
    EXPECT_DOUBLE_EQ(v.ViewScale, 300 / 1e-14 * 0.9);
    EXPECT_TRUE(std::isfinite(v.ViewMinX) && std::isfinite(v.ViewMaxY));
}

TEST(JwNavigation, TextsTurnTheViewByTheirDirection) {
    JwState state;
    TJwData JW(state);
    JW.JwwToInit();
    const double c = std::cos(std::numbers::pi / 9), s = std::sin(std::numbers::pi / 9);
    const struct {
        TEntJwwMoji text;
        double DrawAng;
    } rows[] = {
        {Text(0, 0, 10, 0, "a"), 360},                  // along x
        {Text(0, 0, -10 * c, -10 * s, "b"), 360 - 200}, // at 200°: a text is not turned over
    };
    for (const auto& r : rows) {
        JW.EntMoji.append(r.text);
        JW.EntNo.append(TEntJwNo{JwEntKind::Moji, JW.EntMojiN++, -1, 0});
        ++JW.EntNoN;
        const std::optional<double> a = PickedDrawAng(JW, JW.EntNoN - 1);
        ASSERT_TRUE(a);
        EXPECT_NEAR(*a, r.DrawAng, 1e-9);
    }
    JW.EntTen.append(Point(1, 1));
    JW.EntNo.append(TEntJwNo{JwEntKind::Ten, JW.EntTenN++, -1, 0});
    ++JW.EntNoN;
    EXPECT_FALSE(PickedDrawAng(JW, JW.EntNoN - 1)); // a point has no direction
    EXPECT_FALSE(PickedDrawAng(JW, -1));
}

TEST(JwNavigation, ScreenPointsMapWithTheTurnUndone) {
    JwViewport v;
    SetViewSize(v, 200, 100);
    v.ViewScale = 2;
    v.ViewMinX = -50;
    v.ViewMaxX = 50;
    v.ViewMinY = -25;
    v.ViewMaxY = 25;
    const JwTurn quarter{90, 0, 0}; // the drawing turned a quarter counter-clockwise
    // The view point (20, 0) shows the drawing point (0, -20).
    const TDPoint p = ScreenToDrawing(v, quarter, 140, 50);
    EXPECT_NEAR(p.X, 0, 1e-12);
    EXPECT_NEAR(p.Y, -20, 1e-12);
}

} // namespace
} // namespace qelt::testing
