#include "app/application/order_detail/order_detail_bloc.h"

#include "app/application/application_log.h"
#include "app/application/order_detail/order_summary.h"
#include "app/core/translator.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/table_repository.h"

namespace brevane {

namespace {

const QString kMinusQuantity = QStringLiteral("There is menu whose sum total quantity is minus");
const QString kUpdateOrderSuccess = QStringLiteral("Update order success");
const QString kCheckBillStatus = QStringLiteral("CheckBill");

// The line a path names and its parent, both pointing into `order`'s lines (a top-level line is
// its own parent, which makes the line operations act on the whole line); null when the path
// leads nowhere.
struct TouchedLine
{
    OrderItem *itemClick = nullptr;
    OrderItem *itemParent = nullptr;
};

TouchedLine touchedLine(Order &order, const OrderLinePath &path)
{
    if (path.index < 0 || path.index >= order.items.size())
        return {};
    TouchedLine touched{&order.items[path.index], &order.items[path.index]};
    for (qsizetype position : path.toppings) {
        QList<OrderItem> &toppings = touched.itemClick->toppingItems;
        if (position < 0 || position >= toppings.size())
            return {};
        touched.itemParent = touched.itemClick;
        touched.itemClick = &toppings[position];
    }
    return touched;
}

bool flagSet(const QVariantMap &parameters, const char *key)
{
    return parameters.value(QLatin1String(key)).toBool();
}

// A read that failed: an order that came but does not decode (a field out of its range or of
// the wrong type) has had no alert, and is told once here, as the REST client tells a reply it
// could not read; the REST client has told every other failure.
void tellUnreadOrder(const std::exception &error)
{
    if (dynamic_cast<const DecodeError *>(&error))
        ApiClient::errorStream().add(
            HttpError{QStringLiteral("clientError.orderNotRead"), {}, std::nullopt});
}

} // namespace

QString orderDetailStateName(const OrderDetailState &state)
{
    static const char *const names[] = {"InitialOrderDetailListState",
                                        "Loading",
                                        "Loaded",
                                        "Error",
                                        "DeleteOrderItemFailure",
                                        "UpdateOrderSuccess",
                                        "AddPromotionOrderSuccessState",
                                        "PaymentSuccessState",
                                        "BindingDataToPrintReceipt",
                                        "BindingDataToCheckBill",
                                        "BindingDataToPrintCheck",
                                        "LoadingEPayment",
                                        "InitPaymentEmoneyState",
                                        "GetInfoEPaymentInformationSuccess",
                                        "SuccessPaymentEmoneyState",
                                        "ExpiredEPaymentQRCode",
                                        "CompleteEPayment",
                                        "LostSendUnknown"};
    static_assert(std::size(names) == std::variant_size_v<OrderDetailState>);
    return QString::fromLatin1(names[state.index()]);
}

OrderDetailBloc::OrderDetailBloc(Pos pos, QObject *parent)
    : Bloc(InitialOrderDetailListState{}, parent), m_pos(std::move(pos))
{
    registerLineHandlers();
    registerPromotionHandlers();
    registerPaymentHandlers();
    registerEPaymentHandlers();
}

int OrderDetailBloc::decimalPlaces() const
{
    const auto &currency = m_pos.currency;
    return currency && currency->origin ? currency->origin->decimalDigit : 0;
}

void OrderDetailBloc::applyChange()
{
    m_order.estimatePro(decimalPlaces());
    // A paid order owes nothing, whichever terminal took its payment: nothing is left to pay.
    if (isSettled())
        m_order.due = 0;
}

void OrderDetailBloc::show(Emitter &emit, qsizetype index)
{
    applyChange();
    order_detail::Loaded loaded;
    loaded.order = m_order;
    loaded.selectedIndex = index;
    emit(std::move(loaded));
}

void OrderDetailBloc::takeServerOrder(Order loaded)
{
    m_hasServerOrder = true;
    m_serverOrder = loaded.clone();
    m_order = std::move(loaded);
}

void OrderDetailBloc::takeLoadedOrder(Order loaded)
{
    takeServerOrder(std::move(loaded));
    const QVariantMap parameters = m_parameters.value_or(QVariantMap{});
    if (flagSet(parameters, "check_bill_screen") || flagSet(parameters, "order_check_screen") ||
        m_order.status == kCheckBillStatus)
        m_order = order_summary::summarise(m_order);
}

void OrderDetailBloc::takeChangedOrder(Order held)
{
    Order entered = std::move(m_order);
    takeLoadedOrder(std::move(held));
    // What staff entered on the bill stays on the new one: the payments and bill promotions,
    // the cash, tips and other amounts, and the item promotions of the lines still there.
    m_order.promotions = entered.promotions;
    m_order.cashReceived = entered.cashReceived;
    m_order.cashTip = entered.cashTip;
    m_order.creditTip = entered.creditTip;
    m_order.other = entered.other;
    const qsizetype kept = std::min(m_order.items.size(), entered.items.size());
    for (qsizetype i = 0; i < kept; ++i) {
        OrderItem &line = m_order.items[i];
        const OrderItem &before = entered.items[i];
        if (line == before && line.orderTurn == before.orderTurn &&
            line.orderLine == before.orderLine)
            line.promotions = before.promotions;
    }
    m_selectedIndex = -1;
}

QCoro::Task<Order> OrderDetailBloc::loadOrder(QVariantMap parameters)
{
    // What an earlier read told is not this one's.
    m_paidBefore = PaidBefore{};
    OrderRepository repository;
    Order loaded = co_await repository.loadOrderItems(std::move(parameters));
    // Receipts of the order that stand (the other bills of a split, one recalled) keep what
    // they paid: the order shown and paid here is the rest.
    m_paidBefore = co_await PaidBefore::applyTo(loaded, decimalPlaces());
    co_return loaded;
}

QCoro::Task<std::optional<Order>> OrderDetailBloc::readHeldOrder()
{
    try {
        Order held = co_await loadOrder(m_parameters.value_or(QVariantMap{}));
        co_return held;
    } catch (const std::exception &e) {
        // Nothing of it is taken.
        qCWarning(lcApplication).noquote() << "order not read before the bill:" << e.what();
        tellUnreadOrder(e);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> OrderDetailBloc::reload()
{
    try {
        Order loaded = co_await loadOrder(m_parameters.value_or(QVariantMap{}));
        if (isClosed())
            co_return false;
        takeServerOrder(std::move(loaded));
        m_reloadPending = false;
        co_return true;
    } catch (const std::exception &e) {
        // The working order stays as it is.
        qCWarning(lcApplication).noquote() << "order not read again:" << e.what();
        tellUnreadOrder(e);
        co_return false;
    }
}

void OrderDetailBloc::takeTableOf(const Order &held)
{
    for (Order *order : {&m_order, &m_serverOrder}) {
        order->tableId = held.tableId;
        order->tableName = held.tableName;
        order->oldTableId = held.oldTableId;
    }
    if (m_parameters && m_parameters->contains(QStringLiteral("table_code")))
        m_parameters->insert(QStringLiteral("table_code"), held.tableId);
}

QCoro::Task<std::optional<bool>> OrderDetailBloc::readBeforeSend(Emitter &emit)
{
    std::optional<Order> held = co_await readHeldOrder();
    if (isClosed())
        co_return std::nullopt;
    if (!held) {
        // The REST client has shown it; nothing is sent until the order could be read.
        showSelected(emit);
        co_return std::nullopt;
    }
    if (!held->tableId.isEmpty())
        takeTableOf(*held);
    // What the server held before this send: its lines after these may be the send's.
    m_heldBeforeSend = held->items;
    if (!m_unknownSend)
        co_return false;
    const KitchenSend::Outcome outcome = m_unknownSend->outcomeIn(*held);
    if (outcome == KitchenSend::Outcome::Unknown && !m_unknownSendAnswer) {
        // The read cannot tell whether the lines on the server are that send's: staff say.
        LostSendUnknown asked;
        asked.lines = m_unknownSend->linesThatMayBeIt(*held);
        emit(std::move(asked));
        showSelected(emit);
        co_return std::nullopt;
    }
    const bool arrived = outcome == KitchenSend::Outcome::Arrived ||
                         (outcome == KitchenSend::Outcome::Unknown && !*m_unknownSendAnswer);
    m_unknownSendAnswer.reset();
    m_unknownSend.reset();
    if (!arrived)
        co_return false;
    // The send reached the kitchen: the order read replaces the working one, with the lines
    // added since kept on it.
    QList<OrderItem> addedSince;
    for (qsizetype i = m_linesAtSend; i < m_order.items.size(); ++i) {
        if (m_order.items[i].isNew)
            addedSince.append(m_order.items[i]);
    }
    takeServerOrder(std::move(*held));
    m_order.items.append(addedSince);
    co_return true;
}

QCoro::Task<> OrderDetailBloc::sendToKitchen(Order sending, Emitter &emit)
{
    TableRepository tables;
    stampOrderTimes(sending.items);
    Order before;
    before.items = m_heldBeforeSend;
    KitchenSend send{std::max(lastOrderTurn(before), lastOrderTurn(m_serverOrder)), sending.items,
                     tables.getPosNo(), QStringLiteral("0"), m_heldBeforeSend};
    const std::optional<Json> result = co_await tables.updateOrderTableRequest(sending, m_pos);
    if (isClosed())
        co_return;
    if (!result && tables.lastOutcomeUnknown()) {
        m_unknownSend = std::move(send);
        m_linesAtSend = m_order.items.size();
    }
    if (!result && tables.lastRefusal() == QLatin1String("orderItemAlreadyReduced")) {
        // Another terminal took from a line this send corrects; the REST client has told it.
        // The order is shown as the server holds it, with the lines added here still to send
        // but without the corrections that have nothing left to take from.
        std::optional<Order> held = co_await readHeldOrder();
        if (isClosed())
            co_return;
        if (held) {
            const QList<OverReducedLine> over = overReducedLines(m_order.items, *held);
            QList<OrderItem> kept;
            for (const OrderItem &line : std::as_const(m_order.items)) {
                if (line.isNew && !reducesAnyOf(line, over))
                    kept.append(line);
            }
            takeServerOrder(std::move(*held));
            m_order.items.append(kept);
            m_selectedIndex = -1;
        }
    }
    if (result) {
        if (co_await reload()) {
            emit(withMessage<UpdateOrderSuccess>(kUpdateOrderSuccess));
        } else {
            // The kitchen has the lines; they must not go a second time.
            m_reloadPending = true;
        }
    }
    if (isClosed())
        co_return;
    showSelected(emit);
}

void OrderDetailBloc::registerLineHandlers()
{
    on<GetOrderDetailList>([this](const GetOrderDetailList &e, Emitter &emit) -> QCoro::Task<> {
        m_parameters = e.parameters;
        try {
            Order loaded = co_await loadOrder(e.parameters);
            if (isClosed())
                co_return;
            takeLoadedOrder(std::move(loaded));
            m_reloadPending = false;
            m_lastReadFailed = false;
            show(emit, -1);
            // A payment or bill check of this order whose outcome was not known: what the
            // server recorded of it is finished now, once (printed from its record).
            if (SettlementGate::isPending(m_order) && !m_paying) {
                m_paying = true;
                co_await resumeSettlement(std::nullopt, emit);
                if (!isClosed())
                    m_paying = false;
            }
            // The payment pages of an order paid at another terminal say so, and show it paid.
            else if (isSettled() && !m_paying &&
                     e.parameters.value(QStringLiteral("check_bill_screen")).toBool())
                finishPaidElsewhere(emit);
        } catch (const std::exception &error) {
            if (isClosed())
                co_return;
            m_lastReadFailed = true;
            qCWarning(lcApplication).noquote()
                << "order detail: the order was not read:" << error.what();
            // The page says what happened in its own words, never the server's or the
            // transport's text: a refused sign-in is asked again over the page, which reads the
            // order once signed in; any other failure has had its alert.
            const auto *refused = dynamic_cast<const ApiException *>(&error);
            // An order that came but does not decode (a field out of its range or of the wrong
            // type) has had no alert: it is told once here, as the REST client tells a reply it
            // could not read.
            if (!refused)
                ApiClient::errorStream().add(
                    HttpError{QStringLiteral("clientError.orderNotRead"), {}, std::nullopt});
            const QString key = refused && refused->statusCode() == 401
                                    ? QStringLiteral("clientError.signInNoLongerAccepted")
                                    : QStringLiteral("clientError.orderLoadFailed");
            auto failed = withMessage<order_detail::Error>(brevane::tr(key));
            failed.readFailed = true;
            emit(failed);
        }
    });
    on<SelectOrderItemEvent>([this](const SelectOrderItemEvent &e, Emitter &emit) -> QCoro::Task<> {
        emit(makeState<order_detail::Loading>());
        m_selectedIndex = e.index;
        show(emit, m_selectedIndex);
        co_return;
    });
    on<IncreOrderItemRequest>(
        [this](const IncreOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<order_detail::Loading>());
            const TouchedLine touched = touchedLine(m_order, e.line);
            if (touched.itemClick)
                m_order.increaseOrderItem(e.line.index, touched.itemClick, touched.itemParent);
            showSelected(emit);
            co_return;
        });
    on<DecreOrderItemRequest>(
        [this](const DecreOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<order_detail::Loading>());
            const TouchedLine touched = touchedLine(m_order, e.line);
            if (touched.itemClick && !m_order.decreaseOrderItem(e.line.index, touched.itemClick,
                                                                touched.itemParent, m_reason))
                emit(withMessage<DeleteOrderItemFailure>(kMinusQuantity));
            showSelected(emit);
            co_return;
        });
    on<order_detail::DeleteOrderItemRequest>([this](const order_detail::DeleteOrderItemRequest &e,
                                                    Emitter &emit) -> QCoro::Task<> {
        emit(makeState<order_detail::Loading>());
        const TouchedLine touched = touchedLine(m_order, e.line);
        if (touched.itemClick &&
            !m_order.deleteOrderItem(e.line.index, touched.itemClick, touched.itemParent, m_reason))
            emit(withMessage<DeleteOrderItemFailure>(kMinusQuantity));
        showSelected(emit);
        co_return;
    });
    on<order_detail::SelectReasonMessageRequest>(
        [this](const order_detail::SelectReasonMessageRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<order_detail::Loading>());
            m_reason = e.reason;
            showSelected(emit);
            co_return;
        });
    on<order_detail::ClearReasonMessageRequest>(
        [this](const order_detail::ClearReasonMessageRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<order_detail::Loading>());
            m_reason.reset();
            showSelected(emit);
            co_return;
        });
    on<order_detail::TogglePrintOrderItemRequest>(
        [this](const order_detail::TogglePrintOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<order_detail::Loading>());
            if (e.index >= 0 && e.index < m_order.items.size())
                m_order.items[e.index].togglePrint();
            showSelected(emit);
            co_return;
        });
    on<ToggleAllPrintOrderItemRequest>(
        [this](const ToggleAllPrintOrderItemRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<order_detail::Loading>());
            // Releases every held line; lines already on "Print" are left alone.
            for (OrderItem &line : m_order.items) {
                if (line.printoutTemp == QStringLiteral("Hold"))
                    line.togglePrint();
            }
            showSelected(emit);
            co_return;
        });
    on<UpdateOrderRequest>([this](const UpdateOrderRequest &, Emitter &emit) {
        m_pendingRecommend.reset();
        return sendChanges(emit);
    });
    on<SettleLostSendRequest>([this](const SettleLostSendRequest &e, Emitter &emit) {
        if (m_unknownSend)
            m_unknownSendAnswer = e.sendAgain;
        if (std::optional<QList<OrderItem>> recommended =
                std::exchange(m_pendingRecommend, std::nullopt))
            return sendRecommended(std::move(*recommended), emit);
        return sendChanges(emit);
    });
    on<OrderTableMoved>([this](const OrderTableMoved &e, Emitter &) -> QCoro::Task<> {
        // Only the order's place changes: its lines, and whether they differ from the server's,
        // stay as they are.
        const Order &moved = e.order;
        if (!m_hasServerOrder || moved.orderCode != m_serverOrder.orderCode ||
            moved.openDate != m_serverOrder.openDate)
            co_return;
        takeTableOf(moved);
        co_return;
    });
    on<UpdateOrderRecommend>([this](const UpdateOrderRecommend &e, Emitter &emit) {
        return sendRecommended(e.lines, emit);
    });
}

QCoro::Task<> OrderDetailBloc::sendChanges(Emitter &emit)
{
    emit(makeState<order_detail::Loading>());
    if (m_reloadPending) {
        // The last send reached the kitchen unconfirmed: what the server holds now is the
        // order, and nothing is sent a second time.
        if (co_await reload())
            emit(withMessage<UpdateOrderSuccess>(kUpdateOrderSuccess));
        if (isClosed())
            co_return;
        showSelected(emit);
        co_return;
    }
    // The order as the server holds it first: the table it stands on now (another terminal may
    // have moved it) and what a send of unknown outcome left on it.
    const std::optional<bool> settled = co_await readBeforeSend(emit);
    if (!settled)
        co_return;
    const bool arrived = *settled;
    // A reduction that nets against nothing (a line of a summary already taken below zero)
    // counts as the negative quantity it is.
    if (m_order.billTotalPrice < 0 ||
        !order_summary::balanceQuantity(order_summary::summarise(m_order, true))) {
        emit(withMessage<order_detail::Error>(kMinusQuantity));
        showSelected(emit);
        co_return;
    }
    Order sending;
    sending.storeId = OrderRepository().getStoreNo();
    sending.openDate = m_order.openDate;
    sending.orderCode = m_order.orderCode;
    sending.regionCode = m_order.regionCode;
    sending.primaryPosId = m_order.primaryPosId;
    sending.guest = m_order.guest;
    sending.tableId = m_order.tableId;
    for (const OrderItem &line : m_order.items) {
        if (line.isNew || line.printoutTemp != line.printout)
            sending.items.append(line);
    }
    sending.taxList.clear();
    if (arrived && sending.items.isEmpty()) {
        // The lost send had reached the kitchen and nothing was added since.
        emit(withMessage<UpdateOrderSuccess>(kUpdateOrderSuccess));
        showSelected(emit);
        co_return;
    }
    co_await sendToKitchen(std::move(sending), emit);
}

QCoro::Task<> OrderDetailBloc::sendRecommended(QList<OrderItem> lines, Emitter &emit)
{
    emit(makeState<order_detail::Loading>());
    m_pendingRecommend = lines;
    const std::optional<bool> settled = co_await readBeforeSend(emit);
    if (!settled)
        co_return;
    m_pendingRecommend.reset();
    Order sending;
    sending.orderCode = m_order.orderCode;
    sending.openDate = m_order.openDate;
    sending.tableId = m_order.tableId;
    sending.guest = m_order.guest;
    sending.primaryPosId = m_order.primaryPosId;
    // Each line leaves its order time empty, so it is stamped with the time of day when it is
    // encoded, as every new line is.
    sending.items = std::move(lines);
    co_await sendToKitchen(std::move(sending), emit);
}

} // namespace brevane
