// Element information: the description of each kind, byte for byte, in the element's own layer
// group (group 0 at 1:100 here, so 10 mm on paper read 1000 real millimetres).

#include "PickTestSupport.h"
#include "model/JwMeasure.h"
#include "support/JwwWriter.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <variant>

namespace qelt {
namespace {

using namespace qelt::testing;

using Element = std::variant<TEntJwwLine, TEntJwwEnko, TEntJwwTen, TEntJwwMoji, TEntJwwSolid>;

// Builds a point on group 0, layer 1, colour 2, with the code-point line type, at (1, 2). The
// trailing values are a flag of 1, code 3, angle π/4 and scale 2, and the expected text reads them
// back as [仮点], 点コード:3, 回転角:45 and 倍率:2.
TEntJwwTen TemporaryCodedPoint() {
    TEntJwwTen p{Attr(0, 1, 2, kCodePointStyle), 1, 2, 1, 3, kPi / 4, 2};
    return p;
}

// Runs downward from (0, 0) to (0, −10), so the description gives 角度 270° and, at group 0's 1:100,
// a length of 1000 mm; the vertical flag adds the [縦文字] line.
TEntJwwMoji VerticalText() {
    TEntJwwMoji t = Text(0, 0, 0, -10, QStringLiteral("縦書"));
    t.att.sFlg = kMojiVerticalFlag;
    return t;
}

// An arc solid of style 105 centred at (1, 2), radius 10, over 0 to π, with 4 as its extra value,
// which the description shows as 内径 4 mm. kSolidOwnColor appears as 線色:10 and Color 0xABC as the
// six hex digits 000ABCH.
TEntJwwSolid OwnColourRing() {
    TEntJwwSolid s = ArcSolid(105, 1, 2, 10, 0, kPi, 4);
    s.att.nPenColor = kSolidOwnColor;
    s.Color = 0xABC;
    return s;
}

// Each row's description is compared whole, line by line. The ring row shows the arc length worked
// both ways: π·10 = 31.41592654 paper millimetres, and 100 times that in real millimetres.
TEST(EntInfo, EveryKindIsDescribed) {
    // Sets the default locale to C so that any locale-aware number formatting gives the plain
    // decimal points the expected strings hold.
    QLocale::setDefault(QLocale::c());
    // Both ways of storing a triangle list P1, P2, P3.
    const QString triangle = Lines(
        {u"三角ソリッド", u"　レイヤグループ:0 レイヤ:0　線色:2 任意色:000000H 線幅:0",
         u"　第１点:0.00000000 , 0.00000000 [図寸mm]", u"　第２点:1.00000000 , 0.00000000 [図寸mm]",
         u"　第３点:0.00000000 , 1.00000000 [図寸mm]", u"　第１点:0.00000000 , 0.00000000 [mm]",
         u"　第２点:100.00000000 , 0.00000000 [mm]", u"　第３点:0.00000000 , 100.00000000 [mm]"});
    // One element of any drawable kind, with the full description expected after its number
    // prefix.
    struct Row {
        const char* what;
        Element element;
        QString text; // after "要素番号：n (BlockNo:-1)　"
    } rows[] = {
        {"line", Line(0, 0, 10, 0, Attr(0, 10, 2, 1)),
         Lines({u"線分", u"　レイヤグループ:0 レイヤ:A　線色:2 線種:1 線幅:0",
                u"　始点:0.00000000 , 0.00000000 [図寸mm]",
                u"　終点:10.00000000 , 0.00000000 [図寸mm]", u"　始点:0.00000000 , 0.00000000 [mm]",
                u"　終点:1000.00000000 , 0.00000000 [mm]", u"　長さ:1000.00000000 [mm]",
                u"　角度:0.00000000 [°]"})},
        {"line of group 15 (1:1), hexadecimal group and layer",
         [] {
             // Group 15 is at 1:1, so paper and real coordinates agree. The ends differ by (3, 4),
             // which gives length 5 and angle atan(4/3) = 53.13010235°, and pen width 35 is
             // printed as it stands.
             TEntJwwLine l = Line(1, 2, 4, 6, Attr(15, 12, 5, 2));
             l.att.nPenWidth = 35;
             return l;
         }(),
         Lines({u"線分", u"　レイヤグループ:F レイヤ:C　線色:5 線種:2 線幅:35",
                u"　始点:1.00000000 , 2.00000000 [図寸mm]",
                u"　終点:4.00000000 , 6.00000000 [図寸mm]", u"　始点:1.00000000 , 2.00000000 [mm]",
                u"　終点:4.00000000 , 6.00000000 [mm]", u"　長さ:5.00000000 [mm]",
                u"　角度:53.13010235 [°]"})},
        {"circular arc", Arc(5, 5, 2, kPi / 2, kPi, 1, 0, Attr(0, 0, 3, 2)),
         Lines({u"円弧", u"　レイヤグループ:0 レイヤ:0　線色:3 線種:2 線幅:0",
                u"　中心点:5.00000000 , 5.00000000 [図寸mm]",
                u"　半　径:2.00000000 [図寸mm]　扁平率:1.00000000",
                u"　中心点:500.00000000 , 500.00000000 [mm]", u"　半　径:200.00000000 [mm]",
                u"　開始角:90.00000000　円弧角:180.00000000　傾き角:0.00000000 [°]",
                u"　円弧長:6.28318531 [図寸mm]", u"　円弧長:628.31853072 [mm]"})},
        {"elliptic arc: no arc length", Arc(0, 0, 4, 0, kPi / 2, 0.5, kPi / 6),
         Lines({u"円弧", u"　レイヤグループ:0 レイヤ:0　線色:2 線種:1 線幅:0",
                u"　中心点:0.00000000 , 0.00000000 [図寸mm]",
                u"　半　径:4.00000000 [図寸mm]　扁平率:0.50000000",
                u"　中心点:0.00000000 , 0.00000000 [mm]", u"　半　径:400.00000000 [mm]",
                u"　開始角:0.00000000　円弧角:90.00000000　傾き角:30.00000000 [°]"})},
        {"point", Point(1, 2),
         Lines({u"点", u"　レイヤグループ:0 レイヤ:0　線色:2 線種:1 線幅:0",
                u"　配置点:1.00000000 , 2.00000000 [図寸mm]",
                u"　配置点:100.00000000 , 200.00000000 [mm]"})},
        {"temporary coded point", TemporaryCodedPoint(),
         Lines({u"点", u"　レイヤグループ:0 レイヤ:1　線色:2 線種:100 線幅:0",
                u"　配置点:1.00000000 , 2.00000000 [図寸mm]",
                u"　配置点:100.00000000 , 200.00000000 [mm]", u"　[仮点]", u"　点コード:3",
                u"　回転角:45.00000000 [°]", u"　倍率:2.00000000"})},
        {"vertical text", VerticalText(),
         Lines({u"文字", u"　レイヤグループ:0 レイヤ:0　線色:2 基点:1 線幅:0",
                u"　始点:0.00000000 , 0.00000000 [図寸mm]",
                u"　終点:0.00000000 , -10.00000000 [図寸mm]",
                u"　始点:0.00000000 , 0.00000000 [mm]", u"　終点:0.00000000 , -1000.00000000 [mm]",
                u"　長さ:1000.00000000 [mm]", u"　角度:270.00000000 [°]",
                u"　文字種:3 文字幅:3.0000 文字高:4.0000 間隔:0.5000 [図寸mm]", u"　[縦文字]",
                u"　フォント:ＭＳ 明朝", u"　文字:縦書"})},
        {"ring solid in a colour of its own", OwnColourRing(),
         Lines({u"円環ソリッド１", u"　レイヤグループ:0 レイヤ:0　線色:10 任意色:000ABCH 線幅:0",
                u"　中心点:1.00000000 , 2.00000000 [図寸mm]",
                u"　半　径:10.00000000 [図寸mm]　扁平率:1.00000000",
                u"　内　径:4.00000000 [図寸mm]", u"　中心点:100.00000000 , 200.00000000 [mm]",
                u"　半　径:1000.00000000 [mm]", u"　内　径:400.00000000 [mm]",
                u"　開始角:0.00000000　円弧角:180.00000000　傾き角:0.00000000 [°]",
                u"　円弧長:31.41592654 [図寸mm]", u"　円弧長:3141.59265359 [mm]"})},
        {"linear solid (P2 = P3)", Quad(0, 0, 3, 4, 3, 4, 3, 4),
         Lines({u"線形ソリッド", u"　レイヤグループ:0 レイヤ:0　線色:2 任意色:000000H 線幅:0",
                u"　始点:0.00000000 , 0.00000000 [図寸mm]",
                u"　終点:3.00000000 , 4.00000000 [図寸mm]", u"　始点:0.00000000 , 0.00000000 [mm]",
                u"　終点:300.00000000 , 400.00000000 [mm]", u"　長さ:500.00000000 [mm]",
                u"　角度:53.13010235 [°]"})},
        {"triangle solid, P4 = P3", Quad(0, 0, 1, 0, 0, 1, 0, 1), triangle},
        {"triangle solid, P4 = P1", Quad(0, 0, 1, 0, 0, 1, 0, 0), triangle},
        {"quadrilateral solid", Quad(0, 0, 1, 0, 1, 1, 0, 1),
         Lines({u"四角ソリッド", u"　レイヤグループ:0 レイヤ:0　線色:2 任意色:000000H 線幅:0",
                u"　第１点:0.00000000 , 0.00000000 [図寸mm]",
                u"　第２点:1.00000000 , 0.00000000 [図寸mm]",
                u"　第３点:1.00000000 , 1.00000000 [図寸mm]",
                u"　第４点:0.00000000 , 1.00000000 [図寸mm]",
                u"　第１点:0.00000000 , 0.00000000 [mm]",
                u"　第２点:100.00000000 , 0.00000000 [mm]",
                u"　第３点:100.00000000 , 100.00000000 [mm]",
                u"　第４点:0.00000000 , 100.00000000 [mm]"})},
    };
    // Each row starts from a fresh model, so every element gets the same number.
    for (const Row& r : rows) {
        PickModel m;
        m.Add(Point(50, 50)); // entry 0, so that the element's number is 1
        // std::visit hands the element to the Add overload for its kind; the returned index is the
        // entry to describe.
        const int id = std::visit([&](const auto& e) { return m.Add(e); }, r.element);
        TJwMeasure fn;
        // For an existing entry of a known kind, the call returns the index it was given.
        EXPECT_EQ(fn.MyFuncSub01(m.JW, id), id) << r.what;
        EXPECT_EQ(fn.FuncMess, QStringLiteral("要素番号：1 (BlockNo:-1)　") + r.text) << r.what;
    }
}

// The name is chosen by the solid's style and, for style 101, by its extra value: 100, 0, 5.7 and
// 1 give four different names. The check cuts it out as the text between the prefix's full-width
// space and the first carriage return.
TEST(EntInfo, ArcSolidNames) {
    struct Row {
        int style;
        double extra;
        const char16_t* name;
    } rows[] = {
        {111, 0, u"円周ソリッド"},   {101, 100, u"全円ソリッド"}, {101, 0, u"扇形ソリッド"},
        {101, 5.7, u"弓形ソリッド"}, {101, 1, u"円外ソリッド"},   {105, 3, u"円環ソリッド１"},
        {106, 3, u"円環ソリッド２"}, {102, 0, u"円ソリッド"},
    };
    for (const Row& r : rows) {
        PickModel m;
        TJwMeasure fn;
        // Every solid is centred at the origin with radius 1 over 0 to π, so only the style and
        // the extra value differ between rows.
        fn.MyFuncSub01(m.JW, m.Add(ArcSolid(r.style, 0, 0, 1, 0, kPi, r.extra)));
        EXPECT_EQ(fn.FuncMess.section(QStringLiteral("　"), 1, 1).section(u'\r', 0, 0),
                  QString::fromUtf16(r.name))
            << r.style << " " << r.extra;
    }
}

TEST(EntInfo, NothingForNoEntryAndOnlyTheNumberForAnUnknownKind) {
    PickModel m;
    m.Add(Point(0, 0));
    // Entry 1 is of kind 9, which no description covers, and carries 7 as the number the prefix
    // shows; entry 2 is of kind 0.
    m.JW.EntNo.append(TEntJwNo{9, 0, -1, 7});
    m.JW.EntNo.append(TEntJwNo{0, 0, -1, 8});
    // EntNoN is kept apart from the list, so it is raised by hand for the two appended entries.
    m.JW.EntNoN += 2;
    TJwMeasure fn;
    // A marker message, so the checks can see whether a failing call leaves FuncMess untouched.
    fn.FuncMess = QStringLiteral("before");
    EXPECT_EQ(fn.MyFuncSub01(m.JW, -1), -1);
    // Entry 2, of kind 0, gets the same −1 as the missing index −1, and neither call writes a
    // message.
    EXPECT_EQ(fn.MyFuncSub01(m.JW, 2), -1);
    EXPECT_EQ(fn.FuncMess, QStringLiteral("before"));
    // The unknown kind is still found: its index comes back, and the message holds the prefix
    // alone, with the stored number 7 rather than the index.
    EXPECT_EQ(fn.MyFuncSub01(m.JW, 1), 1);
    EXPECT_EQ(fn.FuncMess, QStringLiteral("要素番号：7 (BlockNo:-1)　"));
}

// A member of an inserted block shows the block-tree node it was expanded from.
TEST(EntInfo, BlockMemberShowsItsBlockNumber) {
    TJwwData r;
    // Sixteen groups at scale 1, so a member's real millimetres equal its paper ones.
    r.EntLgrp.resize(16);
    for (TEntJwwLayerGroup& g : r.EntLgrp)
        g.adScale = 1;
    TEntJwwBlockDef d;
    d.nNumber = 1;
    AddMember(d, Point(0, 0));
    AddMember(d, Line(0, 0, 2, 0));
    r.EntBlockDef = {d};
    r.EntBlockDefN = 1;
    AddEntity(r, Line(0, 5, 1, 5));
    // The insertion places block 1 at (10, 0), which shifts its members by 10 in x.
    AddEntity(r, Insert(1, 10, 0));
    // The block tree is built before conversion; each expanded member reports the tree node it
    // came from as BlockNo.
    r.MakeBlockTree();
    JwState state = MakeState();
    TJwData JW(state);
    JW.JwwToJw(r);
    // Three entries: the free line and the block's two members.
    ASSERT_EQ(JW.EntNoN, 3);
    TJwMeasure fn;
    fn.MyFuncSub01(JW, 0);
    EXPECT_TRUE(fn.FuncMess.startsWith(QStringLiteral("要素番号：0 (BlockNo:-1)　線分\r\n")));
    // Entry 2 is the member line. Its prefix gives number 1 and BlockNo 0, and its end is 2 + 10 =
    // 12 after the insertion's offset.
    fn.MyFuncSub01(JW, 2);
    EXPECT_TRUE(fn.FuncMess.startsWith(QStringLiteral("要素番号：1 (BlockNo:0)　線分\r\n")));
    EXPECT_TRUE(fn.FuncMess.contains(QStringLiteral("　終点:12.00000000 , 0.00000000 [mm]")));
}

} // namespace
} // namespace qelt
