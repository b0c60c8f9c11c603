#pragma once
// Printing and saving pictures from the window, through the converter's own code: a print is
// the converter's PDF rendering (vector lines, real text, black unless colour printing is
// chosen) on the printer's page. A drawing prints at its true scale on a page of its paper's
// size; on a smaller page it is scaled down to fit, never up.
//
// TPrintBar holds the drawing tab's "印刷…", "印刷プレビュー…" and "画像として保存…" buttons
// and the "カラー印刷" check box, whose state is kept between runs in print.ini in the per-user
// folder (the window's settings file has a fixed set of lines).

#include "cli/Render.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QPrinter;
class QPushButton;
class QToolButton;

namespace qelt {

class TJwPanel;

// The factor that fits paper (mm) on page (mm): 1 when it fits at true scale, else less.
double PrintFit(QSizeF paperMm, QSizeF pageMm);
// What the fit means for the user, for instance "実寸 (1:1)" or "縮小 70.7 %".
QString PrintScaleText(double fit);

// For the print dialog: the page doc asks for and the scales it prints at, on that page and on A4
// (which a drawing on larger paper is often printed on), for instance
// "用紙 420 × 297 mm: この大きさの用紙に実寸 (1:1)、A4 に縮小 70.7 %".
QString PrintScaleNote(const JwDocument& doc);

// Sets printer to a page of doc's print size in its orientation, without margins.
void SetupPrinter(QPrinter& printer, const JwDocument& doc);
// Prints doc on the printer's page (one page), fitted; the fit used, 0 when painting could not
// start. The print dialog, the preview and the tests all print through it.
double PrintDocument(const JwDocument& doc, QPrinter& printer, bool color);

// Writes the picture to fn, in the format its extension names (.png, .svg, .pdf): with a view
// what it shows, else the whole paper as the converter writes it. Empty on success, else what
// went wrong.
struct ViewToSave {
    const TgraAttribute* att = nullptr;
    JwViewport view;
    double drawAngDeg = 0;
};
QString SavePicture(const JwDocument& doc, const QString& fn, const ViewToSave* view, bool color);

// The colour-printing choice in folder's print.ini; false when not set.
bool LoadColorPrint(const QString& folder);
void SaveColorPrint(const QString& folder, bool color);

class TPrintBar : public QWidget {
    Q_OBJECT
public:
    // view: the drawing view whose drawing is printed; folder: the per-user folder.
    TPrintBar(QWidget* parent, TJwPanel* view, const QString& folder);

    void PrintClick();
    void PreviewClick();
    // Ask for a file name, then save the paper or the current view.
    void SaveClick(bool currentView);

    QPushButton* PrintButton;
    QPushButton* PreviewButton;
    QToolButton* SaveButton;
    QCheckBox* ColorPrint;

signals:
    void message(const QString& text); // what happened, for the status line

private:
    std::shared_ptr<const JwDocument> Drawing() const;

    QPointer<TJwPanel> view_;
    QString folder_;
};

} // namespace qelt
