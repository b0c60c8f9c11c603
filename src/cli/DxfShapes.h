#pragma once
// Geometry the DXF export builds for what DXF has no entity for: zig-zag lines walked into
// vertices, point markers as lines, outlines and fills, arc solids as hatch boundaries, texts
// laid out character by character, and the placement of a cropped, turned picture. Everything
// is in the drawing's coordinates (paper millimetres), computed as the viewer draws it; the
// writer turns them into real millimetres as it writes them.

#include "util/Geometry.h"

#include <QString>
#include <vector>

namespace qelt::cli {

using Path = std::vector<TDPoint>;

// --- Zig-zag lines ----------------------------------------------------------------------------

// A zig-zag line type: its pattern (the sign of each element gives the side of its vertex) and
// amplitude.
struct ZigZag {
    std::vector<double> pattern;
    double amp = 0;
};

// The vertices of a zig-zag along the polyline `along` (a line, or the chords of an arc): the
// pattern runs on from one piece to the next and every piece ends on its own end point. Empty
// when the pattern cannot be walked (no length, not finite) or would give more than
// `maxVertices` vertices; the caller then keeps the plain line.
Path ZigZagVertices(const ZigZag& z, const Path& along, std::size_t maxVertices);

// The chords the viewer draws a (possibly flattened, tilted) arc with: n + 1 points.
Path EllipseChords(double cx, double cy, double r, double k, double tilt, double start,
                   double sweep, int n);

// --- Point markers ----------------------------------------------------------------------------

struct MarkerShape {
    enum class Kind { Line, Outline, Filled, Circle, FilledCircle, Arc };
    Kind kind = Kind::Line;
    Path points;    // Line: two ends; Outline, Filled: a closed polygon
    TDPoint centre; // Circle, FilledCircle, Arc
    double r = 0;   // …
    double a1 = 0;  // Arc: start and end angles in radians, counter-clockwise
    double a2 = 0;
};

// The shapes of marker code pc at (x, y), turned by a (radians) at scale ba; the filled dot of
// code -3 takes the pen colour's width times the scale as its radius. Code 0 (the ordinary dot)
// has no shapes: it is the POINT. Hollow shapes are outlines only: the viewer fills them with its
// background colour, which a DXF reader's background need not be.
std::vector<MarkerShape> MarkerShapes(double x, double y, int pc, double a, double ba,
                                      double colourWidth);

// --- Arc solids ---------------------------------------------------------------------------------

// The boundary of an arc solid (style sty > 100 with the eight values of the record) as the
// viewer fills it: one closed path, or two — outer and inner — for a whole ring, so that the
// ring stays hollow. `outlineOnly` is set for style 111, which draws its arc and fills nothing.
std::vector<Path> ArcSolidPaths(int sty, double cx, double cy, double r, double k, double tilt,
                                double start, double sweep, double extra, bool& outlineOnly);

// --- Texts ------------------------------------------------------------------------------------

// One character cell of a text: its centre, the direction of the glyph's base, whether it is
// mirrored top to bottom, and whether it is a half-width character (cell w/2 wide).
struct TextCell {
    QString ch;
    TDPoint centre;
    double angle = 0; // radians
    bool mirrored = false;
    bool half = false;
};

// The cells of a run starting with the bottom-left corner of its first cell at (x, y), running
// in direction ang: half-width characters take w/2 and the gap sp/2, others w and sp. In
// vertical writing full-width characters are turned upright except the brackets and dashes that
// keep the line's direction, the marks drawn along it mirrored, and the small marks that stand
// near the top of the cell. Blank cells are left out.
std::vector<TextCell> TextCells(double x, double y, double ang, double h, double w, double sp,
                                bool vertical, const QString& s);

// --- Images -----------------------------------------------------------------------------------

// Where a picture of pw × ph pixels lies: the lower-left corner of the whole image, the
// vectors of one pixel along its width and height, and the crop window in pixels (left,
// bottom, right, top; y upwards from the image's bottom edge).
struct ImagePlace {
    TDPoint origin;
    TDPoint u, v;
    double cropLeft = 0, cropBottom = 0, cropRight = 0, cropTop = 0;
    bool cropped = false;
};

// A whole image into the box from (x1, y1) with width w, its height following the image's
// aspect ratio (plain), or the crop window (drx, dry, drr) of it into the box (x1, y1, w, h)
// turned by dan degrees about its lower-left corner.
ImagePlace PlainImagePlace(double x1, double y1, double w, double h, double pw, double ph);
ImagePlace CroppedImagePlace(double x1, double y1, double w, double h, double drx, double dry,
                             double drr, double dan, double pw, double ph);

} // namespace qelt::cli
