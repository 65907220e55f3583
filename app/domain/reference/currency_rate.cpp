#include "app/domain/reference/currency_rate.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kCurrencyRateFields = [] {
    using namespace record;
    return fields(
        field(&CurrencyRate::originCurrencyValue, "origin_currency_value", Required | Compared),
        field(&CurrencyRate::origin, "origin", Compared),
        field(&CurrencyRate::destinationCurrencyValue, "destination_currency_value",
              Required | Compared),
        field(&CurrencyRate::destination, "destination", Compared),
        field(&CurrencyRate::stdate, "stdate", Required | Compared),
        field(&CurrencyRate::eddate, "eddate", Required | Compared));
}();

CurrencyRate CurrencyRate::fromJson(const Json &j)
{
    return record::decode<CurrencyRate>(j, kCurrencyRateFields);
}

Json CurrencyRate::toJson() const
{
    return record::encode(*this, kCurrencyRateFields);
}

bool CurrencyRate::operator==(const CurrencyRate &other) const
{
    return record::equal(*this, other, kCurrencyRateFields);
}

size_t qHash(const CurrencyRate &r, size_t seed)
{
    return record::hash(r, seed, kCurrencyRateFields);
}

} // namespace brevane
