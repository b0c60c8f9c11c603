/*
 * Reads memory figures from /proc/self/status and reads files through for the byte-touch floor.
 * Recorder keeps each benchmark's fastest per-iteration real and CPU time, then passes the runs on
 * to the console reporter.
 */
#include "support/Measure.h"

#include <QFile>

#include <cstdio>
#include <cstring>

namespace qelt::bench {
namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes.
qint64 StatusBytes(const char* name) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    qint64 kb = 0;
    const size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f)) {
        // The colon test keeps a name from matching a longer field that begins with it. atoll
        // skips the spaces and stops at " kB"; a missing file or field gives 0.
        if (std::strncmp(line, name, n) == 0 && line[n] == ':') {
            kb = std::atoll(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return kb * 1024;
}

} // namespace

uint64_t TouchBytes(const QStringList& paths) {
    uint64_t sum = 0;
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        for (const char c : bytes)
            sum += static_cast<unsigned char>(c);
    }
    return sum;
}

qint64 ResidentBytes() {
    return StatusBytes("VmRSS");
}

qint64 PeakResidentBytes() {
    return StatusBytes("VmHWM");
}

void Recorder::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        // Aggregate rows, runs with no iterations and failed runs are skipped. Over repeated runs
        // of one name the lowest time wins, with 0 meaning none yet.
        if (r.run_type != Run::RT_Iteration || r.iterations <= 0 || r.error_occurred) continue;
        const double n = static_cast<double>(r.iterations);
        const std::string& args = r.run_name.args;
        Time& t = times_[r.run_name.function_name + (args.empty() ? "" : "/" + args)];
        const double real = r.real_accumulated_time / n, cpu = r.cpu_accumulated_time / n;
        if (t.real == 0 || real < t.real) t.real = real;
        if (t.cpu == 0 || cpu < t.cpu) t.cpu = cpu;
    }
    ConsoleReporter::ReportRuns(runs);
}

double Recorder::Real(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second.real;
}

double Recorder::Cpu(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second.cpu;
}

std::string Ratio(double a, double b, int decimals) {
    // !(x > 0) also rejects NaN and negative times; Ratio(3, 2) gives "1.50".
    if (!(a > 0) || !(b > 0)) return "–";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, a / b);
    return buf;
}

} // namespace qelt::bench
