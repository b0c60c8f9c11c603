// The render job hands over, with each picture, the names of the drawing's pictures that could
// not be shown, for the window's status line.

#include "model/JwView.h"
#include "support/JwwWriter.h"
#include "support/PictureTexts.h"
#include "view/JwRenderJob.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt::testing {
namespace {

TEST(JwRenderJobPictures, FramesNameThePicturesThatCouldNotBeShown) {
    QTemporaryDir dir;
    JwwFixture f(700);
    AddEntity(f.lists, PictureText(0, 0, QStringLiteral("photos\\site.jpg")));
    AddEntity(f.lists, PictureText(30, 0, QStringLiteral("plan.txt")));
    const QString path = dir.filePath("plan.jww");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BuildJww(f));
    }
    JwState state;
    state.TempFolder = dir.filePath("img") + QLatin1Char('/');
    auto doc = std::make_shared<JwDocument>(std::move(state));
    ASSERT_TRUE(doc->OpenFile(path));

    JwRenderJob job([] {});
    JwRenderRequest r;
    r.doc = doc;
    r.att = doc->State().JwAtt;
    dispZoomPap(doc->State(), r.view, 400, 300);
    for (int frame = 0; frame < 2; ++frame) { // the same names again, not twice
        job.Request(r);
        job.WaitIdle();
        const std::optional<JwRenderResult> result = job.Take();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->missingPictures, QStringList({"site.jpg", "plan.txt"}));
    }
}

} // namespace
} // namespace qelt::testing
