#include "app/domain/settlement/payment.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kPaymentFields = [] {
    using namespace record;
    return fields(field(&Payment::quantity, "quantity", Compared),
                  field(&Payment::totalAmount, "total_amount", Compared),
                  field(&Payment::paymentType, "payment_type", Compared),
                  field(&Payment::items, "items", Compared));
}();

BREVANE_RECORD_JSON(Payment, kPaymentFields)

BREVANE_RECORD_EQUALITY(Payment, kPaymentFields)

} // namespace brevane::settle_report
