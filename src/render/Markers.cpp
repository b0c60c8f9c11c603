// Point entities: the ordinary dot, the temporary point and the marker symbols.

#include "render/Graph.h"
#include "render/JwState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qelt {

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kMinDotPixels = 2.1;

// The point at distance d in direction deg (degrees) of the marker frame.
TDPoint polar(double d, double deg) {
    return {d * std::cos(deg * kDeg), d * std::sin(deg * kDeg)};
}

} // namespace

void TGraph::markerPolygon(double x, double y, double a, std::initializer_list<TDPoint> offsets) {
    GPt.clear();
    for (const TDPoint& o : offsets) {
        GPt.push_back({x + RotateX(o.X, o.Y, 0, 0, a), y + RotateY(o.X, o.Y, 0, 0, a)});
    }
    GPt.push_back(GPt.front());
    GLRotTpd();
}

// Pairs of offsets, one line each; the first line's result when any line shows, else -1.
int TGraph::markerLines(double x, double y, double a, std::initializer_list<TDPoint> ends) {
    int first = kDrawNothing;
    bool any = false;
    bool isFirst = true;
    for (auto it = ends.begin(); it + 1 < ends.end(); it += 2) {
        const TDPoint p = it[0], q = it[1];
        const int r = GLLine(x + RotateX(p.X, p.Y, 0, 0, a), y + RotateY(p.X, p.Y, 0, 0, a),
                             x + RotateX(q.X, q.Y, 0, 0, a), y + RotateY(q.X, q.Y, 0, 0, a));
        if (isFirst) first = r;
        isFirst = false;
        any = any || r >= 0;
    }
    return any ? first : kDrawOutside;
}

// Fills the polygon in GPt after its outline: in the background colour for a hollow shape,
// in the pen colour for a filled one. Returns the outline's result.
int TGraph::hollowOrFilled(bool hollow, int outline) {
    if (hollow) C.setFillColor(A_.GetBackColor());
    GLSolid();
    if (hollow) C.setFillColor(C.stroke().color);
    GPt.clear();
    return outline;
}

int TGraph::GLTenMarker(double x, double y, int kf, int pc, double a, double ba, int lay, int col,
                        int wd, uint32_t dcol) {
    const TgraAttribute& att = A_;
    const double scale = V_.ViewScale;
    if (!(ba >= 1e-10)) return kDrawNothing;
    // Temporary points mark places while drawing; they are never printed.
    if (kf == 1 && print_.print) return kDrawNothing;
    if (kf == 1) {
        GLPenSet(lay, col, 1, 0, dcol);
        return GLEllipse(x, y, 3 / scale, 1, 0);
    }
    const double wid = wd != 0 ? wd * 0.01 : att.GetAttrColwid(col);
    GLPenSet(lay, col, 1, wid, dcol);
    const double u = ba <= 1e-8 ? 1 : ba;
    const double q = 1.25 * u; // the common half size

    auto arrowhead = [&] { markerPolygon(x, y, a, {{0, 0}, {-7.5 * u, q}, {-7.5 * u, -q}}); };
    auto square = [&] { markerPolygon(x, y, a, {{-q, -q}, {q, -q}, {q, q}, {-q, q}}); };
    auto circleThenFill = [&](bool hollow) {
        const int r = GLEllipse(x, y, q, 1, a);
        if (hollow) C.setFillColor(att.GetBackColor());
        GLSolidCircle(x, y, q);
        if (hollow) C.setFillColor(C.stroke().color);
        return r;
    };

    switch (pc) {
    case 0: {
        GLPenSet(0.0);
        if (print_.print) {
            // Jw_cad prints a point as a disc two printer dots in radius, stroked with the
            // colour's pen: its diameter is the pen width plus four dots, whatever radius the
            // colour table gives. The disc is filled to that edge.
            return GLSolidCircle(x, y, wid / 2 + 2 * kPrintDotMm);
        }
        const double r = std::max(att.GetAttrColten(col) + wid / 2, kMinDotPixels / scale);
        return GLSolidCircle(x, y, r);
    }
    case 1:
        arrowhead();
        return hollowOrFilled(true, GLPolyline());
    case 2:
        square();
        return hollowOrFilled(true, GLPolyline());
    case 3:
        return circleThenFill(true);
    case 4:
    case -2:
        return GLEllipse(x, y, q, 1, a);
    case 5:
        square();
        return hollowOrFilled(false, GLPolyline());
    case 6:
        arrowhead();
        return hollowOrFilled(false, GLPolyline());
    case 8: {
        // An S through the point: two quarter circles on either side.
        const double r = std::sqrt(2.0) * q;
        const int r1 = GLEllipseArc(x + RotateX(r, 0, 0, 0, a), y + RotateY(r, 0, 0, 0, a), r, 1, a,
                                    90 * kDeg, 90 * kDeg);
        const int r2 = GLEllipseArc(x + RotateX(-r, 0, 0, 0, a), y + RotateY(-r, 0, 0, 0, a), r, 1,
                                    a, 270 * kDeg, 90 * kDeg);
        return r1 >= 0 || r2 >= 0 ? r1 : kDrawOutside;
    }
    case 9:
        return markerLines(x, y, a, {{0, 0}, {-7.5 * u, q}, {0, 0}, {-7.5 * u, -q}});
    case 10:
        return markerLines(x, y, a, {polar(2.5 * u, 45), polar(2.5 * u, 225)});
    case 11: {
        arrowhead();
        const int r = GLPolyline();
        GPt.clear();
        return r;
    }
    case -1:
        return markerLines(
            x, y, a, {{0, q}, {0, -q}, polar(q, 30), polar(q, 210), polar(q, 150), polar(q, 330)});
    case -3: {
        const double cw = att.GetAttrColwid(col);
        GLPenSet(cw);
        return GLSolidCircle(x, y, std::max(cw * u, kMinDotPixels / scale));
    }
    case -4:
        return markerLines(x, y, a, {{0, q}, {0, -q}, {-q, 0}, {q, 0}});
    case -5:
        return markerLines(
            x, y, a, {{-q, -q}, {q, -q}, {q, -q}, {q, q}, {q, q}, {-q, q}, {-q, q}, {-q, -q}});
    case -6: {
        const TDPoint p1 = polar(5.0 / 3 * u, 90), p2 = polar(5.0 / 3 * u, 210),
                      p3 = polar(5.0 / 3 * u, 330);
        return markerLines(x, y, a, {p1, p2, p2, p3, p3, p1});
    }
    case -7:
        return markerLines(x, y, a, {polar(q, 45), polar(q, 225), polar(q, 135), polar(q, 315)});
    default: // 7 and every unknown code: a filled circle
        return circleThenFill(false);
    }
}

} // namespace qelt
