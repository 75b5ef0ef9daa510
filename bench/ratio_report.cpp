#include "ratio_report.h"

#include <cstdio>

namespace bench {

namespace {
constexpr const char kOurs[] = "/ours";
constexpr const char kPeakMb[] = "peak_mb";
constexpr const char kFigure[] = "figure/";
}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // The median of the repetitions, or the one run when there are none.
        bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (!median && !only) continue;
        // Work done in this process is timed by its processor time, which time taken by
        // other programs on the machine does not disturb; presenting, which waits for the
        // display server, by the wall clock.
        double time = run.run_name.time_type == "real_time" ? run.GetAdjustedRealTime()
                                                            : run.GetAdjustedCPUTime();
        median_seconds_[run.run_name.function_name] =
            time / benchmark::GetTimeUnitMultiplier(run.time_unit);
        auto peak = run.counters.find(kPeakMb);
        if (peak != run.counters.end()) peak_mb_[run.run_name.function_name] = peak->second;
    }
}

void RatioReporter::PrintSummary() const {
    // The table may end in a colour reset: start the summary on a line of its own.
    std::printf("\n");
    for (const auto& [name, ours] : median_seconds_) {
        if (!name.ends_with(kOurs)) continue;
        std::string pair = name.substr(0, name.size() - (sizeof kOurs - 1));
        auto sdl = median_seconds_.find(pair + "/sdl");
        if (sdl == median_seconds_.end() || ours <= 0) continue;
        std::printf("RATIO %s %.2f\n", pair.c_str(), sdl->second / ours);
        auto peak = peak_mb_.find(name);
        if (peak == peak_mb_.end()) continue;
        std::printf("FIGURE %s_ms %.1f\n", pair.c_str(), ours * 1000.0);
        std::printf("FIGURE %s_peak_mb %.1f\n", pair.c_str(), peak->second);
    }
    for (const auto& [name, seconds] : median_seconds_) {
        if (name.starts_with(kFigure))
            std::printf("FIGURE %s_ms %.1f\n", name.substr(sizeof kFigure - 1).c_str(),
                        seconds * 1000.0);
    }
    auto play = median_seconds_.find("play_frame");
    auto set = median_seconds_.find("memset_frame");
    auto copy = median_seconds_.find("memcpy_frame");
    if (play != median_seconds_.end() && set != median_seconds_.end() &&
        copy != median_seconds_.end() && set->second + copy->second > 0)
        std::printf("FLOOR play_frame %.2f\n", play->second / (set->second + copy->second));
    std::fflush(stdout);
}

}  // namespace bench
