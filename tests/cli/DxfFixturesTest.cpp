// DXF export of small drawings made for the purpose, read back by ezdxf (tests/cli/dxf_dump.py):
// what DXF has no entity for — zig-zag lines, point markers, ring solids, vertical writing,
// pictures — and nested mirrored insertions come out where the viewer draws them. Every
// expected coordinate is worked out by hand from the drawing.

#include "ConvertRunner.h"

#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <numbers>

namespace qelt::clitest {
namespace {

constexpr double kPi = std::numbers::pi;

bool HaveEzdxf() {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString DumpScript() {
    return QFileInfo(QStringLiteral(QELT_DXF_CHECK)).dir().filePath(QStringLiteral("dxf_dump.py"));
}

// Writes the drawing into `dir`, exports it to dir/out.dxf and reads that back.
QJsonObject Exported(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString drawing = WriteFile(dir, name, bytes);
    const QString dxf = dir.filePath(QStringLiteral("out.dxf"));
    const Outcome o = Convert({drawing, QStringLiteral("-o"), dxf});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QProcess dump;
    dump.start(QStringLiteral("/usr/bin/python3"), {DumpScript(), dxf});
    EXPECT_TRUE(dump.waitForFinished(120000));
    EXPECT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
    const QJsonObject d = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
    EXPECT_EQ(d["errors"].toInt(), 0) << QJsonDocument(d["messages"].toArray()).toJson().data();
    EXPECT_EQ(d["fixes"].toInt(), 0) << QJsonDocument(d["messages"].toArray()).toJson().data();
    return d;
}

QList<QJsonObject> OfType(const QJsonArray& entities, const QString& type) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : entities)
        if (v["type"].toString() == type) out << v.toObject();
    return out;
}

void ExpectAt(const QJsonValue& p, double x, double y, const char* what) {
    EXPECT_NEAR(p[0].toDouble(), x, 1e-6) << what;
    EXPECT_NEAR(p[1].toDouble(), y, 1e-6) << what;
}

// An angle in degrees, brought into [0, 360).
double Deg(double d) {
    d = std::fmod(d, 360);
    return d < 0 ? d + 360 : d;
}

TEntJwwAttr Attr(uint8_t style = 1, uint16_t color = 2) {
    TEntJwwAttr a;
    a.nPenStyle = style;
    a.nPenColor = color;
    return a;
}

// A square point marker (code 2) at scale 1: its corners 1.25 mm from (x, 0) either way.
TEntJwwTen SquareMarkerAt(double x) {
    TEntJwwTen marker{};
    marker.att = Attr(kCodePointStyle);
    marker.start_x = x;
    marker.nCode = 2;
    marker.dBairitsu = 1;
    return marker;
}

class DxfFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh)";
    }
    QTemporaryDir dir;
};

// Leaf: two lines; "mid": the leaf mirrored (x scale -1) at (20, 0); the drawing: "mid" at
// (100, 50), twice the size, turned by 90°. The lines end where the two transforms take them.
TEST_F(DxfFixtures, NestedMirroredBlocksKeepTheirMirroringAndLandWhereTheModelPutsThem) {
    testing::JwwFixture f;
    TEntJwwBlockDef leaf;
    leaf.nNumber = 1;
    leaf.strName = QStringLiteral("leaf");
    testing::AddMember(leaf, TEntJwwLine{Attr(), 0, 0, 10, 0});
    testing::AddMember(leaf, TEntJwwLine{Attr(), 0, 0, 0, 5});
    TEntJwwBlockDef mid;
    mid.nNumber = 2;
    mid.strName = QStringLiteral("mid");
    testing::AddMember(mid, testing::Insert(1, 20, 0, -1, 1, 0));
    f.lists.EntBlockDef = {leaf, mid};
    f.lists.EntBlockDefN = 2;
    testing::AddEntity(f.lists, testing::Insert(2, 100, 50, 2, 2, kPi / 2));
    const QJsonObject d = Exported(dir, QStringLiteral("blocks.jww"), testing::BuildJww(f));

    const QList<QJsonObject> inserts = OfType(d["top"].toArray(), QStringLiteral("INSERT"));
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_EQ(inserts[0]["name"].toString(), QStringLiteral("mid"));
    EXPECT_DOUBLE_EQ(inserts[0]["xscale"].toDouble(), 2);
    EXPECT_NEAR(Deg(inserts[0]["rotation"].toDouble()), 90, 1e-9);
    const QList<QJsonObject> nested =
        OfType(d["blocks"]["mid"].toArray(), QStringLiteral("INSERT"));
    ASSERT_EQ(nested.size(), 1);
    EXPECT_EQ(nested[0]["name"].toString(), QStringLiteral("leaf"));
    EXPECT_DOUBLE_EQ(nested[0]["xscale"].toDouble(), -1);
    EXPECT_DOUBLE_EQ(nested[0]["yscale"].toDouble(), 1);

    const QList<QJsonObject> lines = OfType(d["expanded"].toArray(), QStringLiteral("LINE"));
    ASSERT_EQ(lines.size(), 2);
    // (0,0)-(10,0): mirrored (20,0)-(10,0), doubled (40,0)-(20,0), turned (0,40)-(0,20).
    ExpectAt(lines[0]["start"], 100, 90, "first line's start");
    ExpectAt(lines[0]["end"], 100, 70, "first line's end");
    // (0,0)-(0,5): (20,0)-(20,5), (40,0)-(40,10), (0,40)-(-10,40).
    ExpectAt(lines[1]["start"], 100, 90, "second line's start");
    ExpectAt(lines[1]["end"], 90, 90, "second line's end");
}

// DXF block names are unique regardless of case: a taken name gets its first free suffix "_2",
// "_3", …, also when an earlier name took that suffix literally; an empty name becomes
// "JW_BLOCK", forbidden characters (the "*" of DXF's own blocks too) "_". Each definition is
// inserted once, in order.
TEST_F(DxfFixtures, SameNamedBlocksTakeTheirFirstFreeSuffix) {
    const struct {
        const char* stored;
        const char* written;
    } rows[] = {
        {"b", "b"},                 // the first of its name
        {"B", "B_2"},               // "b" folded
        {"b_2", "b_2_2"},           // "_2" was taken by "B_2"
        {"b", "b_3"},               // "b" goes on from its last suffix
        {"", "JW_BLOCK"},           // no name
        {"*U", "_U"},               // DXF's own blocks start with "*"
        {"a<b", "a_b"},             // a forbidden character
        {"JW_BLOCK", "JW_BLOCK_2"}, // the stand-in's own name, taken already
    };
    testing::JwwFixture f;
    uint32_t number = 1;
    for (const auto& row : rows) {
        TEntJwwBlockDef def;
        def.nNumber = number;
        def.strName = QString::fromUtf8(row.stored);
        testing::AddMember(def, TEntJwwLine{Attr(), 0, 0, 10, 0});
        f.lists.EntBlockDef.append(def);
        testing::AddEntity(f.lists, testing::Insert(number, number, 0));
        ++number;
    }
    f.lists.EntBlockDefN = static_cast<int32_t>(f.lists.EntBlockDef.size());
    const QJsonObject d = Exported(dir, QStringLiteral("names.jww"), testing::BuildJww(f));
    const QList<QJsonObject> inserts = OfType(d["top"].toArray(), QStringLiteral("INSERT"));
    ASSERT_EQ(inserts.size(), qsizetype(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(inserts[qsizetype(i)]["name"].toString().toStdString(), rows[i].written);
        EXPECT_TRUE(d["blocks"].toObject().contains(QString::fromUtf8(rows[i].written)))
            << rows[i].written;
    }
}

// Line type 11 is a zig-zag of amplitude 0.3 over 32 elements of 0.6 with the sides
// "22002200202200202022002200202020" ("2" left, "0" right). One period from (0, 0) to
// (19.2, 0) gives one vertex per element, the last on the line's end. A square marker (code
// 2, scale 1) is a POINT and its outline; a whole ring (style 105) is a hatch with a hole.
TEST_F(DxfFixtures, ZigZagsMarkersAndRingsBecomeTheViewersGeometry) {
    testing::JwsFixture f;
    testing::AddEntity(f.lists, TEntJwwLine{Attr(11), 0, 0, 19.2, 0});
    TEntJwwEnko arc{};
    arc.att = Attr(12);
    arc.start_x = 50;
    arc.dHankei = 10;
    arc.radEnkoKaku = kPi / 2;
    arc.dHenpeiRitsu = 1;
    testing::AddEntity(f.lists, arc);
    testing::AddEntity(f.lists, SquareMarkerAt(30));
    TEntJwwSolid ring{};
    ring.att = Attr(105);
    ring.start_x = 80;
    ring.end_x = 10;          // radius
    ring.end_y = 1;           // flatness
    ring.DPoint3_x = 2 * kPi; // sweep
    ring.DPoint3_y = 5;       // inner radius
    testing::AddEntity(f.lists, ring);
    const QJsonObject d = Exported(dir, QStringLiteral("shapes.jws"), testing::BuildJws(f));
    const QJsonArray top = d["top"].toArray();

    QList<QJsonObject> polys = OfType(top, QStringLiteral("LWPOLYLINE"));
    ASSERT_EQ(polys.size(), 3);
    EXPECT_TRUE(OfType(top, QStringLiteral("LINE")).isEmpty()) << "a zig-zag is no plain line";
    EXPECT_TRUE(OfType(top, QStringLiteral("ARC")).isEmpty()) << "a zig-zag is no plain arc";

    const QJsonObject zig = polys[0];
    EXPECT_EQ(zig["source"].toString(), QStringLiteral("line"));
    const QJsonArray v = zig["points"].toArray();
    ASSERT_EQ(v.size(), 33);
    ExpectAt(v[0], 0, 0, "start");
    const QString sides = QStringLiteral("22002200202200202022002200202020");
    for (int i = 1; i < 32; ++i) {
        SCOPED_TRACE(i);
        ExpectAt(v[i], 0.6 * i, sides[i - 1] == u'2' ? 0.3 : -0.3, "vertex");
    }
    ExpectAt(v[32], 19.2, 0, "end");

    const QJsonObject zigArc = polys[1];
    EXPECT_EQ(zigArc["source"].toString(), QStringLiteral("arc"));
    const QJsonArray av = zigArc["points"].toArray();
    ExpectAt(av.first(), 60, 0, "arc start");
    ExpectAt(av.last(), 50, 10, "arc end");

    const QJsonObject square = polys[2];
    EXPECT_EQ(square["source"].toString(), QStringLiteral("part"));
    EXPECT_TRUE(square["closed"].toBool());
    const QJsonArray sq = square["points"].toArray();
    ASSERT_GE(sq.size(), 4);
    ExpectAt(sq[0], 28.75, -1.25, "corner 1");
    ExpectAt(sq[1], 31.25, -1.25, "corner 2");
    ExpectAt(sq[2], 31.25, 1.25, "corner 3");
    ExpectAt(sq[3], 28.75, 1.25, "corner 4");
    ASSERT_EQ(OfType(top, QStringLiteral("POINT")).size(), 1);

    const QList<QJsonObject> hatches = OfType(top, QStringLiteral("HATCH"));
    ASSERT_EQ(hatches.size(), 1);
    const QJsonArray paths = hatches[0]["paths"].toArray();
    ASSERT_EQ(paths.size(), 2) << "outer and inner boundary";
    for (int i = 0; i < 2; ++i)
        for (const QJsonValue& p : paths[i].toArray())
            EXPECT_NEAR(std::hypot(p[0].toDouble() - 80, p[1].toDouble()), i == 0 ? 10 : 5, 1e-6);
}

// A vertical text running down from (0, 0), 4 mm cells, 1 mm gaps: "縦" stands upright (its
// glyph turned 90° from the line), "（" runs along the line, "a" (half width, 2 mm cell) is
// not turned, "。" runs along the line mirrored top to bottom. One TEXT per character centred
// in its cell; the first stands for the element.
TEST_F(DxfFixtures, VerticalTextIsOneCentredTextPerCharacterTurnedAsTheViewerTurnsIt) {
    testing::JwsFixture f;
    TEntJwwMoji m;
    m.att = Attr();
    m.att.sFlg = kMojiVerticalFlag;
    m.end_y = -10;
    m.nMojiShu = 3;
    m.dSizeX = 4;
    m.dSizeY = 4;
    m.dKankaku = 1;
    m.degKakudo = -90;
    m.strFontName = QStringLiteral("ＭＳ 明朝");
    m.str = QStringLiteral("縦（a。");
    testing::AddEntity(f.lists, m);
    const QJsonObject d = Exported(dir, QStringLiteral("vertical.jws"), testing::BuildJws(f));

    const QList<QJsonObject> texts = OfType(d["top"].toArray(), QStringLiteral("TEXT"));
    struct Cell {
        QString ch;
        double x, y, rotation;
        int flags;
    };
    const Cell want[] = {
        {QStringLiteral("縦"), 2, -2, 0, 0},      // upright
        {QStringLiteral("（"), 2, -7, 270, 0},    // along the line
        {QStringLiteral("a"), 2, -11, 270, 0},    // half width: centre 1 mm into its cell
        {QStringLiteral("。"), 2, -14.5, 270, 4}, // along the line, upside down
    };
    ASSERT_EQ(texts.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject& t = texts[qsizetype(i)];
        EXPECT_EQ(t["text"].toString(), want[i].ch);
        ExpectAt(t["align"], want[i].x, want[i].y, "cell centre");
        EXPECT_NEAR(Deg(t["rotation"].toDouble()), want[i].rotation, 1e-9);
        EXPECT_EQ(t["flags"].toInt(), want[i].flags);
        EXPECT_EQ(t["halign"].toInt(), 1); // centre
        EXPECT_EQ(t["valign"].toInt(), 2); // middle
        EXPECT_NEAR(t["height"].toDouble(), 4 * 0.7, 1e-9);
        EXPECT_NEAR(t["width"].toDouble(), 1, 1e-9);
        EXPECT_EQ(t.contains("source"), i > 0) << "the first stands for the text";
    }
}

QByteArray PngOf(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An embedded 4 × 2 image into a box 20 wide at (5, 5) (its height follows: 10), and a linked
// one cropped to its right half (drx 0.5, drr 0.5) into a 10 × 10 box at (50, 0) turned by 90°:
// 5 mm per pixel, the crop window 2 × 2 pixels from the image's bottom-right quarter.
TEST_F(DxfFixtures, ImagesAreReferencedBesideTheDxfPlacedAndCroppedAsDrawn) {
    const QByteArray png = PngOf(4, 2);
    WriteFile(dir, QStringLiteral("linked.png"), png);
    testing::JwwFixture f;
    TEntJwwMoji embedded;
    embedded.att = Attr();
    embedded.start_x = 5;
    embedded.start_y = 5;
    embedded.str = QStringLiteral("^@BM%temp%a.png,20,10");
    testing::AddEntity(f.lists, embedded);
    TEntJwwMoji linked = embedded;
    linked.start_x = 50;
    linked.start_y = 0;
    linked.str = QStringLiteral("^@BMlinked.png,10,10,0.5,0,0.5,90");
    testing::AddEntity(f.lists, linked);
    f.images = {{QStringLiteral("a.png"), png}};
    const QJsonObject d = Exported(dir, QStringLiteral("images.jww"), testing::BuildJww(f));

    const QList<QJsonObject> images = OfType(d["top"].toArray(), QStringLiteral("IMAGE"));
    ASSERT_EQ(images.size(), 2);
    EXPECT_TRUE(OfType(d["top"].toArray(), QStringLiteral("TEXT")).isEmpty());

    const QJsonObject& a = images[0];
    EXPECT_EQ(a["file"].toString(), QStringLiteral("out_images/a.png"));
    QFile copy(dir.filePath(QStringLiteral("out_images/a.png")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << "the embedded image is copied beside the DXF";
    EXPECT_EQ(copy.readAll(), png);
    ExpectAt(a["insert"], 5, 5, "embedded image's corner");
    ExpectAt(a["u"], 5, 0, "one pixel along");
    ExpectAt(a["v"], 0, 5, "one pixel up");
    ExpectAt(a["size"], 4, 2, "pixels");
    EXPECT_EQ(a["clipping"].toInt(), 0);

    const QJsonObject& b = images[1];
    EXPECT_EQ(b["file"].toString(),
              QFileInfo(dir.filePath(QStringLiteral("linked.png"))).absoluteFilePath());
    ExpectAt(b["insert"], 50, -10, "whole image's corner: two pixels below the box");
    ExpectAt(b["u"], 0, 5, "turned pixel along");
    ExpectAt(b["v"], -5, 0, "turned pixel up");
    EXPECT_EQ(b["clipping"].toInt(), 1);
    const QJsonArray clip = b["boundary"].toArray();
    ASSERT_EQ(clip.size(), 2);
    // Pixel coordinates from the top-left pixel's centre: columns 2-3, rows 0-1.
    ExpectAt(clip[0], 1.5, -0.5, "clip corner");
    ExpectAt(clip[1], 3.5, 1.5, "clip corner");
}

// Group 0 at 1:100: the DXF is in real millimetres, every position and length a hundred times
// the paper's — a 10 mm line is 1000 long — while angles, ratios, width factors, insertion
// scales, lineweights and pixel counts stay as they are.
TEST_F(DxfFixtures, ADrawingAt1To100ComesOutInRealMillimetres) {
    testing::JwwFixture f;
    f.header.groups[0].adScale = 100;
    TEntJwwAttr thick = Attr(2);
    thick.nPenWidth = 50; // 0.5 mm on paper
    testing::AddEntity(f.lists, TEntJwwLine{thick, 0, 0, 10, 0});
    TEntJwwEnko ellipse{};
    ellipse.att = Attr();
    ellipse.start_x = 20;
    ellipse.dHankei = 4;
    ellipse.dHenpeiRitsu = 0.5;
    ellipse.bZenEnFlg = 1;
    testing::AddEntity(f.lists, ellipse);
    testing::AddEntity(f.lists, SquareMarkerAt(30));
    TEntJwwMoji text;
    text.att = Attr();
    text.start_y = 10;
    text.end_x = 10;
    text.end_y = 10;
    text.nMojiShu = 3;
    text.dSizeX = 3;
    text.dSizeY = 4;
    text.str = QStringLiteral("A");
    testing::AddEntity(f.lists, text);
    TEntJwwSolid wide{};
    wide.att = thick;
    wide.start_y = 20;
    wide.end_x = wide.DPoint2_x = wide.DPoint3_x = 10;
    wide.end_y = wide.DPoint2_y = wide.DPoint3_y = 20;
    testing::AddEntity(f.lists, wide);
    TEntJwwBlockDef def;
    def.nNumber = 1;
    def.strName = QStringLiteral("unit");
    testing::AddMember(def, TEntJwwLine{Attr(), 0, 0, 1, 0});
    f.lists.EntBlockDef = {def};
    f.lists.EntBlockDefN = 1;
    testing::AddEntity(f.lists, testing::Insert(1, 5, 5, 2, 2, kPi / 2));
    TEntJwwMoji picture;
    picture.att = Attr();
    picture.start_x = 40;
    picture.str = QStringLiteral("^@BM%temp%a.png,20,10");
    testing::AddEntity(f.lists, picture);
    f.images = {{QStringLiteral("a.png"), PngOf(4, 2)}};
    const QJsonObject d = Exported(dir, QStringLiteral("scaled.jww"), testing::BuildJww(f));

    const QJsonObject header = d["header"].toObject();
    EXPECT_EQ(header["insunits"].toInt(), 4) << "millimetres";
    EXPECT_EQ(header["measurement"].toInt(), 1) << "metric";
    EXPECT_EQ(header["custom"]["Jw_cad scale"].toString(), QStringLiteral("1:100"));

    const QJsonArray top = d["top"].toArray();
    const QList<QJsonObject> lines = OfType(top, QStringLiteral("LINE"));
    ASSERT_GE(lines.size(), 1);
    ExpectAt(lines[0]["start"], 0, 0, "line's start");
    ExpectAt(lines[0]["end"], 1000, 0, "a 10 mm paper line is 1000 long");
    EXPECT_EQ(lines[0]["lineweight"].toInt(), 50) << "pen widths stay on paper";

    const QList<QJsonObject> ellipses = OfType(top, QStringLiteral("ELLIPSE"));
    ASSERT_EQ(ellipses.size(), 1);
    ExpectAt(ellipses[0]["centre"], 2000, 0, "ellipse's centre");
    ExpectAt(ellipses[0]["major"], 400, 0, "major axis");
    EXPECT_DOUBLE_EQ(ellipses[0]["ratio"].toDouble(), 0.5);

    const QList<QJsonObject> polys = OfType(top, QStringLiteral("LWPOLYLINE"));
    ASSERT_EQ(polys.size(), 2); // the marker's square, the thick line
    const QJsonArray sq = polys[0]["points"].toArray();
    ASSERT_GE(sq.size(), 4);
    ExpectAt(sq[0], 2875, -125, "marker's corner: 1.25 mm on paper");
    ExpectAt(sq[2], 3125, 125, "marker's corner");
    EXPECT_EQ(polys[1]["source"].toString(), QStringLiteral("solid"));
    ExpectAt(polys[1]["points"][1], 1000, 2000, "thick line's end");
    EXPECT_NEAR(polys[1]["width"].toDouble(), 50, 1e-9) << "0.5 mm wide on paper";

    const QList<QJsonObject> texts = OfType(top, QStringLiteral("TEXT"));
    ASSERT_EQ(texts.size(), 1);
    ExpectAt(texts[0]["insert"], 0, 1000, "text's base point");
    EXPECT_NEAR(texts[0]["height"].toDouble(), 4 * 0.7 * 100, 1e-9);
    EXPECT_NEAR(texts[0]["width"].toDouble(), 0.75, 1e-9) << "width factor";

    const QList<QJsonObject> inserts = OfType(top, QStringLiteral("INSERT"));
    ASSERT_EQ(inserts.size(), 1);
    ExpectAt(inserts[0]["insert"], 500, 500, "insertion point");
    EXPECT_DOUBLE_EQ(inserts[0]["xscale"].toDouble(), 2) << "the block is scaled inside";
    EXPECT_NEAR(Deg(inserts[0]["rotation"].toDouble()), 90, 1e-9);
    const QList<QJsonObject> member = OfType(d["blocks"]["unit"].toArray(), QStringLiteral("LINE"));
    ASSERT_EQ(member.size(), 1);
    ExpectAt(member[0]["end"], 100, 0, "block member");
    const QList<QJsonObject> expanded = OfType(d["expanded"].toArray(), QStringLiteral("LINE"));
    ASSERT_EQ(expanded.size(), 2);
    ExpectAt(expanded[1]["end"], 500, 700, "member where the model puts it, times 100");

    const QList<QJsonObject> images = OfType(top, QStringLiteral("IMAGE"));
    ASSERT_EQ(images.size(), 1);
    ExpectAt(images[0]["insert"], 4000, 0, "image's corner");
    ExpectAt(images[0]["u"], 500, 0, "one pixel, 5 mm on paper");
    ExpectAt(images[0]["v"], 0, 500, "one pixel up");
    ExpectAt(images[0]["size"], 4, 2, "pixels");
}

// A DXF has one unit: the scale of the layer group holding the most entities (block members
// counted with their insertion's group, as the layer panel counts them), the lowest group on a
// tie, 1 when nothing is drawn or that scale is no positive number. Every 10 mm paper line comes
// out 10 × that long, whatever its own group's scale; every dash of every line type likewise,
// against a drawing at 1:1.
TEST_F(DxfFixtures, OneScaleForTheWholeDxfTakenFromTheGroupWithTheMostEntities) {
    struct Group {
        int group;
        double scale;
        int lines;
        int insertedLines; // members of one insertion of a block on the group
    };
    struct Case {
        const char* what;
        std::vector<Group> groups;
        double scale;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"nothing drawn", {{0, 100, 0, 0}}, 1},
        {"the group with more entities", {{0, 100, 1, 0}, {1, 50, 2, 0}}, 50},
        {"a tie: the lowest group number", {{3, 30, 1, 0}, {2, 20, 1, 0}}, 20},
        {"block members count for the insertion's group", {{0, 100, 2, 0}, {1, 50, 0, 3}}, 50},
        {"the largest group's scale is zero", {{0, 100, 1, 0}, {1, 0, 2, 0}}, 1},
        {"the largest group's scale is not a number", {{0, 100, 1, 0}, {1, nan, 2, 0}}, 1},
    };
    QJsonObject base; // the line types of the drawing at 1:1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::JwsFixture f;
        for (const Group& g : c.groups) {
            f.scales[size_t(g.group)] = g.scale;
            TEntJwwAttr a = Attr();
            a.nGLayer = uint16_t(g.group);
            for (int i = 0; i < g.lines; ++i)
                testing::AddEntity(f.lists, TEntJwwLine{a, 0, double(i), 10, double(i)});
            if (g.insertedLines == 0) continue;
            TEntJwwBlockDef def;
            def.nNumber = g.group + 1;
            def.strName = QStringLiteral("block%1").arg(g.group);
            for (int i = 0; i < g.insertedLines; ++i)
                testing::AddMember(def, TEntJwwLine{Attr(), 0, double(i), 10, double(i)});
            f.lists.EntBlockDef.append(def);
            ++f.lists.EntBlockDefN;
            TEntJwwBlock insert = testing::Insert(uint32_t(def.nNumber), 0, 20);
            insert.att.nGLayer = uint16_t(g.group);
            testing::AddEntity(f.lists, insert);
        }
        const QJsonObject d = Exported(dir, QStringLiteral("groups.jws"), testing::BuildJws(f));
        EXPECT_EQ(d["header"]["custom"]["Jw_cad scale"].toString(),
                  QStringLiteral("1:%1").arg(c.scale));
        const QList<QJsonObject> lines = OfType(d["expanded"].toArray(), QStringLiteral("LINE"));
        int drawn = 0;
        for (const Group& g : c.groups)
            drawn += g.lines + g.insertedLines;
        EXPECT_EQ(lines.size(), drawn);
        for (const QJsonObject& l : lines)
            EXPECT_NEAR(l["end"][0].toDouble() - l["start"][0].toDouble(), 10 * c.scale, 1e-9);
        const QJsonObject types = d["linetypes"].toObject();
        if (c.scale == 1 && base.isEmpty()) base = types;
        ASSERT_GT(base.value("JW_2")["length"].toDouble(), 0) << "the first case is at 1:1";
        ASSERT_EQ(types.keys(), base.keys());
        for (const QString& name : base.keys()) {
            SCOPED_TRACE(name.toStdString());
            const QJsonObject real = types[name].toObject(), paper = base[name].toObject();
            EXPECT_NEAR(real["length"].toDouble(), paper["length"].toDouble() * c.scale,
                        1e-9 * c.scale);
            const QJsonArray dashes = real["pattern"].toArray(), ref = paper["pattern"].toArray();
            ASSERT_EQ(dashes.size(), ref.size());
            for (qsizetype i = 0; i < dashes.size(); ++i)
                EXPECT_NEAR(dashes[i].toDouble(), ref[i].toDouble() * c.scale, 1e-9 * c.scale);
        }
    }
}

} // namespace
} // namespace qelt::clitest
