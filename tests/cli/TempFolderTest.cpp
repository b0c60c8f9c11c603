// qelt-convert unpacks the embedded images it draws into a private folder under the system's
// temporary folder and leaves nothing behind: not after success, not after a failure, and not when it is
// killed by a signal in the middle of its work.

#include "ConvertRunner.h"

#include "cli/TempFolder.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qelt::clitest {
namespace {

// Everything below the folder, as relative paths.
QStringList Contents(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    return found;
}

TEST(ConvertTempFolder, NothingStaysAfterSuccessOrFailure) {
    QTemporaryDir work, tmp;
    ASSERT_TRUE(work.isValid() && tmp.isValid());
    const QString images = WriteFile(work, "images.jww", JwwWithImages());
    const QString bad = WriteFile(work, "bad.jww", "not a drawing");
    const QProcessEnvironment env = ConvertEnvironment(tmp.path());
    const struct {
        const char* what;
        QStringList args;
        int status;
    } cases[] = {
        {"pictures", {images, "-o", work.filePath("out"), "-f", "png,svg,pdf"}, 0},
        {"summary and facts", {images, "--summary", "--info"}, 0},
        {"a failure after the images", {images, bad, "-o", work.filePath("out2")}, 2},
        {"an output that cannot be written", {images, "-o", bad + "/x.png"}, 2},
        {"bad usage", {images, "--bogus"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Convert(c.args, env);
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        EXPECT_EQ(Contents(tmp.path()), QStringList());
    }
}

// Waits until the converter has unpacked the drawing's images into its private folder.
bool ImagesUnpacked(const QString& tmp) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60'000) {
        const QStringList found = Contents(tmp);
        // In the drawing's own folder below images/.
        const auto has = [&found](const char* tail) {
            return std::any_of(found.begin(), found.end(), [tail](const QString& f) {
                return f.contains("/images/") && f.endsWith(tail);
            });
        };
        // The compressed one is inflated beside it.
        if (has("/plain.png") && has("/packed.png")) return true;
        QThread::msleep(20);
    }
    return false;
}

TEST(ConvertTempFolder, NothingStaysWhenTheConverterIsKilled) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        QTemporaryDir work, tmp;
        ASSERT_TRUE(work.isValid() && tmp.isValid());
        const QString images = WriteFile(work, "images.jww", JwwWithImages());
        // Pictures are unpacked as the PNG is drawn; opening the SVG, a pipe nobody reads, then
        // holds the converter with them unpacked until the signal comes.
        ASSERT_TRUE(QDir(work.path()).mkdir("out"));
        const QString fifo = work.filePath("out/images.svg");
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess process;
        Start(process, {images, "-o", work.filePath("out"), "-f", "png,svg"},
              ConvertEnvironment(tmp.path()));
        ASSERT_TRUE(ImagesUnpacked(tmp.path())) << Contents(tmp.path()).join(' ').toStdString();
        // A link among the images: the handler removes it, not what it points to.
        const QStringList unpacked = Contents(tmp.path());
        const auto imageFolder =
            std::find_if(unpacked.begin(), unpacked.end(),
                         [](const QString& f) { return f.endsWith("/images"); });
        ASSERT_NE(imageFolder, unpacked.end());
        ASSERT_TRUE(QDir(work.path()).mkdir("outside"));
        const QString precious = WriteFile(work, "outside/precious.txt", "precious");
        ASSERT_TRUE(QFile::link(work.filePath("outside"), tmp.filePath(*imageFolder + "/link")));
        ASSERT_EQ(::kill(pid_t(process.processId()), sig), 0);
        ASSERT_TRUE(process.waitForFinished(60'000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(Contents(tmp.path()), QStringList());
        EXPECT_EQ(Contents(work.filePath("outside")), QStringList{"precious.txt"});
        QFile kept(precious);
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "precious");
    }
}

// The fault to guard against: removing the folder went through a link inside it and emptied
// the folder the link pointed to.
TEST(ConvertTempFolder, LinksInsideAreRemovedThemselvesNotFollowed) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString precious = WriteFile(outside, "precious.txt", "precious");
    QString path;
    {
        cli::TempFolder temp;
        ASSERT_TRUE(temp.isValid());
        path = temp.path();
        // Both are real folders of this user that no one else may write to.
        ASSERT_EQ(temp.images(), path + "images/");
        EXPECT_TRUE(cli::IsPrivateFolder(temp.images().chopped(1)));
        for (const QString& link : {path + "folder-link", temp.images() + "folder-link"})
            ASSERT_TRUE(QFile::link(outside.path(), link));
        ASSERT_TRUE(QFile::link(precious, temp.images() + "file-link"));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(Contents(outside.path()), QStringList{"precious.txt"});
    QFile kept(precious);
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "precious");
}

TEST(ConvertTempFolder, OnlyARealFolderOfThisUserIsPrivate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString own = dir.filePath("own");
    const QString open = dir.filePath("open");
    ASSERT_TRUE(QDir().mkdir(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_TRUE(QFile::link(own, dir.filePath("link")));
    const struct {
        QString path;
        bool isPrivate;
    } cases[] = {
        {own, true},                          // made owner-only
        {open, false},                        // anyone may write to it
        {dir.filePath("link"), false},        // a link to a private folder
        {dir.filePath("missing"), false},     // nothing there
        {WriteFile(dir, "file", "x"), false}, // not a folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(cli::IsPrivateFolder(c.path), c.isPrivate);
    }
}

} // namespace
} // namespace qelt::clitest
