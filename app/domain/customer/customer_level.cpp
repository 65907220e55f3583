#include "app/domain/customer/customer_level.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kCustomerLevelFields = [] {
    using namespace record;
    return fields(field(&CustomerLevel::name, "name", Compared));
}();

CustomerLevel CustomerLevel::fromJson(const Json &j)
{
    return record::decode<CustomerLevel>(j, kCustomerLevelFields);
}

Json CustomerLevel::toJson() const
{
    return record::encode(*this, kCustomerLevelFields);
}

bool CustomerLevel::operator==(const CustomerLevel &other) const
{
    return record::equal(*this, other, kCustomerLevelFields);
}

} // namespace brevane
