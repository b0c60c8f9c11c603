// A thumbnail as the file manager asks for it (`qelt-convert --no-outside-images --thumbnail
// 256 DRAWING OUT`: open as the converter opens it, then a PNG within 256 × 256 pixels) of a
// small drawing alone in its folder and in a folder of 3,000 other files (4 KB texts that are
// no reference files: the kind of file the reference-file search has to open). Also a picture
// of the crowded drawing that does search its folder (a PNG conversion, the first drawing of
// its folder in the process), whose search is bounded by the number of files and bytes it reads.
//
// Prints the three times (CPU seconds per run) and the thumbnail's crowded / alone ratio
// (target: at most 2).

#include "support/Measure.h"

#include "cli/Render.h"
#include "model/JwDocument.h"
#include "model/RefFiles.h"
#include "support/JwwWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace qelt::bench {
namespace {

constexpr int kOtherFiles = 3000;
constexpr int kThumbnailSize = 256;

// The two folders and the drawing in each, made once.
struct Folders {
    QTemporaryDir root;
    QString alone, crowded; // the drawing's path in each
    QString temp;           // the converter's folder for unpacked images
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// A small plan: 200 lines and 20 texts.
QByteArray SmallDrawing() {
    testing::JwwFixture f;
    for (int i = 0; i < 200; ++i)
        testing::AddEntity(f.lists, testing::SampleLine(i));
    for (int i = 0; i < 20; ++i)
        testing::AddEntity(f.lists, testing::SampleMoji(i, QStringLiteral("room %1").arg(i)));
    return testing::BuildJww(f);
}

const Folders& TheFolders() {
    static const auto folders = [] {
        auto f = std::make_unique<Folders>();
        const QString root = f->root.path() + QLatin1Char('/');
        for (const char* sub : {"alone", "crowded", "temp"})
            QDir().mkpath(root + QLatin1String(sub));
        const QByteArray drawing = SmallDrawing();
        f->alone = root + QStringLiteral("alone/plan.jww");
        f->crowded = root + QStringLiteral("crowded/plan.jww");
        WriteFile(f->alone, drawing);
        WriteFile(f->crowded, drawing);
        const QByteArray text = QByteArray("notes, not a reference file\n").repeated(146);
        for (int i = 0; i < kOtherFiles; ++i)
            WriteFile(root + QStringLiteral("crowded/note-%1.txt").arg(i, 4, 10, QLatin1Char('0')),
                      text);
        f->temp = root + QStringLiteral("temp/");
        return f;
    }();
    return *folders;
}

// Opens and draws `path` as the converter does for a thumbnail (search false) or for a PNG.
void Convert(benchmark::State& state, const QString& path, bool thumbnail) {
    for (auto _ : state) {
        JwState opts;
        opts.TempFolder = TheFolders().temp;
        opts.OutsideImages = false;
        opts.SearchRefFiles = !thumbnail;
        // A PNG conversion's first drawing of its folder: the search is not yet kept.
        opts.RefFileSearches = std::make_shared<RefFileSearchCache>();
        JwDocument doc(std::move(opts));
        if (!doc.OpenFile(path)) state.SkipWithError("the drawing did not open");
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        cli::PngSize size;
        size.box = thumbnail ? kThumbnailSize : 0;
        size.width = thumbnail ? 0 : kThumbnailSize;
        const QString problem = cli::WritePicture(doc, cli::Format::Png, out, size, {});
        if (!problem.isEmpty()) state.SkipWithError(problem.toStdString().c_str());
    }
}

void PrintSummary(const Recorder& rec) {
    const double alone = rec.Cpu("BM_Thumbnail/alone");
    const double crowded = rec.Cpu("BM_Thumbnail/crowded");
    const double searched = rec.Cpu("BM_PngSearchingItsFolder/crowded");
    std::printf("\nthumbnail %d px of a drawing of 200 lines and 20 texts: alone in its folder "
                "%.1f ms, beside %d other files %.1f ms: crowded / alone %s (target 2)\n",
                kThumbnailSize, alone * 1e3, kOtherFiles, crowded * 1e3,
                Ratio(crowded, alone).c_str());
    std::printf("a %d-px PNG of the crowded drawing, searching its folder for a reference file "
                "(at most %d files, %lld bytes read): %.1f ms\n",
                kThumbnailSize, kMaxSearchedFiles, static_cast<long long>(kMaxSearchedBytes),
                searched * 1e3);
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // No reference file of a real Jw_cad installation is looked up.
    qputenv("WINEPREFIX", (TheFolders().root.path() + QStringLiteral("/no-prefix")).toUtf8());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Register("BM_Thumbnail/alone",
             [](benchmark::State& s) { Convert(s, TheFolders().alone, true); });
    Register("BM_Thumbnail/crowded",
             [](benchmark::State& s) { Convert(s, TheFolders().crowded, true); });
    Register("BM_PngSearchingItsFolder/crowded",
             [](benchmark::State& s) { Convert(s, TheFolders().crowded, false); });
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    PrintSummary(recorder);
    return 0;
}
