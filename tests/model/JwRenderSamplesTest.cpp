// Every real drawing and figure renders onto an image as the viewer shows it after opening:
// background, paper frame, the drawing fitted to the paper. Prints the time per file. Every
// character of a real figure lies on its paper, the figure's extents.

#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/ImageCache.h"
#include "render/QPainterCanvas.h"
#include "render/RecordingCanvas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace qelt {
namespace {

// Pixels that differ from the background: something was drawn besides an empty page.
int InkPixels(const QImage& img, QRgb background) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 2) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); x += 2)
            n += (row[x] | 0xFF000000) != background;
    }
    return n;
}

class JwRenderSamples : public ::testing::Test {
protected:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[1] = {name_};
    QGuiApplication app_{argc_, argv_}; // fonts need a GUI application
    QTemporaryDir temp_;                // for the figures' embedded images
};

TEST_F(JwRenderSamples, EveryRealFileRendersOntoAnImage) {
    const QDir root(QStringLiteral(QELT_SAMPLES_DIR));
    if (!root.exists()) GTEST_SKIP() << "no sample drawings at " << QELT_SAMPLES_DIR;
    ASSERT_TRUE(temp_.isValid());
    int files = 0;
    for (const QString kind : {"jww", "jws", "jwk"}) {
        const QDir folder(root.filePath(kind));
        for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
            const QString path = folder.filePath(file);
            if (KindOfFile(path) == JwFileKind::None) continue;
            SCOPED_TRACE(path.toStdString());
            JwState opts;
            opts.TempFolder = temp_.path() + "/";
            JwDocument doc(std::move(opts));
            ASSERT_TRUE(doc.OpenFile(path));
            const JwState& state = doc.State();
            QImage image(1200, 850, QImage::Format_ARGB32_Premultiplied);
            QElapsedTimer timer;
            timer.start();
            JwViewport view;
            dispZoomPap(state, view, image.width(), image.height());
            {
                QPainterCanvas canvas(&image);
                ImageCache images;
                DrawFrame(doc.JW, state.JwAtt, view, canvas, &images);
                canvas.end();
            }
            const qint64 ms = timer.elapsed();
            if (kind != QLatin1String("jws") || files % 50 == 0)
                std::printf("[ TIME ] %6lld ms  %6d entities  %s\n", static_cast<long long>(ms),
                            doc.JW.EntNoN, qPrintable(kind + "/" + file));
            EXPECT_GT(InkPixels(image, state.JwAtt.GetBackColor() | 0xFF000000), 0);
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

// The corners on the canvas of the character cell a text call fills: the call's rectangle is
// twice the cell (cs × hs on screen) at the cell's corner, and its transform stretches the glyph
// along x by k so that cs on screen is cs / k before it.
std::array<QPointF, 4> CellCorners(const rec::Text& t) {
    const Affine& m = t.transform;
    const double k = std::hypot(m.m11, m.m12);
    const double w = t.r.width() / 2 / k, h = t.r.height() / 2;
    const QPointF p = t.r.topLeft();
    return {m.map(p), m.map(p + QPointF(w, 0)), m.map(p + QPointF(0, h)), m.map(p + QPointF(w, h))};
}

// A figure's paper is its extents; drawn as the converter draws it, no character cell may reach
// past the paper frame (texts beyond it were cut off at the picture's border, and a figure of
// one line of text got a picture one pixel high).
TEST_F(JwRenderSamples, EveryCharacterOfARealFigureLiesOnItsPaper) {
    const QDir folder(QStringLiteral(QELT_SAMPLES_DIR "/jws"));
    if (!folder.exists()) GTEST_SKIP() << "no sample figures at " << QELT_SAMPLES_DIR "/jws";
    ASSERT_TRUE(temp_.isValid());
    constexpr double kWidthPx = 1000;
    constexpr double kSlackPx = 0.05; // rounding of the canvas transforms
    int figures = 0, cells = 0;
    for (const QString& file : folder.entryList({QStringLiteral("*.jws")}, QDir::Files)) {
        SCOPED_TRACE(file.toStdString());
        JwState opts;
        opts.TempFolder = temp_.path() + "/";
        JwDocument doc(std::move(opts));
        ASSERT_TRUE(doc.OpenFile(folder.filePath(file)));
        const JwState& state = doc.State();
        const double aspect = std::max(state.JwPaperH, 1e-3) / std::max(state.JwPaperW, 1e-3);
        // Whole pixels, as in a picture.
        JwViewport v;
        dispZoomPap(state, v, kWidthPx, std::clamp(std::round(kWidthPx * aspect), 1.0, 20000.0));
        RecordingCanvas canvas;
        ImageCache images;
        DrawFrame(doc.JW, state.JwAtt, v, canvas, &images);
        // The paper on the canvas (y down).
        const double s = v.ViewScale;
        const double left = (state.JwMinX - v.ViewMinX) * s - kSlackPx;
        const double right = (state.JwMaxX - v.ViewMinX) * s + kSlackPx;
        const double top = v.ViewHeightPx - (state.JwMaxY - v.ViewMinY) * s - kSlackPx;
        const double bottom = v.ViewHeightPx - (state.JwMinY - v.ViewMinY) * s + kSlackPx;
        for (const rec::Text& text : canvas.all<rec::Text>()) {
            ++cells;
            for (const QPointF& c : CellCorners(text)) {
                EXPECT_TRUE(c.x() >= left && c.x() <= right && c.y() >= top && c.y() <= bottom)
                    << "\"" << text.text.toStdString() << "\" at " << c.x() << ", " << c.y()
                    << " outside " << left << " … " << right << ", " << top << " … " << bottom;
            }
        }
        ++figures;
    }
    std::printf("%d figures, %d character cells\n", figures, cells);
    EXPECT_GT(figures, 0);
}

} // namespace
} // namespace qelt
