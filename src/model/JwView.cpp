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

} // namespace

void dispZoomPap(JwState& s, double widthPx, double heightPx) {
    const double pw = std::max(kPaperMargin * s.JwPaperW, kMinViewSize);
    const double ph = std::max(kPaperMargin * s.JwPaperH, kMinViewSize);
    s.ViewWidthPx = static_cast<int>(widthPx);
    s.ViewHeightPx = static_cast<int>(heightPx);
    s.ViewScale = std::min(widthPx / pw, heightPx / ph);
    s.ViewMinX = s.JwPaperCx - widthPx * 0.5 / s.ViewScale;
    s.ViewMaxX = s.JwPaperCx + widthPx * 0.5 / s.ViewScale;
    s.ViewMinY = s.JwPaperCy - heightPx * 0.5 / s.ViewScale;
    s.ViewMaxY = s.JwPaperCy + heightPx * 0.5 / s.ViewScale;
}

void PaperBox(const JwState& s, double& x1, double& y1, double& x2, double& y2) {
    x1 = s.JwPaperCx - s.JwPaperW / 2;
    y1 = s.JwPaperCy - s.JwPaperH / 2;
    x2 = s.JwPaperCx + s.JwPaperW / 2;
    y2 = s.JwPaperCy + s.JwPaperH / 2;
}

void DrawView(TJwData& JW, TGraph& g, TGraphText& t, double drawAngDeg) {
    JwState& s = JW.State();
    g.GCls(s.JwAtt.GetBackColor());
    g.AxisOx = s.JwPaperCx;
    g.AxisOy = s.JwPaperCy;
    g.AxisAn = drawAngDeg * std::numbers::pi / 180;
    g.GPenSet(kPaperFrameColor, kDashed, kPaperFrameWidth);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PaperBox(s, x1, y1, x2, y2);
    g.GLBox(x1, y1, x2, y2);
    JW.GLDrawALL(g, t);
    g.canvas().flush();
}

} // namespace qelt
