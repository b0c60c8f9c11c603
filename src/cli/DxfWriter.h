#pragma once
// DXF export of an open drawing: ASCII DXF of release 2007 (AC1021), the oldest release whose
// strings are UTF-8 by definition, so Japanese layer names, block names and texts need no code
// page guessing by the reading program; anything that reads R2000 and later reads it.
//
// Layers are the drawing's group-layers that hold anything ("0-3 通り芯"), block definitions
// are BLOCKs and insertions INSERTs with their own scale, rotation and mirroring, nested as in
// the file. Coordinates, text sizes and dash lengths are real millimetres: the paper
// millimetres the viewer draws in times the drawing's scale (one factor for the whole DXF, see
// UnitScale in the writer), which the custom property "Jw_cad scale" names ("1:100").
// Dimensions are written as the pieces the model makes of them (line, text, extension lines,
// points); each piece carries the application data "QELT_DIM" with the dimension's position in
// the drawing's list, so the pieces of one dimension can be told.
//
// What DXF has no entity for is written as geometry, as the viewer draws it: zig-zag lines as
// polylines, point markers as lines, outlines and fills, texts with gaps, vertical writing or
// "^" codes one TEXT per character. Such an entity carries the application data "QELT_SOURCE"
// with the element it stands for ("line", "arc", "solid"; "image" for the text of an image that
// cannot be placed), or "part" when it is one more piece of the element before it.
#include "model/JwDocument.h"

#include <QByteArray>
#include <QIODevice>

namespace qelt::cli {

// The DXF of `doc` (after a successful OpenFile). With the path the DXF will be written to,
// embedded images are copied into the folder beside it named after it ("plan_images" for
// "plan.dxf") and referenced from there; without one they are referenced where the document
// unpacked them.
QByteArray DxfOf(const JwDocument& doc, const QString& dxfPath = {});

// Writes the DXF of `doc` to `out`, with images beside it when `out` is a file; the error, or
// empty.
QString WriteDxf(const JwDocument& doc, QIODevice& out);

} // namespace qelt::cli
