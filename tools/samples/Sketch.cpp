/*
 * Records entities under a current attribute that layer() and pen() change. Each drawing call
 * copies the attribute as it stands, so later changes leave earlier entities alone. Angles arrive
 * in degrees and are stored in radians, except the text angle degKakudo. The entities collect in a
 * vector of variants, and addTo replays them in order into a drawing's lists or into a block
 * definition, which AddDefinition builds. Texts, dimension values and images all pass through
 * makeText, which places the end point at the measured text width.
 */
#include "samples/Sketch.h"

#include "support/JwwWriter.h"
#include "util/TextUtils.h"

#include <QLineF>
#include <cmath>
#include <numbers>

namespace qelt::samples {
namespace {

constexpr double kRad = std::numbers::pi / 180;
// Colour number put on solids that carry their own colour reference, in solid and arcSolid.
constexpr uint16_t kOwnColor = 10;
constexpr uint8_t kMarkerStyle = 100;
// Dimension values: grouped thousands (0x40); recomputed when the dimension sits in a
// transformed block (0x2).
constexpr uint16_t kDimensionFlags = 0x40 | 0x2;

// The point `length` away from p in the direction angleDeg, counted counter-clockwise from +x;
// Along({0, 0}, 90, 2) gives (0, 2).
QPointF Along(QPointF p, double angleDeg, double length) {
    return p + QPointF(std::cos(angleDeg * kRad), std::sin(angleDeg * kRad)) * length;
}

} // namespace

Sketch& Sketch::layer(int group, int layer) {
    att_.nGLayer = uint16_t(group);
    att_.nLayer = uint16_t(layer);
    return *this;
}

Sketch& Sketch::pen(int color, int style, int width) {
    att_.nPenColor = uint16_t(color);
    att_.nPenStyle = uint8_t(style);
    att_.nPenWidth = uint16_t(width);
    return *this;
}

void Sketch::line(double x1, double y1, double x2, double y2) {
    entities_.push_back(TEntJwwLine{att_, x1, y1, x2, y2});
}

void Sketch::polyline(const QList<QPointF>& points, bool closed) {
    for (qsizetype i = 1; i < points.size(); ++i)
        line(points[i - 1], points[i]);
    // Closing needs at least three points; with two, the single segment would otherwise be drawn
    // twice.
    if (closed && points.size() > 2) line(points.last(), points.first());
}

void Sketch::rect(double x1, double y1, double x2, double y2) {
    polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, true);
}

// Draws four sides, each shortened by r at both ends, then quarter arcs about the corner centres.
// The arcs run lower left 180°–270°, lower right 270°–360°, upper right 0°–90° and upper left
// 90°–180°.
void Sketch::roundedRect(double x1, double y1, double x2, double y2, double r) {
    line(x1 + r, y1, x2 - r, y1);
    line(x2, y1 + r, x2, y2 - r);
    line(x2 - r, y2, x1 + r, y2);
    line(x1, y2 - r, x1, y1 + r);
    arc(x1 + r, y1 + r, r, 180, 90);
    arc(x2 - r, y1 + r, r, 270, 90);
    arc(x2 - r, y2 - r, r, 0, 90);
    arc(x1 + r, y2 - r, r, 90, 90);
}

void Sketch::circle(double cx, double cy, double r) {
    ellipse(cx, cy, r, 1, 0);
}

void Sketch::arc(double cx, double cy, double r, double startDeg, double sweepDeg) {
    ellipse(cx, cy, r, 1, 0, startDeg, sweepDeg);
}

void Sketch::ellipse(double cx, double cy, double r, double flatness, double tiltDeg,
                     double startDeg, double sweepDeg) {
    // A sweep of 360° or more in either direction is stored as a whole ellipse: start 0, sweep 2π
    // and the last field 1. Otherwise that field is 0.
    const bool whole = std::abs(sweepDeg) >= 360;
    entities_.push_back(TEntJwwEnko{att_, cx, cy, r, whole ? 0 : startDeg * kRad,
                                    whole ? 2 * std::numbers::pi : sweepDeg * kRad, tiltDeg * kRad,
                                    flatness, whole ? 1u : 0u});
}

void Sketch::point(double x, double y) {
    // The fourth field is 0 here and 1 in temporaryPoint. The code and angle are 0 and the scale
    // is 1, matching marker's defaults.
    entities_.push_back(TEntJwwTen{att_, x, y, 0, 0, 0, 1});
}

void Sketch::temporaryPoint(double x, double y) {
    entities_.push_back(TEntJwwTen{att_, x, y, 1, 0, 0, 1});
}

void Sketch::marker(double x, double y, int code, double angleDeg, double scale) {
    // Works on a copy, so the marker style does not leak into the sketch's pen.
    TEntJwwAttr a = att_;
    a.nPenStyle = kMarkerStyle;
    entities_.push_back(TEntJwwTen{a, x, y, 0, uint32_t(code), angleDeg * kRad, scale});
}

double Sketch::TextLength(const QString& s, const TextStyle& style) {
    return AnsiTextWidth(s, style.Width(), style.spacing);
}

TEntJwwMoji Sketch::makeText(double x, double y, const QString& s, const TextStyle& style,
                             double angleDeg) const {
    // The end lies along the base line at the measured width. The 0.1 floor keeps an empty string,
    // as image() passes, from having its end on its start.
    const QPointF end = Along({x, y}, angleDeg, std::max(TextLength(s, style), 0.1));
    TEntJwwMoji m;
    m.att = att_;
    // Texts always get line type 1, whatever the pen's style.
    m.att.nPenStyle = 1;
    m.start_x = x;
    m.start_y = y;
    m.end_x = end.x();
    m.end_y = end.y();
    m.nMojiShu = style.type;
    m.dSizeX = style.Width();
    m.dSizeY = style.size;
    m.dKankaku = style.spacing;
    m.degKakudo = angleDeg;
    m.strFontName = style.font;
    m.str = s;
    return m;
}

void Sketch::text(double x, double y, const QString& s, const TextStyle& style, double angleDeg) {
    entities_.push_back(makeText(x, y, s, style, angleDeg));
}

void Sketch::centredText(double cx, double cy, const QString& s, const TextStyle& style) {
    // Moves the start left by half the text width and down by half its height.
    text(cx - TextLength(s, style) / 2, cy - style.size / 2, s, style);
}

void Sketch::verticalText(double x, double yTop, const QString& s, const TextStyle& style) {
    // Stored with the width and height as seen across the column; the base line runs down.
    TEntJwwMoji m = makeText(x, yTop, s, style, 270);
    // makeText laid the width and height out along the 270° base line; swapping them gives the
    // sizes as seen across the column.
    std::swap(m.dSizeX, m.dSizeY);
    m.att.sFlg |= kMojiVerticalFlag;
    entities_.push_back(m);
}

void Sketch::image(double x, double y, const QString& file, double w, double h) {
    // An image is a text entity whose string holds "^@BM" followed by the file, width and height,
    // joined by commas. end_x then stretches the base line from the 0.1 floor to the image width;
    // end_y stays y because the angle is 0.
    TEntJwwMoji m = makeText(x, y, QString(), TextStyle{}, 0);
    m.str = QStringLiteral("^@BM%1,%2,%3").arg(file, FloatToText(w), FloatToText(h));
    m.end_x = x + w;
    entities_.push_back(m);
}

void Sketch::image(double x, double y, const QString& file, double w, double h, double drx,
                   double dry, double drr, double danDeg) {
    TEntJwwMoji m = makeText(x, y, QString(), TextStyle{}, 0);
    m.str = QStringLiteral("^@BM%1,%2,%3,%4,%5,%6,%7")
                .arg(file, FloatToText(w), FloatToText(h), FloatToText(drx), FloatToText(dry),
                     FloatToText(drr), FloatToText(danDeg));
    m.end_x = x + w;
    entities_.push_back(m);
}

void Sketch::solid(QPointF a, QPointF b, QPointF c, QPointF d) {
    entities_.push_back(
        TEntJwwSolid{att_, a.x(), a.y(), b.x(), b.y(), c.x(), c.y(), d.x(), d.y(), 0});
}

void Sketch::solid(QPointF a, QPointF b, QPointF c, QPointF d, uint32_t colorRef) {
    TEntJwwAttr own = att_;
    own.nPenColor = kOwnColor;
    entities_.push_back(
        TEntJwwSolid{own, a.x(), a.y(), b.x(), b.y(), c.x(), c.y(), d.x(), d.y(), colorRef});
}

void Sketch::solidRect(double x1, double y1, double x2, double y2) {
    solid({x1, y1}, {x2, y1}, {x2, y2}, {x1, y2});
}

void Sketch::solidRect(double x1, double y1, double x2, double y2, uint32_t colorRef) {
    solid({x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, colorRef);
}

void Sketch::arcSolid(int style, double cx, double cy, double r, double flatness, double tiltDeg,
                      double startDeg, double sweepDeg, double extra, uint32_t colorRef) {
    TEntJwwAttr a = att_;
    a.nPenStyle = uint8_t(style);
    if (colorRef) a.nPenColor = kOwnColor;
    // Here the eight coordinate fields hold, in order, centre x and y, radius, flatness, tilt,
    // start, sweep and extra; angles are in radians.
    entities_.push_back(TEntJwwSolid{a, cx, cy, r, flatness, tiltDeg * kRad, startDeg * kRad,
                                     sweepDeg * kRad, extra, colorRef});
}

void Sketch::dimension(QPointF a, QPointF b, double offset, double scale, bool sxf,
                       const TextStyle& style) {
    const QLineF measured(a, b);
    // Negating gives the usual counter-clockwise angle: a = (0, 0), b = (10, 0) gives 0. The
    // normal is then (0, 1), so a positive offset puts the line above.
    const double angle = -measured.angle(); // QLineF counts clockwise
    const QPointF normal = Along({0, 0}, angle + 90, 1);
    const QPointF a2 = a + normal * offset, b2 = b + normal * offset;
    TEntJwwSunpo d;
    d.att = att_;
    d.Sen = TEntJwwLine{att_, a2.x(), a2.y(), b2.x(), b2.y()};
    // The value reads upright, centred a little off the dimension line.
    double textAngle = std::fmod(angle + 360, 360);
    // Flips directions from just over 90.5° up to 270.5° by 180°. A measurement made right to left
    // at 180° gets its value at 0°, and one at 270° gets it at 90°.
    if (textAngle > 90.5 && textAngle <= 270.5) textAngle -= 180;
    // Rounds the value to whole units after scaling: 3.6 mm at scale 1000 becomes 3600, written
    // with its thousands grouped.
    const QString value = FormatGrouped(std::round(measured.length() * scale), 0);
    const double length = TextLength(value, style);
    const QPointF mid = (a2 + b2) / 2 + Along({0, 0}, textAngle + 90, 0.8);
    // Steps back half the text width along the text direction, so the value is centred on mid.
    const QPointF start = Along(mid, textAngle, -length / 2);
    d.Moji = makeText(start.x(), start.y(), value, style, textAngle);
    // In a dimension's text, the nPenWidth field carries the dimension flags instead of a width.
    d.Moji.att.nPenWidth = kDimensionFlags;
    if (sxf) {
        d.bSxfMode = 1;
        // Extension lines start 1 from the measured points and run 1.5 past the dimension line, on
        // the same side as the offset. An offset of 0 takes the negative side.
        const double gap = offset > 0 ? 1 : -1, over = offset > 0 ? 1.5 : -1.5;
        const QPointF a1 = a + normal * gap, b1 = b + normal * gap;
        const QPointF a3 = a2 + normal * over, b3 = b2 + normal * over;
        d.Ho1 = TEntJwwLine{att_, a1.x(), a1.y(), a3.x(), a3.y()};
        d.Ho2 = TEntJwwLine{att_, b1.x(), b1.y(), b3.x(), b3.y()};
        // End points on the dimension line take the fourth field 0, like point(); the measured
        // points take 1, like temporaryPoint().
        d.Te1 = TEntJwwTen{att_, a2.x(), a2.y(), 0, 0, 0, 1};
        d.Te2 = TEntJwwTen{att_, b2.x(), b2.y(), 0, 0, 0, 1};
        d.Kt1 = TEntJwwTen{att_, a.x(), a.y(), 1, 0, 0, 1};
        d.Kt2 = TEntJwwTen{att_, b.x(), b.y(), 1, 0, 0, 1};
    }
    entities_.push_back(d);
}

void Sketch::insert(uint32_t number, double x, double y, double angleDeg, double sx, double sy) {
    entities_.push_back(TEntJwwBlock{att_, x, y, sx, sy, angleDeg * kRad, number});
}

void Sketch::addTo(JwEntityLists& lists) const {
    // std::visit calls the AddEntity overload for whichever entity type each element holds.
    for (const Entity& e : entities_)
        std::visit([&lists](const auto& r) { testing::AddEntity(lists, r); }, e);
}

void Sketch::addTo(TEntJwwBlockDef& def) const {
    for (const Entity& e : entities_)
        std::visit([&def](const auto& r) { testing::AddMember(def, r); }, e);
}

void AddDefinition(JwEntityLists& lists, uint32_t number, const QString& name, const Sketch& s) {
    TEntJwwBlockDef def;
    def.att = s.attr();
    // The definition's own attribute takes line type 1, whatever the sketch's pen style.
    def.att.nPenStyle = 1;
    def.nNumber = number;
    def.dtime = 0; // samples carry no dates from the clock
    def.strName = name;
    s.addTo(def);
    lists.EntBlockDef.append(def);
    // Keeps the stored count equal to the list size after each append.
    lists.EntBlockDefN = int32_t(lists.EntBlockDef.size());
}

} // namespace qelt::samples
