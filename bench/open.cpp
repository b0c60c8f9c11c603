// Opening drawings of every kind as the viewer opens them (JwDocument::OpenFile: read, convert,
// attribute tables, layer counts, extents), against the floor of reading the same bytes into
// memory and touching each one. Inputs: generated drawings of 10,000, 100,000 and 1,000,000
// elements of each kind (see support/SizedDrawings.h) and every real drawing of the samples
// folder, one benchmark per folder. For JWW the reading alone (TJwwData::FileIn) is measured too.
//
// Prints a table: MB/s, model entities per second, the ratio to the floor, and how the time
// grows from 100,000 to 1,000,000 elements (linear is about 10).

#include "support/Measure.h"
#include "support/SizedDrawings.h"
#include "support/Views.h"

#include "formats/JwwData.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qelt::bench {
namespace {

struct Input {
    std::string name;
    QStringList paths;
    qint64 bytes = 0;
    int fileElements = 0; // 0 for the real drawings
    bool jww = false;
};

std::vector<Input> Inputs() {
    std::vector<Input> out;
    for (Kind k : kAllKinds) {
        for (int n : kSizes) {
            const GeneratedDrawing& d = Generated(k, n);
            out.push_back({std::string(KindName(k)) + "/" + std::to_string(n),
                           {d.path},
                           d.bytes,
                           d.elements,
                           k == Kind::Jww});
        }
    }
    for (const SampleGroup& g : Samples())
        out.push_back({"samples-" + g.name.toStdString(), g.paths, g.bytes, 0,
                       g.name == QLatin1String("jww")});
    return out;
}

std::map<std::string, int64_t> modelEntities; // by input, from the last open
std::map<std::string, size_t> indexBytes;     // the spatial indexes' memory, by input

void Open(benchmark::State& state, const Input& in) {
    int64_t entities = 0;
    int failed = 0;
    for (auto _ : state) {
        entities = 0;
        for (const QString& path : in.paths) {
            auto d = std::make_unique<OpenedDrawing>();
            if (!d->open(path)) ++failed;
            entities += d->entities();
            state.PauseTiming(); // closing is not part of opening
            d.reset();
            state.ResumeTiming();
        }
    }
    if (failed > 0) state.SkipWithError("a drawing did not open");
    size_t bytes = 0;
    for (const QString& path : in.paths) {
        OpenedDrawing d;
        if (d.open(path)) bytes += d.doc->JW.SpatialIndex().MemoryBytes();
    }
    indexBytes[in.name] = bytes;
    modelEntities[in.name] = entities;
    state.SetBytesProcessed(state.iterations() * in.bytes);
    state.counters["entities"] = double(entities);
    state.counters["entities/s"] =
        benchmark::Counter(double(entities), benchmark::Counter::kIsIterationInvariantRate);
}

// The spatial index alone, built again on the opened drawings (opening includes it).
void Index(benchmark::State& state, const Input& in) {
    std::vector<std::unique_ptr<OpenedDrawing>> opened;
    for (const QString& path : in.paths) {
        opened.push_back(std::make_unique<OpenedDrawing>());
        opened.back()->open(path);
    }
    for (auto _ : state) {
        for (auto& d : opened)
            d->doc->JW.BuildSpatialIndex();
    }
}

void Read(benchmark::State& state, const Input& in) {
    for (auto _ : state) {
        for (const QString& path : in.paths) {
            TJwwData r;
            r.BindImageExr = true;
            benchmark::DoNotOptimize(r.FileIn(path));
            state.PauseTiming();
            r.DataFree();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * in.bytes);
}

void Floor(benchmark::State& state, const Input& in) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TouchBytes(in.paths));
    state.SetBytesProcessed(state.iterations() * in.bytes);
}

// CPU seconds of the calling thread: reading runs on one thread, and CPU time is steadier than
// wall time on a machine that is busy with other work. The index, which works on every core, is
// given in wall time.
void PrintSummary(const std::vector<Input>& inputs, const Recorder& rec) {
    std::printf("\n%-18s %8s %9s %10s %9s %8s %11s %9s %6s %6s %9s %6s %7s\n", "drawing", "MB",
                "elements", "entities", "open ms", "MB/s", "entities/s", "floor ms", "×floor",
                "×read", "index ms", "share", "B/ent");
    for (const Input& in : inputs) {
        const double open = rec.Cpu("Open/" + in.name), floor = rec.Cpu("Floor/" + in.name);
        const double read = rec.Cpu("Read/" + in.name);
        if (open <= 0) continue;
        const double mb = double(in.bytes) / 1e6;
        const int64_t ents = modelEntities[in.name];
        // The index is built on every core: its wall time against the open's.
        const double index = rec.Real("Index/" + in.name);
        const double openWall = rec.Real("Open/" + in.name);
        std::printf("%-18s %8.2f %9d %10lld %9.1f %8.0f %11.3g %9.2f %6s %6s %9.1f %5.0f%% %7.1f\n",
                    in.name.c_str(), mb, in.fileElements, static_cast<long long>(ents), open * 1e3,
                    mb / open, double(ents) / open, floor * 1e3, Ratio(open, floor, 1).c_str(),
                    Ratio(read, floor, 1).c_str(), index * 1e3, index / openWall * 100,
                    double(indexBytes[in.name]) / double(std::max<int64_t>(ents, 1)));
    }
    std::printf("(×floor: open over reading the bytes and touching each; ×read: the reading "
                "alone over the same floor; index ms: the spatial index's build, part of the open, "
                "in wall time, and its share of the open's wall time; B/ent: the index's memory "
                "per entity)\n");
    for (Kind k : kAllKinds) {
        const std::string base = std::string("Open/") + KindName(k) + "/";
        std::printf("scaling %s open 1,000,000 / 100,000: %s\n", KindName(k),
                    Ratio(rec.Cpu(base + "1000000"), rec.Cpu(base + "100000"), 1).c_str());
    }
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt::bench;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::vector<Input> inputs = Inputs();
    for (const Input& in : inputs) {
        std::printf("input %-18s %9.2f MB in %lld file(s)\n", in.name.c_str(),
                    double(in.bytes) / 1e6, static_cast<long long>(in.paths.size()));
        Register("Open/" + in.name, Open, in);
        Register("Index/" + in.name, Index, in);
        if (in.jww) Register("Read/" + in.name, Read, in);
        Register("Floor/" + in.name, Floor, in);
    }
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    PrintSummary(inputs, recorder);
    return 0;
}
