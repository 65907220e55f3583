#include "app/application/splitbill/splitbill_bloc.h"

#include "app/application/application_log.h"
#include "app/application/payment/paid_before.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/network/api_exception.h"
#include "app/repositories/customer_repository.h"
#include "app/repositories/order_repository.h"

#include <QMap>
#include <QVariantMap>

namespace brevane {

namespace {

// Whether two lines are parts of one line of the order: equal (quantities aside) and filed under
// the same order, turn and line number. Two lines of the same product sent apart stay apart, each
// under its own number.
bool sameOrderLine(const OrderItem &a, const OrderItem &b)
{
    return a == b && a.orderCode == b.orderCode && a.orderTurn == b.orderTurn &&
           a.orderLine == b.orderLine;
}

// The first line of `lines` that is part of the same order line as `line`, or none.
OrderItem *splitEqualLine(QList<OrderItem> &lines, const OrderItem &line)
{
    for (OrderItem &candidate : lines) {
        if (sameOrderLine(candidate, line))
            return &candidate;
    }
    return nullptr;
}

// The quantity of each order line over `bills`, by order, turn and line number and product.
QMap<QString, qint64> splitLineTally(const QList<const Order *> &bills)
{
    QMap<QString, qint64> tally;
    for (const Order *bill : bills) {
        for (const OrderItem &line : bill->items) {
            const QString key = QString::number(line.orderCode) + QLatin1Char('/') +
                                QString::number(line.orderTurn) + QLatin1Char('/') +
                                QString::number(line.orderLine) + QLatin1Char('/') + line.menuCode;
            tally[key] += line.quantity;
        }
    }
    tally.removeIf([](auto it) { return it.value() == 0; });
    return tally;
}

} // namespace

SplitbillBloc::SplitbillBloc(int decimalPlaces, Table table, QObject *parent)
    : Bloc(SplitbillState{.loading = StateLoading::idle,
                          .subOrders = {},
                          .mainOrder = Order(),
                          .indexSelected = -1,
                          .decimalPlaces = decimalPlaces,
                          .table = table},
           parent),
      m_decimalPlaces(decimalPlaces), m_table(std::move(table))
{
    on<InitOrderRequest>(
        [this](const InitOrderRequest &e, Emitter &emit) { return init(e, emit); });
    on<CreateNewSubBillRequest>(
        [this](const CreateNewSubBillRequest &, Emitter &emit) -> QCoro::Task<> {
            create(emit);
            co_return;
        });
    on<SelectSubBillRequest>([this](const SelectSubBillRequest &e, Emitter &emit) -> QCoro::Task<> {
        select(e.index, emit);
        co_return;
    });
    on<DeleteSubBillRequest>([this](const DeleteSubBillRequest &e, Emitter &emit) -> QCoro::Task<> {
        remove(e.index, emit);
        co_return;
    });
    on<AddQuantityOrderItemRequest>(
        [this](const AddQuantityOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            moveToSub(e.index, e.quantity, emit);
            co_return;
        });
    on<AddAllQuantityOrderItemRequest>(
        [this](const AddAllQuantityOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            moveToSub(e.index, std::nullopt, emit);
            co_return;
        });
    on<ReturnQuantityOrderItemRequest>(
        [this](const ReturnQuantityOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            moveToMain(e.index, e.quantity, emit);
            co_return;
        });
    on<ReturnAllQuantityOrderItemRequest>(
        [this](const ReturnAllQuantityOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            moveToMain(e.index, std::nullopt, emit);
            co_return;
        });
    on<UpdateGuestInformationMainOrderRequest>(
        [this](const UpdateGuestInformationMainOrderRequest &e, Emitter &emit) -> QCoro::Task<> {
            updateGuests(e.customer, e.numberOfGuest, e.regionCode, true, emit);
            co_return;
        });
    on<UpdateGuestInformationSubOrderRequest>(
        [this](const UpdateGuestInformationSubOrderRequest &e, Emitter &emit) -> QCoro::Task<> {
            updateGuests(e.customer, e.numberOfGuest, e.regionCode, false, emit);
            co_return;
        });
}

SplitbillState SplitbillBloc::current(StateLoading loading) const
{
    return SplitbillState{.loading = loading,
                          .subOrders = m_subs,
                          .mainOrder = m_main,
                          .indexSelected = m_selected,
                          .decimalPlaces = m_decimalPlaces,
                          .table = m_table,
                          .readFailed = m_readFailed};
}

bool SplitbillBloc::hasSelection() const
{
    return m_selected >= 0 && m_selected < m_subs.size();
}

QCoro::Task<> SplitbillBloc::init(InitOrderRequest event, Emitter &emit)
{
    emit(current(StateLoading::idle));
    // What an earlier read told is not this one's.
    m_paidBefore = PaidBefore{};
    Order loaded;
    bool read = false;
    // The alert of an answer the REST client did not report.
    QString unreadKey;
    try {
        ScopedBusy busy(QStringLiteral("Fetching Order..."));
        OrderRepository repository;
        const QVariantMap key{{QStringLiteral("store_code"), repository.getStoreNo()},
                              {QStringLiteral("open_date"), event.openDate},
                              {QStringLiteral("order_sequence"), event.orderSequence}};
        loaded = co_await repository.loadOrderWithMergeItem(key);
        read = true;
    } catch (const ApiException &e) {
        // The REST client has shown the failure.
        qCWarning(lcApplication).noquote()
            << "Split bill: the order could not be loaded:" << e.what();
    } catch (const DecodeError &e) {
        // An order that came but does not decode was not reported by the REST client: said once
        // here, as the floor and the order screen say it, and nothing of it is taken.
        qCWarning(lcApplication).noquote()
            << "Split bill: the order could not be read:" << e.what();
        unreadKey = QStringLiteral("clientError.orderNotRead");
    } catch (const std::exception &e) {
        // An answer that cannot be read was not reported by the REST client: say it once here.
        qCWarning(lcApplication).noquote()
            << "Split bill: the order could not be read:" << e.what();
        unreadKey = QStringLiteral("apiError.common");
    }
    if (!read) {
        // The bills stay as they were split (a retry that reads the same lines keeps them), but
        // none of them is the order as it is: they are not shown or paid until a read succeeds.
        if (emit.isDone())
            co_return;
        m_readFailed = true;
        emit(current(StateLoading::loadedAndCloseLoading));
        if (!unreadKey.isEmpty())
            co_await UserNotifier::instance().showAlert(brevane::tr(unreadKey));
        co_return;
    }
    if (emit.isDone())
        co_return;
    // Receipts of the order that stand (the other bills of a split, one recalled) paid their
    // part: only the rest is split, with its guests. Where they cannot be told nothing is split.
    m_paidBefore = co_await PaidBefore::applyTo(loaded, m_decimalPlaces);
    if (emit.isDone())
        co_return;
    const PaidBefore &paid = m_paidBefore;
    if (paid.unknown) {
        m_main = Order();
        m_subs.clear();
        m_selected = -1;
        m_orderLoaded = false;
        m_readFailed = true;
        emit(current(StateLoading::loadedAndCloseLoading));
        co_await UserNotifier::instance().showAlert(paid.alert());
        co_return;
    }
    loaded.guest = paid.guestsOfTheRest(loaded);
    // A split starts from the order without payments, discounts or vouchers.
    loaded.cleanPromotion();
    if (loaded.customer && loaded.customer->id && !loaded.customer->id->isEmpty()) {
        std::optional<Customer> profile;
        try {
            ScopedBusy busy(QStringLiteral("Fetching Customer Info..."));
            CustomerRepository repository;
            profile = co_await repository.getCustomerProfile(*loaded.customer->id, false);
        } catch (const std::exception &e) {
            qCWarning(lcApplication).noquote()
                << "Split bill: the customer could not be read:" << e.what();
        }
        if (emit.isDone())
            co_return;
        loaded.customer = profile ? std::make_shared<Customer>(*profile) : nullptr;
    } else {
        loaded.customer = nullptr;
    }
    loaded.estimatePro(m_decimalPlaces);
    if (m_orderLoaded) {
        // Read again (back from a payment): the bills stay as split while they still hold
        // exactly the order's lines; otherwise the order is split again from the start.
        QList<const Order *> bills{&m_main};
        for (const Order &sub : std::as_const(m_subs))
            bills.append(&sub);
        if (splitLineTally(bills) == splitLineTally({&loaded})) {
            m_readFailed = false;
            emit(current(StateLoading::loadedAndCloseLoading));
            co_return;
        }
        m_subs.clear();
        m_selected = -1;
    }
    m_main = std::move(loaded);
    m_orderLoaded = true;
    m_readFailed = false;
    emit(current(StateLoading::loadedAndCloseLoading));
}

void SplitbillBloc::create(Emitter &emit)
{
    emit(current(StateLoading::idle));
    Order sub = m_main.copyWith(1, QList<OrderItem>{});
    sub.estimatePro(m_decimalPlaces);
    m_main = m_main.copyWith(m_main.guest - 1);
    m_subs.prepend(std::move(sub));
    m_selected = 0;
    emit(current(StateLoading::loaded));
}

void SplitbillBloc::select(int index, Emitter &emit)
{
    emit(current(StateLoading::idle));
    m_selected = index >= 0 && index < m_subs.size() ? index : -1;
    emit(current(StateLoading::loaded));
}

void SplitbillBloc::remove(int index, Emitter &emit)
{
    emit(current(StateLoading::idle));
    if (index < 0 || index >= m_subs.size()) {
        emit(current(StateLoading::loaded));
        return;
    }
    const Order deleted = m_subs[index];
    m_main = m_main.copyWith(m_main.guest + deleted.guest);
    for (const OrderItem &line : deleted.items) {
        if (OrderItem *equal = splitEqualLine(m_main.items, line)) {
            equal->quantity += line.quantity;
            equal->recaculate();
        } else {
            OrderItem copy = line.copyWith();
            copy.recaculate();
            m_main.items.append(std::move(copy));
        }
    }
    m_subs.removeAt(index);
    m_main.estimatePro(m_decimalPlaces);
    if (m_subs.isEmpty())
        m_selected = -1;
    else if (index < m_selected)
        --m_selected;
    // The selected one was the last: the new last one is selected, never a place past the end.
    if (m_selected >= m_subs.size())
        m_selected = static_cast<int>(m_subs.size()) - 1;
    emit(current(StateLoading::loaded));
}

bool SplitbillBloc::move(Order &from, Order &to, int index, std::optional<qint64> quantity)
{
    if (index < 0 || index >= from.items.size())
        return false;
    OrderItem &line = from.items[index];
    const qint64 moved = quantity.value_or(line.quantity);
    // No line may be left below zero, and nothing is moved for nothing.
    if (moved <= 0 || moved > line.quantity)
        return false;
    if (OrderItem *equal = splitEqualLine(to.items, line)) {
        equal->quantity += moved;
        equal->recaculate();
    } else {
        OrderItem copy = line.copyWith(moved);
        copy.recaculate();
        to.items.append(std::move(copy));
    }
    line.quantity -= moved;
    line.recaculate();
    if (line.quantity == 0)
        from.items.removeAt(index);
    return true;
}

void SplitbillBloc::moveToSub(int index, std::optional<qint64> quantity, Emitter &emit)
{
    emit(current(StateLoading::idle));
    if (hasSelection() && move(m_main, m_subs[m_selected], index, quantity)) {
        m_main.estimatePro(m_decimalPlaces);
        m_subs[m_selected].estimatePro(m_decimalPlaces);
    }
    emit(current(StateLoading::loaded));
}

void SplitbillBloc::moveToMain(int index, std::optional<qint64> quantity, Emitter &emit)
{
    emit(current(StateLoading::idle));
    if (hasSelection() && move(m_subs[m_selected], m_main, index, quantity)) {
        m_main.estimatePro(m_decimalPlaces);
        m_subs[m_selected].estimatePro(m_decimalPlaces);
    }
    emit(current(StateLoading::loaded));
}

void SplitbillBloc::updateGuests(const std::optional<Customer> &customer, qint64 guests,
                                 const QString &regionCode, bool mainOrder, Emitter &emit)
{
    emit(current(StateLoading::idle));
    Order *order = mainOrder ? &m_main : (hasSelection() ? &m_subs[m_selected] : nullptr);
    if (order) {
        order->customer = customer ? std::make_shared<Customer>(*customer) : nullptr;
        order->guest = guests;
        order->regionCode = regionCode;
    }
    emit(current(StateLoading::loaded));
}

} // namespace brevane
