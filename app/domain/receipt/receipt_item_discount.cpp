/*
 * Maps a discount to JSON, with every member compared and none required, and turns its nominal
 * value into display text according to the value type.
 */
#include "app/domain/receipt/receipt_item_discount.h"

#include "app/core/pipe.h"
#include "app/core/record_fields.h"

#include <QLocale>

namespace brevane {

BREVANE_RECORD(ReceiptItemDiscount,
               field(&ReceiptItemDiscount::paymentType, "payment_type", Compared),
               field(&ReceiptItemDiscount::paymentName, "payment_name", Compared),
               field(&ReceiptItemDiscount::valueType, "value_type", Compared),
               field(&ReceiptItemDiscount::quantity, "quantity", Compared),
               field(&ReceiptItemDiscount::paymentValue, "payment_value", Compared),
               field(&ReceiptItemDiscount::monetaryValue, "monetary_value", Compared))

QString ReceiptItemDiscount::getPaymentValueDisplay(int decimalDigits) const
{
    if (valueType == QLatin1String("percent")) {
        // Fixed notation rules out an exponent and the shortest precision drops trailing zeros:
        // 7.5 gives "7.5", but 20 gives "20" and needs the ".0" added below.
        QString number = QString::number(paymentValue, 'f', QLocale::FloatingPointShortest);
        // QString::number writes a point whatever the user's locale, so this test holds
        // everywhere.
        if (!number.contains(QLatin1Char('.')))
            number += QStringLiteral(".0");
        return number + QLatin1Char('%');
    }
    if (valueType == QLatin1String("money"))
        return Pipe::currencyFormat(paymentValue, decimalDigits);
    return QString();
}

} // namespace brevane
