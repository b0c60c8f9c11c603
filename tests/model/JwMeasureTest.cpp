// The measurement functions: the steps of each function driven by clicks, the point pick, and
// the result texts, byte for byte. The drawing's group 0 is at 1:100, so 10 mm on paper read
// 1000 real millimetres.

#include "model/JwMeasure.h"
#include "PickTestSupport.h"
#include "model/JwFuncTable.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <optional>

namespace qelt {
namespace {

using namespace qelt::testing;

// The button bits that MyFunc takes: bit 0 is the left button, and the right-button case further
// down ORs in 2, so that one press carries both bits.
constexpr int kLeft = 1;

// A 10 mm square of points A(0,0), B(10,0), C(10,10) and D(0,10). Each click at a 0.5 mm offset
// snaps onto one of these corners, so the expected coordinates and texts come out as whole
// numbers.
class Measure : public ::testing::Test {
protected:
    void SetUp() override {
        // The C locale makes numbers print with a '.' and no group separators, which the
        // byte-for-byte comparisons of the result texts need.
        QLocale::setDefault(QLocale::c());
        A = m.Add(Point(0, 0));
        B = m.Add(Point(10, 0));
        C = m.Add(Point(10, 10));
        D = m.Add(Point(0, 10));
    }
    // One left click at (x, y).
    JwFuncAction Click(double x, double y) { return fn.MyFunc(x, y, kLeft, m.JW, m.Frame()); }
    void Start(int item) { ASSERT_TRUE(fn.StartFunction(item)); }

    PickModel m;
    TJwMeasure fn;
    int A = 0, B = 0, C = 0, D = 0;
};

// Item 10 is the last item that StartFunction accepts here. Items 11 and -1 both return false and
// leave FuncNo at 1210, so a rejected item keeps the running function.
TEST_F(Measure, TheMeasurementListStartsEachFunction) {
    EXPECT_EQ(QString::fromUtf16(kJwFuncTable[7].text),
              QStringLiteral("距離測定（２点円弧長）　※反時計回り"));
    Start(10);
    EXPECT_EQ(fn.FuncNo, 1210);
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【面積測定：円弧・ソリッド要素を指示して下さい】"));
    EXPECT_FALSE(fn.StartFunction(11));
    EXPECT_FALSE(fn.StartFunction(-1));
    EXPECT_EQ(fn.FuncNo, 1210);
}

// The clicks snap to A, B and then C. After the third click, B has moved into FuncPos[0] and C
// into FuncPos[1], so each end point becomes the next start. FuncNo stays 1102 and a new block is
// appended, while the total grows from 1000 to 2000. The numbers work out as 10 paper mm at scale
// 0.01, which gives 1000 mm.
TEST_F(Measure, DistanceChainAddsUpTheRealDistances) {
    Start(6);
    const JwFuncAction first = Click(0.5, 0.5);
    // The first point only redraws. highlight -1 means no entity is marked, because a point pick
    // selects no element.
    EXPECT_TRUE(first.redraw);
    EXPECT_EQ(first.highlight, -1);
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【距離測定：終点を指示して下さい】"));
    EXPECT_EQ(fn.FuncPosN, 1);
    Click(10.5, 0.5);
    Click(10.5, 10.5);
    EXPECT_EQ(fn.FuncNo, 1102);
    EXPECT_EQ(fn.FuncPosN, 2);
    EXPECT_DOUBLE_EQ(fn.FuncPos[0].X, 10);
    EXPECT_DOUBLE_EQ(fn.FuncPos[1].Y, 10);
    EXPECT_EQ(fn.FuncMess,
              Lines({u"距離計測（２点）　現在レイヤグループ[0] 尺度:0.01",
                     u"　距離:10.00000000　Ｘ距離:10.00000000　Ｙ距離:0.00000000 [図寸mm]",
                     u"　距離:1000.00000000　Ｘ距離:1000.00000000　Ｙ距離:0.00000000 [mm]",
                     u"　角度:0.00000000 [°]　　合計距離:1000 [mm]",
                     u"距離計測（２点）　現在レイヤグループ[0] 尺度:0.01",
                     u"　距離:10.00000000　Ｘ距離:0.00000000　Ｙ距離:10.00000000 [図寸mm]",
                     u"　距離:1000.00000000　Ｘ距離:0.00000000　Ｙ距離:1000.00000000 [mm]",
                     u"　角度:90.00000000 [°]　　合計距離:2000 [mm]"}));
    // Starting again discards the previous result and total.
    Start(6);
    // After the restart, the first point gives no text yet. The second point shows a total of
    // 1000, not 3000, so Start resets the running sum.
    Click(0.5, 0.5);
    EXPECT_TRUE(fn.FuncMess.isEmpty());
    Click(10.5, 0.5);
    EXPECT_TRUE(fn.FuncMess.endsWith(QStringLiteral("合計距離:1000 [mm]")));
}

// (50, 50) lies far from every point, so the click leaves the step (1101), the stored point and
// the prompt as they were.
TEST_F(Measure, AClickThatFindsNoPointChangesNothing) {
    Start(6);
    Click(0.5, 0.5);
    const JwFuncAction missed = Click(50, 50);
    EXPECT_FALSE(missed.redraw);
    EXPECT_EQ(fn.FuncNo, 1101);
    EXPECT_EQ(fn.FuncPosN, 1);
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【距離測定：終点を指示して下さい】"));
    // Neither does a press of the right button, nor a click with no function chosen.
    EXPECT_FALSE(fn.MyFunc(10.5, 0.5, 2 | kLeft, m.JW, m.Frame()).redraw);
    EXPECT_EQ(fn.FuncNo, 1101);
    // Init drops the chosen function, so the next click neither redraws nor stores a point.
    fn.Init();
    EXPECT_FALSE(Click(10.5, 0.5).redraw);
    EXPECT_EQ(fn.FuncPosN, 0);
}

// The click at (47, 48) is 2.83 mm from the middle point (45, 50) but 3.61 mm from the crossing
// (50, 50). The crossing still wins, so crossings are tried before characteristic points and
// distance does not decide between them.
TEST_F(Measure, ThePointPickTakesACrossingBeforeACharacteristicPoint) {
    m.Add(Line(30, 50, 60, 50)); // middle (45, 50)
    m.Add(Line(50, 30, 50, 60)); // crosses the first at (50, 50)
    Start(6);
    Click(47, 48);
    EXPECT_DOUBLE_EQ(fn.FuncPos[0].X, 50);
    EXPECT_DOUBLE_EQ(fn.FuncPos[0].Y, 50);
}

// The triangle is A, B and D. Its sides are 10, √200 = 14.142 and 10, and its paper area is 50
// mm², which at 1:100 is 50 × 100² = 500000 mm². FuncNo 1203 with the first-point prompt shows
// that the function waits for the next triangle.
TEST_F(Measure, TriangleAreasRunOnWithTheirTotal) {
    Start(9);
    Click(0.5, 0.5);
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【面積測定：第２点を指示して下さい】"));
    Click(10.5, 0.5);
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【面積測定：第３点を指示して下さい】"));
    Click(0.5, 10.5);
    EXPECT_EQ(fn.FuncNo, 1203);
    EXPECT_EQ(fn.FuncPosN, 3);
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【面積測定：第１点を指示して下さい】"));
    // Each block ends at "合計面積:" so that the running total can follow it. A second block is joined
    // to the first with "\r\n".
    const QString block =
        Lines({u"面積計測（三角形）　現在レイヤグループ[0] 尺度:0.01",
               u"　距離　１～２:10.00000000　２～３:14.14213562　３～１:10.00000000 [図寸mm]",
               u"　距離　１～２:1000.00000000　２～３:1414.21356237　３～１:1000.00000000 [mm]",
               u"　面積:500000.00000000 [mm2]　　合計面積:"});
    EXPECT_EQ(fn.FuncMess, block + QStringLiteral("500000 [mm2]"));
    // The next click starts a new triangle; the total keeps growing.
    Click(0.5, 0.5);
    EXPECT_EQ(fn.FuncNo, 1201);
    EXPECT_EQ(fn.FuncPosN, 1);
    Click(10.5, 0.5);
    Click(0.5, 10.5);
    EXPECT_EQ(fn.FuncMess,
              block + QStringLiteral("500000 [mm2]\r\n") + block + QStringLiteral("1000000 [mm2]"));
}

// The first click lands near the elliptic arc and is refused: there is no redraw and FuncNo stays
// 1110. The snapped points are (110, 100) at 0° and (100, 90) at 270°. Going counter-clockwise,
// the sweep is 3π/2 and the length is 3π/2 × 10 = 47.1239 mm on paper, or 4712.39 mm real. After
// the result, the arc is released (FuncEntN is -1) and the function asks for an arc again.
TEST_F(Measure, TwoPointArcLengthRunsCounterClockwise) {
    const int circle = m.Add(Arc(100, 100, 10, 0, 2 * kPi));
    m.Add(Arc(200, 100, 10, 0, 2 * kPi, 0.5)); // elliptic: ignored
    Start(7);
    EXPECT_FALSE(Click(210.5, 100).redraw);
    EXPECT_EQ(fn.FuncNo, 1110);
    const JwFuncAction picked = Click(110.5, 100);
    EXPECT_TRUE(picked.redraw);
    EXPECT_EQ(picked.highlight, circle);
    EXPECT_EQ(fn.FuncEntN, circle);
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【距離測定(２点円弧長)：始点を指示して下さい】"));
    Click(110.5, 100.5); // 0° of the centre
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【距離測定(２点円弧長)：終点を指示して下さい】"));
    Click(100.5, 89.5); // 270°
    EXPECT_EQ(fn.FuncMess,
              Lines({u"距離計測（２点円弧長）　現在レイヤグループ[0] 尺度:0.01",
                     u"　距離（円弧長）:47.12388980 [図寸mm]",
                     u"　距離（円弧長）:4712.38898038 [mm]", u"　円弧角度:270.00000000 [°]"}));
    EXPECT_EQ(fn.FuncNo, 1110);
    EXPECT_EQ(fn.FuncEntN, -1);
    EXPECT_EQ(fn.FuncComm, QStringLiteral("【距離測定(２点円弧長)：円弧を指示して下さい】"));
}

// The sub-steps are called directly: FuncEntN and FuncPos are filled first, and no clicks are
// made. FuncPos must therefore hold at least three entries. The rows show three cases. Two points
// at the same angle give 0 even though (20, 0) lies off the circle. A quarter through its middle
// gives π/2 × 10 = 15.708. A pass point on the chord falls back to the straight distance and
// prints no angle line.
TEST_F(Measure, ArcLengthTexts) {
    const int circle = m.Add(Arc(0, 0, 10, 0, 2 * kPi));
    struct Row {
        const char* what;
        int sub; // 3: two points on arc `circle`, 4: through three points
        TDPoint p[3];
        QString expected;
    } rows[] = {
        {"two points at the same angle",
         3,
         {{10, 0}, {20, 0}, {}},
         Lines({u"距離計測（２点円弧長）　現在レイヤグループ[0] 尺度:0.01",
                u"　距離（円弧長）:0.00000000 [図寸mm]", u"　距離（円弧長）:0.00000000 [mm]",
                u"　円弧角度:0.00000000 [°]"})},
        {"a quarter through its middle (start, end, pass point)",
         4,
         {{10, 0}, {0, 10}, {7.0710678118654755, 7.0710678118654755}},
         Lines({u"距離計測（３点円弧長）　現在レイヤグループ[0] 尺度:0.01",
                u"　距離（円弧長）:15.70796327 [図寸mm]", u"　距離（円弧長）:1570.79632679 [mm]",
                u"　円弧角度:90.00000000 [°]"})},
        {"a pass point on the straight line: the straight distance",
         4,
         {{0, 0}, {10, 0}, {5, 0}},
         Lines({u"距離計測（３点円弧長）　現在レイヤグループ[0] 尺度:0.01",
                u"　距離:10.00000000 [図寸mm]", u"　距離:1000.00000000 [mm]"})},
    };
    for (const Row& r : rows) {
        fn.FuncEntN = circle;
        std::copy(std::begin(r.p), std::end(r.p), fn.FuncPos.begin());
        if (r.sub == 3)
            fn.MyFuncSub03(m.JW);
        else
            fn.MyFuncSub04(m.JW);
        EXPECT_EQ(fn.FuncMess, r.expected) << r.what;
    }
}

// 1300 is a code that the click does not handle, and the click empties both texts that it left
// behind.
TEST_F(Measure, UnknownFunctionCodesClearTheTexts) {
    fn.FuncNo = 1300;
    fn.FuncMess = QStringLiteral("x");
    fn.FuncComm = QStringLiteral("y");
    Click(0, 0);
    EXPECT_TRUE(fn.FuncMess.isEmpty());
    EXPECT_TRUE(fn.FuncComm.isEmpty());
}

// Areas in the current group 1 at scale 1 (radius 10).
TEST(MeasureArea, EveryShapeOfTheAreaTable) {
    // A quarter arc with bZenEnFlg set is measured as the full circle: π × 10² = 314.159. The rows
    // give the arithmetic. A quarter is 78.540. A 90° segment is 78.540 − 50 = 28.540. The
    // tangent-closed corner is 100 − 78.540 = 21.460. A ring is π(10² − 5²) = 235.619. The half
    // outline of sweep −π is 157.080.
    TEntJwwEnko full = Arc(0, 0, 10, 0, kPi / 2);
    full.bZenEnFlg = 1;
    struct Row {
        const char* what;
        std::optional<TEntJwwEnko> arc;
        std::optional<TEntJwwSolid> solid;
        const char16_t* title; // null: no result
        const char* area;
    } rows[] = {
        {"arc, a quarter", Arc(0, 0, 10, 0, kPi / 2), {}, u"扇形", "78.53981634"},
        {"arc flagged full", full, {}, u"全円", "314.15926536"},
        {"arc of sweep 2π", Arc(0, 0, 10, 1, -2 * kPi), {}, u"全円", "314.15926536"},
        {"elliptic arc", Arc(0, 0, 10, 0, kPi / 2, 0.5), {}, nullptr, ""},
        {"circle outline, code 100",
         {},
         ArcSolid(111, 0, 0, 10, 0, kPi, 100),
         u"全円",
         "314.15926536"},
        {"circle outline, other code",
         {},
         ArcSolid(111, 0, 0, 10, 0, -kPi, 1),
         u"扇形",
         "157.07963268"},
        {"disc", {}, ArcSolid(101, 0, 0, 10, 0, kPi, 100), u"全円", "314.15926536"},
        {"sector", {}, ArcSolid(101, 0, 0, 10, 0, kPi / 2, 0), u"扇形", "78.53981634"},
        {"segment of 90°", {}, ArcSolid(101, 0, 0, 10, 0, kPi / 2, 5), u"弓形", "28.53981634"},
        {"tangent-closed corner",
         {},
         ArcSolid(101, 0, 0, 10, 0, kPi / 2, 1),
         u"円外",
         "21.46018366"},
        {"ring", {}, ArcSolid(105, 0, 0, 10, 0, 2 * kPi, 5), u"円環", "235.61944902"},
        {"even ring", {}, ArcSolid(106, 0, 0, 10, 0, 2 * kPi, 5), u"円環", "235.61944902"},
        {"elliptic sector", {}, ArcSolid(101, 0, 0, 10, 0, kPi / 2, 0, 0.5), nullptr, ""},
        {"unknown arc style", {}, ArcSolid(102, 0, 0, 10, 0, kPi / 2, 0), nullptr, ""},
        {"linear solid", {}, Quad(0, 0, 10, 0, 10, 0, 10, 0), nullptr, ""},
        {"triangle, P4 = P3", {}, Quad(0, 0, 10, 0, 0, 10, 0, 10), u"三角形", "50.00000000"},
        {"triangle, P4 = P1", {}, Quad(0, 0, 10, 0, 0, 10, 0, 0), u"三角形", "50.00000000"},
        {"square", {}, Quad(0, 0, 10, 0, 10, 10, 0, 10), u"四角形", "100.00000000"},
    };
    for (const Row& r : rows) {
        PickModel m;
        // Both 19 and 16 print as group [1], so the layer value is grouped by sixteens.
        m.state.JwAtt.jwvCLay = 16 + 3;
        const int id = r.arc ? m.Add(*r.arc) : m.Add(*r.solid);
        TJwMeasure fn;
        // MyFuncSub06 returns the id it was given even for the rows that produce no text.
        EXPECT_EQ(fn.MyFuncSub06(m.JW, id), id) << r.what;
        const QString expected =
            r.title ? QStringLiteral("面積計測（") + QString::fromUtf16(r.title) +
                          QStringLiteral("）　現在レイヤグループ[1] 尺度:1\r\n　面積:") +
                          QLatin1String(r.area) + QStringLiteral(" [mm2]")
                    : QString();
        EXPECT_EQ(fn.FuncMess, expected) << r.what;
    }
}

// The centre's triangle is added beyond half a turn, not taken away.
TEST(MeasureArea, SegmentBeyondHalfATurn) {
    PickModel m;
    m.state.JwAtt.jwvCLay = 16;
    const int id = m.Add(ArcSolid(101, 0, 0, 10, 0, 3 * kPi / 2, 5));
    TJwMeasure fn;
    fn.MyFuncSub06(m.JW, id);
    EXPECT_EQ(fn.FuncMess, QStringLiteral("面積計測（弓形）　現在レイヤグループ[1] 尺度:1\r\n"
                                          "　面積:285.61944902 [mm2]"));
}

// Item 10 (element area) finds the sector inside its quarter and highlights it without a redraw.
// Item 1 looks only at lines, so it finds nothing and leaves an empty text. Item 5 finds the same
// sector and describes it as a solid.
TEST_F(Measure, ElementAreaAndInformationHighlightThePickedElement) {
    const int sector = m.Add(ArcSolid(101, 100, 100, 10, 0, kPi / 2, 0));
    Start(10);
    const JwFuncAction a = Click(103, 103);
    EXPECT_FALSE(a.redraw);
    EXPECT_EQ(a.highlight, sector);
    EXPECT_TRUE(fn.FuncMess.startsWith(QStringLiteral("面積計測（扇形）")));
    Start(1); // lines only
    EXPECT_EQ(Click(103, 103).highlight, -1);
    EXPECT_TRUE(fn.FuncMess.isEmpty());
    Start(5); // solids
    EXPECT_EQ(Click(103, 103).highlight, sector);
    EXPECT_TRUE(fn.FuncMess.contains(QStringLiteral("扇形ソリッド")));
}

} // namespace
} // namespace qelt
