// Element information: the text that describes one picked element — where it came from, its
// attributes, its coordinates on paper and in real millimetres of its own layer group, and the
// quantities of its kind.

#include "model/JwArcSolid.h"
#include "model/JwData.h"
#include "model/JwFuncText.h"
#include "model/JwMeasure.h"
#include "util/Geometry.h"

#include <QStringList>
#include <cmath>

namespace qelt {

using namespace functext;

namespace {

// Tolerance within which a flattening ratio counts as 1, so that an arc is treated as circular and
// its arc length is shown.
constexpr double kEps = 1e-10;

// The attribute line; `third` is the text after the pen colour (pen style, base point or the
// solid's own colour), which differs by kind.
QString AttrLine(const TEntJwwAttr& a, const QString& third) {
    // Fields always come in the same order: group, layer, pen colour, the kind's own third field,
    // then pen width.
    return QStringLiteral("　レイヤグループ:") + H(a.nGLayer) + QStringLiteral(" レイヤ:") +
           H(a.nLayer) + QStringLiteral("　線色:") + I(a.nPenColor) + third +
           QStringLiteral(" 線幅:") + I(a.nPenWidth);
}

QString PenAttrLine(const TEntJwwAttr& a) {
    // Lines, arcs and points use this form, whose third field is the pen style.
    return AttrLine(a, QStringLiteral(" 線種:") + I(a.nPenStyle));
}

// Start, end, both real, real length and direction: lines and the base line of a text.
void AddSegment(QStringList& out, double x1, double y1, double x2, double y2, double s) {
    // Paper values come first, then real ones divided by the group's reduction s. Length and angle
    // are taken from the real values: with s = 0.01, points 10 apart on paper give a length of
    // 1000 mm.
    out << Coord(QStringLiteral("　始点:"), x1, y1, false)
        << Coord(QStringLiteral("　終点:"), x2, y2, false)
        << Coord(QStringLiteral("　始点:"), x1 / s, y1 / s, true)
        << Coord(QStringLiteral("　終点:"), x2 / s, y2 / s, true)
        << QStringLiteral("　長さ:") + F8(PointDistance(x1 / s, y1 / s, x2 / s, y2 / s)) +
               QStringLiteral(" [mm]")
        << QStringLiteral("　角度:") + F8(Deg(VectorAngle(x2 / s - x1 / s, y2 / s - y1 / s))) +
               QStringLiteral(" [°]");
}

// Angles of an arc, and its length when it is circular.
void AddArcAngles(QStringList& out, double r, double k, double start, double sweep, double tilt,
                  double s) {
    out << QStringLiteral("　開始角:") + F8(Deg(start)) + QStringLiteral("　円弧角:") +
               F8(Deg(sweep)) + QStringLiteral("　傾き角:") + F8(Deg(tilt)) +
               QStringLiteral(" [°]");
    // An elliptical arc (k ≠ 1) gets no length line, since r·|sweep| holds only for a circle.
    if (std::fabs(k - 1) > kEps) return;
    // The sweep is in radians and its absolute value is used, so a clockwise arc also gets a
    // positive length. For example, r = 10 and sweep = π/2 give 15.70796327 on paper, and that
    // value divided by s in real millimetres.
    out << QStringLiteral("　円弧長:") + F8(r * std::fabs(sweep)) + QStringLiteral(" [図寸mm]")
        << QStringLiteral("　円弧長:") + F8(r * std::fabs(sweep) / s) + QStringLiteral(" [mm]");
}

QString RadiusLine(double r, double k) {
    return QStringLiteral("　半　径:") + F8(r) + QStringLiteral(" [図寸mm]　扁平率:") + F8(k);
}

// The real radius is the paper radius divided by the same reduction as the coordinates.
QString RealRadiusLine(double r, double s) {
    return QStringLiteral("　半　径:") + F8(r / s) + QStringLiteral(" [mm]");
}

void LineInfo(QStringList& out, const TEntJwwLine& e, double s) {
    out << QStringLiteral("線分") << PenAttrLine(e.att);
    AddSegment(out, e.start_x, e.start_y, e.end_x, e.end_y, s);
}

void EnkoInfo(QStringList& out, const TEntJwwEnko& e, double s) {
    out << QStringLiteral("円弧") << PenAttrLine(e.att)
        << Coord(QStringLiteral("　中心点:"), e.start_x, e.start_y, false)
        << RadiusLine(e.dHankei, e.dHenpeiRitsu)
        << Coord(QStringLiteral("　中心点:"), e.start_x / s, e.start_y / s, true)
        << RealRadiusLine(e.dHankei, s);
    AddArcAngles(out, e.dHankei, e.dHenpeiRitsu, e.radKaishiKaku, e.radEnkoKaku, e.radKatamukiKaku,
                 s);
}

// Points list only their placement point, in paper and then real coordinates.
void TenInfo(QStringList& out, const TEntJwwTen& e, double s) {
    out << QStringLiteral("点") << PenAttrLine(e.att)
        << Coord(QStringLiteral("　配置点:"), e.start_x, e.start_y, false)
        << Coord(QStringLiteral("　配置点:"), e.start_x / s, e.start_y / s, true);
    if (e.bKariten != 0) out << QStringLiteral("　[仮点]");
    // Code, rotation and scale apply only to code-point style points; other points end here.
    if (e.att.nPenStyle != kCodePointStyle) return;
    out << QStringLiteral("　点コード:") + I(e.nCode)
        << QStringLiteral("　回転角:") + F8(Deg(e.radKaitenKaku)) + QStringLiteral(" [°]")
        << QStringLiteral("　倍率:") + F8(e.dBairitsu);
}

void MojiInfo(QStringList& out, const TEntJwwMoji& e, double s) {
    // For a text, the third field shows the pen style field under the base-point label.
    out << QStringLiteral("文字") << AttrLine(e.att, QStringLiteral(" 基点:") + I(e.att.nPenStyle));
    AddSegment(out, e.start_x, e.start_y, e.end_x, e.end_y, s);
    out << QStringLiteral("　文字種:") + I(e.nMojiShu) + QStringLiteral(" 文字幅:") + F4(e.dSizeX) +
               QStringLiteral(" 文字高:") + F4(e.dSizeY) + QStringLiteral(" 間隔:") +
               F4(e.dKankaku) + QStringLiteral(" [図寸mm]");
    // The vertical mark is read from the same flag bit that the DOS conversion sets for vertical
    // texts.
    if ((e.att.sFlg & kMojiVerticalFlag) != 0) out << QStringLiteral("　[縦文字]");
    out << QStringLiteral("　フォント:") + e.strFontName << QStringLiteral("　文字:") + e.str;
}

QString SolidAttrLine(const TEntJwwSolid& e) {
    // The solid's own colour is passed to H with a width of 6 and followed by an "H".
    return AttrLine(e.att, QStringLiteral(" 任意色:") + H(e.Color, 6) + QStringLiteral("H"));
}

// For the kArc style, the name depends on the code taken from the inner-radius field. Any style
// not listed falls back to the generic circle-solid name.
QString ArcSolidName(int style, int code) {
    switch (style) {
    case arcsolid::kCircle:
        return QStringLiteral("円周ソリッド");
    case arcsolid::kArc:
        if (code == arcsolid::kFull) return QStringLiteral("全円ソリッド");
        if (code == arcsolid::kSector) return QStringLiteral("扇形ソリッド");
        if (code == arcsolid::kSegment) return QStringLiteral("弓形ソリッド");
        return QStringLiteral("円外ソリッド");
    case arcsolid::kRing1:
        return QStringLiteral("円環ソリッド１");
    case arcsolid::kRing2:
        return QStringLiteral("円環ソリッド２");
    default:
        return QStringLiteral("円ソリッド");
    }
}

void ArcSolidInfo(QStringList& out, const TEntJwwSolid& e, double s) {
    // Arc solids reuse the corner fields: end_x is the radius, end_y the flattening and DPoint3_y
    // the inner radius. Below, DPoint2_y is the start angle, DPoint3_x the sweep and DPoint2_x the
    // tilt.
    const double r = e.end_x, k = e.end_y, ri = e.DPoint3_y;
    const int style = e.att.nPenStyle;
    const bool ring = style == arcsolid::kRing1 || style == arcsolid::kRing2;
    out << ArcSolidName(style, arcsolid::Code(ri)) << SolidAttrLine(e)
        << Coord(QStringLiteral("　中心点:"), e.start_x, e.start_y, false) << RadiusLine(r, k);
    // Only the two ring styles have an inner radius, so it is listed for them alone, both here and
    // in real millimetres below.
    if (ring) out << QStringLiteral("　内　径:") + F8(ri) + QStringLiteral(" [図寸mm]");
    out << Coord(QStringLiteral("　中心点:"), e.start_x / s, e.start_y / s, true)
        << RealRadiusLine(r, s);
    if (ring) out << QStringLiteral("　内　径:") + F8(ri / s) + QStringLiteral(" [mm]");
    AddArcAngles(out, r, k, e.DPoint2_y, e.DPoint3_x, e.DPoint2_x, s);
}

void QuadSolidInfo(QStringList& out, const TEntJwwSolid& e, double s) {
    const TDPoint P[] = {{e.start_x, e.start_y},
                         {e.end_x, e.end_y},
                         {e.DPoint2_x, e.DPoint2_y},
                         {e.DPoint3_x, e.DPoint3_y}};
    // When the second and third corners coincide, the solid is reported as a line from the first
    // to the second corner.
    if (SamePoint(P[1].X, P[1].Y, P[2].X, P[2].Y)) {
        out << QStringLiteral("線形ソリッド") << SolidAttrLine(e);
        AddSegment(out, P[0].X, P[0].Y, P[1].X, P[1].Y, s);
        return;
    }
    // If the fourth corner repeats the first or the third, only three corners are listed.
    const bool triangle =
        SamePoint(P[3].X, P[3].Y, P[0].X, P[0].Y) || SamePoint(P[3].X, P[3].Y, P[2].X, P[2].Y);
    const int corners = triangle ? 3 : 4;
    static const QString labels[] = {QStringLiteral("　第１点:"), QStringLiteral("　第２点:"),
                                     QStringLiteral("　第３点:"), QStringLiteral("　第４点:")};
    out << (triangle ? QStringLiteral("三角ソリッド") : QStringLiteral("四角ソリッド"))
        << SolidAttrLine(e);
    // All paper corners are listed first, then all real corners, as for the other kinds.
    for (int j = 0; j < corners; ++j)
        out << Coord(labels[j], P[j].X, P[j].Y, false);
    for (int j = 0; j < corners; ++j)
        out << Coord(labels[j], P[j].X / s, P[j].Y / s, true);
}

} // namespace

int TJwMeasure::MyFuncSub01(const TJwData& JW, int i) {
    // Returns -1 for an index outside the entries or a non-positive kind; on success it returns i
    // and leaves the text in FuncMess.
    if (i < 0 || i >= JW.EntNoN) return -1;
    const TEntJwNo& n = JW.EntNo[i];
    if (n.EntType <= 0) return -1;
    // Real values of an element are those of its own layer group.
    const TEntJwwAttr* a = JW.EntAttr(i);
    // A kind up to Solid with no attribute record fails. A higher kind goes on with group 0's
    // reduction and adds no detail lines.
    if (!a && n.EntType <= JwEntKind::Solid) return -1; // no such record
    // The same paper value therefore shows different real values on groups with different scales.
    const double s = Reduction(JW, a ? a->nGLayer : 0);
    QStringList lines;
    switch (n.EntType) {
    case JwEntKind::Line:
        LineInfo(lines, JW.EntLine[n.EntNo], s);
        break;
    case JwEntKind::Enko:
        EnkoInfo(lines, JW.EntEnko[n.EntNo], s);
        break;
    case JwEntKind::Ten:
        TenInfo(lines, JW.EntTen[n.EntNo], s);
        break;
    case JwEntKind::Moji:
        MojiInfo(lines, JW.EntMoji[n.EntNo], s);
        break;
    case JwEntKind::Solid: {
        const TEntJwwSolid& e = JW.EntSolid[n.EntNo];
        // A pen style above 100 marks an arc solid, the same test that drawing and extents use.
        if (e.att.nPenStyle > 100)
            ArcSolidInfo(lines, e, s);
        else
            QuadSolidInfo(lines, e, s);
        break;
    }
    default:
        break;
    }
    // The header carries the source element and block numbers, and the detail lines follow, joined
    // by kCrLf.
    FuncMess = QStringLiteral("要素番号：") + I(n.SrcENo) + QStringLiteral(" (BlockNo:") +
               I(n.SrcBNo) + QStringLiteral(")　") + lines.join(kCrLf);
    return i;
}

} // namespace qelt
