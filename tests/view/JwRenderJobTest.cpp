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

TEST(JwRenderJob, ANewerRequestWinsAndACancelledFrameIsNeverHandedOut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("large.jww");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GenerateLargeJww(3000, 20));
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

TEST_F(ViewTest, ThePictureIsTheConvertersPictureOfTheSameViewport) {
    const QString sample = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/floor-plan.jww");
    const QString png = dir.filePath("converted.png");
    QProcess convert;
    convert.start(QStringLiteral(QELT_CONVERT),
                  {QStringLiteral("-o"), png, QStringLiteral("--width=%1").arg(kViewW),
                   QStringLiteral("--height=%1").arg(kViewH), sample});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QImage converted(png);
    ASSERT_FALSE(converted.isNull());

    panel.OpenFile(sample);
    ASSERT_TRUE(panel.WaitOpened());
    ASSERT_TRUE(panel.WaitFrame());
    EXPECT_EQ(panel.Picture().convertToFormat(QImage::Format_RGB32),
              converted.convertToFormat(QImage::Format_RGB32));
}

} // namespace
} // namespace qelt::testing
