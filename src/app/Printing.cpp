/*
 * Prints and saves the open drawing at the size of its own paper. PrintFit gives the scale, never
 * above 1, that fits that paper on a page; SetupPrinter sets the printer's page to the paper and
 * PrintDocument paints at printer dots per millimetre times that scale. TPrintBar holds the
 * buttons, takes the view's current document at each click and reports results through its message
 * signal; the colour choice is kept in print.ini in the user folder.
 */
#include "app/Printing.h"

#include "util/FileUtils.h"
#include "view/JwPanel.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QToolButton>
#include <algorithm>

namespace qelt {
namespace {

constexpr double kMmPerInch = 25.4;

QString PrintIni(const QString& folder) {
    return folder + QStringLiteral("print.ini");
}

const QString kColorKey = QStringLiteral("color");

} // namespace

double PrintFit(QSizeF paperMm, QSizeF pageMm) {
    // A zero, negative or NaN paper side gives 1. Example: A3 landscape 420 × 297 on A4 landscape
    // 297 × 210 gives min(1, 0.707, 0.707) = 0.707.
    if (!(paperMm.width() > 0) || !(paperMm.height() > 0)) return 1;
    return std::min({1.0, pageMm.width() / paperMm.width(), pageMm.height() / paperMm.height()});
}

QString PrintScaleText(double fit) {
    if (fit >= 1) return QStringLiteral("実寸 (1:1)");
    // One decimal of the percentage, so 0.707 reads "70.7".
    return QStringLiteral("縮小 %1 %").arg(fit * 100, 0, 'f', 1);
}

QString PrintScaleNote(const JwDocument& doc) {
    const QSizeF paper = cli::PrintPageMm(doc);
    QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // A4 is turned when the paper is wider than tall, so both sides are compared like for like.
    if (paper.width() > paper.height()) a4.transpose();
    return QStringLiteral("用紙 %1 × %2 mm: この大きさの用紙に%3、A4 に%4")
        .arg(paper.width(), 0, 'f', 0)
        .arg(paper.height(), 0, 'f', 0)
        .arg(PrintScaleText(1), PrintScaleText(PrintFit(paper, a4)));
}

void SetupPrinter(QPrinter& printer, const JwDocument& doc) {
    const QSizeF mm = cli::PrintPageMm(doc);
    const bool landscape = mm.width() > mm.height();
    // The size is given upright and landscape is set as orientation; FuzzyMatch lets a nearly
    // standard paper count as the standard size.
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    printer.setPageLayout(QPageLayout(size,
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    printer.setDocName(FileNameOnly(doc.State().JwFileName));
}

double PrintDocument(const JwDocument& doc, QPrinter& printer, bool color) {
    // The painter's origin at the sheet's corner: the paper is centred on the sheet, not on
    // the printable area, so that a 1:1 print measures true.
    printer.setFullPage(true);
    // Points to millimetres: 595 points times 25.4 / 72 give about 209.9 mm.
    const QSizeF page = printer.pageLayout().fullRectPoints().size() * (kMmPerInch / 72);
    const double fit = PrintFit(cli::PrintPageMm(doc), page);
    const QSize px(printer.width(), printer.height());
    // A printer without pixels returns 0, which PrintClick reports as failure.
    if (px.isEmpty()) return 0;
    // Dots per inch over 25.4 give dots per millimetre; at 1200 dpi that is 47.2, times a fit of
    // 0.707 about 33.4.
    cli::PaintPrintPage(doc, printer, px, printer.resolution() / kMmPerInch * fit, color);
    return fit;
}

QString SavePicture(const JwDocument& doc, const QString& fn, const ViewToSave* view, bool color) {
    const std::optional<cli::Format> format = cli::FormatNamed(QFileInfo(fn).suffix());
    if (!format) return QStringLiteral("PNG, SVG または PDF の名前を付けてください: ") + fn;
    QSaveFile out(fn);
    // QSaveFile replaces the file only at commit, so returning early on an error leaves any old
    // file untouched.
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    const QString title = FileNameOnly(doc.State().JwFileName);
    // With a view the picture shows what the view shows, with its attributes and angle; without
    // one the whole paper. An empty result means success.
    const QString error = view ? cli::WriteViewPicture(doc, *view->att, view->view,
                                                       view->drawAngDeg, *format, out, title, color)
                               : cli::WritePicture(doc, *format, out, {}, title, color);
    if (!error.isEmpty()) return error;
    if (!out.commit()) return out.errorString();
    return {};
}

bool LoadColorPrint(const QString& folder) {
    // A missing file or key reads as false.
    return QSettings(PrintIni(folder), QSettings::IniFormat).value(kColorKey, false).toBool();
}

void SaveColorPrint(const QString& folder, bool color) {
    QSettings(PrintIni(folder), QSettings::IniFormat).setValue(kColorKey, color);
}

TPrintBar::TPrintBar(QWidget* parent, TJwPanel* view, const QString& folder)
    : QWidget(parent), view_(view), folder_(folder) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    ColorPrint = new QCheckBox(QStringLiteral("カラー印刷"), this);
    // Set before toggled is connected, so loading the choice does not write it back.
    ColorPrint->setChecked(LoadColorPrint(folder_));
    PrintButton = new QPushButton(QStringLiteral("印刷…"), this);
    PreviewButton = new QPushButton(QStringLiteral("印刷プレビュー…"), this);
    SaveButton = new QToolButton(this);
    SaveButton->setText(QStringLiteral("画像として保存…"));
    SaveButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(SaveButton);
    menu->addAction(QStringLiteral("用紙全体…"), this, [this] { SaveClick(false); });
    menu->addAction(QStringLiteral("現在の表示…"), this, [this] { SaveClick(true); });
    SaveButton->setMenu(menu);
    for (QWidget* w : {static_cast<QWidget*>(ColorPrint), static_cast<QWidget*>(PrintButton),
                       static_cast<QWidget*>(PreviewButton), static_cast<QWidget*>(SaveButton)})
        row->addWidget(w);
    connect(ColorPrint, &QCheckBox::toggled, this,
            [this](bool on) { SaveColorPrint(folder_, on); });
    connect(PrintButton, &QPushButton::clicked, this, &TPrintBar::PrintClick);
    connect(PreviewButton, &QPushButton::clicked, this, &TPrintBar::PreviewClick);
}

std::shared_ptr<const JwDocument> TPrintBar::Drawing() const {
    std::shared_ptr<const JwDocument> doc = view_ ? view_->Document() : nullptr;
    // emit needs a non-const object, hence the cast; callers just return on null.
    if (!doc) emit const_cast<TPrintBar*>(this)->message(QStringLiteral("図面が開かれていません"));
    return doc;
}

void TPrintBar::PrintClick() {
    const std::shared_ptr<const JwDocument> doc = Drawing();
    if (!doc) return;
    QPrinter printer(QPrinter::HighResolution);
    SetupPrinter(printer, *doc);
    QPrintDialog dialog(&printer, this);
    // The scales, on the dialog's own tab; after printing the status line says the one used.
    auto* note = new QLabel;
    note->setTextFormat(Qt::PlainText);
    note->setText(PrintScaleNote(*doc));
    note->setWordWrap(true);
    note->setWindowTitle(QStringLiteral("縮尺"));
    dialog.setOptionTabs({note});
    dialog.setWindowTitle(QStringLiteral("印刷 — ") + PrintScaleNote(*doc));
    // A cancelled dialog prints nothing and sends no message.
    if (dialog.exec() != QDialog::Accepted) return;
    const double fit = PrintDocument(*doc, printer, ColorPrint->isChecked());
    emit message(fit > 0 ? QStringLiteral("印刷しました: ") + PrintScaleText(fit)
                         : QStringLiteral("印刷できませんでした"));
}

void TPrintBar::PreviewClick() {
    const std::shared_ptr<const JwDocument> doc = Drawing();
    if (!doc) return;
    QPrinter printer(QPrinter::HighResolution);
    SetupPrinter(printer, *doc);
    QPrintPreviewDialog dialog(&printer, this);
    // Captures by reference, which holds because the dialog runs to its end within this call; each
    // repaint of the preview updates the title with the scale used.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* p) {
        const double fit = PrintDocument(*doc, *p, ColorPrint->isChecked());
        dialog.setWindowTitle(QStringLiteral("印刷プレビュー — ") + PrintScaleText(fit));
    });
    dialog.exec();
}

void TPrintBar::SaveClick(bool currentView) {
    const std::shared_ptr<const JwDocument> doc = Drawing();
    if (!doc) return;
    // The suggested name is the drawing's own with ".png".
    const QString base = QFileInfo(doc->State().JwFileName).completeBaseName();
    const QString fn = QFileDialog::getSaveFileName(
        this, QStringLiteral("画像として保存"), base + QStringLiteral(".png"),
        QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)"));
    if (fn.isEmpty()) return;
    ViewToSave shown;
    // The pointers refer into the view, which lives through SavePicture.
    if (currentView) shown = {&view_->JwAtt(), view_->View(), view_->DrawAng};
    const QString error =
        SavePicture(*doc, fn, currentView ? &shown : nullptr, ColorPrint->isChecked());
    emit message(error.isEmpty() ? QStringLiteral("保存しました: ") + fn : error);
}

} // namespace qelt
