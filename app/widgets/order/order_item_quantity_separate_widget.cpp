/*
 * Turns a line's quantity and its reduction flag into a text and a colour at construction, then
 * draws them centred when the base cell asks for its content.
 */
#include "app/widgets/order/order_item_quantity_separate_widget.h"

#include "app/core/common_color.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPainter>

namespace brevane {

OrderItemQuantitySeparateWidget::OrderItemQuantitySeparateWidget(const OrderItem &line,
                                                                 QWidget *parent)
    : OrderItemSeparateCell(line, parent), m_text(QString::number(line.quantity)),
      m_color(line.isNegative ? QColor(CommonColor::red500) : QColor(Qt::black))
{
    setFixedWidth(WindowHelper::adaptiveSize(50));
    setFont(NotoSansText::font(20, 800));
}

void OrderItemQuantitySeparateWidget::paintContent(QPainter &p) const
{
    p.setFont(font());
    p.setPen(m_color);
    drawShapedText(p, rect(), Qt::AlignCenter, m_text);
}

QString OrderItemQuantitySeparateWidget::contentLook() const
{
    // Has to name all that paintContent() draws with. Without the colour, for example, a red 2
    // could be shown from the kept picture of a black 2.
    return keyOfFont(font()) + QLatin1Char('/') + QString::number(m_color.rgba()) +
           QLatin1Char('/') + m_text;
}

} // namespace brevane
