// Counts a file claims but does not hold, in every kind: reading, converting and drawing stay
// in memory bounded by the file's size, and the read is reported incomplete.

#include "hostile/HostileFixture.h"

#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include <functional>

namespace qelt {
namespace {

using namespace qelt::testing;
using fixtures::JwcFixture;
using fixtures::JwkFixture;

constexpr int64_t kInt32Max = 0x7FFFFFFF;

// Entries every list of the object-stream reader has room for.
qsizetype Capacity(const JwEntityLists& l) {
    return l.EntNo.capacity() + l.EntLine.capacity() + l.EntEnko.capacity() + l.EntTen.capacity() +
           l.EntMoji.capacity() + l.EntSunpo.capacity() + l.EntSolid.capacity() +
           l.EntBlock.capacity() + l.EntBlockDef.capacity() + l.EntBlockTree.capacity();
}
template <typename Dos> qsizetype DosCapacity(const Dos& d) {
    return d.EntLine.capacity() + d.EntArc.capacity() + d.EntTen.capacity() + d.EntMoji.capacity();
}
qsizetype ModelCapacity(const TJwData& m) {
    return m.EntNo.capacity() + m.EntLine.capacity() + m.EntEnko.capacity() + m.EntTen.capacity() +
           m.EntMoji.capacity() + m.EntSolid.capacity();
}

// A small drawing or figure of a few entities of several kinds, with claims the file does not
// keep.
template <typename Fixture>
Fixture Claiming(Fixture f, std::optional<int64_t> entities, std::optional<int64_t> defs) {
    AddEntity(f.lists, SampleLine(1));
    AddEntity(f.lists, SampleEnko(2));
    AddEntity(f.lists, SampleTen(3));
    AddEntity(f.lists, SampleMoji(4));
    AddEntity(f.lists, SampleSunpo(5));
    AddEntity(f.lists, SampleSolid(6));
    f.claimedEntities = entities;
    f.claimedBlockDefs = defs;
    return f;
}
QByteArray ClaimingJww(std::optional<int64_t> entities, std::optional<int64_t> defs) {
    return BuildJww(Claiming(JwwFixture(700), entities, defs));
}
QByteArray ClaimingJws(std::optional<int64_t> entities, std::optional<int64_t> defs) {
    return BuildJws(Claiming(JwsFixture(), entities, defs));
}

// The DOS kinds claim their counts in a header text block; `index` names the field.
QByteArray ClaimingJwc(int index) {
    JwcFixture f;
    f.lines = {{1, 1, 2, 2}, {3, 3, 4, 4}};
    f.arcs = {fixtures::JwcArcRecord{.x = 5, .y = 5, .r = 2}};
    f.points = {TEntJwcTen{}};
    f.block2[index] = QByteArray::number(kInt32Max);
    return fixtures::WriteJwc(f);
}
QByteArray ClaimingJwk(int index) {
    JwkFixture f;
    f.lines = {{1, 1, 2, 2}, {3, 3, 4, 4}};
    f.arcs = {fixtures::JwcArcRecord{.x = 5, .y = 5, .r = 2}};
    f.block2[index] = QByteArray::number(kInt32Max);
    return fixtures::WriteJwk(f);
}

class HostileCounts : public HostileFile {};

// A claim of 2^31 − 1 entities, definitions or records of any kind reads, converts and draws
// with every list of the reader and the model holding fewer entries than the file has bytes,
// and the read is reported as stopped short.
TEST_F(HostileCounts, ClaimsBeyondTheDataStayWithinTheFileSize) {
    struct Row {
        const char* what;
        const char* name;
        QByteArray bytes;
        bool complete = false; // the claim is no error of the file
    };
    const Row rows[] = {
        {"JWW entities", "a.jww", ClaimingJww(kInt32Max, {})},
        {"JWW entities, 64-bit claim", "a.jww", ClaimingJww(int64_t(1) << 40, {})},
        {"JWW block definitions", "a.jww", ClaimingJww({}, kInt32Max)},
        {"JWS entities", "a.jws", ClaimingJws(kInt32Max, {})},
        {"JWS block definitions", "a.jws", ClaimingJws({}, kInt32Max)},
        {"JWC lines", "a.jwc", ClaimingJwc(0)},
        {"JWC arcs", "a.jwc", ClaimingJwc(1)},
        {"JWC texts", "a.jwc", ClaimingJwc(2)},
        {"JWC points", "a.jwc", ClaimingJwc(3)},
        {"JWC temporary points", "a.jwc", ClaimingJwc(4), true}, // a fixed table of 101
        {"JWK lines", "a.jwk", ClaimingJwk(0)},
        {"JWK arcs", "a.jwk", ClaimingJwk(1)},
        {"JWK points", "a.jwk", ClaimingJwk(2)},
        {"JWK texts", "a.jwk", ClaimingJwk(3)},
        {"JWK string pool", "a.jwk", ClaimingJwk(7)}, // and no pool byte at all
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(Open(row.name, row.bytes));
        EXPECT_EQ(doc_->ReadComplete(), row.complete);
        const qsizetype size = row.bytes.size();
        switch (doc_->JWtype) {
        case JwFileKind::Jww:
            EXPECT_LE(Capacity(doc_->JWW), size);
            break;
        case JwFileKind::Jws:
            EXPECT_LE(Capacity(doc_->JWS), size);
            break;
        case JwFileKind::Jwc:
            EXPECT_LE(DosCapacity(doc_->JWC), size);
            EXPECT_LE(doc_->JWC.EntVten.capacity(), size);
            break;
        case JwFileKind::Jwk:
            EXPECT_LE(DosCapacity(doc_->JWK), size);
            break;
        case JwFileKind::None:
            FAIL();
        }
        EXPECT_LE(ModelCapacity(doc_->JW), size);
        DrawEverywhere();
    }
}

// The same claims where the file is cut just after them: nothing to read, and no list holds
// anything it was not given.
TEST_F(HostileCounts, ClaimAtTheVeryEndOfTheFile) {
    JwwLayout layout;
    const QByteArray jww = BuildJww(Claiming(JwwFixture(700), kInt32Max, {}), &layout);
    ASSERT_TRUE(Open("cut.jww", jww.left(layout.headerEnd + 6)));
    EXPECT_FALSE(doc_->ReadComplete());
    EXPECT_EQ(doc_->JW.EntNoN, 0);
    EXPECT_LE(Capacity(doc_->JWW), jww.size());
    DrawEverywhere();
}

} // namespace
} // namespace qelt
