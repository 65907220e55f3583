#include "app/domain/customer/customer_point_history.h"

#include "app/core/record_fields.h"

#include <QHashFunctions>

namespace brevane {

constexpr auto kCustomerPointHistoryFields = [] {
    using namespace record;
    return fields(field(&CustomerPointHistory::id, "id", Compared),
                  field(&CustomerPointHistory::detail, "detail", Required),
                  field(&CustomerPointHistory::type, "type"),
                  field(&CustomerPointHistory::point, "point", Required),
                  field(&CustomerPointHistory::createdAt, "created_at", Required));
}();

CustomerPointHistory CustomerPointHistory::fromJson(const Json &j)
{
    return record::decode<CustomerPointHistory>(j, kCustomerPointHistoryFields);
}

Json CustomerPointHistory::toJson() const
{
    return record::encode(*this, kCustomerPointHistoryFields);
}

bool CustomerPointHistory::operator==(const CustomerPointHistory &other) const
{
    return record::equal(*this, other, kCustomerPointHistoryFields);
}

size_t qHash(const CustomerPointHistory &r, size_t seed)
{
    return record::hash(r, seed, kCustomerPointHistoryFields);
}

} // namespace brevane
