#pragma once
// The canvas on any QPaintDevice: a QImage for the screen and PNG, a QSvgGenerator for SVG, a
// QPdfWriter for PDF. Consecutive lines of the same stroke are collected and drawn with one pen
// (thin ones as one batch), which is what makes a redraw of a large drawing cheap; any other
// operation or a change of transform draws the collected lines first, so the order of the
// picture is kept.
// Painting begins on construction and ends on destruction (or end()).

#include "render/Canvas.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QLineF>
#include <QRawFont>
#include <QTransform>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

class QPaintDevice;
class QPainter;

namespace qelt {

// The canvas's transform and dash style in Qt's terms.
QTransform QtTransform(const Affine& m);
Qt::PenStyle QtPenStyle(DashStyle d);

// The glyphs of single characters as the platform's text layout gives them, kept per font and
// character so that drawing a character again costs a look-up instead of a layout. The layout
// picks a fallback font for a character the family lacks, exactly as drawing the character
// with QPainter::drawText would; its glyphs then come from that font. A QFont is asked for at
// a whole pixel size (the rest of the size is a scale the caller applies), so a face serves
// every size that rounds to it. One cache belongs to one canvas and so to one thread; it is
// emptied when it grows past a bound.
class GlyphCache {
public:
    struct Glyph {
        int font = 0;      // rawFont(font)
        quint32 index = 0; // glyph index in that font
        QPointF pos;       // origin from the text's top-left corner, in the face's pixels
    };
    struct Face {
        QFont font;
        int whole = 1; // pixel size given to QFont
        double ascent = 0;
        int primary = -1; // rawFont() of the family itself, when it has one
        QHash<char32_t, std::pair<int, int>> chars; // → [first, last) of the cache's glyphs
    };

    // The face of a canvas font: family, style and the pixel size rounded to a whole one.
    // Underline and strike-out are not part of the glyphs and are ignored here.
    Face& face(const CanvasFont& f);
    // The glyphs of code point c in face (none for a character that draws nothing).
    std::span<const Glyph> glyphs(Face& face, char32_t c);
    const QRawFont& rawFont(int i) const { return rawFonts_[size_t(i)]; }
    int rawFontCount() const { return int(rawFonts_.size()); }

    // The code point of a text of exactly one character (a surrogate pair counts as one), or
    // none.
    static std::optional<char32_t> singleCodePoint(QStringView text);

private:
    int rawFontIndex(const QRawFont& f);

    std::map<std::tuple<QString, int, int>, Face> faces_; // by family, whole size, style
    Face* last_ = nullptr;
    CanvasFont lastKey_{QString(), -1, 0};
    std::vector<QRawFont> rawFonts_;
    std::vector<Glyph> glyphs_;
};

// Where the glyphs of a text run go. The painter transform is `painter`; a glyph of a cell is
// put at `origin(corner)` plus its position from the cache.
struct GlyphRunPlacement {
    QTransform painter;
    Affine linear; // the glyph matrix with the face's scale, without translation
    Affine glyph;
    double det = 0; // of linear
    bool valid = false;

    // canvas: the canvas transform; scale: the requested pixel size over the face's whole one.
    GlyphRunPlacement(const Affine& glyph, const Affine& canvas, double scale);
    QPointF origin(QPointF corner) const;
};

class QPainterCanvas final : public Canvas {
public:
    // Lines of pens up to this width (pixels) are drawn in batches, one drawLines call for each
    // run of calls with one stroke: the rasteriser still draws them one by one. A thicker pen
    // would stroke each sixteen of them as one path, whose crossings are covered once, so the
    // picture would depend on where batches begin, which the entities a frame skips (off
    // screen, or in another band) would change.
    static constexpr double kBatchedLineWidth = 1;

    explicit QPainterCanvas(QPaintDevice* device);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    // Draws what is pending and finishes painting; the device then holds the picture.
    void end();
    // Whether text runs are drawn from cached glyphs (on by default for images) or one
    // character at a time with drawText (always so for SVG and PDF, which then keep real text
    // as they embed it, and for underlined or struck-out text, whose lines drawText places).
    void setGlyphRuns(bool on);
    bool glyphRuns() const { return glyphRuns_; }
    bool isActive() const;
    // Keeps all painting, clearing included, inside a rectangle of device pixels.
    void clipToDevice(const QRect& pixels);

    void clear(uint32_t color) override;
    void setStroke(const Stroke& s) override { stroke_ = s; }
    Stroke stroke() const override { return stroke_; }
    void setFillColor(uint32_t color) override { fill_ = color; }
    uint32_t fillColor() const override { return fill_; }
    void setFont(const CanvasFont& f) override { font_ = f; }
    CanvasFont font() const override { return font_; }
    Affine transform() const override { return transform_; }
    void setTransform(const Affine& m) override;
    void concatTransform(const Affine& m) override;

    void drawLine(QPointF a, QPointF b) override { addLine(a, b, stroke_); }
    void drawLine(QPointF a, QPointF b, const Stroke& s) override { addLine(a, b, s); }
    void drawRect(const QRectF& r) override;
    void drawPolyline(std::span<const QPointF> pts) override;
    void fillPolygon(std::span<const QPointF> pts) override;
    void fillText(const QRectF& r, const QString& text) override;
    void fillTextRun(const Affine& glyph, std::span<const TextCell> cells) override;
    void drawImage(const QImage& image, const QRectF& src, const QRectF& dst) override;
    double pixelRatio() const override;
    void flush() override;

private:
    void addLine(QPointF a, QPointF b, const Stroke& s) {
        if (!lines_.empty() && !(s == lineStroke_)) flush();
        lineStroke_ = s;
        lines_.emplace_back(a, b);
    }
    void usePen(const Stroke& s);
    void syncTransform();
    void useFill(uint32_t color);

    std::unique_ptr<QPainter> painter_;
    QPaintDevice* device_;
    Stroke stroke_;
    uint32_t fill_ = 0xFF000000;
    CanvasFont font_;
    // The QFont of the last text drawn, kept while the canvas font stays the same.
    struct TextFont {
        CanvasFont key{QString(), -1, 0};
        int whole = 1; // pixel size given to QFont
        QFont font;
        double ascent = 0;
    } textFont_;
    bool glyphRuns_ = false;
    GlyphCache glyphCache_;
    // Per raw font of the cache: the glyphs of the run being drawn.
    struct RunGlyphs {
        std::vector<quint32> indexes;
        std::vector<QPointF> positions;
        QGlyphRun run; // reused to draw them
    };
    std::vector<RunGlyphs> runGlyphs_;
    Affine transform_;
    // Lines waiting to be drawn, all with lineStroke_.
    std::vector<QLineF> lines_;
    Stroke lineStroke_;
    // What the painter currently holds, to avoid setting it again.
    bool painterPenValid_ = false;
    Stroke painterPen_;
    // The painter holds the text pen of this colour (glyph runs).
    bool textPenValid_ = false;
    uint32_t textPen_ = 0;
    // The painter holds a glyph run's transform instead of transform_.
    bool painterTransformStale_ = false;
};

} // namespace qelt
