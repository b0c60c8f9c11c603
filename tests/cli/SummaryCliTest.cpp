// qelt-convert --summary: the five file lines as the file list shows them, then the block of
// the file's kind, line for line as the summary tab shows it.

#include "ConvertRunner.h"

#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

// Writes the file with a known modification time; the five file lines it gets.
QStringList WriteDated(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = WriteFile(dir, name, bytes);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)),
                     QFileDevice::FileModificationTime);
    return {"ファイル名：" + QFileInfo(path).absoluteFilePath(),
            "ファイルサイズ：" + QString::number(bytes.size()), "ファイル日付：2024/01/02",
            "ファイル時間：03:04:05", "-"};
}

QStringList GroupScales(const QMap<int, QString>& special) {
    QStringList lines;
    for (int g = 0; g < 16; ++g)
        lines << QStringLiteral("レイヤグループ[%1] 縮尺：%2")
                     .arg(QString::number(g, 16).toUpper(), special.value(g, "1.00000"));
    return lines;
}

QStringList SummaryOf(const QString& path) {
    const Outcome o = Convert({QStringLiteral("--summary"), path});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QStringList lines = o.outText().split('\n');
    EXPECT_EQ(lines.takeLast(), QString()); // every line ends with a line feed
    return lines;
}

// A drawing on A2 with a two-line memo, two scaled groups, six entities of five kinds and a
// definition of two members inserted once.
QByteArray DrawingForSummary() {
    testing::JwwFixture f(700);
    f.header.hd.nZumen = 2;
    f.header.hd.strMemo = QStringLiteral("一行目\r\n二行目");
    f.header.groups[0].adScale = 100;
    f.header.groups[5].adScale = 50;
    testing::AddEntity(f.lists, testing::SampleLine(1));
    testing::AddEntity(f.lists, testing::SampleLine(2));
    testing::AddEntity(f.lists, testing::SampleEnko(1));
    testing::AddEntity(f.lists, testing::SampleMoji(1));
    testing::AddEntity(f.lists, testing::SampleSolid(1));
    testing::AddEntity(f.lists, testing::SampleBlock(1, 7));
    TEntJwwBlockDef def;
    def.nNumber = 7;
    def.strName = QStringLiteral("部品");
    testing::AddMember(def, testing::SampleLine(3));
    testing::AddMember(def, testing::SampleTen(1));
    f.lists.EntBlockDef.append(def);
    f.lists.EntBlockDefN = 1;
    return testing::BuildJww(f);
}

TEST(ConvertSummary, Drawing) {
    QTemporaryDir dir;
    const QStringList file = WriteDated(dir, "plan.jww", DrawingForSummary());
    const QStringList expected =
        file +
        QStringList{"タイプ　　　　：Jw_cad図面データ",
                    "バージョン　　：700",
                    "図面メモ　　　：一行目",
                    "二行目",
                    "用紙サイズ　　：A2",
                    "用紙範囲　　　：0，0 ～ 594，420"} +
        GroupScales({{0, "0.01000"}, {5, "0.02000"}}) +
        QStringList{"要素数　　　　：6",   "ブロック定義数：1",  "直線要素の数：2",
                    "円弧要素の数：1",     "点　要素の数：0",    "文字要素の数：1",
                    "寸法要素の数：0",     "ソリッドの数：1",    "ブロックの数：1",
                    "--------------",      "ブロック名：部品",   "ブロック通し番号：7",
                    "ブロック内要素数：2", "直線要素の数：1",    "円弧要素の数：0",
                    "点　要素の数：1",     "文字要素の数：0",    "寸法要素の数：0",
                    "ソリッドの数：0",     "ブロックの数：0",    "-",
                    "--------------",      "----- 総合計 -----", "直線要素の数：3",
                    "円弧要素の数：1",     "点　要素の数：1",    "文字要素の数：1",
                    "寸法要素の数：0",     "ソリッドの数：1",    "　　　　合計：7"};
    EXPECT_EQ(SummaryOf(dir.filePath("plan.jww")), expected);
}

TEST(ConvertSummary, Figure) {
    QTemporaryDir dir;
    testing::JwsFixture f;
    f.version = 600;
    f.scales[2] = 20;
    TEntJwwLine line{};
    line.end_x = 30;
    line.end_y = 10;
    testing::AddEntity(f.lists, line);
    TEntJwwTen point{};
    point.start_x = 10;
    point.start_y = 20;
    point.dBairitsu = 1;
    testing::AddEntity(f.lists, point);
    const QStringList file = WriteDated(dir, "part.jws", testing::BuildJws(f));
    // A figure's "paper" is its extent: 0 … 30 by 0 … 20.
    const QStringList expected =
        file +
        QStringList{"タイプ　　　　：Jw_cad図形データ", "バージョン　　：600",
                    "図形範囲　　　：0，0 ～ 30，20"} +
        GroupScales({{2, "0.05000"}}) +
        QStringList{
            "要素数　　　　：2", "ブロック定義数：0", "直線要素の数：1", "円弧要素の数：0",
            "点　要素の数：1",   "文字要素の数：0",   "寸法要素の数：0", "ソリッドの数：0",
            "ブロックの数：0",   "--------------",    "--------------",  "----- 総合計 -----",
            "直線要素の数：1",   "円弧要素の数：0",   "点　要素の数：1", "文字要素の数：0",
            "寸法要素の数：0",   "ソリッドの数：0",   "　　　　合計：2"};
    EXPECT_EQ(SummaryOf(dir.filePath("part.jws")), expected);
}

TEST(ConvertSummary, DosDrawing) {
    QTemporaryDir dir;
    fixtures::JwcFixture f;
    f.comment1 = "\"memo\"";
    f.comment2 = "two";
    f.psize = 4;
    f.groupScales[0] = 100;
    f.lines = {TEntJwcLine{0, 0, 10, 10, 1, 2, 0, 0, 0, 0},
               TEntJwcLine{0, 0, 5, 0, 1, 2, 0, 0, 0, 0}};
    f.arcs = {fixtures::JwcArcRecord{}};
    f.points = {TEntJwcTen{1, 1, 0, 2, 0, 0}};
    f.vtenCount = 2;
    const QStringList file = WriteDated(dir, "old.jwc", fixtures::WriteJwc(f));
    // The comment is shown as stored, quotes and all.
    const QStringList expected =
        file +
        QStringList{"タイプ　　　：JW_CAD(DOS版)図面データ", "図面メモ　　：\"memo\"",
                    "　　　　　　：two", "用紙サイズ　：A4", "用紙範囲　　：0，0 ～ 297，210"} +
        GroupScales({{0, "0.01000"}}) +
        QStringList{"直線要素の数：2", "円弧要素の数：1", "文字要素の数：0", "　点要素の数：1",
                    "　仮想点の数：2"};
    EXPECT_EQ(SummaryOf(dir.filePath("old.jwc")), expected);
}

TEST(ConvertSummary, DosFigure) {
    QTemporaryDir dir;
    fixtures::JwkFixture f;
    f.comment1 = "chair";
    f.comment2 = "W450";
    f.block2[8] = "50";
    // Full-size millimetres at 1:50: the extent on paper is 20 by 10.
    f.lines = {TEntJwcLine{0, 0, 1000, 500, 1, 2, 0, 0, 0, 0}};
    f.points = {TEntJwcTen{500, 250, 0, 2, 0, 0}};
    const QStringList file = WriteDated(dir, "chair.jwk", fixtures::WriteJwk(f));
    const QStringList expected = file + QStringList{"タイプ　　　：JW_CAD(DOS版)図形データ",
                                                    "図形メモ　　：chair",
                                                    "　　　　　　：W450",
                                                    "図形範囲　　：0，0 ～ 20，10",
                                                    "縮尺値　　　：0.02000",
                                                    "直線要素の数：1",
                                                    "円弧要素の数：0",
                                                    "文字要素の数：0",
                                                    "　点要素の数：1"};
    EXPECT_EQ(SummaryOf(dir.filePath("chair.jwk")), expected);
}

// Where output bytes hold a control character raw: a byte below 0x20 other than the line feeds
// that end lines, DEL, or a C1 control (U+0080–U+009F, 0xC2 0x80–0x9F in UTF-8). -1 when none.
qsizetype RawControlAt(const QByteArray& out) {
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        const auto next = i + 1 < out.size() ? static_cast<unsigned char>(out[i + 1]) : 0;
        if ((b < 0x20 && b != '\n') || b == 0x7F || (b == 0xC2 && next >= 0x80 && next <= 0x9F))
            return i;
    }
    return -1;
}

// A drawing's memo keeps its control characters, and a text or block name keeps a C1 control
// (the readers drop only those below U+0020): none reaches a terminal. The summary shows U+FFFD
// in their place; --info and --texts escape them, so the JSON reads back as stored.
TEST(ConvertSummary, ControlCharactersReachNoTerminal) {
    QTemporaryDir dir;
    const QString memo = QStringLiteral("memo\x1b[2J") + QChar(0x07) + QStringLiteral("end");
    const QString c1 = QString(QChar(0x9B));
    testing::JwwFixture f(700);
    f.strings = testing::StrForm::Utf16;
    f.header.hd.strMemo = memo;
    testing::AddEntity(f.lists, testing::SampleMoji(1, "文字" + c1 + "2J"));
    testing::AddEntity(f.lists, testing::SampleBlock(1, 7));
    TEntJwwBlockDef def;
    def.nNumber = 7;
    def.strName = "部品" + c1 + "31m";
    testing::AddMember(def, testing::SampleLine(3));
    f.lists.EntBlockDef.append(def);
    f.lists.EntBlockDefN = 1;
    const QString path = WriteFile(dir, "codes.jww", testing::BuildJww(f));

    const Outcome summary = Convert({QStringLiteral("--summary"), path});
    ASSERT_EQ(summary.status, 0) << summary.err.toStdString();
    EXPECT_EQ(RawControlAt(summary.out), -1) << summary.out.toStdString();
    const QStringList lines = summary.outText().split('\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("図面メモ　　　：memo\uFFFD[2J\uFFFDend")))
        << summary.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("ブロック名：部品\uFFFD31m")))
        << summary.out.toStdString();

    const Outcome json = Convert({QStringLiteral("--info"), QStringLiteral("--texts"), path});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_EQ(RawControlAt(json.out), -1) << json.out.toStdString();
    EXPECT_TRUE(json.out.contains(R"(memo\u001b[2J\u0007end)")) << json.out.toStdString();
    EXPECT_TRUE(json.out.contains(R"(\u009b31m)")) << json.out.toStdString();
    const QList<QByteArray> objects = json.out.trimmed().split('\n');
    ASSERT_EQ(objects.size(), 2); // the drawing's facts, its one text
    const QJsonObject info = QJsonDocument::fromJson(objects[0]).object();
    EXPECT_EQ(info["memo"].toArray().first().toString(), memo);
    EXPECT_EQ(info["blocks"]["definitions"][0]["name"].toString(), def.strName);
    EXPECT_EQ(QJsonDocument::fromJson(objects[1]).object()["text"].toString(), "文字" + c1 + "2J");
}

TEST(ConvertSummary, AFileThatCannotBeOpenedGetsOnlyItsFileLines) {
    QTemporaryDir dir;
    const QStringList file = WriteDated(dir, "text.jww", "not a drawing");
    const Outcome o = Convert({QStringLiteral("--summary"), dir.filePath("text.jww")});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.outText(), file.join('\n') + '\n');
}

TEST(ConvertSummary, SeveralDrawingsAreSeparatedByAnEmptyLine) {
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.jwk", SmallJwk());
    const QString b = WriteFile(dir, "b.jwk", SmallJwk());
    const Outcome o = Convert({QStringLiteral("-s"), a, b});
    EXPECT_EQ(o.status, 0);
    const QStringList blocks = o.outText().split(QStringLiteral("\n\n"));
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_TRUE(blocks[0].startsWith("ファイル名：" + QFileInfo(a).absoluteFilePath() + '\n'));
    EXPECT_TRUE(blocks[1].startsWith("ファイル名：" + QFileInfo(b).absoluteFilePath() + '\n'));
}

// A real drawing: its summary holds together — the group scales are reciprocals written with
// five decimals, the totals add up, and without blocks they are the top-level counts.
TEST(ConvertSummary, RealDrawing) {
    const QString path = QStringLiteral(QELT_SAMPLES_DIR) + QStringLiteral("/jww/木造平面例.jww");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << "no sample drawing at " << path.toStdString();
    const QStringList lines = SummaryOf(path);
    ASSERT_GE(lines.size(), 40);
    EXPECT_EQ(lines[5], "タイプ　　　　：Jw_cad図面データ");
    EXPECT_EQ(lines[6], "バージョン　　：600");
    const QRegularExpression scale(
        QStringLiteral("^レイヤグループ\\[[0-9A-F]\\] 縮尺：\\d+\\.\\d{5}$"));
    EXPECT_EQ(lines.filter(scale).size(), 16);
    const QRegularExpression count(QStringLiteral("^(.*)：(\\d+)$"));
    const qsizetype totals = lines.indexOf("----- 総合計 -----");
    ASSERT_GT(totals, 0);
    EXPECT_EQ(lines[totals - 1], "--------------");
    EXPECT_EQ(lines[totals - 2], "--------------"); // no block definitions
    int sum = 0;
    for (int k = 1; k <= 6; ++k) {
        const QString total = lines[totals + k];
        const qsizetype top = lines.indexOf(total, 0);
        EXPECT_LT(top, totals) << total.toStdString(); // the same as the top-level count
        sum += count.match(total).captured(2).toInt();
    }
    EXPECT_EQ(lines[totals + 7], "　　　　合計：" + QString::number(sum));
    const QString announced = lines.filter(QStringLiteral("要素数　　　　：")).value(0);
    EXPECT_EQ(announced, "要素数　　　　：" + QString::number(sum));
}

} // namespace
} // namespace qelt::clitest
