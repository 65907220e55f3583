/*
 * Maps a currency to JSON; all three keys, the decimal places included, are required and compared.
 */
#include "app/domain/reference/currency.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(Currency, field(&Currency::code, "code", Required | Compared),
               field(&Currency::decimalDigit, "decimal_digit", Required | Compared),
               field(&Currency::unit, "unit", Required | Compared))

} // namespace brevane
