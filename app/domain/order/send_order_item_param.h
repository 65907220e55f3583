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
    // The highest order turn the server held on the order when the target was taken (-1: not
    // known). A send whose reply was lost is settled against it: its lines arrived when a later
    // turn holds them.
    qint64 lastTurnHeld = -1;
    // The order's guests and the POS that opened it, which every send of its lines carries.
    qint64 guest = 1;
    QString primaryPosCode;

    // The target of a loaded order. A sequence that is no whole number counts as 0.
    static SendOrderItemParam fromOrder(const Order &order);

    // The same order, region, table, guests and opening POS; what was known of its lines makes
    // no other target.
    bool operator==(const SendOrderItemParam &other) const
    {
        return storeCode == other.storeCode && openDate == other.openDate &&
               orderCode == other.orderCode && regionCode == other.regionCode &&
               tableId == other.tableId && guest == other.guest &&
               primaryPosCode == other.primaryPosCode;
    }
};

} // namespace brevane

Q_DECLARE_METATYPE(brevane::SendOrderItemParam)
