/*
 * Records what is drawn on a canvas as a list of operations and writes them out as text, one line
 * per operation. Each setter changes the current state and also records the change. Drawing calls
 * record a copy of the state they use (stroke, fill colour, or font, fill and transform), so each
 * operation reads alone without replaying the setters before it. dump() turns the list into text
 * through describe(), and drawCount() counts the operations that put something on the canvas,
 * clearing included.
 */
#include "render/RecordingCanvas.h"

namespace qelt {

namespace {

// Gathers the lambdas' call operators into one visitor, so std::visit calls the lambda whose
// parameter type matches the operation held.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>; // clang 14 does not deduce it itself

QString hex(uint32_t c) {
    // Always eight lowercase hex digits padded with zeros: 0x00FF00 is written 0000ff00.
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}

QString pt(QPointF p) {
    // Written as "(x, y)" with QString's default number format, e.g. (1.5, 2).
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

QString pts(const std::vector<QPointF>& v) {
    // Points follow each other with no separator; an empty list gives an empty string.
    QString s;
    for (const QPointF& p : v)
        s += pt(p);
    return s;
}

QString strokeText(const Stroke& s) {
    // Colour, then width after w, then the dash style's enum number after d, e.g. "ff000000 w0.5
    // d0".
    return QStringLiteral("%1 w%2 d%3").arg(hex(s.color)).arg(s.thickness).arg(int(s.dash));
}

QString affine(const Affine& m) {
    return QStringLiteral("[%1 %2 %3 %4 %5 %6]")
        .arg(m.m11)
        .arg(m.m12)
        .arg(m.m21)
        .arg(m.m22)
        .arg(m.dx)
        .arg(m.dy);
}

QString rect(const QRectF& r) {
    // Top-left and bottom-right corners joined by '-'.
    return QStringLiteral("%1-%2").arg(pt(r.topLeft()), pt(r.bottomRight()));
}

} // namespace

QString describe(const RecordedOp& op) {
    return std::visit(
        Overloaded{
            [](const rec::Clear& o) { return QStringLiteral("clear ") + hex(o.color); },
            [](const rec::SetStroke& o) {
                return QStringLiteral("stroke ") + strokeText(o.stroke);
            },
            [](const rec::SetFillColor& o) { return QStringLiteral("fill ") + hex(o.color); },
            [](const rec::SetFont& o) {
                return QStringLiteral("font %1 %2px style %3")
                    .arg(o.font.family)
                    .arg(o.font.pixelSize)
                    .arg(o.font.style);
            },
            [](const rec::SetTransform& o) { return QStringLiteral("transform ") + affine(o.m); },
            [](const rec::ConcatTransform& o) { return QStringLiteral("concat ") + affine(o.m); },
            [](const rec::Line& o) {
                return QStringLiteral("line %1%2 %3").arg(pt(o.a), pt(o.b), strokeText(o.stroke));
            },
            [](const rec::Rect& o) {
                return QStringLiteral("rect %1 %2").arg(rect(o.r), strokeText(o.stroke));
            },
            [](const rec::Polyline& o) {
                return QStringLiteral("polyline %1 %2").arg(pts(o.pts), strokeText(o.stroke));
            },
            [](const rec::Polygon& o) {
                return QStringLiteral("polygon %1 %2").arg(pts(o.pts), hex(o.fill));
            },
            [](const rec::Text& o) {
                return QStringLiteral("text \"%1\" %2 %3")
                    .arg(o.text, rect(o.r), affine(o.transform));
            },
            [](const rec::Image& o) {
                return QStringLiteral("image %1x%2 %3 -> %4 %5")
                    .arg(o.imageSize.width())
                    .arg(o.imageSize.height())
                    .arg(rect(o.src), rect(o.dst), affine(o.transform));
            },
        },
        op);
}

void RecordingCanvas::setStroke(const Stroke& s) {
    stroke_ = s;
    ops_.push_back(rec::SetStroke{s});
}

void RecordingCanvas::setFillColor(uint32_t color) {
    fill_ = color;
    ops_.push_back(rec::SetFillColor{color});
}

void RecordingCanvas::setFont(const CanvasFont& f) {
    font_ = f;
    ops_.push_back(rec::SetFont{f});
}

void RecordingCanvas::setTransform(const Affine& m) {
    transform_ = m;
    ops_.push_back(rec::SetTransform{m});
}

void RecordingCanvas::concatTransform(const Affine& m) {
    // The same order as QPainterCanvas::concatTransform; the op keeps only m, while the combined
    // transform shows in later Text and Image ops.
    transform_ = m * transform_;
    ops_.push_back(rec::ConcatTransform{m});
}

void RecordingCanvas::drawPolyline(std::span<const QPointF> p) {
    // The points are copied into the op, so the caller's buffer may change after the call.
    ops_.push_back(rec::Polyline{{p.begin(), p.end()}, stroke_});
}

void RecordingCanvas::fillPolygon(std::span<const QPointF> p) {
    ops_.push_back(rec::Polygon{{p.begin(), p.end()}, fill_});
}

void RecordingCanvas::fillText(const QRectF& r, const QString& text) {
    ops_.push_back(rec::Text{r, text, font_, fill_, transform_});
}

void RecordingCanvas::drawImage(const QImage& image, const QRectF& src, const QRectF& dst) {
    // Only the image's size is kept, not its pixels.
    ops_.push_back(rec::Image{image.size(), src, dst, transform_});
}

size_t RecordingCanvas::drawCount() const {
    size_t n = 0;
    for (const RecordedOp& op : ops_) {
        // Each drawing op adds one (the bool converts to 1); setters and transform changes add
        // nothing.
        n += std::holds_alternative<rec::Line>(op) || std::holds_alternative<rec::Rect>(op) ||
             std::holds_alternative<rec::Polyline>(op) ||
             std::holds_alternative<rec::Polygon>(op) || std::holds_alternative<rec::Text>(op) ||
             std::holds_alternative<rec::Image>(op) || std::holds_alternative<rec::Clear>(op);
    }
    return n;
}

QString RecordingCanvas::dump() const {
    QString s;
    for (const RecordedOp& op : ops_)
        s += describe(op) + QLatin1Char('\n');
    return s;
}

} // namespace qelt
