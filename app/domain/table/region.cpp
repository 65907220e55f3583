/*
 * Maps a Region between JSON and record; both texts count in equality.
 */
#include "app/domain/table/region.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(Region, field(&Region::race, "race", Compared),
               field(&Region::raceName, "race_name", Compared))

} // namespace brevane
