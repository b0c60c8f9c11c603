// qelt-convert unpacks the embedded images it draws into a private folder under the system's
// temporary folder and leaves nothing behind: not after success, not after a failure, and not when it is
// killed by a signal in the middle of its work.

#include "ConvertRunner.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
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
        ASSERT_EQ(::kill(pid_t(process.processId()), sig), 0);
        ASSERT_TRUE(process.waitForFinished(60'000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(Contents(tmp.path()), QStringList());
    }
}

} // namespace
} // namespace qelt::clitest
