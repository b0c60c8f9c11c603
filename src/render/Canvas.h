#pragma once
// The narrow surface the drawing device paints on. Everything the device, the text renderer
// and the view overlays draw goes through these operations; a backend turns them into pixels
// (QPainterCanvas) or into a list of calls that tests can inspect (RecordingCanvas).
//
// Coordinates are canvas pixels, y downwards, before the canvas transform. Colours are opaque
// ARGB 0xAARRGGBB. Strokes always have round caps and mitred joins; everything is drawn at
// opacity 1.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace qelt {

// A 2-D affine map: (x, y) → (m11·x + m21·y + dx, m12·x + m22·y + dy).
struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    static Affine translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // On a y-down canvas a positive angle turns clockwise as seen on screen.
    static Affine rotate(double radians) {
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }

    QPointF map(QPointF p) const {
        return {m11 * p.x() + m21 * p.y() + dx, m12 * p.x() + m22 * p.y() + dy};
    }

    // a * b maps a point by a first, then by b.
    friend Affine operator*(const Affine& a, const Affine& b) {
        return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
                a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
                a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
    }
    friend bool operator==(const Affine&, const Affine&) = default;
};

enum class DashStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot };

struct Stroke {
    uint32_t color = 0xFF000000;
    double thickness = 1; // pixels
    DashStyle dash = DashStyle::Solid;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// Style bits of a canvas font (the bits of a text entity's style).
inline constexpr int kFontBold = 1;
inline constexpr int kFontItalic = 2;
inline constexpr int kFontUnderline = 4;
inline constexpr int kFontStrikeOut = 8;

struct CanvasFont {
    QString family;
    double pixelSize = 12;
    int style = 0; // kFont… bits
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

// One character of a text run: the rectangle fillText would be given for it, and the character
// (one code point; a surrogate pair counts as one).
struct TextCell {
    QRectF box;
    QStringView text;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Fills the whole canvas, ignoring the transform.
    virtual void clear(uint32_t color) = 0;

    // --- State ---------------------------------------------------------------------------
    virtual void setStroke(const Stroke& s) = 0;
    virtual Stroke stroke() const = 0;
    virtual void setFillColor(uint32_t color) = 0; // polygons and text
    virtual uint32_t fillColor() const = 0;
    virtual void setFont(const CanvasFont& f) = 0;
    virtual CanvasFont font() const = 0;
    virtual Affine transform() const = 0;
    virtual void setTransform(const Affine& m) = 0;
    // Points are mapped by m first, then by the current transform.
    virtual void concatTransform(const Affine& m) = 0;
    // Keeps the transform, to be given back by the matching restore(): a glyph or a picture
    // is placed under a transform of its own for one call.
    void save() { saved_.push_back(transform()); }
    void restore() {
        if (saved_.empty()) return;
        setTransform(saved_.back());
        saved_.pop_back();
    }

    // --- Drawing -------------------------------------------------------------------------
    virtual void drawLine(QPointF a, QPointF b) = 0;
    // With a stroke of its own instead of the current one (the device's one-pixel dots).
    virtual void drawLine(QPointF a, QPointF b, const Stroke& s) = 0;
    // Outline of an axis-parallel rectangle, square corners.
    virtual void drawRect(const QRectF& r) = 0;
    // One open path through the points.
    virtual void drawPolyline(std::span<const QPointF> pts) = 0;
    // Filled with the fill colour, no outline; even-odd fill.
    virtual void fillPolygon(std::span<const QPointF> pts) = 0;
    // Text in the current font and fill colour, starting at the rectangle's top-left corner,
    // one line, no wrapping; what does not fit may run past the rectangle.
    virtual void fillText(const QRectF& r, const QString& text) = 0;
    // Characters that share one glyph transform: each cell is drawn as fillText(box, text)
    // under translate(-corner) · glyph · translate(corner) followed by the current transform,
    // corner being the box's top-left. A run of equal cells along a line thus has one glyph
    // matrix, which lets a backend draw the whole run at once. This default draws them one by
    // one.
    virtual void fillTextRun(const Affine& glyph, std::span<const TextCell> cells);
    // The source rectangle of the image (image pixels) into the destination, smoothly scaled.
    virtual void drawImage(const QImage& image, const QRectF& src, const QRectF& dst) = 0;
    // Pixels of the target per canvas pixel before the transform (a screen's device pixel
    // ratio): what a picture is decoded for.
    virtual double pixelRatio() const { return 1; }

    // Finishes any batched drawing so that the target holds the whole picture.
    virtual void flush() {}

protected:
    // The transform one cell of a run is drawn under (before the current transform).
    static Affine cellTransform(const Affine& glyph, QPointF corner) {
        return Affine::translate(-corner.x(), -corner.y()) * glyph *
               Affine::translate(corner.x(), corner.y());
    }

private:
    std::vector<Affine> saved_;
    QString cellText_; // reused for the character of each cell
};

inline void Canvas::fillTextRun(const Affine& glyph, std::span<const TextCell> cells) {
    for (const TextCell& c : cells) {
        save();
        concatTransform(cellTransform(glyph, c.box.topLeft()));
        cellText_.setUnicode(c.text.data(), c.text.size());
        fillText(c.box, cellText_);
        restore();
    }
}

} // namespace qelt
