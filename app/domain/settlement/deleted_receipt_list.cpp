#include "app/domain/settlement/deleted_receipt_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kDeletedReceiptListFields = [] {
    using namespace record;
    return fields(field(&DeletedReceiptList::quantity, "quantity", Compared),
                  field(&DeletedReceiptList::totalAmount, "total_amount", Compared),
                  field(&DeletedReceiptList::items, "items", Compared));
}();

BREVANE_RECORD_JSON(DeletedReceiptList, kDeletedReceiptListFields)

BREVANE_RECORD_EQUALITY(DeletedReceiptList, kDeletedReceiptListFields)

} // namespace brevane::settle_report
