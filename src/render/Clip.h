#pragma once
// Segment clipping against an axis-parallel window (xmin, ymin, xmax, ymax), in drawing
// coordinates. A point on a window edge (within 1e-10) counts as outside, so a segment ending
// exactly on the edge is clipped there.

#include <cmath>

namespace qelt {

struct ClipWindow {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// Outcode bits: 1 left of xmin, 2 right of xmax, 4 below ymin, 8 above ymax; all four for a
// coordinate that is not a number. Inline: every drawn or culled segment asks it twice.
inline int SegmentOutcode(double x, double y, const ClipWindow& w) {
    constexpr double kEps = 1e-10;
    if (std::isnan(x) || std::isnan(y)) return 15;
    int code = 0;
    if (x - w.xmin < kEps) code |= 1;
    if (x - w.xmax > -kEps) code |= 2;
    if (y - w.ymin < kEps) code |= 4;
    if (y - w.ymax > -kEps) code |= 8;
    return code;
}

// 0 both ends inside (unchanged), 1 clipped (the ends moved onto the window edges), 2 invisible.
// One pass only: a segment passing outside a corner can come back as 1 with both ends on edge
// lines outside the window; the canvas then draws nothing visible for it. A segment with a
// coordinate that is not a finite number is invisible.
int ClipSegment(double& x1, double& y1, double& x2, double& y2, const ClipWindow& w);
int ClipSegmentCopy(double x1, double y1, double x2, double y2, const ClipWindow& w);

// 2 when the point lies outside (or on the edge of) the window, else 0.
int PointOutside(double x, double y, const ClipWindow& w);

} // namespace qelt
