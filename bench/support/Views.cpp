#include "support/Views.h"

#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/QPainterCanvas.h"

namespace qelt::bench {

void SetView(JwState& s, double zoom) {
    dispZoomPap(s, kViewWidth, kViewHeight);
    s.ViewScale *= zoom;
    const double halfW = kViewWidth * 0.5 / s.ViewScale, halfH = kViewHeight * 0.5 / s.ViewScale;
    s.ViewMinX = s.JwPaperCx - halfW;
    s.ViewMaxX = s.JwPaperCx + halfW;
    s.ViewMinY = s.JwPaperCy - halfH;
    s.ViewMaxY = s.JwPaperCy + halfH;
}

void Redraw(OpenedDrawing& d, QImage& image) {
    QPainterCanvas canvas(&image);
    TGraph g(canvas, *d.state, &d.images);
    TGraphText t(g);
    DrawView(d.doc->JW, g, t);
    canvas.end();
}

std::vector<RecordedOp> RecordRedraw(OpenedDrawing& d) {
    RecordingCanvas canvas;
    TGraph g(canvas, *d.state, &d.images);
    TGraphText t(g);
    DrawView(d.doc->JW, g, t);
    return canvas.ops();
}

QImage ViewImage() {
    return QImage(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
}

} // namespace qelt::bench
