/*
 * Maps the deleted-lines block; its rows are compared by their own equality, which looks at the
 * shared deletion fields only.
 */
#include "app/domain/settlement/deleted_order_item_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(DeletedOrderItemList, field(&DeletedOrderItemList::quantity, "quantity", Compared),
               field(&DeletedOrderItemList::totalAmount, "total_amount", Compared),
               field(&DeletedOrderItemList::items, "items", Compared))

} // namespace brevane::settle_report
