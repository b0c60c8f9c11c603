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

Drawn Draw(const TJwData& JW, const JwViewport& v, double angle, bool fullWalk) {
    Drawn d{QImage(v.ViewWidthPx, v.ViewHeightPx, QImage::Format_ARGB32_Premultiplied), {}};
    QPainterCanvas canvas(&d.image);
    d.edf = DrawFrame(JW, JW.State().JwAtt, v, canvas, nullptr, angle, nullptr, {}, fullWalk).edf;
    canvas.end();
    return d;
}

// Compares the indexed redraw with the full walk in every view; returns how many views the
// index narrowed (visited fewer entries than all).
int ExpectSameAsFullWalk(const TJwData& JW, int w, int h) {
    int narrowed = 0;
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " at (" << c.fx << ", " << c.fy
                                          << ") turned " << c.angle);
        const JwViewport v = ViewOf(JW.State(), c, w, h);
        const Drawn full = Draw(JW, v, c.angle, true);
        const Drawn indexed = Draw(JW, v, c.angle, false);
        EXPECT_EQ(indexed.edf, full.edf);
        for (size_t i = 0; i < full.edf.size() && indexed.edf != full.edf; ++i) {
            if (indexed.edf[i] != full.edf[i]) {
                ADD_FAILURE() << "first differing entry " << i << " kind "
                              << JW.EntNo[int(i)].EntType << ": " << int(indexed.edf[i])
                              << " instead of " << int(full.edf[i]);
                break;
            }
        }
        EXPECT_TRUE(indexed.image == full.image) << "the pictures differ";
        // Whether the index took part: its query for this view.
        std::vector<int32_t> ids;
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainterCanvas sc(&scratch);
        TGraph g(sc, JW.State(), JW.State().JwAtt, v);
        g.AxisOx = JW.State().JwPaperCx;
        g.AxisOy = JW.State().JwPaperCy;
        g.AxisAn = c.angle * kPi / 180;
        if (JW.SpatialIndex().Query(g, ids)) ++narrowed;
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
                                 uni(0, kPi), uni(0.1, 1.5), static_cast<uint32_t>(pick(3) == 0)});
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
    EXPECT_GE(ExpectSameAsFullWalk(doc_.JW, 240, 180), 4);
}

// Hand-placed cases at the edges of one close view, (400 … 440, 300 … 330) at 8 pixels per mm.
TEST_F(JwSpatialIndexTest, EntitiesAtTheEdgesOfACloseViewDrawAsInAFullWalk) {
    JwwFixture f;
    JwEntityLists& r = f.lists;
    const TEntJwwAttr solid = Attr(0, 0, 2, 1), zigzag = Attr(0, 0, 5, 13),
                      dashed = Attr(0, 0, 3, 2);
    // The drawing's corners, so that the view is a small part of it.
    AddEntity(r, testing::Point(0, 0));
    AddEntity(r, testing::Point(1000, 700));
    // Long lines through the view with no end inside it, straight and slanted.
    AddEntity(r, testing::Line(0, 315, 1000, 315, solid));
    AddEntity(r, testing::Line(380, 0, 460, 700, zigzag));
    AddEntity(r, testing::Line(0, 700, 1000, 0, dashed));
    // Zig-zags running along just outside each edge: their amplitude reaches in, their line
    // does not.
    for (const double d : {0.2, 0.5}) {
        AddEntity(r, testing::Line(390, 300 - d, 450, 300 - d, zigzag));
        AddEntity(r, testing::Line(440 + d, 290, 440 + d, 340, zigzag));
    }
    // Point markers just outside the window, by less than their size and by a few pixels.
    int code = -7;
    for (const double d : {0.05, 0.3, 1.0, 3.0}) {
        for (const auto& [x, y] : {std::pair{400 - d, 310.0}, std::pair{440 + d, 320.0},
                                   std::pair{420.0, 300 - d}, std::pair{425.0, 330 + d}}) {
            TEntJwwTen p = testing::Point(x, y, solid);
            p.att.nPenStyle = kCodePointStyle;
            p.nCode = static_cast<uint32_t>(code);
            p.dBairitsu = 1;
            code = code == 11 ? -7 : code + 1;
            AddEntity(r, p);
            TEntJwwTen t = testing::Point(x, y, solid);
            t.bKariten = 1; // a temporary point's circle is 3 pixels round it
            AddEntity(r, t);
            AddEntity(r, testing::Point(x + 0.1, y, solid));
        }
    }
    // A huge text whose base point lies far outside but whose characters cover the view, and
    // one too small to show anywhere but as a dot.
    TEntJwwMoji huge = testing::Text(300, 200, 800, 200, QStringLiteral("大"));
    huge.dSizeX = huge.dSizeY = 200;
    AddEntity(r, huge);
    TEntJwwMoji tiny = testing::Text(900, 600, 901, 600, QStringLiteral("小さい"));
    tiny.dSizeX = tiny.dSizeY = 0.01;
    AddEntity(r, tiny);
    // A dashed circle round the view and a flat tilted ellipse whose square meets it.
    AddEntity(r, TEntJwwEnko{dashed, 420, 315, 60, 0, 2 * kPi, 0, 1, 1});
    AddEntity(r, TEntJwwEnko{dashed, 500, 315, 70, 0, 2 * kPi, 0.3, 0.05, 1});
    // A solid that surrounds the view, and an arc solid whose tangent corner reaches into it.
    TEntJwwSolid s;
    s.att = Attr(0, 0, 10);
    s.Color = 0x00CCDDEE;
    s.start_x = 350, s.start_y = 250, s.end_x = 500, s.end_y = 250;
    s.DPoint2_x = 500, s.DPoint2_y = 400, s.DPoint3_x = 350, s.DPoint3_y = 400;
    AddEntity(r, s);
    TEntJwwSolid arc;
    arc.att = Attr(0, 0, 4, 101);
    arc.start_x = 380, arc.start_y = 270, arc.end_x = 20, arc.end_y = 1;
    arc.DPoint2_x = 0, arc.DPoint2_y = 0, arc.DPoint3_x = kPi / 2 * 0.98, arc.DPoint3_y = 2;
    AddEntity(r, arc);
    Open(f);

    const JwViewport v{400, 440, 300, 330, 8, 320, 240};
    for (const double angle : {0.0, 12.0}) {
        SCOPED_TRACE(angle);
        const Drawn full = Draw(doc_.JW, v, angle, true);
        const Drawn indexed = Draw(doc_.JW, v, angle, false);
        EXPECT_EQ(indexed.edf, full.edf);
        EXPECT_TRUE(indexed.image == full.image);
    }
    EXPECT_GE(ExpectSameAsFullWalk(doc_.JW, 200, 150), 3);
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

// Every real drawing: pictures and edf the same at every view, at a small image size.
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
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace qelt
