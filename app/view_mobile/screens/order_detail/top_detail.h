#pragma once

#include "app/domain/order/order.h"
#include "app/domain/order/order_key.h"
#include "app/domain/order/product_recommend.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace brevane {
class OrderDetailBloc;
class OrderUpdateBloc;
class TopDetailBloc;
} // namespace brevane

namespace brevane::mobile {

class OrderHeaderRow;

// The order header of a stored order: it shows the order `TopDetailBloc` loaded (an empty area
// of the header's height until then and while it reloads) and sends every change to the server
// itself: tables and customer through `OrderUpdateBloc`, guests through the guest screen,
// recommended products to `OrderDetailBloc`. It reloads after every update the server took and
// after the guest screen closes, and shows a refusal's text in a message dialog. The screen
// showing it owns the three holders and loads the header first.
class TopDetail : public QWidget
{
    Q_OBJECT
public:
    TopDetail(std::optional<OrderKey> orderKey, TopDetailBloc *topDetailBloc,
              OrderUpdateBloc *orderUpdateBloc, OrderDetailBloc *orderDetailBloc,
              QWidget *parent = nullptr);

    // The row shown now; null while no order is loaded.
    OrderHeaderRow *row() const { return m_row; }
    const std::optional<OrderKey> &orderKey() const { return m_key; }

    // The customer linked to `order`, which the customer button shows and opens: none once it
    // was unlinked, also on an order opened from a reservation.
    static std::optional<Customer> customerOf(const Order &order);
    // Where no customer can be linked (the customer feature off), the header still names the
    // guest: the order's customer, else the reservation-service customer of the reservation it
    // was opened from.
    static std::optional<Customer> guestShownOf(const Order &order);
    // The table caption of a loaded order: the translation of "noData.noTableData" for a shared
    // table or none.
    static QString tableCaption(const Order &order);

private:
    void onTopDetail();
    void onOrderUpdate();
    // The lines' holder read the order standing on another table (moved at another terminal):
    // the header reads it again.
    void onOrderDetail();
    void reload();
    void handleUpdateTable();
    void handleUpdateGuest();
    void handleRecommend();
    void handleChangeCustomer();
    void sendCustomer(const std::optional<Customer> &customer);
    void addRecommended(const QList<OrderItem> &lines);

    std::optional<OrderKey> m_key;
    // A read asked for because the lines' holder holds another table; until it is shown.
    bool m_readingMovedTable = false;
    QPointer<TopDetailBloc> m_topDetail;
    QPointer<OrderUpdateBloc> m_orderUpdate;
    QPointer<OrderDetailBloc> m_orderDetail;
    std::optional<Order> m_order;
    OrderHeaderRow *m_row = nullptr;
};

} // namespace brevane::mobile
