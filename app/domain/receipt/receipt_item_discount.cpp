#include "app/domain/receipt/receipt_item_discount.h"

#include "app/core/pipe.h"

#include <QLocale>

namespace brevane {

ReceiptItemDiscount ReceiptItemDiscount::fromJson(const Json &j)
{
    ReceiptItemDiscount d;
    d.paymentType = json::optString(j, "payment_type");
    d.paymentName = json::optString(j, "payment_name");
    d.valueType = json::optString(j, "value_type");
    d.quantity = json::optInt(j, "quantity");
    d.paymentValue = json::optDouble(j, "payment_value");
    d.monetaryValue = json::optDouble(j, "monetary_value");
    return d;
}

Json ReceiptItemDiscount::toJson() const
{
    Json j = Json::object();
    j["payment_type"] = json::str(paymentType);
    j["payment_name"] = json::str(paymentName);
    j["value_type"] = json::str(valueType);
    j["quantity"] = quantity;
    j["payment_value"] = paymentValue;
    j["monetary_value"] = monetaryValue;
    return j;
}

QString ReceiptItemDiscount::getPaymentValueDisplay(int decimalDigits) const
{
    if (valueType == QLatin1String("percent")) {
        QString number = QString::number(paymentValue, 'f', QLocale::FloatingPointShortest);
        if (!number.contains(QLatin1Char('.')))
            number += QStringLiteral(".0");
        return number + QLatin1Char('%');
    }
    if (valueType == QLatin1String("money"))
        return Pipe::currencyFormat(paymentValue, decimalDigits);
    return QString();
}

size_t qHash(const ReceiptItemDiscount &d, size_t seed)
{
    return qHashMulti(seed, d.paymentType, d.paymentName, d.valueType, d.quantity, d.paymentValue,
                      d.monetaryValue);
}

} // namespace brevane
