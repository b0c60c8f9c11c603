// The area of one arc or solid element, in real square millimetres of the current layer group.

#include "model/JwArcSolid.h"
#include "model/JwData.h"
#include "model/JwFuncText.h"
#include "model/JwMeasure.h"
#include "util/Geometry.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace qelt {

using namespace functext;

namespace {

constexpr double kEps = 1e-10;
constexpr double kPi = std::numbers::pi;

// The heading title and the real area of one shape.
struct Area {
    const char16_t* title;
    double value; // real mm²
};

bool IsCircular(double k) {
    return std::fabs(k - 1) <= kEps;
}

// Triangle of paper points, in real units (each point divided by s).
double RealTriangle(double s, double x1, double y1, double x2, double y2, double x3, double y3) {
    return TriangleArea(x1 / s, y1 / s, x2 / s, y2 / s, x3 / s, y3 / s);
}

std::optional<Area> EnkoArea(const TEntJwwEnko& e, double s) {
    if (!IsCircular(e.dHenpeiRitsu)) return std::nullopt;
    // Dividing r² by s² gives real square units. For example, r = 10 paper mm at s = 0.01 is 1000
    // mm, and a quarter sector is about 785398.16 mm².
    const double r2 = e.dHankei * e.dHankei / (s * s);
    const double sweep = std::fabs(e.radEnkoKaku);
    // Without the full-circle flag, a sweep that is neither zero nor 2π within kEps is a sector.
    // Anything else is measured as the whole circle.
    if (e.bZenEnFlg == 0 && sweep > kEps && std::fabs(sweep - 2 * kPi) > kEps)
        return Area{u"面積計測（扇形）", r2 * sweep / 2};
    return Area{u"面積計測（全円）", r2 * kPi};
}

std::optional<Area> ArcSolidArea(const TEntJwwSolid& q, double s) {
    // The arc solid reuses the point fields: end_x is the radius, end_y the flatness, DPoint2_x
    // the tilt, DPoint2_y the start and DPoint3_x the sweep. DPoint3_y supplies the code and a
    // ring's inner radius.
    const double cx = q.start_x, cy = q.start_y, r = q.end_x, k = q.end_y;
    const double tilt = q.DPoint2_x, start = q.DPoint2_y, theta = q.DPoint3_x;
    const double sweep = std::fabs(theta);
    if (!IsCircular(k)) return std::nullopt;
    const double r2 = r * r / (s * s);
    const int code = arcsolid::Code(q.DPoint3_y);
    const Area full{u"面積計測（全円）", r2 * kPi};
    const Area sector{u"面積計測（扇形）", r2 * sweep / 2};
    switch (q.att.nPenStyle) {
    case arcsolid::kCircle:
        return code == arcsolid::kFull ? full : sector;
    case arcsolid::kArc: {
        if (code == arcsolid::kFull) return full;
        if (code == arcsolid::kSector) return sector;
        // The segment between arc and chord: the sector less the centre's triangle up to half a
        // turn, plus it beyond (r²/2 · (θ − sin θ) covers both).
        if (code == arcsolid::kSegment)
            return Area{u"面積計測（弓形）", r2 / 2 * (sweep - std::sin(sweep))};
        // For the remaining codes the shape lies between the arc and its two end tangents, which
        // meet at corner p. The area is the triangle s–e–p less the segment between the chord and
        // the arc.
        double sx, sy, ex, ey, px, py;
        EllipseArcCorners(cx, cy, r, k, start, theta, tilt, sx, sy, ex, ey, px, py);
        const double corner = RealTriangle(s, sx, sy, ex, ey, px, py);
        const double segment = r2 * sweep / 2 - RealTriangle(s, cx, cy, sx, sy, ex, ey);
        return Area{u"面積計測（円外）", corner - segment};
    }
    case arcsolid::kRing1:
    case arcsolid::kRing2: {
        // A ring is the outer sector less the inner sector of the same sweep.
        const double ri2 = q.DPoint3_y * q.DPoint3_y / (s * s);
        return Area{u"面積計測（円環）", r2 * sweep / 2 - ri2 * sweep / 2};
    }
    default:
        return std::nullopt;
    }
}

std::optional<Area> QuadSolidArea(const TEntJwwSolid& q, double s) {
    const double x1 = q.start_x, y1 = q.start_y, x2 = q.end_x, y2 = q.end_y;
    const double x3 = q.DPoint2_x, y3 = q.DPoint2_y, x4 = q.DPoint3_x, y4 = q.DPoint3_y;
    // When points 2 and 3 coincide, the solid has no area and FuncMess is left empty.
    if (SamePoint(x2, y2, x3, y3)) return std::nullopt;
    const bool triangle = SamePoint(x4, y4, x1, y1) || SamePoint(x4, y4, x3, y3);
    // The quad is split along the 1–3 diagonal. When point 4 meets point 1 or 3, the second
    // triangle is zero.
    const double a =
        RealTriangle(s, x1, y1, x2, y2, x3, y3) + RealTriangle(s, x1, y1, x3, y3, x4, y4);
    return Area{triangle ? u"面積計測（三角形）" : u"面積計測（四角形）", a};
}

} // namespace

int TJwMeasure::MyFuncSub06(const TJwData& JW, int i) {
    // An index outside the list gives no highlight and no text.
    if (i < 0 || i >= JW.EntNoN) return -1;
    const TEntJwNo& n = JW.EntNo[i];
    const double s = Reduction(JW, CurrentGroup(JW));
    std::optional<Area> area;
    if (n.EntType == JwEntKind::Enko) {
        area = EnkoArea(JW.EntEnko[n.EntNo], s);
    } else if (n.EntType == JwEntKind::Solid) {
        const TEntJwwSolid& q = JW.EntSolid[n.EntNo];
        // A pen style above 100 marks an arc solid, whose point fields hold arc data.
        area = q.att.nPenStyle > 100 ? ArcSolidArea(q, s) : QuadSolidArea(q, s);
    } else {
        return -1;
    }
    if (area)
        FuncMess = Heading(JW, QString::fromUtf16(area->title)) + kCrLf +
                   QStringLiteral("　面積:") + F8(area->value) + QStringLiteral(" [mm2]");
    // The entry is highlighted even without an area. FuncMess then stays empty, because step 1210
    // cleared it.
    return i;
}

} // namespace qelt
