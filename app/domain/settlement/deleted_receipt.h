#pragma once

#include "app/domain/settlement/deleted_item.h"

namespace brevane::settle_report {

// A deleted (voided) receipt of the shift. Its number is required: a row without it is refused.
struct DeletedReceipt : DeletedItem
{
    qint64 receiptNumber = 0;

    static DeletedReceipt fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const DeletedReceipt &other) const;
};

size_t qHash(const DeletedReceipt &r, size_t seed = 0);

} // namespace brevane::settle_report
