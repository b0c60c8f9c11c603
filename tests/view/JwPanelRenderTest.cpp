// What the view shows and when it redraws: nothing is acted on before a drawing is open, a pan
// drag moves the picture without a render, the picture on screen and its size classes belong to
// the viewport last asked for, and the prompt, crosses and highlight reach the screen.

#include "ViewFixture.h"
#include "render/GraAttribute.h"

#include <QRubberBand>
#include <QSignalSpy>

namespace qelt::testing {
namespace {

// How many pixels of the picture in rectangle r are red (the view's marks, smoothed edges over
// the fixture's dark background included).
int RedPixels(const QImage& image, const QRect& r) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), rgb.height() - 1); ++y)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), rgb.width() - 1); ++x) {
            const QRgb c = rgb.pixel(x, y);
            n += qRed(c) >= 100 && qGreen(c) < 80 && qBlue(c) < 80;
        }
    return n;
}

TEST_F(ViewTest, NothingIsActedOnBeforeADrawingIsOpen) {
    const JwViewport start = panel.View();
    Drag(Qt::LeftButton, QPoint(10, 10), QPoint(200, 100));
    Drag(Qt::RightButton, QPoint(10, 10), QPoint(200, 100));
    Wheel(QPoint(50, 50), 120);
    QTest::keyClick(&panel, Qt::Key_Home);
    QTest::keyClick(&panel, Qt::Key_Left);
    EXPECT_EQ(panel.View(), start);
    EXPECT_EQ(panel.MouseBtnState, 0);
    EXPECT_EQ(panel.RenderRequests(), 0u);
    EXPECT_EQ(panel.Document(), nullptr);
}

TEST_F(ViewTest, BeforeAnyDrawingThePromptIsFourteenPixelsHigh) {
    panel.Measure().StartFunction(6);
    panel.dispDraw();
    const QImage shot = panel.grab().toImage();
    EXPECT_GT(RedPixels(shot, QRect(0, 0, kViewW, 16)), 20);
    EXPECT_EQ(RedPixels(shot, QRect(0, 17, kViewW, kViewH)), 0);
}

TEST_F(ViewTest, APanDragMovesThePictureWithoutRendering) {
    Open();
    const uint64_t before = panel.RenderRequests();
    const QImage still = panel.grab().toImage();
    Press(Qt::LeftButton, QPoint(100, 100));
    Move(QPoint(140, 120));
    Move(QPoint(150, 130));
    EXPECT_EQ(panel.RenderRequests(), before);
    // The picture on screen is the one before the drag, 50 right and 30 down.
    const QImage moved = panel.grab().toImage();
    EXPECT_EQ(moved.copy(50, 30, kViewW - 50, kViewH - 30),
              still.copy(0, 0, kViewW - 50, kViewH - 30));
    Release(Qt::LeftButton, QPoint(150, 130));
    EXPECT_EQ(panel.RenderRequests(), before + 1);
}

TEST_F(ViewTest, EscCancelsAGestureInProgress) {
    Open();
    const JwViewport start = panel.View();
    const uint64_t before = panel.RenderRequests();
    Press(Qt::RightButton, QPoint(100, 80));
    Move(QPoint(200, 180));
    QTest::keyClick(&panel, Qt::Key_Escape);
    Release(Qt::RightButton, QPoint(200, 180));
    EXPECT_EQ(panel.View(), start);
    EXPECT_EQ(panel.RenderRequests(), before);
    EXPECT_EQ(panel.findChildren<QRubberBand*>().size(), 0);
}

TEST_F(ViewTest, ThePictureOnScreenIsOfTheLastViewportAskedFor) {
    Open();
    // Three requests in a row: only the last may end up on screen, whichever finish.
    panel.dispZoom(-100, -60, 0, 0);
    panel.dispZoom(0, 0, 100, 60);
    panel.dispZoom(-20, -60, 20, -40); // around the horizontal line only
    ASSERT_TRUE(panel.WaitFrame());
    const JwFrame& f = panel.ShownFrame();
    EXPECT_EQ(f.view, panel.View());
    EXPECT_EQ(panel.Picture().size(), QSize(kViewW, kViewH));
    // Its size classes are those of that viewport: the two slanted lines are outside it.
    ASSERT_EQ(f.edf.size(), 3u);
    EXPECT_EQ(f.edf[0], 3);
    EXPECT_EQ(f.edf[1], -1);
    EXPECT_EQ(f.edf[2], -1);
}

TEST_F(ViewTest, LayerChangesShowWhenThePointerComesBack) {
    Open();
    panel.JwAtt().SetAttrGLayer(0, 0); // the group of every line hidden
    panel.JwAtt().jwvLayFlg = true;
    const uint64_t before = panel.RenderRequests();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), panel.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&panel, &enter);
    EXPECT_EQ(panel.RenderRequests(), before + 1);
    EXPECT_FALSE(panel.JwAtt().jwvLayFlg);
    ASSERT_TRUE(panel.WaitFrame());
    for (int8_t e : panel.ShownFrame().edf)
        EXPECT_LT(e, 0);
    // Without the flag, entering draws nothing.
    QApplication::sendEvent(&panel, &enter);
    EXPECT_EQ(panel.RenderRequests(), before + 1);
}

TEST_F(ViewTest, FunctionClicksMeasureAndMarkThePoints) {
    Open();
    panel.DspMode = TJwPanel::kDspFunc;
    panel.Measure().StartFunction(6); // two-point distance
    const DrawnLine& l = kLines[0];
    const QPoint p1 = Screen(l.x1, l.y1), p2 = Screen(l.x2, l.y2);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, p1 + QPoint(2, 1));
    EXPECT_EQ(panel.Measure().FuncNo, 1101);
    ASSERT_EQ(panel.Measure().FuncPosN, 1);
    EXPECT_DOUBLE_EQ(panel.Measure().FuncPos[0].X, l.x1); // snapped to the end point
    ASSERT_TRUE(panel.WaitFrame());
    const QImage shot = panel.grab().toImage();
    EXPECT_GT(RedPixels(shot, QRect(p1 - QPoint(12, 12), QSize(25, 25))), 20); // the cross
    EXPECT_GT(RedPixels(shot, QRect(0, 0, kViewW, 16)), 20);                   // the prompt
    QTest::mouseClick(&panel, Qt::LeftButton, {}, p2 - QPoint(1, 2));
    EXPECT_TRUE(panel.Measure().FuncMess.contains(QStringLiteral("距離:200.00000000")));
    // Esc goes back to the function's first step.
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_EQ(panel.Measure().FuncNo, 1100);
    EXPECT_EQ(panel.Measure().FuncPosN, 0);
}

TEST_F(ViewTest, ElementInformationHighlightsThePickedElement) {
    Open();
    panel.DspMode = TJwPanel::kDspFunc;
    panel.Measure().StartFunction(1); // element information of lines
    const QPoint mid = Screen(0, -50);
    const QRect along(Screen(-80, -50) - QPoint(0, 3), Screen(80, -50) + QPoint(0, 3));
    EXPECT_EQ(RedPixels(panel.grab().toImage(), along), 0);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, mid);
    EXPECT_FALSE(panel.Measure().FuncMess.isEmpty());
    EXPECT_GT(RedPixels(panel.grab().toImage(), along), 150);
    // A redraw covers it.
    panel.dispDraw();
    ASSERT_TRUE(panel.WaitFrame());
    EXPECT_EQ(RedPixels(panel.grab().toImage(), along), 0);
}

TEST_F(ViewTest, AFailedOpenChangesNothing) {
    Open();
    const auto doc = panel.Document();
    const JwViewport view = panel.View();
    QSignalSpy spy(&panel, &TJwPanel::opened);
    const QString bad = Write("bad.jww", QByteArray("not a drawing"));
    panel.OpenFile(bad);
    EXPECT_FALSE(panel.WaitOpened());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), bad);
    EXPECT_FALSE(spy.at(0).at(1).toBool());
    EXPECT_EQ(panel.Document(), doc);
    EXPECT_EQ(panel.View(), view);
}

TEST_F(ViewTest, OpeningResetsRotationAndMeasurement) {
    Open();
    panel.DrawAng = 30;
    panel.Measure().StartFunction(6);
    Open();
    EXPECT_EQ(panel.DrawAng, 0);
    EXPECT_EQ(panel.Measure().FuncNo, 0);
    EXPECT_TRUE(panel.Measure().FuncComm.isEmpty());
}

} // namespace
} // namespace qelt::testing
