#include "render/QPainterCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTransform>
#include <cmath>

namespace qelt {

namespace {

// Bounds of a glyph cache: past them it starts again empty.
constexpr size_t kMaxCachedFaces = 256;
constexpr size_t kMaxCachedGlyphs = 1 << 17;

QFont QtFont(const CanvasFont& f, int pixelSize) {
    QFont font(f.family);
    font.setPixelSize(pixelSize);
    font.setBold((f.style & kFontBold) != 0);
    font.setItalic((f.style & kFontItalic) != 0);
    font.setUnderline((f.style & kFontUnderline) != 0);
    font.setStrikeOut((f.style & kFontStrikeOut) != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int WholePixels(double pixelSize) {
    return std::max(1, static_cast<int>(std::lround(pixelSize)));
}

} // namespace

std::optional<char32_t> GlyphCache::singleCodePoint(QStringView text) {
    if (text.size() == 1 && !text[0].isSurrogate()) return text[0].unicode();
    if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return std::nullopt;
}

GlyphCache::Face& GlyphCache::face(const CanvasFont& f) {
    const int style = f.style & (kFontBold | kFontItalic);
    const int whole = WholePixels(f.pixelSize);
    if (last_ && lastKey_.family == f.family && lastKey_.style == style &&
        WholePixels(lastKey_.pixelSize) == whole)
        return *last_;
    if (faces_.size() >= kMaxCachedFaces || glyphs_.size() >= kMaxCachedGlyphs) {
        faces_.clear();
        rawFonts_.clear();
        glyphs_.clear();
    }
    auto [it, added] = faces_.try_emplace(std::make_tuple(f.family, whole, style));
    Face& face = it->second;
    if (added) {
        face.font = QtFont(CanvasFont{f.family, double(whole), style}, whole);
        face.whole = whole;
        face.ascent = QFontMetricsF(face.font).ascent();
        const QRawFont primary = QRawFont::fromFont(face.font);
        if (primary.isValid()) face.primary = rawFontIndex(primary);
    }
    last_ = &face;
    lastKey_ = CanvasFont{f.family, f.pixelSize, style};
    return face;
}

int GlyphCache::rawFontIndex(const QRawFont& f) {
    for (size_t i = 0; i < rawFonts_.size(); ++i)
        if (rawFonts_[i] == f) return int(i);
    rawFonts_.push_back(f);
    return int(rawFonts_.size() - 1);
}

std::span<const GlyphCache::Glyph> GlyphCache::glyphs(Face& face, char32_t c) {
    auto it = face.chars.constFind(c);
    if (it == face.chars.constEnd()) {
        const int first = int(glyphs_.size());
        // Most characters are in the family itself: their glyph is looked up in its character
        // map and stands at the text's start on the base line, as the layout would put it.
        char16_t units[2];
        const int n = QChar::requiresSurrogates(c) ? 2 : 1;
        if (n == 2) {
            units[0] = QChar::highSurrogate(c);
            units[1] = QChar::lowSurrogate(c);
        } else {
            units[0] = char16_t(c);
        }
        quint32 index = 0;
        int count = 1;
        if (face.primary >= 0 &&
            rawFonts_[size_t(face.primary)].glyphIndexesForChars(
                reinterpret_cast<const QChar*>(units), n, &index, &count) &&
            count == 1 && index != 0) {
            glyphs_.push_back(Glyph{face.primary, index, QPointF(0, face.ascent)});
            face.chars.insert(c, {first, first + 1});
            return std::span<const Glyph>(glyphs_).subspan(size_t(first), 1);
        }
        QTextLayout layout(QString::fromUcs4(&c, 1), face.font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // The layout's glyphs stand on the line's base line, which lies the line's ascent (the
        // largest of the fonts used) below its top; drawText puts the base line at the
        // family's own ascent.
        const QPointF shift(0, face.ascent - (line.isValid() ? line.ascent() : 0));
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const int font = rawFontIndex(run.rawFont());
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
                glyphs_.push_back(Glyph{font, indexes[i], positions[i] + shift});
        }
        it = face.chars.insert(c, {first, int(glyphs_.size())});
    }
    return std::span<const Glyph>(glyphs_).subspan(size_t(it->first),
                                                   size_t(it->second - it->first));
}

GlyphRunPlacement::GlyphRunPlacement(const Affine& g, const Affine& canvas, double scale)
    : linear(Affine::scale(scale, scale) * Affine{g.m11, g.m12, g.m21, g.m22, 0, 0}), glyph(g) {
    det = linear.m11 * linear.m22 - linear.m12 * linear.m21;
    valid = std::isfinite(det) && std::fabs(det) > 1e-12;
    painter = QtTransform(linear * canvas);
}

// The point the linear part takes to the cell's corner moved by the glyph matrix's offset:
// glyphs placed from there land where the cell's own transform would put them.
QPointF GlyphRunPlacement::origin(QPointF corner) const {
    const double x = corner.x() + glyph.dx, y = corner.y() + glyph.dy;
    return {(linear.m22 * x - linear.m21 * y) / det, (linear.m11 * y - linear.m12 * x) / det};
}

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
    setGlyphRuns(true);
}

void QPainterCanvas::setGlyphRuns(bool on) {
    // Only on raster images: SVG and PDF keep their texts as drawText writes them.
    const QPaintEngine* engine = isActive() ? painter_->paintEngine() : nullptr;
    glyphRuns_ = on && engine && engine->type() == QPaintEngine::Raster;
}

QPainterCanvas::~QPainterCanvas() {
    end();
}

bool QPainterCanvas::isActive() const {
    return painter_ && painter_->isActive();
}

void QPainterCanvas::clipToDevice(const QRect& pixels) {
    flush();
    if (!isActive()) return;
    const QTransform saved = painter_->worldTransform();
    painter_->resetTransform();
    const double ratio = device_->devicePixelRatioF() > 0 ? device_->devicePixelRatioF() : 1;
    painter_->setClipRect(QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio,
                                 pixels.height() / ratio));
    painter_->setWorldTransform(saved);
}

void QPainterCanvas::end() {
    if (!isActive()) return;
    flush();
    painter_->end();
}

void QPainterCanvas::syncTransform() {
    if (!painterTransformStale_) return;
    painter_->setTransform(QtTransform(transform_));
    painterTransformStale_ = false;
}

void QPainterCanvas::usePen(const Stroke& s) {
    if (painterPenValid_ && painterPen_ == s) return;
    textPenValid_ = false;
    QPen pen(QColor::fromRgba(s.color), s.thickness, QtPenStyle(s.dash), Qt::RoundCap,
             Qt::MiterJoin);
    painter_->setPen(pen);
    painterPen_ = s;
    painterPenValid_ = true;
}

void QPainterCanvas::useFill(uint32_t color) {
    painter_->setPen(Qt::NoPen);
    painterPenValid_ = false;
    textPenValid_ = false;
    painter_->setBrush(QColor::fromRgba(color));
}

void QPainterCanvas::flush() {
    if (lines_.empty() || !isActive()) {
        lines_.clear();
        return;
    }
    syncTransform();
    usePen(lineStroke_);
    // One call for many thin lines saves QPainter's per-call work (see kBatchedLineWidth).
    if (lineStroke_.thickness <= kBatchedLineWidth) {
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
    painterTransformStale_ = false;
}

void QPainterCanvas::concatTransform(const Affine& m) {
    setTransform(m * transform_);
}

void QPainterCanvas::drawRect(const QRectF& r) {
    flush();
    if (!isActive()) return;
    syncTransform();
    usePen(stroke_);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(r);
}

void QPainterCanvas::drawPolyline(std::span<const QPointF> pts) {
    flush();
    if (!isActive() || pts.size() < 2) return;
    syncTransform();
    usePen(stroke_);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolyline(pts.data(), static_cast<int>(pts.size()));
}

void QPainterCanvas::fillPolygon(std::span<const QPointF> pts) {
    flush();
    if (!isActive() || pts.size() < 3) return;
    syncTransform();
    useFill(fill_);
    painter_->drawPolygon(pts.data(), static_cast<int>(pts.size()), Qt::OddEvenFill);
}

void QPainterCanvas::fillText(const QRectF& r, const QString& text) {
    flush();
    if (!isActive() || text.isEmpty() || !(font_.pixelSize > 0)) return;
    syncTransform();
    // Texts are drawn a character at a time, so building a QFont (a font-database look-up) and
    // laying the text out in a rectangle would dominate; the font is kept while it stays the
    // same and the character is drawn at its base line below the cell's top.
    if (!(textFont_.key == font_)) {
        // QFont takes whole pixel sizes; the rest of the size is a scale about the text's corner.
        textFont_.key = font_;
        textFont_.whole = WholePixels(font_.pixelSize);
        textFont_.font = QtFont(font_, textFont_.whole);
        textFont_.ascent = QFontMetricsF(textFont_.font).ascent();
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
    textPenValid_ = false;
}

void QPainterCanvas::fillTextRun(const Affine& glyph, std::span<const TextCell> cells) {
    if (!glyphRuns_ || (font_.style & (kFontUnderline | kFontStrikeOut)) != 0) {
        Canvas::fillTextRun(glyph, cells);
        return;
    }
    flush();
    if (!isActive() || cells.empty() || !(font_.pixelSize > 0)) return;
    GlyphCache::Face& face = glyphCache_.face(font_);
    const GlyphRunPlacement place(glyph, transform_, font_.pixelSize / face.whole);
    if (!place.valid) return;
    for (const TextCell& c : cells) {
        const std::optional<char32_t> code = GlyphCache::singleCodePoint(c.text);
        if (!code) { // not one character: as fillText would draw it
            Canvas::fillTextRun(glyph, std::span(&c, 1));
            continue;
        }
        const QPointF origin = place.origin(c.box.topLeft());
        for (const GlyphCache::Glyph& g : glyphCache_.glyphs(face, *code)) {
            if (size_t(g.font) >= runGlyphs_.size()) runGlyphs_.resize(size_t(g.font) + 1);
            runGlyphs_[size_t(g.font)].indexes.push_back(g.index);
            runGlyphs_[size_t(g.font)].positions.push_back(origin + g.pos);
        }
    }
    // The painter keeps the run's transform and pen until something else is drawn.
    painter_->setTransform(place.painter);
    painterTransformStale_ = true;
    if (!textPenValid_ || textPen_ != fill_) {
        painter_->setPen(QColor::fromRgba(fill_));
        textPen_ = fill_;
        textPenValid_ = true;
    }
    painterPenValid_ = false;
    for (size_t i = 0; i < runGlyphs_.size(); ++i) {
        RunGlyphs& r = runGlyphs_[i];
        if (r.indexes.empty()) continue;
        r.run.setRawFont(glyphCache_.rawFont(int(i)));
        r.run.setRawData(r.indexes.data(), r.positions.data(), int(r.indexes.size()));
        painter_->drawGlyphRun(QPointF(), r.run);
        r.indexes.clear();
        r.positions.clear();
    }
}

void QPainterCanvas::drawImage(const QImage& image, const QRectF& src, const QRectF& dst) {
    flush();
    if (!isActive() || image.isNull()) return;
    syncTransform();
    // Qt's SVG engine writes the whole picture into dst whatever src says: hand it the crop.
    const QPaintEngine* engine = painter_->paintEngine();
    if (engine && engine->type() == QPaintEngine::SVG && src != QRectF(image.rect())) {
        const QRect crop = src.toAlignedRect().intersected(image.rect());
        if (!crop.isEmpty()) painter_->drawImage(dst, image.copy(crop));
        return;
    }
    painter_->drawImage(dst, image, src);
}

double QPainterCanvas::pixelRatio() const {
    return device_ && device_->devicePixelRatio() > 0 ? device_->devicePixelRatio() : 1;
}

} // namespace qelt
