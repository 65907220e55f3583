/*
 * Puts the shared deletion fields before the receipt number, which is required but not compared.
 */
#include "app/domain/settlement/deleted_receipt.h"

#include "app/domain/settlement/deleted_item_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(DeletedReceipt, kDeletedItemFields,
               field(&DeletedReceipt::receiptNumber, "receipt_number", Required))

} // namespace brevane::settle_report
