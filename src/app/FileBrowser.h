#pragma once
// The first tab, "ファイル選択": the folder dialog button and the folder history, the tree of
// the sub-folders of the chosen folder, the current folder and the grid of its drawing files.
// A click on a row is passed on (cellClicked); opening the file is the window's business.

#include "app/FileList.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace qelt {

class TFileBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TFileBrowser(QWidget* parent = nullptr);

    // Appends a folder to the history unless it is empty or already there; "-" always goes in.
    void AddFolderHistory(const QString& str);
    // Makes `folder` (with trailing "/") the current folder and the root of the tree, walking
    // its sub-folders breadth first up to kMaxTreeNodes nodes, then lists its files.
    void BuildFolderTree(const QString& folder);
    // Lists the drawing files of the current folder into the grid.
    void FillFileList();
    // The history entry selected: its folder becomes the tree's root, unless it is "-".
    void ComboBox1Change();
    // The first selected tree node, in creation order, becomes the current folder.
    void TreeView1Change();
    // The folder dialog.
    void Button2Click();

    // Empties the tree and its bookkeeping.
    void ClearTree();

    // The current folder (ends with "/"), or empty.
    QString CurrentFolder() const;
    void SetCurrentFolder(const QString& folder);
    // The height of the folder tree.
    int TreeHeight() const;
    void SetTreeHeight(int height);
    // The row of the grid that lists `name`; -1 when none.
    int RowOfFile(const QString& name) const;
    // Selects a row of the grid, as the user's click does.
    void SelectRow(int row);

    // A walk stops once the tree holds the root and 1000 nodes more: folders with huge trees
    // would otherwise keep the window busy for minutes.
    static constexpr int kMaxTreeNodes = 1001;

    QPushButton* Button2;
    QComboBox* ComboBox1;
    QTreeWidget* TreeView1;
    QSplitter* Splitter1;
    QLabel* Label1;
    QTableView* StringGrid1;
    TFileListModel* FileList;

    // The tree's nodes in creation order (0 the root) and the folder of each, with "/".
    int tn = 0;
    QList<QTreeWidgetItem*> ti;
    QStringList tf;

signals:
    void cellClicked(int row);
    // A double click or Enter on a row.
    void rowActivated(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds the sub-folders of node `parent` as its children; false once the tree is full.
    bool AddSubFolders(int parent);

    int treeHeight_ = 0;
    bool building_ = false; // the tree is being rebuilt: its selection changes are not the user's
};

} // namespace qelt
