// Redrawing 1,000,000 line segments through the drawing device (GLSetDT, GLPenSet and GLLineDT
// per segment, as the drawing dispatch does for a line) onto a 1920 × 1080 image, against a bare
// QPainter loop that draws the same visible lines, dash pieces and dots with the same pens onto
// the same image. Both at "fit" (the whole drawing on screen) and at 20× zoom on its centre.
// Prints both times and their ratio.
//
// The drawing is generated: runs of joined segments (polylines) of 20 to 400 segments sharing a
// pen, on an 841 × 594 mm sheet; mostly solid, some dashed, chain and dotted types, a few
// zig-zags; colours 1–9, table or own widths; two layer groups shown grey.

#include "render/Graph.h"
#include "render/JwState.h"
#include "render/QPainterCanvas.h"
#include "render/RecordingCanvas.h"
#include "support/Measure.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace qelt {
namespace {

constexpr int kSegments = 1'000'000;
constexpr int kWidthPx = 1920, kHeightPx = 1080;
constexpr double kSheetW = 841, kSheetH = 594;

struct Segment {
    int lay, col, typ;
    double wid; // mm
    double x1, y1, x2, y2;
};

std::vector<Segment> MakeDrawing() {
    std::mt19937 rng(20240601);
    std::uniform_real_distribution<double> unit(0, 1);
    const int types[] = {1, 1, 1, 1, 1, 1, 1, 2, 3, 5, 7, 9, 32, 34, 38, 12};
    std::vector<Segment> out;
    out.reserve(kSegments);
    while (static_cast<int>(out.size()) < kSegments) {
        const int run = 20 + static_cast<int>(unit(rng) * 380);
        Segment s;
        s.lay = static_cast<int>(unit(rng) * 256);
        s.col = 1 + static_cast<int>(unit(rng) * 9);
        s.typ = types[static_cast<size_t>(unit(rng) * std::size(types))];
        s.wid = unit(rng) < 0.5 ? 0 : 0.13 + unit(rng) * 0.6;
        double x = unit(rng) * kSheetW, y = unit(rng) * kSheetH;
        double angle = unit(rng) * 6.283;
        for (int i = 0; i < run && static_cast<int>(out.size()) < kSegments; ++i) {
            // Mostly short pieces, now and then a long one; turning a little each time.
            const double len = unit(rng) < 0.95 ? 0.5 + unit(rng) * 8 : 20 + unit(rng) * 150;
            angle += (unit(rng) - 0.5) * 1.5;
            s.x1 = x;
            s.y1 = y;
            s.x2 = std::clamp(x + len * std::cos(angle), 0.0, kSheetW);
            s.y2 = std::clamp(y + len * std::sin(angle), 0.0, kSheetH);
            out.push_back(s);
            x = s.x2;
            y = s.y2;
        }
    }
    return out;
}

const std::vector<Segment>& Drawing() {
    static const std::vector<Segment> d = MakeDrawing();
    return d;
}

void SetUpState(JwState& st, JwViewport& vp, double zoom) {
    st.JwAtt.DataInit();
    st.JwAtt.SetDisplayMode(true);
    st.JwAtt.SetAttrGLayer(3, kLayReference);
    st.JwAtt.SetAttrGLayer(9, kLayReference);
    const double fit = std::min(kWidthPx / kSheetW, kHeightPx / kSheetH) * 0.95;
    vp.ViewScale = fit * zoom;
    vp.ViewWidthPx = kWidthPx;
    vp.ViewHeightPx = kHeightPx;
    const double cx = kSheetW / 2, cy = kSheetH / 2;
    vp.ViewMinX = cx - kWidthPx / 2.0 / vp.ViewScale;
    vp.ViewMaxX = cx + kWidthPx / 2.0 / vp.ViewScale;
    vp.ViewMinY = cy - kHeightPx / 2.0 / vp.ViewScale;
    vp.ViewMaxY = cy + kHeightPx / 2.0 / vp.ViewScale;
}

void DrawThroughDevice(TGraph& g) {
    for (const Segment& s : Drawing()) {
        g.GLSetDT();
        const double w = s.wid != 0 ? s.wid : g.att().GetAttrColwid(s.col);
        g.GLPenSet(s.lay, s.col, s.typ, w);
        g.GLLineDT(s.lay, s.typ, s.x1, s.y1, s.x2, s.y2);
    }
}

// What the device puts on the canvas, as pen and line, for the bare loop to draw again.
struct Stroked {
    Stroke stroke;
    QLineF line;
};

std::vector<Stroked> VisibleLines(double zoom) {
    JwState st;
    JwViewport vp;
    SetUpState(st, vp, zoom);
    RecordingCanvas rc;
    TGraph g(rc, st, st.JwAtt, vp);
    DrawThroughDevice(g);
    std::vector<Stroked> out;
    for (const rec::Line& l : rc.all<rec::Line>())
        out.push_back({l.stroke, QLineF(l.a, l.b)});
    return out;
}

const std::vector<Stroked>& Visible(int zoom) {
    static std::map<int, std::vector<Stroked>> cache;
    auto it = cache.find(zoom);
    if (it == cache.end()) it = cache.emplace(zoom, VisibleLines(zoom)).first;
    return it->second;
}

void BM_Device(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(0));
    JwState st;
    JwViewport vp;
    SetUpState(st, vp, zoom);
    QImage image(kWidthPx, kHeightPx, QImage::Format_ARGB32_Premultiplied);
    Drawing();
    for (auto _ : state) {
        QPainterCanvas canvas(&image);
        TGraph g(canvas, st, st.JwAtt, vp);
        g.GCls(st.JwAtt.GetBackColor());
        DrawThroughDevice(g);
        canvas.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_BareQPainter(benchmark::State& state) {
    const std::vector<Stroked>& lines = Visible(static_cast<int>(state.range(0)));
    QImage image(kWidthPx, kHeightPx, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(image.rect(), QColor::fromRgba(0xFFFFFFFF));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Stroke current{0, -1, DashStyle::Solid};
        for (const Stroked& s : lines) {
            if (!(s.stroke == current)) {
                current = s.stroke;
                p.setPen(QPen(QColor::fromRgba(current.color), current.thickness, Qt::SolidLine,
                              Qt::RoundCap, Qt::MiterJoin));
            }
            p.drawLine(s.line);
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_Device)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BareQPainter)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
} // namespace qelt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("%d segments on a %.0f × %.0f mm sheet, %d × %d image\n", qelt::kSegments,
                qelt::kSheetW, qelt::kSheetH, qelt::kWidthPx, qelt::kHeightPx);
    for (int zoom : {1, 20}) {
        std::printf("zoom %d×: %zu lines, dash pieces and dots drawn\n", zoom,
                    qelt::Visible(zoom).size());
    }
    qelt::bench::Recorder recorder; // CPU time: both sides run on one thread
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    for (int zoom : {1, 20}) {
        const double device = recorder.Cpu("BM_Device/" + std::to_string(zoom));
        const double bare = recorder.Cpu("BM_BareQPainter/" + std::to_string(zoom));
        if (device <= 0 || bare <= 0) continue;
        std::printf("zoom %d×: device %.1f ms, bare QPainter %.1f ms (CPU), ratio %.2f\n", zoom,
                    device * 1e3, bare * 1e3, device / bare);
    }
    return 0;
}
