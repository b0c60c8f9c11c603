// The tool buttons and the measurement tab: choosing a function, picking in the view, and the
// results that reach the memo when the tab changes.

#include "AppFixture.h"
#include "app/FileBrowser.h"
#include "app/MainWindow.h"
#include "support/JwwWriter.h"
#include "view/JwPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace qelt::testing {
namespace {

// Builds a line from (x1, y1) to (x2, y2) with fixed pen attributes, so every test line is drawn
// alike.
TEntJwwLine Line(double x1, double y1, double x2, double y2) {
    TEntJwwLine e;
    e.att.nPenColor = 2;
    e.att.nPenStyle = 1;
    e.start_x = x1;
    e.start_y = y1;
    e.end_x = x2;
    e.end_y = y2;
    return e;
}

// Each test gets its own 900 by 600 window, shown but never passed through FormShow. TearDown
// destroys it before the base fixture's cleanup runs.
class MeasureTabTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        w = std::make_unique<TForm1>();
        w->resize(900, 600);
        w->show();
    }
    void TearDown() override {
        w.reset();
        AppTest::TearDown();
    }
    // A horizontal and a vertical line on an A4 sheet, opened from the test's folder.
    void OpenTwoLines() {
        JwwFixture f;
        f.header.hd.nZumen = 4;
        // The horizontal line runs along y = -50 from x = -100 to 100. The vertical one runs along
        // x = 60 from y = -30 to 70, so they cross at (60, -50).
        AddEntity(f.lists, Line(-100, -50, 100, -50));
        AddEntity(f.lists, Line(60, -30, 60, 70));
        WriteFile(Files() + "two.jww", BuildJww(f));
        OpenFrom(Files(), QStringLiteral("two.jww"));
    }
    void OpenFrom(const QString& folder, const QString& name) {
        w->Browser->BuildFolderTree(folder);
        // RowOfFile gives a negative row when the name is not listed. The ASSERT then leaves only
        // this helper, and the calling test goes on.
        const int row = w->Browser->RowOfFile(name);
        ASSERT_GE(row, 0);
        w->StringGrid1CellClick(row);
        ASSERT_TRUE(w->JWP->WaitOpened());
    }
    void Choose(int item) {
        // Choosing a function makes the view render again, so the wait for a frame keeps later
        // clicks from landing on a stale view.
        w->ListBox1ItemClick(w->ListBox1->item(item));
        ASSERT_TRUE(w->JWP->WaitFrame());
    }
    // The view's pixel of drawing point (x, y); the view is not turned here.
    QPoint Screen(double x, double y) const {
        const JwViewport& v = w->JWP->View();
        // x counts from the view's left edge and y from its top, because screen y grows downward.
        // For example, with ViewMinX -150 and ViewScale 2, x = 0 maps to pixel 300.
        return QPoint(qRound((x - v.ViewMinX) * v.ViewScale),
                      qRound((v.ViewMaxY - y) * v.ViewScale));
    }
    void ClickAt(double x, double y) {
        QTest::mouseClick(w->JWP, Qt::LeftButton, {}, Screen(x, y));
    }
    void ChangeTab() {
        // Going to the measurement tab and back is the tab change that hands a waiting result to
        // Memo2. Ending on the drawing tab lets later clicks reach the view.
        w->TabControl1->setCurrentWidget(w->TabItem4);
        w->TabControl1->setCurrentWidget(w->TabItem3);
    }
    // Memo2 shows line feeds where FuncMess holds CR LF, so results are compared in the memo's
    // form.
    static QString MemoForm(QString text) { return text.replace(QStringLiteral("\r\n"), "\n"); }

    std::unique_ptr<TForm1> w;
};

TEST_F(MeasureTabTest, ToolButtonsSetTheModeOneAtATime) {
    EXPECT_TRUE(w->SpeedButton1->isChecked());
    EXPECT_EQ(w->JWP->DspMode, TJwPanel::kDspPan);
    const struct {
        QToolButton* button;
        int mode;
    } rows[] = {
        {w->SpeedButton3, TJwPanel::kDspRotate}, // 回転 releases 移動
        {w->SpeedButton2, TJwPanel::kDspZoom},
        {w->SpeedButton4, TJwPanel::kDspFunc},
        {w->SpeedButton1, TJwPanel::kDspPan},
    };
    // After each click exactly one of the four buttons is checked. The last row returns the window
    // to pan mode, the state it started in.
    for (const auto& r : rows) {
        r.button->click();
        EXPECT_EQ(w->JWP->DspMode, r.mode);
        for (QToolButton* b : {w->SpeedButton1, w->SpeedButton2, w->SpeedButton3, w->SpeedButton4})
            EXPECT_EQ(b->isChecked(), b == r.button) << b->text().toStdString();
    }
}

TEST_F(MeasureTabTest, ChoosingAFunctionShowsTheDrawingInFunctionModeWithItsPrompt) {
    // no folder chosen yet: nothing happens
    w->ListBox1ItemClick(w->ListBox1->item(0));
    // Without a drawing the click neither switches tabs nor sets a function number.
    EXPECT_EQ(w->TabControl1->currentIndex(), 0);
    EXPECT_EQ(w->JWP->Measure().FuncNo, 0);

    OpenTwoLines();
    const struct {
        int item, funcNo;
        const char16_t* prompt;
    } rows[] = {
        {0, 1000, u"【要素を指示して下さい】"},
        {6, 1100, u"【距離測定：始点を指示して下さい】"},
        {10, 1210, u"【面積測定：円弧・ソリッド要素を指示して下さい】"},
    };
    for (const auto& r : rows) {
        // Starting on the measurement tab proves that choosing a function is what brings the
        // drawing tab forward.
        w->TabControl1->setCurrentWidget(w->TabItem4);
        const uint64_t before = w->JWP->RenderRequests();
        Choose(r.item);
        EXPECT_EQ(w->TabControl1->currentWidget(), w->TabItem3);
        EXPECT_EQ(w->JWP->DspMode, TJwPanel::kDspFunc);
        EXPECT_TRUE(w->SpeedButton4->isChecked());
        EXPECT_EQ(w->JWP->Measure().FuncNo, r.funcNo);
        EXPECT_EQ(w->JWP->Measure().FuncComm, QString::fromUtf16(r.prompt));
        EXPECT_GT(w->JWP->RenderRequests(), before);
    }
}

TEST_F(MeasureTabTest, APickReachesTheMemoOnceAtTheNextTabChange) {
    OpenTwoLines();
    Choose(1); // element information of lines
    // (0, -50) lies on the horizontal line, and (60, 20) halfway up the vertical one.
    ClickAt(0, -50);
    const QString first = w->JWP->Measure().FuncMess;
    ASSERT_FALSE(first.isEmpty());
    ClickAt(60, 20);
    const QString second = w->JWP->Measure().FuncMess;
    ASSERT_NE(second, first);
    ChangeTab();
    // only the second pick: each replaces the one waiting
    EXPECT_EQ(w->Memo2->toPlainText(), MemoForm(second));
    // The memo is unchanged by a second tab change, so a delivered result is not added again.
    ChangeTab();
    EXPECT_EQ(w->Memo2->toPlainText(), MemoForm(second));
}

TEST_F(MeasureTabTest, CopyAndClearButtons) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // SpeedButtonC copies the memo. Even an empty memo overwrites the clipboard.
    w->SpeedButtonC->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString()); // an empty memo copies ""

    OpenTwoLines();
    Choose(1);
    ClickAt(0, -50);
    ChangeTab();
    const QString shown = w->Memo2->toPlainText();
    ASSERT_FALSE(shown.isEmpty());
    w->SpeedButtonC->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    EXPECT_FALSE(w->Memo2->textCursor().hasSelection());

    // This pick waits in the view while SpeedButtonD clears only the memo.
    ClickAt(60, 20);
    w->SpeedButtonD->click();
    EXPECT_TRUE(w->Memo2->toPlainText().isEmpty());
    // the result still waiting in the view comes with the next tab change
    ChangeTab();
    EXPECT_FALSE(w->Memo2->toPlainText().isEmpty());
}

// Two clicks near the ends of the longest line of a bundled drawing, as a user measures it.
TEST_F(MeasureTabTest, TwoPointDistanceOfABundledDrawingReachesTheMemo) {
    const QString folder = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/");
    OpenFrom(folder, QStringLiteral("legend-lines.jww"));
    Choose(6); // 距離測定（２点）
    const TJwData& JW = w->JWP->Document()->JW;
    ASSERT_GT(JW.EntLineN, 0);
    TEntJwwLine longest = JW.EntLine[0];
    // The longest line is chosen so that two clicks near its ends are well apart on screen.
    for (const TEntJwwLine& l : JW.EntLine)
        if (std::hypot(l.end_x - l.start_x, l.end_y - l.start_y) >
            std::hypot(longest.end_x - longest.start_x, longest.end_y - longest.start_y))
            longest = l;
    const QPoint p1 = Screen(longest.start_x, longest.start_y);
    const QPoint p2 = Screen(longest.end_x, longest.end_y);
    // Each click is one pixel off the exact end, as a user's click would be, so the measured
    // points come from the pick, not from the click position.
    QTest::mouseClick(w->JWP, Qt::LeftButton, {}, p1 + QPoint(1, 1));
    QTest::mouseClick(w->JWP, Qt::LeftButton, {}, p2 - QPoint(1, 1));
    // Switching to the measurement tab delivers the distance to Memo2.
    w->TabControl1->setCurrentWidget(w->TabItem4);

    const double paper =
        std::hypot(longest.end_x - longest.start_x, longest.end_y - longest.start_y);
    // The layer group comes from integer division of the current layer by 16. For example, jwvCLay
    // 37 gives group 2, whose adScale turns the paper length into the real length.
    const int group = w->JWP->JwAtt().jwvCLay / 16;
    const double real = paper * JW.EntLgrp[group].adScale;
    const QString memo = w->Memo2->toPlainText();
    // The memo must hold both distances with eight decimals: the length on paper, and the real one
    // followed by a full-width space.
    EXPECT_TRUE(memo.contains("　距離:" + QString::number(paper, 'f', 8))) << memo.toStdString();
    EXPECT_TRUE(memo.contains("　距離:" + QString::number(real, 'f', 8) + "　"))
        << memo.toStdString();
}

} // namespace
} // namespace qelt::testing
