#include "app/domain/settlement/deleted_order_item.h"

namespace brevane::settle_report {

constexpr auto kDeletedOrderItemFields = [] {
    using namespace record;
    return fields(kDeletedItemFields,
                  field(&DeletedOrderItem::orderSequence, "order_sequence", Required),
                  field(&DeletedOrderItem::menuName, "menu_name"),
                  field(&DeletedOrderItem::subQuantity, "sub_quantity"),
                  field(&DeletedOrderItem::menuType, "menu_type"),
                  field(&DeletedOrderItem::hasLevel2, "has_level_2"),
                  field(&DeletedOrderItem::toppings, "toppings"));
}();

DeletedOrderItem DeletedOrderItem::fromJson(const Json &j)
{
    return record::decode<DeletedOrderItem>(j, kDeletedOrderItemFields);
}

Json DeletedOrderItem::toJson() const
{
    return record::encode(*this, kDeletedOrderItemFields);
}

bool DeletedOrderItem::operator==(const DeletedOrderItem &other) const
{
    return record::equal(*this, other, kDeletedOrderItemFields);
}

size_t qHash(const DeletedOrderItem &r, size_t seed)
{
    return record::hash(r, seed, kDeletedOrderItemFields);
}

} // namespace brevane::settle_report
