// Peak memory of drawings full of large pictures: 36 embedded PNG pictures of 5600 × 5600
// pixels (125 MB each when decoded whole), in a 6 × 6 grid on A2 paper. Each measurement runs in
// a process of its own and reports that process's peak resident memory (VmHWM: getrusage's
// figure would carry the parent's from before the child's exec), everything included (Qt, fonts,
// the document, the unpacked pictures' decoding):
//   convert  the converter's PNG, 2000 pixels wide, drawn in bands as the converter draws it;
//   view     the window's redraws of a 1920 × 1080 view through its render job's frame, with
//            one picture cache across them as the job keeps it: fitted to the paper, then 4,
//            16 and 64 times closer on the first picture.
// The target is 400 MB for each. `bench_picture_memory --make FILE` only writes the drawing, for
// measuring the real converter with /usr/bin/time -v.

#include "cli/Render.h"
#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/ImageCache.h"
#include "support/JwwWriter.h"
#include "support/Measure.h"
#include "support/PictureTexts.h"
#include "view/JwRenderJob.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace qelt::bench {
namespace {

constexpr int kPictureSide = 5600;
constexpr int kGrid = 6; // pictures per row and column
constexpr int kA2 = 2;
constexpr double kPaperW = 594, kPaperH = 420;
constexpr double kTargetMb = 400;

double PeakMb() {
    return double(PeakResidentBytes()) / 1e6;
}

// A picture that compresses as well as drawings' scanned plans do: bands of flat colour with a
// grid of lines.
QByteArray PicturePng() {
    QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
    for (int y = 0; y < kPictureSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kPictureSide; ++x) {
            const bool line = x % 200 < 3 || y % 200 < 3;
            row[x] = line ? qRgb(30, 30, 30) : qRgb(200 + x / 700, 220 - y / 700, 180);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The first picture's box: its centre is where the closer views look. The pictures are square,
// and so are their boxes.
constexpr double kCellW = kPaperW / kGrid, kCellH = kPaperH / kGrid;
constexpr double kBoxW = kCellH * 0.9, kBoxH = kBoxW;
constexpr double kFirstX = -kPaperW / 2 + kCellW * 0.05, kFirstY = -kPaperH / 2 + kCellH * 0.05;

QByteArray Drawing() {
    const QByteArray png = PicturePng();
    testing::JwwFixture f(700);
    f.header.hd.nZumen = kA2;
    for (int i = 0; i < kGrid * kGrid; ++i) {
        const QString name = QStringLiteral("plan-%1.png").arg(i + 1);
        f.images.append({name, png});
        // The paper's centre is the origin of a JWW drawing.
        const double x = kFirstX + kCellW * (i % kGrid), y = kFirstY + kCellH * (i / kGrid);
        testing::AddEntity(f.lists, testing::PictureText(x, y, "%temp%" + name, kBoxW, kBoxH));
    }
    return testing::BuildJww(f);
}

// The drawing opened as the window and the converter open it, its pictures unpacked into a
// folder of their own.
struct Opened {
    QTemporaryDir temp;
    std::shared_ptr<JwDocument> doc;

    explicit Opened(const QString& path) {
        JwState state;
        state.TempFolder = temp.path() + QLatin1Char('/');
        doc = std::make_shared<JwDocument>(std::move(state));
        if (!doc->OpenFile(path)) doc.reset();
    }
};

int Convert(const QString& path) {
    Opened o(path);
    if (!o.doc) return 1;
    ImageCache images;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const QString error = cli::WritePicture(*o.doc, cli::Format::Png, out, {},
                                            QStringLiteral("bench"), false, &images);
    if (!error.isEmpty() || !images.failures().isEmpty()) return 1;
    std::printf("%.1f %lld\n", PeakMb(), static_cast<long long>(images.bytesHeld()));
    return 0;
}

int View(const QString& path) {
    Opened o(path);
    if (!o.doc) return 1;
    ImageCache images; // the render job's, kept across its frames
    JwRenderRequest r;
    r.doc = o.doc;
    r.att = o.doc->State().JwAtt;
    constexpr int kW = 1920, kH = 1080;
    for (double zoom : {1.0, 4.0, 16.0, 64.0}) {
        dispZoomPap(o.doc->State(), r.view, kW, kH);
        if (zoom > 1) {
            const double scale = r.view.ViewScale * zoom;
            const double cx = kFirstX + kBoxW / 2, cy = kFirstY + kBoxH / 2;
            r.view.ViewScale = scale;
            r.view.ViewMinX = cx - kW * 0.5 / scale;
            r.view.ViewMaxX = cx + kW * 0.5 / scale;
            r.view.ViewMinY = cy - kH * 0.5 / scale;
            r.view.ViewMaxY = cy + kH * 0.5 / scale;
        }
        const JwRenderResult frame = RenderFrame(r, &images, nullptr);
        if (frame.picture.isNull() || !frame.missingPictures.isEmpty()) return 1;
    }
    std::printf("%.1f %lld\n", PeakMb(), static_cast<long long>(images.bytesHeld()));
    return 0;
}

bool RunChild(const char* what, const QString& path, double& peakMb, double& cacheMb) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(what), path});
    if (!p.waitForFinished(600'000) || p.exitCode() != 0) return false;
    long long cache = 0;
    const QByteArray out = p.readAllStandardOutput();
    if (std::sscanf(out.constData(), "%lf %lld", &peakMb, &cache) != 2) return false;
    cacheMb = double(cache) / 1e6;
    return true;
}

int MeasureAll() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictures.jww"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Drawing()) < 0) return 1;
    file.close();
    std::printf("drawing: %d embedded PNG pictures of %d × %d px (%.0f MB each decoded whole), "
                "file %.2f MB\n",
                kGrid * kGrid, kPictureSide, kPictureSide, 4.0 * kPictureSide * kPictureSide / 1e6,
                double(file.size()) / 1e6);
    std::printf("%-9s %12s %14s %10s %4s\n", "run", "peak RSS MB", "cache held MB", "target MB",
                "met");
    for (const char* what : {"--convert", "--view"}) {
        double peak = 0, cache = 0;
        if (!RunChild(what, path, peak, cache)) {
            std::printf("%s: the measuring process failed\n", what + 2);
            continue;
        }
        std::printf("%-9s %12.1f %14.1f %10.0f %4s\n", what + 2, peak, cache, kTargetMb,
                    peak <= kTargetMb ? "yes" : "no");
    }
    std::printf("(convert: the converter's 2000 px PNG; view: 1920 × 1080 frames fitted, then 4, "
                "16 and 64 times closer, one cache)\n");
    return 0;
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(qelt::bench::Drawing()) > 0 ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--convert") == 0)
        return qelt::bench::Convert(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--view") == 0)
        return qelt::bench::View(QString::fromLocal8Bit(argv[2]));
    return qelt::bench::MeasureAll(); // benchmark options are accepted and ignored
}
