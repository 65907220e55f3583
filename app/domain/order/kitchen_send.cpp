#include "app/domain/order/kitchen_send.h"

#include "app/core/translator.h"

#include <QTime>

namespace brevane {

namespace {

QString optionEntry(const QString &code, qint64 quantity, const QString &parent)
{
    QString entry = parent.isEmpty() ? code : parent + QLatin1Char('>') + code;
    return entry + QLatin1Char(':') + QString::number(quantity);
}

// The topping lines a server keeps for the chosen option items of a new line (two levels), as
// the line encoder sends them: groups and items left out of the line are not sent.
void addChosenOptions(const QList<ProductOption> &groups, const QString &parent, int level,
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

void addToppingLines(const QList<OrderItem> &toppings, const QString &parent, int level,
                     QStringList &out)
{
    if (level > 1)
        return;
    for (const OrderItem &topping : toppings) {
        out.append(optionEntry(topping.menuCode, topping.quantity, parent));
        addToppingLines(topping.toppingItems, topping.menuCode, level + 1, out);
    }
}

QStringList sentOptions(const OrderItem &sent)
{
    QStringList out;
    if (!sent.isHalf)
        addChosenOptions(sent.toppings, QString(), 0, out);
    addToppingLines(sent.toppingItems, QString(), 0, out);
    out.sort();
    return out;
}

QStringList heldOptions(const OrderItem &held)
{
    QStringList out;
    addToppingLines(held.toppingItems, QString(), 0, out);
    out.sort();
    return out;
}

// The comments chosen from the list, by code, and the typed ones (without a code), by their
// text; then the line's own comment text. A server may keep a typed text without the blanks
// around it.
QStringList commentCodes(const OrderItem &line)
{
    QStringList out;
    for (const Comment &comment : line.comments) {
        out.append(comment.code.isEmpty()
                       ? QLatin1Char('=') + comment.name.value_or(QString()).trimmed()
                       : comment.code);
    }
    out.sort();
    out.append(line.comment.trimmed());
    return out;
}

bool sameDish(const OrderItem &sent, const OrderItem &held)
{
    return sent.menuCode == held.menuCode && sent.printoutTemp == held.printout &&
           commentCodes(sent) == commentCodes(held) && sentOptions(sent) == heldOptions(held);
}

// The lines the order held before and holds now, as the server numbers them.
bool sameNumbers(const OrderItem &a, const OrderItem &b)
{
    return a.orderCode == b.orderCode && a.orderTurn == b.orderTurn && a.orderLine == b.orderLine;
}

// The terminal that filed the line, as far as the server tells it: a line without its POS or
// without who ordered it does not tell a till from a handheld of that POS.
QString terminalOf(const OrderItem &line)
{
    if (line.posId.isEmpty())
        return brevane::tr(QStringLiteral("clientNotification.lostSendNoTerminal"));
    if (!line.orderByKnown)
        return brevane::tr(QStringLiteral("clientNotification.lostSendPosOnly"), {line.posId});
    return brevane::tr(line.orderBy == QLatin1String("0")
                           ? QStringLiteral("clientNotification.lostSendTill")
                           : QStringLiteral("clientNotification.lostSendHandheld"),
                       {line.posId});
}

QString timeOf(const OrderItem &line)
{
    const QString minute = orderMinute(line.orderTime);
    if (minute.size() < 4)
        return QStringLiteral("--:--");
    return minute.left(2) + QLatin1Char(':') + minute.mid(2, 2);
}

} // namespace

QString orderMinute(const QString &orderTime)
{
    return orderTime.left(4);
}

bool isOwnSentLine(const OrderItem &sent, const OrderItem &held, const QString &posCode,
                   const QString &orderBy)
{
    if (sent.quantity != held.quantity || sent.fromOrderTurn != held.fromOrderTurn ||
        sent.fromOrderLine != held.fromOrderLine || !sameDish(sent, held))
        return false;
    if (!held.posId.isEmpty() && held.posId != posCode &&
        (sent.posId.isEmpty() || held.posId != sent.posId))
        return false;
    // Who ordered a line given back without "order_by" is not compared.
    if (held.orderByKnown && held.orderBy != sent.orderBy && held.orderBy != orderBy)
        return false;
    return sent.orderTime.isEmpty() || held.orderTime.isEmpty() ||
           orderMinute(sent.orderTime) == orderMinute(held.orderTime);
}

bool mayHaveAddedTo(const OrderItem &sent, const OrderItem &held)
{
    return sent.quantity > 0 && sent.fromOrderTurn == 0 && held.fromOrderTurn == 0 &&
           !held.isNegative && sentOptions(sent).isEmpty() && heldOptions(held).isEmpty() &&
           sameDish(sent, held);
}

void stampOrderTimes(QList<OrderItem> &lines)
{
    const QString now = Clock::instance().now().toLocalTime().toString(QStringLiteral("HHmm"));
    for (OrderItem &line : lines) {
        if (line.isNew && line.orderTime.isEmpty())
            line.orderTime = now;
    }
}

qint64 lastOrderTurn(const Order &order)
{
    qint64 turn = 0;
    for (const OrderItem &line : order.items) {
        if (!line.isNew)
            turn = std::max(turn, line.orderTurn);
    }
    return turn;
}

std::optional<KitchenSend::Match> KitchenSend::match(const Order &held) const
{
    QList<const OrderItem *> added;
    for (const OrderItem &line : lines) {
        if (line.isNew)
            added.append(&line);
    }
    // The turns filed after the send began, each with the positions of its lines in line order.
    std::map<qint64, QList<qsizetype>> turns;
    // The units the lines held before have gained since, by position.
    std::map<qsizetype, qint64> gained;
    for (qsizetype i = 0; i < held.items.size(); ++i) {
        const OrderItem &line = held.items[i];
        if (line.isNew)
            continue;
        if (line.orderTurn > turnBefore) {
            turns[line.orderTurn].append(i);
            continue;
        }
        for (const OrderItem &before : heldBefore) {
            if (!before.isNew && sameNumbers(before, line) && line.quantity > before.quantity)
                gained[i] = line.quantity - before.quantity;
        }
    }
    for (auto &turn : turns) {
        std::sort(turn.second.begin(), turn.second.end(), [&held](qsizetype a, qsizetype b) {
            return held.items[a].orderLine < held.items[b].orderLine;
        });
    }
    // Each turn in order, then none (every line added to a line held before).
    QList<QList<qsizetype>> candidates;
    for (const auto &turn : turns)
        candidates.append(turn.second);
    candidates.append(QList<qsizetype>{});
    // A turn that holds the new lines and lines of its own (a server may file the parts of a set
    // with them) is taken only when no turn holds exactly the new lines.
    std::optional<Match> withOthers;
    for (const QList<qsizetype> &filed : candidates) {
        Match found;
        std::map<qsizetype, qint64> left = gained;
        qsizetype next = 0;
        qsizetype others = 0;
        bool same = true;
        for (qsizetype k = 0; same && k < added.size(); ++k) {
            const OrderItem &sent = *added[k];
            qsizetype at = next;
            while (at < filed.size() &&
                   !isOwnSentLine(sent, held.items[filed[at]], posCode, orderBy))
                ++at;
            if (at < filed.size()) {
                others += at - next;
                next = at + 1;
                found.positions.append(filed[at]);
                found.added.append(0);
                continue;
            }
            same = false;
            for (auto &[position, units] : left) {
                if (units >= sent.quantity && mayHaveAddedTo(sent, held.items[position])) {
                    units -= sent.quantity;
                    found.positions.append(position);
                    found.added.append(sent.quantity);
                    same = true;
                    break;
                }
            }
        }
        others += filed.size() - next;
        if (!same || (filed.isEmpty() && added.isEmpty()))
            continue;
        if (others > 0) {
            if (!withOthers)
                withOthers = std::move(found);
            continue;
        }
        // Certain only when nothing else happened after the send began and every line names
        // this terminal: its POS and who ordered it, both given back.
        found.certain = turns.size() == 1 && gained.empty();
        for (qsizetype k = 0; k < found.positions.size(); ++k) {
            const OrderItem &line = held.items[found.positions[k]];
            found.certain = found.certain && line.posId == posCode && line.orderByKnown &&
                            (line.orderBy == added[k]->orderBy || line.orderBy == orderBy);
        }
        return found;
    }
    return withOthers;
}

std::optional<QList<qsizetype>> KitchenSend::filedNewLines(const Order &held) const
{
    if (const std::optional<Match> found = match(held))
        return found->positions;
    return std::nullopt;
}

QStringList KitchenSend::linesThatMayBeIt(const Order &held) const
{
    QStringList out;
    const std::optional<Match> found = match(held);
    if (!found)
        return out;
    for (qsizetype k = 0; k < found->positions.size(); ++k) {
        const OrderItem &line = held.items[found->positions[k]];
        const QString name = line.product ? line.product->name : line.menuName;
        const QString quantity = QString::number(line.quantity);
        // The server does not tell when and from where the units added to a line came: the
        // line's own time and terminal are its first units'.
        out.append(found->added[k] > 0
                       ? brevane::tr(QStringLiteral("clientNotification.lostSendLineAdded"),
                                     {name, quantity, QString::number(found->added[k])})
                       : brevane::tr(QStringLiteral("clientNotification.lostSendLine"),
                                     {name, quantity, timeOf(line), terminalOf(line)}));
    }
    return out;
}

QList<OrderItem> KitchenSend::newLines() const
{
    QList<OrderItem> out;
    for (const OrderItem &line : lines) {
        if (line.isNew)
            out.append(line);
    }
    return out;
}

KitchenSend::Outcome KitchenSend::outcomeIn(const Order &held) const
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
    const std::optional<Match> found = match(held);
    if (!found)
        return Outcome::NotArrived;
    return found->certain ? Outcome::Arrived : Outcome::Unknown;
}

std::optional<qint64> sentLineLeft(const Order &order, qint64 sequence, qint64 turn, qint64 line)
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

QList<OverReducedLine> overReducedLines(const QList<OrderItem> &lines, const Order &held)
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

bool reducesAnyOf(const OrderItem &line, const QList<OverReducedLine> &over)
{
    return line.quantity < 0 &&
           std::any_of(over.cbegin(), over.cend(), [&line](const OverReducedLine &o) {
               return o.order == line.orderCode && o.turn == line.fromOrderTurn &&
                      o.line == line.fromOrderLine;
           });
}

} // namespace brevane
