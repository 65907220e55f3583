#include "app/widgets/order/order_item_separate_cell.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QMouseEvent>
#include <QPainter>

namespace brevane {

OrderItemSeparateCell::OrderItemSeparateCell(const OrderItem &line, QWidget *parent)
    : QWidget(parent), m_selected(line.selected)
{
    setMinimumHeight(WindowHelper::adaptiveSize(75));
}

QColor OrderItemSeparateCell::background() const
{
    return m_selected ? QColor(CommonColor::grey300) : QColor(Qt::transparent);
}

void OrderItemSeparateCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), background());
    QPen pen(QColor(CommonColor::grey400), 1);
    pen.setDashPattern({1.0, 2.0});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void OrderItemSeparateCell::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void OrderItemSeparateCell::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace brevane
