/*
 * Maps a loyalty level to JSON; its name alone decides equality.
 */
#include "app/domain/customer/customer_level.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(CustomerLevel, field(&CustomerLevel::name, "name", Compared))

} // namespace brevane
