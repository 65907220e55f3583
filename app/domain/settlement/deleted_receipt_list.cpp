#include "app/domain/settlement/deleted_receipt_list.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kDeletedReceiptListFields = [] {
    using namespace record;
    return fields(field(&DeletedReceiptList::quantity, "quantity", Compared),
                  field(&DeletedReceiptList::totalAmount, "total_amount", Compared),
                  field(&DeletedReceiptList::items, "items", Compared));
}();

DeletedReceiptList DeletedReceiptList::fromJson(const Json &j)
{
    return record::decode<DeletedReceiptList>(j, kDeletedReceiptListFields);
}

Json DeletedReceiptList::toJson() const
{
    return record::encode(*this, kDeletedReceiptListFields);
}

bool DeletedReceiptList::operator==(const DeletedReceiptList &other) const
{
    return record::equal(*this, other, kDeletedReceiptListFields);
}

size_t qHash(const DeletedReceiptList &r, size_t seed)
{
    return record::hash(r, seed, kDeletedReceiptListFields);
}

} // namespace brevane::settle_report
