// Drawing the model: three passes (images, solids, the rest), visibility by layer states and the
// auxiliary switch (block members by their insertion's layer), and what each kind hands the
// device.

#include "formats/JwsData.h"
#include "model/EmbeddedPictures.h"
#include "model/JwData.h"
#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/RecordingCanvas.h"
#include "support/JwwWriter.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt {
namespace {

using namespace qelt::testing;

TEntJwwAttr Att(uint16_t color, uint8_t style = 1, uint16_t group = 0, uint16_t layer = 0) {
    TEntJwwAttr a;
    a.nPenColor = color;
    a.nPenStyle = style;
    a.nGLayer = group;
    a.nLayer = layer;
    return a;
}

TEntJwwMoji TextAt(double x, double y, const QString& s, TEntJwwAttr a = Att(2)) {
    TEntJwwMoji m;
    m.att = a;
    m.start_x = x;
    m.start_y = y;
    m.end_x = x + 10;
    m.end_y = y;
    m.nMojiShu = 3;
    m.dSizeX = 3;
    m.dSizeY = 4;
    m.strFontName = QStringLiteral("ＭＳ ゴシック");
    m.str = s;
    return m;
}

TEntJwwSolid Quad(double x, double y, TEntJwwAttr a = Att(2)) {
    return TEntJwwSolid{a, x, y, x + 10, y, x + 10, y + 10, x, y + 10, 0};
}

// A drawing converted into a model, shown at 10 pixels per millimetre over (0, 0)–(100, 100).
class JwDraw : public ::testing::Test {
protected:
    void Convert(JwwFixture& f) {
        TJwwData r;
        ASSERT_TRUE(r.FileInBytes(BuildJww(f)));
        model_.DataInit();
        model_.JwwToJw(r);
        model_.JwwFileColorSet(r);
        model_.SetGAttLayer();
        view_.ViewScale = 10;
        view_.ViewMinX = view_.ViewMinY = 0;
        view_.ViewMaxX = view_.ViewMaxY = 100;
        view_.ViewWidthPx = view_.ViewHeightPx = 1000;
    }
    void Draw() {
        canvas_ = RecordingCanvas();
        TGraph g(canvas_, state_, state_.JwAtt, view_);
        TGraphText t(g);
        model_.GLDrawALL(g, t, edf_);
    }
    // Index of the first recorded operation of kind Op at or after `from`, -1 when none.
    template <typename Op> int First(int from = 0) const {
        for (int i = from; i < int(canvas_.ops().size()); ++i)
            if (std::holds_alternative<Op>(canvas_.ops()[i])) return i;
        return -1;
    }
    int Edf(int id) const { return edf_.at(size_t(id)); }

    JwState state_;
    JwViewport view_;
    std::vector<int8_t> edf_;
    TJwData model_{state_};
    RecordingCanvas canvas_;
};

TEST_F(JwDraw, ImagesThenSolidsThenTheRestWhateverTheFileOrder) {
    QTemporaryDir dir;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(dir.filePath("p.png")));
    JwwFixture f;
    AddEntity(f.lists, TEntJwwLine{Att(2), 10, 10, 90, 10});
    AddEntity(f.lists, TextAt(20, 20, "^@BM" + dir.filePath("p.png") + ",40,20"));
    AddEntity(f.lists, Quad(50, 50));
    AddEntity(f.lists, TextAt(20, 80, "abc"));
    Convert(f);
    Draw();
    const int image = First<rec::Image>();
    const int solid = First<rec::Polygon>();
    const int line = First<rec::Line>();
    const int text = First<rec::Text>();
    ASSERT_GE(image, 0);
    EXPECT_LT(image, solid);
    EXPECT_LT(solid, line);
    EXPECT_LT(line, text);
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(Edf(id), 3) << id; // all large on screen
}

TEST_F(JwDraw, HiddenLayersAndAuxiliaryEntitiesAreNotDrawn) {
    JwwFixture f;
    f.header.groups[1].anGLay = 0;                                    // group 1 hidden
    f.header.layers[2].aanLay = 0;                                    // layer 2 of group 0 hidden
    AddEntity(f.lists, TEntJwwLine{Att(2, 1, 1, 0), 10, 10, 90, 10}); // hidden group
    AddEntity(f.lists, TEntJwwLine{Att(2, 1, 0, 2), 10, 20, 90, 20}); // hidden layer
    AddEntity(f.lists, TEntJwwLine{Att(1, 9), 10, 30, 90, 30});       // auxiliary line type
    AddEntity(f.lists, TEntJwwTen{Att(9), 50, 50, 0, 0, 0, 1});       // auxiliary colour
    AddEntity(f.lists, TEntJwwTen{Att(1, 9), 60, 60, 0, 0, 0, 1});    // a point of type 9 is not
    AddEntity(f.lists, TEntJwwLine{Att(2), 10, 40, 90, 40});
    Convert(f);
    state_.JwAtt.SetDispHojo(0);
    Draw();
    const int expected[] = {-1, -1, -1, -1, 1, 3}; // a plain point is a few pixels: small
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(Edf(id), expected[id]) << id;

    state_.JwAtt.SetDispHojo(1);
    Draw();
    EXPECT_EQ(Edf(2), 3);
    EXPECT_GE(Edf(3), 0);
}

TEST_F(JwDraw, SolidOfItsOwnColourIsGreyOnAReferenceLayer) {
    JwwFixture f;
    f.header.layers[1].aanLay = 1; // layer 1: display only
    TEntJwwSolid own = Quad(10, 10, Att(kSolidOwnColor, 1, 0, 1));
    own.Color = 0x0000FF; // red as a colour reference
    AddEntity(f.lists, own);
    TEntJwwSolid shown = Quad(40, 40, Att(kSolidOwnColor));
    shown.Color = 0x0000FF;
    AddEntity(f.lists, shown);
    Convert(f);
    Draw();
    const int first = First<rec::Polygon>();
    const int second = First<rec::Polygon>(first + 1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(std::get<rec::Polygon>(canvas_.ops()[first]).fill, state_.JwAtt.GetGrayColor());
    EXPECT_EQ(std::get<rec::Polygon>(canvas_.ops()[second]).fill, 0xFFFF0000u);
}

TEST_F(JwDraw, VerticalTextSwapsItsSizesAndStyleComesFromTheTextType) {
    JwwFixture f;
    TEntJwwMoji vertical = TextAt(20, 20, QString::fromUtf8("縦"));
    vertical.att.sFlg = kMojiVerticalFlag;
    AddEntity(f.lists, vertical);
    TEntJwwMoji bold = TextAt(20, 60, QString::fromUtf8("横"));
    bold.nMojiShu = 20003;
    AddEntity(f.lists, bold);
    Convert(f);
    Draw();
    const int a = First<rec::Text>();
    const int b = First<rec::Text>(a + 1);
    ASSERT_GE(b, 0);
    const rec::Text& v = std::get<rec::Text>(canvas_.ops()[a]);
    const rec::Text& h = std::get<rec::Text>(canvas_.ops()[b]);
    EXPECT_DOUBLE_EQ(v.font.pixelSize, 30); // height is dSizeX: 3 mm at 10 px/mm
    EXPECT_DOUBLE_EQ(h.font.pixelSize, 40); // height is dSizeY
    EXPECT_EQ(v.font.style & kFontBold, 0);
    EXPECT_EQ(h.font.style & kFontBold, kFontBold); // text type 20003: style class 1
}

TEST_F(JwDraw, EmbeddedImagesAreFoundOnlyInsideTheImageFolder) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    JwwFixture f;
    f.images.append(JwwImageSpec{"in.png", png});
    AddEntity(f.lists, TextAt(10, 10, "^@BM%temp%in.png,20,20"));
    AddEntity(f.lists, TextAt(10, 50, "^@BM%temp%../in.png,20,20"));
    AddEntity(f.lists, TextAt(10, 70, "^@BM,20,20")); // no file name
    QTemporaryDir dir;
    const QByteArray bytes = BuildJww(f);
    TJwwData r;
    r.BindImageExr = true;
    ASSERT_TRUE(r.FileInBytes(bytes));
    EmbeddedPictures pictures;
    pictures.Hold(bytes, r.BindImage, dir.path());
    state_.EmbeddedPictures = &pictures;
    model_.DataInit();
    model_.JwwToJw(r);
    model_.SetGAttLayer();
    view_.ViewScale = 10;
    view_.ViewMaxX = view_.ViewMaxY = 100;
    view_.ViewWidthPx = view_.ViewHeightPx = 1000;
    Draw();
    EXPECT_EQ(Edf(0), 3);
    EXPECT_EQ(Edf(1), 3); // "../" is reduced to the plain name inside the folder
    EXPECT_EQ(Edf(2), -2);
    state_.EmbeddedPictures = nullptr;
}

// The characters of the recorded text calls, in order.
QString DrawnText(const RecordingCanvas& c) {
    QString s;
    for (const rec::Text& t : c.all<rec::Text>())
        s += t.text;
    return s;
}

TEntJwwBlock InsertOn(uint32_t number, uint16_t group, uint16_t layer) {
    TEntJwwBlock b = Insert(number, 10, 10);
    b.att = Att(1, 1, group, layer);
    return b;
}

// Members of a block kept on layers the file hides — a line on layer 1 of group 0, a text
// showing its group's scale in group 2 (scale 50) and a solid of its own colour in group 8 —
// are shown, greyed or hidden by the layer of the outermost insertion and counted there, while
// their records keep their own layers and the text its group's scale.
TEST_F(JwDraw, BlockMembersFollowTheLayerOfTheirOutermostInsertion) {
    constexpr int kHiddenLayer = 0xF2, kGreyLayer = 0xF3;
    struct {
        const char* what;
        int outerDef; // 1 inserts the members directly, 2 through a nested insertion of 1
        uint16_t group, layer;
        bool shown, grey;
    } const rows[] = {
        {"inserted on a visible layer", 1, 15, 0, true, false},
        {"inserted on a hidden layer", 1, 15, 2, false, false},
        {"inserted in a hidden group", 1, 8, 5, false, false},
        {"inserted on a display-only layer: greyed", 1, 15, 3, true, true},
        {"nested, outer insertion visible", 2, 15, 0, true, false},
        {"nested, outer insertion hidden, inner visible", 2, 15, 2, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        JwwFixture f;
        f.header.layers[1].aanLay = 0;
        f.header.groups[2].anGLay = 0;
        f.header.groups[2].adScale = 50;
        f.header.groups[8].anGLay = 0;
        f.header.layers[kHiddenLayer].aanLay = 0;
        f.header.layers[kGreyLayer].aanLay = 1;
        TEntJwwBlockDef members, nest;
        members.nNumber = 1;
        AddMember(members, TEntJwwLine{Att(2, 1, 0, 1), 0, 0, 50, 0});
        AddMember(members, TextAt(0, 20, "%SS", Att(2, 1, 2, 0)));
        TEntJwwSolid solid = Quad(0, 40, Att(kSolidOwnColor, 1, 8, 0));
        solid.Color = 0x0000FF; // red as a colour reference
        AddMember(members, solid);
        nest.nNumber = 2;
        AddMember(nest, InsertOn(1, 15, 0)); // the inner insertion on a visible layer
        f.lists.EntBlockDef = {members, nest};
        f.lists.EntBlockDefN = 2;
        AddEntity(f.lists, InsertOn(row.outerDef, row.group, row.layer));
        Convert(f);
        model_.SetGAttLayerCount();
        Draw();

        ASSERT_EQ(model_.EntNoN, 3);
        for (int id = 0; id < 3; ++id)
            EXPECT_EQ(Edf(id) >= 0, row.shown) << id;
        EXPECT_EQ(model_.EntLine[0].att.nLayer, 1); // the record as stored
        EXPECT_EQ(model_.EntMoji[0].att.nGLayer, 2);
        const TgraAttribute& att = state_.JwAtt;
        EXPECT_EQ(att.GetAttrLayerCount(row.group * 16 + row.layer), 3);
        for (const int own : {1, 2 * 16, 8 * 16})
            EXPECT_EQ(att.GetAttrLayerCount(own), 0) << own;
        if (!row.shown) continue;
        EXPECT_EQ(DrawnText(canvas_), QStringLiteral("1/50"));
        const uint32_t grey = att.GetGrayColor();
        ASSERT_FALSE(canvas_.all<rec::Line>().empty());
        EXPECT_EQ(canvas_.all<rec::Line>()[0].stroke.color == grey, row.grey);
        ASSERT_FALSE(canvas_.all<rec::Polygon>().empty());
        EXPECT_EQ(canvas_.all<rec::Polygon>()[0].fill, row.grey ? grey : 0xFFFF0000u);
    }
}

// A figure's blocks follow the same rule when its layers are switched in the viewer.
TEST_F(JwDraw, FigureBlockMembersFollowTheLayerOfTheirInsertion) {
    TJwsData r;
    TEntJwwBlockDef d;
    d.nNumber = 1;
    AddMember(d, TEntJwwLine{Att(2, 1, 0, 1), 0, 0, 50, 0});
    r.EntBlockDef = {d};
    r.EntBlockDefN = 1;
    AddEntity(r, InsertOn(1, 0, 5));
    r.MakeBlockTree();
    model_.JwsToJw(r);
    model_.SetGAttLayer();
    model_.SetGAttLayerCount();
    EXPECT_EQ(state_.JwAtt.GetAttrLayerCount(5), 1);
    EXPECT_EQ(state_.JwAtt.GetAttrLayerCount(1), 0);
    view_.ViewScale = 10;
    view_.ViewMaxX = view_.ViewMaxY = 100;
    view_.ViewWidthPx = view_.ViewHeightPx = 1000;
    state_.JwAtt.jwvLay[1].sta = kLayHidden; // the member's own layer
    Draw();
    EXPECT_EQ(Edf(0), 3);
    state_.JwAtt.jwvLay[5].sta = kLayHidden; // the insertion's
    Draw();
    EXPECT_EQ(Edf(0), -1);
}

TEST(JwViewFit, PaperFillsTheCanvasWithAFivePercentMargin) {
    JwState s;
    s.JwPaperW = 420;
    s.JwPaperH = 297;
    s.JwPaperCx = 0;
    s.JwPaperCy = 0;
    JwViewport v;
    dispZoomPap(s, v, 2000, 1000);
    EXPECT_DOUBLE_EQ(v.ViewScale, 1000 / (297 * 1.05)); // the height is the tighter side
    EXPECT_DOUBLE_EQ((v.ViewMinY + v.ViewMaxY) / 2, 0);
    EXPECT_DOUBLE_EQ(v.ViewMaxY - v.ViewMinY, 297 * 1.05);
    EXPECT_DOUBLE_EQ(v.ViewMaxX - v.ViewMinX, 2000 / v.ViewScale);
    EXPECT_EQ(v.ViewWidthPx, 2000);
    s.JwPaperW = s.JwPaperH = 0; // an empty figure still gives a finite scale
    dispZoomPap(s, v, 100, 100);
    EXPECT_DOUBLE_EQ(v.ViewScale, 100 / 0.001);
    dispZoomPap(s, v, 1e13, 1e13); // a canvas side is bounded, never overflowed
    EXPECT_EQ(v.ViewWidthPx, int(kMaxViewPx));
}

} // namespace
} // namespace qelt
