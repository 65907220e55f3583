#pragma once

#include <QMetaType>
#include <QString>

namespace brevane {

struct Order;

// Which order (or which receipt of it) a handheld screen works on. The screen that opens an
// order builds the key from what it was opened with (a table, an order-list row, a reservation,
// the result of opening a table) and hands it to the next screens, which never change it. The
// server knows the order by store code, open date and order sequence.
struct OrderKey
{
    QString storeCode;
    QString posId;          // the POS of the receipt when the key opens one, else ""
    QString tableCode;      // the id of the order's table, "" when it has none
    QString tableName;      // "" when absent
    QString openDate;       // the business date on which the order was opened
    qint64 orderCode = 0;   // the order's sequence; requests send it as "order_sequence"
    qint64 checkNumber = 0; // the check number of the receipt when the key opens one, else 0

    // The key of an order as loaded (no receipt: "" and 0 for POS id and check number). A
    // sequence that is no whole number counts as 0.
    static OrderKey fromOrder(const Order &order);
    // The key of one receipt of that order.
    static OrderKey ofReceipt(const Order &order, QString posId, qint64 checkNumber);

    bool opensReceipt() const { return !posId.isEmpty() || checkNumber != 0; }

    bool operator==(const OrderKey &) const = default;
};

} // namespace brevane

Q_DECLARE_METATYPE(brevane::OrderKey)
