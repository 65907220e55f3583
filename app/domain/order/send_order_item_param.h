#pragma once

#include <QMetaType>
#include <QString>

namespace brevane {

struct Order;

// Where the lines added on a handheld go: the order they belong to and its region and table.
// The order-detail screen holds one with empty texts until its order has loaded, then the one
// built from the loaded order, and hands it to the screen that adds lines.
struct SendOrderItemParam
{
    QString storeCode;
    QString openDate;
    qint64 orderCode = 0; // the order's sequence
    QString regionCode;
    QString tableId;

    // The target of a loaded order. A sequence that is no whole number counts as 0.
    static SendOrderItemParam fromOrder(const Order &order);

    bool operator==(const SendOrderItemParam &) const = default;
};

} // namespace brevane

Q_DECLARE_METATYPE(brevane::SendOrderItemParam)
