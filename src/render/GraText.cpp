#include "render/GraText.h"

#include "render/Canvas.h"
#include "render/Clip.h"
#include "render/Graph.h"
#include "render/JwState.h"
#include "render/TextVars.h"
#include "util/Geometry.h"
#include "util/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace qelt {

namespace {

constexpr double kTiny = 1e-10;
constexpr double kMaxTextPixels = 3000;
constexpr int kMaxVerticalMarks = 4;

// Vertical writing: full-width characters that keep the line's direction (A), that keep it
// mirrored top to bottom (B), and that stand upright but sit towards the top of the cell (C).
constexpr QStringView kSetA = u"【＜≪〈《（｛〔［「『｜―－‐＝＿￣』」］〕｝）》〉≫＞】";
constexpr QStringView kSetB = u"。、ー～≠≒";
constexpr QStringView kSetC = u"．，°′″’”´゛゜";

const QString& msGothic() {
    static const QString name = QStringLiteral("ＭＳ ゴシック");
    return name;
}

qsizetype charLength(QStringView s, qsizetype i) {
    return i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate() ? 2 : 1;
}

char32_t charAt(QStringView s, qsizetype i) {
    return charLength(s, i) == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i].unicode();
}

// Whether s has anything but blanks, ideographic spaces and control characters.
bool hasInk(QStringView s) {
    for (QChar c : s)
        if (c.unicode() > 0x20 && c.unicode() != 0x3000) return true;
    return false;
}

bool finite(double a, double b, double c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// A character cell is blank (and drawn as nothing) for these.
bool blankCell(QStringView ch) {
    return ch.isEmpty() || ch == u" " || ch == u"\u3000";
}

// The leading "@" marks of a font name that ask for vertical writing.
int verticalMarks(QStringView f) {
    int marks = 0;
    while (marks < kMaxVerticalMarks && marks < f.size() && f[marks] == u'@')
        ++marks;
    return marks;
}

// Where a run puts one character: its cell's centre, its height (negative = mirrored) and the
// direction of its glyph's base (cosine, sine).
struct CellPlace {
    double x, y, h, ca, sa;
    QStringView ch;
    bool half;
};

// Lays out the run s from the bottom-left corner of its first cell at (xx, yy) in direction
// ang: a half-width character takes w/2 and the gap sp/2, any other w and sp. In vertical
// writing (marks > 0) full-width characters are turned by 90° per mark, except those that keep
// the line's direction (set A), keep it mirrored (set B) or stand turned towards the top of the
// cell (set C). Drawing and measuring both go through here, so they agree.
template <typename Visit>
void forEachCell(double xx, double yy, double ang, double h, double w, double sp, int marks,
                 QStringView s, Visit&& visit) {
    const bool vertical = marks > 0;
    const double g = std::fmod(ang + marks * std::numbers::pi / 2, 2 * std::numbers::pi);
    const double H = std::fabs(h);
    const double c = std::cos(ang), sn = std::sin(ang);
    const double gc = std::cos(g), gs = std::sin(g);
    double px = xx, py = yy;
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype len = charLength(s, i);
        const QStringView ch = s.mid(i, len);
        const bool half = IsHalfWidthChar(charAt(s, i));
        const double cx = half ? std::fabs(w) / 4 : std::fabs(w) / 2;
        double cy = H / 2;
        double hc = h;
        bool upright = false; // turned by the vertical marks
        if (vertical && !half) {
            const bool single = len == 1;
            if (single && kSetB.contains(ch[0])) {
                hc = -h;
            } else if (single && kSetC.contains(ch[0])) {
                upright = true;
                cy = H / 2 * 1.8;
            } else {
                upright = !(single && kSetA.contains(ch[0]));
            }
        }
        visit(CellPlace{px + cx * c - cy * sn, py + cx * sn + cy * c, hc, upright ? gc : c,
                        upright ? gs : sn, ch, half});
        const double advance = half ? (w + sp) / 2 : w + sp;
        px += advance * c;
        py += advance * sn;
        i += len;
    }
}

// Widens b (empty while `any` is false) by the cells of a run that draw something.
void addRunCells(TextBounds& b, bool& any, double xx, double yy, double ang, double h, double w,
                 double sp, int marks, QStringView s) {
    if (!hasInk(s) || !finite(h, w, sp) || std::fabs(h) < kTiny || std::fabs(w) < kTiny) return;
    const double H = std::fabs(h);
    forEachCell(xx, yy, ang, h, w, sp, marks, s, [&](const CellPlace& p) {
        if (blankCell(p.ch)) return;
        const double cw = p.half ? std::fabs(w) / 2 : std::fabs(w);
        // From the centre half the cell along the glyph's base, and half across it.
        const double ax = cw / 2 * p.ca, ay = cw / 2 * p.sa;
        const double ux = -H / 2 * p.sa, uy = H / 2 * p.ca;
        for (const double i : {-1.0, 1.0}) {
            for (const double j : {-1.0, 1.0}) {
                const double x = p.x + i * ax + j * ux, y = p.y + i * ay + j * uy;
                if (!any) {
                    b = {x, y, x, y};
                    any = true;
                }
                b.minX = std::min(b.minX, x);
                b.minY = std::min(b.minY, y);
                b.maxX = std::max(b.maxX, x);
                b.maxY = std::max(b.maxY, y);
            }
        }
    });
}

// Whether every cell of a run of n characters starting at (x1, y1) lies inside box b: each lies
// within `reach` of the start, whatever the direction, the spacing (advances of at most
// |w| + |sp|) and the vertical turns of its glyph.
bool staysWithin(const TextBounds& b, double x1, double y1, qsizetype n, double h, double w,
                 double sp) {
    const double reach =
        double(n) * (std::fabs(w) + std::fabs(sp)) + 2 * (std::fabs(h) + std::fabs(w));
    return x1 - reach >= b.minX && x1 + reach <= b.maxX && y1 - reach >= b.minY &&
           y1 + reach <= b.maxY;
}

// Texts that PrepareText returns unchanged: no variable or substitution (their first character
// names one), no control code, no spacing mark.
bool leftAsItIs(QStringView s) {
    if (s.isEmpty()) return true;
    const QChar first = s[0];
    if (first == u'$' || first == u'&' || first == u'%' || first == u'_' || first == u'=')
        return false;
    for (QChar c : s)
        if (c == u'^' || c == u'\u30FB' || c == u'\uFF65') return false;
    return true;
}

} // namespace

TextBase TextBaseOf(double x1, double y1, double x2, double y2, double w, double sp) {
    const double ang = VectorAngle(x2 - x1, y2 - y1);
    if (w < 0) return {x2, y2, ang + std::numbers::pi, -w, -sp};
    return {x1, y1, ang, w, sp};
}

std::optional<TextBounds> TextCellBounds(double x1, double y1, double x2, double y2, double h,
                                         double w, double sp, int Ftyp, const QString& f,
                                         const QString& s, const JwState& st, double JwGLayScale,
                                         const TextBounds* within) {
    if (!hasInk(s) || !finite(h, w, sp) || std::fabs(h) < kTiny || std::fabs(w) < kTiny)
        return std::nullopt;
    const TextBase base = TextBaseOf(x1, y1, x2, y2, w, sp); // as GLAText3
    x1 = base.x;
    y1 = base.y;
    w = base.w;
    sp = base.sp;
    const double ang = base.ang;
    // A text that preparation leaves as it is (no variable, substitution, code or spacing mark)
    // is judged before preparing it, which costs more than the judgement.
    if (within && leftAsItIs(s) && staysWithin(*within, x1, y1, s.size(), h, w, sp)) return *within;
    const PreparedText p = PrepareText(s, w, sp, st, JwGLayScale);
    if (within && !p.controlCodes && staysWithin(*within, x1, y1, p.text.size(), h, p.w, p.sp))
        return *within;
    TextBounds b;
    bool any = false;
    const int marks = verticalMarks(f);
    if (!p.controlCodes) {
        addRunCells(b, any, x1, y1, ang, h, p.w, p.sp, marks, p.text);
    } else {
        const double c = std::cos(ang), sn = std::sin(ang);
        for (const CodePiece& piece : WalkControlCodes(p.text, Ftyp, h, p.w, p.sp)) {
            if (piece.kind != CodePiece::Kind::Run) continue;
            addRunCells(b, any, x1 + piece.along * c - piece.up * sn,
                        y1 + piece.along * sn + piece.up * c, ang, piece.h, piece.w, piece.sp,
                        piece.gothic ? 0 : marks, piece.text);
        }
    }
    if (!any) return std::nullopt;
    return b;
}

TGraphText::TGraphText(TGraph& g, const FontResolver& fonts) : g_(g), fonts_(fonts) {}

const QString& TGraphText::family(QStringView requested) {
    if (!lastFamily_.isEmpty() && requested == lastRequested_) return lastFamily_;
    // A drawing names a handful of fonts, its texts in any order: each is resolved once.
    const QString name = requested.toString();
    auto it = families_.constFind(name);
    if (it == families_.constEnd()) {
        if (families_.size() >= kMaxFamilies) families_.clear();
        it = families_.insert(name, fonts_.resolve(name));
    }
    lastRequested_ = it.key();
    lastFamily_ = it.value();
    return lastFamily_;
}

int TGraphText::checkSize(double x, double y, double h, double w, double sp, const QString& s) {
    if (!hasInk(s) || !finite(h, w, sp) || std::fabs(h) < kTiny || std::fabs(w) < kTiny)
        return kDrawNothing;
    const double scale = g_.view().ViewScale;
    if (std::fabs(h) * scale > kMaxTextPixels || std::fabs(w) * scale > kMaxTextPixels)
        return kDrawOutside;
    const double hs = std::fabs(h) * scale;
    const double ws = std::fabs(widths_(s, w, sp)) * scale;
    if (hs <= g_.DrawMinTen || ws <= g_.DrawMinTen) {
        g_.GLRotPt(x, y);
        double sx = 0, sy = 0;
        g_.GLTransPt(x, y, sx, sy);
        // A base point that is no number, or one beyond the range of double on screen, has no
        // place for its dot.
        if (!std::isfinite(sx) || !std::isfinite(sy)) return kDrawOutside;
        g_.GTen(sx, sy);
        return kDrawDot;
    }
    return g_.SizeCode(std::min(hs, ws));
}

int TGraphText::GLAText1(double x, double y, double h, double w, double a, int Fm,
                         const QString& s) {
    GlyphPlace place;
    const int code = cell(x, y, h, w, std::cos(a), std::sin(a), Fm, s, false, place);
    if (code == kDrawDot) g_.GTen(place.sx, place.sy);
    if (code > kDrawDot) {
        const TextCell one{place.box, s};
        g_.canvas().fillTextRun(place.glyph, std::span(&one, 1));
    }
    return code;
}

int TGraphText::cell(double x, double y, double h, double w, double ca, double sa, int Fm,
                     QStringView s, bool fontReady, GlyphPlace& place) {
    if (blankCell(s) || !(std::fabs(h) >= kTiny) || !(std::fabs(w) >= kTiny)) return kDrawNothing;
    const bool mirrored = h < 0;
    if (mirrored) {
        h = -h;
        if (Fm >= 0 && Fm <= 2)
            Fm += 6;
        else if (Fm >= 6 && Fm <= 8)
            Fm -= 6;
    }
    const double cw = IsHalfWidthChar(charAt(s, 0)) ? std::fabs(w) / 2 : std::fabs(w);

    // From the anchor to the cell's top-left corner, in the character's own frame.
    const bool known = Fm >= 0 && Fm <= 8;
    const int col = known ? Fm % 3 : 0; // 0 left, 1 centre, 2 right
    const int row = known ? Fm / 3 : 0; // 0 bottom, 1 middle, 2 top
    const double ox = -cw * col / 2;
    const double oy = h * (2 - row) / 2;
    double px = x + ox * ca - oy * sa;
    double py = y + ox * sa + oy * ca;
    if (g_.IsRotated()) {
        g_.GLRotPt(px, py);
        if (g_.AxisAn != axisAn_) {
            axisAn_ = g_.AxisAn;
            axisCos_ = std::cos(axisAn_);
            axisSin_ = std::sin(axisAn_);
        }
        const double c = ca * axisCos_ - sa * axisSin_;
        sa = sa * axisCos_ + ca * axisSin_;
        ca = c;
    }

    // Culled only when the whole cell lies beyond one edge of the window: a character larger
    // than the window, all of whose corners are outside, still shows.
    const ClipWindow win = g_.ViewWindow();
    const double ax = cw * ca, ay = cw * sa; // along the top edge
    const double dx = h * sa, dy = -h * ca;  // down the left edge
    const int outside = SegmentOutcode(px, py, win) & SegmentOutcode(px + ax, py + ay, win) &
                        SegmentOutcode(px + dx, py + dy, win) &
                        SegmentOutcode(px + ax + dx, py + ay + dy, win);
    if (outside != 0) return kDrawOutside;

    g_.GLTransPt(px, py, place.sx, place.sy);
    const double sx = place.sx, sy = place.sy;
    const double scale = g_.view().ViewScale;
    const double cs = cw * scale;
    const double hs = h * scale;
    if (cs <= g_.DrawMinTen || hs <= g_.DrawMinTen) return kDrawDot;
    const int code = g_.SizeCode(std::min(cs, hs));

    if (!fontReady) {
        Canvas& C = g_.canvas();
        CanvasFont f = C.font();
        if (f.pixelSize != hs) {
            f.pixelSize = hs;
            C.setFont(f);
        }
    }
    // The glyph, em-high at a font size of hs, is stretched by k = |w| / h so that a full-width
    // glyph is exactly w wide, mirrored within its cell (m = -1, shifted down by t = hs), and
    // turned by the angle about the cell's corner (sx, sy): about the corner, scale by (k, m),
    // translate by (0, t), rotate by -angle. The matrix is the same for every cell of a run
    // that keeps its direction, so the canvas may draw such cells together.
    const double k = std::fabs(w) / h;
    const double m = mirrored ? -1 : 1;
    const double t = mirrored ? hs : 0;
    place.glyph = Affine{k * ca, -k * sa, m * sa, m * ca, t * sa, t * ca};
    place.box = QRectF(sx, sy, 2 * cs, 2 * hs);
    return code;
}

int TGraphText::GLAText2(double xx, double yy, double ang, double h, double w, double sp, int Ftyp,
                         const QString& f, const QString& s) {
    return run(xx, yy, ang, h, w, sp, Ftyp, f, s);
}

int TGraphText::run(double xx, double yy, double ang, double h, double w, double sp, int Ftyp,
                    const QString& f, const QString& s) {
    const int code = checkSize(xx, yy, h, w, sp, s);
    if (code <= kDrawDot) return code;

    const int marks = verticalMarks(f);
    const double H = std::fabs(h);
    const CanvasFont font{family(QStringView(f).mid(marks)), H * g_.view().ViewScale,
                          Ftyp & (kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut)};
    Canvas& C = g_.canvas();
    if (!(C.font() == font)) C.setFont(font);

    // Consecutive cells with the same glyph matrix go to the canvas as one run: all cells of a
    // horizontal text, or of a vertical one between the characters that keep the line's
    // direction. A cell too small to show becomes a dot, drawn in its place in the order.
    int drawn = 0;
    Affine runGlyph;
    runCells_.clear();
    const auto flushRun = [&] {
        if (!runCells_.empty()) C.fillTextRun(runGlyph, runCells_);
        runCells_.clear();
    };
    forEachCell(xx, yy, ang, h, w, sp, marks, s, [&](const CellPlace& p) {
        GlyphPlace place;
        const int r = cell(p.x, p.y, p.h, w, p.ca, p.sa, 4, p.ch, true, place);
        if (r < 0) return;
        ++drawn;
        if (r == kDrawDot) {
            flushRun();
            g_.GTen(place.sx, place.sy);
            return;
        }
        if (!runCells_.empty() && !(place.glyph == runGlyph)) flushRun();
        runGlyph = place.glyph;
        runCells_.push_back(TextCell{place.box, p.ch});
    });
    flushRun();
    return drawn > 0 ? code : kDrawOutside;
}

int TGraphText::GLAText3(double x1, double y1, double x2, double y2, double h, double w, double sp,
                         int Ftyp, const QString& f, const QString& s, double JwGLayScale) {
    const int code = checkSize(x1, y1, h, w, sp, s);
    if (code <= kDrawDot) return code;
    const TextBase b = TextBaseOf(x1, y1, x2, y2, w, sp);
    const uint32_t C0 = g_.canvas().stroke().color;
    const PreparedText p = PrepareText(s, b.w, b.sp, g_.doc(), JwGLayScale);
    if (!p.controlCodes) return run(b.x, b.y, b.ang, h, p.w, p.sp, Ftyp, f, p.text);
    return drawWithCodes(b.x, b.y, b.ang, h, Ftyp, f, C0, p, code);
}

int TGraphText::drawWithCodes(double x1, double y1, double ang, double h, int Ftyp,
                              const QString& f0, uint32_t C0, const PreparedText& p, int code) {
    Canvas& C = g_.canvas();
    const double c = std::cos(ang), sn = std::sin(ang);
    int drawn = 0;
    for (const CodePiece& piece : WalkControlCodes(p.text, Ftyp, h, p.w, p.sp)) {
        if (piece.kind == CodePiece::Kind::Color) {
            const uint32_t col = piece.color ? g_.att().GetAttrColcol(piece.color) : C0;
            Stroke st = C.stroke();
            st.color = col;
            C.setStroke(st);
            C.setFillColor(col);
            continue;
        }
        const double x = x1 + piece.along * c - piece.up * sn;
        const double y = y1 + piece.along * sn + piece.up * c;
        if (run(x, y, ang, piece.h, piece.w, piece.sp, piece.style, piece.gothic ? msGothic() : f0,
                piece.text) >= 0)
            ++drawn;
    }
    return drawn > 0 ? code : kDrawOutside;
}

} // namespace qelt
