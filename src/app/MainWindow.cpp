/*
 * Builds the main window's four tabs and its status bar, and routes the file browser's clicks into
 * the summary memo and the drawing view. A grid click writes the file's summary lines, stores the
 * path in pending_ and asks the view to open it; the view's opened signal comes back to Opened,
 * which adds the kind's block only while that path is still pending_, then sets shown_, the title
 * and the status line. Settings are read in FormShow through ApplySettings and written in
 * FormClose from CurrentSettings. FormClose runs once, guarded by closed_, and deletes the layer
 * bar before the view and the view before the user folders. GrabWhenReady, grabTo_ and GrabNow let
 * a pending open finish before the window is pictured and closed.
 */
#include "app/MainWindow.h"

#include "Version.h"
#include "app/FileBrowser.h"
#include "app/OpenMessages.h"
#include "app/Printing.h"
#include "model/JwFuncTable.h"
#include "model/Summary.h"
#include "util/FileUtils.h"
#include "view/JwPanel.h"
#include "view/LayPanel.h"
#include "view/PlainText.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qelt {
namespace {

// The bare window title, which ShowTitle also puts after a drawing's name.
QString Caption() {
    return QStringLiteral("qelt ") + QString::fromLatin1(kVersion);
}

// The layout becomes w's own layout, so the single child fills the page edge to edge; it is
// returned for adding that child.
QVBoxLayout* TightColumn(QWidget* w) {
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Only checkable here; the buttons exclude each other through the QButtonGroup that
// BuildDrawingTab adds them to.
QToolButton* StickyButton(const QString& text, int width, int height, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setFixedSize(width, height);
    b->setCheckable(true);
    return b;
}

// A local file or folder among the dropped URLs; empty when there is none.
QString DroppedPath(const QMimeData* mime) {
    // Only the first local URL counts and remote ones are skipped, so a drop of nothing but web
    // links is refused in dragEnterEvent.
    if (!mime || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

// A pane's size from the settings as whole pixels; NaN is 0.
int PaneSize(double size) {
    // Negative values fail the test like NaN and give 0; large ones are capped before the int
    // conversion so it cannot overflow. Example: 250.7 gives 250.
    return size > 0 ? int(std::min(size, double(kSettingsMaxCoordinate))) : 0;
}

} // namespace

// folders_ is declared before userFolder_, so it exists when userFolder_ is read from it; the
// drawing tab also needs it for the view's temporary folder.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), folders_(std::make_unique<UserFolders>()),
      userFolder_(folders_->UserFolder()) {
    setWindowTitle(Caption());
    setAcceptDrops(true);
    auto* client = new QWidget(this);
    QVBoxLayout* column = TightColumn(client);
    TabControl1 = new QTabWidget(client);
    column->addWidget(TabControl1, 1);
    setCentralWidget(client);
    BuildBrowserTab();
    BuildSummaryTab();
    BuildDrawingTab();
    BuildMeasureTab();
    BuildStatusBar(column);
    // An empty text makes ShowStatus show the user folders' problem line, if there is one, from
    // the start.
    ShowStatus(QString());
    TabControl1->setCurrentIndex(0);
    // The design size; FormShow replaces it with the saved geometry.
    resize(638, 398);
}

TForm1::~TForm1() {
    FormClose();
}

void TForm1::BuildBrowserTab() {
    Browser = new TFileBrowser(TabControl1);
    TabItem1 = Browser;
    TabControl1->addTab(TabItem1, QStringLiteral("ファイル選択"));
    connect(Browser, &TFileBrowser::cellClicked, this, &TForm1::StringGrid1CellClick);
    connect(Browser, &TFileBrowser::rowActivated, this, &TForm1::StringGrid1RowActivated);
}

void TForm1::BuildSummaryTab() {
    TabItem2 = new QWidget(TabControl1);
    Memo1 = new QPlainTextEdit(TabItem2);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TightColumn(TabItem2)->addWidget(Memo1);
    TabControl1->addTab(TabItem2, QStringLiteral("ファイル内容"));
}

void TForm1::BuildDrawingTab() {
    TabItem3 = new QWidget(TabControl1);
    QVBoxLayout* column = TightColumn(TabItem3);
    ToolBar1 = new QWidget(TabItem3);
    ToolBar1->setFixedHeight(40);
    auto* tools = new QHBoxLayout(ToolBar1);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    ToolButtons = new QButtonGroup(this);
    ToolButtons->setExclusive(true);
    SpeedButton1 = StickyButton(QStringLiteral("移動"), 50, 40, ToolBar1);
    SpeedButton2 = StickyButton(QStringLiteral("拡縮"), 50, 40, ToolBar1);
    SpeedButton3 = StickyButton(QStringLiteral("回転"), 50, 40, ToolBar1);
    SpeedButton4 = StickyButton(QStringLiteral("機能"), 50, 40, ToolBar1);
    // The group's ids count up from kDspPan in button order, and idClicked hands the clicked id to
    // SetDspMode as the view's mode.
    int id = TJwPanel::kDspPan;
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
        ToolButtons->addButton(b, id++);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    SpeedButton1->setChecked(true);
    connect(ToolButtons, &QButtonGroup::idClicked, this, &TForm1::SetDspMode);
    column->addWidget(ToolBar1);
    JWP = new TJwPanel(TabItem3);
    // Set once here; OpenFile prepares the folder again before each open.
    JWP->SetTempFolder(folders_->ProcessFolder());
    column->addWidget(JWP, 1);
    connect(JWP, &TJwPanel::opened, this, &TForm1::Opened);
    // The names of pictures the view could not show, joined into one line; an empty list leaves
    // the status line as it is.
    connect(JWP, &TJwPanel::picturesMissing, this, [this](const QStringList& names) {
        if (!names.isEmpty()) ShowStatus(QStringLiteral("表示できない画像：") + names.join(u'、'));
    });
    // The print bar takes the view's document at each click and keeps its colour choice in the
    // user folder.
    PrintBar = new TPrintBar(ToolBar1, JWP, userFolder_);
    tools->addWidget(PrintBar);
    connect(PrintBar, &TPrintBar::message, this, &TForm1::ShowStatus);
    // Under the view, as wide as the tab; it edits the tables the view draws with.
    JLP = new TLayPanel(TabItem3, JWP->JwAtt());
    column->addWidget(JLP);
    TabControl1->addTab(TabItem3, QStringLiteral("画面"));
}

void TForm1::BuildMeasureTab() {
    TabItem4 = new QWidget(TabControl1);
    Splitter2 = new QSplitter(Qt::Horizontal, TabItem4);
    Splitter2->setHandleWidth(16);
    Splitter2->setChildrenCollapsible(false);
    ListBox1 = new QListWidget(Splitter2);
    ListBox1->setMinimumWidth(20);
    // Items follow the table's order, so a row's index is the function number ListBox1ItemClick
    // passes to StartFunction.
    for (const JwFuncItem& item : kJwFuncTable)
        ListBox1->addItem(QString::fromUtf16(item.text));
    auto* panel3 = new QWidget(Splitter2);
    QVBoxLayout* column = TightColumn(panel3);
    Memo2 = new QPlainTextEdit(panel3);
    auto* panel4 = new QWidget(panel3);
    panel4->setFixedHeight(34);
    // The copy button in the middle, the clear button at the right edge.
    auto* buttons = new QGridLayout(panel4);
    buttons->setContentsMargins(0, 0, 0, 0);
    SpeedButtonC = new QToolButton(panel4);
    SpeedButtonC->setText(QStringLiteral("CLP"));
    SpeedButtonC->setFixedSize(50, 34);
    SpeedButtonD = new QToolButton(panel4);
    SpeedButtonD->setText(QStringLiteral("消去"));
    SpeedButtonD->setFixedSize(50, 34);
    buttons->addWidget(SpeedButtonC, 0, 0, Qt::AlignCenter);
    buttons->addWidget(SpeedButtonD, 0, 0, Qt::AlignRight);
    column->addWidget(Memo2, 1);
    column->addWidget(panel4);
    Splitter2->addWidget(ListBox1);
    Splitter2->addWidget(panel3);
    // Only the memo side grows with the window; the list keeps its width.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    SetListWidth(200);
    // The handle sits after the list, so pos is the list's width; keeping it here lets the
    // settings save a dragged width while the tab is hidden.
    connect(Splitter2, &QSplitter::splitterMoved, this, [this](int pos) { listWidth_ = pos; });
    TightColumn(TabItem4)->addWidget(Splitter2);
    TabControl1->addTab(TabItem4, QStringLiteral("測定"));
    connect(ListBox1, &QListWidget::itemClicked, this, &TForm1::ListBox1ItemClick);
    connect(SpeedButtonC, &QToolButton::clicked, this, &TForm1::SpeedButtonCClick);
    connect(SpeedButtonD, &QToolButton::clicked, this, &TForm1::SpeedButtonDClick);
    // Connected after every tab is added, so adding tabs does not run TabControl1Change.
    connect(TabControl1, &QTabWidget::currentChanged, this, &TForm1::TabControl1Change);
}

// Also called from the SpeedButtonNClick methods, so the matching button is checked however the
// mode changes; the exclusive group unchecks the rest. JWP is null after FormClose.
void TForm1::SetDspMode(int mode) {
    if (JWP) JWP->DspMode = mode;
    ToolButtons->button(mode)->setChecked(true);
}

void TForm1::SpeedButton1Click() {
    SetDspMode(TJwPanel::kDspPan);
}

void TForm1::SpeedButton2Click() {
    SetDspMode(TJwPanel::kDspZoom);
}

void TForm1::SpeedButton3Click() {
    SetDspMode(TJwPanel::kDspRotate);
}

void TForm1::SpeedButton4Click() {
    SetDspMode(TJwPanel::kDspFunc);
}

void TForm1::ListBox1ItemClick(QListWidgetItem* Item) {
    // Nothing happens without an item, after the view is gone, or before any folder is chosen.
    if (!Item || !JWP || ListBox1->count() == 0 || Browser->CurrentFolder().isEmpty()) return;
    const int index = ListBox1->row(Item);
    if (index < 0) return;
    // The drawing tab is shown and the view put in function mode before the function starts, then
    // the view is redrawn.
    TabControl1->setCurrentWidget(TabItem3);
    SpeedButton4Click();
    JWP->Measure().StartFunction(index);
    JWP->dispDraw();
}

void TForm1::SpeedButtonCClick() {
    Memo2->selectAll();
    // Set directly: copying an empty selection would leave the clipboard as it was.
    QGuiApplication::clipboard()->setText(Memo2->toPlainText());
    // The selection is dropped again so the memo looks as before; the cursor stays at the end of
    // the text.
    QTextCursor c = Memo2->textCursor();
    c.clearSelection();
    Memo2->setTextCursor(c);
}

void TForm1::SpeedButtonDClick() {
    Memo2->clear();
}

// Every tab change asks the view for a waiting result; an empty one adds nothing to the memo.
void TForm1::TabControl1Change() {
    if (!JWP) return;
    const QString mess = JWP->Measure().TakeFuncMess();
    if (mess.isEmpty()) return;
    // The result's lines are separated by CR LF; the memo keeps its own line ends.
    Memo2->appendPlainText(QString(mess).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TForm1::BuildStatusBar(QVBoxLayout* column) {
    // A bar of its own rather than QStatusBar, which keeps a strip above its widgets and so
    // has no room for the 24-pixel button in its 26 pixels.
    auto* bar = new QWidget(this);
    bar->setFixedHeight(26);
    // The button stays centred: the message takes the left column, the grip the right one.
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(2, 0, 0, 0);
    statusLine_ = new QLabel(bar);
    statusLine_->setTextFormat(Qt::PlainText);
    // Without this the label's minimum follows its text, and a long message would widen the window
    // instead of being cut.
    statusLine_->setMinimumWidth(1);
    Button1 = new QPushButton(QStringLiteral("閉じる"), bar);
    Button1->setFixedSize(64, 24);
    grid->addWidget(statusLine_, 0, 0);
    grid->addWidget(Button1, 0, 1);
    grid->addWidget(new QSizeGrip(bar), 0, 2, Qt::AlignRight | Qt::AlignBottom);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    column->addWidget(bar);
    // close() goes through closeEvent, so the settings are saved there.
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
}

void TForm1::FormShow() {
    // Blocked so that filling the history does not run the combo's change handler for each entry.
    const QSignalBlocker quiet(Browser->ComboBox1);
    Browser->ComboBox1->clear();
    for (int code = 10; code <= 17; ++code)
        Browser->AddFolderHistory(SpecialFolderPath(code));
    // A "-" entry separates the two runs of special folders.
    Browser->AddFolderHistory(QStringLiteral("-"));
    for (int code = 20; code <= 27; ++code)
        Browser->AddFolderHistory(SpecialFolderPath(code));
    Browser->ClearTree();
    Memo1->clear();
    Memo2->clear();

    // Starts from the window's present state before the settings file is read into it.
    TWindowSettings s = CurrentSettings();
    LoadSettings(SettingsFile(), s);
    ApplySettings(s);
    const QString folder = s.Folder;
    const bool there = !folder.isEmpty() && FolderThere(folder);
    // With no history entry chosen, only the tree of the saved folder is built, if that folder
    // still exists.
    if (s.HistoryIndex < 0) {
        if (there) Browser->BuildFolderTree(folder);
        return;
    }
    // Otherwise the chosen history entry is applied first, then the saved folder is selected and
    // its files listed.
    Browser->ComboBox1Change();
    if (there) {
        Browser->SetCurrentFolder(folder);
        Browser->FillFileList();
    }
}

void TForm1::ApplySettings(const TWindowSettings& s) {
    // A settings file may ask for any geometry: the window stays whole on a screen.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect g = FitWindowToScreens(QRect(s.Left, s.Top, s.Width, s.Height), screens);
    move(g.topLeft());
    resize(g.size());
    const QSignalBlocker quiet(Browser->ComboBox1);
    Browser->ComboBox1->setCurrentIndex(
        s.HistoryIndex < Browser->ComboBox1->count() ? s.HistoryIndex : -1);
    Browser->SetTreeHeight(PaneSize(s.TreeHeight));
    Browser->SetCurrentFolder(s.Folder);
    SetListWidth(PaneSize(s.ListWidth));
}

TWindowSettings TForm1::CurrentSettings() const {
    // While maximised or full screen the normal size is saved, so the next run does not start at
    // screen size; the position is always pos().
    const QRect g = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    TWindowSettings s;
    s.Left = pos().x();
    s.Top = pos().y();
    s.Width = g.width();
    s.Height = g.height();
    s.HistoryIndex = Browser->ComboBox1->currentIndex();
    s.TreeHeight = Browser->TreeHeight();
    s.Folder = Browser->CurrentFolder();
    s.ListWidth = listWidth_;
    return s;
}

// The value is clamped to 0 … kSettingsMaxCoordinate first and always kept in listWidth_ for the
// settings.
void TForm1::SetListWidth(int width) {
    width = std::clamp(width, 0, kSettingsMaxCoordinate);
    listWidth_ = width;
    const QList<int> sizes = Splitter2->sizes();
    // A splitter never shown reports sizes {0, 0}, so the total is at least width + 1. Example:
    // width 200 with {0, 0} gives {200, 1}; with {150, 450} it gives {200, 400}.
    const int total = std::max(sizes.value(0) + sizes.value(1), width + 1);
    Splitter2->setSizes({width, total - width});
}

void TForm1::FormClose() {
    // The destructor calls this again after closeEvent has; the flag makes the second call do
    // nothing.
    if (closed_) return;
    closed_ = true;
    // Saved first, while the browser and the list width it reads still exist.
    SaveSettings(SettingsFile(), CurrentSettings());
    Browser->ClearTree();
    // The view's documents delete their unpacked images; then the folders can go.
    delete JLP; // it edits the view's tables
    JLP = nullptr;
    delete JWP;
    JWP = nullptr;
    // After this ShowStatus skips the folders' problem line, and Folders() must not be called.
    folders_.reset();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::StringGrid1CellClick(int row) {
    // Cleared first, so a row out of range or with an empty name leaves an empty summary.
    Memo1->clear();
    if (row < 0 || row >= Browser->FileList->rowCount()) return;
    const TFileListModel::Row& r = Browser->FileList->RowAt(row);
    if (r[TFileListModel::Name].isEmpty()) return;
    OpenFile(Browser->CurrentFolder() + r[TFileListModel::Name], r[TFileListModel::Size],
             r[TFileListModel::Date], r[TFileListModel::Time]);
}

void TForm1::StringGrid1RowActivated(int row) {
    if (row < 0 || row >= Browser->FileList->rowCount()) return;
    const QString path = Browser->CurrentFolder() + Browser->FileList->RowAt(row)[0];
    // A file already opening or already shown is not opened again; either way the drawing tab
    // comes to the front, after the summary tab that a click shows.
    if (path != pending_ && path != shown_) StringGrid1CellClick(row);
    TabControl1->setCurrentWidget(TabItem3);
}

void TForm1::OpenFile(const QString& path, const QString& size, const QString& date,
                      const QString& time) {
    Memo1->clear();
    TabControl1->setCurrentWidget(TabItem2);
    for (const QString& line : FileSummaryLines(path, size, date, time))
        Memo1->appendPlainText(line);
    if (!JWP) return;
    // A path that is no drawing kind is reported at once; clearing pending_ makes a result still
    // due for an earlier file be ignored in Opened, and a waiting grab goes ahead.
    if (KindOfDrawing(path) == JwFileKind::None) {
        pending_.clear();
        ShowStatus(OpenFailureText(path));
        if (!grabTo_.isEmpty()) GrabNow();
        return;
    }
    // Stored before the open starts, so Opened can match the view's answer to this path.
    pending_ = path;
    SyncDrawingTabSize();
    // The temporary folder may have gone since the start (another qelt ending removes it).
    JWP->SetTempFolder(folders_->PrepareProcessFolder());
    JWP->OpenFile(path);
}

void TForm1::SyncDrawingTabSize() {
    // A hidden tab page keeps the size it had when last shown (a page never shown has none),
    // and the view fits the paper to its own size: before a drawing opens behind the summary
    // tab, the drawing tab takes the size of the page on screen.
    QWidget* current = TabControl1->currentWidget();
    if (!current || current == TabItem3) return;
    TabItem3->setGeometry(current->geometry());
    // Forces the relayout now, so the view has its new size before OpenFile fits the paper.
    TabItem3->layout()->invalidate();
    TabItem3->layout()->activate();
}

void TForm1::Opened(const QString& fn, bool ok) {
    if (fn != pending_) return; // superseded by a later click
    pending_.clear();
    if (ok) {
        const std::shared_ptr<const JwDocument> doc = JWP->Document();
        const JwState& st = doc->State();
        QStringList block;
        // The document's kind picks the summary block; None adds nothing.
        switch (doc->JWtype) {
        case JwFileKind::Jww:
            block = Memo1jww(doc->JWW, st.JwPaperW, st.JwPaperH);
            break;
        case JwFileKind::Jws:
            block = Memo1jws(doc->JWS, st.JwPaperW, st.JwPaperH);
            break;
        case JwFileKind::Jwc:
            block = Memo1jwc(doc->JWC, st.JwPaperW, st.JwPaperH);
            break;
        case JwFileKind::Jwk:
            block = Memo1jwk(doc->JWK, st.JwPaperW, st.JwPaperH);
            break;
        case JwFileKind::None:
            break;
        }
        for (const QString& line : block)
            Memo1->appendPlainText(line);
        Memo1->moveCursor(QTextCursor::Start); // the file's name first
        shown_ = fn;
        // The layer bar gets the file's name and then redraws its buttons.
        JLP->JwFileName = fn;
        JLP->LayBtnDisp();
        ShowTitle(FileNameOnly(fn));
        // DamagedText is empty for a complete read, and ShowStatus then shows the folders' problem
        // line instead.
        ShowStatus(DamagedText(*doc));
    } else {
        ShowStatus(OpenFailureText(fn));
    }
    if (!grabTo_.isEmpty()) {
        // WaitFrame comes before the grab is queued, so the picture holds the drawing.
        JWP->WaitFrame();
        GrabNow();
    }
}

void TForm1::OpenPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        {
            // The blocker lives only in this block, so only the reset of the history index is
            // silent.
            const QSignalBlocker quiet(Browser->ComboBox1);
            Browser->ComboBox1->setCurrentIndex(-1);
        }
        Browser->BuildFolderTree(WithPathDelimiter(info.absoluteFilePath()));
        TabControl1->setCurrentWidget(TabItem1);
        return;
    }
    const QString folder = WithPathDelimiter(info.absolutePath());
    // The tree is rebuilt only when the file lies in another folder than the one shown.
    if (folder != Browser->CurrentFolder()) {
        {
            const QSignalBlocker quiet(Browser->ComboBox1);
            Browser->ComboBox1->setCurrentIndex(-1);
        }
        Browser->BuildFolderTree(folder);
    }
    const int row = Browser->RowOfFile(info.fileName());
    if (row >= 0) {
        Browser->SelectRow(row);
        StringGrid1CellClick(row);
    } else {
        // Not listed (another extension, or gone): its lines say what the listing knows.
        TFileField f;
        // Every file of the folder is listed to find this one's size, date and time. Example: a
        // dropped text file is not in the grid, but gets its real size line, and OpenFile then
        // reports that it is no drawing.
        for (const TFileField& listed : ListFiles(folder, QStringLiteral("*")))
            if (listed.name == info.fileName()) f = listed;
        // An empty name means the file was not found, so the size text is empty rather than "0".
        OpenFile(folder + info.fileName(), f.name.isEmpty() ? QString() : QString::number(f.size),
                 f.date, f.time);
    }
    // The drawing tab comes last, even when OpenFile has shown the summary tab.
    TabControl1->setCurrentWidget(TabItem3);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // Without a local path the drop is not offered to the window.
    if (!DroppedPath(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString path = DroppedPath(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenPath(path);
}

void TForm1::GrabWhenReady(const QString& png) {
    grabTo_ = png;
    // While an open is pending, Opened or the failure branch of OpenFile starts the grab instead.
    if (pending_.isEmpty()) GrabNow();
}

void TForm1::GrabNow() {
    // After the events already queued, so that the window has been laid out and painted.
    QTimer::singleShot(0, this, [this] {
        grab().save(grabTo_);
        // Closing goes through closeEvent, so the settings are saved after the picture.
        close();
    });
}

QString TForm1::StatusText() const {
    return statusLine_->text();
}

void TForm1::ShowStatus(const QString& text) {
    // With nothing else to say, the line tells why embedded images are not shown.
    const QString shown = text.isEmpty() && folders_ ? folders_->Problem() : text;
    statusLine_->setText(shown);
    // It holds the file's name, which may look like markup.
    statusLine_->setToolTip(PlainToolTip(shown));
}

void TForm1::ShowTitle(const QString& drawingName) {
    // Example: "plan.jww" gives "plan.jww — qelt " followed by the version.
    setWindowTitle(drawingName.isEmpty() ? Caption()
                                         : drawingName + QStringLiteral(" — ") + Caption());
}

} // namespace qelt
