#include "app/domain/receipt/tax.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kTaxFields = [] {
    using namespace record;
    return fields(field(&Tax::taxName, "tax_name", Compared),
                  field(&Tax::startDate, "start_date", Compared),
                  field(&Tax::endDate, "end_date", Compared), field(&Tax::tax, "tax", Compared));
}();

Tax Tax::fromJson(const Json &j)
{
    return record::decode<Tax>(j, kTaxFields);
}

Json Tax::toJson() const
{
    return record::encode(*this, kTaxFields);
}

bool Tax::operator==(const Tax &other) const
{
    return record::equal(*this, other, kTaxFields);
}

size_t qHash(const Tax &r, size_t seed)
{
    return record::hash(r, seed, kTaxFields);
}

} // namespace brevane
