/*
 * Keeps the day's order headers and turns list events into states: filtering, loading one order,
 * ticking and joining, releasing, and deleting. Fetched headers go into a shared member list,
 * which the status filter narrows and the join reads for ticks. Deletion spans several events: one
 * stores the header, another the reason, and the delete request uses both. Join, release and
 * delete fetch the list again before announcing success. After a suspension, handlers check
 * whether their emitter is done before they touch the list or emit.
 */
#include "app/application/order_list/order_list_bloc.h"
#include "app/application/application_log.h"

#include "app/core/custom_exception.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_util.h"

#include <QDebug>
#include <QVariantMap>

namespace brevane {

namespace {

// Two headers are the same order only when store, opening date and order code all agree. Two
// headers without an order code also match if the other two fields do.
bool sameOrderOfList(const OrderHeader &a, const OrderHeader &b)
{
    return a.storeCode == b.storeCode && a.openDate == b.openDate && a.orderCode == b.orderCode;
}

// Prints the deletion slip once the printer answers; runs on after the handler has moved on.
QCoro::Task<> printOrderListDeletion(Pos pos, User user, Order order, PrinterSettings printer)
{
    // The deletion is already done when this runs, so a printing error is logged here and goes no
    // further. Parameters are taken by value because the caller returns while this coroutine may
    // still be suspended.
    try {
        if (!co_await printerAvailable(printer.type, printer.information))
            co_return;
        co_await SalesDocuments::printDeletedOrder(std::move(pos), std::move(user),
                                                   std::move(order), std::move(printer));
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "order list: deletion slip not printed:" << e.what();
    }
}

QCoro::Task<> tellOrderListProblem(QString text)
{
    co_await UserNotifier::instance().showAlert(text);
}

} // namespace

OrderListBloc::OrderListBloc(Pos pos, QObject *parent)
    : Bloc(OrderListInitial{}, parent), m_pos(std::move(pos))
{
    on<GetOrderListEvent>([this](const GetOrderListEvent &e, Emitter &emit) {
        return filter(m_statuses, e.hideDone, true, emit);
    });
    on<EOrderListFilter>([this](const EOrderListFilter &e, Emitter &emit) {
        return filter(e.statuses, e.hideDone, e.reload, emit);
    });
    on<LoadDetailOrderRequest>(
        [this](const LoadDetailOrderRequest &e, Emitter &emit) { return loadDetail(e, emit); });
    on<NavigateToCheckBillRequest>([this](const NavigateToCheckBillRequest &e, Emitter &emit) {
        return navigateToCheckBill(e, emit);
    });
    on<OrderCallRequest>(
        [this](const OrderCallRequest &e, Emitter &emit) { return join(e, emit); });
    on<DeleteOrderRequest>(
        [this](const DeleteOrderRequest &e, Emitter &emit) { return remove(e, emit); });
    on<PrepareDeleteOrderRequest>(
        [this](const PrepareDeleteOrderRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(OrderListLoading{});
            m_toDelete = e.orderHeader;
            emit(OpenDialogConfirmDelete{});
            emit(with<OrderListLoaded>(m_order));
            co_return;
        });
    on<SplitRequest>([this](const SplitRequest &e, Emitter &emit) { return release(e, emit); });
    on<SelectReasonMessageRequest>(
        [this](const SelectReasonMessageRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(OrderListLoading{});
            m_reason = e.reasonMessage;
            emit(with<OrderListLoaded>(m_order));
            co_return;
        });
    on<ClearReasonMessageRequest>(
        [this](const ClearReasonMessageRequest &, Emitter &emit) -> QCoro::Task<> {
            m_reason.reset();
            emit(with<OrderListLoaded>(m_order));
            co_return;
        });
    // Emits nothing: the direction is only stored, and the next join reads it to choose which end
    // of the list to report.
    on<SetOrderByRequest>([this](const SetOrderByRequest &e, Emitter &) -> QCoro::Task<> {
        m_ascending = e.isAscending;
        co_return;
    });
}

// Falls back to 0 digits when the currency or its origin is not set, so neither is read through
// null.
int OrderListBloc::decimalDigits() const
{
    return m_pos.currency && m_pos.currency->origin ? m_pos.currency->origin->decimalDigit : 0;
}

// Ticks are kept on the member list, which a join reads. The lists handed out in states are
// copies, so a tick set on one of those would not count. No state is emitted here.
void OrderListBloc::setHeaderSelected(const OrderHeader &header, bool selected)
{
    for (OrderHeader &h : m_orderHeaders) {
        if (sameOrderOfList(h, header))
            h.selected = selected;
    }
}

// An empty filter or one containing "all" gives the whole list. Otherwise a header passes when its
// status string is one of the filter's, and list order is kept.
QList<OrderHeader> OrderListBloc::shown() const
{
    if (m_statuses.isEmpty() || m_statuses.contains(QLatin1String("all")))
        return m_orderHeaders;
    QList<OrderHeader> out;
    for (const OrderHeader &header : m_orderHeaders) {
        if (m_statuses.contains(header.getOrderStatusString()))
            out.append(header);
    }
    return out;
}

// The statuses come by value, so callers may pass m_statuses itself even though it is overwritten
// at the end. A failed fetch still applies the new statuses, to the headers already held.
QCoro::Task<> OrderListBloc::filter(QStringList statuses, bool hideDone, bool reload, Emitter &emit)
{
    emit(OrderListLoading{});
    // Looks at the list as fetched, before finished orders were dropped. If 5 orders came and all
    // 5 were hidden, the list still counts as held and a mere change of filter does not fetch
    // again.
    const bool haveList = m_information && !m_information->orderList.isEmpty();
    if (reload || !haveList) {
        try {
            OrderListInformation information = co_await m_repository.loadOrderInDay();
            if (emit.isDone())
                co_return;
            QList<OrderHeader> headers = information.orderList;
            for (OrderHeader &header : headers)
                header.selected = false;
            // Hiding happens only on a fetch: paid, deleted and negative-guest orders are left out
            // of m_orderHeaders, but stay in m_information.
            if (hideDone && !headers.isEmpty()) {
                headers.removeIf(
                    [](const OrderHeader &h) { return h.isPaid || h.guest < 0 || h.isDelete; });
            }
            m_information = std::move(information);
            m_orderHeaders = std::move(headers);
            m_lastFetchFailed = false;
        } catch (const std::exception &e) {
            // Told once by the REST client; the list stays as it was, so the grid stops
            // waiting and the refresh countdown starts again.
            qCWarning(lcApplication).noquote() << "order list: fetch failed:" << e.what();
            m_lastFetchFailed = true;
            if (emit.isDone())
                co_return;
        }
    }
    m_statuses = std::move(statuses);
    OrderListLoaded loaded;
    loaded.orderHeaders = shown();
    emit(std::move(loaded));
}

// Any failure becomes an empty result, so callers test the optional instead of catching. A header
// without an order code sends a null order_sequence.
QCoro::Task<std::optional<Order>> OrderListBloc::loadOrder(OrderHeader header)
{
    const QVariantMap keys{{QStringLiteral("store_code"), header.storeCode},
                           {QStringLiteral("order_sequence"),
                            header.orderCode ? QVariant(*header.orderCode) : QVariant()},
                           {QStringLiteral("open_date"), header.openDate}};
    try {
        Order order = co_await m_repository.loadOrderItems(keys);
        order.estimatePro(decimalDigits());
        co_return order;
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "order list: order not loaded:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<> OrderListBloc::loadDetail(LoadDetailOrderRequest event, Emitter &emit)
{
    if (!event.orderHeader) {
        emit(with<OrderDetail>(std::nullopt));
        co_return;
    }
    std::optional<Order> order = co_await loadOrder(*event.orderHeader);
    if (emit.isDone())
        co_return;
    // A failed load also clears the order held until now, so later states do not carry a previous
    // order's details.
    m_order = order;
    emit(with<OrderDetail>(std::move(order)));
}

QCoro::Task<> OrderListBloc::navigateToCheckBill(NavigateToCheckBillRequest event, Emitter &emit)
{
    std::optional<Order> order;
    {
        ScopedBusy busy(QString::fromLatin1(kLoadingOrder));
        order = co_await loadOrder(event.orderHeader);
    }
    if (emit.isDone())
        co_return;
    m_order = order;
    NavigateToCheckBillRequestSuccess done = with<NavigateToCheckBillRequestSuccess>(order);
    done.table = event.orderHeader.table;
    emit(std::move(done));
}

QCoro::Task<> OrderListBloc::join(OrderCallRequest event, Emitter &emit)
{
    // Ticks are read from the full list, so an order ticked and then filtered out of view is still
    // joined. The copies are needed because the refresh inside joinOrSplit replaces
    // m_orderHeaders.
    QList<OrderHeader> ticked;
    for (const OrderHeader &header : std::as_const(m_orderHeaders)) {
        if (header.selected)
            ticked.append(header);
    }
    if (ticked.size() < 2) {
        OrderListRequestFailure failure;
        failure.message = brevane::tr(QStringLiteral("clientNotification.noItemsForJoin"));
        emit(std::move(failure));
    } else {
        if (!co_await joinOrSplit(ticked, event.openDate, QStringLiteral("join"), emit))
            co_return;
        JoinRequestSuccess joined = with<JoinRequestSuccess>(std::nullopt);
        // The list has been fetched again by now. With headers A, B, C, ascending order reports C,
        // the last one, and otherwise A, the first.
        if (!m_orderHeaders.isEmpty())
            joined.orderHeader = m_ascending ? m_orderHeaders.last() : m_orderHeaders.first();
        emit(std::move(joined));
    }
    emit(with<OrderListLoaded>(m_order));
}

void OrderListBloc::printDeletion(const User &user, const Order &order)
{
    std::optional<PrinterSettings> printer;
    try {
        printer = PrinterUtil::getPrinterInfo();
    } catch (const CustomException &e) {
        // The order is deleted all the same; the missing printer is told on its own.
        keep(tellOrderListProblem(e.message()));
        return;
    }
    keep(printOrderListDeletion(m_pos, user, order, *printer));
}

QCoro::Task<> OrderListBloc::remove(DeleteOrderRequest event, Emitter &emit)
{
    emit(OrderListLoading{});
    if (!m_toDelete)
        co_return;
    // Copied, since another event may replace m_toDelete while this handler is suspended.
    const OrderHeader header = *m_toDelete;
    std::optional<Order> order;
    {
        ScopedBusy busy(QString::fromLatin1(kProcessing));
        order = co_await loadOrder(header);
    }
    if (emit.isDone())
        co_return;
    bool deleted = false;
    // Without a loaded order or a chosen reason the server is not asked, and the request ends as a
    // failure. The order is read before the deletion because the slip prints its contents.
    if (order && m_reason) {
        const ReasonMessage reason = *m_reason;
        ScopedBusy busy(QString::fromLatin1(kDeletingOrder));
        try {
            deleted = co_await m_repository.deleteOrderHeader(header, reason);
        } catch (const std::exception &e) {
            qCWarning(lcApplication).noquote() << "order list: deletion failed:" << e.what();
        }
        if (emit.isDone())
            co_return;
    }
    if (deleted) {
        printDeletion(event.user, *order);
    } else {
        DeleteRequestFailure failure;
        failure.message = brevane::tr(QStringLiteral("clientNotification.requestFailure"));
        emit(std::move(failure));
    }
    // Runs after a failure too, so the list shows what the server now holds. Success is announced
    // only after this refresh.
    co_await filter(m_statuses, true, true, emit);
    if (emit.isDone() || !deleted)
        co_return;
    emit(with<DeleteRequestSuccess>(std::nullopt));
}

QCoro::Task<> OrderListBloc::release(SplitRequest event, Emitter &emit)
{
    QList<OrderHeader> headers;
    if (event.orderHeader)
        headers.append(*event.orderHeader);
    if (!co_await joinOrSplit(headers, event.openDate, QStringLiteral("release_join"), emit))
        co_return;
    emit(with<OrderListLoaded>(m_order));
}

// True means the request went through and the emitter is still open; a failed refresh afterwards
// does not turn it false.
QCoro::Task<bool> OrderListBloc::joinOrSplit(QList<OrderHeader> headers, QString openDate,
                                             QString action, Emitter &emit)
{
    try {
        co_await m_repository.joinOrSplitOrderHeader(headers, openDate, action);
    } catch (const std::exception &e) {
        // Told once by the REST client.
        qCWarning(lcApplication).noquote() << "order list:" << action << "failed:" << e.what();
        co_return false;
    }
    if (emit.isDone())
        co_return false;
    // The empty filter makes every fetched order visible again, and a successful fetch also clears
    // the ticks.
    co_await filter({}, true, true, emit);
    co_return !emit.isDone();
}

} // namespace brevane
