#include "app/domain/reference/currency.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kCurrencyFields = [] {
    using namespace record;
    return fields(field(&Currency::code, "code", Required | Compared),
                  field(&Currency::decimalDigit, "decimal_digit", Required | Compared),
                  field(&Currency::unit, "unit", Required | Compared));
}();

Currency Currency::fromJson(const Json &j)
{
    return record::decode<Currency>(j, kCurrencyFields);
}

Json Currency::toJson() const
{
    return record::encode(*this, kCurrencyFields);
}

bool Currency::operator==(const Currency &other) const
{
    return record::equal(*this, other, kCurrencyFields);
}

size_t qHash(const Currency &r, size_t seed)
{
    return record::hash(r, seed, kCurrencyFields);
}

} // namespace brevane
