#pragma once
// A compact way to describe the entities of a sample drawing or of a block definition: set the
// layer and pen, then draw lines, arcs, points, texts, solids, dimensions and block insertions
// in paper millimetres and degrees. The entities keep the order they were drawn in.

#include "formats/JwObjectStream.h"
#include "formats/JwwTypes.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <variant>
#include <vector>

namespace qelt::samples {

// The look of a text: character height and width (width 0: as high as wide), the gap between
// characters, the text type (nMojiShu: 1–10 a table entry, its ten-thousands the style) and
// the font.
struct TextStyle {
    double size = 3;
    double width = 0;
    double spacing = 0;
    uint32_t type = 0;
    QString font = QStringLiteral("ＭＳ ゴシック");

    double Width() const { return width > 0 ? width : size; }
};

// A Windows colour reference 0x00BBGGRR from red, green and blue.
constexpr uint32_t ColorRef(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

class Sketch {
public:
    // What is drawn next goes onto this layer group and layer …
    Sketch& layer(int group, int layer);
    // … with this Jw_cad colour number, line type and own width (n × 0.01 mm, 0: the colour's).
    Sketch& pen(int color, int style = 1, int width = 0);
    const TEntJwwAttr& attr() const { return att_; }

    void line(double x1, double y1, double x2, double y2);
    void line(QPointF a, QPointF b) { line(a.x(), a.y(), b.x(), b.y()); }
    void polyline(const QList<QPointF>& points, bool closed = false);
    void rect(double x1, double y1, double x2, double y2);
    // A rectangle with its corners rounded to radius r.
    void roundedRect(double x1, double y1, double x2, double y2, double r);
    void circle(double cx, double cy, double r);
    void arc(double cx, double cy, double r, double startDeg, double sweepDeg);
    // An ellipse (flatness = minor ÷ major axis) turned by tiltDeg; a part of it from startDeg
    // over sweepDeg (parameter angles) unless the sweep is 360.
    void ellipse(double cx, double cy, double r, double flatness, double tiltDeg,
                 double startDeg = 0, double sweepDeg = 360);

    void point(double x, double y);
    void temporaryPoint(double x, double y);
    void marker(double x, double y, int code, double angleDeg = 0, double scale = 1);

    // A text whose base line starts at (x, y) (the lower left of its first character).
    void text(double x, double y, const QString& s, const TextStyle& style = {},
              double angleDeg = 0);
    // A horizontal text centred on (cx, cy).
    void centredText(double cx, double cy, const QString& s, const TextStyle& style = {});
    // A column of text written downwards from (x, yTop), its characters upright.
    void verticalText(double x, double yTop, const QString& s, const TextStyle& style = {});
    // An embedded or linked image: file (as the image text names it, "%temp%…" for an embedded
    // one), width and height; with crop (drx, dry: lower-left corner as fractions, drr: width as a
    // fraction) and turn (danDeg) when given.
    void image(double x, double y, const QString& file, double w, double h);
    void image(double x, double y, const QString& file, double w, double h, double drx, double dry,
               double drr, double danDeg);
    static double TextLength(const QString& s, const TextStyle& style);

    // A quadrilateral (a triangle when two corners are the same) in the pen's colour, or in
    // its own colour.
    void solid(QPointF a, QPointF b, QPointF c, QPointF d);
    void solid(QPointF a, QPointF b, QPointF c, QPointF d, uint32_t colorRef);
    void solidRect(double x1, double y1, double x2, double y2);
    void solidRect(double x1, double y1, double x2, double y2, uint32_t colorRef);
    // An arc-shaped solid of a style above 100 (see the drawing device); colorRef 0: the pen's.
    void arcSolid(int style, double cx, double cy, double r, double flatness, double tiltDeg,
                  double startDeg, double sweepDeg, double extra, uint32_t colorRef = 0);

    // A dimension of the distance a–b, its line `offset` to the left of a→b, its value the
    // length times `scale` with thousands grouped; extension lines and end dots when sxf.
    void dimension(QPointF a, QPointF b, double offset, double scale, bool sxf = true,
                   const TextStyle& style = {2.5, 0, 0, 2});

    void insert(uint32_t number, double x, double y, double angleDeg = 0, double sx = 1,
                double sy = 1);

    void addTo(JwEntityLists& lists) const;
    void addTo(TEntJwwBlockDef& def) const;

private:
    using Entity = std::variant<TEntJwwLine, TEntJwwEnko, TEntJwwTen, TEntJwwMoji, TEntJwwSunpo,
                                TEntJwwSolid, TEntJwwBlock>;
    TEntJwwMoji makeText(double x, double y, const QString& s, const TextStyle& style,
                         double angleDeg) const;

    TEntJwwAttr att_{0, 1, 2, 0, 0, 0, 0};
    std::vector<Entity> entities_;
};

// Appends a block definition of the sketch's entities, under the sketch's attribute.
void AddDefinition(JwEntityLists& lists, uint32_t number, const QString& name, const Sketch& s);

} // namespace qelt::samples
