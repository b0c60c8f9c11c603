#include "render/Clip.h"

#include <cmath>

namespace qelt {

namespace {

constexpr double kEps = 1e-10;

bool allFinite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Moves one end, bit by bit in the order left, right, bottom, top, onto the edge lines;
// every new position is computed from the unclipped first end (x0, y0) and the direction.
void clipEnd(double& x, double& y, int code, double x0, double y0, double dx, double dy,
             const ClipWindow& w) {
    if ((code & 1) && std::fabs(dx) > kEps) {
        x = w.xmin;
        y = (w.xmin - x0) * dy / dx + y0;
        code = SegmentOutcode(x, y, w);
    }
    if ((code & 2) && std::fabs(dx) > kEps) {
        x = w.xmax;
        y = (w.xmax - x0) * dy / dx + y0;
        code = SegmentOutcode(x, y, w);
    }
    if ((code & 4) && std::fabs(dy) > kEps) {
        y = w.ymin;
        x = (w.ymin - y0) * dx / dy + x0;
        code = SegmentOutcode(x, y, w);
    }
    if ((code & 8) && std::fabs(dy) > kEps) {
        y = w.ymax;
        x = (w.ymax - y0) * dx / dy + x0;
    }
}

} // namespace

int ClipSegment(double& x1, double& y1, double& x2, double& y2, const ClipWindow& w) {
    const int c1 = SegmentOutcode(x1, y1, w);
    const int c2 = SegmentOutcode(x2, y2, w);
    if (c1 == 0 && c2 == 0) return 0; // finite, since infinities and NaN are outside
    if ((c1 & c2) != 0) return 2;
    if (!allFinite(x1, y1, x2, y2)) return 2; // no direction to clip along
    const double x0 = x1;
    const double y0 = y1;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
    clipEnd(nx1, ny1, c1, x0, y0, dx, dy, w);
    clipEnd(nx2, ny2, c2, x0, y0, dx, dy, w);
    // Coordinates near the limits of double can overflow in the products above.
    if (!allFinite(nx1, ny1, nx2, ny2)) return 2;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    if (std::fabs(x2 - x1) < kEps && std::fabs(y2 - y1) < kEps) return 2;
    return 1;
}

int ClipSegmentCopy(double x1, double y1, double x2, double y2, const ClipWindow& w) {
    return ClipSegment(x1, y1, x2, y2, w);
}

int PointOutside(double x, double y, const ClipWindow& w) {
    return SegmentOutcode(x, y, w) != 0 ? 2 : 0;
}

} // namespace qelt
