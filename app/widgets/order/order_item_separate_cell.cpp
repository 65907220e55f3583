#include "app/widgets/order/order_item_separate_cell.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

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
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const QString key = QStringLiteral("brevane/orderItemSeparateCell/%1x%2/%3")
                            .arg(width())
                            .arg(height())
                            .arg(ratio);
    QPixmap outline;
    if (!QPixmapCache::find(key, &outline)) {
        outline = QPixmap(pixels);
        outline.setDevicePixelRatio(ratio);
        outline.fill(Qt::transparent);
        QPainter look(&outline);
        QPen pen(QColor(CommonColor::grey400), 1);
        pen.setDashPattern({1.0, 2.0});
        look.setPen(pen);
        look.setBrush(Qt::NoBrush);
        look.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        look.end();
        QPixmapCache::insert(key, outline);
    }
    QPainter p(this);
    p.fillRect(rect(), background());
    const int w = pixels.width();
    const int h = pixels.height();
    const int edge = std::max(1, int(std::ceil(ratio)));
    for (const QRect &part : {QRect(0, 0, w, edge), QRect(0, h - edge, w, edge),
                              QRect(0, 0, edge, h), QRect(w - edge, 0, edge, h)})
        p.drawPixmap(QRectF(QPointF(part.topLeft()) / ratio, QSizeF(part.size()) / ratio), outline,
                     QRectF(part));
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
