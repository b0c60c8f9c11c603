#pragma once
// TJwPanel, the drawing view: shows the open drawing, keeps the viewport and the view's
// rotation, and turns presses, drags, releases, wheel steps and keys into viewport changes
// according to the tool mode. Function-mode clicks go to the measurement functions, whose
// prompt, picked points and highlighted element it draws.
//
// It never freezes on a large drawing: a full redraw is a render job off the GUI thread, and
// while it runs the last picture is shown moved and scaled to the new viewport; a pan drag moves
// that picture without redrawing at all. Files are opened off the GUI thread too, the old
// drawing staying on screen until the new one is ready.

#include "model/JwDocument.h"
#include "model/JwMeasure.h"
#include "model/RefFiles.h"
#include "view/JwNavigation.h"
#include "view/JwOpenJob.h"
#include "view/JwRenderJob.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

class QRubberBand;
class QSinglePointEvent;

namespace qelt {

class JwWakeup;
class ParentAlignment;

class TJwPanel : public QWidget {
    Q_OBJECT
public:
    // Tool modes (the window's tool buttons set DspMode).
    static constexpr int kDspPan = 0;    // 移動
    static constexpr int kDspZoom = 1;   // 拡縮
    static constexpr int kDspRotate = 2; // 回転
    static constexpr int kDspFunc = 3;   // 機能

    // Pointer bits of MouseBtnState.
    static constexpr int kBtnLeft = 1, kBtnRight = 2, kBtnMiddle = 4, kBtnDouble = 8;
    static constexpr int kBtnShift = 16, kBtnAlt = 32, kBtnCtrl = 64, kBtnCommand = 128;
    static constexpr int kBtnTouch = 256, kBtnPen = 512;

    explicit TJwPanel(QWidget* parent = nullptr);
    ~TJwPanel() override;

    // The folder below which each opened document makes its own image folder (the window's
    // temporary folder); set before opening. Empty: embedded images are not unpacked.
    void SetTempFolder(const QString& folder);
    // Starts opening fn off the GUI thread; the drawing on screen stays until the new one is
    // ready, then replaces it: Init, the user's layer state becomes the new document's tables,
    // the paper is fitted and a frame is rendered. Emits opened(fn, ok) either way; on failure
    // nothing changes.
    void OpenFile(const QString& fn);
    // Blocks until no open is pending; the result of the last open.
    bool WaitOpened();
    std::shared_ptr<const JwDocument> Document() const { return doc_; }
    // The attribute tables with the user's layer states the frames are drawn with.
    TgraAttribute& JwAtt() { return att_; }

    // --- Viewport operations, each ending with a redraw ---
    void dispMove(double x1, double y1);
    void dispZoom(double x1, double y1, double x2, double y2);
    void dispZoomDown(double x1, double y1, double x2, double y2);
    void dispZoomPap(); // fit the paper with the 5 % margin and redraw
    void dispBai(double px, double py, double bai);
    void dispMouseWheel(double r);
    void dispMouseWheelUp();
    void dispMouseWheelDown();

    // --- Drawing ---
    void dispDraw(); // redraw (a render job)
    void dispDrag(double xx, double yy);
    void dispRBLine();
    void dispRBBox();
    void dispDrawRb1(int id);

    // Measurement state, gesture state and rotation back to their start.
    void Init();
    // Alignment in the parent: 0 fill, 1 top, 2 bottom, 3 left, 4 right; others change nothing.
    void Layout(int n);

    TJwMeasure& Measure() { return measure_; }
    bool WaitFrame();       // blocks until no render job is pending (tests)
    QImage Picture() const; // the last finished picture (tests)

    // The viewport the view shows (or is drawing) and the picture on screen's own.
    const JwViewport& View() const { return view_; }
    const JwFrame& ShownFrame() const { return shown_.frame; }
    // How many render jobs were asked for (tests: a pan drag asks for none until released).
    uint64_t RenderRequests() const { return render_.LastSerial(); }
    // Whether the picture on screen is that of the last render job asked for.
    bool FrameCurrent() const { return shown_.serial == render_.LastSerial(); }

    int DspMode = kDspPan;
    int JWtype = 0; // kind of the open file: 0 none, 1 JWW, 2 JWS, 3 JWC, 4 JWK
    int mwheel1 = 1;
    double mwheel2 = 1.5;
    int MouseBtnState = 0;
    double MouseBtnX = 0, MouseBtnY = 0;
    double MouseX = 0, MouseY = 0;
    double MouseLX = 0, MouseLY = 0;
    double DrawRBx1 = 0, DrawRBy1 = 0, DrawRBx2 = 0, DrawRBy2 = 0;
    double DrawAng = 0;

signals:
    void opened(const QString& fn, bool ok);
    void frameShown(); // a finished picture was swapped in
    // Pictures of the open drawing that could not be shown (missing, undecodable, refused),
    // when their list changes.
    void picturesMissing(const QStringList& names);

protected:
    void MyMouseDown(int button, int shift, double X, double Y);
    void MyMouseMove(int shift, double X, double Y);
    void MyMouseUp(int button, int shift, double X, double Y);
    void MyMouseWheel(int shift, int WheelDelta);
    void MyMouseEnter();
    void MyResized();

    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Shown {
        QImage image;
        JwFrame frame;
        std::shared_ptr<const TgraAttribute> att;
        // Not kept alive by the picture: a replaced drawing is freed at once.
        std::weak_ptr<const JwDocument> doc;
        uint64_t serial = 0;
    };

    bool Ready() const { return doc_ != nullptr; }
    // Whether the picture on screen is of the open document.
    bool ShowsDocument() const { return doc_ && shown_.doc.lock() == doc_; }
    JwTurn Turn() const;
    JwTurn TurnOf(double drawAng) const;
    // The view's size in pixels into the viewport.
    void MeasureView();
    TDPoint ViewPoint(double X, double Y) const { return ScreenToView(view_, X, Y); }
    TDPoint DrawingPoint(double X, double Y) const;
    JwPickFrame PickFrame() const;
    void ZoomGesture(const TDPoint& press, const TDPoint& release);
    void ReleasePrimary(const TDPoint& press, const TDPoint& release);
    void RotatePick();
    void CarryOut(const JwFuncAction& a);
    void FreeRubberBand();
    void EndGesture();
    void CancelStep();
    void TakeFrame();
    void TakeOpened();
    void Adopt(std::shared_ptr<const JwDocument> doc);
    void PaintPicture(QPainter& p);
    // The viewport the marks are drawn in: the view's, moved with a dragged picture.
    JwViewport MarksView() const;

    std::shared_ptr<const JwDocument> doc_;
    TgraAttribute att_;
    JwState noDrawing_; // facts of an empty drawing, for the prompt before any file
    QString tempFolder_;
    // The reference-file search's answers, per folder, for every drawing this view opens: a
    // folder of thousands of files is searched once, not at every open.
    std::shared_ptr<RefFileSearchCache> refFileSearches_ = std::make_shared<RefFileSearchCache>();
    JwViewport view_;
    TJwMeasure measure_;
    // The open document's pictures that could not be shown, as last told.
    QStringList missingPictures_;
    Shown shown_;
    int highlight_ = -1;    // the draw-order entry shown in red until the next redraw
    bool dragging_ = false; // a pan drag in progress: the snapshot is moved by dragX_, dragY_
    double dragX_ = 0, dragY_ = 0;
    bool rubberLine_ = false;
    QRubberBand* Selection1 = nullptr;
    bool lastOpenOk_ = false;
    JwWakeup* wakeup_ = nullptr;
    JwRenderJob render_;
    JwOpenJob open_;
    ParentAlignment* align_;
    // Fires once the window has stopped changing size, to draw what a resize uncovered.
    QTimer* resizeRedraw_;
};

// The pointer state bits of an event (those of MouseBtnState): buttons, modifiers and the kind
// of pointing device.
int ShiftBits(const QSinglePointEvent& e);

} // namespace qelt
