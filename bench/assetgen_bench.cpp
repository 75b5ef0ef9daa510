// The whole asset generator: every picture and sound made and encoded one after another
// (nothing written to disk). Reported as a figure, with nothing of SDL's to set beside it.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "asset_set.h"

namespace bench {

namespace {

void MakeAllAssets(benchmark::State& state) {
    const std::vector<assetgen::Asset> assets = assetgen::AssetSet();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const assetgen::Asset& asset : assets) bytes += asset.encode().size();
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(MakeAllAssets)->Name("figure/assetgen")->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
