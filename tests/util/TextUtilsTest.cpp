#include "util/TextUtils.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace qelt {
namespace {

using namespace std::literals;

// Texts are compared as UTF-8 so that failures print readably.
std::string u8(const QString& s) {
    return s.toStdString();
}
QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}
QString qs(std::u16string_view units) {
    return QString(reinterpret_cast<const QChar*>(units.data()), units.size());
}
std::string hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toStdString();
}
QByteArray raw(std::string_view bytes) {
    return QByteArray(bytes.data(), bytes.size());
}

// Number texts follow the default locale; every test pins one.
class TextUtils : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The dimension value texts below use the identity map with this scale.
QString sunpo(double length, int flags, int flags2 = 0, double scale = 1) {
    return SunpoValueText(0, 0, length, 0, flags, flags2, scale, AffineMap{});
}
constexpr int kDigits1 = 1 * 4096, kDigits2 = 2 * 4096, kDigits3 = 3 * 4096;

// --- Numbers -------------------------------------------------------------------------------

TEST_F(TextUtils, IsValidNumberRejectsOnlyNaNAndInfinities) {
    EXPECT_FALSE(IsValidNumber(kNaN));
    EXPECT_FALSE(IsValidNumber(kInf));
    EXPECT_FALSE(IsValidNumber(-kInf));
    EXPECT_TRUE(IsValidNumber(0));
    EXPECT_TRUE(IsValidNumber(1e308));
    EXPECT_TRUE(IsValidNumber(std::numeric_limits<double>::denorm_min()));
}

TEST_F(TextUtils, RoundDigitsCutsRoundsUpOrRoundsHalfAwayFromZero) {
    struct Case {
        double v;
        int digits, mode;
        double expected;
    } cases[] = {
        {1.25, 1, 2, 1.3},                // half away from zero
        {-1.25, 1, 2, -1.3},              // ... also for negatives
        {1.24, 1, 2, 1.2},                // below half
        {1.21, 1, 1, 1.3},                // mode 1 rounds any excess up
        {-1.21, 1, 1, -1.3},              // ... away from zero
        {1.2000000000001, 1, 1, 1.2},     // ... but not an excess below 1e-10 of a unit
        {1.29, 1, 0, 1.2},                // mode 0 cuts
        {-1.29, 1, 0, -1.2},              // ... towards zero
        {1234.5678, 2, 2, 1234.57},       // two digits
        {2.5, 0, 2, 3},                   // digits 0: whole numbers
        {2.5, 10, 2, 3},                  // digits beyond 9: whole numbers too
        {2.4, -1, 2, 2},                  // negative digits: whole numbers
        {0.5, 0, 7, 1},                   // unknown modes round half
        {0.123456789, 9, 0, 0.123456789}, // nine digits still honoured
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundDigits(c.v, c.digits, c.mode), c.expected)
            << c.v << " digits " << c.digits << " mode " << c.mode;
    }
}

TEST_F(TextUtils, StrToIntZeroParsesDecimalAndHexOrGivesZero) {
    struct Case {
        std::u16string_view text;
        int expected;
    } cases[] = {
        {u"12a", 0},                 // trailing garbage
        {u"", 0},                    // empty
        {u"-", 0},                   // sign without digits
        {u"99999999999", 0},         // beyond 32 bits
        {u"2147483648", 0},          // one past the largest int
        {u"2147483647", 2147483647}, // the largest int
        {u"-2147483648", INT32_MIN}, // the smallest int
        {u"  -7", -7},               // leading blanks and a sign
        {u"+5", 5},                  // plus sign
        {u"12 ", 0},                 // trailing blank is another character
        {u"$1F", 31},                // dollar hex
        {u"0x1f", 31},               // 0x hex, lower case
        {u"X1F", 31},                // bare x hex
        {u"$FFFFFFFF", -1},          // hex may use all 32 bits
        {u"$100000000", 0},          // ... but not 33
        {u"0x", 0},                  // prefix without digits
        {u"1G", 0},                  // not a decimal digit
        {u"12\0xyz"sv, 12},          // NUL ends the number
        {u"１２", 0},                // full-width digits are not digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToIntZero(qs(c.text)), c.expected) << u8(qs(c.text));
}

TEST_F(TextUtils, StrToFloatZeroAlwaysUsesThePoint) {
    struct Case {
        std::u16string_view text;
        double expected;
    } cases[] = {
        {u"1,5", 0},             // comma is not a decimal separator
        {u"1.5", 1.5},           // point
        {u" -2.5e3", -2500},     // blank, sign, exponent
        {u"+4E-1", 0.4},         // plus sign, upper-case exponent with sign
        {u".5", 0.5},            // no integer digits
        {u"7.", 7},              // no fraction digits
        {u"1e", 0},              // exponent without digits
        {u".", 0},               // no digits at all
        {u"", 0},                // empty
        {u"abc", 0},             // not a number
        {u"3.25\0junk"sv, 3.25}, // NUL ends the number
        {u"1e400", 0},           // out of range
        {u"2 ", 0},              // trailing blank
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatZero(qs(c.text)), c.expected) << u8(qs(c.text));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(StrToFloatZero(qs("1.5")), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatZero(qs("1,5")), 0);
}

TEST_F(TextUtils, IntToTextIsPlainDecimal) {
    EXPECT_EQ(u8(IntToText(0)), "0");
    EXPECT_EQ(u8(IntToText(-1234567)), "-1234567");
    EXPECT_EQ(u8(IntToText(INT32_MIN)), "-2147483648");
}

TEST_F(TextUtils, FloatToTextGivesFifteenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        double v;
        const char* expected;
    } cases[] = {
        {0, "0"},                             // zero
        {-0.0, "0"},                          // negative zero has no sign
        {841, "841"},                         // whole number
        {148.5, "148.5"},                     // one decimal
        {-0.25, "-0.25"},                     // negative
        {0.1 + 0.2, "0.3"},                   // binary noise beyond 15 digits vanishes
        {2.0 / 3, "0.666666666666667"},       // 15 significant digits, rounded
        {123456789012345, "123456789012345"}, // 15 digits stay plain
        {1e15, "1E15"},                       // 16 digits switch to exponent form
        {-1.5e20, "-1.5E20"},                 // large negative
        {0.0001, "0.0001"},                   // small but plain
        {1e-5, "1E-5"},                       // smaller: exponent form
        {kNaN, "NAN"},                        // not a number
        {-kInf, "-INF"},                      // infinity
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(FloatToText(c.v)), c.expected) << c.v;

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(u8(FloatToText(148.5)), "148,5");
    EXPECT_EQ(u8(FloatToText(1.5e-7)), "1,5E-7");
}

TEST_F(TextUtils, FormatFixedAndGroupedRoundHalfAwayFromZero) {
    struct Case {
        double v;
        int n;
        const char* fixed;
        const char* grouped;
    } cases[] = {
        {1234.5, 2, "1234.50", "1,234.50"},   // padding zeros
        {1234567, 0, "1234567", "1,234,567"}, // no decimals, no point
        {-1234.5, 0, "-1235", "-1,235"},      // half away from zero
        {0.125, 2, "0.13", "0.13"},           // exact binary tie rounds up
        {1.005, 2, "1.00", "1.00"},           // the double is just below 1.005
        {999.996, 2, "1000.00", "1,000.00"},  // carry into a new digit and group
        {-0.001, 2, "0.00", "0.00"},          // rounds to zero: no minus sign
        {0.6, 0, "1", "1"},                   // carry from below one
        {123, 3, "123.000", "123.000"},       // three decimals, nothing to group
        {1e20, 1, "100000000000000000000.0", "100,000,000,000,000,000,000.0"}, // big
        {2.5, -3, "3", "3"},     // negative n: no decimals
        {kInf, 2, "INF", "INF"}, // infinity
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(FormatFixed(c.v, c.n)), c.fixed) << c.v << " n " << c.n;
        EXPECT_EQ(u8(FormatGrouped(c.v, c.n)), c.grouped) << c.v << " n " << c.n;
    }

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(u8(FormatFixed(1234.5, 2)), "1234,50");
    EXPECT_EQ(u8(FormatGrouped(1234.5, 2)), "1.234,50");
}

TEST_F(TextUtils, ColoursBecomeOpaqueArgb) {
    EXPECT_EQ(RgbToAlphaColor(0x12, 0x34, 0x56), 0xFF123456u);
    EXPECT_EQ(RgbToAlphaColor(0, 0, 0), 0xFF000000u);
    EXPECT_EQ(ColorRefToAlphaColor(0x00563412u), 0xFF123456u); // BGR order reversed
    EXPECT_EQ(ColorRefToAlphaColor(0x7F563412u), 0xFF123456u); // top byte ignored
}

// --- String helpers ------------------------------------------------------------------------

TEST_F(TextUtils, ZeroBasedSubstrings) {
    EXPECT_EQ(PosZero(qs("b"), qs("abcb")), 1);
    EXPECT_EQ(PosZero(qs("abc"), qs("abc")), 0);
    EXPECT_EQ(PosZero(qs("x"), qs("abc")), -1);
    EXPECT_EQ(PosZero(QString(), qs("abc")), -1);

    struct Case {
        int i, n;
        const char* expected;
    } copies[] = {
        {2, 3, "cde"}, // middle
        {4, 10, "ef"}, // fewer at the end
        {6, 1, ""},    // start at the end
        {9, 1, ""},    // start beyond the end
        {0, 0, ""},    // nothing
        {1, -2, ""},   // negative count
        {-1, 2, "ab"}, // negative start counts from the beginning
    };
    for (const Case& c : copies)
        EXPECT_EQ(u8(CopyZero(qs("abcdef"), c.i, c.n)), c.expected) << c.i << "," << c.n;

    EXPECT_EQ(u8(CopyRestZero(qs("abcdef"), 4)), "ef");
    EXPECT_EQ(u8(CopyRestZero(qs("abcdef"), 6)), "");
    EXPECT_EQ(u8(CopyRestZero(qs("abcdef"), 60)), "");
    EXPECT_EQ(u8(CopyRestZero(qs("abcdef"), -3)), "abcdef");
}

TEST_F(TextUtils, SurrogatePairsCountOnce) {
    const QString pair = qs(u"a\U0001F600b"); // a, U+1F600 as two units, b
    EXPECT_EQ(CodePointCount(QString()), 0);
    EXPECT_EQ(CodePointCount(qs("abc")), 3);
    EXPECT_EQ(CodePointCount(pair), 3);
    EXPECT_EQ(CodePointCount(qs(u"\xD800"
                                u"a")),
              2); // a lone high surrogate is a character of its own

    const int roles[] = {-1, 0, 1, 2, 0, -1}; // units -1 .. 4 of pair
    for (int i = -1; i <= 4; ++i)
        EXPECT_EQ(SurrogateRole(pair, i), roles[i + 1]) << i;
    // Scanning from the start: the first high surrogate is lone, the second one pairs.
    const QString lone = qs(u"\xD800\xD800\xDC00");
    EXPECT_EQ(SurrogateRole(lone, 0), 0);
    EXPECT_EQ(SurrogateRole(lone, 1), 1);
    EXPECT_EQ(SurrogateRole(lone, 2), 2);
}

TEST_F(TextUtils, CasingFollowsTheLocale) {
    EXPECT_EQ(u8(UpperCaseText(qs("jww äb"))), "JWW ÄB");
    EXPECT_EQ(u8(LowerCaseText(qs("A.JWW"))), "a.jww");
    EXPECT_EQ(u8(LowerCaseText(qs("ＡＢ"))), "ａｂ"); // full-width letters have cases too
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(u8(UpperCaseText(qs("i"))), "İ"); // dotted capital I in Turkish
}

TEST_F(TextUtils, RemoveBlanksQuotesAndControlCharacters) {
    EXPECT_EQ(u8(RemoveBlanks(qs("a b　c\td\r\n"))), "abcd");
    EXPECT_EQ(u8(RemoveBlanks(qs(" 　 "))), "");
    EXPECT_EQ(u8(RemoveQuotes(qs("'a\"b\" c\x01"))), "ab c");
    EXPECT_EQ(u8(RemoveControlChars(qs("a\tb\x1f c"))), "ab c");
    EXPECT_EQ(u8(RemoveControlChars(qs(u"a\0b"sv))), "ab");
}

TEST_F(TextUtils, NthWordCountsSpaceTerminatedWords) {
    struct Case {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        {"a b c", 1, "a"}, // first word
        {"a b c", 2, "b"}, // middle word
        {"a b c", 3, "c"}, // the rest after the last space
        {"a b c", 9, "c"}, // beyond: still the last word
        {"a  b", 2, ""},   // two spaces give an empty word
        {"a  b", 3, "b"},  // ... and the word after them
        {"a b ", 3, ""},   // trailing space: empty last word
        {"abc", 2, "abc"}, // no space at all
        {"", 1, ""},       // empty text
        {"a b", 0, "a"},   // n below 1 gives the first word
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(NthWord(qs(c.text), c.n)), c.expected) << c.text << " n " << c.n;
}

TEST_F(TextUtils, SplitAtSlashBreaksPathsIntoParts) {
    struct Case {
        const char* path;
        int maxIndex;
        int last;
        QStringList fields;
    } cases[] = {
        {"C:\\a\\b.jww", 4, 2, {"C:", "a", "b.jww", "", ""}}, // Windows path
        {"/home/u/x", 3, 3, {"", "home", "u", "x"}},          // leading delimiter: empty first part
        {"\\\\srv\\x", 2, 2, {"", "srv", "x"}},               // doubled delimiter is one break
        {"a\\/b", 2, 2, {"a", "", "b"}},                      // mixed pair is two breaks
        {"a/b/c/d", 1, 1, {"a", "d"}},                        // the last field keeps the last part
        {"dir/", 1, 1, {"dir", ""}},                          // trailing delimiter
        {"", 2, 0, {"", "", ""}},                             // empty: every field empty
        {"x/y", -1, 0, {"y"}},                                // no room: one field
    };
    for (const Case& c : cases) {
        QStringList fields{"stale", "stale", "stale", "stale", "stale", "stale"};
        EXPECT_EQ(SplitAtSlash(qs(c.path), fields, c.maxIndex), c.last) << c.path;
        EXPECT_EQ(fields, c.fields) << c.path;
    }
}

// --- Byte strings --------------------------------------------------------------------------

TEST_F(TextUtils, AnsiBytesDecodeAsCodePage932) {
    struct Case {
        std::string_view bytes;
        const char* expected;
    } cases[] = {
        {"ABC", "ABC"},                     // ASCII
        {"\x81\x60", "～"},                 // wave dash as Windows maps it (U+FF5E)
        {"\x87\x40", "①"},                  // NEC row 13
        {"\xFB\xFC", "髙"},                 // IBM extension
        {"\xB6\xDE", "ｶﾞ"},                 // half-width katakana, one byte each
        {"\x82\xA0\x8A\xBF", "あ漢"},       // JIS X 0208
        {"A\0B"sv, "A"},                    // cut at NUL
        {"\x82\xA0\0\x82\xA2"sv, "あ"},     // cut at NUL after a double byte
        {"\x81", "\xEF\xBF\xBD"},           // lead byte at the end: U+FFFD
        {"\x81\x20\x41", "\xEF\xBF\xBD A"}, // bad trail byte: only the lead is lost
        {"\x80\x41\x82\xA0", "\xEF\xBF\xBD"
                             "Aあ"}, // undefined byte, then decoding goes on
        {"", ""},                    // empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(AnsiBytesToText(c.bytes)), c.expected) << c.expected;
}

TEST_F(TextUtils, LongMixedTextsDecodeAndEncodeCompletely) {
    QByteArray bytes;
    QString text;
    for (int i = 0; i < 20000; ++i) {
        bytes += "\x82\xA0"
                 "A";
        text += qs("あA");
    }
    EXPECT_EQ(AnsiBytesToText(bytes), text);
    EXPECT_EQ(TextToAnsiBytes(text), bytes);
}

TEST_F(TextUtils, DecodingIsIndependentPerThread) {
    const QString expected = qs("図面①");
    std::vector<std::thread> threads;
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                good[t] += AnsiBytesToText("\x90\x7D\x96\xCA\x87\x40") == expected &&
                           TextToAnsiBytes(expected) == "\x90\x7D\x96\xCA\x87\x40";
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(good[t], 2000) << "thread " << t;
}

TEST_F(TextUtils, Utf16BytesAreLittleEndianPairs) {
    EXPECT_EQ(u8(Utf16BytesToText(raw("\x41\0\0\0\x42\0"sv))), "A"); // cut at NUL
    EXPECT_EQ(u8(Utf16BytesToText(raw("\x41\0\x42"sv))), "A");       // odd byte ignored
    EXPECT_EQ(u8(Utf16BytesToText(raw("\x42\x30\x3D\xD8\x00\xDE"sv))), "あ\U0001F600");
    EXPECT_EQ(u8(Utf16BytesToText(QByteArray())), "");
}

TEST_F(TextUtils, TextEncodesAsCodePage932WithQuestionMarks) {
    struct Case {
        QString text;
        const char* hexBytes;
    } cases[] = {
        {qs("A～①髙"), "41 81 60 87 40 fb fc"}, // the code page's own characters
        {qs("ｶ"), "b6"},                        // half-width katakana: one byte
        {qs("a€b"), "61 3f 62"},                // not in the code page: "?"
        {qs("a\U0001F600b"), "61 3f 62"},       // a surrogate pair is one "?"
        {qs(u"a\xDC00"), "61 3f"},              // a lone surrogate is one "?"
        {qs(u"a\0b"sv), "61 00 62"},            // NUL stays a zero byte
        {QString(), ""},                        // empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(TextToAnsiBytes(c.text)), c.hexBytes) << c.hexBytes;

    EXPECT_EQ(AnsiByteLength(qs("あい")), 4);
    EXPECT_EQ(AnsiByteLength(qs("ab")), 2);
    EXPECT_EQ(AnsiByteLength(qs(u"ab\0cd"sv)), 2);
    EXPECT_EQ(AnsiByteLength(qs("\U0001F600")), 1);

    EXPECT_EQ(ZeroTermLength(raw("ab\0c"sv)), 2);
    EXPECT_EQ(ZeroTermLength(raw("abc")), 3);
    EXPECT_EQ(ZeroTermLength(QByteArray()), 0);
}

// --- Japanese text width -------------------------------------------------------------------

TEST_F(TextUtils, HalfWidthCharactersAreAsciiAndHalfWidthKana) {
    const std::pair<char32_t, bool> cases[] = {
        {0x1F, false},  {0x20, true},   {0x7E, true},    {0x7F, false},   {0xFF60, false},
        {0xFF61, true}, {0xFF9F, true}, {0xFFA0, false}, {0x3042, false}, {0x1F600, false},
    };
    for (const auto& [c, half] : cases)
        EXPECT_EQ(IsHalfWidthChar(c), half) << std::hex << uint32_t(c);
}

TEST_F(TextUtils, ToFullWidthConvertsHalfWidthCharacters) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"ｶﾞ1 R", "ガ１　Ｒ"},                    // voiced pair, digit, space, letter
        {"ｳﾞﾊﾟﾎﾟ", "ヴパポ"},                     // first and last pairs of the row
        {"ﾞｶ", "゛カ"},                           // a mark followed by kana is no pair
        {"ｱﾞ", "ア゛"},                           // kana that takes no voiced form
        {"ﾟ｡｢ｦ", "°。「ヲ"},                      // lone semi-voiced mark becomes the degree sign
        {"\"'\\`~", "”’￥｀～"},                  // Jw_cad's quotes and yen sign
        {"!Az{}", "！Ａｚ｛｝"},                  // ends of the ASCII row
        {"あ漢\U0001F600\t", "あ漢\U0001F600\t"}, // everything else kept
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(ToFullWidth(qs(c.text))), c.expected) << c.text;
}

TEST_F(TextUtils, TextWidthsCountHalfWidthCharactersAndGapsAsHalves) {
    struct Case {
        const char* text;
        double mixed, full, ansi;
        int halfUnits;
    } cases[] = {
        // w = 4, gap = 1 throughout
        {"", 0, -1, 0, 0},             // empty
        {"a", 2, 4, 2, 0},             // one half-width character
        {"ab", 4.5, 9, 4.5, 1},        // two half-width: half gap
        {"あい", 9, 9, 9, 2},          // two full-width: full gap
        {"あa", 7, 9, 7, 2},           // gap after full-width is full
        {"aあ", 6.5, 9, 6.5, 1},       // gap after half-width is half
        {"ｶｷ", 4.5, 9, 4.5, 1},        // half-width katakana are one byte
        {"\ta", 3, 9, 4.5, 0},         // control: no width, full gap after
        {"\U0001F600a", 7, 9, 4.5, 2}, // a pair is one character; one "?" byte in ANSI
        {"€", 4, 4, 2, 0},             // not in the code page: "?" is half-width
    };
    for (const Case& c : cases) {
        const QString s = qs(c.text);
        EXPECT_DOUBLE_EQ(TextWidthMixed(4, 1, s), c.mixed) << c.text;
        EXPECT_DOUBLE_EQ(TextWidthFull(4, 1, s), c.full) << c.text;
        EXPECT_DOUBLE_EQ(AnsiTextWidth(s, 4, 1), c.ansi) << c.text;
        EXPECT_EQ(HalfWidthUnits(s), c.halfUnits) << c.text;
    }
    // Remembered widths are the measured ones, each text and size kept apart (a NaN size too).
    AnsiWidthCache cache;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const QString s = qs(c.text);
            EXPECT_DOUBLE_EQ(cache(s, 4, 1), c.ansi) << c.text;
            EXPECT_DOUBLE_EQ(cache(s, 8, 2), 2 * c.ansi) << c.text;
            EXPECT_EQ(std::isnan(cache(s, nan, 1)), !s.isEmpty()) << c.text;
        }
    }
    // Past its bound it starts afresh, and texts that differ only in length or order, or that
    // landed in the table before it grew, still find their own widths.
    auto text = [](int k) {
        return QStringLiteral("室") + QString(k % 7, QChar(u'A')) + QString::number(k);
    };
    for (int k = 0; k < 70'000; ++k)
        ASSERT_DOUBLE_EQ(cache(text(k), 4, 1), AnsiTextWidth(text(k), 4, 1)) << k;
    for (int k = 69'000; k >= 0; k -= 997)
        ASSERT_DOUBLE_EQ(cache(text(k), 4, 1), AnsiTextWidth(text(k), 4, 1)) << k;
}

// --- Dimension values ----------------------------------------------------------------------

TEST_F(TextUtils, SunpoValueTextFormatsByFlags) {
    struct Case {
        double length;
        int flags, flags2;
        double scale;
        const char* expected;
    } cases[] = {
        {1234.5, 0x40 | kDigits2, 0, 1, "1,234.5"},             // grouped, trailing zero stripped
        {1234.5, 0x40 | 0x20 | kDigits2, 0, 1, "1,234.5mm"},    // ... with the unit
        {1234.5, 0x40 | 0x80 | kDigits2, 0, 1, "1,234.50"},     // 0x80 keeps the zeros
        {1234.5, 0x80 | kDigits2, 0, 1, "1234.50"},             // fixed
        {1234.5, 0, 0, 1, "1235"},                              // digits 0: a whole number
        {1234.5, kDigits3, 0, 1, "1234.5"},                     // general format
        {2, 0x40 | kDigits3, 0, 1, "2."},                       // the point stays
        {1000, 0x40, 0, 1, "1,000"},                            // no point: zeros stay
        {1234.5, 0x10 | 0x20 | 0x80 | kDigits1, 0, 1, "1.2ｍ"}, // metres, full-width unit
        {1.21, 0x200 | 0x80 | kDigits1, 0, 1, "1.3"},           // round up
        {1.29, 0x100 | 0x80 | kDigits1, 0, 1, "1.2"},           // cut
        {1.25, 0x300 | 0x80 | kDigits1, 0, 1, "1.3"},           // both bits: round half
        {1.25, 0x80 | kDigits1, 0, 1, "1.3"},                   // neither: round half
        {10, 0, 0, 50, "500"},                                  // layer scale
        {10, 0, 0, 0, "10"},                                    // scale 0 counts as 1
        {10, 0, 0, -3, "10"},                                   // negative scale too
        {10, 0x400, 0x100, 1, "R10"},                           // radius mark in front
        {10, 0x800, 0x100, 1, "10R"},                           // ... behind
        {10, 0x400, 0x200, 1, "φ10"},                           // diameter mark
        {10, 0x400, 0x300, 1, "R10"},                           // radius wins
        {10, 0, 0x100, 1, "10"},                                // mark without a place
        {10, 0x8 | 0x400 | 0x20, 0x100, 1, "Ｒ１０mm"},         // full width, unit stays ASCII
        {10, 0x8 | 0x400, 0x200, 1, "φ１０"},                   // φ has no full-width form
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(sunpo(c.length, c.flags, c.flags2, c.scale)), c.expected)
            << c.length << " flags " << std::hex << c.flags;
    }
}

TEST_F(TextUtils, SunpoValueTextMeasuresTheMappedLine) {
    // (0,0)-(3,4) has length 5.
    const AffineMap halved{0, 0, 1, 0, 0, 1, 2};
    EXPECT_EQ(u8(SunpoValueText(0, 0, 3, 4, kDigits1, 0, 1, halved)), "2.5");
    const AffineMap turned{70, -9, 0, -1, 1, 0};
    EXPECT_EQ(u8(SunpoValueText(0, 0, 3, 4, kDigits1, 0, 1, turned)), "5");
    // Stretched along x: (6,4) has length 7.2111...
    const AffineMap stretched{0, 0, 2, 0, 0, 1};
    EXPECT_EQ(u8(SunpoValueText(0, 0, 3, 4, 0x80 | kDigits3, 0, 1, stretched)), "7.211");
}

TEST_F(TextUtils, SunpoValueTextStripsZerosAfterTheLocaleDecimalSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(u8(sunpo(1234.5, 0x40 | kDigits2)), "1.234,5");
    EXPECT_EQ(u8(sunpo(1230, 0x40)), "1.230"); // the group separator is no decimal point
    EXPECT_EQ(u8(sunpo(2, 0x40 | kDigits1)), "2,");
}

} // namespace
} // namespace qelt
