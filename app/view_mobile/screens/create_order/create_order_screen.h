#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order_key.h"
#include "app/domain/order/product_recommend.h"
#include "app/domain/reservation/reservation.h"
#include "app/domain/table/table.h"
#include "app/widgets/navigation/navigator.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brevane {
class OrderStartBloc;
class TablecheckBloc;
} // namespace brevane

namespace brevane::mobile {

class AppBar;
class AutocompleteReservation;
class FeatureWrapper;
class MenuRow;
class Top;

// The new-order screen's own parts.
namespace create_order {

// The recommended products of the order being started, in a dashed frame: one read-only line row
// each with its prices, or "noData.noRecommendProduct" in the middle when there are none.
class RecommendItems : public QWidget
{
    Q_OBJECT
public:
    explicit RecommendItems(QWidget *parent = nullptr);

    void setProducts(const QList<OrderItem> &lines);
    const QList<MenuRow *> &rows() const { return m_rows; }
    // The text in the middle ("" while rows show).
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_message;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_rowsLayout;
    QList<MenuRow *> m_rows;
};

} // namespace create_order

// Starts a new order before any table is open: an optional reservation (searched here, or the
// one given), the guests and their region, the tables, the customer and recommended products,
// then "action.open", which opens the tables as one order with the products as its first lines
// and replaces this screen by that order's detail. The choices live in an order-start holder of
// its own; the reservation search has a reservation holder of its own.
class CreateOrderScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CreateOrderScreen(std::optional<Reservation> reservation = std::nullopt,
                               QWidget *parent = nullptr);
    ~CreateOrderScreen() override;

    // The screen's page opener: pushes the screen for `reservation`; `onClosed` runs when it
    // closes or is replaced, and again when the order detail that replaced it closes.
    static QWidget *open(Navigator &navigator, const std::optional<Reservation> &reservation,
                         Navigator::ResultCallback onClosed);

    // Runs when the order detail that replaces this screen closes.
    void setOnOrderClosed(Navigator::ResultCallback onClosed)
    {
        m_onOrderClosed = std::move(onClosed);
    }

    OrderStartBloc &orderStartBloc() const { return *m_orderStart; }
    TablecheckBloc &tablecheckBloc() const { return *m_tablecheck; }
    AppBar *appBar() const { return m_bar; }
    Top *top() const { return m_top; }
    // The reservation summary's two lines (hidden unless a reservation is known).
    QWidget *reservationSummary() const { return m_summary; }
    QString reservationSummaryText() const;
    FeatureWrapper *searchWrapper() const { return m_searchWrapper; }
    AutocompleteReservation *reservationSearch() const { return m_search; }
    create_order::RecommendItems *recommendItems() const { return m_recommends; }
    QPushButton *openButton() const { return m_open; }
    QProgressBar *openBusy() const { return m_openBusy; }

    // The values the header shows.
    const QString &tableName() const { return m_tableName; }
    qint64 guest() const { return m_guest; }
    const QString &regionCode() const { return m_regionCode; }
    const std::optional<Customer> &customer() const { return m_customer; }

    // The screen's reactions to a reservation picked in the search and to the header's changes.
    void handleSelectReservation(const Reservation &reservation);
    void handleChangeGuest();
    void handleChangeTable(const QList<Table> &tables);
    void handleChangeCustomer(const std::optional<Customer> &customer);
    void handleAddProductRecommends(const QList<OrderItem> &lines);
    void handleOpenOrder();

private:
    void onState();
    void rebuildTop();
    void showError(const QString &message);
    void showWarning(const QString &message);
    void openOrder(const OrderKey &key);
    void requestCreateUser(const Customer &crmCustomer, const Customer &tcCustomer);

    std::optional<Reservation> m_reservation;
    BlocPtr<TablecheckBloc> m_tablecheck;
    BlocPtr<OrderStartBloc> m_orderStart;
    Navigator::ResultCallback m_onOrderClosed;
    QString m_tableName;
    qint64 m_guest = 0;
    QString m_regionCode;
    std::optional<Customer> m_customer;
    AppBar *m_bar;
    QVBoxLayout *m_column;
    Top *m_top = nullptr;
    QWidget *m_summary;
    QLabel *m_summaryFirst;
    QLabel *m_summarySecond;
    FeatureWrapper *m_searchWrapper;
    AutocompleteReservation *m_search;
    QLabel *m_recommendTitle;
    create_order::RecommendItems *m_recommends;
    QPushButton *m_open;
    QProgressBar *m_openBusy;
    // The warning on show; the order detail opens once it is closed.
    QPointer<QDialog> m_warning;
    bool m_opening = false;
};

} // namespace brevane::mobile
