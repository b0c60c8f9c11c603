#pragma once
// Pictures of an open drawing as the viewer shows it after opening: background, paper frame and
// the drawing, fitted to the paper.
//
// - PNG: the paper with a 5 % margin fitted into the image; the size is given in pixels (by
//   default 2000 wide, the height following the paper's aspect).
// - SVG: the same view at the paper's real size, one paper millimetre drawn as one millimetre.
// - PDF: the drawing as Jw_cad prints it, in vector strokes and real text at the paper's real
//   size: black (or in the print colours with `color`), without auxiliary entities, temporary
//   points or the paper frame, dashes fitted to each line, placed by the file's print origin
//   and scale. A drawing (JWW, JWC) fills a page exactly the size of its paper, so an A3
//   drawing prints 1:1 on A3; a figure (JWS, JWK), whose paper is its extent, gets the 5 %
//   margin around it.

#include "model/JwDocument.h"

#include "render/JwViewport.h"

#include <QIODevice>
#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <optional>

namespace qelt {
class ImageCache;
}

namespace qelt::cli {

// Dxf is no picture but the drawing's geometry for CAD programs (cli/DxfWriter.h).
enum class Format { Png, Svg, Pdf, Dxf };

// "png", "svg", "pdf", "dxf" (any case) → the format.
std::optional<Format> FormatNamed(const QString& name);
QString FormatExtension(Format f); // ".png" …

// Pixel size of a PNG; 0 = follow the paper's aspect from the other one (both 0: default width).
struct PngSize {
    int width = 0;
    int height = 0;
    // When not 0: width and height are ignored and the picture fits within box × box.
    int box = 0;
};

inline constexpr int kDefaultPngWidth = 2000;
inline constexpr int kMaxPngSide = 20000;

// Writes the picture of `doc` (after a successful OpenFile) to `out`, which is open for
// writing. Empty on success, else what went wrong. color: a PDF in the print colours. Pictures
// in the drawing are decoded into images when given (which then names those that could not be
// shown), else into a cache of the call's own.
QString WritePicture(const JwDocument& doc, Format format, QIODevice& out, const PngSize& size,
                     const QString& title, bool color = false, ImageCache* images = nullptr);

// The page a print of doc asks for, in millimetres: a drawing's paper, a figure's extent with the
// margin.
QSizeF PrintPageMm(const JwDocument& doc);

// Draws doc as printed (as the PDF above) on a page device whose painter spans px pixels, at
// pxPerMm pixels per paper millimetre (less than the device's own to fit a smaller page), the
// paper centred. Printing from the window and the PDF share it.
void PaintPrintPage(const JwDocument& doc, QPaintDevice& device, QSize px, double pxPerMm,
                    bool color, ImageCache* images = nullptr);

// The viewport of a page that shows the paper at pxPerMm on px pixels, as Jw_cad prints it.
JwViewport PaperViewport(const JwState& s, double pxPerMm, QSize px);

// A picture of what view shows (the window's current view, turned by drawAngDeg, with the
// layer states of att): PNG and SVG at the view's pixel size and scale, PDF as printed on a
// page of the view's size in paper millimetres.
QString WriteViewPicture(const JwDocument& doc, const TgraAttribute& att, const JwViewport& view,
                         double drawAngDeg, Format format, QIODevice& out, const QString& title,
                         bool color = false);

} // namespace qelt::cli
