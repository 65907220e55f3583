#pragma once

#include "app/core/shared_enums.h"
#include "app/domain/order/order.h"
#include "app/domain/table/table.h"

#include <QList>

namespace brevane {

// One split in progress: what is left of the loaded order (the main bill) and the sub-bills cut
// from it, newest first. States compare over the loading mark, the read mark and the bills only,
// so a state whose selection alone changed reaches the screen because an `idle` state comes
// between.
struct SplitbillState
{
    StateLoading loading = StateLoading::idle;
    QList<Order> subOrders;
    Order mainOrder;
    // Position in subOrders of the selected sub-bill; -1 for none.
    int indexSelected = -1;
    int decimalPlaces = 0;
    Table table;
    // The last read of the order failed, or could not tell which of its receipts stand: the
    // bills are not the order as it is, so none of their figures is shown and nothing is paid
    // until a read succeeds.
    bool readFailed = false;

    bool operator==(const SplitbillState &other) const
    {
        return loading == other.loading && readFailed == other.readFailed &&
               mainOrder == other.mainOrder && subOrders == other.subOrders;
    }
};

} // namespace brevane
