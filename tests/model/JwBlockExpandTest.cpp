// Block members mapped into the drawing: lines through nested insertions, arcs and marker
// points under rotation and mirroring, texts and vertical texts, image texts with rebuilt
// strings, dimension values measured anew, and arc solids by style.

#include "ModelTestSupport.h"

#include "support/JwwWriter.h"
#include "util/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qelt {
namespace {

using testing::AddEntity;
using testing::AddMember;
using testing::Attr;
using testing::Insert;
using testing::Line;
using testing::Point;
using testing::Text;

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 1e-9;

class JwBlockExpand : public ::testing::Test {
protected:
    JwState state = testing::MakeState();
    TJwData model{state};

    // Converts a drawing that inserts definition 1, holding `member`, once.
    template <typename R> void ExpandOne(const R& member, const TEntJwwBlock& insertion) {
        TJwwData r;
        r.EntLgrp.resize(16);
        for (TEntJwwLayerGroup& g : r.EntLgrp)
            g.adScale = 1;
        r.EntLgrp[2].adScale = 50;
        TEntJwwBlockDef d;
        d.nNumber = insertion.nNumber;
        AddMember(d, member);
        r.EntBlockDef = {d};
        r.EntBlockDefN = 1;
        AddEntity(r, insertion);
        r.MakeBlockTree();
        model.DataInit();
        model.JwwToJw(r);
        testing::ExpectConsistent(model);
        for (const TEntJwNo& n : std::as_const(model.EntNo)) {
            EXPECT_EQ(n.SrcBNo, 0);
            EXPECT_EQ(n.SrcENo, 0);
        }
    }
};

TEST_F(JwBlockExpand, NestedInsertionsComposeTheirTransforms) {
    // Definition 1, inserted at (100, 0) turned by 90°, inserts definition 2 at (10, 0) at
    // twice the size; definition 2 holds a line from (0, 0) to (1, 0) and a point at (0, 1).
    TJwwData r;
    TEntJwwBlockDef d1, d2;
    d1.nNumber = 1;
    AddMember(d1, Insert(2, 10, 0, 2, 2));
    d2.nNumber = 2;
    AddMember(d2, Line(0, 0, 1, 0));
    AddMember(d2, Point(0, 1));
    r.EntBlockDef = {d1, d2};
    r.EntBlockDefN = 2;
    AddEntity(r, Insert(1, 100, 0, 1, 1, kPi / 2));
    r.MakeBlockTree();
    model.JwwToJw(r);
    ASSERT_EQ(model.EntLineN, 1);
    ASSERT_EQ(model.EntTenN, 1);
    // (u, v) → (10 + 2u, 2v) → (100 − 2v, 10 + 2u)
    EXPECT_NEAR(model.EntLine[0].start_x, 100, kEps);
    EXPECT_NEAR(model.EntLine[0].start_y, 10, kEps);
    EXPECT_NEAR(model.EntLine[0].end_x, 100, kEps);
    EXPECT_NEAR(model.EntLine[0].end_y, 12, kEps);
    EXPECT_NEAR(model.EntTen[0].start_x, 98, kEps);
    EXPECT_NEAR(model.EntTen[0].start_y, 10, kEps);
    EXPECT_EQ(model.EntNo[0].SrcBNo, 1); // the nested node
    EXPECT_EQ(model.EntNo[1].SrcENo, 1); // second member of definition 2
}

TEST_F(JwBlockExpand, ArcFollowsRotationAndMirror) {
    TEntJwwEnko arc;
    arc.att = Attr(0, 3, 5);
    arc.start_x = 1;
    arc.start_y = 1;
    arc.dHankei = 2;
    arc.dHenpeiRitsu = 1;
    arc.radKaishiKaku = 0;
    arc.radEnkoKaku = kPi / 2; // a quarter from (3, 1) to (1, 3)
    struct {
        const char* what;
        TEntJwwBlock insertion;
        double sx, sy, ex, ey; // the mapped ends, counter-clockwise
    } const rows[] = {
        {"turned by 90° about (10, 0)", Insert(1, 10, 0, 1, 1, kPi / 2), 9, 3, 7, 1},
        {"mirrored across x = 0: the ends swap", Insert(1, 0, 0, -1, 1), -1, 3, -3, 1},
        {"twice the size", Insert(1, 0, 0, 2, 2), 6, 2, 2, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ExpandOne(arc, row.insertion);
        ASSERT_EQ(model.EntEnkoN, 1);
        const TEntJwwEnko& e = model.EntEnko[0];
        EXPECT_EQ(e.att.nLayer, 3);
        EXPECT_EQ(e.bZenEnFlg, 0u);
        EXPECT_NEAR(e.radEnkoKaku, kPi / 2, kEps);
        double x, y;
        EllipsePoint(e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku,
                     e.radKaishiKaku, x, y);
        EXPECT_NEAR(x, row.sx, kEps);
        EXPECT_NEAR(y, row.sy, kEps);
        EllipsePoint(e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku,
                     e.radKaishiKaku + e.radEnkoKaku, x, y);
        EXPECT_NEAR(x, row.ex, kEps);
        EXPECT_NEAR(y, row.ey, kEps);
    }
}

// Whatever the map, the mapped ellipse passes through the mapped points of the original, and a
// mapped arc runs between the mapped ends (swapped by a mirror) through the mapped middle.
TEST_F(JwBlockExpand, ArcsUnderAnyMapPassThroughTheMappedPoints) {
    TEntJwwEnko arc;
    arc.start_x = 2;
    arc.start_y = -1;
    arc.dHankei = 3;
    arc.dHenpeiRitsu = 0.6;
    arc.radKatamukiKaku = 0.3;
    arc.radKaishiKaku = 0.4;
    arc.radEnkoKaku = 1.9;
    struct {
        const char* what;
        TEntJwwBlock insertion;
        double tolerance;
    } const rows[] = {
        {"turned 30°", Insert(1, 5, 6, 1, 1, kPi / 6), 1e-9},
        {"turned 200° at 2.5 times the size", Insert(1, -5, 0, 2.5, 2.5, 200 * kPi / 180), 1e-9},
        {"mirrored and turned 30°", Insert(1, 0, 1, -1.5, 1.5, kPi / 6), 1e-9},
        // The mapped axis is then found by a search, whose angle is good to about 1e-8.
        {"stretched unevenly and turned 30°", Insert(1, 0, 0, 2, 1, kPi / 6), 1e-7},
    };
    for (const bool full : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(::testing::Message() << row.what << (full ? ", full" : ", arc"));
            TEntJwwEnko e = arc;
            e.bZenEnFlg = full ? 1 : 0;
            ExpandOne(e, row.insertion);
            ASSERT_EQ(model.EntEnkoN, 1);
            const TEntJwwEnko& m = model.EntEnko[0];
            const TEntJwwBlock& b = row.insertion;
            const double c = std::cos(b.radKaitenKaku), s = std::sin(b.radKaitenKaku);
            auto mapped = [&](double t, double& x, double& y) {
                double u, v;
                EllipsePoint(arc.start_x, arc.start_y, 3, 0.6, 0.3, t, u, v);
                x = b.DPKijunTen_x + b.dBairitsuX * c * u - b.dBairitsuY * s * v;
                y = b.DPKijunTen_y + b.dBairitsuX * s * u + b.dBairitsuY * c * v;
            };
            for (double t = 0; t < 6.3; t += 0.7) { // on the mapped ellipse
                double x, y, u, v;
                mapped(t, x, y);
                RotatePoint(u, v, x - m.start_x, y - m.start_y, 0, 0, -m.radKatamukiKaku);
                const double a = m.dHankei, bb = m.dHankei * m.dHenpeiRitsu;
                EXPECT_NEAR(u * u / (a * a) + v * v / (bb * bb), 1, row.tolerance) << t;
            }
            if (full) {
                EXPECT_EQ(m.bZenEnFlg, 1u);
                continue;
            }
            const bool mirror = b.dBairitsuX < 0;
            const double ends[] = {0.4, 0.4 + 1.9};
            const double through[] = {m.radKaishiKaku + m.radEnkoKaku / 2,
                                      mirror ? m.radKaishiKaku + m.radEnkoKaku : m.radKaishiKaku,
                                      mirror ? m.radKaishiKaku : m.radKaishiKaku + m.radEnkoKaku};
            const double original[] = {0.4 + 1.9 / 2, ends[0], ends[1]};
            for (int i = 0; i < 3; ++i) {
                double x, y, xm, ym;
                mapped(original[i], x, y);
                EllipsePoint(m.start_x, m.start_y, m.dHankei, m.dHenpeiRitsu, m.radKatamukiKaku,
                             through[i], xm, ym);
                EXPECT_NEAR(xm, x, row.tolerance) << i;
                EXPECT_NEAR(ym, y, row.tolerance) << i;
            }
        }
    }
}

// The expansion turned such arcs itself before mapping them, which named the axis and start of
// an ellipse wider across than along unlike MapArc (its minor axis as the radius), moving the
// axis ends that extents and snapping use. In a block turned 30° at 2.5 times the size the
// axis turns with the block: parameter 0 names it on a circle (where every point ties for the
// farthest), parameter 90° on an ellipse wider across than along.
TEST_F(JwBlockExpand, ArcsOfEvenlyTurnedBlocksNamedTheirAxisUnlikeMapArc) {
    const double turn = kPi / 6;
    const TEntJwwBlock insertion = Insert(1, 5, 6, 2.5, 2.5, turn);
    struct {
        const char* what;
        double k;
        bool full;
        double r, flat, start, tilt; // expected
    } const rows[] = {
        {"full circle", 1, true, 7.5, 1, 0.4, 0.3 + turn},
        {"circular arc", 1, false, 7.5, 1, 0.4, 0.3 + turn},
        {"arc wider across", 1.5, false, 11.25, 1 / 1.5, 0.4 - kPi / 2 + 2 * kPi,
         0.3 + turn + kPi / 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TEntJwwEnko arc;
        arc.start_x = 2;
        arc.start_y = -1;
        arc.dHankei = 3;
        arc.dHenpeiRitsu = row.k;
        arc.radKatamukiKaku = 0.3;
        arc.radKaishiKaku = 0.4;
        arc.radEnkoKaku = 1.9;
        arc.bZenEnFlg = row.full ? 1 : 0;
        ExpandOne(arc, insertion);
        ASSERT_EQ(model.EntEnkoN, 1);
        const TEntJwwEnko& e = model.EntEnko[0];
        EXPECT_NEAR(e.dHankei, row.r, kEps);
        EXPECT_NEAR(e.dHenpeiRitsu, row.flat, kEps);
        EXPECT_NEAR(e.radKaishiKaku, row.start, kEps);
        EXPECT_NEAR(e.radEnkoKaku, 1.9, kEps);
        EXPECT_NEAR(e.radKatamukiKaku, row.tilt, kEps);
        // Exactly what MapArc gives when handed the block's map.
        const double c = 2.5 * std::cos(turn), s = 2.5 * std::sin(turn);
        const EllipseArc direct =
            MapArc({2, -1, 3, row.k, 0.4, 1.9, 0.3}, row.full, {5, 6, c, -s, s, c});
        EXPECT_DOUBLE_EQ(e.radKaishiKaku, direct.start);
        EXPECT_DOUBLE_EQ(e.radKatamukiKaku, direct.phi);
    }
}

TEST_F(JwBlockExpand, MarkerPointsTurnWithTheBlockOtherPointsLoseTheirMarker) {
    TEntJwwTen marker = Point(1, 0);
    marker.att.nPenStyle = kCodePointStyle;
    marker.nCode = 7;
    marker.radKaitenKaku = 0.5;
    marker.dBairitsu = 2.5;
    marker.bKariten = 1;
    TEntJwwTen plain = marker;
    plain.att.nPenStyle = 1;
    struct {
        const char* what;
        TEntJwwTen point;
        TEntJwwBlock insertion;
        double x, y, rot, scale;
        uint32_t code;
    } const rows[] = {
        {"marker, turned 90° at twice the size", marker, Insert(1, 0, 0, 2, 2, kPi / 2), 0, 2,
         0.5 + kPi / 2, 2.5, 7},
        // The mirrored x axis points along π, and a mirror adds π more.
        {"marker, mirrored", marker, Insert(1, 0, 0, -1, 1), -1, 0, 0.5 + 2 * kPi, 2.5, 7},
        {"plain point, turned", plain, Insert(1, 0, 0, 2, 2, kPi / 2), 0, 2, 0, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ExpandOne(row.point, row.insertion);
        ASSERT_EQ(model.EntTenN, 1);
        const TEntJwwTen& t = model.EntTen[0];
        EXPECT_NEAR(t.start_x, row.x, kEps);
        EXPECT_NEAR(t.start_y, row.y, kEps);
        EXPECT_NEAR(t.radKaitenKaku, row.rot, kEps);
        EXPECT_EQ(t.dBairitsu, row.scale);
        EXPECT_EQ(t.nCode, row.code);
        EXPECT_EQ(t.bKariten, 1u);
    }
}

TEST_F(JwBlockExpand, TextSizesAngleAndType) {
    TEntJwwMoji text = Text(1, 0, 5, 0, QStringLiteral("部屋"), Attr(1, 2, 3));
    text.nMojiShu = 10003;
    text.dSizeX = 3;
    text.dSizeY = 4;
    text.dKankaku = 0.5;
    TEntJwwMoji vertical = text;
    vertical.att.sFlg = kMojiVerticalFlag;
    struct {
        const char* what;
        TEntJwwMoji text;
        TEntJwwBlock insertion;
        double x1, y1, x2, y2, sizeX, sizeY, spacing, deg;
        uint32_t type;
    } const rows[] = {
        {"moved only: type and sizes kept", text, Insert(1, 10, 20), 11, 20, 15, 20, 3, 4, 0.5, 0,
         10003},
        {"twice the size, turned 90°", text, Insert(1, 100, 200, 2, 2, kPi / 2), 100, 202, 100, 210,
         6, 8, 1, 90, 10000},
        {"twice as wide", text, Insert(1, 0, 0, 2, 1), 2, 0, 10, 0, 6, 4, 1, 0, 10000},
        // A vertical text runs along its height: the stretched size is its height.
        {"vertical, twice as wide", vertical, Insert(1, 0, 0, 2, 1), 2, 0, 10, 0, 3, 8, 1, 0,
         10000},
        {"vertical, moved only", vertical, Insert(1, 0, 0), 1, 0, 5, 0, 3, 4, 0.5, 0, 10003},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ExpandOne(row.text, row.insertion);
        ASSERT_EQ(model.EntMojiN, 1);
        const TEntJwwMoji& m = model.EntMoji[0];
        EXPECT_NEAR(m.start_x, row.x1, kEps);
        EXPECT_NEAR(m.start_y, row.y1, kEps);
        EXPECT_NEAR(m.end_x, row.x2, kEps);
        EXPECT_NEAR(m.end_y, row.y2, kEps);
        EXPECT_EQ(m.dSizeX, row.sizeX);
        EXPECT_EQ(m.dSizeY, row.sizeY);
        EXPECT_EQ(m.dKankaku, row.spacing);
        EXPECT_NEAR(m.degKakudo, row.deg, kEps);
        EXPECT_EQ(m.nMojiShu, row.type);
        EXPECT_EQ(m.str, QStringLiteral("部屋"));
        EXPECT_EQ(m.strFontName, text.strFontName);
        EXPECT_EQ(m.att.sFlg, row.text.att.sFlg);
    }
}

TEST_F(JwBlockExpand, ImageTextGetsItsStringRebuilt) {
    struct {
        const char* what;
        QString str;
        TEntJwwBlock insertion;
        QString expected;
        double x1, y1, x2;  // base line after the map; it lies flat along the new string
        double upright = 0; // the text's own base line runs up by this much instead of along x
    } const rows[] = {
        // 25 single-byte characters at width 6 and spacing 1: 25 × 3 + 24 × 0.5 = 87.
        {"twice the size: all six numbers", QStringLiteral("^@BMpic.png,40,30"),
         Insert(1, 5, 5, 2, 2), QStringLiteral("^@BMpic.png,80,60,0,0,1,0"), 7, 5, 94},
        // 300° + 90° wraps to 30°; 26 characters at width 3 and spacing 0.5: 26 × 1.5 + 25 ×
        // 0.25 = 45.25.
        {"turned 90°: the angle turns", QStringLiteral("^@BMa.jpg,10,20,1,2,0.5,300"),
         Insert(1, 0, 0, 1, 1, kPi / 2), QStringLiteral("^@BMa.jpg,10,20,1,2,0.5,30"), 0, 1, 45.25},
        // An upright base line turned by −90° lies along x: 10° − 90° wraps to 280°; 25
        // characters: 25 × 1.5 + 24 × 0.25 = 43.5.
        {"upright, turned back: the angle wraps up", QStringLiteral("^@BMb.png,10,20,0,0,1,10"),
         Insert(1, 0, 0, 1, 1, -kPi / 2), QStringLiteral("^@BMb.png,10,20,0,0,1,280"), 0, -1, 43.5,
         11},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TEntJwwMoji image =
            row.upright ? Text(1, 0, 1, row.upright, row.str) : Text(1, 0, 11, 0, row.str);
        image.dSizeX = 3;
        image.dKankaku = 0.5;
        ExpandOne(image, row.insertion);
        ASSERT_EQ(model.EntMojiN, 1);
        const TEntJwwMoji& m = model.EntMoji[0];
        EXPECT_EQ(m.str, row.expected);
        EXPECT_NEAR(m.start_x, row.x1, kEps);
        EXPECT_NEAR(m.start_y, row.y1, kEps);
        EXPECT_NEAR(m.end_x, row.x2, kEps);
        EXPECT_NEAR(m.end_y, row.y1, kEps);
        EXPECT_EQ(m.degKakudo, 0);
    }
}

TEST_F(JwBlockExpand, DimensionValueIsMeasuredAnewWhenItsFlagsAskForIt) {
    TEntJwwSunpo dim;
    dim.att = Attr(4, 6);
    dim.Sen = Line(0, 0, 10, 0, Attr(2, 0, 3)); // layer group 2 has scale 50
    dim.Moji = Text(4, 1, 6, 1, QStringLiteral("500"), Attr(2, 0, 3));
    dim.Moji.dKankaku = 0;
    dim.Moji.att.nPenWidth = 0x2; // the value follows the dimension line
    TEntJwwSunpo fixedValue = dim;
    fixedValue.Moji.att.nPenWidth = 0;
    struct {
        const char* what;
        TEntJwwSunpo dim;
        TEntJwwBlock insertion;
        QString str;
        double x1, x2, y;
    } const rows[] = {
        // 20 mm on paper × 50 = 1000; four characters 6 wide centred on the mapped midpoint 10.
        {"twice the size: measured anew and centred", dim, Insert(1, 0, 0, 2, 2),
         QStringLiteral("1000"), 4, 16, 2},
        {"moved only: the value stays", dim, Insert(1, 3, 0), QStringLiteral("500"), 7, 9, 1},
        {"format flags without 0x2: the value stays", fixedValue, Insert(1, 0, 0, 2, 2),
         QStringLiteral("500"), 8, 12, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ExpandOne(row.dim, row.insertion);
        ASSERT_EQ(model.EntLineN, 1);
        ASSERT_EQ(model.EntMojiN, 1);
        const TEntJwwMoji& m = model.EntMoji[0];
        EXPECT_EQ(m.str, row.str);
        EXPECT_NEAR(m.start_x, row.x1, kEps);
        EXPECT_NEAR(m.end_x, row.x2, kEps);
        EXPECT_NEAR(m.start_y, row.y, kEps);
        EXPECT_EQ(m.att.nGLayer, 4); // the dimension's layer, the value's colour
        EXPECT_EQ(m.att.nLayer, 6);
        EXPECT_EQ(m.att.nPenColor, 3);
    }
}

TEST_F(JwBlockExpand, DimensionPiecesInABlockAreAllKept) {
    TEntJwwSunpo dim;
    dim.att = Attr(1, 1);
    dim.bSxfMode = 1;
    dim.Sen = Line(0, 0, 10, 0);
    dim.Moji = Text(4, 1, 6, 1, QStringLiteral("10"));
    dim.Moji.att.sFlg = kMojiVerticalFlag;
    dim.Moji.dSizeX = 3;
    dim.Moji.dSizeY = 4;
    dim.Ho1 = Line(0, 0, 0, 0); // no length: kept in a block all the same
    dim.Ho2 = Line(10, 0, 10, -2);
    dim.Te1 = Point(0, -2);
    dim.Te1.dBairitsu = 0;
    dim.Te2 = Point(10, -2);
    ExpandOne(dim, Insert(1, 0, 0));
    namespace K = JwEntKind;
    const int32_t kinds[] = {K::Line, K::Line, K::Ten, K::Ten, K::Line, K::Moji};
    ASSERT_EQ(model.EntNoN, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model.EntNo[i].EntType, kinds[i]) << i;
        EXPECT_EQ(model.EntAttr(i)->nGLayer, 1) << i;
    }
    EXPECT_DOUBLE_EQ(model.EntLine[2].end_x, 10); // the dimension line comes after the others
    // A vertical value 3 wide and 4 high stays so in a block of no scale.
    EXPECT_EQ(model.EntMoji[0].dSizeX, 3);
    EXPECT_EQ(model.EntMoji[0].dSizeY, 4);
}

TEST_F(JwBlockExpand, ArcSolidsByStyle) {
    // Centre (1, 1), radius 4, flatness 0.75, no tilt, from 0 over a quarter.
    TEntJwwSolid arc;
    arc.att = Attr(0, 0, kSolidOwnColor);
    arc.att.nPenStyle = 101;
    arc.start_x = 1;
    arc.start_y = 1;
    arc.end_x = 4;
    arc.end_y = 0.75;
    arc.DPoint2_x = 0;
    arc.DPoint2_y = 0;
    arc.DPoint3_x = kPi / 2;
    arc.Color = 0x336699;
    // A mirror tells a full ellipse (start and sweep kept) from an arc (the mapped ends swap:
    // the quarter from parameter 0 to 90° becomes the quarter from 270° to 360°).
    const TEntJwwBlock mirror = Insert(1, 0, 0, -1, 1);
    // Three times as high: an inner ellipse of radius 2 and flatness 0.5 reaches 3 up, one of
    // flatness 0.75 reaches 4.5 up; the outer one (4 by 3) becomes 4 by 9.
    const TEntJwwBlock tall = Insert(1, 0, 0, 1, 3);
    struct {
        const char* what;
        int style;
        double extra, sweep;
        TEntJwwBlock insertion;
        double start, sweepOut, extraOut;
    } const rows[] = {
        {"101, extra 100: full", 101, 100, kPi / 2, mirror, 0, kPi / 2, 100},
        {"101, extra 3: an arc", 101, 3, kPi / 2, mirror, 3 * kPi / 2, kPi / 2, 3},
        {"111, extra 1.5: full", 111, 1.5, kPi / 2, mirror, 0, kPi / 2, 1.5},
        {"111, extra 0.5: an arc", 111, 0.5, kPi / 2, mirror, 3 * kPi / 2, kPi / 2, 0.5},
        {"102 maps like 101", 102, 100, kPi / 2, mirror, 0, kPi / 2, 100},
        {"105, a whole turn: full", 105, 1, 2 * kPi, mirror, 0, 2 * kPi, 1},
        {"105, a quarter: an arc", 105, 1, kPi / 2, mirror, 3 * kPi / 2, kPi / 2, 1},
        // (4 × 0.75 − 4) / 2 + 1 = 0.5: the ring keeps its width.
        {"106, inner flatness of an even ring", 106, 2, kPi / 2, tall, 0, kPi / 2, 3},
        {"105, inner flatness of the outer one", 105, 2, kPi / 2, tall, 0, kPi / 2, 4.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TEntJwwSolid s = arc;
        s.att.nPenStyle = static_cast<uint8_t>(row.style);
        s.DPoint3_y = row.extra;
        s.DPoint3_x = row.sweep;
        ExpandOne(s, row.insertion);
        ASSERT_EQ(model.EntSolidN, 1);
        const TEntJwwSolid& r = model.EntSolid[0];
        EXPECT_EQ(r.Color, 0x336699u);
        EXPECT_EQ(r.att.nPenStyle, row.style);
        const bool isTall = row.insertion.dBairitsuY == 3;
        EXPECT_NEAR(r.start_x, isTall ? 1 : -1, kEps);
        EXPECT_NEAR(r.start_y, isTall ? 3 : 1, kEps);
        EXPECT_NEAR(r.end_x, isTall ? 9 : 4, kEps);
        EXPECT_NEAR(r.end_y, isTall ? 4.0 / 9 : 0.75, kEps);
        if (!isTall) {
            EXPECT_NEAR(r.DPoint2_x, kPi, kEps); // the mirrored major axis points along π
            EXPECT_NEAR(r.DPoint2_y, row.start, kEps);
            EXPECT_NEAR(r.DPoint3_x, row.sweepOut, kEps);
        }
        EXPECT_NEAR(r.DPoint3_y, row.extraOut, kEps);
    }
}

TEST_F(JwBlockExpand, QuadrilateralSolidMapsItsCorners) {
    TEntJwwSolid quad{Attr(0, 0), 0, 0, 1, 0, 1, 1, 0, 1, 0};
    ExpandOne(quad, Insert(1, 10, 0, 2, 2, kPi / 2));
    ASSERT_EQ(model.EntSolidN, 1);
    const TEntJwwSolid& r = model.EntSolid[0];
    const double expected[] = {10, 0, 10, 2, 8, 2, 8, 0}; // (u, v) → (10 − 2v, 2u)
    const double got[] = {r.start_x,   r.start_y,   r.end_x,     r.end_y,
                          r.DPoint2_x, r.DPoint2_y, r.DPoint3_x, r.DPoint3_y};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(got[i], expected[i], kEps) << i;
}

// Numbers that are no numbers, or endless, come out of damaged files: the conversion takes
// them through every mapping without failing, and the extents leave them out.
TEST_F(JwBlockExpand, NumbersFromDamagedFilesPassThrough) {
    const double bad[] = {NAN, INFINITY, -INFINITY, 1e308};
    TJwwData r;
    r.EntLgrp.resize(16);
    r.EntLgrp[0].adScale = NAN;
    TEntJwwBlockDef d;
    d.nNumber = 1;
    for (const double v : bad) {
        TEntJwwEnko arc;
        arc.dHankei = v;
        arc.dHenpeiRitsu = v;
        arc.radEnkoKaku = v;
        AddMember(d, arc);
        TEntJwwMoji text = Text(0, 0, v, v, QStringLiteral("^@BMa.png,%1,3,0,0,1,%1").arg(v));
        text.dSizeX = v;
        AddMember(d, text);
        AddMember(d, Text(v, 0, 1, 0, QStringLiteral("x")));
        TEntJwwSunpo dim;
        dim.bSxfMode = 1;
        dim.Sen = Line(0, 0, v, 1);
        dim.Moji = Text(0, 0, 1, v, QStringLiteral("1"));
        dim.Moji.att.nPenWidth = 0x2 | 0x40 | 0x8 | (3 << 12);
        AddMember(d, dim);
        for (const int style : {101, 105, 106, 111, 120}) {
            TEntJwwSolid solid{Attr(0, 0), 0, 0, v, v, v, v, v, v, 0};
            solid.att.nPenStyle = static_cast<uint8_t>(style);
            AddMember(d, solid);
        }
        TEntJwwTen marker = Point(v, v);
        marker.att.nPenStyle = kCodePointStyle;
        marker.radKaitenKaku = v;
        AddMember(d, marker);
    }
    r.EntBlockDef = {d};
    r.EntBlockDefN = 1;
    for (const double v : bad) {
        AddEntity(r, Insert(1, 0, 0, v, 2, 0.5));
        AddEntity(r, Insert(1, v, 0, 1, 1, v));
        AddEntity(r, Insert(1, 0, 0, 2, 2, 1)); // a fair insertion of unfair members
        AddEntity(r, Line(v, v, 1, 1));
    }
    r.MakeBlockTree();
    model.JwwToJw(r);
    testing::ExpectConsistent(model);
    EXPECT_GT(model.EntNoN, 0);
    model.SetGAttLayer();
    model.SetGAttLayerCount();
    model.GetMinMaxZahyo();
    EXPECT_TRUE(std::isfinite(state.JwMinX) && std::isfinite(state.JwMaxX));
    EXPECT_TRUE(std::isfinite(state.JwMinY) && std::isfinite(state.JwMaxY));
    EXPECT_EQ(state.JwAtt.GetAttrGLayerScale(0), 1.0);
}

} // namespace
} // namespace qelt
