// Picking and snapping on the model: which entity lies under a click, which characteristic point
// lies near it, and where two lines or arcs under it cross.
//
// A click is a square of half size t = 20 pixels in drawing units. The walks run on every click
// over the whole draw-order list (a million entries and more), so each entry is first judged by
// what costs least: its size class on screen, its kind, its visibility, a bounding box, and only
// then the exact test. Nothing is allocated except the candidates of a crossing.

#include "model/JwPick.h"
#include "formats/JwwData.h"
#include "model/JwArcSolid.h"
#include "model/JwData.h"
#include "util/Geometry.h"
#include "util/TextUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace qelt {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kEps = 1e-10;
constexpr int kArcSteps = 72; // an arc solid's outline is 73 points, as it is drawn

// The click and its tolerance.
struct Click {
    double x, y, t;
    bool Near(double px, double py) const {
        return std::fabs(x - px) <= t && std::fabs(y - py) <= t;
    }
    // Whether the click lies within margin of the box spanned by the two points.
    bool InBox(double x1, double y1, double x2, double y2, double margin) const {
        return x >= std::min(x1, x2) - margin && x <= std::max(x1, x2) + margin &&
               y >= std::min(y1, y2) - margin && y <= std::max(y1, y2) + margin;
    }
};

// A snap point, when found.
struct Snap {
    bool found = false;
    double x = 0, y = 0;
};

bool TryPoint(const Click& c, double px, double py, Snap& s) {
    if (!c.Near(px, py)) return false;
    s = {true, px, py};
    return true;
}

// The test RemoveBlanks(s).isEmpty() makes, without building the copy.
bool IsBlank(const QString& s) {
    return std::all_of(s.begin(), s.end(),
                       [](QChar ch) { return ch.unicode() <= 0x20 || ch.unicode() == 0x3000; });
}

bool IsImageText(const QString& s) {
    // Most texts differ at the first character; that test alone is inline, and a redraw asks
    // for every text.
    return !s.isEmpty() && s.front() == QChar(kImageTextPrefix[0]) &&
           s.startsWith(QStringView(kImageTextPrefix));
}

bool IsFullSweep(double sweep) {
    return std::fabs(sweep) <= kEps || std::fabs(std::fabs(sweep) - kTwoPi) <= kEps;
}

// --- Hit tests ----------------------------------------------------------------------------

bool HitLine(double x1, double y1, double x2, double y2, const Click& c) {
    // The rectangle around the segment lies within t·√2 of the segment's box.
    if (!c.InBox(x1, y1, x2, y2, c.t * 1.5)) return false;
    const double a = VectorAngle(x2 - x1, y2 - y1);
    double px, py, qx, qy;
    RotatePoint(px, py, c.x, c.y, x1, y1, -a);
    RotatePoint(qx, qy, x2, y2, x1, y1, -a);
    return std::fabs(py - y1) <= c.t && px >= x1 - c.t && px <= qx + c.t;
}

// An ellipse or elliptic arc: centre, radius, flatness, start, sweep and tilt.
struct Arc {
    double cx, cy, r, k, start, sweep, tilt;
    void Point(double t, double& x, double& y) const { EllipsePoint(cx, cy, r, k, tilt, t, x, y); }
};

bool HitEnko(const Arc& e, const Click& c) {
    // The whole outline lies within (r + t)·max(1, k) of the centre.
    const double reach = (std::fabs(e.r) + c.t) * std::max(1.0, std::fabs(e.k));
    if (!c.InBox(e.cx, e.cy, e.cx, e.cy, reach)) return false;
    const double sweep = IsFullSweep(e.sweep) ? kTwoPi : e.sweep;
    double px, py;
    RotatePoint(px, py, c.x, c.y, e.cx, e.cy, -e.tilt);
    py = (py - e.cy) / e.k + e.cy;
    const double d = PointDistance(e.cx, e.cy, px, py);
    return d >= e.r - c.t && d <= e.r + c.t &&
           AngleInArc(VectorAngle(px - e.cx, py - e.cy), e.start, sweep);
}

bool HitTen(double x, double y, const Click& c) {
    return c.Near(x, y);
}

// Width and height of a text's box, false when the text can never be picked (blank, or an image
// without a file).
bool MojiBox(const TEntJwwMoji& m, double& w, double& h) {
    if (IsBlank(m.str)) return false;
    if (IsImageText(m.str)) {
        QStringView file;
        ImageTextBox(m.str, file, w, h);
        return !file.isEmpty();
    }
    if ((m.att.sFlg & kMojiVerticalFlag) != 0) {
        w = TextWidthFull(m.dSizeY, m.dKankaku, m.str);
        h = m.dSizeX;
    } else {
        w = TextWidthMixed(m.dSizeX, m.dKankaku, m.str);
        h = m.dSizeY;
    }
    return true;
}

bool HitMoji(const TEntJwwMoji& m, const Click& c) {
    double w = 0, h = 0;
    if (!MojiBox(m, w, h)) return false;
    // The box, turned about the start point, lies within w + h + 2t of that point.
    const double reach = std::fabs(w) + std::fabs(h) + 2 * c.t;
    if (!c.InBox(m.start_x, m.start_y, m.start_x, m.start_y, reach)) return false;
    const double a = VectorAngle(m.end_x - m.start_x, m.end_y - m.start_y);
    double px, py;
    RotatePoint(px, py, c.x, c.y, m.start_x, m.start_y, -a);
    return px >= m.start_x - c.t && px <= m.start_x + w + c.t && py >= m.start_y - c.t &&
           py <= m.start_y + h + c.t;
}

// Polygons of arc solids, on the stack: at most 73 outer and 73 inner points and a closing one.
struct Polygon {
    std::array<TDPoint, 2 * (kArcSteps + 1) + 1> pts;
    int n = 0;
    void Add(double x, double y) { pts[n++] = {x, y}; }
    // The 73 points of the arc from start over sweep, backwards when reverse.
    void AddArc(const Arc& e, bool reverse = false) {
        for (int i = 0; i <= kArcSteps; ++i) {
            const int j = reverse ? kArcSteps - i : i;
            double x, y;
            e.Point(e.start + e.sweep * j / kArcSteps, x, y);
            Add(x, y);
        }
    }
    bool Contains(const Click& c) const {
        return PointInPolygon(c.x, c.y, std::span<const TDPoint>(pts.data(), n));
    }
};

// The arc of an arc solid (style above 100).
Arc SolidArc(const TEntJwwSolid& s) {
    return {s.start_x, s.start_y, s.end_x, s.end_y, s.DPoint2_y, s.DPoint3_x, s.DPoint2_x};
}

// The inner flatness of a ring; style 106 keeps the ring's width the same all round.
double RingInnerFlatness(const TEntJwwSolid& s) {
    const double k = s.end_y, r = s.end_x, ri = s.DPoint3_y;
    if (s.att.nPenStyle != arcsolid::kRing2) return k;
    const double ki = (r * k - r) / ri + 1;
    return std::isfinite(ki) && ki > kEps ? ki : k;
}

bool HitQuadSolid(const TEntJwwSolid& s, const Click& c) {
    const double x1 = s.start_x, y1 = s.start_y, x2 = s.end_x, y2 = s.end_y;
    const double x3 = s.DPoint2_x, y3 = s.DPoint2_y, x4 = s.DPoint3_x, y4 = s.DPoint3_y;
    if (HitLine(x1, y1, x2, y2, c)) return true;
    if (SamePoint(x2, y2, x3, y3)) return false;
    if (HitLine(x2, y2, x3, y3, c)) return true;
    if (SamePoint(x1, y1, x4, y4) || SamePoint(x3, y3, x4, y4)) {
        const TDPoint tri[] = {{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}};
        return PointInPolygon(c.x, c.y, tri);
    }
    if (HitLine(x3, y3, x4, y4, c)) return true;
    const TDPoint quad[] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}, {x1, y1}};
    return PointInPolygon(c.x, c.y, quad);
}

bool HitArcSolid(const TEntJwwSolid& s, const Click& c) {
    Arc e = SolidArc(s);
    const int code = arcsolid::Code(s.DPoint3_y);
    // A circle outline, disc, sector or segment lies within (r + t)·max(1, k) of its centre; the
    // corner where the end tangents cross may lie far out, and a ring's inner radius is free.
    const bool bounded =
        s.att.nPenStyle == arcsolid::kCircle ||
        (s.att.nPenStyle == arcsolid::kArc &&
         (code == arcsolid::kFull || code == arcsolid::kSector || code == arcsolid::kSegment));
    const double reach = (std::fabs(e.r) + c.t) * std::max(1.0, std::fabs(e.k));
    if (bounded && !c.InBox(e.cx, e.cy, e.cx, e.cy, reach)) return false;

    double sx, sy, ex, ey, px, py;
    EllipseArcCorners(e.cx, e.cy, e.r, e.k, e.start, e.sweep, e.tilt, sx, sy, ex, ey, px, py);
    Polygon poly;
    switch (s.att.nPenStyle) {
    case arcsolid::kCircle:
        if (code != 0) e.sweep = kTwoPi;
        return HitEnko(e, c);
    case arcsolid::kArc:
        if (code == arcsolid::kFull) {
            e.start = 0;
            e.sweep = kTwoPi;
            if (HitEnko(e, c)) return true;
            poly.AddArc(e);
            return poly.Contains(c);
        }
        if (HitEnko(e, c)) return true;
        if (code == arcsolid::kSector) {
            if (HitLine(e.cx, e.cy, sx, sy, c) || HitLine(e.cx, e.cy, ex, ey, c)) return true;
            poly.Add(e.cx, e.cy);
            poly.AddArc(e);
            poly.Add(e.cx, e.cy);
        } else if (code == arcsolid::kSegment) {
            if (HitLine(sx, sy, ex, ey, c)) return true;
            poly.AddArc(e);
            poly.Add(poly.pts[0].X, poly.pts[0].Y);
        } else {
            if (HitLine(sx, sy, px, py, c) || HitLine(ex, ey, px, py, c)) return true;
            poly.Add(px, py);
            poly.AddArc(e);
            poly.Add(px, py);
        }
        return poly.Contains(c);
    case arcsolid::kRing1:
    case arcsolid::kRing2: {
        const Arc inner{e.cx, e.cy, s.DPoint3_y, RingInnerFlatness(s), e.start, e.sweep, e.tilt};
        if (HitEnko(e, c) || HitEnko(inner, c)) return true;
        double isx, isy, iex, iey;
        inner.Point(e.start, isx, isy);
        inner.Point(e.start + e.sweep, iex, iey);
        if (HitLine(sx, sy, isx, isy, c) || HitLine(ex, ey, iex, iey, c)) return true;
        poly.AddArc(e);
        poly.AddArc(inner, true);
        poly.Add(poly.pts[0].X, poly.pts[0].Y);
        return poly.Contains(c);
    }
    default:
        return false;
    }
}

bool HitSolid(const TEntJwwSolid& s, const Click& c) {
    return s.att.nPenStyle <= 100 ? HitQuadSolid(s, c) : HitArcSolid(s, c);
}

// --- Snaps -------------------------------------------------------------------------------

bool SnapLine(double x1, double y1, double x2, double y2, const Click& c, Snap& s) {
    if (!c.InBox(x1, y1, x2, y2, c.t)) return false;
    return TryPoint(c, x1, y1, s) || TryPoint(c, x2, y2, s) ||
           TryPoint(c, (x1 + x2) / 2, (y1 + y2) / 2, s);
}

bool SnapEnko(const Arc& e, const Click& c, Snap& s) {
    const double reach = (std::fabs(e.r) + c.t) * std::max(1.0, std::fabs(e.k));
    if (!c.InBox(e.cx, e.cy, e.cx, e.cy, reach)) return false;
    double x, y;
    if (IsFullSweep(e.sweep)) {
        for (int q = 0; q < 4; ++q) {
            e.Point(q * std::numbers::pi / 2, x, y);
            if (TryPoint(c, x, y, s)) return true;
        }
    } else {
        const double at[] = {e.start, e.start + e.sweep, e.start + e.sweep / 2};
        for (double a : at) {
            e.Point(a, x, y);
            if (TryPoint(c, x, y, s)) return true;
        }
    }
    return TryPoint(c, e.cx, e.cy, s);
}

bool SnapTen(double x, double y, const Click& c, Snap& s) {
    return TryPoint(c, x, y, s);
}

bool SnapMoji(const TEntJwwMoji& m, const Click& c, Snap& s) {
    double w = 0, h = 0;
    if (!MojiBox(m, w, h)) return false;
    const double reach = std::fabs(w) + std::fabs(h) + c.t;
    if (!c.InBox(m.start_x, m.start_y, m.start_x, m.start_y, reach)) return false;
    if (TryPoint(c, m.start_x, m.start_y, s)) return true;
    const double aDeg =
        VectorAngle(m.end_x - m.start_x, m.end_y - m.start_y) * 180 / std::numbers::pi;
    for (int kind = 1; kind <= 8; ++kind) {
        double x, y;
        MojiBasePointMove(0, kind, m.start_x, m.start_y, w, h, aDeg, x, y);
        if (TryPoint(c, x, y, s)) return true;
    }
    return false;
}

bool SnapQuadSolid(const TEntJwwSolid& q, const Click& c, Snap& s) {
    const double x1 = q.start_x, y1 = q.start_y, x2 = q.end_x, y2 = q.end_y;
    const double x3 = q.DPoint2_x, y3 = q.DPoint2_y, x4 = q.DPoint3_x, y4 = q.DPoint3_y;
    if (SnapLine(x1, y1, x2, y2, c, s)) return true;
    double lx = x3, ly = y3;
    if (!SamePoint(x2, y2, x3, y3)) {
        if (SnapLine(x2, y2, x3, y3, c, s)) return true;
        if (!SamePoint(x1, y1, x4, y4) && !SamePoint(x3, y3, x4, y4)) {
            if (SnapLine(x3, y3, x4, y4, c, s)) return true;
            lx = x4;
            ly = y4;
        }
    }
    return SnapLine(lx, ly, x1, y1, c, s);
}

bool SnapArcSolid(const TEntJwwSolid& q, const Click& c, Snap& s) {
    Arc e = SolidArc(q);
    const int code = arcsolid::Code(q.DPoint3_y);
    switch (q.att.nPenStyle) {
    case arcsolid::kArc:
        if (code == arcsolid::kFull) {
            e.start = 0;
            e.sweep = kTwoPi;
            return SnapEnko(e, c, s);
        }
        if (SnapEnko(e, c, s)) return true;
        if (code == arcsolid::kSector) return TryPoint(c, e.cx, e.cy, s);
        if (code == arcsolid::kSegment) return false;
        {
            double sx, sy, ex, ey, px, py;
            EllipseArcCorners(e.cx, e.cy, e.r, e.k, e.start, e.sweep, e.tilt, sx, sy, ex, ey, px,
                              py);
            return TryPoint(c, px, py, s);
        }
    case arcsolid::kRing1:
    case arcsolid::kRing2: {
        const Arc inner{e.cx, e.cy, q.DPoint3_y, RingInnerFlatness(q), e.start, e.sweep, e.tilt};
        return SnapEnko(e, c, s) || SnapEnko(inner, c, s);
    }
    case arcsolid::kCircle:
        if (code != 0) e.sweep = kTwoPi;
        return SnapEnko(e, c, s);
    default:
        return false;
    }
}

bool SnapSolid(const TEntJwwSolid& q, const Click& c, Snap& s) {
    return q.att.nPenStyle <= 100 ? SnapQuadSolid(q, c, s) : SnapArcSolid(q, c, s);
}

// --- Crossings ---------------------------------------------------------------------------

Arc EnkoArc(const TEntJwwEnko& e) {
    return {e.start_x,       e.start_y,     e.dHankei,        e.dHenpeiRitsu,
            e.radKaishiKaku, e.radEnkoKaku, e.radKatamukiKaku};
}

bool IsCircular(double k) {
    return std::fabs(k - 1) <= kEps;
}

// Up to four crossings of two candidates; arcs count as whole circles or ellipses.
struct Crossings {
    std::array<TDPoint, 4> p;
    int n = 0;
};

void LineArcCrossings(const TEntJwwLine& l, const Arc& a, Crossings& out) {
    double x1, y1, x2, y2;
    out.n = IsCircular(a.k) ? LineCircleCross(l.start_x, l.start_y, l.end_x, l.end_y, a.cx, a.cy,
                                              a.r, x1, y1, x2, y2)
                            : LineEllipseCross(l.start_x, l.start_y, l.end_x, l.end_y, a.cx, a.cy,
                                               a.r, a.k, a.tilt, x1, y1, x2, y2);
    out.p[0] = {x1, y1};
    out.p[1] = {x2, y2};
}

void ArcArcCrossings(const Arc& a, const Arc& b, Crossings& out) {
    if (IsCircular(a.k) && IsCircular(b.k)) {
        double x1, y1, x2, y2;
        out.n = CircleCircleCross(a.cx, a.cy, a.r, b.cx, b.cy, b.r, x1, y1, x2, y2);
        out.p[0] = {x1, y1};
        out.p[1] = {x2, y2};
        return;
    }
    const EllipseParams ea{a.cx, a.cy, a.r, a.k, a.tilt}, eb{b.cx, b.cy, b.r, b.k, b.tilt};
    out.n = EllipseEllipseCross(out.p[0].X, out.p[0].Y, out.p[1].X, out.p[1].Y, out.p[2].X,
                                out.p[2].Y, out.p[3].X, out.p[3].Y, ea, eb);
}

// --- The searches ---------------------------------------------------------------------------

// The kinds filter bit of a draw-order entry's kind.
int KindBit(int32_t kind) {
    switch (kind) {
    case JwEntKind::Line:
        return JwPickKinds::Line;
    case JwEntKind::Enko:
        return JwPickKinds::Enko;
    case JwEntKind::Ten:
        return JwPickKinds::Ten;
    case JwEntKind::Moji:
        return JwPickKinds::Moji;
    case JwEntKind::Solid:
        return JwPickKinds::Solid;
    default:
        return 0;
    }
}

Click ClickOf(const JwPickFrame& f, double kx, double ky) {
    return {kx, ky, kPickPixels / f.ViewScale};
}

// A kind asked for, drawn larger than a dot (a point even when tiny), and shown; the first
// such entry in draw order that passes the test.
template <typename Test>
int FirstCandidate(const TJwData& JW, const JwPickFrame& f, int etp, Test&& test) {
    if (!f.att) return -1;
    const int32_t n = std::min<int64_t>(JW.EntNoN, f.edf.size());
    for (int32_t id = 0; id < n; ++id) {
        const TEntJwNo& e = JW.EntNo[id];
        const int edf = f.edf[id];
        if (edf <= 0 || (edf <= 1 && e.EntType != JwEntKind::Ten)) continue;
        if ((KindBit(e.EntType) & etp) == 0) continue;
        if (!JW.EntryVisible(id, *f.att)) continue;
        if (test(e)) return id;
    }
    return -1;
}

} // namespace

int TJwData::SearchEnt(const JwPickFrame& f, int etp, double kx, double ky) const {
    const Click c = ClickOf(f, kx, ky);
    return FirstCandidate(*this, f, etp, [&](const TEntJwNo& n) {
        switch (n.EntType) {
        case JwEntKind::Line: {
            const TEntJwwLine& e = EntLine[n.EntNo];
            return HitLine(e.start_x, e.start_y, e.end_x, e.end_y, c);
        }
        case JwEntKind::Enko:
            return HitEnko(EnkoArc(EntEnko[n.EntNo]), c);
        case JwEntKind::Ten:
            return HitTen(EntTen[n.EntNo].start_x, EntTen[n.EntNo].start_y, c);
        case JwEntKind::Moji:
            return HitMoji(EntMoji[n.EntNo], c);
        case JwEntKind::Solid:
            return HitSolid(EntSolid[n.EntNo], c);
        default:
            return false;
        }
    });
}

int TJwData::SearchTTen(const JwPickFrame& f, int etp, double kx, double ky, double& tx,
                        double& ty) const {
    const Click c = ClickOf(f, kx, ky);
    Snap s;
    const int id = FirstCandidate(*this, f, etp, [&](const TEntJwNo& n) {
        switch (n.EntType) {
        case JwEntKind::Line: {
            const TEntJwwLine& e = EntLine[n.EntNo];
            return SnapLine(e.start_x, e.start_y, e.end_x, e.end_y, c, s);
        }
        case JwEntKind::Enko:
            return SnapEnko(EnkoArc(EntEnko[n.EntNo]), c, s);
        case JwEntKind::Ten:
            return SnapTen(EntTen[n.EntNo].start_x, EntTen[n.EntNo].start_y, c, s);
        case JwEntKind::Moji:
            return SnapMoji(EntMoji[n.EntNo], c, s);
        case JwEntKind::Solid:
            return SnapSolid(EntSolid[n.EntNo], c, s);
        default:
            return false;
        }
    });
    tx = s.x;
    ty = s.y;
    return id;
}

bool TJwData::SearchCTen(const JwPickFrame& f, int etp, double kx, double ky, double& tx,
                         double& ty, int& id1, int& id2) const {
    tx = ty = 0;
    id1 = id2 = -1;
    if (!f.att) return false;
    const Click c = ClickOf(f, kx, ky);
    // Lines and arcs drawn at normal size under the click.
    std::vector<int32_t> cand;
    const int32_t n = std::min<int64_t>(EntNoN, f.edf.size());
    for (int32_t id = 0; id < n; ++id) {
        if (f.edf[id] < 3) continue;
        const TEntJwNo& e = EntNo[id];
        bool hit = false;
        if (e.EntType == JwEntKind::Line && (etp & JwPickKinds::Line)) {
            const TEntJwwLine& l = EntLine[e.EntNo];
            hit = HitLine(l.start_x, l.start_y, l.end_x, l.end_y, c);
        } else if (e.EntType == JwEntKind::Enko && (etp & JwPickKinds::Enko)) {
            hit = HitEnko(EnkoArc(EntEnko[e.EntNo]), c);
        }
        if (!hit || !EntryVisible(id, *f.att)) continue;
        if (cand.size() == cand.capacity()) cand.reserve(cand.size() + 100);
        cand.push_back(id);
    }
    for (size_t i = 0; i < cand.size(); ++i) {
        for (size_t j = i + 1; j < cand.size(); ++j) {
            const TEntJwNo& a = EntNo[cand[i]];
            const TEntJwNo& b = EntNo[cand[j]];
            Crossings x;
            if (a.EntType == JwEntKind::Line && b.EntType == JwEntKind::Line) {
                const TEntJwwLine& p = EntLine[a.EntNo];
                const TEntJwwLine& q = EntLine[b.EntNo];
                double ix, iy;
                if (LineLineCross(p.start_x, p.start_y, p.end_x, p.end_y, q.start_x, q.start_y,
                                  q.end_x, q.end_y, ix, iy) == 1) {
                    x.p[0] = {ix, iy};
                    x.n = 1;
                }
            } else if (a.EntType == JwEntKind::Line) {
                LineArcCrossings(EntLine[a.EntNo], EnkoArc(EntEnko[b.EntNo]), x);
            } else if (b.EntType == JwEntKind::Line) {
                LineArcCrossings(EntLine[b.EntNo], EnkoArc(EntEnko[a.EntNo]), x);
            } else {
                ArcArcCrossings(EnkoArc(EntEnko[a.EntNo]), EnkoArc(EntEnko[b.EntNo]), x);
            }
            if (x.n <= 0) continue;
            int best = 0;
            for (int k = 1; k < x.n; ++k) {
                if (PointDistance(kx, ky, x.p[k].X, x.p[k].Y) <
                    PointDistance(kx, ky, x.p[best].X, x.p[best].Y))
                    best = k;
            }
            tx = x.p[best].X;
            ty = x.p[best].Y;
            id1 = cand[j];
            id2 = cand[i];
            return true;
        }
    }
    return false;
}

} // namespace qelt
