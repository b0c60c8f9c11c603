// Disk written for a drawing's embedded pictures by qelt-convert: four pictures that inflate to
// 255 MiB each, packed into a drawing of about a megabyte, each named by an image text on the
// paper. Each command runs in a process of its own with TMPDIR set to an empty folder; the
// folder's size is sampled every millisecond while it runs, and the peak is printed with the
// drawing's size and the budget it allows (64 times the file, at most 1 GiB). The same
// drawing is then opened and drawn in this process, and the bytes the document's store wrote
// are printed from its own counter (always this build's). Both for pictures whose gzip trailers
// tell their size (they are refused before anything is written) and for pictures whose trailers
// claim nothing, which are inflated until the budget stops them.

#include "model/EmbeddedPictures.h"
#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/RecordingCanvas.h"
#include "support/GzipOfZeros.h"
#include "support/JwwWriter.h"
#include "support/PictureTexts.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace qelt::bench {
namespace {

constexpr int kPictures = 4;
constexpr int64_t kInflatedPicture = int64_t(255) << 20;

QByteArray Drawing(testing::GzipTrailer trailer) {
    const QByteArray bomb = testing::GzipOfZeros(kInflatedPicture, trailer);
    testing::JwwFixture f(700);
    for (int i = 0; i < kPictures; ++i) {
        const QString name = QStringLiteral("aerial%1.bmp").arg(i);
        f.images.append({name + ".gz", bomb});
        testing::AddEntity(f.lists, testing::PictureText(20 + 60 * i, 20, "%temp%" + name, 50, 50));
    }
    return testing::BuildJww(f);
}

int64_t FolderBytes(const QString& folder) {
    int64_t total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

struct Run {
    int64_t peak = 0;
    int status = -1;
};

// Runs the converter with TMPDIR set to a new empty folder, sampling that folder's size.
Run Convert(const QString& converter, const QStringList& args) {
    QTemporaryDir tmp;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", tmp.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(converter, args);
    Run run;
    if (!p.waitForStarted()) return run;
    while (!p.waitForFinished(1))
        run.peak = std::max(run.peak, FolderBytes(tmp.path()));
    run.peak = std::max(run.peak, FolderBytes(tmp.path()));
    run.status = p.exitCode();
    return run;
}

// Opens and draws the whole paper in this process: the store's own count of bytes written.
int64_t DrawnInProcess(const QString& path, const QString& tempFolder) {
    JwState state;
    state.TempFolder = tempFolder;
    JwDocument doc(std::move(state));
    if (!doc.OpenFile(path)) return -1;
    JwViewport view;
    dispZoomPap(doc.State(), view, 256, 181);
    RecordingCanvas canvas;
    DrawFrame(doc.JW, doc.State().JwAtt, view, canvas);
    return doc.Pictures().BytesWritten();
}

double MiB(int64_t bytes) {
    return double(bytes) / (1 << 20);
}

// Measures one drawing: its size and budget, each command's TMPDIR peak, the store's count.
void Measure(const QString& converter, const char* what, testing::GzipTrailer trailer) {
    QTemporaryDir dir;
    const QString path = dir.filePath("aerials.jww");
    const QByteArray bytes = Drawing(trailer);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return;
    }
    const int64_t budget =
        std::min(kMaxPictureBytesPerDrawing, kPictureBytesPerFileByte * int64_t(bytes.size()));
    std::printf("%s\ndrawing: %lld bytes (%.2f MiB), %d pictures of %.0f MiB inflated each "
                "(%.0f MiB in all); budget %lld bytes (%.2f MiB)\n",
                what, static_cast<long long>(bytes.size()), MiB(bytes.size()), kPictures,
                MiB(kInflatedPicture), MiB(kPictures * kInflatedPicture),
                static_cast<long long>(budget), MiB(budget));
    const QString png = dir.filePath("thumb.png");
    const struct {
        const char* what;
        QStringList args;
    } commands[] = {
        {"--info", {"--info", path}},
        {"--summary", {"--summary", path}},
        {"--texts", {"--texts", path}},
        {"--thumbnail 256", {"--thumbnail", "256", path, png}},
    };
    for (const auto& c : commands) {
        const Run run = Convert(converter, c.args);
        std::printf("  qelt-convert %-16s exit %d, TMPDIR peak %lld bytes (%.2f MiB)\n", c.what,
                    run.status, static_cast<long long>(run.peak), MiB(run.peak));
    }
    QTemporaryDir tmp;
    const int64_t written = DrawnInProcess(path, tmp.path());
    std::printf("  drawn in process (256 px): store wrote %lld bytes (%.2f MiB) in all\n",
                static_cast<long long>(written), MiB(written));
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt;
    QCoreApplication app(argc, argv);
    // Another converter (an older build, for comparison) may be named; the process figures are
    // then its own.
    const QString converter =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QELT_CONVERT_PATH);
    std::printf("converter: %s\n", qPrintable(converter));
    bench::Measure(converter, "trailers tell the pictures' size:", testing::GzipTrailer::Honest);
    bench::Measure(converter, "trailers claim nothing:", testing::GzipTrailer::ClaimsNothing);
    return 0;
}
