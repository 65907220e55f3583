/*
 * Maps the deleted-receipts block; comparing the rows uses their own equality, so differing
 * receipt numbers alone go unnoticed.
 */
#include "app/domain/settlement/deleted_receipt_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(DeletedReceiptList, field(&DeletedReceiptList::quantity, "quantity", Compared),
               field(&DeletedReceiptList::totalAmount, "total_amount", Compared),
               field(&DeletedReceiptList::items, "items", Compared))

} // namespace brevane::settle_report
