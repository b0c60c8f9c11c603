// The pictures embedded in the sample drawings, painted pixel by pixel so that their bytes never
// change: an office logo and an aerial view of the site.

#include "samples/BundledSamples.h"
#include "samples/PngImage.h"

#include <algorithm>
#include <cstdint>

namespace qelt::samples {
namespace {

constexpr uint32_t Rgb(int r, int g, int b) {
    return uint32_t(std::clamp(r, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 |
           uint32_t(std::clamp(b, 0, 255));
}

bool InCircle(int x, int y, int cx, int cy, int r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool InBox(int x, int y, int x1, int y1, int x2, int y2) {
    return x >= x1 && x < x2 && y >= y1 && y < y2;
}

// A repeatable speckle from −spread to +spread for the texture of grass and asphalt.
int Speckle(int x, int y, int spread) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return int(h % uint32_t(2 * spread + 1)) - spread;
}

uint32_t Textured(int r, int g, int b, int x, int y, int spread) {
    const int d = Speckle(x, y, spread);
    return Rgb(r + d, g + d, b + d / 2);
}

} // namespace

QByteArray LogoPng() {
    return PngBytes(96, 64, [](int x, int y) {
        if (InCircle(x, y, 75, 15, 9)) return Rgb(245, 158, 11); // sun
        // Roof: the triangle from the apex (40, 8) down to y = 32, 26 pixels each side.
        if (y >= 8 && y < 32 && std::abs(x - 40) <= (y - 8) * 26 / 24) return Rgb(220, 38, 38);
        if (InBox(x, y, 36, 42, 44, 56)) return Rgb(31, 58, 95);    // door
        if (InBox(x, y, 24, 39, 33, 47)) return Rgb(147, 197, 253); // window
        if (InBox(x, y, 47, 39, 56, 47)) return Rgb(147, 197, 253); // window
        if (InBox(x, y, 20, 32, 60, 56)) return Rgb(255, 255, 255); // walls
        if (InBox(x, y, 6, 56, 90, 59)) return Rgb(34, 197, 94);    // ground
        return Rgb(31, 58, 95);
    });
}

QByteArray SitePhotoPng() {
    return PngBytes(160, 120, [](int x, int y) {
        if (y >= 96) { // the road along the south of the site, with its centre line
            if (y < 98) return Rgb(175, 175, 170);
            if (y >= 106 && y < 108 && (x / 10) % 2 == 0) return Rgb(235, 235, 225);
            return Textured(88, 88, 94, x, y, 6);
        }
        const int trees[][3] = {{30, 22, 8}, {46, 20, 7}, {132, 28, 9}, {142, 50, 8}, {12, 70, 7}};
        for (const auto& t : trees)
            if (InCircle(x, y, t[0], t[1], t[2]))
                return InCircle(x, y, t[0] - 2, t[1] - 2, t[2] / 2) ? Rgb(70, 130, 60)
                                                                    : Rgb(38, 88, 40);
        if (InBox(x, y, 46, 36, 100, 72)) { // the roof, its ridge running east to west
            if (y == 53 || y == 54) return Rgb(105, 40, 35);
            return y < 53 ? Rgb(165, 70, 58) : Rgb(140, 58, 48);
        }
        if (InBox(x, y, 104, 58, 122, 96)) return Textured(200, 200, 195, x, y, 4); // drive
        if (InBox(x, y, 22, 14, 126, 94)) return Textured(122, 172, 92, x, y, 10);  // lawn
        return Textured(96, 140, 70, x, y, 14);
    });
}

} // namespace qelt::samples
