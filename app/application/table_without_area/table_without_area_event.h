/*
 * One event without data, which asks for the table list to be read.
 */
#pragma once

#include "app/bloc/one_of.h"

namespace brevane {

struct ETableWithoutAreaFetch
{
};

using TableWithoutAreaEvent = OneOf<ETableWithoutAreaFetch>;

} // namespace brevane
