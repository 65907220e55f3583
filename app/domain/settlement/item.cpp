/*
 * Maps one payment master's row to JSON and formats the master's value for print, with the value
 * type choosing between percentage and amount.
 */
#include "app/domain/settlement/item.h"

#include "app/core/number_format.h"
#include "app/core/pipe.h"
#include "app/core/record_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(Item, field(&Item::quantity, "quantity", Compared),
               field(&Item::totalAmount, "total_amount", Compared),
               field(&Item::paymentType, "payment_type", Compared),
               field(&Item::paymentCode, "payment_code", Compared),
               field(&Item::paymentName, "payment_name", Compared),
               field(&Item::paymentValue, "payment_value", Compared),
               field(&Item::valueType, "value_type", Compared))

QString Item::getPaymentValueDisplay(int decimalDigits) const
{
    // The match is exact and case-sensitive. A percentage ignores decimalDigits: 12.5 gives
    // "12.5%" even when amounts have no decimals.
    if (valueType == QLatin1String("percent"))
        return trailingZero(paymentValue) + QLatin1Char('%');
    return Pipe::currencyFormat(paymentValue, decimalDigits);
}

} // namespace brevane::settle_report
