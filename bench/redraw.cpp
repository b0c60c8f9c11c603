// The full redraw the view does on every pan and zoom (background, paper frame, every visible
// entity through the drawing device and the text renderer onto a QPainter canvas), onto a 1920 ×
// 1080 image, at the paper's fit and at 20× zoom on the paper's centre. The floor is a bare
// QPainter loop drawing what the same redraw put on a recording canvas: the same visible
// segments, shapes and characters with the same pens and fonts (support/BareReplay.h).
//
// Beside it, the same redraw walking every entity of the model (no spatial index): what the
// index saves.
//
// Inputs: generated JWW drawings of 10,000, 100,000 and 1,000,000 elements, the other kinds at
// 100,000 (see support/SizedDrawings.h), and every real drawing of the samples folder, one
// benchmark per folder. Prints ms and ns per model entity, the ratio to the floor, the zoomed
// redraw's share of the full view's time, and the growth from 100,000 to 1,000,000 elements.

#include "model/JwView.h"
#include "support/BareReplay.h"
#include "support/Measure.h"
#include "support/SizedDrawings.h"
#include "support/Views.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace qelt::bench {
namespace {

constexpr int kZooms[] = {1, 20};

struct Input {
    std::string name;
    QStringList paths;
};

std::vector<Input> Inputs() {
    std::vector<Input> out;
    for (Kind k : kAllKinds) {
        for (int n : kSizes) {
            if (k != Kind::Jww && n != 100'000) continue;
            out.push_back(
                {std::string(KindName(k)) + "/" + std::to_string(n), {Generated(k, n).path}});
        }
    }
    for (const SampleGroup& g : Samples())
        out.push_back({"samples-" + g.name.toStdString(), g.paths});
    return out;
}

// The drawings of the input being measured, kept open while its benchmarks run.
struct Loaded {
    std::string name;
    std::vector<std::unique_ptr<OpenedDrawing>> drawings;
    int64_t entities = 0;
    std::map<int, std::vector<BareReplay>> floors; // by zoom
};
Loaded loaded;
std::map<std::string, int64_t> entitiesOf;
std::map<std::string, size_t> charactersOf, linesOf; // by input and zoom

Loaded& Load(const Input& in) {
    if (loaded.name == in.name) return loaded;
    loaded = Loaded{};
    loaded.name = in.name;
    for (const QString& path : in.paths) {
        auto d = std::make_unique<OpenedDrawing>();
        if (!d->open(path)) continue;
        loaded.entities += d->entities();
        loaded.drawings.push_back(std::move(d));
    }
    entitiesOf[in.name] = loaded.entities;
    return loaded;
}

std::string Key(const std::string& name, int zoom) {
    return name + "/zoom" + std::to_string(zoom);
}

void RedrawBench(benchmark::State& state, const Input& in, int zoom, bool fullWalk) {
    Loaded& l = Load(in);
    QImage image = ViewImage();
    for (auto& d : l.drawings) {
        SetView(*d, zoom);
        Redraw(*d, image, fullWalk); // images decoded and fonts loaded before the clock runs
    }
    for (auto _ : state) {
        for (auto& d : l.drawings) {
            SetView(*d, zoom);
            Redraw(*d, image, fullWalk);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["entities"] = double(l.entities);
}

// Wall time: the bands run on threads of their own.
void BandsBench(benchmark::State& state, const Input& in, int zoom) {
    Loaded& l = Load(in);
    QImage image = ViewImage();
    for (auto& d : l.drawings) {
        SetView(*d, zoom);
        RedrawBands(*d, image, FrameBands(d->doc->JW));
    }
    for (auto _ : state) {
        for (auto& d : l.drawings) {
            SetView(*d, zoom);
            RedrawBands(*d, image, FrameBands(d->doc->JW));
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void FloorBench(benchmark::State& state, const Input& in, int zoom) {
    Loaded& l = Load(in);
    std::vector<BareReplay>& floors = l.floors[zoom];
    if (floors.empty()) {
        size_t chars = 0, lines = 0;
        for (auto& d : l.drawings) {
            SetView(*d, zoom);
            floors.emplace_back(RecordRedraw(*d));
            chars += floors.back().texts();
            lines += floors.back().lines();
        }
        charactersOf[Key(in.name, zoom)] = chars;
        linesOf[Key(in.name, zoom)] = lines;
    }
    QImage image = ViewImage();
    for (const BareReplay& f : floors)
        f.draw(image);
    for (auto _ : state) {
        for (const BareReplay& f : floors)
            f.draw(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["lines"] = double(linesOf[Key(in.name, zoom)]);
    state.counters["characters"] = double(charactersOf[Key(in.name, zoom)]);
}

// CPU seconds: each side runs on one thread, and CPU time is steadier than wall time on a
// machine that is busy with other work. The banded redraw runs on several threads: its wall
// time against the one-core floor's CPU time.
void PrintSummary(const std::vector<Input>& inputs, const Recorder& rec) {
    std::printf("\n%-16s %6s %10s %10s %9s %9s %9s %7s %7s %9s %9s %7s\n", "drawing", "zoom",
                "entities", "lines", "chars", "ms", "ns/ent", "floor", "×floor", "walk ms",
                "bands ms", "×floor");
    for (const Input& in : inputs) {
        for (int zoom : kZooms) {
            const std::string key = Key(in.name, zoom);
            const double t = rec.Cpu("Redraw/" + key), f = rec.Cpu("Floor/" + key);
            const double w = rec.Cpu("Walk/" + key), b = rec.Real("Bands/" + key);
            if (t <= 0) continue;
            const double ents = double(entitiesOf[in.name]);
            std::printf("%-16s %5d× %10.0f %10zu %9zu %9.1f %9.0f %7.1f %7s %9.1f %9.1f %7s\n",
                        in.name.c_str(), zoom, ents, linesOf[key], charactersOf[key], t * 1e3,
                        t / ents * 1e9, f * 1e3, Ratio(t, f).c_str(), w * 1e3, b * 1e3,
                        Ratio(b, f).c_str());
        }
        std::printf(
            "%-16s 20× zoom / fit: %s\n", in.name.c_str(),
            Ratio(rec.Cpu("Redraw/" + Key(in.name, 20)), rec.Cpu("Redraw/" + Key(in.name, 1)))
                .c_str());
    }
    for (int zoom : kZooms) {
        std::printf("scaling JWW redraw at %d× 1,000,000 / 100,000: %s\n", zoom,
                    Ratio(rec.Cpu("Redraw/" + Key("JWW/1000000", zoom)),
                          rec.Cpu("Redraw/" + Key("JWW/100000", zoom)), 1)
                        .c_str());
    }
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts need it
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::vector<Input> inputs = Inputs();
    for (const Input& in : inputs) {
        for (int zoom : kZooms) {
            const std::string key = Key(in.name, zoom);
            Register("Redraw/" + key, RedrawBench, in, zoom, false);
            Register("Walk/" + key, RedrawBench, in, zoom, true);
            Register("Bands/" + key, BandsBench, in, zoom);
            Register("Floor/" + key, FloorBench, in, zoom);
        }
    }
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    PrintSummary(inputs, recorder);
    return 0;
}
