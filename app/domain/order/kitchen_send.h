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
    // add screen). A server keeps each line's own "order_by", files it under this one, or gives
    // none back (read as "0").
    QString orderBy = QStringLiteral("0");
    // The lines the order held when the send left, as last read. A server may add the quantity
    // of a new line to a line of the same dish it already holds instead of filing a new one.
    QList<OrderItem> heldBefore;

    // What the order as the server holds it tells of the send.
    enum class Outcome {
        // Not on the server: its lines are still to be sent.
        NotArrived,
        // On the server for certain: every changed line it names has the print choice sent, and
        // its new lines are all that was filed after `turnBefore`, as one turn, each given back
        // under this terminal's POS and "order_by" (see filedNewLines).
        Arrived,
        // The server holds lines that are its new lines in a form a store server may give them
        // back, but something else leaves it open: other lines filed after `turnBefore` (in
        // their turn or in another), lines given back under another POS or without one, without
        // "order_by" or under another's, or the quantity added to a line of the same dish. They
        // may be another terminal's: staff decide.
        Unknown,
    };
    Outcome outcomeIn(const Order &held) const;
    // The new lines it carried (the ones the server numbers), in the order sent.
    QList<OrderItem> newLines() const;
    // The positions among `held.items` of the send's new lines, in the order they were sent: the
    // line of the one turn after `turnBefore` that holds the new lines, line by line by
    // isOwnSentLine (exactly them where a turn does, else with lines of its own between), or for
    // a line a server added to a line of the same dish it held before, that line; none when no
    // turn does. Lines other terminals added meanwhile, even of the same
    // product and quantity, are not taken for them wherever their POS, their "order_by", their
    // minute, options, comments or print choice tell them apart.
    std::optional<QList<qsizetype>> filedNewLines(const Order &held) const;
    // The server's lines that may be the send, as staff read them when asked: dish, quantity,
    // order time and the terminal that filed it, as far as the server tells them ("Pho x 1,
    // 13:05, till 02"; "POS 02, terminal not known" without "order_by"); for a line the send
    // may have added to, the units added, whose time and terminal the server does not tell.
    QStringList linesThatMayBeIt(const Order &held) const;

private:
    struct Match
    {
        QList<qsizetype> positions;
        // For each new line: the units it added to a line held before; 0 when filed as its own.
        QList<qint64> added;
        bool certain = false;
    };
    std::optional<Match> match(const Order &held) const;
};

// Whether the line `held` of the server's order is the new line `sent` that this terminal sent
// from POS `posCode` as "order_by" `orderBy`, as far as the wire tells: the POS the server filed
// it under (the one the line carried, or the sending POS), who ordered it (the line's own
// "order_by", the send's, or none given back), the minute of its order time (a server may keep
// seconds too), the product, quantity and print choice, the chosen options (as the topping lines
// the server keeps them as), the comments (a typed comment may come back without its surrounding
// blanks) and the sent line it corrects. A POS or an order time the server does not give back is
// not compared.
bool isOwnSentLine(const OrderItem &sent, const OrderItem &held, const QString &posCode,
                   const QString &orderBy);

// Whether a server may have added the new line `sent` to the line `held` it already held: the
// same dish (product, print choice, comments), neither a correction nor with options.
bool mayHaveAddedTo(const OrderItem &sent, const OrderItem &held);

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

} // namespace brevane
