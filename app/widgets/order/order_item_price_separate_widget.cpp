/*
 * Formats the price of a line once, at construction, and shows it in one child element over the
 * box that the base cell paints. Later changes to the order line do not reach the text.
 */
#include "app/widgets/order/order_item_price_separate_widget.h"

#include "app/core/pipe.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/order_item_price_separate_element_widget.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

OrderItemPriceSeparateWidget::OrderItemPriceSeparateWidget(const OrderItem &line, int decimalDigits,
                                                           QWidget *parent)
    : OrderItemSeparateCell(line, parent), m_text(priceText(line, decimalDigits))
{
    setFixedWidth(WindowHelper::adaptiveSize(100));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new OrderItemPriceSeparateElementWidget(m_text, 16, NotoSansText::defaultColor(), this));
}

// Static so that the check-bill cell shows the same sum: a totalPrice of 10 with toppings of 2 is
// formatted as 12.
QString OrderItemPriceSeparateWidget::priceText(const OrderItem &line, int decimalDigits)
{
    return Pipe::currencyFormat(line.totalPrice + line.toppingsPrice(), decimalDigits);
}

} // namespace brevane
