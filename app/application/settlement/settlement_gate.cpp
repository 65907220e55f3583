#include "app/application/settlement/settlement_gate.h"

#include "app/application/application_log.h"
#include "app/application/payment/settling_order.h"
#include "app/core/custom_exception.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_exception.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/receipt_repository.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

constexpr auto kProcessing = "Processing...";

// ---- The bill against the order the server holds ----

// What a line sells, quantity aside. Topping lines follow their line's quantity, so only what
// they are counts.
QString lineKey(const OrderItem &line)
{
    QString key = line.menuCode;
    if (key.isEmpty() && line.product)
        key = line.product->code;
    key += QLatin1Char('|') + QString::number(int(line.isHalf)) + QLatin1Char('|') + line.taxType +
           QLatin1Char('|') + QString::number(line.price, 'f', 4);
    for (const OrderItem &topping : line.toppingItems)
        key += QLatin1Char('[') + lineKey(topping) + QLatin1Char(']');
    return key;
}

QHash<QString, qint64> lineTally(const QList<Order> &bills)
{
    QHash<QString, qint64> tally;
    for (const Order &bill : bills) {
        for (const OrderItem &line : bill.items)
            tally[lineKey(line)] += line.quantity;
    }
    for (auto it = tally.begin(); it != tally.end();) {
        if (it.value() == 0)
            it = tally.erase(it);
        else
            ++it;
    }
    return tally;
}

// Brings the bills to the server's lines. A single bill takes the server's lines, keeping its own
// line where the server holds it unchanged (with its item discounts). The bills of a split put the
// difference on the last bill, the one the rest of the order stays on. False, changing nothing,
// when the last bill of a split cannot take it (fewer of a product than the server took away).
bool takeHeldLines(QList<Order> &bills, const Order &held)
{
    if (bills.isEmpty())
        return false;
    if (bills.size() == 1) {
        Order &bill = bills.front();
        QList<OrderItem> lines;
        lines.reserve(held.items.size());
        for (const OrderItem &line : held.items) {
            const auto own = std::find_if(
                bill.items.cbegin(), bill.items.cend(), [&line](const OrderItem &mine) {
                    return !mine.isNew && mine.orderTurn == line.orderTurn &&
                           mine.orderLine == line.orderLine && mine.quantity == line.quantity &&
                           lineKey(mine) == lineKey(line);
                });
            lines.append(own != bill.items.cend() ? *own : line);
        }
        bill.items = std::move(lines);
        return true;
    }

    const QHash<QString, qint64> mine = lineTally(bills);
    const QHash<QString, qint64> theirs = lineTally(QList<Order>{held});
    QList<OrderItem> last = bills.back().items;
    // Whether a bill holds part of the server's line `line` (by its order, turn and number).
    const auto carried = [&bills, &last](const OrderItem &line) {
        const auto same = [&line](const OrderItem &mine) {
            return mine.orderCode == line.orderCode && mine.orderTurn == line.orderTurn &&
                   mine.orderLine == line.orderLine;
        };
        for (qsizetype b = 0; b + 1 < bills.size(); ++b) {
            if (std::any_of(bills[b].items.cbegin(), bills[b].items.cend(), same))
                return true;
        }
        return std::any_of(last.cbegin(), last.cend(), same);
    };
    auto change = [&last, &held, &carried](const QString &key, qint64 by) {
        // A line the server took since goes on the last bill under its own number, not added to
        // a line of the same product sent before it.
        for (const OrderItem &line : held.items) {
            if (by <= 0)
                break;
            if (line.quantity <= 0 || lineKey(line) != key || carried(line))
                continue;
            OrderItem added = line.copyWith(std::min(by, line.quantity));
            added.recaculate();
            by -= added.quantity;
            last.append(std::move(added));
        }
        if (by == 0)
            return true;
        for (qsizetype i = 0; i < last.size(); ++i) {
            if (lineKey(last[i]) != key)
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
        for (const OrderItem &line : held.items) {
            if (lineKey(line) == key) {
                OrderItem added = line.copyWith(by);
                added.recaculate();
                last.append(std::move(added));
                return true;
            }
        }
        return false;
    };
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

QString orderKey(const Order &order)
{
    return order.openDate + QLatin1Char('/') + orderSequenceText(order.orderCode);
}

// The positions of the bills of each order among `bills`, orders in the order of their first bill
// (the bills of a split share one order; bills of several orders may be paid together).
QList<QList<qsizetype>> billsByOrder(const QList<Order> &bills)
{
    QList<QString> keys;
    QList<QList<qsizetype>> groups;
    for (qsizetype i = 0; i < bills.size(); ++i) {
        const QString key = orderKey(bills[i]);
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

bool isPaidOrder(const Order &order)
{
    return order.isPaid || order.status == QLatin1String("Paid");
}

// ---- Posts whose outcome is unknown ----

struct Pending
{
    SettlementKind kind = SettlementKind::Payment;
    QList<Order> bills;
    std::optional<User> staff;
};

QList<Order> copiesOf(const QList<Order> &bills)
{
    QList<Order> copies;
    copies.reserve(bills.size());
    for (const Order &bill : bills)
        copies.append(bill.clone());
    return copies;
}

// Read and written on the UI thread only; kept for the life of the process, so every screen
// that comes back to the order finds it.
QHash<QString, Pending> &pendingPosts()
{
    static QHash<QString, Pending> posts;
    return posts;
}

void remember(SettlementKind kind, const QList<Order> &bills, const std::optional<User> &staff)
{
    if (bills.isEmpty())
        return;
    pendingPosts().insert(orderKey(bills.front()), Pending{kind, copiesOf(bills), staff});
}

// ---- What the server recorded ----

// Two amounts of money that the server and the till hold alike.
bool sameAmount(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

// Whether the server's receipt records the payment this till posted for `bill`: the same total,
// cash, card and tips. Another terminal's payment of the same order records its own.
bool postedBy(const Receipt &receipt, const Order &bill)
{
    return sameAmount(receipt.totalAmount, bill.totalAmount) &&
           sameAmount(receipt.cashReceived, bill.cashReceived) &&
           sameAmount(receipt.credit, bill.credit) && sameAmount(receipt.cashtip, bill.cashTip) &&
           sameAmount(receipt.credittip, bill.creditTip);
}

RecordedBill rowOf(const Receipt &receipt, bool withReceipt)
{
    RecordedBill row;
    row.checkNumber = receipt.checkNumber;
    row.qrString = receipt.qrString;
    if (withReceipt)
        row.receipt = receipt;
    return row;
}

// The receipts the server keeps of `order` today (deleted ones left out), by check number.
QCoro::Task<QList<Receipt>> receiptsOf(Order order)
{
    ReceiptRepository receipts;
    // Named before the await: a conditional's temporaries inside a co_await are not safe here.
    std::optional<QString> posCode;
    if (!order.posId.isEmpty())
        posCode = order.posId;
    const ReceiptResponse day = co_await receipts.getReceiptList(order.openDate, posCode);
    const qint64 sequence = orderSequenceText(order.orderCode).toLongLong();
    QList<Receipt> kept;
    for (const Receipt &receipt : day.items) {
        if (receipt.orderSequence == sequence && !receipt.isDeleted)
            kept.append(receipt);
    }
    std::sort(kept.begin(), kept.end(),
              [](const Receipt &a, const Receipt &b) { return a.checkNumber < b.checkNumber; });
    co_return kept;
}

// The one reader of what the server recorded of a post: the order's state and its receipts.
// Throws when a read fails.
QCoro::Task<SettlementGate::Resumed> readRecorded(Pending post)
{
    using Outcome = SettlementGate::Outcome;
    SettlementGate::Resumed resumed;
    resumed.kind = post.kind;
    resumed.bills = post.bills;
    resumed.staff = post.staff;
    const Order &first = post.bills.front();
    OrderRepository orders;
    const OrderRepository::PaidState state = co_await orders.paidState(first);
    const QList<Receipt> receipts = co_await receiptsOf(first);

    switch (post.kind) {
    case SettlementKind::BillCheck: {
        if (state.paid) {
            resumed.outcome = Outcome::PaidElsewhere;
            co_return resumed;
        }
        // Checked by the post: the order waits under a check it did not have before.
        if (!state.checked || !state.dpseq || state.dpseq == first.dpseq) {
            resumed.outcome = Outcome::NotRecorded;
            co_return resumed;
        }
        for (const Receipt &receipt : receipts) {
            if (receipt.status == ReceiptStatus::CheckBill && receipt.checkNumber >= *state.dpseq)
                resumed.rows.append(rowOf(receipt, false));
        }
        if (resumed.rows.size() != post.bills.size())
            throw CustomException(QStringLiteral("apiError.common"));
        resumed.outcome = Outcome::Recorded;
        co_return resumed;
    }
    case SettlementKind::CheckBillPayment: {
        // The check's receipt turns from waiting ("CheckBill") to paid under the same number.
        const qint64 check = first.dpseq.value_or(state.checkNumber.value_or(0));
        const auto found =
            std::find_if(receipts.cbegin(), receipts.cend(),
                         [check](const Receipt &r) { return r.checkNumber == check; });
        const bool paid =
            found != receipts.cend() ? found->status == ReceiptStatus::Normal : state.paid;
        if (!paid) {
            resumed.outcome = Outcome::NotRecorded;
            co_return resumed;
        }
        if (found == receipts.cend() || !postedBy(*found, first)) {
            resumed.outcome = Outcome::PaidElsewhere;
            co_return resumed;
        }
        resumed.rows.append(rowOf(*found, true));
        resumed.outcome = Outcome::Recorded;
        co_return resumed;
    }
    case SettlementKind::Payment:
    case SettlementKind::SplitPayment:
        break;
    }
    if (!state.paid) {
        resumed.outcome = Outcome::NotRecorded;
        co_return resumed;
    }
    // Each order's last receipts are those of the payment, in the order of its bills (bills of
    // several orders may be paid together).
    resumed.rows.resize(post.bills.size());
    const QList<QList<qsizetype>> groups = billsByOrder(post.bills);
    for (const QList<qsizetype> &group : groups) {
        QList<Receipt> kept = receipts;
        if (group.front() != 0)
            kept = co_await receiptsOf(post.bills[group.front()]);
        QList<Receipt> paid;
        for (const Receipt &receipt : std::as_const(kept)) {
            if (receipt.status == ReceiptStatus::Normal)
                paid.append(receipt);
        }
        const qsizetype count = group.size();
        if (paid.size() < count) {
            resumed.rows.clear();
            resumed.outcome = Outcome::PaidElsewhere;
            co_return resumed;
        }
        for (qsizetype k = 0; k < count; ++k) {
            const Receipt &receipt = paid[paid.size() - count + k];
            // Another terminal's payment records its own amounts.
            if (!postedBy(receipt, post.bills[group[k]])) {
                resumed.rows.clear();
                resumed.outcome = Outcome::PaidElsewhere;
                co_return resumed;
            }
            resumed.rows[group[k]] = rowOf(receipt, true);
        }
    }
    resumed.outcome = Outcome::Recorded;
    co_return resumed;
}

} // namespace

QCoro::Task<SettlementGate::Reading> SettlementGate::prepare(QList<Order> bills)
{
    Reading reading;
    reading.bills = bills;
    const QList<QList<qsizetype>> groups = billsByOrder(bills);
    // Every order is read before anything changes.
    try {
        for (const QList<qsizetype> &group : groups)
            reading.orders.append(co_await reloadSettlingOrder(bills[group.front()]));
    } catch (const ApiException &e) {
        qCWarning(lcApplication).noquote() << "order not read before settling:" << e.what();
        reading.held = Held::Unread;
        co_return reading;
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "order not read before settling:" << e.what();
        reading.held = Held::UnreadSilently;
        co_return reading;
    }
    // Paid already: the bills have nothing left to settle. Of several orders settled together,
    // one paid elsewhere is refused by the server when its turn comes, the others go on.
    if (std::all_of(reading.orders.cbegin(), reading.orders.cend(), isPaidOrder)) {
        qCInfo(lcApplication) << "the order was paid at another terminal";
        reading.held = Held::Paid;
        co_return reading;
    }
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (isPaidOrder(reading.orders[g]))
            continue;
        QList<Order> own;
        for (const qsizetype at : groups[g])
            own.append(bills[at]);
        if (sameBill(own, reading.orders[g]))
            continue;
        qCInfo(lcApplication) << "the order was changed at another terminal since it was read";
        if (!takeHeldLines(own, reading.orders[g])) {
            reading.held = Held::Unsplittable;
            reading.bills = bills;
            co_return reading;
        }
        for (qsizetype k = 0; k < groups[g].size(); ++k)
            reading.bills[groups[g][k]].items = std::move(own[k].items);
        reading.changedBill = groups[g].back();
        reading.held = Held::Changed;
    }
    co_return reading;
}

bool SettlementGate::sameBill(const QList<Order> &bills, const Order &held)
{
    return lineTally(bills) == lineTally(QList<Order>{held});
}

QString SettlementGate::changedMessage(const QString &total)
{
    return brevane::tr(QStringLiteral("clientError.orderChangedOnServer"), {total});
}

QString SettlementGate::paidElsewhereMessage()
{
    return brevane::tr(QStringLiteral("clientError.paidAtAnotherTerminal"));
}

QString SettlementGate::splitAgainMessage()
{
    return brevane::tr(QStringLiteral("clientError.orderChangedSplitAgain"));
}

std::optional<QString> SettlementGate::alertFor(Held held, const QString &total)
{
    switch (held) {
    case Held::Changed:
        return changedMessage(total);
    case Held::Unsplittable:
        return splitAgainMessage();
    case Held::UnreadSilently:
        return brevane::tr(QStringLiteral("apiError.common"));
    case Held::Unread: // the REST client has said it
    case Held::Same:
    case Held::Paid:
        break;
    }
    return std::nullopt;
}

std::optional<QString> SettlementGate::alertFor(const Resumed &resumed)
{
    if (resumed.outcome != Outcome::Unread || resumed.alerted)
        return std::nullopt;
    return brevane::tr(QStringLiteral("apiError.common"));
}

QCoro::Task<ApiResponse> SettlementGate::post(SettlementKind kind, QList<Order> bills,
                                              std::optional<User> staff,
                                              QCoro::Task<ApiResponse> request)
{
    try {
        co_return co_await std::move(request);
    } catch (const ApiException &e) {
        if (e.outcomeUnknown())
            remember(kind, bills, staff);
        throw;
    }
}

void SettlementGate::unreadable(SettlementKind kind, const QList<Order> &bills,
                                const std::optional<User> &staff)
{
    remember(kind, bills, staff);
}

bool SettlementGate::isPending(const Order &order)
{
    return pendingPosts().contains(orderKey(order));
}

void SettlementGate::forget(const Order &order)
{
    pendingPosts().remove(orderKey(order));
}

QCoro::Task<SettlementGate::Resumed> SettlementGate::resume(Order order)
{
    const QString key = orderKey(order);
    const auto found = pendingPosts().constFind(key);
    if (found == pendingPosts().cend())
        co_return Resumed{};
    const Pending post{found->kind, copiesOf(found->bills), found->staff};
    Resumed resumed;
    resumed.kind = post.kind;
    resumed.bills = post.bills;
    resumed.staff = post.staff;
    try {
        ScopedBusy busy(QString::fromLatin1(kProcessing));
        resumed = co_await readRecorded(post);
    } catch (const ApiException &e) {
        // Shown by the REST client; it stays remembered until a read succeeds.
        qCWarning(lcApplication).noquote() << "settlement state not read:" << e.what();
        resumed.outcome = Outcome::Unread;
        resumed.alerted = true;
        co_return resumed;
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "settlement state not read:" << e.what();
        resumed.outcome = Outcome::Unread;
        co_return resumed;
    }
    // The server has said: whatever it recorded is finished once, by this caller.
    pendingPosts().remove(key);
    co_return resumed;
}

Order SettlementGate::asRecorded(Order bill, const RecordedBill &row)
{
    if (!row.receipt)
        return bill;
    const Receipt &receipt = *row.receipt;
    bill.cashReceived = receipt.cashReceived;
    bill.change = receipt.cashChange;
    bill.cashTip = receipt.cashtip;
    bill.creditTip = receipt.credittip;
    bill.isPaid = true;
    return bill;
}

std::optional<User> SettlementGate::staffOf(const RecordedBill &row, std::optional<User> fallback)
{
    if (!row.receipt || row.receipt->staffName.isEmpty())
        return fallback;
    User staff = fallback.value_or(User{});
    if (staff.name != row.receipt->staffName) {
        // Another staff member took the payment (signed in since): the receipt names them.
        staff = User{};
        staff.name = row.receipt->staffName;
        staff.displayName = row.receipt->staffName;
    }
    return staff;
}

bool SettlementGate::tookCash(const RecordedBill &row, const Order &bill)
{
    return (row.receipt ? row.receipt->cashReceived : bill.cashReceived) > 0;
}

} // namespace brevane
