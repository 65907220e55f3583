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

BREVANE_RECORD_JSON(CurrencyRate, kCurrencyRateFields)

BREVANE_RECORD_EQUALITY(CurrencyRate, kCurrencyRateFields)

} // namespace brevane
