#pragma once
// How a frame is drawn for paper rather than for the screen. A print leaves out what only helps
// while drawing (auxiliary entities, temporary points, the paper frame), prints in black unless
// colour printing is chosen (solids keep their colour either way), fits each dashed line's
// pattern to the line, and sizes point discs and solid edges in printer dots.

namespace qelt {

struct PrintOptions {
    bool print = false; // draw as printed on paper
    bool color = false; // print colours from the colour table instead of black
};

// One dot of the printers drawings are laid out for: 1/300 inch, in millimetres.
inline constexpr double kPrintDotMm = 25.4 / 300;

} // namespace qelt
