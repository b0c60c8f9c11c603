#pragma once
// A canvas that paints nothing and keeps every call, in order, so that tests can check what the
// drawing device drew. Each kind of call is one alternative of RecordedOp; describe() handles
// every alternative without a fallback, so a new canvas operation does not build until the
// recorder knows it. Draw calls also keep the state they were drawn with.

#include "render/Canvas.h"

#include <QSize>
#include <QString>
#include <variant>
#include <vector>

namespace qelt {

namespace rec {
struct Clear {
    uint32_t color;
};
struct SetStroke {
    Stroke stroke;
};
struct SetFillColor {
    uint32_t color;
};
struct SetFont {
    CanvasFont font;
};
struct SetTransform {
    Affine m;
};
struct ConcatTransform {
    Affine m;
};
struct Line {
    QPointF a, b;
    Stroke stroke; // the current stroke or the line's own
};
struct Rect {
    QRectF r;
    Stroke stroke;
};
struct Polyline {
    std::vector<QPointF> pts;
    Stroke stroke;
};
struct Polygon {
    std::vector<QPointF> pts;
    uint32_t fill;
};
struct Text {
    QRectF r;
    QString text;
    CanvasFont font;
    uint32_t fill;
    Affine transform;
};
struct Image {
    QSize imageSize;
    QRectF src, dst;
    Affine transform;
};
} // namespace rec

using RecordedOp = std::variant<rec::Clear, rec::SetStroke, rec::SetFillColor, rec::SetFont,
                                rec::SetTransform, rec::ConcatTransform, rec::Line, rec::Rect,
                                rec::Polyline, rec::Polygon, rec::Text, rec::Image>;

// One line of text per call, for failure messages.
QString describe(const RecordedOp& op);

class RecordingCanvas final : public Canvas {
public:
    void clear(uint32_t color) override { ops_.push_back(rec::Clear{color}); }
    void setStroke(const Stroke& s) override;
    Stroke stroke() const override { return stroke_; }
    void setFillColor(uint32_t color) override;
    uint32_t fillColor() const override { return fill_; }
    void setFont(const CanvasFont& f) override;
    CanvasFont font() const override { return font_; }
    Affine transform() const override { return transform_; }
    void setTransform(const Affine& m) override;
    void concatTransform(const Affine& m) override;

    void drawLine(QPointF a, QPointF b) override { ops_.push_back(rec::Line{a, b, stroke_}); }
    void drawLine(QPointF a, QPointF b, const Stroke& s) override {
        ops_.push_back(rec::Line{a, b, s});
    }
    void drawRect(const QRectF& r) override { ops_.push_back(rec::Rect{r, stroke_}); }
    void drawPolyline(std::span<const QPointF> pts) override;
    void fillPolygon(std::span<const QPointF> pts) override;
    void fillText(const QRectF& r, const QString& text) override;
    // Recorded as the characters one by one (fillText under each cell's transform); the
    // number of cells of each run is kept apart, in textRuns().
    void fillTextRun(const Affine& glyph, std::span<const TextCell> cells) override {
        runs_.push_back(cells.size());
        Canvas::fillTextRun(glyph, cells);
    }
    void drawImage(const QImage& image, const QRectF& src, const QRectF& dst) override;
    double pixelRatio() const override { return pixelRatio_; }
    // As a canvas on a screen of this device pixel ratio.
    void setPixelRatio(double ratio) { pixelRatio_ = ratio; }

    const std::vector<RecordedOp>& ops() const { return ops_; }
    void reset() {
        ops_.clear();
        runs_.clear();
    }
    // The number of cells of each text run, in order.
    const std::vector<size_t>& textRuns() const { return runs_; }

    // The calls of one kind, in order.
    template <class T> std::vector<T> all() const {
        std::vector<T> out;
        for (const RecordedOp& op : ops_) {
            if (const T* t = std::get_if<T>(&op)) out.push_back(*t);
        }
        return out;
    }
    // Draw calls only (no state changes).
    size_t drawCount() const;
    QString dump() const;

private:
    std::vector<RecordedOp> ops_;
    std::vector<size_t> runs_;
    Stroke stroke_;
    uint32_t fill_ = 0xFF000000;
    CanvasFont font_;
    Affine transform_;
    double pixelRatio_ = 1;
};

} // namespace qelt
