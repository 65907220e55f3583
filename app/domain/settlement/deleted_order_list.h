#pragma once

#include "app/domain/settlement/deleted_order.h"

#include <QList>

namespace brevane::settle_report {

// The block of the shift's deleted orders: their count, their amount and the rows. A block made
// without values is the empty block (0, 0, no rows).
struct DeletedOrderList
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QList<DeletedOrder> items;

    static DeletedOrderList fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const DeletedOrderList &other) const;
};

size_t qHash(const DeletedOrderList &b, size_t seed = 0);

} // namespace brevane::settle_report
