// Memory of a drawing ready to be picked from: opened as the viewer opens it and shown once
// (one full redraw at the paper's fit onto a 1920 × 1080 image). Each drawing is measured in a
// process of its own: peak resident memory minus the process's resident memory before opening,
// per model entity and against the file's size. Inputs: the generated drawings of every kind at
// 10,000, 100,000 and 1,000,000 elements (see support/SizedDrawings.h).

#include "support/Measure.h"
#include "support/SizedDrawings.h"
#include "support/Views.h"

#include <QGuiApplication>
#include <QProcess>

#include <cstdio>
#include <cstring>

namespace qelt::bench {
namespace {

// In the child: open and show one drawing, print what it cost.
int MeasureOne(const QString& path) {
    const qint64 baseline = ResidentBytes();
    OpenedDrawing d;
    if (!d.open(path)) return 1;
    const qint64 afterOpen = PeakResidentBytes() - baseline;
    QImage image = ViewImage();
    SetView(d, 1);
    Redraw(d, image);
    const qint64 shown = PeakResidentBytes() - baseline;
    std::printf("%d %lld %lld\n", d.entities(), static_cast<long long>(afterOpen),
                static_cast<long long>(shown));
    return 0;
}

struct Figures {
    long long entities = 0, afterOpen = 0, shown = 0;
};

bool RunChild(const QString& path, Figures& f) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), path});
    if (!p.waitForFinished(600'000) || p.exitCode() != 0) return false;
    const QByteArray out = p.readAllStandardOutput();
    return std::sscanf(out.constData(), "%lld %lld %lld", &f.entities, &f.afterOpen, &f.shown) == 3;
}

int MeasureAll() {
    std::printf("%-14s %9s %10s %10s %10s %8s %9s %8s\n", "drawing", "file MB", "entities",
                "open MB", "shown MB", "B/ent", "×file", "budget");
    for (Kind k : kAllKinds) {
        for (int n : kSizes) {
            const GeneratedDrawing& g = Generated(k, n);
            Figures f;
            if (!RunChild(g.path, f)) {
                std::printf("%s/%d: the measuring process failed\n", KindName(k), n);
                continue;
            }
            // The budget: three times the file plus 100 MB.
            const double budget = 3.0 * double(g.bytes) + 100e6;
            std::printf("%s/%-10d %9.2f %10lld %10.1f %10.1f %8.0f %9.2f %7.0f%%\n", KindName(k), n,
                        double(g.bytes) / 1e6, f.entities, double(f.afterOpen) / 1e6,
                        double(f.shown) / 1e6, double(f.shown) / double(f.entities),
                        double(f.shown) / double(g.bytes), 100.0 * double(f.shown) / budget);
        }
    }
    std::printf("(open: peak after opening; shown: peak after the first redraw; both above the "
                "process before opening. budget: shown against 3 × file + 100 MB)\n");
    return 0;
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return qelt::bench::MeasureOne(QString::fromLocal8Bit(argv[2]));
    return qelt::bench::MeasureAll(); // benchmark options are accepted and ignored
}
