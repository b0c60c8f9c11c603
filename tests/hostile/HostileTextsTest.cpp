// Texts of hostile drawings: the longest strings each kind can hold, full of control codes,
// text variables and broken surrogates; font names with any number of vertical marks; and DOS
// string pools that many texts point into.

#include "hostile/HostileFixture.h"

#include "support/JwkWriter.h"
#include "support/JwwWriter.h"

#include <QSet>

namespace qelt {
namespace {

using namespace qelt::testing;
using fixtures::JwcTextRecord;
using fixtures::JwkFixture;

// `unit` repeated to exactly n characters.
QString Repeated(const QString& unit, qsizetype n) {
    QString s;
    s.reserve(n);
    while (s.size() < n)
        s += unit;
    s.truncate(n);
    return s;
}

TEntJwwMoji Text(double y, const QString& s, const QString& font = "ＭＳ ゴシック") {
    TEntJwwMoji m;
    m.att.nPenColor = 2;
    m.start_x = 10;
    m.start_y = y;
    m.end_x = 100;
    m.end_y = y;
    m.nMojiShu = 3;
    m.dSizeX = 3;
    m.dSizeY = 4;
    m.strFontName = font;
    m.str = s;
    return m;
}

// Characters every recorded draw call may cost: a text of n characters draws at most one call
// per character and code, plus a few calls of its own.
size_t DrawCallBound(qsizetype characters) {
    return 4 * size_t(characters) + 1000;
}

class HostileTexts : public HostileFile {};

// The longest string a JWW file holds (65,535 UTF-16 units), of control codes, text variables,
// carets, lone surrogates and an image text of nothing but commas: each draws, with at most a
// few canvas calls per character, at fit and at a deep zoom on its start.
TEST_F(HostileTexts, LongestJwwStringsOfCodesAndVariables) {
    constexpr qsizetype kMax = 65535;
    const QString rows[] = {
        Repeated("あ", kMax),
        "^^" + Repeated("^!a^#b^$3c^%^ud^oe^w12^\\\"f^&^/g^_h^-i^B", kMax - 2),
        Repeated("^", kMax),
        Repeated("$J=F=f%%x%sp$", kMax),
        Repeated(QString(QChar(0xD800)) + "a" + QChar(0xDC00), kMax),
        "^@BM" + Repeated(",", kMax - 4),
    };
    for (const QString& s : rows) {
        SCOPED_TRACE(s.left(20).toStdString());
        JwwFixture f(700);
        f.strings = StrForm::Utf16;
        AddEntity(f.lists, Text(10, s));
        ASSERT_TRUE(Open("t.jww", BuildJww(f)));
        ASSERT_EQ(doc_->JW.EntMoji.value(0).str.size(), kMax);
        EXPECT_LE(DrawEverywhereAt(10, 10, 100), DrawCallBound(kMax));
        EXPECT_LE(canvas_.ops().size(), DrawCallBound(kMax));
    }
}

// A DOS figure's text of 100,000 characters with control codes, read from its string pool.
TEST_F(HostileTexts, HundredThousandCharactersFromADosPool) {
    constexpr qsizetype kLength = 100000;
    JwkFixture k;
    k.texts = {JwcTextRecord{.x1 = 10, .y1 = 10, .x2 = 100, .y2 = 10, .poolOffset = 0}};
    k.pool = ("^^" + Repeated("^!a^#b^$3c^%^ud^w12^Bx", kLength - 2)).toLatin1() + '\0';
    k.lines = {TEntJwcLine{0, 0, 100, 100, 1, 2, 0}};
    ASSERT_TRUE(Open("t.jwk", fixtures::WriteJwk(k)));
    ASSERT_EQ(doc_->JW.EntMoji.value(0).str.size(), kLength);
    EXPECT_LE(DrawEverywhereAt(10, 10, 100), DrawCallBound(kLength));
}

// Thousands of texts pointing into one long run of the pool at different starts: the strings
// decoded stay within a few times the file's size (they would be 2,000 times it in full).
// Texts sharing a start share their string, whole.
TEST_F(HostileTexts, TextsPointingIntoOneLongRunStayWithinTheFileSize) {
    constexpr int kRun = 60000;
    JwkFixture k;
    k.pool = QByteArray(kRun, 'a') + '\0';
    for (int i = 0; i < 4000; ++i)
        k.texts.append(JwcTextRecord{.x1 = 10, .y1 = 10, .x2 = 100, .y2 = 10, .poolOffset = i});
    for (int i = 0; i < 50; ++i)
        k.texts.append(JwcTextRecord{.x1 = 10, .y1 = 20, .x2 = 100, .y2 = 20, .poolOffset = 7});
    const QByteArray bytes = fixtures::WriteJwk(k);
    ASSERT_TRUE(Open("t.jwk", bytes));
    QSet<const QChar*> seen;
    qsizetype decoded = 0;
    for (const TEntJwcMoji2& m : doc_->JWK.EntMoji)
        if (!m.s.isEmpty() && !seen.contains(m.s.constData())) {
            seen.insert(m.s.constData());
            decoded += m.s.size();
        }
    EXPECT_LE(decoded * qsizetype(sizeof(QChar)), 16 * bytes.size());
    EXPECT_EQ(doc_->JWK.EntMoji[0].s.size(), kRun); // the first texts are whole
    EXPECT_EQ(doc_->JWK.EntMoji[4049].s.size(), kRun - 7);
    EXPECT_EQ(doc_->JWK.EntMoji[4049].s.constData(), doc_->JWK.EntMoji[4000].s.constData());
    DrawEverywhere(1);
}

// Up to four "@" marks turn a text; the rest of the name is the font, so "@@@@ＭＳ ゴシック"
// draws in the family "ＭＳ ゴシック" resolves to. Any further marks, even 100,000 of them,
// draw too.
TEST_F(HostileTexts, VerticalMarksBeforeAFontName) {
    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    JwwFixture f(700);
    f.strings = StrForm::Utf16;
    AddEntity(f.lists, Text(10, "縦書き", gothic));
    for (int marks = 1; marks <= 4; ++marks)
        AddEntity(f.lists, Text(10 + 20 * marks, "縦書き", QString(marks, u'@') + gothic));
    AddEntity(f.lists, Text(110, "縦書き", QString(5, u'@') + gothic));
    AddEntity(f.lists, Text(130, "縦書き", QString(60000, u'@') + gothic));
    AddEntity(f.lists, Text(150, "縦書き", QString(60000, u'@')));
    ASSERT_TRUE(Open("f.jww", BuildJww(f)));
    DrawEverywhere(1);
    DrawEverywhereAt(60, 70, 10); // the last recorded drawing shows the glyphs
    QStringList families;
    for (const rec::SetFont& s : canvas_.all<rec::SetFont>())
        if (!families.contains(s.font.family)) families << s.font.family;
    ASSERT_FALSE(families.isEmpty());
    EXPECT_LE(families.size(), 2); // the gothic one, and the default for a name of marks only
    EXPECT_EQ(families.first(), families.value(1, families.first()))
        << families.join(", ").toStdString();
    for (const rec::Text& t : canvas_.all<rec::Text>())
        EXPECT_LE(t.font.family.size(), 100); // no name of 60,000 marks reaches the canvas
}

} // namespace
} // namespace qelt
