#pragma once

#include "app/application/order_list/order_list_event.h"
#include "app/application/order_list/order_list_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/order_list/order_list_information.h"
#include "app/domain/pos.h"
#include "app/repositories/order_repository.h"

namespace brevane {

// The day's orders of the store as order headers: fetched, freed of finished orders on request
// and shown under status conditions; one order loaded in full for the detail or the check bill;
// orders joined and joins released; an order deleted for a reason, with its deletion slip. A
// failed fetch shows the list as it was, so nothing waits on a load that will not come.
class OrderListBloc : public Bloc<OrderListEvent, OrderListState>
{
public:
    explicit OrderListBloc(Pos pos, QObject *parent = nullptr);

    // The last list reply, with the day's totals; none before the first fetch.
    const std::optional<OrderListInformation> &orderListInformation() const
    {
        return m_information;
    }
    const QList<OrderHeader> &orderHeaders() const { return m_orderHeaders; }
    const std::optional<Order> &order() const { return m_order; }
    const std::optional<ReasonMessage> &reasonMessage() const { return m_reason; }
    const std::optional<OrderHeader> &orderHeaderToDelete() const { return m_toDelete; }
    bool isOrderByAscending() const { return m_ascending; }
    // Whether the last fetch of the day's orders failed: the list shown is then the one held
    // before it (none after a first fetch that failed) until a later fetch succeeds.
    bool lastFetchFailed() const { return m_lastFetchFailed; }

    // Ticks or unticks an order of the list for a join (the grid's tick box).
    void setHeaderSelected(const OrderHeader &header, bool selected);

    static constexpr const char *kLoadingOrder = "Loading Order...";
    static constexpr const char *kProcessing = "Processing...";
    static constexpr const char *kDeletingOrder = "Deleting Order...";

private:
    // Fetches (when asked or nothing is at hand) and shows the list under `statuses`.
    QCoro::Task<> filter(QStringList statuses, bool hideDone, bool reload, Emitter &emit);
    QCoro::Task<> loadDetail(LoadDetailOrderRequest event, Emitter &emit);
    QCoro::Task<> navigateToCheckBill(NavigateToCheckBillRequest event, Emitter &emit);
    QCoro::Task<> join(OrderCallRequest event, Emitter &emit);
    QCoro::Task<> remove(DeleteOrderRequest event, Emitter &emit);
    QCoro::Task<> release(SplitRequest event, Emitter &emit);
    // Sends a join or its release for `headers` and reloads the list; false when it failed (told
    // by the REST client) or the handler is gone.
    QCoro::Task<bool> joinOrSplit(QList<OrderHeader> headers, QString openDate, QString action,
                                  Emitter &emit);
    // The order of a header in full, run through the money engine; none when it cannot be had.
    QCoro::Task<std::optional<Order>> loadOrder(OrderHeader header);
    void printDeletion(const User &user, const Order &order);
    QList<OrderHeader> shown() const;
    template <class S> S with(std::optional<Order> order) const
    {
        S s;
        s.orderHeaders = m_orderHeaders;
        s.order = std::move(order);
        return s;
    }
    int decimalDigits() const;

    OrderRepository m_repository;
    Pos m_pos;
    std::optional<Order> m_order;
    std::optional<OrderListInformation> m_information;
    QList<OrderHeader> m_orderHeaders;
    QStringList m_statuses;
    std::optional<OrderHeader> m_toDelete;
    std::optional<ReasonMessage> m_reason;
    bool m_ascending = false;
    bool m_lastFetchFailed = false;
};

} // namespace brevane
