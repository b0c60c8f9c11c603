// DXF export of the large generated JWW drawing (about 57 MB, tests/support/LargeJwwDrawing.h;
// `qelt-make-samples --large FILE` writes the same drawing), against opening it as the viewer
// opens it (the open bench_open measures, spatial index included). The export writes a real
// file from the drawing opened as `qelt-convert FILE -o out.dxf` opens it: without the index,
// which only frames use.
//
// Prints the open and export times (CPU seconds per run), their ratio (target: export within 3 ×
// the open time), the DXF's size, and the process's peak memory after opening and after
// exporting, measured in a process of its own, against the open figure's budget (3 × file +
// 100 MB, as bench/memory.cpp states it).

#include "support/Measure.h"

#include "cli/DxfWriter.h"
#include "model/JwDocument.h"
#include "support/LargeJwwDrawing.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace qelt::bench {
namespace {

using testing::TheLargeJwwFile;

qint64 dxfBytes = 0;

void BM_Open(benchmark::State& state) {
    const QString path = TheLargeJwwFile().path;
    for (auto _ : state) {
        auto doc = std::make_unique<JwDocument>(); // as the viewer and bench_open open it
        if (!doc->OpenFile(path)) state.SkipWithError("the drawing did not open");
        state.PauseTiming(); // closing is not part of opening
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * TheLargeJwwFile().size);
}

void BM_Export(benchmark::State& state) {
    JwDocument doc;
    doc.SetSpatialIndex(false); // as the converter opens a drawing it only exports
    if (!doc.OpenFile(TheLargeJwwFile().path)) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("large.dxf"));
    for (auto _ : state) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !cli::WriteDxf(doc, file).isEmpty())
            state.SkipWithError("the DXF could not be written");
        file.close();
        dxfBytes = QFile(out).size();
    }
    state.SetBytesProcessed(state.iterations() * dxfBytes);
}

// In a child process: the peak resident memory above the start after opening, then after
// exporting too.
int MeasureMemory() {
    const qint64 baseline = ResidentBytes();
    JwDocument doc;
    doc.SetSpatialIndex(false); // as the converter opens a drawing it only exports
    if (!doc.OpenFile(TheLargeJwwFile().path)) return 1;
    const qint64 opened = PeakResidentBytes() - baseline;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("large.dxf")));
    if (!file.open(QIODevice::WriteOnly) || !cli::WriteDxf(doc, file).isEmpty()) return 1;
    file.close();
    const qint64 exported = PeakResidentBytes() - baseline;
    std::printf("%lld %lld\n", static_cast<long long>(opened), static_cast<long long>(exported));
    return 0;
}

void PrintSummary(const Recorder& rec) {
    const double open = rec.Cpu("BM_Open"), exported = rec.Cpu("BM_Export");
    const double file = double(TheLargeJwwFile().size);
    std::printf("\nlarge JWW %.1f MB: open %.0f ms, DXF export %.0f ms (%.1f MB of DXF), "
                "export / open %s (target 3)\n",
                file / 1e6, open * 1e3, exported * 1e3, double(dxfBytes) / 1e6,
                Ratio(exported, open).c_str());
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory")});
    long long opened = 0, both = 0;
    if (!p.waitForFinished(600'000) || p.exitCode() != 0 ||
        std::sscanf(p.readAllStandardOutput().constData(), "%lld %lld", &opened, &both) != 2) {
        std::printf("memory: the measuring process failed\n");
        return;
    }
    const double budget = 3.0 * file + 100e6;
    std::printf("memory (peak above the process's start): opened %.1f MB, opened and exported "
                "%.1f MB, %.0f%% of the open budget (3 × file + 100 MB = %.0f MB)\n",
                double(opened) / 1e6, double(both) / 1e6, 100.0 * double(both) / budget,
                budget / 1e6);
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--memory") == 0) return MeasureMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Register("BM_Open", BM_Open);
    Register("BM_Export", BM_Export);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    PrintSummary(recorder);
    return 0;
}
