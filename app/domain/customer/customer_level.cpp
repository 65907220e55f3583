#include "app/domain/customer/customer_level.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kCustomerLevelFields = [] {
    using namespace record;
    return fields(field(&CustomerLevel::name, "name", Compared));
}();

BREVANE_RECORD_JSON(CustomerLevel, kCustomerLevelFields)

BREVANE_RECORD_EQUALITY(CustomerLevel, kCustomerLevelFields)

} // namespace brevane
