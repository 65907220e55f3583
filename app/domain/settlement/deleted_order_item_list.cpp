#include "app/domain/settlement/deleted_order_item_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kDeletedOrderItemListFields = [] {
    using namespace record;
    return fields(field(&DeletedOrderItemList::quantity, "quantity", Compared),
                  field(&DeletedOrderItemList::totalAmount, "total_amount", Compared),
                  field(&DeletedOrderItemList::items, "items", Compared));
}();

BREVANE_RECORD_JSON(DeletedOrderItemList, kDeletedOrderItemListFields)

BREVANE_RECORD_EQUALITY(DeletedOrderItemList, kDeletedOrderItemListFields)

} // namespace brevane::settle_report
