#pragma once
// The floor of a redraw: what the drawing code put on a recording canvas, drawn again by a bare
// QPainter loop — the same lines, paths, polygons, characters and image regions with the same
// pens, fonts and transforms, with nothing between the list and QPainter.

#include "render/RecordingCanvas.h"

#include <QImage>
#include <map>
#include <utility>
#include <vector>

namespace qelt::bench {

class BareReplay {
public:
    explicit BareReplay(std::vector<RecordedOp> ops);

    void draw(QImage& image) const;

    size_t lines() const { return lines_; }
    size_t texts() const { return texts_; } // characters: texts are drawn one at a time
    size_t others() const { return others_; }

private:
    std::vector<RecordedOp> ops_;
    // A stand-in of each recorded image size: the floor does not decode pictures.
    std::map<std::pair<int, int>, QImage> images_;
    size_t lines_ = 0, texts_ = 0, others_ = 0;
};

} // namespace qelt::bench
