#include "app/domain/receipt/receipt_tax.h"

namespace brevane {

ReceiptTax ReceiptTax::fromJson(const Json &j)
{
    ReceiptTax t;
    t.taxName = json::optString(j, "tax_name");
    t.taxValue = json::optDouble(j, "tax_value");
    t.totalPrice = json::optDouble(j, "total_price");
    return t;
}

Json ReceiptTax::toJson() const
{
    Json j = Json::object();
    j["tax_name"] = json::str(taxName);
    j["tax_value"] = taxValue;
    j["total_price"] = totalPrice;
    return j;
}

size_t qHash(const ReceiptTax &t, size_t seed)
{
    return qHashMulti(seed, t.taxName, t.taxValue, t.totalPrice);
}

} // namespace brevane
