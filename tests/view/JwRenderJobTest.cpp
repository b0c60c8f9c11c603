// The render job and the picture: a newer request wins over an older one, a cancelled frame is
// never handed out, a high-density screen gets a sharper picture of the same frame, and the
// view's picture of a bundled sample is the converter's picture of the same viewport.

#include "view/JwRenderJob.h"
#include "ViewFixture.h"
#include "model/JwView.h"
#include "support/LargeJwwDrawing.h"

#include <QProcess>
#include <atomic>

namespace qelt::testing {
namespace {

JwRenderRequest RequestFor(std::shared_ptr<const JwDocument> doc, double zoom) {
    JwRenderRequest r;
    r.doc = doc;
    r.att = doc->State().JwAtt;
    dispZoomPap(doc->State(), r.view, 800, 600);
    r.view.ViewScale *= zoom;
    return r;
}

std::shared_ptr<const JwDocument> OpenDocument(const QString& path) {
    auto doc = std::make_shared<JwDocument>();
    EXPECT_TRUE(doc->OpenFile(path));
    return doc;
}

// A drawing of about 50,000 entities: a picture of it takes long enough to be overtaken.
QByteArray BusyDrawing() {
    return GenerateLargeJww(3000, 20);
}

TEST(JwRenderJob, ANewerRequestWinsAndACancelledFrameIsNeverHandedOut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("large.jww");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BusyDrawing());
    }
    const auto doc = OpenDocument(path);
    std::atomic<int> ready{0};
    JwRenderJob job([&] { ++ready; });
    // The first is cancelled while drawing or replaced before it starts.
    job.Request(RequestFor(doc, 1));
    const uint64_t last = job.Request(RequestFor(doc, 2));
    job.WaitIdle();
    std::optional<JwRenderResult> r = job.Take();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->serial, last);
    EXPECT_TRUE(r->frame.complete);
    EXPECT_EQ(r->frame.view.ViewScale, RequestFor(doc, 2).view.ViewScale);
    EXPECT_FALSE(job.Take()); // taken once
    EXPECT_GE(ready.load(), 1);

    // Cancelled before its first entity: no picture comes out.
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(RenderFrame(RequestFor(doc, 1), nullptr, &cancel).frame.complete);
}

TEST_F(ViewTest, InputGoesOnWhileAPictureIsDrawn) {
    Open(BusyDrawing());
    // Wheel steps, a pan, picks and highlights on the GUI thread while jobs draw and are
    // cancelled on the worker.
    for (int i = 0; i < 5; ++i)
        Wheel(QPoint(150 + 10 * i, 120), 120);
    Drag(Qt::LeftButton, QPoint(200, 150), QPoint(230, 170));
    panel.DspMode = TJwPanel::kDspFunc;
    panel.Measure().StartFunction(0);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(40 * i + 20, 30 * i + 20));
    panel.dispDrawRb1(0);
    ASSERT_TRUE(panel.WaitFrame());
    EXPECT_EQ(panel.ShownFrame().view, panel.View());
}

TEST_F(ViewTest, AHighDensityScreenGetsMorePixelsOfTheSameFrame) {
    Open();
    JwRenderRequest r;
    r.doc = panel.Document();
    r.att = panel.JwAtt();
    r.view = panel.View();
    const JwRenderResult one = RenderFrame(r, nullptr, nullptr);
    r.pixelRatio = 2;
    const JwRenderResult two = RenderFrame(r, nullptr, nullptr);
    EXPECT_EQ(one.picture.size(), QSize(kViewW, kViewH));
    EXPECT_EQ(two.picture.size(), QSize(2 * kViewW, 2 * kViewH));
    EXPECT_EQ(two.picture.devicePixelRatio(), 2);
    // Pixel sizes of the drawing (size classes, pens) stay logical.
    EXPECT_EQ(two.frame.edf, one.frame.edf);
}

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QELT_UNDER_TSAN 1
#endif
#endif

TEST_F(ViewTest, ThePictureIsTheConvertersPictureOfTheSameViewport) {
    // The sample has embedded pictures: their decoding and scaling run in the render job too.
    const QString sample = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/floor-plan.jww");
    panel.OpenFile(sample);
    ASSERT_TRUE(panel.WaitOpened());
    ASSERT_TRUE(panel.WaitFrame());
#ifdef QELT_UNDER_TSAN
    GTEST_SKIP() << "ThreadSanitizer's runtime fails a check when a process with threads forks";
#endif
    const QString png = dir.filePath("converted.png");
    QProcess convert;
    convert.start(QStringLiteral(QELT_CONVERT),
                  {QStringLiteral("-o"), png, QStringLiteral("--width=%1").arg(kViewW),
                   QStringLiteral("--height=%1").arg(kViewH), sample});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QImage converted(png);
    ASSERT_FALSE(converted.isNull());
    EXPECT_EQ(panel.Picture().convertToFormat(QImage::Format_RGB32),
              converted.convertToFormat(QImage::Format_RGB32));
}

} // namespace
} // namespace qelt::testing
