/*
 * Maps a main bill line to JSON and derives its topping and discount figures from the nested
 * lists. The table names the inherited members again beside the new ones, because a main line has
 * its own rules: the tax keys are required, while name and total price are not compared.
 */
#include "app/domain/receipt/receipt_main_item.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(ReceiptMainItem, field(&ReceiptMainItem::menuCode, "menu_code", Required | Compared),
               field(&ReceiptMainItem::menuName, "menu_name"),
               field(&ReceiptMainItem::quantity, "quantity", Compared),
               field(&ReceiptMainItem::price, "price", Compared),
               field(&ReceiptMainItem::totalPrice, "total_price"),
               field(&ReceiptMainItem::translate, "translate"),
               field(&ReceiptMainItem::hasPromotion, "has_promotion", Compared),
               field(&ReceiptMainItem::isHalf, "is_half", Compared),
               field(&ReceiptMainItem::toppings, "toppings", Compared),
               field(&ReceiptMainItem::promotions, "promotions", Compared),
               field(&ReceiptMainItem::taxCode, "tax_code", Required),
               field(&ReceiptMainItem::taxValue, "tax_value", Required),
               field(&ReceiptMainItem::serviceFlag, "service_flag"))

double ReceiptMainItem::toppingsPrice() const
{
    // A topping at 1.0 holding an inner one at 0.5, next to a topping at 2.0, gives 3.5.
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
    // Puts the separator after each name, which leaves exactly one too many at the end.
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
    // Cuts that trailing separator, so "Cheese, Extra, " becomes "Cheese, Extra". Without toppings
    // nothing is found and the title stays empty.
    const qsizetype last = title.lastIndexOf(separator);
    if (last >= 0)
        title.truncate(last);
    return title;
}

double ReceiptMainItem::totalItemDiscountValue() const
{
    // Adds the amounts applied, not the nominal values: a 10 percent discount that took off 1.5
    // adds 1.5.
    double sum = 0.0;
    for (const ReceiptItemDiscount &d : promotions)
        sum += d.monetaryValue;
    return sum;
}

} // namespace brevane
