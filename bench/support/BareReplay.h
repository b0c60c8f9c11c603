#pragma once
// The floor of a redraw: what the drawing code put on a recording canvas, drawn again by a bare
// QPainter loop — the same lines, paths, polygons, characters and image regions with the same
// pens, fonts and transforms, with nothing between the list and QPainter. Characters are drawn
// the fastest way QPainter has: consecutive characters of one font, colour and glyph matrix are
// one glyph run per font used, their glyph indices and positions worked out before drawing
// (underlined and struck-out ones are drawn with drawText, which places those lines).

#include "render/RecordingCanvas.h"

#include <QGlyphRun>
#include <QImage>
#include <QTransform>
#include <map>
#include <utility>
#include <vector>

namespace qelt::bench {

class BareReplay {
public:
    explicit BareReplay(std::vector<RecordedOp> ops);

    void draw(QImage& image) const;

    size_t lines() const { return lines_; }
    size_t texts() const { return texts_; } // characters
    size_t others() const { return others_; }

private:
    // Characters that become glyph runs: the first of a group of consecutive characters
    // stands for the group's runs, the others are skipped.
    struct Runs {
        QTransform painter;
        uint32_t fill;
        std::vector<QGlyphRun> runs; // one per font used
    };
    static constexpr int kOwnStep = -1, kInGroup = -2;

    void groupTexts();

    std::vector<RecordedOp> ops_;
    std::vector<int> runsAt_; // per op: index in runs_, or kOwnStep, or kInGroup
    std::vector<Runs> runs_;
    // A stand-in of each recorded image size: the floor does not decode pictures.
    std::map<std::pair<int, int>, QImage> images_;
    size_t lines_ = 0, texts_ = 0, others_ = 0;
};

} // namespace qelt::bench
