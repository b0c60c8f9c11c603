#pragma once
// What the drawing view does around the model, without a window: fitting the paper into a
// canvas of a given size and the full redraw (background, paper frame, the drawing). The
// window's view and the converter both draw through here, so they show the same picture.

#include "model/JwData.h"
#include "render/JwState.h"

namespace qelt {

class TGraph;
class TGraphText;

// Sets the viewport for a canvas of widthPx × heightPx so that the paper fills it with a 5 %
// margin on its tighter side, centred on the paper's centre.
void dispZoomPap(JwState& state, double widthPx, double heightPx);

// The paper frame's box in drawing coordinates.
void PaperBox(const JwState& state, double& x1, double& y1, double& x2, double& y2);

// A full redraw on g's canvas: cleared to the background colour, the view turned by drawAngDeg
// about the paper's centre, the paper frame as a blue dashed box, then every visible entity.
void DrawView(TJwData& JW, TGraph& g, TGraphText& t, double drawAngDeg = 0);

} // namespace qelt
