// Block definitions that insert themselves, nest exponentially or chain deeper than any real
// drawing, opened as JWW drawings and JWS figures: the expansion holds the block tree's bounds
// and the result draws.

#include "hostile/HostileFixture.h"

#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

namespace qelt {
namespace {

using namespace qelt::testing;

TEntJwwBlock Insertion(uint32_t number, double scale = 1) {
    return Insert(number, 0, 0, scale, scale);
}

// A definition of one line that inserts the given definitions.
TEntJwwBlockDef Definition(uint32_t number, const QList<uint32_t>& inserts, double scale = 1) {
    TEntJwwBlockDef d;
    d.nNumber = number;
    d.strName = QStringLiteral("b%1").arg(number);
    AddMember(d, TEntJwwLine{{}, 0, 0, 10, 10});
    for (uint32_t n : inserts)
        AddMember(d, Insertion(n, scale));
    return d;
}

// One insertion of definition 1 in the drawing, with these definitions.
JwEntityLists Lists(const QList<TEntJwwBlockDef>& defs) {
    JwEntityLists l;
    AddEntity(l, Insertion(1));
    l.EntBlockDef = defs;
    l.EntBlockDefN = static_cast<int32_t>(defs.size());
    return l;
}

class HostileBlocks : public HostileFile {
protected:
    // Opens the lists as a drawing and as a figure; calls check after each.
    template <typename Check> void OpenBoth(const JwEntityLists& l, Check check) {
        JwwFixture w(700);
        w.lists = l;
        ASSERT_TRUE(Open("b.jww", BuildJww(w)));
        check("JWW");
        JwsFixture s;
        s.lists = l;
        ASSERT_TRUE(Open("b.jws", BuildJws(s)));
        check("JWS");
    }
};

// A definition that inserts itself, directly or through others, is expanded once per node of
// the tree (its own node and one below), never again below itself.
TEST_F(HostileBlocks, SelfInsertingDefinitionsExpandOncePerNode) {
    struct Row {
        const char* what;
        QList<TEntJwwBlockDef> defs;
        int32_t lines; // one per node
    };
    const Row rows[] = {
        {"1 inserts 1", {Definition(1, {1})}, 2},
        {"1 inserts 1 a thousand times", {Definition(1, QList<uint32_t>(1000, 1))}, 1001},
        {"1 → 2 → 1", {Definition(1, {2}), Definition(2, {1})}, 3},
        {"1 → 2 → 3 → 1, each twice",
         {Definition(1, {2, 2}), Definition(2, {3, 3}), Definition(3, {1, 1})},
         1 + 2 + 4 + 8},
    };
    for (const Row& row : rows)
        OpenBoth(Lists(row.defs), [&](const char* kind) {
            SCOPED_TRACE(std::string(row.what) + ", " + kind);
            EXPECT_EQ(doc_->JW.EntLineN, row.lines);
            DrawEverywhere();
        });
}

// Definition i inserts definition i + 1 twice, 60 levels: 2^61 nodes in full. The tree holds
// the insertion and 1,000,000 nested nodes, so the model one line per node, and it draws.
TEST_F(HostileBlocks, ExponentialNestingStopsAtAMillionNestedNodes) {
    QList<TEntJwwBlockDef> defs;
    for (uint32_t i = 1; i <= 60; ++i)
        defs.append(Definition(i, {i + 1, i + 1}, 0.5));
    JwwFixture w(700);
    w.lists = Lists(defs);
    ASSERT_TRUE(Open("b.jww", BuildJww(w)));
    EXPECT_EQ(doc_->JWW.EntBlockTreeN, 1 + kMaxNestedBlockNodes);
    EXPECT_EQ(doc_->JW.EntLineN, 1 + kMaxNestedBlockNodes);
    DrawEverywhere();
}

// A chain of distinct definitions, each inserting the next, 1,000 deep: expanded to depth
// 100 and no further.
TEST_F(HostileBlocks, DeepChainStopsAtDepthOneHundred) {
    QList<TEntJwwBlockDef> defs;
    for (uint32_t i = 1; i <= 1000; ++i)
        defs.append(Definition(i, {i + 1}));
    OpenBoth(Lists(defs), [&](const char* kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(doc_->JW.EntLineN, kMaxBlockTreeDepth + 1);
        DrawEverywhere();
    });
}

} // namespace
} // namespace qelt
