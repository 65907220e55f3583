/*
 * Extends the shared deletion fields with the details of an order line; the toppings use this same
 * record type, so reading and writing recurse.
 */
#include "app/domain/settlement/deleted_order_item.h"

#include "app/domain/settlement/deleted_item_fields.h"

namespace brevane::settle_report {

// Lines differing only in menu or toppings compare equal.
BREVANE_RECORD(DeletedOrderItem, kDeletedItemFields,
               field(&DeletedOrderItem::orderSequence, "order_sequence", Required),
               field(&DeletedOrderItem::menuName, "menu_name"),
               field(&DeletedOrderItem::subQuantity, "sub_quantity"),
               field(&DeletedOrderItem::menuType, "menu_type"),
               field(&DeletedOrderItem::hasLevel2, "has_level_2"),
               field(&DeletedOrderItem::toppings, "toppings"))

} // namespace brevane::settle_report
