#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace brevane::test {

// The keys of a JSON object in the order they are written, to check a record's key order.
inline std::vector<std::string> keysOf(const nlohmann::ordered_json &j)
{
    std::vector<std::string> keys;
    keys.reserve(j.size());
    for (const auto &[key, value] : j.items())
        keys.push_back(key);
    return keys;
}

} // namespace brevane::test
