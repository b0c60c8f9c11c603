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

#include <QIODevice>
#include <QString>
#include <optional>

namespace qelt::cli {

enum class Format { Png, Svg, Pdf };

// "png", "svg", "pdf" (any case) → the format.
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
// writing. Empty on success, else what went wrong. color: a PDF in the print colours.
QString WritePicture(const JwDocument& doc, Format format, QIODevice& out, const PngSize& size,
                     const QString& title, bool color = false);

} // namespace qelt::cli
