/*
 * Ties the members of a bill line to their JSON keys in one table that serves conversion, equality
 * and hashing. Only menu_code is required. Translation, tax and service flag are carried but not
 * compared, so lines that differ only there are equal.
 */
#include "app/domain/receipt/receipt_item.h"

#include "app/core/record_fields.h"

namespace brevane {

// Toppings are items themselves, so comparing them applies this same table again at each level.
BREVANE_RECORD(ReceiptItem, field(&ReceiptItem::menuCode, "menu_code", Required | Compared),
               field(&ReceiptItem::menuName, "menu_name", Compared),
               field(&ReceiptItem::quantity, "quantity", Compared),
               field(&ReceiptItem::price, "price", Compared),
               field(&ReceiptItem::totalPrice, "total_price", Compared),
               field(&ReceiptItem::translate, "translate"),
               field(&ReceiptItem::taxCode, "tax_code"), field(&ReceiptItem::taxValue, "tax_value"),
               field(&ReceiptItem::serviceFlag, "service_flag"),
               field(&ReceiptItem::hasLevel2, "has_level_2", Compared),
               field(&ReceiptItem::isOptionalTopping, "is_optional_topping", Compared),
               field(&ReceiptItem::toppings, "toppings", Compared))

} // namespace brevane
