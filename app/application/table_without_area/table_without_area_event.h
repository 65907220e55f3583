#pragma once

#include <variant>

namespace brevane {

struct ETableWithoutAreaFetch
{
};

using TableWithoutAreaEvent = std::variant<ETableWithoutAreaFetch>;

} // namespace brevane
