// legend-lines.jww: a key sheet of how lines and shapes are drawn — every line type (Jw_cad's
// own, random and double-length ones, the SXF ones), the nine pen colours with their widths,
// all 256 SXF colours (the user-defined ones set to a palette), the point markers, circles,
// arcs and ellipses, and the solids including every style of arc solid.

#include "samples/BundledSamples.h"
#include "samples/Sheet.h"

#include <QColor>

namespace qelt::samples {
namespace {

// Each row pairs a label of the type number and name with an 85-wide sample line drawn in that
// line type; rows start at y 108 and step down 5.3, so the eighteenth sits at 17.9.
void LineTypes(Sketch& s) {
    KeyHeading(s, -195, 116, QStringLiteral("線種"));
    const struct {
        int jn;
        const char* name;
    } types[] = {
        {1, "実線"},          {2, "点線１"},        {3, "点線２"},        {4, "点線３"},
        {5, "一点鎖１"},      {6, "一点鎖２"},      {7, "二点鎖１"},      {8, "二点鎖２"},
        {9, "補助線種"},      {11, "ランダム線１"}, {12, "ランダム線２"}, {13, "ランダム線３"},
        {14, "ランダム線４"}, {15, "ランダム線５"}, {16, "倍長線種１"},   {17, "倍長線種２"},
        {18, "倍長線種３"},   {19, "倍長線種４"},
    };
    double y = 108;
    for (const auto& t : types) {
        s.pen(2);
        // The label is set 1.2 below the row's y, so it lines up with the sample line drawn at y
        // itself.
        s.text(-195, y - 1.2, QStringLiteral("%1 %2").arg(t.jn).arg(QString::fromUtf8(t.name)),
               kKeyLabel);
        s.pen(2, t.jn, 25);
        s.line(-160, y, -75, y);
        // Only the first random type gets this note; the wider wave amplitudes for all five random
        // types are set in LegendLinesJww.
        if (t.jn == 11) {
            s.pen(2);
            s.text(-125, y + 1.5, QStringLiteral("（振幅を広げて設定）"), kKeyTiny);
        }
        y -= 5.3;
    }
}

// The SXF types are numbered 31 to 45, and each row carries its number, its English name just
// above the sample, and the sample line just below.
void SxfLineTypes(Sketch& s) {
    KeyHeading(s, -62, 116, QStringLiteral("SXF線種"));
    const char* names[] = {"continuous",
                           "dashed",
                           "dashed spaced",
                           "long dashed dotted",
                           "long dashed double-dotted",
                           "long dashed triplicate-dotted",
                           "dotted",
                           "chain",
                           "chain double dash",
                           "dashed dotted",
                           "double-dashed dotted",
                           "dashed double-dotted",
                           "double-dashed double-dotted",
                           "dashed triplicate-dotted",
                           "double-dashed triplicate-dotted"};
    double y = 108;
    // The bound of 15 must match the length of names, which is indexed directly.
    for (int k = 0; k < 15; ++k) {
        s.pen(2);
        s.text(-62, y - 1.2, QStringLiteral("%1").arg(31 + k), kKeyLabel);
        s.text(-54, y + 0.8, QString::fromUtf8(names[k]), kKeyTiny);
        // Colour 104 is the one NamedSxfColors labels blue, so every SXF sample line shares that
        // single colour.
        s.pen(104, 31 + k, 25);
        s.line(-54, y - 0.8, 50, y - 0.8);
        y -= 5.3;
    }
}

// Pens 1 to 9 index the name and width tables at c - 1; the width strings are only printed, and
// the drawn line relies on pen(c) alone.
void PenColors(Sketch& s) {
    KeyHeading(s, -195, 5, QStringLiteral("線色・線幅"));
    const char* names[] = {"水色", "黒", "緑", "黄", "マゼンタ", "青", "青緑", "赤", "補助線色"};
    const char* widths[] = {"0.08", "0.17", "0.25", "0.34", "0.42", "0.51", "0.59", "0.68", "0.01"};
    double y = -3;
    for (int c = 1; c <= 9; ++c) {
        s.pen(2);
        s.text(-195, y - 1.2,
               QStringLiteral("線色%1 %2").arg(c).arg(QString::fromUtf8(names[c - 1])), kKeyLabel);
        s.text(-100, y - 1.2, QString::fromUtf8(widths[c - 1]), kKeyLabel);
        s.pen(c);
        s.line(-160, y, -105, y);
        y -= 4.8;
    }
}

void NamedSxfColors(Sketch& s) {
    KeyHeading(s, -62, 26, QStringLiteral("SXF線色（既定の16色）"));
    const char* names[] = {"black",     "red",      "green",     "blue",    "yellow", "magenta",
                           "cyan",      "white",    "deeppink",  "brown",   "orange", "lightgreen",
                           "lightblue", "lavender", "lightgray", "darkgray"};
    for (int k = 0; k < 16; ++k) {
        // Two columns of eight: k / 8 picks the column and k % 8 the row, so k = 9 lands at x -4,
        // y 12.7.
        const double x = -62 + (k / 8) * 58, y = 18 - (k % 8) * 5.3;
        s.pen(101 + k);
        s.solidRect(x, y - 1.5, x + 10, y + 1.5);
        s.pen(2);
        s.rect(x, y - 1.5, x + 10, y + 1.5); // so that "white" shows as an empty box
        s.text(x + 12, y - 1.2,
               QStringLiteral("%1 %2").arg(101 + k).arg(QString::fromUtf8(names[k])), kKeyLabel);
    }
}

// A 16 by 16 grid of 6.4 cells covers colours 101 to 356, each swatch shrunk by 0.6 to leave a
// gap; k = 17 gives x 90.4, y 103.6.
void SxfPalette(Sketch& s) {
    KeyHeading(s, 68, 116, QStringLiteral("SXF線色 101〜356"));
    constexpr double cell = 6.4, left = 84, top = 110;
    for (int k = 0; k < 256; ++k) {
        const double x = left + (k % 16) * cell, y = top - (k / 16) * cell;
        s.pen(101 + k);
        s.solidRect(x, y - cell + 0.6, x + cell - 0.6, y);
    }
    s.pen(2);
    // Each row label is the first colour in that row, for example 117 for row 1.
    for (int row = 0; row < 16; ++row)
        s.text(69, top - row * cell - 4.2, QString::number(101 + row * 16), kKeyLabel);
    s.text(left, top - 16 * cell - 4, QStringLiteral("117〜356はユーザー定義色"), kKeyTiny);
}

void Markers(Sketch& s) {
    KeyHeading(s, -195, -50, QStringLiteral("点・点マーカー"));
    // codes holds 19 entries while the loop runs k up to 19; the k == 19 branch breaks before
    // codes[19] would be read.
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, -2, -3, -4, -5, -6, -7};
    for (int k = 0; k <= 19; ++k) {
        // The first ten markers go on the row at y -58 and the rest at -78, 14 apart; k = 12 sits
        // at x -158, y -78.
        const double x = -186 + (k % 10) * 14, y = k < 10 ? -58 : -78;
        s.pen(2);
        if (k == 19) { // an ordinary point and a temporary one
            s.centredText(x, y - 13, QStringLiteral("点・仮点"), kKeyTiny);
            s.pen(3);
            s.point(x, y);
            s.temporaryPoint(x, y - 7);
            break;
        }
        s.centredText(x, y - 13, QString::number(codes[k]), kKeyTiny);
        s.pen(6);
        s.marker(x, y, codes[k], 0, 1);
        s.pen(8);
        // The lower copy, 7 below the first, is turned 45° and scaled 0.8, as the caption after
        // the loop states.
        s.marker(x, y - 7, codes[k], 45, 0.8);
    }
    s.pen(2);
    s.text(-195, -96, QStringLiteral("各上段：倍率1　下段：45°回転・倍率0.8"), kKeyTiny);
}

void ArcsAndEllipses(Sketch& s) {
    KeyHeading(s, -195, -102, QStringLiteral("円・円弧・楕円"));
    const double y = -116;
    s.pen(2, 1, 25);
    s.circle(-183, y, 8);
    s.arc(-158, y, 8, 30, 240);
    s.pen(6, 1, 25);
    s.ellipse(-132, y, 10, 0.5, 0);
    s.ellipse(-106, y, 10, 0.5, 30);
    s.pen(8, 1, 25);
    s.ellipse(-80, y, 10, 0.5, -20, 200, 230);
    s.pen(3, 5, 25);
    s.arc(-55, y, 8, 0, 300);
    s.pen(2);
    const char* names[] = {"円", "円弧", "楕円", "傾いた楕円", "楕円弧", "一点鎖の円弧"};
    // These x values must repeat the centres passed to the drawing calls above, so that each
    // caption sits under its shape.
    const double xs[] = {-183, -158, -132, -106, -80, -55};
    for (int k = 0; k < 6; ++k)
        s.centredText(xs[k], y - 14, QString::fromUtf8(names[k]), kKeyTiny);
}

void Solids(Sketch& s) {
    KeyHeading(s, -30, -50, QStringLiteral("ソリッド"));
    // Quadrilaterals: in a pen colour, a triangle, in an own colour, and one drawn as a line.
    s.pen(5);
    s.solid({-27, -76}, {-14, -76}, {-12, -60}, {-27, -62});
    s.pen(3);
    // Repeating the third vertex makes the quadrilateral collapse into a triangle.
    s.solid({-8, -76}, {6, -76}, {-1, -60}, {-1, -60});
    s.solidRect(12, -76, 26, -60, ColorRef(255, 160, 64));
    s.pen(6, 1, 60);
    s.solid({32, -76}, {46, -60}, {46, -60}, {46, -60});
    s.pen(2);
    const char* quadNames[] = {"四角形", "三角形", "任意色", "線"};
    // Captions fall at x -20, 0, 20 and 40, near the centres of the four shapes.
    for (int k = 0; k < 4; ++k)
        s.centredText(-20 + k * 20, -81, QString::fromUtf8(quadNames[k]), kKeyTiny);
    // Arc solids: style 101 by its last value (100 whole, 0 sector, 5 segment, other: to the
    // tangents' crossing), rings of style 105 and 106, outlines of style 111.
    struct ArcSolid {
        int style;
        double flat, tilt, start, sweep, extra;
        const char* name;
    };
    const ArcSolid arcs[] = {
        {101, 1, 0, 0, 360, 100, "円"},      {101, 0.6, 20, 0, 360, 100, "楕円"},
        {101, 1, 0, 30, 120, 0, "扇形"},     {101, 1, 0, 200, 140, 5, "弓形"},
        {101, 1, 0, 45, 90, 1, "接線"},      {105, 1, 0, 0, 270, 4, "輪"},
        {106, 0.6, 0, 90, 270, 4, "楕円輪"}, {111, 1, 0, 0, 360, 100, "外形"},
        {111, 1, 0, 0, 200, 0, "弧の外形"},
    };
    double x = -22;
    int k = 0;
    for (const ArcSolid& a : arcs) {
        // Pens alternate between 8 and 6 by index, and only the second entry, the tilted ellipse,
        // gets its own colour; every other entry passes 0.
        s.pen(k % 2 ? 6 : 8, 1, 35);
        s.arcSolid(a.style, x, -98, 7, a.flat, a.tilt, a.start, a.sweep, a.extra,
                   k == 1 ? ColorRef(60, 170, 120) : 0);
        s.pen(2);
        s.centredText(x, -109, QString::fromUtf8(a.name), kKeyTiny);
        s.centredText(x, -112, QString::number(a.style), kKeyTiny);
        // Nine solids 18 apart run from x -22 to 122.
        x += 18;
        ++k;
    }
}

} // namespace

QByteArray LegendLinesJww() {
    Sheet sheet(3, QStringLiteral("凡例１\r\n線種・線色・点・円・ソリッド"), 5400);
    sheet.group(0, QStringLiteral("凡例"), 1, kWrite);
    sheet.layer(0, 0, QStringLiteral("見本"));
    // The user-defined SXF colours (117 … 356): 24 hues, each in ten shades.
    for (int e = 17; e <= 256; ++e) {
        const int k = e - 17;
        const QColor c = QColor::fromHsv((k % 24) * 15, 90 + (k / 24) * 18, 250 - (k / 24) * 16);
        sheet.sxfColor(e, ColorRef(c.red(), c.green(), c.blue()));
    }
    // Random lines with waves wider than the one dot of a new drawing, so that they show.
    for (int k = 0; k < 5; ++k)
        sheet.header().randomLines[size_t(k)].anPrtRandSenWide = 10 + 4 * k;
    Sketch s;
    s.layer(0, 0);
    s.pen(2, 1, 50);
    // The frame is 400 wide and 277 high, centred on the origin.
    s.rect(-200, -138.5, 200, 138.5);
    s.pen(2);
    s.text(-195, 125, QStringLiteral("凡例１　線種・線色・点・円・ソリッド"), kKeyTitle);
    // Each section places itself by fixed coordinates on the one shared sketch, which is added to
    // the sheet only once all of them have drawn.
    LineTypes(s);
    SxfLineTypes(s);
    PenColors(s);
    NamedSxfColors(s);
    SxfPalette(s);
    Markers(s);
    ArcsAndEllipses(s);
    Solids(s);
    sheet.add(s);
    return sheet.bytes();
}

} // namespace qelt::samples
