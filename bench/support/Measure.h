#pragma once
// What the benchmark programs share to measure: the byte-touch floor, memory of the process,
// and a reporter that keeps each benchmark's time per iteration for the summary tables.

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qelt::bench {

// Reads each file into memory and adds up its bytes; the floor of anything that reads them.
uint64_t TouchBytes(const QStringList& paths);

// Resident memory of this process now and at its peak, in bytes (from /proc/self/status).
qint64 ResidentBytes();
qint64 PeakResidentBytes();

// Keeps the best real and CPU seconds per iteration of every benchmark run, by name.
class Recorder : public benchmark::ConsoleReporter {
public:
    struct Time {
        double real = 0, cpu = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override;
    // Seconds per iteration of the benchmark of this name and its arguments ("BM_Device/20"),
    // without min_time or repetitions; 0 when it did not run.
    double Real(const std::string& name) const;
    double Cpu(const std::string& name) const;

private:
    std::map<std::string, Time> times_;
};

// Registers a benchmark reported in milliseconds that runs for at least a second.
template <class Fn, class... Args> void Register(const std::string& name, Fn&& fn, Args&&... args) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Fn>(fn), std::forward<Args>(args)...)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1);
}

// "1.23" or "–" when either side is missing.
std::string Ratio(double a, double b, int decimals = 2);

} // namespace qelt::bench
