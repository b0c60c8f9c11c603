// The window's two targets:
// - from opening a drawing given on the command line to its first finished picture, for the
//   largest real sample (by bytes) in ../shared/samples/ (the bundled floor plan when that
//   folder is absent): the window is made, restored and shown, the file opened as `qelt FILE`
//   does, until the view swaps in the first picture. Target 0.5 s; the process start before it
//   is measured by scripts/bench-qelt-start.sh on the real program.
// - listing a folder of 10,000 drawing files into the grid, including the grid's first paint.
//   Target 1 s.
// Wall time: the opening and the drawing run on the view's worker threads.

#include "app/FileBrowser.h"
#include "app/MainWindow.h"
#include "support/Measure.h"
#include "view/JwPanel.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace qelt::bench {
namespace {

constexpr int kListedFiles = 10'000;

QString LargestSample() {
    QString best = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/floor-plan.jww");
    qint64 bestSize = 0;
    QDirIterator it(QStringLiteral(QELT_SAMPLES_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        if (f.size() > bestSize) {
            bestSize = f.size();
            best = f.filePath();
        }
    }
    return best;
}

void BM_OpenToFirstPicture(benchmark::State& state, const QString& file) {
    for (auto _ : state) {
        TForm1 w;
        w.FormShow();
        w.show();
        w.OpenPath(file);
        if (!w.JWP->WaitOpened() || !w.JWP->WaitFrame()) state.SkipWithError("not opened");
        state.PauseTiming();
        w.close();
        state.ResumeTiming();
    }
}

void BM_ListFolder(benchmark::State& state, const QString& folder) {
    TFileBrowser b;
    b.resize(640, 400);
    b.show();
    b.SetCurrentFolder(folder);
    for (auto _ : state) {
        b.FillFileList();
        b.StringGrid1->grab(); // the grid's first paint of the new rows
    }
    if (b.FileList->rowCount() != kListedFiles) state.SkipWithError("wrong row count");
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data, listed;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    for (int i = 0; i < kListedFiles; ++i) {
        QFile f(listed.filePath(QStringLiteral("drawing-%1.jww").arg(i, 5, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("JwwData.");
    }
    const QString sample = LargestSample();
    const qint64 sampleBytes = QFileInfo(sample).size();
    Register("BM_OpenToFirstPicture", BM_OpenToFirstPicture, sample);
    Register("BM_ListFolder/10000", BM_ListFolder, listed.path() + QLatin1Char('/'));
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("\nqelt FILE to first picture: %s (%lld bytes): %.0f ms (target 500 ms)\n",
                qPrintable(sample), static_cast<long long>(sampleBytes),
                recorder.Real("BM_OpenToFirstPicture") * 1e3);
    std::printf("Listing %d drawing files into the grid: %.0f ms (target 1000 ms)\n", kListedFiles,
                recorder.Real("BM_ListFolder/10000") * 1e3);
    return 0;
}
