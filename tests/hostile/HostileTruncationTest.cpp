// A small file of each kind cut at every offset: it opens (or fails its check) and draws,
// showing what was read; a cut file of any kind is never reported complete.

#include "hostile/HostileFixture.h"

#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

namespace qelt {
namespace {

using namespace qelt::testing;

template <typename Fixture> Fixture WithEveryKind(Fixture f) {
    AddEntity(f.lists, SampleLine(1));
    AddEntity(f.lists, SampleEnko(2));
    AddEntity(f.lists, SampleTen(3, true));
    AddEntity(f.lists, SampleMoji(4, QStringLiteral("文字^^^!太字")));
    AddEntity(f.lists, SampleSunpo(5));
    AddEntity(f.lists, SampleSolid(6, true));
    TEntJwwBlockDef def;
    def.nNumber = 1;
    def.strName = QStringLiteral("blk");
    AddMember(def, SampleLine(7));
    AddMember(def, SampleMoji(8));
    f.lists.EntBlockDef = {def};
    f.lists.EntBlockDefN = 1;
    AddEntity(f.lists, SampleBlock(9, 1));
    return f;
}

QByteArray SmallJww(JwwLayout* layout) {
    JwwFixture f = WithEveryKind(JwwFixture(700));
    f.images = {{"p.png.gz", GzipBytes("not really a picture")}};
    return BuildJww(f, layout);
}

QByteArray SmallJwc() {
    fixtures::JwcFixture f;
    f.lines = {TEntJwcLine{10, 10, 90, 60, 1, 2, 0}};
    f.arcs = {fixtures::JwcArcRecord{.x = 50, .y = 50, .r = 20}};
    f.texts = {fixtures::JwcTextRecord{.x1 = 20, .y1 = 80, .x2 = 60, .y2 = 80}};
    f.pool = QByteArray("text\0", 5);
    f.points = {TEntJwcTen{40, 40, 0, 2}};
    return fixtures::WriteJwc(f);
}

QByteArray SmallJwk() {
    fixtures::JwkFixture f;
    f.lines = {TEntJwcLine{10, 10, 90, 60, 1, 2, 0}};
    f.arcs = {fixtures::JwcArcRecord{.x = 50, .y = 50, .r = 20}};
    f.points = {TEntJwcTen{40, 40, 0, 2}};
    f.texts = {fixtures::JwcTextRecord{.x1 = 20, .y1 = 80, .x2 = 60, .y2 = 80}};
    f.pool = QByteArray("text\0", 5);
    return fixtures::WriteJwk(f);
}

class HostileTruncation : public HostileFile {};

// Every prefix of a small file of each kind opens or fails its check, draws what was read and
// is reported as not read to the end; the whole file is. (The fixed tables of the JWW header and
// of the JWC file are cut at every 17th offset.)
TEST_F(HostileTruncation, EveryPrefixOfEachKindOpensAndDraws) {
    JwwLayout layout;
    const QByteArray jww = SmallJww(&layout);
    const QByteArray jwc = SmallJwc();
    constexpr qsizetype kJwcNames = 256 * 8 + 16 * 16; // the fixed name fields at its end
    const struct {
        const char* name;
        QByteArray whole;
        qsizetype dense; // every offset from here on, every 17th before
    } rows[] = {
        {"t.jww", jww, layout.headerEnd - 256},
        {"t.jws", BuildJws(WithEveryKind(JwsFixture())), 0},
        {"t.jwc", jwc, jwc.size() - kJwcNames - 200},
        {"t.jwk", SmallJwk(), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Open(row.name, row.whole));
        EXPECT_TRUE(doc_->ReadComplete());
        for (qsizetype cut = 0; cut < row.whole.size(); cut += cut < row.dense ? 17 : 1) {
            SCOPED_TRACE(cut);
            if (!Open(row.name, row.whole.left(cut))) continue; // its check failed
            EXPECT_FALSE(doc_->ReadComplete());
            DrawEverywhere(1e3);
            if (HasFailure()) return; // one offset tells
        }
    }
}

} // namespace
} // namespace qelt
