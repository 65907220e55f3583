// Reading a reply object of many keys (as a forged or broken reply may hold): the time grows
// with the number of keys and no faster, so an object of 100,000 keys takes a small part of a
// second. Run with --benchmark_filter=ManyKeys; the complexity line should read O(N).

#include "app/core/json_parse.h"
#include "bench/bench_check.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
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
    // BREVANE_BENCH_FAIL_CHECK set makes the check fail on purpose: the test suite runs the
    // program so to see that a failed check is reported and fails it.
    const std::size_t keys = static_cast<std::size_t>(state.range(0)) +
                             (std::getenv("BREVANE_BENCH_FAIL_CHECK") ? 1 : 0);
    for (auto _ : state) {
        brevane::Json value = brevane::json::parse(text.data(), text.data() + text.size());
        // Not State::SkipWithError: the library reads the first run of a family with a
        // complexity line, and crashes when every run of it was skipped (see main.cpp).
        if (value.size() != keys) {
            state.counters[brevane::bench::kCheckFailed] = 1;
            state.SetLabel("the object was not read whole");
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
