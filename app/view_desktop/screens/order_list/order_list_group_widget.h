#pragma once

#include "app/view_desktop/screens/order_list/order_list_callbacks.h"

#include <QWidget>

namespace brevane {

class OrderDataTable;
class OrderListBloc;

// The framed box of the grid of orders on the order list screen.
class OrderListGroupWidget : public QWidget
{
    Q_OBJECT
public:
    OrderListGroupWidget(OrderListBloc *orderList, OrderListCallbacks callbacks,
                         QWidget *parent = nullptr);

    OrderDataTable *table() const { return m_table; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OrderDataTable *m_table;
};

} // namespace brevane
