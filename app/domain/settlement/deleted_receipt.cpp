#include "app/domain/settlement/deleted_receipt.h"

namespace brevane::settle_report {

constexpr auto kDeletedReceiptFields = [] {
    using namespace record;
    return fields(kDeletedItemFields,
                  field(&DeletedReceipt::receiptNumber, "receipt_number", Required));
}();

DeletedReceipt DeletedReceipt::fromJson(const Json &j)
{
    return record::decode<DeletedReceipt>(j, kDeletedReceiptFields);
}

Json DeletedReceipt::toJson() const
{
    return record::encode(*this, kDeletedReceiptFields);
}

bool DeletedReceipt::operator==(const DeletedReceipt &other) const
{
    return record::equal(*this, other, kDeletedReceiptFields);
}

size_t qHash(const DeletedReceipt &r, size_t seed)
{
    return record::hash(r, seed, kDeletedReceiptFields);
}

} // namespace brevane::settle_report
