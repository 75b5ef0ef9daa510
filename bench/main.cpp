// kvim3-bench [Google Benchmark flags]: the engine's hot paths beside SDL's, whole frames of
// the game, and the summary lines (see ratio_report.h). By default each benchmark is
// repeated and its median taken.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_pictures.h"
#include "ratio_report.h"

int main(int argc, char** argv) {
    // Defaults first, so flags given on the command line win.
    std::string repetitions = "--benchmark_repetitions=7";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string min_time = "--benchmark_min_time=0.1";
    std::vector<char*> args{argv[0], repetitions.data(), aggregates.data(), min_time.data()};
    args.insert(args.end(), argv + 1, argv + argc);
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
