/*
 * Builds each drawing of the hostile catalogue with the JWW, JWS, JWC and JWK writers. Helpers
 * fill a fixture with sample entities and then bend one thing: a claimed count, a chain of block
 * definitions, the numbers, the images, the texts or the names. Other entries cut the written
 * bytes instead. HostileDrawings() writes one well-formed JWW once and reuses it for two of the
 * cut cases. The entries for a cut signature, an unknown version, an empty file and foreign bytes
 * are marked as not opening.
 */
#include "support/HostileDrawings.h"

#include "support/GzipOfZeros.h"
#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include "formats/GzipFile.h"

#include <limits>
#include <optional>
#include <type_traits>

namespace qelt::testing {
namespace {

constexpr int64_t kInt32Max = 0x7FFFFFFF;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Adds one entity of each of six kinds with seeds 1 to 6. The point takes the code-point form and
// the solid the own-colour form, and both of these write extra fields.
template <typename Fixture> Fixture WithEveryKind(Fixture f) {
    AddEntity(f.lists, SampleLine(1));
    AddEntity(f.lists, SampleEnko(2));
    AddEntity(f.lists, SampleTen(3, true));
    AddEntity(f.lists, SampleMoji(4));
    AddEntity(f.lists, SampleSunpo(5));
    AddEntity(f.lists, SampleSolid(6, true));
    return f;
}

template <typename Fixture>
QByteArray Claiming(Fixture f, std::optional<int64_t> entities, std::optional<int64_t> defs) {
    // The claimed counts replace the true ones only in the counts written. The records that follow
    // are still just the six entities.
    f = WithEveryKind(std::move(f));
    f.claimedEntities = entities;
    f.claimedBlockDefs = defs;
    // The writer is chosen at compile time: JWW fixtures go to BuildJww, and any other fixture
    // type goes to BuildJws.
    if constexpr (std::is_same_v<Fixture, JwwFixture>)
        return BuildJww(f);
    else
        return BuildJws(f);
}

// The DOS kinds claim their counts in a header text block; `field` names the count.
QByteArray JwcClaiming(int field) {
    fixtures::JwcFixture f;
    f.lines = {{1, 1, 2, 2}, {3, 3, 4, 4}};
    f.arcs = {fixtures::JwcArcRecord{.x = 5, .y = 5, .r = 2}};
    // Field 0 of block 2 is the line count, so JwcClaiming(0) claims 2^31 - 1 lines while the file
    // holds two.
    f.block2[field] = QByteArray::number(kInt32Max);
    return fixtures::WriteJwc(f);
}
QByteArray JwkClaiming(int field) {
    fixtures::JwkFixture f;
    f.lines = {{1, 1, 2, 2}, {3, 3, 4, 4}};
    f.arcs = {fixtures::JwcArcRecord{.x = 5, .y = 5, .r = 2}};
    // In the JWK block 2, field 3 is the text count and field 7 the pool size. This file holds no
    // text and an empty pool.
    f.block2[field] = QByteArray::number(kInt32Max);
    return fixtures::WriteJwk(f);
}

// Definitions 1 … n, each of a line and `insertsEach` insertions of the next one; the last
// inserts nothing, unless it is the only one, which inserts itself.
QByteArray BlockChain(uint32_t n, int insertsEach, double scale, bool figure) {
    JwEntityLists l;
    // The drawing itself inserts definition 1 once. Every other definition is reached only through
    // definitions.
    AddEntity(l, Insert(1));
    for (uint32_t i = 1; i <= n; ++i) {
        TEntJwwBlockDef d;
        d.nNumber = i;
        d.strName = QStringLiteral("b%1").arg(i);
        AddMember(d, TEntJwwLine{{}, 0, 0, 10, 10});
        // For n = 3 with one insert each, 1 inserts 2 and 2 inserts 3, while 3's next, 4, is past
        // n. For n = 60 with two each, definition k holds one line plus twice definition k + 1.
        // That gives 2^60 - 1 lines, each level at half the scale before it.
        const uint32_t next = n == 1 ? 1 : i + 1;
        for (int k = 0; k < insertsEach && next <= n; ++k)
            AddMember(d, Insert(next, 1, 1, scale, scale));
        l.EntBlockDef.append(d);
    }
    // The stored definition count is n, matching the list.
    l.EntBlockDefN = int32_t(n);
    if (figure) {
        JwsFixture s;
        s.lists = l;
        return BuildJws(s);
    }
    JwwFixture w(700);
    w.lists = l;
    return BuildJww(w);
}

// Every kind of entity with every coordinate and size set to v, in the drawing and in a
// block inserted with scale v.
QByteArray NumbersOf(double v) {
    JwwFixture f(700);
    TEntJwwLine line = SampleLine(1);
    line.start_x = line.end_y = v;
    TEntJwwEnko arc = SampleEnko(2);
    arc.dHankei = arc.radEnkoKaku = v;
    TEntJwwTen point = SampleTen(3, true);
    point.dBairitsu = point.radKaitenKaku = v;
    TEntJwwMoji text = SampleMoji(4);
    text.dSizeX = text.dSizeY = text.end_x = v;
    TEntJwwSolid solid = SampleSolid(5);
    solid.end_x = solid.start_y = v;
    AddEntity(f.lists, line);
    AddEntity(f.lists, arc);
    AddEntity(f.lists, point);
    AddEntity(f.lists, text);
    AddEntity(f.lists, solid);
    TEntJwwBlockDef def;
    def.nNumber = 1;
    AddMember(def, line);
    AddMember(def, text);
    f.lists.EntBlockDef = {def};
    f.lists.EntBlockDefN = 1;
    // The insertion puts v in its x, both scales and its rotation, and keeps y at 0.
    AddEntity(f.lists, Insert(1, v, 0, v, v, v));
    return BuildJww(f);
}

TEntJwwMoji ImageText(double x, const QString& s) {
    TEntJwwMoji m = SampleMoji(int(x));
    m.start_x = x;
    m.start_y = 10;
    m.end_x = x + 10;
    m.end_y = 10;
    m.str = s;
    return m;
}

QByteArray WithImages(const QList<JwwImageSpec>& images) {
    JwwFixture f(700);
    f.images = images;
    double x = 10;
    for (const JwwImageSpec& image : images) {
        QString name = image.name;
        name.chop(3); // ".gz": the text names the unpacked picture
        // For "bomb.png.gz" the text names "bomb.png". Each image gets its own text, starting at x
        // = 10, with each next one 30 units to the right.
        AddEntity(f.lists, ImageText(x, QStringLiteral("^@BM%temp%%1,20,20").arg(name)));
        x += 30;
    }
    return BuildJww(f);
}

QByteArray LongTexts() {
    JwwFixture f(700);
    // One text is 100,000 copies of a single character. The other repeats an 11-character run of
    // percent and caret sequences 20,000 times, making 220,000 characters.
    AddEntity(f.lists, SampleMoji(1, QString(100'000, u'字')));
    AddEntity(f.lists, SampleMoji(2, QStringLiteral("%%f%%d%%t^^").repeated(20'000)));
    return BuildJww(f);
}

QByteArray MarkupNames() {
    JwwFixture f = WithEveryKind(JwwFixture(700));
    const QString markup = QStringLiteral("<img src=\"/nonexistent/picture.png\"><b>x</b>");
    // The same markup goes into every group name, every layer name and the memo.
    for (TEntJwwLayerGroup& g : f.header.groups)
        g.aStrGLayName = markup;
    for (TEntJwwLayer& l : f.header.layers)
        l.aStrLayName = markup;
    f.header.hd.strMemo = markup;
    return BuildJww(f);
}

QByteArray Half(const QByteArray& bytes) {
    // Odd sizes round down: 101 bytes keep 50.
    return bytes.left(bytes.size() / 2);
}

QByteArray SmallJwc() {
    fixtures::JwcFixture f;
    f.lines = {TEntJwcLine{10, 10, 90, 60, 1, 2, 0}};
    f.arcs = {fixtures::JwcArcRecord{.x = 50, .y = 50, .r = 20}};
    return fixtures::WriteJwc(f);
}
QByteArray SmallJwk() {
    fixtures::JwkFixture f;
    f.lines = {TEntJwcLine{10, 10, 90, 60, 1, 2, 0}};
    f.arcs = {fixtures::JwcArcRecord{.x = 50, .y = 50, .r = 20}};
    return fixtures::WriteJwk(f);
}

QByteArray WithVersion(int32_t version) {
    // The version is the 32-bit value right after the 8-byte identification, at bytes 8 to 11.
    // Only it changes; everything after it still follows version 700's layout.
    QByteArray bytes = BuildJww(JwwFixture(700));
    LeWriter w;
    w.i32(version);
    bytes.replace(8, 4, w.bytes);
    return bytes;
}

} // namespace

std::vector<HostileDrawing> HostileDrawings() {
    // Built once and reused: the cut-in-half entry keeps its first half, and the signature entry
    // keeps its first 5 bytes, fewer than the 8-byte identification.
    const QByteArray jww = BuildJww(WithEveryKind(JwwFixture(700)));
    // The bomb inflates to one mebibyte past kMaxInflatedImageBytes. The three image names climb
    // out of the folder, are absolute, or climb out through a subfolder.
    return {
        {"JWW claiming 2^31 - 1 entities", "claims.jww", Claiming(JwwFixture(700), kInt32Max, {})},
        {"JWW claiming 2^40 entities", "claims64.jww",
         Claiming(JwwFixture(700), int64_t(1) << 40, {})},
        {"JWW claiming 2^31 - 1 block definitions", "defs.jww",
         Claiming(JwwFixture(700), {}, kInt32Max)},
        {"JWS claiming 2^31 - 1 entities", "claims.jws", Claiming(JwsFixture(), kInt32Max, {})},
        {"JWC claiming 2^31 - 1 lines", "claims.jwc", JwcClaiming(0)},
        {"JWK claiming 2^31 - 1 texts", "claims.jwk", JwkClaiming(3)},
        {"JWK claiming a string pool it does not hold", "pool.jwk", JwkClaiming(7)},
        {"a definition inserting itself a thousand times", "self.jww",
         BlockChain(1, 1000, 1, false)},
        {"definitions nesting exponentially, 60 levels", "nest.jww", BlockChain(60, 2, 0.5, false)},
        {"a chain of a thousand definitions", "chain.jws", BlockChain(1000, 1, 1, true)},
        {"no numbers everywhere", "nan.jww", NumbersOf(kNaN)},
        {"endless numbers everywhere", "inf.jww", NumbersOf(kInf)},
        {"vast numbers everywhere", "vast.jww", NumbersOf(1e300)},
        {"a gzip image inflating past its bound", "bomb.jww",
         WithImages({{"bomb.png.gz", GzipOfZeros(kMaxInflatedImageBytes + (1 << 20))}})},
        {"image names leading out of the image folder", "names.jww",
         WithImages({{"../../out.png.gz", GzipBytes("x")},
                     {"/tmp/absolute.png.gz", GzipBytes("x")},
                     {"a/../../b.png.gz", GzipBytes("x")}})},
        {"texts of a hundred thousand characters", "long.jww", LongTexts()},
        {"markup in layer, group and memo texts", "markup.jww", MarkupNames()},
        {"a JWW cut in half", "half.jww", Half(jww)},
        {"a JWS cut in half", "half.jws", Half(BuildJws(WithEveryKind(JwsFixture())))},
        {"a JWC cut in half", "half.jwc", Half(SmallJwc())},
        {"a JWK cut in half", "half.jwk", Half(SmallJwk())},
        {"a JWW cut inside its signature", "sig.jww", jww.left(5), false},
        {"a JWW of an unknown version", "version.jww", WithVersion(99999), false},
        {"an empty file", "empty.jww", QByteArray(), false},
        {"foreign bytes under a drawing's name", "foreign.jwc", QByteArray(4096, '\xFF'), false},
    };
}

} // namespace qelt::testing
