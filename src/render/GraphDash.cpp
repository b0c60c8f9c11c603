// Line types drawn in software: dash patterns and zig-zags along lines and arc chords, with
// the pattern carried on from one segment to the next.

#include "render/Graph.h"
#include "render/JwState.h"

#include <array>
#include <cmath>
#include <limits>

namespace qelt {

namespace {

constexpr double kEps = 1e-10;
// Pattern elements walked per call at most; only absurd amplitudes get near it, since the
// walk skips the whole periods that cannot show.
constexpr long kMaxSteps = 1'000'000;
// Beyond this many periods along one segment a double no longer keeps the pattern's phase.
constexpr double kMaxPeriods = 1e12;

} // namespace

void TGraph::GLSetDT() {
    LastLay = -1;
    LastTyp = -1;
    LastX = 0;
    LastY = 0;
    LastSeg = 0;
    LastLen = 0;
}

bool TGraph::visibleSpan(double x1, double y1, double x2, double y2, double reach, double& from,
                         double& to) const {
    GLRotPt(x1, y1);
    GLRotPt(x2, y2);
    ClipWindow w = ViewWindow();
    w.xmin -= reach;
    w.ymin -= reach;
    w.xmax += reach;
    w.ymax += reach;
    double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (ClipSegment(cx1, cy1, cx2, cy2, w) == 2) return false;
    from = PointDistance(x1, y1, cx1, cy1);
    to = PointDistance(x1, y1, cx2, cy2);
    return true;
}

int TGraph::GLLineDT(int lay, int typ, double x1, double y1, double x2, double y2) {
    const TgraAttribute& att = A_;
    const double scale = V_.ViewScale;
    const int seg = att.GetAttrTypseg(typ);
    if (seg <= 0 || att.GetAttrTyppit(typ) * scale <= DrawMinTen) return GLLine(x1, y1, x2, y2);

    // Whether drawn dashed or solid, a segment outside the window comes to -1 with nothing
    // drawn; deciding that first keeps off-screen segments cheap.
    double rx1 = x1, ry1 = y1, rx2 = x2, ry2 = y2;
    GLRotPt(rx1, ry1);
    GLRotPt(rx2, ry2);
    if (ClipSegment(rx1, ry1, rx2, ry2, ViewWindow()) == 2) return kDrawOutside;

    std::array<double, TjwvLtype::kMaxSeg> pat{};
    att.GetAttrTyppat(typ, pat);
    const double amp = att.GetAttrTypamp(typ);
    const bool zigzag = std::fabs(amp) >= kEps;
    double period = 0;
    double gap = 0;
    for (int j = 0; j < seg; ++j) {
        period += std::fabs(pat[j]);
        if (pat[j] < 0) gap = std::max(gap, -pat[j]);
    }
    if (zigzag) gap = std::fabs(amp);
    if (gap * scale < 0.5) return GLLine(x1, y1, x2, y2);
    // A period taken from the elements themselves: a stale or damaged table must not make the
    // walk below step by nothing.
    if (!std::isfinite(period) || !std::isfinite(amp) || !(period * scale > DrawMinTen)) {
        return GLLine(x1, y1, x2, y2);
    }

    QLineF screen;
    const int code = mapSegment(rx1, ry1, rx2, ry2, screen);
    if (code == kDrawDot) return kDrawDot; // the continuation stays as it was
    double v = PointDistance(x1, y1, x2, y2);
    if (v / period > kMaxPeriods) return GLLine(x1, y1, x2, y2);

    int k = 0;
    double u = 0;
    if (lay == LastLay && typ == LastTyp && std::fabs(LastX - x1) <= kEps &&
        std::fabs(LastY - y1) <= kEps) {
        k = LastSeg;
        u = LastLen;
    }
    if (k < 0 || k >= seg) {
        k = 0;
        u = 0;
    }

    // The unit direction and the zig-zag offsets a quarter turn to either side.
    const double ux = (x2 - x1) / v, uy = (y2 - y1) / v;
    const double leftX = -amp * uy, leftY = amp * ux;

    // Only the stretch that can reach the window is walked piece by piece.
    double from = 0, to = 0;
    const double reach = (zigzag ? std::fabs(amp) : 0) + period * 1e-6;
    if (!visibleSpan(x1, y1, x2, y2, reach, from, to)) from = to = -1;

    double qx = x1, qy = y1; // current point on the line
    double rx = x1, ry = y1; // previous zig-zag vertex
    double travelled = 0;
    long steps = 0;
    for (;;) {
        if (steps > 0) {
            // At an element boundary: whole periods bring the walk back to this element, so
            // those lying wholly before or after the visible stretch are stepped over.
            double skip = 0;
            if (travelled + 2 * period < from) {
                skip = std::floor((from - travelled) / period) - 1;
            } else if (travelled > to && v > 2 * period) {
                skip = std::floor(v / period) - 1;
            }
            if (skip >= 1) {
                const double len = skip * period;
                qx += len * ux;
                qy += len * uy;
                rx += len * ux;
                ry += len * uy;
                travelled += len;
                v -= len;
            }
        }
        if (++steps > kMaxSteps) to = -1;

        const double elem = pat[k];
        double d = std::max(0.0, std::fabs(elem) - u);
        if (d > v) d = v;
        const bool last = v - d <= kEps;
        const double nx = last ? x2 : qx + d * ux;
        const double ny = last ? y2 : qy + d * uy;
        if (zigzag) {
            double vx = nx, vy = ny;
            if (!last && elem > 0) {
                vx += leftX;
                vy += leftY;
            } else if (!last && elem < 0) {
                vx -= leftX;
                vy -= leftY;
            }
            GLLine(rx, ry, vx, vy);
            rx = vx;
            ry = vy;
        } else if (elem >= 0) {
            GLLine(qx, qy, nx, ny); // a zero element becomes a dot
        }
        qx = nx;
        qy = ny;
        travelled += d;
        v -= d;
        if (v <= kEps) {
            u += d;
            break;
        }
        k = (k + 1) % seg;
        u = 0;
    }

    LastLay = lay;
    LastTyp = typ;
    LastX = x2;
    LastY = y2;
    LastSeg = k;
    LastLen = u;
    return code;
}

int TGraph::GLEllipseArcDT(int lay, int typ, double cx, double cy, double r, double h, double a,
                           double sa, double da) {
    const TgraAttribute& att = A_;
    const double scale = V_.ViewScale;
    if (att.GetAttrTypseg(typ) <= 0 || att.GetAttrTyppit(typ) * scale <= DrawMinTen) {
        return GLEllipseArc(cx, cy, r, h, a, sa, da);
    }
    double len = std::fabs(r * da);
    if (h > 1) len *= h;
    const double ls = len * scale;
    if (ls <= DrawMinTen) {
        GLRotPt(cx, cy);
        if (PointOutside(cx, cy, ViewWindow()) != 0) return kDrawOutside;
        dotAt(cx, cy);
        return kDrawDot;
    }
    const int code = SizeCode(ls);
    int n = 72;
    if (ls / 72 < 2) n = std::max(2, static_cast<int>(std::nearbyint(ls / 2)));
    // Every chord would come back outside, leaving the continuation as it was.
    if (ellipseOutside(cx, cy, r, h)) return kDrawOutside;

    const double ca = std::cos(a), sn = std::sin(a);
    auto point = [&](double t, double& x, double& y) {
        const double pu = r * std::cos(t);
        const double pv = r * h * std::sin(t);
        x = cx + pu * ca - pv * sn;
        y = cy + pu * sn + pv * ca;
    };
    const double step = da / n;
    double t = sa;
    double px = 0, py = 0;
    point(t, px, py);
    int outside = 0;
    for (int i = 1; i <= n; ++i) {
        t += step;
        double x = 0, y = 0;
        point(t, x, y);
        if (GLLineDT(lay, typ, px, py, x, y) < 0) ++outside;
        px = x;
        py = y;
    }
    return outside == n ? kDrawOutside : code;
}

} // namespace qelt
