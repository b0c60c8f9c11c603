// Reading a large JWW drawing: TJwwData::FileIn against the floor of reading the same bytes
// into memory and touching them. Prints MB/s of both, their ratio and the peak memory.
//
// The drawing (about 57 MB) is generated with the test fixture writer: lines, arcs, points,
// texts with Japanese strings, dimensions, solids and block insertions, and block definitions.

#include "formats/JwwData.h"
#include "support/LargeJwwDrawing.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>

namespace qelt {
namespace {

using testing::LargeJwwFile;
using testing::TheLargeJwwFile;

void BM_FileIn(benchmark::State& state) {
    const LargeJwwFile& d = TheLargeJwwFile();
    TJwwData data;
    data.BindImageExr = true; // read the (empty) image list too
    for (auto _ : state) {
        const bool ok = data.FileIn(d.path);
        benchmark::DoNotOptimize(ok);
        if (!ok || data.readEndOffset() != d.size) {
            const std::string what = "drawing not read whole: stopped at " +
                                     std::to_string(data.readEndOffset()) + " of " +
                                     std::to_string(d.size);
            state.SkipWithError(what.c_str());
        }
    }
    state.SetBytesProcessed(state.iterations() * d.size);
    state.counters["entities"] = static_cast<double>(data.EntNo.size());
    state.counters["MB"] = static_cast<double>(d.size) / 1e6;
}

// The floor: the bytes read into memory and each of them touched.
void BM_ReadBytesFloor(benchmark::State& state) {
    const LargeJwwFile& d = TheLargeJwwFile();
    for (auto _ : state) {
        QFile f(d.path);
        if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
        const QByteArray bytes = f.readAll();
        uint64_t sum = 0;
        for (const char c : bytes)
            sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * d.size);
}

BENCHMARK(BM_FileIn)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReadBytesFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

// Keeps the seconds per iteration of each benchmark for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace
} // namespace qelt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const qelt::testing::LargeJwwFile& d = qelt::testing::TheLargeJwwFile();
    std::printf("drawing: %.1f MB, version %d\n", double(d.size) / 1e6,
                qelt::testing::kLargeJwwVersion);
    qelt::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    const auto fileIn = recorder.seconds.find("BM_FileIn");
    const auto floor = recorder.seconds.find("BM_ReadBytesFloor");
    if (fileIn != recorder.seconds.end() && floor != recorder.seconds.end()) {
        const double mb = double(d.size) / 1e6;
        std::printf("FileIn: %.0f MB/s; reading the bytes: %.0f MB/s; FileIn takes %.1f× the "
                    "time of the floor\n",
                    mb / fileIn->second, mb / floor->second, fileIn->second / floor->second);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (max RSS): %.0f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
