#include "app/domain/table/region.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kRegionFields = [] {
    using namespace record;
    return fields(field(&Region::race, "race", Compared),
                  field(&Region::raceName, "race_name", Compared));
}();

BREVANE_RECORD_JSON(Region, kRegionFields)

BREVANE_RECORD_EQUALITY(Region, kRegionFields)

} // namespace brevane
