#include "render/TextVars.h"
#include "render/JwState.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRandomGenerator>
#include <cmath>

namespace qelt {
namespace {

// --- Trailing spacing marks ----------------------------------------------------------------

struct MarksCase {
    const char16_t* in;
    const char16_t* text;
    double w, sp; // after the marks, from w = 4 and sp = 1
};

TEST(TextSpacingMarks, DropTheMarksAndRespaceOrShrink) {
    const MarksCase cases[] = {
        {u"ABC･", u"ABC", 4, 7.0 / 3},            // G 1.5, U 3: sp = 2·(1.5 + 2)/3
        {u"漢字･", u"漢字", 4, 2},                // G 2, U 4: sp = 2·(2 + 2)/4
        {u"𠮷･", u"𠮷", 4, 3},                    // a surrogate pair is one full-width character
        {u"AB・・", u"AB", 4, 10},                // G 2, k 2, U 2: sp = 2·(2 + 8)/2
        {u"・", u"", 4, 1},                       // nothing left to widen
        {u"A･B", u"A･B", 4, 1},                   // "･" only counts as the last character
        {u"ABCDEFGH^3", u"ABCDEFGH", 2.5, 0.625}, // b 8, m 3: factor 5/8
        {u"ABCDE^3", u"ABCDE", 1.6, 0.4},         // b 5, m 3: factor 2/5
        {u"AB^3", u"AB", 4, 1},                   // b − m not above 1: dropped, not shrunk
        {u"ABC^0", u"ABC^0", 4, 1},               // 0 is no shrink digit
        {u"AB3", u"AB3", 4, 1},                   // a digit without "^"
        {u"A^^3", u"A^", 4, 1},                   // the second "^" switches the digit on again
        {u"漢^3", u"漢", 4, 1},                   // b 2: not shrunk
    };
    for (const MarksCase& c : cases) {
        QString s = QString::fromUtf16(c.in);
        double w = 4, sp = 1;
        ApplySpacingMarks(s, w, sp);
        EXPECT_EQ(s, QString::fromUtf16(c.text)) << QString::fromUtf16(c.in).toStdString();
        EXPECT_DOUBLE_EQ(w, c.w) << QString::fromUtf16(c.in).toStdString();
        EXPECT_DOUBLE_EQ(sp, c.sp) << QString::fromUtf16(c.in).toStdString();
    }
}

// --- Justification digit -------------------------------------------------------------------

TEST(TextJustificationDigit, TakesOneToSixCharactersAfterADateVariable) {
    const struct {
        const char16_t* in;
        const char16_t* text;
        int t;
    } cases[] = {
        {u"$J3", u"$J", 3},              // today in era form, three cells wider
        {u"_j9", u"_j", 9},              // the file date, the largest digit
        {u"=J1", u"=J", 1},              // the file date in era form
        {u"$J0", u"$J", 0},              // zero: the variable without widening
        {u"%j12", u"%j", 0},             // more than one digit: no widening either
        {u"&Jabc", u"&J", 0},            // not a number
        {u"$j1234567", u"$j1234567", 0}, // seven characters: left alone
        {u"$J", u"$J", 0},               // nothing after it
        {u"#J3", u"#J3", 0},             // no variable prefix
        {u"$K3", u"$K3", 0},             // no date variable
    };
    for (const auto& c : cases) {
        QString s = QString::fromUtf16(c.in);
        EXPECT_EQ(TakeJustificationDigit(s), c.t) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(s, QString::fromUtf16(c.text)) << QString::fromUtf16(c.in).toStdString();
    }
}

// --- Text variables ------------------------------------------------------------------------

struct VarCase {
    const char16_t* in;
    const char16_t* out; // nullptr: not a variable
};

class TextVariables : public ::testing::Test {
protected:
    TextVariables() {
        QLocale::setDefault(QLocale::c());
        SetNow(QDateTime(QDate(2005, 3, 7), QTime(9, 5, 3)));            // a Monday morning
        st.JwFileDate = QDateTime(QDate(2019, 5, 1), QTime(14, 30, 45)); // Reiwa 1, Wednesday
        st.JwFileName = QStringLiteral("C:\\work\\plans\\a.jww");
        st.JwDrawTime = QStringLiteral("12:34");
        st.JwMemo1 = QStringLiteral("first");
        st.JwMemo2 = QStringLiteral("second");
    }
    ~TextVariables() override { QLocale::setDefault(QLocale::c()); }

    void SetNow(const QDateTime& t) {
        st.Now = [t] { return t; };
    }

    void Check(std::initializer_list<VarCase> cases) {
        for (const VarCase& c : cases) {
            QString value;
            const bool is = TextVariable(QString::fromUtf16(c.in), st, layScale, value);
            const std::string name = QString::fromUtf16(c.in).toStdString();
            ASSERT_EQ(is, c.out != nullptr) << name;
            if (c.out) {
                EXPECT_EQ(value, QString::fromUtf16(c.out)) << name;
            }
        }
    }

    JwState st;
    double layScale = 1; // of the text's layer group
};

TEST_F(TextVariables, FileNameAndPathParts) {
    Check({
        {u"$F", u"C:\\work\\plans\\a.jww"}, // the full path
        {u"%F", u"C:\\work\\plans\\a.jww"},
        {u"%F1", u"plans"}, // the folder holding the file
        {u"$F2", u"work"},
        {u"&F3", u"C:"},
        {u"%F9", u"C:"},   // beyond the first part: the first part
        {u"%f", u"a.jww"}, // name with extension
        {u"$f", u"a"},     // without
        {u"&f", u"a"},
        {u"$F0", nullptr}, // parts are counted from 1
        {u"_F1", nullptr}, // parts only for today's prefixes
    });
    st.JwFileName = QStringLiteral("D:/site/north wing plan.jww");
    Check({
        {u"%F1", u"site"},   // forward slashes split as well
        {u"&fs1", u"north"}, // blank-separated words of the name
        {u"&fs2", u"wing"},
        {u"&fs3", u"plan"},
        {u"&fs9", u"plan"},             // past the last blank: the last word
        {u"&fs12", u"north wing plan"}, // 10 … 99999: the whole name
        {u"&fs99999", u"north wing plan"},
        {u"&fs0", nullptr},
        {u"&fs100000", nullptr},
        {u"&fsx", nullptr},
        {u"&fs", nullptr},
        {u"$fs1", nullptr}, // words only with "&"
        {u"%f3", u"nor"},   // the first k characters, k a hexadecimal digit
        {u"%fa", u"north wing"},
        {u"%ff", u"north wing plan"},
        {u"%f0", nullptr},
        {u"%fg", nullptr},
        {u"$f3", nullptr}, // only with "%"
    });
}

TEST_F(TextVariables, TodayAndFileDateInWesternForm) {
    Check({
        {u"$j", u"2005/ 3/ 7"}, // month and day padded with a blank
        {u"%j", u"2005/ 3/ 7"},
        {u"_j", u"2019/ 5/ 1"},
        {u"=j", u"2019/ 5/ 1"},
        {u"_f", u"2019/ 5/ 1"},
        {u"=f", u"2019/05/01"},
        {u"_F", u"2019/ 5/ 1 14:30:45"},
        {u"=F", u"2019/05/01 14:30:45"},
        {u"$y", u"5"}, // 2005: no padding with "$"
        {u"&y", u" 5"},
        {u"%y", u"05"},
        {u"_y", u"19"},
        {u"$m", u"3"},
        {u"&m", u" 3"},
        {u"%m", u"03"},
        {u"=m", u"05"},
        {u"$d", u"7"},
        {u"_d", u" 1"},
        {u"=d", u"01"},
        {u"$ma", u"MAR"},
        {u"_ma", u"MAY"},
        {u"$n", u"AM"},
        {u"_n", u"PM"},
        {u"$N", u"前"},
        {u"=N", u"後"},
        {u"$h", u"9"}, // 12-hour clock
        {u"&h", u" 9"},
        {u"_h", u" 2"},
        {u"=h", u"02"},
        {u"%H", u"09"},
        {u"_H", u"14"},
        {u"$M", u"5"},
        {u"%M", u"05"},
        {u"=M", u"30"},
        {u"$S", u"3"},
        {u"&S", u" 3"},
        {u"_S", u"45"},
    });
}

TEST_F(TextVariables, JapaneseEras) {
    Check({
        {u"$J", u"平成17年 3月 7日"},
        {u"_J", u"令和元年 5月 1日"}, // 1 May 2019: first year of the new era
        {u"=J", u"令和元年 5月 1日"},
        {u"$Y", u"17"},
        {u"_Y", u"31"}, // the first pair keeps counting Heisei years
        {u"$E", u"17"},
        {u"_E", u"元"},
        {u"=G", u"元"},
        {u"$GＧ", u"平成"},
        {u"_GＧ", u"令和"},
        {u"$GＧＥ", u"平成17"},
        {u"_GＧＥ", u"令和元"},
        {u"$GＧＥＥ", u"平成17年"},
        {u"=GＧＥＥ", u"令和元年"},
        {u"_GＧE", u"元"}, // the mixed spellings give the year alone
        {u"%GGEE", u"17"},
        {u"$GGＥＥ", u"17"},
        {u"$GG", nullptr},
    });
    SetNow(QDateTime(QDate(1990, 1, 1), QTime(0, 0))); // Heisei 2: a one-digit era year
    Check({
        {u"$Y", u"2 "}, // "$" appends a blank
        {u"&Y", u" 2"},
        {u"%Y", u"02"},
        {u"$E", u"2 "},
        {u"&E", u" 2"},
        {u"%G", u"02"},
        {u"$GＧＥ", u"平成2 "},
        {u"$J", u"平成2年 1月 1日"},
        {u"$h", u"0"}, // midnight on the 12-hour clock
        {u"$n", u"AM"},
    });
    SetNow(QDateTime(QDate(2019, 4, 30), QTime(12, 0)));
    Check({
        {u"$J", u"平成31年 4月30日"}, // the last day of Heisei
        {u"$h", u"0"},                // noon on the 12-hour clock
        {u"$n", u"PM"},
    });
    SetNow(QDateTime(QDate(1868, 10, 22), QTime(0, 0)));
    Check({
        {u"$E", u""}, // before Meiji there is no era
        {u"$J", u"年10月22日"},
    });
}

TEST_F(TextVariables, WeekdaysFollowTheLocale) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    Check({
        {u"$w", u"月"},
        {u"%W", u"月"},
        {u"_w", u"水"},
        {u"=W", u"水"},
        {u"$wa", u"MON"}, // Japanese names map to English abbreviations
        {u"=wa", u"WED"},
    });
    QLocale::setDefault(QLocale::c());
    Check({
        {u"$w", u"Mon"}, {u"$wa", u"Mon"}, // other names are kept
    });
}

TEST_F(TextVariables, DrawingFactsAndScales) {
    layScale = 50;
    st.JwPrtScale = 2;
    Check({
        {u"$T", u"12:34"},
        {u"=T", u"12:34"},
        {u"%mm", u"first･･second"},
        {u"%m1", u"first"},
        {u"%m2", u"second"},
        {u"$mm", nullptr}, // memo only with "%"
        {u"%SS", u"1/50"},
        {u"%ss", u"50"},
        {u"%SP", u"1/25"}, // layer scale over print scale
        {u"%sp", u"25"},
        {u"$SS", nullptr},
    });
    const struct {
        double layer, print;
        const char16_t* SS;
        const char16_t* ss;
    } scales[] = {
        {0.5, 1, u"2/1", u"2"},     // enlargements as r/1
        {1.0 / 3, 1, u"3/1", u"3"}, // rounded to one decimal
        {0.4, 1, u"2.5/1", u"2.5"}, // 10/0.4 + 0.5 cut to 25, then /10
        {1, 4, u"1/1", u"1"},       // %SS ignores the print scale
        {0, 1, u"INF/1", u"INF"},   // a zero scale does not trap
    };
    for (const auto& c : scales) {
        layScale = c.layer;
        st.JwPrtScale = c.print;
        Check({{u"%SS", c.SS}, {u"%ss", c.ss}});
    }
    layScale = 1;
    st.JwPrtScale = 4;
    Check({{u"%SP", u"4/1"}, {u"%sp", u"4"}});
}

TEST_F(TextVariables, NoFileGivesEmptyDates) {
    st.JwFileDate = QDateTime();
    st.JwFileName.clear();
    Check({{u"_f", u""}, {u"_J", u""}, {u"=d", u""}, {u"%F1", u""}, {u"$f", u""}});
}

TEST_F(TextVariables, OrdinaryTextsAreNoVariables) {
    Check({{u"", nullptr},
           {u"$", nullptr},
           {u"%", nullptr},
           {u"F", nullptr},
           {u"$Q", nullptr},
           {u"%%F", nullptr},
           {u"$F ", nullptr},
           {u"#j", nullptr}});
}

// --- The whole preparation -----------------------------------------------------------------

TEST_F(TextVariables, PreparationOrderAndOutcome) {
    st.Substitutions = {{QStringLiteral("%%other"), QStringLiteral("x")},
                        {QStringLiteral("%%key"), QStringLiteral("value^u")},
                        {QStringLiteral("%%key"), QStringLiteral("second")}};
    const struct {
        const char16_t* in;
        const char16_t* text;
        double sp;
        bool codes;
    } cases[] = {
        // "2005/ 3/ 7": 9 half-width gaps of 0.5 plus 2 cells of 2.5, over 9 units
        {u"%j2", u"2005/ 3/ 7", 19.0 / 9, false},
        {u"$J", u"平成17年 3月 7日", 1, false}, // no digit: spacing kept
        {u"ABC･", u"ABC", 7.0 / 3, false},      // marks before anything else
        {u"%%key", u"value^u", 1, false},       // the first pair wins; codes are not read
        {u"%%none^u", u"%%none^u", 1, false},   // no pair: drawn as it stands
        {u"a^u2", u"a^u2", 1, true},
        {u"ab", u"ab", 1, false},
        {u"%F^u", u"%F^u", 1, true},        // not a whole variable
        {u"%j^u", u"2005/ 3/ 7", 1, false}, // any 1 to 6 characters after "%j" go
    };
    for (const auto& c : cases) {
        const PreparedText p = PrepareText(QString::fromUtf16(c.in), 4, 1, st, 1);
        const std::string name = QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(p.text, QString::fromUtf16(c.text)) << name;
        EXPECT_DOUBLE_EQ(p.w, 4) << name;
        EXPECT_DOUBLE_EQ(p.sp, c.sp) << name;
        EXPECT_EQ(p.controlCodes, c.codes) << name;
    }
}

TEST_F(TextVariables, JustifyingAnEmptyValueDoesNotDivideByZero) {
    st.JwFileDate = QDateTime();
    const PreparedText p = PrepareText(QStringLiteral("_j5"), 4, 1, st, 1);
    EXPECT_EQ(p.text, QString());
    EXPECT_DOUBLE_EQ(p.sp, 1);
}

TEST_F(TextVariables, AVariableValueIsNeverReadForCodes) {
    st.JwFileName = QStringLiteral("C:\\a^u.jww");
    const PreparedText p = PrepareText(QStringLiteral("%f"), 4, 1, st, 1);
    EXPECT_EQ(p.text, QStringLiteral("a^u.jww"));
    EXPECT_FALSE(p.controlCodes);
}

// --- Control codes -------------------------------------------------------------------------

// "text@along,up hH wW spS", then " sN" for a style and " G" for the Gothic font; colour
// changes as "colourN".
QStringList Describe(const std::vector<CodePiece>& pieces) {
    QStringList out;
    for (const CodePiece& p : pieces) {
        if (p.kind == CodePiece::Kind::Color) {
            out << QStringLiteral("colour%1").arg(p.color);
            continue;
        }
        QString s = QStringLiteral("%1@%2,%3 h%4 w%5 sp%6")
                        .arg(p.text)
                        .arg(p.along)
                        .arg(p.up)
                        .arg(p.h)
                        .arg(p.w)
                        .arg(p.sp);
        if (p.style) s += QStringLiteral(" s%1").arg(p.style);
        if (p.gothic) s += QStringLiteral(" G");
        out << s;
    }
    return out;
}

QStringList Lines(std::initializer_list<const char16_t*> lines) {
    QStringList out;
    for (const char16_t* l : lines)
        out << QString::fromUtf16(l);
    return out;
}

struct WalkCase {
    const char16_t* in;
    std::initializer_list<const char16_t*> pieces;
};

// With h = 4, w = 4, sp = 1 a half-width cell advances 2.5 and a full-width one 5; the middle
// of the previous cell lies 1.5 (half-width) or 3 (full-width) behind the pen.
TEST(TextControlCodes, PiecesAndPositions) {
    const WalkCase cases[] = {
        // modes
        {u"x^u2y", {u"x@0,0 h4 w4 sp1", u"2@2.5,2 h2 w4 sp1", u"y@5,0 h4 w4 sp1"}}, // raised
        {u"x^d2y", {u"x@0,0 h4 w4 sp1", u"2@2.5,0 h2 w4 sp1", u"y@5,0 h4 w4 sp1"}}, // lowered
        {u"A^cB", {u"A@0,0 h4 w4 sp1", u"B@2.5,1 h2 w4 sp1"}},   // small, centred
        {u"A^d漢", {u"A@0,0 h4 w4 sp1", u"漢@2.5,0 h2 w2 sp1"}}, // full-width: w/2
        {u"A^oB", {u"A@0,0 h4 w4 sp1", u"B@0.5,1 h2 w2 sp1"}},   // small over A
        {u"AB^oC", {u"AB@0,0 h4 w4 sp1", u"C@3,1 h2 w2 sp1"}},   // over the last one
        {u"漢^o字", {u"漢@0,0 h4 w4 sp1", u"字@1,1 h2 w2 sp1"}}, // full-width over
        {u"A^nB", {u"A@0,0 h4 w4 sp1", u"B@0,0 h4 w4 sp1"}},     // exactly over
        {u"A^bB", {u"A@0,0 h4 w4 sp1", u"B@0.5,0 h4 w4 sp1"}},
        {u"A^BB", {u"A@0,0 h4 w4 sp1", u"B@0.4,0 h4 w4 sp1"}},
        {u"漢^B字", {u"漢@0,0 h4 w4 sp1", u"字@0.8,0 h4 w4 sp1"}},
        {u"A^w12", {u"A@0,0 h4 w4 sp1", u"12@0,1 h2 w2 sp0"}}, // two small over A
        {u"A^w1漢", {u"A@0,0 h4 w4 sp1", u"1@0.5,1 h2 w2 sp0", u"漢@2.5,0 h4 w4 sp1"}},
        {u"A^w漢", {u"A@0,0 h4 w4 sp1", u"^w漢@2.5,0 h4 w4 sp1"}}, // no pair: plain
        {u"A^u𠮷", {u"A@0,0 h4 w4 sp1", u"𠮷@2.5,2 h2 w2 sp1"}},   // a pair is one
        {u"^u2", {u"2@0,2 h2 w4 sp1"}},
        // styles
        {u"a^!b^#c", {u"a@0,0 h4 w4 sp1", u"b@2.5,0 h4 w4 sp1 s1", u"c@5,0 h4 w4 sp1"}},
        {u"^!^/a^-b", {u"a@0,0 h4 w4 sp1 s3", u"b@2.5,0 h4 w4 sp1 s11"}},
        // colours
        {u"^$3ab^%c", {u"colour3", u"ab@0,0 h4 w4 sp1", u"colour0", u"c@5,0 h4 w4 sp1"}},
        {u"^$xab", {u"^$xab@0,0 h4 w4 sp1"}}, // no digit: plain
        {u"ab^$", {u"ab^$@0,0 h4 w4 sp1"}},
        // fonts
        {u"a^\\\"b^&c", {u"a@0,0 h4 w4 sp1", u"b@2.5,0 h4 w4 sp1 G", u"c@5,0 h4 w4 sp1"}},
        {u"a^\\xb", {u"a@0,0 h4 w4 sp1", u"b@2.5,0 h4 w4 sp1"}}, // the x is swallowed
        {u"a^\\", {u"a@0,0 h4 w4 sp1"}},
        // codes off and on
        {u"a^*b^uc^^d^ue",
         {u"a@0,0 h4 w4 sp1", u"b^uc@2.5,0 h4 w4 sp1", u"d@12.5,0 h4 w4 sp1", u"e@15,2 h2 w4 sp1"}},
        // malformed
        {u"a^^b", {u"a^^b@0,0 h4 w4 sp1"}},   // "^^" only means something after "^*"
        {u"a^", {u"a^@0,0 h4 w4 sp1"}},       // a final "^"
        {u"a^zb", {u"a^zb@0,0 h4 w4 sp1"}},   // unknown code
        {u"a^u^b", {u"a^u^b@0,0 h4 w4 sp1"}}, // a mode needs a character that is not "^"
        {u"a^u", {u"a^u@0,0 h4 w4 sp1"}},     // … and one at all
    };
    for (const WalkCase& c : cases) {
        EXPECT_EQ(Describe(WalkControlCodes(QString::fromUtf16(c.in), 0, 4, 4, 1)), Lines(c.pieces))
            << QString::fromUtf16(c.in).toStdString();
    }
}

TEST(TextControlCodes, EntityStyleAndMirroredHeight) {
    EXPECT_EQ(Describe(WalkControlCodes(u"a^/b^#c", 5, 4, 4, 1)),
              Lines({u"a@0,0 h4 w4 sp1 s5", u"b@2.5,0 h4 w4 sp1 s7", u"c@5,0 h4 w4 sp1 s5"}));
    // A mirrored text keeps the sign of its height; "up" is measured with |h|.
    EXPECT_EQ(Describe(WalkControlCodes(u"x^u2", 0, -4, 4, 1)),
              Lines({u"x@0,0 h-4 w4 sp1", u"2@2.5,2 h-2 w4 sp1"}));
}

TEST(TextControlCodes, LongTextsWalkInOnePass) {
    const int n = 30000;
    const std::vector<CodePiece> pieces =
        WalkControlCodes(QStringLiteral("a^ub").repeated(n), 0, 4, 4, 1);
    ASSERT_EQ(pieces.size(), size_t(2 * n));
    EXPECT_DOUBLE_EQ(pieces.back().along, 5.0 * (n - 1) + 2.5);
    EXPECT_TRUE(WalkControlCodes(QStringLiteral("^!").repeated(50000), 0, 4, 4, 1).empty());
}

// Random strings over the code alphabet: every piece has finite geometry and text, and no
// more characters come out than went in.
TEST(TextControlCodes, RandomCodeSoupStaysSound) {
    const QString alphabet =
        QStringLiteral("^^^!/_-#$%\\\"&*udonbBcw19a漢･・") + QString::fromUcs4(U"\U00020BB7");
    QRandomGenerator rng(7);
    JwState st;
    for (int round = 0; round < 2000; ++round) {
        QString s;
        const int len = rng.bounded(12);
        for (int i = 0; i < len; ++i)
            s += alphabet[rng.bounded(int(alphabet.size()))];
        const PreparedText p = PrepareText(s, 4, 1, st, 1);
        ASSERT_TRUE(std::isfinite(p.w) && std::isfinite(p.sp)) << s.toStdString();
        qsizetype chars = 0;
        for (const CodePiece& piece : WalkControlCodes(p.text, 0, 4, p.w, p.sp)) {
            ASSERT_TRUE(std::isfinite(piece.along) && std::isfinite(piece.up)) << s.toStdString();
            if (piece.kind == CodePiece::Kind::Run) {
                ASSERT_FALSE(piece.text.isEmpty()) << s.toStdString();
                chars += piece.text.size();
            }
        }
        EXPECT_LE(chars, p.text.size()) << s.toStdString();
    }
}

} // namespace
} // namespace qelt
