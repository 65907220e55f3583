/*
 * Maps the deleted-orders block; comparing the rows uses their own equality, so differing order
 * numbers go unnoticed.
 */
#include "app/domain/settlement/deleted_order_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(DeletedOrderList, field(&DeletedOrderList::quantity, "quantity", Compared),
               field(&DeletedOrderList::totalAmount, "total_amount", Compared),
               field(&DeletedOrderList::items, "items", Compared))

} // namespace brevane::settle_report
