/*
 * Turns the string of a text entity into what gets drawn. PrepareText strips trailing spacing
 * marks and adjusts w and sp, takes a justification digit, then replaces a text variable or a "%%"
 * substitution that makes up the whole string; any other text is flagged for control-code walking.
 * Variables resolves a variable by trying the file, date, era and other groups in that order.
 * WalkControlCodes runs one CodeWalker over a flagged text and turns it into CodePiece runs and
 * colour changes, while a pen offset along the text tracks where the next run starts. Characters
 * are counted by code point throughout, so a surrogate pair always stays together.
 */
#include "render/TextVars.h"

#include "render/Canvas.h"
#include "render/JwState.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qelt {

namespace {

// --- Characters ----------------------------------------------------------------------------

// Code units of the character at i: a surrogate pair is one character.
qsizetype charLength(QStringView s, qsizetype i) {
    // A high surrogate at the end of s, or one not followed by a low surrogate, counts as one
    // unit, so callers always advance by at least 1.
    return i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate() ? 2 : 1;
}

char32_t charAt(QStringView s, qsizetype i) {
    return charLength(s, i) == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i].unicode();
}

// Width units: 1 for a half-width character, 2 for a full-width one, 0 for a control character.
int widthUnits(char32_t c) {
    // Anything IsHalfWidthChar rejects counts as full-width unless it is below 0x20; a tab, for
    // example, gives 0.
    if (IsHalfWidthChar(c)) return 1;
    return c < 0x20 ? 0 : 2;
}

// Gives 0 for an empty view, and the code point of a final surrogate pair rather than its low
// half.
char32_t lastChar(QStringView s) {
    const qsizetype n = s.size();
    if (n >= 2 && s[n - 1].isLowSurrogate() && s[n - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(s[n - 2], s[n - 1]);
    return n > 0 ? s[n - 1].unicode() : 0;
}

// Sums over code points: a half-width letter followed by one full-width character gives 1 + 2 = 3.
int widthUnits(QStringView s) {
    int units = 0;
    for (qsizetype i = 0; i < s.size(); i += charLength(s, i))
        units += widthUnits(charAt(s, i));
    return units;
}

// Removes n characters from the end, a surrogate pair counting as one, and stops at the empty
// string when n is larger than the count.
void dropLastChars(QString& s, int n) {
    qsizetype end = s.size();
    for (; n > 0 && end > 0; --n) {
        const bool pair = end >= 2 && s[end - 1].isLowSurrogate() && s[end - 2].isHighSurrogate();
        end -= pair ? 2 : 1;
    }
    s.truncate(end);
}

// The first n code points; an n beyond the length gives the whole string, and an n of 0 or less
// gives an empty one.
QString leftChars(const QString& s, int n) {
    qsizetype end = 0;
    for (; n > 0 && end < s.size(); --n)
        end += charLength(s, end);
    return s.left(end);
}

// --- Text variables ------------------------------------------------------------------------

constexpr char16_t kMiddleDotHalf = 0xFF65; // "･"
constexpr char16_t kMiddleDotFull = 0x30FB; // "・"

// Variables with these prefixes take their date from st_.Now(); the file prefixes below take
// st_.JwFileDate.
bool isNowPrefix(QChar p) {
    return p == u'$' || p == u'&' || p == u'%';
}
bool isFilePrefix(QChar p) {
    return p == u'_' || p == u'=';
}

// A one-character number: a leading blank with "&" and "_", a leading zero with "%" and "=".
QString padded(QChar prefix, const QString& number) {
    // For example ("%", "7") gives "07", ("&", "7") gives " 7", and ("%", "12") or ("$", "7") stay
    // unchanged.
    if (number.size() != 1) return number;
    if (prefix == u'&' || prefix == u'_') return u' ' + number;
    if (prefix == u'%' || prefix == u'=') return u'0' + number;
    return number;
}

QString padded(QChar prefix, int number) {
    return padded(prefix, QString::number(number));
}

QString blank2(int n) {
    // The field width pads on the left and never truncates: blank2(3) is " 3", zero2(3) is "03",
    // year4(987) is "0987", and blank2(123) stays "123".
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u' '));
}
QString zero2(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}
QString year4(int y) {
    return QStringLiteral("%1").arg(y, 4, 10, QChar(u'0'));
}

// The year of the current era: "元" for its first year; "$" appends a blank to one digit.
QString eraYearText(QChar prefix, const QString& eraYear) {
    // The comparison is with the exact string "1"; "$" with one digit gives, for example, "5 ",
    // and other prefixes go through padded.
    if (eraYear == u"1") return QStringLiteral("元");
    if (prefix == u'$' && eraYear.size() == 1) return eraYear + u' ';
    return padded(prefix, eraYear);
}

// "1/100" or "2/1" for a layer-group scale, or the bare number.
QString scaleText(double s, bool ratio) {
    if (s >= 1) return ratio ? QStringLiteral("1/") + FloatToText(s) : FloatToText(s);
    // Rounds 1/s to one decimal: s = 0.3 gives 10/0.3 = 33.33, plus 0.5 is 33.83, truncated to 33,
    // then divided by 10 gives 3.3, shown as "3.3/1".
    const double r = std::trunc(10 / s + 0.5) / 10; // trunc: a zero scale gives INF, no overflow
    return ratio ? FloatToText(r) + QStringLiteral("/1") : FloatToText(r);
}

// Indexed by month - 1, so a valid QDate (month 1 to 12) always falls inside the table.
const char16_t* const kMonthAbbrev[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                        u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};

QString weekdayName(const QDate& d) {
    // Uses the default QLocale, so the result depends on the locale the program runs in.
    return QLocale().dayName(d.dayOfWeek(), QLocale::ShortFormat);
}

// The locale's Japanese one-character names as English abbreviations; others are kept.
QString weekdayAbbrev(const QDate& d) {
    // Both tables start at Sunday, so the position k found in kJapanese picks the English name at
    // the same index; a name that is not one character, or not in the table, is returned as it is.
    static const QString kJapanese = QStringLiteral("日月火水木金土");
    const char16_t* const english[] = {u"SUN", u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT"};
    const QString name = weekdayName(d);
    const qsizetype k = name.size() == 1 ? kJapanese.indexOf(name[0]) : -1;
    return k < 0 ? name : QString::fromUtf16(english[k]);
}

class Variables {
public:
    // prefix_ is s[0] and key_ is a view into s, so s must be non-empty and outlive the object;
    // TextVariable ensures both within one call.
    Variables(const QString& s, const JwState& st, double layScale)
        : st_(st), layScale_(layScale), prefix_(s[0]), key_(QStringView(s).mid(1)) {}

    bool value(QString& out) {
        if (!isNowPrefix(prefix_) && !isFilePrefix(prefix_)) return false;
        // The first group that recognises the key wins: "_F" fails fileVariable, which needs a now
        // prefix, and is handled by dateVariable as a composed date.
        return fileVariable(out) || dateVariable(out) || eraVariable(out) || otherVariable(out);
    }

private:
    bool keyIs(const char16_t* k) const { return key_ == QStringView(k); }

    QDateTime date() const { return isNowPrefix(prefix_) ? st_.Now() : st_.JwFileDate; }

    QString nameWithoutExtension() const {
        return ReplaceExtension(FileNameOnly(st_.JwFileName), QString());
    }

    bool fileVariable(QString& out) const {
        const bool now = isNowPrefix(prefix_);
        if (keyIs(u"F") && now) {
            out = st_.JwFileName;
        } else if (key_.size() == 2 && key_[0] == u'F' && key_[1] >= u'1' && key_[1] <= u'9' &&
                   now) {
            QStringList parts;
            const int last = SplitAtSlash(st_.JwFileName, parts, 80);
            // The digit counts back from the index SplitAtSlash returns, clamped at 0: "$F1" with
            // last = 3 takes parts[2], while "$F9" takes parts[0].
            out = parts[std::max(0, last - (key_[1].unicode() - u'0'))];
        } else if (keyIs(u"f") && prefix_ == u'%') {
            // This "%f" test must come before the general now test below, because "%" is also a
            // now prefix and there it keeps the extension.
            out = FileNameOnly(st_.JwFileName);
        } else if (keyIs(u"f") && now) {
            out = nameWithoutExtension();
        } else if (prefix_ == u'&' && key_.startsWith(u"fs") && key_.size() > 2) {
            const int k = StrToIntZero(key_.mid(2).toString());
            // Only 1 to 99999 is a variable: 1 to 9 picks one word of the name, and 10 and above
            // give the whole name.
            if (k < 1 || k > 99999) return false;
            out = k <= 9 ? NthWord(nameWithoutExtension(), k) : nameWithoutExtension();
        } else if (prefix_ == u'%' && key_.size() == 2 && key_[0] == u'f' &&
                   ((key_[1] >= u'1' && key_[1] <= u'9') || (key_[1] >= u'a' && key_[1] <= u'f'))) {
            // The second character is a hexadecimal digit: "%fc" gives k = 12, the first 12
            // characters of the name.
            const int k =
                key_[1] <= u'9' ? key_[1].unicode() - u'0' : key_[1].unicode() - u'a' + 10;
            out = leftChars(nameWithoutExtension(), k);
        } else {
            return false;
        }
        return true;
    }

    // Dates and times, from now ("$", "&", "%") or from the file's date ("_", "=").
    bool dateVariable(QString& out) const {
        const bool now = isNowPrefix(prefix_);
        const bool zero = prefix_ == u'=';
        static const char16_t* const kKeys[] = {u"j",  u"y", u"m", u"d", u"w", u"W", u"ma",
                                                u"wa", u"n", u"N", u"h", u"H", u"M", u"S"};
        // "_F", "=F", "_f" and "=f" build a whole date, with zero-padded month and day for "=" and
        // blank-padded ones for "_"; "F" also appends the time.
        const bool composed = (keyIs(u"F") || keyIs(u"f")) && !now;
        // Unknown keys are rejected before the date is read, so the other groups still get their
        // turn.
        if (!composed && std::none_of(std::begin(kKeys), std::end(kKeys),
                                      [&](const char16_t* k) { return keyIs(k); }))
            return false;
        const QDateTime dt = date();
        out.clear();
        // The key is recognised, so true is returned with an empty value, which replaces the text
        // with nothing.
        if (!dt.isValid()) return true; // no file open
        const QDate d = dt.date();
        const QTime t = dt.time();
        if (composed) {
            const QString md = zero ? zero2(d.month()) + u'/' + zero2(d.day())
                                    : blank2(d.month()) + u'/' + blank2(d.day());
            out = year4(d.year()) + u'/' + md;
            if (keyIs(u"F"))
                out += u' ' + zero2(t.hour()) + u':' + zero2(t.minute()) + u':' + zero2(t.second());
        } else if (keyIs(u"j")) {
            out = year4(d.year()) + u'/' + blank2(d.month()) + u'/' + blank2(d.day());
        } else if (keyIs(u"y")) {
            // Two digits of the year: 2005 gives 5, shown as "05" for "%" and "=", " 5" for "&"
            // and "_", and "5" for "$".
            out = padded(prefix_, d.year() % 100);
        } else if (keyIs(u"m")) {
            out = padded(prefix_, d.month());
        } else if (keyIs(u"d")) {
            out = padded(prefix_, d.day());
        } else if (keyIs(u"w") || keyIs(u"W")) {
            out = weekdayName(d);
        } else if (keyIs(u"ma")) {
            out = QString::fromUtf16(kMonthAbbrev[d.month() - 1]);
        } else if (keyIs(u"wa")) {
            out = weekdayAbbrev(d);
        } else if (keyIs(u"n")) {
            out = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (keyIs(u"N")) {
            out = t.hour() < 12 ? QStringLiteral("前") : QStringLiteral("後");
        } else if (keyIs(u"h")) {
            // Twelve-hour clock: hour 12 gives 0 and hour 13 gives 1.
            out = padded(prefix_, t.hour() % 12);
        } else if (keyIs(u"H")) {
            out = padded(prefix_, t.hour());
        } else if (keyIs(u"M")) {
            out = padded(prefix_, t.minute());
        } else {
            // Only "S" is left here, since the key list above was already checked.
            out = padded(prefix_, t.second());
        }
        return true;
    }

    // Japanese eras: "J", "Y", "E", "G" and the "GＧ…" forms.
    bool eraVariable(QString& out) const {
        // Mixes of half-width and full-width letters in these keys all give the era year alone,
        // like "E" and "G".
        static const char16_t* const kYearOnly[] = {
            u"GＧE",  u"GGＥ",   u"GGE",   u"GＧＥE", u"GＧEＥ",
            u"GＧEE", u"GGＥＥ", u"GGＥE", u"GGEＥ",  u"GGEE",
        };
        enum { Date, Year, Year2, Era, EraYear, EraYearNen } form;
        if (keyIs(u"J"))
            form = Date;
        else if (keyIs(u"Y"))
            form = Year;
        else if (keyIs(u"E") || keyIs(u"G"))
            form = Year2;
        else if (keyIs(u"GＧ"))
            form = Era;
        else if (keyIs(u"GＧＥ"))
            form = EraYear;
        else if (keyIs(u"GＧＥＥ"))
            form = EraYearNen;
        else if (std::any_of(std::begin(kYearOnly), std::end(kYearOnly),
                             [&](const char16_t* k) { return keyIs(k); }))
            form = Year2;
        else
            return false;

        const QDateTime dt = date();
        out.clear();
        if (!dt.isValid()) return true;
        QString year, era, eraYear, era2, eraYear2;
        // Fills the five strings from dt; "Y" uses eraYear, and every other form uses era2 and
        // eraYear2.
        EraDate(dt, year, era, eraYear, era2, eraYear2);
        const QDate d = dt.date();
        switch (form) {
        case Date:
            // For example, era2 followed by "元年" for a first year, then blank-padded month and day
            // with their units.
            out = era2 + (eraYear2 == u"1" ? QStringLiteral("元") : eraYear2) +
                  QStringLiteral("年") + blank2(d.month()) + QStringLiteral("月") +
                  blank2(d.day()) + QStringLiteral("日");
            break;
        case Year:
            out =
                prefix_ == u'$' && eraYear.size() == 1 ? eraYear + u' ' : padded(prefix_, eraYear);
            break;
        case Year2:
            out = eraYearText(prefix_, eraYear2);
            break;
        case Era:
            out = era2;
            break;
        case EraYear:
            out = era2 + eraYearText(prefix_, eraYear2);
            break;
        case EraYearNen:
            out = era2 + eraYearText(prefix_, eraYear2) + QStringLiteral("年");
            break;
        }
        return true;
    }

    bool otherVariable(QString& out) const {
        const double layerScale = layScale_;
        // The scale on paper is the layer-group scale divided by the print scale: a layer scale of
        // 100 and a JwPrtScale of 2 make "%SP" "1/50".
        const double paperScale = layScale_ / st_.JwPrtScale;
        // "T" works with every prefix value() accepts; all keys after it need "%".
        if (keyIs(u"T"))
            out = st_.JwDrawTime;
        else if (prefix_ != u'%')
            return false;
        else if (keyIs(u"mm"))
            out = st_.JwMemo1 + QStringLiteral("･･") + st_.JwMemo2;
        else if (keyIs(u"m1"))
            out = st_.JwMemo1;
        else if (keyIs(u"m2"))
            out = st_.JwMemo2;
        else if (keyIs(u"SS"))
            out = scaleText(layerScale, true);
        else if (keyIs(u"SP"))
            out = scaleText(paperScale, true);
        else if (keyIs(u"ss"))
            out = scaleText(layerScale, false);
        else if (keyIs(u"sp"))
            out = scaleText(paperScale, false);
        else
            return false;
        return true;
    }

    // Held by reference: a Variables must not outlive the JwState it was built from.
    const JwState& st_;
    double layScale_;
    QChar prefix_;
    QStringView key_;
};

// --- Control codes -------------------------------------------------------------------------

class CodeWalker {
public:
    // ftyp_ is the entity's style, cur_ the style of the run being built, and pend_ the style that
    // the next flush gives to the run after it.
    CodeWalker(QStringView s, int Ftyp, double h, double w, double sp)
        : s_(s), ftyp_(Ftyp), cur_(Ftyp), pend_(Ftyp), h_(h), w_(w), sp_(sp) {}

    // Codes start on; "^*" turns them off, and then only "^^" turns them back on, while any other
    // "^" is plain text.
    std::vector<CodePiece> walk() {
        qsizetype i = 0;
        const qsizetype n = s_.size();
        while (i < n) {
            if (s_[i] != u'^') {
                i = plain(i, charLength(s_, i));
                continue;
            }
            if (i + 1 >= n) { // a final "^" is a character
                plain(i, 1);
                break;
            }
            if (!codes_) {
                // Flushing first ends the run of text written while codes were off.
                if (s_[i + 1] == u'^') {
                    flush();
                    codes_ = true;
                    i += 2;
                } else {
                    i = plain(i, 1);
                }
                continue;
            }
            i = code(i);
        }
        flush();
        return std::move(out_);
    }

private:
    // Appends the units [i, i + len) to the pending run; its last character sets u.
    qsizetype plain(qsizetype i, qsizetype len) {
        // u_ keeps the width units of the last character added, which modeChar uses to reach back
        // to the middle of that character's cell.
        run_ += s_.mid(i, len);
        u_ = widthUnits(lastChar(s_.mid(i, len)));
        return i + len;
    }

    void flush() {
        if (!run_.isEmpty()) {
            addRun(run_, pen_, 0, h_, w_, sp_);
            // The byte length stands for half-width cells: "AB" with w = 4 and sp = 1 moves the
            // pen by 2 × 5 / 2 = 5.
            pen_ += AnsiByteLength(run_) * (w_ + sp_) / 2;
            run_.clear();
        }
        // Set even when the run is empty, so a style code always takes effect from the next
        // character on.
        cur_ = pend_;
    }

    void addRun(const QString& text, double along, double up, double h, double w, double sp) {
        // Each piece keeps the style and font in force when it is added.
        out_.push_back({CodePiece::Kind::Run, text, along, up, h, w, sp, cur_, gothic_, 0});
    }

    void addColor(int color) {
        out_.push_back({CodePiece::Kind::Color, {}, 0, 0, 0, 0, 0, 0, false, color});
    }

    // "^" at i followed by a code character; returns where the walk goes on.
    qsizetype code(qsizetype i) {
        const qsizetype n = s_.size();
        const QChar c = s_[i + 1];
        switch (c.unicode()) {
        case u'!':
            // Styles are ORed into pend_ and build up until "^#" goes back to the entity's ftyp_;
            // because flush follows, the text before the code keeps the old style.
            return style(i, pend_ | kFontBold);
        case u'/':
            return style(i, pend_ | kFontItalic);
        case u'_':
            return style(i, pend_ | kFontUnderline);
        case u'-':
            return style(i, pend_ | kFontStrikeOut);
        case u'#':
            return style(i, ftyp_);
        case u'$':
            // "^$" at the end stays plain, and "^$" with a non-digit keeps both it and that
            // character as text.
            if (i + 2 >= n) return plain(i, 2);
            if (s_[i + 2] >= u'1' && s_[i + 2] <= u'9') {
                flush();
                addColor(s_[i + 2].unicode() - u'0');
                return i + 3;
            }
            return plain(i, 2 + charLength(s_, i + 2));
        case u'%':
            // "^%" resets the style and sends colour 0, which means the entity's own colour.
            pend_ = ftyp_;
            flush();
            addColor(0);
            return i + 2;
        case u'\\': {
            // Only a '"' after "^\" switches to the gothic font; any other character there is
            // consumed without effect, and at the end of the text the code only flushes.
            if (i + 2 >= n) {
                flush();
                return i + 2;
            }
            const bool quote = s_[i + 2] == u'"';
            flush();
            if (quote) gothic_ = true;
            return i + 2 + charLength(s_, i + 2);
        }
        case u'&':
            flush();
            gothic_ = false;
            return i + 2;
        case u'*':
            flush();
            codes_ = false;
            return i + 2;
        default:
            break;
        }
        static constexpr char16_t kModes[] = u"udonbBcw";
        // Letter positions 0 to 7 give modes 1 to 8, so "w" is mode 8; an unknown code character
        // stays in the text together with its "^", so "^^" while codes are on prints both.
        const qsizetype mode = QStringView(kModes).indexOf(c);
        if (mode < 0) return plain(i, 1 + charLength(s_, i + 1));
        // A mode letter with nothing after it, or with another "^", stays plain text.
        if (i + 2 >= n || s_[i + 2] == u'^') return plain(i, 2);
        flush();
        return modeChar(i + 2, int(mode) + 1);
    }

    qsizetype style(qsizetype i, int pending) {
        pend_ = pending;
        flush();
        return i + 2;
    }

    // The character at i drawn at once in mode 1 … 8; returns where the walk goes on.
    qsizetype modeChar(qsizetype i, int mode) {
        qsizetype len = charLength(s_, i);
        const bool half = IsHalfWidthChar(charAt(s_, i));
        const double H = std::abs(h_);
        // For example, a previous full-width character (u_ = 2) with w = 4 and sp = 1 gives 2 × 1
        // / 2 + 2 × 4 / 4 = 3.
        const double back = u_ * sp_ / 2 + u_ * w_ / 4; // to the middle of the previous cell
        double along = pen_, up = 0, h = h_ / 2, w = w_ / 2, sp = sp_;
        if (mode == 8) {
            if (!half) { // only half-width characters pair up
                // A full-width character keeps "^w" as visible text and joins the pending run
                // unchanged.
                run_ += u"^w";
                return plain(i, len);
            }
            int taken = 1;
            if (i + len < s_.size() && IsHalfWidthChar(charAt(s_, i + len))) {
                len += charLength(s_, i + len);
                taken = 2;
            }
            // One or two half-width characters are drawn at half size, raised by |h|/4 with no
            // gaps, and placed back over the previous cell; the pen does not move.
            along -= back + taken * w_ / 8;
            up = H / 4;
            sp = 0;
        } else {
            const ModeForm& f = kModeForms[mode - 1];
            // Only "u", "d" and "c" move the pen on, so "o", "n", "b" and "B" overprint what was
            // drawn before.
            if (f.backHalf >= 0) along -= back + (half ? f.backHalf : f.backFull) * w_;
            // Using |h| keeps the raise the same direction while h, which may be negative, keeps
            // its sign in the height.
            up = f.up * H;
            h = f.height * h_;
            w = (half ? f.widthHalf : f.widthFull) * w_;
            if (f.advances) pen_ += (w_ + sp_) / 2;
        }
        addRun(s_.mid(i, len).toString(), along, up, h, w, sp);
        u_ = widthUnits(lastChar(s_.mid(i, len)));
        return i + len;
    }

    // Modes 1 to 7: how far back (in w, after the distance to the previous cell's middle; -1
    // none), up (in |h|), height (in h), width (in w) and whether the pen moves on by half a cell.
    struct ModeForm {
        double backHalf, backFull, up, height, widthHalf, widthFull;
        bool advances;
    };
    static constexpr ModeForm kModeForms[7] = {
        {-1, -1, 0.5, 0.5, 1, 0.5, true},          // "u" superscript
        {-1, -1, 0, 0.5, 1, 0.5, true},            // "d" subscript
        {0.125, 0.25, 0.25, 0.5, 0.5, 0.5, false}, // "o" small, over the previous character
        {0.25, 0.5, 0, 1, 1, 1, false},            // "n" over the previous character
        {0.125, 0.25, 0, 1, 1, 1, false},          // "b" slightly offset: bold look
        {0.15, 0.3, 0, 1, 1, 1, false},            // "B" further offset
        {-1, -1, 0.25, 0.5, 1, 0.5, true},         // "c" small, centred on the line
    };

    QStringView s_;
    int ftyp_, cur_, pend_;
    double h_, w_, sp_;
    double pen_ = 0;
    QString run_;
    int u_ = 0;
    bool codes_ = true;
    bool gothic_ = false;
    std::vector<CodePiece> out_;
};

} // namespace

void ApplySpacingMarks(QString& s, double& w, double& sp) {
    // A single pass tracks the trailing pattern: D for a final "･", k for the length of a final
    // run of "・", and m for a digit after "^"; any other character resets all three.
    double G = 0; // gaps after every character but the last
    bool D = false, digit = false;
    int k = 0, m = 0;
    for (qsizetype i = 0; i < s.size();) {
        const char32_t c = charAt(s, i);
        i += charLength(s, i);
        const bool last = i >= s.size();
        if (!last) G += IsHalfWidthChar(c) ? sp / 2 : sp;
        // A "･" that is not the last character falls through to the reset branch.
        if (c == kMiddleDotHalf && last) {
            D = true;
            digit = false;
        } else if (c == kMiddleDotFull) {
            ++k;
            digit = false;
        } else if (c == u'^') {
            m = 0;
            digit = true;
        } else if (digit && c >= u'1' && c <= u'9') {
            m = int(c - u'0');
            digit = false;
        } else {
            D = false;
            k = m = 0;
            digit = false;
        }
    }
    if (D) {
        dropLastChars(s, 1);
        if (const int U = widthUnits(s); U > 0) {
            // Spreads the dropped half-width cell over the gaps: "AB･" with w = 4 and sp = 2 has G
            // = 2, U = 2 after the drop, so sp = 2 × (2 + 2) / 2 = 4.
            sp = 2 * (G + w / 2) / U;
            G += w / 2;
        }
    }
    if (k > 0) {
        dropLastChars(s, k);
        // Uses G as the step above left it, so a final "･" and a run of "・" both add their widths.
        if (const int U = widthUnits(s); U > 0) sp = 2 * (G + k * w) / U;
    }
    if (m > 0) {
        dropLastChars(s, 2);
        const int b = AnsiByteLength(s);
        // Shrinks only when more than one byte remains beyond m: b = 10 and m = 2 give q = 0.8.
        if (b - m > 1) {
            const double q = double(b - m) / b;
            w *= q;
            sp *= q;
        }
    }
}

int TakeJustificationDigit(QString& s) {
    if (s.size() < 3 || (s[1] != u'J' && s[1] != u'j')) return 0;
    if (!isNowPrefix(s[0]) && !isFilePrefix(s[0])) return 0;
    const QString rest = s.mid(2);
    const int chars = CodePointCount(rest);
    if (chars < 1 || chars > 6) return 0;
    const int t = StrToIntZero(rest);
    // s is cut to the two-character variable even when the number is out of range, so "$J12"
    // becomes "$J" and returns 0.
    s.truncate(2);
    return t >= 1 && t <= 9 ? t : 0;
}

bool TextVariable(const QString& s, const JwState& st, double JwGLayScale, QString& value) {
    // Guarantees the s[0] that Variables reads.
    if (s.size() < 2) return false;
    return Variables(s, st, JwGLayScale).value(value);
}

PreparedText PrepareText(const QString& s, double w, double sp, const JwState& st,
                         double JwGLayScale) {
    PreparedText p{s, w, sp, false};
    // The marks come off before the justification digit, so "$J3･" first drops its mark and then
    // becomes "$J" with t = 3.
    ApplySpacingMarks(p.text, p.w, p.sp);
    const int t = TakeJustificationDigit(p.text);
    QString value;
    if (TextVariable(p.text, st, JwGLayScale, value)) {
        // Widen the gaps evenly so that the text grows by t half-width cells.
        if (const int units = HalfWidthUnits(value); t > 0 && units > 0)
            p.sp = 2 * (TextWidthMixed(0, p.sp, value) + t * (p.w + p.sp) / 2) / units;
        p.text = value;
        return p;
    }
    if (p.text.startsWith(u"%%")) {
        // The exact whole text is looked up and the first match wins; with no match the text is
        // drawn as it is, and "%%" texts never walk control codes.
        for (const TStr2List& pair : st.Substitutions) {
            if (pair.s1 == p.text) {
                p.text = pair.s2;
                break;
            }
        }
        return p;
    }
    // Reached only when neither a variable nor a substitution took the text.
    p.controlCodes = p.text.contains(u'^');
    return p;
}

std::vector<CodePiece> WalkControlCodes(QStringView s, int Ftyp, double h, double w, double sp) {
    // A fresh walker per call, so no state such as the pen, style or gothic font carries over
    // between texts.
    return CodeWalker(s, Ftyp, h, w, sp).walk();
}

} // namespace qelt
