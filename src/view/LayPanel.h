#pragma once
// TLayPanel, the layer bar under the drawing view: two rows of buttons for the 16 layer groups
// and the 16 layers of the current group, each hidden (0), greyed (1) or shown (2), an "All"
// button per row and the restore button "Ｄ". A short press cycles a state, a long press (over
// half a second, the right button, Enter or Space) makes a group or layer current.
//
// The panel only edits the attribute tables the view draws with and sets jwvLayFlg; it never
// calls the view, which redraws when the pointer next enters it. Only the horizontal strip is
// built.

#include "render/GraAttribute.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QToolButton;

namespace qelt {

class ParentAlignment;

class TLayPanel : public QWidget {
    Q_OBJECT
public:
    // Seconds on a monotonic clock; tests drive their own.
    using Clock = std::function<double()>;

    // Tags of the buttons: 1..16 groups, 17 group "All", 18..33 layers, 34 layer "All".
    static constexpr int kTagGroupAll = 17, kTagLayer0 = 18, kTagLayerAll = 34;

    // att: the tables the view draws with; they must outlive the panel.
    TLayPanel(QWidget* parent, TgraAttribute& att, int left = 0, int top = 0, double Siz = 28,
              double Lsz = 120);

    // Alignment in the parent: 0 fill, 1 top, 2 bottom, 3 left, 4 right; others change nothing.
    void Layout(int n);
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    // The open drawing's file name; empty while none is open, and then the panel does nothing.
    QString JwFileName;

    void LayBtnDisp();
    void LayBtnChgLayStatG(int n);
    void LayBtnChgLayStatG_All();
    void LayBtnChgLayCurG(int n);
    void LayBtnChgLayStatL(int n);
    void LayBtnChgLayStatL_All();
    void LayBtnChgLayCurL(int n);

    void LayBtnRestore();
    void LayBtnMouseDown(int tag, int shift);
    void LayBtnMouseUp(int tag, int shift);
    // True when the key was taken (Enter or Space).
    bool LayBtnKeyDown(int tag, int key, const QString& text);

    double BSize;
    double LSize;
    double btTime = 0;
    int BtnState = 0;
    int PnType = 0;
    int allsw1 = 2;
    int allsw2 = 2;
    QToolButton* btd;
    std::array<QToolButton*, 17> btg{};
    std::array<QToolButton*, 17> btl{};
    std::array<QLabel*, 16> lag{};
    std::array<QLabel*, 16> lal{};
    QLabel* llg;
    QLabel* lly;

private:
    bool Active() const { return !JwFileName.isEmpty(); }
    int CurrentGroup() const { return att_.jwvCLay / 16; }
    int CurrentLayer() const { return att_.jwvCLay % 16; }
    void Changed();
    void ShortPress(int tag);
    void LongPress(int tag);
    QToolButton* MakeButton(const QString& text, int tag, QRect r, int fontPx);
    QLabel* MakeMark(QWidget* button, const QString& text, int y, int fontPx);
    QLabel* MakeName(const QString& text, QPoint at);

    TgraAttribute& att_;
    Clock clock_;
    ParentAlignment* align_;
};

} // namespace qelt
