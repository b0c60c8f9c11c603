/*
 * The fixture gives each test a scratch root whose img/ folder is the document's temp folder,
 * writes the hostile bytes there and opens them through JwDocument. Drawing goes through
 * DrawFrame: first onto a RecordingCanvas whose recorded ops are each checked by OpFinite, fitted
 * by dispZoomPap and then at a deep zoom, then once onto a QImage through QPainterCanvas. SetUp
 * must run before Open or any drawing, since it creates doc_ and sets WINEPREFIX; TearDown drops
 * the document before clearing that variable.
 */
#include "hostile/HostileFixture.h"

#include "model/ModelTestSupport.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/ImageCache.h"
#include "render/QPainterCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cmath>

namespace qelt::testing {
namespace {

bool Finite(double v) {
    return std::isfinite(v);
}
bool Finite(QPointF p) {
    return Finite(p.x()) && Finite(p.y());
}
bool Finite(const QRectF& r) {
    return Finite(r.x()) && Finite(r.y()) && Finite(r.width()) && Finite(r.height());
}
// All six entries are checked, the linear part and the translation.
bool Finite(const Affine& m) {
    return Finite(m.m11) && Finite(m.m12) && Finite(m.m21) && Finite(m.m22) && Finite(m.dx) &&
           Finite(m.dy);
}
bool Finite(const std::vector<QPointF>& pts) {
    for (const QPointF& p : pts)
        if (!Finite(p)) return false;
    return true;
}

// The fonts of texts need a GUI application; one lives for the rest of the process.
void EnsureGuiApplication() {
    // Qt allows only one application object, so one made earlier in the process is reused.
    if (QCoreApplication::instance() != nullptr) return;
    // Static because Qt requires argc and argv to stay valid for the application's whole lifetime.
    static int argc = 1;
    static char name[] = "qelt_hostile_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // NOLINT: lives until the process ends
}

// std::visit needs an overload for every alternative of RecordedOp; ops that carry only a colour
// or a clear have no number to check and pass.
struct OpFinite {
    bool operator()(const rec::Clear&) const { return true; }
    bool operator()(const rec::SetStroke& o) const { return Finite(o.stroke.thickness); }
    bool operator()(const rec::SetFillColor&) const { return true; }
    bool operator()(const rec::SetFont& o) const { return Finite(o.font.pixelSize); }
    bool operator()(const rec::SetTransform& o) const { return Finite(o.m); }
    bool operator()(const rec::ConcatTransform& o) const { return Finite(o.m); }
    bool operator()(const rec::Line& o) const {
        return Finite(o.a) && Finite(o.b) && Finite(o.stroke.thickness);
    }
    bool operator()(const rec::Rect& o) const { return Finite(o.r); }
    bool operator()(const rec::Polyline& o) const { return Finite(o.pts); }
    bool operator()(const rec::Polygon& o) const { return Finite(o.pts); }
    bool operator()(const rec::Text& o) const {
        return Finite(o.r) && Finite(o.transform) && Finite(o.font.pixelSize);
    }
    bool operator()(const rec::Image& o) const {
        return Finite(o.src) && Finite(o.dst) && Finite(o.transform);
    }
};

} // namespace

QStringList TreeBelow(const QString& root) {
    QStringList out;
    // Hidden and System entries are listed too, so nothing the document writes escapes the
    // comparison; sorting makes the tests' expected lists independent of directory order.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext())
        out.append(base.relativeFilePath(it.next()));
    out.sort();
    return out;
}

QString FirstNonFinite(const RecordingCanvas& canvas) {
    for (const RecordedOp& op : canvas.ops())
        if (!std::visit(OpFinite{}, op)) return describe(op);
    return {};
}

void HostileFile::SetUp() {
    EnsureGuiApplication();
    ASSERT_TRUE(root_.isValid());
    // No reference file of a real Jw_cad installation is looked up.
    qputenv("WINEPREFIX", root_.filePath("no-prefix").toUtf8());
    // img is the only folder made here, so right after an Open the root lists "img" and the
    // drawing file.
    ASSERT_TRUE(QDir(root_.path()).mkdir("img"));
    top_ = root_.filePath("img") + "/";
    JwState opts;
    opts.TempFolder = top_;
    doc_ = std::make_unique<JwDocument>(std::move(opts));
}

void HostileFile::TearDown() {
    doc_.reset();
    qunsetenv("WINEPREFIX");
}

bool HostileFile::Open(const QString& name, const QByteArray& bytes) {
    const QString path = root_.filePath(name);
    QFile f(path);
    // Truncate lets a second Open of the same name replace the earlier bytes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    f.write(bytes);
    f.close();
    const bool opened = doc_->OpenFile(path);
    // Taken after every open, failed ones included, so ImageFolderName follows the latest
    // document.
    folder_ = doc_->ImageFolder();
    return opened;
}

QString HostileFile::ImageFolderName() const {
    return folder_.isEmpty() ? QString() : QDir(top_).relativeFilePath(folder_);
}

const RecordingCanvas& HostileFile::DrawRecorded() {
    canvas_.reset();
    // frame_ keeps the per-entry size classes that Edf reads.
    frame_ = DrawFrame(doc_->JW, State().JwAtt, view_, canvas_);
    const QString bad = FirstNonFinite(canvas_);
    // EXPECT rather than ASSERT, so the remaining draws of DrawEverywhere still run after a bad
    // op.
    EXPECT_TRUE(bad.isEmpty()) << "a call with a number that is not finite: " << bad.toStdString();
    return canvas_;
}

size_t HostileFile::DrawEverywhere(double zoom) {
    return DrawEverywhereAt(State().JwPaperCx, State().JwPaperCy, zoom);
}

size_t HostileFile::DrawEverywhereAt(double cx, double cy, double zoom) {
    ExpectConsistent(doc_->JW);
    const JwState& state_ = State();
    for (double v : {state_.JwMinX, state_.JwMinY, state_.JwMaxX, state_.JwMaxY, state_.JwPaperW,
                     state_.JwPaperH, state_.JwPaperCx, state_.JwPaperCy})
        EXPECT_TRUE(std::isfinite(v)) << "extents or paper not finite";

    constexpr int kW = 400, kH = 300;
    // Fits the paper into the 400 × 300 canvas, setting ViewScale and the view window.
    dispZoomPap(state_, view_, kW, kH);
    EXPECT_TRUE(std::isfinite(view_.ViewScale) && view_.ViewScale > 0) << view_.ViewScale;
    const size_t fitted = DrawRecorded().ops().size();

    // Deep zoom: the same canvas over a window `zoom` times smaller.
    const double scale = view_.ViewScale * zoom;
    view_.ViewScale = scale;
    view_.ViewMinX = cx - kW * 0.5 / scale;
    view_.ViewMaxX = cx + kW * 0.5 / scale;
    view_.ViewMinY = cy - kH * 0.5 / scale;
    view_.ViewMaxY = cy + kH * 0.5 / scale;
    DrawRecorded();

    // And the pixels, as the viewer and the converter paint them.
    dispZoomPap(state_, view_, kW, kH);
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    {
        QPainterCanvas canvas(&image);
        ImageCache images;
        frame_ = DrawFrame(doc_->JW, state_.JwAtt, view_, canvas, &images);
        // Ends painting while the ImageCache is still alive.
        canvas.end();
    }
    // Only the fitted count is returned; canvas_ still holds the deep-zoom calls, and frame_ the
    // QPainter pass's frame.
    return fitted;
}

} // namespace qelt::testing
