#pragma once
// Picking and snapping work on what the user sees: an entity counts only as the frame on screen
// drew it (its size class there, the layer states and auxiliary switch it was drawn with), and
// the pick area is 20 pixels of that frame whatever the zoom.

#include "render/GraAttribute.h"

#include <cstdint>
#include <span>

namespace qelt {

// What picking needs of the frame on screen: each draw-order entry's size class as that frame
// drew it, the layer states and auxiliary switch it was drawn with, and its scale.
struct JwPickFrame {
    std::span<const int8_t> edf; // one per draw-order entry; an entry beyond it counts as not drawn
    const TgraAttribute* att = nullptr; // layer states and auxiliary display of the frame
    double ViewScale = 1;               // pixels per millimetre
};

// Kinds filter bits of the searches.
namespace JwPickKinds {
inline constexpr int Line = 0x01;
inline constexpr int Enko = 0x02;
inline constexpr int Ten = 0x04;
inline constexpr int Moji = 0x08 | 0x10; // either bit selects every text, image texts included
inline constexpr int Solid = 0x20;
inline constexpr int All = 0x3F;
} // namespace JwPickKinds

// The pick area's half size on screen.
inline constexpr double kPickPixels = 20;

} // namespace qelt
