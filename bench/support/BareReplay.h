#pragma once
// The floor of a redraw: what the drawing code put on a recording canvas, drawn again by a bare
// QPainter loop — the same lines, paths, polygons, characters and image regions with the same
// pens, fonts and transforms, with nothing between the list and QPainter. Characters are drawn
// the fastest way QPainter has: consecutive characters of one font, colour and glyph matrix are
// one glyph run per font used, their glyph indices and positions worked out before drawing
// (underlined and struck-out ones are drawn with drawText, which places those lines), and
// consecutive thin lines of one pen are one drawLines call.

#include "render/RecordingCanvas.h"

#include <QGlyphRun>
#include <QImage>
#include <QLineF>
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
    // Characters that become glyph runs and thin lines drawn together: the first op of a group
    // stands for the group, the others are skipped.
    struct Runs {
        QTransform painter;
        uint32_t fill;
        std::vector<QGlyphRun> runs; // one per font used
    };
    static constexpr int kOwnStep = -1, kInGroup = -2;

    void groupTexts();
    void groupLines();

    std::vector<RecordedOp> ops_;
    // Per op: kOwnStep, kInGroup, or the index of its group in runs_ (characters) or lineGroups_
    // (lines).
    std::vector<int> groupAt_;
    std::vector<Runs> runs_;
    std::vector<std::vector<QLineF>> lineGroups_;
    // A stand-in of each recorded image size: the floor does not decode pictures.
    std::map<std::pair<int, int>, QImage> images_;
    size_t lines_ = 0, texts_ = 0, others_ = 0;
};

} // namespace qelt::bench
