/*
 * Converts between numbers and text, edits and splits strings, decodes byte strings, turns
 * half-width characters into full-width ones, measures text widths in character units, and builds
 * the text of a dimension value. Number parsing cuts the text at a NUL and returns 0 for any text
 * it does not accept in full. Number formatting rounds on decimal digits through scaledDigits and
 * fixedText and uses the locale's decimal point. Width functions read surrogate pairs as one
 * character through nextChar, and AnsiWidthCache stores AnsiTextWidth results in an open-addressed
 * table. SunpoValueText maps, rounds and formats a distance, then adds marks, full-width form and
 * a unit.
 */
#include "util/TextUtils.h"

#include "util/CodePage.h"
#include "util/Geometry.h"

#include <QLocale>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace qelt {
namespace {

// --- characters --------------------------------------------------------------------------

// The character starting at unit i (a surrogate pair as one); i moves past it.
char32_t nextChar(QStringView s, qsizetype& i) {
    // A high surrogate with no low one after it, or a lone low surrogate, is returned as its own
    // unit and counts as one character.
    const char16_t u = s[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        const char32_t c = QChar::surrogateToUcs4(u, s[i + 1].unicode());
        i += 2;
        return c;
    }
    ++i;
    return u;
}

bool isControl(char32_t c) {
    // Only C0 codes count; DEL (0x7F) is not a control here.
    return c < 0x20;
}

// Numbers stop at a NUL character as they stop at the end of the text.
QStringView beforeNul(QStringView s) {
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

qsizetype skipBlanks(QStringView s, qsizetype i) {
    // Only spaces and tabs are skipped, and only at the start; the parsers reject trailing blanks.
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    return i;
}

int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    // Letters are read for any base, but a value not below base is rejected, so base 10 refuses
    // "a"–"f"; a non-digit leaves d at −1, which also returns −1.
    return d < base ? d : -1;
}

// --- number texts ------------------------------------------------------------------------

QString decimalPoint() {
    return QLocale().decimalPoint();
}

QString nonFiniteText(double v) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString groupThousands(const QString& digits) {
    const QString sep = QLocale().groupSeparator();
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit whose remaining count is a multiple of three:
        // "1234567" gives 1, 234, 567 with the locale's separator between them.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

// |v| as the 17 significant decimal digits that identify a double, and how many of them
// stand before the decimal point (negative or beyond 17 for small or large magnitudes).
struct DecimalDigits {
    std::string digits = "0";
    int intDigits = 1;
};

DecimalDigits decimalDigits(double v) {
    DecimalDigits d;
    // Zero and −0 keep the defaults, digits "0" and intDigits 1.
    if (v == 0) return d;
    char buf[32];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 16);
    const std::string sci(buf, res.ptr); // d.dddddddddddddddde±XX
    const size_t e = sci.find('e');
    d.digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    d.intDigits = std::stoi(sci.substr(e + 1)) + 1;
    return d;
}

// |v|·10^n rounded half away from zero, as a digit string of at least n + 1 digits
// without superfluous leading zeros.
std::string scaledDigits(double v, int n) {
    const auto [digits, intDigits] = decimalDigits(v);
    // keep is the number of digits that stay before the cut.
    const int keep = intDigits + n;
    std::string scaled;
    // When keep ≤ 0 every digit lies below the cut and scaled starts empty.
    if (keep > 0) {
        scaled = digits.substr(0, std::min<size_t>(keep, digits.size()));
        scaled.resize(keep, '0');
    }
    // Example: 0.06 with n 1 has intDigits −1 and keep 0, and digits[0] is '6', so the empty
    // string becomes "1". For 9.99 with n 1, "99" carries over to "100".
    if (keep >= 0 && static_cast<size_t>(keep) < digits.size() && digits[keep] >= '5') {
        int i = static_cast<int>(scaled.size()) - 1;
        for (; i >= 0 && scaled[i] == '9'; --i)
            scaled[i] = '0';
        if (i >= 0)
            ++scaled[i];
        else
            scaled.insert(scaled.begin(), '1');
    }
    // Padding on the left gives the integer part at least one digit: "1" becomes "01", read as
    // 0.1.
    if (scaled.size() < static_cast<size_t>(n) + 1) scaled.insert(0, n + 1 - scaled.size(), '0');
    // Leading zeros go, but never any of the last n + 1 digits.
    scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size() - n - 1));
    return scaled;
}

// v with exactly n decimals. Rounding works on the decimal digits of the double, half away
// from zero, so that 0.125 gives 0.13 as a person expects rather than the 0.12 of
// round-half-even on the binary value.
QString fixedText(double v, int n, bool grouped) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    n = std::clamp(n, 0, 18);
    const std::string scaled = scaledDigits(v, n);

    // A negative value that rounds to zero gets no minus sign: −0.004 with n 2 gives "0.00".
    const bool zero = scaled.find_first_not_of('0') == std::string::npos;
    // The first size − n digits form the integer part and the last n digits the decimals.
    QString intPart = QString::fromLatin1(scaled.data(), scaled.size() - n);
    if (grouped) intPart = groupThousands(intPart);
    QString text = (v < 0 && !zero ? QStringLiteral("-") : QString()) + intPart;
    if (n > 0) text += decimalPoint() + QString::fromLatin1(scaled.data() + scaled.size() - n, n);
    return text;
}

// --- half-width to full-width rows -------------------------------------------------------

// Half-width katakana with a voiced or semi-voiced mark, two units each, and the single
// full-width character each pair becomes.
constexpr char16_t kVoicedHalf[] = u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ";
constexpr char16_t kVoicedFull[] = u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";
// U+0021..U+007E in code order, then the space. Jw_cad's choices differ from Unicode's
// compatibility mapping for the quotes (U+201D, U+2019) and the backslash (yen sign).
constexpr char16_t kAsciiFull[] =
    u"！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"
    u"ＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝"
    u"～　";
// U+FF61..U+FF9F; the lone semi-voiced mark becomes the degree sign.
constexpr char16_t kKanaFull[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミムメモヤユヨラリルレロワン゛°";

// These checks tie the table lengths to the index ranges that ToFullWidth uses.
static_assert(std::size(kVoicedHalf) - 1 == 2 * (std::size(kVoicedFull) - 1));
static_assert(std::size(kAsciiFull) - 1 == 95);
static_assert(std::size(kKanaFull) - 1 == 0xFF9F - 0xFF61 + 1);

} // namespace

// --- Numbers -------------------------------------------------------------------------------

bool IsValidNumber(double v) {
    return std::isfinite(v);
}

double RoundDigits(double v, int digits, int mode) {
    // A digits value outside 1–9 rounds to a whole number.
    const double f = digits >= 1 && digits <= 9 ? std::pow(10.0, digits) : 1.0;
    double a = std::fabs(v) * f;
    // Mode 0 cuts toward zero, mode 1 rounds away from zero and any other mode rounds half away
    // from zero, all on |v|.
    if (mode == 0)
        a = std::trunc(a);
    else if (mode == 1)
        a = std::trunc(a + 0.9999999999);
    else
        a = std::trunc(a + 0.5);
    a /= f;
    return v < 0 ? -a : a;
}

int StrToIntZero(QStringView s) {
    const QStringView t = beforeNul(s);
    qsizetype i = skipBlanks(t, 0);
    bool negative = false;
    // The sign comes before any prefix: "-$10" gives −16.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';

    int base = 10;
    // "$", "x", "X" or "0x"/"0X" mark hexadecimal.
    if (i < t.size() && (t[i] == u'$' || t[i] == u'x' || t[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Text that is empty after the sign and prefix reads as 0.
    if (i >= t.size()) return 0;

    // Hexadecimal numbers may use all 32 bits ("$FFFFFFFF" is -1); decimal ones must fit
    // a signed 32-bit integer.
    const int64_t limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    int64_t value = 0;
    for (; i < t.size(); ++i) {
        const int d = digitValue(t[i], base);
        if (d < 0) return 0;
        value = value * base + d;
        // The test runs after each digit, so value never grows past 33 bits and int64_t cannot
        // overflow.
        if (value > limit) return 0;
    }
    const uint32_t bits = static_cast<uint32_t>(value);
    // Negation works on the unsigned bits: "-2147483648" gives 0x80000000, which is INT_MIN, and
    // "-$1" gives −1.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

double StrToFloatZero(QStringView s) {
    const QStringView t = beforeNul(s);
    qsizetype i = skipBlanks(t, 0);
    std::string number;
    // A plus sign is dropped because std::from_chars does not accept a leading '+'.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') number += '-';
        ++i;
    }
    auto takeDigits = [&] {
        int count = 0;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++count)
            number += static_cast<char>(t[i].unicode());
        return count;
    };
    int mantissaDigits = takeDigits();
    if (i < t.size() && t[i] == u'.') {
        number += '.';
        ++i;
        mantissaDigits += takeDigits();
    }
    // A mantissa without digits, such as "." or "-e5", reads as 0.
    if (mantissaDigits == 0) return 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        number += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            number += static_cast<char>(t[i].unicode());
            ++i;
        }
        // An exponent mark needs digits: "1e" or "1e+" reads as 0.
        if (takeDigits() == 0) return 0;
    }
    // Any text left over, trailing blanks included, makes the whole text read as 0.
    if (i != t.size()) return 0;

    double v = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
    // A value out of range, such as "1e400", makes from_chars report an error, which also gives 0.
    return res.ec == std::errc() ? v : 0;
}

QString IntToText(int n) {
    return QString::number(n);
}

QString FloatToText(double v) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    if (v == 0) return QStringLiteral("0"); // also for -0
    char buf[40];
    // General form with 15 significant digits drops trailing zeros: 0.1 gives "0.1" and 1e20 gives
    // "1e+20".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    // "%g" writes exponents as e+20 or e-05; the customary form is E20 and E-5.
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // to_chars always writes a sign after the 'e', so the digits start at e + 2.
        const bool negativeExp = text[e + 1] == u'-';
        const QString expDigits = text.mid(e + 2);
        text = text.left(e) + (negativeExp ? QStringLiteral("E-") : QStringLiteral("E")) +
               QString::number(expDigits.toInt());
    }
    text.replace(u'.', decimalPoint());
    return text;
}

QString FormatFixed(double v, int n) {
    return fixedText(v, n, false);
}

QString FormatGrouped(double v, int n) {
    return fixedText(v, n, true);
}

uint32_t RgbToAlphaColor(int r, int g, int b) {
    // The result is 0xAARRGGBB with full alpha.
    return 0xFF000000u + static_cast<uint32_t>(r) * 65536u + static_cast<uint32_t>(g) * 256u +
           static_cast<uint32_t>(b);
}

uint32_t ColorRefToAlphaColor(uint32_t c) {
    // The input holds red in the low byte and blue in bits 16–23; the output swaps them into
    // 0xAARRGGBB. Example: 0x00FF0000 gives 0xFF0000FF.
    const uint32_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// --- String helpers ------------------------------------------------------------------------

int PosZero(const QString& sub, const QString& s) {
    if (sub.isEmpty()) return -1; // an empty text is found nowhere
    // The result is −1 when sub is absent, otherwise a UTF-16 index.
    return static_cast<int>(s.indexOf(sub));
}

QString CopyZero(const QString& s, int i, int n) {
    if (n <= 0) return {};
    // A negative start becomes 0 without shortening n: CopyZero(s, −2, 3) gives the first three
    // units.
    return s.mid(std::max(i, 0), n);
}

QString CopyRestZero(const QString& s, int i) {
    return s.mid(std::max(i, 0));
}

int CodePointCount(const QString& s) {
    int count = 0;
    for (qsizetype i = 0; i < s.size(); ++count)
        nextChar(s, i);
    return count;
}

int SurrogateRole(const QString& s, int i) {
    if (i < 0 || i >= s.size()) return -1;
    qsizetype start = 0;
    while (true) {
        qsizetype next = start;
        nextChar(s, next);
        // The walk starts at 0 because a unit's role depends on every unit before it. The result
        // is 0 for a one-unit character, 1 for the first unit of a pair and 2 for the second.
        if (next > i) return next - start == 1 ? 0 : (i == start ? 1 : 2);
        start = next;
    }
}

QString UpperCaseText(const QString& s) {
    // Case mapping follows the default locale.
    return QLocale().toUpper(s);
}

QString LowerCaseText(const QString& s) {
    return QLocale().toLower(s);
}

QString RemoveBlanks(const QString& s) {
    QString out = s;
    // Removes C0 controls, the space and the ideographic space U+3000.
    out.removeIf([](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x3000; });
    return out;
}

QString RemoveQuotes(const QString& s) {
    QString out = s;
    // Unlike RemoveBlanks, the ordinary space stays.
    out.removeIf([](QChar c) { return c.unicode() < 0x20 || c == u'\'' || c == u'"'; });
    return out;
}

QString RemoveControlChars(const QString& s) {
    QString out = s;
    out.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return out;
}

QString NthWord(const QString& s, int n) {
    qsizetype start = 0;
    // n counts from 1, and n ≤ 1 gives the first word. With fewer words the loop stops at the last
    // one, and doubled spaces make empty words: "a b c" with n 5 gives "c".
    for (int k = 1; k < n; ++k) {
        const qsizetype space = s.indexOf(u' ', start);
        if (space < 0) break;
        start = space + 1;
    }
    const qsizetype end = s.indexOf(u' ', start);
    return s.mid(start, end < 0 ? -1 : end - start);
}

int SplitAtSlash(const QString& s, QStringList& fields, int maxIndex) {
    maxIndex = std::max(maxIndex, 0);
    fields.clear();
    // All fields start empty, so fields the text never reaches read as empty.
    fields.resize(maxIndex + 1);
    auto isSeparator = [](QChar c) { return c == u'\\' || c == u'/'; };
    int k = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!isSeparator(s[i])) {
            fields[k] += s[i];
            continue;
        }
        // A doubled separator ("\\" or "//", as in a network path) is one break.
        if (i + 1 < s.size() && s[i + 1] == s[i]) ++i;
        // Past maxIndex the last field is cleared at each further separator, so it keeps only the
        // text after the last one: "a/b/c/d" with maxIndex 1 gives "a" and "d".
        if (k < maxIndex)
            ++k;
        else
            fields[maxIndex].clear();
    }
    // The result is the index of the last field reached, at most maxIndex.
    return k;
}

// --- Byte strings --------------------------------------------------------------------------

QString AnsiBytesToText(QByteArrayView bytes) {
    // A zero byte is never the trail byte of a code-page-932 character, so cutting before
    // decoding gives the same text as cutting after.
    return DecodeCp932(bytes.first(ZeroTermLength(bytes)));
}

QString Utf16BytesToText(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size() / 2);
    // Units are little-endian; an odd final byte is ignored and the first zero unit ends the text.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u =
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (u == 0) break;
        text += QChar(u);
    }
    return text;
}

QByteArray TextToAnsiBytes(const QString& s) {
    return EncodeCp932(s);
}

int AnsiByteLength(const QString& s) {
    // Counts the encoded bytes before the first zero byte.
    return ZeroTermLength(TextToAnsiBytes(s));
}

int ZeroTermLength(QByteArrayView bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    return static_cast<int>(zero < 0 ? bytes.size() : zero);
}

// --- Japanese text width -------------------------------------------------------------------

bool IsHalfWidthChar(char32_t c) {
    // Printable ASCII, the space included, and the half-width block U+FF61–U+FF9F.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
}

QString ToFullWidth(const QString& s) {
    constexpr int kVoicedPairs = std::size(kVoicedFull) - 1;
    // Only whole pairs of the row count, never a mark followed by the next pair's kana.
    auto voicedPair = [&](qsizetype i) {
        // Because i + 1 < s.size() is part of the loop condition, the last unit of the text never
        // starts a pair.
        for (int k = 0; k < kVoicedPairs && i + 1 < s.size(); ++k) {
            if (s[i] == kVoicedHalf[2 * k] && s[i + 1] == kVoicedHalf[2 * k + 1]) return k;
        }
        return -1;
    };
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        // Pairs are tested first, so a kana and its mark become one character instead of two.
        if (const int k = voicedPair(i); k >= 0) {
            out += QChar(kVoicedFull[k]);
            ++i;
        } else if (u == u' ') {
            // The space is the last table entry, index 94.
            out += QChar(kAsciiFull[94]);
        } else if (u >= 0x21 && u <= 0x7E) {
            out += QChar(kAsciiFull[u - 0x21]);
        } else if (u >= 0xFF61 && u <= 0xFF9F) {
            out += QChar(kKanaFull[u - 0xFF61]);
        } else {
            // Everything else passes through unchanged, full-width characters included.
            out += QChar(u);
        }
    }
    return out;
}

double TextWidthMixed(double w, double gap, const QString& s) {
    double width = 0;
    bool first = true, previousHalf = false;
    for (qsizetype i = 0; i < s.size();) {
        const char32_t c = nextChar(s, i);
        // The gap goes between characters and is halved after a half-width one. Example: "Aあ" with
        // w 10 and gap 2 gives 5 + 1 + 10 = 16.
        if (!first) width += previousHalf ? gap / 2 : gap;
        const bool half = IsHalfWidthChar(c);
        // A control character adds a gap but no width and counts as full width for the gap after
        // it.
        if (!isControl(c)) width += half ? w / 2 : w;
        previousHalf = half;
        first = false;
    }
    return width;
}

double TextWidthFull(double w, double gap, const QString& s) {
    const int n = CodePointCount(s);
    // Example: "ab" with w 10 and gap 2 gives 22; an empty text gives −gap.
    return n * w + (n - 1) * gap;
}

namespace {

// The width of n single-byte characters, added up as the general loop below adds it.
double SingleByteWidth(qsizetype n, double w, double gap) {
    // The sums are made in the same order as in AnsiTextWidth's loop, so both give the same double
    // for single-byte text.
    double width = 0;
    for (qsizetype i = 0; i < n; ++i) {
        width += w / 2;
        if (i + 1 < n) width += gap / 2;
    }
    return width;
}

} // namespace

double AnsiTextWidth(const QString& s, double w, double gap) {
    // Text that IsAsciiText accepts is not encoded and is measured as s.size() single-byte
    // characters.
    if (IsAsciiText(s)) return SingleByteWidth(s.size(), w, gap);
    const QByteArray bytes = TextToAnsiBytes(s);
    double width = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        // A lead byte starts a two-byte, full-width character; every other byte is one half-width
        // character.
        const bool lead = (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD);
        width += lead ? w : w / 2;
        i += lead ? 2 : 1;
        // No gap follows the last character; the gap after a two-byte character is full and after
        // a one-byte character it is half.
        if (i < bytes.size()) width += lead ? gap : gap / 2;
    }
    return width;
}

double AnsiWidthCache::operator()(const QString& s, double w, double gap) {
    if (IsAsciiText(s)) return SingleByteWidth(s.size(), w, gap);
    // The key uses the bit patterns of w and gap, so 0 and −0 are different keys.
    const auto wb = std::bit_cast<uint64_t>(w), gb = std::bit_cast<uint64_t>(gap);
    // FNV-1a over the characters, the two sizes mixed in and the whole stirred (murmur's
    // finaliser), so that the low bits that pick the slot depend on everything.
    uint64_t h = 0xcbf29ce484222325ull ^ uint64_t(s.size());
    for (const QChar c : s)
        h = (h ^ c.unicode()) * 0x100000001b3ull;
    h ^= wb * 0x9e3779b97f4a7c15ull;
    h ^= std::rotl(gb * 0xc2b2ae3d27d4eb4full, 31);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h |= 1; // 0 marks an empty slot
    // The table size is a power of two and the table is kept at most half full, so every probe
    // reaches an empty slot and the search ends.
    if (!slots_.empty()) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.hash == 0) break;
            if (slot.hash == h && slot.w == wb && slot.gap == gb && slot.str == s)
                return slot.width;
        }
    }
    const double width = AnsiTextWidth(s, w, gap);
    // Once kMaxEntries entries are stored, the whole table is dropped instead of entries being
    // removed one at a time.
    if (used_ >= kMaxEntries) {
        slots_.clear();
        used_ = 0;
    }
    // The table grows to 64 slots first and then doubles. After the swap the old entries are
    // placed again through freeSlot, because their positions depend on the table size.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        for (Slot& o : old) {
            if (o.hash != 0) slots_[freeSlot(o.hash)] = std::move(o);
        }
    }
    // The slot is chosen after any growth, because old positions are no longer valid.
    slots_[freeSlot(h)] = Slot{s, wb, gb, h, width};
    ++used_;
    return width;
}

// The table must hold an empty slot; the half-full limit keeps one.
size_t AnsiWidthCache::freeSlot(uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t i = size_t(hash) & mask;
    while (slots_[i].hash != 0)
        i = (i + 1) & mask;
    return i;
}

int HalfWidthUnits(const QString& s) {
    int units = 0;
    for (qsizetype i = 0; i < s.size();) {
        const char32_t c = nextChar(s, i);
        if (i >= s.size()) break; // the last character has no gap after it
        // A half-width character adds 1 and any other non-control character adds 2: "Aあ" gives 1
        // and "あA" gives 2.
        if (IsHalfWidthChar(c))
            units += 1;
        else if (!isControl(c))
            units += 2;
    }
    return units;
}

// --- Dimension values ----------------------------------------------------------------------

QString SunpoValueText(double x1, double y1, double x2, double y2, int flags, int flags2,
                       double scale, const AffineMap& m) {
    // Example: (0, 0) and (3, 4) under the identity map, with scale 1 and flags 0x2080, give 2
    // digits, fixed form and "5.00" with the locale's point.
    double mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    MapTwoPoints(x1, y1, x2, y2, m, mx1, my1, mx2, my2);
    const bool metres = flags & 0x10;
    // A scale of zero or less counts as 1.
    double v = std::hypot(mx2 - mx1, my2 - my1) * (scale > 0 ? scale : 1.0);
    if (metres) v /= 1000;

    // The decimal digit of flags ÷ 4096 gives the digit count: flags 0x3000 gives 3.
    const int digits = (flags / 4096) % 10;
    const bool cut = flags & 0x100, up = flags & 0x200;
    // Both rounding flags set, or neither, means rounding half away from zero.
    const int mode = cut && !up ? 0 : (up && !cut ? 1 : 2);
    v = RoundDigits(v, digits, mode);

    QString text;
    if (flags & 0x40) {
        text = FormatGrouped(v, digits);
        // Trailing zeros go, the decimal point stays: 2.000 reads "2.".
        const QString point = decimalPoint();
        // The decimal-point test keeps the zeros of a whole number: with 0 digits, "2000" stays as
        // it is.
        if (!(flags & 0x80) && text.contains(point)) {
            while (text.endsWith(u'0'))
                text.chop(1);
        }
    } else if (flags & 0x80) {
        text = FormatFixed(v, digits);
    } else {
        text = FloatToText(v);
    }

    QString mark;
    // R wins over φ, and a prefix (0x400) wins over a suffix (0x800).
    if (flags2 & 0x100)
        mark = QStringLiteral("R");
    else if (flags2 & 0x200)
        mark = QStringLiteral("φ");
    if (flags & 0x400)
        text = mark + text;
    else if (flags & 0x800)
        text += mark;

    // The full-width form comes before the unit, so the unit is added as written.
    if (flags & 0x8) text = ToFullWidth(text);
    if (flags & 0x20) text += metres ? QStringLiteral("ｍ") : QStringLiteral("mm");
    return text;
}

} // namespace qelt
