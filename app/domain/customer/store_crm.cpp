/*
 * Maps a bill's store to JSON, comparing both name and code.
 */
#include "app/domain/customer/store_crm.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(StoreCrm, field(&StoreCrm::name, "name", Compared),
               field(&StoreCrm::code, "code", Compared))

} // namespace brevane
