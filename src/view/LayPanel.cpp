/*
 * Builds the two button rows with their coloured marks and the name labels, and sends each
 * button's press and release to LayBtnMouseDown and LayBtnMouseUp, which time the press and pick
 * ShortPress or LongPress. Both dispatch by tag to the state and current-layer editors. Each
 * editor ends in Changed, which repaints every button from att_ and sets jwvLayFlg. The current
 * group and layer come from jwvCLay as group*16+layer, and neither a cycle nor an All button
 * touches the current one.
 */
#include "view/LayPanel.h"

#include "view/JwPanel.h"
#include "view/ParentAlignment.h"
#include "view/PlainText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <chrono>

namespace qelt {
namespace {

// A primary-button release at most this long after the press counts as short: pressed at 10.0 s
// and released at 10.5 s still cycles a state.
constexpr double kLongPressSeconds = 0.5;
constexpr QRgb kMarkUsed = 0xFFFF0000; // the group or layer holds elements
constexpr QRgb kMarkEmpty = 0xFF000000;

// Monotonic, so wall-clock changes cannot turn a press long or short.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

QFont Gothic(int px) {
    QFont f(QStringLiteral("MS Gothic"));
    // For a tiny Siz the scaled sizes can reach zero, so one pixel is the floor.
    f.setPixelSize(std::max(1, px));
    return f;
}

QString HexDigit(int i) {
    return QString::number(i, 16).toUpper();
}

// A group or layer button: its press, release and keys go to the panel's handlers instead of
// the toolkit's own click logic, which would toggle the pressed state behind the panel's back.
class LayButton : public QToolButton {
public:
    LayButton(QWidget* parent, TLayPanel& panel, int tag)
        : QToolButton(parent), panel_(panel), tag_(tag) {}

protected:
    // Only records the press; the action waits for the release, when the press's length is known.
    void mousePressEvent(QMouseEvent* e) override {
        setDown(true);
        panel_.LayBtnMouseDown(tag_, ShiftBits(*e));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        setDown(false);
        panel_.LayBtnMouseUp(tag_, ShiftBits(*e));
    }
    // The second press of a double-click restarts the timing, so the release that follows is
    // judged on its own.
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void keyPressEvent(QKeyEvent* e) override {
        // Enter and Space are taken by the panel even while no drawing is open, so the toolkit's
        // own activation never runs for them.
        if (!panel_.LayBtnKeyDown(tag_, e->key(), e->text())) QToolButton::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        // The base class saw no Space press, so it gets no Space release either.
        if (e->key() != Qt::Key_Space) QToolButton::keyReleaseEvent(e);
    }

private:
    TLayPanel& panel_;
    int tag_;
};

void SetMark(QLabel* mark, const QString& text, bool used) {
    mark->setText(text);
    QPalette p = mark->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(used ? kMarkUsed : kMarkEmpty));
    mark->setPalette(p);
}

// Caption, mark, pressed state and tooltip of one group or layer button; a hidden one loses
// its digit, and hidden and greyed ones show the low mark.
void ShowState(QToolButton* b, QLabel* mark, int i, int sta, bool current, const QString& shown,
               const QString& tip, bool used) {
    b->setText(sta == kLayHidden ? QString() : HexDigit(i));
    // Checkable and checked together show the current group or layer as pressed.
    b->setCheckable(true);
    b->setChecked(current);
    b->setToolTip(PlainToolTip(tip));
    SetMark(mark, sta == kLayNormal ? shown : QStringLiteral("＿"), used);
}

QString Tip(const QString& name, int count) {
    return QStringLiteral("%1\n要素数: %2").arg(name).arg(count);
}

// The next state of an "All" button's cycle: 2 → 0 → 1 → 2.
int NextAll(int sw) {
    // With allsw at 2, the first All press hides every other group or layer, the next greys them
    // and the next shows them again.
    return (sw + 1) % 3;
}

} // namespace

TLayPanel::TLayPanel(QWidget* parent, TgraAttribute& att, int left, int top, double Siz, double Lsz)
    : QWidget(parent), BSize(Siz), LSize(Lsz), att_(att), clock_(SteadySeconds),
      align_(new ParentAlignment(this)) {
    const int s = int(Siz);
    // The width holds the D button, 17 buttons one Siz wide and Lsz for the names: Siz 28 and Lsz
    // 120 give 624 pixels.
    setGeometry(left, top, int(18 * Siz + Lsz), 2 * s);
    setFixedHeight(2 * s);
    setMinimumWidth(int(18 * Siz + Lsz));
    btd = new QToolButton(this);
    btd->setGeometry(0, 0, s, 2 * s);
    btd->setFont(Gothic(int(0.75 * Siz)));
    btd->setText(QStringLiteral("Ｄ"));
    connect(btd, &QToolButton::clicked, this, &TLayPanel::LayBtnRestore);
    for (int i = 0; i <= 16; ++i) {
        const QString text = i == 16 ? QStringLiteral("All") : HexDigit(i);
        btg[i] = MakeButton(text, i + 1, QRect((i + 1) * s, 0, s, s), int(0.5 * Siz));
        btl[i] = MakeButton(text, i + kTagLayer0, QRect((i + 1) * s, s, s, s), int(0.5 * Siz));
    }
    // The All buttons get no mark, which is why lag and lal hold 16 each.
    for (int i = 0; i < 16; ++i) {
        // Group marks sit two pixels higher at the full button size; layer marks use a smaller
        // font.
        lag[i] = MakeMark(btg[i], QStringLiteral("□"), -2, s);
        lal[i] = MakeMark(btl[i], QStringLiteral("〇"), 0, int(0.875 * Siz));
    }
    llg = MakeName(QStringLiteral("[レイヤグループ名]"), QPoint(18 * s, int(0.25 * Siz)));
    lly = MakeName(QStringLiteral("(レイヤ名)"), QPoint(18 * s, int(1.25 * Siz)));
}

void TLayPanel::Layout(int n) {
    align_->Layout(n);
}

QToolButton* TLayPanel::MakeButton(const QString& text, int tag, QRect r, int fontPx) {
    auto* b = new LayButton(this, *this, tag);
    b->setGeometry(r);
    b->setFont(Gothic(fontPx));
    b->setText(text);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QLabel* TLayPanel::MakeMark(QWidget* button, const QString& text, int y, int fontPx) {
    auto* l = new QLabel(button);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setGeometry(0, y, int(BSize), int(BSize));
    l->setFont(Gothic(fontPx));
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child of a button would paint in the button's text role, not in the mark's colour.
    l->setForegroundRole(QPalette::WindowText);
    return l;
}

QLabel* TLayPanel::MakeName(const QString& text, QPoint at) {
    // It shows the names of groups and layers as the file has them.
    auto* l = new QLabel(this);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(Gothic(int(0.5 * BSize)));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setWordWrap(false);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->move(at);
    l->adjustSize();
    return l;
}

void TLayPanel::LayBtnDisp() {
    if (!Active()) return;
    // jwvCLay 53 gives group 3 and layer 5, so the lower row shows table entries 48 to 63.
    const int g0 = CurrentGroup(), l0 = CurrentLayer();
    for (int g = 0; g < 16; ++g)
        ShowState(btg[g], lag[g], g, att_.jwvGLay[g].sta, g == g0, QStringLiteral("□"),
                  Tip(att_.jwvGLay[g].nam, att_.GetAttrGLayerCount(g)),
                  att_.GetAttrGLayerCount(g) != 0);
    for (int l = 0; l < 16; ++l) {
        const int n = l + 16 * g0;
        ShowState(btl[l], lal[l], l, att_.jwvLay[n].sta, l == l0, QStringLiteral("〇"),
                  Tip(att_.jwvLay[n].nam, att_.GetAttrLayerCount(n)),
                  att_.GetAttrLayerCount(n) != 0);
    }
    llg->setText(att_.jwvGLay[g0].nam + QStringLiteral(" 尺度:") +
                 QString::number(att_.jwvGLay[g0].sca, 'f', 5));
    llg->adjustSize();
    lly->setText(att_.jwvLay[att_.jwvCLay].nam);
    lly->adjustSize();
}

void TLayPanel::Changed() {
    LayBtnDisp();
    // Every handled press ends here, even one that changed nothing, so the flag is set after each.
    att_.jwvLayFlg = true;
}

void TLayPanel::LayBtnChgLayStatG(int n) {
    if (n < 0 || n > 15) return;
    // The current group keeps its state; any other group steps 0 to 1 to 2 and back to 0.
    if (n != CurrentGroup()) att_.jwvGLay[n].sta = (att_.jwvGLay[n].sta + 1) % 3;
    Changed();
}

void TLayPanel::LayBtnChgLayStatG_All() {
    allsw1 = NextAll(allsw1);
    for (int g = 0; g < 16; ++g)
        if (g != CurrentGroup()) att_.jwvGLay[g].sta = allsw1;
    Changed();
}

void TLayPanel::LayBtnChgLayCurG(int n) {
    if (n < 0 || n > 15) return;
    if (n != CurrentGroup()) {
        // The group's remembered layer lno becomes current: group 2 with lno 7 gives jwvCLay 39.
        att_.jwvCLay = 16 * n + att_.jwvGLay[n].lno;
        att_.jwvGLay[n].sta = kLayNormal;
    }
    Changed();
}

void TLayPanel::LayBtnChgLayStatL(int n) {
    if (n < 0 || n > 15) return;
    if (n != CurrentLayer()) {
        // Layer n of the current group: with group 3, n 5 is table entry 53.
        TjwvLayer& l = att_.jwvLay[16 * CurrentGroup() + n];
        l.sta = (l.sta + 1) % 3;
    }
    Changed();
}

void TLayPanel::LayBtnChgLayStatL_All() {
    allsw2 = NextAll(allsw2);
    for (int l = 0; l < 16; ++l)
        if (l != CurrentLayer()) att_.jwvLay[16 * CurrentGroup() + l].sta = allsw2;
    Changed();
}

void TLayPanel::LayBtnChgLayCurL(int n) {
    if (n < 0 || n > 15) return;
    if (n != CurrentLayer()) {
        const int g = CurrentGroup();
        // lno remembers this layer, so a later long press on this group returns to it.
        att_.jwvGLay[g].lno = n;
        att_.jwvCLay = 16 * g + n;
        att_.jwvLay[att_.jwvCLay].sta = kLayNormal;
    }
    Changed();
}

void TLayPanel::LayBtnRestore() {
    if (!Active()) return;
    // Both All cycles restart, so the next All press hides again.
    allsw1 = allsw2 = 2;
    // The saved states come from the file; the counts belong to the drawing as read.
    std::array<int32_t, TgraAttribute::jwvLayN> counts{};
    // Element counts are copied out and back so that RestoreLayer leaves them as they were.
    for (int n = 0; n < TgraAttribute::jwvLayN; ++n)
        counts[n] = att_.jwvLay[n].num;
    att_.RestoreLayer();
    for (int n = 0; n < TgraAttribute::jwvLayN; ++n)
        att_.jwvLay[n].num = counts[n];
    Changed();
}

void TLayPanel::LayBtnMouseDown(int /*tag*/, int shift) {
    btTime = clock_();
    // Bits from press and release are or-ed, so a bit seen at either one counts.
    BtnState |= shift;
}

void TLayPanel::LayBtnMouseUp(int tag, int shift) {
    BtnState |= shift;
    if (Active()) {
        if (BtnState & TJwMeasure::kPrimaryPointer) {
            if (clock_() - btTime <= kLongPressSeconds)
                ShortPress(tag);
            else
                LongPress(tag);
        } else if (BtnState & TJwMeasure::kRightButton) {
            LongPress(tag);
        }
    }
    // Cleared after every release, active or not, so no bits carry over to the next press.
    BtnState = 0;
}

bool TLayPanel::LayBtnKeyDown(int tag, int key, const QString& text) {
    // Space is matched by its text, Enter by either of its keys.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && text != QStringLiteral(" ")) return false;
    if (Active()) LongPress(tag);
    return true;
}

void TLayPanel::ShortPress(int tag) {
    if (tag >= 1 && tag <= 16) LayBtnChgLayStatG(tag - 1);
    if (tag == kTagGroupAll) LayBtnChgLayStatG_All();
    if (tag >= kTagLayer0 && tag < kTagLayerAll) LayBtnChgLayStatL(tag - kTagLayer0);
    if (tag == kTagLayerAll) LayBtnChgLayStatL_All();
}

// Short and long presses differ only on the 32 group and layer buttons; the All buttons cycle
// either way, and tags outside 1 to 34 do nothing.
void TLayPanel::LongPress(int tag) {
    if (tag >= 1 && tag <= 16) LayBtnChgLayCurG(tag - 1);
    if (tag == kTagGroupAll) LayBtnChgLayStatG_All();
    if (tag >= kTagLayer0 && tag < kTagLayerAll) LayBtnChgLayCurL(tag - kTagLayer0);
    if (tag == kTagLayerAll) LayBtnChgLayStatL_All();
}

} // namespace qelt
