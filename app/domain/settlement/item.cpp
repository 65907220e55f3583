#include "app/domain/settlement/item.h"

#include "app/core/number_format.h"
#include "app/core/pipe.h"

namespace brevane::settle_report {

Item Item::fromJson(const Json &j)
{
    Item i;
    i.quantity = json::optInt(j, "quantity");
    i.totalAmount = json::optDouble(j, "total_amount");
    i.paymentType = json::optString(j, "payment_type");
    i.paymentCode = json::optString(j, "payment_code");
    i.paymentName = json::optString(j, "payment_name");
    i.paymentValue = json::optDouble(j, "payment_value");
    i.valueType = json::optString(j, "value_type");
    return i;
}

Json Item::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["payment_type"] = json::str(paymentType);
    j["payment_code"] = json::str(paymentCode);
    j["payment_name"] = json::str(paymentName);
    j["payment_value"] = paymentValue;
    j["value_type"] = json::str(valueType);
    return j;
}

QString Item::getPaymentValueDisplay(int decimalDigits) const
{
    if (valueType == QLatin1String("percent"))
        return trailingZero(paymentValue) + QLatin1Char('%');
    return Pipe::currencyFormat(paymentValue, decimalDigits);
}

size_t qHash(const Item &i, size_t seed)
{
    return qHashMulti(seed, i.quantity, i.totalAmount, i.paymentType, i.paymentCode, i.paymentName,
                      i.paymentValue, i.valueType);
}

} // namespace brevane::settle_report
