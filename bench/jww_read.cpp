// Reading a large JWW drawing: TJwwData::FileIn against the floor of reading the same bytes
// into memory and touching them. Prints MB/s of both, their ratio and the peak memory.
//
// The drawing (about 60 MB) is generated with the test fixture writer: lines, arcs, points,
// texts with Japanese strings, dimensions, solids and block insertions, and block definitions.

#include "formats/JwwData.h"
#include "support/JwwWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace qelt {
namespace {

using testing::JwObjectWriter;
using testing::LeWriter;

constexpr int32_t kVersion = 700;
constexpr int kRepeats = 36'000; // units of the pattern below; about 57 MB in all
constexpr int kDefinitions = 200;

const QString kTexts[] = {
    QStringLiteral("洋室 6.0帖"),
    QStringLiteral("ＤＫ"),
    QStringLiteral("通り芯 X1"),
    QStringLiteral("1,820"),
    QStringLiteral("南側立面図　Ｓ＝１／１００"),
    QStringLiteral("W=120 H=2000"),
};

// One unit: 10 lines, 3 arcs, a point, 2 texts, a dimension, a solid and a block insertion.
void WriteUnit(JwObjectWriter& s, int i) {
    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
    for (int k = 0; k < 10; ++k) {
        TEntJwwLine l = testing::SampleLine(k);
        l.start_x = x + k;
        l.start_y = y;
        l.end_x = x + k;
        l.end_y = y + 5;
        s.object(JwwKind::Line, l);
    }
    for (int k = 0; k < 3; ++k) {
        TEntJwwEnko e = testing::SampleEnko(k);
        e.start_x = x;
        e.start_y = y + k;
        s.object(JwwKind::Enko, e);
    }
    s.object(JwwKind::Ten, testing::SampleTen(i % 7, i % 2 == 0));
    for (int k = 0; k < 2; ++k)
        s.object(JwwKind::Moji, testing::SampleMoji(k, kTexts[(i + k) % std::size(kTexts)]));
    s.object(JwwKind::Sunpo, testing::SampleSunpo(i % 5));
    s.object(JwwKind::Solid, testing::SampleSolid(i % 3, i % 2 == 0));
    s.object(JwwKind::Block, testing::SampleBlock(1, static_cast<uint32_t>(1 + i % kDefinitions)));
}

constexpr int kObjectsPerUnit = 10 + 3 + 1 + 2 + 1 + 1 + 1;

QByteArray GenerateDrawing() {
    LeWriter w;
    w.bytes.reserve(64 << 20);
    testing::JwwHeaderSpec header(kVersion);
    header.hd.strMemo = QStringLiteral("ベンチマーク用の図面");
    testing::WriteJwwHeader(w, header);
    JwObjectWriter s(w, kVersion);
    s.count(int64_t(kRepeats) * kObjectsPerUnit);
    for (int i = 0; i < kRepeats; ++i)
        WriteUnit(s, i);
    s.count(kDefinitions);
    for (int d = 0; d < kDefinitions; ++d) {
        TEntJwwBlockDef def;
        def.nNumber = static_cast<uint32_t>(d + 1);
        def.strName = QStringLiteral("部品%1").arg(d + 1);
        for (int k = 0; k < 20; ++k)
            testing::AddMember(def, testing::SampleLine(k));
        testing::AddMember(def, testing::SampleMoji(1, QStringLiteral("部品名")));
        if (d % 4 == 0) // a quarter of the parts hold another part, as drawings nest them
            testing::AddMember(def, testing::SampleBlock(2, static_cast<uint32_t>(d + 2)));
        s.blockDef(def);
    }
    w.i32(0); // no embedded images
    return w.bytes;
}

struct Drawing {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;

    Drawing() {
        path = dir.filePath("large.jww");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return;
        size = f.write(GenerateDrawing());
    }
};

Drawing& TheDrawing() {
    static Drawing d;
    return d;
}

void BM_FileIn(benchmark::State& state) {
    Drawing& d = TheDrawing();
    TJwwData data;
    data.BindImageExr = true; // read the (empty) image list too
    for (auto _ : state) {
        const bool ok = data.FileIn(d.path);
        benchmark::DoNotOptimize(ok);
        if (!ok || data.readEndOffset() != d.size) {
            const std::string what = "drawing not read whole: stopped at " +
                                     std::to_string(data.readEndOffset()) + " of " +
                                     std::to_string(d.size);
            state.SkipWithError(what.c_str());
        }
    }
    state.SetBytesProcessed(state.iterations() * d.size);
    state.counters["entities"] = static_cast<double>(data.EntNo.size());
    state.counters["MB"] = static_cast<double>(d.size) / 1e6;
}

// The floor: the bytes read into memory and each of them touched.
void BM_ReadBytesFloor(benchmark::State& state) {
    Drawing& d = TheDrawing();
    for (auto _ : state) {
        QFile f(d.path);
        if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
        const QByteArray bytes = f.readAll();
        uint64_t sum = 0;
        for (const char c : bytes)
            sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * d.size);
}

BENCHMARK(BM_FileIn)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReadBytesFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

// Keeps the seconds per iteration of each benchmark for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace
} // namespace qelt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const qelt::Drawing& d = qelt::TheDrawing();
    std::printf("drawing: %.1f MB, version %d\n", double(d.size) / 1e6, qelt::kVersion);
    qelt::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    const auto fileIn = recorder.seconds.find("BM_FileIn");
    const auto floor = recorder.seconds.find("BM_ReadBytesFloor");
    if (fileIn != recorder.seconds.end() && floor != recorder.seconds.end()) {
        const double mb = double(d.size) / 1e6;
        std::printf("FileIn: %.0f MB/s; reading the bytes: %.0f MB/s; FileIn takes %.1f× the "
                    "time of the floor\n",
                    mb / fileIn->second, mb / floor->second, fileIn->second / floor->second);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (max RSS): %.0f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
