#pragma once

#include "app/domain/settlement/deleted_receipt.h"

#include <QList>

namespace brevane::settle_report {

// The block of the shift's deleted receipts: their count, their amount and the rows. A block made
// without values is the empty block (0, 0, no rows).
struct DeletedReceiptList
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QList<DeletedReceipt> items;

    static DeletedReceiptList fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const DeletedReceiptList &other) const;
};

size_t qHash(const DeletedReceiptList &b, size_t seed = 0);

} // namespace brevane::settle_report
