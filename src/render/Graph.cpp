#include "render/Graph.h"

#include "render/ImageCache.h"
#include "render/JwState.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace qelt {

namespace {

constexpr double kMaxPenPixels = 400;
constexpr uint32_t kPrintBlack = 0xFF000000;
// A point worked out to lie on a printer dot may come out a hair before it; in dots.
constexpr double kDotEps = 1e-9;

DashStyle dashOf(int typ) {
    switch (typ) {
    case 1:
        return DashStyle::Dash;
    case 2:
        return DashStyle::Dot;
    case 3:
        return DashStyle::DashDot;
    case 4:
        return DashStyle::DashDotDot;
    default:
        return DashStyle::Solid;
    }
}

} // namespace

TGraph::TGraph(Canvas& canvas, const JwState& doc, const TgraAttribute& att, const JwViewport& view,
               ImageCache* images)
    : C(canvas), S_(doc), A_(att), V_(view), images_(images) {
    if (images_ == nullptr) {
        ownImages_ = std::make_unique<ImageCache>();
        images_ = ownImages_.get();
    }
    GPt.reserve(160);
    GPoly.reserve(160);
}

TGraph::~TGraph() = default;

void TGraph::GCls(uint32_t col) {
    C.clear(col);
}

void TGraph::GPenSet(uint32_t col, int typ, double wid) {
    setPen(col, dashOf(typ), wid);
}

void TGraph::setPen(uint32_t col, DashStyle dash, double thickness) {
    // Jw_cad's default print is black, whatever the colour table says.
    if (print_.print && !print_.color && !keepColours_) col = kPrintBlack;
    C.setStroke({col, thickness, dash});
    C.setFillColor(col);
    dot_.color = col;
}

// A printer puts every point on its grid of dots, counted from the page's top-left corner.
// Jw_cad's print finds a point's dot from its offset from the page's centre: the centre's dot
// plus the offset in dots, cut toward the centre. It counts its dots per millimetre as the
// page's whole dots across over its whole millimetres across, on both axes: 4962 / 420 on A3,
// 0.03 % more than 300 dpi, and 7016 / 594 on A2.
QPointF TGraph::printDot(double x, double y) const {
    const double d = printDotPx();
    if (!print_.print || !(d > 0)) return {x, y};
    const double w = V_.ViewWidthPx / d, h = V_.ViewHeightPx / d;
    const double cols = std::floor(w), rows = std::floor(h);
    const double mm = std::round(w * kPrintDotMm);
    const double k = mm > 0 ? cols * kPrintDotMm / mm : 1;
    const double X = std::floor(cols / 2) + std::trunc(k * (x / d - w / 2));
    const double Y = std::floor(rows / 2) + std::trunc(k * (y / d - h / 2));
    return {X * d, Y * d};
}

QPointF TGraph::canvasPoint(double x, double y) const {
    GLRotPt(x, y);
    QPointF p;
    GLTransPt(x, y, p.rx(), p.ry());
    return p;
}

void TGraph::beginPrintedLine(double x1, double y1, double x2, double y2) {
    PrintedLine& l = printedLine_;
    l.from = canvasPoint(x1, y1);
    l.to = canvasPoint(x2, y2);
    l.dotFrom = printDot(l.from.x(), l.from.y());
    l.dotTo = printDot(l.to.x(), l.to.y());
    l.on = true;
}

// A point of a printed dashed line lies between the dots the line's ends print on, as far
// along as it lies between the ends, and falls to the dot it lies in.
QPointF TGraph::printDotOnLine(double x, double y) const {
    const PrintedLine& l = printedLine_;
    const QPointF v = l.to - l.from;
    const double len2 = QPointF::dotProduct(v, v);
    const double t = len2 > 0 ? QPointF::dotProduct(QPointF(x, y) - l.from, v) / len2 : 0;
    const QPointF p = l.dotFrom + t * (l.dotTo - l.dotFrom);
    const double d = printDotPx();
    return {std::floor(p.x() / d + kDotEps) * d, std::floor(p.y() / d + kDotEps) * d};
}

void TGraph::GLine(double x1, double y1, double x2, double y2) {
    if (printedLine_.on)
        C.drawLine(printDotOnLine(x1, y1), printDotOnLine(x2, y2));
    else
        C.drawLine(printDot(x1, y1), printDot(x2, y2));
}

void TGraph::GTen(double x, double y) {
    if (print_.print) {
        // A printer prints a dot as one of its own dots stroked with the pen, on its grid.
        const QPointF p = printDot(x, y);
        const Stroke pen{dot_.color, C.stroke().thickness, DashStyle::Solid};
        C.drawLine(p, {p.x() + printDotPx(), p.y()}, pen);
        return;
    }
    C.drawLine({x, y}, {x + 1, y}, dot_);
}

void TGraph::GBox(double x1, double y1, double x2, double y2) {
    const bool thinX = std::fabs(x1 - x2) <= 2;
    const bool thinY = std::fabs(y1 - y2) <= 2;
    if (thinX && thinY) {
        GTen(x1, y1);
    } else if (thinX) {
        GLine(x1, y1, x1, y2);
    } else if (thinY) {
        GLine(x1, y1, x2, y1);
    } else {
        C.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }
}

void TGraph::GPolyline() {
    if (print_.print) {
        for (QPointF& p : GPoly)
            p = printDot(p.x(), p.y());
    }
    if (GPoly.size() >= 2) C.drawPolyline(GPoly);
}

void TGraph::GSolid() {
    if (GPoly.size() >= 3) C.fillPolygon(GPoly);
}

// --- Drawing to screen ----------------------------------------------------------------------

void TGraph::rotate(double& x, double& y) const {
    // The same arithmetic as RotatePoint, with the sine and cosine taken once per angle.
    if (AxisAn != rotAn_) {
        rotAn_ = AxisAn;
        rotCos_ = std::cos(AxisAn);
        rotSin_ = std::sin(AxisAn);
    }
    const double dx = x - AxisOx;
    const double dy = y - AxisOy;
    x = AxisOx + dx * rotCos_ - dy * rotSin_;
    y = AxisOy + dx * rotSin_ + dy * rotCos_;
}

void TGraph::GLRotTpd() {
    if (!IsRotated()) return;
    for (TDPoint& p : GPt)
        rotate(p.X, p.Y);
}

void TGraph::dotAt(double x, double y) {
    double sx = 0, sy = 0;
    GLTransPt(x, y, sx, sy);
    GTen(sx, sy);
}

// --- Pens -----------------------------------------------------------------------------------

int TGraph::PenThickness(double wid) const {
    if (!A_.GetDisplayMode()) return 1;
    double px = wid * V_.ViewScale;
    if (!(px >= 1)) px = 1; // also a width that is not a number
    if (px > kMaxPenPixels) px = kMaxPenPixels;
    return static_cast<int>(std::nearbyint(px)); // default rounding: half to even
}

uint32_t TGraph::layerColor(int lay, int col) const {
    const TgraAttribute& att = A_;
    if (lay < 0 || lay >= TgraAttribute::jwvLayN) lay = 0;
    const int groupState = att.GetAttrGLayerState(lay / 16);
    if (groupState == kLayHidden) return att.GetBackColor();
    if (groupState == kLayReference) return att.GetGrayColor();
    const int layerState = att.GetAttrLayerState(lay);
    if (layerState == kLayHidden) return att.GetBackColor();
    if (layerState == kLayReference) return att.GetGrayColor();
    return att.GetAttrColcol(col);
}

void TGraph::GLPenSet(int lay, int col, int /*typ*/, double wid) {
    setPen(layerColor(lay, col), DashStyle::Solid, PenThickness(wid));
}

void TGraph::GLPenSet(int lay, int col, int typ, double wid, uint32_t dcol) {
    GLPenSet(lay, col, typ, wid);
    if (dcol == 0) return;
    Stroke s = C.stroke();
    s.color = dcol;
    C.setStroke(s);
    C.setFillColor(dcol);
}

void TGraph::GLPenSet(double wid) {
    Stroke s = C.stroke();
    s.thickness = PenThickness(wid);
    C.setStroke(s);
}

// --- Lines, boxes, polylines ----------------------------------------------------------------

int TGraph::mapSegment(double x1, double y1, double x2, double y2, QLineF& screen) {
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    GLTransPt(x1, y1, sx1, sy1);
    GLTransPt(x2, y2, sx2, sy2);
    const double size = std::fabs(sx2 - sx1) + std::fabs(sy2 - sy1);
    if (size <= DrawMinTen) {
        GTen(sx1, sy1);
        return kDrawDot;
    }
    screen.setLine(sx1, sy1, sx2, sy2);
    return SizeCode(size);
}

int TGraph::GLLine(double x1, double y1, double x2, double y2) {
    GLRotPt(x1, y1);
    GLRotPt(x2, y2);
    if (ClipSegment(x1, y1, x2, y2, ViewWindow()) == 2) return kDrawOutside;
    QLineF s;
    const int code = mapSegment(x1, y1, x2, y2, s);
    if (code != kDrawDot) GLine(s.x1(), s.y1(), s.x2(), s.y2());
    return code;
}

int TGraph::GLBox(double x1, double y1, double x2, double y2) {
    if (!IsRotated()) {
        // Visibility and size are decided by the diagonal alone.
        const int clip = ClipSegmentCopy(x1, y1, x2, y2, ViewWindow());
        if (clip == 2) return kDrawOutside;
        if (clip == 0) {
            QLineF s;
            const int code = mapSegment(x1, y1, x2, y2, s);
            if (code != kDrawDot) GBox(s.x1(), s.y1(), s.x2(), s.y2());
            return code;
        }
    }
    GPt.assign({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    GLRotTpd();
    return polylineAndClear();
}

int TGraph::GLBoxA(double x1, double y1, double x2, double y2, double a) {
    GPt.clear();
    GPt.push_back({x1, y1});
    for (const TDPoint& p : {TDPoint{x2, y1}, TDPoint{x2, y2}, TDPoint{x1, y2}}) {
        GPt.push_back({RotateX(p.X, p.Y, x1, y1, a), RotateY(p.X, p.Y, x1, y1, a)});
    }
    GPt.push_back({x1, y1});
    GLRotTpd();
    return polylineAndClear();
}

int TGraph::polylineAndClear() {
    const int r = GLPolyline();
    GPt.clear();
    return r;
}

int TGraph::solidAndClear() {
    const int r = GLSolid();
    GPt.clear();
    return r;
}

int TGraph::pointsPlace(const ClipWindow& w) const {
    int common = 15;
    int any = 0;
    for (const TDPoint& p : GPt) {
        const int code = SegmentOutcode(p.X, p.Y, w);
        common &= code;
        any |= code;
    }
    return common != 0 ? 2 : any != 0 ? 1 : 0;
}

void TGraph::mapInside() {
    const size_t n = GPt.size();
    GPoly.resize(n);
    const TDPoint* from = GPt.data();
    QPointF* to = GPoly.data();
    const PixelMap px = pixelMap();
    for (size_t i = 0; i < n; ++i)
        to[i] = px(from[i].X, from[i].Y);
}

int TGraph::polySizeCode() const {
    const size_t n = GPoly.size();
    const QPointF* to = GPoly.data();
    const auto codeOf = [this](double size) {
        return size <= DrawMinTen ? kDrawDot : SizeCode(size);
    };
    constexpr double kMargin = 1e-9; // far above the rounding of a sum of a few hundred terms
    if (lengthHint_.slack >= 0) {
        const int code = codeOf(lengthHint_.length - lengthHint_.slack);
        if (code == codeOf(lengthHint_.length + lengthHint_.slack)) return code;
    } else {
        // The length lies between the sum of |dx| + |dy| and that sum over √2, and is at least
        // the box's width and height; when both bounds fall in one class, no root is needed.
        double lx = 0, ly = 0;
        double minX = to[0].x(), maxX = minX, minY = to[0].y(), maxY = minY;
        for (size_t i = 1; i < n; ++i) {
            const double x = to[i].x(), y = to[i].y();
            lx += std::fabs(x - to[i - 1].x());
            ly += std::fabs(y - to[i - 1].y());
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        const double l1 = lx + ly;
        const double low =
            std::max({l1 / std::numbers::sqrt2, maxX - minX, maxY - minY}) * (1 - kMargin);
        const int code = codeOf(low);
        if (code == codeOf(l1 * (1 + kMargin) + kMargin)) return code;
    }
    // hypot is several times slower than a square root, and an arc has 72 chords. The two can
    // differ in the last bit, which matters only to a length at a threshold: such a length is
    // summed again exactly as the clipping walk sums it.
    double size = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dx = GPoly[i + 1].x() - GPoly[i].x();
        const double dy = GPoly[i + 1].y() - GPoly[i].y();
        size += std::sqrt(dx * dx + dy * dy);
    }
    const double tolerance = kMargin * (size + 1);
    for (const double threshold : {DrawMinTen, DrawMinTan, DrawMinCrs}) {
        if (std::fabs(size - threshold) > tolerance) continue;
        size = 0;
        for (size_t i = 0; i + 1 < n; ++i) {
            size += std::hypot(GPoly[i + 1].x() - GPoly[i].x(), GPoly[i + 1].y() - GPoly[i].y());
        }
        break;
    }
    return codeOf(size);
}

int TGraph::drawInside(bool solid) {
    mapInside();
    return drawMapped(solid);
}

int TGraph::drawMapped(bool solid) {
    const int code = polySizeCode();
    if (code == kDrawDot) {
        GTen(GPoly.back().x(), GPoly.back().y());
    } else {
        solid ? GSolid() : GPolyline();
    }
    GPoly.clear();
    return code;
}

int TGraph::GLPolyline() {
    const size_t n = GPt.size();
    if (n <= 1) return kDrawNothing;
    const ClipWindow w = ViewWindow();
    const int place = pointsPlace(w);
    if (place == 2) return kDrawOutside;
    if (place == 0) return drawInside(false); // nothing to clip: one path

    double size = 0;
    size_t invisible = 0;
    bool lastEndInside = false;
    double dotX = 0, dotY = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        double x1 = GPt[i].X, y1 = GPt[i].Y, x2 = GPt[i + 1].X, y2 = GPt[i + 1].Y;
        if (ClipSegment(x1, y1, x2, y2, w) == 2) {
            ++invisible;
            continue;
        }
        double sx1 = 0, sy1 = 0;
        GLTransPt(x1, y1, sx1, sy1);
        GLTransPt(x2, y2, dotX, dotY);
        size += std::hypot(dotX - sx1, dotY - sy1);
        if (i + 2 == n) lastEndInside = SegmentOutcode(x2, y2, w) == 0;
    }
    if (invisible == n - 1) return kDrawOutside;
    if (size <= DrawMinTen) {
        if (lastEndInside) GTen(dotX, dotY);
        return kDrawDot;
    }

    // The path is broken wherever it leaves the window.
    GPoly.clear();
    auto flush = [this] {
        GPolyline();
        GPoly.clear();
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        double x1 = GPt[i].X, y1 = GPt[i].Y, x2 = GPt[i + 1].X, y2 = GPt[i + 1].Y;
        const int clip = ClipSegment(x1, y1, x2, y2, w);
        if (clip != 2) {
            double sx = 0, sy = 0;
            if (GPoly.empty()) {
                GLTransPt(x1, y1, sx, sy);
                GPoly.emplace_back(sx, sy);
            }
            GLTransPt(x2, y2, sx, sy);
            GPoly.emplace_back(sx, sy);
        }
        if (clip != 0) flush();
    }
    flush();
    return SizeCode(size);
}

int TGraph::GLSolid() {
    if (GPt.size() <= 2) return kDrawNothing;
    for (const TDPoint& p : GPt) {
        // A point that is not a number cannot be filled sensibly.
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return kDrawNothing;
    }
    if (!SamePoint(GPt.front().X, GPt.front().Y, GPt.back().X, GPt.back().Y)) {
        GPt.push_back(GPt.front());
    }
    const ClipWindow w = ViewWindow();
    const int place = pointsPlace(w);
    if (place == 2) return kDrawOutside;
    // Wholly inside, a polygon cannot cover the window, and every corner maps finitely.
    if (place == 0) return drawInside(true);

    const size_t n = GPt.size();
    double size = 0;
    double dotX = 0, dotY = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        double x1 = GPt[i].X, y1 = GPt[i].Y, x2 = GPt[i + 1].X, y2 = GPt[i + 1].Y;
        if (ClipSegment(x1, y1, x2, y2, w) == 2) continue;
        double sx1 = 0, sy1 = 0;
        GLTransPt(x1, y1, sx1, sy1);
        GLTransPt(x2, y2, dotX, dotY);
        size += std::hypot(dotX - sx1, dotY - sy1);
    }
    int code = kDrawLarge;
    if (size <= DrawMinTen) {
        if (!coversWindow(w)) {
            if (SegmentOutcode(GPt.back().X, GPt.back().Y, w) == 0) GTen(dotX, dotY);
            return kDrawDot;
        }
    } else {
        code = SizeCode(size);
    }
    GPoly.clear();
    for (const TDPoint& p : GPt) {
        double sx = 0, sy = 0;
        GLTransPt(p.X, p.Y, sx, sy);
        // A corner near the limits of double overflows on the way to the screen; the polygon
        // is filled whole, so there is no sensible shape to fill then.
        if (!std::isfinite(sx) || !std::isfinite(sy)) {
            GPoly.clear();
            return kDrawNothing;
        }
        GPoly.emplace_back(sx, sy);
    }
    GSolid();
    GPoly.clear();
    return code;
}

bool TGraph::coversWindow(const ClipWindow& w) const {
    // A polygon with next to none of its boundary on screen still fills the screen when it
    // reaches round the whole window: its box holds the window and it holds the centre.
    double minX = GPt.front().X, maxX = minX, minY = GPt.front().Y, maxY = minY;
    for (const TDPoint& p : GPt) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    if (minX > w.xmin || maxX < w.xmax || minY > w.ymin || maxY < w.ymax) return false;
    return PointInPolygon((w.xmin + w.xmax) / 2, (w.ymin + w.ymax) / 2, GPt);
}

// --- Ellipses and arc solids ----------------------------------------------------------------

const TGraph::ArcAngles& TGraph::arcAngles(double sa, double da, double a) {
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    const uint64_t ksa = bits(sa), kda = bits(da), ka = bits(a);
    const uint64_t mix = (ksa ^ (kda * 0x9E3779B97F4A7C15u) ^ (ka >> 7)) * 0xD6E8FEB86659FD93u;
    ArcAngles& e = arcAngles_[(mix >> 61) & (arcAngles_.size() - 1)];
    if (e.valid && e.sa == ksa && e.da == kda && e.a == ka) return e;
    e = {ksa, kda, ka, true, std::cos(a), std::sin(a), {}, {}};
    const double step = da / 72;
    double t = sa;
    for (size_t i = 0; i <= 72; ++i) {
        e.cos[i] = std::cos(t);
        e.sin[i] = std::sin(t);
        t += step;
    }
    return e;
}

template <typename Put>
void TGraph::forArcPoints(double cx, double cy, double r, double h, double a, double sa, double da,
                          const Put& put) {
    // EllipsePoint's arithmetic, with the sines and cosines looked up.
    const ArcAngles& k = arcAngles(sa, da, a);
    const double rh = r * h;
    for (size_t i = 0; i <= 72; ++i) {
        const double u = r * k.cos[i];
        const double v = rh * k.sin[i];
        put(i, cx + u * k.ca - v * k.sn, cy + u * k.sn + v * k.ca);
    }
}

void TGraph::pushArc(double cx, double cy, double r, double h, double a, double sa, double da) {
    const size_t at = GPt.size();
    GPt.resize(at + 73);
    TDPoint* out = GPt.data() + at;
    forArcPoints(cx, cy, r, h, a, sa, da, [out](size_t i, double x, double y) { out[i] = {x, y}; });
}

void TGraph::mapArc(double cx, double cy, double r, double h, double a, double sa, double da) {
    GPoly.resize(73);
    QPointF* out = GPoly.data();
    const PixelMap px = pixelMap();
    forArcPoints(cx, cy, r, h, a, sa, da,
                 [out, &px](size_t i, double x, double y) { out[i] = px(x, y); });
}

int TGraph::ellipsePlace(double cx, double cy, double r, double h) const {
    // Decided before any point is built: a box round the ellipse wholly beyond one window
    // edge means every chord point is outside that edge.
    GLRotPt(cx, cy);
    const double reach = std::fabs(r) * std::max(1.0, std::fabs(h)) * (1 + 1e-9) + 1e-9;
    if (!std::isfinite(reach) || !std::isfinite(cx) || !std::isfinite(cy)) return 1;
    const ClipWindow w = ViewWindow();
    if (cx + reach < w.xmin || cx - reach > w.xmax || cy + reach < w.ymin || cy - reach > w.ymax)
        return 2;
    // Inside only for an unturned view (a turned one turns the points first), with the box
    // widened by far more than the rounding of the chord points.
    if (IsRotated() || !std::isfinite(h)) return 1;
    const double in = reach + 1e-9 * (std::fabs(cx) + std::fabs(cy));
    const bool inside =
        cx - in > w.xmin && cx + in < w.xmax && cy - in > w.ymin && cy + in < w.ymax;
    return inside ? 0 : 1;
}

int TGraph::GLEllipse(double cx, double cy, double r, double h, double a) {
    return GLEllipseArc(cx, cy, r, h, a, 0, 2 * std::numbers::pi);
}

int TGraph::GLEllipseArc(double cx, double cy, double r, double h, double a, double sa, double da) {
    const int place = ellipsePlace(cx, cy, r, h);
    if (place == 2) return kDrawOutside;
    GPt.clear();
    if (place == 0 && std::isfinite(a) && std::isfinite(sa) && std::isfinite(da)) {
        // Nothing to rotate or clip: the points go straight to the canvas.
        mapArc(cx, cy, r, h, a, sa, da);
        if (std::fabs(h) == 1) lengthHint_ = circularLength(cx, cy, r, sa, da);
        const int code = drawMapped(false);
        lengthHint_ = {};
        return code;
    }
    pushArc(cx, cy, r, h, a, sa, da);
    GLRotTpd();
    if (std::fabs(h) != 1) return polylineAndClear();
    return circular(false, cx, cy, r, sa, da);
}

TGraph::LengthHint TGraph::circularLength(double cx, double cy, double r, double sa,
                                          double da) const {
    // The 72 chords of a circular arc are equally long, which tells the length without a root.
    // The slack covers the rounding of the points, which grows with their distance from 0 and
    // with the angles they are worked out from (and a solid's closing chord, as short as that
    // rounding); it is a million times what that rounding can reach.
    const double scale = V_.ViewScale;
    const double reach = std::fabs(cx) + std::fabs(cy) +
                         std::fabs(r) * (std::fabs(sa) + std::fabs(da) + 1) + std::fabs(AxisOx) +
                         std::fabs(AxisOy) + std::fabs(V_.ViewMinX) + std::fabs(V_.ViewMinY);
    return {144 * std::fabs(r * std::sin(da / 144)) * scale,
            1e-9 * (reach * scale + V_.ViewWidthPx + V_.ViewHeightPx + 1)};
}

int TGraph::circular(bool solid, double cx, double cy, double r, double sa, double da) {
    lengthHint_ = circularLength(cx, cy, r, sa, da);
    const int code = solid ? solidAndClear() : polylineAndClear();
    lengthHint_ = {};
    return code;
}

int TGraph::GLSolidCircle(double cx, double cy, double r) {
    if (r * V_.ViewScale <= DrawMinTen) {
        GLRotPt(cx, cy);
        if (PointOutside(cx, cy, ViewWindow()) != 0) return kDrawOutside;
        dotAt(cx, cy);
        return kDrawDot;
    }
    if (ellipseOutside(cx, cy, r, 1)) return kDrawOutside;
    GPt.clear();
    pushArc(cx, cy, r, 1, 0, 0, 2 * std::numbers::pi);
    GLRotTpd();
    return circular(true, cx, cy, r, 0, 2 * std::numbers::pi);
}

int TGraph::GLSolidArc(int sty, double cx, double cy, double r, double h, double a, double sa,
                       double da, double zf) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    auto is = [zf](double v) { return std::fabs(zf - v) <= 1e-14; };
    GPt.clear();
    bool filled = true;
    switch (sty) {
    case 101:
        if (is(100)) {
            pushArc(cx, cy, r, h, a, 0, kTwoPi);
        } else if (is(0)) {
            GPt.push_back({cx, cy});
            pushArc(cx, cy, r, h, a, sa, da);
            GPt.push_back({cx, cy});
        } else if (is(5)) {
            pushArc(cx, cy, r, h, a, sa, da);
            GPt.push_back(GPt.front());
        } else {
            double sx = 0, sy = 0, ex = 0, ey = 0, kx = 0, ky = 0;
            EllipseArcCorners(cx, cy, r, h, sa, da, a, sx, sy, ex, ey, kx, ky);
            GPt.push_back({kx, ky});
            pushArc(cx, cy, r, h, a, sa, da);
            GPt.push_back({kx, ky});
        }
        break;
    case 105:
    case 106: {
        // 106 keeps the ring's width constant; a zero inner radius is just the centre.
        double hi = h;
        if (sty == 106) hi = zf == 0 ? 1 : (r * h - r) / zf + 1;
        pushArc(cx, cy, r, h, a, sa, da);
        pushArc(cx, cy, zf, hi, a, sa + da, -da);
        GPt.push_back(GPt.front());
        break;
    }
    case 111:
        filled = false;
        if (is(100)) {
            pushArc(cx, cy, r, h, a, 0, kTwoPi);
        } else {
            pushArc(cx, cy, r, h, a, sa, da);
        }
        break;
    default:
        return kDrawNothing;
    }
    GLRotTpd();
    return filled ? solidAndClear() : polylineAndClear();
}

} // namespace qelt
