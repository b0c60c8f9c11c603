#pragma once
// The measurement functions of the drawing view, without a window: a small state machine fed
// with the clicks of the view's function mode. It picks elements or snapped points on the model,
// keeps the picked points, the prompt and the result texts, and tells the view what to draw.
//
// The view owns one TJwMeasure. It draws FuncComm along the top of the view and a cross at each
// of the first FuncPosN points of FuncPos; the window's measurement tab moves FuncMess into its
// memo (TakeFuncMess) when the user changes tabs.

#include "model/JwPick.h"
#include "util/Geometry.h"

#include <QString>
#include <array>
#include <cstdint>

namespace qelt {

class TJwData;

// What the view must do after a click.
struct JwFuncAction {
    bool redraw = false; // redraw the drawing (prompt and crosses included)
    int highlight = -1;  // then draw this draw-order entry highlighted; -1 none
};

class TJwMeasure {
public:
    // Pointer bits of the view: the left button, touch and pen make a primary press.
    static constexpr int kPrimaryPointer = 1 | 256 | 512;
    static constexpr int kRightButton = 2;

    // Current function and step (codes of the measurement list and their steps); 0 none.
    int32_t FuncNo = 0;
    QString FuncMess; // result text waiting for the memo; lines separated by CR LF
    QString FuncComm; // prompt along the top of the view
    std::array<TDPoint, 10> FuncPos{};
    int32_t FuncPosN = 0;  // picked points shown as crosses
    int32_t FuncEntN = -1; // the arc of a two-point arc length, -1 none
    double FuncTLen = 0;   // running total of a distance chain or of triangle areas

    // Everything back to no function (at every file opening).
    void Init();
    // Starts item `index` of the measurement list (kJwFuncTable): its first step and prompt.
    // The picked points stay until a step resets them. False for an index outside the list.
    bool StartFunction(int index);
    // FuncMess, emptied.
    QString TakeFuncMess();

    // One click at drawing point (MX, MY) with the pointer bits of the press; only a primary
    // press without the right button counts, and only while a function is chosen. f is the
    // frame on screen, which the searches judge by.
    JwFuncAction MyFunc(double MX, double MY, int btnState, const TJwData& JW,
                        const JwPickFrame& f);

    // Element information of entry i: replaces FuncMess unless i is not an entry. Returns the
    // entry to highlight (-1 none).
    int MyFuncSub01(const TJwData& JW, int i);
    void MyFuncSub02(const TJwData& JW); // distance FuncPos[0]–FuncPos[1], added to the chain
    void MyFuncSub03(const TJwData& JW); // arc length on arc FuncEntN
    void MyFuncSub04(const TJwData& JW); // arc length through three points
    void MyFuncSub05(const TJwData& JW); // triangle area, added to the total
    // Area of arc or solid entry i: replaces FuncMess when the shape has an area. Returns the
    // entry to highlight (-1 none).
    int MyFuncSub06(const TJwData& JW, int i);

private:
    // A crossing of two lines or arcs, else a characteristic point; never a free point.
    static bool PickPoint(const TJwData& JW, const JwPickFrame& f, double MX, double MY,
                          TDPoint& p);
    // The current layer group and its reduction factor s (real = paper / s).
    static int CurrentGroup(const TJwData& JW);
    static double Reduction(const TJwData& JW, int group);
    QString Heading(const TJwData& JW, const QString& title) const;
    void AppendBlock(const QString& block);
    // The arc-length lines for a sweep on radius r, under the heading of `title`.
    void ArcLengthResult(const TJwData& JW, const QString& title, double sweep, double r);
    JwFuncAction PointStep(const TJwData& JW, const JwPickFrame& f, double MX, double MY);
};

} // namespace qelt
