/*
 * Wraps the grid of orders in a one pixel frame, handing the holder and the callbacks straight on
 * to the grid.
 */
#include "app/view_desktop/screens/order_list/order_list_group_widget.h"

#include "app/core/common_color.h"
#include "app/view_desktop/screens/order_list/order_data_table.h"

#include <QPainter>
#include <QVBoxLayout>

namespace brevane {

OrderListGroupWidget::OrderListGroupWidget(OrderListBloc *orderList, OrderListCallbacks callbacks,
                                           QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    m_table = new OrderDataTable(orderList, std::move(callbacks));
    column->addWidget(m_table);
}

void OrderListGroupWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(CommonColor::greyBorder));
    // Moving the edges in by half a pixel centres the line on pixels and keeps the right and
    // bottom edges inside the widget.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace brevane
