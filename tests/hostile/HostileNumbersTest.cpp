// Numbers that are no numbers, endless or absurdly large in every coordinate, size and angle of
// every kind of entity, in the drawing itself and inside turned and scaled blocks, and in
// insertions' scales and angles: the extents, the paper and the view stay finite, and drawing
// hands the canvas only finite numbers, at fit and at a deep zoom.

#include "hostile/HostileFixture.h"

#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include <functional>
#include <limits>

namespace qelt {
namespace {

using namespace qelt::testing;
using fixtures::JwcArcRecord;
using fixtures::JwcFixture;
using fixtures::JwcTextRecord;
using fixtures::JwkFixture;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

const double kPoisons[] = {kNaN, kInf, -kInf, 1e300, -1e300, kMax, -kMax, 1e-300};

TEntJwwAttr Att(uint8_t style = 1) {
    TEntJwwAttr a;
    a.nPenColor = 2;
    a.nPenStyle = style;
    return a;
}

TEntJwwLine BaseLine() {
    return {Att(2), 10, 10, 90, 60}; // dashed: the software line types see the numbers too
}
TEntJwwEnko BaseArc() {
    return {Att(3), 50, 50, 20, 0.3, 4, 0.1, 0.5, 0};
}
TEntJwwTen BasePoint() {
    return {Att(kCodePointStyle), 40, 40, 0, 3, 0.4, 2};
}
TEntJwwMoji BaseText() {
    TEntJwwMoji m;
    m.att = Att();
    m.start_x = 20;
    m.start_y = 80;
    m.end_x = 60;
    m.end_y = 90;
    m.nMojiShu = 3;
    m.dSizeX = 4;
    m.dSizeY = 5;
    m.dKankaku = 0.5;
    m.degKakudo = 14;
    m.strFontName = QStringLiteral("ＭＳ ゴシック");
    m.str = QStringLiteral("寸法 ^c2abc");
    return m;
}
TEntJwwSolid BaseSolid(uint8_t style = 1) {
    if (style <= 100) return {Att(style), 0, 0, 30, 0, 30, 20, 0, 20, 0};
    // Centre, radius, flatness, tilt, start, sweep and the style's value (an inner radius).
    return {Att(style), 60, 30, 15, 0.6, 0.2, 0.3, 3, 5, 0};
}
TEntJwwSunpo BaseDimension() {
    TEntJwwSunpo d;
    d.att = Att();
    d.Sen = {Att(), 10, 5, 90, 5};
    d.Moji = BaseText();
    d.Moji.str = QStringLiteral("80");
    d.Moji.att.nPenWidth = 0x2; // measured anew when mapped
    d.bSxfMode = 1;
    d.Ho1 = {Att(), 10, 0, 10, 5};
    d.Ho2 = {Att(), 90, 0, 90, 5};
    d.Te1 = {Att(), 10, 5, 0, 0, 0, 1};
    d.Te2 = {Att(), 90, 5, 0, 0, 0, 1};
    return d;
}

// Adds one entity of some kind, one of its numbers replaced by v.
using Poisoner = std::function<void(JwEntityLists&, TEntJwwBlockDef*, double)>;

template <typename R, typename F> Poisoner Field(R base, F set) {
    return [=](JwEntityLists& l, TEntJwwBlockDef* def, double v) {
        R r = base;
        set(r, v);
        if (def)
            AddMember(*def, r);
        else
            AddEntity(l, r);
    };
}
template <typename R> Poisoner Field(R base, double R::*field) {
    return Field(base, [field](R& r, double v) { r.*field = v; });
}

struct Row {
    const char* what;
    Poisoner add;
};

std::vector<Row> Rows() {
    using L = TEntJwwLine;
    using A = TEntJwwEnko;
    using P = TEntJwwTen;
    using T = TEntJwwMoji;
    using S = TEntJwwSolid;
    using D = TEntJwwSunpo;
    std::vector<Row> rows = {
        {"line start x", Field(BaseLine(), &L::start_x)},
        {"line end y", Field(BaseLine(), &L::end_y)},
        {"line, all ends", Field(BaseLine(),
                                 [](L& r, double v) {
                                     r.start_x = r.start_y = v;
                                     r.end_x = r.end_y = -v;
                                 })},
        {"arc centre x", Field(BaseArc(), &A::start_x)},
        {"arc radius", Field(BaseArc(), &A::dHankei)},
        {"arc start angle", Field(BaseArc(), &A::radKaishiKaku)},
        {"arc sweep", Field(BaseArc(), &A::radEnkoKaku)},
        {"arc tilt", Field(BaseArc(), &A::radKatamukiKaku)},
        {"arc flatness", Field(BaseArc(), &A::dHenpeiRitsu)},
        {"full ellipse radius", Field(BaseArc(),
                                      [](A& r, double v) {
                                          r.bZenEnFlg = 1;
                                          r.dHankei = v;
                                      })},
        {"point y", Field(BasePoint(), &P::start_y)},
        {"code point angle", Field(BasePoint(), &P::radKaitenKaku)},
        {"code point scale", Field(BasePoint(), &P::dBairitsu)},
        {"text start x", Field(BaseText(), &T::start_x)},
        {"text end x", Field(BaseText(), &T::end_x)},
        {"text width", Field(BaseText(), &T::dSizeX)},
        {"text height", Field(BaseText(), &T::dSizeY)},
        {"text spacing", Field(BaseText(), &T::dKankaku)},
        {"text angle", Field(BaseText(), &T::degKakudo)},
        {"vertical text height", Field(BaseText(),
                                       [](T& r, double v) {
                                           r.att.sFlg = kMojiVerticalFlag;
                                           r.strFontName = QStringLiteral("@ＭＳ 明朝");
                                           r.dSizeY = v;
                                       })},
        {"free-size text sizes", Field(BaseText(),
                                       [](T& r, double v) {
                                           r.nMojiShu = 0;
                                           r.dSizeX = r.dSizeY = v;
                                       })},
        {"quad solid corner", Field(BaseSolid(), &S::DPoint2_x)},
        {"quad solid, all corners",
         Field(BaseSolid(),
               [](S& r, double v) { r.start_x = r.end_y = r.DPoint2_x = r.DPoint3_y = v; })},
        {"arc solid radius", Field(BaseSolid(101), &S::end_x)},
        {"arc solid flatness", Field(BaseSolid(101), &S::end_y)},
        {"arc solid sweep", Field(BaseSolid(101), &S::DPoint3_x)},
        {"arc solid full, centre", Field(BaseSolid(101),
                                         [](S& r, double v) {
                                             r.DPoint3_y = 100;
                                             r.start_y = v;
                                         })},
        {"ring inner radius", Field(BaseSolid(105), &S::DPoint3_y)},
        {"even ring inner radius", Field(BaseSolid(106), &S::DPoint3_y)},
        {"even ring radius", Field(BaseSolid(106), &S::end_x)},
        {"outline arc solid tilt", Field(BaseSolid(111), &S::DPoint2_x)},
        {"dimension line end", Field(BaseDimension(), [](D& r, double v) { r.Sen.end_x = v; })},
        {"dimension value size", Field(BaseDimension(), [](D& r, double v) { r.Moji.dSizeX = v; })},
        {"dimension point", Field(BaseDimension(), [](D& r, double v) { r.Te2.start_y = v; })},
    };
    return rows;
}

// How the poisoned entity is placed.
struct Placement {
    const char* what;
    bool inBlock;
    double sx, sy, rad; // the insertion's scales and angle
};
const Placement kPlacements[] = {
    {"in the drawing", false, 1, 1, 0},
    {"in a block turned and evenly scaled", true, 2, 2, 0.5},
    {"in a block turned and unevenly scaled, mirrored", true, -2, 3, 0.5},
};

JwEntityLists Drawing(const Row& row, const Placement& p, double v) {
    JwEntityLists l;
    AddEntity(l, TEntJwwLine{Att(), 0, 0, 100, 100}); // something ordinary besides
    if (!p.inBlock) {
        row.add(l, nullptr, v);
        return l;
    }
    TEntJwwBlockDef def;
    def.nNumber = 1;
    row.add(l, &def, v);
    l.EntBlockDef = {def};
    l.EntBlockDefN = 1;
    TEntJwwBlock b;
    b.DPKijunTen_x = 30;
    b.DPKijunTen_y = 40;
    b.dBairitsuX = p.sx;
    b.dBairitsuY = p.sy;
    b.radKaitenKaku = p.rad;
    b.nNumber = 1;
    AddEntity(l, b);
    return l;
}

class HostileNumbers : public HostileFile {
protected:
    void OpenAndDraw(const JwEntityLists& l) {
        JwwFixture w(700);
        w.lists = l;
        ASSERT_TRUE(Open("n.jww", BuildJww(w)));
        ASSERT_TRUE(doc_->ReadComplete());
        DrawEverywhere();
        JwsFixture s;
        s.lists = l;
        ASSERT_TRUE(Open("n.jws", BuildJws(s)));
        ASSERT_TRUE(doc_->ReadComplete());
        DrawEverywhere();
    }
};

// Every number of every kind, in the drawing and in blocks: finite extents, paper and view,
// and only finite numbers reach the canvas.
TEST_F(HostileNumbers, EntityNumbersNeverReachTheCanvasUnbounded) {
    for (const Row& row : Rows())
        for (const Placement& p : kPlacements)
            for (double v : kPoisons) {
                SCOPED_TRACE(std::string(row.what) + ", " + p.what + ", " +
                             QString::number(v).toStdString());
                OpenAndDraw(Drawing(row, p, v));
                if (HasFatalFailure() || HasNonfatalFailure()) return; // one case tells
            }
}

// The insertion's own numbers: position, scales and angle, and scales that compose across
// nested levels until they overflow.
TEST_F(HostileNumbers, InsertionNumbersNeverReachTheCanvasUnbounded) {
    using B = TEntJwwBlock;
    const struct {
        const char* what;
        void (*set)(B&, double);
    } rows[] = {
        {"insertion point x", [](B& b, double v) { b.DPKijunTen_x = v; }},
        {"scale x", [](B& b, double v) { b.dBairitsuX = v; }},
        {"both scales", [](B& b, double v) { b.dBairitsuX = b.dBairitsuY = v; }},
        {"angle", [](B& b, double v) { b.radKaitenKaku = v; }},
    };
    for (const auto& row : rows)
        for (double v : kPoisons) {
            SCOPED_TRACE(std::string(row.what) + ", " + QString::number(v).toStdString());
            JwEntityLists l;
            TEntJwwBlockDef def;
            def.nNumber = 1;
            AddMember(def, BaseLine());
            AddMember(def, BaseArc());
            AddMember(def, BaseText());
            AddMember(def, BaseSolid(106));
            AddMember(def, BasePoint());
            AddMember(def, BaseDimension());
            l.EntBlockDef = {def};
            l.EntBlockDefN = 1;
            B b;
            b.dBairitsuX = b.dBairitsuY = 1;
            b.nNumber = 1;
            row.set(b, v);
            AddEntity(l, b);
            OpenAndDraw(l);
            if (HasFailure()) return;
        }
}

// Scales of 1e300 composed over nested levels overflow to infinity and then to no number;
// so does a chain of scales 1e-300 underflow to zero.
TEST_F(HostileNumbers, NestedScalesThatOverflowOrVanish) {
    for (double scale : {1e300, 1e-300, -1e300}) {
        SCOPED_TRACE(scale);
        JwEntityLists l;
        for (uint32_t i = 1; i <= 5; ++i) {
            TEntJwwBlockDef def;
            def.nNumber = i;
            AddMember(def, BaseLine());
            AddMember(def, BaseArc());
            AddMember(def, BaseText());
            AddMember(def, BaseSolid(105));
            TEntJwwBlock b;
            b.dBairitsuX = b.dBairitsuY = scale;
            b.radKaitenKaku = 0.3;
            b.nNumber = i + 1;
            AddMember(def, b);
            l.EntBlockDef.append(def);
        }
        l.EntBlockDefN = 5;
        TEntJwwBlock top;
        top.dBairitsuX = top.dBairitsuY = 1;
        top.nNumber = 1;
        AddEntity(l, top);
        OpenAndDraw(l);
    }
}

// The DOS kinds store single-precision numbers: no numbers, infinities and the largest float
// in every field of lines, arcs, texts and points, and in the figure's scale and origin.
TEST_F(HostileNumbers, DosNumbersNeverReachTheCanvasUnbounded) {
    constexpr float kFNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kFInf = std::numeric_limits<float>::infinity();
    constexpr float kFMax = std::numeric_limits<float>::max();
    for (float v : {kFNaN, kFInf, -kFInf, kFMax, -kFMax}) {
        SCOPED_TRACE(v);
        for (int field = 0; field < 11; ++field) {
            SCOPED_TRACE(field);
            TEntJwcLine line{10, 10, 90, 60, 1, 2, 0};
            JwcArcRecord arc{.x = 50, .y = 50, .r = 20, .h = 5000, .st = 0, .et = 90 << 16};
            JwcTextRecord text{.x1 = 20, .y1 = 80, .x2 = 60, .y2 = 80, .poolOffset = 0};
            TEntJwcTen point{40, 40, 0, 2};
            switch (field) {
            case 0:
                line.x1 = v;
                break;
            case 1:
                line.y2 = v;
                break;
            case 2:
                arc.x = v;
                break;
            case 3:
                arc.r = v;
                break;
            case 4:
                text.x1 = v;
                break;
            case 5:
                text.y2 = v;
                break;
            case 6:
                point.x = v;
                break;
            case 7:
                point.y = v;
                break;
            case 8:
                line.x1 = line.y1 = v, line.x2 = line.y2 = -v;
                break;
            default:
                break; // 9, 10: the figure's scale and origin below
            }
            JwcFixture c;
            c.lines = {line, TEntJwcLine{0, 0, 100, 100, 1, 2, 0}};
            c.arcs = {arc};
            c.texts = {text};
            c.pool = QByteArray("abc\0", 4);
            c.points = {point};
            ASSERT_TRUE(Open("n.jwc", fixtures::WriteJwc(c)));
            DrawEverywhere();

            JwkFixture k;
            k.lines = c.lines;
            k.arcs = c.arcs;
            k.texts = c.texts;
            k.pool = c.pool;
            k.points = c.points;
            const QByteArray text9 = QByteArray::number(double(v), 'g', 9);
            if (field == 9) k.block2[8] = text9;  // scale
            if (field == 10) k.block2[4] = text9; // origin x
            ASSERT_TRUE(Open("n.jwk", fixtures::WriteJwk(k)));
            DrawEverywhere();
            if (HasFailure()) return;
        }
    }
}

} // namespace
} // namespace qelt
