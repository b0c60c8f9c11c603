#pragma once
// Text entities on the drawing device. Every character sits in its own cell of the entity's
// height h and width w (w/2 for a half-width character), followed by a gap of sp (sp/2), and its
// glyph is stretched so that a full-width glyph fills the cell whatever the font's proportions.
// Each character is placed under a glyph matrix that stretches, mirrors and turns it about
// its cell's corner; consecutive cells with the same matrix go to the canvas as one run.
//
//   GLAText3  one text entity: size checks, direction, text variables, spacing marks, "^" codes
//   GLAText2  one run of characters in one font and style along a direction; vertical writing
//   GLAText1  one character cell
//
// Results are the device's codes: -2 nothing to draw, -1 outside the window or too large
// (over 3000 pixels), 0 drawn as a dot, 1 … 3 by the size on screen (TGraph::SizeCode).
// Lengths are paper millimetres, angles radians counter-clockwise. A font name may begin with
// "@" (up to four) for vertical writing; fonts are resolved to installed families by
// FontResolver. Control codes may leave the canvas stroke and fill colours changed; the next
// pen sets them again.

#include "render/Canvas.h"
#include "render/Fonts.h"
#include "util/TextUtils.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace qelt {

class TGraph;
struct JwState;
struct PreparedText;

// Where a text entity from (x1, y1) towards (x2, y2) is written from: its start point and the
// angle of its base line, with width w and spacing sp. A negative width writes the text from
// the other end: from (x2, y2), turned by half a turn, with width and spacing made positive.
struct TextBase {
    double x, y, ang, w, sp;
};
TextBase TextBaseOf(double x1, double y1, double x2, double y2, double w, double sp);

// An axis-parallel box in drawing coordinates.
struct TextBounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The box of every character cell that GLAText3 would draw for a text entity with these
// arguments (text variables, spacing marks and "^" codes resolved against st, the scale
// variables with the group scale JwGLayScale): each cell h high
// and w (w/2) wide, turned with the base line and, in vertical writing, with its glyph. Blank
// cells take room but add nothing. None when the text draws nothing at any size. With `within`,
// a text whose cells cannot reach outside that box is not laid out: the answer is `within`.
std::optional<TextBounds> TextCellBounds(double x1, double y1, double x2, double y2, double h,
                                         double w, double sp, int Ftyp, const QString& f,
                                         const QString& s, const JwState& st,
                                         double JwGLayScale = 1.0,
                                         const TextBounds* within = nullptr);

class TGraphText {
public:
    explicit TGraphText(TGraph& g, const FontResolver& fonts = FontResolver::System());

    // One character s (a surrogate pair counts as one) anchored at (x, y) by Fm: 0 bottom
    // left, 1 bottom centre, 2 bottom right, 3 … 5 middle, 6 … 8 top (left, centre, right); any
    // other code bottom left. A negative h mirrors it top to bottom. Draws in the canvas's
    // current family and style.
    int GLAText1(double x, double y, double h, double w, double a, int Fm, const QString& s);
    // The run s with the bottom-left corner of its first cell at (xx, yy), in direction ang,
    // font f, style Ftyp (kFont… bits).
    int GLAText2(double xx, double yy, double ang, double h, double w, double sp, int Ftyp,
                 const QString& f, const QString& s);
    // A text entity on the base line from (x1, y1) towards (x2, y2); a negative w runs it from
    // the other end. JwGLayScale is the scale of the text's layer group, for its variables.
    int GLAText3(double x1, double y1, double x2, double y2, double h, double w, double sp,
                 int Ftyp, const QString& f, const QString& s, double JwGLayScale = 1.0);

private:
    // The checks on a whole run or text: a code of 0 or below is final (the dot is drawn).
    int checkSize(double x, double y, double h, double w, double sp, const QString& s);
    int run(double xx, double yy, double ang, double h, double w, double sp, int Ftyp,
            const QString& f, const QString& s);
    // Where a cell's glyph goes: its box and glyph matrix (Canvas::fillTextRun), or the screen
    // point (sx, sy) of its dot.
    struct GlyphPlace {
        QRectF box;
        Affine glyph;
        double sx = 0, sy = 0;
    };
    // Places a cell at angle a given by its cosine ca and sine sa, drawing nothing: a code of
    // 0 asks for a dot at (sx, sy), above 0 for the glyph. fontReady when the run has set the
    // canvas font to the cell's size.
    int cell(double x, double y, double h, double w, double ca, double sa, int Fm, QStringView s,
             bool fontReady, GlyphPlace& place);
    int drawWithCodes(double x1, double y1, double ang, double h, int Ftyp, const QString& f0,
                      uint32_t C0, const PreparedText& p, int code);
    const QString& family(QStringView requested);

    TGraph& g_;
    const FontResolver& fonts_;
    static constexpr qsizetype kMaxFamilies = 64;
    QHash<QString, QString> families_;              // resolved font names, bounded
    QString lastRequested_, lastFamily_;            // most texts of a drawing share one font
    std::vector<TextCell> runCells_;                // the cells of a run, reused
    AnsiWidthCache widths_;                         // of the texts checked for size
    double axisAn_ = 0, axisCos_ = 1, axisSin_ = 0; // of the view rotation
};

} // namespace qelt
