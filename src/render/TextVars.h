#pragma once
// The string side of text entities, kept apart from drawing so that it can be tested and fuzzed
// without a canvas:
//  - preparation: trailing spacing marks ("･", a run of "・", "^" and a digit), the
//    justification digit ("$J3"), text variables (file name, dates with Japanese eras, scale,
//    memo) and the "%%" substitution list;
//  - the control-code walker, which turns a text containing "^" codes into runs to draw, each
//    with its offset from the text's start, size, style and font, and colour changes between
//    them.
// Lengths are paper millimetres like the entity's: w is the width of a full-width character
// (half-width ones take w/2), sp the gap after a full-width character (sp/2 after a half-width
// one).

#include <QString>
#include <QStringView>
#include <vector>

namespace qelt {

struct JwState;

// --- Preparation ---------------------------------------------------------------------------

// Trailing spacing marks: a final "･" or run of "・" is dropped and its width spread over the
// gaps; a final "^" and digit m drops both and shrinks w and sp by (b - m) / b, b being the ANSI
// byte length of the rest.
void ApplySpacingMarks(QString& s, double& w, double& sp);

// "$J", "_j" … followed by 1 to 6 characters: s becomes the two-character variable and the
// number (1 to 9, else 0) is returned; any other text is left alone and gives 0.
int TakeJustificationDigit(QString& s);

// The value of a text variable when the whole of s is one ("%F1", "$J", "%SS" …). JwGLayScale
// is the scale of the layer group of the text being drawn ("%SS", "%SP" …).
bool TextVariable(const QString& s, const JwState& st, double JwGLayScale, QString& value);

struct PreparedText {
    QString text;
    double w = 0;
    double sp = 0;
    bool controlCodes = false; // walk the "^" codes; otherwise draw plainly
};

// Every preparation step in order, as a text entity goes through them before drawing.
PreparedText PrepareText(const QString& s, double w, double sp, const JwState& st,
                         double JwGLayScale);

// --- Control codes -------------------------------------------------------------------------

struct CodePiece {
    enum class Kind : unsigned char {
        Run,   // draw text from the offset (along, up) with the size, style and font given
        Color, // stroke and fill become Jw_cad colour `color` (1 … 9), or the entity's for 0
    };
    Kind kind = Kind::Run;
    QString text;
    double along = 0; // from the text's start along its direction
    double up = 0;    // … and at right angles to it, to the left
    double h = 0, w = 0, sp = 0;
    int style = 0;       // kFont… bits
    bool gothic = false; // in "ＭＳ ゴシック" instead of the entity's font
    int color = 0;
};

// Walks a text with "^" codes (styles, colours, fonts, the eight character modes, "^*" …
// "^^"). Linear in the length of s; malformed sequences come back as plain text.
std::vector<CodePiece> WalkControlCodes(QStringView s, int Ftyp, double h, double w, double sp);

} // namespace qelt
