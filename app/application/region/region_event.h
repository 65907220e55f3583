#pragma once

#include <QString>

#include "app/bloc/one_of.h"

namespace brevane {

// Loads the regions and preselects `regionCode`.
struct LoadRegionEvent
{
    QString regionCode;
};
// The region selector's choice.
struct ChangeSelectRegionEvent
{
    QString regionCode;
};
// Kept for the selector's type switch, which no screen shows; it does nothing.
struct ChangeSelectTypeEvent
{
    QString type;
};

using RegionEvent = OneOf<LoadRegionEvent, ChangeSelectRegionEvent, ChangeSelectTypeEvent>;

} // namespace brevane
