#pragma once

#include "app/domain/settlement/deleted_order_item.h"

#include <QList>

namespace brevane::settle_report {

// The block of the shift's deleted order lines: their count, their amount and the rows. A block
// made without values is the empty block (0, 0, no rows).
struct DeletedOrderItemList
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QList<DeletedOrderItem> items;

    static DeletedOrderItemList fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const DeletedOrderItemList &other) const;
};

size_t qHash(const DeletedOrderItemList &b, size_t seed = 0);

} // namespace brevane::settle_report
