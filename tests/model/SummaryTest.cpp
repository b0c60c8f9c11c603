// The plain-text summary: labels exactly as Jw_cad users know them, counts and totals.

#include "model/Summary.h"

#include "formats/JwcData.h"
#include "formats/JwkData.h"
#include "formats/JwsData.h"
#include "formats/JwwData.h"

#include "support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace qelt {
namespace {

// Fixture that sets the default locale to C before each test, so any locale-dependent number
// formatting in the summaries does not follow the machine's locale.
class Summary : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

// The lines from `first` on, as many as `expected` has.
void ExpectLinesFrom(const QStringList& lines, const QString& first, const QStringList& expected) {
    // indexOf gives -1 when the line is absent; a failing ASSERT here returns only from this
    // helper, and mid() clips a short tail so the comparison fails instead of overrunning.
    const qsizetype at = lines.indexOf(first);
    ASSERT_GE(at, 0) << first.toStdString();
    EXPECT_EQ(lines.mid(at, expected.size()), expected);
}

TEST_F(Summary, FileLinesAndPaperNames) {
    // Size, date and time arrive as already formatted strings and come back unchanged behind their
    // labels, followed by a "-" separator line.
    EXPECT_EQ(FileSummaryLines("/d/a.jww", "1234", "2024/01/02", "03:04:05"),
              QStringList({"ファイル名：/d/a.jww", "ファイルサイズ：1234",
                           "ファイル日付：2024/01/02", "ファイル時間：03:04:05", "-"}));
    const struct {
        int code;
        const char* name;
    } cases[] = {{0, "A0"}, {4, "A4"}, {5, " - "}, {8, "2A"}, {14, "100m"}, {-1, " - "}};
    for (const auto& c : cases)
        EXPECT_EQ(PaperSizeName(c.code), QString::fromUtf8(c.name));
}

TEST_F(Summary, DrawingWithoutBlocksHasAdjacentRulesAndTopLevelTotals) {
    TJwwData d;
    d.Enthd.jwVer = 700;
    d.Enthd.strMemo = QStringLiteral("一行目\r\n二行目");
    d.Enthd.nZumen = 3;
    d.Enthd.n1 = 7;
    // Each of the 16 groups prints its scale as 1/adScale with five decimals: 1 gives 1.00000, and
    // group 10, labelled [A], gives 1/100 = 0.01000.
    d.EntLgrp = QList<TEntJwwLayerGroup>(16);
    for (TEntJwwLayerGroup& g : d.EntLgrp)
        g.adScale = 1;
    d.EntLgrp[10].adScale = 100;
    d.EntLineN = 3;
    d.EntMojiN = 4;
    // The 420 × 297 extent is named A3 and printed as the range "0，0 ～ 420，297"; the CRLF memo
    // becomes two lines, the second without a label.
    const QStringList lines = Memo1jww(d, 420, 297);
    const QStringList head = {"タイプ　　　　：Jw_cad図面データ",
                              "バージョン　　：700",
                              "図面メモ　　　：一行目",
                              "二行目",
                              "用紙サイズ　　：A3",
                              "用紙範囲　　　：0，0 ～ 420，297",
                              "レイヤグループ[0] 縮尺：1.00000"};
    EXPECT_EQ(lines.mid(0, head.size()), head);
    EXPECT_TRUE(lines.contains("レイヤグループ[A] 縮尺：0.01000"));
    // With no blocks, the drawing's lines and the grand total agree: 3 lines + 4 texts = 7,
    // matching n1.
    ExpectLinesFrom(lines, "要素数　　　　：7",
                    {"要素数　　　　：7", "ブロック定義数：0", "直線要素の数：3", "円弧要素の数：0",
                     "点　要素の数：0", "文字要素の数：4", "寸法要素の数：0", "ソリッドの数：0",
                     "ブロックの数：0", "--------------", "--------------", "----- 総合計 -----",
                     "直線要素の数：3", "円弧要素の数：0", "点　要素の数：0", "文字要素の数：4",
                     "寸法要素の数：0", "ソリッドの数：0", "　　　　合計：7"});
    EXPECT_EQ(lines.last(), "　　　　合計：7");
}

TEST_F(Summary, BlockInsertedThreeTimesIsListedOnceAndTotalledThrice) {
    TJwsData s;
    s.Enthd.jwVer = 600;
    s.Enthd.n1 = 3;
    s.Enthd.n2 = 1;
    // Every group is built with 50 as its scale, which prints as 1/50 = 0.02000.
    s.EntLgrp = QList<TEntJwwLayerGroup>(16, TEntJwwLayerGroup{2, 0, 50, 0, {}});
    TEntJwwBlockDef def;
    def.strName = "desk";
    def.nNumber = 9;
    def.N = 3;
    def.mLineN = 2;
    def.mEnkoN = 1;
    s.EntBlockDef = {def};
    s.EntBlockDefN = 1;
    s.EntBlockN = 3;
    TEntJwwBlockTree node;
    node.defno = 0;
    TEntJwwBlockTree orphan; // an insertion whose definition is missing adds nothing
    orphan.defno = -1;
    s.EntBlockTree = {node, node, node, orphan};
    s.EntBlockTreeN = 4;
    s.EntLineN = 1;
    // The figure range drops trailing zeros: 12.5 and 8.
    const QStringList lines = Memo1jws(s, 12.5, 8);
    EXPECT_EQ(lines.mid(0, 4),
              QStringList({"タイプ　　　　：Jw_cad図形データ", "バージョン　　：600",
                           "図形範囲　　　：0，0 ～ 12.5，8", "レイヤグループ[0] 縮尺：0.02000"}));
    EXPECT_EQ(lines.count("ブロック名：desk"), 1);
    ExpectLinesFrom(lines, "ブロック名：desk",
                    {"ブロック名：desk", "ブロック通し番号：9", "ブロック内要素数：3",
                     "直線要素の数：2", "円弧要素の数：1", "点　要素の数：0", "文字要素の数：0",
                     "寸法要素の数：0", "ソリッドの数：0", "ブロックの数：0", "-", "--------------",
                     "----- 総合計 -----", "直線要素の数：7", "円弧要素の数：3"});
    EXPECT_EQ(lines.last(), "　　　　合計：10");
}

TEST_F(Summary, DosDrawingAndFigure) {
    TJwcData c;
    c.Enthd.comment1 = "\"plan\"";
    c.Enthd.comment2 = "2F";
    c.Enthd.psize = 2;
    c.Enthd.lineCount = 5;
    c.Enthd.vtenCount = 2;
    c.EntLgrp = QList<TEntJwcLayerGroup>(16);
    for (TEntJwcLayerGroup& g : c.EntLgrp)
        g.scale = 200;
    // Scale 200 prints as 1/200 = 0.00500, and psize 2 with 594 × 420 is named A2; from index 21
    // on, the counts include the 2 virtual points.
    const QStringList jwc = Memo1jwc(c, 594, 420);
    EXPECT_EQ(jwc.mid(0, 6),
              QStringList({"タイプ　　　：JW_CAD(DOS版)図面データ", "図面メモ　　：\"plan\"",
                           "　　　　　　：2F", "用紙サイズ　：A2", "用紙範囲　　：0，0 ～ 594，420",
                           "レイヤグループ[0] 縮尺：0.00500"}));
    EXPECT_EQ(jwc.mid(21), QStringList({"直線要素の数：5", "円弧要素の数：0", "文字要素の数：0",
                                        "　点要素の数：0", "　仮想点の数：2"}));

    TJwkData k;
    k.Enthd.comment1 = "TEL";
    k.Enthd.scale = 100;
    k.Enthd.arcCount = 4;
    // The figure has a single scale, 100 → 0.01000, and the empty second comment still gets its
    // own continuation line.
    EXPECT_EQ(
        Memo1jwk(k, 30, 20.25),
        QStringList({"タイプ　　　：JW_CAD(DOS版)図形データ", "図形メモ　　：TEL", "　　　　　　：",
                     "図形範囲　　：0，0 ～ 30，20.25", "縮尺値　　　：0.01000", "直線要素の数：0",
                     "円弧要素の数：4", "文字要素の数：0", "　点要素の数：0"}));
}

} // namespace
} // namespace qelt
