// Reading a reply object of many keys (as a forged or broken reply may hold): the time grows
// with the number of keys and no faster, so an object of 100,000 keys takes a small part of a
// second. Run with --benchmark_filter=ManyKeys; the complexity line should read O(N).

#include "app/core/json_parse.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// {"k0":0,"k1":1,...}: every key distinct, so each is looked for among all earlier ones.
std::string objectOfKeys(std::int64_t keys)
{
    std::string text = "{";
    for (std::int64_t i = 0; i < keys; ++i) {
        if (i > 0)
            text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    text += '}';
    return text;
}

void BM_ManyKeysRead(benchmark::State &state)
{
    const std::string text = objectOfKeys(state.range(0));
    for (auto _ : state) {
        brevane::Json value = brevane::json::parse(text.data(), text.data() + text.size());
        if (value.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the object was not read whole");
            return;
        }
        benchmark::DoNotOptimize(value);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ManyKeysRead)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
