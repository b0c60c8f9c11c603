// Faults of the converter that a review found, each with the case that showed it: picture sizes
// of figures hundreds of kilometres across, a batch that ended at the first drawing too large
// for memory, linked images read from anywhere on the host, and a clean-up that missed folders
// on file systems that do not report entry types.

#include "ConvertRunner.h"

#include "cli/TempFolder.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace qelt::clitest {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A JWS figure of one line from (-x, -y) to (x, y) millimetres.
QByteArray FigureOfOneLine(double x, double y) {
    testing::JwsFixture f;
    TEntJwwLine line = testing::SampleLine(1);
    line.start_x = -x;
    line.start_y = -y;
    line.end_x = x;
    line.end_y = y;
    testing::AddEntity(f.lists, line);
    return testing::BuildJws(f);
}

// The figure is 200 km wide: its SVG keeps its true size in millimetres and shows the line
// (the pixel size used to overflow an int, giving no size or a blank picture).
TEST(ConverterFaults, AFigureOfHundredsOfKilometresKeepsItsSvgSize) {
    QTemporaryDir dir;
    const QString fig = WriteFile(dir, "survey.jws", FigureOfOneLine(1e8, 0.5e8));
    const QString out = dir.filePath("survey.svg");
    const Outcome o = Convert({fig, "-o", out});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QString svg = QString::fromUtf8(ReadAll(out));
    const auto length = [&svg](const char* attribute) {
        const QRegularExpression re(QStringLiteral("%1=\"([0-9.e+]+)mm\"").arg(attribute));
        return re.match(svg.left(1000)).captured(1).toDouble();
    };
    EXPECT_NEAR(length("width"), 2.1e8, 2.1e8 * 0.01); // the figure with its 5 % margin
    EXPECT_NEAR(length("height"), 1.05e8, 1.05e8 * 0.01);
    EXPECT_TRUE(svg.contains(QStringLiteral("<polyline"))); // the line (the paper frame is a rect)
    // And the PNG of it is not blank.
    const QString png = dir.filePath("survey.png");
    ASSERT_EQ(Convert({fig, "-o", png}).status, 0);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 500);
}

// A memory limit and a sanitizer's shadow memory do not go together.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QELT_NO_MEMORY_LIMIT 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) &&                             \
    !defined(QELT_NO_MEMORY_LIMIT)
// A drawing far larger than the memory the converter may use fails alone; the next drawing of
// the batch is still converted (the allocation failure used to end the whole run).
TEST(ConverterFaults, ADrawingTooLargeForMemoryFailsAloneInABatch) {
    QTemporaryDir dir;
    const QString good = WriteFile(dir, "good.jww", SmallJww());
    // A real header followed by 3 GiB of holes: no disk space, but the reader wants it all.
    const QString huge = WriteFile(dir, "huge.jww", SmallJww());
    {
        QFile f(huge);
        ASSERT_TRUE(f.resize(qint64(3) << 30));
    }
    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit limit{qint64(1536) << 20, qint64(1536) << 20};
        setrlimit(RLIMIT_AS, &limit);
    });
    process.setProcessEnvironment(ConvertEnvironment());
    process.start(QStringLiteral(QELT_CONVERT), {huge, good, "-o", dir.filePath("out") + "/"});
    ASSERT_TRUE(process.waitForFinished(120'000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains("huge.jww: too large: memory ran out")) << err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("out/good.png"))) << err.toStdString();
}
#endif

QByteArray RedPng() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

int RedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    return n;
}

// A drawing in `dir` with one 100 × 100 mm picture named `picture` on the paper's centre,
// and the picture `embedded` in it under the name "e.png" when given.
QString WriteDrawingOfPicture(const QTemporaryDir& dir, const QString& name, const QString& picture,
                              const QByteArray& embedded = {}) {
    testing::JwwFixture f;
    TEntJwwMoji m = testing::SampleMoji(1, "^@BM" + picture + ",100,100");
    m.start_x = -50;
    m.start_y = -50;
    m.degKakudo = 0;
    testing::AddEntity(f.lists, m);
    if (!embedded.isEmpty()) f.images = {{"e.png", embedded}};
    return WriteFile(dir, name, BuildJww(f));
}

// The red pixels of the drawing's 400-pixel PNG converted with `options` in `folder`.
int RedPixelsOf(const QString& drawing, QStringList options, const QString& folder = {}) {
    QTemporaryDir out;
    const QString png = out.filePath("out.png");
    options.prepend(drawing);
    options << "-o" << png << "--width"
            << "400";
    const Outcome o = Convert(options, ConvertEnvironment(), folder);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    return RedPixels(QImage(png));
}

// A drawing that names a picture elsewhere on the host: with --no-outside-images only the
// drawing's own folder is looked in, so the picture stays out of the output, while a picture
// beside the drawing is still shown.
TEST(ConverterFaults, NoOutsideImagesReadsOnlyTheDrawingsFolder) {
    QTemporaryDir host, upload;
    const QString secret = WriteFile(host, "secret.png", RedPng());
    WriteFile(upload, "beside.png", RedPng());
    const QString outside = WriteDrawingOfPicture(upload, "outside.jww", secret);
    const QString inside = WriteDrawingOfPicture(upload, "inside.jww", "beside.png");
    const QString escape = WriteDrawingOfPicture(
        upload, "escape.jww", "../" + QFileInfo(host.path()).fileName() + "/secret.png");
    EXPECT_GT(RedPixelsOf(outside, {}), 500); // the viewer's rule: the name as given
    EXPECT_EQ(RedPixelsOf(outside, {"--no-outside-images"}), 0);
    EXPECT_GT(RedPixelsOf(inside, {}), 500);
    EXPECT_GT(RedPixelsOf(inside, {"--no-outside-images"}), 500);
    // Both lie in the same temporary folder, so ".." would reach the picture: no way out.
    ASSERT_EQ(QFileInfo(host.path()).dir(), QFileInfo(upload.path()).dir());
    EXPECT_EQ(RedPixelsOf(escape, {"--no-outside-images"}), 0);
}

// A drawing named without a folder ("plan.jww") lies in the current folder. Its folder was
// taken for the root, so "tmp/…/secret.png" read /tmp/…/secret.png under --no-outside-images.
TEST(ConverterFaults, BareDrawingNameIsNotInTheRoot) {
    QTemporaryDir host, upload;
    const QString secret = WriteFile(host, "secret.png", RedPng());
    WriteFile(upload, "beside.png", RedPng());
    WriteDrawingOfPicture(upload, "rooted.jww", secret.mid(1));
    WriteDrawingOfPicture(upload, "beside.jww", "beside.png");
    EXPECT_EQ(RedPixelsOf("rooted.jww", {"--no-outside-images"}, upload.path()), 0);
    EXPECT_GT(RedPixelsOf("beside.jww", {"--no-outside-images"}, upload.path()), 500);
    EXPECT_GT(RedPixelsOf("beside.jww", {}, upload.path()), 500);
}

// Embedded pictures are unpacked into the converter's own folder, away from the drawing's; they
// were dropped under --no-outside-images as if the drawing had named a picture elsewhere.
TEST(ConverterFaults, EmbeddedPictureShowsUnderNoOutsideImages) {
    QTemporaryDir upload;
    const QString drawing = WriteDrawingOfPicture(upload, "embeds.jww", "%temp%e.png", RedPng());
    EXPECT_GT(RedPixelsOf(drawing, {}), 500);
    EXPECT_GT(RedPixelsOf(drawing, {"--no-outside-images"}), 500);
}

// Some file systems report DT_UNKNOWN for every entry; the clean-up after a signal then asks
// for the type, so unpacked pictures in sub-folders are removed too.
TEST(ConverterFaults, CleanUpKnowsFoldersOfUnknownType) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    WriteFile(dir, "file", "x");
    ASSERT_EQ(symlink(QFile::encodeName(dir.filePath("sub")).constData(),
                      QFile::encodeName(dir.filePath("link")).constData()),
              0);
    const int fd = open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(cli::IsSubFolderEntry(fd, "sub", DT_UNKNOWN));
    EXPECT_FALSE(cli::IsSubFolderEntry(fd, "file", DT_UNKNOWN));
    EXPECT_FALSE(cli::IsSubFolderEntry(fd, "link", DT_UNKNOWN)); // a link is removed, not entered
    EXPECT_TRUE(cli::IsSubFolderEntry(fd, "anything", DT_DIR));
    EXPECT_FALSE(cli::IsSubFolderEntry(fd, "sub", DT_REG));
    close(fd);
}

} // namespace
} // namespace qelt::clitest
