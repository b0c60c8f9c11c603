// Interaction with the drawing view at 1920 × 1080, as a hand drives it: the real drawings (one
// wheel step each, and the largest of them in full) and the generated 100,000- and
// 1,000,000-element JWW drawings.
//
// For one wheel step from the paper's fit: the time from the wheel event to the moved and scaled
// preview on screen (the event handled and the view painted), and to the finished picture on
// screen (the render job done, its picture swapped in and painted); beside it the converter's
// own redraw of the same viewport on one thread (the picture the job draws, without a job). For
// ten wheel steps 40 ms apart: the longest time the GUI thread was busy with one event, and the
// time from the last step to its picture on screen.
//
// Times are wall-clock milliseconds, the best of three runs (each run of the ten steps starts
// from the fit with its picture shown).

#include "support/SizedDrawings.h"
#include "view/JwPanel.h"
#include "view/JwRenderJob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace qelt::bench {
namespace {

constexpr int kViewW = 1920, kViewH = 1080;
constexpr int kRuns = 3;
constexpr int kSteps = 10;
constexpr int kStepMs = 40;

// Times every event the GUI thread handles from the top of its event loop.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* o, QEvent* e) override {
        if (depth_++ > 0) {
            const bool r = QApplication::notify(o, e);
            --depth_;
            return r;
        }
        QElapsedTimer t;
        t.start();
        const bool r = QApplication::notify(o, e);
        --depth_;
        longest = std::max(longest, t.nsecsElapsed() / 1e6);
        return r;
    }

    double longest = 0; // ms, since last reset
private:
    int depth_ = 0;
};

TimedApplication* App() {
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

double Ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

void Wheel(TJwPanel& panel, QPoint at, int delta) {
    QWheelEvent e(at, panel.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&panel, &e);
}

// Runs the event loop until the picture of the last request is on screen.
void UntilShown(TJwPanel& panel) {
    while (!panel.FrameCurrent())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void FitAndSettle(TJwPanel& panel) {
    panel.dispZoomPap();
    UntilShown(panel);
    QCoreApplication::processEvents();
}

struct Figures {
    QString name;
    int entities = 0;
    double preview = 1e300, finished = 1e300, converter = 1e300;
    double longestBusy = 1e300, tenSteps = 1e300;
};

void Open(TJwPanel& panel, const QString& path) {
    panel.OpenFile(path);
    if (!panel.WaitOpened()) std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
}

void OneStep(TJwPanel& panel, Figures& f) {
    FitAndSettle(panel);
    const QPoint centre(kViewW / 2 + 200, kViewH / 2 - 100);
    QElapsedTimer t;
    t.start();
    Wheel(panel, centre, 120);
    panel.repaint();
    f.preview = std::min(f.preview, Ms(t));
    UntilShown(panel);
    panel.repaint();
    f.finished = std::min(f.finished, Ms(t));

    JwRenderRequest r;
    r.doc = panel.Document();
    r.att = panel.JwAtt();
    r.view = panel.View();
    t.restart();
    [[maybe_unused]] const JwRenderResult same = RenderFrame(r, nullptr, nullptr);
    f.converter = std::min(f.converter, Ms(t));
}

void TenSteps(TJwPanel& panel, Figures& f) {
    FitAndSettle(panel);
    const QPoint at(kViewW / 3, kViewH / 3);
    int sent = 0;
    QTimer timer;
    QElapsedTimer t;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        Wheel(panel, at, 120);
        if (++sent == kSteps) {
            timer.stop();
            t.start();
        }
    });
    App()->longest = 0;
    Wheel(panel, at, 120);
    sent = 1;
    timer.start(kStepMs);
    while (sent < kSteps || !panel.FrameCurrent())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(); // the last picture painted
    f.tenSteps = std::min(f.tenSteps, Ms(t));
    f.longestBusy = std::min(f.longestBusy, App()->longest);
}

bool Measure(TJwPanel& panel, const QString& name, const QString& path, Figures& f) {
    f.name = name;
    Open(panel, path);
    if (!panel.Document()) return false;
    f.entities = panel.Document()->JW.EntNoN;
    for (int run = 0; run < kRuns; ++run) {
        OneStep(panel, f);
        TenSteps(panel, f);
    }
    return true;
}

// One wheel step on every real drawing: the slowest preview and picture, and the drawing with
// the most entities.
struct Sweep {
    int files = 0;
    Figures slowest; // the drawing whose picture took longest
    double slowestPreview = 0;
    QString largest;
    int largestEntities = -1;
};

Sweep SweepSamples(TJwPanel& panel) {
    Sweep s;
    for (const SampleGroup& g : Samples())
        for (const QString& p : g.paths) {
            Open(panel, p);
            if (!panel.Document()) continue;
            ++s.files;
            Figures f;
            f.name = QFileInfo(p).fileName();
            f.entities = panel.Document()->JW.EntNoN;
            OneStep(panel, f);
            s.slowestPreview = std::max(s.slowestPreview, f.preview);
            if (f.finished > s.slowest.finished || s.files == 1) s.slowest = f;
            if (f.entities > s.largestEntities) {
                s.largestEntities = f.entities;
                s.largest = p;
            }
        }
    return s;
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    qelt::TJwPanel panel;
    panel.resize(kViewW, kViewH);
    panel.show();
    QCoreApplication::processEvents();

    const Sweep sweep = SweepSamples(panel);
    std::vector<Figures> rows;
    if (!sweep.largest.isEmpty()) {
        Figures f;
        if (Measure(panel, QStringLiteral("largest real: ") + QFileInfo(sweep.largest).fileName(),
                    sweep.largest, f))
            rows.push_back(f);
    }
    for (int n : {100'000, 1'000'000}) {
        Figures f;
        if (Measure(panel, QStringLiteral("JWW %1").arg(n), Generated(Kind::Jww, n).path, f))
            rows.push_back(f);
    }

    if (sweep.files > 0)
        std::printf("\nReal drawings, one wheel step each (%d files): slowest preview %.1f ms; "
                    "slowest picture %.1f ms (%s, %d entities; its converter redraw %.1f ms)\n",
                    sweep.files, sweep.slowestPreview, sweep.slowest.finished,
                    qPrintable(sweep.slowest.name), sweep.slowest.entities,
                    sweep.slowest.converter);
    std::printf("\n| drawing | entities | wheel → preview ms | wheel → picture ms | converter "
                "redraw ms | picture / converter | longest GUI busy ms (10 steps) | last step → "
                "its picture ms |\n|---|---|---|---|---|---|---|---|\n");
    for (const Figures& f : rows)
        std::printf("| %s | %d | %.1f | %.1f | %.1f | %.2f | %.1f | %.0f |\n", qPrintable(f.name),
                    f.entities, f.preview, f.finished, f.converter, f.finished / f.converter,
                    f.longestBusy, f.tenSteps);
    return 0;
}
