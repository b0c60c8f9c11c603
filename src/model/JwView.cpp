#include "model/JwView.h"

#include "render/GraText.h"
#include "render/Graph.h"

#include <algorithm>
#include <numbers>

namespace qelt {
namespace {

constexpr double kPaperMargin = 1.05;
constexpr double kMinViewSize = 0.001; // mm; keeps an empty paper from dividing by zero
constexpr uint32_t kPaperFrameColor = 0xFF0000FF;
constexpr int kDashed = 1;
constexpr double kPaperFrameWidth = 3; // pixels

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
                  const std::atomic<bool>* cancel, const PrintOptions& print, bool fullWalk) {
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
    frame.complete = JW.GLDrawALL(g, t, frame.edf, cancel, fullWalk);
    canvas.flush();
    return frame;
}

} // namespace qelt
