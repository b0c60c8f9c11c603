// The block tree: one node per insertion, nested insertions breadth first with composed
// transforms, referenced definitions numbered, and the bounds that stop hostile nesting.

#include "formats/JwObjectStream.h"
#include "formats/JwwData.h"
#include "support/JwwWriter.h"

#include <gtest/gtest.h>

#include <numbers>

namespace qelt {
namespace {

using testing::AddEntity;
using testing::AddMember;
using testing::JwwFixture;

TEntJwwBlock Insertion(uint32_t number, double x = 0, double y = 0, double sx = 1, double sy = 1,
                       double rad = 0) {
    TEntJwwBlock b = testing::Insert(number, x, y, sx, sy, rad);
    b.att.nLayer = 1;
    return b;
}

TEntJwwBlockDef Definition(uint32_t number, std::initializer_list<uint32_t> inserts = {}) {
    TEntJwwBlockDef d;
    d.nNumber = number;
    d.att.nGLayer = static_cast<uint16_t>(number % 16);
    d.strName = QStringLiteral("ブロック%1").arg(number);
    AddMember(d, testing::SampleLine(1));
    for (uint32_t n : inserts)
        AddMember(d, Insertion(n));
    return d;
}

TEST(JwwBlockTree, NestedInsertionsAndReferencedDefinitions) {
    JwwFixture f(700);
    AddEntity(f.lists, Insertion(5, 10, 20));
    AddEntity(f.lists, testing::SampleLine(1));
    AddEntity(f.lists, Insertion(5, 30, 40));
    f.lists.EntBlockDef = {Definition(9), Definition(5, {7}), Definition(7)};
    TJwwData d;
    ASSERT_TRUE(d.FileInBytes(BuildJww(f)));
    ASSERT_EQ(d.EntBlockTreeN, 4);
    ASSERT_EQ(d.EntBlockTree.size(), 4);
    struct Node {
        int32_t level, parent;
        uint32_t no;
        int32_t defno;
        double x, y;
    };
    const Node expected[] = {
        {0, -1, 5, 1, 10, 20}, // first insertion in the drawing
        {0, -1, 5, 1, 30, 40}, // second insertion
        {1, 0, 7, 2, 10, 20},  // definition 5's insertion of 7, under the first
        {1, 1, 7, 2, 30, 40},  // and under the second
    };
    for (int i = 0; i < 4; ++i) {
        const TEntJwwBlockTree& n = d.EntBlockTree[i];
        EXPECT_EQ(n.level, expected[i].level) << i;
        EXPECT_EQ(n.parent, expected[i].parent) << i;
        EXPECT_EQ(n.no, expected[i].no) << i;
        EXPECT_EQ(n.defno, expected[i].defno) << i;
        EXPECT_EQ(n.name, QStringLiteral("ブロック%1").arg(expected[i].no)) << i;
        EXPECT_EQ(n.x, expected[i].x) << i;
        EXPECT_EQ(n.y, expected[i].y) << i;
    }
    EXPECT_EQ(d.EntBlockTree[0].att.nLayer, 1);  // a top-level node has the insertion's attribute
    EXPECT_EQ(d.EntBlockTree[2].att.nGLayer, 5); // a nested one that of the definition holding it
    EXPECT_EQ(d.EntBlockDef[0].ref_no, -1);      // definition 9 is inserted nowhere
    EXPECT_FALSE(d.EntBlockDef[0].ref_flag);
    EXPECT_EQ(d.EntBlockDef[1].ref_no, 0);
    EXPECT_EQ(d.EntBlockDef[2].ref_no, 1);
    EXPECT_EQ(d.EntBlockNum, 2);
}

TEST(JwwBlockTree, ComposesScaleAndRotation) {
    const double quarter = std::numbers::pi / 2;
    JwEntityLists l;
    AddEntity(l, Insertion(1, 100, 50, 2, 3, quarter));
    l.EntBlockDef = {TEntJwwBlockDef{}};
    l.EntBlockDef[0].nNumber = 1;
    AddMember(l.EntBlockDef[0], Insertion(2, 10, 5, 0.5, 2, quarter));
    l.EntBlockDefN = 1;
    l.MakeBlockTree();
    ASSERT_EQ(l.EntBlockTreeN, 2);
    const TEntJwwBlockTree& top = l.EntBlockTree[0];
    // Scale (2, 3) turned a quarter: u → (0, 2), v → (−3, 0).
    EXPECT_NEAR(top.r1, 0, 1e-12);
    EXPECT_NEAR(top.r2, -3, 1e-12);
    EXPECT_NEAR(top.r3, 2, 1e-12);
    EXPECT_NEAR(top.r4, 0, 1e-12);
    const TEntJwwBlockTree& child = l.EntBlockTree[1];
    // Its point (10, 5) lands at (100 − 15, 50 + 20); its own scale (0.5, 2) turned a quarter
    // gives u → (0, 0.5), v → (−2, 0), which the parent maps to u → (−1.5, 0), v → (0, −4).
    EXPECT_NEAR(child.x, 85, 1e-12);
    EXPECT_NEAR(child.y, 70, 1e-12);
    EXPECT_NEAR(child.r1, -1.5, 1e-12);
    EXPECT_NEAR(child.r2, 0, 1e-12);
    EXPECT_NEAR(child.r3, 0, 1e-12);
    EXPECT_NEAR(child.r4, -4, 1e-12);
    EXPECT_EQ(child.defno, -1); // block 2 has no definition
    EXPECT_TRUE(child.name.isEmpty());
}

TEST(JwwBlockTree, TheFirstDefinitionWithANumberIsUsed) {
    JwEntityLists l;
    AddEntity(l, Insertion(3));
    l.EntBlockDef = {Definition(3), Definition(3)};
    l.EntBlockDef[1].strName = QStringLiteral("second");
    l.EntBlockDefN = 2;
    l.MakeBlockTree();
    ASSERT_EQ(l.EntBlockTreeN, 1);
    EXPECT_EQ(l.EntBlockTree[0].defno, 0);
    EXPECT_EQ(l.EntBlockDef[1].ref_no, -1);
    EXPECT_EQ(l.EntBlockNum, 1);
}

TEST(JwwBlockTree, WithoutInsertionsTheTreeIsEmptyAndTheCountStays) {
    JwEntityLists l;
    AddEntity(l, testing::SampleLine(1));
    l.EntBlockDef = {Definition(1)};
    l.EntBlockDef[0].ref_flag = true;
    l.EntBlockDef[0].ref_no = 4;
    l.EntBlockTree = {TEntJwwBlockTree{}};
    l.EntBlockTreeN = 1;
    l.EntBlockNum = 7;
    l.MakeBlockTree();
    EXPECT_EQ(l.EntBlockTreeN, 0);
    EXPECT_TRUE(l.EntBlockTree.isEmpty());
    EXPECT_FALSE(l.EntBlockDef[0].ref_flag);
    EXPECT_EQ(l.EntBlockDef[0].ref_no, -1);
    EXPECT_EQ(l.EntBlockNum, 7);
}

// A definition that inserts itself, directly or through others, gets its node but is not
// expanded again below itself.
TEST(JwwBlockTree, SelfInsertingDefinitionsStop) {
    struct Row {
        const char* what;
        QList<TEntJwwBlockDef> defs;
        int32_t nodes;
    };
    const Row rows[] = {
        {"1 inserts 1", {Definition(1, {1})}, 2},
        {"1 inserts 1 twice", {Definition(1, {1, 1})}, 3},
        {"1 → 2 → 1", {Definition(1, {2}), Definition(2, {1})}, 3},
        {"1 → 2 → 3 → 2", {Definition(1, {2}), Definition(2, {3}), Definition(3, {2})}, 4},
    };
    for (const Row& row : rows) {
        JwwFixture f(600);
        AddEntity(f.lists, Insertion(1));
        f.lists.EntBlockDef = row.defs;
        TJwwData d;
        ASSERT_TRUE(d.FileInBytes(BuildJww(f))) << row.what;
        EXPECT_EQ(d.EntBlockTreeN, row.nodes) << row.what;
    }
}

// Definition i inserts definition i + 1 twice, 40 levels deep: 2^41 nodes in full. The tree
// stops at its node bound, breadth first, with every node it built consistent.
TEST(JwwBlockTree, ExponentialNestingStopsAtTheNodeBound) {
    JwEntityLists l;
    AddEntity(l, Insertion(1));
    for (uint32_t i = 1; i <= 40; ++i)
        l.EntBlockDef.append(Definition(i, {i + 1, i + 1}));
    l.EntBlockDefN = static_cast<int32_t>(l.EntBlockDef.size());
    l.MakeBlockTree();
    ASSERT_EQ(l.EntBlockTreeN, 1 + kMaxNestedBlockNodes);
    for (qsizetype i = 1; i < l.EntBlockTree.size(); ++i) {
        const TEntJwwBlockTree& n = l.EntBlockTree[i];
        ASSERT_LT(n.parent, i);
        ASSERT_EQ(n.level, l.EntBlockTree[n.parent].level + 1);
        ASSERT_GE(n.level, l.EntBlockTree[i - 1].level); // breadth first
    }
    EXPECT_EQ(l.EntBlockNum, 20); // levels 0..19 reached within a million nodes
}

// A chain of distinct definitions deeper than the depth bound.
TEST(JwwBlockTree, DeepChainStopsAtTheDepthBound) {
    JwEntityLists l;
    AddEntity(l, Insertion(1));
    for (uint32_t i = 1; i <= 3 * kMaxBlockTreeDepth; ++i)
        l.EntBlockDef.append(Definition(i, {i + 1}));
    l.EntBlockDefN = static_cast<int32_t>(l.EntBlockDef.size());
    l.MakeBlockTree();
    ASSERT_EQ(l.EntBlockTreeN, kMaxBlockTreeDepth + 1);
    EXPECT_EQ(l.EntBlockTree.last().level, kMaxBlockTreeDepth);
}

} // namespace
} // namespace qelt
