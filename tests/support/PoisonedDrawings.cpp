/*
 * Builds drawings with extreme numbers, strings and block structures for robustness tests of
 * readers and exporters. Each PoisonedField pairs a label with a Poisoner; the Poisoner copies an
 * ordinary base record, sets fields to a given value, and appends the record either to the drawing
 * or to a block definition. PoisonedDrawing puts every field into one drawing for one placement
 * and value. PoisonedDrawings crosses each placement with each poison number, adds the hand-made
 * cases, and writes each drawing as both JWW and JWS. It also writes DOS JWK and JWC files holding
 * single-precision values.
 */
#include "support/PoisonedDrawings.h"

#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include <limits>

namespace qelt::testing::hostile {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

// NaN, both infinities, magnitudes whose square overflows a double (1e300 squared is 1e600), the
// largest doubles, and 1e-300, whose square underflows to zero.
constexpr double kPoisons[] = {kNaN, kInf, -kInf, 1e300, -1e300, kMax, -kMax, 1e-300};

// Each entry holds a label, whether the records go into a block, the x and y scale, and the
// rotation in radians. The third entry's negative x scale mirrors the block.
constexpr Placement kPlacements[] = {
    {"in the drawing", false, 1, 1, 0},
    {"in a block turned and evenly scaled", true, 2, 2, 0.5},
    {"in a block turned and unevenly scaled, mirrored", true, -2, 3, 0.5},
};

// Pen colour 2 with the given style. Lines use style 2 as a dash, and solids pass values above 100
// to pick arc and ring kinds.
TEntJwwAttr Att(uint8_t style = 1) {
    TEntJwwAttr a;
    a.nPenColor = 2;
    a.nPenStyle = style;
    return a;
}

// The lambda holds its own copy of base, so every call starts from the same ordinary record. A
// null def sends the record to the drawing; otherwise AddMember puts it in the definition and
// keeps the definition's N in step.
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
// The common case of one double member, such as &L::start_x, wrapped into the general setter.
template <typename R> Poisoner Field(R base, double R::*field) {
    return Field(base, [field](R& r, double v) { r.*field = v; });
}

// A definition of one ordinary line.
TEntJwwBlockDef Definition(uint32_t number, const QString& name) {
    TEntJwwBlockDef d;
    d.nNumber = number;
    d.strName = name;
    // The base line keeps every definition made here from being empty.
    AddMember(d, BaseLine());
    return d;
}

void SetDefinitions(JwEntityLists& l, const QList<TEntJwwBlockDef>& defs) {
    // The count is set with the list so the two never disagree.
    l.EntBlockDef = defs;
    l.EntBlockDefN = static_cast<int32_t>(defs.size());
}

// Insertions of a definition of every kind of entity at poisoned positions, scales (zero
// too) and angles.
JwEntityLists PoisonedInsertions(double v) {
    JwEntityLists l;
    TEntJwwBlockDef def = Definition(1, QStringLiteral("every kind"));
    AddMember(def, BaseArc());
    AddMember(def, BaseText());
    AddMember(def, BaseSolid(106));
    AddMember(def, BasePoint());
    AddMember(def, BaseDimension());
    SetDefinitions(l, {def});
    const TEntJwwBlock ordinary = Insert(1);
    // Four setters: x position, x scale alone (making the scale uneven), both scales, and angle.
    // The unary + turns each captureless lambda into a function pointer so the braced list has one
    // type. Each setter is applied with v and with 0, giving 8 insertions.
    for (auto set : {+[](TEntJwwBlock&b, double x) { b.DPKijunTen_x = x; },
                     +[](TEntJwwBlock&b, double x) { b.dBairitsuX = x; },
                     +[](TEntJwwBlock&b, double x) { b.dBairitsuX = b.dBairitsuY = x; },
                     +[](TEntJwwBlock&b, double x) { b.radKaitenKaku = x; }})
        for (double x : {v, 0.0}) {
            TEntJwwBlock b = ordinary;
            set(b, x);
            AddEntity(l, b);
        }
    return l;
}

// Arcs of no size, no flatness, no sweep, and arc solids and rings of no size.
JwEntityLists DegenerateArcs() {
    JwEntityLists l;
    // Fields after the attribute are centre x, centre y, radius, start angle, sweep, tilt,
    // flatness and the full-ellipse flag, matching the field names used in PoisonedFields.
    AddEntity(l, TEntJwwEnko{Att(), 10, 10, 0, 0, 0, 0, 1, 1});       // circle of radius 0
    AddEntity(l, TEntJwwEnko{Att(), 20, 10, 0, 0.3, 2, 0.1, 0.5, 0}); // ellipse arc of radius 0
    AddEntity(l, TEntJwwEnko{Att(), 30, 10, 0, 0, 0, 0.2, 0.5, 1});   // full ellipse of radius 0
    AddEntity(l, TEntJwwEnko{Att(), 40, 10, 5, 0, 0, 0.3, 0, 1});     // flatness 0
    AddEntity(l, TEntJwwEnko{Att(), 50, 10, 5, 0.2, 1, 0.3, 0, 0});   // arc of flatness 0
    AddEntity(l, TEntJwwEnko{Att(), 60, 10, 5, 0.2, 0, 0, 1, 0});     // no sweep
    AddEntity(l, TEntJwwEnko{Att(), 70, 10, 5, 0.2, 1, 0.3, -2, 0});  // negative flatness
    AddEntity(l, TEntJwwEnko{Att(2), 80, 10, 0, 0.2, 1, 0.3, 1e-300, 0});    // dashed, nothing
    AddEntity(l, TEntJwwEnko{Att(), 90, 10, -5, 0, 0, 0, 1, 1});             // circle of radius -5
    AddEntity(l, TEntJwwEnko{Att(), 100, 10, -5, 0.2, 1, 0, 1, 0});          // arc of radius -5
    // Solid styles above 100 reuse the corner fields for centre, radius, flatness, tilt, start,
    // sweep and the style's value, in that order.
    AddEntity(l, TEntJwwSolid{Att(101), 60, 30, 0, 0.6, 0.2, 0.3, 3, 5, 0}); // arc solid, r 0
    AddEntity(l, TEntJwwSolid{Att(105), 60, 30, 0, 1, 0, 0, 0, 0, 0});       // ring of nothing
    // Att() gives style 1, so this is a quad whose four corners all sit at (5, 5).
    AddEntity(l, TEntJwwSolid{Att(), 5, 5, 5, 5, 5, 5, 5, 5, 0});            // quad of one point
    TEntJwwTen marker = BasePoint();
    marker.dBairitsu = 0; // a marker of no size
    AddEntity(l, marker);
    return l;
}

// A text that, written raw as a DXF value, would end it and add a LINE on a layer of its own.
const QString kDxfInjection =
    QStringLiteral("x\r\n0\r\nLINE\r\n8\r\nINJECTED\r\n10\r\n0\r\n20\r\n0\r\n11\r\n9\r\n21\r\n9");
// Escape sequences that retitle a terminal and clear its screen.
const QString kTerminalEscape = QStringLiteral("\x1b]0;owned\x07\x1b[2J\x9b"
                                               "31m");

// Texts, font names, dimension texts and block names of line breaks and escape sequences.
JwEntityLists ControlCharacters() {
    JwEntityLists l;
    // Each string goes into a text's content, a text's font name and a dimension's text, so the
    // five strings give 15 entities. The last string is an image text whose name holds line
    // breaks.
    for (const QString& s : {kDxfInjection, kTerminalEscape, QStringLiteral("^u\r\n^d\t^c2"),
                             QStringLiteral("\r\n"), QStringLiteral("^@BM\r\n0\r\nLINE,1,1")}) {
        TEntJwwMoji text = BaseText();
        text.str = s;
        AddEntity(l, text);
        // The content is reset to plain text so that only the font name carries the string.
        text.str = QStringLiteral("font");
        text.strFontName = s;
        AddEntity(l, text);
        TEntJwwSunpo dim = BaseDimension();
        dim.Moji.str = s;
        AddEntity(l, dim);
    }
    // Definition 1 has the injection text both as its name and in a text member; definition 2 is
    // named by the escape sequences. Both are inserted so they take part in the drawing.
    TEntJwwBlockDef a = Definition(1, kDxfInjection);
    TEntJwwMoji member = BaseText();
    member.str = kDxfInjection;
    AddMember(a, member);
    SetDefinitions(l, {a, Definition(2, kTerminalEscape)});
    AddEntity(l, Insert(1, 10, 10));
    AddEntity(l, Insert(2, 20, 10));
    return l;
}

// Definitions that insert themselves or each other, a chain of 1,000, and many definitions of
// the same names as DXF compares them (case folded), some empty or reserved.
JwEntityLists Blocks() {
    JwEntityLists l;
    QList<TEntJwwBlockDef> defs;
    // Definition 1 inserts itself and definition 2, and definition 2 inserts 1 back, so the
    // references loop both directly and through each other.
    TEntJwwBlockDef self = Definition(1, QStringLiteral("self"));
    AddMember(self, Insert(1, 5, 5));
    AddMember(self, Insert(2, 5, 5));
    TEntJwwBlockDef other = Definition(2, QStringLiteral("other"));
    AddMember(other, Insert(1));
    defs << self << other;
    // Each of definitions 10 to 1009 inserts the next number; the last one inserts 1010, which is
    // not defined.
    for (uint32_t n = 10; n < 1010; ++n) {
        TEntJwwBlockDef d = Definition(n, QStringLiteral("chain"));
        AddMember(d, Insert(n + 1, 1, 0));
        defs << d;
    }
    // The eight names cycle over definitions 2000 to 2199, so each name appears 25 times; for
    // example 2003 % 8 = 3 gives the empty name and 2004 gives "*Model_Space".
    const QString names[] = {"b", "B", "b_2", "", "*Model_Space", "*U", "<>/\\\":;?*|=`", " "};
    for (uint32_t n = 2000; n < 2200; ++n)
        defs << Definition(n, names[n % std::size(names)]);
    SetDefinitions(l, defs);
    // These cover the looping pair, the head of the chain, the first definitions named "b", "" and
    // "*Model_Space", the last one named " ", and 99999, which no definition has. The x position
    // is n % 100, so 2003 lands at x = 3.
    for (uint32_t n : {1u, 2u, 10u, 2000u, 2003u, 2004u, 2199u, 99999u})
        AddEntity(l, Insert(n, n % 100, 0));
    return l;
}

// Image texts whose boxes and crops are no numbers or vast, naming no file or a missing one.
JwEntityLists ImageTexts() {
    JwEntityLists l;
    // Box or crop numbers that are NaN, infinite, near the double limit or subnormal (1e-320),
    // plus an image text with no name and one with only the %temp% prefix.
    for (const char* s :
         {"^@BMmissing.bmp,nan,1", "^@BMmissing.bmp,1e308,1e308", "^@BMmissing.bmp,inf,-inf",
          "^@BMmissing.bmp,10,10,nan,0,1,0", "^@BMmissing.bmp,10,10,0,0,1e308,1e308",
          "^@BMmissing.bmp,1e-320,1", "^@BM,10,10", "^@BM%temp%,10,10"}) {
        TEntJwwMoji m = BaseText();
        m.str = QString::fromLatin1(s);
        AddEntity(l, m);
    }
    return l;
}

// The DOS kinds store single-precision numbers: v in every number of a line, an arc, a text and
// a point.
fixtures::JwkFixture DosPoisoned(float v) {
    fixtures::JwkFixture k;
    // Coordinates come first in each line; v goes into the start x, into the end y, into all four
    // with the end negated, and one line stays ordinary.
    k.lines = {TEntJwcLine{v, 10, 90, 60, 1, 2, 0}, TEntJwcLine{10, 10, 90, v, 1, 2, 0},
               TEntJwcLine{v, v, -v, -v, 1, 2, 0}, TEntJwcLine{0, 0, 100, 100, 1, 2, 0}};
    k.arcs = {fixtures::JwcArcRecord{.x = v, .y = 50, .r = 20, .h = 5000, .et = 90 << 16},
              fixtures::JwcArcRecord{.x = 50, .y = 50, .r = v, .h = 10000, .et = 360 << 16},
              fixtures::JwcArcRecord{.x = 50, .y = 50, .r = 0, .h = 0, .et = 90 << 16}};
    k.texts = {fixtures::JwcTextRecord{.x1 = v, .y1 = 80, .x2 = 60, .y2 = 80},
               fixtures::JwcTextRecord{.x1 = 20, .y1 = 80, .x2 = 60, .y2 = v}};
    // The explicit size of 12 keeps the literal's embedded NUL and its terminating NUL, which a
    // size-less constructor would stop at.
    k.pool = QByteArray("a\r\n0\r\nLINE\0", 12);
    k.points = {TEntJwcTen{v, 40, 0, 2}, TEntJwcTen{40, v, 0, 2}};
    return k;
}

// The JWC fixture takes the same records, so each JWK file has a JWC twin with identical numbers.
fixtures::JwcFixture AsJwc(const fixtures::JwkFixture& k) {
    fixtures::JwcFixture c;
    c.lines = k.lines;
    c.arcs = k.arcs;
    c.texts = k.texts;
    c.pool = k.pool;
    c.points = k.points;
    return c;
}

void AddBoth(std::vector<PoisonedFile>& out, const QString& name, const JwEntityLists& l) {
    JwwFixture w(700);
    w.lists = l;
    // Strings are written as UTF-16 rather than through code page 932; the JWS copy uses its
    // fixture's defaults.
    w.strings = StrForm::Utf16;
    out.push_back({name + QStringLiteral(".jww"), BuildJww(w)});
    JwsFixture s;
    s.lists = l;
    out.push_back({name + QStringLiteral(".jws"), BuildJws(s)});
}

} // namespace

std::span<const double> PoisonNumbers() {
    // The span views a namespace-level array, so it stays valid for the whole program.
    return kPoisons;
}

TEntJwwLine BaseLine() {
    return {Att(2), 10, 10, 90, 60}; // dashed: the software line types see the numbers too
}
TEntJwwEnko BaseArc() {
    // An elliptic arc of radius 20, flatness 0.5, tilted 0.1, starting at 0.3 and sweeping 4,
    // drawn in style 3.
    return {Att(3), 50, 50, 20, 0.3, 4, 0.1, 0.5, 0};
}
TEntJwwTen BasePoint() {
    // kCodePointStyle makes this a code point marker, so its angle and scale fields are read and
    // can be poisoned.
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
TEntJwwSolid BaseSolid(uint8_t style) {
    // Styles up to 100 give a quad with corners (0,0), (30,0), (30,20) and (0,20).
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

// Each entry is used with every poison value. The lambdas set several fields together when one
// field alone cannot reach the case, such as the full-ellipse flag with a radius.
std::vector<PoisonedField> PoisonedFields() {
    using L = TEntJwwLine;
    using A = TEntJwwEnko;
    using P = TEntJwwTen;
    using T = TEntJwwMoji;
    using S = TEntJwwSolid;
    using D = TEntJwwSunpo;
    return {
        {"line start x", Field(BaseLine(), &L::start_x)},
        {"line end y", Field(BaseLine(), &L::end_y)},
        {"line, all ends", Field(BaseLine(),
                                 [](L& r, double v) {
                                     // The ends become (v, v) and (-v, -v); with kMax the length
                                     // between them overflows.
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
                                           // The vertical flag and the "@" font name are set
                                           // together, with only the height poisoned.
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
}

std::span<const Placement> Placements() {
    return kPlacements;
}

// An ordinary line is always added besides the poisoned records. In the block case, the unnamed
// definition 1 holds only the poisoned records and is inserted at (30, 40) with the placement's
// scales and angle.
JwEntityLists PoisonedDrawing(std::span<const PoisonedField> fields, const Placement& p, double v) {
    JwEntityLists l;
    AddEntity(l, TEntJwwLine{Att(), 0, 0, 100, 100}); // something ordinary besides
    if (!p.inBlock) {
        for (const PoisonedField& f : fields)
            f.add(l, nullptr, v);
        return l;
    }
    TEntJwwBlockDef def;
    def.nNumber = 1;
    for (const PoisonedField& f : fields)
        f.add(l, &def, v);
    SetDefinitions(l, {def});
    AddEntity(l, Insert(1, 30, 40, p.sx, p.sy, p.rad));
    return l;
}

std::vector<PoisonedFile> PoisonedDrawings() {
    std::vector<PoisonedFile> out;
    const std::vector<PoisonedField> fields = PoisonedFields();
    // 3 placements × 8 poisons give 24 drawings, named numbers-i-j, each written as .jww and .jws.
    for (std::size_t i = 0; i < std::size(kPlacements); ++i)
        for (std::size_t j = 0; j < std::size(kPoisons); ++j)
            AddBoth(out, QStringLiteral("numbers-%1-%2").arg(i).arg(j),
                    PoisonedDrawing(fields, kPlacements[i], kPoisons[j]));
    for (std::size_t j = 0; j < std::size(kPoisons); ++j)
        AddBoth(out, QStringLiteral("insertions-%1").arg(j), PoisonedInsertions(kPoisons[j]));
    AddBoth(out, QStringLiteral("degenerate-arcs"), DegenerateArcs());
    AddBoth(out, QStringLiteral("control-characters"), ControlCharacters());
    AddBoth(out, QStringLiteral("blocks"), Blocks());
    AddBoth(out, QStringLiteral("image-texts"), ImageTexts());
    // NaN, both infinities, the largest float and 0; each value gives one .jwk and one .jwc file
    // from the same records.
    constexpr float kFloats[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), 0};
    for (std::size_t j = 0; j < std::size(kFloats); ++j) {
        const fixtures::JwkFixture k = DosPoisoned(kFloats[j]);
        out.push_back({QStringLiteral("dos-numbers-%1.jwk").arg(j), fixtures::WriteJwk(k)});
        out.push_back({QStringLiteral("dos-numbers-%1.jwc").arg(j), fixtures::WriteJwc(AsJwc(k))});
    }
    // 48 + 16 + 8 + 10 = 82 files in all.
    return out;
}

} // namespace qelt::testing::hostile
