#include "app/view_desktop/screens/order/lines/order_line_cell.h"

#include "app/ui_kit/face_picture.h"
#include "app/ui_kit/text_element.h"

#include <QPainter>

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
    const QPixmap outline = cachedFacePicture(*this, QStringLiteral("orderLineCell"),
                                              [this](QPainter &look) { paintOutline(look); });
    if (outline.isNull())
        return;
    QPainter p(this);
    if (m_selected)
        p.fillRect(rect(), background());
    drawPictureEdges(p, outline);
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
