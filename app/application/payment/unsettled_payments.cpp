/*
 * Keeps clones of sent bills in one process-wide hash keyed by open date and order sequence.
 * Remembering the same key again replaces its entry, and looking it up leaves it there until it is
 * forgotten.
 */
#include "app/application/payment/unsettled_payments.h"

#include "app/domain/order/order_sequence.h"

#include <QHash>

namespace brevane {

namespace {

QString unsettledKey(const Order &order)
{
    return order.openDate + QLatin1Char('/') + orderSequenceText(order.orderCode);
}

// Read and written on the UI thread only.
QHash<QString, QList<Order>> &unsettledBills()
{
    static QHash<QString, QList<Order>> bills;
    return bills;
}

} // namespace

void UnsettledPayments::remember(const QList<Order> &bills)
{
    // An empty list has no first bill to take the key from.
    if (bills.isEmpty())
        return;
    QList<Order> copies;
    for (const Order &bill : bills)
        copies.append(bill.clone());
    // The whole list is filed under its first bill's key.
    unsettledBills().insert(unsettledKey(bills.front()), std::move(copies));
}

std::optional<QList<Order>> UnsettledPayments::of(const Order &order)
{
    const auto found = unsettledBills().constFind(unsettledKey(order));
    if (found == unsettledBills().cend())
        return std::nullopt;
    QList<Order> copies;
    for (const Order &bill : *found)
        copies.append(bill.clone());
    return copies;
}

void UnsettledPayments::forget(const Order &order)
{
    unsettledBills().remove(unsettledKey(order));
}

} // namespace brevane
