#include "app/domain/customer/store_crm.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kStoreCrmFields = [] {
    using namespace record;
    return fields(field(&StoreCrm::name, "name", Compared),
                  field(&StoreCrm::code, "code", Compared));
}();

BREVANE_RECORD_JSON(StoreCrm, kStoreCrmFields)

BREVANE_RECORD_EQUALITY(StoreCrm, kStoreCrmFields)

} // namespace brevane
