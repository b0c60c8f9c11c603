// Lines, boxes, polylines, solids, ellipses and pens of the drawing device, checked on the
// recording canvas. The fixture's view maps (x, y) to (100 + x, 50 − y) at scale 1.

#include "GraphFixture.h"
#include "render/PrintOptions.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace qelt {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- GLLine ---------------------------------------------------------------------------------

TEST_F(GraphTest, LineResultBySizeOnScreen) {
    struct Case {
        double x1, y1, x2, y2;
        int result;
        bool dot;
    };
    const Case cases[] = {
        {10, 0, 11.5, 0, 0, true},     // 1.5 px: a dot
        {10, 0, 12, 0, 0, true},       // 2 px: still a dot
        {10, 0, 12.5, 0, 1, false},    // just above the dot size
        {10, 0, 20, 0, 1, false},      // 10 px
        {10, 0, 25, 0, 1, false},      // 15 px: the small limit itself
        {10, 0, 25.5, 0, 2, false},    // just past it
        {10, 0, 30, 0, 2, false},      // 20 px
        {10, 0, 40, 0, 2, false},      // 30 px
        {10, 0, 50, 0, 3, false},      // 40 px
        {0, 0, 8, 8, 2, false},        // size is |dx| + |dy| = 16, not the length 11.3
        {-20, -10, -5, -10, 1, false}, // left half of the view
    };
    for (const Case& c : cases) {
        rc.reset();
        EXPECT_EQ(g.GLLine(c.x1, c.y1, c.x2, c.y2), c.result) << c.x1 << "," << c.x2;
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        if (c.dot) {
            EXPECT_TRUE(IsDot(lines[0]));
            ExpectPoint(lines[0].a, 100 + c.x1, 50 - c.y1);
        } else {
            ExpectPoint(lines[0].a, 100 + c.x1, 50 - c.y1);
            ExpectPoint(lines[0].b, 100 + c.x2, 50 - c.y2);
        }
    }
}

TEST_F(GraphTest, LineOutsideOrClippedToTheWindow) {
    EXPECT_EQ(g.GLLine(-150, 0, -120, 0), -1); // left of the window
    EXPECT_EQ(g.GLLine(-120, 0, -100, 0), -1); // ends exactly on the left edge
    EXPECT_EQ(g.GLLine(0, 60, 10, 70), -1);    // above
    EXPECT_EQ(rc.drawCount(), 0u);

    EXPECT_EQ(g.GLLine(-500, 0, 500, 0), 3); // crosses the whole window
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0].a, 0, 50);
    ExpectPoint(lines[0].b, 200, 50);
}

TEST_F(GraphTest, RotatedViewTurnsPointsAboutTheAxis) {
    g.GLLine(0, 0, 0, 10);
    g.AxisAn = kPi / 2;
    g.GLLine(0, 0, 10, 0); // turned a quarter to where the first line lies
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[1].a, lines[0].a.x(), lines[0].a.y());
    ExpectPoint(lines[1].b, lines[0].b.x(), lines[0].b.y());

    rc.reset();
    g.AxisOx = 10;
    g.AxisOy = 0;
    g.GLLine(10, 0, 20, 0); // about another centre
    ASSERT_EQ(Lines().size(), 1u);
    ExpectPoint(Lines()[0].a, 110, 50);
    ExpectPoint(Lines()[0].b, 110, 40);
}

TEST_F(GraphTest, NotANumberDrawsNothing) {
    EXPECT_EQ(g.GLLine(kNaN, 0, 10, 0), -1);
    g.GPt = {{0, 0}, {kNaN, 5}, {20, 20}};
    EXPECT_EQ(g.GLSolid(), -2);
    g.GPt.clear();
    EXPECT_EQ(g.GLEllipse(0, 0, kNaN, 1, 0), -1);
    EXPECT_EQ(rc.drawCount(), 0u);
}

// --- Boxes ----------------------------------------------------------------------------------

TEST_F(GraphTest, BoxByItsDiagonal) {
    EXPECT_EQ(g.GLBox(0, 0, 20, 10), 2); // diagonal 20 + 10 px
    auto rects = rc.all<rec::Rect>();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].r, QRectF(100, 40, 20, 10));

    rc.reset();
    EXPECT_EQ(g.GLBox(0, 0, 1, 20), 2); // 1 px wide: a vertical line
    ASSERT_EQ(Lines().size(), 1u);
    ExpectPoint(Lines()[0].a, 100, 50);
    ExpectPoint(Lines()[0].b, 100, 30);

    rc.reset();
    EXPECT_EQ(g.GLBox(0, 0, 1, 1), 0); // a dot at the first corner
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(IsDot(Lines()[0]));

    rc.reset();
    EXPECT_EQ(g.GLBox(-150, -80, -120, -60), -1);
    EXPECT_EQ(rc.drawCount(), 0u);
}

TEST_F(GraphTest, ClippedBoxBecomesPathsBrokenAtTheWindowEdge) {
    // Left half outside: the four sides are clipped one by one.
    EXPECT_EQ(g.GLBox(-150, -10, 0, 10), 3);
    const auto paths = rc.all<rec::Polyline>();
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].pts.size(), 2u); // bottom side, from the left edge
    ExpectPoint(paths[0].pts[0], 0, 60);
    ExpectPoint(paths[0].pts[1], 100, 60);
    ASSERT_EQ(paths[1].pts.size(), 3u); // right side and top side up to the left edge
    ExpectPoint(paths[1].pts[0], 100, 60);
    ExpectPoint(paths[1].pts[1], 100, 40);
    ExpectPoint(paths[1].pts[2], 0, 40);
    EXPECT_TRUE(g.GPt.empty());
}

TEST_F(GraphTest, TurnedBox) {
    EXPECT_EQ(g.GLBoxA(0, 0, 20, 10, kPi / 2), 3);
    const auto paths = rc.all<rec::Polyline>();
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].pts.size(), 5u);
    ExpectPoint(paths[0].pts[0], 100, 50);
    ExpectPoint(paths[0].pts[1], 100, 30); // (20, 0) turned to (0, 20)
    ExpectPoint(paths[0].pts[2], 90, 30);  // (20, 10) to (-10, 20)
    ExpectPoint(paths[0].pts[3], 90, 50);
    ExpectPoint(paths[0].pts[4], 100, 50);
}

// --- Polylines and solids -------------------------------------------------------------------

TEST_F(GraphTest, PolylineResults) {
    g.GPt = {{0, 0}};
    EXPECT_EQ(g.GLPolyline(), -2);
    g.GPt = {{-150, 0}, {-120, 10}, {-110, -20}};
    EXPECT_EQ(g.GLPolyline(), -1); // all left of the window
    // Outside the top-left corner: no point shares a side, yet no segment shows.
    g.GPt = {{-110, 40}, {-90, 60}};
    EXPECT_EQ(g.GLPolyline(), -1);
    EXPECT_EQ(rc.drawCount(), 0u);

    g.GPt = {{0, 0}, {0.5, 0.5}, {1, 0}}; // 1.4 px long: a dot at its end
    EXPECT_EQ(g.GLPolyline(), 0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(IsDot(Lines()[0]));
    ExpectPoint(Lines()[0].a, 101, 50);

    rc.reset();
    g.GPt = {{-99.5, 0}, {-100.5, 0}}; // tiny, and its end is clipped: no dot
    EXPECT_EQ(g.GLPolyline(), 0);
    EXPECT_EQ(rc.drawCount(), 0u);

    g.GPt = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(g.GLPolyline(), 2); // 20 px
    const auto paths = rc.all<rec::Polyline>();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].pts.size(), 3u);
}

TEST_F(GraphTest, PolylineSizeClassAtEachThreshold) {
    // A polyline wholly inside the window is sized without clipping, and a long one by its
    // extent alone; the class must stay that of its length.
    struct Case {
        std::vector<TDPoint> pts;
        int result;
    };
    const Case cases[] = {
        {{{0, 0}, {2, 0}}, 0},                           // 2 px: a dot
        {{{0, 0}, {1, 0}, {1, 1.5}}, 1},                 // 2.5 px
        {{{0, 0}, {3, 4}, {6, 0}, {9, 4}}, 1},           // 15 px exactly: small
        {{{0, 0}, {3, 4}, {6, 0}, {9, 4}, {9, 4.5}}, 2}, // 15.5 px
        {{{0, 0}, {30, 0}}, 2},                          // 30 px exactly: medium
        {{{0, 0}, {30.5, 0}}, 3},                        // beyond by its extent alone
        {{{0, 0}, {10, 0}, {0, 0.5}, {10, 1}}, 3},       // 10 px wide, 30.02 px long
        {{{0, 0}, {3, 4}, {6, 0}, {9, 4}, {12, 0}, {15, 4}, {18, 0}}, 2}, // 30 px of zig-zag
        {{{-150, 0}, {0, 0}, {3, 4}}, 3},                                 // clipped: 100 px inside
    };
    for (const Case& c : cases) {
        rc.reset();
        g.GPt = c.pts;
        EXPECT_EQ(g.GLPolyline(), c.result) << c.pts.size() << " points to " << c.pts.back().X;
        EXPECT_GE(rc.drawCount(), 1u);
    }
}

TEST_F(GraphTest, SolidClosesItselfAndFillsMappedPoints) {
    g.GPt = {{0, 0}, {20, 0}};
    EXPECT_EQ(g.GLSolid(), -2);

    g.GPt = {{0, 0}, {20, 0}, {0, 20}};
    EXPECT_EQ(g.GLSolid(), 3);
    EXPECT_EQ(g.GPt.size(), 4u); // closed
    const auto polys = rc.all<rec::Polygon>();
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0].pts.size(), 4u);
    ExpectPoint(polys[0].pts[1], 120, 50);
    ExpectPoint(polys[0].pts[2], 100, 30);
    EXPECT_TRUE(g.GPoly.empty());

    rc.reset();
    g.GPt = {{0, 0}, {0.5, 0}, {0, 0.5}}; // 1.7 px round: a dot, nothing filled
    EXPECT_EQ(g.GLSolid(), 0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(IsDot(Lines()[0]));
    EXPECT_TRUE(rc.all<rec::Polygon>().empty());

    rc.reset();
    g.GPt = {{200, 0}, {300, 0}, {300, 30}};
    EXPECT_EQ(g.GLSolid(), -1);
    EXPECT_EQ(rc.drawCount(), 0u);
    g.GPt.clear();
}

TEST_F(GraphTest, SolidCoveringTheWholeWindowIsFilled) {
    // All four edges lie outside the window, and the solid covers it.
    g.GPt = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    EXPECT_EQ(g.GLSolid(), 3);
    EXPECT_EQ(rc.all<rec::Polygon>().size(), 1u);

    // A U round the window, open at the top, does not hold it: too small on screen, and its
    // closing point is outside, so not even a dot.
    rc.reset();
    g.GPt = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {900, 1000},
             {900, -900},    {-900, -900},  {-900, 1000}, {-1000, 1000}};
    EXPECT_EQ(g.GLSolid(), 0);
    EXPECT_EQ(rc.drawCount(), 0u);
    g.GPt.clear();
}

TEST_F(GraphTest, SolidCircle) {
    EXPECT_EQ(g.GLSolidCircle(5, 5, 2), 0); // 2 px radius: a dot at the centre
    ASSERT_EQ(Lines().size(), 1u);
    ExpectPoint(Lines()[0].a, 105, 45);
    EXPECT_EQ(g.GLSolidCircle(-120, 5, 1), -1);

    rc.reset();
    EXPECT_EQ(g.GLSolidCircle(0, 0, 10), 3);
    const auto polys = rc.all<rec::Polygon>();
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_GE(polys[0].pts.size(), 73u);
    for (const QPointF& p : polys[0].pts)
        EXPECT_NEAR(std::hypot(p.x() - 100, p.y() - 50), 10, 1e-9);
    EXPECT_EQ(g.GLSolidCircle(500, 0, 10), -1);
}

// --- Ellipses and arc solids ----------------------------------------------------------------

TEST_F(GraphTest, EllipseIsSeventyTwoChords) {
    EXPECT_EQ(g.GLEllipse(0, 0, 20, 0.5, kPi / 2), 3);
    const auto paths = rc.all<rec::Polyline>();
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].pts.size(), 73u);
    ExpectPoint(paths[0].pts[0], 100, 30);  // t = 0 along the tilted major axis: (0, 20)
    ExpectPoint(paths[0].pts[18], 90, 50);  // t = 90°: minor radius 10 turned to (-10, 0)
    ExpectPoint(paths[0].pts[72], 100, 30); // closed

    rc.reset();
    EXPECT_EQ(g.GLEllipseArc(0, 0, 20, 1, 0, 0, kPi / 2), 3);
    ASSERT_EQ(rc.all<rec::Polyline>().size(), 1u);
    EXPECT_EQ(rc.all<rec::Polyline>()[0].pts.size(), 73u);
    ExpectPoint(rc.all<rec::Polyline>()[0].pts[72], 100, 30);

    EXPECT_EQ(g.GLEllipse(1e6, 0, 20, 1, 0), -1); // far outside: nothing built
}

TEST_F(GraphTest, CircularArcSizeClassIsThatOfItsChords) {
    // A circular arc's or a filled circle's length is known from its radius without summing its
    // chords; the class must be the one the summed chords give, right at each threshold too.
    const auto classOf = [](const std::vector<QPointF>& pts) {
        double size = 0;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            size += std::hypot(pts[i + 1].x() - pts[i].x(), pts[i + 1].y() - pts[i].y());
        return size <= 2 ? 0 : size <= 15 ? 1 : size <= 30 ? 2 : 3;
    };
    for (const double sweep : {2 * kPi, 1.0, -0.9}) { // all within the window
        for (const double tilt : {0.0, 0.7}) {
            for (const double h : {1.0, -1.0}) {
                for (const double start :
                     {0.2, 1e5, 1e12}) { // far from 0, the angles round coarser
                    for (const double target : {2.0, 15.0, 30.0}) {
                        for (const double rel : {-1e-6, -1e-12, 0.0, 1e-12, 1e-6}) {
                            const double r =
                                target * (1 + rel) / (144 * std::fabs(std::sin(sweep / 144)));
                            rc.reset();
                            const int code = g.GLEllipseArc(3.3, -1.7, r, h, tilt, start, sweep);
                            SCOPED_TRACE(testing::Message()
                                         << "start " << start << " sweep " << sweep << " tilt "
                                         << tilt << " length " << target << "·(1 + " << rel << ")");
                            const auto paths = rc.all<rec::Polyline>();
                            if (paths.empty()) { // a dot: its chords are not to be seen
                                EXPECT_EQ(code, 0);
                                if (start < 1e6) {
                                    EXPECT_LT(rel, 1e-9);
                                }
                                continue;
                            }
                            ASSERT_EQ(paths.size(), 1u);
                            EXPECT_EQ(code, classOf(paths[0].pts));
                        }
                    }
                }
            }
        }
    }
    // A filled circle, the same way.
    for (const double target : {15.0, 30.0}) {
        for (const double rel : {-1e-12, 0.0, 1e-12}) {
            const double r = target * (1 + rel) / (144 * std::sin(2 * kPi / 144));
            rc.reset();
            const int code = g.GLSolidCircle(-2.1, 4.9, r);
            const auto shapes = rc.all<rec::Polygon>();
            ASSERT_EQ(shapes.size(), 1u);
            EXPECT_EQ(code, classOf(shapes[0].pts)) << target << "·(1 + " << rel << ")";
        }
    }
}

TEST_F(GraphTest, ArcSolidStyles) {
    struct Case {
        int sty;
        double zf;
        int result;
        size_t polygonPoints; // 0: none filled
        size_t pathPoints;    // 0: no outline
    };
    // Radii 40 and 20, a quarter from 0: every shape is over 30 px round.
    const Case cases[] = {
        {101, 100, 3, 74, 0}, // whole ellipse; the summed angle misses 2π, so it is closed
        {101, 0, 3, 75, 0},   // sector: centre, 73 arc points, centre
        {101, 5, 3, 74, 0},   // segment closed by its chord
        {101, 7, 3, 75, 0},   // tangent corner, arc, corner
        {105, 16, 3, 147, 0}, // ring: outer arc, inner arc back, first point again
        {106, 16, 3, 147, 0}, // ring of constant width
        {111, 100, 3, 0, 73}, // outline of the whole ellipse
        {111, 3, 3, 0, 73},   // outline of the arc
        {102, 100, -2, 0, 0}, // unknown style
    };
    for (const Case& c : cases) {
        rc.reset();
        EXPECT_EQ(g.GLSolidArc(c.sty, 0, 0, 40, 0.5, 0, 0, kPi / 2, c.zf), c.result) << c.sty;
        const auto polys = rc.all<rec::Polygon>();
        const auto paths = rc.all<rec::Polyline>();
        EXPECT_EQ(polys.size(), c.polygonPoints ? 1u : 0u) << c.sty << " " << c.zf;
        if (!polys.empty()) {
            EXPECT_EQ(polys[0].pts.size(), c.polygonPoints) << c.sty;
        }
        EXPECT_EQ(paths.size(), c.pathPoints ? 1u : 0u) << c.sty << " " << c.zf;
        if (!paths.empty()) {
            EXPECT_EQ(paths[0].pts.size(), c.pathPoints) << c.sty;
        }
        EXPECT_TRUE(g.GPt.empty());
    }
}

TEST_F(GraphTest, ArcSolidCornersAndRings) {
    // A quarter circle's tangents cross at (10, 10).
    g.GLSolidArc(101, 0, 0, 10, 1, 0, 0, kPi / 2, 7);
    auto polys = rc.all<rec::Polygon>();
    ASSERT_EQ(polys.size(), 1u);
    ExpectPoint(polys[0].pts.front(), 110, 40);

    // Half ring of radii 10 and 4 round the top: outer (0, 10) opposite inner (0, 4).
    rc.reset();
    g.GLSolidArc(105, 0, 0, 10, 1, 0, 0, kPi, 4);
    polys = rc.all<rec::Polygon>();
    ASSERT_EQ(polys.size(), 1u);
    ExpectPoint(polys[0].pts[36], 100, 40);
    ExpectPoint(polys[0].pts[73 + 36], 100, 46);

    // 106 on an ellipse of radii 10 and 5 with inner radius 4: the ring stays 6 wide, so the
    // inner minor radius is 5 - 6 = -1.
    rc.reset();
    g.GLSolidArc(106, 0, 0, 10, 0.5, 0, 0, kPi, 4);
    polys = rc.all<rec::Polygon>();
    ASSERT_EQ(polys.size(), 1u);
    ExpectPoint(polys[0].pts[36], 100, 45);
    ExpectPoint(polys[0].pts[73 + 36], 100, 51);
}

// --- Pens -----------------------------------------------------------------------------------

TEST_F(GraphTest, PenColourByGroupAndLayerState) {
    struct Case {
        int groupState, layerState;
        int lay;
        uint32_t color;
    };
    const Case cases[] = {
        {2, 2, 0x23, kPen1},  // normal group and layer: the table colour
        {0, 2, 0x23, kWhite}, // hidden group: background
        {1, 2, 0x23, kGrey},  // reference group: grey
        {2, 0, 0x23, kWhite}, // hidden layer
        {2, 1, 0x23, kGrey},  // reference layer
        {1, 0, 0x23, kGrey},  // the group's state comes first
        {0, 1, 0x23, kWhite}, // likewise
    };
    for (const Case& c : cases) {
        st.JwAtt.SetAttrGLayer(c.lay / 16, c.groupState);
        st.JwAtt.SetAttrLayer(c.lay, c.layerState);
        g.GLPenSet(c.lay, 1, 1, 0.5);
        EXPECT_EQ(rc.stroke().color, c.color) << c.groupState << c.layerState;
        EXPECT_EQ(rc.fillColor(), c.color) << c.groupState << c.layerState;
        EXPECT_EQ(rc.stroke().dash, DashStyle::Solid);
    }
    // A layer number outside 0..255 is layer 0 of group 0.
    st.JwAtt.SetAttrLayer(0, 1);
    for (int lay : {-5, 256, 300}) {
        g.GLPenSet(lay, 1, 1, 0.5);
        EXPECT_EQ(rc.stroke().color, kGrey) << lay;
    }
}

TEST_F(GraphTest, PenThicknessFollowsTheZoom) {
    struct Case {
        double wid, scale;
        double px;
    };
    const Case cases[] = {
        {0.5, 1000, 400}, // capped
        {0.5, 1, 1},      // below one pixel: one
        {0.05, 10, 1},    // likewise
        {0.25, 10, 2},    // 2.5 rounds to even
        {3.5, 1, 4},      // 3.5 rounds to even
        {0.3, 10, 3},     // ordinary
        {kNaN, 10, 1},    // nonsense width: one pixel
        {-1, 10, 1},      // negative width: one pixel
    };
    for (const Case& c : cases) {
        SetView(c.scale);
        g.GLPenSet(0, 1, 1, c.wid);
        EXPECT_EQ(rc.stroke().thickness, c.px) << c.wid << " at " << c.scale;
    }
    st.JwAtt.SetDisplayMode(false);
    g.GLPenSet(0, 1, 1, 0.3);
    EXPECT_EQ(rc.stroke().thickness, 1);
}

TEST_F(GraphTest, PrintedDotIsOnePrinterDotOfThePen) {
    // On paper a dot is one of the printer's dots stroked with the entity's pen, on the
    // printer's grid, not a one-pixel mark of the screen.
    SetView(20); // one printer dot is 1.693 pixels
    g.SetPrint({true, false});
    g.GLPenSet(0, 1, 1, 0.25);
    const Stroke pen = rc.stroke();
    EXPECT_EQ(g.GLLine(0, 0, 0.05, 0), 0); // 1 pixel long: a dot
    ASSERT_EQ(Lines().size(), 1u);
    const rec::Line dot = Lines()[0];
    const double d = 20 * kPrintDotMm;
    ExpectPoint(dot.a, std::floor(100 / d) * d, std::floor(50 / d) * d, "on the grid");
    ExpectPoint(dot.b, dot.a.x() + d, dot.a.y(), "one printer dot long");
    EXPECT_EQ(dot.stroke.thickness, pen.thickness);
    EXPECT_GT(dot.stroke.thickness, 1);
    EXPECT_EQ(dot.stroke.color, pen.color);
    EXPECT_EQ(dot.stroke.dash, DashStyle::Solid);
}

TEST_F(GraphTest, PrintPlacesPointsByTheirOffsetFromThePageCentre) {
    // An A3 page at four pixels a printer dot: 4962.5 × 3508.25 dots, whose centre, the
    // drawing's origin, prints on dot (2481, 1754). Jw_cad counts 4962 dots over 420 mm, 0.03 %
    // more than 300 dpi, and cuts a point's offset from the centre toward the centre.
    SetView(4 / kPrintDotMm, 19850, 14033);
    g.SetPrint({true, false});
    const double dotPx = 4;
    g.GLLine(-0.05, 0.05, 150, -100);
    ASSERT_EQ(Lines().size(), 1u);
    // 0.59 dots left of and above the centre: on the centre's dot, not the one before.
    ExpectPoint(Lines()[0].a, 2481 * dotPx, 1754 * dotPx, "near the centre");
    // 150 mm right is 1772.14 such dots (1771.65 at 300 dpi); 100 mm down 1181.43.
    ExpectPoint(Lines()[0].b, (2481 + 1772) * dotPx, (1754 + 1181) * dotPx, "away from it");
}

TEST_F(GraphTest, HighlightColourKeepsDotsInTheTableColour) {
    g.GLPenSet(0, 1, 1, 3.0, 0xFFFF0000);
    EXPECT_EQ(rc.stroke().color, 0xFFFF0000u);
    EXPECT_EQ(rc.fillColor(), 0xFFFF0000u);
    EXPECT_EQ(rc.stroke().thickness, 3);
    g.GLLine(0, 0, 1, 0); // a dot
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].stroke.color, kPen1);
    EXPECT_EQ(Lines()[0].stroke.thickness, 1);

    g.GLPenSet(2.0); // only the thickness
    EXPECT_EQ(rc.stroke().color, 0xFFFF0000u);
    EXPECT_EQ(rc.stroke().thickness, 2);
}

TEST_F(GraphTest, ScreenPenDashStyles) {
    const DashStyle styles[] = {DashStyle::Solid,   DashStyle::Dash,       DashStyle::Dot,
                                DashStyle::DashDot, DashStyle::DashDotDot, DashStyle::Solid};
    for (int typ = 0; typ <= 5; ++typ) {
        g.GPenSet(0xFF0000FF, typ, 3);
        EXPECT_EQ(rc.stroke(), (Stroke{0xFF0000FF, 3, styles[typ]})) << typ;
        EXPECT_EQ(rc.fillColor(), 0xFF0000FFu);
    }
}

} // namespace
} // namespace qelt
