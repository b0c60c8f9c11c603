/*
 * Drives a fresh TForm1 through FormShow and checks what the window builds around its settings
 * file. The checks cover the folders and defaults on a first start, the two groups of special
 * folders in the history combo, and the eight-line settings file written on close and read back on
 * the next start. They also cover whether a restored folder is listed, depending on whether it
 * still exists. Every test depends on the fixture's user folder, settings file and files folder.
 */
#include "app/MainWindow.h"
#include "AppFixture.h"
#include "app/FileBrowser.h"
#include "util/FileUtils.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace qelt::testing {
namespace {

using MainWindowTest = AppTest;

// Collects the captions in tab order, so one comparison catches a wrong caption, order or count.
QStringList TabTexts(const QTabWidget* tabs) {
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

TEST_F(MainWindowTest, FirstStartMakesTheFoldersAndShowsAnEmptyTreeAndGrid) {
    TForm1 w;
    w.FormShow();
    EXPECT_TRUE(QFileInfo(UserFolder()).isDir());
    EXPECT_TRUE(QFileInfo(UserFolder() + "TEMP").isDir());
    EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
    EXPECT_EQ(w.Browser->TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(w.Browser->FileList->rowCount(), 0);
    EXPECT_EQ(w.Browser->CurrentFolder(), QString());
    EXPECT_EQ(w.Browser->ComboBox1->currentIndex(), -1);
    // With no settings file the window takes its built-in size of 638 by 398.
    EXPECT_EQ(w.size(), QSize(638, 398));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("qelt 0.1.0"));
    EXPECT_EQ(TabTexts(w.TabControl1),
              (QStringList{"ファイル選択", "ファイル内容", "画面", "測定"}));
    EXPECT_EQ(w.TabControl1->currentIndex(), 0);
    EXPECT_EQ(w.Button1->text(), "閉じる");
    EXPECT_EQ(w.Browser->Button2->text(), "フォルダ参照：");
    EXPECT_TRUE(w.SpeedButton1->isChecked());
    EXPECT_EQ(w.ListBox1->count(), 11);
    EXPECT_EQ(w.ListBox1->item(0)->text(), "要素情報");
}

// The expected history is codes 10–17, one separator, then codes 20–27. A path that appears under
// two codes is kept only at its first place, even across the two groups.
TEST_F(MainWindowTest, HistoryHoldsEachSpecialFolderOnceAroundTheSeparator) {
    TForm1 w;
    w.FormShow();
    QStringList expected;
    for (const QList<int>& codes :
         {QList<int>{10, 11, 12, 13, 14, 15, 16, 17}, QList<int>{20, 21, 22, 23, 24, 25, 26, 27}}) {
        for (int code : codes)
            if (!expected.contains(SpecialFolderPath(code)))
                expected.append(SpecialFolderPath(code));
        // The separator follows the first group only, which is why exactly one "-" is expected.
        if (codes.first() == 10) expected.append(QStringLiteral("-"));
    }
    QStringList items;
    for (int i = 0; i < w.Browser->ComboBox1->count(); ++i)
        items.append(w.Browser->ComboBox1->itemText(i));
    EXPECT_EQ(items, expected);
    EXPECT_EQ(items.count(QStringLiteral("-")), 1);
    // The history must hold UserFolder() with its last five characters removed.
    EXPECT_TRUE(items.contains(UserFolder().chopped(5))); // code 11: the data folder
}

TEST_F(MainWindowTest, ClosingSavesTheSettingsAndTheNextStartRestoresThem) {
    // One file in a sub-folder, so the restored folder has one row to list.
    WriteFile(Files() + "sub/a.jww", "x");
    {
        TForm1 w;
        w.FormShow();
        w.OpenPath(Files());
        w.Browser->ti[1]->setSelected(true); // the sub-folder is the current folder
        w.resize(700, 500);
        w.close();
    }
    const QList<QByteArray> lines = ReadFile(SettingsFile()).split('\n');
    // Splitting on '\n' leaves an empty ninth piece after the last CR LF.
    ASSERT_EQ(lines.size(), 9); // eight lines, each ended by CR LF
    EXPECT_EQ(lines[2], "700\r");
    EXPECT_EQ(lines[3], "500\r");
    // -1 is saved because no history entry was picked; the folder came from the tree.
    EXPECT_EQ(lines[4], "-1\r");
    EXPECT_EQ(lines[5], "168\r");
    EXPECT_EQ(lines[6], (Files() + "sub/\r").toUtf8());

    TForm1 w;
    w.FormShow();
    EXPECT_EQ(w.size(), QSize(700, 500));
    // No history entry: the restored folder is the tree's root.
    EXPECT_EQ(w.Browser->tn, 1);
    EXPECT_EQ(w.Browser->CurrentFolder(), Files() + "sub/");
    // The single row is sub/a.jww.
    EXPECT_EQ(w.Browser->FileList->rowCount(), 1);
}

struct RestoreCase {
    const char* why;
    int history; // saved history index: 0 the documents folder, 8 or so the separator
    const char* folder;
    int rows; // drawings listed
};

TEST_F(MainWindowTest, RestoredFolderIsListedOnlyWhenItExists) {
    WriteFile(Files() + "a.jww", "x");
    WriteFile(Files() + "b.jwc", "x");
    TForm1 probe;
    probe.FormShow();
    // A fresh window supplies the separator's index, so the cases need not hard-code the history
    // length.
    const int separator = probe.Browser->ComboBox1->findText(QStringLiteral("-"));
    const RestoreCase cases[] = {
        // The separator rebuilds no tree, but the saved folder is still listed.
        {"separator, folder there", separator, "files/", 2},
        {"no entry, folder gone", -1, "gone/", 0},
        {"separator, folder gone", separator, "gone/", 0},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.why);
        // cleanPath removes the "../", so the saved folder has no dot segments and gets a trailing
        // slash.
        const QString folder = Files() + "../" + QString::fromLatin1(c.folder);
        // The history index is written on the fifth line and the folder on the seventh, in the
        // same CR LF form the window saves.
        WriteFile(SettingsFile(),
                  QStringLiteral("0\r\n0\r\n640\r\n400\r\n%1\r\n100\r\n%2\r\n200\r\n")
                      .arg(c.history)
                      .arg(QDir::cleanPath(folder) + u'/')
                      .toUtf8());
        TForm1 w;
        w.FormShow();
        EXPECT_EQ(w.Browser->ComboBox1->currentIndex(), c.history);
        // In none of these cases does the history index rebuild the tree.
        EXPECT_EQ(w.Browser->tn, 0);
        EXPECT_EQ(w.Browser->FileList->rowCount(), c.rows);
    }
}

} // namespace
} // namespace qelt::testing
