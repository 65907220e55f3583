#include "app/widgets/order/order_item_separate_cell.h"

#include "app/core/common_color.h"
#include "app/ui_kit/face_picture.h"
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
    // Stroking the dashed outline is the costly part of a paint, and the cells of a bill are of
    // a few sizes: cells of one size share one picture of their outline, of which only the four
    // edges are drawn over the background.
    const QPixmap outline =
        cachedFacePicture(*this, QStringLiteral("orderItemSeparateCell"), [this](QPainter &look) {
            QPen pen(QColor(CommonColor::grey400), 1);
            pen.setDashPattern({1.0, 2.0});
            look.setPen(pen);
            look.setBrush(Qt::NoBrush);
            look.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        });
    if (outline.isNull())
        return;
    QPainter p(this);
    p.fillRect(rect(), background());
    drawPictureEdges(p, outline);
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
