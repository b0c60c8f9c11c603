// Gestures through the view's event handlers, from press to redraw: each row's expected
// viewport is worked out here from the start viewport by the navigation formulas (pixels per
// millimetre s, the view's width W and height H), never by the view's own arithmetic.

#include "ViewFixture.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace qelt::testing {
namespace {

constexpr double kTol = 1e-9;

void ExpectView(const JwViewport& got, const JwViewport& want, const char* row) {
    SCOPED_TRACE(row);
    EXPECT_NEAR(got.ViewScale, want.ViewScale, kTol * want.ViewScale);
    EXPECT_NEAR(got.ViewMinX, want.ViewMinX, kTol * 1000);
    EXPECT_NEAR(got.ViewMaxX, want.ViewMaxX, kTol * 1000);
    EXPECT_NEAR(got.ViewMinY, want.ViewMinY, kTol * 1000);
    EXPECT_NEAR(got.ViewMaxY, want.ViewMaxY, kTol * 1000);
    EXPECT_EQ(got.ViewWidthPx, want.ViewWidthPx);
    EXPECT_EQ(got.ViewHeightPx, want.ViewHeightPx);
}

// A view of scale s centred on (cx, cy).
JwViewport Centred(double cx, double cy, double s) {
    JwViewport v;
    v.ViewScale = s;
    v.ViewWidthPx = kViewW;
    v.ViewHeightPx = kViewH;
    v.ViewMinX = cx - kViewW / 2.0 / s;
    v.ViewMaxX = cx + kViewW / 2.0 / s;
    v.ViewMinY = cy - kViewH / 2.0 / s;
    v.ViewMaxY = cy + kViewH / 2.0 / s;
    return v;
}

// The paper with a 5 % margin.
JwViewport PaperFit() {
    return Centred(0, 0, std::min(kViewW / (1.05 * kA4W), kViewH / (1.05 * kA4H)));
}

// Drawing x and y under screen point p of view v.
double X(const JwViewport& v, QPoint p) {
    return v.ViewMinX + p.x() / v.ViewScale;
}
double Y(const JwViewport& v, QPoint p) {
    return v.ViewMaxY - p.y() / v.ViewScale;
}

struct GestureRow {
    const char* what;
    int mode;
    Qt::MouseButton button;
    QPoint from, to;
    std::function<JwViewport(const JwViewport&)> expected;
};

using Panel = TJwPanel;

TEST_F(ViewTest, OpeningFitsThePaper) {
    Open();
    ExpectView(panel.View(), PaperFit(), "paper fit");
    EXPECT_EQ(panel.JWtype, 1);
    EXPECT_EQ(panel.DrawAng, 0);
}

TEST_F(ViewTest, GesturesMoveTheViewport) {
    const QPoint a(100, 80), b(200, 180);
    // The 100 × 100 pixel box from a to b fills the view.
    const auto zoomBox = [&](const JwViewport& v) {
        const double side = 100 / v.ViewScale;
        return Centred((X(v, a) + X(v, b)) / 2, (Y(v, a) + Y(v, b)) / 2,
                       std::min(kViewW / side, kViewH / side));
    };
    const GestureRow rows[] = {
        // a press and release within 3 pixels is a click: it recentres on the press point
        {"pan click", Panel::kDspPan, Qt::LeftButton, a, a + QPoint(2, -2),
         [&](const JwViewport& v) { return Centred(X(v, a), Y(v, a), v.ViewScale); }},
        // a drag pans by exactly the dragged distance
        {"pan drag", Panel::kDspPan, Qt::LeftButton, a, QPoint(160, 50),
         [](const JwViewport& v) {
             return Centred((v.ViewMinX + v.ViewMaxX) / 2 - 60 / v.ViewScale,
                            (v.ViewMinY + v.ViewMaxY) / 2 - 30 / v.ViewScale, v.ViewScale);
         }},
        // right and down: the dragged box fills the view
        {"right drag right-down", Panel::kDspPan, Qt::RightButton, a, b, zoomBox},
        // left and up: half the scale about the box's centre
        {"right drag left-up", Panel::kDspPan, Qt::RightButton, b, a,
         [&](const JwViewport& v) {
             return Centred((X(v, a) + X(v, b)) / 2, (Y(v, a) + Y(v, b)) / 2, v.ViewScale / 2);
         }},
        // right and up: the extents with a 10 % margin
        {"right drag right-up", Panel::kDspPan, Qt::RightButton, QPoint(100, 180), QPoint(200, 80),
         [](const JwViewport&) {
             return Centred(0, 5, std::min(kViewH / 110.0 * 0.9, kViewW / 200.0 * 0.9));
         }},
        // left and down: the paper with a 5 % margin
        {"right drag left-down", Panel::kDspPan, Qt::RightButton, QPoint(200, 80), QPoint(100, 180),
         [](const JwViewport&) { return PaperFit(); }},
        // shorter than 10 pixels across: recentres on the press point
        {"short right drag", Panel::kDspRotate, Qt::RightButton, a, QPoint(108, 200),
         [&](const JwViewport& v) { return Centred(X(v, a), Y(v, a), v.ViewScale); }},
        // the zoom mode's primary drag is the right drag's gesture
        {"zoom-mode drag", Panel::kDspZoom, Qt::LeftButton, a, b, zoomBox},
        // and its click recentres
        {"zoom-mode click", Panel::kDspZoom, Qt::LeftButton, b, b,
         [&](const JwViewport& v) { return Centred(X(v, b), Y(v, b), v.ViewScale); }},
    };
    Open();
    for (const GestureRow& r : rows) {
        // Each gesture starts from a zoomed-in view off the paper's centre.
        panel.DspMode = Panel::kDspPan;
        panel.dispZoom(-50, -20, 30, 40);
        ASSERT_TRUE(panel.WaitFrame());
        const JwViewport start = panel.View();
        panel.DspMode = r.mode;
        Drag(r.button, r.from, r.to);
        ExpectView(panel.View(), r.expected(start), r.what);
        EXPECT_EQ(panel.MouseBtnState, 0) << r.what;
    }
}

TEST_F(ViewTest, WheelZoomsAboutThePointer) {
    Open();
    const JwViewport start = panel.View();
    const QPoint at(120, 90);
    Wheel(at, 120);
    const JwViewport& v = panel.View();
    EXPECT_NEAR(v.ViewScale, start.ViewScale * 1.5, kTol);
    // The drawing point under the pointer stays there.
    EXPECT_NEAR(X(v, at), X(start, at), kTol);
    EXPECT_NEAR(Y(v, at), Y(start, at), kTol);
    Wheel(at, -120);
    ExpectView(panel.View(), start, "wheel up then down");
    Wheel(at, -1); // one event is one step, whatever its size
    EXPECT_NEAR(panel.View().ViewScale, start.ViewScale / 1.5, kTol);
}

// The screen point of drawing point (x, y) in a view turned by ang degrees about the origin.
QPoint TurnedScreen(const JwViewport& v, double ang, double x, double y) {
    const double a = ang * std::numbers::pi / 180;
    const double tx = x * std::cos(a) - y * std::sin(a);
    const double ty = x * std::sin(a) + y * std::cos(a);
    return QPoint(qRound((tx - v.ViewMinX) * v.ViewScale), qRound((v.ViewMaxY - ty) * v.ViewScale));
}

TEST_F(ViewTest, RotatePickTurnsTheLineHorizontal) {
    const struct {
        int line;
        double DrawAng;
    } rows[] = {
        {0, 360}, // horizontal
        {1, 330}, // 30°
        {2, 330}, // 210°, drawn right to left: the same line direction
    };
    Open();
    panel.DspMode = Panel::kDspRotate;
    for (const auto& r : rows) {
        // Each pick starts from the unturned paper fit, its picture on screen.
        panel.DrawAng = 0;
        panel.dispZoomPap();
        ASSERT_TRUE(panel.WaitFrame());
        const DrawnLine& l = kLines[r.line];
        const QPoint mid = Screen((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2);
        Press(Qt::LeftButton, mid);
        Release(Qt::LeftButton, mid);
        EXPECT_NEAR(panel.DrawAng, r.DrawAng, 1e-9) << "line " << r.line;
        ExpectView(panel.View(), PaperFit(), "the paper fitted");
        ASSERT_TRUE(panel.WaitFrame());
        // The picked line now runs horizontally on screen.
        const QPoint p1 = TurnedScreen(panel.View(), panel.DrawAng, l.x1, l.y1);
        const QPoint p2 = TurnedScreen(panel.View(), panel.DrawAng, l.x2, l.y2);
        EXPECT_NEAR(p1.y(), p2.y(), 1) << "line " << r.line;
    }
    // A click on empty paper changes nothing.
    panel.DrawAng = 45;
    const QPoint empty = Screen(120, 0);
    Press(Qt::LeftButton, empty);
    Release(Qt::LeftButton, empty);
    EXPECT_EQ(panel.DrawAng, 45);
}

TEST_F(ViewTest, RotateDragTurnsOrResets) {
    Open();
    panel.DspMode = Panel::kDspRotate;
    const QPoint centre = Screen(0, 0);
    // A quarter turn counter-clockwise about the paper's centre.
    Drag(Qt::LeftButton, centre + QPoint(100, 0), centre + QPoint(0, -100));
    EXPECT_NEAR(panel.DrawAng, 90, 1e-9);
    // More than 3 but within 10 pixels: back to no rotation.
    Drag(Qt::LeftButton, centre + QPoint(100, 0), centre + QPoint(108, -7));
    EXPECT_EQ(panel.DrawAng, 0);
}

TEST_F(ViewTest, ResizeKeepsTheTopLeftCorner) {
    Open();
    const JwViewport start = panel.View();
    panel.resize(500, 350);
    const JwViewport& v = panel.View();
    EXPECT_EQ(v.ViewMinX, start.ViewMinX);
    EXPECT_EQ(v.ViewMaxY, start.ViewMaxY);
    EXPECT_EQ(v.ViewScale, start.ViewScale);
    EXPECT_NEAR(v.ViewMaxX, start.ViewMinX + 500 / start.ViewScale, kTol);
    EXPECT_NEAR(v.ViewMinY, start.ViewMaxY - 350 / start.ViewScale, kTol);
    EXPECT_EQ(v.ViewWidthPx, 500);
    EXPECT_EQ(v.ViewHeightPx, 350);
    // Once the size settles, the uncovered part is drawn: a picture of the new size, same view.
    QTRY_COMPARE(panel.Picture().size(), QSize(500, 350));
    EXPECT_EQ(panel.View().ViewMinX, start.ViewMinX);
    EXPECT_EQ(panel.View().ViewScale, start.ViewScale);
}

TEST_F(ViewTest, KeysFitZoomAndPan) {
    Open();
    const JwViewport start = panel.View();
    QTest::keyClick(&panel, Qt::Key_Plus);
    // About the view's centre.
    ExpectView(panel.View(), Centred(0, 0, start.ViewScale * 1.5), "plus");
    QTest::keyClick(&panel, Qt::Key_Right);
    const JwViewport& v = panel.View();
    ExpectView(v, Centred(kViewW / 10.0 / v.ViewScale, 0, v.ViewScale), "right arrow");
    QTest::keyClick(&panel, Qt::Key_Home);
    ExpectView(panel.View(), PaperFit(), "home");
}

} // namespace
} // namespace qelt::testing
