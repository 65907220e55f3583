#include "app/domain/settlement/deleted_receipt.h"

#include "app/domain/settlement/deleted_item_fields.h"

namespace brevane::settle_report {

constexpr auto kDeletedReceiptFields = [] {
    using namespace record;
    return fields(kDeletedItemFields,
                  field(&DeletedReceipt::receiptNumber, "receipt_number", Required));
}();

BREVANE_RECORD_JSON(DeletedReceipt, kDeletedReceiptFields)

BREVANE_RECORD_EQUALITY(DeletedReceipt, kDeletedReceiptFields)

} // namespace brevane::settle_report
