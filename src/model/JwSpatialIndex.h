#pragma once
// Which draw-order entries a frame has to visit. At a close zoom nearly every entity of a large
// drawing lies off screen, and walking it only to hear "outside" from the device costs more than
// drawing what shows. The index answers with the entries whose box meets the view window, plus
// those whose device result does not depend on where they lie, in draw order; every other entry
// would come back from the device as "outside" (-1) with nothing drawn and no device state
// changed, so a frame may leave it at -1 without asking.
//
// A static packed tree of two levels: the entries of ordinary size sorted by the cell of a
// 256 × 256 grid over the drawing that holds their box's centre (cells in Hilbert order, draw
// order within a cell, by two counting passes of a byte of the cell), cut into leaves of 16 ids
// with one box per leaf and one per 16 leaves; a query walks the group boxes, then the leaf boxes
// of the groups it meets. Chosen over a grid with per-cell lists because an entity is stored once
// (about 5 bytes an entity: its id plus a sixteenth of a leaf box) and the query walks two short
// arrays of boxes; the counting passes keep the build within a few tens of milliseconds for a
// million entities, where a comparison sort of the keys would not. Entities much larger than a grid
// cell (long lines, large circles, big texts) would swell their leaf's box and so are kept in a
// short list of their own, each with its box.
//
// What does not depend on the position:
//  - images: an image whose file is missing or unreadable, or that names none, reports so
//    wherever it lies (there are few);
//  - entities whose box is not a number, texts with nothing to draw and arc solids of an
//    unknown style: their result is "nothing to draw" (-2) wherever they lie; so is that of a
//    temporary point in a print;
//  - texts that come out too small on screen: the device draws them as a dot at their base point
//    without looking at the window, so they are visited whenever the scale makes them dots.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelt {

class TJwData;
class TGraph;

// The rows of the view, in canvas pixels from its top, that one band of a frame is drawn into.
struct JwRows {
    double top = 0, bottom = 0;
};

class JwSpatialIndex {
public:
    // An axis-parallel box in drawing coordinates, its floats rounded outwards.
    struct Box {
        float minX, minY, maxX, maxY;
    };

    // The index of every draw-order entry of JW as it stands (its attribute tables decide the
    // line types that make an arc dashed and the sizes of point markers).
    // Leaves hold leafSize ids (tests take 1, so that every box is checked on its own).
    // threads: in how many parts the build runs at once; 0 leaves it to the size of the list
    // and the cores.
    static JwSpatialIndex Build(const TJwData& JW, int leafSize = 16, int threads = 0);

    // Whether the index was built for a model with n entries (an empty model has none to build).
    bool Covers(int32_t n) const { return built_ && count_ == n; }
    // The entries a frame drawn by g (its viewport, view rotation and dot threshold) has to
    // visit, ascending. False when the view takes in the whole drawing: then every entry is
    // visited, and a plain walk does it faster.
    // With rows, the entries a band of those rows has to visit, whatever share of the drawing
    // the band takes in: each band of a frame drawn in parallel then visits its own part.
    bool Query(const TGraph& g, std::vector<int32_t>& ids, const JwRows* rows = nullptr) const;
    // The entries whose box meets the box (x1, y1) … (x2, y2) (by leaves: a few neighbours come
    // along), plus those that are always visited, ascending; the tiny texts are not included.
    // turned: the box is that of a turned view window (see QueryBox's comment in the source).
    void QueryBox(double x1, double y1, double x2, double y2, std::vector<int32_t>& ids,
                  bool turned = false) const;

    // Bytes held.
    size_t MemoryBytes() const;

private:
    bool built_ = false;
    size_t leaf_ = 16;
    int32_t count_ = 0;
    Box all_{};              // every box of the tree and the large list
    float treeDiagonal_ = 0; // the longest diagonal of a box in the tree
    // The widest pen of the drawing, mm: a line is stroked half of it beyond its box, which a
    // close zoom makes many pixels.
    float widestPen_ = 0;
    std::vector<int32_t> ids_; // entries of ordinary size, grouped in leaves
    std::vector<Box> leaves_;  // one per kLeaf ids
    std::vector<Box> groups_;  // one per kLeaf leaves
    std::vector<int32_t> largeIds_;
    std::vector<Box> largeBoxes_;
    std::vector<int32_t> always_; // visited whatever the view
    // Texts by the screen size below which they become dots: min(height, width of the whole
    // text) in mm, ascending.
    std::vector<float> tinyKeys_;
    std::vector<int32_t> tinyIds_;
};

} // namespace qelt
