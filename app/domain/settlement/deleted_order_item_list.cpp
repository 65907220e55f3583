#include "app/domain/settlement/deleted_order_item_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kDeletedOrderItemListFields = [] {
    using namespace record;
    return fields(field(&DeletedOrderItemList::quantity, "quantity", Compared),
                  field(&DeletedOrderItemList::totalAmount, "total_amount", Compared),
                  field(&DeletedOrderItemList::items, "items", Compared));
}();

DeletedOrderItemList DeletedOrderItemList::fromJson(const Json &j)
{
    return record::decode<DeletedOrderItemList>(j, kDeletedOrderItemListFields);
}

Json DeletedOrderItemList::toJson() const
{
    return record::encode(*this, kDeletedOrderItemListFields);
}

bool DeletedOrderItemList::operator==(const DeletedOrderItemList &other) const
{
    return record::equal(*this, other, kDeletedOrderItemListFields);
}

size_t qHash(const DeletedOrderItemList &r, size_t seed)
{
    return record::hash(r, seed, kDeletedOrderItemListFields);
}

} // namespace brevane::settle_report
