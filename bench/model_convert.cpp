// Building the drawing model from a large JWW drawing with blocks: reading (TJwwData::FileIn)
// and conversion (JwwToJw with dimensions broken up and every block insertion expanded) are
// measured separately in the same run, then the whole set-up after reading (conversion,
// attribute tables, layer counts, extents). Prints entities per second, the conversion's time
// as a multiple of the reading's, and the peak memory after each phase.
//
// The drawing (about 57 MB) comes from the fixture writer; see support/LargeJwwDrawing.h.

#include "formats/JwwData.h"
#include "model/JwData.h"
#include "support/LargeJwwDrawing.h"
#include "support/Measure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace qelt {
namespace {

using Clock = std::chrono::steady_clock;
using testing::LargeJwwFile;
using testing::TheLargeJwwFile;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double PeakMegabytes() {
    return double(bench::PeakResidentBytes()) / (1 << 20);
}

// The best iteration of each phase and what it produced.
struct Figures {
    double read = std::numeric_limits<double>::infinity();
    double convert = std::numeric_limits<double>::infinity();
    double setUp = std::numeric_limits<double>::infinity();
    qsizetype readerEntities = 0;
    int32_t modelEntities = 0, blockNodes = 0;
    double peakAfterRead = 0, peakAfterConvert = 0;
};
Figures figures;

// The drawing as read once, for the conversion benchmarks.
const TJwwData& TheReader() {
    static const TJwwData reader = [] {
        TJwwData r;
        r.BindImageExr = true;
        r.FileIn(TheLargeJwwFile().path);
        return r;
    }();
    return reader;
}

void BM_Read(benchmark::State& state) {
    const LargeJwwFile& file = TheLargeJwwFile();
    TJwwData r;
    r.BindImageExr = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool ok = r.FileIn(file.path);
        figures.read = std::min(figures.read, Since(t0));
        if (!ok || r.readEndOffset() != file.size) state.SkipWithError("drawing not read whole");
    }
    figures.readerEntities = r.EntNo.size();
    figures.blockNodes = r.EntBlockTreeN;
    figures.peakAfterRead = PeakMegabytes();
    state.SetBytesProcessed(state.iterations() * file.size);
    state.counters["entities/s"] =
        benchmark::Counter(double(r.EntNo.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Convert(benchmark::State& state) {
    const TJwwData& r = TheReader();
    JwState s;
    TJwData model(s);
    for (auto _ : state) {
        model.DataInit(); // what opening a file does first; frees the previous model
        const auto t0 = Clock::now();
        model.JwwToJw(r);
        figures.convert = std::min(figures.convert, Since(t0));
    }
    figures.modelEntities = model.EntNoN;
    figures.peakAfterConvert = PeakMegabytes();
    state.counters["entities"] = model.EntNoN;
    state.counters["entities/s"] =
        benchmark::Counter(model.EntNoN, benchmark::Counter::kIsIterationInvariantRate);
}

// Conversion and everything the opening of a drawing does with the model afterwards.
void BM_ModelSetUp(benchmark::State& state) {
    const TJwwData& r = TheReader();
    JwState s;
    TJwData model(s);
    for (auto _ : state) {
        model.DataInit();
        const auto t0 = Clock::now();
        model.JwwToJw(r);
        model.JwwFileColorSet(r);
        model.JwwFileLtypeSet(r);
        model.SetGAttLayer();
        model.SetGAttLayerCount();
        model.GetMinMaxZahyo();
        figures.setUp = std::min(figures.setUp, Since(t0));
    }
    state.counters["entities/s"] =
        benchmark::Counter(model.EntNoN, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ModelSetUp)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
} // namespace qelt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const qelt::testing::LargeJwwFile& file = qelt::testing::TheLargeJwwFile();
    std::printf("drawing: %.1f MB, version %d\n", double(file.size) / 1e6,
                qelt::testing::kLargeJwwVersion);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const qelt::Figures& f = qelt::figures;
    if (f.readerEntities > 0 && f.modelEntities > 0) {
        std::printf("read: %lld entities and %d block insertions in %.0f ms (%.0f MB/s)\n",
                    static_cast<long long>(f.readerEntities), f.blockNodes, f.read * 1e3,
                    double(file.size) / 1e6 / f.read);
        std::printf("conversion: %d model entities in %.0f ms, %.1f million entities/s; %.2f× "
                    "the reading's time\n",
                    f.modelEntities, f.convert * 1e3, f.modelEntities / f.convert / 1e6,
                    f.convert / f.read);
        if (f.setUp < 1e300)
            std::printf("conversion with attribute set-up, layer counts and extents: %.0f ms, "
                        "%.2f× the reading's time\n",
                        f.setUp * 1e3, f.setUp / f.read);
        std::printf("peak memory (max RSS): %.0f MB after reading, %.0f MB after conversion, "
                    "%.0f MB at the end\n",
                    f.peakAfterRead, f.peakAfterConvert, qelt::PeakMegabytes());
    }
    return 0;
}
