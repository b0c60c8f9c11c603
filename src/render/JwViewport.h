#pragma once
// The viewport of one frame: which rectangle of the drawing is shown, at how many pixels per
// millimetre, on a canvas of how many pixels. The view keeps one and edits it on every gesture;
// a frame is drawn from a copy, so a render job never sees it change under it.

#include <algorithm>
#include <cmath>

namespace qelt {

// The largest canvas side in pixels that a viewport describes. Pixel sizes are worked out in
// doubles and only then bounded and made whole, so a figure of hundreds of kilometres at print
// resolution gives a large canvas, not an overflowed one.
inline constexpr double kMaxViewPx = 1 << 24;

// A pixel count from a size in pixels: rounded up, at least 1, at most kMaxViewPx; a size that
// is no number gives 1.
inline int ViewPixels(double px) {
    if (!(px > 1)) return 1;
    return static_cast<int>(std::ceil(std::min(px, kMaxViewPx)));
}

struct JwViewport {
    double ViewMinX = 0, ViewMaxX = 0, ViewMinY = 0, ViewMaxY = 0;
    double ViewScale = 1.0; // pixels per millimetre
    int ViewWidthPx = 0, ViewHeightPx = 0;

    friend bool operator==(const JwViewport&, const JwViewport&) = default;
};

} // namespace qelt
