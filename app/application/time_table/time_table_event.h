/*
 * One event without data, which asks for the bands to be read.
 */
#pragma once

#include "app/bloc/one_of.h"

namespace brevane {

struct LoadTimeTableEvent
{
};

using TimeTableEvent = OneOf<LoadTimeTableEvent>;

} // namespace brevane
