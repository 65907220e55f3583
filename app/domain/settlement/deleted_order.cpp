#include "app/domain/settlement/deleted_order.h"

#include "app/domain/settlement/deleted_item_fields.h"

namespace brevane::settle_report {

constexpr auto kDeletedOrderFields = [] {
    using namespace record;
    return fields(kDeletedItemFields,
                  field(&DeletedOrder::orderSequence, "order_sequence", Required));
}();

BREVANE_RECORD_JSON(DeletedOrder, kDeletedOrderFields)

BREVANE_RECORD_EQUALITY(DeletedOrder, kDeletedOrderFields)

} // namespace brevane::settle_report
