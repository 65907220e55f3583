/*
 * Compares bills with the server's order by adding up quantities under a text key of what each
 * line sells, then brings the bills into line. A single bill is rebuilt from the server's lines.
 * For a split, the difference per key is applied to a working copy of the last bill's lines, which
 * is stored only once every difference has been taken, so a refusal leaves the bills untouched.
 * Grouping bills by order is independent of this.
 */
#include "app/application/payment/held_bill.h"

#include "app/domain/order/order_sequence.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace brevane {

namespace {

// What a line sells, quantity aside. Topping lines follow their line's quantity, so only what
// they are counts.
QString heldLineKey(const OrderItem &line)
{
    QString key = line.menuCode;
    if (key.isEmpty() && line.product)
        key = line.product->code;
    // The price is written with four decimals, so that equal prices give equal text: code A1, not
    // half, tax type T, price 2.5 gives "A1|0|T|2.5000".
    key += QLatin1Char('|') + QString::number(int(line.isHalf)) + QLatin1Char('|') + line.taxType +
           QLatin1Char('|') + QString::number(line.price, 'f', 4);
    // Brackets keep a topping's own key apart from its line's. The order of toppings counts: the
    // same two swapped give another key.
    for (const OrderItem &topping : line.toppingItems)
        key += QLatin1Char('[') + heldLineKey(topping) + QLatin1Char(']');
    return key;
}

QHash<QString, qint64> heldLineTally(const QList<Order> &bills)
{
    QHash<QString, qint64> tally;
    for (const Order &bill : bills) {
        for (const OrderItem &line : bill.items)
            tally[heldLineKey(line)] += line.quantity;
    }
    // Hash equality compares keys as well, so a product whose lines cancel out (2 and -2) must not
    // leave a zero entry that the other side lacks.
    for (auto it = tally.begin(); it != tally.end();) {
        if (it.value() == 0)
            it = tally.erase(it);
        else
            ++it;
    }
    return tally;
}

} // namespace

bool billsMatchHeldOrder(const QList<Order> &bills, const Order &held)
{
    return heldLineTally(bills) == heldLineTally(QList<Order>{held});
}

bool takeHeldLines(QList<Order> &bills, const Order &held)
{
    if (bills.isEmpty())
        return false;
    if (bills.size() == 1) {
        Order &bill = bills.front();
        QList<OrderItem> lines;
        lines.reserve(held.items.size());
        // The result follows the server's lines and their order, so a bill line the server does
        // not hold drops out. An own line is kept only when turn, number, quantity and key all
        // agree: own quantity 2 against the server's 3 takes the server's line.
        for (const OrderItem &line : held.items) {
            const auto own = std::find_if(
                bill.items.cbegin(), bill.items.cend(), [&line](const OrderItem &mine) {
                    return !mine.isNew && mine.orderTurn == line.orderTurn &&
                           mine.orderLine == line.orderLine && mine.quantity == line.quantity &&
                           heldLineKey(mine) == heldLineKey(line);
                });
            lines.append(own != bill.items.cend() ? *own : line);
        }
        bill.items = std::move(lines);
        return true;
    }

    const QHash<QString, qint64> mine = heldLineTally(bills);
    const QHash<QString, qint64> theirs = heldLineTally(QList<Order>{held});
    QList<OrderItem> last = bills.back().items;
    // Whether a bill holds part of the server's line `line` (by its order, turn and number).
    const auto carried = [&bills, &last](const OrderItem &line) {
        const auto same = [&line](const OrderItem &mine) {
            return mine.orderCode == line.orderCode && mine.orderTurn == line.orderTurn &&
                   mine.orderLine == line.orderLine;
        };
        // Stops before the last bill, whose stored lines may be out of date by now; `last` is
        // searched instead, as it includes lines added by earlier changes.
        for (qsizetype b = 0; b + 1 < bills.size(); ++b) {
            if (std::any_of(bills[b].items.cbegin(), bills[b].items.cend(), same))
                return true;
        }
        return std::any_of(last.cbegin(), last.cend(), same);
    };
    // Applies a difference of `by` to the product `key`: positive when the server holds more,
    // negative when it holds fewer. With 5 there and 3 here `by` is 2, and a server line of 4 that
    // no bill carries is added with quantity 2.
    auto change = [&last, &held, &carried](const QString &key, qint64 by) {
        // A line the server took since goes on the last bill under its own number, not added to
        // a line of the same product sent before it.
        for (const OrderItem &line : held.items) {
            if (by <= 0)
                break;
            if (line.quantity <= 0 || heldLineKey(line) != key || carried(line))
                continue;
            OrderItem added = line.copyWith(std::min(by, line.quantity));
            added.recaculate();
            by -= added.quantity;
            last.append(std::move(added));
        }
        if (by == 0)
            return true;
        // What is left goes to the first line of that product on the last bill. With -3, a line of
        // 3 is removed and a line of 2 refuses the whole change.
        for (qsizetype i = 0; i < last.size(); ++i) {
            if (heldLineKey(last[i]) != key)
                continue;
            const qint64 quantity = last[i].quantity + by;
            if (quantity < 0)
                return false;
            if (quantity == 0) {
                last.removeAt(i);
            } else {
                last[i].quantity = quantity;
                last[i].recaculate();
            }
            return true;
        }
        if (by < 0)
            return false;
        // The last bill has no such line, so one is copied from the server's order with just the
        // missing quantity, even if another bill carries that line.
        for (const OrderItem &line : held.items) {
            if (heldLineKey(line) == key) {
                OrderItem added = line.copyWith(by);
                added.recaculate();
                last.append(std::move(added));
                return true;
            }
        }
        return false;
    };
    // Keys of both sides are needed: a product found on one side only counts as 0 on the other and
    // is a difference too.
    QSet<QString> keys;
    for (auto it = mine.cbegin(); it != mine.cend(); ++it)
        keys.insert(it.key());
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it)
        keys.insert(it.key());
    for (const QString &key : keys) {
        const qint64 by = theirs.value(key) - mine.value(key);
        if (by != 0 && !change(key, by))
            return false;
    }
    bills.back().items = std::move(last);
    return true;
}

QList<QList<qsizetype>> billsByOrder(const QList<Order> &bills)
{
    // `keys` and `groups` run in parallel, a key's position being its group's. Bills of orders 7,
    // 9 and 7 on one open date give {0, 2} and {1}.
    QList<QString> keys;
    QList<QList<qsizetype>> groups;
    for (qsizetype i = 0; i < bills.size(); ++i) {
        const QString key =
            bills[i].openDate + QLatin1Char('/') + orderSequenceText(bills[i].orderCode);
        const qsizetype at = keys.indexOf(key);
        if (at < 0) {
            keys.append(key);
            groups.append(QList<qsizetype>{i});
        } else {
            groups[at].append(i);
        }
    }
    return groups;
}

} // namespace brevane
