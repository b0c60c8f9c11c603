// Redrawing a text-heavy drawing: 100,000 generated text entities (Japanese, ASCII and mixed;
// heights 2 to 7 mm; mostly horizontal, some turned, some vertical, a few with "^" codes or
// variables; heights of the ten standard text types) drawn with TGraphText::GLAText3 onto a 1920 ×
// 1080 QImage at the scale that fits an A1 sheet with a 5 % margin. A second run draws onto a
// canvas that paints nothing, to show what the text layout costs apart from QPainter; a third
// is the floor: the same glyphs, recorded once, drawn again by a bare QPainter loop
// (support/BareReplay.h). Its "ink" counter compares the floor's picture with the canvas's
// (1 when both put the same amount of ink on the image).

#include "render/Canvas.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/JwState.h"
#include "render/QPainterCanvas.h"
#include "render/RecordingCanvas.h"
#include "support/BareReplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace qelt {
namespace {

constexpr int kTexts = 100'000;
constexpr int kWidthPx = 1920, kHeightPx = 1080;
constexpr double kPaperW = 841, kPaperH = 594; // A1, mm

struct TextEntity {
    double x1, y1, x2, y2, h, w, sp;
    int style;
    QString font, s;
};

const QString kStrings[] = {
    QStringLiteral("洋室 6.0帖"),
    QStringLiteral("ＤＫ"),
    QStringLiteral("通り芯 X1"),
    QStringLiteral("1,820"),
    QStringLiteral("南側立面図　Ｓ＝１／１００"),
    QStringLiteral("W=120 H=2000"),
    QStringLiteral("収納"),
    QStringLiteral("FL+450"),
    QStringLiteral("ｸﾛｰｾﾞｯﾄ"),
    QStringLiteral("m^u2"),
    QStringLiteral("%SS"),
    QStringLiteral("$J"),
};
// The heights of Jw_cad's ten text types as most drawings keep them, mm.
const double kHeights[] = {2, 2.5, 3, 3.5, 4, 5, 6, 7, 8, 10};
const QString kFonts[] = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝"),
                          QStringLiteral("MS PGothic")};

std::vector<TextEntity> MakeTexts() {
    QRandomGenerator rng(2024);
    std::vector<TextEntity> texts;
    texts.reserve(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        TextEntity t;
        t.x1 = rng.bounded(kPaperW - 20);
        t.y1 = rng.bounded(kPaperH - 10);
        const int kind = rng.bounded(20);
        double a = 0;
        if (kind == 0) a = std::numbers::pi / 2;
        if (kind == 1) a = rng.bounded(2 * std::numbers::pi);
        t.x2 = t.x1 + std::cos(a) * 10;
        t.y2 = t.y1 + std::sin(a) * 10;
        t.h = kHeights[rng.bounded(int(std::size(kHeights)))];
        t.w = t.h * (kind == 2 ? 0.7 : 1.0);
        t.sp = t.h * 0.1;
        t.style = kind == 3 ? kFontBold : 0;
        t.font = kFonts[rng.bounded(int(std::size(kFonts)))];
        if (kind >= 18) { // vertical: running down, height and width as the dispatch passes them
            t.font = u'@' + t.font;
            t.x2 = t.x1;
            t.y2 = t.y1 - 10;
        }
        t.s = kStrings[rng.bounded(int(std::size(kStrings)))];
        texts.push_back(std::move(t));
    }
    return texts;
}

// A canvas that keeps nothing: what remains is the renderer's own work.
class NullCanvas final : public Canvas {
public:
    void clear(uint32_t) override {}
    void setStroke(const Stroke& s) override { stroke_ = s; }
    Stroke stroke() const override { return stroke_; }
    void setFillColor(uint32_t c) override { fill_ = c; }
    uint32_t fillColor() const override { return fill_; }
    void setFont(const CanvasFont& f) override { font_ = f; }
    CanvasFont font() const override { return font_; }
    Affine transform() const override { return transform_; }
    void setTransform(const Affine& m) override { transform_ = m; }
    void concatTransform(const Affine& m) override { transform_ = m * transform_; }
    void drawLine(QPointF, QPointF) override {}
    void drawLine(QPointF, QPointF, const Stroke&) override {}
    void drawRect(const QRectF&) override {}
    void drawPolyline(std::span<const QPointF>) override {}
    void fillPolygon(std::span<const QPointF>) override {}
    void fillText(const QRectF&, const QString&) override { ++glyphs; }
    void fillTextRun(const Affine&, std::span<const TextCell> cells) override {
        glyphs += long(cells.size());
    }
    void drawImage(const QImage&, const QRectF&, const QRectF&) override {}
    long glyphs = 0;

private:
    Stroke stroke_;
    uint32_t fill_ = 0;
    CanvasFont font_;
    Affine transform_;
};

// The drawing's state and the view fitting the sheet.
struct FitView {
    JwState st;
    JwViewport vp;
};

FitView FitState() {
    FitView f;
    JwState& st = f.st;
    JwViewport& vp = f.vp;
    st.JwAtt.SetDisplayMode(true);
    vp.ViewWidthPx = kWidthPx;
    vp.ViewHeightPx = kHeightPx;
    // Fit the sheet with a 5 % margin, centred.
    vp.ViewScale = std::min(kWidthPx / (kPaperW * 1.05), kHeightPx / (kPaperH * 1.05));
    const double w = kWidthPx / vp.ViewScale, h = kHeightPx / vp.ViewScale;
    vp.ViewMinX = kPaperW / 2 - w / 2;
    vp.ViewMaxX = kPaperW / 2 + w / 2;
    vp.ViewMinY = kPaperH / 2 - h / 2;
    vp.ViewMaxY = kPaperH / 2 + h / 2;
    return f;
}

// The group scale the texts' variables are filled with.
constexpr double kGroupScale = 100;

int DrawAll(TGraph& g, const std::vector<TextEntity>& texts) {
    TGraphText text(g);
    int drawn = 0;
    for (const TextEntity& t : texts) {
        g.GPenSet(0xFF000000u, 0, 1);
        if (text.GLAText3(t.x1, t.y1, t.x2, t.y2, t.h, t.w, t.sp, t.style, t.font, t.s,
                          kGroupScale) >= 0)
            ++drawn;
    }
    return drawn;
}

void BM_TextRedrawQPainter(benchmark::State& state) {
    const std::vector<TextEntity> texts = MakeTexts();
    const FitView fit = FitState();
    QImage img(kWidthPx, kHeightPx, QImage::Format_ARGB32_Premultiplied);
    int drawn = 0;
    const auto redraw = [&] {
        img.fill(Qt::white);
        QPainterCanvas canvas(&img);
        TGraph g(canvas, fit.st, fit.st.JwAtt, fit.vp);
        drawn = DrawAll(g, texts);
        canvas.end();
    };
    redraw(); // fonts loaded and glyphs rasterized before the clock runs, as for every redraw after
              // the first
    for (auto _ : state) {
        redraw();
        benchmark::ClobberMemory();
    }
    state.counters["texts"] = kTexts;
    state.counters["drawn"] = drawn;
    state.counters["texts/s"] =
        benchmark::Counter(kTexts, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["scale px/mm"] = fit.vp.ViewScale;
}
BENCHMARK(BM_TextRedrawQPainter)->Unit(benchmark::kMillisecond)->MinTime(3);

// The ink of a picture: how far its pixels are from white, summed.
double Ink(const QImage& img) {
    double ink = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            ink += 765 - qRed(row[x]) - qGreen(row[x]) - qBlue(row[x]);
    }
    return ink;
}

void BM_TextFloor(benchmark::State& state) {
    const std::vector<TextEntity> texts = MakeTexts();
    const FitView fit = FitState();
    RecordingCanvas rec;
    {
        TGraph g(rec, fit.st, fit.st.JwAtt, fit.vp);
        DrawAll(g, texts);
    }
    const bench::BareReplay floor(rec.ops());
    QImage img(kWidthPx, kHeightPx, QImage::Format_ARGB32_Premultiplied);
    floor.draw(img); // as the redraw: glyphs rasterized before the clock runs
    for (auto _ : state) {
        img.fill(Qt::white);
        floor.draw(img);
        benchmark::ClobberMemory();
    }
    QImage canvasImg(kWidthPx, kHeightPx, QImage::Format_ARGB32_Premultiplied);
    canvasImg.fill(Qt::white);
    {
        QPainterCanvas canvas(&canvasImg);
        TGraph g(canvas, fit.st, fit.st.JwAtt, fit.vp);
        DrawAll(g, texts);
    }
    state.counters["texts"] = kTexts;
    state.counters["characters"] = double(floor.texts());
    state.counters["ink"] = Ink(img) / Ink(canvasImg);
}
BENCHMARK(BM_TextFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_TextLayoutOnly(benchmark::State& state) {
    const std::vector<TextEntity> texts = MakeTexts();
    const FitView fit = FitState();
    long glyphs = 0;
    for (auto _ : state) {
        NullCanvas canvas;
        TGraph g(canvas, fit.st, fit.st.JwAtt, fit.vp);
        DrawAll(g, texts);
        glyphs = canvas.glyphs;
    }
    state.counters["texts"] = kTexts;
    state.counters["glyphs"] = double(glyphs);
}
BENCHMARK(BM_TextLayoutOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
} // namespace qelt

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts need it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
