#pragma once
// The canvas on any QPaintDevice: a QImage for the screen and PNG, a QSvgGenerator for SVG, a
// QPdfWriter for PDF. Consecutive lines of the same stroke are collected and drawn with one pen
// (thin ones as one batch), which is what makes a redraw of a large drawing cheap; any other
// operation or a change of transform draws the collected lines first, so the order of the
// picture is kept.
// Painting begins on construction and ends on destruction (or end()).

#include "render/Canvas.h"

#include <QFont>
#include <QLineF>
#include <QTransform>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace qelt {

// The canvas's transform and dash style in Qt's terms.
QTransform QtTransform(const Affine& m);
Qt::PenStyle QtPenStyle(DashStyle d);

class QPainterCanvas final : public Canvas {
public:
    explicit QPainterCanvas(QPaintDevice* device);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    // Draws what is pending and finishes painting; the device then holds the picture.
    void end();
    bool isActive() const;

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
    void drawImage(const QImage& image, const QRectF& src, const QRectF& dst) override;
    void flush() override;

private:
    void addLine(QPointF a, QPointF b, const Stroke& s) {
        if (!lines_.empty() && !(s == lineStroke_)) flush();
        lineStroke_ = s;
        lines_.emplace_back(a, b);
    }
    void usePen(const Stroke& s);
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
    Affine transform_;
    // Lines waiting to be drawn, all with lineStroke_.
    std::vector<QLineF> lines_;
    Stroke lineStroke_;
    // What the painter currently holds, to avoid setting it again.
    bool painterPenValid_ = false;
    Stroke painterPen_;
};

} // namespace qelt
