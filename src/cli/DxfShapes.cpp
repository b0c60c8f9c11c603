/*
 * Builds the geometry the DXF export writes for what DXF has no entity for, as free functions that
 * take the viewer's values in paper millimetres and keep no state between calls. Zig-zags walk
 * their pattern along a polyline, carrying a Phase from one piece to the next. Arcs and arc solids
 * are flattened by EllipseChords, with 72 chords for solids. Markers, text cells and images are
 * turned about their anchor by the cosine and sine of their angle. An empty result means there is
 * nothing to write.
 */
#include "cli/DxfShapes.h"

#include "util/TextUtils.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace qelt::cli {
namespace {

// Lengths at or below this count as zero: a piece this short adds no vertex, and a pattern this
// short is not walked.
constexpr double kEps = 1e-10;
constexpr double kDeg = std::numbers::pi / 180;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A point d from the origin at deg degrees counter-clockwise; markers give their unturned corners
// this way before at() turns them.
TDPoint Polar(double d, double deg) {
    return {d * std::cos(deg * kDeg), d * std::sin(deg * kDeg)};
}

// Where the walk stands in the pattern: element k, of which u is used up.
struct Phase {
    std::size_t k = 0;
    // Length of element k already walked; it is left over when a piece ends inside an element, so
    // the next piece finishes that element first.
    double u = 0;
};

// One piece of a zig-zag: the vertices after `from`, the last one on `to`.
void WalkPiece(const ZigZag& z, TDPoint from, TDPoint to, Phase& ph, Path& out) {
    double v = std::hypot(to.X - from.X, to.Y - from.Y);
    if (v <= kEps) return;
    const double ux = (to.X - from.X) / v, uy = (to.Y - from.Y) / v;
    const double nx = -uy * z.amp, ny = ux * z.amp; // the left side, amplitude long
    TDPoint q = from;
    const std::size_t seg = z.pattern.size();
    // With pattern {2, -2} and a piece 9 long: vertices at 2 (left), 4 (right), 6 (left), 8
    // (right), then at 9 on the line, leaving u = 1 of the first element for the next piece.
    for (;;) {
        const double e = z.pattern[ph.k];
        // The step ends where the element ends or where the piece ends, whichever comes first.
        const double d = std::min(std::fabs(e) - ph.u, v);
        q = {q.X + d * ux, q.Y + d * uy};
        // A step that reaches the piece's end puts its vertex on the line, so every piece ends
        // exactly on `to`; otherwise a positive element puts it amplitude to the left, a negative
        // one to the right and a zero one on the line.
        const double side = v - d <= kEps ? 0 : e > 0 ? 1 : e < 0 ? -1 : 0;
        out.push_back({q.X + side * nx, q.Y + side * ny});
        v -= d;
        if (v <= kEps) {
            ph.u += d;
            return;
        }
        ph.k = (ph.k + 1) % seg;
        ph.u = 0;
    }
}

} // namespace

Path ZigZagVertices(const ZigZag& z, const Path& along, std::size_t maxVertices) {
    double period = 0;
    for (double e : z.pattern)
        period += std::fabs(e);
    // The negated test also rejects a NaN period; with a zero period no step would move and the
    // walk would never end.
    if (along.size() < 2 || !(period > kEps) || !std::isfinite(period) || !std::isfinite(z.amp))
        return {};
    // Every element gives one vertex, and every piece one more for its end.
    double count = double(along.size());
    // The count is estimated before walking, so a pattern too dense for maxVertices is refused
    // without being built: a piece 10 long with pattern {2, -2} counts 10 / 4 × 2 + 1 = 6.
    for (std::size_t i = 1; i < along.size(); ++i) {
        const double len = std::hypot(along[i].X - along[i - 1].X, along[i].Y - along[i - 1].Y);
        count += len / period * double(z.pattern.size()) + 1;
    }
    if (!std::isfinite(count) || count > double(maxVertices)) return {};
    // The start of the line is the first vertex, on the line; each piece adds the rest.
    Path out{along.front()};
    Phase ph;
    for (std::size_t i = 1; i < along.size(); ++i)
        WalkPiece(z, along[i - 1], along[i], ph, out);
    return out;
}

Path EllipseChords(double cx, double cy, double r, double k, double tilt, double start,
                   double sweep, int n) {
    // Each point is (r cos t, r k sin t) turned by tilt, in radians, about the centre; k = 1 gives
    // a circular arc.
    const double ca = std::cos(tilt), sa = std::sin(tilt);
    Path p;
    p.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = start + sweep * i / n;
        const double pu = r * std::cos(t), pv = r * k * std::sin(t);
        p.push_back({cx + pu * ca - pv * sa, cy + pu * sa + pv * ca});
    }
    return p;
}

std::vector<MarkerShape> MarkerShapes(double x, double y, int pc, double a, double ba,
                                      double colourWidth) {
    using K = MarkerShape::Kind;
    // A scale below 1e-10, NaN included, or code 0 gives no shapes; a scale up to 1e-8 is drawn at
    // scale 1.
    if (!(ba >= 1e-10) || pc == 0) return {};
    const double u = ba <= 1e-8 ? 1 : ba;
    const double q = 1.25 * u;
    const double ca = std::cos(a), sa = std::sin(a);
    auto at = [&](TDPoint o) { return TDPoint{x + o.X * ca - o.Y * sa, y + o.X * sa + o.Y * ca}; };
    auto polygon = [&](K kind, std::initializer_list<TDPoint> offsets) {
        MarkerShape s{kind, {}, {}, 0, 0, 0};
        for (const TDPoint& o : offsets)
            s.points.push_back(at(o));
        // Closes the polygon by repeating its first corner.
        s.points.push_back(s.points.front());
        return std::vector<MarkerShape>{s};
    };
    auto lines = [&](std::initializer_list<TDPoint> ends) {
        std::vector<MarkerShape> out;
        // Ends are taken in pairs, one line for each pair.
        for (auto it = ends.begin(); it + 1 < ends.end(); it += 2)
            out.push_back({K::Line, {at(it[0]), at(it[1])}, {}, 0, 0, 0});
        return out;
    };
    auto circle = [&](K kind, double r) {
        return std::vector<MarkerShape>{{kind, {}, {x, y}, r, 0, 0}};
    };
    // The arrow's tip is on the point, with its back 7.5 u behind and its corners q to either
    // side; the square is 2q wide. With ba = 2, u = 2 and q = 2.5, so the square is 5 × 5.
    const std::initializer_list<TDPoint> arrow = {{0, 0}, {-7.5 * u, q}, {-7.5 * u, -q}};
    const std::initializer_list<TDPoint> square = {{-q, -q}, {q, -q}, {q, q}, {-q, q}};
    switch (pc) {
    case 1:
    case 11:
        return polygon(K::Outline, arrow);
    case 2:
    case -5:
        return polygon(K::Outline, square);
    case 3:
    case 4:
    case -2:
        return circle(K::Circle, q);
    case 5:
        return polygon(K::Filled, square);
    case 6:
        return polygon(K::Filled, arrow);
    case 8: {
        // An S through the point: two quarter circles on either side.
        const double r = std::sqrt(2.0) * q;
        // Each arc ends on the point: the first arc's centre is r ahead along the turned axis, and
        // its end angle a + 180° points back from there; the second mirrors it from r behind.
        return {{K::Arc, {}, at({r, 0}), r, a + 90 * kDeg, a + 180 * kDeg},
                {K::Arc, {}, at({-r, 0}), r, a + 270 * kDeg, a + 360 * kDeg}};
    }
    case 9:
        return lines({{0, 0}, {-7.5 * u, q}, {0, 0}, {-7.5 * u, -q}});
    case 10:
        return lines({Polar(2.5 * u, 45), Polar(2.5 * u, 225)});
    case -1:
        return lines({{0, q}, {0, -q}, Polar(q, 30), Polar(q, 210), Polar(q, 150), Polar(q, 330)});
    case -3:
        return circle(K::FilledCircle, colourWidth * u);
    case -4:
        return lines({{0, q}, {0, -q}, {-q, 0}, {q, 0}});
    case -6: {
        const double r = 5.0 / 3 * u;
        // A triangle with one corner straight up, each corner 5/3 u from the point.
        return polygon(K::Outline, {Polar(r, 90), Polar(r, 210), Polar(r, 330)});
    }
    case -7:
        return lines({Polar(q, 45), Polar(q, 225), Polar(q, 135), Polar(q, 315)});
    default: // 7 and every unknown code: a filled circle
        return circle(K::FilledCircle, q);
    }
}

std::vector<Path> ArcSolidPaths(int sty, double cx, double cy, double r, double k, double tilt,
                                double start, double sweep, double extra, bool& outlineOnly) {
    constexpr int kSteps = 72;
    outlineOnly = false;
    // An extra of 100 makes the whole ellipse, whatever start and sweep say.
    const bool whole = std::fabs(extra - 100) < 1e-14;
    auto closed = [](Path p) {
        if (!p.empty()) p.push_back(p.front());
        return p;
    };
    if (sty == 111) {
        outlineOnly = true;
        return {whole ? EllipseChords(cx, cy, r, k, tilt, 0, kTwoPi, kSteps)
                      : EllipseChords(cx, cy, r, k, tilt, start, sweep, kSteps)};
    }
    if (sty == 105 || sty == 106) {
        const double ri = extra;
        // Style 105 flattens the inner edge like the outer one; 106 keeps the band equally wide on
        // both axes: r = 10, k = 0.5 and extra = 8 give ki = 0.375, so the inner half-axes are 8
        // and 3, each 2 less than the outer 10 and 5.
        const double ki = sty == 105 ? k : (r * k - r) / ri + 1;
        Path outer = EllipseChords(cx, cy, r, k, tilt, start, sweep, kSteps);
        // The inner edge runs backwards, from the arc's end to its start, so that appending it to
        // the outer edge gives one boundary around the band.
        Path inner = EllipseChords(cx, cy, ri, ki, tilt, start + sweep, -sweep, kSteps);
        // A whole ring is two boundaries, so the hole stays a hole in every reader.
        if (std::fabs(std::fabs(sweep) - kTwoPi) < 1e-9) return {closed(outer), closed(inner)};
        outer.insert(outer.end(), inner.begin(), inner.end());
        return {closed(outer)};
    }
    if (sty != 101) return {};
    if (whole) return {closed(EllipseChords(cx, cy, r, k, tilt, 0, kTwoPi, kSteps))};
    const Path arc = EllipseChords(cx, cy, r, k, tilt, start, sweep, kSteps);
    // An extra of 5 closes the arc on its chord; 0 makes a sector closed at the centre; any other
    // value takes its corner from EllipseArcCorners.
    if (std::fabs(extra - 5) < 1e-14) return {closed(arc)};
    TDPoint corner{cx, cy}; // a sector
    if (std::fabs(extra) >= 1e-14) {
        double sx = 0, sy = 0, ex = 0, ey = 0;
        EllipseArcCorners(cx, cy, r, k, start, sweep, tilt, sx, sy, ex, ey, corner.X, corner.Y);
    }
    Path p{corner};
    p.insert(p.end(), arc.begin(), arc.end());
    p.push_back(corner);
    return {p};
}

namespace {

// Vertical writing treats these full-width characters apart from the rest.
constexpr QStringView kAlongLine = u"【＜≪〈《（｛〔［「『｜―－‐＝＿￣』」］〕｝）》〉≫＞】";
constexpr QStringView kMirrored = u"。、ー～≠≒";
constexpr QStringView kNearTop = u"．，°′″’”´゛゜";

// A character that leaves no mark: a space, an ideographic space, or a control character held in
// one UTF-16 unit.
bool Blank(QStringView ch) {
    return ch == u" " || ch == u"\u3000" || (ch.size() == 1 && ch[0] < QChar(0x20));
}

} // namespace

std::vector<TextCell> TextCells(double x, double y, double ang, double h, double w, double sp,
                                bool vertical, const QString& s) {
    std::vector<TextCell> cells;
    const double H = std::fabs(h);
    const double c = std::cos(ang), sn = std::sin(ang);
    // The run's direction turned a quarter counter-clockwise, taken by characters stood upright in
    // vertical writing.
    const double g = ang + std::numbers::pi / 2;
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair counts as one character; a high surrogate at the end of the string is
        // taken alone.
        const qsizetype len = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const QStringView ch = QStringView(s).mid(i, len);
        const char32_t code = len == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i].unicode();
        const bool half = IsHalfWidthChar(code);
        // The cell centre's offset from the cell's bottom-left corner uses |w| and |h|, while the
        // advance below keeps the signs of w and sp.
        const double cx = half ? std::fabs(w) / 4 : std::fabs(w) / 2;
        double cy = H / 2;
        double angle = ang;
        bool mirrored = false;
        if (vertical && !half) {
            const bool single = len == 1;
            if (single && kMirrored.contains(ch[0])) {
                mirrored = true;
            } else if (single && kNearTop.contains(ch[0])) {
                angle = g;
                // These marks sit at 0.9 of the cell's height instead of at its middle.
                cy = H / 2 * 1.8;
            } else if (!(single && kAlongLine.contains(ch[0]))) {
                angle = g;
            }
        }
        // A blank character gets no cell but still advances the run.
        if (!Blank(ch))
            cells.push_back({ch.toString(),
                             {x + cx * c - cy * sn, y + cx * sn + cy * c},
                             angle,
                             mirrored,
                             half});
        // With w = 4 and sp = 1, a full-width character moves the next cell 5 along ang and a
        // half-width one 2.5.
        const double advance = half ? (w + sp) / 2 : w + sp;
        x += advance * c;
        y += advance * sn;
        i += len;
    }
    return cells;
}

ImagePlace PlainImagePlace(double x1, double y1, double w, double h, double pw, double ph) {
    // The box's height follows its width and the image's aspect ratio, anchored on the edge at
    // y1: upwards when the box was given upwards, downwards otherwise.
    const double left = std::min(x1, x1 + w), W = std::fabs(w);
    // For example, w = -40 from x1 = 100 with an 800 × 600 image gives left 60, a 40 × 30 box and
    // 0.05 mm per pixel.
    const double H = W * ph / pw;
    const double bottom = h > 0 ? y1 : y1 - H;
    ImagePlace p;
    p.origin = {left, bottom};
    p.u = {W / pw, 0};
    p.v = {0, H / ph};
    p.cropRight = pw;
    p.cropTop = ph;
    return p;
}

ImagePlace CroppedImagePlace(double x1, double y1, double w, double h, double drx, double dry,
                             double drr, double dan, double pw, double ph) {
    // A width ratio at or below 1e-10 takes the whole width, and offsets at or below 1e-10 start
    // at the image's edge.
    if (drr <= 1e-10) drr = 1;
    if (drx <= 1e-10) drx = 0;
    if (dry <= 1e-10) dry = 0;
    const double left = std::min(x1, x1 + w), bottom = std::min(y1, y1 + h);
    const double W = std::fabs(w), H = std::fabs(h);
    // The crop window is drr of the image's width wide, as tall as the box's aspect ratio
    // makes it, and is stretched over the box: one pixel is s millimetres either way.
    const double cropW = pw * drr, cropH = cropW * H / W;
    // pw = 1000, drr = 0.5 and a 50 × 20 box give a window of 500 × 200 pixels at 0.1 mm per
    // pixel.
    const double s = W / cropW;
    const double c = std::cos(dan * kDeg), sn = std::sin(dan * kDeg);
    ImagePlace p;
    p.u = {s * c, s * sn};
    p.v = {-s * sn, s * c};
    p.cropLeft = pw * drx;
    p.cropBottom = ph * dry;
    p.cropRight = p.cropLeft + cropW;
    p.cropTop = p.cropBottom + cropH;
    // The origin is set back by the crop offsets along u and v, so that pixel (cropLeft,
    // cropBottom) lands on the box's lower-left corner and the turn by dan is about that corner.
    p.origin = {left - p.cropLeft * p.u.X - p.cropBottom * p.v.X,
                bottom - p.cropLeft * p.u.Y - p.cropBottom * p.v.Y};
    p.cropped = true;
    return p;
}

} // namespace qelt::cli
