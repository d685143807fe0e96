#pragma once
// The main of the benchmarks: five repetitions of everything, interleaved at random (so a change of
// the machine's load reaches subject and baseline alike), the medians reported, and after them each
// subject's median set against its baseline's. A program's own defaults come after these, and options
// given on the command line after both (the last one given holds). A benchmark that ended with an
// error (a call that failed, a result that is wrong) is listed at the end and makes the status
// non-zero.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Subject and baseline, as the names under which the benchmarks report (without their aggregate
// suffix).
using Ratio = std::pair<std::string, std::string>;

class MedianReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianReporter(std::vector<Ratio> ratios) : m_ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                m_failed.push_back(run.benchmark_name());
            else if (run.aggregate_name == "median" || (run.aggregate_name.empty() && run.repetitions <= 1))
                m_medians[run.run_name.str()] = run.GetAdjustedRealTime();  // a single run is its own median
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nMedians of real time, subject / baseline:\n");
        for (const auto& [subject, baseline] : m_ratios) {
            const auto s = Find(subject), b = Find(baseline);
            if (s < 0 || b <= 0)
                std::printf("  %-44s no result\n", subject.c_str());
            else
                std::printf("  %-44s / %-36s %6.2fx\n", subject.c_str(), baseline.c_str(), s / b);
        }
        for (const std::string& name : m_failed) std::printf("  FAILED: %s\n", name.c_str());
    }

    bool Failed() const { return !m_failed.empty(); }

private:
    // The median of the benchmark whose name begins with 'name' followed by nothing or a '/'.
    double Find(const std::string& name) const {
        for (const auto& [full, value] : m_medians)
            if (full.compare(0, name.size(), name) == 0 && (full.size() == name.size() || full[name.size()] == '/'))
                return value;
        return -1;
    }

    std::vector<Ratio> m_ratios;
    std::map<std::string, double> m_medians;
    std::vector<std::string> m_failed;
};

inline int RunWithMedians(int argc, char** argv, std::vector<Ratio> ratios, std::vector<std::string> defaults = {}) {
    defaults.insert(defaults.begin(), {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                                       "--benchmark_enable_random_interleaving=true"});
    std::vector<char*> args(argv, argv + argc);
    std::vector<char*> given;
    for (std::string& option : defaults) given.push_back(option.data());
    args.insert(args.begin() + 1, given.begin(), given.end());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    MedianReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}

}  // namespace bench
