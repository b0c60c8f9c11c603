#pragma once
// DXF export of an open drawing: ASCII DXF of release 2007 (AC1021), the oldest release whose
// strings are UTF-8 by definition, so Japanese layer names, block names and texts need no code
// page guessing by the reading program; anything that reads R2000 and later reads it.
//
// Layers are the drawing's group-layers that hold anything ("0-3 通り芯"), block definitions
// are BLOCKs and insertions INSERTs with their own scale, rotation and mirroring, nested as in
// the file. Coordinates are the drawing's real millimetres; what Jw_cad sizes on paper (text
// heights, dash lengths) is multiplied by the scale of the entity's layer group, so each group
// keeps its own scale. Dimensions are written as the pieces the model makes of them (line, text,
// extension lines, points); each piece carries the application data "QELT_DIM" with the
// dimension's position in the drawing's list, so the pieces of one dimension can be told.
#include "model/JwDocument.h"

#include <QByteArray>

namespace qelt::cli {

// The DXF of `doc` (after a successful OpenFile).
QByteArray DxfOf(const JwDocument& doc);

} // namespace qelt::cli
