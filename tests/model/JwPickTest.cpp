// Picking and snapping: which entry a click finds, under the frame's size classes, layer states
// and scale (at 4 pixels per millimetre the pick area reaches 5 mm from the click).

#include "PickTestSupport.h"
#include "model/JwView.h"
#include "render/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace qelt {
namespace {

using namespace qelt::testing;

// One entity of each situation, far enough apart (100 mm and more) not to meet at 5 mm.
class Pick : public ::testing::Test {
protected:
    // Group 1 is hidden in the model's own attributes. Entry 8 is placed in that group by its
    // attribute, and the frame test later shows it again.
    void SetUp() override {
        TEntJwwMoji vertical = Text(700, 0, 700, -10, QStringLiteral("縦書"));
        vertical.att.sFlg = kMojiVerticalFlag;
        TEntJwwAttr hiddenGroup = Attr(1, 0);
        m.state.JwAtt.jwvGLay[1].sta = kLayHidden;

        // ids holds the entries in the order they were added, 0 to 12, and the rows below refer to
        // those numbers. The extra argument 1 puts entries 2 and 3 in size class 1.
        ids = {
            m.Add(Line(0, 0, 100, 0)),                            // 0
            m.Add(Line(0, 0, 100, 0)),                            // 1: overlaps 0
            m.Add(Line(0, 50, 10, 50), 1),                        // 2: tiny on screen
            m.Add(Point(20, 50), 1),                              // 3: tiny point
            m.Add(Arc(200, 0, 20, 0, kPi / 2)),                   // 4: first quadrant
            m.Add(Text(300, 0, 310, 0, QStringLiteral(" 　\t"))), // 5: blank
            m.Add(Text(400, 0, 410, 0, QStringLiteral("AB"))),    // 6: 3.25 × 4
            m.Add(Quad(500, 0, 520, 0, 520, 20, 500, 20)),        // 7
            m.Add(Line(600, 0, 650, 0, hiddenGroup)),             // 8: group hidden
            m.Add(vertical),                                      // 9: 4 + 0.5 + 4 wide
            m.Add(Line(800, 0, 900, 0, Attr(0, 0, 9))),           // 10: auxiliary colour
            m.Add(Text(1000, 0, 1000, 10, QStringLiteral("^@BMa.png,20,10"))), // 11: image, turned
            m.Add(Line(1200, 0, 1206, 0)),                                     // 12: short
        };
    }
    PickModel m;
    std::vector<int> ids;
};

TEST_F(Pick, SearchEntFindsTheFirstEntryUnderTheClick) {
    struct Row {
        const char* what;
        int etp;
        double kx, ky;
        int expected;
    } rows[] = {
        {"4 mm beside a line", 63, 50, 4, 0},
        {"6 mm beside a line", 63, 50, 6, -1},
        {"4 mm beyond its end", 63, 104, 0, 0},
        {"6 mm beyond its end", 63, 106, 0, -1},
        {"overlapping lines: the earlier one", 1, 60, 1, 0},
        {"a line of size class 1 is not picked", 63, 5, 50, -1},
        {"a point of size class 1 is", 63, 21, 51, 3},
        {"near the arc within its span", 63, 223, 1, 4},
        {"near the circle outside the arc's span", 63, 200, -22, -1},
        {"an arc is not a line", 1, 223, 1, -1},
        {"a blank text", 63, 301, 1, -1},
        {"inside a text's box", 63, 402, 2, 6},
        {"4.75 mm right of the box", 63, 408, 2, 6},
        {"5.75 mm right of the box", 63, 409, 2, -1},
        {"texts through bit 0x10 alone", 0x10, 402, 2, 6},
        {"texts through bit 0x08 alone", 0x08, 402, 2, 6},
        {"inside a solid", 63, 510, 10, 7},
        {"a solid is not a line", 1, 510, 10, -1},
        {"a line of a hidden layer group", 63, 625, 0, -1},
        {"a vertical text's box runs 8.5 (full width) down its base line", 63, 702, -13, 9},
        {"past the vertical text's box", 63, 702, -14, -1},
        {"an auxiliary line while they are hidden", 63, 850, 0, -1},
        {"an image text spans its size along its base line", 63, 995, 15, 11},
        {"beyond the image's turned box", 63, 1015, 5, -1},
    };
    const JwPickFrame f = m.Frame();
    for (const Row& r : rows)
        EXPECT_EQ(m.JW.SearchEnt(f, r.etp, r.kx, r.ky), r.expected) << r.what;
}

// The frame is built from the entry list, the attributes and the pixels per millimetre, and it
// replaces the model in each of these.
TEST_F(Pick, TheFrameDecides) {
    const JwPickFrame f = m.Frame();
    // The frame's own layer states, not the model's: the hidden group was shown in this frame.
    TgraAttribute shown = m.state.JwAtt;
    shown.jwvGLay[1].sta = kLayNormal;
    EXPECT_EQ(m.JW.SearchEnt({f.edf, &shown, 4}, 63, 625, 0), 8);
    // Auxiliary entities shown in the frame.
    shown.SetDispHojo(1);
    EXPECT_EQ(m.JW.SearchEnt({f.edf, &shown, 4}, 63, 850, 0), 10);
    // Entries beyond the frame's list were not drawn.
    EXPECT_EQ(m.JW.SearchEnt({f.edf.first(1), f.att, 4}, 63, 60, 1), 0);
    EXPECT_EQ(m.JW.SearchEnt({f.edf.first(1), f.att, 4}, 63, 510, 10), -1);
    // Ten times the zoom, a tenth of the reach: 4 mm beside the line is far now.
    EXPECT_EQ(m.JW.SearchEnt({f.edf, f.att, 40}, 63, 50, 4), -1);
    EXPECT_EQ(m.JW.SearchEnt({f.edf, f.att, 40}, 63, 50, 0.4), 0);
}

// SearchTTen returns the entry and writes the snapped point. On a short line from 1200 to 1206, a
// click at 1202 lies 1 mm from the middle (1203) and 2 mm from the start, yet the start wins: each
// entry's points are tried in a fixed order, and the first one in reach is taken. Text rows run at
// 40 px/mm so that the 0.5 mm reach separates the points of the 3.25 × 4 box.
TEST_F(Pick, SearchTTenSnapsToTheFirstCharacteristicPoint) {
    struct Row {
        const char* what;
        double scale, kx, ky;
        int expected;
        double tx, ty;
    } rows[] = {
        {"a line's end", 4, 98, 2, 0, 100, 0},
        {"a line's middle", 4, 51, -2, 0, 50, 0},
        {"a short line: its start before its nearer middle", 4, 1202, 0, 12, 1200, 0},
        {"a tiny point still snaps", 4, 21, 51, 3, 20, 50},
        {"an arc's end", 4, 201, 19, 4, 200, 20},
        {"an arc's middle", 4, 215, 15, 4, 200 + 20 * std::cos(kPi / 4), 20 * std::sin(kPi / 4)},
        {"an arc's centre", 4, 202, 1, 4, 200, 0},
        {"a blank text has no points", 4, 300, 0, -1, 0, 0},
        {"a text's start", 40, 400.1, 0.1, 6, 400, 0},
        {"a text's top right", 40, 403.3, 3.9, 6, 403.25, 4},
        {"a text's middle", 40, 401.6, 2.1, 6, 401.625, 2},
        {"a solid's third corner", 4, 519, 19, 7, 520, 20},
        {"nothing near", 4, 150, 150, -1, 0, 0},
    };
    for (const Row& r : rows) {
        const JwPickFrame f = m.Frame(r.scale);
        // The outputs start at −1. The rows that miss expect 0, so a miss writes 0 to both
        // outputs.
        double tx = -1, ty = -1;
        EXPECT_EQ(m.JW.SearchTTen(f, 63, r.kx, r.ky, tx, ty), r.expected) << r.what;
        EXPECT_NEAR(tx, r.tx, 1e-9) << r.what;
        EXPECT_NEAR(ty, r.ty, 1e-9) << r.what;
    }
}

// Each crossing case on a model of its own.
TEST(PickCrossing, SearchCTenTakesTheFirstCrossingPairAndTheCrossingNearestTheClick) {
    struct Row {
        const char* what;
        std::vector<TEntJwwLine> lines;
        std::vector<TEntJwwEnko> arcs;
        double kx, ky;
        bool found;
        double tx, ty;
        int id1, id2; // the later and the earlier entry (lines first, then arcs)
    } rows[] = {
        {"two crossing lines",
         {Line(0, 100, 100, 100), Line(50, 50, 50, 150)},
         {},
         52,
         102,
         true,
         50,
         100,
         1,
         0},
        {"parallel lines",
         {Line(0, 200, 100, 200), Line(0, 203, 100, 203)},
         {},
         50,
         201,
         false,
         0,
         0,
         -1,
         -1},
        {"lines that would cross beyond an end",
         {Line(0, 0, 100, 0), Line(103, -50, 103, 50)},
         {},
         101,
         1,
         false,
         0,
         0,
         -1,
         -1},
        {"a line through a circle, near the right crossing",
         {Line(280, 0, 320, 0)},
         {Arc(300, 0, 10, 0, 2 * kPi)},
         308,
         2,
         true,
         310,
         0,
         1,
         0},
        {"the same, near the left crossing",
         {Line(280, 0, 320, 0)},
         {Arc(300, 0, 10, 0, 2 * kPi)},
         292,
         1,
         true,
         290,
         0,
         1,
         0},
        {"an arc counts as its whole circle",
         {Line(280, 0, 320, 0)},
         {Arc(300, 0, 10, kPi / 4, kPi / 4)},
         303,
         4.5,
         true,
         310,
         0,
         1,
         0},
        {"two circles",
         {},
         {Arc(0, 0, 10, 0, 2 * kPi), Arc(16, 0, 10, 0, 2 * kPi)},
         8,
         7,
         true,
         8,
         6,
         1,
         0},
        {"a single line", {Line(0, 0, 100, 0)}, {}, 50, 0, false, 0, 0, -1, -1},
    };
    for (const Row& r : rows) {
        PickModel m;
        for (const TEntJwwLine& l : r.lines)
            m.Add(l);
        for (const TEntJwwEnko& a : r.arcs)
            m.Add(a);
        double tx = -1, ty = -1;
        int id1 = -2, id2 = -2;
        EXPECT_EQ(m.JW.SearchCTen(m.Frame(), 3, r.kx, r.ky, tx, ty, id1, id2), r.found) << r.what;
        EXPECT_NEAR(tx, r.tx, 1e-9) << r.what;
        EXPECT_NEAR(ty, r.ty, 1e-9) << r.what;
        EXPECT_EQ(id1, r.id1) << r.what;
        EXPECT_EQ(id2, r.id2) << r.what;
    }
}

// The second line is added in size class 2, and with it left out no crossing pair remains.
TEST(PickCrossing, OnlyEntitiesOfNormalSizeOnScreenTakePart) {
    PickModel m;
    m.Add(Line(0, 100, 100, 100));
    m.Add(Line(50, 50, 50, 150), 2);
    double tx, ty;
    int id1, id2;
    EXPECT_FALSE(m.JW.SearchCTen(m.Frame(), 3, 52, 102, tx, ty, id1, id2));
}

// Solids: the outline of each style, and its inside.
TEST(PickSolid, EveryStyleIsHitOnItsOutlineAndInside) {
    // Mask 32 takes solids. The circle outline is hit within reach of radius 50, at (0, 52), but
    // not at its centre. The disc counts as its whole circle despite its quarter sweep. The
    // segment is hit only beyond its chord x + y = 50: (30, 30) is hit and (12, 12) is not. The
    // corner lies between the arc and the tangents x = 50 and y = 50. The ring's hole has radius
    // 20. Style 102 is never hit.
    struct Row {
        const char* what;
        TEntJwwSolid solid;
        double kx, ky;
        bool hit;
    } rows[] = {
        {"quadrilateral, inside", Quad(0, 0, 100, 0, 100, 100, 0, 100), 50, 50, true},
        {"quadrilateral, outside", Quad(0, 0, 100, 0, 100, 100, 0, 100), 50, 110, false},
        {"triangle (P4 = P3), inside", Quad(0, 0, 100, 0, 0, 100, 0, 100), 20, 20, true},
        {"triangle, beyond its long edge", Quad(0, 0, 100, 0, 0, 100, 0, 100), 70, 70, false},
        {"linear solid (P2 = P3), off its first edge", Quad(0, 0, 100, 0, 100, 0, 100, 0), 50, 20,
         false},
        {"circle outline, on it", ArcSolid(111, 0, 0, 50, 0, 0, 1), 0, 52, true},
        {"circle outline, inside", ArcSolid(111, 0, 0, 50, 0, 0, 1), 0, 0, false},
        {"disc, inside", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 100), -20, -20, true},
        {"sector, inside", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 0), 20, 20, true},
        {"sector, other quadrant", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 0), -20, -20, false},
        {"segment, between chord and arc", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 5), 30, 30, true},
        {"segment, between chord and centre", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 5), 12, 12,
         false},
        {"tangent-closed, in the corner", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 1), 44, 44, true},
        {"tangent-closed, on the corner's edge", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 1), 25, 52,
         true},
        {"ring, in the band", ArcSolid(105, 0, 0, 50, 0, 2 * kPi, 20), 0, -35, true},
        {"ring, in the hole", ArcSolid(105, 0, 0, 50, 0, 2 * kPi, 20), 0, 0, false},
        {"even ring, in the band", ArcSolid(106, 0, 0, 50, 0, kPi, 20), -35, 1, true},
        {"unknown style", ArcSolid(102, 0, 0, 50, 0, 2 * kPi, 0), 0, 50, false},
    };
    for (const Row& r : rows) {
        PickModel m;
        m.Add(r.solid);
        EXPECT_EQ(m.JW.SearchEnt(m.Frame(), 32, r.kx, r.ky), r.hit ? 0 : -1) << r.what;
    }
}

// The disc snaps to (−50, 0), a quadrant point outside its quarter sweep. This matches the
// whole-circle hit above.
TEST(PickSolid, ArcSolidsSnapToTheirCharacteristicPoints) {
    struct Row {
        const char* what;
        TEntJwwSolid solid;
        double kx, ky, tx, ty;
    } rows[] = {
        {"sector: its centre", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 0), 1, 1, 0, 0},
        {"tangent-closed: the tangents' crossing", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 1), 49, 49,
         50, 50},
        {"ring: the inner arc's end", ArcSolid(105, 0, 0, 50, 0, kPi / 2, 20), 1, 19, 0, 20},
        {"disc: a quadrant point of the full circle", ArcSolid(101, 0, 0, 50, 0, kPi / 2, 100), -49,
         1, -50, 0},
    };
    for (const Row& r : rows) {
        PickModel m;
        m.Add(r.solid);
        double tx, ty;
        EXPECT_EQ(m.JW.SearchTTen(m.Frame(), 32, r.kx, r.ky, tx, ty), 0) << r.what;
        EXPECT_NEAR(tx, r.tx, 1e-9) << r.what;
        EXPECT_NEAR(ty, r.ty, 1e-9) << r.what;
    }
}

// The size classes come from a real drawing: what lies off screen cannot be picked.
TEST(PickDrawn, SizeClassesOfADrawingDecide) {
    PickModel m;
    m.Add(Line(10, 10, 90, 10), -1);
    m.Add(Line(10, 500, 90, 500), -1); // off screen
    JwViewport v;
    v.ViewScale = 4;
    v.ViewMinX = v.ViewMinY = 0;
    v.ViewMaxX = v.ViewMaxY = 100;
    v.ViewWidthPx = v.ViewHeightPx = 400;
    RecordingCanvas canvas;
    m.UseDrawn(DrawFrame(m.JW, m.state.JwAtt, v, canvas).edf);
    const JwPickFrame f = m.Frame();
    EXPECT_EQ(m.JW.SearchEnt(f, 63, 50, 12), 0);
    EXPECT_EQ(m.JW.SearchEnt(f, 63, 50, 502), -1);
}

} // namespace
} // namespace qelt
