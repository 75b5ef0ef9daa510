// kvim3-bench [Google Benchmark flags]: the engine's hot paths beside SDL's, whole frames of
// the game, and the summary lines (see ratio_report.h). Without flags each benchmark is
// repeated and its median taken.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_pictures.h"
#include "ratio_report.h"

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=7";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string min_time = "--benchmark_min_time=0.1";
    if (argc == 1) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
        args.push_back(min_time.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    bench::RemoveBmpFiles();
    SDL_Quit();
    return 0;
}
