#include "util/Geometry.h"

#include "util/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace qelt {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180;

// Squared quantities are snapped to a multiple of 1e-12 so that a tangency computed with
// rounding noise still counts as one touching point rather than zero or two.
double RoundToPico(double v) {
    return std::trunc(v / 1e-12 + 0.5) * 1e-12;
}

// [0, 2π) for a difference of two angles that are themselves in [0, 2π).
double TurnOf(double a) {
    return a < 0 ? a + kTwoPi : a;
}

void BasePointOffset(int kind, double w, double h, double& ox, double& oy) {
    if (kind < 0 || kind > 8) kind = 0;
    ox = w * (kind % 3) / 2;
    oy = h * (kind / 3) / 2;
}

// A damaged file can hold coordinates of any size; such points, and points that are not
// numbers, would blow the extents up, so they are left out.
bool InExtentRange(double x, double y) {
    return std::fabs(x) <= 5e11 && std::fabs(y) <= 5e11;
}

bool IsNumberPair(double x, double y) {
    return !std::isnan(x) && !std::isnan(y);
}

// Each bound is held within ±1e8, which also keeps minimum ≤ maximum when every point lies
// beyond one of the limits.
double ClampExtent(double v) {
    return std::clamp(v, -1e8, 1e8);
}

void GrowExtent(double& minX, double& minY, double& maxX, double& maxY, double px, double py) {
    minX = ClampExtent(std::min(minX, px));
    minY = ClampExtent(std::min(minY, py));
    maxX = ClampExtent(std::max(maxX, px));
    maxY = ClampExtent(std::max(maxY, py));
}

void EllipseAxes(const EllipseParams& e, double& larger, double& smaller) {
    larger = e.r;
    smaller = e.r * e.k;
    if (e.k > 1) std::swap(larger, smaller);
}

// A tilt difference of a multiple of π describes the same ellipse orientation.
bool SameOrientation(double phi1, double phi2) {
    const double diff = std::fabs(phi1 - phi2);
    for (int n = 0; n <= 4; ++n)
        if (std::fabs(diff - n * kPi) <= 1e-14) return true;
    return false;
}

// The candidate list of the ellipse–ellipse search. Each visited candidate adds at most six
// children and only the first kMaxVisited are visited, so the list stays bounded whatever
// the input.
class CrossingSearch {
public:
    CrossingSearch(const EllipseParams& e1, const EllipseParams& e2) : e1_(e1), e2_(e2) {
        candidates_.reserve(kGrowth);
    }

    // Records each local minimum of the gap among the samples centre + j·step,
    // j = first … last, as an open candidate of level lv; returns whether any was found.
    bool scan(double centre, double step, int first, int last, int lv) {
        bool found = false;
        double g0 = gap(centre + first * step);
        double g1 = gap(centre + (first + 1) * step);
        for (int j = first + 2; j <= last; ++j) {
            const double g2 = gap(centre + j * step);
            if (g1 < g0 && g1 < g2) {
                add({true, lv, centre + (j - 1) * step, g1});
                found = true;
            }
            g0 = g1;
            g1 = g2;
        }
        return found;
    }

    void refine() {
        for (size_t i = 0; i < candidates_.size() && i < kMaxVisited; ++i) {
            const TAngleBetween c = candidates_[i]; // a copy: scan() may reallocate
            if (!c.fl || c.Lv >= kMaxLevel) continue;
            const double step = 10 * kDegToRad * std::pow(0.1, c.Lv + 1);
            // A candidate that yields no finer minimum stays open: it may already be the
            // crossing, found exactly.
            if (scan(c.an, step, -6, 6, c.Lv + 1)) candidates_[i].fl = false;
        }
    }

    const std::vector<TAngleBetween>& candidates() const { return candidates_; }

private:
    static constexpr size_t kGrowth = 100;
    static constexpr size_t kMaxVisited = 5001;
    static constexpr int kMaxLevel = 14;

    double gap(double t) const { return EllipseEllipseGap(t, e1_, e2_); }

    void add(const TAngleBetween& c) {
        if (candidates_.size() == candidates_.capacity())
            candidates_.reserve(candidates_.size() + kGrowth);
        candidates_.push_back(c);
    }

    EllipseParams e1_, e2_;
    std::vector<TAngleBetween> candidates_;
};

} // namespace

// --- Angles, rotation, distances ------------------------------------------------------------

void SwapDouble(double& a, double& b) {
    std::swap(a, b);
}

double RotateX(double x, double y, double cx, double cy, double a) {
    return cx + (x - cx) * std::cos(a) - (y - cy) * std::sin(a);
}

double RotateY(double x, double y, double cx, double cy, double a) {
    return cy + (x - cx) * std::sin(a) + (y - cy) * std::cos(a);
}

void RotatePoint(double& xo, double& yo, double x, double y, double cx, double cy, double a) {
    xo = RotateX(x, y, cx, cy, a);
    yo = RotateY(x, y, cx, cy, a);
}

void RotatePointDeg(double& xo, double& yo, double x, double y, double cx, double cy, double aDeg) {
    RotatePoint(xo, yo, x, y, cx, cy, aDeg * kDegToRad);
}

double VectorAngle(double dx, double dy) {
    if (std::fabs(dx) < 1e-14 && std::fabs(dy) < 1e-14) return 0;
    double a = std::atan2(dy, dx);
    if (a < 0) a += kTwoPi;
    // A tiny negative angle rounds up to a full turn, which is outside the range; −0 too.
    return (a >= kTwoPi || a == 0) ? 0.0 : a;
}

double NormalizeDegrees(double a) {
    // fmod rather than repeated ±360: exact, and no long loop for a huge angle.
    double r = std::fmod(a, 360.0);
    if (r < 0) r += 360;
    if (std::fabs(r) <= 1e-10 || std::fabs(r - 360) <= 1e-10) return 0;
    return r;
}

bool AngleInArc(double a, double start, double sweep) {
    auto wrap = [](double v) {
        if (std::fabs(v) <= 1e-12) return 0.0;
        return v < 0 ? v + kTwoPi : v;
    };
    const double s = wrap(sweep < 0 ? start + sweep : start);
    return wrap(a - s) <= std::fabs(sweep) + 1e-12;
}

double PointDistance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

bool SamePoint(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) <= 1e-14 && std::fabs(y2 - y1) <= 1e-14;
}

bool SamePointTol(int k, double x1, double y1, double x2, double y2) {
    // Literal powers of ten: pow(10, -k) is not always the nearest double to 10^-k.
    static constexpr double kTolerance[] = {1,    1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6, 1e-7,
                                            1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14};
    const double tol = (k >= 0 && k <= 14) ? kTolerance[k] : 1e-10;
    return std::fabs(x2 - x1) <= tol && std::fabs(y2 - y1) <= tol;
}

double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py) {
    const double a = VectorAngle(x2 - x1, y2 - y1);
    return std::fabs(RotateY(px, py, x1, y1, -a) - y1);
}

bool FootOnSegment(double x1, double y1, double x2, double y2, double px, double py, double& d) {
    const double a = VectorAngle(x2 - x1, y2 - y1);
    const double u = RotateX(px, py, x1, y1, -a) - x1;
    // The end is turned the same way, so that a point at the end compares equal to it.
    const double length = RotateX(x2, y2, x1, y1, -a) - x1;
    d = RotateY(px, py, x1, y1, -a) - y1;
    return u >= -1e-12 && u <= length + 1e-12;
}

double TriangleArea(double x1, double y1, double x2, double y2, double x3, double y3) {
    return std::fabs(x2 * y1 - x1 * y2 + x3 * y2 - x2 * y3 + x1 * y3 - x3 * y1) / 2;
}

void EllipsePoint(double cx, double cy, double r, double k, double phi, double t, double& x,
                  double& y) {
    const double u = r * std::cos(t);
    const double v = r * k * std::sin(t);
    x = cx + u * std::cos(phi) - v * std::sin(phi);
    y = cy + u * std::sin(phi) + v * std::cos(phi);
}

// --- Text base points -----------------------------------------------------------------------

void MojiStartPoint(int kind, double x, double y, double w, double h, double aDeg, double& sx,
                    double& sy) {
    double ox, oy;
    BasePointOffset(kind, w, h, ox, oy);
    RotatePointDeg(sx, sy, x - ox, y - oy, x, y, aDeg);
}

void MojiBasePointMove(int from, int to, double x, double y, double w, double h, double aDeg,
                       double& xo, double& yo) {
    if (from == to) {
        xo = x;
        yo = y;
        return;
    }
    double sx, sy, ox, oy;
    MojiStartPoint(from, x, y, w, h, aDeg, sx, sy);
    BasePointOffset(to, w, h, ox, oy);
    RotatePointDeg(xo, yo, sx + ox, sy + oy, sx, sy, aDeg);
}

// --- Extents --------------------------------------------------------------------------------

void ExtentStart(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                 double s) {
    if (!InExtentRange(x, y) || !IsNumberPair(x / s, y / s)) return;
    minX = maxX = ClampExtent(x / s);
    minY = maxY = ClampExtent(y / s);
}

void ExtentAdd(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
               double s) {
    if (!InExtentRange(x, y) || !IsNumberPair(x / s, y / s)) return;
    GrowExtent(minX, minY, maxX, maxY, x / s, y / s);
}

void ExtentAddMapped(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                     const AffineMap& m) {
    if (!InExtentRange(x, y)) return;
    double px, py;
    m.apply(x, y, px, py);
    if (IsNumberPair(px, py)) GrowExtent(minX, minY, maxX, maxY, px, py);
}

// --- Intersections and circles --------------------------------------------------------------

int LineLineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4, double& ix, double& iy) {
    ix = iy = 0;
    const bool vertical1 = std::fabs(x2 - x1) <= 1e-10;
    const bool vertical2 = std::fabs(x4 - x3) <= 1e-10;
    if (vertical1 && vertical2) return 0;
    if (!vertical1) {
        const double m1 = (y2 - y1) / (x2 - x1);
        if (vertical2) {
            ix = x3;
            iy = m1 * (x3 - x1) + y1;
        } else {
            const double m2 = (y4 - y3) / (x4 - x3);
            if (std::fabs(m1 - m2) <= 1e-10) return 0;
            ix = (y3 - m2 * x3 - y1 + m1 * x1) / (m1 - m2);
            iy = m1 * ix + y1 - m1 * x1;
        }
    } else {
        const double m2 = (y4 - y3) / (x4 - x3);
        ix = x1;
        iy = m2 * (x1 - x3) + y3;
    }
    double d;
    const bool onBoth =
        FootOnSegment(x1, y1, x2, y2, ix, iy, d) && FootOnSegment(x3, y3, x4, y4, ix, iy, d);
    return onBoth ? 1 : 2;
}

int LineCircleCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                    double& p1x, double& p1y, double& p2x, double& p2y) {
    p1x = p1y = p2x = p2y = 0;
    const double a = VectorAngle(x2 - x1, y2 - y1);
    const double q = RotateY(x1, y1, cx, cy, -a) - cy; // signed distance of the line
    const double m = RoundToPico(r * r - q * q);
    if (!(m >= 0)) return 0;
    const bool tangent = std::fabs(m) <= 1e-12;
    const double o = tangent ? 0 : std::sqrt(r * r - q * q);
    const double c = std::cos(a);
    const double s = std::sin(a);
    p1x = cx + o * c - q * s;
    p1y = cy + o * s + q * c;
    p2x = cx - o * c - q * s;
    p2y = cy - o * s + q * c;
    return tangent ? 1 : 2;
}

int CircleCircleCross(double x1, double y1, double r1, double x2, double y2, double r2, double& p1x,
                      double& p1y, double& p2x, double& p2y) {
    p1x = p1y = p2x = p2y = 0;
    if (std::fabs(x2 - x1) < 1e-12 && std::fabs(y2 - y1) < 1e-12) return 0;
    const double dist = std::hypot(x2 - x1, y2 - y1);
    const double apart = RoundToPico(r1 + r2 - dist);
    const double inside = RoundToPico(std::fabs(r1 - r2) - dist);
    if (!(apart >= 0) || inside > 0) return 0;
    const int count = (apart == 0 || inside == 0) ? 1 : 2;

    // Half chord from the triangle of the two radii and the centre distance (Heron).
    const double s = (r1 + r2 + dist) / 2;
    const double area2 = RoundToPico(s * (s - r1) * (s - r2) * (s - dist));
    const double c = 2 * std::sqrt(std::max(area2, 0.0)) / dist;
    const double ux = (x2 - x1) / dist;
    const double uy = (y2 - y1) / dist;
    const double along = std::sqrt(std::max(r1 * r1 - c * c, 0.0));
    // The chord's foot lies on whichever side of the first centre fits the second circle.
    auto misfit = [&](double fx, double fy) {
        return std::fabs((fx - x2) * (fx - x2) + (fy - y2) * (fy - y2) + c * c - r2 * r2);
    };
    double fx = x1 + along * ux;
    double fy = y1 + along * uy;
    if (misfit(x1 - along * ux, y1 - along * uy) < misfit(fx, fy)) {
        fx = x1 - along * ux;
        fy = y1 - along * uy;
    }
    p1x = fx - c * uy;
    p1y = fy + c * ux;
    p2x = fx + c * uy;
    p2y = fy - c * ux;
    return count;
}

int LineEllipseCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                     double k, double phi, double& p1x, double& p1y, double& p2x, double& p2y) {
    // A flatness of (nearly) 0 would divide by zero below; such an ellipse is treated like a
    // vanishing one.
    if (r < 1e-10 || !(std::fabs(k) >= 1e-10)) {
        p1x = x1;
        p1y = y1;
        p2x = x2;
        p2y = y2;
        return 0;
    }
    // In the ellipse's own frame, with y stretched by 1/k, the ellipse is a circle of radius r.
    auto toCircle = [&](double x, double y, double& u, double& v) {
        RotatePoint(u, v, x - cx, y - cy, 0, 0, -phi);
        v /= k;
    };
    auto fromCircle = [&](double u, double v, double& x, double& y) {
        RotatePoint(x, y, u, v * k, 0, 0, phi);
        x += cx;
        y += cy;
    };
    double u1, v1, u2, v2, q1x, q1y, q2x, q2y;
    toCircle(x1, y1, u1, v1);
    toCircle(x2, y2, u2, v2);
    const int n = LineCircleCross(u1, v1, u2, v2, 0, 0, r, q1x, q1y, q2x, q2y);
    if (n == 0) {
        p1x = p1y = p2x = p2y = 0;
        return 0;
    }
    fromCircle(q1x, q1y, p1x, p1y);
    fromCircle(q2x, q2y, p2x, p2y);
    return n;
}

double EllipseEllipseGap(double t, const EllipseParams& e1, const EllipseParams& e2) {
    double px = e1.cx + e1.r * std::cos(t);
    double py = e1.cy + e1.r * e1.k * std::sin(t);
    if (std::fabs(e1.phi) > 1e-14) RotatePoint(px, py, px, py, e1.cx, e1.cy, e1.phi);
    if (std::fabs(e2.phi) > 1e-14) RotatePoint(px, py, px, py, e2.cx, e2.cy, -e2.phi);
    const double vx = px - e2.cx;
    const double vy = py - e2.cy;
    const double theta = VectorAngle(vx, vy / e2.k);
    return std::hypot(vx - e2.r * std::cos(theta), vy - e2.r * e2.k * std::sin(theta));
}

int EllipseEllipseCross(double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                        double& x4, double& y4, const EllipseParams& e1, const EllipseParams& e2) {
    double* const xs[4] = {&x1, &x2, &x3, &x4};
    double* const ys[4] = {&y1, &y2, &y3, &y4};
    for (int i = 0; i < 4; ++i)
        *xs[i] = *ys[i] = 0;

    double larger1, smaller1, larger2, smaller2;
    EllipseAxes(e1, larger1, smaller1);
    EllipseAxes(e2, larger2, smaller2);
    const double dist = std::hypot(e2.cx - e1.cx, e2.cy - e1.cy);
    if (dist > larger1 + larger2 + 1e-10) return 0;
    if (dist <= 1e-10) {
        const bool circles = std::fabs(e1.k - 1) <= 1e-10 && std::fabs(e2.k - 1) <= 1e-10;
        const bool similar = std::fabs(e1.k - e2.k) <= 1e-10 && SameOrientation(e1.phi, e2.phi);
        if (circles || similar) return 0; // nested or identical
    }
    if ((smaller2 > larger1 && dist < smaller2 - larger1 - 1e-10) ||
        (smaller1 > larger2 && dist < smaller1 - larger2 - 1e-10))
        return 0;

    // The search runs along the ellipse with the larger radius.
    const bool exchange = e2.r > e1.r;
    const EllipseParams& a = exchange ? e2 : e1;
    const EllipseParams& b = exchange ? e1 : e2;

    CrossingSearch search(a, b);
    search.scan(0, 5 * kDegToRad, -1, 72, 0); // −5° … 360°: every angle has two neighbours
    search.refine();

    int n = 0;
    for (const TAngleBetween& c : search.candidates()) {
        if (!c.fl || !(std::fabs(c.de) < 1e-10)) continue;
        double px, py;
        EllipsePoint(a.cx, a.cy, a.r, a.k, a.phi, c.an, px, py);
        bool known = false;
        for (int j = 0; j < n && !known; ++j)
            known = SamePointTol(7, *xs[j], *ys[j], px, py);
        if (known) continue;
        *xs[n] = px;
        *ys[n] = py;
        if (++n == 4) break;
    }
    return n;
}

int CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                      double& cy, double& r, double& a1, double& a2, bool& startIsFirst) {
    cx = cy = r = a1 = a2 = 0;
    startIsFirst = false;
    double offset;
    FootOnSegment(x1, y1, x2, y2, x3, y3, offset);
    if (std::fabs(offset) <= 1e-10) return 0;

    // Circumcentre relative to the first point.
    const double bx = x2 - x1, by = y2 - y1;
    const double qx = x3 - x1, qy = y3 - y1;
    const double den = 2 * (bx * qy - qx * by);
    if (std::fabs(den) <= 1e-10) return 0;
    const double b2 = bx * bx + by * by;
    const double q2 = qx * qx + qy * qy;
    const double ux = (qy * b2 - by * q2) / den;
    const double uy = (bx * q2 - qx * b2) / den;
    const double radius = std::hypot(ux, uy);
    if (!(radius >= 1e-10)) return 0;

    cx = x1 + ux;
    cy = y1 + uy;
    r = radius;
    const double alpha1 = VectorAngle(x1 - cx, y1 - cy);
    const double alpha2 = VectorAngle(x2 - cx, y2 - cy);
    const double alpha3 = VectorAngle(x3 - cx, y3 - cy);
    const double lo = std::min(alpha1, alpha3);
    const double hi = std::max(alpha1, alpha3);
    const bool throughSecond = alpha2 >= lo && alpha2 <= hi;
    a1 = throughSecond ? lo : hi;
    a2 = throughSecond ? hi : lo;
    startIsFirst = a1 == alpha1;
    return 1;
}

void EllipseArcCorners(double cx, double cy, double r, double k, double start, double sweep,
                       double phi, double& sx, double& sy, double& ex, double& ey, double& px,
                       double& py) {
    const double end = start + sweep;
    EllipsePoint(cx, cy, r, k, phi, start, sx, sy);
    EllipsePoint(cx, cy, r, k, phi, end, ex, ey);
    // Tangents in the untilted frame about the centre.
    const double s0x = r * std::cos(start), s0y = r * k * std::sin(start);
    const double e0x = r * std::cos(end), e0y = r * k * std::sin(end);
    const double t1x = -r * std::sin(start), t1y = r * k * std::cos(start);
    const double t2x = r * std::sin(end), t2y = -r * k * std::cos(end);
    double ix, iy;
    if (LineLineCross(s0x, s0y, s0x + t1x, s0y + t1y, e0x, e0y, e0x + t2x, e0y + t2y, ix, iy) == 0)
        ix = iy = 0;
    RotatePoint(px, py, cx + ix, cy + iy, cx, cy, phi);
}

// --- Vectors and polygons -------------------------------------------------------------------

void MakeVec2(T2DPoint& v, double x, double y) {
    v = {x, y};
}

void SubVec2(T2DPoint& v, const T2DPoint& a, const T2DPoint& b) {
    v = {a.x - b.x, a.y - b.y};
}

void ScaleVec2(T2DPoint& v, double s, const T2DPoint& a) {
    v = {s * a.x, s * a.y};
}

void VecFromTo(T2DPoint& v, double x1, double y1, double x2, double y2) {
    v = {x2 - x1, y2 - y1};
}

double VecAngleDeg(const T2DPoint& v) {
    return VectorAngle(v.x, v.y) * 180 / kPi;
}

double VecBetween(const T2DPoint& a, const T2DPoint& b) {
    const double lengths = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
    if (lengths <= 1e-12) return 0;
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0, 1.0));
}

double VecBetweenDeg(const T2DPoint& a, const T2DPoint& b) {
    return VecBetween(a, b) * 180 / kPi;
}

bool TurnsLeft(const T2DPoint& a, const T2DPoint& b) {
    T2DPoint minusA, fromAToB;
    ScaleVec2(minusA, -1, a);
    SubVec2(fromAToB, b, a);
    double x = VecAngleDeg(minusA) - VecAngleDeg(fromAToB);
    if (x < 0) x += 360;
    return x >= 0 && x <= 180;
}

int SegmentPointCode(const T2DPoint& p, const T2DPoint& a, const T2DPoint& b) {
    auto zero = [](double v) { return std::fabs(v) <= 1e-10; };
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double vx = p.x - a.x, vy = p.y - a.y;
    if (zero(dx) && zero(dy)) return 0;
    double lambda;
    bool onLine;
    if (!zero(dx)) {
        lambda = vx / dx;
        onLine = zero(dy) ? zero(vy) : std::fabs(lambda - vy / dy) < 1e-10;
    } else {
        lambda = vy / dy;
        onLine = zero(vx);
    }
    if (!onLine) return 0;
    if (zero(lambda)) return 1;
    if (zero(lambda - 1)) return 3;
    return (lambda > 0 && lambda < 1) ? 2 : 0;
}

bool PointInPolygon(double x, double y, std::span<const TDPoint> pts) {
    const T2DPoint p{x, y};
    auto corner = [&](size_t i) { return T2DPoint{pts[i].X, pts[i].Y}; };
    for (size_t k = 1; k < pts.size(); ++k)
        if (SegmentPointCode(p, corner(k - 1), corner(k)) > 0) return false;

    // Winding angle: ±360° inside (either orientation), 0 outside.
    double sum = 0;
    for (size_t k = 1; k < pts.size(); ++k) {
        T2DPoint q, r;
        SubVec2(q, p, corner(k - 1));
        SubVec2(r, p, corner(k));
        double h = VecBetweenDeg(q, r);
        if (std::fabs(h - 180) <= 1e-10) h = 0;
        sum += TurnsLeft(q, r) ? h : -h;
    }
    return std::fabs(std::fabs(sum) - 360) <= 1e-4;
}

// --- Affine mapping of entities -------------------------------------------------------------

bool AffineMap::hasIdentityLinearPart() const {
    return std::fabs(a11 - 1) <= 1e-14 && std::fabs(a12) <= 1e-14 && std::fabs(a21) <= 1e-14 &&
           std::fabs(a22 - 1) <= 1e-14;
}

void MapTwoPoints(double x1, double y1, double x2, double y2, const AffineMap& m, double& x1o,
                  double& y1o, double& x2o, double& y2o) {
    m.apply(x1, y1, x1o, y1o);
    m.apply(x2, y2, x2o, y2o);
}

MarkerPoint MapTen(const MarkerPoint& p, int penStyle, const AffineMap& m) {
    MarkerPoint o;
    m.apply(p.x, p.y, o.x, o.y);
    if (penStyle != 100) return o; // no marker: rotation 0, scale 1, code 0
    double ax, ay;
    m.apply(p.x + 10, p.y, ax, ay);
    o.rot = p.rot + VectorAngle(ax - o.x, ay - o.y) + (m.a11 < 0 ? kPi : 0);
    o.scale = p.scale;
    o.code = p.code;
    return o;
}

namespace {

// An ellipse's points through an affine map. EllipsePoint and RotatePoint with the sines and
// cosines of the fixed angles taken once: the same arithmetic, so the same results, at a third of
// the cost. Every caller passes d = 1; applying it like MapTwoPoints keeps arcs and lines together
// should that ever change.
class MappedEllipse {
public:
    MappedEllipse(const EllipseArc& a, const AffineMap& m)
        : a_(a), m_(m), cosPhi_(std::cos(a.phi)), sinPhi_(std::sin(a.phi)) {
        m.apply(a.cx, a.cy, cx_, cy_);
    }

    double cx() const { return cx_; }
    double cy() const { return cy_; }
    // The image of the point at parameter t.
    void point(double t, double& x, double& y) const {
        const double u = a_.r * std::cos(t);
        const double v = a_.r * a_.k * std::sin(t);
        m_.apply(a_.cx + u * cosPhi_ - v * sinPhi_, a_.cy + u * sinPhi_ + v * cosPhi_, x, y);
    }
    // How far that image lies from the mapped centre.
    double reach(double t) const {
        double x, y;
        point(t, x, y);
        return std::hypot(x - cx_, y - cy_);
    }

private:
    const EllipseArc& a_;
    const AffineMap& m_;
    const double cosPhi_, sinPhi_;
    double cx_ = 0, cy_ = 0;
};

// A scale or mirror along the axes: it keeps the ellipse's axes on the drawing's axes.
bool KeepsAxes(const AffineMap& m) {
    return std::fabs(std::fabs(m.a11) - std::fabs(m.a22)) <= 1e-14 && std::fabs(m.a12) <= 1e-14 &&
           std::fabs(m.a21) <= 1e-14;
}

// A map that turns and scales evenly, perhaps mirrored, as blocks are mostly inserted: it
// stretches every direction alike.
bool ScalesEvenly(const AffineMap& m) {
    const double a11 = m.a11, a12 = m.a12, a21 = m.a21, a22 = m.a22;
    const double tol = 1e-12 * (std::fabs(a11) + std::fabs(a12) + std::fabs(a21) + std::fabs(a22));
    const bool even = std::fabs(a11 - a22) <= tol && std::fabs(a12 + a21) <= tol;
    const bool mirrored = std::fabs(a11 + a22) <= tol && std::fabs(a12 - a21) <= tol;
    return even || mirrored;
}

// The parameter in [0, π] whose image lies farthest from the mapped centre, an end of the mapped
// major axis: eleven samples, then fifteen passes of 21 samples each around the best so far at a
// tenth of the step. The first best found is kept.
double FarthestParameter(const MappedEllipse& image) {
    double e = 0;
    double best = -HUGE_VAL;
    double from = 0, step = kPi / 10;
    int samples = 11;
    for (int pass = 0; pass < 16; ++pass) {
        for (int i = 0; i < samples; ++i) {
            const double t = from + i * step;
            const double dist = image.reach(t);
            if (dist > best) {
                best = dist;
                e = t;
            }
        }
        from = e - step;
        step /= 10;
        samples = 21;
    }
    return e;
}

// The parameter whose image ends the mapped major axis. Under a scale or mirror along the axes,
// parameter 0 names the mapped axis, whichever it is (a flatness above 1 stays above 1). A map
// that scales evenly keeps the major axis where it was, so the answer is what the search finds
// in exact arithmetic, without the rounding noise that settles its ties: 0, or 90° for an
// ellipse wider across than along (|k| > 1); on a circle every point ties and the first sample,
// 0, is kept. Most block arcs take this way, which spares them the search's hundreds of points.
double AxisParameter(const MappedEllipse& image, const EllipseArc& arc, const AffineMap& m) {
    if (KeepsAxes(m)) return 0;
    if (ScalesEvenly(m)) return std::fabs(arc.k) > 1 ? kPi / 2 : 0;
    return FarthestParameter(image);
}

// Vectors from the mapped centre into the new ellipse's own frame: turned back by its tilt.
class Unturn {
public:
    explicit Unturn(double phi) : cos_(std::cos(-phi)), sin_(std::sin(-phi)) {}
    void apply(double x, double y, double& u, double& v) const { // RotatePoint about the origin
        u = 0.0 + (x - 0.0) * cos_ - (y - 0.0) * sin_;
        v = 0.0 + (x - 0.0) * sin_ + (y - 0.0) * cos_;
    }

private:
    const double cos_, sin_;
};

// The mapped arc's start and sweep: the new parameters of the images of its ends, the lower end
// first, with its middle telling whether the map mirrored it.
void MapArcEnds(const MappedEllipse& image, const Unturn& back, const EllipseArc& arc,
                EllipseArc& o) {
    const double flat = std::max(o.k, 1e-12);
    auto newParameter = [&](double t) {
        double x, y, u, v;
        image.point(t, x, y);
        back.apply(x - o.cx, y - o.cy, u, v);
        return VectorAngle(u, v / flat);
    };
    const double start = arc.start, sweep = arc.sweep;
    double s = newParameter(sweep < 0 ? start + sweep : start);
    double en = newParameter(sweep < 0 ? start : start + sweep);
    const double mid = newParameter(start + sweep / 2);
    // Counter-clockwise from s the middle must come before the end; if not, the map mirrored
    // the arc.
    if (TurnOf(en - s) < TurnOf(mid - s)) std::swap(s, en);
    o.start = s;
    o.sweep = TurnOf(en - s);
}

} // namespace

EllipseArc MapArc(const EllipseArc& arc, bool full, const AffineMap& m) {
    const MappedEllipse image(arc, m);
    EllipseArc o;
    o.cx = image.cx();
    o.cy = image.cy();
    const double e = AxisParameter(image, arc, m);
    double px, py;
    image.point(e, px, py);
    o.r = std::hypot(px - o.cx, py - o.cy);
    o.phi = VectorAngle(px - o.cx, py - o.cy);

    // Flatness from a second mapped point, taken in the new ellipse's own frame.
    const Unturn back(o.phi);
    double qx, qy, f, g;
    image.point(e + kPi / 2, qx, qy);
    back.apply(qx - o.cx, qy - o.cy, f, g);
    o.k = std::fabs(g) / std::max(std::sqrt(std::fabs(o.r * o.r - f * f)), 1e-12);

    if (full) {
        o.start = arc.start;
        o.sweep = arc.sweep;
    } else {
        MapArcEnds(image, back, arc, o);
    }
    return o;
}

MappedMoji MapMoji(const MojiBox& moji, const AffineMap& m) {
    MappedMoji o;
    MojiBox& b = o.box;
    m.apply(moji.x1, moji.y1, b.x1, b.y1);
    m.apply(moji.x2, moji.y2, b.x2, b.y2);
    if (m.hasIdentityLinearPart()) {
        b.sizeX = moji.sizeX / m.d;
        b.sizeY = moji.sizeY / m.d;
        b.spacing = moji.spacing / m.d;
        b.type = moji.type;
    } else {
        // Sizes are the images of vectors along and across the base line. The map already
        // divides by d, so it is not applied a second time.
        const double beta = VectorAngle(moji.x2 - moji.x1, moji.y2 - moji.y1);
        auto imageLength = [&](double length) {
            double px, py;
            m.apply(moji.x1 + length * std::cos(beta), moji.y1 + length * std::sin(beta), px, py);
            return std::hypot(px - b.x1, py - b.y1);
        };
        b.sizeX = imageLength(moji.sizeX);
        b.spacing = imageLength(moji.spacing);
        double hx, hy;
        m.apply(moji.x1 + moji.sizeY * std::cos(beta + kPi / 2),
                moji.y1 + moji.sizeY * std::sin(beta + kPi / 2), hx, hy);
        b.sizeY = PointLineDistance(b.x1, b.y1, b.x2, b.y2, hx, hy);
        // Under a mirror the text would read backwards; start it from the other end.
        if (m.a11 * m.a22 < 0) {
            std::swap(b.x1, b.x2);
            std::swap(b.y1, b.y2);
        }
        // The text-type number fixes a size, which no longer applies.
        b.type = moji.type / 1000 * 1000;
    }
    o.roundedX = std::max(RoundDigits(b.sizeX, 4, 2), 1e-4);
    o.roundedY = std::max(RoundDigits(b.sizeY, 4, 2), 1e-4);
    o.roundedSpacing = RoundDigits(b.spacing, 4, 2);
    return o;
}

MappedMoji MapSunpoMoji(const MojiBox& moji, const QString& text, const AffineMap& m) {
    MappedMoji o = MapMoji(moji, m);
    if (m.hasIdentityLinearPart()) return o;
    // The value text was recomputed for the mapped length, so its width has changed; centre
    // it where the mapped text was.
    MojiBox& b = o.box;
    const double half = AnsiTextWidth(text, o.roundedX, o.roundedSpacing) / 2;
    const double mx = (b.x1 + b.x2) / 2;
    const double my = (b.y1 + b.y2) / 2;
    const double beta = VectorAngle(b.x2 - b.x1, b.y2 - b.y1);
    b.x1 = mx - half * std::cos(beta);
    b.y1 = my - half * std::sin(beta);
    b.x2 = mx + half * std::cos(beta);
    b.y2 = my + half * std::sin(beta);
    return o;
}

} // namespace qelt
