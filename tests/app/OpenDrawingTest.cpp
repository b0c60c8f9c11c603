#include "AppFixture.h"
#include "app/FileBrowser.h"
#include "app/MainWindow.h"
#include "model/Summary.h"
#include "support/JwwWriter.h"
#include "support/PictureTexts.h"
#include "view/JwPanel.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace qelt::testing {
namespace {

// The bundled sample with two embedded images, one of them gzip-compressed.
const QString kFloorPlan = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/floor-plan.jww");

class OpenDrawingTest : public AppTest {
protected:
    // Lists `folder` and clicks the row of `name`; waits for the view's answer.
    void Click(TForm1& w, const QString& folder, const QString& name) {
        if (w.Browser->CurrentFolder() != folder) w.Browser->BuildFolderTree(folder);
        const int row = w.Browser->RowOfFile(name);
        ASSERT_GE(row, 0) << name.toStdString();
        w.StringGrid1CellClick(row);
        w.JWP->WaitOpened();
    }
    static QStringList MemoLines(const TForm1& w) { return w.Memo1->toPlainText().split(u'\n'); }
    // Files below a folder, recursively.
    static QStringList FilesBelow(const QString& folder) {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }
};

TEST_F(OpenDrawingTest, ClickOnARealDrawingWritesFiveLinesAndItsBlockAndFitsThePaper) {
    const QString folder = QStringLiteral(QELT_SAMPLES_DIR "/jww/");
    if (!QFileInfo(folder + "Test1.jww").isFile()) GTEST_SKIP() << "no real samples here";
    TForm1 w;
    w.FormShow();
    w.resize(900, 600);
    w.show();
    Click(w, folder, QStringLiteral("Test1.jww"));
    ASSERT_NE(w.JWP->Document(), nullptr);
    EXPECT_EQ(w.TabControl1->currentWidget(), w.TabItem2);

    const QFileInfo file(folder + "Test1.jww");
    const QDateTime written = file.lastModified();
    QStringList expected = {"ファイル名：" + file.filePath(),
                            "ファイルサイズ：" + QString::number(file.size()),
                            "ファイル日付：" + written.toString("yyyy/MM/dd"),
                            "ファイル時間：" + written.toString("HH:mm:ss"), "-"};
    // The block is the summary module's (tested there); here it must follow the five lines.
    JwDocument doc;
    ASSERT_TRUE(doc.OpenFile(file.filePath()));
    expected += Memo1jww(doc.JWW, doc.State().JwPaperW, doc.State().JwPaperH);
    EXPECT_EQ(MemoLines(w), expected);

    // Fitted: the paper's centre is the view's, and fitting again changes nothing.
    const JwViewport v = w.JWP->View();
    EXPECT_DOUBLE_EQ((v.ViewMinX + v.ViewMaxX) / 2, doc.State().JwPaperCx);
    EXPECT_DOUBLE_EQ((v.ViewMinY + v.ViewMaxY) / 2, doc.State().JwPaperCy);
    w.JWP->dispZoomPap();
    EXPECT_EQ(w.JWP->View(), v);
    // The fault: the drawing tab, hidden behind the summary, had never been laid out, and the
    // paper was fitted into a view of a hundred pixels. It is fitted to the tab's real size:
    // the page's width, its height between the 40-pixel tool bar and the 56-pixel layer bar.
    EXPECT_EQ(v.ViewWidthPx, w.TabItem2->width());
    EXPECT_EQ(v.ViewHeightPx, w.TabItem2->height() - 40 - 56);
    EXPECT_EQ(w.windowTitle(), "Test1.jww — qelt 0.1.0");
    EXPECT_EQ(w.StatusText(), QString());
}

struct FailCase {
    const char* why;
    const char* name;
    QByteArray bytes;
    const char* status;
};

TEST_F(OpenDrawingTest, FailedOpenKeepsThePreviousDrawingAndSaysWhy) {
    QByteArray badVersion = "JwwData.";
    badVersion += QByteArray("\xdb\x00\x00\x00", 4); // 219
    const FailCase cases[] = {
        {"not a drawing", "text.jww", "hello", "text.jww は JWW のファイルではありません"},
        {"too old", "old.JWW", badVersion,
         "old.JWW はバージョン 219 です：JWW はバージョン 220～700 を開けます"},
        {"figure without signature", "f.jws", "", "f.jws は JWS のファイルではありません"},
    };
    TForm1 w;
    w.FormShow();
    Click(w, QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/"), QStringLiteral("floor-plan.jww"));
    const std::shared_ptr<const JwDocument> shown = w.JWP->Document();
    ASSERT_NE(shown, nullptr);
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.why);
        WriteFile(Files() + c.name, c.bytes);
        w.Browser->BuildFolderTree(Files());
        Click(w, Files(), QString::fromUtf8(c.name));
        EXPECT_EQ(w.JWP->Document(), shown);
        EXPECT_EQ(MemoLines(w).size(), 5);
        EXPECT_EQ(MemoLines(w).first(), "ファイル名：" + Files() + c.name);
        EXPECT_EQ(w.StatusText(), QString::fromUtf8(c.status));
        EXPECT_EQ(w.windowTitle(), "floor-plan.jww — qelt 0.1.0");
    }
}

TEST_F(OpenDrawingTest, DamagedDrawingOpensAndTheStatusSaysHowFarItWasRead) {
    QFile whole(kFloorPlan);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    WriteFile(Files() + "cut.jww", whole.read(whole.size() / 2));
    JwDocument doc; // where the reader stops is the reader's business, tested with it
    ASSERT_TRUE(doc.OpenFile(Files() + "cut.jww"));
    ASSERT_FALSE(doc.ReadComplete());

    TForm1 w;
    w.FormShow();
    Click(w, Files(), QStringLiteral("cut.jww"));
    ASSERT_NE(w.JWP->Document(), nullptr);
    EXPECT_GT(MemoLines(w).size(), 5);
    EXPECT_EQ(w.StatusText(), QStringLiteral("cut.jww は壊れています：先頭から %1 "
                                             "バイトまでを読んで表示しています")
                                  .arg(doc.ReadStopOffset()));
}

TEST_F(OpenDrawingTest, ClosingWithEmbeddedImagesLeavesNoTemporaryFiles) {
    TForm1 w;
    w.FormShow();
    Click(w, QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/"), QStringLiteral("floor-plan.jww"));
    const QString temp = w.Folders().TempFolder();
    ASSERT_TRUE(w.JWP->WaitFrame());
    // The two images, unpacked as they were drawn (the compressed one inflated straight from
    // the drawing), in this process's own folder.
    const QStringList unpacked = FilesBelow(temp);
    EXPECT_EQ(unpacked.size(), 2);
    for (const QString& f : unpacked)
        EXPECT_TRUE(f.startsWith(w.Folders().ProcessFolder())) << f.toStdString();
    w.close();
    EXPECT_FALSE(QFileInfo::exists(temp));
}

// A picture that is missing, or is not what its name says, is named on the status line once the
// drawing is drawn, instead of leaving a silent gap.
TEST_F(OpenDrawingTest, PicturesThatCannotBeShownAreNamedOnTheStatusLine) {
    JwwFixture f(700);
    f.images.append({QStringLiteral("not-a.bmp"), SmallPicture("PNG")});
    AddEntity(f.lists, PictureText(0, 0, QStringLiteral("photos\\gone.jpg")));
    AddEntity(f.lists, PictureText(30, 0, QStringLiteral("%temp%not-a.bmp")));
    WriteFile(Files() + "pictures.jww", BuildJww(f));
    TForm1 w;
    w.FormShow();
    w.OpenPath(Files() + "pictures.jww");
    ASSERT_TRUE(w.JWP->WaitOpened());
    ASSERT_TRUE(w.JWP->WaitFrame());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.StatusText().isEmpty(); }, 5000));
    EXPECT_EQ(w.StatusText(), QString::fromUtf8("表示できない画像：gone.jpg、not-a.bmp"));
}

TEST_F(OpenDrawingTest, CommandLineDropAndDoubleClickShowTheDrawingTab) {
    const QString samples = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/");
    {
        SCOPED_TRACE("qelt FILE");
        TForm1 w;
        w.FormShow();
        w.OpenPath(kFloorPlan);
        EXPECT_TRUE(w.JWP->WaitOpened());
        EXPECT_EQ(w.TabControl1->currentWidget(), w.TabItem3);
        EXPECT_EQ(w.Browser->CurrentFolder(), samples);
        EXPECT_EQ(MemoLines(w).first(), "ファイル名：" + kFloorPlan);
        EXPECT_TRUE(w.JWP->WaitFrame());
        EXPECT_FALSE(w.JWP->Picture().isNull());
    }
    {
        SCOPED_TRACE("qelt FOLDER");
        TForm1 w;
        w.FormShow();
        w.OpenPath(samples);
        EXPECT_EQ(w.Browser->CurrentFolder(), samples);
        EXPECT_EQ(w.Browser->FileList->rowCount(), 6);
        EXPECT_EQ(w.JWP->Document(), nullptr);
    }
    {
        SCOPED_TRACE("a dropped file");
        TForm1 w;
        w.FormShow();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(samples + "kitchen.jws")});
        // As a drag does: it enters the window, then drops.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &drop);
        EXPECT_TRUE(w.JWP->WaitOpened());
        EXPECT_EQ(w.TabControl1->currentWidget(), w.TabItem3);
        EXPECT_EQ(w.windowTitle(), "kitchen.jws — qelt 0.1.0");
    }
    {
        SCOPED_TRACE("a double click");
        TForm1 w;
        w.FormShow();
        w.Browser->BuildFolderTree(samples);
        emit w.Browser->rowActivated(w.Browser->RowOfFile("chair.jwk"));
        EXPECT_TRUE(w.JWP->WaitOpened());
        EXPECT_EQ(w.TabControl1->currentWidget(), w.TabItem3);
        EXPECT_EQ(w.windowTitle(), "chair.jwk — qelt 0.1.0");
    }
    {
        SCOPED_TRACE("Enter on a row");
        TForm1 w;
        w.FormShow();
        w.Browser->BuildFolderTree(samples);
        w.Browser->SelectRow(w.Browser->RowOfFile("elevation.jwc"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Browser->StringGrid1, &enter);
        EXPECT_TRUE(w.JWP->WaitOpened());
        EXPECT_EQ(w.TabControl1->currentWidget(), w.TabItem3);
        EXPECT_EQ(w.windowTitle(), "elevation.jwc — qelt 0.1.0");
    }
}

} // namespace
} // namespace qelt::testing
