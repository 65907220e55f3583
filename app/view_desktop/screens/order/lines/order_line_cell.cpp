#include "app/view_desktop/screens/order/lines/order_line_cell.h"

#include "app/ui_kit/text_element.h"

#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace brevane {

OrderLineCell::OrderLineCell(QWidget *parent) : QWidget(parent) {}

void OrderLineCell::setLineSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QColor OrderLineCell::background() const
{
    return m_selected ? QColor(OrderLineColor::selected) : QColor(Qt::transparent);
}

void OrderLineCell::showText(TextElement *element, const QString &text, const QColor &color)
{
    if (element->text() != text)
        element->setText(text);
    if (element->color() != color)
        element->setColor(color);
}

void OrderLineCell::paintEvent(QPaintEvent *)
{
    // Stroking the dotted outline is the costly part of a paint, and the cells of a list are of
    // a few sizes: cells of one size share one picture of their outline, of which only the four
    // edges are drawn over the selection's grey.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const QString key =
        QStringLiteral("brevane/orderLineCell/%1x%2/%3").arg(width()).arg(height()).arg(ratio);
    QPixmap outline;
    if (!QPixmapCache::find(key, &outline)) {
        outline = QPixmap(pixels);
        outline.setDevicePixelRatio(ratio);
        outline.fill(Qt::transparent);
        QPainter look(&outline);
        paintOutline(look);
        look.end();
        QPixmapCache::insert(key, outline);
    }
    QPainter p(this);
    if (m_selected)
        p.fillRect(rect(), background());
    const int w = pixels.width();
    const int h = pixels.height();
    const int edge = std::max(1, int(std::ceil(ratio)));
    for (const QRect &part : {QRect(0, 0, w, edge), QRect(0, h - edge, w, edge),
                              QRect(0, 0, edge, h), QRect(w - edge, 0, edge, h)})
        p.drawPixmap(QRectF(QPointF(part.topLeft()) / ratio, QSizeF(part.size()) / ratio), outline,
                     QRectF(part));
}

void OrderLineCell::paintOutline(QPainter &p) const
{
    QPen pen{QColor(OrderLineColor::border)};
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace brevane
