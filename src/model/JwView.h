#pragma once
// What the drawing view does around the model, without a window: fitting the paper into a
// canvas of a given size and drawing one frame (background, paper frame, the drawing). The
// window's view and the converter both draw through DrawFrame, so they show the same picture.
//
// A frame is drawn from read-only inputs — the model with its opened drawing's facts, the
// attribute tables with the layer states to draw with, and a viewport — and hands back what it
// learned, so that it can run off the GUI thread on a snapshot while the user goes on.

#include "model/JwData.h"
#include "render/JwState.h"
#include "render/JwViewport.h"
#include "render/PrintOptions.h"

#include <QImage>

#include <atomic>
#include <vector>

namespace qelt {

class Canvas;
class ImageCache;

// The viewport for a canvas of widthPx × heightPx in which the paper fills the canvas with a
// 5 % margin on its tighter side, centred on the paper's centre.
void dispZoomPap(const JwState& doc, JwViewport& view, double widthPx, double heightPx);

// The paper frame's box in drawing coordinates.
void PaperBox(const JwState& state, double& x1, double& y1, double& x2, double& y2);

// What a frame learned: the viewport and rotation it was drawn for, and the size class of every
// draw-order entry in it, which picking reads (the entities of the picture on screen are the
// ones that can be picked).
struct JwFrame {
    JwViewport view;
    double DrawAng = 0; // degrees, the view turned about the paper's centre
    std::vector<int8_t> edf;
    bool complete = false; // false when the frame was cancelled before its end
};

// One full frame on the canvas: cleared to the background colour of att, the view turned by
// drawAngDeg about the paper's centre, the paper frame as a blue dashed box, then every entity
// visible under att. images keeps decoded pictures across frames (it may be shared between
// frames drawn at the same time); cancel, when set, stops the frame within a few thousand
// entities. With print.print the frame is drawn as printed (see PrintOptions): on white paper,
// without the paper frame, auxiliary entities or temporary points, whatever att shows.
// fullWalk asks every entity of the model, not only those the spatial index names (the same
// picture, for comparisons). rows: the frame is one band of a frame drawn in parallel, on a
// canvas clipped to those rows of the view; only what can reach them is visited.
JwFrame DrawFrame(const TJwData& JW, const TgraAttribute& att, const JwViewport& view,
                  Canvas& canvas, ImageCache* images = nullptr, double drawAngDeg = 0,
                  const std::atomic<bool>* cancel = nullptr, const PrintOptions& print = {},
                  bool fullWalk = false, const JwRows* rows = nullptr);

// The bands a raster frame of JW is best split into: one per core, at most a few; one for a
// drawing of a few thousand entities, whose frame takes less than a band's thread costs.
int FrameBands(const TJwData& JW);

// DrawFrame onto an image, in `bands` bands of rows drawn at the same time on their own
// threads and joined: the same picture and edf as one canvas over the whole image (the device
// decides everything with the whole view; each band visits only what can reach its rows). One
// band, or an image too small to split, is drawn on the calling thread.
JwFrame DrawFrameBands(const TJwData& JW, const TgraAttribute& att, const JwViewport& view,
                       QImage& image, int bands, ImageCache* images = nullptr,
                       double drawAngDeg = 0, const std::atomic<bool>* cancel = nullptr);

} // namespace qelt
