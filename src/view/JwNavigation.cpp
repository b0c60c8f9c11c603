/*
 * Converts screen points to drawing points and applies each view gesture to a JwViewport. Each
 * gesture either sets ViewScale and recentres through CentreOn, or moves the bounds so that pixel
 * size and scale still agree. Screen y grows downward and drawing y upward, so conversions count
 * from ViewMinX and ViewMaxY. The rotation is kept in JwTurn in degrees and turned into radians
 * where it is used.
 */
#include "view/JwNavigation.h"

#include "model/JwData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qelt {
namespace {

constexpr double kMinBox = 0.001;      // mm; a zoom box collapsed to a line or a point
constexpr double kMinExtent = 1e-14;   // mm; a drawing without entities
constexpr double kExtentsMargin = 0.9; // the extents fill 90 % of the view
constexpr double kAngleTolerance = 1e-10;
constexpr double kPi = std::numbers::pi;

// Half the view in drawing units is half its pixels over the scale: 800 px at 4 px/mm spans 100 mm
// on each side of the centre.
void CentreOn(JwViewport& v, double cx, double cy) {
    const double hw = v.ViewWidthPx * 0.5 / v.ViewScale;
    const double hh = v.ViewHeightPx * 0.5 / v.ViewScale;
    v.ViewMinX = cx - hw;
    v.ViewMaxX = cx + hw;
    v.ViewMinY = cy - hh;
    v.ViewMaxY = cy + hh;
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= kAngleTolerance;
}

// Turns radians into the rotation in degrees that undoes them: π/2 gives 270, and 0 gives 360.
double ToDrawAng(double a) {
    return 360 - a * 180 / kPi;
}

} // namespace

TDPoint ScreenToView(const JwViewport& v, double sx, double sy) {
    return {v.ViewMinX + sx / v.ViewScale, v.ViewMaxY - sy / v.ViewScale};
}

TDPoint ScreenToDrawing(const JwViewport& v, const JwTurn& turn, double sx, double sy) {
    TDPoint p = ScreenToView(v, sx, sy);
    const double an = turn.DrawAng * kPi / 180;
    // Near zero the rotation is skipped; otherwise the point is turned back by the turn's angle
    // about its axis.
    if (std::fabs(an) > kAngleTolerance)
        RotatePoint(p.X, p.Y, p.X, p.Y, turn.AxisOx, turn.AxisOy, -an);
    return p;
}

void SetViewSize(JwViewport& v, double widthPx, double heightPx) {
    // The floor of 1 keeps scales fitted from these sizes above zero; fractional pixels are cut.
    v.ViewWidthPx = static_cast<int>(std::clamp(widthPx, 1.0, kMaxViewPx));
    v.ViewHeightPx = static_cast<int>(std::clamp(heightPx, 1.0, kMaxViewPx));
}

void dispMove(JwViewport& v, double x1, double y1) {
    CentreOn(v, x1, y1);
}

void dispZoom(JwViewport& v, double x1, double y1, double x2, double y2) {
    // A degenerate box counts as kMinBox, so the scale stays finite. The smaller ratio fits the
    // whole box: 800×600 px and a 200×100 mm box give min(4, 6) = 4 px/mm.
    const double bw = std::max(std::fabs(x2 - x1), kMinBox);
    const double bh = std::max(std::fabs(y2 - y1), kMinBox);
    v.ViewScale = std::min(v.ViewWidthPx / bw, v.ViewHeightPx / bh);
    CentreOn(v, (x1 + x2) / 2, (y1 + y2) / 2);
}

void dispZoomDown(JwViewport& v, double x1, double y1, double x2, double y2) {
    const double vw = v.ViewMaxX - v.ViewMinX;
    const double vh = v.ViewMaxY - v.ViewMinY;
    // The viewport spans width / scale, so this halves the current scale, for example from 4 px/mm
    // to 2.
    v.ViewScale = std::min(v.ViewWidthPx / (2 * vw), v.ViewHeightPx / (2 * vh));
    CentreOn(v, (x1 + x2) / 2, (y1 + y2) / 2);
}

void dispBai(JwViewport& v, const JwState& s, double px, double py, double bai) {
    const double ew = std::max(std::fabs(s.JwMaxX - s.JwMinX), kMinExtent);
    const double eh = std::max(std::fabs(s.JwMaxY - s.JwMinY), kMinExtent);
    v.ViewScale =
        std::min(v.ViewHeightPx / eh * kExtentsMargin, v.ViewWidthPx / ew * kExtentsMargin) * bai;
    // The offsets are in pixels and are divided by the new scale, so this must follow the
    // assignment above.
    CentreOn(v, (s.JwMinX + s.JwMaxX) / 2 + px / v.ViewScale,
             (s.JwMinY + s.JwMaxY) / 2 + py / v.ViewScale);
}

void dispMouseWheel(JwViewport& v, double mx, double my, double r) {
    const double s = v.ViewScale;
    const double cx = (v.ViewMinX + v.ViewMaxX) / 2;
    const double cy = (v.ViewMinY + v.ViewMaxY) / 2;
    const double px = v.ViewMinX + mx / s;
    const double py = v.ViewMaxY - my / s;
    const double hw = (v.ViewMaxX - v.ViewMinX) / 2 / r;
    const double hh = (v.ViewMaxY - v.ViewMinY) / 2 / r;
    // The centre moves toward the point under the mouse by 1 − 1/r of the gap, which keeps that
    // point on its pixel: r = 2, centre 0 and point 10 give a new centre of 5.
    const double nx = cx + (px - cx) * (1 - 1 / r);
    const double ny = cy + (py - cy) * (1 - 1 / r);
    v.ViewScale = s * r;
    v.ViewMinX = nx - hw;
    v.ViewMaxX = nx + hw;
    v.ViewMinY = ny - hh;
    v.ViewMaxY = ny + hh;
}

void PanBy(JwViewport& v, double dx, double dy) {
    v.ViewMinX += dx;
    v.ViewMaxX += dx;
    v.ViewMinY += dy;
    v.ViewMaxY += dy;
}

void KeepTopLeft(JwViewport& v, double widthPx, double heightPx) {
    SetViewSize(v, widthPx, heightPx);
    // ViewMinX and ViewMaxY stay; the opposite edges follow the new pixel size.
    v.ViewMaxX = v.ViewMinX + v.ViewWidthPx / v.ViewScale;
    v.ViewMinY = v.ViewMaxY - v.ViewHeightPx / v.ViewScale;
}

bool IsClick(const TDPoint& press, const TDPoint& release, double scale) {
    // The tolerance is in drawing units: at 2 px/mm, 3 px is 1.5 mm.
    const double t = kClickPixels / scale;
    return std::fabs(release.X - press.X) <= t && std::fabs(release.Y - press.Y) <= t;
}

ZoomGesture ZoomGestureOf(const TDPoint& press, const TDPoint& release, double scale) {
    const double t = kGesturePixels / scale;
    const double dx = release.X - press.X;
    const double dy = release.Y - press.Y;
    // A drag that is short in either direction recentres, so a nearly horizontal drag never zooms.
    if (std::fabs(dx) <= t || std::fabs(dy) <= t) return ZoomGesture::Recentre;
    // Screen right and down is drawing x up and y down.
    if (dx > 0 && dy < 0) return ZoomGesture::ZoomBox;
    if (dx < 0 && dy > 0) return ZoomGesture::ZoomOut;
    if (dx > 0 && dy > 0) return ZoomGesture::FitExtents;
    return ZoomGesture::FitPaper;
}

std::optional<double> PickedDrawAng(const TJwData& JW, int id) {
    // id indexes the draw-order table, whose entry gives the kind and the index into that kind's
    // array.
    if (id < 0 || id >= JW.EntNoN) return std::nullopt;
    const TEntJwNo& n = JW.EntNo[id];
    if (n.EntType == JwEntKind::Line) {
        const TEntJwwLine& e = JW.EntLine[n.EntNo];
        double a = VectorAngle(e.end_x - e.start_x, e.end_y - e.start_y);
        // A line has no direction: one drawn right to left turns the view as its reverse.
        if (Near(a, 0) || Near(a, kPi) || Near(a, 2 * kPi))
            a = 0;
        else if (a >= kPi)
            a -= kPi;
        // Example: a line pointing down, at 3π/2, folds to π/2 and gives 270.
        return ToDrawAng(a);
    }
    if (n.EntType == JwEntKind::Moji) {
        const TEntJwwMoji& e = JW.EntMoji[n.EntNo];
        double a = VectorAngle(e.end_x - e.start_x, e.end_y - e.start_y);
        // Text keeps its direction, so a base line at π gives a half turn of 180 instead of
        // folding to 0.
        if (Near(a, 0) || Near(a, 2 * kPi)) a = 0;
        return ToDrawAng(a);
    }
    return std::nullopt;
}

double DraggedDrawAng(const JwTurn& turn, const TDPoint& press, const TDPoint& release,
                      double scale) {
    const double t = kGesturePixels / scale;
    // Unlike ZoomGestureOf, only a drag that is short in both directions is ignored.
    if (std::fabs(release.X - press.X) <= t && std::fabs(release.Y - press.Y) <= t) return 0;
    const double from = VectorAngle(press.X - turn.AxisOx, press.Y - turn.AxisOy);
    const double to = VectorAngle(release.X - turn.AxisOx, release.Y - turn.AxisOy);
    // The angle swept about the axis is added to the current turn: 30 plus a quarter sweep gives
    // 120 before normalizing.
    return NormalizeDegrees(turn.DrawAng + (to - from) * 180 / kPi);
}

} // namespace qelt
