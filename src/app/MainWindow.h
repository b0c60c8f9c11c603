#pragma once
// qelt's one window: the tabs "ファイル選択" (file browser), "ファイル内容" (the summary of the
// file clicked), "画面" (tool bar and drawing view) and "測定" (measurement list and results),
// and a status bar with the "閉じる" button and a line for what went wrong. It keeps its
// geometry, the folder history entry, the tree height, the current folder and the list width
// in the settings file between runs.

#include "app/Settings.h"
#include "app/UserFolders.h"

#include <QMainWindow>
#include <memory>

class QButtonGroup;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
class QToolButton;

namespace qelt {

class TFileBrowser;
class TJwPanel;
class TLayPanel;
class TPrintBar;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Makes the per-user folders and the window with its controls at their design sizes.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Fills the folder history, restores the settings, the tree and the file list. Called once
    // before the window is first shown, so that it appears where it was left.
    void FormShow();
    // Saves the settings, releases the drawing and removes this process's temporary files.
    // Runs once, when the window closes or is destroyed.
    void FormClose();

    // A file given on the command line or dropped on the window opens as a click on its row
    // would, then the drawing tab comes to the front; a folder becomes the current folder.
    void OpenPath(const QString& path);

    // The file of a grid row: the summary's five lines, then the drawing is opened.
    void StringGrid1CellClick(int row);
    // A double click or Enter: the row's drawing on the drawing tab.
    void StringGrid1RowActivated(int row);

    // Saves a picture of the window to `png` once the drawing being opened is on screen (at
    // once when none is), then closes the window. For the smoke test of the real program.
    void GrabWhenReady(const QString& png);

    // The tool buttons: the view's mode (pan, zoom, rotate, function), that button pressed.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    // Starts the measurement function of the item on the drawing tab; nothing while no folder
    // has been chosen.
    void ListBox1ItemClick(QListWidgetItem* Item);
    // "CLP": the whole memo to the clipboard as text, empty or not.
    void SpeedButtonCClick();
    // "消去": the memo emptied; a result still waiting in the view stays.
    void SpeedButtonDClick();
    // Any change of tab: the view's waiting result becomes one new entry of the memo.
    void TabControl1Change();

    QString SettingsFile() const { return userFolder_ + QStringLiteral("qelt.dat"); }
    // Until the window closes.
    const UserFolders& Folders() const { return *folders_; }
    // The line of the status bar.
    QString StatusText() const;

    QTabWidget* TabControl1;
    QWidget* TabItem1;
    QWidget* TabItem2;
    QWidget* TabItem3;
    QWidget* TabItem4;
    TFileBrowser* Browser;
    QPlainTextEdit* Memo1;
    QWidget* ToolBar1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QButtonGroup* ToolButtons;
    TJwPanel* JWP = nullptr;  // the drawing view
    TLayPanel* JLP = nullptr; // the layer bar under it
    TPrintBar* PrintBar;      // printing and saving pictures, at the tool bar's right
    QListWidget* ListBox1;
    QSplitter* Splitter2;
    QPlainTextEdit* Memo2;
    QToolButton* SpeedButtonC;
    QToolButton* SpeedButtonD;
    QPushButton* Button1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildBrowserTab();
    void BuildSummaryTab();
    void BuildDrawingTab();
    void BuildMeasureTab();
    void BuildStatusBar(QVBoxLayout* column);
    void ApplySettings(const TWindowSettings& s);
    TWindowSettings CurrentSettings() const;
    // Writes the five file lines and starts opening `path`.
    void OpenFile(const QString& path, const QString& size, const QString& date,
                  const QString& time);
    // The width of the measurement list, kept apart from the splitter, which knows no sizes
    // while its tab is hidden.
    void SetListWidth(int width);
    void ShowStatus(const QString& text);
    void ShowTitle(const QString& drawingName);
    // The view's answer to an open: the kind's summary block, the title and the status line.
    void Opened(const QString& fn, bool ok);
    void GrabNow();
    void SyncDrawingTabSize();
    void SetDspMode(int mode);

    std::unique_ptr<UserFolders> folders_;
    QString userFolder_;
    QLabel* statusLine_;
    QString pending_; // the file being opened, whose result the summary waits for
    QString shown_;   // the file on the drawing tab
    QString grabTo_;
    int listWidth_ = 0;
    bool closed_ = false;
};

} // namespace qelt
