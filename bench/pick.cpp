// Picking on a click: SearchEnt (any kind), SearchTTen (a characteristic point of any kind) and
// SearchCTen (a crossing of lines and arcs) on the generated 1,000,000-element JWW drawing, at
// the paper's fit and at 20× zoom on the paper's centre, against the frame a full redraw of that
// view left (its size classes and layer states).
//
// Each iteration clicks a 5 × 5 grid over the view (times are per click), and separately once
// beside the paper, where nothing is found and every entry is judged (the longest walk). The
// target is 20 ms per search on this drawing.

#include "model/JwPick.h"
#include "model/JwView.h"
#include "render/QPainterCanvas.h"
#include "support/Measure.h"
#include "support/SizedDrawings.h"
#include "support/Views.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qelt::bench {
namespace {

constexpr int kElements = 1'000'000;
constexpr int kZooms[] = {1, 20};
constexpr int kGrid = 5;
constexpr double kTargetMs = 20;

enum class Search { Ent, TTen, CTen };
constexpr Search kSearches[] = {Search::Ent, Search::TTen, Search::CTen};

const char* Name(Search s) {
    switch (s) {
    case Search::Ent:
        return "SearchEnt";
    case Search::TTen:
        return "SearchTTen";
    default:
        return "SearchCTen";
    }
}

struct Click {
    double x, y;
};

// The drawing and, per zoom, the frame its redraw left and the clicks.
struct View {
    std::vector<int8_t> edf;
    JwPickFrame frame;
    std::vector<Click> grid;
    Click miss;
    int64_t drawnLarge = 0; // entries of size class 2 or 3
};
std::unique_ptr<OpenedDrawing> drawing;
std::map<int, View> views;

OpenedDrawing& Drawing() {
    if (!drawing) {
        drawing = std::make_unique<OpenedDrawing>();
        if (!drawing->open(Generated(Kind::Jww, kElements).path))
            std::fprintf(stderr, "could not open the generated drawing\n");
    }
    return *drawing;
}

View& ViewAt(int zoom) {
    auto it = views.find(zoom);
    if (it != views.end()) return it->second;
    OpenedDrawing& d = Drawing();
    const JwState& st = d.doc->State();
    SetView(d, zoom);
    QImage image = ViewImage();
    QPainterCanvas canvas(&image);
    View& v = views[zoom];
    v.edf = DrawFrame(d.doc->JW, st.JwAtt, d.view, canvas, &d.images).edf;
    canvas.end();
    for (int8_t e : v.edf)
        v.drawnLarge += e >= 2;
    const JwViewport& s = d.view;
    v.frame = JwPickFrame{v.edf, &st.JwAtt, s.ViewScale};
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            v.grid.push_back({s.ViewMinX + (s.ViewMaxX - s.ViewMinX) * (i + 0.5) / kGrid,
                              s.ViewMinY + (s.ViewMaxY - s.ViewMinY) * (j + 0.5) / kGrid});
    v.miss = {s.ViewMinX - 1000, s.ViewMinY - 1000};
    return v;
}

int64_t RunSearch(Search s, const TJwData& JW, const JwPickFrame& f, Click c) {
    double tx = 0, ty = 0;
    int id1 = -1, id2 = -1;
    switch (s) {
    case Search::Ent:
        return JW.SearchEnt(f, JwPickKinds::All, c.x, c.y);
    case Search::TTen:
        return JW.SearchTTen(f, JwPickKinds::All, c.x, c.y, tx, ty);
    default:
        return JW.SearchCTen(f, JwPickKinds::Line | JwPickKinds::Enko, c.x, c.y, tx, ty, id1, id2);
    }
}

// Per click: the grid (found counts the clicks that found something) or the miss.
void PickBench(benchmark::State& state, Search s, int zoom, bool miss) {
    const View& v = ViewAt(zoom);
    const TJwData& JW = Drawing().doc->JW;
    const std::vector<Click> clicks = miss ? std::vector<Click>{v.miss} : v.grid;
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Click& c : clicks)
            found += RunSearch(s, JW, v.frame, c) >= (s == Search::CTen ? 1 : 0);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(clicks.size()));
    state.counters["clicks"] = double(clicks.size());
    state.counters["found"] = double(found);
}

std::string Key(Search s, int zoom, bool miss) {
    return std::string(Name(s)) + "/zoom" + std::to_string(zoom) + (miss ? "/miss" : "/grid");
}

void PrintSummary(const Recorder& rec) {
    std::printf("\nJWW %d elements, %d model entities, view %d × %d px\n", kElements,
                Drawing().entities(), kViewWidth, kViewHeight);
    std::printf("%-11s %5s %12s %14s %14s %8s\n", "search", "zoom", "drawn ≥ 2", "ms per click",
                "ms beside", "≤ 20 ms");
    for (Search s : kSearches) {
        for (int zoom : kZooms) {
            const double grid = rec.Cpu(Key(s, zoom, false)) / (kGrid * kGrid) * 1e3;
            const double beside = rec.Cpu(Key(s, zoom, true)) * 1e3;
            if (grid <= 0 && beside <= 0) continue;
            std::printf("%-11s %4d× %12lld %14.3f %14.3f %8s\n", Name(s), zoom,
                        static_cast<long long>(views[zoom].drawnLarge), grid, beside,
                        grid <= kTargetMs && beside <= kTargetMs ? "yes" : "no");
        }
    }
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the redraw that leaves the frame needs fonts
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (Search s : kSearches)
        for (int zoom : kZooms)
            for (bool miss : {false, true})
                Register(Key(s, zoom, miss), PickBench, s, zoom, miss);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    PrintSummary(recorder);
    return 0;
}
