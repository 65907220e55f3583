#include "app/domain/customer/store_crm.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kStoreCrmFields = [] {
    using namespace record;
    return fields(field(&StoreCrm::name, "name", Compared),
                  field(&StoreCrm::code, "code", Compared));
}();

StoreCrm StoreCrm::fromJson(const Json &j)
{
    return record::decode<StoreCrm>(j, kStoreCrmFields);
}

Json StoreCrm::toJson() const
{
    return record::encode(*this, kStoreCrmFields);
}

bool StoreCrm::operator==(const StoreCrm &other) const
{
    return record::equal(*this, other, kStoreCrmFields);
}

} // namespace brevane
