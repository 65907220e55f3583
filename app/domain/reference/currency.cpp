#include "app/domain/reference/currency.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kCurrencyFields = [] {
    using namespace record;
    return fields(field(&Currency::code, "code", Required | Compared),
                  field(&Currency::decimalDigit, "decimal_digit", Required | Compared),
                  field(&Currency::unit, "unit", Required | Compared));
}();

BREVANE_RECORD_JSON(Currency, kCurrencyFields)

BREVANE_RECORD_EQUALITY(Currency, kCurrencyFields)

} // namespace brevane
