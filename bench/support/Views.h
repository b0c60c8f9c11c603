#pragma once
// Opening a drawing as the viewer does and redrawing it onto an image as the viewer's full
// redraw does, at the paper's fit or zoomed on the paper's centre.

#include "model/JwDocument.h"
#include "render/ImageCache.h"
#include "render/JwViewport.h"
#include "render/RecordingCanvas.h"

#include <QImage>
#include <memory>
#include <vector>

namespace qelt::bench {

inline constexpr int kViewWidth = 1920, kViewHeight = 1080;

// A drawing opened through JwDocument (no image folder: embedded images are not unpacked), with
// the viewport it is drawn at and an image cache.
struct OpenedDrawing {
    std::unique_ptr<JwDocument> doc = std::make_unique<JwDocument>();
    JwViewport view;
    ImageCache images;

    bool open(const QString& path) { return doc->OpenFile(path); }
    int32_t entities() const { return doc->JW.EntNoN; }
};

// The view of the paper fitted into the image, then zoom times closer about the paper's centre.
void SetView(OpenedDrawing& d, double zoom);

// A full redraw onto the image through the QPainter canvas; fullWalk asks every entity of the
// model instead of those the spatial index names for the view.
void Redraw(OpenedDrawing& d, QImage& image, bool fullWalk = false);
// The same frame in `bands` bands drawn on their own threads, as the view and the converter draw.
void RedrawBands(OpenedDrawing& d, QImage& image, int bands);

// What a full redraw puts on the canvas.
std::vector<RecordedOp> RecordRedraw(OpenedDrawing& d);

QImage ViewImage(); // kViewWidth × kViewHeight, as the view paints on

} // namespace qelt::bench
