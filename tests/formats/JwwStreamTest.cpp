// The object stream of JWW files: class tags and the running counter, entity bodies in both
// layouts, block definitions, counts, and what a damaged stream leaves.

#include "formats/JwObjectStream.h"
#include "formats/JwwData.h"
#include "support/JwwWriter.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <limits>

namespace qelt {
namespace {

using testing::AddEntity;
using testing::AddMember;
using testing::JwObjectWriter;
using testing::JwwFixture;
using testing::JwwLayout;
using testing::LeWriter;
using testing::RecordHex;
using testing::StrForm;
using testing::TagForm;

// --- What the reader should make of a record written in a given version --------------------

TEntJwwAttr Stored(TEntJwwAttr a, int32_t v) {
    if (v <= 350) a.nPenWidth = 0; // old files have no pen width
    return a;
}

TEntJwwLine Stored(TEntJwwLine r, int32_t v) {
    r.att = Stored(r.att, v);
    return r;
}

TEntJwwEnko Stored(TEntJwwEnko r, int32_t v) {
    r.att = Stored(r.att, v);
    return r;
}

// Marker fields exist only for code points; other points get 0, 0 and the given scale.
TEntJwwTen StoredPoint(TEntJwwTen r, int32_t v, double defaultScale) {
    r.att = Stored(r.att, v);
    if (r.att.nPenStyle != kCodePointStyle) {
        r.nCode = 0;
        r.radKaitenKaku = 0;
        r.dBairitsu = defaultScale;
    }
    return r;
}

TEntJwwTen Stored(TEntJwwTen r, int32_t v) {
    return StoredPoint(r, v, 1);
}

TEntJwwMoji Stored(TEntJwwMoji r, int32_t v) {
    r.att = Stored(r.att, v);
    return r;
}

TEntJwwSunpo Stored(TEntJwwSunpo r, int32_t v) {
    r.att = Stored(r.att, v);
    r.Sen = Stored(r.Sen, v);
    r.Moji = Stored(r.Moji, v);
    if (v >= 420) {
        r.Ho1 = Stored(r.Ho1, v);
        r.Ho2 = Stored(r.Ho2, v);
        for (TEntJwwTen* p : {&r.Te1, &r.Te2, &r.Kt1, &r.Kt2})
            *p = StoredPoint(*p, v, 0);
        return r;
    }
    // Before the SXF fields: lines and points with the dimension's attribute, all else zero.
    r.bSxfMode = 0;
    r.Ho1 = r.Ho2 = TEntJwwLine{r.att, 0, 0, 0, 0};
    TEntJwwTen p{r.att, 0, 0, 0, 0, 0, 0};
    p.att.nPenStyle = 0;
    r.Te1 = r.Te2 = r.Kt1 = r.Kt2 = p;
    return r;
}

TEntJwwSolid Stored(TEntJwwSolid r, int32_t v) {
    r.att = Stored(r.att, v);
    if (r.att.nPenColor != kSolidOwnColor) r.Color = 0;
    return r;
}

TEntJwwBlock Stored(TEntJwwBlock r, int32_t v) {
    r.att = Stored(r.att, v);
    return r;
}

// One entity of every kind, with values that show the layout rules: a code point and a plain
// point that carries marker values in memory, solids with and without their own colour.
void AddOneOfEach(JwEntityLists& l, int seed) {
    AddEntity(l, testing::SampleLine(seed));
    AddEntity(l, testing::SampleEnko(seed));
    TEntJwwTen plain = testing::SampleTen(seed);
    plain.nCode = 9; // not written: the point is no code point
    plain.radKaitenKaku = 1.5;
    plain.dBairitsu = 4;
    AddEntity(l, plain);
    AddEntity(l, testing::SampleTen(seed + 1, true));
    AddEntity(l, testing::SampleMoji(seed, QStringLiteral("壁芯 W=120")));
    AddEntity(l, testing::SampleSunpo(seed));
    AddEntity(l, testing::SampleSolid(seed, true));
    TEntJwwSolid other = testing::SampleSolid(seed + 1);
    other.Color = 0x00ABCDEF; // not written: the colour is the pen's
    AddEntity(l, other);
    AddEntity(l, testing::SampleBlock(seed, 1));
    AddEntity(l, testing::SampleLine(seed + 2)); // a short tag of the first class again
}

TEntJwwBlockDef OneOfEachDef(uint32_t number, int seed) {
    TEntJwwBlockDef def;
    def.att = testing::SampleAttr(seed);
    def.nNumber = number;
    def.bRefferd = 1;
    def.dtime = 0x12345678;
    def.strName = QStringLiteral("部品%1").arg(number);
    JwEntityLists members;
    AddOneOfEach(members, seed);
    for (const TEntJwwNo& e : members.EntNo) {
        switch (e.EntType) {
        case JwwKind::Line:
            AddMember(def, members.EntLine[e.EntNo]);
            break;
        case JwwKind::Enko:
            AddMember(def, members.EntEnko[e.EntNo]);
            break;
        case JwwKind::Ten:
            AddMember(def, members.EntTen[e.EntNo]);
            break;
        case JwwKind::Moji:
            AddMember(def, members.EntMoji[e.EntNo]);
            break;
        case JwwKind::Sunpo:
            AddMember(def, members.EntSunpo[e.EntNo]);
            break;
        case JwwKind::Solid:
            AddMember(def, members.EntSolid[e.EntNo]);
            break;
        case JwwKind::Block:
            AddMember(def, members.EntBlock[e.EntNo]);
            break;
        }
    }
    return def;
}

JwwFixture OneOfEachDrawing(int32_t version) {
    JwwFixture f(version);
    AddOneOfEach(f.lists, 0);
    f.lists.EntBlockDef = {OneOfEachDef(1, 20), OneOfEachDef(2, 40)};
    f.lists.EntBlockDefN = 2;
    return f;
}

// Every stored record equals what the fixture wrote, in the same order.
template <typename R>
void ExpectRecords(const QList<R>& got, int32_t gotN, const QList<R>& wrote, int32_t v,
                   const char* what) {
    ASSERT_EQ(got.size(), wrote.size()) << what;
    EXPECT_EQ(gotN, wrote.size()) << what;
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(RecordHex(got[i]), RecordHex(Stored(wrote[i], v))) << what << " " << i;
}

void ExpectLists(const JwEntityLists& got, const JwEntityLists& wrote, int32_t v) {
    ASSERT_EQ(got.EntNo.size(), wrote.EntNo.size());
    for (qsizetype i = 0; i < got.EntNo.size(); ++i) {
        EXPECT_EQ(got.EntNo[i].EntType, wrote.EntNo[i].EntType) << i;
        EXPECT_EQ(got.EntNo[i].EntNo, wrote.EntNo[i].EntNo) << i;
    }
    ExpectRecords(got.EntLine, got.EntLineN, wrote.EntLine, v, "lines");
    ExpectRecords(got.EntEnko, got.EntEnkoN, wrote.EntEnko, v, "arcs");
    ExpectRecords(got.EntTen, got.EntTenN, wrote.EntTen, v, "points");
    ExpectRecords(got.EntMoji, got.EntMojiN, wrote.EntMoji, v, "texts");
    ExpectRecords(got.EntSunpo, got.EntSunpoN, wrote.EntSunpo, v, "dimensions");
    ExpectRecords(got.EntSolid, got.EntSolidN, wrote.EntSolid, v, "solids");
    ExpectRecords(got.EntBlock, got.EntBlockN, wrote.EntBlock, v, "blocks");
}

// A definition's members as lists, to compare them like the main list.
JwEntityLists MembersOf(const TEntJwwBlockDef& d) {
    JwEntityLists l;
    l.EntNo = d.mNo;
    l.EntLine = d.mLine;
    l.EntLineN = d.mLineN;
    l.EntEnko = d.mEnko;
    l.EntEnkoN = d.mEnkoN;
    l.EntTen = d.mTen;
    l.EntTenN = d.mTenN;
    l.EntMoji = d.mMoji;
    l.EntMojiN = d.mMojiN;
    l.EntSunpo = d.mSunpo;
    l.EntSunpoN = d.mSunpoN;
    l.EntSolid = d.mSolid;
    l.EntSolidN = d.mSolidN;
    l.EntBlock = d.mBlock;
    l.EntBlockN = d.mBlockN;
    return l;
}

void ExpectDef(const TEntJwwBlockDef& got, const TEntJwwBlockDef& wrote, int32_t v) {
    EXPECT_EQ(RecordHex(TEntJwwLine{got.att}), RecordHex(TEntJwwLine{Stored(wrote.att, v)}));
    EXPECT_EQ(got.nNumber, wrote.nNumber);
    EXPECT_EQ(got.bRefferd, wrote.bRefferd);
    EXPECT_EQ(got.dtime, wrote.dtime);
    EXPECT_EQ(got.strName, wrote.strName);
    EXPECT_EQ(got.N, wrote.N);
    ExpectLists(MembersOf(got), MembersOf(wrote), v);
}

// --- Whole streams -------------------------------------------------------------------------

// Every kind in the main list and in definitions, for each layout and header variant, with
// every string and tag form.
TEST(JwwStream, ReadsEveryKindInEveryVersionAndForm) {
    struct Row {
        int32_t version;
        StrForm strings;
        TagForm tags;
        bool wideCounts;
    };
    const Row rows[] = {
        {220, StrForm::Auto, TagForm::Short, false},      // oldest header, old layout
        {230, StrForm::Long, TagForm::Long, false},       // four stored views, long tags
        {231, StrForm::Auto, TagForm::LongFlagged, true}, // long tags with the top bit
        {299, StrForm::Utf16, TagForm::Short, false},     // UTF-16 strings
        {300, StrForm::Auto, TagForm::Short, true},       // 32-bit counts
        {350, StrForm::Auto, TagForm::Short, false},      // last old layout
        {351, StrForm::Auto, TagForm::Short, false},      // first current layout
        {419, StrForm::Utf16, TagForm::Long, false},      // dimensions without SXF part
        {420, StrForm::Auto, TagForm::Short, false},      // dimensions with SXF part
        {600, StrForm::Long, TagForm::LongFlagged, true}, // common real version
        {700, StrForm::Auto, TagForm::Short, false},      // newest, image list follows
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        JwwFixture f = OneOfEachDrawing(row.version);
        f.strings = row.strings;
        f.tags = row.tags;
        f.wideCounts = row.wideCounts;
        const QByteArray bytes = BuildJww(f);
        TJwwData d;
        d.BindImageExr = true;
        ASSERT_TRUE(d.FileInBytes(bytes));
        EXPECT_EQ(d.readEndOffset(), bytes.size());
        EXPECT_EQ(d.skippedTagCount(), 0);
        EXPECT_EQ(d.Enthd.n1, f.lists.EntNo.size());
        EXPECT_EQ(d.Enthd.n2, 2);
        EXPECT_EQ(d.MojiEncode, row.strings == StrForm::Utf16);
        ExpectLists(d, f.lists, row.version);
        ASSERT_EQ(d.EntBlockDefN, 2);
        ASSERT_EQ(d.EntBlockDef.size(), 2);
        for (int i = 0; i < 2; ++i)
            ExpectDef(d.EntBlockDef[i], f.lists.EntBlockDef[i], row.version);
    }
}

// The old layout lacks nPenWidth: file bytes 0–6 are lGroup, nPenStyle, nPenColor and the
// rest follows two bytes earlier than in the record.
TEST(JwwStream, OldLayoutShiftsTheFieldsAfterThePenColour) {
    const auto lineBody = [](LeWriter& w, bool penWidth) {
        w.u32(0xA1A2A3A4).u8(5).u16(0x0607);
        if (penWidth) w.u16(0x0809);
        w.u16(3).u16(4).u16(0x0020).f64(1.5).f64(-2).f64(3.25).f64(1e6);
    };
    for (const int32_t version : {350, 351}) {
        SCOPED_TRACE(version);
        LeWriter w;
        testing::WriteJwwHeader(w, testing::JwwHeaderSpec(version));
        w.u16(1).u16(0xFFFF).u16(1).u16(8).raw("CDataSen");
        lineBody(w, version > 350);
        w.u16(0);
        TJwwData d;
        ASSERT_TRUE(d.FileInBytes(w.bytes));
        ASSERT_EQ(d.EntLineN, 1);
        const TEntJwwLine& l = d.EntLine[0];
        EXPECT_EQ(l.att.lGroup, 0xA1A2A3A4u);
        EXPECT_EQ(l.att.nPenStyle, 5);
        EXPECT_EQ(l.att.nPenColor, 0x0607);
        EXPECT_EQ(l.att.nPenWidth, version > 350 ? 0x0809 : 0);
        EXPECT_EQ(l.att.nLayer, 3);
        EXPECT_EQ(l.att.nGLayer, 4);
        EXPECT_EQ(l.att.sFlg, 0x0020);
        EXPECT_EQ(l.start_x, 1.5);
        EXPECT_EQ(l.start_y, -2);
        EXPECT_EQ(l.end_x, 3.25);
        EXPECT_EQ(l.end_y, 1e6);
        EXPECT_EQ(d.readEndOffset(), w.size());
    }
}

// Hand-numbered stream: the counter gives a new class the next number, advances once more
// after each object, and once after each definition's fields (and its new class tag).
TEST(JwwStream, ClassIndicesFollowTheRunningCounter) {
    const int32_t v = 600;
    LeWriter w;
    testing::WriteJwwHeader(w, testing::JwwHeaderSpec(v));
    JwObjectWriter body(w, v);
    const TEntJwwLine line = testing::SampleLine(1);
    const TEntJwwEnko arc = testing::SampleEnko(2);
    w.u16(5);                                     // main list: five objects
    w.u16(0xFFFF).u16(1).u16(8).raw("CDataSen");  // class 1, counter 2
    body.body(line);                              // counter 3
    w.u16(0xFFFF).u16(1).u16(9).raw("CDataEnko"); // class 3, counter 4
    body.body(arc);                               // counter 5
    w.u16(0x7FFF).u32(0x80000003);                // long tag with top bit: class 3
    body.body(arc);                               // counter 6
    w.u16(0x8000 + 99);                           // no such class: skipped, not counted
    w.u16(0x7FFF).u32(1);                         // long tag: class 1
    body.body(line);                              // counter 7
    w.u16(0x8001);                                // short tag: class 1
    body.body(line);                              // counter 8
    w.u16(2);                                     // two definitions
    w.u16(0xFFFF).u16(1).u16(9).raw("CDataList"); // counter 9
    body.attr(testing::SampleAttr(3));
    w.u32(1).u32(0).u32(0); // counter 10
    testing::WriteStr(w, QStringLiteral("A"));
    w.u16(1);
    w.u16(0xFFFF).u16(1).u16(10).raw("CDataBlock"); // class 10, counter 11
    body.body(testing::SampleBlock(4, 2));          // counter 12
    w.u16(0x8009);                                  // the list class; not compared
    body.attr(testing::SampleAttr(5));
    w.u32(2).u32(0).u32(0); // counter 13
    testing::WriteStr(w, QStringLiteral("B"));
    w.u16(2);
    w.u16(0x800A); // class 10, met inside a definition
    body.body(testing::SampleBlock(6, 3));
    w.u16(0x8003); // class 3 of the main list
    body.body(arc);

    TJwwData d;
    ASSERT_TRUE(d.FileInBytes(w.bytes));
    EXPECT_EQ(d.readEndOffset(), w.size());
    EXPECT_EQ(d.skippedTagCount(), 1);
    EXPECT_EQ(d.Enthd.n1, 5);
    EXPECT_EQ(d.EntLineN, 3);
    EXPECT_EQ(d.EntEnkoN, 2);
    ASSERT_EQ(d.EntBlockDefN, 2);
    EXPECT_EQ(d.EntBlockDef[0].mBlockN, 1);
    EXPECT_EQ(d.EntBlockDef[1].mBlockN, 1);
    EXPECT_EQ(d.EntBlockDef[1].mBlock[0].nNumber, 3u);
    EXPECT_EQ(d.EntBlockDef[1].mEnkoN, 1);
    EXPECT_EQ(RecordHex(d.EntBlockDef[1].mEnko[0]), RecordHex(arc));
}

TEST(JwwStream, UnknownClassNameEndsTheReadKeepingWhatCameBefore) {
    LeWriter w;
    testing::WriteJwwHeader(w, testing::JwwHeaderSpec(600));
    JwObjectWriter s(w, 600);
    s.count(3);
    s.object(JwwKind::Line, testing::SampleLine(1));
    w.u16(0xFFFF).u16(1).u16(9).raw("CDataXxxx");
    s.body(testing::SampleLine(2));
    TJwwData d;
    EXPECT_FALSE(d.FileInBytes(w.bytes));
    EXPECT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntNo.size(), 1);
    EXPECT_EQ(d.Enthd.n1, 3);
}

TEST(JwwStream, CountsInBothFormsAndAnEmptyMainList) {
    struct Row {
        const char* what;
        int lines;
        bool wide;
    };
    const Row rows[] = {
        {"empty main list goes on to the definitions", 0, false},
        {"empty main list in the 32-bit form", 0, true},
        {"one entity, 32-bit count", 1, true},
    };
    for (const Row& row : rows) {
        JwwFixture f(600);
        for (int i = 0; i < row.lines; ++i)
            AddEntity(f.lists, testing::SampleLine(i));
        f.lists.EntBlockDef = {OneOfEachDef(7, 3)};
        f.wideCounts = row.wide;
        const QByteArray bytes = BuildJww(f);
        TJwwData d;
        ASSERT_TRUE(d.FileInBytes(bytes)) << row.what;
        EXPECT_EQ(d.Enthd.n1, row.lines) << row.what;
        EXPECT_EQ(d.EntLineN, row.lines) << row.what;
        ASSERT_EQ(d.EntBlockDefN, 1) << row.what;
        EXPECT_EQ(d.EntBlockDef[0].nNumber, 7u) << row.what;
        EXPECT_EQ(d.readEndOffset(), bytes.size()) << row.what;
    }
}

TEST(JwwStream, DefinitionTimeWithTopBitCarriesEightBytesAndBecomesThePosition) {
    JwwFixture f(600);
    for (const uint32_t dtime : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
        TEntJwwBlockDef def;
        def.nNumber = dtime;
        def.dtime = dtime;
        def.strName = QStringLiteral("d");
        AddMember(def, testing::SampleLine(1));
        f.lists.EntBlockDef.append(def);
    }
    const QByteArray bytes = BuildJww(f);
    TJwwData d;
    ASSERT_TRUE(d.FileInBytes(bytes));
    ASSERT_EQ(d.EntBlockDefN, 3);
    EXPECT_EQ(d.EntBlockDef[0].dtime, 0x7FFFFFFFu); // top bit clear: kept
    EXPECT_EQ(d.EntBlockDef[1].dtime, 2u);          // replaced by its 1-based position
    EXPECT_EQ(d.EntBlockDef[2].dtime, 3u);
    EXPECT_EQ(d.EntBlockDef[2].mLineN, 1);
    EXPECT_EQ(d.readEndOffset(), bytes.size());
}

TEST(JwwStream, TextSizesThatAreNoNumbersAreRepairedEverywhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TEntJwwMoji bad = testing::SampleMoji(1);
    bad.dSizeX = nan;
    bad.dSizeY = -inf;
    bad.dKankaku = nan;
    TEntJwwSunpo dim = testing::SampleSunpo(2);
    dim.Moji.dSizeX = inf;
    dim.Moji.dKankaku = inf;
    JwwFixture f(600);
    AddEntity(f.lists, bad);
    AddEntity(f.lists, dim);
    TEntJwwBlockDef def;
    AddMember(def, bad);
    f.lists.EntBlockDef = {def};
    TJwwData d;
    ASSERT_TRUE(d.FileInBytes(BuildJww(f)));
    for (const TEntJwwMoji* m : {&d.EntMoji[0], &d.EntBlockDef[0].mMoji[0]}) {
        EXPECT_EQ(m->dSizeX, 3.0);
        EXPECT_EQ(m->dSizeY, 3.0);
        EXPECT_EQ(m->dKankaku, 0);
        EXPECT_EQ(m->degKakudo, 30); // other fields untouched
    }
    EXPECT_EQ(d.EntSunpo[0].Moji.dSizeX, 3.0);
    EXPECT_EQ(d.EntSunpo[0].Moji.dSizeY, 4.0);
    EXPECT_EQ(d.EntSunpo[0].Moji.dKankaku, 0);
}

// The string mode decides whether strings lose their control characters.
TEST(JwwStream, StringModeDecidesOverControlCharacters) {
    TEntJwwMoji m = testing::SampleMoji(1, QStringLiteral("a\tb\r\nc"));
    LeWriter w;
    JwObjectWriter s(w, 600);
    s.count(1);
    s.object(JwwKind::Moji, m);
    w.u16(0);
    struct Row {
        JwStringMode mode;
        QString expected;
    };
    const Row rows[] = {
        {JwStringMode::Clean, QStringLiteral("abc")},      // the readers' mode
        {JwStringMode::Keep, QStringLiteral("a\tb\r\nc")}, // as stored
    };
    for (const Row& row : rows) {
        ByteCursor in(w.bytes);
        bool utf16 = false;
        JwEntityLists lists;
        int32_t n1 = 0, n2 = 0;
        JwObjectStream stream(in, 600, row.mode, utf16);
        stream.ReadMainList(lists, n1, n2);
        stream.ReadBlockDefs(lists, n2);
        ASSERT_EQ(lists.EntMojiN, 1);
        EXPECT_EQ(lists.EntMoji[0].str, row.expected);
        EXPECT_TRUE(in.atEnd());
    }
}

// One reader serves every drawing opened: a second read leaves nothing of the first.
TEST(JwwStream, ReadingAgainReplacesEverything) {
    JwwFixture first = OneOfEachDrawing(700);
    first.strings = StrForm::Utf16;
    first.images = {{"a.png", "1234"}};
    JwwFixture second(600);
    AddEntity(second.lists, testing::SampleLine(9));
    TJwwData d;
    d.BindImageExr = true;
    ASSERT_TRUE(d.FileInBytes(BuildJww(first)));
    ASSERT_GT(d.EntBlockTreeN, 0);
    ASSERT_EQ(d.BindImageN, 1);
    ASSERT_TRUE(d.FileInBytes(BuildJww(second)));
    ExpectLists(d, second.lists, 600);
    EXPECT_EQ(d.EntBlockDefN, 0);
    EXPECT_TRUE(d.EntBlockDef.isEmpty());
    EXPECT_EQ(d.EntBlockTreeN, 0);
    EXPECT_EQ(d.EntBlockNum, 0);
    EXPECT_EQ(d.BindImageN, 0);
    EXPECT_FALSE(d.MojiEncode);
    EXPECT_EQ(d.Enthd.n2, 0);
}

// --- Damaged streams -----------------------------------------------------------------------

// Cutting the file at each boundary of the stream: what is kept and whether the read fails.
TEST(JwwStream, TruncationAtEachCheckedRead) {
    const int32_t v = 600;
    JwwFixture f = OneOfEachDrawing(v);
    JwwLayout layout;
    const QByteArray bytes = BuildJww(f, &layout);
    const qsizetype mainObjects = f.lists.EntNo.size();
    ASSERT_EQ(layout.tagOffsets.size(), mainObjects + 2 + 2 * f.lists.EntBlockDef[0].N);

    // The main list's count itself.
    {
        TJwwData d;
        EXPECT_FALSE(d.FileInBytes(bytes.first(layout.headerEnd)));
        EXPECT_EQ(d.EntNo.size(), 0);
        EXPECT_EQ(d.EntBlockTreeN, 0);
    }
    // At the tag of main-list object k: k entities, false.
    // At its body: the body transfers nothing and the entity is dropped.
    // One byte into its body: a partial entity is kept — except a dimension, whose first
    // bytes are its unchecked attribute; its value text then finds nothing.
    // Cut in the last object, the list is complete and the unchecked definition count finds
    // nothing: the read ends well.
    for (qsizetype k = 0; k < mainObjects; ++k) {
        SCOPED_TRACE(k);
        const bool last = k == mainObjects - 1;
        const bool dimension = f.lists.EntNo[k].EntType == JwwKind::Sunpo;
        TJwwData atTag, atBody, intoBody;
        EXPECT_FALSE(atTag.FileInBytes(bytes.first(layout.tagOffsets[k])));
        EXPECT_EQ(atTag.EntNo.size(), k);
        EXPECT_EQ(atBody.FileInBytes(bytes.first(layout.bodyOffsets[k])), last);
        EXPECT_EQ(atBody.EntNo.size(), k);
        EXPECT_EQ(intoBody.FileInBytes(bytes.first(layout.bodyOffsets[k] + 1)), last);
        EXPECT_EQ(intoBody.EntNo.size(), dimension ? k : k + 1);
        EXPECT_EQ(intoBody.EntNo.last().EntType, f.lists.EntNo[dimension ? k - 1 : k].EntType);
    }
    // A definition's fixed fields are checked: cut right after its tag, the read fails and the
    // definition stays with zero fields; at its tag it is not reached.
    const qsizetype def1Tag = layout.tagOffsets[mainObjects];
    TJwwData d;
    EXPECT_FALSE(d.FileInBytes(bytes.first(def1Tag)));
    EXPECT_EQ(d.Enthd.n2, 2);
    EXPECT_EQ(d.EntBlockDefN, 0);
    EXPECT_EQ(d.EntNo.size(), mainObjects);
    EXPECT_EQ(d.EntBlockTreeN, 1); // the tree is still built: one insertion, no definition
    EXPECT_EQ(d.EntBlockTree[0].defno, -1);
    EXPECT_FALSE(d.FileInBytes(bytes.first(def1Tag + 11))); // "CDataList" tag is 2+2+2+9
    EXPECT_FALSE(d.FileInBytes(bytes.first(def1Tag + 15)));
    ASSERT_EQ(d.EntBlockDefN, 1);
    EXPECT_EQ(d.EntBlockDef[0].nNumber, 0u);
    EXPECT_EQ(d.EntBlockDef[0].N, 0);
}

// Every cut of the stream reads without fault, keeps a prefix of what was written and fails
// exactly when a checked read found nothing.
TEST(JwwStream, EveryCutKeepsAPrefix) {
    const int32_t v = 420;
    const JwwFixture f = OneOfEachDrawing(v);
    JwwLayout layout;
    const QByteArray bytes = BuildJww(f, &layout);
    for (qsizetype cut = layout.headerEnd; cut < bytes.size(); ++cut) {
        TJwwData d;
        d.FileInBytes(bytes.first(cut));
        ASSERT_LE(d.EntNo.size(), f.lists.EntNo.size()) << cut;
        ASSERT_LE(d.readEndOffset(), cut);
        for (qsizetype i = 0; i + 1 < d.EntNo.size(); ++i)
            ASSERT_EQ(d.EntNo[i].EntType, f.lists.EntNo[i].EntType) << cut;
        // All lines but a last, partial one equal what was written.
        for (qsizetype i = 0; i + 1 < d.EntLine.size(); ++i)
            ASSERT_EQ(RecordHex(d.EntLine[i]), RecordHex(Stored(f.lists.EntLine[i], v))) << cut;
        ASSERT_LE(d.EntBlockDefN, 2) << cut;
    }
}

// Within a dimension only the value text's fixed block and, from version 420, the last
// auxiliary point are checked reads: a dimension is dropped when one of them finds nothing.
TEST(JwwStream, DimensionCutShortIsKeptOrDropped) {
    struct Row {
        const char* what;
        int32_t version;
        qsizetype cutFromBody; // -1: cut one byte into the last point
        int dims;
    };
    const Row rows[] = {
        {"420: cut before the value text", 420, 15 + 47, 0},
        {"420: cut into the value text; the last point then finds nothing", 420, 15 + 47 + 1, 0},
        {"420: cut one byte into the last point", 420, -1, 1},
        {"419: cut before the value text", 419, 15 + 47, 0},
        {"419: cut into the value text; nothing else is checked", 419, 15 + 47 + 1, 1},
    };
    for (const Row& row : rows) {
        JwwFixture f(row.version);
        AddEntity(f.lists, testing::SampleSunpo(1));
        AddEntity(f.lists, testing::SampleLine(2));
        JwwLayout layout;
        const QByteArray bytes = BuildJww(f, &layout);
        // The last point is a code point: 35 bytes and 20 more.
        const qsizetype cut = row.cutFromBody >= 0 ? layout.bodyOffsets[0] + row.cutFromBody
                                                   : layout.tagOffsets[1] - 20 - 34;
        TJwwData d;
        EXPECT_FALSE(d.FileInBytes(bytes.first(cut))) << row.what;
        EXPECT_EQ(d.EntSunpoN, row.dims) << row.what;
        EXPECT_EQ(d.EntNo.size(), row.dims) << row.what;
    }
}

// --- Hostile counts ------------------------------------------------------------------------

// Counts far beyond what the file holds: the read ends at the end of the data without
// allocating for the claim.
TEST(JwwStream, HugeClaimedCountsAreBoundedByTheData) {
    struct Row {
        const char* what;
        std::optional<int64_t> entities, defs;
        int32_t n1;
    };
    const Row rows[] = {
        {"main list claims 2^31-1", 0x7FFFFFFF, {}, 0x7FFFFFFF},
        {"definitions claim 2^31-1", {}, 0x7FFFFFFF, 2},
        {"main list claims 0xFFFFFFFF: no objects, the rest read as definitions",
         0xFFFFFFFF,
         {},
         -1},
    };
    for (const Row& row : rows) {
        JwwFixture f(600);
        AddEntity(f.lists, testing::SampleLine(1));
        AddEntity(f.lists, testing::SampleLine(2));
        f.lists.EntBlockDef = {TEntJwwBlockDef{}};
        f.claimedEntities = row.entities;
        f.claimedBlockDefs = row.defs;
        const QByteArray bytes = BuildJww(f);
        TJwwData d;
        EXPECT_FALSE(d.FileInBytes(bytes)) << row.what;
        EXPECT_EQ(d.Enthd.n1, row.n1) << row.what;
        EXPECT_LE(d.EntNo.size(), 2) << row.what;
        EXPECT_LE(d.EntNo.capacity(), 100) << row.what;
        EXPECT_LE(d.EntBlockDef.size(), 8) << row.what;
    }
}

// A definition claiming 2^31-1 members in a file that ends after its count.
TEST(JwwStream, HugeMemberCountDoesNotAllocateForTheClaim) {
    JwwFixture f(600);
    TEntJwwBlockDef def;
    AddMember(def, testing::SampleLine(1));
    f.lists.EntBlockDef = {def};
    QByteArray bytes = BuildJww(f);
    // N is the u16 before the member's tag: make it 0xFFFF and a 32-bit 0x7FFFFFFF.
    const qsizetype n = bytes.size() - (2 + 2 + 2 + 8 + 47) - 2;
    ASSERT_EQ(qFromLittleEndian<uint16_t>(bytes.constData() + n), 1);
    bytes.replace(n, 2, QByteArray("\xFF\xFF\xFF\xFF\xFF\x7F", 6));
    TJwwData d;
    EXPECT_FALSE(d.FileInBytes(bytes));
    ASSERT_EQ(d.EntBlockDefN, 1);
    EXPECT_EQ(d.EntBlockDef[0].N, 0x7FFFFFFF);
    EXPECT_EQ(d.EntBlockDef[0].mLineN, 1);
    EXPECT_LE(d.EntBlockDef[0].mNo.capacity(), 100);
}

// A stream of nothing but unknown tags claims many objects: each tag costs two bytes, so the
// read ends with the data.
TEST(JwwStream, UnknownTagsCannotLoopForever) {
    LeWriter w;
    testing::WriteJwwHeader(w, testing::JwwHeaderSpec(600));
    w.u16(0xFFFF).u32(0x7FFFFFFF);
    for (int i = 0; i < 10000; ++i)
        w.u16(0x8123);
    TJwwData d;
    EXPECT_FALSE(d.FileInBytes(w.bytes));
    EXPECT_EQ(d.skippedTagCount(), 10000);
    EXPECT_EQ(d.EntNo.size(), 0);
}

} // namespace
} // namespace qelt
