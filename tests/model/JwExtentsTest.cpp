// The drawing's extents: which points of each kind count (texts by their cells), the seed,
// corrupt coordinates and the widening of a single point.

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace qelt {
namespace {

using testing::Line;
using testing::Point;
using testing::Text;

// Expected coordinates for the arc rows: sin 10° and cos 10° for the arc across 0°, sin 20° for
// the backward one, and √½ for the ends at 45° and 135°.
constexpr double kPi = std::numbers::pi;
const double kSin10 = std::sin(10 * kPi / 180), kCos10 = std::cos(10 * kPi / 180);
const double kSin20 = std::sin(20 * kPi / 180);
const double kR45 = std::sqrt(0.5);

// Each overload appends to one kind's list and raises that kind's separate count with it.
void Add(TJwData& m, const TEntJwwLine& e) {
    m.EntLine.append(e);
    ++m.EntLineN;
}
void Add(TJwData& m, const TEntJwwEnko& e) {
    m.EntEnko.append(e);
    ++m.EntEnkoN;
}
void Add(TJwData& m, const TEntJwwTen& e) {
    m.EntTen.append(e);
    ++m.EntTenN;
}
void Add(TJwData& m, const TEntJwwMoji& e) {
    m.EntMoji.append(e);
    ++m.EntMojiN;
}
void Add(TJwData& m, const TEntJwwSolid& e) {
    m.EntSolid.append(e);
    ++m.EntSolidN;
}

// Radius r and flatness k shape the ellipse. Tilt is in radians, while start and sweep are given
// in degrees and converted; full sets the whole-circle flag, and the centre stays as the default
// record leaves it.
TEntJwwEnko Ellipse(double r, double k, double tilt, double startDeg = 0, double sweepDeg = 0,
                    bool full = true) {
    TEntJwwEnko e;
    e.dHankei = r;
    e.dHenpeiRitsu = k;
    e.radKatamukiKaku = tilt;
    e.radKaishiKaku = startDeg * kPi / 180;
    e.radEnkoKaku = sweepDeg * kPi / 180;
    e.bZenEnFlg = full ? 1 : 0;
    return e;
}

// The four corners in order, on group 0, layer 0, with colour field 0.
TEntJwwSolid Quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4) {
    return TEntJwwSolid{testing::Attr(0, 0), x1, y1, x2, y2, x3, y3, x4, y4, 0};
}

// Each row fills an empty model, computes the extents and checks all four sides to within 1e-12.
TEST(JwExtents, PointsOfEachKind) {
    struct {
        const char* what;
        std::function<void(TJwData&)> fill;
        // For the one-line text "ABC", the half-width cells are 1.5 wide with 0.25 between them.
        // Its box therefore ends at 1.5 + 0.25 + 1.5 + 0.25 + 1.5 = 5 and reaches the height 4.
        double minX, minY, maxX, maxY;
    } const rows[] = {
        {"solids only: seeded by the first solid",
         [](TJwData& m) { Add(m, Quad(1, 2, 3, 4, 5, 0, 2, 6)); }, 1, 0, 5, 6},
        {"a single point: widened by 10", [](TJwData& m) { Add(m, Point(3, 4)); }, -7, -6, 13, 14},
        {"a flat full circle", [](TJwData& m) { Add(m, Ellipse(5, 0.5, 0)); }, -5, -2.5, 5, 2.5},
        {"a full ellipse tilted by 90°", [](TJwData& m) { Add(m, Ellipse(2, 0.5, kPi / 2)); }, -1,
         -2, 1, 2},
        // An arc alone: its centre seeds the box; its ends and the axis end at 0° are added.
        {"arc from 350° over 20°", [](TJwData& m) { Add(m, Ellipse(1, 1, 0, 350, 20, false)); }, 0,
         -kSin10, 1, kSin10},
        {"arc from 45° over 90°", [](TJwData& m) { Add(m, Ellipse(1, 1, 0, 45, 90, false)); },
         -kR45, 0, kR45, 1},
        {"arc from 10° back over 20°: it still passes 0°",
         [](TJwData& m) { Add(m, Ellipse(1, 1, 0, 10, -30, false)); }, 0, -kSin20, 1, kSin10},
        {"a line and a text of no length (skipped)",
         [](TJwData& m) {
             // The text starts and ends at (50, 50), so it is skipped, and the line's ends alone
             // give the box.
             Add(m, Line(0, 0, 1, 1));
             Add(m, Text(50, 50, 50, 50, QStringLiteral("x")));
         },
         0, 0, 1, 1},
        // Texts count by their cells: here h = 4 and w = 3 (w/2 for half-width characters),
        // gap 0.5 (0.25 after a half-width one).
        {"a one-line text: its cells, not just its base line",
         [](TJwData& m) { Add(m, Text(0, 0, 10, 0, QStringLiteral("ABC"))); }, 0, 0, 5, 4},
        {"a text turned by 90°: its cells lie left of the base line",
         [](TJwData& m) { Add(m, Text(0, 0, 0, 10, QStringLiteral("AB"))); }, -4, 0, 0, 3.25},
        // … with its gap negated too: 1.5 − 0.25 + 1.5 back from x = 20.
        {"a text of negative width: runs back from its end point, its cells below the line",
         [](TJwData& m) {
             // Only the width is negated; the height 4 then lies below the base line, giving minY
             // −4.
             TEntJwwMoji t = Text(10, 0, 20, 0, QStringLiteral("AB"));
             t.dSizeX = -3;
             Add(m, t);
         },
         17.25, -4, 20, 0},
        // Vertical writing swaps the sizes (h = 3, w = 4) and stands each full-width glyph,
        // 4 wide and 3 high, turned across the downward line: centres at (11.5, 8), (11.5, 3.5).
        {"a vertical text: its turned glyphs",
         [](TJwData& m) {
             // The base line runs down from (10, 10) to (10, 0). With glyph centres at x 11.5, x
             // spans 11.5 ± 2, and y runs from 3.5 − 1.5 = 2 to 8 + 1.5 = 9.5.
             TEntJwwMoji t = Text(10, 10, 10, 0, QString::fromUtf8("縦書"));
             t.att.sFlg = kMojiVerticalFlag;
             Add(m, t);
         },
         9.5, 2, 13.5, 9.5},
        {"notes whose first line reaches above the frame",
         [](TJwData& m) {
             Add(m, Line(0, 0, 100, 0));
             Add(m, Line(0, -50, 100, -50));
             // The first note's base line is at y 2 and, being 5 high, its cells top out at 7,
             // above the frame's lines at 0 and −50.
             TEntJwwMoji first = Text(0, 2, 10, 2, QString::fromUtf8("注意事項"));
             first.dSizeY = 5; // 5 high
             Add(m, first);
             Add(m, Text(0, -10, 10, -10, QString::fromUtf8("一行目")));
         },
         0, -50, 100, 7},
        {"an image reaches its far corner",
         [](TJwData& m) { Add(m, Text(10, 10, 20, 10, QStringLiteral("^@BMx.png,40,30"))); }, 10,
         10, 50, 40},
        {"an arc solid counts as its whole ellipse",
         [](TJwData& m) {
             // Style 101 makes the solid an arc solid, and the box is its whole ellipse: 4 to each
             // side and 2 above and below the origin.
             TEntJwwSolid s = Quad(0, 0, 4, 0.5, 0, 1, 0.5, 0);
             s.att.nPenStyle = 101;
             Add(m, s);
         },
         -4, -2, 4, 2},
        {"points beyond 5e11 are left out",
         [](TJwData& m) {
             // The end at 6e11 is dropped, while the start (0, 0) seeds the box and the point (2,
             // 3) widens it.
             Add(m, Line(0, 0, 6e11, 1));
             Add(m, Point(2, 3));
         },
         0, 0, 2, 3},
        {"the box stops at 1e8",
         [](TJwData& m) {
             // The point at 2e8 still counts but is clamped, so maxX comes out as 1e8.
             Add(m, Point(0, -1));
             Add(m, Point(2e8, 0));
         },
         0, -1, 1e8, 0},
        {"a first point that is no number: the next one seeds",
         [](TJwData& m) {
             // The NaN start is skipped, and the line's end (1, 1) seeds the box, which the second
             // line extends to 4.
             Add(m, Line(NAN, 0, 1, 1));
             Add(m, Line(3, 3, 4, 4));
         },
         1, 1, 4, 4},
        {"nothing with a usable point: the box stays", [](TJwData& m) { Add(m, Point(1e12, 0)); },
         -20, -20, 20, 30},
        {"a text of no length only: the box stays",
         [](TJwData& m) { Add(m, Text(5, 5, 5, 5, QStringLiteral("x"))); }, -20, -20, 20, 30},
    };
    // Each row gets a fresh state and model.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        JwState s = testing::MakeState();
        TJwData m(s);
        // A preset box, which rows without a usable point leave as it is.
        s.JwMinX = -20; // the previous drawing's box
        s.JwMinY = -20;
        s.JwMaxX = 20;
        s.JwMaxY = 30;
        row.fill(m);
        m.GetMinMaxZahyo();
        EXPECT_NEAR(s.JwMinX, row.minX, 1e-12);
        EXPECT_NEAR(s.JwMinY, row.minY, 1e-12);
        EXPECT_NEAR(s.JwMaxX, row.maxX, 1e-12);
        EXPECT_NEAR(s.JwMaxY, row.maxY, 1e-12);
    }
}

// With nothing in the model and the box as MakeState leaves it, the extents become ±10 around the
// origin rather than being kept.
TEST(JwExtents, EmptyDrawingAtProgramStartGetsRoomAroundTheOrigin) {
    JwState s = testing::MakeState();
    TJwData m(s);
    m.GetMinMaxZahyo();
    EXPECT_EQ(s.JwMinX, -10);
    EXPECT_EQ(s.JwMinY, -10);
    EXPECT_EQ(s.JwMaxX, 10);
    EXPECT_EQ(s.JwMaxY, 10);
}

} // namespace
} // namespace qelt
