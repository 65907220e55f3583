#pragma once

#include "app/domain/order/order.h"
#include "app/domain/order/order_item.h"

#include <QList>

#include <algorithm>
#include <map>

namespace brevane {

// What one send of lines to the kitchen carried, kept while its outcome is unknown (the reply
// never came): the order as the server holds it afterwards tells whether the send arrived.
struct KitchenSend
{
    // The highest order turn the order held before the send. The server files the new lines of
    // each send as one turn of their own after every turn it held.
    qint64 turnBefore = 0;
    // The lines sent: new lines, and lines the order held whose print choice was changed.
    QList<OrderItem> lines;

    // The server holds the send: a turn after `turnBefore` holds exactly the new lines sent, in
    // order, line by line (product, quantity, print choice), and every changed line it names has
    // the print choice sent. Lines other terminals added meanwhile are not taken for them.
    bool arrivedIn(const Order &held) const;
};

// The highest order turn among the lines the server has filed (0 for none).
qint64 lastOrderTurn(const Order &order);

namespace kitchen_send_detail {

inline bool sameSentLine(const OrderItem &sent, const OrderItem &held)
{
    return sent.menuCode == held.menuCode && sent.quantity == held.quantity &&
           sent.printoutTemp == held.printout;
}

} // namespace kitchen_send_detail

inline qint64 lastOrderTurn(const Order &order)
{
    qint64 turn = 0;
    for (const OrderItem &line : order.items) {
        if (!line.isNew)
            turn = std::max(turn, line.orderTurn);
    }
    return turn;
}

inline bool KitchenSend::arrivedIn(const Order &held) const
{
    QList<const OrderItem *> added;
    for (const OrderItem &line : lines) {
        if (line.isNew) {
            added.append(&line);
            continue;
        }
        // A line already on the order keeps its place: it must carry the print choice sent.
        const auto found =
            std::find_if(held.items.cbegin(), held.items.cend(), [&line](const OrderItem &h) {
                return h.orderTurn == line.orderTurn && h.orderLine == line.orderLine;
            });
        if (found == held.items.cend() || found->printout != line.printoutTemp)
            return false;
    }
    if (added.isEmpty())
        return true;

    // The turns filed after the send began, each with its lines in line order.
    std::map<qint64, QList<const OrderItem *>> turns;
    for (const OrderItem &line : held.items) {
        if (line.orderTurn > turnBefore)
            turns[line.orderTurn].append(&line);
    }
    for (auto &turn : turns) {
        QList<const OrderItem *> &filed = turn.second;
        if (filed.size() != added.size())
            continue;
        std::sort(filed.begin(), filed.end(), [](const OrderItem *a, const OrderItem *b) {
            return a->orderLine < b->orderLine;
        });
        bool same = true;
        for (qsizetype i = 0; same && i < added.size(); ++i)
            same = kitchen_send_detail::sameSentLine(*added[i], *filed[i]);
        if (same)
            return true;
    }
    return false;
}

} // namespace brevane
