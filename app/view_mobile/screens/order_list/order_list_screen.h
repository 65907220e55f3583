#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order_list/order_header.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace brevane {
class OrderListBloc;
class OrderListFilterBloc;
} // namespace brevane

namespace brevane::mobile {

class AppBar;

namespace order_list {

class OrderRow;

// The day's orders as the order-list holder shows them: a busy indicator until a fetch has
// succeeded, then one row per order, highest sequence first, or "noData.noOrder". `onRowClosed`
// runs when a page opened by a row closes.
class OrderListItem : public QWidget
{
    Q_OBJECT
public:
    OrderListItem(OrderListBloc *orders, std::function<void()> onRowClosed,
                  QWidget *parent = nullptr);
    ~OrderListItem() override;

    // The headers by order sequence as whole numbers, highest first; orders without a sequence
    // last, in the order given.
    static QList<OrderHeader> sorted(QList<OrderHeader> headers);

    bool isBusy() const;
    // The message in the centre ("" when none shows).
    QString message() const;
    const QList<OrderRow *> &rows() const { return m_rows; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    void onState();
    void clearRows();

    QPointer<OrderListBloc> m_orders;
    std::function<void()> m_onRowClosed;
    QProgressBar *m_busy;
    QLabel *m_message;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_rowsLayout;
    QList<OrderRow *> m_rows;
};

} // namespace order_list

// The day's orders of the store ("/order_list"), filtered by the statuses chosen in the filter
// dialog (kept across restarts), with "action.refresh" and "action.new" under them. A row opens
// its order; the list reloads when that page, or the new-order screen, closes.
class OrderListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OrderListScreen(QWidget *parent = nullptr);
    ~OrderListScreen() override;

    OrderListBloc &orderListBloc() const { return *m_orders; }
    OrderListFilterBloc &filterBloc() const { return *m_filter; }
    AppBar *appBar() const { return m_bar; }
    QToolButton *filterButton() const { return m_filterButton; }
    order_list::OrderListItem *list() const { return m_list; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *newButton() const { return m_new; }

    // The filter dialog over this screen.
    QDialog *openFilter();

private:
    void applyFilter();
    void handleRefresh();
    void handleNewOrder();

    // The filter holder first: its restored choice is applied by the first filter event.
    BlocPtr<OrderListFilterBloc> m_filter;
    BlocPtr<OrderListBloc> m_orders;
    AppBar *m_bar;
    QToolButton *m_filterButton;
    order_list::OrderListItem *m_list;
    QPushButton *m_refresh;
    QPushButton *m_new;
};

} // namespace brevane::mobile
