/*
 * Holds one table's order while staff work on it: opens the table, reads the order from the
 * server, adds and selects lines, and saves guest and table changes. Events arrive through the
 * handlers registered in the constructor; most end in a snapshot state built from the members.
 * Server calls are awaited, and emit.isDone() is checked after each before members change further.
 * Line changes lean on shared helpers: stock is the known count less the unsent units, and
 * recomputeTotal() refreshes stock, option counts and totals together. Opening a table does not
 * fill m_order; loadOrder() does.
 */
#include "app/application/table_order/table_order_bloc.h"
#include "app/application/application_log.h"

#include "app/application/customer/customer_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/core/clock.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/domain/money/line_tree.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"

#include <QDebug>
#include <QVariantMap>

namespace brevane {

namespace {

// "0" (text or number), false, null and a missing key mean not paid; anything else paid.
bool tableOrderPaidFlag(const Json &reply)
{
    const Json *paid = json::find(reply, "is_paid");
    if (!paid || paid->is_null())
        return false;
    if (paid->is_boolean())
        return paid->get<bool>();
    // Compared as a number, so 0 and 0.0 both mean not paid, whichever way the server writes it.
    if (paid->is_number())
        return paid->get<double>() != 0;
    if (paid->is_string())
        return paid->get<std::string>() != "0";
    // Arrays and objects end up here and count as paid.
    return true;
}

QString tableOrderReplyText(const Json &reply, const char *key)
{
    // A missing key and an explicit null both give an empty string, so callers need only one
    // emptiness check.
    const Json *value = json::find(reply, key);
    if (!value || value->is_null())
        return {};
    return json::toQString(*value);
}

// Gives a copied line tree promotion records of its own.
void ownPromotions(QList<PromotionPtr> &promotions)
{
    // The loop variable is a reference so that the list's own pointer is replaced; null entries
    // stay null.
    for (PromotionPtr &promotion : promotions) {
        if (promotion)
            promotion = std::make_shared<Promotion>(*promotion);
    }
}

// The money engine's total of the order, run on a copy whose promotions are its own: the engine
// writes its results into the promotion records, which the order's copies share.
double payableTotalOf(const Order &order, int decimalPlaces)
{
    Order bill = order.copyWith();
    ownPromotions(bill.promotions);
    // Promotions hang on the order, on its lines and on the topping lines. Each level must be
    // detached before the engine runs, or it would write into the records that the held order
    // still uses.
    for (OrderItem &line : bill.items) {
        ownPromotions(line.promotions);
        money::forEachToppingLine(line,
                                  [](OrderItem &topping) { ownPromotions(topping.promotions); });
    }
    bill.estimatePro(decimalPlaces);
    return bill.totalAmount;
}

} // namespace

TableOrderBloc::TableOrderBloc(CustomerBloc *customers, Pos pos, std::optional<Order> order,
                               QList<AppFeature> features, QObject *parent)
    : Bloc(TableOrderInitial{}, parent), m_totalText(QStringLiteral("0 đ")),
      m_customerBloc(customers), m_order(std::move(order)), m_pos(std::move(pos)),
      m_features(std::move(features))
{
    // The customer bloc is optional. Only a selection or a deselection changes m_customer; its
    // other states leave the last known customer in place. Passing this as the context ends the
    // connection when this bloc is destroyed.
    if (customers) {
        connect(customers, &BlocBase::stateChanged, this, [this] {
            if (!m_customerBloc)
                return;
            const CustomerState &s = m_customerBloc->state();
            if (const auto *selected = get_if<CustomerSelected>(&s))
                m_customer = selected->customer;
            else if (holds_alternative<CustomerUnSelected>(s))
                m_customer.reset();
        });
    }

    on<OpenTableRequested>(
        [this](const OpenTableRequested &e, Emitter &emit) { return openTable(e, emit); });
    on<AddProductToOrder>([this](const AddProductToOrder &e, Emitter &emit) -> QCoro::Task<> {
        addProduct(e, emit);
        co_return;
    });
    on<UpdateOrderTableRequested>(
        [this](const UpdateOrderTableRequested &e, Emitter &emit) { return send(e, emit); });
    // The staff's answer is recorded only while a lost send is outstanding. In both cases the
    // ordinary send path then runs, so there is one place that talks to the server about sending.
    on<SettleLostSendingRequested>([this](const SettleLostSendingRequested &e, Emitter &emit) {
        if (m_lostSend)
            m_lostSendAnswer = e.sendAgain;
        return send(UpdateOrderTableRequested{e.isPayment, false}, emit);
    });
    on<InitialOrderItemsRequested>(
        [this](const InitialOrderItemsRequested &e, Emitter &emit) { return loadOrder(e, emit); });
    on<SelectOrderItemRequest>(
        [this](const SelectOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            select(e.index, e.fromAddEvent, emit);
            co_return;
        });
    on<DeleteOrderItemRequest>(
        [this](const DeleteOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            remove(e.index, emit);
            co_return;
        });
    on<PlusQuantityOrderItemRequested>(
        [this](const PlusQuantityOrderItemRequested &e, Emitter &emit) -> QCoro::Task<> {
            plus(e.index, emit);
            co_return;
        });
    on<MinusQuantityOrderItemRequested>(
        [this](const MinusQuantityOrderItemRequested &e, Emitter &emit) -> QCoro::Task<> {
            minus(e.index, e.quantity, emit);
            co_return;
        });
    // Clears the selection. The flags on the lines and m_selectedIndex describe the same thing, so
    // both are reset before the state goes out.
    on<RefreshOrderItemsRequest>(
        [this](const RefreshOrderItemsRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!m_order)
                co_return;
            emit(snapshot<TableOrderLoading>());
            for (OrderItem &line : m_order->items)
                line.selected = false;
            m_selectedIndex = -1;
            recomputeTotal();
            emit(snapshot<OrderUpdateSuccess>());
        });
    on<TogglePrintOrderItemRequest>(
        [this](const TogglePrintOrderItemRequest &, Emitter &emit) -> QCoro::Task<> {
            togglePrint(emit);
            co_return;
        });
    on<UpdateGuestInformationRequest>([this](const UpdateGuestInformationRequest &e,
                                             Emitter &emit) { return updateGuests(e, emit); });
    on<SetTableOrderRequested>(
        [this](const SetTableOrderRequested &e, Emitter &emit) { return moveTables(e, emit); });
    on<PrepareDeleteOrderItemRequest>(
        [this](const PrepareDeleteOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            prepareReduction(e.index, true, emit);
            co_return;
        });
    on<SelectReasonMessageRequested>(
        [this](const SelectReasonMessageRequested &e, Emitter &emit) -> QCoro::Task<> {
            if (!m_order)
                co_return;
            emit(snapshot<TableOrderLoading>());
            m_selectedReason = e.reason;
            emit(snapshot<OrderUpdateSuccess>());
        });
    on<ClearReasonMessageRequested>(
        [this](const ClearReasonMessageRequested &, Emitter &emit) -> QCoro::Task<> {
            if (!m_order)
                co_return;
            emit(snapshot<TableOrderLoading>());
            m_selectedReason.reset();
            emit(snapshot<OrderUpdateSuccess>());
        });
    on<PrepareMinusOrderItemRequested>(
        [this](const PrepareMinusOrderItemRequested &e, Emitter &emit) -> QCoro::Task<> {
            prepareReduction(e.index, false, emit);
            co_return;
        });
    on<PrintCheckRequested>(
        [this](const PrintCheckRequested &e, Emitter &emit) { return printCheck(e, emit); });
    on<FetchTableInformationRequested>([this](const FetchTableInformationRequested &e,
                                              Emitter &emit) { return fetchInformation(e, emit); });
    on<ChangeQuantityOrderItemRequest>(
        [this](const ChangeQuantityOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            changeQuantity(e.quantity, emit);
            co_return;
        });
    // Choosing a region is a two-step affair: this only notes the pending code, and m_regionCode,
    // which goes out with requests, stays as it was until the choice is applied.
    on<SelectRegionRequested>(
        [this](const SelectRegionRequested &e, Emitter &emit) -> QCoro::Task<> {
            emit(snapshot<TableOrderLoading>());
            m_pendingRegionCode = e.regionCode;
            emit(snapshot<SelectedRegionSuccess>());
            co_return;
        });
    on<ApplyRegionRequested>([this](const ApplyRegionRequested &, Emitter &emit) -> QCoro::Task<> {
        emit(snapshot<TableOrderLoading>());
        m_regionCode = m_pendingRegionCode;
        emit(snapshot<ApplyRegionSuccess>());
        co_return;
    });
    // Sets pending and applied region at once and emits nothing, so a later apply without a new
    // choice keeps this same code.
    on<SetRegionRequested>([this](const SetRegionRequested &e, Emitter &) -> QCoro::Task<> {
        m_pendingRegionCode = e.regionCode;
        m_regionCode = e.regionCode;
        co_return;
    });
    on<SetPriceToOrderItemRequest>(
        [this](const SetPriceToOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            setPrice(e.index, e.price, emit);
            co_return;
        });
    on<ResendRequest>([this](const ResendRequest &, Emitter &emit) -> QCoro::Task<> {
        markForResend(emit);
        co_return;
    });
    on<ResendOrderItemRequest>(
        [this](const ResendOrderItemRequest &, Emitter &emit) { return resendSelected(emit); });
    on<PauseScanBarcodeRequest>(
        [this](const PauseScanBarcodeRequest &, Emitter &emit) -> QCoro::Task<> {
            m_scanPaused = true;
            emit(snapshot<ChangPauseScanStatusSuccess>());
            co_return;
        });
    on<CancelPauseScanBarcodeRequest>(
        [this](const CancelPauseScanBarcodeRequest &, Emitter &emit) -> QCoro::Task<> {
            m_scanPaused = false;
            emit(snapshot<ChangPauseScanStatusSuccess>());
            co_return;
        });
    // Comments are stored in the line without emitting a state; an index outside the order is
    // ignored.
    on<ChangeCommentsOrderItemRequest>(
        [this](const ChangeCommentsOrderItemRequest &e, Emitter &) -> QCoro::Task<> {
            if (validIndex(e.index))
                m_order->items[e.index].comments = e.comments;
            co_return;
        });
    // Changes the table named in the held order only. m_currentTable is left alone and no state is
    // emitted.
    on<UpdateTableToOrderRequest>(
        [this](const UpdateTableToOrderRequest &e, Emitter &) -> QCoro::Task<> {
            if (!m_order)
                co_return;
            m_order->tableName = e.tableName;
            m_order->tableId = e.id;
            co_return;
        });
}

// Falls back to 0 decimals when the point of sale has no currency or the currency has no origin
// record.
int TableOrderBloc::decimalDigits() const
{
    return m_pos.currency && m_pos.currency->origin ? m_pos.currency->origin->decimalDigit : 0;
}

namespace {

// On this terminal an option item's count follows its line's quantity in `quantity`; the amounts
// and the kitchen read the chosen count, so an unsent line carries the same figure in both.
void alignOptionCounts(QList<ProductOption> &groups)
{
    // Options can hold option groups of their own, so the walk recurses: a nested item with
    // quantity 3 gets a chosen count of 3 at whatever depth it sits.
    for (ProductOption &group : groups) {
        for (ProductOptionItem &item : group.items) {
            item.actualQuanlity = item.quantity;
            alignOptionCounts(item.toppings);
        }
    }
}

// Gives the key under which stock is counted. A line without a product record is known by its menu
// code, which addProduct() sets to the same product code, so both kinds of line add up together.
QString lineProductCode(const OrderItem &line)
{
    return line.product ? line.product->code : line.menuCode;
}

} // namespace

// The new lookup may answer differently from the old one, so the stock shown on the held lines is
// refreshed at once.
void TableOrderBloc::setStockLookup(StockLookup lookup)
{
    m_stockLookup = std::move(lookup);
    shareStock();
}

// The lookup's answer wins when it has one. Otherwise the count noted when the product was first
// added to this order is used.
std::optional<qint64> TableOrderBloc::catalogStock(const QString &code) const
{
    if (m_stockLookup) {
        if (std::optional<qint64> count = m_stockLookup(code))
            return count;
    }
    return m_addedStock.value(code);
}

// Adds up the lines not yet sent, across all lines with this code. With unsent lines of 2 and 3
// and a sent line of 4, the result is 5.
qint64 TableOrderBloc::unsentUnits(const QString &code) const
{
    qint64 units = 0;
    if (m_order) {
        for (const OrderItem &line : m_order->items) {
            if (line.isNew && lineProductCode(line) == code)
                units += line.quantity;
        }
    }
    return units;
}

// No value means the stock is not counted, which callers must keep apart from 0, meaning none
// left. A count of 5 with 3 unsent units leaves 2; a count of 2 with 3 unsent gives 0, since the
// result is never negative.
std::optional<qint64> TableOrderBloc::stockLeft(const QString &code) const
{
    const std::optional<qint64> count = catalogStock(code);
    if (!count)
        return std::nullopt;
    return std::max<qint64>(0, *count - unsentUnits(code));
}

// Writes what is left into the product record of each line, so lines with the same code show the
// same figure. Lines without a product, or whose stock is not counted, keep what they have.
void TableOrderBloc::shareStock()
{
    if (!m_order)
        return;
    for (OrderItem &line : m_order->items) {
        if (!line.product)
            continue;
        const std::optional<qint64> left = stockLeft(lineProductCode(line));
        if (!left)
            continue;
        line.product->remainingQuantity = *left;
        line.product->isSoldOut = *left <= 0;
    }
}

// Runs a change to the order and takes it back if it asks for more units than there are. The
// change is tried first and judged by its outcome, so this check needs no knowledge of what the
// change does.
bool TableOrderBloc::withinStock(const std::function<bool()> &change)
{
    if (!m_order)
        return change();
    // The order and the selected index are saved together, because a change may remove lines and
    // move the selection; restoring only one would leave the index pointing at the wrong line.
    const std::optional<Order> before = m_order;
    const qsizetype selectedBefore = m_selectedIndex;
    // Keyed by product code, not by line: several lines of one product store the same total again,
    // which is harmless.
    QHash<QString, qint64> unitsBefore;
    for (const OrderItem &line : m_order->items)
        unitsBefore.insert(lineProductCode(line), unsentUnits(lineProductCode(line)));
    shareStock();
    const bool done = change();
    bool over = false;
    for (const OrderItem &line : std::as_const(m_order->items)) {
        const QString code = lineProductCode(line);
        const std::optional<qint64> count = catalogStock(code);
        const qint64 units = unsentUnits(code);
        // Only growth beyond the count is refused. With a count of 5, going from 4 units to 6 is
        // over. If the order already held 7, going down to 6 passes, so staff can still reduce an
        // order whose stock has fallen.
        if (count && units > unitsBefore.value(code, 0) && units > *count)
            over = true;
    }
    if (over) {
        m_order = before;
        m_selectedIndex = selectedBefore;
    }
    // The quantities are final only now, whether kept or restored, so the stock on the lines is
    // worked out again from them.
    shareStock();
    // False covers both a change that declined by itself and one that was rolled back.
    return done && !over;
}

// To be called after a change to the lines. Stock and option counts are brought up to date first,
// because the amounts are read from the lines afterwards.
void TableOrderBloc::recomputeTotal()
{
    shareStock();
    if (m_order) {
        for (OrderItem &line : m_order->items) {
            // Lines already sent keep their counts; only unsent ones are aligned.
            if (line.isNew)
                alignOptionCounts(line.toppings);
        }
    }
    double total = 0;
    if (m_order) {
        for (const OrderItem &line : m_order->items)
            total += line.totalPriceWithToppings();
    }
    // Two totals are kept: the plain sum of the lines with their toppings, and the payable total
    // from the money engine. The text shown is made from the payable one. Without an order both
    // are 0.
    m_totalPrice = total;
    m_payableTotal = m_order ? payableTotalOf(*m_order, decimalDigits()) : 0;
    m_totalText = Pipe::currencyFormat(m_payableTotal, decimalDigits());
}

// Also false when there is no order, so a caller that passes this check may use m_order and the
// index without further tests.
bool TableOrderBloc::validIndex(qsizetype index) const
{
    return m_order && index >= 0 && index < m_order->items.size();
}

// Emits a failure state that carries the current snapshot. The message may be empty, as when the
// client has already reported a failed request.
void TableOrderBloc::fail(Emitter &emit, const QString &message)
{
    TableOrderActionFailure failure = snapshot<TableOrderActionFailure>();
    failure.message = message;
    emit(std::move(failure));
}

// The event is taken by value because the coroutine outlives the handler's reference to it while
// it waits for the server.
QCoro::Task<> TableOrderBloc::openTable(OpenTableRequested event, Emitter &emit)
{
    emit(snapshot<TableOrderLoading>());
    // A refused opening is remembered in m_refusedOpening only for the latest attempt, so an older
    // one is dropped before the new request starts.
    m_refusedOpening.reset();
    const OpenTableRequested asked = event;
    m_customer = event.customer;
    std::shared_ptr<Customer> customer =
        event.customer ? std::make_shared<Customer>(*event.customer) : nullptr;
    Json reply;
    {
        // The order screen shows at once; until the server has opened the table, the busy
        // overlay says so and holds the taps.
        ScopedBusy busy(QStringLiteral("Opening table..."));
        try {
            reply =
                co_await m_tables.openTableRequest(event.tables, event.guest == 0 ? 1 : event.guest,
                                                   m_regionCode, customer, event.isDesktop);
        } catch (const DecodeError &e) {
            // Answered without the order it opened: nothing the screen can work on.
            qCWarning(lcApplication).noquote() << "table opening reply not read:" << e.what();
            reply = Json::object();
        }
    }
    if (emit.isDone())
        co_return;
    // An unread reply was replaced by an empty object above, so it takes this same path. The key
    // has to be present, but its value is not checked here.
    if (!reply.is_object() || reply.empty() || !json::find(reply, "order_sequence")) {
        OpenTableRequestFailure failure = snapshot<OpenTableRequestFailure>();
        failure.reported = m_tables.lastRequestFailed();
        failure.refused = m_tables.lastRequestRefused();
        // Keeps the full request when the sign-in was refused, so that it is still at hand after
        // staff have signed in again.
        if (failure.refused)
            m_refusedOpening = asked;
        emit(std::move(failure));
        co_return;
    }
    m_storeCode = tableOrderReplyText(reply, "store_code");
    m_primaryPosCode = tableOrderReplyText(reply, "primary_pos_code");
    m_posCode = tableOrderReplyText(reply, "pos_code");
    const Json *openDate = json::find(reply, "open_date");
    m_openDate =
        openDate && !openDate->is_null() ? std::optional(json::toQString(*openDate)) : std::nullopt;
    const Json *sequence = json::find(reply, "order_sequence");
    m_orderSequence = sequence ? orderSequenceNumber(*sequence) : std::nullopt;
    m_isPaid = tableOrderPaidFlag(reply);

    Order opened;
    opened.storeId = m_storeCode;
    opened.primaryPosId = m_primaryPosCode;
    opened.posId = m_posCode;
    opened.openDate = m_openDate.value_or(QString());
    // A sequence that could not be read as a number becomes a null code, which loadWith() treats
    // as missing.
    opened.orderCode = m_orderSequence ? Json(*m_orderSequence) : Json();
    opened.regionCode = m_regionCode;
    opened.isPaid = m_isPaid;
    opened.taxList.clear();

    // With several tables asked for, the first one stands for the order. With none, the server's
    // reply has to name the table, and a reply without a table code counts as a failed opening.
    if (!event.tables.isEmpty()) {
        m_currentTable = event.tables.first();
        m_currentTable->order = opened;
    } else {
        const QString code = tableOrderReplyText(reply, "table_code");
        if (code.isEmpty()) {
            emit(snapshot<OpenTableRequestFailure>());
            co_return;
        }
        Table table;
        table.id = json::str(code);
        table.name = tableOrderReplyText(reply, "table_name");
        table.order = opened;
        m_currentTable = std::move(table);
    }
    OpenTableRequestSuccess success = snapshot<OpenTableRequestSuccess>();
    success.order = std::move(opened);
    emit(std::move(success));
}

// The read shared by loadOrder() and fetchInformation(). It sets the current table and, if asked,
// the keys, then returns the order instead of storing it, so each caller decides what to take
// over. Service and decoding failures come back as an OrderRead without an order.
QCoro::Task<TableOrderBloc::OrderRead>
TableOrderBloc::loadWith(std::optional<Table> table, bool useGivenKeys,
                         std::optional<qint64> orderSequence, QString openDate, bool missingAsNone,
                         bool showsFailures)
{
    m_currentTable = std::move(table);
    if (useGivenKeys) {
        m_orderSequence = orderSequence;
        m_openDate = openDate;
    }
    // The reference is bound to a temporary copy whose life it extends, so it stays valid to the
    // end of the function, with or without a current table.
    const std::optional<Order> &tableOrder =
        m_currentTable ? m_currentTable->order : std::optional<Order>();
    // The sequence held by this bloc comes first, then the one in the table's order. If neither
    // exists, missingAsNone decides between an unset value and an empty text in the request. A
    // text that does not read as a number is passed on unchanged.
    QVariant sequence;
    if (m_orderSequence)
        sequence = *m_orderSequence;
    else if (tableOrder && !tableOrder->orderCode.is_null()) {
        // A table read from the floor carries the sequence as the server sent it: a number, or
        // a text holding one.
        if (const std::optional<qint64> n = orderSequenceNumber(tableOrder->orderCode))
            sequence = *n;
        else if (tableOrder->orderCode.is_string())
            sequence = json::toQString(tableOrder->orderCode);
        else if (!missingAsNone)
            sequence = QString();
    } else if (!missingAsNone)
        sequence = QString();
    QVariant date;
    if (m_openDate)
        date = *m_openDate;
    else if (tableOrder)
        date = tableOrder->openDate;
    else if (!missingAsNone)
        date = QString();
    const QVariantMap parameters{{QStringLiteral("store_code"), m_orders.getStoreNo()},
                                 {QStringLiteral("order_sequence"), sequence},
                                 {QStringLiteral("open_date"), date}};
    OrderRead read;
    try {
        // Awaited apart from building the result: temporaries inside a co_await expression are
        // not safe with this compiler.
        QCoro::Task<Order> loading = m_orders.loadOrderItems(parameters, showsFailures);
        Order order = co_await std::move(loading);
        read.order = std::move(order);
    } catch (const ApiException &e) {
        qCInfo(lcApplication).noquote() << "order not loaded:" << e.what();
        // The client has told staff about this failure, so the caller must not tell it again. A
        // decoding failure leaves the flag false, and loadOrder() then reports it. Status 401 is
        // marked apart because it calls for a new sign-in.
        read.told = true;
        read.refused = e.statusCode() == 401;
    } catch (const DecodeError &e) {
        // A field out of its range or of the wrong type: the order is not read whole, and
        // nothing of it is taken.
        qCWarning(lcApplication).noquote() << "order reply not read:" << e.what();
    }
    co_return read;
}

// Either sign is enough: the paid flag or the status text, matched exactly.
bool TableOrderBloc::orderPaid() const
{
    return m_order && (m_order->isPaid || m_order->status == QLatin1String("Paid"));
}

// Asks the settlement gate about the held order; without an order nothing is pending.
bool TableOrderBloc::isPaymentOutcomeUnknown() const
{
    return m_order && SettlementGate::isPending(*m_order);
}

// Replaces the held order with the server's and rebuilds the members derived from it. The customer
// is settled first, since the copies made further down must already contain it.
QCoro::Task<> TableOrderBloc::loadOrder(InitialOrderItemsRequested event, Emitter &emit)
{
    QCoro::Task<OrderRead> reading =
        loadWith(std::move(event.table), event.useGivenKeys, event.orderSequence, event.openDate,
                 false, !event.failureTold);
    OrderRead read = co_await std::move(reading);
    if (emit.isDone())
        co_return;
    if (!read.order) {
        // The order held stays as last read (none on a new screen); nothing of it goes out
        // until a read succeeds.
        m_orderReadFailed = true;
        // The REST client has told its failures; an order it brought that does not decode is
        // told here, once, as the client tells a reply it could not read.
        if (!read.told && !event.failureTold)
            ApiClient::errorStream().add(
                HttpError{QStringLiteral("clientError.orderNotRead"), {}, std::nullopt});
        OrderReadFailure failure = snapshot<OrderReadFailure>();
        failure.refused = read.refused;
        emit(std::move(failure));
        co_return;
    }
    // Cleared only once an order has been read, so a failed read stays in force until a later one
    // succeeds.
    m_orderReadFailed = false;
    m_order = std::move(read.order);

    emit(snapshot<EmitLoadingScreen>());
    std::optional<Customer> orderCustomer;
    if (m_order->customer)
        orderCustomer = *m_order->customer;
    if (m_customerBloc) {
        // The customer bloc may be destroyed while the lookup is awaited. The QPointer then turns
        // null, and m_customer stays empty instead of being read from a dead object.
        QPointer<CustomerBloc> customers = m_customerBloc;
        // Made apart from the co_await: temporaries inside a co_await expression are not safe
        // with this compiler.
        QCoro::Task<> lookup = customers->initCustomer(orderCustomer);
        co_await std::move(lookup);
        if (emit.isDone())
            co_return;
        m_customer.reset();
        if (customers)
            m_customer = customers->customer();
    } else {
        m_customer = orderCustomer;
    }
    // The order takes the customer as settled by the lookup, in a record of its own, so m_order
    // and m_customer agree.
    m_order->customer = m_customer ? std::make_shared<Customer>(*m_customer) : nullptr;
    emit(snapshot<EmitSuccessLoadingScreen>());

    // Comes after the customer is set, because the table keeps a copy of the order and would
    // otherwise hold the earlier customer.
    if (m_currentTable)
        m_currentTable->order = *m_order;
    // Pending and applied region start out equal, so an apply without a choice changes nothing.
    m_pendingRegionCode = m_order->regionCode;
    m_regionCode = m_order->regionCode;
    recomputeTotal();
    m_storeCode = m_order->storeId;
    m_openDate = m_order->openDate;
    m_orderSequence = orderSequenceNumber(m_order->orderCode);
    m_primaryPosCode = m_order->primaryPosId;
    m_guest = m_order->guest;
    // An order can be read by its keys alone. The table is then built from the order, since later
    // steps such as addProduct() need a current table that holds an order.
    if (!m_currentTable) {
        Table table;
        table.id = json::str(m_order->tableId);
        table.name = m_order->tableName;
        table.order = *m_order;
        m_currentTable = std::move(table);
    }
    emit(snapshot<TableDetailLoadedSuccess>());
}

// Refreshes the table's name, keys and guest count without replacing m_order or the totals, so
// unsent lines survive. A failed read emits no state here.
QCoro::Task<> TableOrderBloc::fetchInformation(FetchTableInformationRequested event, Emitter &emit)
{
    QCoro::Task<OrderRead> reading = loadWith(std::move(event.table), event.useGivenKeys,
                                              event.orderSequence, event.openDate, true);
    const OrderRead read = co_await std::move(reading);
    if (emit.isDone() || !read.order)
        co_return;
    const std::optional<Order> &loaded = read.order;
    if (m_currentTable) {
        m_currentTable->name = loaded->tableName;
        m_currentTable->id = json::str(loaded->tableId);
    }
    // A region already chosen is kept; the server's fills in only when there is none.
    if (m_regionCode.isEmpty()) {
        m_pendingRegionCode = loaded->regionCode;
        m_regionCode = loaded->regionCode;
    }
    m_storeCode = loaded->storeId;
    m_openDate = loaded->openDate;
    m_orderSequence = orderSequenceNumber(loaded->orderCode);
    m_primaryPosCode = loaded->primaryPosId;
    m_guest = loaded->guest;
    emit(snapshot<TableDetailLoadedSuccess>());
}

void TableOrderBloc::addProduct(const AddProductToOrder &event, Emitter &emit)
{
    if (!m_order || !event.product)
        return;
    emit(snapshot<TableOrderLoading>());
    // Lines can be added only to a current table that holds an order; otherwise the screen gets
    // the opening failure.
    if (!m_currentTable || !m_currentTable->order) {
        emit(snapshot<OpenTableRequestFailure>());
        return;
    }
    // The line gets a copy without the options left unchosen; the catalog's product keeps
    // them for the next choice. Its stock is counted here, once for the whole order.
    const Product &catalogProduct = *event.product;
    // The first count noted stands: adding the same product again does not overwrite it.
    // catalogStock() uses it when the lookup has no answer.
    if (!m_addedStock.contains(catalogProduct.code))
        m_addedStock.insert(catalogProduct.code, catalogProduct.remainingQuantity);
    // A copy of the record, not its JSON round trip: that would drop the staff's choices.
    std::optional<Product> copy = catalogProduct;
    for (ProductOption &group : copy->toppings) {
        // An item stays if it is selected or is of the show-and-choose kind. The group itself
        // stays even when all its items go.
        group.items.removeIf([](const ProductOptionItem &item) {
            return !item.isSelected && !item.isShowAndChoose();
        });
    }
    const qint64 n = event.quantity;
    // n units may be taken only while n remain; a product whose stock is not counted always may.
    const std::optional<qint64> left = stockLeft(catalogProduct.code);
    // With a count of 5 and 3 units unsent, 2 remain: adding 2 is accepted and adding 3 is refused
    // whole, not cut down to 2.
    const bool available = !left || *left >= n;

    qsizetype found = -1;
    for (qsizetype i = 0; i < m_order->items.size(); ++i) {
        // Only an unsent line with an equal product and equal options is topped up. The same
        // product with other options, or on a line already sent, gets a new line.
        const OrderItem &line = m_order->items[i];
        if (line.isNew && line.product && *line.product == *copy &&
            line.toppings == copy->toppings) {
            found = i;
            break;
        }
    }
    const QString soldOut =
        brevane::tr(QStringLiteral("clientNotification.quantityOfProductNotAvailableForYourOrder"));
    if (found >= 0) {
        if (available) {
            OrderItem &line = m_order->items[found];
            // The amounts grow by the unit price times n: a line of 2 at 30 holds 60, and one more
            // unit makes it 3 and 90.
            line.quantity += n;
            line.totalPrice += n * line.price;
            line.totalPriceExcludeVat += n * line.priceExcludeVat;
        } else {
            fail(emit, soldOut);
        }
        // A negative quantity can bring a line to 0, for instance 2 plus -2, and such lines are
        // dropped. The bounds check that follows covers the case where the dropped line was the
        // last one.
        m_order->items.removeIf([](const OrderItem &line) { return line.quantity == 0; });
        if (found < m_order->items.size())
            select(found, true, emit);
    } else if (available) {
        OrderItem line;
        line.menuCode = copy->code;
        line.quantity = n;
        line.isHalf = false;
        line.taxType = copy->taxType;
        line.taxCode = copy->taxCode;
        line.taxName = copy->taxName;
        line.taxValue = copy->taxValue;
        line.translate = copy->translate;
        line.serviceFlag = copy->serviceFlag;
        line.toppings = copy->toppings;
        line.isNew = true;
        line.price = copy->price;
        line.priceExcludeVat = copy->price;
        line.menuName = copy->name;
        // The copy is moved into the line here, so whatever is read from it must stand above this
        // point; further down the line's own fields are used.
        line.product = std::make_shared<Product>(std::move(*copy));
        line.toppingType = QString();
        line.storeId = m_storeCode;
        line.primaryPosId = m_primaryPosCode;
        line.posId = m_posCode;
        line.date = m_openDate.value_or(QString());
        line.selected = false;
        line.totalPrice = line.price * n;
        line.totalPriceExcludeVat = line.price * n;
        line.isNegative = false;
        // Local time as four digits: five past two in the afternoon gives "1405".
        line.orderTime = Clock::instance().now().toLocalTime().toString(QStringLiteral("HHmm"));
        m_order->items.append(std::move(line));
        select(m_order->items.size() - 1, true, emit);
    } else {
        fail(emit, soldOut);
    }
    recomputeTotal();
    // Needs the total just recomputed, so it has to follow recomputeTotal(). A refused addition
    // passes through here too, and its failure state is followed by the usual update.
    m_order->billTotalPrice = m_totalPrice;
    emit(snapshot<ScrollToBottomState>());
    emit(snapshot<OrderUpdateSuccess>());
}

void TableOrderBloc::select(qsizetype index, bool fromAddEvent, Emitter &emit)
{
    if (!m_order)
        return;
    emit(snapshot<TableOrderLoading>());
    bool wasSelected = false;
    for (qsizetype i = 0; i < m_order->items.size(); ++i) {
        OrderItem &line = m_order->items[i];
        // Noted before the flag is cleared, since the toggle below depends on what was selected
        // until now.
        if (line.selected && i == index)
            wasSelected = true;
        line.selected = false;
    }
    if (wasSelected && !fromAddEvent) {
        m_selectedIndex = -1;
    } else if (validIndex(index)) {
        m_order->items[index].selected = true;
        m_selectedIndex = index;
    }
    emit(snapshot<ClearValueKeyboardBloc>());
    emit(snapshot<OrderUpdateSuccess>());
}

QCoro::Task<> TableOrderBloc::updateGuests(UpdateGuestInformationRequest event, Emitter &emit)
{
    emit(snapshot<TableOrderLoading>());
    QString openDate;
    Json sequence;
    // The keys come from the current table's order when there is one. A table without an order
    // sends an empty date and an empty text as the sequence; the held order is used only when
    // there is no current table.
    if (m_currentTable) {
        if (m_currentTable->order) {
            openDate = m_currentTable->order->openDate;
            sequence = m_currentTable->order->orderCode;
        } else {
            sequence = Json("");
        }
    } else if (m_order) {
        openDate = m_order->openDate;
        sequence = m_order->orderCode;
    }
    std::shared_ptr<Customer> customer =
        event.customer ? std::make_shared<Customer>(*event.customer) : nullptr;
    // A region given with the event goes out in place of the applied one.
    const QString region = event.regionCode.value_or(m_regionCode);
    std::optional<QString> tableId;
    if (m_currentTable)
        tableId = m_currentTable->idText();
    const bool saved = co_await m_tables.updateGuestInformation(openDate, sequence, customer,
                                                                event.guest, region, tableId);
    if (emit.isDone())
        co_return;
    if (!saved) {
        // The order keeps what the server still holds.
        fail(emit,
             m_tables.lastRequestFailed()
                 ? QString()
                 : brevane::tr(QStringLiteral("clientNotification.guestInformationNotSaved")));
        emit(snapshot<OrderUpdateSuccess>());
        co_return;
    }
    // Nothing held locally changes until the server has saved, so a refused change needs no
    // undoing.
    m_guest = event.guest;
    // The customer sent is the order's customer from now on: the guest dialog, the second
    // display and the order check read it from here.
    m_customer = customer ? std::optional<Customer>(*customer) : std::nullopt;
    if (m_order) {
        m_order->guest = event.guest;
        m_order->regionCode = m_regionCode;
        // The pointer is moved away here, so the copy for m_customer has to be taken before.
        m_order->customer = std::move(customer);
        emit(snapshot<OrderUpdateSuccess>());
    }
}

// Asks the server to put the order on other tables. The local table and order are not changed
// here; the caller learns the result through onDone.
QCoro::Task<> TableOrderBloc::moveTables(SetTableOrderRequested event, Emitter &emit)
{
    if (!m_order)
        co_return;
    emit(snapshot<TableOrderLoading>());
    // As in loadWith(), this reference holds a copy of the table's order, and the keys fall back
    // to the held order when the table has none.
    const std::optional<Order> &tableOrder =
        m_currentTable ? m_currentTable->order : std::optional<Order>();
    const QString openDate = tableOrder ? tableOrder->openDate : m_order->openDate;
    const Json sequence = tableOrder ? tableOrder->orderCode : m_order->orderCode;
    const bool moved =
        co_await m_tables.updateOrderTableInformation(openDate, sequence, event.tableCodes);
    if (emit.isDone())
        co_return;
    if (!moved) {
        fail(emit, m_tables.lastRequestFailed()
                       ? QString()
                       : brevane::tr(QStringLiteral("clientNotification.changeTableRefused")));
    }
    // Sent after a refusal as well, so the screen leaves the loading state with the order it had.
    emit(snapshot<OrderUpdateSuccess>());
    // The callback is optional and runs last, after the states, with true for moved and false for
    // refused.
    if (event.onDone)
        event.onDone(moved);
}

} // namespace brevane
