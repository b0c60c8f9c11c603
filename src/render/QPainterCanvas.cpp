#include "render/QPainterCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <cmath>

namespace qelt {

namespace {

constexpr double kBatchedThickness = 2;

} // namespace

QTransform QtTransform(const Affine& m) {
    return QTransform(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
}

Qt::PenStyle QtPenStyle(DashStyle d) {
    switch (d) {
    case DashStyle::Dash:
        return Qt::DashLine;
    case DashStyle::Dot:
        return Qt::DotLine;
    case DashStyle::DashDot:
        return Qt::DashDotLine;
    case DashStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case DashStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

QPainterCanvas::QPainterCanvas(QPaintDevice* device)
    : painter_(std::make_unique<QPainter>(device)), device_(device) {
    painter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                             QPainter::SmoothPixmapTransform);
    lines_.reserve(4096);
}

QPainterCanvas::~QPainterCanvas() {
    end();
}

bool QPainterCanvas::isActive() const {
    return painter_ && painter_->isActive();
}

void QPainterCanvas::end() {
    if (!isActive()) return;
    flush();
    painter_->end();
}

void QPainterCanvas::usePen(const Stroke& s) {
    if (painterPenValid_ && painterPen_ == s) return;
    QPen pen(QColor::fromRgba(s.color), s.thickness, QtPenStyle(s.dash), Qt::RoundCap,
             Qt::MiterJoin);
    painter_->setPen(pen);
    painterPen_ = s;
    painterPenValid_ = true;
}

void QPainterCanvas::useFill(uint32_t color) {
    painter_->setPen(Qt::NoPen);
    painterPenValid_ = false;
    painter_->setBrush(QColor::fromRgba(color));
}

void QPainterCanvas::flush() {
    if (lines_.empty() || !isActive()) {
        lines_.clear();
        return;
    }
    usePen(lineStroke_);
    // One stroked path for many thin lines saves QPainter's per-call work; for thick pens the
    // rasterizer then sweeps the whole path's extent at once, which costs more than it saves.
    if (lineStroke_.thickness <= kBatchedThickness) {
        painter_->drawLines(lines_.data(), static_cast<int>(lines_.size()));
    } else {
        for (const QLineF& l : lines_)
            painter_->drawLine(l);
    }
    lines_.clear();
}

void QPainterCanvas::clear(uint32_t color) {
    flush();
    if (!isActive()) return;
    painter_->save();
    painter_->resetTransform();
    // Replaces what is there, alpha included, where the device can (not in SVG or PDF).
    if (painter_->paintEngine()->hasFeature(QPaintEngine::PorterDuff)) {
        painter_->setCompositionMode(QPainter::CompositionMode_Source);
    }
    painter_->fillRect(QRect(0, 0, device_->width(), device_->height()), QColor::fromRgba(color));
    painter_->restore();
}

void QPainterCanvas::setTransform(const Affine& m) {
    flush();
    transform_ = m;
    if (isActive()) painter_->setTransform(QtTransform(m));
}

void QPainterCanvas::concatTransform(const Affine& m) {
    setTransform(m * transform_);
}

void QPainterCanvas::drawRect(const QRectF& r) {
    flush();
    if (!isActive()) return;
    usePen(stroke_);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(r);
}

void QPainterCanvas::drawPolyline(std::span<const QPointF> pts) {
    flush();
    if (!isActive() || pts.size() < 2) return;
    usePen(stroke_);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolyline(pts.data(), static_cast<int>(pts.size()));
}

void QPainterCanvas::fillPolygon(std::span<const QPointF> pts) {
    flush();
    if (!isActive() || pts.size() < 3) return;
    useFill(fill_);
    painter_->drawPolygon(pts.data(), static_cast<int>(pts.size()), Qt::OddEvenFill);
}

void QPainterCanvas::fillText(const QRectF& r, const QString& text) {
    flush();
    if (!isActive() || text.isEmpty() || !(font_.pixelSize > 0)) return;
    // Texts are drawn a character at a time, so building a QFont (a font-database look-up) and
    // laying the text out in a rectangle would dominate; the font is kept while it stays the
    // same and the character is drawn at its base line below the cell's top.
    if (!(textFont_.key == font_)) {
        // QFont takes whole pixel sizes; the rest of the size is a scale about the text's corner.
        textFont_.key = font_;
        textFont_.whole = std::max(1, static_cast<int>(std::lround(font_.pixelSize)));
        QFont f(font_.family);
        f.setPixelSize(textFont_.whole);
        f.setBold((font_.style & kFontBold) != 0);
        f.setItalic((font_.style & kFontItalic) != 0);
        f.setUnderline((font_.style & kFontUnderline) != 0);
        f.setStrikeOut((font_.style & kFontStrikeOut) != 0);
        f.setHintingPreference(QFont::PreferNoHinting);
        textFont_.font = f;
        textFont_.ascent = QFontMetricsF(f).ascent();
    }
    const double k = font_.pixelSize / textFont_.whole;
    const QTransform saved = painter_->worldTransform();
    painter_->setFont(textFont_.font);
    painter_->setPen(QColor::fromRgba(fill_));
    painter_->translate(r.topLeft());
    painter_->scale(k, k);
    painter_->drawText(QPointF(0, textFont_.ascent), text);
    painter_->setWorldTransform(saved);
    painterPenValid_ = false;
}

void QPainterCanvas::drawImage(const QImage& image, const QRectF& src, const QRectF& dst) {
    flush();
    if (!isActive() || image.isNull()) return;
    // Qt's SVG engine writes the whole picture into dst whatever src says: hand it the crop.
    const QPaintEngine* engine = painter_->paintEngine();
    if (engine && engine->type() == QPaintEngine::SVG && src != QRectF(image.rect())) {
        const QRect crop = src.toAlignedRect().intersected(image.rect());
        if (!crop.isEmpty()) painter_->drawImage(dst, image.copy(crop));
        return;
    }
    painter_->drawImage(dst, image, src);
}

} // namespace qelt
