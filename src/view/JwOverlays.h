#pragma once
// What the view draws over the picture of the drawing: the measurement prompt along the top
// edge, a red cross at each picked point, the one highlighted element, and the mapping that
// shows a picture drawn for one viewport at the place it takes in another (the preview while a
// new picture is being drawn, the moved picture of a pan drag).

#include "model/JwDocument.h"
#include "view/JwNavigation.h"

#include <QImage>
#include <QTransform>

namespace qelt {

class Canvas;
class TJwMeasure;

inline constexpr uint32_t kOverlayRed = 0xFFFF0000;
inline constexpr double kPromptPixels = 14;
inline constexpr double kCrossPixels = 10; // half the cross's size

// From the logical pixels of a picture drawn for (from, fromTurn) to the logical pixels of the
// screen showing (to, toTurn). Both turns share the paper's centre as axis.
QTransform PictureToScreen(const JwViewport& from, const JwTurn& fromTurn, const JwViewport& to,
                           const JwTurn& toTurn);

// The prompt FuncComm along the top edge (red, "MS Gothic", 14 pixels high) and the crosses of
// the first FuncPosN picked points, for the view (v, turn). The prompt is not turned with the
// view: it belongs to the window, not to the drawing.
void DrawMeasureMarks(Canvas& canvas, const JwState& s, const TgraAttribute& att,
                      const JwViewport& v, const JwTurn& turn, const TJwMeasure& m);

// Element id alone in red over the view (v, turn). One element draws quickly, so it is drawn at
// every paint rather than kept as another picture of the whole view.
void DrawHighlight(Canvas& canvas, const TJwData& JW, const TgraAttribute& att, const JwViewport& v,
                   const JwTurn& turn, int id);

} // namespace qelt
