#pragma once

#include <variant>

namespace brevane {

struct LoadTimeTableEvent
{
};

using TimeTableEvent = std::variant<LoadTimeTableEvent>;

} // namespace brevane
