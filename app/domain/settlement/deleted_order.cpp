/*
 * Puts the shared deletion fields before the order number, which is required but not compared.
 */
#include "app/domain/settlement/deleted_order.h"

#include "app/domain/settlement/deleted_item_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(DeletedOrder, kDeletedItemFields,
               field(&DeletedOrder::orderSequence, "order_sequence", Required))

} // namespace brevane::settle_report
