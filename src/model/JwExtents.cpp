// The drawing's extents, computed once after a conversion.

#include "model/JwConvertParts.h"
#include "model/JwData.h"

#include "render/GraText.h"
#include "util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace qelt {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadToDeg = 180 / kPi;

// The box of the usable points: those within ±5e11 (what the box utilities take), so that a
// corrupt first entity cannot leave the previous drawing's box in place. Kept here and handed to
// the utilities once at the end, which clamp it as they would have clamped every point.
class ExtentBox {
public:
    void add(double x, double y) {
        if (!(std::fabs(x) <= 5e11 && std::fabs(y) <= 5e11)) return;
        if (!started_) {
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
            started_ = true;
            return;
        }
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }

    // The box so far; none before the first usable point.
    std::optional<TextBounds> bounds() const {
        if (!started_) return std::nullopt;
        return TextBounds{minX_, minY_, maxX_, maxY_};
    }
    bool contains(double x, double y) const {
        return started_ && x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_;
    }

    // Into the state's extents; they stay as they were when no point was usable.
    void store(JwState& s) const {
        if (!started_) return;
        ExtentStart(s.JwMinX, s.JwMinY, s.JwMaxX, s.JwMaxY, minX_, minY_, 1);
        ExtentAdd(s.JwMinX, s.JwMinY, s.JwMaxX, s.JwMaxY, maxX_, maxY_, 1);
    }

private:
    bool started_ = false;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

// One ellipse: its points by parameter angle and the ends of its axes, with the tilt's sine and
// cosine taken once.
class Ellipse {
public:
    Ellipse(double cx, double cy, double a, double k, double tilt)
        : cx_(cx), cy_(cy), a_(a), b_(a * k), cos_(tilt == 0 ? 1 : std::cos(tilt)),
          sin_(tilt == 0 ? 0 : std::sin(tilt)) {} // most arcs are not tilted

    void addPoint(ExtentBox& box, double t) const {
        const double u = a_ * std::cos(t), v = b_ * std::sin(t);
        box.add(cx_ + u * cos_ - v * sin_, cy_ + u * sin_ + v * cos_);
    }
    // The end of the axis at parameter q × 90°.
    void addAxisEnd(ExtentBox& box, int q) const {
        const double u = q == 0 ? a_ : q == 2 ? -a_ : 0;
        const double v = q == 1 ? b_ : q == 3 ? -b_ : 0;
        box.add(cx_ + u * cos_ - v * sin_, cy_ + u * sin_ + v * cos_);
    }
    void addAxisEnds(ExtentBox& box) const {
        for (int q = 0; q < 4; ++q)
            addAxisEnd(box, q);
    }

private:
    double cx_, cy_, a_, b_, cos_, sin_;
};

// An arc's ends, and the ends of the ellipse's axes that lie on the arc (not the exact tangent
// points of a tilted ellipse).
void AddArc(ExtentBox& box, const TEntJwwEnko& e) {
    const Ellipse ellipse(e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku);
    if (e.bZenEnFlg != 0) {
        ellipse.addAxisEnds(box);
        return;
    }
    const double s = e.radKaishiKaku, w = e.radEnkoKaku;
    ellipse.addPoint(box, s);
    ellipse.addPoint(box, s + w);
    auto turn = [](double deg) {
        const double r = std::fmod(deg, 360.0);
        return r < 0 ? r + 360 : r;
    };
    double S = turn(s * kRadToDeg), W = w * kRadToDeg;
    if (W < 0) { // the same arc, run counter-clockwise from its other end
        S = turn(S + W);
        W = -W;
    }
    if (W >= 360 - S) ellipse.addAxisEnd(box, 0);
    for (int q = 1; q < 4; ++q) {
        double reach = q * 90 - S;
        if (reach < 0) reach += 360;
        if (W >= reach) ellipse.addAxisEnd(box, q);
    }
}

// An image text: its base line and its picture's far corner, the picture's angle left aside.
void AddImageText(ExtentBox& box, const TEntJwwMoji& e) {
    box.add(e.start_x, e.start_y);
    box.add(e.end_x, e.end_y);
    QString file;
    double w, h, drx, dry, drr, dan;
    int i1, i2, i3;
    ParseImageText(e.str, file, w, h, drx, dry, drr, dan, i1, i2, i3);
    box.add(e.start_x + w, e.start_y + h);
}

// A text by the cells it is drawn in: a figure's paper is its extents, and the base line alone
// leaves out the height of every line of text and whatever reaches past its end point. A text
// that draws nothing keeps its base line.
// groupScale is that of the text's own layer group, which its scale variables show.
void AddText(ExtentBox& box, const TEntJwwMoji& e, const JwState& st, double groupScale) {
    const MojiArgs a = MojiArgsOf(e);
    // Most texts lie well inside the lines around them: those need no layout. The end point
    // must be inside too, for a text that turns out to draw nothing adds it.
    const std::optional<TextBounds> known = box.bounds();
    const bool skippable = known && box.contains(e.end_x, e.end_y);
    const std::optional<TextBounds> b =
        TextCellBounds(e.start_x, e.start_y, e.end_x, e.end_y, a.h, a.w, e.dKankaku, a.Ftyp, a.font,
                       e.str, st, groupScale, skippable ? &*known : nullptr);
    if (!b) {
        box.add(e.start_x, e.start_y);
        box.add(e.end_x, e.end_y);
        return;
    }
    box.add(b->minX, b->minY);
    box.add(b->maxX, b->maxY);
}

} // namespace

void TJwData::GetMinMaxZahyo() {
    JwState& st = state_;
    ExtentBox box;

    // The first point, in this order of kinds (an arc's centre counts only here). A text would
    // come before the solids, but it adds its cells below, which need not hold its start point.
    const bool textFirst = EntMojiN > 0 && !SamePoint(EntMoji[0].start_x, EntMoji[0].start_y,
                                                      EntMoji[0].end_x, EntMoji[0].end_y);
    if (EntLineN > 0)
        box.add(EntLine[0].start_x, EntLine[0].start_y);
    else if (EntEnkoN > 0)
        box.add(EntEnko[0].start_x, EntEnko[0].start_y);
    else if (EntTenN > 0)
        box.add(EntTen[0].start_x, EntTen[0].start_y);
    else if (EntSolidN > 0 && !textFirst)
        box.add(EntSolid[0].start_x, EntSolid[0].start_y);

    for (const TEntJwwLine& e : std::as_const(EntLine)) {
        box.add(e.start_x, e.start_y);
        box.add(e.end_x, e.end_y);
    }
    for (const TEntJwwEnko& e : std::as_const(EntEnko))
        AddArc(box, e);
    for (const TEntJwwTen& e : std::as_const(EntTen))
        box.add(e.start_x, e.start_y);
    for (const TEntJwwMoji& e : std::as_const(EntMoji)) {
        if (SamePoint(e.start_x, e.start_y, e.end_x, e.end_y)) continue;
        if (IsImageText(e.str))
            AddImageText(box, e);
        else
            AddText(box, e, st, GroupScale(e.att.nGLayer));
    }
    for (const TEntJwwSolid& e : std::as_const(EntSolid)) {
        box.add(e.start_x, e.start_y);
        if (e.att.nPenStyle > 100) { // arc solid: the whole ellipse, whatever its sweep
            Ellipse(e.start_x, e.start_y, e.end_x, e.end_y, e.DPoint2_x).addAxisEnds(box);
        } else {
            box.add(e.end_x, e.end_y);
            box.add(e.DPoint2_x, e.DPoint2_y);
            box.add(e.DPoint3_x, e.DPoint3_y);
        }
    }

    box.store(st);

    // A single point gets room around it.
    if (std::fabs(st.JwMaxX - st.JwMinX) <= 1e-14 && std::fabs(st.JwMaxY - st.JwMinY) <= 1e-14) {
        st.JwMinX -= 10;
        st.JwMinY -= 10;
        st.JwMaxX += 10;
        st.JwMaxY += 10;
    }
}

} // namespace qelt
