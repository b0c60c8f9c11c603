// The layer bar driven as a hand drives it: short, long and right presses, Enter and Space on
// group and layer buttons, the "All" cycles and the restore button, on a drawing with elements
// on layer 0 of group 0 and on layer 5 of group 3, whose scale is 1:50.

#include "view/LayPanel.h"
#include "ViewFixture.h"

#include <QLabel>
#include <QToolButton>

namespace qelt::testing {
namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlack = 0xFF000000;

enum class Hand { Short, Long, Right, Enter, Space };

class LayPanelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        lay.SetClock([this] { return now; });
        lay.show();
    }
    static QByteArray TwoGroupDrawing() {
        JwwFixture f;
        f.header.hd.nZumen = 4;
        f.header.groups[3].adScale = 50;
        f.header.groups[3].aStrGLayName = QStringLiteral("家具");
        AddEntity(f.lists, LineOf(kLines[0]));
        TEntJwwLine e = LineOf(kLines[1]);
        e.att.nGLayer = 3;
        e.att.nLayer = 5;
        AddEntity(f.lists, e);
        return BuildJww(f);
    }
    void OpenBoth() {
        Open(TwoGroupDrawing());
        lay.JwFileName = QStringLiteral("a.jww");
        lay.LayBtnDisp();
    }
    // The button of group n or layer n of the current group.
    QToolButton* Button(bool layer, int n) const { return layer ? lay.btl[n] : lay.btg[n]; }
    void Do(Hand hand, QToolButton* b) {
        switch (hand) {
        case Hand::Short:
        case Hand::Long:
            QTest::mousePress(b, Qt::LeftButton);
            now += hand == Hand::Long ? 0.6 : 0.2;
            QTest::mouseRelease(b, Qt::LeftButton);
            break;
        case Hand::Right:
            QTest::mousePress(b, Qt::RightButton);
            QTest::mouseRelease(b, Qt::RightButton);
            break;
        case Hand::Enter:
            QTest::keyClick(b, Qt::Key_Return);
            break;
        case Hand::Space:
            QTest::keyClick(b, Qt::Key_Space);
            break;
        }
    }
    // The colour the mark is painted in: red or black, whichever pixels it has; 0 neither.
    static QRgb MarkColour(QLabel* mark) {
        const QImage im = mark->grab().toImage();
        QRgb found = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) {
                const QRgb c = im.pixel(x, y);
                if (c == kRed) return kRed;
                if (c == kBlack) found = kBlack;
            }
        return found;
    }
    TgraAttribute& Att() { return panel.JwAtt(); }

    double now = 100;
    TLayPanel lay{nullptr, panel.JwAtt()};
};

struct PressRow {
    const char* why;
    Hand hand;
    bool layer;
    int index;
    int wantCLay;
    int wantSta; // of the pressed group or layer
    const char16_t* caption;
    const char16_t* mark;
};

const PressRow kPresses[] = {
    // a short press hides a shown group: no digit, a low mark
    {"short group 3", Hand::Short, false, 3, 0, 0, u"", u"＿"},
    // the current group's state cannot change
    {"short current group", Hand::Short, false, 0, 0, 2, u"0", u"□"},
    // held past half a second: group 3 becomes current with its remembered layer 0
    {"long group 3", Hand::Long, false, 3, 48, 2, u"3", u"□"},
    // the right button is a long press
    {"right group 3", Hand::Right, false, 3, 48, 2, u"3", u"□"},
    {"short layer 5", Hand::Short, true, 5, 0, 0, u"", u"＿"},
    {"short current layer", Hand::Short, true, 0, 0, 2, u"0", u"〇"},
    {"right layer 5", Hand::Right, true, 5, 5, 2, u"5", u"〇"},
    // Enter and Space on a focused button are long presses
    {"enter layer 7", Hand::Enter, true, 7, 7, 2, u"7", u"〇"},
    {"space layer 7", Hand::Space, true, 7, 7, 2, u"7", u"〇"},
};

TEST_F(LayPanelTest, PressesChangeStatesCaptionsAndMarks) {
    OpenBoth();
    const TgraAttribute fresh = Att();
    for (const PressRow& r : kPresses) {
        SCOPED_TRACE(r.why);
        Att() = fresh;
        lay.LayBtnDisp();
        Do(r.hand, Button(r.layer, r.index));
        EXPECT_EQ(Att().jwvCLay, r.wantCLay);
        const int sta = r.layer ? Att().jwvLay[16 * (r.wantCLay / 16) + r.index].sta
                                : Att().jwvGLay[r.index].sta;
        EXPECT_EQ(sta, r.wantSta);
        EXPECT_EQ(Button(r.layer, r.index)->text(), QString::fromUtf16(r.caption));
        const QLabel* mark = r.layer ? lay.lal[r.index] : lay.lag[r.index];
        EXPECT_EQ(mark->text(), QString::fromUtf16(r.mark));
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(lay.btg[n]->isChecked(), n == r.wantCLay / 16) << "group " << n;
            EXPECT_EQ(lay.btl[n]->isChecked(), n == r.wantCLay % 16) << "layer " << n;
        }
        EXPECT_TRUE(Att().jwvLayFlg);
        EXPECT_EQ(lay.BtnState, 0);
    }
}

TEST_F(LayPanelTest, MarksAreRedWhereElementsLieAndNamesShowTheGroupScale) {
    OpenBoth();
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(MarkColour(lay.lag[g]), g == 0 || g == 3 ? kRed : kBlack) << g;
    EXPECT_EQ(MarkColour(lay.lal[0]), kRed);
    EXPECT_EQ(MarkColour(lay.lal[5]), kBlack);
    EXPECT_EQ(lay.llg->text(), QStringLiteral("[0]  尺度:1.00000"));
    EXPECT_TRUE(lay.btg[3]->toolTip().contains(QStringLiteral("家具")));
    EXPECT_TRUE(lay.btg[3]->toolTip().contains(u'1'));

    lay.LayBtnChgLayCurG(3);
    EXPECT_EQ(MarkColour(lay.lal[0]), kBlack);
    EXPECT_EQ(MarkColour(lay.lal[5]), kRed);
    EXPECT_EQ(lay.llg->text(), QStringLiteral("[3] 家具 尺度:0.02000"));
    EXPECT_EQ(lay.lly->text(), Att().jwvLay[48].nam);
}

TEST_F(LayPanelTest, AllButtonsHideGreyAndShowAllButTheCurrent) {
    OpenBoth();
    for (const int want : {0, 1, 2}) {
        Do(Hand::Short, lay.btg[16]);
        Do(Hand::Long, lay.btl[16]); // a long press on "All" is the same cycle
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(Att().jwvGLay[n].sta, n == 0 ? 2 : want) << "group " << n;
            EXPECT_EQ(Att().jwvLay[n].sta, n == 0 ? 2 : want) << "layer " << n;
        }
        EXPECT_EQ(lay.btg[16]->text(), QStringLiteral("All"));
    }
}

TEST_F(LayPanelTest, RestoreBringsBackTheFileStatesAndKeepsTheCounts) {
    OpenBoth();
    Do(Hand::Short, lay.btg[16]);
    Do(Hand::Long, lay.btg[3]);
    Do(Hand::Short, lay.btl[0]);
    ASSERT_EQ(Att().jwvCLay, 48);
    lay.btd->click();
    EXPECT_EQ(Att().jwvCLay, 0);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(Att().jwvGLay[n].sta, 2) << n;
    EXPECT_EQ(Att().jwvLay[48].sta, 2);
    EXPECT_EQ(Att().GetAttrLayerCount(53), 1);
    EXPECT_EQ(MarkColour(lay.lag[3]), kRed);
    EXPECT_EQ(lay.allsw1, 2);
    // the cycle starts over: hide first
    Do(Hand::Short, lay.btg[16]);
    EXPECT_EQ(Att().jwvGLay[1].sta, 0);
}

TEST_F(LayPanelTest, NothingHappensBeforeAFileIsOpen) {
    for (const Hand hand : {Hand::Short, Hand::Long, Hand::Right, Hand::Enter})
        Do(hand, lay.btg[3]);
    Do(Hand::Short, lay.btg[16]);
    lay.btd->click();
    EXPECT_EQ(Att().jwvGLay[3].sta, 2);
    EXPECT_EQ(Att().jwvCLay, 0);
    EXPECT_FALSE(Att().jwvLayFlg);
    EXPECT_EQ(lay.btg[3]->text(), QStringLiteral("3"));
    EXPECT_EQ(lay.lag[3]->text(), QStringLiteral("□"));
    EXPECT_EQ(lay.allsw1, 2);
}

TEST_F(LayPanelTest, BuiltAt624By56AndAlignedToTheBottomOfItsParent) {
    EXPECT_EQ(lay.size(), QSize(624, 56));
    EXPECT_EQ(lay.btd->geometry(), QRect(0, 0, 28, 56));
    EXPECT_EQ(lay.btg[16]->geometry(), QRect(17 * 28, 0, 28, 28));
    EXPECT_EQ(lay.btl[0]->geometry(), QRect(28, 28, 28, 28));
    EXPECT_EQ(lay.llg->text(), QStringLiteral("[レイヤグループ名]"));
    EXPECT_EQ(lay.lly->pos(), QPoint(504, 35));
    QWidget tab;
    tab.resize(800, 400);
    tab.show();
    TLayPanel bottom(&tab, Att());
    bottom.Layout(2);
    EXPECT_EQ(bottom.geometry(), QRect(0, 344, 800, 56));
    tab.resize(700, 300); // it follows the parent
    EXPECT_EQ(bottom.geometry(), QRect(0, 244, 700, 56));
}

// The drawing follows a layer change once the pointer comes back, with one picture only.
TEST_F(LayPanelTest, ViewRedrawsOnceWhenThePointerReturns) {
    OpenBoth();
    const uint64_t before = panel.RenderRequests();
    Do(Hand::Short, lay.btg[3]);
    Do(Hand::Short, lay.btl[4]);
    EXPECT_EQ(panel.RenderRequests(), before);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&panel, &enter);
    EXPECT_EQ(panel.RenderRequests(), before + 1);
    EXPECT_FALSE(Att().jwvLayFlg);
    QApplication::sendEvent(&panel, &enter);
    EXPECT_EQ(panel.RenderRequests(), before + 1);
    ASSERT_TRUE(panel.WaitFrame());
}

} // namespace
} // namespace qelt::testing
