#pragma once
// The object stream of Jw_cad for Windows files, shared by JWW drawings and JWS figures.
//
// After its header, a JWW or JWS file holds the drawing's entity list and the block
// definitions, written as an MFC archive: each object is preceded by a class tag (a new class
// with its name, or the index of a class met before), and one running counter numbers the
// classes and objects of the whole stream. Entity bodies are the records of JwwTypes.h in two
// layouts: files of version 350 and below lack the attribute's nPenWidth.

#include "formats/ByteCursor.h"
#include "formats/JwwTypes.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace qelt {

// The entities of one drawing or figure, the block definitions and the block tree over them.
// Each array's count (EntLineN …) always equals its size.
struct JwEntityLists {
    // Draw order of the main list: one (kind, index) per stored entity. The format announces a
    // count (n1) and leaves the entries of objects it never reached as (0, 0); those trailing
    // entries are not kept here, so an index from size() up to n1 reads as "no entity".
    QList<TEntJwwNo> EntNo;
    QList<TEntJwwLine> EntLine;
    int32_t EntLineN = 0;
    QList<TEntJwwEnko> EntEnko;
    int32_t EntEnkoN = 0;
    QList<TEntJwwTen> EntTen;
    int32_t EntTenN = 0;
    QList<TEntJwwMoji> EntMoji;
    int32_t EntMojiN = 0;
    QList<TEntJwwSunpo> EntSunpo;
    int32_t EntSunpoN = 0;
    QList<TEntJwwSolid> EntSolid;
    int32_t EntSolidN = 0;
    QList<TEntJwwBlock> EntBlock;
    int32_t EntBlockN = 0;
    // The definitions reached in the file; n2 keeps the announced count. Likewise a
    // definition's N keeps its announced member count and mNo holds the members stored.
    QList<TEntJwwBlockDef> EntBlockDef;
    int32_t EntBlockDefN = 0;
    QList<TEntJwwBlockTree> EntBlockTree;
    int32_t EntBlockTreeN = 0;
    int32_t EntBlockNum = 0; // definitions used by the tree

    // Empties every array and sets every count, EntBlockNum included, to 0.
    void ClearEntities();

    // Rebuilds EntBlockTree, the definitions' ref_flag/ref_no and EntBlockNum: one node per
    // block insertion of the drawing, then, breadth first, one per insertion inside the
    // definition each node inserts, with the composed transform.
    void MakeBlockTree();
};

// Jw_cad itself nests blocks a handful of levels deep; a definition that inserts itself (or an
// ancestor) is not expanded again, and these bounds stop a hostile file that nests distinct
// definitions deeply or fans out exponentially. Nodes built before a bound is reached stay.
inline constexpr int32_t kMaxBlockTreeDepth = 100;
// Nested nodes (level > 0) at most; level-0 nodes, one per insertion stored in the file, are
// always built. Each node costs about 100 bytes here and its members are copied again by the
// drawing model, so a million nested insertions is far beyond any real drawing yet affordable.
inline constexpr int32_t kMaxNestedBlockNodes = 1'000'000;

// --- Archive primitives --------------------------------------------------------------------

// A length-prefixed string: a byte length (255: a 16-bit length follows; 0xFFFE there marks a
// UTF-16 string whose character count follows the same way), cut at its first NUL. Single-byte
// strings are code page 932. A UTF-16 string sets mojiEncode.
QString ReadStr(ByteCursor& in, bool& mojiEncode);
// ReadStr without the characters below U+0020.
QString ReadStrClean(ByteCursor& in, bool& mojiEncode);
// The common attribute (15 bytes after version 350; before, 13 bytes without nPenWidth).
TEntJwwAttr ReadAttr(ByteCursor& in, int32_t version);

// How the strings of entities and block names are read.
enum class JwStringMode {
    Clean, // control characters removed (JWW and JWS)
    Keep,  // kept as stored
};

// Reads the main entity list and the block definitions of one file. Errors that end the
// stream (a tag or count cut off, an unknown class, a definition's fixed fields missing) are
// thrown as JwIoError; an entity body cut off by the end of the data drops that entity only.
class JwObjectStream {
public:
    JwObjectStream(ByteCursor& in, int32_t version, JwStringMode strings, bool& mojiEncode);

    // Reads the main list into lists (EntNo and the seven arrays); sets n1 to the announced
    // count and n2 and EntBlockDefN to 0.
    void ReadMainList(JwEntityLists& lists, int32_t& n1, int32_t& n2);
    // Reads the block definitions that follow the main list; sets n2 to the announced count.
    void ReadBlockDefs(JwEntityLists& lists, int32_t& n2);

    // Tags that named no registered class and were passed over. Real files have none.
    int64_t skippedTags() const { return skippedTags_; }

private:
    struct Sink;

    int32_t readCount(bool checked);
    int32_t readEntityTag();
    QByteArrayView readClassName();
    void readObjects(int64_t count, Sink& sink);
    void readObject(int32_t kind, Sink& sink);
    QString readString();
    const char* recordBytes(qsizetype recordSize, bool checked);

    void readLine(TEntJwwLine& r);
    void readEnko(TEntJwwEnko& r);
    void readTen(TEntJwwTen& r);
    void readMoji(TEntJwwMoji& r);
    void readSunpo(TEntJwwSunpo& r);
    void readSolid(TEntJwwSolid& r);
    void readBlock(TEntJwwBlock& r);
    void readPointFields(TEntJwwTen& r, bool checked, double defaultBairitsu);
    void readMojiBody(TEntJwwMoji& r, bool checked);

    ByteCursor& in_;
    int32_t version_;
    bool oldLayout_;
    JwStringMode strings_;
    bool& mojiEncode_;
    int64_t counter_ = 1;
    std::array<int64_t, 8> classIndex_{}; // by kind 1..7
    int64_t skippedTags_ = 0;
    char scratch_[96] = {};
};

// What one read of an object stream came to.
struct JwStreamResult {
    bool complete = true;    // false when an error ended the stream; what was read stays
    qsizetype endOffset = 0; // where reading stopped
    int64_t skippedTags = 0;
};

// Reads the main list and the block definitions into lists, then `after` (a drawing's image
// list), and builds the block tree whatever happened on the way.
JwStreamResult ReadEntityStream(ByteCursor& in, int32_t version, JwStringMode strings,
                                bool& mojiEncode, JwEntityLists& lists, int32_t& n1, int32_t& n2,
                                const std::function<void()>& after = {});

} // namespace qelt
