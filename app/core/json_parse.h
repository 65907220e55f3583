#pragma once

#include "app/core/json_support.h"

namespace brevane::json {

// Reads the JSON text in [begin, end) as `Json::parse(begin, end, nullptr, false)` does: the same
// value, with the same kinds of numbers (unsigned for integers of 0 and above, signed for negative
// ones, floating for fractions and exponents), the later of two equal keys kept in the place of
// the first, a byte order mark skipped, and a discarded value for text that is not JSON.
//
// It reads the store server's answers in one pass without the general reader's copy of every
// token. Text it does not read itself (anything not JSON, and rare forms such as numbers beyond
// the range of their kind or very deep nesting) is handed to the general reader, so the answer is
// the general reader's in every case.
Json parse(const char *begin, const char *end);

} // namespace brevane::json
