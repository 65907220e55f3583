#pragma once

#include "app/domain/order/order.h"
#include "app/domain/order/order_item.h"

#include "app/core/clock.h"
#include "app/domain/order/order_sequence.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>

#include <optional>

namespace brevane {

// What one send of lines to the kitchen carried, kept while its outcome is unknown (the reply
// never came): the order as the server holds it afterwards tells whether the send arrived. Both
// layouts settle such a send by this one rule.
struct KitchenSend
{
    // The highest order turn the order held before the send. The server files the new lines of
    // each send as one turn of their own after every turn it held.
    qint64 turnBefore = 0;
    // The lines sent: new lines, and lines the order held whose print choice was changed. Their
    // order times are the ones that went on the wire (see stampOrderTimes).
    QList<OrderItem> lines;
    // The POS that sent them (the send's "pos_code"). A server files a line under it or keeps
    // the POS the line itself carries.
    QString posCode;
    // Who sent them (the send's "order_by": "0" from the till, the handheld's own code from the
    // add screen). A server keeps each line's own "order_by" or files it under this one.
    QString orderBy = QStringLiteral("0");

    // What the order as the server holds it tells of the send.
    enum class Outcome {
        // Not on the server: its lines are still to be sent.
        NotArrived,
        // Every changed line it names has the print choice sent, and it had no new lines.
        Arrived,
        // A turn after `turnBefore` holds lines that are its new lines by every field the wire
        // gives back (see filedNewLines). They may also be the same dish sent in the same minute
        // by another terminal of the same POS and kind: the read cannot tell, so staff decide
        // whether it goes again.
        Unknown,
    };
    Outcome outcomeIn(const Order &held) const;
    // The new lines it carried (the ones the server numbers), in the order sent.
    QList<OrderItem> newLines() const;
    // Each of them as staff read it on a slip: "Pho x 2".
    QStringList newLineNames() const;
    // The positions among `held.items` of the send's new lines, in the order they were sent:
    // the lines of the first turn after `turnBefore` that holds exactly the new lines, line by
    // line by isOwnSentLine; none when no turn does. Lines other terminals added meanwhile,
    // even of the same product and quantity, are not taken for them wherever their POS, their
    // "order_by" or their minute tells them apart.
    std::optional<QList<qsizetype>> filedNewLines(const Order &held) const;
};

// Whether the line `held` of the server's order is the new line `sent` that this terminal sent
// from POS `posCode` as "order_by" `orderBy`, as far as the wire tells: the POS the server filed
// it under (the one the line carried, or the sending POS), who ordered it (the line's own
// "order_by", or the send's), the minute of its order time (a server may keep seconds too), the
// product, quantity and print choice, the chosen options (as the topping lines the server keeps
// them as), the comments and the sent line it corrects. A POS or an order time the server does
// not give back is not compared.
bool isOwnSentLine(const OrderItem &sent, const OrderItem &held, const QString &posCode,
                   const QString &orderBy);

// The hour and minute of an order time ("1305" of "130512"); the text itself when shorter.
QString orderMinute(const QString &orderTime);

// Gives every new line without an order time the time of day now, as the line encoder would
// write it, so that what is kept of a send is what went on the wire.
void stampOrderTimes(QList<OrderItem> &lines);

// The highest order turn among the lines the server has filed (0 for none).
qint64 lastOrderTurn(const Order &order);

// What is left of the sent line numbered `turn`/`line` of the order with sequence `sequence`
// among the lines of `order` (a read of a main order also holds the lines of the orders joined to
// it, numbered apart): its quantity with every correction held for it; none when that line is
// not there.
std::optional<qint64> sentLineLeft(const Order &order, qint64 sequence, qint64 turn, qint64 line);

// The sent lines of `held` that the corrections among `lines` (new lines pointing back to a sent
// line of the order they name) would take below zero, each named by the sequence of the order
// that holds it, its order turn and line, with what is left of it.
struct OverReducedLine
{
    qint64 order = 0;
    qint64 turn = 0;
    qint64 line = 0;
    QString name;
    qint64 left = 0;
};
QList<OverReducedLine> overReducedLines(const QList<OrderItem> &lines, const Order &held);
// Whether `line` takes units from one of the lines `over` names.
bool reducesAnyOf(const OrderItem &line, const QList<OverReducedLine> &over);

// Implementation.

namespace kitchen_send_detail {

inline QString optionEntry(const QString &code, qint64 quantity, const QString &parent)
{
    QString entry = parent.isEmpty() ? code : parent + QLatin1Char('>') + code;
    return entry + QLatin1Char(':') + QString::number(quantity);
}

// The topping lines a server keeps for the chosen option items of a new line (two levels), as
// the line encoder sends them: groups and items left out of the line are not sent.
inline void addChosenOptions(const QList<ProductOption> &groups, const QString &parent, int level,
                             QStringList &out)
{
    if (level > 1)
        return;
    for (const ProductOption &group : groups) {
        for (const ProductOptionItem &item : group.items) {
            if (item.actualQuanlity == 0 || (level == 0 && !item.keepInLine))
                continue;
            out.append(optionEntry(item.code, item.actualQuanlity, parent));
            addChosenOptions(item.toppings, item.code, level + 1, out);
        }
    }
}

inline void addToppingLines(const QList<OrderItem> &toppings, const QString &parent, int level,
                            QStringList &out)
{
    if (level > 1)
        return;
    for (const OrderItem &topping : toppings) {
        out.append(optionEntry(topping.menuCode, topping.quantity, parent));
        addToppingLines(topping.toppingItems, topping.menuCode, level + 1, out);
    }
}

inline QStringList sentOptions(const OrderItem &sent)
{
    QStringList out;
    if (!sent.isHalf)
        addChosenOptions(sent.toppings, QString(), 0, out);
    addToppingLines(sent.toppingItems, QString(), 0, out);
    out.sort();
    return out;
}

inline QStringList heldOptions(const OrderItem &held)
{
    QStringList out;
    addToppingLines(held.toppingItems, QString(), 0, out);
    out.sort();
    return out;
}

inline QStringList commentCodes(const OrderItem &line)
{
    QStringList out;
    for (const Comment &comment : line.comments)
        out.append(comment.code);
    out.sort();
    out.append(line.comment);
    return out;
}

} // namespace kitchen_send_detail

inline QString orderMinute(const QString &orderTime)
{
    return orderTime.left(4);
}

inline bool isOwnSentLine(const OrderItem &sent, const OrderItem &held, const QString &posCode,
                          const QString &orderBy)
{
    if (sent.menuCode != held.menuCode || sent.quantity != held.quantity ||
        sent.printoutTemp != held.printout || sent.fromOrderTurn != held.fromOrderTurn ||
        sent.fromOrderLine != held.fromOrderLine)
        return false;
    if (!held.posId.isEmpty() && held.posId != posCode &&
        (sent.posId.isEmpty() || held.posId != sent.posId))
        return false;
    if (held.orderBy != sent.orderBy && held.orderBy != orderBy)
        return false;
    if (!sent.orderTime.isEmpty() && !held.orderTime.isEmpty() &&
        orderMinute(sent.orderTime) != orderMinute(held.orderTime))
        return false;
    return kitchen_send_detail::commentCodes(sent) == kitchen_send_detail::commentCodes(held) &&
           kitchen_send_detail::sentOptions(sent) == kitchen_send_detail::heldOptions(held);
}

inline void stampOrderTimes(QList<OrderItem> &lines)
{
    const QString now = Clock::instance().now().toLocalTime().toString(QStringLiteral("HHmm"));
    for (OrderItem &line : lines) {
        if (line.isNew && line.orderTime.isEmpty())
            line.orderTime = now;
    }
}

inline qint64 lastOrderTurn(const Order &order)
{
    qint64 turn = 0;
    for (const OrderItem &line : order.items) {
        if (!line.isNew)
            turn = std::max(turn, line.orderTurn);
    }
    return turn;
}

inline std::optional<QList<qsizetype>> KitchenSend::filedNewLines(const Order &held) const
{
    QList<const OrderItem *> added;
    for (const OrderItem &line : lines) {
        if (line.isNew)
            added.append(&line);
    }
    // The turns filed after the send began, each with the positions of its lines in line order.
    std::map<qint64, QList<qsizetype>> turns;
    for (qsizetype i = 0; i < held.items.size(); ++i) {
        if (!held.items[i].isNew && held.items[i].orderTurn > turnBefore)
            turns[held.items[i].orderTurn].append(i);
    }
    for (auto &turn : turns) {
        QList<qsizetype> &filed = turn.second;
        if (filed.size() != added.size())
            continue;
        std::sort(filed.begin(), filed.end(), [&held](qsizetype a, qsizetype b) {
            return held.items[a].orderLine < held.items[b].orderLine;
        });
        bool same = true;
        for (qsizetype i = 0; same && i < added.size(); ++i)
            same = isOwnSentLine(*added[i], held.items[filed[i]], posCode, orderBy);
        if (same)
            return filed;
    }
    return std::nullopt;
}

inline QList<OrderItem> KitchenSend::newLines() const
{
    QList<OrderItem> out;
    for (const OrderItem &line : lines) {
        if (line.isNew)
            out.append(line);
    }
    return out;
}

inline QStringList KitchenSend::newLineNames() const
{
    QStringList out;
    for (const OrderItem &line : newLines()) {
        const QString name = line.product ? line.product->name : line.menuName;
        out.append(name + QStringLiteral(" x ") + QString::number(line.quantity));
    }
    return out;
}

inline KitchenSend::Outcome KitchenSend::outcomeIn(const Order &held) const
{
    bool anyNew = false;
    for (const OrderItem &line : lines) {
        if (line.isNew) {
            anyNew = true;
            continue;
        }
        // A line already on the order keeps its place: it must carry the print choice sent.
        const auto found =
            std::find_if(held.items.cbegin(), held.items.cend(), [&line](const OrderItem &h) {
                return h.orderTurn == line.orderTurn && h.orderLine == line.orderLine;
            });
        if (found == held.items.cend() || found->printout != line.printoutTemp)
            return Outcome::NotArrived;
    }
    if (!anyNew)
        return Outcome::Arrived;
    return filedNewLines(held) ? Outcome::Unknown : Outcome::NotArrived;
}

inline std::optional<qint64> sentLineLeft(const Order &order, qint64 sequence, qint64 turn,
                                          qint64 line)
{
    bool found = false;
    qint64 left = 0;
    for (const OrderItem &held : order.items) {
        if (held.isNew || held.orderCode != sequence)
            continue;
        const bool correction = held.fromOrderTurn > 0;
        if (!correction && held.orderTurn == turn && held.orderLine == line) {
            found = true;
            left += held.quantity;
        } else if (correction && held.fromOrderTurn == turn && held.fromOrderLine == line) {
            left += held.quantity;
        }
    }
    return found ? std::optional<qint64>(left) : std::nullopt;
}

inline QList<OverReducedLine> overReducedLines(const QList<OrderItem> &lines, const Order &held)
{
    // A correction names the order that holds the line it corrects (the lines of the orders
    // joined to a main order are numbered apart).
    std::map<std::tuple<qint64, qint64, qint64>, qint64> asked;
    for (const OrderItem &line : lines) {
        if (line.isNew && line.fromOrderTurn > 0)
            asked[{line.orderCode, line.fromOrderTurn, line.fromOrderLine}] += line.quantity;
    }
    QList<OverReducedLine> over;
    for (const auto &[target, change] : asked) {
        if (change >= 0)
            continue;
        const auto [sequence, turn, number] = target;
        const std::optional<qint64> left = sentLineLeft(held, sequence, turn, number);
        if (!left || *left + change >= 0)
            continue;
        QString name;
        for (const OrderItem &line : held.items) {
            if (line.fromOrderTurn == 0 && line.orderCode == sequence && line.orderTurn == turn &&
                line.orderLine == number && name.isEmpty())
                name = line.product ? line.product->name : line.menuName;
        }
        over.append({sequence, turn, number, name, std::max<qint64>(*left, 0)});
    }
    return over;
}

inline bool reducesAnyOf(const OrderItem &line, const QList<OverReducedLine> &over)
{
    return line.quantity < 0 &&
           std::any_of(over.cbegin(), over.cend(), [&line](const OverReducedLine &o) {
               return o.order == line.orderCode && o.turn == line.fromOrderTurn &&
                      o.line == line.fromOrderLine;
           });
}

} // namespace brevane
