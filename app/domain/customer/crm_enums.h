#pragma once

#include "app/core/wire_enum.h"

namespace brevane {

// The loyalty system a customer record comes from; the handheld opens a profile screen of its
// own for each.
BREVANE_WIRE_ENUM(CrmSource, CRM, LARKWOOD)

// The direction of a movement of a customer's points.
BREVANE_WIRE_ENUM(PointType, spent, earn)

} // namespace brevane
