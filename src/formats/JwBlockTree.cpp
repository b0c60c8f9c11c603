// The block tree: one node per block insertion of the drawing, then, breadth first, one per
// insertion inside the definition each node inserts, each with the transform from its
// definition's coordinates into the drawing's.

#include "formats/JwObjectStream.h"

#include <QHash>

#include <cmath>
#include <utility>

namespace qelt {
namespace {

// Finds the definition an insertion refers to: the first one with its number.
class DefinitionIndex {
public:
    explicit DefinitionIndex(QList<TEntJwwBlockDef>& defs) : defs_(defs) {
        first_.reserve(defs.size());
        for (qsizetype d = defs.size() - 1; d >= 0; --d) // the first one inserted last
            first_.insert(defs[d].nNumber, static_cast<int32_t>(d));
    }

    // Sets the node's defno and name (-1 and empty when no definition has its number) and marks
    // the definition found as referenced.
    void LookUp(TEntJwwBlockTree& node) {
        const auto found = first_.constFind(node.no);
        node.defno = found == first_.cend() ? -1 : found.value();
        if (node.defno < 0) return;
        node.name = defs_[node.defno].strName;
        defs_[node.defno].ref_flag = true;
    }

private:
    QList<TEntJwwBlockDef>& defs_;
    QHash<uint32_t, int32_t> first_;
};

// A level-0 node: the insertion's point, and its scales and rotation as the matrix r1 … r4.
TEntJwwBlockTree TopNode(const TEntJwwBlock& b) {
    TEntJwwBlockTree node;
    node.att = b.att;
    node.level = 0;
    node.parent = -1;
    node.no = b.nNumber;
    node.x = b.DPKijunTen_x;
    node.y = b.DPKijunTen_y;
    const double c = std::cos(b.radKaitenKaku), s = std::sin(b.radKaitenKaku);
    node.r1 = b.dBairitsuX * c;
    node.r2 = -b.dBairitsuY * s;
    node.r3 = b.dBairitsuX * s;
    node.r4 = b.dBairitsuY * c;
    return node;
}

// The node of insertion b inside the definition that node p (at index i) inserts: b's point
// mapped by p, and p's matrix times b's own scale-rotation matrix. It carries the definition's
// attribute.
TEntJwwBlockTree ChildNode(const TEntJwwBlockTree& p, qsizetype i, const TEntJwwAttr& att,
                           const TEntJwwBlock& b) {
    TEntJwwBlockTree node;
    node.att = att;
    node.level = p.level + 1;
    node.parent = static_cast<int32_t>(i);
    node.no = b.nNumber;
    const double u = b.DPKijunTen_x, v = b.DPKijunTen_y;
    node.x = p.x + p.r1 * u + p.r2 * v;
    node.y = p.y + p.r3 * u + p.r4 * v;
    const double c = std::cos(b.radKaitenKaku), s = std::sin(b.radKaitenKaku);
    const double sx = b.dBairitsuX, sy = b.dBairitsuY;
    node.r1 = p.r1 * sx * c + p.r2 * sx * s;
    node.r2 = -p.r1 * sy * s + p.r2 * sy * c;
    node.r3 = p.r3 * sx * c + p.r4 * sx * s;
    node.r4 = -p.r3 * sy * s + p.r4 * sy * c;
    return node;
}

// Whether node i inserts a definition that one of its ancestors already inserts.
bool ReentersAncestor(const QList<TEntJwwBlockTree>& tree, qsizetype i) {
    const int32_t defno = tree[i].defno;
    for (int32_t p = tree[i].parent; p >= 0; p = tree[p].parent)
        if (tree[p].defno == defno) return true;
    return false;
}

// Walks the tree from its first node to its growing end, appending the children of each node:
// breadth-first order. The bounds of kMaxBlockTreeDepth and kMaxNestedBlockNodes apply.
void AppendNested(QList<TEntJwwBlockTree>& tree, const QList<TEntJwwBlockDef>& defs,
                  DefinitionIndex& index) {
    const qsizetype maxNodes = tree.size() + kMaxNestedBlockNodes;
    for (qsizetype i = 0; i < tree.size(); ++i) {
        const int32_t h = tree[i].defno;
        if (h < 0 || defs[h].mBlockN <= 0) continue;
        if (tree[i].level >= kMaxBlockTreeDepth || ReentersAncestor(tree, i)) continue;
        const TEntJwwBlockDef& def = defs[h];
        for (const TEntJwwBlock& b : def.mBlock) {
            if (tree.size() >= maxNodes) break;
            TEntJwwBlockTree node = ChildNode(tree[i], i, def.att, b);
            index.LookUp(node);
            tree.append(std::move(node));
        }
        if (tree.size() >= maxNodes) break;
    }
}

// Numbers the referenced definitions 0, 1, 2 … in definition order; answers how many there are.
int32_t NumberUsedDefinitions(QList<TEntJwwBlockDef>& defs) {
    int32_t used = 0;
    for (TEntJwwBlockDef& def : defs)
        if (def.ref_flag) def.ref_no = used++;
    return used;
}

} // namespace

void JwEntityLists::MakeBlockTree() {
    EntBlockTree.clear();
    EntBlockTreeN = 0;
    for (TEntJwwBlockDef& def : EntBlockDef) {
        def.ref_flag = false;
        def.ref_no = -1;
    }
    if (EntBlockN == 0) return; // EntBlockNum keeps its value

    DefinitionIndex index(EntBlockDef);
    EntBlockTree.reserve(EntBlockN);
    for (const TEntJwwBlock& b : EntBlock) {
        TEntJwwBlockTree node = TopNode(b);
        index.LookUp(node);
        EntBlockTree.append(std::move(node));
    }
    AppendNested(EntBlockTree, std::as_const(EntBlockDef), index);
    EntBlockTreeN = static_cast<int32_t>(EntBlockTree.size());
    EntBlockNum = NumberUsedDefinitions(EntBlockDef);
}

} // namespace qelt
