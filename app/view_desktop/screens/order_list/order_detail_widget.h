#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTableView;

namespace brevane {

class OrderDetailDataTableSource;
class OrderListBloc;

// The grid of the lines of the order shown in detail on the order list screen: number, menu
// with its options and toppings, quantity, unit price and total, sortable by each column.
class OrderDetailWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrderDetailWidget(OrderListBloc *orderList, QWidget *parent = nullptr);

    OrderDetailDataTableSource *source() const { return m_source; }
    QTableView *view() const { return m_view; }
    void sortByColumn(int column);

private:
    void onState();

    QPointer<OrderListBloc> m_orderList;
    OrderDetailDataTableSource *m_source;
    QTableView *m_view;
    QLabel *m_empty;
    int m_sortColumn = 0;
    bool m_ascending = true;
};

} // namespace brevane
