/*
 * Draws the overlays above the drawing in overlay red through a TGraph for the current viewport:
 * the measure prompt, its crosses and a highlighted entity. It also maps the pixels of a picture
 * made for one viewport and turn onto another viewport and turn.
 */
#include "view/JwOverlays.h"

#include "model/JwMeasure.h"
#include "render/GraText.h"
#include "render/Graph.h"

#include <cmath>
#include <numbers>

namespace qelt {
namespace {

constexpr int kSolid = 0;
constexpr double kOverlayPen = 3; // pixels

// Drawing point → logical pixel of a picture of (v, turn), as the drawing device maps it.
QTransform DrawingToPixels(const JwViewport& v, const JwTurn& turn) {
    const double an = turn.DrawAng * std::numbers::pi / 180;
    const double c = std::cos(an), s = std::sin(an);
    // Turn about the axis (counter-clockwise, y up), then to pixels with y down.
    const QTransform turned(c, s, -s, c, turn.AxisOx - c * turn.AxisOx + s * turn.AxisOy,
                            turn.AxisOy - s * turn.AxisOx - c * turn.AxisOy);
    // The translation above keeps the axis fixed under the turn. Here x maps to (x −
    // ViewMinX)·scale and y to (ViewMaxY − y)·scale.
    const QTransform toPixels(v.ViewScale, 0, 0, -v.ViewScale, -v.ViewMinX * v.ViewScale,
                              v.ViewMaxY * v.ViewScale);
    // QTransform applies the left factor first: the turn, then the mapping to pixels.
    return turned * toPixels;
}

void SetTurn(TGraph& g, const JwTurn& turn) {
    g.AxisOx = turn.AxisOx;
    g.AxisOy = turn.AxisOy;
    g.AxisAn = turn.DrawAng * std::numbers::pi / 180;
}

} // namespace

QTransform PictureToScreen(const JwViewport& from, const JwTurn& fromTurn, const JwViewport& to,
                           const JwTurn& toTurn) {
    // Undoing the old picture's mapping and then applying the new one puts each pixel of the old
    // picture where its drawing point now appears.
    return DrawingToPixels(from, fromTurn).inverted() * DrawingToPixels(to, toTurn);
}

void DrawMeasureMarks(Canvas& canvas, const JwState& s, const TgraAttribute& att,
                      const JwViewport& v, const JwTurn& turn, const TJwMeasure& m) {
    TGraph g(canvas, s, att, v);
    TGraphText t(g);
    g.GPenSet(kOverlayRed, kSolid, kOverlayPen);
    if (!m.FuncComm.isEmpty()) {
        // The prompt is drawn before SetTurn, one text height below the viewport's top edge;
        // dividing by the scale keeps that height fixed in pixels.
        const double h = kPromptPixels / v.ViewScale;
        t.GLAText3(v.ViewMinX, v.ViewMaxY - h, v.ViewMaxX, v.ViewMaxY - h, h, h, 0, 0,
                   QStringLiteral("MS Gothic"), m.FuncComm);
    }
    SetTurn(g, turn);
    const double d = kCrossPixels / v.ViewScale;
    // The loop is bounded by both FuncPosN and the vector's size. Each cross is two diagonals
    // whose half-size is kCrossPixels on screen.
    for (int i = 0; i < m.FuncPosN && i < static_cast<int>(m.FuncPos.size()); ++i) {
        const TDPoint p = m.FuncPos[i];
        g.GLLine(p.X - d, p.Y - d, p.X + d, p.Y + d);
        g.GLLine(p.X - d, p.Y + d, p.X + d, p.Y - d);
    }
    canvas.flush();
}

void DrawHighlight(Canvas& canvas, const TJwData& JW, const TgraAttribute& att, const JwViewport& v,
                   const JwTurn& turn, int id) {
    // A negative id draws nothing.
    if (id < 0) return;
    TGraph g(canvas, JW.State(), att, v);
    TGraphText t(g);
    SetTurn(g, turn);
    JW.GLDraw1(g, t, id, kOverlayRed);
    canvas.flush();
}

} // namespace qelt
