// qelt-convert and the pictures a drawing embeds: listing a drawing (--info, --summary,
// --texts) unpacks none of them, and drawing it unpacks only those its image texts name.
// Opening once wrote and inflated every embedded picture, so that a small drawing could fill
// the temporary folder even when only its facts were asked for.

#include "ConvertRunner.h"

#include "support/GzipOfZeros.h"
#include "support/JwwWriter.h"
#include "support/PictureTexts.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qelt::clitest {
namespace {

// The files (not folders) below folder, relative to it.
QStringList FilesBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    return found;
}

// A drawing that names "drawn.png" (packed) in an image text and embeds a 200 MiB bomb no
// text names.
QByteArray DrawingWithABomb() {
    testing::JwwFixture f(700);
    testing::AddEntity(f.lists, testing::SampleLine(1));
    f.images = {{QStringLiteral("drawn.png.gz"), testing::GzipBytes(testing::SmallPicture())},
                {QStringLiteral("unnamed.bmp.gz"), testing::GzipOfZeros(int64_t(200) << 20)}};
    testing::AddEntity(f.lists, testing::PictureText(0, 0, QStringLiteral("%temp%drawn.png")));
    return testing::BuildJww(f);
}

// Listing runs in a process of its own; its temporary folder is looked at every millisecond
// while it runs and must never hold a file. The facts still list both pictures.
TEST(ConvertEmbeddedPictures, ListingADrawingUnpacksNoPicture) {
    QTemporaryDir work, tmp;
    ASSERT_TRUE(work.isValid() && tmp.isValid());
    const QString path = WriteFile(work, "bomb.jww", DrawingWithABomb());
    for (const char* command : {"--info", "--summary", "--texts"}) {
        SCOPED_TRACE(command);
        QProcess process;
        Start(process, {command, path}, ConvertEnvironment(tmp.path()));
        QStringList seen;
        while (!process.waitForFinished(1))
            seen << FilesBelow(tmp.path());
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(seen, QStringList());
        if (QLatin1String(command) != QLatin1String("--info")) continue;
        const QJsonObject info = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        const QJsonArray images = info["embeddedImages"].toArray();
        ASSERT_EQ(images.size(), 2);
        EXPECT_EQ(images[0].toObject()["name"].toString(), QStringLiteral("drawn.png.gz"));
        EXPECT_EQ(images[1].toObject()["name"].toString(), QStringLiteral("unnamed.bmp.gz"));
    }
    EXPECT_EQ(FilesBelow(tmp.path()), QStringList());
}

// A PNG is drawn first; opening the SVG, a pipe nobody reads yet, then holds the converter
// while the document is alive, so that its folder can be looked at: only the picture drawn is
// there, inflated, without its packed bytes and without the bomb.
TEST(ConvertEmbeddedPictures, DrawingUnpacksOnlyThePicturesItDraws) {
    QTemporaryDir work, tmp;
    ASSERT_TRUE(work.isValid() && tmp.isValid());
    const QString path = WriteFile(work, "bomb.jww", DrawingWithABomb());
    ASSERT_TRUE(QDir(work.path()).mkdir("out"));
    const QString fifo = work.filePath("out/bomb.svg");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess process;
    Start(process, {path, "-o", work.filePath("out"), "-f", "png,svg"},
          ConvertEnvironment(tmp.path()));
    // The PNG appears once it is drawn and written.
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo(work.filePath("out/bomb.png")).size() && timer.elapsed() < 60'000)
        QThread::msleep(10);
    const QStringList files = FilesBelow(tmp.path());
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    EXPECT_TRUE(files[0].endsWith("/drawn.png")) << files[0].toStdString();
    // Let it finish: read the SVG.
    QFile svg(fifo);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    svg.readAll();
    ASSERT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(FilesBelow(tmp.path()), QStringList());
}

} // namespace
} // namespace qelt::clitest
