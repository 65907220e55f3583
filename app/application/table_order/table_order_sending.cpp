#include "app/application/payment/paid_before.h"
#include "app/application/payment/settling_order.h"
#include "app/application/table_order/table_order_bloc.h"

#include "app/application/application_log.h"
#include "app/core/custom_exception.h"
#include "app/core/json_support.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/domain/order/kitchen_send.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_exception.h"
#include "app/printing/printer_util.h"

#include <QDebug>

#include <algorithm>

namespace brevane {

namespace {

const char *const kTableOrderUpdating = "Updating...";
// The server's refusal of a correction beyond what is left of a line.
const char *const kLineAlreadyReduced = "orderItemAlreadyReduced";

// Marks a line to be printed again with the next sending.
void markTableOrderLineForResend(OrderItem &line)
{
    line.printkb =
        line.printStatus == QLatin1String("Null") && line.printout == QLatin1String("Hold")
            ? QStringLiteral("8")
            : QStringLiteral("1");
    line.printStatus.reset();
    line.printoutTemp = QStringLiteral("Print");
}

} // namespace

QCoro::Task<> TableOrderBloc::send(UpdateOrderTableRequested event, Emitter &emit)
{
    emit(snapshot<TableOrderLoading>());
    if (!m_order) {
        emit(snapshot<OpenTableRequestFailure>());
        co_return;
    }
    if (m_order->isMinusQuantity()) {
        fail(emit, brevane::tr(QStringLiteral("clientNotification.sumQuantityIsNegative")));
        emit(snapshot<OrderUpdateSuccess>());
        co_return;
    }
    const auto linesToSend = [this] {
        QList<OrderItem> lines;
        for (const OrderItem &line : m_order->items) {
            if (line.isNew || line.isReSendPrintOut() || !line.printStatus)
                lines.append(line);
        }
        return lines;
    };
    QList<OrderItem> lines = linesToSend();
    qint64 turnBefore = lastOrderTurn(*m_order);
    QList<OrderItem> heldBefore = m_order->items;
    // One overlay from the read of the order to the end of the sending.
    std::optional<ScopedBusy> busy;
    if (!lines.isEmpty() || m_lostSend) {
        // The order as the server holds it now: another terminal may have moved it to another
        // table or taken from the lines this sending corrects, and a sending of unknown outcome
        // may be on it.
        busy.emplace(QString::fromLatin1(kTableOrderUpdating));
        std::optional<Order> held = co_await readHeldOrder(emit, *busy);
        if (!held)
            co_return;
        takeHeldTable(*held);
        if (m_lostSend) {
            const KitchenSend::Outcome outcome = m_lostSend->outcomeIn(*held);
            if (outcome == KitchenSend::Outcome::Unknown && !m_lostSendAnswer) {
                // The read cannot tell whether the lines on the server are that sending's:
                // nothing goes until staff say. Its lines stay shown to send.
                busy->dismiss();
                LostSendingUnknown asked = snapshot<LostSendingUnknown>();
                asked.lines = m_lostSend->linesThatMayBeIt(*held);
                asked.isPayment = event.isPayment;
                emit(std::move(asked));
                emit(snapshot<OrderUpdateSuccess>());
                co_return;
            }
            const bool sendAgain = outcome == KitchenSend::Outcome::NotArrived ||
                                   (outcome == KitchenSend::Outcome::Unknown && *m_lostSendAnswer);
            m_lostSendAnswer.reset();
            if (sendAgain)
                m_lostSend.reset();
            else
                adoptLinesTheServerHolds(*held);
            lines = linesToSend();
        }
        turnBefore = lastOrderTurn(*held);
        heldBefore = held->items;
        const QList<OverReducedLine> over = overReducedLines(lines, *held);
        if (!over.isEmpty()) {
            busy->dismiss();
            takeHeldOrder(*held);
            fail(emit, brevane::tr(QStringLiteral("apiError.orderItemAlreadyReduced"),
                                   {over.front().name}));
            emit(snapshot<OrderUpdateSuccess>());
            co_return;
        }
    }
    if (!lines.isEmpty()) {
        stampOrderTimes(lines);
        Order sending;
        sending.storeId = m_storeCode;
        sending.openDate = m_openDate.value_or(QString());
        sending.orderCode = m_orderSequence ? Json(*m_orderSequence) : Json();
        sending.regionCode = m_regionCode;
        sending.primaryPosId = m_primaryPosCode;
        sending.guest = m_guest;
        sending.tableId = m_currentTable ? m_currentTable->idText() : QString();
        sending.taxList.clear();
        sending.items = lines;
        KitchenSend record{turnBefore, std::move(lines), m_tables.getPosNo(), QStringLiteral("0"),
                           std::move(heldBefore)};
        std::optional<Json> reply;
        try {
            reply = co_await m_tables.updateOrderTableRequest(sending, m_pos);
        } catch (const DecodeError &e) {
            qCWarning(lcApplication).noquote() << "kitchen reply not read:" << e.what();
            reply = Json();
        }
        if (emit.isDone())
            co_return;
        if (m_tables.lastRefusal() == QLatin1String(kLineAlreadyReduced)) {
            // Another terminal took from a line this sending corrects since the order was read
            // above; the REST client has told it. The staff see the order as it is now.
            std::optional<Order> now = co_await readHeldOrder(emit, *busy);
            if (!now)
                co_return;
            busy->dismiss();
            takeHeldTable(*now);
            takeHeldOrder(*now);
            fail(emit, QString());
            emit(snapshot<OrderUpdateSuccess>());
            co_return;
        }
        busy->dismiss();
        // A 200 without the order under "result" tells nothing of what the kitchen got.
        const bool unreadable = reply && !reply->is_object();
        if (m_tables.lastOutcomeUnknown() || unreadable)
            m_lostSend = std::move(record);
        // Only a 200 with the order under "result" reached the kitchen; otherwise the lines stay
        // unsent on the screen and go with the next sending.
        if (!reply || !reply->is_object() || reply->empty()) {
            fail(emit, reply
                           ? brevane::tr(QStringLiteral("clientNotification.linesNotSentToKitchen"))
                           : QString());
            emit(snapshot<OrderUpdateSuccess>());
            co_return;
        }
    }
    emit(snapshot<OrderUpdateSuccess>());
    UpdateProductToTableRequestSuccess done = snapshot<UpdateProductToTableRequestSuccess>();
    done.isPayment = event.isPayment;
    done.second = false;
    emit(std::move(done));
}

QCoro::Task<std::optional<Order>> TableOrderBloc::readHeldOrder(Emitter &emit, ScopedBusy &busy)
{
    std::optional<Order> held;
    bool reported = false;
    const QVariantMap parameters{{QStringLiteral("store_code"), m_orders.getStoreNo()},
                                 {QStringLiteral("order_sequence"), m_orderSequence
                                                                        ? QVariant(*m_orderSequence)
                                                                        : QVariant(QString())},
                                 {QStringLiteral("open_date"), m_openDate.value_or(QString())}};
    try {
        held = co_await m_orders.loadOrderItems(parameters);
    } catch (const ApiException &e) {
        reported = true;
        qCInfo(lcApplication).noquote() << "order not read before sending:" << e.what();
    } catch (const DecodeError &e) {
        qCWarning(lcApplication).noquote() << "order reply not read:" << e.what();
    }
    if (emit.isDone())
        co_return std::nullopt;
    if (!held) {
        // Nothing goes out until the server's order has been read.
        busy.dismiss();
        fail(emit, reported
                       ? QString()
                       : brevane::tr(QStringLiteral("clientNotification.linesNotSentToKitchen")));
        emit(snapshot<OrderUpdateSuccess>());
    }
    co_return held;
}

void TableOrderBloc::takeHeldTable(const Order &held)
{
    if (held.tableId.isEmpty())
        return;
    if (m_currentTable) {
        m_currentTable->id = json::str(held.tableId);
        m_currentTable->name = held.tableName;
    }
    m_order->tableId = held.tableId;
    m_order->tableName = held.tableName;
}

void TableOrderBloc::takeHeldOrder(const Order &held)
{
    const QList<OverReducedLine> over = overReducedLines(m_order->items, held);
    QList<OrderItem> items = held.items;
    // A print choice changed here and not sent yet stays on the line.
    for (OrderItem &line : items) {
        for (const OrderItem &mine : std::as_const(m_order->items)) {
            if (!mine.isNew && mine.orderTurn == line.orderTurn &&
                mine.orderLine == line.orderLine && mine.orderCode == line.orderCode &&
                (mine.isReSendPrintOut() || !mine.printStatus)) {
                line.printoutTemp = mine.printoutTemp;
                line.printkb = mine.printkb;
                line.printStatus = mine.printStatus;
            }
        }
    }
    // The lines typed here stay to be sent, but a correction of a line that has nothing left
    // for it is dropped.
    for (const OrderItem &line : std::as_const(m_order->items)) {
        if (line.isNew && !reducesAnyOf(line, over))
            items.append(line);
    }
    for (OrderItem &line : items)
        line.selected = false;
    m_order->items = std::move(items);
    m_selectedIndex = -1;
    recomputeTotal();
}

void TableOrderBloc::adoptLinesTheServerHolds(const Order &held)
{
    const KitchenSend lost = *std::exchange(m_lostSend, std::nullopt);
    const std::optional<QList<qsizetype>> filed = lost.filedNewLines(held);
    // The lost sending reached the kitchen: the server's lines replace the ones sent, and what
    // the staff changed since goes with this sending.
    m_order->items =
        linesAfterLostSending(held.items, lost.newLines(), filed.value_or(QList<qsizetype>{}));
    m_selectedIndex = -1;
    recomputeTotal();
}

namespace {

// The screen's line that is `sent` (a line of the sending of unknown outcome) as the staff may
// have changed it since: the same product, options, comments and topping lines, correcting the
// same sent line, whatever its quantity now.
bool isSameLine(const OrderItem &line, const OrderItem &sent)
{
    return line.isNew && line.isNegative == sent.isNegative &&
           line.fromOrderTurn == sent.fromOrderTurn && line.fromOrderLine == sent.fromOrderLine &&
           line == sent;
}

} // namespace

QList<OrderItem> TableOrderBloc::linesAfterLostSending(const QList<OrderItem> &held,
                                                       const QList<OrderItem> &lostSending,
                                                       const QList<qsizetype> &filed)
{
    Order server = *m_order;
    server.items = held;
    // The server's line of each new line of the lost sending, as the kitchen-send rule found it.
    const auto serverLineOf = [&](qsizetype k) -> qsizetype {
        return k < filed.size() ? filed[k] : -1;
    };
    // The sent line a reduction line takes units from.
    const auto correctedLineOf = [&](const OrderItem &reduction) -> qsizetype {
        for (qsizetype i = 0; i < held.size(); ++i) {
            if (!held[i].isNegative && held[i].orderTurn == reduction.fromOrderTurn &&
                held[i].orderLine == reduction.fromOrderLine &&
                held[i].orderCode == reduction.orderCode)
                return i;
        }
        return -1;
    };
    // Raises (`units` > 0) or lowers the sent line at `index` as the line editing does: the
    // change becomes a new line that points back to it.
    const auto change = [&](qsizetype index, qint64 units, const OrderItem &screenLine) {
        if (index < 0 || units == 0)
            return;
        OrderItem *line = &server.items[index];
        if (units > 0)
            server.increaseOrderItem(index, line, line, units);
        else
            server.decreaseOrderItem(index, line, line, screenLine.reasonMessage, -units);
    };

    QList<OrderItem> screen;
    for (const OrderItem &line : m_order->items) {
        if (line.isNew)
            screen.append(line);
    }
    QList<bool> screenMatched(screen.size(), false);
    QList<OrderItem> typedSince;
    for (qsizetype k = 0; k < lostSending.size(); ++k) {
        const OrderItem &sent = lostSending[k];
        const qsizetype serverLine = serverLineOf(k);
        qsizetype found = -1;
        for (qsizetype i = 0; i < screen.size(); ++i) {
            if (!screenMatched[i] && isSameLine(screen[i], sent)) {
                found = i;
                break;
            }
        }
        const qint64 now = found >= 0 ? screen[found].quantity : 0;
        if (found >= 0)
            screenMatched[found] = true;
        const qint64 difference = now - sent.quantity;
        if (difference == 0)
            continue;
        const OrderItem &reference = found >= 0 ? screen[found] : sent;
        if (sent.isNegative)
            change(correctedLineOf(sent), difference, reference);
        else
            change(serverLine, difference, reference);
    }
    // Lines typed after the lost sending go as they are.
    for (qsizetype i = 0; i < screen.size(); ++i) {
        if (!screenMatched[i])
            server.items.append(screen[i]);
    }
    return server.items;
}

void TableOrderBloc::togglePrint(Emitter &emit)
{
    if (!m_order)
        return;
    emit(snapshot<TableOrderLoading>());
    for (OrderItem &line : m_order->items) {
        if (line.selected)
            line.togglePrint();
    }
    emit(snapshot<OrderUpdateSuccess>());
}

void TableOrderBloc::markForResend(Emitter &emit)
{
    if (!m_order)
        return;
    emit(snapshot<TableOrderLoading>());
    if (validIndex(m_selectedIndex)) {
        markTableOrderLineForResend(m_order->items[m_selectedIndex]);
    } else {
        for (OrderItem &line : m_order->items)
            markTableOrderLineForResend(line);
    }
    emit(snapshot<OrderUpdateSuccess>());
}

QCoro::Task<> TableOrderBloc::resendSelected(Emitter &emit)
{
    if (!validIndex(m_selectedIndex))
        co_return;
    OrderItem &line = m_order->items[m_selectedIndex];
    markTableOrderLineForResend(line);
    const bool resent = co_await m_orders.resend(
        line, m_order->openDate,
        orderSequenceNumber(m_order->orderCode).value_or(m_orderSequence.value_or(0)));
    if (emit.isDone())
        co_return;
    if (resent)
        emit(snapshot<ResendOrderItemRequestSuccess>());
    else
        emit(snapshot<ResendOrderItemRequestFailed>());
}

QCoro::Task<> TableOrderBloc::printCheck(PrintCheckRequested event, Emitter &emit)
{
    if (!m_order)
        co_return;
    emit(snapshot<TableOrderLoading>());
    std::optional<PrinterSettings> printer;
    try {
        printer = PrinterUtil::getPrinterInfo();
    } catch (const CustomException &e) {
        // No printer set up: told here, and the screen leaves its loading state.
        fail(emit, e.message());
        emit(snapshot<OrderUpdateSuccess>());
        co_return;
    }
    Order order = m_order->clone();
    order.guest = m_guest;
    // Receipts of the order that stand (the other bills of a split, one recalled) paid their
    // part: the check is of the rest, with its guests.
    const PaidBefore paid = co_await PaidBefore::applyTo(order, decimalDigits());
    if (emit.isDone())
        co_return;
    if (paid.unknown) {
        fail(emit, paid.alert());
        emit(snapshot<OrderUpdateSuccess>());
        co_return;
    }
    order.guest = paid.guestsOfTheRest(order);
    // The check shows the amounts of the lines on the screen, not the ones last read.
    order.estimatePro(decimalDigits());
    // Started here and left to run: the check is printed while the holder takes other events.
    keep(printSettlingOrderCheck(std::move(order), m_pos, event.user, m_features, *printer));
    emit(snapshot<OrderUpdateSuccess>());
}

} // namespace brevane
