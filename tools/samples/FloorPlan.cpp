// floor-plan.jww: a small one-storey house on A3 — the floor plan at 1:50 with walls, doors and
// windows as scaled, rotated and mirrored blocks, furniture as nested blocks, finishes as
// solids, grid lines, dimensions and room names; a site plan at 1:200 with an aerial photo; a
// title block with text variables, an embedded logo and vertical writing; an auxiliary group
// shown for reference only and a group that is hidden.

#include "samples/BundledSamples.h"
#include "samples/PngImage.h"
#include "samples/Sheet.h"

#include <QPointF>
#include <utility>
#include <vector>

namespace qelt::samples {
namespace {

// Layer groups.
constexpr int kPlan = 0, kSite = 1, kFrame = 2, kGuide = 3, kOld = 4;
// Layers of the plan group.
constexpr int kWalls = 0, kGrid = 1, kFittings = 2, kFurniture = 3, kLabels = 4, kDims = 5,
              kFinishes = 6, kDraftFurniture = 0xD;
// Block numbers.
enum Block : uint32_t {
    // Numbering starts at 1 and the rest follow in order, kWindow 2 up to kBed 10; these are the
    // numbers define and insert use, so reordering the list renumbers the blocks.
    kDoor = 1,
    kWindow,
    kChair,
    kDiningSet,
    kKitchen,
    kHob,
    kToilet,
    kBath,
    kVanity,
    kBed,
};

// The plan: 1:50, a grid module of 910 mm, the south-west corner of the house at kOrigin.
constexpr double kScale = 50;
// 18.2 paper mm per 910 mm module at 1:50.
constexpr double kModule = 910 / kScale;
constexpr QPointF kOrigin(-155, -68);
// 3 mm and 2.4 mm on paper.
constexpr double kOuterWall = 150 / kScale, kInnerWall = 120 / kScale;

// Grid position in modules to paper millimetres, e.g. P(5, 4) = (−155 + 91, −68 + 72.8) = (−64,
// 4.8) and P(8, 6) = (−9.4, 41.2).
QPointF P(double i, double j) {
    return kOrigin + QPointF(i * kModule, j * kModule);
}

const TextStyle kRoomName{3.5, 0, 0.5, 4};
const TextStyle kArea{2.5, 0, 0, 2};
const TextStyle kNote{3, 0, 0.3, 3};
const TextStyle kSmall{2.5, 0, 0, 2};
const TextStyle kHeading{5, 0, 0.5, 20005};
const TextStyle kTitle{6, 0, 1, 20006};
const TextStyle kMincho{3.5, 0, 0.5, 4, QStringLiteral("ＭＳ 明朝")};

// Given to every wall run's solidRect; the posts pass no colour.
constexpr uint32_t kWallGrey = ColorRef(64, 64, 64);

// --- Block definitions ---------------------------------------------------------------------

void DefineBlocks(Sheet& sheet) {
    // A door of unit width, hinged at the origin, closed along +x, opening towards +y: insert it
    // scaled by the opening's width.
    Sketch door;
    // Leaf from the hinge up +y, a short stub along the closed position, and a quarter-circle
    // swing of radius 1: inserted with width 18.2 the leaf is 18.2 mm, 910 mm at 1:50.
    door.layer(kPlan, kFittings).pen(2);
    door.line(0, 0, 0, 1);
    door.line(0, 0, 0.06, 0);
    door.pen(1, 1);
    door.arc(0, 0, 1, 0, 90);
    sheet.define(kDoor, QStringLiteral("片開き戸"), door);

    // A sliding window of unit length along +x, centred on the wall line: insert it stretched
    // along x only, so that the frame keeps the wall's thickness in millimetres.
    Sketch window;
    window.layer(kPlan, kFittings).pen(2);
    // The frame edges sit at ±1.5 mm; with the y scale of 1 they stay the 3 mm outer wall
    // thickness whatever the opening's length.
    window.line(0, -kOuterWall / 2, 1, -kOuterWall / 2);
    window.line(0, kOuterWall / 2, 1, kOuterWall / 2);
    window.line(0, -kOuterWall / 2, 0, kOuterWall / 2);
    window.line(1, -kOuterWall / 2, 1, kOuterWall / 2);
    window.pen(6);
    // Two sashes at y ±0.35 overlapping between 0.45 and 0.55 of the length, so the overlap grows
    // with the opening.
    window.line(0, 0.35, 0.55, 0.35);
    window.line(0.45, -0.35, 1, -0.35);
    sheet.define(kWindow, QStringLiteral("引違い窓"), window);

    // Furniture at 1:50: 1 mm on paper is 50 mm.
    Sketch chair;
    chair.layer(kPlan, kFurniture).pen(3);
    // A 9 mm square, 450 mm at 1:50, with the backrest as a band along +y from 3.2 to 4.5.
    chair.rect(-4.5, -4.5, 4.5, 4.5);
    chair.rect(-4.5, 3.2, 4.5, 4.5);
    sheet.define(kChair, QStringLiteral("椅子"), chair);

    Sketch dining; // a table with four chairs, the two in front turned round
    dining.layer(kPlan, kFurniture).pen(3);
    // The table is 28 × 16 mm; chairs centred at y ±13 reach to 8.5, leaving 0.5 mm to the table
    // edge at 8, and the turned pair has its backrest band facing away from the table.
    dining.rect(-14, -8, 14, 8);
    dining.insert(kChair, -7, 13);
    dining.insert(kChair, 7, 13);
    dining.insert(kChair, -7, -13, 180);
    dining.insert(kChair, 7, -13, 180);
    sheet.define(kDiningSet, QStringLiteral("ダイニングセット"), dining);

    Sketch hob;
    hob.layer(kPlan, kFurniture).pen(3);
    hob.circle(0, 0, 3);
    hob.circle(0, 0, 1.6);
    sheet.define(kHob, QStringLiteral("IHヒーター"), hob);

    Sketch kitchen; // 2000 × 650, its back along +y
    kitchen.layer(kPlan, kFurniture).pen(3);
    // Counter 40 × 13 mm with the sink from x 5 to 17 and its drain at its centre (11, 6.5); the
    // hobs sit in the other half, beyond the divider at x 21.
    kitchen.rect(0, 0, 40, 13);
    kitchen.rect(5, 2.5, 17, 10.5);
    kitchen.circle(11, 6.5, 1);
    kitchen.insert(kHob, 26, 6.5);
    kitchen.insert(kHob, 34, 6.5);
    // The same hob nested at 0.6 of its size, circles of radius 1.8 and 0.96 mm.
    kitchen.insert(kHob, 30, 10.5, 0, 0.6, 0.6);
    kitchen.pen(3, 2);
    kitchen.line(21, 0, 21, 13);
    sheet.define(kKitchen, QStringLiteral("キッチン"), kitchen);

    Sketch toilet; // its tank along +y
    toilet.layer(kPlan, kFurniture).pen(3);
    // The tank spans y 8 to 11.5, so its top edge is the block's +y limit used when placing it
    // against a wall.
    toilet.rect(-4.5, 8, 4.5, 11.5);
    toilet.ellipse(0, 3.5, 4.5, 0.75, 90);
    toilet.ellipse(0, 3.2, 3.2, 0.7, 90);
    sheet.define(kToilet, QStringLiteral("便器"), toilet);

    Sketch bath; // 1600 × 800 with rounded inner corners
    bath.layer(kPlan, kFurniture).pen(3);
    // Outer tub 32 × 16 mm with the rounded inner outline inset 2 mm (100 mm) on every side and
    // the drain near the +x end.
    bath.rect(0, 0, 32, 16);
    bath.roundedRect(2, 2, 30, 14, 3);
    bath.circle(26, 8, 0.8);
    sheet.define(kBath, QStringLiteral("浴槽"), bath);

    Sketch vanity; // 750 × 550, its back along +y
    vanity.layer(kPlan, kFurniture).pen(3);
    vanity.rect(-7.5, 0, 7.5, 11);
    vanity.ellipse(0, 5, 5, 0.6, 0);
    vanity.marker(0, 9, 3, 0, 0.6);
    sheet.define(kVanity, QStringLiteral("洗面台"), vanity);

    Sketch bed; // 1000 × 2000, the head at the origin, lying towards −y
    bed.layer(kPlan, kFurniture).pen(3);
    // Mattress from y −40 to 0 with the pillow just below the head end.
    bed.rect(-10, -40, 10, 0);
    bed.rect(-7, -7, 7, -2);
    bed.line(-10, -16, 10, -14);
    sheet.define(kBed, QStringLiteral("ベッド"), bed);
}

// --- Floor plan ------------------------------------------------------------------------------

// Wall runs in modules, openings left out: (from, to) along x at height y, or along y at x.
struct Wall {
    // True for a run along x at height `at`; false for one along y at x = `at`.
    bool alongX;
    double at;
    // From–to pairs in modules; the gaps between them are the openings.
    std::vector<std::pair<double, double>> runs;
    // In paper millimetres, not modules.
    double thickness;
};

// The gaps line up with the fittings: the bottom wall's gaps 0.5–3.5 and 5.5–7.5 take the 3- and
// 2-module windows placed at P(0.5, 0) and P(5.5, 0), and the gap 2.5–3.5 on x = 5 takes the
// bedroom door hinged at P(5, 3.5) and turned 270°.
const Wall kWallRuns[] = {
    {true, 0, {{0, 0.5}, {3.5, 5.5}, {7.5, 8}}, kOuterWall},
    {true, 6, {{0, 0.5}, {1.5, 3.5}, {4.5, 5.5}, {6.5, 8}}, kOuterWall},
    {false, 0, {{0, 1}, {3, 6}}, kOuterWall},
    {false, 8, {{0, 1.5}, {3, 6}}, kOuterWall},
    {false, 5, {{0, 2.5}, {3.5, 4}}, kInnerWall},
    {true, 4, {{0, 2.5}, {3.5, 7.1}, {7.9, 8}}, kInnerWall},
    {false, 2, {{4.9, 6}}, kInnerWall},
    {true, 5, {{2, 2.1}, {2.9, 3.6}, {4.4, 5}}, kInnerWall},
    {false, 3, {{5, 6}}, kInnerWall},
    {false, 5, {{4, 5.1}, {5.9, 6}}, kInnerWall},
    {false, 7, {{4, 6}}, kInnerWall},
};

// Called before DrawWalls, so the floor solids come before the wall solids in the sketch.
void DrawFinishes(Sketch& s) {
    s.layer(kPlan, kFinishes).pen(1);
    const auto floor = [&s](double i1, double j1, double i2, double j2, uint32_t color) {
        const QPointF a = P(i1, j1), b = P(i2, j2);
        s.solidRect(a.x(), a.y(), b.x(), b.y(), color);
    };
    // From P(0, 0) = (−155, −68) to P(5, 4) = (−64, 4.8).
    floor(0, 0, 5, 4, ColorRef(243, 229, 200));   // wooden floor of the living room
    floor(0, 4, 2, 6, ColorRef(215, 215, 215));   // entrance floor
    floor(5, 4, 7, 6, ColorRef(205, 230, 245));   // bathroom tiles
    floor(0, 6, 2, 6.9, ColorRef(225, 225, 225)); // porch
    // Joints every 0.25 module (4.55 mm): t takes 0.25 … 1.75, seven lines each way; 0.25 adds up
    // exactly in binary, so t reaches 2 and the walls' own line is left out.
    for (double t = 0.25; t < 2; t += 0.25) {     // tile joints
        s.line(P(5 + t, 4), P(5 + t, 6));
        s.line(P(5, 4 + t), P(7, 4 + t));
    }
}

void DrawWalls(Sketch& s) {
    s.layer(kPlan, kWalls).pen(2);
    for (const Wall& w : kWallRuns) {
        const double h = w.thickness / 2;
        for (const auto& [from, to] : w.runs) {
            const QPointF a = w.alongX ? P(from, w.at) : P(w.at, from);
            const QPointF b = w.alongX ? P(to, w.at) : P(w.at, to);
            // Runs that end at the outline reach half a wall further, so that corners close.
            const auto edge = [](double v) { return v == 0 || v == 6 || v == 8; };
            const double ea = edge(from) ? h : 0, eb = edge(to) ? h : 0;
            if (w.alongX)
                s.solidRect(a.x() - ea, a.y() - h, b.x() + eb, b.y() + h, kWallGrey);
            else
                s.solidRect(a.x() - h, a.y() - ea, b.x() + h, b.y() + eb, kWallGrey);
        }
    }
    // Posts: square ones in the walls, a round one at the porch.
    const double post = 105 / kScale / 2;
    for (const auto& [i, j] : std::vector<std::pair<double, double>>{
             {0, 0}, {5, 0}, {8, 0}, {0, 4}, {5, 4}, {8, 4}, {0, 6}, {2, 6}, {5, 6}, {8, 6}}) {
        const QPointF c = P(i, j);
        s.solidRect(c.x() - post, c.y() - post, c.x() + post, c.y() + post);
    }
    // P(0.2, 6.65) is (−151.36, 53.03), inside the porch strip between y 6 and 6.9.
    const QPointF round = P(0.2, 6.65);
    s.arcSolid(101, round.x(), round.y(), 1.4, 1, 0, 0, 360, 100);
    s.layer(kPlan, kFinishes).pen(2);
    // Open outline of the porch floor solid from the same P(0, 6)–P(2, 6.9), leaving out its side
    // along the wall.
    s.polyline({P(0, 6), P(0, 6.9), P(2, 6.9), P(2, 6)});
}

void PlaceFittings(Sketch& s) {
    s.layer(kPlan, kFittings).pen(2);
    // 18.2 mm and 14.56 mm on paper, 910 and 728 mm at 1:50.
    const double wide = kModule, narrow = 0.8 * kModule;
    // The x scale is the width; mirroring negates only the y scale, flipping the leaf and swing to
    // the other side of the hinge line.
    const auto door = [&s](QPointF hinge, double angle, double width, bool mirrored = false) {
        s.insert(kDoor, hinge.x(), hinge.y(), angle, width, mirrored ? -width : width);
    };
    // Mirrored, the leaf swings to −y, into the house below the wall at y 6; the living room door,
    // not mirrored, swings up into the hall.
    door(P(0.5, 6), 0, wide, true); // entrance, opening inwards
    door(P(2.5, 4), 0, wide);       // living room to hall
    door(P(5, 3.5), 270, wide);     // bedroom
    door(P(2.9, 5), 180, narrow);   // toilet
    door(P(3.6, 5), 0, narrow);     // washroom
    door(P(5, 5.1), 90, narrow);    // bathroom
    door(P(7.9, 4), 180, narrow);   // closet
    // Length in paper millimetres along x, y scale 1 so the frame keeps the wall's thickness.
    const auto window = [&s](QPointF from, double angle, double modules) {
        s.insert(kWindow, from.x(), from.y(), angle, modules * kModule, 1);
    };
    window(P(0.5, 0), 0, 3);
    window(P(5.5, 0), 0, 2);
    window(P(3.5, 6), 0, 1);
    window(P(5.5, 6), 0, 1);
    // Turned 90°, the length runs up the left wall from P(0, 1) to P(0, 3), the gap left in its
    // runs.
    window(P(0, 1), 90, 2);
    window(P(8, 1.5), 90, 1.5);
}

void PlaceFurniture(Sketch& s) {
    s.layer(kPlan, kFurniture).pen(3);
    const double face = kInnerWall / 2;
    s.insert(kDiningSet, P(1.5, 2.0).x(), P(1.5, 2.0).y());
    // One millimetre in from the left wall's inner face; y drops by half the inner wall (1.2) and
    // the counter depth (13), so its back edge lands at 4.8 − 1.2 = 3.6, the inner wall's
    // underside.
    s.insert(kKitchen, P(0, 4).x() + kOuterWall / 2 + 1, P(0, 4).y() - face - 13);
    // Tank top at 11.5 in the block meets the inner face of the outer wall at y 6.
    s.insert(kToilet, P(2.5, 6).x(), P(2.5, 6).y() - kOuterWall / 2 - 11.5);
    // The tub's +y edge is 16, so subtracting 17 leaves 1 mm to the wall face.
    s.insert(kBath, P(5, 6).x() + 2.2, P(5, 6).y() - kOuterWall / 2 - 17);
    s.insert(kVanity, P(4.3, 6).x(), P(4.3, 6).y() - kOuterWall / 2 - 11);
    s.insert(kBed, P(6.5, 4).x(), P(6.5, 4).y() - face - 0.5);
    // A sofa and a low table, drawn directly.
    const QPointF sofa = P(3.15, 0.35);
    s.rect(sofa.x(), sofa.y(), sofa.x() + 34, sofa.y() + 16);
    s.rect(sofa.x(), sofa.y(), sofa.x() + 34, sofa.y() + 4);
    s.ellipse(sofa.x() + 17, sofa.y() + 26, 9, 0.55, 0);
    // A furniture layout under discussion, on a hidden layer.
    s.layer(kPlan, kDraftFurniture).pen(8);
    s.rect(P(2.8, 0.4).x(), P(2.8, 0.4).y(), P(4.8, 1.6).x(), P(4.8, 1.6).y());
    s.text(P(2.9, 1.7).x(), P(2.9, 1.7).y(), QStringLiteral("ソファ案Ｂ（検討中）"), kSmall);
}

void DrawGrid(Sketch& s) {
    // The loops switch to pen (1, 1) for each bubble and back to (1, 6) at the end of every pass,
    // so each grid line uses (1, 6).
    s.layer(kPlan, kGrid).pen(1, 6);
    const double xs[] = {0, 2, 5, 8}, ys[] = {0, 4, 6};
    // Bubbles sit 30 mm below and left of the origin: y −98 and x −185.
    const double bottom = kOrigin.y() - 30, left = kOrigin.x() - 30;
    for (int k = 0; k < 4; ++k) {
        // The line starts 3.5 mm, the bubble radius, from the bubble's centre so it begins at the
        // circle, and ends 9 mm past the top wall line, at 41.2 + 9 = 50.2.
        const QPointF a(P(xs[k], 0).x(), bottom + 3.5), b(P(xs[k], 0).x(), P(0, 6).y() + 9);
        s.line(a, b);
        s.pen(1, 1);
        s.circle(a.x(), bottom, 3.5);
        s.centredText(a.x(), bottom, QStringLiteral("X%1").arg(k + 1), kSmall);
        s.pen(1, 6);
    }
    for (int k = 0; k < 3; ++k) {
        const QPointF a(left + 3.5, P(0, ys[k]).y()), b(P(8, 0).x() + 9, P(0, ys[k]).y());
        s.line(a, b);
        s.pen(1, 1);
        s.circle(left, a.y(), 3.5);
        s.centredText(left, a.y(), QStringLiteral("Y%1").arg(k + 1), kSmall);
        s.pen(1, 6);
    }
}

void DrawDimensions(Sketch& s) {
    s.layer(kPlan, kDims).pen(1);
    // Dimensions are taken 4 mm outside the wall lines, below the bottom wall and left of the left
    // wall.
    const QPointF down(0, -4), leftward(-4, 0);
    const double xs[] = {0, 2, 5, 8}, ys[] = {0, 4, 6};
    // Spans between neighbouring grid lines, 36.4, 54.6 and 54.6 mm on paper (1820, 2730 and 2730
    // mm at 1:50), then the overall 145.6 mm on a further tier.
    for (int k = 0; k + 1 < 4; ++k)
        s.dimension(P(xs[k], 0) + down, P(xs[k + 1], 0) + down, -10, kScale);
    s.dimension(P(0, 0) + down, P(8, 0) + down, -18, kScale);
    for (int k = 0; k + 1 < 3; ++k)
        s.dimension(P(0, ys[k]) + leftward, P(0, ys[k + 1]) + leftward, 10, kScale);
    s.dimension(P(0, 0) + leftward, P(0, 6) + leftward, 18, kScale);
}

void LabelRooms(Sketch& s) {
    s.layer(kPlan, kLabels).pen(2);
    struct Room {
        double i, j;
        const char* name;
        const char* area; // with "^u2" for the superscript of m²
    };
    const Room rooms[] = {
        {3.9, 2.9, "ＬＤＫ", "16.56m^u2（10.2帖）"},
        {6.5, 1.4, "洋室", "9.94m^u2（6.1帖）"},
        {1.0, 5.1, "玄関", "3.31m^u2"},
        {6.0, 4.5, "浴室", "3.31m^u2"},
        {3.5, 4.5, "廊下", nullptr},
        {2.5, 5.15, "WC", nullptr},
        {3.33, 5.5, "洗面", nullptr},
        {7.5, 5.0, "収納", nullptr},
    };
    for (const Room& r : rooms) {
        const QPointF c = P(r.i, r.j);
        // Only rooms with an area get the larger style; their name moves 1.8 mm up and the area
        // goes 2.6 mm below the centre.
        const bool big = r.area != nullptr;
        s.centredText(c.x(), c.y() + (big ? 1.8 : 0), QString::fromUtf8(r.name),
                      big ? kRoomName : kSmall);
        if (big) s.centredText(c.x(), c.y() - 2.6, QString::fromUtf8(r.area), kArea);
    }
    // Title of the plan, its scale from the group: "%SS" reads 1/50 here.
    const double y = kOrigin.y() - 50;
    s.text(kOrigin.x(), y, QStringLiteral("１階平面図"), kTitle);
    // "S=" follows the title's measured length plus a 6 mm gap, and the variable follows "S=" plus
    // 1 mm.
    const double x = kOrigin.x() + Sketch::TextLength(QStringLiteral("１階平面図"), kTitle) + 6;
    s.text(x, y, QStringLiteral("S="), kHeading);
    s.text(x + Sketch::TextLength(QStringLiteral("S="), kHeading) + 1, y, QStringLiteral("%SS"),
           kHeading);
    // Two underlines, 95 mm long, 2 and 3 mm below the baseline, with different third pen values.
    s.pen(2, 1, 50);
    s.line(kOrigin.x(), y - 2, kOrigin.x() + 95, y - 2);
    s.pen(2, 1, 18);
    s.line(kOrigin.x(), y - 3, kOrigin.x() + 95, y - 3);
}

// --- Site plan ------------------------------------------------------------------------------

void DrawSite(Sketch& s) {
    // 5 paper mm per metre at 1:200.
    constexpr double site = 200, m = 1000 / site; // paper mm per metre
    constexpr double ox = 20, oy = 45;            // south-west corner of the lot
    // East and north metres from the lot corner to paper mm; the 14 × 11 m lot spans (20, 45) to
    // (90, 100).
    const auto at = [&](double ex, double ny) { return QPointF(ox + ex * m, oy + ny * m); };
    s.layer(kSite, 0).pen(102, 38); // boundary: SXF red, SXF chain
    s.polyline({at(0, 0), at(14, 0), at(14, 11), at(0, 11)}, true);
    s.pen(116, 31); // road edges: SXF dark grey
    s.line(at(-2, 0), at(16, 0));
    s.line(at(-2, -4), at(16, -4));
    s.pen(116, 32);
    s.line(at(-2, -2), at(16, -2));
    s.layer(kSite, 1).pen(2);
    // 7.28 × 5.46 m is 8 × 6 modules of 0.91 m, the plan's footprint; h1 = (32.5, 65), h2 = (68.9,
    // 92.3).
    const QPointF h1 = at(2.5, 4), h2 = at(2.5 + 7.28, 4 + 5.46);
    s.solidRect(h1.x(), h1.y(), h2.x(), h2.y(), ColorRef(230, 225, 215));
    s.pen(2, 1, 35);
    s.rect(h1.x(), h1.y(), h2.x(), h2.y());
    s.pen(2, 2);
    s.line(h1.x(), (h1.y() + h2.y()) / 2, h2.x(), (h1.y() + h2.y()) / 2); // ridge
    s.pen(3);
    // A 2.5 × 5 m parking bay crossed by its diagonals.
    s.rect(at(10.5, 0.3).x(), at(10.5, 0.3).y(), at(13, 5.3).x(), at(13, 5.3).y()); // parking
    s.line(at(10.5, 0.3), at(13, 5.3));
    s.line(at(13, 0.3), at(10.5, 5.3));
    s.layer(kSite, 2);
    const QPointF trees[] = {at(1, 10), at(3, 10.2), at(5.2, 10.1), at(12.8, 10), at(13, 7.5)};
    // Each tree is a filled disc, an outline of the same 3.2 mm radius (0.64 m at 1:200) and a
    // point at its centre.
    for (const QPointF& t : trees) {
        s.pen(112);
        s.arcSolid(101, t.x(), t.y(), 3.2, 1, 0, 0, 360, 100);
        s.pen(103);
        s.circle(t.x(), t.y(), 3.2);
        s.point(t.x(), t.y());
    }
    s.layer(kSite, 3).pen(2);
    s.text(at(1, -3.4).x(), at(1, -3.4).y(), QStringLiteral("前面道路（市道）　幅員4.0m"), kSmall);
    s.text(at(0.3, 11.4).x(), at(0.3, 11.4).y(), QStringLiteral("隣地境界線"), kSmall);
    s.centredText((h1.x() + h2.x()) / 2, h1.y() + 4, QStringLiteral("計画建物"), kSmall);
    s.text(ox, 122, QStringLiteral("配置図　S="), kHeading);
    s.text(ox + Sketch::TextLength(QStringLiteral("配置図　S="), kHeading) + 1, 122,
           QStringLiteral("%SS"), kHeading);
    s.layer(kSite, 0).pen(1);
    // The house's offset from the lot corner: 2.5 m east and 4 m north.
    s.dimension(at(0, 4), at(2.5, 4), 8, site);
    s.dimension(at(2.5, 0), at(2.5, 4), -6, site);
    // North arrow: a filled arrowhead marker turned to point up.
    const QPointF north(105, 112);
    s.layer(kSite, 3).pen(2);
    s.circle(north.x(), north.y(), 6);
    s.line(north.x(), north.y() - 6, north.x(), north.y() + 6);
    s.marker(north.x(), north.y() + 6, 6, 90, 1.2);
    s.centredText(north.x(), north.y() + 10, QStringLiteral("N"), kNote);
    // The aerial photo, embedded compressed, cropped to its middle.
    s.layer(kSite, 4).pen(2);
    // The name matches the file embedded at the end of FloorPlanJww without its .gz ending; the
    // box is 72 × 54 mm.
    s.image(118, 62, QStringLiteral("%temp%site-photo.png"), 72, 54, 0.05, 0.05, 0.9, 0);
    // Frame around the picture's box: 118 + 72 = 190, 62 + 54 = 116.
    s.rect(118, 62, 190, 116);
    s.text(118, 56, QStringLiteral("現況写真（上空より）"), kSmall);
}

// --- Frame, title block, notes ---------------------------------------------------------------

void DrawTitleBlock(Sketch& s) {
    // Border 400 × 277 mm centred on the origin, 10 mm inside an A3 sheet of 420 × 297.
    s.layer(kFrame, 0).pen(2, 1, 50);
    s.rect(-200, -138.5, 200, 138.5);
    s.pen(2, 1, 35);
    // The title block fills the lower right corner, 128 × 55 mm.
    s.rect(72, -138.5, 200, -83.5);
    s.pen(2, 1, 13);
    // Row lines at y −127.5, −116.5, −105.5 and −94.5; −83.5 is the block's top edge and fails the
    // test.
    for (double y = -127.5; y < -84; y += 11)
        s.line(80, y, 200, y);
    s.line(80, -138.5, 80, -83.5);
    s.line(104, -138.5, 104, -94.5);
    s.line(145, -138.5, 145, -127.5);
    s.line(165, -138.5, 165, -127.5);
    s.line(145, -105.5, 145, -94.5);
    s.line(165, -105.5, 165, -94.5);

    s.layer(kFrame, 1).pen(2);
    // Captions sit 2 mm right and 3.5 mm above a cell's lower left corner.
    const auto label = [&s](double x, double y, const char* t) {
        s.text(x + 2, y + 3.5, QString::fromUtf8(t), kSmall);
    };
    label(80, -138.5, "図番");
    s.text(106, -135, QStringLiteral("A-01"), kNote);
    label(145, -138.5, "縮尺");
    label(80, -127.5, "図面名");
    s.text(106, -124, QStringLiteral("１階平面図・配置図"), kMincho);
    label(80, -116.5, "工事名");
    s.text(106, -113, QStringLiteral("キューエルト邸　新築工事"), kMincho);
    label(80, -105.5, "ファイル");
    s.text(106, -102, QStringLiteral("%f"), kSmall);
    label(145, -105.5, "更新日");
    s.text(167, -102, QStringLiteral("=f"), kSmall);
    s.text(106, -91, QStringLiteral("キューエルト設計室"), kHeading);
    s.text(106, -93.5, QStringLiteral("出力日"), TextStyle{1.8, 0, 0, 1});
    s.text(120, -93.5, QStringLiteral("$J"), TextStyle{1.8, 0, 0, 1});
    s.text(160, -93.5, QStringLiteral("作図時間"), TextStyle{1.8, 0, 0, 1});
    s.text(176, -93.5, QStringLiteral("$T"), TextStyle{1.8, 0, 0, 1});
    // In the 8 mm strip between the block's left edge at 72 and its first column line at 80.
    s.verticalText(73.5, -87, QStringLiteral("一級建築士事務所（東京）"),
                   TextStyle{3, 0, 0.5, 3, QStringLiteral("ＭＳ 明朝")});
    // The scales, each written by a text of its own group: 1/50 and 1/200.
    s.layer(kPlan, kLabels).pen(2);
    s.text(167, -135, QStringLiteral("%SS"), kNote);
    s.layer(kSite, 3).pen(2);
    s.text(181, -135, QStringLiteral("%SS"), kNote);
    s.layer(kFrame, 2).pen(2);
    // Same name as the embedded "logo.png".
    s.image(82, -93.5, QStringLiteral("%temp%logo.png"), 15, 10);
}

void DrawNotes(Sketch& s) {
    s.layer(kFrame, 3).pen(2);
    s.text(10, 6, QStringLiteral("特記事項"), kHeading);
    const char* notes[] = {
        "１．寸法は通り芯からの寸法とする。",
        "２．^!構造^#：木造軸組工法　平屋建て",
        "３．^$6青字^%は施主の要望による変更箇所を示す。",
        "４．延床面積　39.75m^u2（12.02坪）",
        "５．換気：^_24時間換気^#（第３種）とする。",
        "６．図面メモ：",
    };
    // Notes step down 6 mm from y −2, so the sixth is at −32; after the loop y is −38, and y + 6
    // puts "%mm" on that last note's line, 1 mm after its text.
    double y = -2;
    for (const char* n : notes) {
        s.text(12, y, QString::fromUtf8(n), kNote);
        y -= 6;
    }
    s.text(12 + Sketch::TextLength(QString::fromUtf8(notes[5]), kNote) + 1, y + 6,
           QStringLiteral("%mm"), kNote);
    // Areas of the rooms.
    s.pen(2, 1, 13);
    // Rows 7.8 mm high: lines at −125, −117.2, −109.4, −101.6 and −93.8 make six rows for the six
    // entries, whose text starts at −91.5 in the top row.
    s.rect(10, -133, 66, -86);
    for (double yy = -125; yy < -86; yy += 7.8)
        s.line(10, yy, 66, yy);
    s.line(34, -133, 34, -86);
    s.pen(2);
    const std::pair<const char*, const char*> rows[] = {
        {"室名", "面積"},     {"ＬＤＫ", "16.56m^u2"}, {"洋室", "9.94m^u2"},
        {"玄関", "3.31m^u2"}, {"浴室", "3.31m^u2"},    {"合計", "^!39.75m^u2"},
    };
    double ry = -91.5;
    for (const auto& [room, area] : rows) {
        s.text(12, ry, QString::fromUtf8(room), kSmall);
        s.text(36, ry, QString::fromUtf8(area), kSmall);
        ry -= 7.8;
    }
}

// --- Reference and hidden groups ---------------------------------------------------------------

void DrawGuides(Sketch& s) {
    // Guide lines reach half a module past the outline on each side.
    s.layer(kGuide, 0).pen(9, 9);
    for (int i = 0; i <= 8; ++i)
        s.line(P(i, -0.5), P(i, 6.5));
    for (int j = 0; j <= 6; ++j)
        s.line(P(-0.5, j), P(8.5, j));
    s.layer(kGuide, 1).pen(2);
    // Every second module: 5 × 4 = 20 temporary points.
    for (int i = 0; i <= 8; i += 2)
        for (int j = 0; j <= 6; j += 2)
            s.temporaryPoint(P(i, j).x(), P(i, j).y());
}

void DrawOldScheme(Sketch& s) {
    // Outlines the bedroom area P(5, 0)–P(8, 4) on the group FloorPlanJww hides.
    s.layer(kOld, 0).pen(8, 2);
    s.rect(P(5, 0).x(), P(5, 0).y(), P(8, 4).x(), P(8, 4).y());
    s.centredText(P(6.5, 2).x(), P(6.5, 2).y(), QStringLiteral("旧案：和室６帖"), kRoomName);
}

} // namespace

QByteArray FloorPlanJww() {
    Sheet sheet(3, QStringLiteral("キューエルト邸　新築工事\r\n１階平面図・配置図"), 19800);
    // The plan group is the write group with walls as its write layer; the site group's 200
    // matches DrawSite's scale, the frame is 1:1.
    sheet.group(kPlan, QStringLiteral("１階平面図"), kScale, kWrite, kWalls);
    sheet.group(kSite, QStringLiteral("配置図"), 200);
    sheet.group(kFrame, QStringLiteral("図枠"), 1);
    sheet.group(kGuide, QStringLiteral("補助"), kScale, kDisplayOnly);
    sheet.group(kOld, QStringLiteral("旧案"), kScale, kHidden);
    const std::pair<int, const char*> planLayers[] = {
        {kWalls, "壁"},    {kGrid, "通り芯"}, {kFittings, "建具"}, {kFurniture, "家具・設備"},
        {kLabels, "文字"}, {kDims, "寸法"},   {kFinishes, "仕上"},
    };
    // Only the grid layer is display-only; the other plan layers are editable.
    for (const auto& [l, name] : planLayers)
        sheet.layer(kPlan, l, QString::fromUtf8(name), l == kGrid ? kDisplayOnly : kEditable);
    sheet.layer(kPlan, kDraftFurniture, QStringLiteral("家具案"), kHidden);
    const char* siteLayers[] = {"敷地", "建物", "植栽", "文字", "画像"};
    for (int l = 0; l < 5; ++l)
        sheet.layer(kSite, l, QString::fromUtf8(siteLayers[l]));
    const char* frameLayers[] = {"枠", "表題", "ロゴ", "特記"};
    for (int l = 0; l < 4; ++l)
        sheet.layer(kFrame, l, QString::fromUtf8(frameLayers[l]));
    sheet.layer(kGuide, 0, QStringLiteral("補助線"));
    sheet.layer(kGuide, 1, QStringLiteral("仮点"));

    // Blocks are defined on the sheet before the sketch that inserts them is added.
    DefineBlocks(sheet);
    // Each drawing step sets its own layer and pen first, so their order only decides the order of
    // entities in the sketch.
    Sketch s;
    DrawFinishes(s);
    DrawWalls(s);
    PlaceFittings(s);
    PlaceFurniture(s);
    DrawGrid(s);
    DrawDimensions(s);
    LabelRooms(s);
    DrawSite(s);
    DrawTitleBlock(s);
    DrawNotes(s);
    DrawGuides(s);
    DrawOldScheme(s);
    sheet.add(s);
    // The logo is stored as it is, the photo gzip-compressed under a .gz name; both names match
    // the image texts' "%temp%" paths apart from that ending.
    sheet.embed(QStringLiteral("logo.png"), LogoPng());
    sheet.embed(QStringLiteral("site-photo.png.gz"), StoredGzip(SitePhotoPng()));
    return sheet.bytes();
}

} // namespace qelt::samples
