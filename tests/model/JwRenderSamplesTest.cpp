// Every real drawing and figure renders onto an image as the viewer shows it after opening:
// background, paper frame, the drawing fitted to the paper. Prints the time per file.

#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/ImageCache.h"
#include "render/QPainterCanvas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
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

TEST(JwRenderSamples, EveryRealFileRendersOntoAnImage) {
    const QDir root(QStringLiteral(QELT_SAMPLES_DIR));
    if (!root.exists()) GTEST_SKIP() << "no sample drawings at " << QELT_SAMPLES_DIR;
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QGuiApplication app(argc, argv); // fonts need a GUI application
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    int files = 0;
    for (const QString kind : {"jww", "jws", "jwk"}) {
        const QDir folder(root.filePath(kind));
        for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
            const QString path = folder.filePath(file);
            if (KindOfFile(path) == JwFileKind::None) continue;
            SCOPED_TRACE(path.toStdString());
            JwState opts;
            opts.TempFolder = temp.path() + "/";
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

} // namespace
} // namespace qelt
