/*
 * Maps an option item to and from JSON and works out its label, nested option prices and separate
 * tax. Decoding fills the fields from one table and then derives the sold-out flag from the stock.
 * The price functions build on each other: totalToppingsPrice() scales toppingsPrice(), and
 * setTotalTax() passes the item's own price through valueIncludeTax() before rounding.
 */
#include "app/domain/catalog/product_option_item.h"

#include "app/core/number_format.h"
#include "app/core/record_fields.h"
#include "app/domain/catalog/base_child_category.h"

namespace brevane {

// The two quantities are easily swapped: JSON "quantity" is the handheld count actualQuanlity,
// while the member quantity travels as "initial_quantity". Selection, check order and keepInLine
// have no entry and return to their defaults after decoding. Code, name and index alone decide
// equality.
BREVANE_RECORD_FIELDS(kProductOptionItemFields,
                      field(&ProductOptionItem::code, "menu_code", Required | Compared),
                      field(&ProductOptionItem::name, "menu_name", Compared),
                      field(&ProductOptionItem::price, "price"),
                      field(&ProductOptionItem::quantity, "initial_quantity"),
                      field(&ProductOptionItem::actualQuanlity, "quantity"),
                      field(&ProductOptionItem::index, "index", Compared),
                      field(&ProductOptionItem::toppingType, "topping_type", Shared),
                      field(&ProductOptionItem::orderBy, "order_by", Shared),
                      field(&ProductOptionItem::aboveShortName, "above_short_name"),
                      field(&ProductOptionItem::belowShortName, "below_short_name"),
                      field(&ProductOptionItem::remainingQuantity, "remaining_quantity"),
                      field(&ProductOptionItem::toppings, "nested_toppings"),
                      field(&ProductOptionItem::comments, "comments"),
                      field(&ProductOptionItem::color, "color", Shared),
                      field(&ProductOptionItem::txtColor, "text_color", Shared),
                      field(&ProductOptionItem::isPriceChange, "price_change_flag"),
                      field(&ProductOptionItem::taxType, "tax_type", Shared),
                      field(&ProductOptionItem::hasLevel2, "has_level_2"),
                      field(&ProductOptionItem::taxCode, "tax_code", Shared),
                      field(&ProductOptionItem::taxName, "tax_name", Shared),
                      field(&ProductOptionItem::taxValue, "tax_value"),
                      field(&ProductOptionItem::translate, "translate"),
                      field(&ProductOptionItem::serviceFlag, "service_flag"))

ProductOptionItem ProductOptionItem::fromJson(const Json &j)
{
    ProductOptionItem item = record::decode<ProductOptionItem>(j, kProductOptionItemFields);
    // A missing quantity differs from 0, so an item with uncounted stock is decoded as available.
    item.isSoldOut = item.remainingQuantity == 0;
    return item;
}

Json ProductOptionItem::toJson() const
{
    return record::encode(*this, kProductOptionItemFields);
}

BREVANE_RECORD_EQUALITY(ProductOptionItem, kProductOptionItemFields)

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

// An empty text and one made up of plain spaces both count as empty; another character, even a
// tab, does not.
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
        // Each item of each group is added whether or not it is chosen, and its quantity is
        // ignored: prices 100 and 50 give 150 even with a count of 2.
        for (const ProductOptionItem &item : group.items)
            sum += item.price;
    }
    return sum;
}

double ProductOptionItem::totalToppingsPrice() const
{
    // Since quantity starts at 1, the handheld count is used only once quantity has been set to 0
    // or less. A nested sum of 150 gives 300 for quantity 2, and 450 for quantity 0 with a
    // handheld count of 3.
    return toppingsPrice() * static_cast<double>(quantity > 0 ? quantity : actualQuanlity);
}

double ProductOptionItem::valueIncludeTax(double x) const
{
    if (taxType == QLatin1String("price_before_tax"))
        return x * taxValue / 100.0;
    return 0.0;
}

// Despite its name it stores nothing in the item; the caller has to file the result.
OrderItemTax ProductOptionItem::setTotalTax(int places) const
{
    // Rounding comes after the multiplication, so fractions of a single unit's tax are not lost: 3
    // units at 105 and 10 percent give 31.5 before rounding. Nested options are not part of this
    // amount.
    const double amount = valueIncludeTax(price * static_cast<double>(actualQuanlity));
    // An item of another tax type still yields an entry under its rate, with an amount of 0.
    return OrderItemTax{trailingZero(taxValue), toPrecision(amount, places)};
}

} // namespace brevane
