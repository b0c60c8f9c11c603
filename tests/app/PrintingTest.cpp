// Printing and saving pictures from the window: a print goes to a PDF file through the function
// the print dialog and the preview use, so its page and its text can be read back with
// poppler's tools, as a printer spooler would see them.

#include "app/Printing.h"
#include "AppFixture.h"
#include "app/MainWindow.h"
#include "view/JwPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>

namespace qelt::testing {
namespace {

const QString kFloorPlan = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/floor-plan.jww");
// A text of the plan's site drawing.
const QString kPlanText = QStringLiteral("隣地境界線");
constexpr double kPointsPerMm = 72 / 25.4;

QString Tool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool HavePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// The text of a PDF, as pdftotext extracts it.
QString PdfText(const QString& pdf) {
    return Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

// The first page's size in points, from pdfinfo.
QSizeF PdfPage(const QString& pdf) {
    const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = re.match(Tool(QStringLiteral("pdfinfo"), {pdf}));
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

// The left edge of the first word that is `word`, in points; NaN when it is not there.
double WordLeft(const QString& pdf, const QString& word) {
    const QString html = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
    const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>") +
                                QRegularExpression::escape(word) + QStringLiteral("<"));
    const QRegularExpressionMatch m = re.match(html);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

class Printing : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!HavePoppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are missing";
        ASSERT_TRUE(doc_.OpenFile(kFloorPlan));
    }
    JwDocument doc_;
};

TEST_F(Printing, PrintsThePaperAtTrueScaleOrFittedWithRealText) {
    // The plan's paper is A3 landscape, 420 × 297 mm.
    const struct {
        const char* what;
        std::optional<QPageSize::PageSizeId> page; // the page chosen in the dialog
        QSizeF mm;                                 // the page printed on
        double fit;
    } cases[] = {
        {"the paper's own page: 1:1", std::nullopt, {420, 297}, 1},
        {"A4: scaled down by 297 / 420", QPageSize::A4, {297, 210}, 297.0 / 420},
    };
    EXPECT_EQ(PrintScaleNote(doc_),
              "用紙 420 × 297 mm: この大きさの用紙に実寸 (1:1)、A4 に縮小 70.7 %");
    double left1to1 = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = Files() + QStringLiteral("print.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        SetupPrinter(printer, doc_);
        if (c.page) printer.setPageSize(QPageSize(*c.page));
        const double fit = PrintDocument(doc_, printer, false);
        EXPECT_NEAR(fit, c.fit, 1e-3);
        const QSizeF page = PdfPage(pdf);
        EXPECT_NEAR(page.width(), c.mm.width() * kPointsPerMm, 1);
        EXPECT_NEAR(page.height(), c.mm.height() * kPointsPerMm, 1);
        EXPECT_TRUE(PdfText(pdf).contains(kPlanText));
        // Scaled about the page's centre: a text's distance from it shrinks by the fit.
        const double left = WordLeft(pdf, kPlanText) - page.width() / 2;
        ASSERT_FALSE(std::isnan(left));
        if (c.fit == 1)
            left1to1 = left;
        else
            EXPECT_NEAR(left, left1to1 * c.fit, 2);
    }
}

TEST_F(Printing, SavesThePaperAndTheViewInEachFormat) {
    // A view of 400 × 300 pixels at 4 pixels per paper millimetre, on the paper's centre:
    // 100 × 75 mm of the paper.
    const JwState& s = doc_.State();
    ViewToSave shown;
    shown.att = &s.JwAtt;
    shown.view = {
        s.JwPaperCx - 50, s.JwPaperCx + 50, s.JwPaperCy - 37.5, s.JwPaperCy + 37.5, 4, 400, 300};
    const struct {
        const char* name;
        bool view;
        QSize png;    // pixels, for a PNG
        QSizeF pdfMm; // page, for a PDF
        const char* svgViewBox;
    } cases[] = {
        {"paper.png", false, {2000, 1414}, {}, nullptr}, // the converter's width, A3's aspect
        {"paper.svg", false, {}, {}, "viewBox=\"0 0 "},
        {"paper.pdf", false, {}, {420, 297}, nullptr},
        {"view.png", true, {400, 300}, {}, nullptr},
        {"view.svg", true, {}, {}, "viewBox=\"0 0 400 300\""},
        {"view.pdf", true, {}, {100, 75}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fn = Files() + QString::fromLatin1(c.name);
        ASSERT_EQ(SavePicture(doc_, fn, c.view ? &shown : nullptr, false), QString());
        if (!c.png.isEmpty()) {
            const QImage image(fn);
            EXPECT_EQ(image.size(), c.png);
            // Something of the drawing is in it, not only the background.
            EXPECT_GT(image.convertToFormat(QImage::Format_Indexed8).colorCount(), 1);
        }
        if (c.svgViewBox) {
            EXPECT_TRUE(ReadFile(fn).contains(c.svgViewBox));
        }
        if (!c.pdfMm.isEmpty()) {
            const QSizeF page = PdfPage(fn);
            EXPECT_NEAR(page.width(), c.pdfMm.width() * kPointsPerMm, 1);
            EXPECT_NEAR(page.height(), c.pdfMm.height() * kPointsPerMm, 1);
        }
    }
    EXPECT_TRUE(PdfText(Files() + "paper.pdf").contains(kPlanText));
    EXPECT_NE(SavePicture(doc_, Files() + QStringLiteral("paper.gif"), nullptr, false), QString());
}

TEST_F(AppTest, PrintButtonsOpenTheirDialogsStatingTheScale) {
    TForm1 w;
    w.PrintBar->PrintButton->click();
    EXPECT_EQ(w.StatusText(), "図面が開かれていません");
    w.JWP->OpenFile(kFloorPlan);
    ASSERT_TRUE(w.JWP->WaitOpened());
    const struct {
        QPushButton* button;
        const char* title;
    } cases[] = {
        {w.PrintBar->PrintButton,
         "印刷 — 用紙 420 × 297 mm: この大きさの用紙に実寸 (1:1)、A4 に縮小 70.7 %"},
        // The preview's page is the paper's own.
        {w.PrintBar->PreviewButton, "印刷プレビュー — 実寸 (1:1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QString seen;
        QTimer::singleShot(0, &w, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                seen = dialog->windowTitle();
                dialog->close();
            }
        });
        c.button->click();
        EXPECT_EQ(seen, QString::fromUtf8(c.title));
    }
}

TEST_F(AppTest, ColourPrintingIsRememberedOutsideTheSettingsFile) {
    {
        TForm1 w;
        EXPECT_FALSE(w.PrintBar->ColorPrint->isChecked());
        w.PrintBar->ColorPrint->setChecked(true);
    }
    TForm1 w;
    EXPECT_TRUE(w.PrintBar->ColorPrint->isChecked());
    w.FormClose();
    // qelt.dat keeps its eight lines.
    EXPECT_EQ(ReadFile(SettingsFile()).count("\r\n"), 8);
}

} // namespace
} // namespace qelt::testing
