#include "app/domain/settlement/deleted_order.h"

namespace brevane::settle_report {

constexpr auto kDeletedOrderFields = [] {
    using namespace record;
    return fields(kDeletedItemFields,
                  field(&DeletedOrder::orderSequence, "order_sequence", Required));
}();

DeletedOrder DeletedOrder::fromJson(const Json &j)
{
    return record::decode<DeletedOrder>(j, kDeletedOrderFields);
}

Json DeletedOrder::toJson() const
{
    return record::encode(*this, kDeletedOrderFields);
}

bool DeletedOrder::operator==(const DeletedOrder &other) const
{
    return record::equal(*this, other, kDeletedOrderFields);
}

size_t qHash(const DeletedOrder &r, size_t seed)
{
    return record::hash(r, seed, kDeletedOrderFields);
}

} // namespace brevane::settle_report
