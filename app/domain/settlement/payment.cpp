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

Payment Payment::fromJson(const Json &j)
{
    return record::decode<Payment>(j, kPaymentFields);
}

Json Payment::toJson() const
{
    return record::encode(*this, kPaymentFields);
}

bool Payment::operator==(const Payment &other) const
{
    return record::equal(*this, other, kPaymentFields);
}

size_t qHash(const Payment &r, size_t seed)
{
    return record::hash(r, seed, kPaymentFields);
}

} // namespace brevane::settle_report
