// Opening files of every kind through one pipeline: the published file facts, the paper of each
// kind, a failed check that changes nothing, and unpacked images that do not outlive their file.

#include "model/JwDocument.h"
#include "ModelTestSupport.h"

#include "support/JwcWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST_F(JwDocumentOpen, ImagesOfTheFirstDrawingAreDeletedWhenTheNextOpens) {
    JwwFixture first;
    first.images.append(JwwImageSpec{"a.png.gz", GzipBytes("picture one")});
    JwwFixture second;
    second.images.append(JwwImageSpec{"b.png", "picture two"});
    const QString top = opts_.TempFolder;
    {
        JwDocument doc(Opts());
        ASSERT_TRUE(doc.OpenFile(Write("1.jww", BuildJww(first))));
        const QString tmp = doc.ImageFolder();
        ASSERT_TRUE(tmp.startsWith(top) && tmp.size() > top.size()); // a folder of its own
        EXPECT_TRUE(QFile::exists(tmp + "a.png.gz"));
        EXPECT_TRUE(QFile::exists(tmp + "a.png")); // inflated beside it
        ASSERT_TRUE(doc.OpenFile(Write("2.jww", BuildJww(second))));
        EXPECT_FALSE(QFile::exists(tmp + "a.png.gz"));
        EXPECT_FALSE(QFile::exists(tmp + "a.png"));
        EXPECT_TRUE(QFile::exists(tmp + "b.png"));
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
    ASSERT_NE(shown->ImageFolder(), next.ImageFolder());
    EXPECT_TRUE(QFile::exists(shown->ImageFolder() + "same.png"));
    const QString old = shown->ImageFolder();
    shown.reset(); // replaced by `next`: its pictures and folder go
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFile::exists(next.ImageFolder() + "same.png"));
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
        EXPECT_TRUE(doc.ImageFolder().isEmpty());
        EXPECT_TRUE(doc.JWW.BindImageFolder.isEmpty());
        EXPECT_TRUE(doc.JW.GetBindImageFolder().isEmpty());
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
