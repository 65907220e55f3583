#include "app/domain/settlement/deleted_order_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kDeletedOrderListFields = [] {
    using namespace record;
    return fields(field(&DeletedOrderList::quantity, "quantity", Compared),
                  field(&DeletedOrderList::totalAmount, "total_amount", Compared),
                  field(&DeletedOrderList::items, "items", Compared));
}();

DeletedOrderList DeletedOrderList::fromJson(const Json &j)
{
    return record::decode<DeletedOrderList>(j, kDeletedOrderListFields);
}

Json DeletedOrderList::toJson() const
{
    return record::encode(*this, kDeletedOrderListFields);
}

bool DeletedOrderList::operator==(const DeletedOrderList &other) const
{
    return record::equal(*this, other, kDeletedOrderListFields);
}

size_t qHash(const DeletedOrderList &r, size_t seed)
{
    return record::hash(r, seed, kDeletedOrderListFields);
}

} // namespace brevane::settle_report
