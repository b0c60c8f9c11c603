/*
 * Turns the Jw_cad numbers stored in entities into entries of fixed-size colour, line-type,
 * layer-group and layer tables. The jn-taking methods first convert the number with ColorIndex or
 * LtypeIndex, which answer -1 for unknown numbers, and then call the index-taking methods. Every
 * index-taking method goes through entryAt or fieldOr, so an out-of-range index is either ignored
 * or read as a fallback value. Defaults come from GraDefaults; DataInit sets the background and
 * foreground before SetDefaultColor reads them, and SetDefaultLtype computes periods only after
 * all patterns are filled. BackupLayer and RestoreLayer copy only the layer arrays and the current
 * layer.
 */
#include "render/GraAttribute.h"

#include "render/GraDefaults.h"
#include "util/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace qelt {

namespace {

// Jw_cad colour numbers: nine pens, then the 256 SXF colours (SXF colour k is jn 100 + k).
constexpr int kPenColors = 9;
// The SXF range holds 256 numbers placed after the nine pens: jn 101 maps to index 9 and jn 356 to
// 264, the last of the 265 colour entries.
constexpr int kSxfColorFirst = 101, kSxfColorLast = 356;
// Jw_cad line types: nine ordinary, 11..19 zig-zag and long, 31..62 the 32 SXF types.
constexpr int kJwTypes = 9;
// Long types 11..19 take indexes 9..17, and the SXF types 31..62 take 18..49, which fills all 50
// line-type entries.
constexpr int kLongTypeFirst = 11, kLongTypeLast = 19;

// A layer index is group × 16 + layer; the name digits and the group counts both split it with
// this constant.
constexpr int kLayersPerGroup = 16;

// The signed check also rejects the -1 that ColorIndex and LtypeIndex return for unknown numbers.
// On a const table the pointer is to const, so the getters can share this helper.
template <typename Table> auto* entryAt(Table& table, int n) {
    return n >= 0 && n < static_cast<int>(table.size()) ? &table[n] : nullptr;
}

// A field of entry n, or the neutral answer when n lies outside the table.
template <typename Table, typename Record, typename Field>
Field fieldOr(const Table& table, int n, Field Record::*member,
              std::type_identity_t<Field> fallback) {
    // Because the fallback is excluded from deduction, Field comes from the member pointer alone,
    // and a literal such as 0, 1 or 1.0 converts to the field's type.
    const auto* e = entryAt(table, n);
    return e ? e->*member : fallback;
}

// For example, a state of 7 or -1 from a file becomes kLayNormal (2).
int32_t validState(int st) {
    return st >= kLayHidden && st <= kLayNormal ? st : kLayNormal;
}
// For example, 16 and -3 both become layer 0.
int32_t validLayerNo(int ln) {
    return ln >= 0 && ln < kLayersPerGroup ? ln : 0;
}
// Group scales multiply every real length shown to the user, so they stay positive and finite;
// the model passes 1 / file scale, which a damaged file makes infinite or NaN as easily as 0.
double validScale(double sc) {
    // Any value that fails either test, such as 0 or -2.5, becomes 1.0.
    return IsValidNumber(sc) && sc > 0 ? sc : 1.0;
}

// Masking to the low four bits keeps the index inside the 16-character string for any int: 10
// gives 'A' and 26 also gives 'A'.
QChar hexDigit(int n) {
    return QChar(u"0123456789ABCDEF"[n & 0x0F]);
}
// "[F] name" and "(F) name", built in one allocation: every open names all 272 entries more
// than once, and small drawings open in about the time that takes otherwise.
QString tableName(char16_t open, int digit, char16_t close, const QString& na) {
    // Four characters cover the opening bracket, the digit, the closing bracket and the space.
    QString s;
    s.reserve(4 + na.size());
    s.append(QChar(open)).append(hexDigit(digit)).append(QChar(close)).append(u' ').append(na);
    return s;
}
QString groupName(int n, const QString& na) {
    return tableName(u'[', n, u']', na);
}
QString layerName(int n, const QString& na) {
    // n is group × 16 + layer, so n = 37 (group 2, layer 5) gets the prefix "(5) ".
    return tableName(u'(', n % kLayersPerGroup, u')', na);
}

uint32_t toColor(GraDefaults::Rgb c) {
    return RgbToAlphaColor(c.r, c.g, c.b);
}

} // namespace

TgraAttribute::TgraAttribute() {
    DataInit();
    // A restore before any file has been loaded returns to the defaults, not to empty records.
    BackupLayer();
}

// SetDefaultColor reads BkColor and ForeColor, so the background fields must be set before it is
// called.
void TgraAttribute::DataInit() {
    DispMode = false;
    BkColor = 0;
    BackColor = 0xFFFFFFFF;
    ForeColor = 0xFF000000;
    GrayColor = 0xFF808080;
    SetDefaultLayer();
    SetDefaultColor();
    SetDefaultWidth();
    SetDefaultTenR();
    SetDefaultLtype();
}

void TgraAttribute::SetBackColor(int n) {
    // Only 0 and 1 change anything; BackColor and ForeColor are always set as a pair so that they
    // contrast.
    if (n == 0) {
        BkColor = 0;
        BackColor = 0xFFFFFFFF;
        ForeColor = 0xFF000000;
    } else if (n == 1) {
        BkColor = 1;
        BackColor = 0xFF000000;
        ForeColor = 0xFFFFFFFF;
    }
}

// --- Number mappings -----------------------------------------------------------------------

int TgraAttribute::ColorIndex(int jn) {
    if (jn >= 1 && jn <= kPenColors) return jn - 1;
    if (jn >= kSxfColorFirst && jn <= kSxfColorLast) return jn - kSxfColorFirst + kPenColors;
    return -1;
}

int TgraAttribute::LtypeIndex(int jn) {
    constexpr int kLongTypes = kLongTypeLast - kLongTypeFirst + 1;
    if (jn >= 1 && jn <= kJwTypes) return jn - 1;
    if (jn >= kLongTypeFirst && jn <= kLongTypeLast) return jn - kLongTypeFirst + kJwTypes;
    if (jn >= kSxfTypeFirst && jn <= kSxfTypeLast)
        return jn - kSxfTypeFirst + kJwTypes + kLongTypes;
    return -1;
}

TjwvColor* TgraAttribute::colorAt(int n) {
    return entryAt(jwvCol, n);
}
TjwvLtype* TgraAttribute::ltypeAt(int n) {
    return entryAt(jwvTyp, n);
}
TjwvGLayer* TgraAttribute::groupAt(int n) {
    return entryAt(jwvGLay, n);
}
TjwvLayer* TgraAttribute::layerAt(int n) {
    return entryAt(jwvLay, n);
}

// --- Colour table --------------------------------------------------------------------------

void TgraAttribute::SetAttrCol_(int n, uint32_t col, double wid, double ten) {
    if (TjwvColor* c = colorAt(n)) *c = {col, wid, ten};
}
void TgraAttribute::SetAttrCol_(int n, uint32_t col, double wid) {
    // The three-argument form goes through the single-field setters, so ten_r keeps its old value.
    SetAttrCol_(n, col);
    SetAttrCol_(n, wid);
}
void TgraAttribute::SetAttrCol_(int n, uint32_t col) {
    if (TjwvColor* c = colorAt(n)) c->color = col;
}
void TgraAttribute::SetAttrCol_(int n, double wid, double ten) {
    if (TjwvColor* c = colorAt(n)) {
        c->width = wid;
        c->ten_r = ten;
    }
}
void TgraAttribute::SetAttrCol_(int n, double wid) {
    if (TjwvColor* c = colorAt(n)) c->width = wid;
}

// An unknown colour number paints in the background colour, i.e. invisibly.
uint32_t TgraAttribute::GetAttrColcol_(int n) const {
    // The fallback is read at call time: after SetBackColor(1), an unknown colour comes back
    // black.
    return fieldOr(jwvCol, n, &TjwvColor::color, BackColor);
}
double TgraAttribute::GetAttrColwid_(int n) const {
    return fieldOr(jwvCol, n, &TjwvColor::width, 0.0);
}
double TgraAttribute::GetAttrColten_(int n) const {
    return fieldOr(jwvCol, n, &TjwvColor::ten_r, 0.1);
}

void TgraAttribute::SetAttrCol(int jn, uint32_t col, double wid, double ten) {
    SetAttrCol_(ColorIndex(jn), col, wid, ten);
}
void TgraAttribute::SetAttrCol(int jn, uint32_t col, double wid) {
    SetAttrCol_(ColorIndex(jn), col, wid);
}
void TgraAttribute::SetAttrCol(int jn, uint32_t col) {
    SetAttrCol_(ColorIndex(jn), col);
}
void TgraAttribute::SetAttrCol(int jn, double wid, double ten) {
    SetAttrCol_(ColorIndex(jn), wid, ten);
}
void TgraAttribute::SetAttrCol(int jn, double wid) {
    SetAttrCol_(ColorIndex(jn), wid);
}
uint32_t TgraAttribute::GetAttrColcol(int jn) const {
    return GetAttrColcol_(ColorIndex(jn));
}
double TgraAttribute::GetAttrColwid(int jn) const {
    return GetAttrColwid_(ColorIndex(jn));
}
double TgraAttribute::GetAttrColten(int jn) const {
    return GetAttrColten_(ColorIndex(jn));
}

// --- Line-type table -----------------------------------------------------------------------

void TgraAttribute::SetAttrTypseg_(int n, int sn) {
    // The device walks seg elements of a 32-element pattern: a larger count must not get in.
    if (TjwvLtype* t = ltypeAt(n); t && sn >= 0 && sn <= TjwvLtype::kMaxSeg) t->seg = sn;
}
void TgraAttribute::SetAttrTypamp_(int n, double am) {
    if (TjwvLtype* t = ltypeAt(n)) t->amp = am;
}
void TgraAttribute::SetAttrTypbit_(int n, double bit) {
    if (TjwvLtype* t = ltypeAt(n)) t->bit = bit;
}
void TgraAttribute::SetAttrTyppat_(int n, std::span<const double> pat) {
    if (TjwvLtype* t = ltypeAt(n)) {
        t->pa.fill(0.0);
        // With seg 4 and six values, four are copied; with seg 4 and two values, elements 2 and 3
        // stay 0 from the fill.
        const size_t count = std::min(static_cast<size_t>(t->seg), pat.size());
        std::copy_n(pat.begin(), count, t->pa.begin());
    }
}
void TgraAttribute::SetAttrTyppa1_(int n, int pn, double pa) {
    // An index at or above the current seg is dropped, so elements stored before their seg was
    // raised are lost.
    if (TjwvLtype* t = ltypeAt(n); t && pn >= 0 && pn < t->seg) t->pa[pn] = pa;
}
void TgraAttribute::SetAttrTypPit_(int n) {
    if (TjwvLtype* t = ltypeAt(n)) {
        double sum = 0.0;
        // Only the first seg elements count: {2, -1, 0, -1} gives a period of 4, and a dot (0)
        // adds nothing.
        for (int j = 0; j < t->seg; ++j)
            sum += std::fabs(t->pa[j]);
        t->pit = sum;
    }
}

int TgraAttribute::GetAttrTypseg_(int n) const {
    return fieldOr(jwvTyp, n, &TjwvLtype::seg, 0);
}
double TgraAttribute::GetAttrTypamp_(int n) const {
    return fieldOr(jwvTyp, n, &TjwvLtype::amp, 0.0);
}
int TgraAttribute::GetAttrTyppat_(int n, std::span<double> pat) const {
    const TjwvLtype* t = entryAt(jwvTyp, n);
    if (!t) return 0;
    const size_t count = std::min(static_cast<size_t>(t->seg), pat.size());
    std::copy_n(t->pa.begin(), count, pat.begin());
    // This returns seg even when pat was too short, so the caller can see how many elements did
    // not fit.
    return t->seg;
}
double TgraAttribute::GetAttrTyppa1_(int n, int pn) const {
    const TjwvLtype* t = entryAt(jwvTyp, n);
    return t && pn >= 0 && pn < t->seg ? t->pa[pn] : 0.0;
}
double TgraAttribute::GetAttrTyppit_(int n) const {
    return fieldOr(jwvTyp, n, &TjwvLtype::pit, 0.0);
}

void TgraAttribute::SetAttrTypseg(int jn, int sn) {
    SetAttrTypseg_(LtypeIndex(jn), sn);
}
void TgraAttribute::SetAttrTypamp(int jn, double am) {
    SetAttrTypamp_(LtypeIndex(jn), am);
}
void TgraAttribute::SetAttrTypbit(int jn, double bit) {
    SetAttrTypbit_(LtypeIndex(jn), bit);
}
void TgraAttribute::SetAttrTyppat(int jn, std::span<const double> pat) {
    SetAttrTyppat_(LtypeIndex(jn), pat);
}
void TgraAttribute::SetAttrTyppa1(int jn, int pn, double pa) {
    SetAttrTyppa1_(LtypeIndex(jn), pn, pa);
}
void TgraAttribute::SetAttrTypPit(int jn) {
    SetAttrTypPit_(LtypeIndex(jn));
}
int TgraAttribute::GetAttrTypseg(int jn) const {
    return GetAttrTypseg_(LtypeIndex(jn));
}
double TgraAttribute::GetAttrTypamp(int jn) const {
    return GetAttrTypamp_(LtypeIndex(jn));
}
int TgraAttribute::GetAttrTyppat(int jn, std::span<double> pat) const {
    return GetAttrTyppat_(LtypeIndex(jn), pat);
}
double TgraAttribute::GetAttrTyppa1(int jn, int pn) const {
    return GetAttrTyppa1_(LtypeIndex(jn), pn);
}
double TgraAttribute::GetAttrTyppit(int jn) const {
    return GetAttrTyppit_(LtypeIndex(jn));
}
double TgraAttribute::GetAttrTypbit(int jn) const {
    // The jn getter reads the field directly because there is no index-taking bit getter.
    return fieldOr(jwvTyp, LtypeIndex(jn), &TjwvLtype::bit, 0.0);
}

// --- Layer groups and layers ---------------------------------------------------------------

void TgraAttribute::SetAttrGLayer(int n, int st, int ln, double sc, const QString& na) {
    if (TjwvGLayer* g = groupAt(n))
        *g = {validState(st), validScale(sc), groupName(n, na), validLayerNo(ln)};
}
void TgraAttribute::SetAttrGLayer(int n, int st) {
    if (TjwvGLayer* g = groupAt(n)) g->sta = validState(st);
}
void TgraAttribute::SetAttrGLayer(int n, double sc) {
    if (TjwvGLayer* g = groupAt(n)) g->sca = validScale(sc);
}
void TgraAttribute::SetAttrGLayer(int n, const QString& na) {
    if (TjwvGLayer* g = groupAt(n)) g->nam = groupName(n, na);
}
void TgraAttribute::SetAttrGLayerLayer(int n, int ln) {
    if (TjwvGLayer* g = groupAt(n)) g->lno = validLayerNo(ln);
}

void TgraAttribute::SetAttrLayer(int n, int st, const QString& na) {
    if (TjwvLayer* l = layerAt(n)) {
        l->sta = validState(st);
        l->nam = layerName(n, na);
    }
}
void TgraAttribute::SetAttrLayer(int n, int st) {
    if (TjwvLayer* l = layerAt(n)) l->sta = validState(st);
}
void TgraAttribute::SetAttrLayer(int n, const QString& na) {
    if (TjwvLayer* l = layerAt(n)) l->nam = layerName(n, na);
}
void TgraAttribute::SetAttrLayerCount(int n) {
    // Counts only grow here; SetDefaultLayer sets them back to 0.
    if (TjwvLayer* l = layerAt(n)) ++l->num;
}

int TgraAttribute::GetAttrGLayerState(int n) const {
    // An unknown group or layer reads as reference-only rather than normal.
    return fieldOr(jwvGLay, n, &TjwvGLayer::sta, kLayReference);
}
int TgraAttribute::GetAttrLayerState(int n) const {
    return fieldOr(jwvLay, n, &TjwvLayer::sta, kLayReference);
}
int TgraAttribute::GetAttrGLayerLayer(int n) const {
    return fieldOr(jwvGLay, n, &TjwvGLayer::lno, 1);
}
double TgraAttribute::GetAttrGLayerScale(int n) const {
    return fieldOr(jwvGLay, n, &TjwvGLayer::sca, 1.0);
}
QString TgraAttribute::GetAttrGLayerName(int n) const {
    return fieldOr(jwvGLay, n, &TjwvGLayer::nam, QString());
}
QString TgraAttribute::GetAttrLayerName(int n) const {
    return fieldOr(jwvLay, n, &TjwvLayer::nam, QString());
}
int TgraAttribute::GetAttrLayerCount(int n) const {
    return fieldOr(jwvLay, n, &TjwvLayer::num, 0);
}
int TgraAttribute::GetAttrGLayerCount(int n) const {
    // The check against the 16 groups keeps n × 16 + j inside the 256 layers; group 15 sums
    // indexes 240..255.
    if (n < 0 || n >= jwvGLayN) return 0;
    int sum = 0;
    for (int j = 0; j < kLayersPerGroup; ++j)
        sum += jwvLay[n * kLayersPerGroup + j].num;
    return sum;
}

void TgraAttribute::BackupLayer() {
    // Colours and line types are not backed up, so RestoreLayer returns only layer states, names,
    // scales, counts and the current layer.
    jwvGLayD = jwvGLay;
    jwvLayD = jwvLay;
    jwvCLayD = jwvCLay;
}

void TgraAttribute::RestoreLayer() {
    jwvGLay = jwvGLayD;
    jwvLay = jwvLayD;
    jwvCLay = jwvCLayD;
}

// --- Defaults ------------------------------------------------------------------------------

void TgraAttribute::SetDefaultLayer() {
    for (int i = 0; i < jwvGLayN; ++i)
        jwvGLay[i] = {kLayNormal, 1.0, groupName(i, {}), 0};
    for (int j = 0; j < jwvLayN; ++j)
        jwvLay[j] = {kLayNormal, layerName(j, {}), 0};
    jwvLayFlg = false;
}

void TgraAttribute::SetDefaultColor() {
    // Every entry starts in the foreground colour. The pens then take their light or dark variant
    // according to BkColor, while the SXF colours keep ForeColor.
    for (TjwvColor& c : jwvCol)
        c.color = ForeColor;
    if (BkColor != 0 && BkColor != 1) return;
    const auto& pens = GraDefaults::kPenColors;
    for (size_t i = 0; i < pens.size(); ++i)
        jwvCol[i].color = toColor(BkColor == 0 ? pens[i].light : pens[i].dark);
}

void TgraAttribute::SetDefaultWidth() {
    // Every entry gets the common default first, and the pen entries are then overwritten from
    // their own table; the same applies to the point radii below.
    for (TjwvColor& c : jwvCol)
        c.width = GraDefaults::kWidth;
    for (size_t i = 0; i < GraDefaults::kPenWidths.size(); ++i)
        jwvCol[i].width = GraDefaults::kPenWidths[i];
}

void TgraAttribute::SetDefaultTenR() {
    for (TjwvColor& c : jwvCol)
        c.ten_r = GraDefaults::kTenR;
    for (size_t i = 0; i < GraDefaults::kPenTenR.size(); ++i)
        jwvCol[i].ten_r = GraDefaults::kPenTenR[i];
}

void TgraAttribute::SetDefaultLtype() {
    // Resetting every entry to seg 0 makes any type that is not listed below draw solid.
    jwvTyp.fill(TjwvLtype{});
    for (const GraDefaults::DashPattern& d : GraDefaults::kDashPatterns) {
        TjwvLtype& t = jwvTyp[LtypeIndex(d.jn)];
        t.seg = d.seg;
        for (int k = 0; k < d.seg; ++k)
            t.pa[k] = d.unit * d.factor[k];
        // The bit is recorded only for patterns built on the Jw_cad step unit; patterns given in
        // lengths keep 0.
        if (d.unit == GraDefaults::kJwStep) t.bit = d.unit;
    }
    for (const GraDefaults::ZigZag& z : GraDefaults::kZigZags) {
        // A zig-zag always uses all 32 elements; each element is +step, 0 or -step according to
        // its side digit.
        TjwvLtype& t = jwvTyp[LtypeIndex(z.jn)];
        t.seg = TjwvLtype::kMaxSeg;
        t.amp = z.amp;
        // Digit 2 puts the vertex on one side (+step), digit 0 on the other (-step).
        for (int k = 0; k < TjwvLtype::kMaxSeg; ++k)
            t.pa[k] = ((GraDefaults::kZigZagSides[k] - '0') - 1) * z.step;
    }
    // This runs after both loops so that the periods cover every filled pattern; solid entries get
    // a period of 0.
    for (int n = 0; n < jwvTypN; ++n)
        SetAttrTypPit_(n);
}

} // namespace qelt
