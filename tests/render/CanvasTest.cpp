// The canvas backends: pixels through QPainter on a QImage, SVG and PDF output, the order of
// batched strokes, and the transform algebra both backends share.

#include "GraphFixture.h"
#include "GuiApp.h"
#include "render/QPainterCanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace qelt {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

class CanvasPixelTest : public GraphTest {
protected:
    CanvasPixelTest() : image(200, 100, QImage::Format_ARGB32_Premultiplied) {
        canvas = std::make_unique<QPainterCanvas>(&image);
        device = std::make_unique<TGraph>(*canvas, st, st.JwAtt, vp);
        device->GCls(kWhite);
    }
    // Ends painting and reads one pixel.
    uint32_t Pixel(int x, int y) {
        canvas->end();
        return image.pixel(x, y);
    }
    static int Grey(uint32_t argb) { return qGray(argb); }

    QImage image;
    std::unique_ptr<QPainterCanvas> canvas;
    std::unique_ptr<TGraph> device;
};

TEST_F(CanvasPixelTest, DashedLineHasGaps) {
    // Jw_cad type 33: 6 mm dash, 6 mm gap; at 2 px/mm dashes cover x = 100…112 and 124…136.
    SetView(2);
    device->GLPenSet(0, 2, 33, 1.5); // 3 px, black
    device->GLLineDT(0, 33, 0, 0, 24, 0);
    EXPECT_LT(Grey(Pixel(106, 50)), 64);
    EXPECT_GT(Grey(Pixel(118, 50)), 250);
    EXPECT_LT(Grey(Pixel(130, 50)), 64);
    EXPECT_GT(Grey(Pixel(142, 50)), 250);
}

TEST_F(CanvasPixelTest, SolidOnAReferenceLayerIsGrey) {
    st.JwAtt.SetAttrGLayer(1, kLayReference);
    device->GLPenSet(0x10, 2, 1, 0);
    device->GPt = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    device->GLSolid();
    device->GPt.clear();
    device->GLPenSet(0x20, 2, 1, 0); // group 2 stays normal: black
    device->GPt = {{30, -10}, {50, -10}, {50, 10}};
    device->GLSolid();
    device->GPt.clear();
    EXPECT_EQ(Pixel(100, 50), kGrey);
    EXPECT_EQ(Pixel(145, 55), kBlack);
}

TEST_F(CanvasPixelTest, ArrowheadAtNinetyDegreesPointsUp) {
    SetView(2);
    // Filled arrowhead, u = 2: tip at the point, base 15 mm (30 px) below, 5 px either side.
    device->GLTenMarker(0, 0, 0, 6, kPi / 2, 2, 0, 2, 0, 0);
    EXPECT_LT(Grey(Pixel(100, 75)), 64);  // inside, near the base
    EXPECT_GT(Grey(Pixel(100, 40)), 250); // above the tip
    EXPECT_GT(Grey(Pixel(75, 50)), 250);  // where a right-pointing arrow would lie
}

TEST_F(CanvasPixelTest, BatchedStrokesKeepTheirOrder) {
    // Red, then blue across it, then red again across the blue: the last one is on top.
    canvas->setStroke({kRed, 5, DashStyle::Solid});
    canvas->drawLine({20, 20}, {20, 80});
    canvas->setStroke({kBlue, 5, DashStyle::Solid});
    canvas->drawLine({10, 50}, {90, 50});
    canvas->setStroke({kRed, 5, DashStyle::Solid});
    canvas->drawLine({60, 20}, {60, 80});
    // A polygon after a line covers it; a line after the polygon lies on it.
    canvas->setStroke({kBlack, 5, DashStyle::Solid});
    canvas->drawLine({120, 10}, {120, 90});
    canvas->setFillColor(kWhite);
    const QPointF square[] = {{110, 40}, {130, 40}, {130, 60}, {110, 60}};
    canvas->fillPolygon(square);
    canvas->drawLine({150, 50}, {190, 50});
    // A line drawn before a transform change stays where it was.
    canvas->setTransform(Affine::translate(0, 20));
    canvas->drawLine({150, 50}, {190, 50});
    EXPECT_EQ(Pixel(20, 50), kBlue);
    EXPECT_EQ(Pixel(60, 50), kRed);
    EXPECT_EQ(Pixel(120, 50), kWhite);
    EXPECT_EQ(Pixel(120, 20), kBlack);
    EXPECT_EQ(Pixel(170, 50), kBlack);
    EXPECT_EQ(Pixel(170, 70), kBlack);
    EXPECT_EQ(Pixel(170, 60), kWhite);
}

TEST_F(CanvasPixelTest, ImageRegionIsScaledIntoTheRectangle) {
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, kRed);
    src.setPixel(1, 0, kBlue);
    src.setPixel(0, 1, kBlack);
    src.setPixel(1, 1, kWhite);
    canvas->drawImage(src, QRectF(1, 0, 1, 1), QRectF(10, 10, 40, 40)); // the blue pixel only
    canvas->drawImage(src, QRectF(0, 0, 2, 2), QRectF(100, 0, 80, 80));
    EXPECT_EQ(Pixel(30, 30), kBlue);
    EXPECT_EQ(Pixel(105, 5), kRed);
    EXPECT_EQ(Pixel(175, 75), kWhite);
    EXPECT_EQ(Pixel(60, 30), kWhite); // nothing outside the destination
}

TEST_F(CanvasPixelTest, TextStartsAtTheRectanglesTopLeft) {
    EnsureGuiApp();
    canvas->setFont({QStringLiteral("DejaVu Sans"), 30.5, kFontBold});
    canvas->setFillColor(kBlack);
    canvas->fillText(QRectF(40, 20, 61, 61), QStringLiteral("H"));
    canvas->end();
    int left = 200, top = 100, right = -1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (Grey(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_GE(left, 40);
    EXPECT_LT(left, 50);
    EXPECT_GE(top, 20);
    EXPECT_LT(top, 35);
}

void DrawSmallScene(Canvas& c, JwState& st, const JwViewport& vp) {
    TGraph g(c, st, st.JwAtt, vp);
    g.GCls(kWhite);
    g.GPenSet(kBlue, 1, 3);
    g.GLBox(-40, -20, 40, 20);
    g.GLPenSet(0, 2, 1, 0.5);
    g.GLLine(-30, -10, 30, 10);
    g.GPt = {{0, 0}, {20, 0}, {20, 15}};
    g.GLSolid();
    g.GPt.clear();
    g.GLTenMarker(-20, 10, 0, 6, 0, 1, 0, 2, 0, 0);
}

// The SVG text of what draw puts on a canvas of the given size.
QByteArray SvgOf(QSize size, const std::function<void(Canvas&)>& draw) {
    QBuffer svg;
    QSvgGenerator gen;
    gen.setOutputDevice(&svg);
    gen.setSize(size);
    gen.setViewBox(QRect(QPoint(0, 0), size));
    {
        QPainterCanvas c(&gen);
        draw(c);
    }
    return svg.data();
}

TEST_F(GraphTest, SvgAndPdfBackendsWriteTheScene) {
    const QByteArray svgText = SvgOf({200, 100}, [&](Canvas& c) { DrawSmallScene(c, st, vp); });
    EXPECT_TRUE(svgText.contains("<svg"));
    EXPECT_TRUE(svgText.contains("<path") || svgText.contains("<polyline"));

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(96);
        QPainterCanvas c(&writer);
        DrawSmallScene(c, st, vp);
    }
    EXPECT_TRUE(pdf.data().startsWith("%PDF"));
    EXPECT_GT(pdf.data().size(), 500);
}

// A picture cropped to its right (blue) half fills the target in SVG as on an image: Qt's SVG
// engine writes the whole picture whatever the source rectangle.
TEST(CanvasImage, CropReachesTheSvgOutput) {
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    const QByteArray svg = SvgOf({100, 100}, [&](Canvas& c) {
        c.drawImage(picture, QRectF(20, 0, 20, 20), QRectF(0, 0, 100, 100));
    });
    QImage shown(100, 100, QImage::Format_ARGB32);
    shown.fill(Qt::white);
    {
        QSvgRenderer renderer(svg);
        ASSERT_TRUE(renderer.isValid());
        QPainter p(&shown);
        renderer.render(&p);
    }
    for (const QPoint at : {QPoint(10, 50), QPoint(90, 50)})
        EXPECT_EQ(shown.pixel(at), qRgb(0, 0, 255)) << at.x();
}

TEST(CanvasAffine, ComposesFirstThenSecond) {
    ExpectPoint(Affine::rotate(kPi / 2).map({1, 0}), 0, 1); // clockwise on a y-down canvas
    ExpectPoint((Affine::translate(1, 0) * Affine::rotate(kPi / 2)).map({0, 0}), 0, 1);
    ExpectPoint((Affine::rotate(kPi / 2) * Affine::translate(1, 0)).map({0, 0}), 1, 0);
    ExpectPoint((Affine::scale(2, 3) * Affine::translate(1, 1)).map({1, 1}), 3, 4);

    // A concatenated matrix acts before the canvas's own.
    RecordingCanvas rc;
    rc.setTransform(Affine::translate(10, 0));
    rc.concatTransform(Affine::scale(2, 2));
    ExpectPoint(rc.transform().map({1, 1}), 12, 2);
    EXPECT_EQ(rc.ops().size(), 2u);
    EXPECT_EQ(describe(rc.ops()[1]), QStringLiteral("concat [2 0 0 2 0 0]"));
}

} // namespace
} // namespace qelt
