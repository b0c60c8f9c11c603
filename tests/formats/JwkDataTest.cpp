/*
 * Checks the JWK figure reader against byte images built by the test fixture writer and against
 * real sample figures. Each test fills a JwkFixture, serialises it with WriteJwk, reads it back
 * through TJwkData::FileInBytes, and compares header fields, entity records and pool strings. The
 * file holds a fixed header, then line, arc, point and text records in that order, then a string
 * pool. Later tests cut the image short or inflate its counts to check that the reader keeps what
 * it got and never sizes arrays past the file.
 */
#include "formats/JwkData.h"

#include "support/JwcWriter.h"
#include "support/JwkWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qelt {
namespace {

using fixtures::JwcTextRecord;
using fixtures::JwkFixture;
using fixtures::WriteJwk;

// Reads from memory so each case needs no temporary file; the return value is false when the image
// ends before what the header promises.
bool Read(TJwkData& jwk, const QByteArray& bytes) {
    return jwk.FileInBytes(QByteArrayView(bytes));
}

// QString::toStdString yields UTF-8, so the expected values below are UTF-8 bytes even where the
// file held Shift_JIS.
std::string u8(const QString& s) {
    return s.toStdString();
}

// Byte offset of the first entity record, as the size formula in ReadsRealFigures confirms.
constexpr qsizetype kEntitiesAt = 400;

TEST(JwkReader, FileCheckAcceptsOnlyTheExactSignature) {
    struct Case {
        QByteArray head;
        bool expected;
    };
    // The signature test compares exactly the first 20 bytes, so a 19-byte head fails while any
    // 20-byte head with the right name passes, whatever follows the name.
    const std::vector<Case> cases{
        {fixtures::JwkIdText(), true},                                 // the whole identification
        {"jw_cad(c)sym........", true},                                // exactly the 20 bytes
        {QByteArray("jw_cad(c)sym\0\0\0\0\0\0\0\0", 20), false},       // zero bytes after the name
        {fixtures::JwcIdText(fixtures::JwcScaleKind::Float32), false}, // a JWC drawing
        {"jw_cad(c)sym.......", false},                                // 19 bytes
        {"", false},                                                   // empty file
    };
    for (const Case& c : cases)
        EXPECT_EQ(TJwkData::FileCheckBytes(QByteArrayView(c.head)), c.expected)
            << c.head.toStdString();
}

// The header fields 2, 0, 0, 1, 0, 0, 1, 5, 50: two lines, one text, a five-byte pool, scale 50.
TEST(JwkReader, ReadsHeaderAndEntitiesAsStored) {
    JwkFixture f;
    f.comment1 = "\x89\xC6\x8B\xEF"; // Shift_JIS
    f.comment2 = "second";
    // Keys 0 to 3 are the line, arc, point and text counts, key 7 the pool size and key 8 the
    // scale, matching the header fields asserted below.
    f.block2 = {{0, "2"}, {1, "0"}, {2, "0"}, {3, "1"}, {4, "0"},
                {5, "0"}, {6, "1"}, {7, "5"}, {8, "50"}};
    f.lines = {{1000, -2000, 3000.5, 4000, 1, 2, 0x13, 4, 5, 6}, {7, 8, 9, 10}};
    // The fifth value is the text's pool offset: offset 2 into "ABCD\0" starts at C and stops at
    // the zero, giving "CD".
    f.texts = {{10, 20, 30, 40, 2, 4, 0, 0x20, 9}};
    f.pool = QByteArray("ABCD\0", 5);
    TJwkData jwk;
    ASSERT_TRUE(Read(jwk, WriteJwk(f)));
    const TEntJwkHeader& h = jwk.Enthd;
    EXPECT_EQ(u8(h.jwID), fixtures::JwkIdText().toStdString());
    EXPECT_EQ(u8(h.comment1), "\xE5\xAE\xB6\xE5\x85\xB7"); // 家具
    EXPECT_EQ(u8(h.comment2), "second");
    EXPECT_EQ(std::vector<int>({h.lineCount, h.arcCount, h.tenCount, h.mojiCount}),
              std::vector<int>({2, 0, 0, 1}));
    EXPECT_EQ(h.strSpace, 5);
    EXPECT_FLOAT_EQ(h.scale, 50);
    // dispScale is not taken from block 2 here and stays at 1.
    EXPECT_FLOAT_EQ(h.dispScale, 1);
    EXPECT_TRUE(h.para.isEmpty());

    ASSERT_EQ(jwk.lineN, 2);
    const TEntJwcLine& l = jwk.EntLine[0];
    // Full-size millimetres, kept as read.
    EXPECT_EQ(std::vector<float>({l.x1, l.y1, l.x2, l.y2}),
              std::vector<float>({1000, -2000, 3000.5, 4000}));
    EXPECT_EQ(std::vector<int>({l.typ, l.col, l.lay, l.flg1, l.flg2, l.flg3}),
              std::vector<int>({1, 2, 0x13, 4, 5, 6}));
    EXPECT_FLOAT_EQ(jwk.EntLine[1].y2, 10);

    ASSERT_EQ(jwk.mojiN, 1);
    const TEntJwcMoji2& m = jwk.EntMoji[0];
    EXPECT_EQ(std::vector<float>({m.x1, m.y1, m.x2, m.y2}), std::vector<float>({10, 20, 30, 40}));
    EXPECT_EQ(m.p, 2);
    EXPECT_EQ(std::vector<int>({m.no, m.lay, m.flg1, m.flg2}), std::vector<int>({4, 0, 0x20, 9}));
    EXPECT_EQ(u8(m.s), "CD");
}

TEST(JwkReader, ReadsArcsAndPutsPointsBeforeTexts) {
    JwkFixture f;
    f.lines = {{1, 2, 3, 4}};
    // The three angles are stored shifted left by 16 bits and come back as 45, −90 and 10 degrees;
    // the fourth value 7500 comes back as h = 0.75.
    f.arcs = {{500, 600, 250, 7500, 45 << 16, -(90 << 16), 10 << 16, 3, 4, 0x21}};
    f.points = {{-5, 6, 0x11, 3, 1, 0}, {7, 8}};
    // Offsets 0 and 4 into "one\0two\0" select the two strings.
    f.texts = {{1, 1, 2, 1, 0}, {3, 3, 4, 3, 4}};
    f.pool = QByteArray("one\0two\0", 8);
    TJwkData jwk;
    ASSERT_TRUE(Read(jwk, WriteJwk(f)));
    ASSERT_EQ(jwk.arcN, 1);
    const TEntJwcArc2& a = jwk.EntArc[0];
    EXPECT_EQ(std::vector<float>({a.x, a.y, a.r}), std::vector<float>({500, 600, 250}));
    EXPECT_FLOAT_EQ(a.h, 0.75f);
    EXPECT_FLOAT_EQ(a.st, 45);
    EXPECT_FLOAT_EQ(a.et, -90);
    EXPECT_FLOAT_EQ(a.tt, 10);
    EXPECT_EQ(a.lay, 0x21);
    ASSERT_EQ(jwk.tenN, 2);
    EXPECT_FLOAT_EQ(jwk.EntTen[0].x, -5);
    EXPECT_EQ(jwk.EntTen[0].lay, 0x11);
    EXPECT_EQ(jwk.EntTen[0].col, 3);
    EXPECT_FLOAT_EQ(jwk.EntTen[1].y, 8);
    ASSERT_EQ(jwk.mojiN, 2);
    EXPECT_EQ(u8(jwk.EntMoji[0].s), "one");
    EXPECT_EQ(u8(jwk.EntMoji[1].s), "two");
    EXPECT_FLOAT_EQ(jwk.EntMoji[1].x2, 4);
}

TEST(JwkReader, FindsTextStringsByTheirPoolOffset) {
    struct Case {
        int32_t offset; // 16-bit in the file
        std::string expected;
    };
    const std::vector<Case> cases{
        {0, "AB"},           // first string
        {3, "CD"},           // A, B, zero, C, D, zero: offset 3 reads C and D
        {2, ""},             // on a zero byte
        {5, ""},             // on the pool's last zero byte
        {6, "\xE6\x96\x87"}, // Shift_JIS
        {9, "XY"},           // control characters removed
        {13, "Z"},           // the pool's last byte, with no zero after it
        {14, ""},            // one past the pool
        {0xFFFF, ""},        // the largest offset
    };
    JwkFixture f;
    // The pool is 14 bytes: offsets 0 to 13 are inside it, 14 is one past it, and 0xFFFF is the
    // largest a 16-bit field can claim.
    f.pool = QByteArray("AB\0CD\0\x95\xB6\0X\x07Y\0Z", 14);
    for (const Case& c : cases)
        f.texts.append(JwcTextRecord{.poolOffset = c.offset});
    TJwkData jwk;
    ASSERT_TRUE(Read(jwk, WriteJwk(f)));
    ASSERT_EQ(jwk.mojiN, int(cases.size()));
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(u8(jwk.EntMoji[k].s), cases[k].expected) << "offset " << cases[k].offset;
}

TEST(JwkReader, LeavesStringsEmptyWithoutAPool) {
    // A pool size of zero or below means no pool is read, even though the fixture still writes the
    // bytes "text" after the records.
    for (const QByteArray& space : {QByteArray("0"), QByteArray("-4")}) {
        JwkFixture f;
        f.texts = {{.poolOffset = 0}};
        f.pool = "text";
        f.block2[7] = space;
        TJwkData jwk;
        EXPECT_TRUE(Read(jwk, WriteJwk(f))) << space.toStdString();
        EXPECT_EQ(u8(jwk.EntMoji[0].s), "") << space.toStdString();
    }
}

TEST(JwkReader, ReplacesAMissingScaleByOne) {
    struct Case {
        QByteArray field;
        float expected;
    };
    // The rule the cases trace: a scale that cannot be parsed, or that is not above 1e-14, becomes
    // 1.
    const std::vector<Case> cases{
        {"50", 50},        // a scale
        {"0.5", 0.5f},     // enlarging
        {"0", 1},          // none
        {"-3", 1},         // negative
        {"1e-15", 1},      // at or below 1e-14
        {"1e-13", 1e-13f}, // just above
        {"scale", 1},      // unreadable
        {"", 1},           // empty
    };
    for (const Case& c : cases) {
        JwkFixture f;
        f.block2[8] = c.field;
        TJwkData jwk;
        ASSERT_TRUE(Read(jwk, WriteJwk(f)));
        EXPECT_FLOAT_EQ(jwk.Enthd.scale, c.expected) << c.field.toStdString();
    }
}

TEST(JwkReader, SetsTheTextTypesOfEveryFigure) {
    struct Case {
        int type;
        TEntJwcMojiType expected;
    };
    // Widths and heights are in tenths of a millimetre: type 1 is 20 (2 mm), type 10 is 100 (10
    // mm), and types 0 and 11 stay zeroed.
    const std::vector<Case> cases{
        {0, {0, 0, 0, 0}},   // unused
        {1, {1, 20, 20, 0}}, // 2 mm, no spacing
        {2, {1, 25, 25, 5}},  {5, {3, 50, 50, 10}},
        {8, {4, 80, 80, 10}}, {10, {5, 100, 100, 10}}, // 10 mm
        {11, {0, 0, 0, 0}},                            // unused
    };
    TJwkData jwk;
    // The table has 12 entries from construction but is only filled with defaults by a read;
    // DataFree empties it and DataInit restores its size.
    EXPECT_EQ(jwk.EntMjtp.size(), 12);
    EXPECT_EQ(jwk.EntMjtp[1].width, 0); // not before reading
    ASSERT_TRUE(Read(jwk, WriteJwk(JwkFixture{})));
    ASSERT_EQ(jwk.EntMjtp.size(), 12);
    for (const Case& c : cases) {
        const TEntJwcMojiType& t = jwk.EntMjtp[c.type];
        EXPECT_EQ(std::vector<int>({t.penNo, t.width, t.height, t.dist}),
                  std::vector<int>(
                      {c.expected.penNo, c.expected.width, c.expected.height, c.expected.dist}))
            << "type " << c.type;
    }
    jwk.DataFree();
    EXPECT_TRUE(jwk.EntMjtp.isEmpty());
    jwk.DataInit();
    EXPECT_EQ(jwk.EntMjtp.size(), 12);
}

TEST(JwkReader, KeepsWhatAShortFileHolds) {
    JwkFixture f;
    f.comment1 = "kept";
    f.lines = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    f.arcs = {{1, 1, 1}};
    f.points = {{2, 2}};
    f.texts = {{.poolOffset = 0}};
    f.pool = QByteArray("abc\0", 4);
    const QByteArray whole = WriteJwk(f);
    // The pool is the last 4 bytes ("abc\0"), so this offset is where it begins.
    const qsizetype poolAt = whole.size() - 4;

    struct Case {
        qsizetype size;
        bool ok;
        int lines, arcs, points, texts; // records read
        std::string text;
        const char* what;
    };
    // Records are 22 bytes per line, 32 per arc, 12 per point and 24 per text, starting at 400: a
    // cut at 427 is 5 bytes into the second line, a cut at 476 ends just after the one arc.
    const std::vector<Case> cases{
        {0, false, 0, 0, 0, 0, "", "empty file"},
        {200, false, 0, 0, 0, 0, "", "header block 2 missing"},
        {kEntitiesAt + 22 + 5, false, 2, 0, 0, 0, "", "inside the second line"},
        {kEntitiesAt + 44 + 32, false, 2, 1, 0, 0, "", "before the points"},
        {poolAt, false, 2, 1, 1, 1, "", "before the pool"},
        {poolAt + 2, true, 2, 1, 1, 1, "ab", "inside the pool: a short read is no error"},
        {whole.size(), true, 2, 1, 1, 1, "abc", "whole file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJwkData jwk;
        EXPECT_EQ(Read(jwk, whole.left(c.size)), c.ok);
        EXPECT_EQ(std::vector<int>({jwk.lineN, jwk.arcN, jwk.tenN, jwk.mojiN}),
                  std::vector<int>({c.lines, c.arcs, c.points, c.texts}));
        EXPECT_EQ(jwk.EntMoji.isEmpty() ? "" : u8(jwk.EntMoji[0].s), c.text);
    }
    // A file cut at 200 bytes still sets comment1 from block 1 but never reaches block 2, so the
    // counts stay zero, the scale keeps its default of 1 and the text types keep their defaults.
    TJwkData jwk;
    EXPECT_FALSE(Read(jwk, whole.left(200)));
    EXPECT_EQ(u8(jwk.Enthd.comment1), "kept");
    EXPECT_EQ(jwk.Enthd.lineCount, 0); // block 2 never read
    EXPECT_FLOAT_EQ(jwk.Enthd.scale, 1);
    EXPECT_EQ(jwk.EntMjtp[1].width, 20); // the defaults stay

    EXPECT_FALSE(Read(jwk, whole.left(kEntitiesAt + 22 + 5)));
    // The record array is sized from the count, so the partial second line exists: its first 4
    // bytes filled x1 with 5 and the unread y2 stayed 0.
    EXPECT_FLOAT_EQ(jwk.EntLine[1].x1, 5); // the cut record keeps the bytes it got
    EXPECT_FLOAT_EQ(jwk.EntLine[1].y2, 0);
}

// Counts and the pool size are claims: the arrays never outgrow what the file holds.
TEST(JwkReader, BoundsClaimedCountsByTheFileSize) {
    JwkFixture f;
    f.lines = {{1, 1, 2, 2}, {3, 3, 4, 4}, {5, 5, 6, 6}};
    // The line count claims two billion, but only 3 line records fit in the file, so lineN and the
    // array stop at 3 while the header keeps the claimed number.
    f.block2[0] = "2000000000";
    QByteArray bytes = WriteJwk(f);
    TJwkData jwk;
    EXPECT_FALSE(Read(jwk, bytes));
    EXPECT_EQ(jwk.lineN, 3);
    EXPECT_EQ(jwk.EntLine.size(), 3);
    EXPECT_EQ(jwk.Enthd.lineCount, 2000000000);

    for (int k = 0; k < 4; ++k)
        f.block2[k] = "2147483647";
    bytes = WriteJwk(f);
    EXPECT_FALSE(Read(jwk, bytes));
    EXPECT_EQ(jwk.lineN, 3);
    EXPECT_TRUE(jwk.EntArc.isEmpty());
    EXPECT_TRUE(jwk.EntTen.isEmpty());
    EXPECT_TRUE(jwk.EntMoji.isEmpty());

    // A pool claiming two billion bytes holds what the file has.
    JwkFixture g;
    g.texts = {{.poolOffset = 1}};
    g.pool = "xyz";
    g.block2[7] = "2000000000";
    EXPECT_TRUE(Read(jwk, WriteJwk(g)));
    // Offset 1 into the 3-byte pool "xyz" gives "yz"; the oversized claim is cut back to the bytes
    // present.
    EXPECT_EQ(u8(jwk.EntMoji[0].s), "yz");
}

TEST(JwkReader, ReadsFromAFileAndStartsAfresh) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    JwkFixture f;
    f.lines = {{1, 2, 3, 4}};
    const QString path = dir.filePath(QStringLiteral("figure.jwk"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteJwk(f));
    file.close();

    TJwkData jwk;
    EXPECT_TRUE(TJwkData::FileCheck(path));
    EXPECT_TRUE(jwk.FileIn(path));
    EXPECT_EQ(jwk.lineN, 1);
    // Reading again into the same object discards the previous figure: the one line from the file
    // is gone after an empty fixture is read.
    ASSERT_TRUE(Read(jwk, WriteJwk(JwkFixture{})));
    EXPECT_EQ(jwk.lineN, 0);
    EXPECT_TRUE(jwk.EntLine.isEmpty());

    const QString missing = dir.filePath(QStringLiteral("missing.jwk"));
    FileCheckReason why;
    // The two-argument overload reports why the check failed; a missing file gives CannotRead.
    EXPECT_FALSE(TJwkData::FileCheck(missing, why));
    EXPECT_EQ(why.failure, FileCheckFailure::CannotRead);
    EXPECT_FALSE(TJwkData::FileCheck(missing));
    EXPECT_FALSE(jwk.FileIn(missing));
}

// Figures of Jw_cad's own library, when the sample folder is there.
TEST(JwkReader, ReadsRealFigures) {
    const QDir dir(QStringLiteral(QELT_SAMPLES_DIR "/jwk"));
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("*.jwk"), QStringLiteral("*.JWK")}, QDir::Files, QDir::Name);
    // The samples are optional, so an absent folder skips the test instead of failing it.
    if (files.isEmpty())
        GTEST_SKIP() << "no real JWK figures: " << QELT_SAMPLES_DIR << "/jwk absent";
    for (const QFileInfo& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        TJwkData jwk;
        ASSERT_TRUE(TJwkData::FileCheck(info.filePath()));
        ASSERT_TRUE(jwk.FileIn(info.filePath()));
        const TEntJwkHeader& h = jwk.Enthd;
        EXPECT_EQ(std::vector<int>({jwk.lineN, jwk.arcN, jwk.tenN, jwk.mojiN}),
                  std::vector<int>({h.lineCount, h.arcCount, h.tenCount, h.mojiCount}));
        EXPECT_GT(jwk.lineN + jwk.arcN, 0);
        EXPECT_LT(jwk.lineN + jwk.arcN + jwk.tenN + jwk.mojiN, 10000);
        // The records and the pool fill the file exactly.
        EXPECT_EQ(info.size(), kEntitiesAt + 22 * h.lineCount + 32 * h.arcCount + 12 * h.tenCount +
                                   24 * h.mojiCount + std::max(h.strSpace, 0));
        // Every sample figure is checked to carry scale 100.
        EXPECT_FLOAT_EQ(h.scale, 100);
        for (const TEntJwcLine& l : jwk.EntLine)
            for (float v : {l.x1, l.y1, l.x2, l.y2})
                EXPECT_LT(std::abs(v), 1e5f);
        for (const TEntJwcArc2& a : jwk.EntArc) {
            EXPECT_GT(a.r, 0);
            EXPECT_LT(a.r, 1e5f);
            EXPECT_GT(a.h, 0);
            EXPECT_LE(a.h, 1);
        }
    }
}

} // namespace
} // namespace qelt
