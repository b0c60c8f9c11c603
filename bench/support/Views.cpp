/*
 * Sets up a drawing's viewport and redraws it onto an image in one of three ways: a full QPainter
 * redraw, a banded threaded redraw, or a recorded list of drawing operations. SetView must run
 * first, since every redraw reads the viewport it leaves in the drawing.
 */
#include "support/Views.h"

#include "model/JwView.h"
#include "render/QPainterCanvas.h"

namespace qelt::bench {

void SetView(OpenedDrawing& d, double zoom) {
    const JwState& s = d.doc->State();
    JwViewport& v = d.view;
    dispZoomPap(s, v, kViewWidth, kViewHeight);
    // The zoom is applied after the fit and the extents are recomputed about the paper's centre:
    // at zoom 2 and a fitted scale of 1 px/unit, halfW is 1920 × 0.5 / 2 = 480 units.
    v.ViewScale *= zoom;
    const double halfW = kViewWidth * 0.5 / v.ViewScale, halfH = kViewHeight * 0.5 / v.ViewScale;
    v.ViewMinX = s.JwPaperCx - halfW;
    v.ViewMaxX = s.JwPaperCx + halfW;
    v.ViewMinY = s.JwPaperCy - halfH;
    v.ViewMaxY = s.JwPaperCy + halfH;
}

void Redraw(OpenedDrawing& d, QImage& image, bool fullWalk) {
    QPainterCanvas canvas(&image);
    DrawFrame(d.doc->JW, d.doc->State().JwAtt, d.view, canvas, &d.images, 0, nullptr, {}, fullWalk);
    // Ends the painter while the image is still in scope, so the image holds the whole frame once
    // Redraw returns.
    canvas.end();
}

void RedrawBands(OpenedDrawing& d, QImage& image, int bands) {
    DrawFrameBands(d.doc->JW, d.doc->State().JwAtt, d.view, image, bands, &d.images);
}

std::vector<RecordedOp> RecordRedraw(OpenedDrawing& d) {
    RecordingCanvas canvas;
    DrawFrame(d.doc->JW, d.doc->State().JwAtt, d.view, canvas, &d.images);
    return canvas.ops();
}

QImage ViewImage() {
    return QImage(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
}

} // namespace qelt::bench
