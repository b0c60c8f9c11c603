// What qelt-convert writes: PNG pictures of the requested size that print at the paper's size,
// SVG pictures in millimetres, PDF pages of the paper's real size with vector strokes and real
// text, pictures on standard output and in folders, and the facts of a drawing as JSON.

#include "ConvertRunner.h"

#include "cli/OutputFile.h"

#include "support/JwcWriter.h"
#include "support/JwwWriter.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace qelt::clitest {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QSize PngSize(const QString& path) {
    return QImageReader(path).size();
}

// The first number after `attribute="` in an SVG header, and what follows it.
double SvgLength(const QByteArray& svg, const char* attribute, QString& unit) {
    const QRegularExpression re(QStringLiteral("%1=\"([0-9.]+)([a-z]*)\"").arg(attribute));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(svg.left(1000)));
    unit = m.captured(2);
    return m.captured(1).toDouble();
}

// Width and height of the first page of a PDF, in points.
QSizeF PdfPage(const QByteArray& pdf) {
    const QRegularExpression re(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(pdf));
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

constexpr double kPointsPerMm = 72 / 25.4;

TEST(ConvertOutput, PngSizeFollowsThePaperAndItsMargin) {
    QTemporaryDir dir;
    const QString a3 = WriteFile(dir, "a3.jww", SmallJww()); // 420 × 297 mm, shown 441 × 311.85
    const struct {
        QStringList options;
        QSize size;
    } cases[] = {
        {{}, {2000, 1414}},                 // 2000 × 297 / 420
        {{"--width", "1000"}, {1000, 707}}, // 1000 × 297 / 420
        {{"--height", "500"}, {707, 500}},  // 500 × 420 / 297
        {{"--width", "300", "--height", "900"}, {300, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QString out = dir.filePath("a3.png");
        const Outcome o = Convert(QStringList{a3, "-o", out} + c.options);
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_EQ(PngSize(out), c.size);
    }
    // The resolution makes it print at the paper's size: 2000 pixels across 441 mm.
    ASSERT_EQ(Convert({a3, "-o", dir.filePath("a3.png")}).status, 0);
    const QImage image(dir.filePath("a3.png"));
    EXPECT_NEAR(image.dotsPerMeterX(), 2000 / 0.441, 2);
}

TEST(ConvertOutput, SvgIsInMillimetresAtThePapersSize) {
    QTemporaryDir dir;
    const QString a3 = WriteFile(dir, "a3.jww", SmallJww());
    const QString out = dir.filePath("a3.svg");
    ASSERT_EQ(Convert({a3, "-o", out}).status, 0);
    const QByteArray svg = ReadAll(out);
    QString unit;
    EXPECT_NEAR(SvgLength(svg, "width", unit), 441, 0.1);
    EXPECT_EQ(unit, "mm");
    EXPECT_NEAR(SvgLength(svg, "height", unit), 311.85, 0.1);
    EXPECT_EQ(unit, "mm");
    EXPECT_TRUE(svg.contains("<title>a3.jww</title>"));
}

TEST(ConvertOutput, PdfPagesHaveThePapersRealSize) {
    QTemporaryDir dir;
    const struct {
        const char* what;
        QString name;
        QByteArray bytes;
        QSizeF mm;
    } cases[] = {
        // A drawing fills a page of exactly its paper.
        {"JWW on A3", "a3.jww", SmallJww(), {420, 297}},
        {"JWC on A3", "a3.jwc", SmallJwc(), {420, 297}},
        // A figure has no paper: its extent, 1000 × 500 full-size mm at 1:100, with the margin.
        {"JWK figure", "fig.jwk", SmallJwk(), {10.5, 5.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString drawing = WriteFile(dir, c.name, c.bytes);
        const QString out = dir.filePath("page.pdf");
        ASSERT_EQ(Convert({drawing, "-o", out}).status, 0);
        const QSizeF page = PdfPage(ReadAll(out));
        EXPECT_NEAR(page.width(), c.mm.width() * kPointsPerMm, 1);
        EXPECT_NEAR(page.height(), c.mm.height() * kPointsPerMm, 1);
    }
}

TEST(ConvertOutput, PdfKeepsStrokesAsVectorsAndTextAsText) {
    QTemporaryDir dir;
    testing::JwwFixture f(700);
    f.header.hd.nZumen = 4;
    testing::AddEntity(f.lists, testing::SampleLine(1));
    testing::AddEntity(f.lists, testing::SampleMoji(1, QStringLiteral("平面図")));
    const QString drawing = WriteFile(dir, "text.jww", testing::BuildJww(f));
    const QString out = dir.filePath("text.pdf");
    ASSERT_EQ(Convert({drawing, "-o", out}).status, 0);
    const QByteArray pdf = ReadAll(out);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "the font is embedded for real text";
    EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "nothing was turned into pixels";
}

TEST(ConvertOutput, PicturesGoToFoldersAndToStandardOutput) {
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "plan.v2.jww", SmallJww());
    const QString b = WriteFile(dir, "chair.jwk", SmallJwk());
    const QString folder = dir.filePath("pictures");
    ASSERT_EQ(Convert({a, b, "-o", folder, "--format", "png,svg,pdf"}).status, 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QStringList({"chair.pdf", "chair.png", "chair.svg", "plan.v2.pdf", "plan.v2.png",
                           "plan.v2.svg"}));
    // One drawing into an existing folder is named the same way.
    const QString single = dir.filePath("single");
    QDir().mkdir(single);
    ASSERT_EQ(Convert({b, "-o", single, "-f", "svg"}).status, 0);
    EXPECT_TRUE(QFileInfo::exists(single + "/chair.svg"));
    // A picture named without an extension takes the one format given.
    const QString plain = dir.filePath("picture");
    ASSERT_EQ(Convert({b, "-o", plain, "-f", "svg"}).status, 0);
    EXPECT_TRUE(ReadAll(plain).startsWith("<?xml"));

    const Outcome png = Convert({a, "-o", "-", "--width", "300"});
    ASSERT_EQ(png.status, 0);
    QBuffer buffer;
    buffer.setData(png.out);
    EXPECT_EQ(QImageReader(&buffer, "png").size(), QSize(300, 212));
    const Outcome pdf = Convert({a, "-o", "-", "-f", "pdf"});
    EXPECT_TRUE(pdf.out.startsWith("%PDF-"));
}

// A drawing whose facts are known: three lines (one of them in a definition inserted twice),
// a text, an image text, two embedded images, a group at 1:50 shown for reference only.
QByteArray DrawingForInfo() {
    testing::JwwFixture f(700);
    f.header.hd.nZumen = 2;
    f.header.hd.strMemo = QStringLiteral("first\r\nsecond");
    f.header.groups[1].adScale = 50;
    f.header.groups[1].anGLay = 1;
    f.header.groups[1].aStrGLayName = QStringLiteral("plan");
    f.header.layers[16 + 3].aStrLayName = QStringLiteral("walls");
    TEntJwwLine line{};
    line.att.nGLayer = 1;
    line.att.nLayer = 3;
    line.end_x = 10;
    testing::AddEntity(f.lists, line);
    testing::AddEntity(f.lists, line);
    testing::AddEntity(f.lists, testing::SampleMoji(1, QStringLiteral("text")));
    testing::AddEntity(f.lists, testing::SampleMoji(2, QStringLiteral("^@BM%temp%a.png,10,5")));
    testing::AddEntity(f.lists, testing::SampleBlock(1, 4));
    testing::AddEntity(f.lists, testing::SampleBlock(2, 4));
    TEntJwwBlockDef def;
    def.nNumber = 4;
    def.strName = QStringLiteral("part");
    testing::AddMember(def, line);
    f.lists.EntBlockDef.append(def);
    f.lists.EntBlockDefN = 1;
    f.images = {{QStringLiteral("a.png"), QByteArray(100, 'x')},
                {QStringLiteral("b.png.gz"), testing::GzipBytes(QByteArray(50, 'y'))}};
    return testing::BuildJww(f);
}

QJsonObject InfoOf(const QString& path, int status = 0) {
    const Outcome o = Convert({"--info", path});
    EXPECT_EQ(o.status, status) << o.err.toStdString();
    const QList<QByteArray> lines = o.out.split('\n');
    EXPECT_EQ(lines.size(), 2); // one line, then the end
    return QJsonDocument::fromJson(lines.value(0)).object();
}

TEST(ConvertInfo, FactsOfADrawing) {
    QTemporaryDir dir;
    const QByteArray bytes = DrawingForInfo();
    const QString path = WriteFile(dir, "facts.jww", bytes);
    const QJsonObject info = InfoOf(path);
    EXPECT_EQ(info["file"].toString(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(info["kind"].toString(), "jww");
    EXPECT_EQ(info["version"].toInt(), 700);
    EXPECT_EQ(info["size"].toInteger(), bytes.size());
    EXPECT_TRUE(info["complete"].toBool());
    EXPECT_TRUE(info["stoppedAt"].isNull());
    EXPECT_EQ(info["memo"].toArray(), QJsonArray({"first", "second"}));
    const QJsonObject read = info["read"].toObject();
    EXPECT_EQ(read["announced"].toInt(), 6);
    EXPECT_EQ(read["lines"].toInt(), 2);
    EXPECT_EQ(read["texts"].toInt(), 2);
    EXPECT_EQ(read["blockInsertions"].toInt(), 2);
    // After conversion: the definition's line once per insertion, the image text apart.
    const QJsonObject model = info["model"].toObject();
    EXPECT_EQ(model["lines"].toInt(), 4);
    EXPECT_EQ(model["texts"].toInt(), 1);
    EXPECT_EQ(model["images"].toInt(), 1);
    EXPECT_EQ(model["entries"].toInt(), 6);
    const QJsonObject blocks = info["blocks"].toObject();
    EXPECT_EQ(blocks["treeNodes"].toInt(), 2);
    EXPECT_EQ(blocks["definitions"].toArray(),
              QJsonArray(
                  {QJsonObject{{"number", 4}, {"name", "part"}, {"entities", 1}, {"used", true}}}));
    EXPECT_EQ(
        info["embeddedImages"].toArray(),
        QJsonArray({QJsonObject{{"name", "a.png"}, {"size", 100}},
                    QJsonObject{{"name", "b.png.gz"},
                                {"size", int(testing::GzipBytes(QByteArray(50, 'y')).size())}}}));
    const QJsonArray groups = info["layerGroups"].toArray();
    ASSERT_EQ(groups.size(), 16);
    const QJsonObject plan = groups[1].toObject();
    EXPECT_EQ(plan["group"].toString(), "1");
    EXPECT_EQ(plan["name"].toString(), "plan");
    EXPECT_EQ(plan["scale"].toDouble(), 50);
    EXPECT_EQ(plan["state"].toString(), "display-only");
    // The drawing's own two lines; the block's copies count on the layers of the insertions.
    EXPECT_EQ(plan["entities"].toInt(), 2);
    const QJsonObject walls = plan["layers"].toArray()[3].toObject();
    EXPECT_EQ(walls["name"].toString(), "walls");
    EXPECT_EQ(walls["entities"].toInt(), 2);
    const QJsonObject paper = info["paper"].toObject();
    EXPECT_EQ(paper["size"].toString(), "A2");
    EXPECT_EQ(paper["width"].toDouble(), 594);
    EXPECT_EQ(paper["height"].toDouble(), 420);
}

TEST(ConvertInfo, ADamagedFileSaysWhereReadingStopped) {
    QTemporaryDir dir;
    const QByteArray cut = TruncatedJww();
    const QJsonObject info = InfoOf(WriteFile(dir, "cut.jww", cut), 3);
    EXPECT_FALSE(info["complete"].toBool());
    ASSERT_TRUE(info["stoppedAt"].isDouble());
    EXPECT_GT(info["stoppedAt"].toInteger(), 0);
    EXPECT_LE(info["stoppedAt"].toInteger(), cut.size());
    // The DOS readers tell that, not where.
    const QJsonObject dos = InfoOf(WriteFile(dir, "cut.jwc", TruncatedJwc()), 3);
    EXPECT_FALSE(dos["complete"].toBool());
    EXPECT_TRUE(dos["stoppedAt"].isNull());
}

TEST(ConvertInfo, EveryRealSampleIsReadCompletely) {
    const QDir root(QStringLiteral(QELT_SAMPLES_DIR));
    if (!root.exists()) GTEST_SKIP() << "no sample drawings at " << QELT_SAMPLES_DIR;
    QStringList files;
    for (const QString kind : {"jww", "jws", "jwk"}) {
        const QDir folder(root.filePath(kind));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
            files << folder.filePath(name);
    }
    const Outcome o = Convert(QStringList{"--info"} + files);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    const QList<QByteArray> lines = o.out.trimmed().split('\n');
    EXPECT_EQ(lines.size(), files.size());
    for (const QByteArray& line : lines) {
        const QJsonObject info = QJsonDocument::fromJson(line).object();
        EXPECT_TRUE(info["complete"].toBool()) << info["file"].toString().toStdString();
    }
}

// What a folder holds, sorted.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

struct CommitCase {
    const char* why;
    const char* before; // the target's bytes before, or nullptr for no file
    bool complete;      // whether the writer got to the end
    const char* after;  // the target's bytes after, or nullptr for no file
};

// The fault: a conversion that failed or was stopped left half a picture under the final
// name, which file managers then showed (or cached) as the drawing's picture.
TEST(ConvertOutputFile, OnlyACompletePictureTakesTheFinalName) {
    const CommitCase cases[] = {
        {"complete, a new file", nullptr, true, "picture"},
        {"complete, replacing an older picture", "older", true, "picture"},
        {"interrupted, no file before", nullptr, false, nullptr},
        {"interrupted, the older picture stays", "older", false, "older"},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath("drawing.png");
        if (c.before) WriteFile(dir, "drawing.png", c.before);
        {
            cli::OutputFile out(target);
            ASSERT_TRUE(out.open());
            ASSERT_EQ(out.device().write("picture"), 7);
            // While it is written, the final name holds what it held.
            EXPECT_EQ(QFileInfo::exists(target), c.before != nullptr);
            if (c.before) {
                EXPECT_EQ(ReadAll(target), c.before);
            }
            if (c.complete) {
                EXPECT_TRUE(out.commit()) << out.errorString().toStdString();
            }
        }
        EXPECT_EQ(Entries(dir.path()), c.after ? QStringList{"drawing.png"} : QStringList());
        if (c.after) {
            EXPECT_EQ(ReadAll(target), c.after);
        }
    }
}

// Killed while writing, where no handler can run: neither the final name nor a temporary file
// is left in the folder.
TEST(ConvertOutputFileDeathTest, KilledWriterLeavesNoFileAtTheFinalName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("drawing.png");
    EXPECT_EXIT(
        {
            cli::OutputFile out(target);
            if (out.open()) out.device().write(QByteArray(1 << 20, 'x'));
            ::kill(::getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

// A pipe or a device is a stream: written directly, never replaced by a file.
TEST(ConvertOutputFile, StreamsAreWrittenDirectly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("null-link")));
    for (const QString& target : {QStringLiteral("/dev/null"), dir.filePath("null-link")}) {
        SCOPED_TRACE(target.toStdString());
        cli::OutputFile out(target);
        ASSERT_TRUE(out.open());
        EXPECT_EQ(out.device().write("picture"), 7);
        EXPECT_TRUE(out.commit());
        EXPECT_FALSE(QFileInfo(target).isFile());
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("null-link")).isSymLink());
}

} // namespace
} // namespace qelt::clitest
