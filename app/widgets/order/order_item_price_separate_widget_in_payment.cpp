#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"

#include "app/core/pipe.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/order_item_price_separate_element_widget.h"
#include "app/widgets/order/order_item_price_separate_widget.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

OrderItemPriceSeparateWidgetInPayment::OrderItemPriceSeparateWidgetInPayment(const OrderItem &line,
                                                                             int decimalDigits,
                                                                             QWidget *parent)
    : OrderItemSeparateCell(line, parent), m_texts(texts(line, decimalDigits))
{
    setFixedWidth(WindowHelper::adaptiveSize(100));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(0);
    column->addStretch(1);
    const QColor red(0xFFF44336);
    const QColor colors[] = {NotoSansText::defaultColor(), red, red, NotoSansText::defaultColor()};
    for (int i = 0; i < m_texts.size(); ++i)
        column->addWidget(
            new OrderItemPriceSeparateElementWidget(m_texts[i], i == 0 ? 16 : 12, colors[i], this));
    column->addStretch(1);
}

QStringList OrderItemPriceSeparateWidgetInPayment::texts(const OrderItem &line, int decimalDigits)
{
    return {
        OrderItemPriceSeparateWidget::priceText(line, decimalDigits),
        QStringLiteral("- ") +
            Pipe::currencyFormat(line.totalDiscountItemIncludeToppingItemDiscountIncludeVAT(),
                                 decimalDigits),
        QStringLiteral("- ") +
            Pipe::currencyFormat(line.totalDiscountIncludeToppingItemDiscountIncludeVAT(),
                                 decimalDigits),
        QStringLiteral("+ ") + Pipe::currencyFormat(line.totalTax, decimalDigits),
    };
}

} // namespace brevane
