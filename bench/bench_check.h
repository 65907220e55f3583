#pragma once

namespace brevane::bench {

// The counter a benchmark sets (to 1) when its own check failed but its run must go on to the
// end, as in a family with a complexity line: the program names the run, with its label as the
// reason, and fails (main.cpp). Other benchmarks call State::SkipWithError.
inline constexpr const char *kCheckFailed = "check_failed";

} // namespace brevane::bench
