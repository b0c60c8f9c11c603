#include "model/JwView.h"

#include "render/GraText.h"
#include "render/Graph.h"
#include "render/QPainterCanvas.h"
#include "util/Parallel.h"

#include <algorithm>
#include <numbers>
#include <thread>

namespace qelt {
namespace {

constexpr double kPaperMargin = 1.05;
constexpr double kMinViewSize = 0.001; // mm; keeps an empty paper from dividing by zero
constexpr uint32_t kPaperFrameColor = 0xFF0000FF;
constexpr int kDashed = 1;
constexpr double kPaperFrameWidth = 3; // pixels
// Parallel bands: at most this many, and at least this many rows each (below it a thread
// costs more than it saves).
constexpr unsigned kMaxBands = 4;
constexpr int kMinBandRows = 64;
// Below this many entities a frame takes a few milliseconds, less than a band's thread and its
// glyph cache cost (the real drawings, 700 entities on average, drew twice as slowly in bands
// that each had a picture of their own).
constexpr int32_t kMinBandEntities = 20'000;

// A canvas side in whole pixels, cut as the canvas itself is cut, and bounded.
int WholePixels(double px) {
    if (!(px > 0)) return 0;
    return static_cast<int>(std::min(px, kMaxViewPx));
}

} // namespace

void dispZoomPap(const JwState& s, JwViewport& v, double widthPx, double heightPx) {
    const double pw = std::max(kPaperMargin * s.JwPaperW, kMinViewSize);
    const double ph = std::max(kPaperMargin * s.JwPaperH, kMinViewSize);
    v.ViewWidthPx = WholePixels(widthPx);
    v.ViewHeightPx = WholePixels(heightPx);
    v.ViewScale = std::min(widthPx / pw, heightPx / ph);
    v.ViewMinX = s.JwPaperCx - widthPx * 0.5 / v.ViewScale;
    v.ViewMaxX = s.JwPaperCx + widthPx * 0.5 / v.ViewScale;
    v.ViewMinY = s.JwPaperCy - heightPx * 0.5 / v.ViewScale;
    v.ViewMaxY = s.JwPaperCy + heightPx * 0.5 / v.ViewScale;
}

void PaperBox(const JwState& s, double& x1, double& y1, double& x2, double& y2) {
    x1 = s.JwPaperCx - s.JwPaperW / 2;
    y1 = s.JwPaperCy - s.JwPaperH / 2;
    x2 = s.JwPaperCx + s.JwPaperW / 2;
    y2 = s.JwPaperCy + s.JwPaperH / 2;
}

JwFrame DrawFrame(const TJwData& JW, const TgraAttribute& att, const JwViewport& view,
                  Canvas& canvas, ImageCache* images, double drawAngDeg,
                  const std::atomic<bool>* cancel, const PrintOptions& print, bool fullWalk,
                  const JwRows* rows) {
    JwFrame frame;
    frame.view = view;
    frame.DrawAng = drawAngDeg;
    const JwState& s = JW.State();
    // Paper is white, and a print leaves auxiliary entities out whatever the view shows.
    TgraAttribute printAtt;
    if (print.print) {
        printAtt = att;
        printAtt.SetDispHojo(0);
        printAtt.SetBackColor(0);
    }
    const TgraAttribute& drawAtt = print.print ? printAtt : att;
    TGraph g(canvas, s, drawAtt, frame.view, images);
    g.SetPrint(print);
    TGraphText t(g);
    g.GCls(drawAtt.GetBackColor());
    g.AxisOx = s.JwPaperCx;
    g.AxisOy = s.JwPaperCy;
    g.AxisAn = drawAngDeg * std::numbers::pi / 180;
    if (!print.print) {
        g.GPenSet(kPaperFrameColor, kDashed, kPaperFrameWidth);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        PaperBox(s, x1, y1, x2, y2);
        g.GLBox(x1, y1, x2, y2);
    }
    frame.complete = JW.GLDrawALL(g, t, frame.edf, cancel, fullWalk, rows);
    canvas.flush();
    return frame;
}

int FrameBands(const TJwData& JW) {
    if (JW.EntNoN < kMinBandEntities) return 1;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBands));
}

JwFrame DrawFrameBands(const TJwData& JW, const TgraAttribute& att, const JwViewport& view,
                       QImage& image, int bands, ImageCache* images, double drawAngDeg,
                       const std::atomic<bool>* cancel) {
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1;
    bands = std::clamp(bands, 1, std::max(1, image.height() / kMinBandRows));
    // Onto target, clipped to clip when there is one; rows: see DrawFrame.
    const auto drawOn = [&](QImage& target, const JwRows* rows, const QRect* clip) {
        QPainterCanvas canvas(&target);
        if (clip) canvas.clipToDevice(*clip);
        JwFrame frame =
            DrawFrame(JW, att, view, canvas, images, drawAngDeg, cancel, {}, false, rows);
        canvas.end();
        return frame;
    };
    if (bands == 1) return drawOn(image, nullptr, nullptr);

    // Every band paints straight into the picture, through an image of its own over the same
    // pixels, clipped to its rows: the rasteriser steps every line as on one canvas, and no
    // band writes another's rows. A band visits only what can reach its rows.
    const auto top = [&](int b) { return image.height() * b / bands; };
    uchar* const pixels = image.bits(); // unshared before any thread starts
    std::vector<JwFrame> frames(static_cast<size_t>(bands));
    const auto drawBand = [&](int b) {
        QImage part(pixels, image.width(), image.height(), image.bytesPerLine(), image.format());
        part.setDevicePixelRatio(ratio);
        const QRect clip(0, top(b), image.width(), top(b + 1) - top(b));
        const JwRows rows{top(b) / ratio, top(b + 1) / ratio};
        frames[size_t(b)] = drawOn(part, &rows, &clip);
    };
    RunParts(bands, drawBand);

    // Each entry has the device's answer for the whole view from whichever band visited it;
    // one that no band visited lies outside the view.
    JwFrame frame = std::move(frames[0]);
    for (int b = 1; b < bands; ++b) {
        const JwFrame& f = frames[size_t(b)];
        frame.complete = frame.complete && f.complete;
        const size_t n = std::min(frame.edf.size(), f.edf.size());
        for (size_t i = 0; i < n; ++i) {
            if (frame.edf[i] == kDrawOutside) frame.edf[i] = f.edf[i];
        }
    }
    return frame;
}

} // namespace qelt
