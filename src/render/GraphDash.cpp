// Line types drawn in software: dash patterns and zig-zags along lines and arc chords, with
// the pattern carried on from one segment to the next.

#include "render/Graph.h"
#include "render/JwState.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace qelt {

namespace {

constexpr double kEps = 1e-10;
// Pattern elements walked per call at most; only absurd amplitudes get near it, since the
// walk skips the whole periods that cannot show.
constexpr long kMaxSteps = 1'000'000;
// Beyond this many periods along one segment a double no longer keeps the pattern's phase.
constexpr double kMaxPeriods = 1e12;
// Gaps narrower than this many pixels would not show.
constexpr double kMinGapPixels = 0.5;
// How far beyond the page's left and top edges a print cuts a dashed line, in printer dots.
constexpr double kPrintCutDots = 2;
// A printed dashed arc's chords: at most this angle and about this length on the paper; an arc
// that would need more chords than the last is left to the fitted walk, which uses 72.
constexpr double kPrintChordAngle = 0.2;
constexpr double kPrintChordMm = 5;
constexpr double kMaxPrintChords = 4096;

// A line type's pattern as the walk reads it.
struct DashPattern {
    std::array<double, TjwvLtype::kMaxSeg> pat{};
    int seg = 0;
    double amp = 0; // zig-zag amplitude; 0 for dashes
    bool zigzag = false;
    double period = 0; // the elements' lengths added up
    double gap = 0;    // the widest gap; for a zig-zag its amplitude
};

DashPattern ReadPattern(const TgraAttribute& att, int typ, int seg) {
    DashPattern p;
    p.seg = seg;
    att.GetAttrTyppat(typ, p.pat);
    p.amp = att.GetAttrTypamp(typ);
    p.zigzag = std::fabs(p.amp) >= kEps;
    for (int j = 0; j < seg; ++j) {
        p.period += std::fabs(p.pat[j]);
        if (p.pat[j] < 0) p.gap = std::max(p.gap, -p.pat[j]);
    }
    if (p.zigzag) p.gap = std::fabs(p.amp);
    return p;
}

// Whether the line is drawn solid after all: its gaps would not show, or its period is taken
// from elements that a stale or damaged table leaves empty or not numbers, which would make the
// walk step by nothing.
bool DrawnSolid(const DashPattern& p, double scale, double drawMinTen) {
    if (p.gap * scale < kMinGapPixels) return true;
    return !std::isfinite(p.period) || !std::isfinite(p.amp) || !(p.period * scale > drawMinTen);
}

// Where a walk stands in the pattern: element k, of which u mm are used.
struct DashPhase {
    int k = 0;
    double u = 0;
};

// A segment continues the last one's pattern when it starts where that one ended, on the same
// layer and line type; otherwise the pattern starts afresh.
DashPhase ContinuedPhase(const TGraph& g, int lay, int typ, double x1, double y1, int seg) {
    DashPhase p;
    if (lay == g.LastLay && typ == g.LastTyp && std::fabs(g.LastX - x1) <= kEps &&
        std::fabs(g.LastY - y1) <= kEps) {
        p = {g.LastSeg, g.LastLen};
    }
    if (p.k < 0 || p.k >= seg) p = {};
    return p;
}

// The shortest stretch after which a pattern repeats itself. A 32-dot pattern such as
// 0x99999999 is one dash and gap eight times over, and 0xC3C3C3C3 four times over; a print
// fits that stretch, not the whole 32 dots, to each line. Found from where dashes begin and
// end along one period: the pattern repeats after L when every such change, moved on by L,
// meets a change of the same kind.
double RepeatPeriod(const DashPattern& p) {
    if (p.seg <= 0 || !(p.period > 0)) return p.period;
    struct Change {
        double at;
        bool rising; // a dash (or dot) begins here
    };
    std::array<Change, 2 * TjwvLtype::kMaxSeg> changes{};
    int n = 0;
    double at = 0;
    for (int j = 0; j < p.seg; ++j) {
        const bool dash = p.pat[j] >= 0;
        const bool before = p.pat[(j + p.seg - 1) % p.seg] >= 0;
        if (dash != before) changes[n++] = {at, dash};
        if (p.pat[j] == 0) { // a dot: it begins and ends in one place
            changes[n++] = {at, true};
            changes[n++] = {at, false};
        }
        at += std::fabs(p.pat[j]);
        if (n + 2 > static_cast<int>(changes.size())) return p.period;
    }
    const double eps = p.period * 1e-6;
    const auto meets = [&](double x, bool rising) {
        x = std::fmod(x, p.period);
        for (int k = 0; k < n; ++k) {
            const double d = std::fabs(changes[k].at - x);
            if (changes[k].rising == rising && (d <= eps || p.period - d <= eps)) return true;
        }
        return false;
    };
    for (int m = 32; m >= 2; --m) {
        const double L = p.period / m;
        bool repeats = n > 0;
        for (int k = 0; k < n && repeats; ++k)
            repeats = meets(changes[k].at + L, changes[k].rising);
        if (repeats) return L;
    }
    return p.period;
}

// A print fits the pattern to each line: as many whole repeats as fit at the table's pitch, at
// least one, with every element stretched alike so that they fill the line. The pattern starts
// where its bits start, which for Jw_cad's line types is half a long dash, so a fitted line
// also ends in half a dash.
double FittedScale(double length, double period) {
    const double n = std::max(1.0, std::floor(length / period));
    return length / (n * period);
}

// How much a print stretches the pattern of line type typ on a line (or an arc's chords) of
// this length. The table's dot is the printer's dot rounded to 0.085 or 0.042 mm; a print
// lays the pattern out in the printer's own dots (1/300 or 1/600 inch), and that decides how
// many repeats fit on a long line. SXF line types are in millimetres already.
// RepeatPeriod(p) of line type typ, worked out once per frame: a print asks it of every line.
double CachedRepeat(TGraph::RepeatCache& cache, int typ, const DashPattern& p) {
    if (typ < 0 || typ >= static_cast<int>(cache.size())) return RepeatPeriod(p);
    double& r = cache[static_cast<size_t>(typ)];
    if (!(r > 0)) r = RepeatPeriod(p);
    return r;
}

// What a print multiplies the table's lengths of line type typ by.
double PrintPatternScale(const JwState& s, int typ) {
    if (typ < kSxfTypeFirst && s.JwLtypePrtDot > 0)
        return (s.JwLtypePrtDot > 0.06 ? kPrintDotMm : kPrintDotMm / 2) / s.JwLtypePrtDot;
    return 1;
}

// repeat: RepeatPeriod(p).
double PrintFit(const JwState& s, double repeat, int typ, double length) {
    const double dot = PrintPatternScale(s, typ);
    return dot * FittedScale(length, dot * repeat);
}

// The point at parameter angle t of an ellipse about (cx, cy) with radii r and r·h, turned by
// the angle of cosine ca and sine sn.
struct TurnedEllipse {
    double cx, cy, r, h, ca, sn;
    void operator()(double t, double& x, double& y) const {
        const double pu = r * std::cos(t);
        const double pv = r * h * std::sin(t);
        x = cx + pu * ca - pv * sn;
        y = cy + pu * sn + pv * ca;
    }
};

// Where a walk stands as a length from the pattern's start, and the other way round.
double PatternPosition(const DashPattern& p, DashPhase phase) {
    double pos = phase.u;
    for (int j = 0; j < phase.k && j < p.seg; ++j)
        pos += std::fabs(p.pat[j]);
    return pos;
}

DashPhase PhaseAt(const DashPattern& p, double pos) {
    pos = std::fmod(pos, p.period);
    DashPhase phase;
    while (phase.k < p.seg && pos >= std::fabs(p.pat[phase.k])) {
        pos -= std::fabs(p.pat[phase.k]);
        ++phase.k;
    }
    if (phase.k >= p.seg) return {};
    phase.u = pos;
    return phase;
}

void ScalePattern(DashPattern& p, double s) {
    for (int j = 0; j < p.seg; ++j)
        p.pat[j] *= s;
    p.period *= s;
    p.gap *= s;
}

void KeepPhase(TGraph& g, int lay, int typ, double x2, double y2, DashPhase p) {
    g.LastLay = lay;
    g.LastTyp = typ;
    g.LastX = x2;
    g.LastY = y2;
    g.LastSeg = p.k;
    g.LastLen = p.u;
}

// Walks a segment element by element and draws its dashes (or zig-zag legs) with GLLine, which
// turns, clips and maps each piece. Only the stretch [from, to] along the segment, the part that
// can reach the window, is walked piece by piece; whole periods before and after it are stepped
// over.
class DashWalker {
public:
    DashWalker(TGraph& g, const DashPattern& p, double x1, double y1, double x2, double y2,
               double length, double from, double to)
        : g_(g), p_(p), x2_(x2), y2_(y2), ux_((x2 - x1) / length), uy_((y2 - y1) / length),
          leftX_(-p.amp * uy_), leftY_(p.amp * ux_), from_(from), to_(to), qx_(x1), qy_(y1),
          rx_(x1), ry_(y1), v_(length) {}

    // Walks from `phase` to the segment's end and answers where the pattern stands there.
    DashPhase Walk(DashPhase phase) {
        long steps = 0;
        for (;;) {
            if (steps > 0) skipHidden();
            if (++steps > kMaxSteps) to_ = -1;
            const double elem = p_.pat[phase.k];
            double d = std::max(0.0, std::fabs(elem) - phase.u);
            if (d > v_) d = v_;
            drawPiece(elem, d, v_ - d <= kEps);
            travelled_ += d;
            v_ -= d;
            if (v_ <= kEps) {
                phase.u += d;
                return phase;
            }
            phase.k = (phase.k + 1) % p_.seg;
            phase.u = 0;
        }
    }

private:
    // At an element boundary: whole periods bring the walk back to this element, so those lying
    // wholly before or after the visible stretch are stepped over.
    void skipHidden() {
        const double period = p_.period;
        double skip = 0;
        if (travelled_ + 2 * period < from_) {
            skip = std::floor((from_ - travelled_) / period) - 1;
        } else if (travelled_ > to_ && v_ > 2 * period) {
            skip = std::floor(v_ / period) - 1;
        }
        if (skip < 1) return;
        const double len = skip * period;
        qx_ += len * ux_;
        qy_ += len * uy_;
        rx_ += len * ux_;
        ry_ += len * uy_;
        travelled_ += len;
        v_ -= len;
    }

    // The piece of element `elem` that is d long; the last piece ends on the segment's end.
    void drawPiece(double elem, double d, bool last) {
        const double nx = last ? x2_ : qx_ + d * ux_;
        const double ny = last ? y2_ : qy_ + d * uy_;
        if (p_.zigzag) {
            // Vertices lie a quarter turn to the left of the line for a positive element, to
            // the right for a negative one; the last one is the end point itself.
            double vx = nx, vy = ny;
            if (!last && elem > 0) {
                vx += leftX_;
                vy += leftY_;
            } else if (!last && elem < 0) {
                vx -= leftX_;
                vy -= leftY_;
            }
            g_.GLLine(rx_, ry_, vx, vy);
            rx_ = vx;
            ry_ = vy;
        } else if (elem >= 0) {
            g_.GLLine(qx_, qy_, nx, ny); // a zero element becomes a dot
        }
        qx_ = nx;
        qy_ = ny;
    }

    TGraph& g_;
    const DashPattern& p_;
    const double x2_, y2_;
    const double ux_, uy_;       // unit direction
    const double leftX_, leftY_; // the zig-zag offset to the left
    const double from_;
    double to_;
    double qx_, qy_; // current point on the line
    double rx_, ry_; // previous zig-zag vertex
    double v_;       // length still to walk
    double travelled_ = 0;
};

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
    ClipWindow w = ViewWindow();
    w.xmin -= reach;
    w.ymin -= reach;
    w.xmax += reach;
    w.ymax += reach;
    return spanIn(x1, y1, x2, y2, w, from, to);
}

bool TGraph::spanIn(double x1, double y1, double x2, double y2, const ClipWindow& w, double& from,
                    double& to) const {
    GLRotPt(x1, y1);
    GLRotPt(x2, y2);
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

    DashPattern p = ReadPattern(att, typ, seg);
    if (DrawnSolid(p, scale, DrawMinTen)) return GLLine(x1, y1, x2, y2);

    QLineF screen;
    const int code = mapSegment(rx1, ry1, rx2, ry2, screen);
    if (code == kDrawDot) return kDrawDot; // the continuation stays as it was
    double length = PointDistance(x1, y1, x2, y2);
    if (length / p.period > kMaxPeriods) return GLLine(x1, y1, x2, y2);

    double from = 0, to = 0;
    const double reach = (p.zigzag ? std::fabs(p.amp) : 0) + p.period * 1e-6;
    if (!visibleSpan(x1, y1, x2, y2, reach, from, to)) from = to = -1;
    if (print_.print && !p.zigzag) {
        // Fitted to this line alone, or to the whole arc this chord belongs to.
        const bool arc = arcFit_.scale > 0;
        if (!arc) {
            // Jw_cad's print cuts a line that runs off the page's left or top edge two printer
            // dots beyond it, and fits the pattern to what is left: whole repeats on the
            // printed part, with half dashes at that edge. A line running off the right edge
            // keeps its whole length, and so, for want of a print that shows it, does one
            // running off the bottom.
            ClipWindow w = ViewWindow();
            w.xmin -= kPrintCutDots * kPrintDotMm;
            w.ymax += kPrintCutDots * kPrintDotMm;
            w.xmax = std::numeric_limits<double>::max();
            w.ymin = -std::numeric_limits<double>::max();
            double cut0 = 0, cut1 = 0;
            if (!spanIn(x1, y1, x2, y2, w, cut0, cut1)) return kDrawOutside;
            if (cut0 > 0 || cut1 < length) {
                const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
                x2 = x1 + cut1 * ux;
                y2 = y1 + cut1 * uy;
                x1 += cut0 * ux;
                y1 += cut0 * uy;
                from -= cut0;
                to -= cut0;
                length = cut1 - cut0;
                if (!(length > 0)) return code;
            }
        }
        ScalePattern(p, arc ? arcFit_.scale
                            : PrintFit(S_, CachedRepeat(printRepeat_, typ, p), typ, length));
        DashPhase start;
        if (arc && arcFit_.started) start = {arcFit_.k, arcFit_.u};
        if (!arc) beginPrintedLine(x1, y1, x2, y2);
        DashWalker walker(*this, p, x1, y1, x2, y2, length, from, to);
        const DashPhase end = walker.Walk(start);
        endPrintedLine();
        if (arc) arcFit_ = {arcFit_.scale, true, end.k, end.u};
        return code;
    }
    DashWalker walker(*this, p, x1, y1, x2, y2, length, from, to);
    KeepPhase(*this, lay, typ, x2, y2, walker.Walk(ContinuedPhase(*this, lay, typ, x1, y1, seg)));
    return code;
}

// Jw_cad prints an arc of one of its bit-pattern line types as chords of 0.2 radians, or of
// 5 mm on the paper where those would be longer (the last chord takes what is left), and walks the
// pattern along each chord in printer-dot steps: a step for every dot the chord moves across or up,
// whichever it moves more, as a line drawn dot by dot is counted. The pattern keeps its print
// pitch, unfitted, and carries on from chord to chord, but each chord starts at the next whole bit:
// what a chord's end leaves of a bit is dropped. So the dashes of a printed arc wander a little
// from even spacing, and a dash or gap is cut short where a chord ends inside it.
bool TGraph::printArcDashes(int typ, double cx, double cy, double r, double h, double a, double sa,
                            double da) {
    const TgraAttribute& att = A_;
    const int seg = att.GetAttrTypseg(typ);
    const double bit = att.GetAttrTypbit(typ);
    if (seg <= 0 || !(bit > 0) || !std::isfinite(da) || std::fabs(da) > 2 * std::numbers::pi + 1e-9)
        return false;
    DashPattern p = ReadPattern(att, typ, seg);
    if (p.zigzag || !(p.period > 0) || !std::isfinite(p.period)) return false;
    // From here on the pattern is in printer dots.
    const double toDots = PrintPatternScale(S_, typ) / kPrintDotMm;
    ScalePattern(p, toDots);
    const double bitDots = bit * toDots;

    const double angle =
        std::min(kPrintChordAngle, kPrintChordMm / std::fabs(r * std::max(1.0, h)));
    const double chords = std::ceil(std::fabs(da) / angle - 1e-9);
    if (!(chords <= kMaxPrintChords)) return false;
    const int n = std::max(1, static_cast<int>(chords));
    const double step = da < 0 ? -angle : angle;
    const TurnedEllipse point{cx, cy, r, h, std::cos(a), std::sin(a)};
    // Where a chord end prints, on the canvas.
    const auto printed = [&](double x, double y) {
        const QPointF c = canvasPoint(x, y);
        return printDot(c.x(), c.y());
    };
    double px = 0, py = 0;
    point(sa, px, py);
    QPointF pDot = printed(px, py);
    DashPhase phase;
    for (int i = 1; i <= n; ++i) {
        double x = 0, y = 0;
        point(i == n ? sa + da : sa + step * i, x, y);
        const QPointF dot = printed(x, y);
        const double whole = std::ceil(PatternPosition(p, phase) / bitDots - 1e-6);
        phase = PhaseAt(p, whole * bitDots);
        // A step for every dot the chord moves across or up, whichever is more.
        const double steps =
            std::max(std::fabs(dot.x() - pDot.x()), std::fabs(dot.y() - pDot.y())) / printDotPx();
        const double length = PointDistance(px, py, x, y);
        if (steps > 0 && length > 0 && steps / p.period <= kMaxPeriods) {
            double from = -1, to = -1;
            if (visibleSpan(px, py, x, y, p.period * 1e-6, from, to)) {
                from *= steps / length;
                to *= steps / length;
            }
            DashWalker walker(*this, p, px, py, x, y, steps, from, to);
            phase = walker.Walk(phase);
        }
        px = x;
        py = y;
        pDot = dot;
    }
    return true;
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

    if (print_.print && printArcDashes(typ, cx, cy, r, h, a, sa, da)) return code;
    const TurnedEllipse point{cx, cy, r, h, std::cos(a), std::sin(a)};
    const double step = da / n;
    double t = sa;
    double px = 0, py = 0;
    point(t, px, py);
    if (print_.print) {
        // The pattern is fitted to the arc as drawn: the chords' lengths added up.
        double chords = 0, qx = px, qy = py;
        for (int i = 1; i <= n; ++i) {
            double x = 0, y = 0;
            point(sa + step * i, x, y);
            chords += PointDistance(qx, qy, x, y);
            qx = x;
            qy = y;
        }
        const DashPattern p = ReadPattern(att, typ, att.GetAttrTypseg(typ));
        arcFit_ = {};
        if (p.period > 0 && std::isfinite(chords))
            arcFit_.scale = PrintFit(S_, CachedRepeat(printRepeat_, typ, p), typ, chords);
    }
    int outside = 0;
    for (int i = 1; i <= n; ++i) {
        t += step;
        double x = 0, y = 0;
        point(t, x, y);
        if (GLLineDT(lay, typ, px, py, x, y) < 0) ++outside;
        px = x;
        py = y;
    }
    arcFit_ = {};
    return outside == n ? kDrawOutside : code;
}

} // namespace qelt
