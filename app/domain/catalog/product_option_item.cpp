#include "app/domain/catalog/product_option_item.h"

#include "app/core/number_format.h"
#include "app/domain/catalog/base_child_category.h"

namespace brevane {

ProductOptionItem ProductOptionItem::fromJson(const Json &j)
{
    ProductOptionItem item;
    item.code = json::reqString(j, "menu_code");
    item.name = json::optString(j, "menu_name");
    item.price = json::optDouble(j, "price");
    item.quantity = json::optInt(j, "initial_quantity", 1);
    item.actualQuanlity = json::optInt(j, "quantity");
    item.index = json::optInt(j, "index");
    item.toppingType = json::optSharedString(j, "topping_type");
    item.orderBy = json::optSharedString(j, "order_by", QStringLiteral("0"));
    item.aboveShortName = json::optString(j, "above_short_name");
    item.belowShortName = json::optString(j, "below_short_name");
    item.remainingQuantity = json::nullableInt(j, "remaining_quantity");
    item.toppings = json::optList<ProductOption>(j, "nested_toppings", &ProductOption::fromJson);
    item.comments = json::optList<Comment>(j, "comments", &Comment::fromJson);
    item.color = json::optSharedString(j, "color");
    item.txtColor = json::optSharedString(j, "text_color");
    item.isPriceChange = json::optBool(j, "price_change_flag");
    item.taxType = json::optSharedString(j, "tax_type");
    item.hasLevel2 = json::optBool(j, "has_level_2");
    item.taxCode = json::optSharedString(j, "tax_code");
    item.taxName = json::optSharedString(j, "tax_name");
    item.taxValue = json::optDouble(j, "tax_value");
    item.translate = json::optString(j, "translate");
    item.serviceFlag = json::optBool(j, "service_flag");
    item.isSelected = false;
    item.isSoldOut = item.remainingQuantity == 0;
    return item;
}

Json ProductOptionItem::toJson() const
{
    Json j = Json::object();
    j["menu_code"] = json::str(code);
    j["menu_name"] = json::str(name);
    j["price"] = price;
    j["initial_quantity"] = quantity;
    j["quantity"] = actualQuanlity;
    j["index"] = index;
    j["topping_type"] = json::str(toppingType);
    j["order_by"] = json::str(orderBy);
    j["above_short_name"] = json::str(aboveShortName);
    j["below_short_name"] = json::str(belowShortName);
    j["remaining_quantity"] = json::nullable(remainingQuantity);
    j["nested_toppings"] = json::list(toppings, [](const ProductOption &o) { return o.toJson(); });
    j["comments"] = json::list(comments, [](const Comment &c) { return c.toJson(); });
    j["color"] = json::str(color);
    j["text_color"] = json::str(txtColor);
    j["price_change_flag"] = isPriceChange;
    j["tax_type"] = json::str(taxType);
    j["has_level_2"] = hasLevel2;
    j["tax_code"] = json::str(taxCode);
    j["tax_name"] = json::str(taxName);
    j["tax_value"] = taxValue;
    j["translate"] = json::str(translate);
    j["service_flag"] = serviceFlag;
    return j;
}

QColor ProductOptionItem::buttonColor() const
{
    return BaseChildCategory::buttonColor(color);
}

QColor ProductOptionItem::textColor() const
{
    return BaseChildCategory::textColor(txtColor);
}

QString ProductOptionItem::displayName(const QString &mode) const
{
    if (mode == QLatin1String("above_short_name"))
        return aboveShortName;
    if (mode == QLatin1String("below_short_name"))
        return belowShortName;
    if (mode == QLatin1String("short_name"))
        return aboveShortName + QLatin1Char(' ') + belowShortName;
    return name;
}

bool ProductOptionItem::isEmptyBelowShortName() const
{
    for (const QChar c : belowShortName) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

double ProductOptionItem::toppingsPrice() const
{
    double sum = 0.0;
    for (const ProductOption &group : toppings) {
        for (const ProductOptionItem &item : group.items)
            sum += item.price;
    }
    return sum;
}

double ProductOptionItem::totalToppingsPrice() const
{
    return toppingsPrice() * static_cast<double>(quantity > 0 ? quantity : actualQuanlity);
}

double ProductOptionItem::valueIncludeTax(double x) const
{
    if (taxType == QLatin1String("price_before_tax"))
        return x * taxValue / 100.0;
    return 0.0;
}

OrderItemTax ProductOptionItem::setTotalTax(int places) const
{
    const double amount = valueIncludeTax(price * static_cast<double>(actualQuanlity));
    return OrderItemTax{trailingZero(taxValue), toPrecision(amount, places)};
}

} // namespace brevane
