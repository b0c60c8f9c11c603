// Pictures placed in the drawing: boxes, crops, turned images, outlines and dots for small
// ones, file lookup, and the decode cache. Images are written into a temporary folder.

#include "GraphFixture.h"
#include "render/ImageCache.h"
#include "render/QPainterCanvas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <atomic>
#include <numbers>
#include <thread>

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
        // Drawn 10 to 40 pixels wide, the 400-pixel picture is decoded at the smallest size
        // kept, 256 across.
        EXPECT_EQ(images[0].src, QRectF(0, 0, 256, 128));
        EXPECT_EQ(images[0].dst, c.dst) << c.scale << " " << c.y2;
        EXPECT_EQ(images[0].imageSize, QSize(256, 128));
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
    // A picture this small is decoded whole, crops included.
    EXPECT_EQ(images[0].imageSize, QSize(200, 200));
    EXPECT_EQ(images[0].src, QRectF(100, 100, 100, 100));
    EXPECT_EQ(images[0].dst, QRectF(100, 40, 10, 10));
    EXPECT_EQ(images[0].transform, Affine{});

    // Defaults: no width fraction means the whole width; the crop keeps the box's aspect.
    rc.reset();
    gi.GLImage2(0, 0, 20, 10, 0, 0, 0, 0, wide);
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_EQ(Images()[0].src, QRectF(0, 0, 256, 128)); // all of it, decoded smaller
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

// The fault: a whole picture in a turned view was handed on as a crop by its resolved path, which
// was then looked up again as a name the drawing gave; without outside pictures that absolute
// path was refused, so a turned view lost embedded pictures and those beside the drawing.
TEST_F(ImageTest, TurnedViewKeepsPicturesFoundWithoutOutsidePictures) {
    struct Embedded final : EmbeddedPictureSource {
        QString path;
        QString PicturePath(const QString& name) override {
            return name == u"e.png" ? path : QString();
        }
    } embedded;
    embedded.path = square;
    st.EmbeddedPictures = &embedded;
    st.JwFileName = dir.filePath("plan.jww");
    st.OutsideImages = false;
    gi.AxisAn = kPi / 2;
    for (const QString& name : {QStringLiteral("%temp%e.png"), QStringLiteral("wide.png")}) {
        SCOPED_TRACE(name.toStdString());
        rc.reset();
        EXPECT_GT(gi.GLImage(0, 0, 10, 10, 1, name), kDrawDot);
        EXPECT_EQ(Images().size(), 1u);
    }
    st.EmbeddedPictures = nullptr;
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

    Write("wide.png", 100, 200); // replaced under the same name
    rc.reset();
    gi.GLImage(0, 0, 30, 40, 1, wide);
    EXPECT_EQ(cache.decodeCount(), 2);
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_EQ(Images()[0].imageSize, QSize(100, 200));
}

TEST_F(ImageTest, UndecodableFileIsSkipped) {
    QFile bad(dir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture at all");
    bad.close();
    EXPECT_EQ(gi.GLImage(0, 0, 40, 40, 1, bad.fileName()), -2);
    EXPECT_EQ(gi.GLImage2(0, 0, 40, 40, 0, 0, 1, 0, bad.fileName()), -2);
    EXPECT_EQ(gi.GLImage(0, 0, 40, 40, 1, bad.fileName()), -2);
    EXPECT_EQ(cache.headerReadCount(), 1); // the failure is remembered too
    EXPECT_EQ(cache.decodeCount(), 0);
    EXPECT_EQ(gi.GLImage(0, 0, 40, 40, 1, wide), 2); // 40 × 20 px
    EXPECT_EQ(Images().size(), 1u);
}

// --- Decoding at the size drawn, the cache's budget, decoders and failures -------------------

// A picture of w × h pixels, green with its lower-right quarter red.
QImage Quarters(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    for (int y = h / 2; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

TEST_F(ImageTest, PicturesAreDecodedAtTheSizeTheyAreDrawn) {
    const QString big = Write("big.png", 2000, 1000);
    struct Case {
        double scale;
        double width; // of the box, mm
        double ratio; // device pixels per canvas pixel
        QSize decoded;
    };
    const Case cases[] = {
        {1, 100, 1, {256, 128}},    // 100 px: the smallest size kept
        {1, 300, 1, {512, 256}},    // 300 px: the next power of two
        {1, 300, 2, {1024, 512}},   // … on a screen of twice the pixels
        {1, 1500, 1, {2000, 1000}}, // 1500 px: 2048 is more than the picture has
        {10, 500, 1, {2000, 1000}}, // 5000 px: never beyond the picture's own pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * c.scale * c.ratio);
        rc.reset();
        rc.setPixelRatio(c.ratio);
        SetView(c.scale, 2000, 1000); // a canvas as large as the picture: all of it is decoded
        gi.GLImage(0, 0, c.width, 1, 1, big);
        const auto images = Images();
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].imageSize, c.decoded);
        EXPECT_EQ(images[0].src, QRectF(QPointF(), QSizeF(c.decoded))); // all of it
        EXPECT_EQ(images[0].dst.width(), c.width * c.scale);
        EXPECT_EQ(images[0].dst.height(), c.width * c.scale / 2); // the natural aspect
    }
}

TEST_F(ImageTest, NaturalSizeComesFromTheHeaderAlone) {
    const QString big = Write("big.png", 2000, 1000);
    double ix = 0, iy = 0;
    EXPECT_TRUE(gi.GetImageSize(big, ix, iy));
    EXPECT_EQ(ix, 2000);
    EXPECT_EQ(iy, 1000);
    EXPECT_EQ(gi.GLImage(0, 0, 8, 1, 1, big), 1); // 8 × 4 px, an outline: nothing to decode
    EXPECT_EQ(gi.GLImage(200, 0, 300, 3, 1, big), -1);
    EXPECT_EQ(cache.decodeCount(), 0);
    EXPECT_EQ(cache.headerReadCount(), 1);
}

// Only the crop is decoded, reduced to its size on screen, and it is the right part.
TEST_F(ImageTest, CropIsDecodedAloneAtItsSize) {
    const QString path = dir.filePath("quarters.png");
    ASSERT_TRUE(Quarters(2000, 2000).save(path));
    QImage target(200, 100, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainterCanvas canvas(&target);
        TGraph g(canvas, st, st.JwAtt, vp, &cache);
        EXPECT_EQ(g.GLImage2(0, 0, 40, 40, 0.5, 0, 0.5, 0, path), 3);
        canvas.end();
    }
    // The box (0, 0)–(40, 40) lands on (100, 10)–(140, 50): red throughout, its edges too.
    for (const QPoint p : {QPoint(101, 11), QPoint(120, 30), QPoint(138, 48)})
        EXPECT_EQ(target.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(cache.bytesHeld(), 256 * 256 * 4); // 1000 × 1000 crop drawn 40 px wide
}

// Zoomed far into a picture, only the piece on the canvas is decoded (on a grid of eighths of
// the picture), and it lands where the whole picture would.
TEST_F(ImageTest, ZoomedFarInOnlyThePieceOnTheCanvasIsDecoded) {
    const QString path = dir.filePath("quarters.png");
    ASSERT_TRUE(Quarters(2000, 2000).save(path));
    SetView(100); // the canvas shows x from -1 to 1 mm, y from -0.5 to 0.5 mm
    QImage target(200, 100, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainterCanvas canvas(&target);
        TGraph g(canvas, st, st.JwAtt, vp, &cache);
        // 100 mm square about the origin: 10000 px on screen, the quarters meeting mid-canvas.
        EXPECT_EQ(g.GLImage(-50, -50, 50, 50, 0, path), 3);
        canvas.end();
    }
    EXPECT_EQ(target.pixel(150, 75), qRgb(255, 0, 0)); // lower right
    EXPECT_EQ(target.pixel(50, 75), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(150, 25), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(50, 25), qRgb(0, 255, 0));
    // The canvas shows pixels 980–1020 across and 990–1010 down: the cells from 750 to 1250,
    // at their own size.
    EXPECT_EQ(cache.bytesHeld(), 500 * 500 * 4);
}

TEST_F(ImageTest, CacheKeepsTheRecentlyUsedWithinItsBudget) {
    const qint64 one = 512 * 512 * 4; // a 1024-pixel picture decoded for 400 px
    ImageCache small(one * 5 / 2);
    const QString a = Write("a.png", 1024, 1024), b = Write("b.png", 1024, 1024),
                  c = Write("c.png", 1024, 1024);
    struct Step {
        QString path;
        double pixels;
        int decodes; // after the step
    };
    const Step steps[] = {
        {a, 400, 1}, {b, 400, 2}, //
        {a, 400, 2},              // held
        {a, 300, 2},              // a few pixels less: the same size
        {c, 400, 3},              // the budget is full: b, least recently used, leaves
        {a, 400, 3},              //
        {b, 400, 4},              // decoded again
        {a, 600, 5},              // zoomed in past the next power of two
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QFileInfo(s.path).fileName().toStdString() + " " + std::to_string(s.pixels));
        EXPECT_TRUE(small.get(s.path, {}, s.pixels).image);
        EXPECT_EQ(small.decodeCount(), s.decodes);
        EXPECT_LE(small.bytesHeld(), small.budget());
    }
}

// A picture that alone would not fit in the budget is drawn smaller, never left out.
TEST_F(ImageTest, PictureLargerThanTheBudgetIsDecodedSmaller) {
    const QString big = Write("big.png", 2000, 2000);
    ImageCache small(1 << 20);
    const ImageCache::Picture p = small.get(big, {}, 2000);
    ASSERT_TRUE(p.image);
    EXPECT_LE(p.image->sizeInBytes(), small.budget());
    EXPECT_GE(p.image->sizeInBytes(), small.budget() / 2);
    EXPECT_EQ(p.image->width(), p.image->height());
    EXPECT_EQ(p.region, QRect(0, 0, 2000, 2000));
}

TEST_F(ImageTest, FramesDrawnTogetherDecodeAPictureOnce) {
    const QString big = Write("big.png", 2000, 1000);
    std::vector<std::thread> frames;
    std::atomic<int> drawn = 0;
    for (int i = 0; i < 4; ++i)
        frames.emplace_back([&] { drawn += cache.get(big, {}, 500).image != nullptr; });
    for (std::thread& t : frames)
        t.join();
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(cache.decodeCount(), 1);
}

// The extension names the decoder; the bytes never pick another one.
TEST_F(ImageTest, DecoderIsTheOneTheExtensionNames) {
    struct Case {
        const char* name;
        const char* writtenAs;
        bool shown;
    };
    const Case cases[] = {
        {"png-named.bmp", "PNG", false},   // a PNG under a BMP name
        {"bmp-named.png", "BMP", false},   //
        {"jpeg-named.gif", "JPEG", false}, //
        {"png-named.tif", "PNG", false},   //
        {"real.bmp", "BMP", true},         //
        {"real.jpeg", "JPEG", true},       //
        {"real.jpg", "JPEG", true},        //
        {"real.tiff", "TIFF", true},       //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rc.reset();
        const QString path = Write(c.name, 30, 20, c.writtenAs);
        EXPECT_EQ(gi.GLImage(0, 0, 30, 20, 1, path), c.shown ? 2 : -2);
        EXPECT_EQ(Images().size(), c.shown ? 1u : 0u);
        EXPECT_EQ(cache.failures().contains(c.name), !c.shown);
    }
}

TEST_F(ImageTest, PicturesThatCannotBeShownAreNamed) {
    st.JwFileName = dir.filePath("drawing.jww");
    QFile bad(dir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture at all");
    bad.close();
    // A header that promises a picture the rest of the file does not hold.
    QByteArray headerOnly;
    {
        QBuffer buffer(&headerOnly);
        buffer.open(QIODevice::WriteOnly);
        Quarters(64, 64).save(&buffer, "PNG");
    }
    QFile cut(dir.filePath("cut.png"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(headerOnly.left(headerOnly.size() - 20)); // the end of the pixels cut off
    cut.close();
    QFile::copy(square, dir.filePath("square.txt"));

    gi.GLImage(0, 0, 40, 40, 1, "gone.png");                 // missing
    gi.GLImage(0, 0, 40, 40, 1, "bad.png");                  // undecodable header
    gi.GLImage2(0, 0, 40, 40, 0, 0, 1, 0, "cut.png");        // undecodable pixels
    gi.GLImage(0, 0, 40, 40, 1, "square.txt");               // not a picture's name
    gi.GLImage(0, 0, 40, 40, 1, "sub\\\x1b[2Jevil\r\n.png"); // control characters
    gi.GLImage(0, 0, 40, 40, 1, "gone.png");                 // named once
    gi.GLImage(0, 0, 40, 40, 1, "square.png");               // shown
    EXPECT_EQ(cache.failures(),
              QStringList({"gone.png", "bad.png", "cut.png", "square.txt", "[2Jevil.png"}));
    EXPECT_EQ(cache.unnamedFailures(), 0);
    cache.clear(); // another drawing
    EXPECT_TRUE(cache.failures().isEmpty());
}

TEST(ImageCacheNames, ShownNameIsTheFileNameInPlainText) {
    const struct {
        QString stored;
        QString shown;
    } rows[] = {
        {"c:\\pictures\\a.png", "a.png"},                        // Jw_cad's delimiter
        {"x/y/b.png", "b.png"},                                  //
        {"%temp%e.png", "e.png"},                                // embedded in the drawing
        {QString::fromUtf8("\u202Eevil\u0007.png"), "evil.png"}, // direction override, bell
        {QString::fromUtf8("写真.jpg"), QString::fromUtf8("写真.jpg")},
        {"", "(no name)"},                                                 //
        {QString(300, u'n'), QString(120, u'n') + QString::fromUtf8("…")}, // cut short
    };
    for (const auto& r : rows)
        EXPECT_EQ(ImageCache::ShownName(r.stored), r.shown) << r.stored.toStdString();
}

TEST(ImageCacheNames, NamesAreBoundedAndCounted) {
    ImageCache cache;
    const int n = ImageCache::kMaxNamedFailures + 5;
    for (int i = 0; i < n; ++i)
        cache.noteFailure(QStringLiteral("p%1.png").arg(i));
    cache.noteFailure("p0.png"); // again
    EXPECT_EQ(cache.failures().size(), ImageCache::kMaxNamedFailures);
    EXPECT_EQ(cache.unnamedFailures(), 5);
}

} // namespace
} // namespace qelt
