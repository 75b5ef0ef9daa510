#pragma once
// The console table, then the summary lines read by whoever runs the benchmarks:
//   RATIO <pair> <SDL's median time / ours>   (above 1: ours is faster)
//   FLOOR play_frame <play frame / (memset + memcpy of one frame)>
//   FIGURE <pair>_ms <ours in ms>, FIGURE <pair>_peak_mb <ours' peak resident MB>
//                                             (for whole-program pairs: counter peak_mb)
//   FIGURE <name>_ms <median in ms>            (for a benchmark of ours alone, "figure/<name>")
#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the summary lines for every benchmark that ran.
    void PrintSummary() const;

private:
    std::map<std::string, double> median_seconds_;  // by benchmark name
    std::map<std::string, double> peak_mb_;         // by benchmark name, where counted
};

}  // namespace bench
