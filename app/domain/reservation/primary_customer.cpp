#include "app/domain/reservation/primary_customer.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kPrimaryCustomerFields = [] {
    using namespace record;
    return fields(field(&PrimaryCustomer::customerLiteEmbed, "customer_lite_embed", Compared));
}();

PrimaryCustomer PrimaryCustomer::fromJson(const Json &j)
{
    return record::decode<PrimaryCustomer>(j, kPrimaryCustomerFields);
}

Json PrimaryCustomer::toJson() const
{
    return record::encode(*this, kPrimaryCustomerFields);
}

bool PrimaryCustomer::operator==(const PrimaryCustomer &other) const
{
    return record::equal(*this, other, kPrimaryCustomerFields);
}

} // namespace brevane
