/*
 * Builds the file-selection tab and keeps its parts in step. A folder chosen in the dialog or the
 * history becomes the root of a tree, walked breadth first into the parallel lists ti and tf that
 * map each node to its folder path. The text of Label1 is the current folder, the one FillFileList
 * lists; selecting a tree node moves it and relists, except while building_ marks a rebuild.
 * Header clicks sort inside the model, while clicks, double clicks and Enter on rows leave as
 * signals.
 */
#include "app/FileBrowser.h"

#include "app/Settings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qelt {

TFileBrowser::TFileBrowser(QWidget* parent) : QWidget(parent) {
    auto* panel1 = new QVBoxLayout(this);
    panel1->setContentsMargins(3, 3, 3, 3);
    panel1->setSpacing(0);

    auto* panel2 = new QWidget(this);
    panel2->setFixedHeight(33);
    auto* row = new QHBoxLayout(panel2);
    row->setContentsMargins(0, 0, 0, 0);
    Button2 = new QPushButton(QStringLiteral("フォルダ参照："), panel2);
    Button2->setFixedWidth(97);
    ComboBox1 = new QComboBox(panel2);
    ComboBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(Button2);
    row->addWidget(ComboBox1, 1);
    panel1->addWidget(panel2);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setHandleWidth(16);
    Splitter1->setChildrenCollapsible(false);
    TreeView1 = new QTreeWidget(Splitter1);
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setMinimumHeight(20);
    auto* below = new QWidget(Splitter1);
    auto* belowLayout = new QVBoxLayout(below);
    belowLayout->setContentsMargins(0, 0, 0, 0);
    belowLayout->setSpacing(0);
    Label1 = new QLabel(below);
    Label1->setFixedHeight(17);
    Label1->setTextFormat(Qt::PlainText);
    StringGrid1 = new QTableView(below);
    FileList = new TFileListModel(StringGrid1);
    StringGrid1->setModel(FileList);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setShowGrid(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->verticalHeader()->hide();
    // Rows of one height: the view then lays out ten thousand rows without measuring them.
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = StringGrid1->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // Widths in pixels of the name, size and date columns; the time column keeps the header's
    // default.
    header->resizeSection(TFileListModel::Name, 240);
    header->resizeSection(TFileListModel::Size, 120);
    header->resizeSection(TFileListModel::Date, 120);
    // The filter turns Enter and Return on the grid into rowActivated.
    StringGrid1->installEventFilter(this);
    belowLayout->addWidget(Label1);
    belowLayout->addWidget(StringGrid1, 1);
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(below);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // Set before the widget is laid out: with both sizes still 0, SetTreeHeight gives the splitter
    // a total of 169, 168 for the tree and 1 below.
    SetTreeHeight(168);
    panel1->addWidget(Splitter1, 1);

    // Kept apart from the splitter, which knows no sizes while its tab is hidden.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this](int pos) { treeHeight_ = pos; });
    connect(Button2, &QPushButton::clicked, this, &TFileBrowser::Button2Click);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFileBrowser::ComboBox1Change);
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TFileBrowser::TreeView1Change);
    connect(header, &QHeaderView::sectionClicked, FileList,
            &TFileListModel::StringGrid1HeaderClick);
    connect(StringGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row()); });
    connect(StringGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowActivated(i.row()); });
}

bool TFileBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Only Enter and Return on the grid with a current row are consumed; every other key, and
    // Enter with no current row, goes on to the grid as usual.
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = StringGrid1->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            emit rowActivated(current.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFileBrowser::AddFolderHistory(const QString& str) {
    if (str.isEmpty()) return;
    // The duplicate check matches whole text, case-sensitively, so folders differing only in case
    // are both kept.
    if (str != u"-" && ComboBox1->findText(str, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // Blocked so that adding does not fire currentIndexChanged and rebuild the tree from the new
    // entry.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->addItem(str);
    // Adding the first item would select it; the selection is the settings' or the user's.
    ComboBox1->setCurrentIndex(-1);
}

void TFileBrowser::Button2Click() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("フォルダ参照"), CurrentFolder(), QFileDialog::ShowDirsOnly);
    // An empty result is the dialog cancelled: tree and history are left as they were.
    if (folder.isEmpty()) return;
    {
        // The history is deselected quietly, so it no longer shows a folder other than the tree's
        // and ComboBox1Change does not run.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
    }
    // WithPathDelimiter gives the folder its trailing delimiter, which AddSubFolders relies on
    // when it appends sub-folder names.
    BuildFolderTree(WithPathDelimiter(folder));
}

void TFileBrowser::ComboBox1Change() {
    const int i = ComboBox1->currentIndex();
    if (i < 0) return;
    const QString text = ComboBox1->itemText(i);
    if (text != u"-") BuildFolderTree(text);
}

void TFileBrowser::ClearTree() {
    tn = 0;
    ti.clear();
    tf.clear();
    // Clearing the widget deletes its items, so the pointers in ti must go at the same time.
    TreeView1->clear();
}

bool TFileBrowser::AddSubFolders(int parent) {
    const QList<TFileField> folders = ListFolders(tf[parent]);
    ti.reserve(tn + folders.size());
    tf.reserve(tn + folders.size());
    for (const TFileField& f : folders) {
        if (f.name == u"." || f.name == u"..") continue;
        auto* node = new QTreeWidgetItem(ti[parent], {f.name});
        ti.append(node);
        // The child's path is the parent's path, which already ends with the delimiter, plus the
        // name and a delimiter.
        tf.append(tf[parent] + f.name + PathDelimiter());
        // tn is raised per node, so the check can stop in the middle of a folder: the rest of this
        // parent's sub-folders are left out too.
        if (++tn >= kMaxTreeNodes) return false;
    }
    return true;
}

void TFileBrowser::BuildFolderTree(const QString& folder) {
    // While building_ is set, TreeView1Change ignores the selection changes the clear, the new
    // items and expandAll may cause.
    building_ = true;
    // The label is set first because FillFileList, at the end, lists whatever folder it shows.
    SetCurrentFolder(folder);
    ClearTree();
    auto* root = new QTreeWidgetItem(TreeView1, {folder});
    ti.append(root);
    tf.append(folder);
    tn = 1;
    // tn grows while this loop runs, so children appended by earlier parents are visited later:
    // breadth first. A root holding a and b, with a holding c, gives ti as root, a, b, c.
    for (int j = 0; j < tn && j < kMaxTreeNodes; ++j)
        if (!AddSubFolders(j)) break;
    TreeView1->expandAll();
    building_ = false;
    FillFileList();
}

void TFileBrowser::TreeView1Change() {
    if (building_ || tn == 0) return;
    for (int i = 0; i < tn; ++i)
        if (ti[i]->isSelected()) {
            SetCurrentFolder(tf[i]);
            FillFileList();
            return;
        }
}

void TFileBrowser::FillFileList() {
    const QString folder = CurrentFolder();
    // With no current folder the grid keeps its old rows.
    if (folder.isEmpty()) return;
    // Every file is asked for; SetFiles keeps only the drawing extensions.
    FileList->SetFiles(ListFiles(folder, QStringLiteral("*")));
}

QString TFileBrowser::CurrentFolder() const {
    return Label1->text();
}

void TFileBrowser::SetCurrentFolder(const QString& folder) {
    Label1->setText(folder);
}

int TFileBrowser::TreeHeight() const {
    return treeHeight_;
}

void TFileBrowser::SetTreeHeight(int height) {
    // The height comes from the settings file: bounded before the sums below.
    height = std::clamp(height, 0, kSettingsMaxCoordinate);
    treeHeight_ = height;
    const QList<int> sizes = Splitter1->sizes();
    // The total keeps at least one pixel for the lower pane: sizes 100 and 300 with height 150
    // split as 150 and 250, but with height 500 the total becomes 501, split 500 and 1.
    const int total = std::max(sizes.value(0) + sizes.value(1), height + 1);
    Splitter1->setSizes({height, total - height});
}

int TFileBrowser::RowOfFile(const QString& name) const {
    // A linear scan in the grid's current, possibly sorted, order; the first exact match wins.
    for (int r = 0; r < FileList->rowCount(); ++r)
        if (FileList->RowAt(r)[TFileListModel::Name] == name) return r;
    return -1;
}

void TFileBrowser::SelectRow(int row) {
    StringGrid1->selectRow(row);
    StringGrid1->scrollTo(FileList->index(row, 0));
}

} // namespace qelt
