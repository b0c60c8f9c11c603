#pragma once
// Test-only writers of Jw_cad for Windows byte streams: little-endian values, length-prefixed
// strings, the JWW header with its tables for any version, and the object stream (class tags in
// their three forms, entity bodies in both layouts, block definitions) shared with JWS figures.
//
// A whole drawing is described by a JwwFixture: header values and tables, the entities as a
// JwEntityLists (EntNo gives the order, block definitions their own mNo), and embedded images.
// BuildJww turns it into the bytes Jw_cad would write.

#include "formats/JwObjectStream.h"
#include "formats/JwwData.h"
#include "formats/JwwTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qelt::testing {

// Appends little-endian values to a byte array.
class LeWriter {
public:
    QByteArray bytes;

    qsizetype size() const { return bytes.size(); }
    LeWriter& u8(uint8_t v);
    LeWriter& u16(uint16_t v);
    LeWriter& u32(uint32_t v);
    LeWriter& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    LeWriter& f64(double v);
    LeWriter& raw(QByteArrayView b);
    LeWriter& zeros(qsizetype n);
};

// How a string's length is stored.
enum class StrForm {
    Auto,  // code page 932; one length byte, or 0xFF and a 16-bit length from 255 bytes on
    Long,  // code page 932; always 0xFF and a 16-bit length
    Utf16, // 0xFF, 0xFFFE, then the character count (one byte, or 0xFF and 16 bits)
};

// A string in the given form; single-byte forms are encoded with code page 932.
void WriteStr(LeWriter& w, const QString& s, StrForm form = StrForm::Auto);
// A single-byte string of exactly these bytes (NULs and control bytes included).
void WriteStrBytes(LeWriter& w, QByteArrayView b, StrForm form = StrForm::Auto);

// Header values and tables of a JWW file. Defaults make a valid, ordinary drawing.
struct JwwHeaderSpec {
    TEntJwwHeader hd; // jwVer, memo and settings; nPrtDpi and nPrtDispOnlyNonDraw are combined
    std::array<TEntJwwLayerGroup, 16> groups{};
    std::array<TEntJwwLayer, 256> layers{};
    std::array<TEntJwwColorNo, 10> pens{};
    std::array<TEntJwwLineTypeNo, 8> lineTypes1{};
    std::array<TEntJwwRandomLineNo, 5> randomLines{};
    std::array<TEntJwwLineTypeNo, 4> lineTypes3{};
    std::array<TEntJwwColorExNo, 257> colorsEx{};
    std::array<TEntJwwLineTypeExNo, 33> lineTypesEx{};
    std::array<TEntJwwMojiType, 10> mojiTypes{};

    explicit JwwHeaderSpec(int32_t version = 700);
};

// Steps 1–30 of the header, with the parts each version has.
void WriteJwwHeader(LeWriter& w, const JwwHeaderSpec& h);

// The form of the tag of a class met before.
enum class TagForm {
    Short,       // 0x8000 | index
    Long,        // 0x7FFF, then the 32-bit index
    LongFlagged, // 0x7FFF, then the index with its top bit set
};

// Writes an object stream and keeps the running counter the reader keeps, so that each class
// gets a new-class tag the first time and an index tag afterwards.
class JwObjectWriter {
public:
    JwObjectWriter(LeWriter& out, int32_t version);

    StrForm strings = StrForm::Auto;
    TagForm tags = TagForm::Short;
    bool wideCounts = false; // counts as 0xFFFF and a 32-bit value even when small

    // Offsets (in the output) of every object tag and every entity body written.
    QList<qsizetype> tagOffsets;
    QList<qsizetype> bodyOffsets;

    void count(int64_t n);
    // The tag of an entity of this kind (JwwKind); the body must follow.
    void tag(int32_t kind);
    void rawTag(uint16_t tag) { out_.u16(tag); }

    void attr(const TEntJwwAttr& a);
    void body(const TEntJwwLine& r);
    void body(const TEntJwwEnko& r);
    void body(const TEntJwwTen& r);
    void body(const TEntJwwMoji& r);
    void body(const TEntJwwSunpo& r);
    void body(const TEntJwwSolid& r);
    void body(const TEntJwwBlock& r);

    template <typename R> void object(int32_t kind, const R& r) {
        tag(kind);
        body(r);
        ++counter_; // every object advances the counter after its body
    }

    // An ordered list of objects: the count (that of order unless another is claimed), then
    // tag and body of each entry of order.
    void objects(std::optional<int64_t> claimed, const QList<TEntJwwNo>& order,
                 const QList<TEntJwwLine>& line, const QList<TEntJwwEnko>& enko,
                 const QList<TEntJwwTen>& ten, const QList<TEntJwwMoji>& moji,
                 const QList<TEntJwwSunpo>& sunpo, const QList<TEntJwwSolid>& solid,
                 const QList<TEntJwwBlock>& block);
    void mainList(const JwEntityLists& lists, std::optional<int64_t> claimed = {});
    // One block definition: tag, fixed fields (8 extra bytes when dtime has its top bit set),
    // name, member count and the members in mNo order.
    void blockDef(const TEntJwwBlockDef& def);
    void blockDefs(const QList<TEntJwwBlockDef>& defs, std::optional<int64_t> claimed = {});

    int64_t counter() const { return counter_; }

private:
    void point(const TEntJwwTen& r);
    void line(const TEntJwwLine& r);
    void mojiFixedAndStrings(const TEntJwwMoji& r);

    LeWriter& out_;
    int32_t version_;
    int64_t counter_ = 1;
    std::array<int64_t, 8> classIndex_{}; // by kind; 0 = not yet written
    int64_t listClassIndex_ = 0;
};

struct JwwImageSpec {
    QString name;
    QByteArray bytes;
    std::optional<int32_t> storedSize = std::nullopt; // written instead of bytes.size()
};

// A whole JWW drawing.
struct JwwFixture {
    JwwHeaderSpec header;
    JwEntityLists lists;        // EntNo and the arrays; EntBlockDef with mNo and members
    QList<JwwImageSpec> images; // written from version 700 on
    StrForm strings = StrForm::Auto;
    TagForm tags = TagForm::Short;
    bool wideCounts = false;
    // Counts written instead of the true ones (a claim the file does not keep).
    std::optional<int64_t> claimedEntities;
    std::optional<int64_t> claimedBlockDefs;
    std::optional<int64_t> claimedImages;

    explicit JwwFixture(int32_t version = 700) : header(version) {}
};

// Offsets of the parts of a built file.
struct JwwLayout {
    qsizetype headerEnd = 0; // the main list's count
    qsizetype blockDefsStart = 0;
    qsizetype imagesStart = 0; // == size when there is no image list
    QList<qsizetype> tagOffsets;
    QList<qsizetype> bodyOffsets;
};

QByteArray BuildJww(const JwwFixture& f, JwwLayout* layout = nullptr);

// The bytes gzip-compressed, as Jw_cad embeds ".gz" images.
QByteArray GzipBytes(QByteArrayView plain);

// Where a record of each kind goes in a drawing's lists and in a definition.
template <typename R> struct JwSlot;
template <int32_t K, auto List, auto N, auto MList, auto MN> struct JwSlotOf {
    static constexpr int32_t kind = K;
    static constexpr auto list = List, n = N, mList = MList, mN = MN;
};
// clang-format off
template <> struct JwSlot<TEntJwwLine> : JwSlotOf<JwwKind::Line, &JwEntityLists::EntLine, &JwEntityLists::EntLineN, &TEntJwwBlockDef::mLine, &TEntJwwBlockDef::mLineN> {};
template <> struct JwSlot<TEntJwwEnko> : JwSlotOf<JwwKind::Enko, &JwEntityLists::EntEnko, &JwEntityLists::EntEnkoN, &TEntJwwBlockDef::mEnko, &TEntJwwBlockDef::mEnkoN> {};
template <> struct JwSlot<TEntJwwTen> : JwSlotOf<JwwKind::Ten, &JwEntityLists::EntTen, &JwEntityLists::EntTenN, &TEntJwwBlockDef::mTen, &TEntJwwBlockDef::mTenN> {};
template <> struct JwSlot<TEntJwwMoji> : JwSlotOf<JwwKind::Moji, &JwEntityLists::EntMoji, &JwEntityLists::EntMojiN, &TEntJwwBlockDef::mMoji, &TEntJwwBlockDef::mMojiN> {};
template <> struct JwSlot<TEntJwwSunpo> : JwSlotOf<JwwKind::Sunpo, &JwEntityLists::EntSunpo, &JwEntityLists::EntSunpoN, &TEntJwwBlockDef::mSunpo, &TEntJwwBlockDef::mSunpoN> {};
template <> struct JwSlot<TEntJwwSolid> : JwSlotOf<JwwKind::Solid, &JwEntityLists::EntSolid, &JwEntityLists::EntSolidN, &TEntJwwBlockDef::mSolid, &TEntJwwBlockDef::mSolidN> {};
template <> struct JwSlot<TEntJwwBlock> : JwSlotOf<JwwKind::Block, &JwEntityLists::EntBlock, &JwEntityLists::EntBlockN, &TEntJwwBlockDef::mBlock, &TEntJwwBlockDef::mBlockN> {};
// clang-format on

// Appends an entity (any of the seven records) to the drawing's lists, keeping the order list
// and the count in step.
template <typename R> void AddEntity(JwEntityLists& l, const R& r) {
    using S = JwSlot<R>;
    l.EntNo.append(TEntJwwNo{S::kind, l.*S::n});
    (l.*S::list).append(r);
    ++(l.*S::n);
}

// The same for a definition's members; N follows.
template <typename R> void AddMember(TEntJwwBlockDef& d, const R& r) {
    using S = JwSlot<R>;
    d.mNo.append(TEntJwwNo{S::kind, d.*S::mN});
    (d.*S::mList).append(r);
    ++(d.*S::mN);
    d.N = static_cast<int32_t>(d.mNo.size());
}

// Every field of a record as hex text (record layout, strings as UTF-16), so that records can
// be compared with EXPECT_EQ and a difference shows where it is.
std::string RecordHex(const TEntJwwLine& r);
std::string RecordHex(const TEntJwwEnko& r);
std::string RecordHex(const TEntJwwTen& r);
std::string RecordHex(const TEntJwwMoji& r);
std::string RecordHex(const TEntJwwSunpo& r);
std::string RecordHex(const TEntJwwSolid& r);
std::string RecordHex(const TEntJwwBlock& r);

// Small records with distinct values, for tests that only need "some" entity.
TEntJwwAttr SampleAttr(int seed);
TEntJwwLine SampleLine(int seed);
TEntJwwEnko SampleEnko(int seed);
TEntJwwTen SampleTen(int seed, bool codePoint = false);
TEntJwwMoji SampleMoji(int seed, const QString& text = QStringLiteral("text"));
TEntJwwSunpo SampleSunpo(int seed);
TEntJwwSolid SampleSolid(int seed, bool ownColor = false);
TEntJwwBlock SampleBlock(int seed, uint32_t number);
// An insertion of definition `number` at (x, y), scaled and turned by rad.
TEntJwwBlock Insert(uint32_t number, double x = 0, double y = 0, double sx = 1, double sy = 1,
                    double rad = 0);

} // namespace qelt::testing
