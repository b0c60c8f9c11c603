// Block expansion: every node of the reader's block tree (one per insertion, nested ones with
// their composed transform) adds a mapped copy of each member of its definition. Nested
// insertions among the members add nothing themselves: the tree has a node for each.

#include "model/JwConvertParts.h"
#include "model/JwData.h"

#include "util/Geometry.h"
#include "util/TextUtils.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace qelt {

namespace {

constexpr double kRadToDeg = 180 / std::numbers::pi;
// Sweeps this close to nothing or to a whole turn make a full arc solid.
constexpr double kFullTurn = 6.2831853071795765;

// Arc-solid styles with their own rule for a full ellipse and an inner radius; style 101 and
// styles without a rule of their own are full when the extra value's integer part is 100.
constexpr int kSolidRing = 105;     // extra value = inner radius, same flatness
constexpr int kSolidRingEven = 106; // extra value = inner radius, ring of even width
constexpr int kSolidArcFlag = 111;  // full when the extra value's integer part is not 0
constexpr int kMaxQuadStyle = 100;  // styles up to this are quadrilaterals

double DirectionDeg(double dx, double dy) {
    return VectorAngle(dx, dy) * kRadToDeg;
}

// A text size rounded to 4 decimals, at least 0.0001 (also for what is no number).
double SizeRounded(double v) {
    v = RoundDigits(v, 4, 2);
    return v >= 1e-4 ? v : 1e-4;
}

bool IsVertical(const TEntJwwMoji& e) {
    return (e.att.sFlg & kMojiVerticalFlag) != 0;
}

// Maps base line, sizes, spacing and text type of `e` into `out` and turns its angle with the
// base line. A vertical text runs along its height, so width and height swap around the map.
// With a dimension value the base line is re-centred for that text.
void MapMojiGeometry(const TEntJwwMoji& e, const AffineMap& m, TEntJwwMoji& out,
                     const QString* value) {
    const bool vertical = IsVertical(e);
    const double sx = vertical ? e.dSizeY : e.dSizeX;
    const double sy = vertical ? e.dSizeX : e.dSizeY;
    const MojiBox box{.x1 = e.start_x,
                      .y1 = e.start_y,
                      .x2 = e.end_x,
                      .y2 = e.end_y,
                      .sizeX = sx,
                      .sizeY = sy,
                      .spacing = e.dKankaku,
                      .type = static_cast<int>(e.nMojiShu)};
    const MappedMoji o = value ? MapSunpoMoji(box, *value, m) : MapMoji(box, m);
    out.start_x = o.box.x1;
    out.start_y = o.box.y1;
    out.end_x = o.box.x2;
    out.end_y = o.box.y2;
    out.nMojiShu = static_cast<uint32_t>(o.box.type);
    out.dSizeX = vertical ? o.roundedY : o.roundedX;
    out.dSizeY = vertical ? o.roundedX : o.roundedY;
    out.dKankaku = o.roundedSpacing;
    out.degKakudo = DirectionDeg(o.box.x2 - o.box.x1, o.box.y2 - o.box.y1);
}

// An image text names its picture's size and angle in its string: the size follows the map,
// the angle turns with the base line, and the text lies flat along its new string.
void MapImageText(const TEntJwwMoji& e, const AffineMap& m, TEntJwwMoji& out) {
    QString file;
    double w, h, drx, dry, drr, dan;
    int i1, i2, i3;
    ParseImageText(e.str, file, w, h, drx, dry, drr, dan, i1, i2, i3);
    const double w2 = SizeRounded(std::hypot(m.a11 * w, m.a21 * w));
    // The height keeps the picture's proportions; a picture of no width has none, and its height
    // follows the map on its own.
    const double h2 = SizeRounded(w != 0 ? w2 * h / w : std::hypot(m.a12 * h, m.a22 * h));
    const double turn = RoundDigits(DirectionDeg(out.end_x - out.start_x, out.end_y - out.start_y) -
                                        DirectionDeg(e.end_x - e.start_x, e.end_y - e.start_y),
                                    2, 2);
    double dan2 = dan + turn;
    if (dan2 < 0)
        dan2 += 360;
    else if (dan2 > 360)
        dan2 -= 360;
    QString s = QStringView(kImageTextPrefix).toString() + file;
    for (const double v : {w2, h2, drx, dry, drr, dan2}) // always all six numbers
        s += u',' + FloatToText(v);
    out.str = s;
    const double width = IsVertical(e) ? out.dSizeY : out.dSizeX;
    out.end_x = out.start_x + AnsiTextWidth(out.str, width, out.dKankaku);
    out.end_y = out.start_y;
    out.degKakudo = 0;
}

// The arc of an arc record, and of an arc solid: centre, radius, flatness in end_x and end_y,
// tilt and start in DPoint2, sweep in DPoint3_x.
EllipseArc ArcOf(const TEntJwwEnko& e) {
    return {e.start_x,       e.start_y,     e.dHankei,        e.dHenpeiRitsu,
            e.radKaishiKaku, e.radEnkoKaku, e.radKatamukiKaku};
}
EllipseArc ArcOf(const TEntJwwSolid& e) {
    return {e.start_x, e.start_y, e.end_x, e.end_y, e.DPoint2_y, e.DPoint3_x, e.DPoint2_x};
}

// The expandable members of one definition (nested insertions left out) and what they add.
struct Member {
    int32_t type;  // JwwKind
    int32_t index; // into the definition's array of that kind
    int32_t j;     // position in the member list
};
struct DefinitionPlan {
    std::vector<Member> members;
    int64_t lines = 0, enkos = 0, tens = 0, mojis = 0, solids = 0;
};

template <typename R> bool Valid(const QList<R>& list, int32_t i) {
    return i >= 0 && i < list.size();
}

// Expansion then costs time in proportion to what it adds, however many nested insertions a
// hostile definition lists.
DefinitionPlan Plan(const TEntJwwBlockDef& def) {
    DefinitionPlan p;
    for (qsizetype j = 0; j < def.mNo.size(); ++j) {
        const TEntJwwNo& n = def.mNo[j];
        bool valid = false;
        switch (n.EntType) {
        case JwwKind::Line:
            valid = Valid(def.mLine, n.EntNo);
            p.lines += valid;
            break;
        case JwwKind::Enko:
            valid = Valid(def.mEnko, n.EntNo);
            p.enkos += valid;
            break;
        case JwwKind::Ten:
            valid = Valid(def.mTen, n.EntNo);
            p.tens += valid;
            break;
        case JwwKind::Moji:
            valid = Valid(def.mMoji, n.EntNo);
            p.mojis += valid;
            break;
        case JwwKind::Sunpo:
            valid = Valid(def.mSunpo, n.EntNo);
            if (valid) {
                const bool sxf = def.mSunpo[n.EntNo].bSxfMode != 0;
                p.lines += sxf ? 3 : 1;
                p.tens += sxf ? 2 : 0;
                p.mojis += 1;
            }
            break;
        case JwwKind::Solid:
            valid = Valid(def.mSolid, n.EntNo);
            p.solids += valid;
            break;
        default:
            break;
        }
        if (valid) p.members.push_back({n.EntType, n.EntNo, static_cast<int32_t>(j)});
    }
    return p;
}

// Each definition planned when a node first inserts it.
class Plans {
public:
    explicit Plans(const JwEntityLists& src) : src_(src), plans_(src.EntBlockDef.size()) {}
    const DefinitionPlan* of(const TEntJwwBlockTree& node) {
        if (node.defno < 0 || node.defno >= qsizetype(plans_.size())) return nullptr;
        std::optional<DefinitionPlan>& p = plans_[node.defno];
        if (!p) p = Plan(src_.EntBlockDef[node.defno]);
        return &*p;
    }

private:
    const JwEntityLists& src_;
    std::vector<std::optional<DefinitionPlan>> plans_;
};

} // namespace

void TJwData::ConvertEntitiesAndBlocks(const JwEntityLists& src) {
    Plans plans(src);
    auto planOf = [&](const TEntJwwBlockTree& node) { return plans.of(node); };
    // The main list: a dimension becomes up to three lines, two points and a text.
    const int64_t dims = src.EntSunpo.size();
    int64_t lines = src.EntLine.size() + 3 * dims, enkos = src.EntEnko.size(),
            tens = src.EntTen.size() + 2 * dims, mojis = src.EntMoji.size() + dims,
            solids = src.EntSolid.size();
    for (const TEntJwwBlockTree& node : src.EntBlockTree) {
        if (const DefinitionPlan* p = planOf(node)) {
            lines += p->lines;
            enkos += p->enkos;
            tens += p->tens;
            mojis += p->mojis;
            solids += p->solids;
        }
    }
    ReserveMore(lines, enkos, tens, mojis, solids);
    ConvertEntities(src);

    const int32_t firstMember = EntNoN;
    // The only failure is a full model, which every later member would meet too.
    auto expand = [&](int32_t b, const DefinitionPlan& plan, const TEntJwwBlockDef& def,
                      const AffineMap& m) {
        for (const Member& mb : plan.members) {
            bool ok = false;
            switch (mb.type) {
            case JwwKind::Line:
                ok = ExpandBlkLine(b, mb.j, m, def.mLine[mb.index]);
                break;
            case JwwKind::Enko:
                ok = ExpandBlkEnko(b, mb.j, m, def.mEnko[mb.index]);
                break;
            case JwwKind::Ten:
                ok = ExpandBlkTen(b, mb.j, m, def.mTen[mb.index]);
                break;
            case JwwKind::Moji:
                ok = ExpandBlkMoji(b, mb.j, m, def.mMoji[mb.index]);
                break;
            case JwwKind::Sunpo:
                ok = ExpandBlkSunpo(b, mb.j, m, def.mSunpo[mb.index]);
                break;
            case JwwKind::Solid:
                ok = ExpandBlkSolid(b, mb.j, m, def.mSolid[mb.index]);
                break;
            }
            if (!ok) return false;
        }
        return true;
    };
    for (qsizetype nb = 0; nb < src.EntBlockTree.size(); ++nb) {
        const TEntJwwBlockTree& node = src.EntBlockTree[nb];
        const DefinitionPlan* plan = planOf(node);
        if (!plan) continue; // no definition has the inserted number
        const AffineMap m{node.x, node.y, node.r1, node.r2, node.r3, node.r4};
        if (!expand(static_cast<int32_t>(nb), *plan, src.EntBlockDef[node.defno], m)) break;
    }
    ShowMembersByTheirInsertion(src, firstMember);
}

// Jw_cad shows a block by the layer its insertion sits on, and a nested block by that of the
// outermost insertion; the members' own layers (often ones the file keeps hidden) do not hide
// them. The members keep their records as stored: only what decides their visibility changes.
void TJwData::ShowMembersByTheirInsertion(const JwEntityLists& src, int32_t first) {
    const QList<TEntJwwBlockTree>& tree = src.EntBlockTree;
    // Parents come before their children, so one pass hands each node its outermost layer.
    std::vector<int32_t> outer(tree.size());
    for (qsizetype i = 0; i < tree.size(); ++i) {
        const int32_t p = tree[i].parent;
        outer[i] = p >= 0 && p < i ? outer[p] : LayOf(tree[i].att);
    }
    for (int32_t id = first; id < EntNoN; ++id) {
        TEntJwNo& n = EntNo[id];
        if (n.SrcBNo >= 0 && n.SrcBNo < qsizetype(outer.size())) n.Lay = outer[n.SrcBNo];
    }
}

bool TJwData::ExpandBlkLine(int32_t b, int32_t j, const AffineMap& m, const TEntJwwLine& e) {
    TEntJwwLine r = e;
    MapTwoPoints(e.start_x, e.start_y, e.end_x, e.end_y, m, r.start_x, r.start_y, r.end_x, r.end_y);
    return AddLine(r, b, j);
}

bool TJwData::ExpandBlkEnko(int32_t b, int32_t j, const AffineMap& m, const TEntJwwEnko& e) {
    TEntJwwEnko r = e;
    const EllipseArc o = MapArc(ArcOf(e), e.bZenEnFlg != 0, m);
    r.start_x = o.cx;
    r.start_y = o.cy;
    r.dHankei = o.r;
    r.dHenpeiRitsu = o.k;
    r.radKaishiKaku = o.start;
    r.radEnkoKaku = o.sweep;
    r.radKatamukiKaku = o.phi;
    return AddEnko(r, b, j);
}

bool TJwData::ExpandBlkTen(int32_t b, int32_t j, const AffineMap& m, const TEntJwwTen& e) {
    TEntJwwTen r = e;
    const MarkerPoint p =
        MapTen({e.start_x, e.start_y, e.radKaitenKaku, e.dBairitsu, static_cast<int>(e.nCode)},
               e.att.nPenStyle, m);
    r.start_x = p.x;
    r.start_y = p.y;
    r.radKaitenKaku = p.rot;
    r.dBairitsu = p.scale;
    r.nCode = static_cast<uint32_t>(p.code);
    return AddTen(r, b, j);
}

bool TJwData::ExpandBlkMoji(int32_t b, int32_t j, const AffineMap& m, const TEntJwwMoji& e) {
    TEntJwwMoji r = e;
    MapMojiGeometry(e, m, r, nullptr);
    if (IsImageText(e.str)) MapImageText(e, m, r);
    return AddMoji(r, b, j);
}

// A dimension in a block: its pieces as in the drawing (without the tests for empty extension
// lines and points), all on the dimension's layer. A value the map changes is measured anew
// from the mapped dimension line when the value's format flags (0x2) ask for it.
bool TJwData::ExpandBlkSunpo(int32_t b, int32_t j, const AffineMap& m, const TEntJwwSunpo& e) {
    if (e.bSxfMode != 0) {
        if (!ExpandBlkLine(b, j, m, WithLayerOf(e.Ho1, e.att))) return false;
        if (!ExpandBlkLine(b, j, m, WithLayerOf(e.Ho2, e.att))) return false;
        if (!ExpandBlkTen(b, j, m, WithLayerOf(e.Te1, e.att))) return false;
        if (!ExpandBlkTen(b, j, m, WithLayerOf(e.Te2, e.att))) return false;
    }
    if (!ExpandBlkLine(b, j, m, WithLayerOf(e.Sen, e.att))) return false;

    TEntJwwMoji r = WithLayerOf(e.Moji, e.att);
    const int flags = e.Moji.att.nPenWidth; // the value's format flags
    const int flags2 = e.Moji.att.sFlg;     // its marks
    if (m.hasIdentityLinearPart() || (flags & 0x2) == 0 || IsImageText(e.Moji.str)) {
        MapMojiGeometry(e.Moji, m, r, nullptr);
    } else {
        const QString value = SunpoValueText(e.Sen.start_x, e.Sen.start_y, e.Sen.end_x, e.Sen.end_y,
                                             flags, flags2, GroupScale(e.Sen.att.nGLayer), m);
        MapMojiGeometry(e.Moji, m, r, &value);
        r.str = value;
    }
    return AddMoji(r, b, j);
}

// Quadrilaterals map their corners. Arc solids hold centre, radius, flatness, tilt, start,
// sweep and a style-dependent value in their eight numbers; styles other than 105, 106 and 111
// (only 101 is known besides) map like 101.
bool TJwData::ExpandBlkSolid(int32_t b, int32_t j, const AffineMap& m, const TEntJwwSolid& e) {
    TEntJwwSolid r = e;
    const int style = e.att.nPenStyle;
    if (style <= kMaxQuadStyle) {
        MapTwoPoints(e.start_x, e.start_y, e.end_x, e.end_y, m, r.start_x, r.start_y, r.end_x,
                     r.end_y);
        MapTwoPoints(e.DPoint2_x, e.DPoint2_y, e.DPoint3_x, e.DPoint3_y, m, r.DPoint2_x,
                     r.DPoint2_y, r.DPoint3_x, r.DPoint3_y);
        return AddSolid(r, b, j);
    }
    const double sweep = e.DPoint3_x;
    const double extra = e.DPoint3_y;
    const bool ring = style == kSolidRing || style == kSolidRingEven;
    bool full;
    if (ring)
        full = std::fabs(sweep) <= 1e-14 || std::fabs(sweep) >= kFullTurn;
    else if (style == kSolidArcFlag)
        full = std::trunc(extra) != 0;
    else // 101 and styles without a rule of their own
        full = std::trunc(extra) == 100;
    const EllipseArc o = MapArc(ArcOf(e), full, m);
    r.start_x = o.cx;
    r.start_y = o.cy;
    r.end_x = o.r;
    r.end_y = o.k;
    r.DPoint2_y = o.start;
    r.DPoint3_x = o.sweep;
    r.DPoint2_x = o.phi;
    if (ring) {
        // The inner ellipse: the same flatness, or for an even ring the flatness that keeps its
        // width (outer minor − outer major + inner radius, over the inner radius).
        double flat = e.end_y;
        if (style == kSolidRingEven) {
            const double l = (e.end_x * e.end_y - e.end_x) / extra + 1;
            if (l > 1e-14 && std::isfinite(l)) flat = l;
        }
        EllipseArc inner = ArcOf(e);
        inner.r = extra;
        inner.k = flat;
        r.DPoint3_y = MapArc(inner, full, m).r;
    }
    return AddSolid(r, b, j);
}

} // namespace qelt
