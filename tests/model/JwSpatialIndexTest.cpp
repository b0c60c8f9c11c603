// A redraw through the spatial index gives the picture and the edf list of a full walk, pixel for
// pixel and entry for entry, at fit, close zooms, pans and under a view rotation: on generated
// drawings that hit the edges (huge texts, long lines through the view with no end inside, point
// markers around the window's edges, zig-zag and dashed lines, dashed arcs, arc solids, block
// members, dimensions, tiny texts) and on every real drawing.

#include "ModelTestSupport.h"
#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/Graph.h"
#include "render/QPainterCanvas.h"
#include "support/JwwWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace qelt {
namespace {

using testing::AddEntity;
using testing::AddMember;
using testing::Attr;
using testing::JwwFixture;

constexpr double kPi = std::numbers::pi;

// A view of the drawing: zoom relative to fitting its extents, the centre as fractions of the
// extents, and the view rotation in degrees.
struct ViewCase {
    double zoom, fx, fy, angle;
};

const ViewCase kViews[] = {
    {1, 0.5, 0.5, 0},     // the whole drawing: walked in full
    {4, 0.3, 0.7, 0},     // a quarter, panned
    {20, 0.5, 0.5, 0},    // close
    {20, 0.13, 0.81, 0},  // close, near a corner
    {80, 0.62, 0.41, 0},  // very close
    {6, 0.5, 0.5, 30},    // turned
    {25, 0.71, 0.33, -65} // close and turned
};

JwViewport ViewOf(const JwState& s, const ViewCase& c, int w, int h) {
    const double ew = std::max(s.JwMaxX - s.JwMinX, 1e-3), eh = std::max(s.JwMaxY - s.JwMinY, 1e-3);
    JwViewport v;
    v.ViewWidthPx = w;
    v.ViewHeightPx = h;
    v.ViewScale = std::min(w / ew, h / eh) * c.zoom;
    const double cx = s.JwMinX + c.fx * ew, cy = s.JwMinY + c.fy * eh;
    v.ViewMinX = cx - w / 2.0 / v.ViewScale;
    v.ViewMaxX = cx + w / 2.0 / v.ViewScale;
    v.ViewMinY = cy - h / 2.0 / v.ViewScale;
    v.ViewMaxY = cy + h / 2.0 / v.ViewScale;
    return v;
}

struct Drawn {
    QImage image;
    std::vector<int8_t> edf;
};

Drawn Draw(const TJwData& JW, const JwViewport& v, double angle, bool print, bool fullWalk) {
    Drawn d{QImage(v.ViewWidthPx, v.ViewHeightPx, QImage::Format_ARGB32_Premultiplied), {}};
    QPainterCanvas canvas(&d.image);
    PrintOptions options;
    options.print = print;
    d.edf =
        DrawFrame(JW, JW.State().JwAtt, v, canvas, nullptr, angle, nullptr, options, fullWalk).edf;
    canvas.end();
    return d;
}

// Compares the indexed redraw with the full walk in one view; true when the index narrowed
// the walk there.
bool ExpectSameFrame(const TJwData& JW, const JwViewport& v, double angle, bool print = false) {
    const Drawn full = Draw(JW, v, angle, print, true);
    const Drawn indexed = Draw(JW, v, angle, print, false);
    for (size_t i = 0; i < full.edf.size() && indexed.edf != full.edf; ++i) {
        if (indexed.edf[i] != full.edf[i]) {
            ADD_FAILURE() << "edf differs first at entry " << i << " of kind "
                          << JW.EntNo[int(i)].EntType << ": " << int(indexed.edf[i])
                          << " instead of " << int(full.edf[i]);
            break;
        }
    }
    EXPECT_EQ(indexed.edf.size(), full.edf.size());
    EXPECT_TRUE(indexed.image == full.image) << "the pictures differ";
    // Whether the index took part: its query for this view.
    std::vector<int32_t> ids;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainterCanvas sc(&scratch);
    TGraph g(sc, JW.State(), JW.State().JwAtt, v);
    g.AxisOx = JW.State().JwPaperCx;
    g.AxisOy = JW.State().JwPaperCy;
    g.AxisAn = angle * kPi / 180;
    return JW.SpatialIndex().Query(g, ids);
}

// Compares the indexed redraw with the full walk in every view of kViews; returns how many
// views the index narrowed.
int ExpectSameAsFullWalk(const TJwData& JW, int w, int h) {
    int narrowed = 0;
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " at (" << c.fx << ", " << c.fy
                                          << ") turned " << c.angle);
        narrowed += ExpectSameFrame(JW, ViewOf(JW.State(), c, w, h), c.angle);
    }
    return narrowed;
}

class JwSpatialIndexTest : public ::testing::Test {
protected:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[1] = {name_};
    QGuiApplication app_{argc_, argv_}; // fonts need a GUI application
    QTemporaryDir dir_;
    JwDocument doc_;

    // Opens f as a JWW file, as the viewer does.
    void Open(const JwwFixture& f) {
        const QString path = dir_.filePath("index.jww");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BuildJww(f));
        file.close();
        ASSERT_TRUE(doc_.OpenFile(path));
        ASSERT_GT(doc_.JW.EntNoN, 0);
    }
};

// Entities of every kind scattered over a 1000 × 700 sheet and beyond, of every size from
// invisible to larger than the view, so that the views' edges cut through them.
JwwFixture Scattered(int units) {
    std::mt19937 rng(20240506);
    auto uni = [&rng](double a, double b) { return std::uniform_real_distribution<>(a, b)(rng); };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); };
    JwwFixture f;
    JwEntityLists& r = f.lists;
    TEntJwwBlockDef def;
    def.nNumber = 1;
    AddMember(def, testing::Line(0, 0, 30, 0, Attr(0, 0, 3, 12))); // zig-zag member
    AddMember(def, testing::Text(0, 2, 10, 2, QStringLiteral("部材"), Attr(0, 1)));
    AddMember(def, TEntJwwEnko{Attr(0, 0, 4, 2), 15, 0, 12, 0, kPi, 0.2, 0.5, 0});
    r.EntBlockDef = {def};
    r.EntBlockDefN = 1;
    for (int u = 0; u < units; ++u) {
        const double x = uni(-100, 1100), y = uni(-100, 800);
        const double size = std::pow(10.0, uni(-2, 2.5));         // 0.01 … 300 mm
        const uint8_t style = static_cast<uint8_t>(1 + pick(15)); // solid, dashed, zig-zags
        const uint16_t color = static_cast<uint16_t>(1 + pick(8));
        const TEntJwwAttr a =
            Attr(static_cast<uint16_t>(pick(3)), static_cast<uint16_t>(pick(4)), color, style);
        const double ang = uni(0, 2 * kPi);
        AddEntity(r, testing::Line(x, y, x + size * std::cos(ang), y + size * std::sin(ang), a));
        AddEntity(r, TEntJwwEnko{a, x, y, size, uni(0, 2 * kPi), uni(-2 * kPi, 2 * kPi),
                                 pick(3) == 0 ? 0.0 : uni(0, kPi), uni(0.1, 1.5),
                                 static_cast<uint32_t>(pick(3) == 0)});
        TEntJwwTen p = testing::Point(x + uni(-5, 5), y + uni(-5, 5), a);
        if (pick(2) == 0) {
            p.att.nPenStyle = kCodePointStyle;
            p.nCode = static_cast<uint32_t>(pick(19) - 7);
            p.dBairitsu = uni(0.5, 4);
            p.radKaitenKaku = ang;
        }
        p.bKariten = pick(10) == 0 ? 1 : 0;
        AddEntity(r, p);
        TEntJwwMoji m = testing::Text(
            x, y, x + std::cos(ang), y + std::sin(ang),
            pick(2) ? QStringLiteral("寸法ABC") : QStringLiteral("Wall %SS"), Attr(0, 0, color));
        m.dSizeX = m.dSizeY = std::max(0.05, size / 20);
        if (pick(4) == 0) m.att.sFlg = kMojiVerticalFlag;
        AddEntity(r, m);
        TEntJwwSolid s;
        s.att = Attr(0, 0, pick(3) == 0 ? 10 : color);
        s.Color = 0x00336699;
        if (pick(3) == 0) { // an arc solid: centre, radius, flatness, tilt, start, sweep, extra
            s.att.nPenStyle = static_cast<uint8_t>(pick(2) ? 101 : 105);
            s.start_x = x;
            s.start_y = y;
            s.end_x = size / 4;
            s.end_y = uni(0.3, 1);
            s.DPoint2_x = ang;
            s.DPoint2_y = uni(0, kPi);
            s.DPoint3_x = uni(0.2, 3);
            s.DPoint3_y = pick(2) ? 0 : 2;
        } else {
            s.start_x = x;
            s.start_y = y;
            s.end_x = x + size / 5;
            s.end_y = y;
            s.DPoint2_x = x + size / 5;
            s.DPoint2_y = y + size / 7;
            s.DPoint3_x = x;
            s.DPoint3_y = y + size / 7;
        }
        AddEntity(r, s);
        if (u % 7 == 0) AddEntity(r, testing::Insert(1, x, y, size / 30, size / 30, ang));
        if (u % 11 == 0) AddEntity(r, testing::SampleSunpo(u));
    }
    return f;
}

TEST_F(JwSpatialIndexTest, ScatteredEntitiesOfEveryKindDrawAsInAFullWalk) {
    Open(Scattered(1500));
    // As opened, every box on its own, and the boxes worked out in three parts at once (a
    // large drawing's way).
    for (const auto& [leaf, threads] : {std::pair{16, 0}, std::pair{1, 0}, std::pair{16, 3}}) {
        SCOPED_TRACE(::testing::Message() << "leaf " << leaf << ", threads " << threads);
        doc_.JW.BuildSpatialIndex(leaf, threads);
        EXPECT_GE(ExpectSameAsFullWalk(doc_.JW, 240, 180), 4);
    }
    // Built in parts, the index is the one-thread index: the same entries in the same leaves,
    // so every box names the same entries, a leaf's neighbours included.
    auto queries = [this] {
        std::vector<std::vector<int32_t>> out;
        for (double x = -150; x < 1150; x += 130) {
            for (double y = -150; y < 850; y += 110) {
                out.emplace_back();
                doc_.JW.SpatialIndex().QueryBox(x, y, x + 60, y + 45, out.back());
            }
        }
        return out;
    };
    doc_.JW.BuildSpatialIndex(16, 1);
    const auto oneThread = queries();
    for (const int threads : {2, 3, 4}) {
        doc_.JW.BuildSpatialIndex(16, threads);
        EXPECT_EQ(queries(), oneThread) << threads << " threads";
    }
}

// Views about the paper's centre: half the canvas in pixels, the scale, the rotation and
// whether the frame is drawn as printed.
struct EdgeView {
    int halfW, halfH;
    double scale, angle;
    bool print;
};
const EdgeView kEdgeViews[] = {
    {160, 120, 8, 0, false},    // close: 20 × 15 mm each side of the centre
    {160, 120, 8, 12, false},   // the same, turned
    {160, 120, 8, 0, true},     // the same, printed (temporary points draw nothing)
    {120, 120, 8, 45, false},   // a square turned by 45°, corners on the axes
    {160, 120, 0.25, 0, false}, // far: pixel-sized discs are millimetres wide
    {160, 120, 0.25, 30, false},
};

// Point markers of every shape around the edges of the window of half sizes hw × hh mm about
// the origin, at distances in pixels at `scale` and in mm, arrowheads pointing in.
void MarkersAround(JwEntityLists& r, double cx, double cy, double hw, double hh, double scale) {
    const TEntJwwAttr a = Attr(0, 0, 2, 1);
    for (const double d : {0.3 / scale, 1 / scale, 2.5 / scale, 5 / scale, 0.3, 1.0, 3.0, 7.0}) {
        for (const auto& [u, v] : {std::pair{-hw - d, 0.3 * hh}, std::pair{hw + d, -0.2 * hh},
                                   std::pair{0.1 * hw, -hh - d}, std::pair{-0.3 * hw, hh + d}}) {
            for (const int code : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, -1, -3, -6}) {
                for (const double ba : {1.0, 0.01}) {
                    TEntJwwTen p = testing::Point(cx + u, cy + v, a);
                    p.att.nPenStyle = kCodePointStyle;
                    p.nCode = static_cast<uint32_t>(code);
                    p.dBairitsu = ba;
                    p.radKaitenKaku = std::atan2(v, u);
                    AddEntity(r, p);
                }
            }
            TEntJwwTen t = testing::Point(cx + u, cy + v, a);
            t.bKariten = 1; // a temporary point's circle is 3 pixels round it
            AddEntity(r, t);
            AddEntity(r, testing::Point(cx + u, cy + v, a));
        }
    }
}

// Hand-placed cases at the edges of the views above.
TEST_F(JwSpatialIndexTest, EntitiesAtTheEdgesOfTheViewDrawAsInAFullWalk) {
    JwwFixture f;
    JwEntityLists& r = f.lists;
    // The drawing's corners, so that every view is a small part of it.
    AddEntity(r, testing::Point(-5000, -5000));
    AddEntity(r, testing::Point(5000, 5000));
    Open(f);
    const double cx = doc_.State().JwPaperCx, cy = doc_.State().JwPaperCy;

    const TEntJwwAttr solid = Attr(0, 0, 2, 1), zigzag = Attr(0, 0, 5, 13),
                      dashed = Attr(0, 0, 3, 2);
    // Long lines through the close view with no end inside it, straight and slanted.
    AddEntity(r, testing::Line(cx - 900, cy + 5, cx + 900, cy + 5, solid));
    AddEntity(r, testing::Line(cx - 20, cy - 900, cx + 20, cy + 900, zigzag));
    AddEntity(r, testing::Line(cx - 900, cy + 700, cx + 900, cy - 700, dashed));
    // Zig-zags running along just outside its edges: their amplitude reaches in, their line
    // does not.
    for (const double d : {0.2, 0.5}) {
        AddEntity(r, testing::Line(cx - 30, cy - 15 - d, cx + 30, cy - 15 - d, zigzag));
        AddEntity(r, testing::Line(cx + 20 + d, cy - 25, cx + 20 + d, cy + 25, zigzag));
    }
    // Far from every view, so that each view visits a small part of the drawing.
    for (int i = 0; i < 8000; ++i) {
        const double x = cx - 4000 + (i % 80) * 100, y = cy + 1000 + (i / 80) * 30;
        AddEntity(r, testing::Line(x, y, x + 50, y + 10, solid));
    }
    MarkersAround(r, cx, cy, 20, 15, 8);
    MarkersAround(r, cx, cy, 15, 15, 8);
    MarkersAround(r, cx, cy, 640, 480, 0.25);
    // A huge text whose base point lies far outside but whose characters cover the close view,
    // and one too small to show anywhere but as a dot.
    TEntJwwMoji huge = testing::Text(cx - 120, cy - 100, cx + 400, cy - 100, QStringLiteral("大"));
    huge.dSizeX = huge.dSizeY = 200;
    AddEntity(r, huge);
    TEntJwwMoji tiny = testing::Text(cx + 900, cy + 600, cx + 901, cy + 600, QStringLiteral("小"));
    tiny.dSizeX = tiny.dSizeY = 0.01;
    AddEntity(r, tiny);
    // A dashed circle round the close view, and a dashed arc too short to show whose centre
    // lies in the view, far from the arc (it is drawn as a dot at its centre).
    AddEntity(r, TEntJwwEnko{dashed, cx, cy, 60, 0, 2 * kPi, 0, 1, 1});
    AddEntity(r, TEntJwwEnko{dashed, cx + 5, cy + 5, 100, 0, 0.001, 0, 1, 0});
    // In the square view turned by 45°: a solid beyond its corner that is beyond no single edge
    // of the window (the device counts it a dot).
    TEntJwwSolid corner;
    corner.att = Attr(0, 0, 4);
    corner.start_x = cx + 24.04, corner.start_y = cy + 4.24;
    corner.end_x = cx + 24.04, corner.end_y = cy - 4.24;
    corner.DPoint2_x = corner.DPoint3_x = cx + 32.53;
    corner.DPoint2_y = corner.DPoint3_y = cy;
    AddEntity(r, corner);
    // A solid that surrounds the close view, and an arc solid whose tangent corner reaches in.
    TEntJwwSolid s;
    s.att = Attr(0, 0, 10);
    s.Color = 0x00CCDDEE;
    s.start_x = cx - 70, s.start_y = cy - 65, s.end_x = cx + 80, s.end_y = cy - 65;
    s.DPoint2_x = cx + 80, s.DPoint2_y = cy + 85, s.DPoint3_x = cx - 70, s.DPoint3_y = cy + 85;
    AddEntity(r, s);
    TEntJwwSolid arc;
    arc.att = Attr(0, 0, 4, 101);
    arc.start_x = cx - 40, arc.start_y = cy - 45, arc.end_x = 20, arc.end_y = 1;
    arc.DPoint2_x = 0, arc.DPoint2_y = 0, arc.DPoint3_x = kPi / 2 * 0.98, arc.DPoint3_y = 2;
    AddEntity(r, arc);
    Open(f);
    doc_.JW.BuildSpatialIndex(1); // every box on its own, or neighbours would hide a fault

    int narrowed = 0;
    for (const EdgeView& e : kEdgeViews) {
        SCOPED_TRACE(::testing::Message() << "scale " << e.scale << " turned " << e.angle
                                          << (e.print ? " printed" : ""));
        const JwViewport v{cx - e.halfW / e.scale,
                           cx + e.halfW / e.scale,
                           cy - e.halfH / e.scale,
                           cy + e.halfH / e.scale,
                           e.scale,
                           2 * e.halfW,
                           2 * e.halfH};
        narrowed += ExpectSameFrame(doc_.JW, v, e.angle, e.print);
    }
    EXPECT_EQ(narrowed, std::size(kEdgeViews));
}

// The query names what meets the box, the entries that do not depend on where they lie, and
// nothing else; a model changed after indexing is walked in full.
TEST_F(JwSpatialIndexTest, TheQueryNamesWhatMeetsTheBox) {
    JwwFixture f;
    JwEntityLists& r = f.lists;
    for (int i = 0; i < 400; ++i) // a row of short lines 10 apart
        AddEntity(r, testing::Line(i * 10, 0, i * 10 + 5, 0));
    AddEntity(r, testing::Line(-10, 5, 4000, 5));                 // one long line over all of them
    AddEntity(r, testing::Text(0, 0, 0, 0, QStringLiteral(" "))); // nothing to draw
    Open(f);
    const TJwData& model = doc_.JW;
    std::vector<int32_t> ids;
    model.SpatialIndex().QueryBox(1001, -1, 1029, 6, ids);
    // Lines 100 … 102 meet the box; the index answers by leaves of 16 neighbours, so a few
    // more come along, but nothing far off; then the long line and the empty text.
    ASSERT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (const int32_t id : {100, 101, 102, 400, 401})
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), id)) << id;
    EXPECT_LE(ids.size(), 2u * 16 + 2);
    for (const int32_t id : ids)
        EXPECT_TRUE(id >= 400 || std::abs(id - 101) < 32) << id;
    EXPECT_TRUE(model.SpatialIndex().Covers(model.EntNoN));
    EXPECT_LE(model.SpatialIndex().MemoryBytes(), 16u * 402 + 2048);
    doc_.JW.DataFree();
    EXPECT_FALSE(model.SpatialIndex().Covers(402));
}

// An arc's box holds every point of the arc: sweeps either way, starts beyond a turn or below
// zero, ends on the ends of the axes, tilted and flattened ellipses. Each arc is its own leaf,
// so that a box too small shows as an arc missing from the answer at one of its points.
TEST_F(JwSpatialIndexTest, AnArcIsFoundAtEveryPointOfIt) {
    struct ArcCase {
        double start, sweep, tilt, flat;
    };
    const ArcCase arcs[] = {
        {0, kPi / 2, 0, 1},               // ends on the end of an axis
        {kPi / 2, -kPi / 2, 0, 0.5},      // the same quarter the other way, flattened
        {-1.5 * kPi, 0.8, 0, 1},          // a start below zero
        {7 * kPi - 0.3, 1.2, 0, 1},       // a start beyond a turn, over the left end
        {5.9, 0.8, 0.7, 2},               // across zero, tilted, stretched
        {kPi, kPi, -1.1, 0.3},            // half an ellipse, tilted the other way
        {0.2, -6.0, 0, 1},                // nearly all of a circle, clockwise
        {1000, 2.5, 0.3, 0.4},            // a large start, tilted
        {1.5 * kPi - 1e-13, 2e-13, 0, 1}, // a sliver over the bottom of the circle
        {-0.4, 0.8, kPi / 2, 0.6},        // tilted by a right angle, across its major axis
    };
    JwwFixture f;
    const TEntJwwAttr solid = Attr(0, 0, 1, 1);
    for (size_t k = 0; k < std::size(arcs); ++k) {
        const ArcCase& c = arcs[k];
        AddEntity(f.lists, TEntJwwEnko{solid, 1000.0 * double(k), 0, 50, c.start, c.sweep, c.tilt,
                                       c.flat, 0});
    }
    Open(f);
    doc_.JW.BuildSpatialIndex(1);
    std::vector<int32_t> ids;
    for (size_t k = 0; k < std::size(arcs); ++k) {
        const ArcCase& c = arcs[k];
        SCOPED_TRACE(k);
        for (int j = 0; j <= 720; ++j) {
            const double t = c.start + c.sweep * j / 720;
            const double u = 50 * std::cos(t), v = 50 * c.flat * std::sin(t);
            const double x = 1000.0 * double(k) + u * std::cos(c.tilt) - v * std::sin(c.tilt);
            const double y = u * std::sin(c.tilt) + v * std::cos(c.tilt);
            doc_.JW.SpatialIndex().QueryBox(x - 1e-9, y - 1e-9, x + 1e-9, y + 1e-9, ids);
            ASSERT_TRUE(std::binary_search(ids.begin(), ids.end(), int32_t(k))) << j;
        }
    }
}

// Every real drawing: pictures and edf the same at every view, at a small image size.
// The frame drawn in bands on parallel threads against one canvas over the whole image: the
// same pixels and the same edf, in every view of kViews; ratio is the image's pixel ratio.
void ExpectSameInBands(const TJwData& JW, int w, int h, int bands, double ratio = 1) {
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(::testing::Message() << bands << " bands, zoom " << c.zoom << " at (" << c.fx
                                          << ", " << c.fy << ") turned " << c.angle);
        const JwViewport v = ViewOf(JW.State(), c, w, h);
        const auto draw = [&](int n) {
            QImage image(int(w * ratio), int(h * ratio), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            Drawn d{QImage(),
                    DrawFrameBands(JW, JW.State().JwAtt, v, image, n, nullptr, c.angle).edf};
            d.image = image;
            return d;
        };
        const Drawn one = draw(1), many = draw(bands);
        EXPECT_TRUE(one.edf == many.edf) << "edf differs";
        EXPECT_TRUE(one.image == many.image) << "the pictures differ";
    }
}

TEST_F(JwSpatialIndexTest, BandsDrawnInParallelGiveThePictureOfOneCanvas) {
    Open(Scattered(300));
    ExpectSameInBands(doc_.JW, 400, 300, 2);
    ExpectSameInBands(doc_.JW, 400, 300, 3);
    ExpectSameInBands(doc_.JW, 1300, 900, 4);
    ExpectSameInBands(doc_.JW, 200, 150, 2, 2); // a high-density screen
    // Fewer rows than two bands need: one band.
    ExpectSameInBands(doc_.JW, 400, 100, 2);
}

TEST_F(JwSpatialIndexTest, RealDrawingsDrawAsInAFullWalk) {
    const QDir root(QStringLiteral(QELT_SAMPLES_DIR));
    if (!root.exists()) GTEST_SKIP() << "no sample drawings at " << QELT_SAMPLES_DIR;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    int files = 0;
    for (const QString kind : {"jww", "jws", "jwk"}) {
        const QDir folder(root.filePath(kind));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        for (int k = 0; k < names.size(); ++k) {
            // Every drawing of its own kind; every third figure (they are many and alike).
            if (kind == QLatin1String("jws") && k % 3 != 0) continue;
            const QString path = folder.filePath(names[k]);
            if (KindOfFile(path) == JwFileKind::None) continue;
            SCOPED_TRACE(path.toStdString());
            JwState opts;
            opts.TempFolder = temp.path() + "/";
            JwDocument doc(std::move(opts));
            if (!doc.OpenFile(path)) continue;
            ExpectSameAsFullWalk(doc.JW, 160, 120);
            ExpectSameInBands(doc.JW, 200, 150, 2);
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace qelt
