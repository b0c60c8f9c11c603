#pragma once
// The arithmetic of the view's gestures, without a window: where a screen point lies on the
// drawing, and how each gesture changes the viewport or the view's rotation. Screen points are
// the view's logical pixels (y down); the viewport keeps ViewMaxX = ViewMinX + width / scale and
// ViewMinY = ViewMaxY − height / scale.

#include "render/JwState.h"
#include "render/JwViewport.h"
#include "util/Geometry.h"

#include <optional>

namespace qelt {

class TJwData;

// The turn of the view: DrawAng degrees about the paper's centre.
struct JwTurn {
    double DrawAng = 0;
    double AxisOx = 0, AxisOy = 0;
};

// The point of the turned drawing under a screen point (the picture's own coordinates).
TDPoint ScreenToView(const JwViewport& v, double sx, double sy);
// The true drawing point under a screen point: the turn undone.
TDPoint ScreenToDrawing(const JwViewport& v, const JwTurn& turn, double sx, double sy);

// The view's size in whole pixels.
void SetViewSize(JwViewport& v, double widthPx, double heightPx);

// Each keeps the viewport's size in pixels.
void dispMove(JwViewport& v, double x1, double y1);                           // centre on (x1, y1)
void dispZoom(JwViewport& v, double x1, double y1, double x2, double y2);     // fit the box
void dispZoomDown(JwViewport& v, double x1, double y1, double x2, double y2); // half scale
// Fit the drawing's extents with a 10 % margin, times bai, moved by (px, py) pixels.
void dispBai(JwViewport& v, const JwState& s, double px, double py, double bai);
// Zoom by r keeping the drawing point under screen point (mx, my) in place.
void dispMouseWheel(JwViewport& v, double mx, double my, double r);
// Shift the viewport by (dx, dy) in drawing units.
void PanBy(JwViewport& v, double dx, double dy);
// A new size in pixels with the top-left corner kept on screen, the scale unchanged.
void KeepTopLeft(JwViewport& v, double widthPx, double heightPx);

// Press and release within this many pixels in both directions make a click.
inline constexpr double kClickPixels = 3;
// A zoom or rotate drag shorter than this in either direction counts as none.
inline constexpr double kGesturePixels = 10;

bool IsClick(const TDPoint& press, const TDPoint& release, double scale);

// What a right drag (or a primary drag in zoom mode) from press to release asks for.
enum class ZoomGesture { Recentre, ZoomBox, ZoomOut, FitExtents, FitPaper };
ZoomGesture ZoomGestureOf(const TDPoint& press, const TDPoint& release, double scale);

// The rotation that makes draw-order entry id run horizontally: a line or a text's base line;
// none for other kinds.
std::optional<double> PickedDrawAng(const TJwData& JW, int id);
// The rotation after a drag from press to release about the turn's axis (view points); 0 for a
// drag within kGesturePixels.
double DraggedDrawAng(const JwTurn& turn, const TDPoint& press, const TDPoint& release,
                      double scale);

} // namespace qelt
