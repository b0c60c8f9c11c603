// The measurement functions: the steps of each function, the point pick, and the distance,
// arc-length and area texts. Lengths in the model are paper millimetres; the texts show them
// both as such ("[図寸mm]") and as real lengths of the layer group's scale ("[mm]").

#include "model/JwMeasure.h"

#include "model/JwData.h"
#include "model/JwFuncTable.h"
#include "model/JwFuncText.h"
#include "util/Geometry.h"
#include "util/TextUtils.h"

#include <cmath>
#include <numbers>

namespace qelt {

using namespace functext;

namespace {

// A full turn in radians; SweepBetween adds it to wrap a negative sweep.
constexpr double kTwoPi = 2 * std::numbers::pi;
// Tolerance below which a sweep counts as zero and a flatness counts as exactly 1.
constexpr double kEps = 1e-10;
// Mode argument passed to RoundDigits when a real value joins a running total.
constexpr int kRoundHalfUp = 2;

// Kinds filter of each element-information function.
int EntInfoKinds(int32_t funcNo) {
    // Codes 1010–1050 each narrow the search to one kind. Code 1000, and any code not listed,
    // searches every kind.
    switch (funcNo) {
    case 1010:
        return JwPickKinds::Line;
    case 1020:
        return JwPickKinds::Enko;
    case 1030:
        return JwPickKinds::Ten;
    case 1040:
        return JwPickKinds::Moji;
    case 1050:
        return JwPickKinds::Solid;
    default:
        return JwPickKinds::All;
    }
}

// Counter-clockwise sweep from angle a to angle b, in [0, 2π).
double SweepBetween(double a, double b) {
    // Example: a = 350° and b = 10° (in radians) give b − a = −340°, which adding 2π wraps to 20°.
    // A difference within kEps gives 0 rather than a full turn, so two picks at the same angle
    // measure nothing.
    double sweep = b - a;
    if (std::fabs(sweep) <= kEps) return 0;
    return sweep < 0 ? sweep + kTwoPi : sweep;
}

// A flatness of 1 within kEps is a true circle. The arc-length functions accept only such arcs.
bool IsCircular(double k) {
    return std::fabs(k - 1) <= kEps;
}

} // namespace

// Assigning a default-constructed object puts every field back to its declared initial value:
// FuncNo 0, empty texts, FuncPosN 0, FuncEntN −1 and FuncTLen 0.
void TJwMeasure::Init() {
    *this = TJwMeasure();
}

bool TJwMeasure::StartFunction(int index) {
    // Only FuncNo and FuncComm change here. The picked points, the total and FuncMess are left for
    // the function's first step to reset.
    if (index < 0 || index >= static_cast<int>(kJwFuncTable.size())) return false;
    FuncNo = kJwFuncTable[index].FuncNo;
    FuncComm = QString::fromUtf16(kJwFuncTable[index].prompt);
    return true;
}

QString TJwMeasure::TakeFuncMess() {
    QString m = FuncMess;
    // Emptying after the copy hands each result to the memo only once.
    FuncMess.clear();
    return m;
}

int TJwMeasure::CurrentGroup(const TJwData& JW) {
    // Integer division by 16 turns jwvCLay into a group index; for example, 37 gives group 2.
    return JW.State().JwAtt.jwvCLay / 16;
}

double TJwMeasure::Reduction(const TJwData& JW, int group) {
    // s is the inverse of the group scale, so real = paper / s. For example, a scale of 100 gives
    // s = 0.01, and 12.5 paper mm reads as 1250 mm.
    return 1 / JW.GroupScale(group);
}

QString TJwMeasure::Heading(const TJwData& JW, const QString& title) const {
    const int g = CurrentGroup(JW);
    return title + QStringLiteral("　現在レイヤグループ[") + I(g) + QStringLiteral("] 尺度:") +
           G(Reduction(JW, g));
}

void TJwMeasure::AppendBlock(const QString& block) {
    // The separator goes only between blocks, so the first result has no leading blank line and
    // later results of a chain stack below it.
    if (!FuncMess.isEmpty()) FuncMess += kCrLf;
    FuncMess += block;
}

bool TJwMeasure::PickPoint(const TJwData& JW, const JwPickFrame& f, double MX, double MY,
                           TDPoint& p) {
    // The crossing search reports the two crossed entries here; this pick needs only the point.
    int id1 = -1, id2 = -1;
    // A crossing of lines and arcs wins. Only when there is none is the nearest characteristic
    // point of any kind taken. When neither exists the pick fails.
    if (JW.SearchCTen(f, JwPickKinds::Line | JwPickKinds::Enko, MX, MY, p.X, p.Y, id1, id2))
        return true;
    return JW.SearchTTen(f, JwPickKinds::All, MX, MY, p.X, p.Y) >= 0;
}

JwFuncAction TJwMeasure::MyFunc(double MX, double MY, int btnState, const TJwData& JW,
                                const JwPickFrame& f) {
    JwFuncAction act;
    // With no function, the right button held, or no primary bit set, the default action is
    // returned: no redraw and no highlight.
    if (FuncNo <= 0 || (btnState & kRightButton) || !(btnState & kPrimaryPointer)) return act;
    // Codes ending in 0 are first steps (1000, 1100, 1110, 1120, 1200, 1210), so a click there
    // clears the previous result. Steps like 1102 and 1203 keep the text so that blocks append.
    if (FuncNo % 10 == 0) FuncMess.clear();
    // Steps that ask for a point go no further when the click finds none.
    TDPoint p;
    const auto pick = [&] { return PickPoint(JW, f, MX, MY, p); };
    const auto prompt = [&](const char16_t* text) { FuncComm = QString::fromUtf16(text); };
    // Point steps redraw to show the new prompt and crosses. The element-information and area
    // functions switch this off and only highlight.
    act.redraw = true;
    switch (FuncNo) {
    case 1000:
    case 1010:
    case 1020:
    case 1030:
    case 1040:
    case 1050:
        act.redraw = false;
        act.highlight = MyFuncSub01(JW, JW.SearchEnt(f, EntInfoKinds(FuncNo), MX, MY));
        return act;
    case 1100:
        FuncPosN = 0;
        // The crosses and the chain total reset before the pick, so even a failed first click
        // starts a new chain.
        FuncTLen = 0;
        // An empty action means no redraw, and FuncNo stays, so the next click retries the same
        // step.
        if (!pick()) return {};
        prompt(u"【距離測定：終点を指示して下さい】");
        FuncPos[0] = p;
        FuncPosN = 1;
        FuncNo = 1101;
        return act;
    case 1101:
    case 1102:
        if (!pick()) return {};
        // At 1102 the previous end becomes the new start: picks A, B, C measure A–B and then B–C,
        // each added to FuncTLen.
        if (FuncNo == 1102) FuncPos[0] = FuncPos[1];
        FuncPos[1] = p;
        FuncPosN = 2;
        MyFuncSub02(JW);
        // The function stays at 1102, so every further click extends the chain until another
        // function starts.
        FuncNo = 1102;
        return act;
    case 1110: {
        FuncEntN = -1;
        FuncPosN = 0;
        const int i = JW.SearchEnt(f, JwPickKinds::Enko, MX, MY);
        // Elliptic arcs and misses are refused without a redraw, leaving the step at 1110.
        if (i < 0 || !IsCircular(JW.EntEnko[JW.EntNo[i].EntNo].dHenpeiRitsu)) return {};
        prompt(u"【距離測定(２点円弧長)：始点を指示して下さい】");
        // The chosen arc is highlighted, and its draw-order index is kept for MyFuncSub03.
        act.highlight = i;
        FuncEntN = i;
        FuncNo = 1111;
        return act;
    }
    case 1111:
        if (!pick()) return {};
        prompt(u"【距離測定(２点円弧長)：終点を指示して下さい】");
        FuncPos[0] = p;
        FuncPosN = 1;
        FuncNo = 1112;
        return act;
    case 1112:
        if (!pick()) return {};
        FuncPos[1] = p;
        FuncPosN = 2;
        MyFuncSub03(JW);
        // Returning to the first step makes the next click choose a new arc and clear this result.
        FuncNo = 1110;
        FuncEntN = -1;
        prompt(u"【距離測定(２点円弧長)：円弧を指示して下さい】");
        return act;
    case 1120:
        FuncEntN = -1;
        FuncPosN = 0;
        if (!pick()) return {};
        prompt(u"【距離測定(３点円弧長)：終点を指示して下さい】");
        FuncPos[0] = p;
        FuncPosN = 1;
        FuncNo = 1121;
        return act;
    case 1121:
        if (!pick()) return {};
        prompt(u"【距離測定(３点円弧長)：通過点を指示して下さい】");
        FuncPos[1] = p;
        FuncPosN = 2;
        FuncNo = 1122;
        return act;
    case 1122:
        if (!pick()) return {};
        FuncPos[2] = p;
        FuncPosN = 3;
        // FuncPos holds the start, end and through point in that order.
        MyFuncSub04(JW);
        FuncNo = 1120;
        prompt(u"【距離測定(３点円弧長)：始点を指示して下さい】");
        return act;
    case 1200:
    case 1203:
        // A new triangle; only the function's first step starts a new total.
        FuncPosN = 0;
        if (FuncNo == 1200) FuncTLen = 0;
        if (!pick()) return {};
        prompt(u"【面積測定：第２点を指示して下さい】");
        FuncPos[0] = p;
        FuncPosN = 1;
        FuncNo = 1201;
        return act;
    case 1201:
        if (!pick()) return {};
        prompt(u"【面積測定：第３点を指示して下さい】");
        FuncPos[1] = p;
        FuncPosN = 2;
        FuncNo = 1202;
        return act;
    case 1202:
        if (!pick()) return {};
        FuncPos[2] = p;
        FuncPosN = 3;
        MyFuncSub05(JW);
        prompt(u"【面積測定：第１点を指示して下さい】");
        // Step 1203 keeps FuncTLen. Because it does not end in 0, the next triangle's block is
        // appended under this one.
        FuncNo = 1203;
        return act;
    case 1210:
        act.redraw = false;
        act.highlight =
            MyFuncSub06(JW, JW.SearchEnt(f, JwPickKinds::Enko | JwPickKinds::Solid, MX, MY));
        return act;
    default:
        // An unknown code clears the texts but keeps FuncNo, so every later click lands here
        // again.
        FuncMess.clear();
        FuncComm.clear();
        return {};
    }
}

void TJwMeasure::MyFuncSub02(const TJwData& JW) {
    const TDPoint P = FuncPos[0], Q = FuncPos[1];
    const double s = Reduction(JW, CurrentGroup(JW));
    const double d = PointDistance(P.X, P.Y, Q.X, Q.Y);
    const double dx = std::fabs(Q.X - P.X), dy = std::fabs(Q.Y - P.Y);
    const double a = Deg(VectorAngle(Q.X - P.X, Q.Y - P.Y));
    // Example with s = 0.01 and P(0,0), Q(30,40): d = 50 paper mm, 5000 real mm, angle 53.13°. The
    // rounded 5000 joins the total.
    FuncTLen += RoundDigits(d / s, 8, kRoundHalfUp);
    AppendBlock(Heading(JW, QStringLiteral("距離計測（２点）")) + kCrLf +
                QStringLiteral("　距離:") + F8(d) + QStringLiteral("　Ｘ距離:") + F8(dx) +
                QStringLiteral("　Ｙ距離:") + F8(dy) + QStringLiteral(" [図寸mm]") + kCrLf +
                QStringLiteral("　距離:") + F8(d / s) + QStringLiteral("　Ｘ距離:") + F8(dx / s) +
                QStringLiteral("　Ｙ距離:") + F8(dy / s) + QStringLiteral(" [mm]") + kCrLf +
                QStringLiteral("　角度:") + F8(a) + QStringLiteral(" [°]　　合計距離:") +
                G(FuncTLen) + QStringLiteral(" [mm]"));
}

void TJwMeasure::ArcLengthResult(const TJwData& JW, const QString& title, double sweep, double r) {
    const double s = Reduction(JW, CurrentGroup(JW));
    // The sweep is in radians. A quarter turn on r = 10 gives 15.70796327 paper mm, or 1570.796…
    // mm at s = 0.01. The result replaces FuncMess rather than appending.
    const double L = sweep * r;
    FuncMess = Heading(JW, title) + kCrLf + QStringLiteral("　距離（円弧長）:") + F8(L) +
               QStringLiteral(" [図寸mm]") + kCrLf + QStringLiteral("　距離（円弧長）:") +
               F8(L / s) + QStringLiteral(" [mm]") + kCrLf + QStringLiteral("　円弧角度:") +
               F8(Deg(sweep)) + QStringLiteral(" [°]");
}

void TJwMeasure::MyFuncSub03(const TJwData& JW) {
    // This guards an index that no longer names a circular arc entry, in which case the memo text
    // stays as MyFunc left it.
    if (FuncEntN < 0 || FuncEntN >= JW.EntNoN) return;
    const TEntJwNo& n = JW.EntNo[FuncEntN];
    if (n.EntType != JwEntKind::Enko) return;
    const TEntJwwEnko& e = JW.EntEnko[n.EntNo];
    if (!IsCircular(e.dHenpeiRitsu)) return;
    // The picked points are seen from the arc's centre and need not lie on the arc. The sweep runs
    // counter-clockwise from the first to the second, so 90° then 0° gives 270°.
    const double a = VectorAngle(FuncPos[0].X - e.start_x, FuncPos[0].Y - e.start_y);
    const double b = VectorAngle(FuncPos[1].X - e.start_x, FuncPos[1].Y - e.start_y);
    ArcLengthResult(JW, QStringLiteral("距離計測（２点円弧長）"), SweepBetween(a, b), e.dHankei);
}

void TJwMeasure::MyFuncSub04(const TJwData& JW) {
    const TDPoint S = FuncPos[0], E = FuncPos[1], M = FuncPos[2];
    const QString title = QStringLiteral("距離計測（３点円弧長）");
    double cx, cy, r, a1, a2;
    bool startIsFirst;
    // A nonzero result means a circle was found. The arc's angles a1 and a2 come back from it, and
    // the sweep between them is taken counter-clockwise.
    if (CircleFrom3Points(S.X, S.Y, M.X, M.Y, E.X, E.Y, cx, cy, r, a1, a2, startIsFirst) != 0) {
        ArcLengthResult(JW, title, SweepBetween(a1, a2), r);
        return;
    }
    // No circle through the points: the straight distance.
    const double s = Reduction(JW, CurrentGroup(JW));
    // Without a circle, only the start and end count; the through point is ignored.
    const double d = PointDistance(S.X, S.Y, E.X, E.Y);
    FuncMess = Heading(JW, title) + kCrLf + QStringLiteral("　距離:") + F8(d) +
               QStringLiteral(" [図寸mm]") + kCrLf + QStringLiteral("　距離:") + F8(d / s) +
               QStringLiteral(" [mm]");
}

void TJwMeasure::MyFuncSub05(const TJwData& JW) {
    const TDPoint P1 = FuncPos[0], P2 = FuncPos[1], P3 = FuncPos[2];
    const double s = Reduction(JW, CurrentGroup(JW));
    const double d12 = PointDistance(P1.X, P1.Y, P2.X, P2.Y);
    const double d23 = PointDistance(P2.X, P2.Y, P3.X, P3.Y);
    const double d31 = PointDistance(P3.X, P3.Y, P1.X, P1.Y);
    // Dividing every coordinate by s gives real mm², scaling the paper area by 1/s². For example,
    // a right triangle with legs 3 and 4 (6 paper mm²) gives 60000 mm² at s = 0.01.
    const double A = RoundDigits(
        TriangleArea(P1.X / s, P1.Y / s, P2.X / s, P2.Y / s, P3.X / s, P3.Y / s), 8, kRoundHalfUp);
    FuncTLen += A;
    const auto sides = [&](double k) {
        return QStringLiteral("　距離　１～２:") + F8(d12 / k) + QStringLiteral("　２～３:") +
               F8(d23 / k) + QStringLiteral("　３～１:") + F8(d31 / k);
    };
    AppendBlock(Heading(JW, QStringLiteral("面積計測（三角形）")) + kCrLf + sides(1) +
                QStringLiteral(" [図寸mm]") + kCrLf + sides(s) + QStringLiteral(" [mm]") + kCrLf +
                QStringLiteral("　面積:") + F8(A) + QStringLiteral(" [mm2]　　合計面積:") +
                G(FuncTLen) + QStringLiteral(" [mm2]"));
}

} // namespace qelt
