#include "app/domain/receipt/receipt_item.h"

#include "app/core/json_support.h"

namespace brevane {

ReceiptItem ReceiptItem::fromJson(const Json &j)
{
    ReceiptItem i;
    i.menuCode = json::reqString(j, "menu_code");
    i.menuName = json::optString(j, "menu_name");
    i.quantity = json::optInt(j, "quantity");
    i.price = json::optDouble(j, "price");
    i.totalPrice = json::optDouble(j, "total_price");
    i.translate = json::optString(j, "translate");
    i.taxCode = json::optString(j, "tax_code");
    i.taxValue = json::optDouble(j, "tax_value");
    i.serviceFlag = json::optBool(j, "service_flag");
    i.hasLevel2 = json::optBool(j, "has_level_2");
    i.isOptionalTopping = json::optBool(j, "is_optional_topping");
    i.toppings = json::optObjectList<ReceiptItem>(j, "toppings", ReceiptItem::fromJson);
    return i;
}

Json ReceiptItem::toJson() const
{
    Json j = Json::object();
    j["menu_code"] = json::str(menuCode);
    j["menu_name"] = json::str(menuName);
    j["quantity"] = quantity;
    j["price"] = price;
    j["total_price"] = totalPrice;
    j["translate"] = json::str(translate);
    j["tax_code"] = json::str(taxCode);
    j["tax_value"] = taxValue;
    j["service_flag"] = serviceFlag;
    j["has_level_2"] = hasLevel2;
    j["is_optional_topping"] = isOptionalTopping;
    j["toppings"] = json::list(toppings, [](const ReceiptItem &t) { return t.toJson(); });
    return j;
}

size_t qHash(const ReceiptItem &i, size_t seed)
{
    seed = qHashMulti(seed, i.menuCode, i.menuName, i.quantity, i.price, i.totalPrice,
                      i.isOptionalTopping, i.hasLevel2);
    for (const ReceiptItem &t : i.toppings)
        seed = qHash(t, seed);
    return seed;
}

} // namespace brevane
