/*
 * Maps a currency rate to JSON. Both values and both dates are required, while either currency may
 * be absent, so readers must test the optionals before use. The dates are kept and compared as
 * text.
 */
#include "app/domain/reference/currency_rate.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(CurrencyRate,
               field(&CurrencyRate::originCurrencyValue, "origin_currency_value",
                     Required | Compared),
               field(&CurrencyRate::origin, "origin", Compared),
               field(&CurrencyRate::destinationCurrencyValue, "destination_currency_value",
                     Required | Compared),
               field(&CurrencyRate::destination, "destination", Compared),
               field(&CurrencyRate::stdate, "stdate", Required | Compared),
               field(&CurrencyRate::eddate, "eddate", Required | Compared))

} // namespace brevane
