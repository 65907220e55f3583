/*
 * Maps the customer wrapper to JSON; the embedded customer may be absent.
 */
#include "app/domain/reservation/primary_customer.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(PrimaryCustomer,
               field(&PrimaryCustomer::customerLiteEmbed, "customer_lite_embed", Compared))

} // namespace brevane
