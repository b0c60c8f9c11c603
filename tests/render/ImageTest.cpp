// Pictures placed in the drawing: boxes, crops, turned images, outlines and dots for small
// ones, file lookup, and the decode cache. Images are written into a temporary folder.

#include "GraphFixture.h"
#include "render/ImageCache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <numbers>

namespace qelt {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kBlue = 0xFF0000FF;

class ImageTest : public GraphTest {
protected:
    ImageTest() {
        wide = Write("wide.png", 400, 200);
        square = Write("square.png", 200, 200);
    }

    QString Write(const QString& name, int w, int h, const char* format = nullptr) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path, format)) << path.toStdString();
        return path;
    }

    std::vector<rec::Image> Images() const { return rc.all<rec::Image>(); }

    QTemporaryDir dir;
    QString wide, square;
    ImageCache cache;
    TGraph gi{rc, st, st.JwAtt, vp, &cache};
};

TEST_F(ImageTest, WholeImageKeepsItsAspectFromTheBoxWidth) {
    struct Case {
        double scale;
        double x2, y2;
        int fm;
        int result;
        QRectF dst;
    };
    const Case cases[] = {
        {1, 10, 3, 1, 1, {100, 45, 10, 5}},   // 400 × 200 into 10 mm: 5 mm high
        {1, 10, -3, 1, 1, {100, 50, 10, 5}},  // drawn downwards: hangs from y1
        {4, 10, 3, 1, 2, {100, 30, 40, 20}},  // 40 × 20 px: medium by its height
        {1, 20, 10, 0, 1, {100, 40, 20, 10}}, // other Fm: stretched to the box
    };
    for (const Case& c : cases) {
        rc.reset();
        SetView(c.scale);
        EXPECT_EQ(gi.GLImage(0, 0, c.x2, c.y2, c.fm, wide), c.result) << c.scale << " " << c.y2;
        const auto images = Images();
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].src, QRectF(0, 0, 400, 200));
        EXPECT_EQ(images[0].dst, c.dst) << c.scale << " " << c.y2;
        EXPECT_EQ(images[0].imageSize, QSize(400, 200));
    }
}

TEST_F(ImageTest, SmallImagesBecomeOutlinesOrDots) {
    EXPECT_EQ(gi.GLImage(0, 0, 3, 3, 1, square), 1); // 3 px: a blue box instead
    EXPECT_TRUE(Images().empty());
    const auto rects = rc.all<rec::Rect>();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].r, QRectF(100, 47, 3, 3));
    EXPECT_EQ(rects[0].stroke.color, kBlue);

    rc.reset();
    EXPECT_EQ(gi.GLImage(0, 0, 1, 1, 1, square), 0); // 1 px: a dot at the lower-left corner
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(IsDot(Lines()[0]));
    ExpectPoint(Lines()[0].a, 100, 50);

    rc.reset();
    EXPECT_EQ(gi.GLImage(200, 0, 210, 10, 1, square), -1);
    EXPECT_EQ(gi.GLImage(0, 0, 2e6, 10, 1, square), -2); // over a million pixels wide
    EXPECT_EQ(rc.drawCount(), 0u);
}

TEST_F(ImageTest, FileLookupAndKinds) {
    st.JwFileName = dir.filePath("drawing.jww");
    Write("sub/pic.png", 20, 20);
    const QString upper = Write("UPPER.PNG", 20, 20, "PNG");
    QFile::copy(wide, dir.filePath("wide.txt"));
    struct Case {
        QString fn;
        int result;
    };
    const Case cases[] = {
        {upper, 3},                     // extension in capitals
        {"sub/pic.png", 3},             // beside the drawing
        {"sub\\pic.png", 3},            // with Jw_cad's folder delimiter
        {dir.filePath("wide.txt"), -2}, // not an image kind
        {dir.filePath("gone.png"), -2}, // missing
        {"", -2},                       // no name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gi.GLImage(0, 0, 40, 40, 1, c.fn), c.result) << c.fn.toStdString();
    }
    double ix = 0, iy = 0;
    EXPECT_TRUE(gi.GetImageSize(wide, ix, iy));
    EXPECT_EQ(ix, 400);
    EXPECT_EQ(iy, 200);
    EXPECT_FALSE(gi.GetImageSize(dir.filePath("gone.png"), ix, iy));
    EXPECT_EQ(ix, 100);
    EXPECT_EQ(iy, 100);
}

TEST_F(ImageTest, EveryWritableKindDecodes) {
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    for (const char* ext : {"bmp", "jpg", "jpeg", "tif", "tiff"}) {
        if (!writable.contains(QByteArray(ext))) {
            ADD_FAILURE() << "no image writer for " << ext;
            continue;
        }
        const QString path = Write(QStringLiteral("kind.") + ext, 30, 20);
        rc.reset();
        EXPECT_EQ(gi.GLImage(0, 0, 30, 20, 1, path), 2) << ext;
        EXPECT_EQ(Images().size(), 1u) << ext;
    }
}

TEST_F(ImageTest, CropOfTheLowerRightQuarter) {
    EXPECT_EQ(gi.GLImage2(0, 0, 10, 10, 0.5, 0, 0.5, 0, square), 1);
    const auto images = Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].src, QRectF(100, 100, 100, 100));
    EXPECT_EQ(images[0].dst, QRectF(100, 40, 10, 10));
    EXPECT_EQ(images[0].transform, Affine{});

    // Defaults: no width fraction means the whole width; the crop keeps the box's aspect.
    rc.reset();
    gi.GLImage2(0, 0, 20, 10, 0, 0, 0, 0, wide);
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_EQ(Images()[0].src, QRectF(0, 0, 400, 200));
}

TEST_F(ImageTest, TurnedImageTurnsAboutItsLowerLeftCorner) {
    gi.GLImage2(0, 0, 10, 10, 0, 0, 1, 90, square);
    auto images = Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].dst, QRectF(100, 40, 10, 10));
    // The box's top-right corner (10, 10) turned a quarter about the origin is (-10, 10).
    ExpectPoint(images[0].transform.map({110, 40}), 90, 40);
    EXPECT_EQ(rc.transform(), Affine{}); // restored afterwards

    // The view rotation adds to the image's own angle, also for whole images.
    rc.reset();
    gi.AxisAn = kPi / 2;
    gi.GLImage(0, 0, 10, 10, 1, square);
    images = Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].src, QRectF(0, 0, 200, 200));
    ExpectPoint(images[0].transform.map({110, 40}), 90, 40);
}

TEST_F(ImageTest, OutlineOfASmallTurnedImageIsTurnedOnce) {
    // 3 mm square at (10, 0) in a view turned a quarter: the outline lies where the image
    // would, round (0, 10)…(-3, 13).
    gi.AxisAn = kPi / 2;
    EXPECT_EQ(gi.GLImage2(10, 0, 13, 3, 0, 0, 1, 0, square), 1);
    const auto paths = rc.all<rec::Polyline>();
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].pts.size(), 5u);
    EXPECT_EQ(paths[0].stroke.color, kBlue);
    ExpectPoint(paths[0].pts[0], 100, 40);
    ExpectPoint(paths[0].pts[1], 100, 37);
    ExpectPoint(paths[0].pts[2], 97, 37);
    ExpectPoint(paths[0].pts[3], 97, 40);
}

TEST_F(ImageTest, DecodedOnceUntilTheFileChanges) {
    gi.GLImage(0, 0, 40, 40, 1, wide);
    gi.GLImage(0, 0, 40, 40, 1, wide);
    double ix = 0, iy = 0;
    gi.GetImageSize(wide, ix, iy);
    EXPECT_EQ(cache.decodeCount(), 1);
    {
        TGraph next(rc, st, st.JwAtt, vp, &cache); // a later redraw
        next.GLImage(0, 0, 40, 40, 1, wide);
    }
    EXPECT_EQ(cache.decodeCount(), 1);

    Write("wide.png", 100, 300); // replaced under the same name
    rc.reset();
    gi.GLImage(0, 0, 30, 40, 1, wide);
    EXPECT_EQ(cache.decodeCount(), 2);
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_EQ(Images()[0].imageSize, QSize(100, 300));
}

TEST_F(ImageTest, UndecodableFileIsSkipped) {
    QFile bad(dir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture at all");
    bad.close();
    EXPECT_EQ(gi.GLImage(0, 0, 40, 40, 1, bad.fileName()), -2);
    EXPECT_EQ(gi.GLImage2(0, 0, 40, 40, 0, 0, 1, 0, bad.fileName()), -2);
    EXPECT_EQ(gi.GLImage(0, 0, 40, 40, 1, bad.fileName()), -2);
    EXPECT_EQ(cache.decodeCount(), 1);               // the failure is remembered too
    EXPECT_EQ(gi.GLImage(0, 0, 40, 40, 1, wide), 2); // 40 × 20 px
    EXPECT_EQ(Images().size(), 1u);
}

} // namespace
} // namespace qelt
