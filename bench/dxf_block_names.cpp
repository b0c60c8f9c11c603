// DXF export of a drawing of many block definitions of one name, each inserted once, against the
// PNG of the same file (qelt-convert's default 2000 pixels wide). DXF names its blocks uniquely
// regardless of case ("部品", "部品_2", …), which must not cost each definition a walk past all
// the others.
//
// Prints, for each size, the PNG and DXF times per run (wall and CPU seconds of the calling
// thread; the drawing opened once beforehand, as `qelt-convert FILE -o out.png` and `… -o
// out.dxf` open it) and their ratio (target: DXF within 5 × the PNG time). The PNG is drawn in
// bands on every core, so its CPU time on one thread understates it: the wall times are the
// ratio that counts.

#include "support/Measure.h"

#include "cli/DxfWriter.h"
#include "cli/Render.h"
#include "model/JwDocument.h"
#include "support/JwwWriter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qelt::bench {
namespace {

constexpr int kSizes[] = {3000, 30000};

// n definitions named "部品", each of one line, inserted once each on a square grid.
QByteArray SameNamedBlocks(int n) {
    testing::JwwFixture f(700);
    f.lists.EntBlockDef.reserve(n);
    const int side = int(std::ceil(std::sqrt(double(n))));
    for (int i = 0; i < n; ++i) {
        TEntJwwBlockDef def;
        def.nNumber = uint32_t(i + 1);
        def.strName = QStringLiteral("部品");
        testing::AddMember(def, TEntJwwLine{{}, 0, 0, 2, 1});
        f.lists.EntBlockDef.append(def);
        testing::AddEntity(f.lists,
                           testing::Insert(def.nNumber, 3.0 * (i % side), 3.0 * (i / side)));
    }
    f.lists.EntBlockDefN = n;
    return testing::BuildJww(f);
}

// A drawing written to a folder of its own and opened twice as the converter opens it: with
// the spatial index for a PNG (drawn in bands, which the index splits), without for a DXF.
// Null documents when it did not open.
struct Opened {
    QTemporaryDir dir;
    std::unique_ptr<JwDocument> forPng, forDxf;
};

std::unique_ptr<JwDocument> OpenDocument(const QString& path, bool index) {
    auto doc = std::make_unique<JwDocument>();
    doc->SetSpatialIndex(index);
    return doc->OpenFile(path) ? std::move(doc) : nullptr;
}

std::unique_ptr<Opened> Open(int n) {
    auto o = std::make_unique<Opened>();
    const QString path = o->dir.filePath(QStringLiteral("blocks.jww"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SameNamedBlocks(n)) < 0) return o;
    file.close();
    o->forPng = OpenDocument(path, true);
    o->forDxf = OpenDocument(path, false);
    return o;
}

void BM_Png(benchmark::State& state, const JwDocument* doc) {
    if (!doc) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    for (auto _ : state) {
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!cli::WritePicture(*doc, cli::Format::Png, out, {}, QString()).isEmpty())
            state.SkipWithError("the PNG could not be written");
        benchmark::DoNotOptimize(png.size());
    }
}

void BM_Dxf(benchmark::State& state, const JwDocument* doc) {
    if (!doc) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blocks.dxf"));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !cli::WriteDxf(*doc, file).isEmpty())
            state.SkipWithError("the DXF could not be written");
    }
}

void PrintSummary(const Recorder& rec) {
    std::printf("\nsame-named block definitions, each inserted once:\n");
    for (int n : kSizes) {
        const std::string arg = "/" + std::to_string(n);
        const double png = rec.Real("BM_Png" + arg), dxf = rec.Real("BM_Dxf" + arg);
        const double pngCpu = rec.Cpu("BM_Png" + arg), dxfCpu = rec.Cpu("BM_Dxf" + arg);
        std::printf("  %6d definitions: PNG %.0f ms (CPU %.0f), DXF %.0f ms (CPU %.0f), "
                    "DXF / PNG %s (target 5)\n",
                    n, png * 1e3, pngCpu * 1e3, dxf * 1e3, dxfCpu * 1e3, Ratio(dxf, png).c_str());
    }
}

} // namespace
} // namespace qelt::bench

int main(int argc, char** argv) {
    using namespace qelt::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<std::unique_ptr<Opened>> opened;
    for (int n : kSizes) {
        opened.push_back(Open(n));
        const std::string arg = "/" + std::to_string(n);
        Register("BM_Png" + arg, BM_Png, opened.back()->forPng.get());
        Register("BM_Dxf" + arg, BM_Dxf, opened.back()->forDxf.get());
    }
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    PrintSummary(recorder);
    return 0;
}
