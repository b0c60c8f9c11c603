/*
 * Carries out the drawing view: Qt events become the My* handlers, which gather pointer bits in
 * MouseBtnState from press to release and then, by DspMode, change the viewport, turn the view or
 * run a measurement function. Every viewport change ends in dispDraw, which hands a request to the
 * render job and asks for a paint. The jobs wake the GUI thread, where TakeOpened and TakeFrame
 * swap in a new document or a finished picture. Painting maps the shown picture from the viewport
 * it was drawn for onto the current one, then draws the highlight, the measurement marks and the
 * dashed rotation line on top.
 */
#include "view/JwPanel.h"

#include "model/JwFuncTable.h"
#include "model/JwView.h"
#include "render/Fonts.h"
#include "render/QPainterCanvas.h"
#include "view/JwOverlays.h"
#include "view/JwWakeup.h"
#include "view/ParentAlignment.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>
#include <cmath>

namespace qelt {
namespace {

// Text and line kinds: what the view can be turned to.
constexpr int kRotatePickKinds = JwPickKinds::Line | JwPickKinds::Moji;
// A key pans by this part of the view.
constexpr double kKeyPanPart = 0.1;
// How long the window must keep its size before what a resize uncovered is drawn.
constexpr int kResizeRedrawMs = 80;

// Buttons other than these three give no bit; left with middle gives 1|4 = 5.
int ButtonBits(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? TJwPanel::kBtnLeft : 0) |
           (b & Qt::RightButton ? TJwPanel::kBtnRight : 0) |
           (b & Qt::MiddleButton ? TJwPanel::kBtnMiddle : 0);
}

} // namespace

// A release event no longer lists its own button in buttons(), so button() is added to keep it; a
// left release with Shift gives 1|16 = 17.
int ShiftBits(const QSinglePointEvent& e) {
    int bits = ButtonBits(e.buttons() | e.button());
    const Qt::KeyboardModifiers m = e.modifiers();
    if (m & Qt::ShiftModifier) bits |= TJwPanel::kBtnShift;
    if (m & Qt::AltModifier) bits |= TJwPanel::kBtnAlt;
    if (m & Qt::ControlModifier) bits |= TJwPanel::kBtnCtrl;
    if (m & Qt::MetaModifier) bits |= TJwPanel::kBtnCommand;
    // With no device reported, neither the touch bit nor the pen bit is set.
    if (const QPointingDevice* d = e.pointingDevice()) {
        if (d->type() == QInputDevice::DeviceType::TouchScreen) bits |= TJwPanel::kBtnTouch;
        if (d->type() == QInputDevice::DeviceType::Stylus) bits |= TJwPanel::kBtnPen;
    }
    return bits;
}

// wakeup_ is declared before render_ and open_, so it exists before either job's callback can run.
// The callbacks run off the GUI thread and only call Wake.
TJwPanel::TJwPanel(QWidget* parent)
    : QWidget(parent), wakeup_(new JwWakeup(this)), render_([this] { wakeup_->Wake(); }),
      open_([this] { wakeup_->Wake(); }), align_(new ParentAlignment(this)),
      resizeRedraw_(new QTimer(this)) {
    // The font list is read once, here on the GUI thread, before any render job asks for it.
    FontResolver::System();
    // Moves with no button held still update MouseX/MouseLX, which the wheel zoom and the pick
    // functions read.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resizeRedraw_->setSingleShot(true);
    resizeRedraw_->setInterval(kResizeRedrawMs);
    // Each resize restarts the timer, so it fires only after 80 ms with no resize. It does nothing
    // while a pan drag is in progress or with no document open.
    connect(resizeRedraw_, &QTimer::timeout, this, [this] {
        if (Ready() && !dragging_) dispDraw();
    });
    // One wake may come from either job, so both are checked; a check with nothing waiting changes
    // nothing.
    connect(wakeup_, &JwWakeup::woken, this, [this] {
        TakeOpened();
        TakeFrame();
    });
    MeasureView();
}

TJwPanel::~TJwPanel() = default;

void TJwPanel::SetTempFolder(const QString& folder) {
    tempFolder_ = folder;
}

// Cancel drops a waiting request and flags the running picture; WaitIdle returns once the job has
// stopped drawing.
void TJwPanel::OpenFile(const QString& fn) {
    // The running picture would only compete with the opening for the processor.
    render_.Cancel();
    render_.WaitIdle();
    JwState options;
    options.TempFolder = tempFolder_;
    options.RefFileSearches = refFileSearches_;
    open_.Open(fn, std::move(options));
}

// This is false before any open has finished; otherwise it is the result of the last open taken.
bool TJwPanel::WaitOpened() {
    open_.WaitIdle();
    TakeOpened();
    return lastOpenOk_;
}

// Results are taken in order, so lastOpenOk_ ends as the last one's. A failed open leaves doc_ and
// the picture as they were.
void TJwPanel::TakeOpened() {
    for (JwOpenResult& r : open_.Take()) {
        lastOpenOk_ = r.ok;
        if (r.ok) Adopt(std::move(r.doc));
        emit opened(r.fn, r.ok);
    }
}

// After Cancel and WaitIdle no job is drawing, and Take throws away a finished picture of the old
// drawing. shown_ is kept, so ShowsDocument is false and the old image stays unmapped until the
// first frame of the new one arrives.
void TJwPanel::Adopt(std::shared_ptr<const JwDocument> doc) {
    render_.Cancel();
    render_.WaitIdle();
    render_.Take(); // a picture of the previous drawing is of no use now
    Init();
    // The old document goes to the open job's Dispose and the new one takes its place in one step.
    open_.Dispose(std::exchange(doc_, std::move(doc)));
    JWtype = static_cast<int>(doc_->JWtype);
    att_ = doc_->State().JwAtt;
    highlight_ = -1;
    missingPictures_.clear();
    dispZoomPap();
}

void TJwPanel::Init() {
    measure_.Init();
    EndGesture();
    MouseX = MouseY = MouseLX = MouseLY = MouseBtnX = MouseBtnY = 0;
    DrawAng = 0;
}

void TJwPanel::Layout(int n) {
    align_->Layout(n);
}

// --- Mapping ---------------------------------------------------------------------------------

JwTurn TJwPanel::TurnOf(double drawAng) const {
    // With no document the axis keeps JwTurn's default values.
    JwTurn t;
    t.DrawAng = drawAng;
    if (doc_) {
        t.AxisOx = doc_->State().JwPaperCx;
        t.AxisOy = doc_->State().JwPaperCy;
    }
    return t;
}

JwTurn TJwPanel::Turn() const {
    return TurnOf(DrawAng);
}

void TJwPanel::MeasureView() {
    SetViewSize(view_, width(), height());
}

// This uses the current view_ and turn, not those of the picture on screen, which may be older
// during a redraw.
TDPoint TJwPanel::DrawingPoint(double X, double Y) const {
    return ScreenToDrawing(view_, Turn(), X, Y);
}

JwPickFrame TJwPanel::PickFrame() const {
    // Only what the picture on screen drew can be picked.
    if (ShowsDocument() && shown_.att)
        return JwPickFrame{shown_.frame.edf, shown_.att.get(), shown_.frame.view.ViewScale};
    return JwPickFrame{{}, &att_, view_.ViewScale};
}

// --- Viewport operations ---------------------------------------------------------------------

void TJwPanel::dispMove(double x1, double y1) {
    // Each viewport operation first stores the current widget size, because the view may have been
    // resized since the last redraw.
    MeasureView();
    qelt::dispMove(view_, x1, y1);
    dispDraw();
}

void TJwPanel::dispZoom(double x1, double y1, double x2, double y2) {
    MeasureView();
    qelt::dispZoom(view_, x1, y1, x2, y2);
    dispDraw();
}

void TJwPanel::dispZoomDown(double x1, double y1, double x2, double y2) {
    MeasureView();
    qelt::dispZoomDown(view_, x1, y1, x2, y2);
    dispDraw();
}

// With no document only dispDraw runs, which then just asks for a paint.
void TJwPanel::dispZoomPap() {
    if (doc_) {
        MeasureView();
        qelt::dispZoomPap(doc_->State(), view_, view_.ViewWidthPx, view_.ViewHeightPx);
    }
    dispDraw();
}

void TJwPanel::dispBai(double px, double py, double bai) {
    if (doc_) {
        MeasureView();
        qelt::dispBai(view_, doc_->State(), px, py, bai);
    }
    dispDraw();
}

void TJwPanel::dispMouseWheel(double r) {
    qelt::dispMouseWheel(view_, MouseX, MouseY, r);
    dispDraw();
}

void TJwPanel::dispMouseWheelUp() {
    // mwheel1 chooses the direction. When it is nonzero, up passes mwheel2 (1.5 by default) and
    // down passes 1/1.5 ≈ 0.667; when it is zero the two swap.
    dispMouseWheel(mwheel1 != 0 ? mwheel2 : 1 / mwheel2);
}

void TJwPanel::dispMouseWheelDown() {
    dispMouseWheel(mwheel1 != 0 ? 1 / mwheel2 : mwheel2);
}

// --- Drawing ---------------------------------------------------------------------------------

void TJwPanel::dispDraw() {
    FreeRubberBand();
    // The rubber band and the highlight would not match the new picture. Each request gets a new
    // serial and flags any picture still being drawn as out of date.
    KeepTopLeft(view_, width(), height());
    // A redraw covers the highlighted element.
    highlight_ = -1;
    if (doc_) {
        JwRenderRequest r;
        r.doc = doc_;
        r.att = att_;
        r.view = view_;
        r.DrawAng = DrawAng;
        r.pixelRatio = devicePixelRatioF();
        render_.Request(std::move(r));
    }
    update();
}

// Example: with serial 5 on screen, a late result with serial 4 is dropped. picturesMissing is
// emitted only when the list differs from the last one sent.
void TJwPanel::TakeFrame() {
    std::optional<JwRenderResult> r = render_.Take();
    // Pictures of a replaced document were dropped when it was replaced; one older than the
    // picture on screen is dropped here.
    if (!r || !doc_ || r->serial <= shown_.serial) return;
    shown_.image = std::move(r->picture);
    shown_.frame = std::move(r->frame);
    shown_.att = std::move(r->att);
    shown_.doc = doc_;
    shown_.serial = r->serial;
    update();
    emit frameShown();
    if (r->missingPictures != missingPictures_) {
        missingPictures_ = std::move(r->missingPictures);
        emit picturesMissing(missingPictures_);
    }
}

// The job stores only completed pictures, so this stays false when the last request was cancelled
// before it finished.
bool TJwPanel::WaitFrame() {
    render_.WaitIdle();
    TakeFrame();
    return FrameCurrent();
}

QImage TJwPanel::Picture() const {
    return shown_.image;
}

void TJwPanel::dispDrag(double xx, double yy) {
    // Offsets are screen pixels from the press point. They are ignored unless MyMouseDown started
    // a pan drag.
    if (!dragging_) return;
    dragX_ = xx;
    dragY_ = yy;
    update();
}

void TJwPanel::dispRBLine() {
    // The box is hidden and the line itself is drawn by paintEvent from the DrawRB coordinates.
    if (Selection1) Selection1->hide();
    rubberLine_ = true;
    update();
}

void TJwPanel::dispRBBox() {
    // The band is created on first use. It passes mouse events through, so moves and the release
    // over it still reach the panel.
    if (!Selection1) Selection1 = new QRubberBand(QRubberBand::Rectangle, this);
    Selection1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Selection1->setGeometry(
        QRectF(QPointF(DrawRBx1, DrawRBy1), QPointF(DrawRBx2, DrawRBy2)).normalized().toRect());
    Selection1->show();
}

void TJwPanel::FreeRubberBand() {
    delete Selection1;
    Selection1 = nullptr;
    // The box is a child widget and vanishes when deleted; only the line, painted by the panel
    // itself, needs a repaint.
    if (rubberLine_) update();
    rubberLine_ = false;
}

void TJwPanel::dispDrawRb1(int id) {
    // The highlight lasts until the next dispDraw clears it.
    if (!doc_ || shown_.image.isNull()) return;
    highlight_ = id;
    update();
}

// --- Pointer ---------------------------------------------------------------------------------

void TJwPanel::MyMouseDown(int /*button*/, int shift, double X, double Y) {
    if (!Ready()) return;
    const TDPoint p = DrawingPoint(X, Y);
    MouseLX = p.X;
    MouseLY = p.Y;
    // The press point is kept from the first left or right button, so pressing a second button
    // does not restart the gesture.
    if (!(MouseBtnState & (kBtnLeft | kBtnRight))) {
        MouseBtnX = X;
        MouseBtnY = Y;
    }
    // Bits accumulate over the gesture until EndGesture clears them.
    MouseBtnState |= shift;
    // A drag needs a picture to move; without one, panning waits for the release.
    if ((MouseBtnState & TJwMeasure::kPrimaryPointer) && DspMode == kDspPan &&
        !shown_.image.isNull()) {
        dragging_ = true;
        dragX_ = dragY_ = 0;
    }
}

void TJwPanel::MyMouseMove(int /*shift*/, double X, double Y) {
    if (!Ready()) return;
    MouseX = X;
    MouseY = Y;
    const TDPoint p = DrawingPoint(X, Y);
    MouseLX = p.X;
    MouseLY = p.Y;
    if (!MouseBtnState) return;
    DrawRBx1 = MouseBtnX;
    DrawRBy1 = MouseBtnY;
    DrawRBx2 = X;
    DrawRBy2 = Y;
    const bool primary = MouseBtnState & TJwMeasure::kPrimaryPointer;
    // A right drag always draws a zoom box, whatever the tool mode.
    if ((MouseBtnState & kBtnRight) || (primary && DspMode == kDspZoom))
        dispRBBox();
    else if (primary && DspMode == kDspPan)
        dispDrag(X - MouseBtnX, Y - MouseBtnY);
    else if (primary && DspMode == kDspRotate)
        dispRBLine();
}

void TJwPanel::MyMouseUp(int /*button*/, int /*shift*/, double X, double Y) {
    if (!Ready()) return;
    // The pick point is set back to the press point, so a function or rotation pick uses where the
    // button went down, not where it came up.
    const TDPoint press = ViewPoint(MouseBtnX, MouseBtnY);
    const TDPoint release = ViewPoint(X, Y);
    const TDPoint p = DrawingPoint(MouseBtnX, MouseBtnY);
    MouseLX = p.X;
    MouseLY = p.Y;
    FreeRubberBand();
    // Right takes precedence over the primary pointer when both were held.
    if (MouseBtnState & kBtnRight)
        ZoomGesture(press, release);
    else if (MouseBtnState & TJwMeasure::kPrimaryPointer)
        ReleasePrimary(press, release);
    EndGesture();
}

void TJwPanel::ZoomGesture(const TDPoint& press, const TDPoint& release) {
    switch (ZoomGestureOf(press, release, view_.ViewScale)) {
    case ZoomGesture::Recentre:
        dispMove(press.X, press.Y);
        break;
    case ZoomGesture::ZoomBox:
        dispZoom(press.X, press.Y, release.X, release.Y);
        break;
    case ZoomGesture::ZoomOut:
        dispZoomDown(press.X, press.Y, release.X, release.Y);
        break;
    case ZoomGesture::FitExtents:
        dispBai(0, 0, 1);
        break;
    case ZoomGesture::FitPaper:
        dispZoomPap();
        break;
    }
}

void TJwPanel::ReleasePrimary(const TDPoint& press, const TDPoint& release) {
    // A click, as opposed to a drag, is judged against the current scale. Function clicks run only
    // while a function is chosen (FuncNo > 0).
    if (IsClick(press, release, view_.ViewScale)) {
        if (DspMode == kDspPan || DspMode == kDspZoom)
            dispMove(press.X, press.Y);
        else if (DspMode == kDspRotate)
            RotatePick();
        else if (DspMode == kDspFunc && measure_.FuncNo > 0)
            CarryOut(measure_.MyFunc(MouseLX, MouseLY, MouseBtnState, doc_->JW, PickFrame()));
        return;
    }
    if (DspMode == kDspPan) {
        // The view moves by press minus release, so the drawing follows the pointer, and the drag
        // offset no longer applies.
        dragging_ = false;
        PanBy(view_, press.X - release.X, press.Y - release.Y);
        dispDraw();
    } else if (DspMode == kDspZoom) {
        ZoomGesture(press, release);
    } else if (DspMode == kDspRotate) {
        DrawAng = DraggedDrawAng(Turn(), press, release, view_.ViewScale);
        dispDraw();
    }
}

void TJwPanel::RotatePick() {
    // Only lines and texts at the press point are searched. With no angle found, the view is left
    // unchanged.
    const int i = doc_->JW.SearchEnt(PickFrame(), kRotatePickKinds, MouseLX, MouseLY);
    const std::optional<double> a = PickedDrawAng(doc_->JW, i);
    if (!a) return;
    DrawAng = *a;
    // The highlight is set after the redraw because dispDraw clears highlight_.
    dispZoomPap();
    dispDrawRb1(i);
}

void TJwPanel::CarryOut(const JwFuncAction& a) {
    // The redraw comes first for the same reason: it would clear the highlight.
    if (a.redraw) dispDraw();
    if (a.highlight >= 0) dispDrawRb1(a.highlight);
}

void TJwPanel::EndGesture() {
    FreeRubberBand();
    // A drag had moved the picture, so it is repainted back in place.
    if (dragging_) update();
    dragging_ = false;
    dragX_ = dragY_ = 0;
    MouseBtnState = 0;
}

void TJwPanel::MyMouseWheel(int /*shift*/, int WheelDelta) {
    if (!Ready()) return;
    // A negative delta means the wheel turned toward the user.
    if (WheelDelta < 0)
        dispMouseWheelDown();
    else
        dispMouseWheelUp();
}

void TJwPanel::MyMouseEnter() {
    // While jwvLayFlg is set, entering the view redraws once and then clears the flag.
    if (!Ready() || !att_.jwvLayFlg) return;
    dispDraw();
    att_.jwvLayFlg = false;
}

void TJwPanel::MyResized() {
    // With no document, only the size is stored; with no picture or during a drag, nothing is
    // done.
    if (!Ready() || shown_.image.isNull() || dragging_) {
        if (!Ready()) MeasureView();
        return;
    }
    // KeepTopLeft holds the drawing point at the top-left corner fixed, so the old picture keeps
    // its place on screen.
    KeepTopLeft(view_, width(), height());
    update();
    // The last picture stays in place at once; what the larger window uncovers is drawn once
    // the size settles (the render job keeps the GUI thread free, so waiting for the next
    // gesture, as a single-threaded viewer must, would leave it blank for nothing).
    resizeRedraw_->start();
}

void TJwPanel::mousePressEvent(QMouseEvent* e) {
    MyMouseDown(ButtonBits(e->button()), ShiftBits(*e), e->position().x(), e->position().y());
}

void TJwPanel::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click is handled as a press carrying kBtnDouble.
    MyMouseDown(ButtonBits(e->button()), ShiftBits(*e) | kBtnDouble, e->position().x(),
                e->position().y());
}

void TJwPanel::mouseMoveEvent(QMouseEvent* e) {
    MyMouseMove(ShiftBits(*e), e->position().x(), e->position().y());
}

void TJwPanel::mouseReleaseEvent(QMouseEvent* e) {
    MyMouseUp(ButtonBits(e->button()), ShiftBits(*e), e->position().x(), e->position().y());
}

void TJwPanel::wheelEvent(QWheelEvent* e) {
    // Touchpads also send events without a vertical step (scroll phases, sideways scrolls).
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    // The wheel zooms about the pointer, so its position is stored before the step.
    MouseX = e->position().x();
    MouseY = e->position().y();
    int shift = ButtonBits(e->buttons());
    MyMouseWheel(shift, delta);
    e->accept();
}

void TJwPanel::enterEvent(QEnterEvent* /*e*/) {
    MyMouseEnter();
}

void TJwPanel::resizeEvent(QResizeEvent* /*e*/) {
    MyResized();
}

// --- Keys ------------------------------------------------------------------------------------

void TJwPanel::keyPressEvent(QKeyEvent* e) {
    if (!Ready()) return QWidget::keyPressEvent(e);
    // Width and height of the view in drawing units. An arrow key pans by a tenth of them: a view
    // 2000 wide moves 200. Up pans toward larger y.
    const double w = view_.ViewMaxX - view_.ViewMinX;
    const double h = view_.ViewMaxY - view_.ViewMinY;
    switch (e->key()) {
    case Qt::Key_Home:
        dispZoomPap();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // Placing the zoom centre at the middle of the view makes the keys zoom about the centre
        // rather than the pointer.
        MouseX = view_.ViewWidthPx / 2.0;
        MouseY = view_.ViewHeightPx / 2.0;
        dispMouseWheelUp();
        break;
    case Qt::Key_Minus:
        MouseX = view_.ViewWidthPx / 2.0;
        MouseY = view_.ViewHeightPx / 2.0;
        dispMouseWheelDown();
        break;
    case Qt::Key_Left:
        PanBy(view_, -w * kKeyPanPart, 0);
        dispDraw();
        break;
    case Qt::Key_Right:
        PanBy(view_, w * kKeyPanPart, 0);
        dispDraw();
        break;
    case Qt::Key_Up:
        PanBy(view_, 0, h * kKeyPanPart);
        dispDraw();
        break;
    case Qt::Key_Down:
        PanBy(view_, 0, -h * kKeyPanPart);
        dispDraw();
        break;
    case Qt::Key_Escape:
        // With buttons held, Escape abandons the gesture; otherwise it steps back in the current
        // function.
        if (MouseBtnState)
            EndGesture();
        else
            CancelStep();
        break;
    default:
        return QWidget::keyPressEvent(e);
    }
    e->accept();
}

void TJwPanel::CancelStep() {
    // Back to the first step of the function in progress, its points forgotten.
    const int first = measure_.FuncNo / 10 * 10;
    if (measure_.FuncNo <= 0 || first == measure_.FuncNo) return;
    for (size_t i = 0; i < kJwFuncTable.size(); ++i) {
        if (kJwFuncTable[i].FuncNo != first) continue;
        measure_.StartFunction(static_cast<int>(i));
        measure_.FuncPosN = 0;
        measure_.FuncEntN = -1;
        dispDraw();
        return;
    }
}

// --- Painting --------------------------------------------------------------------------------

void TJwPanel::PaintPicture(QPainter& p) {
    // A picture of another document is drawn at its own pixel size, without mapping.
    if (!ShowsDocument()) {
        // The previous drawing, as it was, until the first picture of the new one.
        p.drawImage(QPointF(0, 0), shown_.image);
        return;
    }
    QTransform m = PictureToScreen(shown_.frame.view, TurnOf(shown_.frame.DrawAng), view_, Turn());
    // During a pan drag the mapped picture is shifted by the screen offset of the drag.
    if (dragging_) m *= QTransform::fromTranslate(dragX_, dragY_);
    p.setTransform(m);
    p.drawImage(QPointF(0, 0), shown_.image);
    p.resetTransform();
}

JwViewport TJwPanel::MarksView() const {
    if (!doc_) {
        // No drawing, no scale: marks at their size in pixels.
        JwViewport v;
        SetViewSize(v, width(), height());
        v.ViewMaxX = v.ViewWidthPx;
        v.ViewMaxY = v.ViewHeightPx;
        return v;
    }
    JwViewport v = view_;
    // Marks follow the dragged picture: a 50-pixel drag to the right with ViewScale 2 pans the
    // view by -25 in x. The y sign is flipped because screen y points down.
    PanBy(v, -dragX_ / v.ViewScale, dragY_ / v.ViewScale);
    return v;
}

void TJwPanel::paintEvent(QPaintEvent* /*e*/) {
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(att_.GetBackColor()));
        if (!shown_.image.isNull()) PaintPicture(p);
    }
    {
        QPainterCanvas canvas(this);
        const JwViewport v = MarksView();
        if (doc_) DrawHighlight(canvas, doc_->JW, att_, v, Turn(), highlight_);
        // Before any file is opened, the empty noDrawing_ state and an unturned view still let the
        // prompt be shown.
        DrawMeasureMarks(canvas, doc_ ? doc_->State() : noDrawing_, att_, v,
                         doc_ ? Turn() : JwTurn(), measure_);
        canvas.end();
    }
    if (rubberLine_) {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawLine(QPointF(DrawRBx1, DrawRBy1), QPointF(DrawRBx2, DrawRBy2));
    }
}

} // namespace qelt
