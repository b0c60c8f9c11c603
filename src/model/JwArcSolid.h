#pragma once
// Arc solids: a solid whose nPenStyle is above 100 keeps an arc in its eight values — centre
// (start_x, start_y), radius end_x, flatness end_y, tilt DPoint2_x, start DPoint2_y, sweep
// DPoint3_x — and in DPoint3_y a code (style 101, 111) or the inner radius (rings). Internal to
// the model.

#include <cmath>

namespace qelt::arcsolid {

inline constexpr int kArc = 101;    // disc, sector, segment or tangent-closed arc by code
inline constexpr int kRing1 = 105;  // ring, inner ellipse of the same flatness
inline constexpr int kRing2 = 106;  // ring of even width
inline constexpr int kCircle = 111; // outline only

// Codes of style 101.
inline constexpr int kFull = 100;
inline constexpr int kSector = 0;
inline constexpr int kSegment = 5;

// The code kept in DPoint3_y: its integer part (-1 for values no code can be).
inline int Code(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(std::trunc(v)) : -1;
}

} // namespace qelt::arcsolid
