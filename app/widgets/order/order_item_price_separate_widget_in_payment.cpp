#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/domain/money/line_tree.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/order_item_price_separate_element_widget.h"
#include "app/widgets/order/order_item_price_separate_widget.h"
#include "app/widgets/window_helper.h"

#include <QFontMetrics>
#include <QPainter>

namespace brevane {

namespace {
// The cell's margin above and below its texts.
constexpr int kPriceInPaymentPad = 2;
const QColor kPriceInPaymentRed(CommonColor::red500);
} // namespace

OrderItemPriceSeparateWidgetInPayment::OrderItemPriceSeparateWidgetInPayment(const OrderItem &line,
                                                                             int decimalDigits,
                                                                             QWidget *parent)
    : OrderItemSeparateCell(line, parent), m_texts(texts(line, decimalDigits)),
      m_priceFont(NotoSansText::font(16)), m_detailFont(NotoSansText::font(12))
{
    // The four texts are painted here rather than by four child elements: a bill of many lines
    // would otherwise make, lay out and measure four widgets per line.
    setFixedWidth(WindowHelper::adaptiveSize(100));
}

int OrderItemPriceSeparateWidgetInPayment::textsHeight() const
{
    return QFontMetrics(m_priceFont).height() +
           int(m_texts.size() - 1) * QFontMetrics(m_detailFont).height();
}

QSize OrderItemPriceSeparateWidgetInPayment::sizeHint() const
{
    // The width is fixed; only the height of the texts counts.
    return {minimumWidth(), textsHeight() + 2 * kPriceInPaymentPad};
}

QSize OrderItemPriceSeparateWidgetInPayment::minimumSizeHint() const
{
    return {0, textsHeight() + 2 * kPriceInPaymentPad};
}

QString OrderItemPriceSeparateWidgetInPayment::contentLook() const
{
    return keyOfFont(resolvedFont(m_priceFont)) + QLatin1Char('/') +
           keyOfFont(resolvedFont(m_detailFont)) + QLatin1Char('/') +
           QString::number(NotoSansText::defaultColor().rgba()) + QLatin1Char('/') +
           m_texts.join(QLatin1Char('\x1f'));
}

void OrderItemPriceSeparateWidgetInPayment::paintContent(QPainter &painter) const
{
    // The texts sit in the middle of the cell, the price in black, the two discounts in red and
    // the tax in black.
    const int free = std::max(0, height() - 2 * kPriceInPaymentPad - textsHeight());
    int y = kPriceInPaymentPad + free / 2;
    for (int i = 0; i < m_texts.size(); ++i) {
        const QFont &font = i == 0 ? m_priceFont : m_detailFont;
        const int lineHeight = QFontMetrics(font).height();
        const QColor color = i == 1 || i == 2 ? kPriceInPaymentRed : NotoSansText::defaultColor();
        OrderItemPriceSeparateElementWidget::paintText(painter, QRect(0, y, width(), lineHeight),
                                                       m_texts[i], resolvedFont(font), color);
        y += lineHeight;
    }
}

QStringList OrderItemPriceSeparateWidgetInPayment::texts(const OrderItem &line, int decimalDigits)
{
    // The line's tax under its price with its toppings: its topping lines' tax with it (options
    // the store keeps as topping lines, a charged glass of a juice), as the price is.
    double tax = line.totalTax;
    money::forEachToppingLine(line, [&tax](const OrderItem &topping) { tax += topping.totalTax; });
    return {
        OrderItemPriceSeparateWidget::priceText(line, decimalDigits),
        QStringLiteral("- ") +
            Pipe::currencyFormat(line.totalDiscountItemIncludeToppingItemDiscountIncludeVAT(),
                                 decimalDigits),
        QStringLiteral("- ") +
            Pipe::currencyFormat(line.totalDiscountIncludeToppingItemDiscountIncludeVAT(),
                                 decimalDigits),
        QStringLiteral("+ ") + Pipe::currencyFormat(tax, decimalDigits),
    };
}

} // namespace brevane
