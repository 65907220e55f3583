#include "app/domain/settlement/deleted_order_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kDeletedOrderListFields = [] {
    using namespace record;
    return fields(field(&DeletedOrderList::quantity, "quantity", Compared),
                  field(&DeletedOrderList::totalAmount, "total_amount", Compared),
                  field(&DeletedOrderList::items, "items", Compared));
}();

BREVANE_RECORD_JSON(DeletedOrderList, kDeletedOrderListFields)

BREVANE_RECORD_EQUALITY(DeletedOrderList, kDeletedOrderListFields)

} // namespace brevane::settle_report
