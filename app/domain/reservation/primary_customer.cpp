#include "app/domain/reservation/primary_customer.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kPrimaryCustomerFields = [] {
    using namespace record;
    return fields(field(&PrimaryCustomer::customerLiteEmbed, "customer_lite_embed", Compared));
}();

BREVANE_RECORD_JSON(PrimaryCustomer, kPrimaryCustomerFields)

BREVANE_RECORD_EQUALITY(PrimaryCustomer, kPrimaryCustomerFields)

} // namespace brevane
