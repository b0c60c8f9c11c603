// Opening files of every kind through one pipeline: the published file facts, the paper of each
// kind, a failed check that changes nothing, and embedded pictures unpacked only when drawn,
// within a budget, and not outliving their file.

#include "model/JwDocument.h"
#include "ModelTestSupport.h"
#include "model/JwView.h"
#include "render/Graph.h"
#include "render/RecordingCanvas.h"
#include "util/FileUtils.h"

#include "support/GzipOfZeros.h"
#include "support/JwcWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace qelt {
namespace {

using namespace qelt::testing;

TEST(JwDocumentText, EditingTimeAndMemo) {
    const struct {
        int64_t seconds;
        const char* text;
    } times[] = {
        {0, "0 : 00"},      // the same text the figure kinds show
        {3725, "1 : 02"},   // one hour, two minutes, five seconds
        {90000, "25 : 00"}, // hours are not wrapped at a day
    };
    for (const auto& t : times)
        EXPECT_EQ(DrawTimeText(t.seconds), t.text);

    QString first, rest;
    SplitMemo("ab\r\ncd\r\nef", first, rest);
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(rest, "cd\r\nef");
    SplitMemo("ab\ncd", first, rest); // only CR LF splits
    EXPECT_EQ(first, "ab\ncd");
    EXPECT_EQ(rest, "");
}

TEST(JwDocumentText, KindsByExtension) {
    EXPECT_EQ(KindOfFile("a/b.JWW"), JwFileKind::Jww);
    EXPECT_EQ(KindOfFile("b.jws"), JwFileKind::Jws);
    EXPECT_EQ(KindOfFile("b.Jwc"), JwFileKind::Jwc);
    EXPECT_EQ(KindOfFile("b.jwk"), JwFileKind::Jwk);
    EXPECT_EQ(KindOfFile("b.dxf"), JwFileKind::None);
    EXPECT_EQ(KindOfFile("jww"), JwFileKind::None);
}

class JwDocumentOpen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("WINEPREFIX", dir_.filePath("no-prefix").toUtf8());
        opts_.TempFolder = dir_.filePath("tmp") + "/";
        QDir().mkpath(opts_.TempFolder);
    }
    void TearDown() override { qunsetenv("WINEPREFIX"); }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // The folders and options every document of a test starts from.
    JwState Opts() const { return opts_; }

    QTemporaryDir dir_;
    JwState opts_;
};

TEST_F(JwDocumentOpen, DrawingPublishesItsFactsAndPaper) {
    JwwFixture f;
    f.header.hd.strMemo = "ab\r\ncd";
    f.header.hd.lnDrawTime = 3725;
    f.header.hd.dPrtBairitsu = 0.5;
    f.header.hd.nZumen = 4;
    AddEntity(f.lists, SampleLine(1));
    const QString path = Write("a.jww", BuildJww(f));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 35)),
                                     QFileDevice::FileModificationTime));
    }
    JwDocument doc(Opts());
    const JwState& state_ = doc.State();
    ASSERT_TRUE(doc.OpenFile(path));
    EXPECT_EQ(doc.JWtype, JwFileKind::Jww);
    EXPECT_TRUE(doc.ReadComplete());
    EXPECT_EQ(state_.JwFileName, path);
    EXPECT_EQ(state_.JwFileDate, QDateTime(QDate(2024, 3, 1), QTime(10, 20, 34))); // even second
    EXPECT_EQ(state_.JwDrawTime, "1 : 02");
    EXPECT_EQ(state_.JwMemo1, "ab");
    EXPECT_EQ(state_.JwMemo2, "cd");
    EXPECT_EQ(state_.JwMemo, "abcd");
    EXPECT_EQ(state_.JwPrtScale, 0.5);
    EXPECT_EQ(state_.JwPaperW, 297);
    EXPECT_EQ(state_.JwPaperH, 210);
    EXPECT_EQ(state_.JwPaperCx, 0);
    EXPECT_EQ(state_.JwPaperCy, 0);
    EXPECT_EQ(doc.JW.EntLineN, 1);
}

TEST_F(JwDocumentOpen, FailedCheckLeavesTheOpenDrawing) {
    JwwFixture f;
    AddEntity(f.lists, SampleLine(1));
    AddEntity(f.lists, SampleLine(2));
    JwDocument doc(Opts());
    const JwState& state_ = doc.State();
    ASSERT_TRUE(doc.OpenFileJWW(Write("a.jww", BuildJww(f))));
    QByteArray bad = BuildJww(f);
    bad[0] = 'X';
    EXPECT_FALSE(doc.OpenFile(Write("b.jww", bad)));
    EXPECT_FALSE(doc.OpenFile(Write("c.txt", "plain text"))); // no drawing's signature or name
    EXPECT_FALSE(doc.OpenFileJWS(dir_.filePath("missing.jws")));
    EXPECT_EQ(doc.JWtype, JwFileKind::Jww);
    EXPECT_EQ(doc.JW.EntLineN, 2);
    EXPECT_EQ(state_.JwFileName, dir_.filePath("a.jww"));
}

TEST_F(JwDocumentOpen, FigurePaperIsItsExtents) {
    JwsFixture f;
    TEntJwwLine line = SampleLine(1);
    line.start_x = 0;
    line.start_y = -20;
    line.end_x = 100;
    line.end_y = 20;
    AddEntity(f.lists, line);
    JwDocument doc(Opts());
    const JwState& state_ = doc.State();
    ASSERT_TRUE(doc.OpenFile(Write("fig.jws", BuildJws(f))));
    EXPECT_EQ(state_.JwPaperW, 100);
    EXPECT_EQ(state_.JwPaperH, 40);
    EXPECT_EQ(state_.JwPaperCx, 50);
    EXPECT_EQ(state_.JwPaperCy, 0);
    EXPECT_EQ(state_.JwDrawTime, "0 : 00");
    EXPECT_EQ(state_.JwPrtScale, 1);
}

TEST_F(JwDocumentOpen, DosDrawingPaperHasItsCornerAtTheOrigin) {
    fixtures::JwcFixture f;
    f.psize = 4; // A4 landscape
    f.comment1 = "\"first\"";
    f.comment2 = "second";
    f.lines.append(TEntJwcLine{});
    JwDocument doc(Opts());
    const JwState& state_ = doc.State();
    ASSERT_TRUE(doc.OpenFile(Write("dos.jwc", fixtures::WriteJwc(f))));
    EXPECT_EQ(state_.JwPaperW, 297);
    EXPECT_EQ(state_.JwPaperH, 210);
    EXPECT_EQ(state_.JwPaperCx, 148.5);
    EXPECT_EQ(state_.JwPaperCy, 105);
    EXPECT_EQ(state_.JwMemo1, "first"); // quotes removed
    EXPECT_EQ(state_.JwMemo, "firstsecond");
}

// Everything below a folder, relative to it, sorted.
QStringList FilesBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

QByteArray PngBytes() {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Draws the document's whole paper once, as the converter's thumbnail does.
JwFrame DrawPaper(const JwDocument& doc) {
    JwViewport view;
    dispZoomPap(doc.State(), view, 200, 150);
    RecordingCanvas canvas;
    return DrawFrame(doc.JW, doc.State().JwAtt, view, canvas);
}

// Opening used to write every embedded picture and inflate every packed one, so that a small
// drawing filled the disk. Now opening writes nothing; drawing unpacks the pictures image
// texts name, once each, and a packed one without its packed copy.
TEST_F(JwDocumentOpen, OpeningWritesNoPictureAndDrawingOnlyThoseNamed) {
    JwwFixture f;
    f.images.append(JwwImageSpec{"packed.png.gz", GzipBytes(PngBytes())});
    f.images.append(JwwImageSpec{"plain.png", PngBytes()});
    f.images.append(JwwImageSpec{"unnamed.png.gz", GzipBytes(PngBytes())});
    f.images.append(JwwImageSpec{"unnamed.bmp", "never drawn"});
    AddEntity(f.lists, Text(10, 10, 20, 10, "^@BM%temp%packed.png,20,20"));
    AddEntity(f.lists, Text(40, 10, 50, 10, "^@BM%temp%plain.png,20,20"));
    AddEntity(f.lists, Text(70, 10, 80, 10, "^@BM%temp%absent.png,20,20"));
    JwDocument doc(Opts());
    ASSERT_TRUE(doc.OpenFile(Write("pictures.jww", BuildJww(f))));
    EXPECT_TRUE(FilesBelow(opts_.TempFolder).isEmpty());
    EXPECT_TRUE(doc.ImageFolder().isEmpty());

    const JwFrame first = DrawPaper(doc);
    EXPECT_GT(first.edf.at(0), kDrawDot);
    EXPECT_GT(first.edf.at(1), kDrawDot);
    EXPECT_EQ(first.edf.at(2), kDrawNothing);
    const QString folder = doc.ImageFolder();
    ASSERT_TRUE(folder.startsWith(opts_.TempFolder) && folder.size() > opts_.TempFolder.size());
    EXPECT_EQ(FilesBelow(folder), QStringList({"packed.png", "plain.png"}));
    EXPECT_EQ(ReadFileBytes(folder + "plain.png"), PngBytes());
    const int64_t written = doc.Pictures().BytesWritten();
    EXPECT_EQ(written, 2 * PngBytes().size());

    DrawPaper(doc); // unpacked once: the second frame writes nothing
    EXPECT_EQ(doc.Pictures().BytesWritten(), written);
}

// Frames drawn on several threads at once ask for the same pictures: each is written once,
// whole, and every frame draws it.
TEST_F(JwDocumentOpen, FramesOnSeveralThreadsUnpackEachPictureOnce) {
    JwwFixture f;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        f.images.append(JwwImageSpec{name + ".gz", GzipBytes(PngBytes())});
        AddEntity(f.lists, Text(10 + 30 * i, 10, 20 + 30 * i, 10, "^@BM%temp%" + name + ",20,20"));
    }
    JwDocument doc(Opts());
    ASSERT_TRUE(doc.OpenFile(Write("threads.jww", BuildJww(f))));
    std::vector<JwFrame> frames(4);
    {
        std::vector<std::thread> threads;
        for (JwFrame& frame : frames)
            threads.emplace_back([&doc, &frame] { frame = DrawPaper(doc); });
        for (std::thread& t : threads)
            t.join();
    }
    for (const JwFrame& frame : frames)
        for (int i = 0; i < 6; ++i)
            EXPECT_GT(frame.edf.at(size_t(i)), kDrawDot) << i;
    EXPECT_EQ(FilesBelow(doc.ImageFolder()).size(), 6);
    EXPECT_EQ(doc.Pictures().BytesWritten(), 6 * PngBytes().size());
}

// What one drawing may write is bounded by 64 times its size. A picture whose gzip trailer
// announces more than is left is refused before anything is written; one that hides its size
// and passes the bound while inflating is removed again, and no picture is written after it.
// Those written before stay shown.
TEST_F(JwDocumentOpen, PicturesBeyondTheDrawingsBudgetAreNotWritten) {
    constexpr int64_t kPicture = 4 << 20;
    JwwFixture f;
    f.images.append(JwwImageSpec{"pad.bin", QByteArray(64 << 10, 'p')}); // sets the file's size
    f.images.append(JwwImageSpec{"one.bmp.gz", GzipOfZeros(kPicture)});
    f.images.append(JwwImageSpec{"big.bmp.gz", GzipOfZeros(2 * kPicture)});
    f.images.append(JwwImageSpec{"small.png", PngBytes()});
    f.images.append(JwwImageSpec{"two.bmp.gz", GzipOfZeros(kPicture, GzipTrailer::ClaimsNothing)});
    f.images.append(JwwImageSpec{"late.png", PngBytes()});
    const QByteArray bytes = BuildJww(f);
    const int64_t budget = 64 * int64_t(bytes.size());
    ASSERT_GT(budget, kPicture + PngBytes().size()); // one and small fit,
    ASSERT_LT(budget, 2 * kPicture);                 // two after one does not
    JwDocument doc(Opts());
    ASSERT_TRUE(doc.OpenFile(Write("budget.jww", bytes)));
    EmbeddedPictures& pictures = doc.Pictures();
    EXPECT_EQ(pictures.Budget(), budget);
    const struct {
        const char* name;
        bool shown;
        int64_t written; // by the store so far; -1: not checked
    } requests[] = {
        {"one.bmp", true, kPicture},                       // within the budget
        {"big.bmp", false, kPicture},                      // refused: nothing written
        {"small.png", true, kPicture + PngBytes().size()}, // still within it
        {"two.bmp", false, -1},                            // passes it: removed again
        {"late.png", false, -1},                           // after the budget was passed
        {"one.bmp", true, -1},                             // still there
    };
    for (const auto& r : requests) {
        EXPECT_EQ(!pictures.PicturePath(r.name).isEmpty(), r.shown) << r.name;
        if (r.written >= 0) {
            EXPECT_EQ(pictures.BytesWritten(), r.written) << r.name;
        }
    }
    EXPECT_EQ(FilesBelow(doc.ImageFolder()), QStringList({"one.bmp", "small.png"}));
    EXPECT_LE(pictures.BytesWritten(), budget);
}

// The budget's ceiling: a drawing of more than 16 MiB may write 1 GiB, not 64 times its size.
TEST(EmbeddedPicturesBudget, AtMostOneGibibytePerDrawing) {
    const struct {
        qsizetype fileSize;
        int64_t budget;
    } rows[] = {
        {1000, 64000},                      // 64 times the file
        {16 << 20, int64_t(1) << 30},       // exactly at the ceiling
        {(16 << 20) + 1, int64_t(1) << 30}, // above it
    };
    for (const auto& row : rows) {
        EmbeddedPictures pictures;
        TBindImageType image;
        image.Fname = "a.png";
        image.Fsize = 10;
        image.offset = 0;
        image.length = 10;
        pictures.Hold(QByteArray(row.fileSize, 'x'), {image}, {});
        EXPECT_EQ(pictures.Budget(), row.budget) << row.fileSize;
    }
}

// A drawing opened only to be listed holds no picture: asking for one writes nothing.
TEST_F(JwDocumentOpen, ADrawingOpenedForListingUnpacksNothing) {
    JwwFixture f;
    f.images.append(JwwImageSpec{"a.png.gz", GzipBytes(PngBytes())});
    AddEntity(f.lists, Text(10, 10, 20, 10, "^@BM%temp%a.png,20,20"));
    JwDocument doc(Opts());
    doc.SetEmbeddedPictures(false);
    ASSERT_TRUE(doc.OpenFile(Write("listed.jww", BuildJww(f))));
    EXPECT_EQ(doc.JWW.BindImageN, 1); // still listed
    EXPECT_EQ(DrawPaper(doc).edf.at(0), kDrawNothing);
    EXPECT_TRUE(doc.Pictures().PicturePath("a.png").isEmpty());
    EXPECT_TRUE(FilesBelow(opts_.TempFolder).isEmpty());
}

TEST_F(JwDocumentOpen, PicturesOfTheFirstDrawingAreDeletedWhenTheNextOpens) {
    JwwFixture first;
    first.images.append(JwwImageSpec{"a.png.gz", GzipBytes("picture one")});
    JwwFixture second;
    second.images.append(JwwImageSpec{"b.png", "picture two"});
    const QString top = opts_.TempFolder;
    {
        JwDocument doc(Opts());
        ASSERT_TRUE(doc.OpenFile(Write("1.jww", BuildJww(first))));
        const QString a = doc.Pictures().PicturePath("a.png");
        ASSERT_FALSE(a.isEmpty());
        EXPECT_EQ(ReadFileBytes(a), QByteArray("picture one"));
        ASSERT_TRUE(doc.OpenFile(Write("2.jww", BuildJww(second))));
        EXPECT_FALSE(QFile::exists(a));
        EXPECT_TRUE(doc.Pictures().PicturePath("a.png").isEmpty()); // not in this drawing
        const QString b = doc.Pictures().PicturePath("b.png");
        EXPECT_EQ(ReadFileBytes(b), QByteArray("picture two"));
        EXPECT_EQ(FilesBelow(top).size(), 2); // its folder and b.png
    }
    EXPECT_TRUE(QDir(top).isEmpty()); // and the last ones go with the document
}

// A document built aside (as the view opens the next drawing while the last one is on screen)
// unpacks into a folder of its own: the two never share or delete each other's pictures.
TEST_F(JwDocumentOpen, DocumentsBuiltAsideKeepTheirImagesApart) {
    JwwFixture f;
    f.images.append(JwwImageSpec{"same.png", "picture"});
    const QString path = Write("images.jww", BuildJww(f));
    auto shown = std::make_unique<JwDocument>(Opts());
    ASSERT_TRUE(shown->OpenFile(path));
    JwDocument next(Opts());
    ASSERT_TRUE(next.OpenFile(path));
    const QString old = shown->Pictures().PicturePath("same.png");
    const QString now = next.Pictures().PicturePath("same.png");
    ASSERT_FALSE(old.isEmpty());
    ASSERT_NE(shown->ImageFolder(), next.ImageFolder());
    const QString oldFolder = shown->ImageFolder();
    shown.reset(); // replaced by `next`: its pictures and folder go
    EXPECT_FALSE(QFileInfo::exists(oldFolder));
    EXPECT_EQ(ReadFileBytes(now), QByteArray("picture"));
}

// Without a temporary folder the readers have no image folder, and no image file is written,
// read or deleted anywhere: the folder used to become "/", so opening wrote "/NAME" and closing
// deleted it, and "%temp%NAME" read "/NAME".
TEST_F(JwDocumentOpen, NoTemporaryFolderTouchesNoImageFile) {
    const QString name =
        QStringLiteral("qelt-canary-%1.png").arg(QCoreApplication::applicationPid());
    // A file of that name in the current folder stands for the user's.
    const QString root = QStringLiteral("/") + name;
    const QByteArray canary = "the user's own file";
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(canary);
    }
    JwwFixture f;
    f.images.append(JwwImageSpec{name, "picture"});
    f.images.append(JwwImageSpec{name + ".gz", GzipBytes("packed")});
    AddEntity(f.lists, Text(0, 0, 10, 0, "^@BM%temp%" + name + ",20,20"));
    {
        JwDocument doc; // no TempFolder
        ASSERT_TRUE(doc.OpenFile(Write("images.jww", BuildJww(f))));
        EXPECT_EQ(DrawPaper(doc).edf.at(0), kDrawNothing);
        EXPECT_TRUE(doc.Pictures().PicturePath(name).isEmpty());
        EXPECT_TRUE(doc.ImageFolder().isEmpty());
        EXPECT_FALSE(QFile::exists(root));
        EXPECT_FALSE(QFile::exists(root + ".gz"));
    }
    QFile kept(cwd.filePath(name));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), canary);
    EXPECT_EQ(QDir(cwd.path()).entryList(QDir::Files), QStringList({name}));
    EXPECT_FALSE(QFile::exists(root));
    QDir::setCurrent(previous);
}

} // namespace
} // namespace qelt
