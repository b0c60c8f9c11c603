// The drawing's extents, computed once after a conversion.

#include "model/JwConvertParts.h"
#include "model/JwData.h"

#include "util/Geometry.h"

#include <cmath>
#include <numbers>

namespace qelt {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadToDeg = 180 / kPi;

// The state's box, started by the first usable point and grown by the others. Points beyond
// ±5e11 or that are no number are passed over (the box utilities ignore them), so a corrupt
// first entity cannot leave the previous drawing's box in place.
class ExtentBox {
public:
    explicit ExtentBox(JwState& s) : s_(s) {}

    void add(double x, double y) {
        if (!(std::fabs(x) <= 5e11 && std::fabs(y) <= 5e11)) return;
        if (started_)
            ExtentAdd(s_.JwMinX, s_.JwMinY, s_.JwMaxX, s_.JwMaxY, x, y, 1);
        else
            ExtentStart(s_.JwMinX, s_.JwMinY, s_.JwMaxX, s_.JwMaxY, x, y, 1);
        started_ = true;
    }

    // The point at parameter angle t of an ellipse.
    void addEllipsePoint(double cx, double cy, double a, double k, double tilt, double t) {
        double x, y;
        EllipsePoint(cx, cy, a, k, tilt, t, x, y);
        add(x, y);
    }

    // The four ends of the ellipse's axes.
    void addAxisEnds(double cx, double cy, double a, double k, double tilt) {
        for (int q = 0; q < 4; ++q)
            addEllipsePoint(cx, cy, a, k, tilt, q * kPi / 2);
    }

private:
    JwState& s_;
    bool started_ = false;
};

// An arc's ends, and the ends of the ellipse's axes that lie on the arc (not the exact tangent
// points of a tilted ellipse).
void AddArc(ExtentBox& box, const TEntJwwEnko& e) {
    const double cx = e.start_x, cy = e.start_y, a = e.dHankei, k = e.dHenpeiRitsu;
    const double tilt = e.radKatamukiKaku;
    if (e.bZenEnFlg != 0) {
        box.addAxisEnds(cx, cy, a, k, tilt);
        return;
    }
    const double s = e.radKaishiKaku, w = e.radEnkoKaku;
    box.addEllipsePoint(cx, cy, a, k, tilt, s);
    box.addEllipsePoint(cx, cy, a, k, tilt, s + w);
    auto turn = [](double deg) {
        const double r = std::fmod(deg, 360.0);
        return r < 0 ? r + 360 : r;
    };
    double S = turn(s * kRadToDeg), W = w * kRadToDeg;
    if (W < 0) { // the same arc, run counter-clockwise from its other end
        S = turn(S + W);
        W = -W;
    }
    if (W >= 360 - S) box.addEllipsePoint(cx, cy, a, k, tilt, 0);
    for (int q = 1; q < 4; ++q) {
        double reach = q * 90 - S;
        if (reach < 0) reach += 360;
        if (W >= reach) box.addEllipsePoint(cx, cy, a, k, tilt, q * kPi / 2);
    }
}

} // namespace

void TJwData::GetMinMaxZahyo() {
    JwState& st = state_;
    ExtentBox box(st);

    // The first point, in this order of kinds (an arc's centre counts only here).
    if (EntLineN > 0)
        box.add(EntLine[0].start_x, EntLine[0].start_y);
    else if (EntEnkoN > 0)
        box.add(EntEnko[0].start_x, EntEnko[0].start_y);
    else if (EntTenN > 0)
        box.add(EntTen[0].start_x, EntTen[0].start_y);
    else if (EntMojiN > 0 &&
             !SamePoint(EntMoji[0].start_x, EntMoji[0].start_y, EntMoji[0].end_x, EntMoji[0].end_y))
        box.add(EntMoji[0].start_x, EntMoji[0].start_y);
    else if (EntSolidN > 0)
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
        box.add(e.start_x, e.start_y);
        box.add(e.end_x, e.end_y);
        if (IsImageText(e.str)) { // the picture's far corner, its angle left aside
            QString file;
            double w, h, drx, dry, drr, dan;
            int i1, i2, i3;
            ParseImageText(e.str, file, w, h, drx, dry, drr, dan, i1, i2, i3);
            box.add(e.start_x + w, e.start_y + h);
        }
    }
    for (const TEntJwwSolid& e : std::as_const(EntSolid)) {
        box.add(e.start_x, e.start_y);
        if (e.att.nPenStyle > 100) { // arc solid: the whole ellipse, whatever its sweep
            box.addAxisEnds(e.start_x, e.start_y, e.end_x, e.end_y, e.DPoint2_x);
        } else {
            box.add(e.end_x, e.end_y);
            box.add(e.DPoint2_x, e.DPoint2_y);
            box.add(e.DPoint3_x, e.DPoint3_y);
        }
    }

    // A single point gets room around it.
    if (std::fabs(st.JwMaxX - st.JwMinX) <= 1e-14 && std::fabs(st.JwMaxY - st.JwMinY) <= 1e-14) {
        st.JwMinX -= 10;
        st.JwMinY -= 10;
        st.JwMaxX += 10;
        st.JwMaxY += 10;
    }
}

} // namespace qelt
