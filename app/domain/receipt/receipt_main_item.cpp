#include "app/domain/receipt/receipt_main_item.h"

#include "app/core/json_support.h"

namespace brevane {

ReceiptMainItem ReceiptMainItem::fromJson(const Json &j)
{
    ReceiptMainItem i;
    i.hasPromotion = json::optBool(j, "has_promotion");
    i.isHalf = json::optBool(j, "is_half");
    i.toppings = json::optObjectList<ReceiptItem>(j, "toppings", ReceiptItem::fromJson);
    i.taxCode = json::reqString(j, "tax_code");
    i.taxValue = json::reqDouble(j, "tax_value");
    i.promotions =
        json::optObjectList<ReceiptItemDiscount>(j, "promotions", ReceiptItemDiscount::fromJson);
    i.menuCode = json::reqString(j, "menu_code");
    i.menuName = json::optString(j, "menu_name");
    i.quantity = json::optInt(j, "quantity");
    i.price = json::optDouble(j, "price");
    i.totalPrice = json::optDouble(j, "total_price");
    i.serviceFlag = json::optBool(j, "service_flag");
    i.translate = json::optString(j, "translate");
    return i;
}

Json ReceiptMainItem::toJson() const
{
    Json j = Json::object();
    j["menu_code"] = json::str(menuCode);
    j["menu_name"] = json::str(menuName);
    j["quantity"] = quantity;
    j["price"] = price;
    j["total_price"] = totalPrice;
    j["translate"] = json::str(translate);
    j["has_promotion"] = hasPromotion;
    j["is_half"] = isHalf;
    j["toppings"] = json::list(toppings, [](const ReceiptItem &t) { return t.toJson(); });
    j["promotions"] =
        json::list(promotions, [](const ReceiptItemDiscount &d) { return d.toJson(); });
    j["tax_code"] = json::str(taxCode);
    j["tax_value"] = taxValue;
    j["service_flag"] = serviceFlag;
    return j;
}

double ReceiptMainItem::toppingsPrice() const
{
    double sum = 0.0;
    for (const ReceiptItem &topping : toppings) {
        sum += topping.price;
        for (const ReceiptItem &inner : topping.toppings)
            sum += inner.price;
    }
    return sum;
}

QString ReceiptMainItem::displayToppingTitle() const
{
    static const QString separator = QStringLiteral(", ");
    QString title;
    const auto append = [&title](const ReceiptItem &t) {
        if (t.serviceFlag)
            title += QStringLiteral("[S] ");
        title += t.menuName + separator;
    };
    for (const ReceiptItem &topping : toppings) {
        append(topping);
        for (const ReceiptItem &inner : topping.toppings)
            append(inner);
    }
    const qsizetype last = title.lastIndexOf(separator);
    if (last >= 0)
        title.truncate(last);
    return title;
}

double ReceiptMainItem::totalItemDiscountValue() const
{
    double sum = 0.0;
    for (const ReceiptItemDiscount &d : promotions)
        sum += d.monetaryValue;
    return sum;
}

size_t qHash(const ReceiptMainItem &i, size_t seed)
{
    seed = qHashMulti(seed, i.hasPromotion, i.isHalf, i.menuCode, i.quantity, i.price);
    for (const ReceiptItem &t : i.toppings)
        seed = qHash(t, seed);
    for (const ReceiptItemDiscount &d : i.promotions)
        seed = qHash(d, seed);
    return seed;
}

} // namespace brevane
