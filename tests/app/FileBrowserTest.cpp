/*
 * Tests TFileBrowser on real folders inside the fixture's private files folder: the folder history
 * combo box, the breadth-first folder tree with its parallel tn, ti and tf tables, and the file
 * list that follows the selected node.
 */
#include "app/FileBrowser.h"
#include "AppFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace qelt::testing {
namespace {

using FileBrowserTest = AppTest;

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

TEST_F(FileBrowserTest, HistorySkipsEmptyAndRepeatedFoldersButAlwaysTakesTheSeparator) {
    TFileBrowser b;
    // The empty entry and the later "/a/" and "/b/" are dropped even with other entries between;
    // "/A/" differs by case and stays, and each "-" is added.
    for (const char* folder : {"/a/", "", "/b/", "/a/", "-", "/A/", "-", "/b/"})
        b.AddFolderHistory(QString::fromLatin1(folder));
    EXPECT_EQ(Items(b.ComboBox1), (QStringList{"/a/", "/b/", "-", "/A/", "-"}));
    // Filling the list selects nothing.
    EXPECT_EQ(b.ComboBox1->currentIndex(), -1);
}

TEST_F(FileBrowserTest, SelectingTheSeparatorChangesNothing) {
    TFileBrowser b;
    b.AddFolderHistory(Files());
    b.AddFolderHistory(QStringLiteral("-"));
    b.BuildFolderTree(Files());
    // Made after the tree was built, so it shows up only if the tree is walked again.
    QDir().mkpath(Files() + QStringLiteral("later"));
    // Index 1 is the separator.
    b.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(b.tn, 1); // not walked again: the new sub-folder would be there
    EXPECT_EQ(b.CurrentFolder(), Files());
    b.ComboBox1->setCurrentIndex(0);
    // Selecting a folder rebuilds the tree: the root and the new sub-folder make tn 2.
    EXPECT_EQ(b.tn, 2);
}

TEST_F(FileBrowserTest, TreeWalksBreadthFirstAndStopsAt1001Nodes) {
    // 1,500 sub-folders, the first of them with a sub-folder of its own that the walk never
    // reaches: the root and 1,000 of its children fill the tree.
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(QDir().mkpath(Files() + QStringLiteral("d%1").arg(i)));
    QDir().mkpath(Files() + QStringLiteral("d0/deeper"));
    TFileBrowser b;
    b.BuildFolderTree(Files());
    EXPECT_EQ(b.tn, 1001);
    EXPECT_EQ(b.ti.size(), 1001);
    EXPECT_EQ(b.tf.size(), 1001);
    ASSERT_EQ(b.TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(b.TreeView1->topLevelItem(0)->text(0), Files());
    EXPECT_EQ(b.TreeView1->topLevelItem(0)->childCount(), 1000);
    // Every non-root node here is a direct child, so its path is the root's plus its text and a
    // slash.
    for (int i = 1; i < b.tn; ++i)
        ASSERT_EQ(b.tf[i], Files() + b.ti[i]->text(0) + u'/');
}

TEST_F(FileBrowserTest, TreeHoldsNestedFoldersLevelByLevel) {
    for (const char* sub : {"x/y/z", "w"})
        QDir().mkpath(Files() + QString::fromLatin1(sub));
    TFileBrowser b;
    b.BuildFolderTree(Files());
    ASSERT_EQ(b.tn, 5);
    // The root's children come first (in listing order), then the next level.
    QStringList levelOne = {b.tf[1], b.tf[2]};
    // Sorted because the listing order of a folder is not fixed.
    levelOne.sort();
    EXPECT_EQ(levelOne, (QStringList{Files() + "w/", Files() + "x/"}));
    EXPECT_EQ(b.tf[3], Files() + "x/y/");
    EXPECT_EQ(b.tf[4], Files() + "x/y/z/");
    EXPECT_EQ(b.ti[4]->parent(), b.ti[3]);
    EXPECT_TRUE(b.ti[3]->isExpanded());
}

TEST_F(FileBrowserTest, RootWithoutSubFoldersListsItsDrawingsAndANodeSelectsAFolder) {
    WriteFile(Files() + "PLAN.JWW", "x");
    WriteFile(Files() + "notes.txt", "x");
    WriteFile(Files() + "sub/part.jwk", "xy");
    TFileBrowser b;
    // A folder without sub-folders still makes a tree of its root alone.
    b.BuildFolderTree(Files() + "sub/");
    EXPECT_EQ(b.tn, 1);
    EXPECT_EQ(b.FileList->rowCount(), 1);

    b.BuildFolderTree(Files());
    ASSERT_EQ(b.tn, 2);
    EXPECT_EQ(b.CurrentFolder(), Files());
    // notes.txt is of no drawing kind and sub is a folder, so only PLAN.JWW is listed, with its
    // one byte.
    ASSERT_EQ(b.FileList->rowCount(), 1);
    EXPECT_EQ(b.FileList->RowAt(0)[TFileListModel::Name], "PLAN.JWW");
    EXPECT_EQ(b.FileList->RowAt(0)[TFileListModel::Size], "1");

    // Selecting node 1, the sub folder, moves the current folder, the label and the list to it.
    b.ti[1]->setSelected(true);
    EXPECT_EQ(b.CurrentFolder(), Files() + "sub/");
    EXPECT_EQ(b.Label1->text(), Files() + "sub/");
    ASSERT_EQ(b.FileList->rowCount(), 1);
    EXPECT_EQ(b.FileList->RowAt(0)[TFileListModel::Name], "part.jwk");
    EXPECT_EQ(b.FileList->RowAt(0)[TFileListModel::Size], "2");
}

} // namespace
} // namespace qelt::testing
