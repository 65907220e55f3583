#pragma once

#include "app/application/order_list/order_list_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/order.h"
#include "app/domain/order_list/order_header.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace brevane {

class AuthorizeWrapper;
class CatalogBloc;
class DrawerGroupWidget;
class OrderDetailWidget;
class OrderHeaderPaymentWidget;
class OrderListBloc;
class OrderListGroupWidget;
class Ticker;

// The order list ("/order-list"): the day's orders in a grid, the lines and amounts of one
// chosen order beside it and the day's totals below. It refreshes itself every TIME_INTERVAL
// seconds while no row is ticked, and leads to a new order, to the order screen of an order, to
// the check bill, and joins, releases and deletes orders. It owns its order list holder and the
// catalog holder of the deletion reasons.
class OrderListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OrderListScreen(QWidget *parent = nullptr);
    ~OrderListScreen() override;

    OrderListBloc &orderList() const { return *m_orderList; }
    CatalogBloc &catalog() const { return *m_catalog; }
    OrderListGroupWidget *grid() const { return m_grid; }
    OrderDetailWidget *detail() const { return m_detail; }
    OrderHeaderPaymentWidget *payment() const { return m_payment; }
    int countdown() const { return m_countdown; }
    bool isCountdownRunning() const;
    int tickedCount() const { return m_tickedCount; }
    bool isJoinShown() const;
    bool isJoinEnabled() const;
    QString autoRefreshText() const;
    QStringList totals() const;

    void refreshNow();
    // Takes the header by value: clearing the detail first replaces the state it may come from.
    void openOrder(OrderHeader header);
    void openNewOrder();

private:
    void onState();
    void tick();
    void restartCountdown();
    void releaseJoin(const OrderHeader &header);
    void confirmJoin();
    void confirmDelete();
    void openReasonDialog();
    void openCheckBill(const NavigateToCheckBillRequestSuccess &done);
    void refreshHeader();
    QString openDate() const;

    BlocPtr<OrderListBloc> m_orderList;
    BlocPtr<CatalogBloc> m_catalog;
    std::unique_ptr<Ticker> m_ticker;
    int m_countdown = 0;
    int m_tickedCount = 0;
    std::optional<Order> m_shownOrder;
    OrderListGroupWidget *m_grid;
    OrderDetailWidget *m_detail;
    OrderHeaderPaymentWidget *m_payment;
    AuthorizeWrapper *m_join;
    QPushButton *m_joinButton;
    QLabel *m_autoRefresh;
    QList<QLabel *> m_totals;
    DrawerGroupWidget *m_drawer = nullptr;
};

} // namespace brevane
