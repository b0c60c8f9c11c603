// Drawing the model: three passes (images, solids, the rest), visibility by layer states and the
// auxiliary switch, and what each kind hands the device.

#include "model/JwData.h"
#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/RecordingCanvas.h"
#include "support/JwwWriter.h"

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
    JwwFixture f;
    f.images.append(JwwImageSpec{"in.png", {}});
    AddEntity(f.lists, TextAt(10, 10, "^@BM%temp%in.png,20,20"));
    AddEntity(f.lists, TextAt(10, 50, "^@BM%temp%../in.png,20,20"));
    AddEntity(f.lists, TextAt(10, 70, "^@BM,20,20")); // no file name
    QTemporaryDir dir;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath("in.png")));
    TJwwData r;
    ASSERT_TRUE(r.FileInBytes(BuildJww(f)));
    r.BindImageFolder = dir.path() + "/";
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
