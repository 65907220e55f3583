/*
 * Shows two right-aligned amounts, the line's total above its unit price, and shrinks each to fit
 * the column. The constructor formats the amounts itself, while showLine() takes texts already
 * formatted by the row, which can reuse them when the amounts have not changed.
 */
#include "app/view_desktop/screens/order/lines/order_item_price_widget.h"

#include "app/core/pipe.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

OrderItemPriceWidget::OrderItemPriceWidget(const OrderItem &line, int decimalDigits,
                                           QWidget *parent)
    : OrderLineCell(parent)
{
    setLineSelected(line.selected);
    NormalTextOptions options;
    options.color = QColor(line.isNegative ? OrderLineColor::reduction : OrderLineColor::text);
    options.textAlign = Qt::AlignRight;
    m_total = NotoSansText::createNormalText(
        Pipe::currencyFormat(line.totalPriceWithToppings(), decimalDigits), totalSize(), options);
    m_unit = NotoSansText::createNormalText(
        Pipe::currencyFormat(line.priceWithToppings(), decimalDigits), unitSize(), options);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 4, 6, 4);
    column->setSpacing(2);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(m_total);
    column->addWidget(m_unit);
    // Amounts too long for the column are made smaller rather than cut short.
    NotoSansText::keepFitted(m_total, totalSize(), 400);
    NotoSansText::keepFitted(m_unit, unitSize(), 400);
}

// Shared by the constructor and showLine(), so that fitting starts from the same full size both
// times.
qreal OrderItemPriceWidget::totalSize()
{
    return WindowHelper::adaptiveSizePro(16);
}

qreal OrderItemPriceWidget::unitSize()
{
    return WindowHelper::adaptiveSizePro(10);
}

void OrderItemPriceWidget::showLine(const OrderItem &line, const QString &total,
                                    const QString &unit)
{
    // Selection and colour are applied on every call, since they can change while both amounts
    // stay the same.
    setLineSelected(line.selected);
    const QColor color(line.isNegative ? OrderLineColor::reduction : OrderLineColor::text);
    // Fitted again only for a different text. The full size is passed, not the one the previous
    // amount was reduced to.
    if (m_total->text() != total)
        NotoSansText::setFittedText(m_total, total, totalSize(), 400);
    if (m_unit->text() != unit)
        NotoSansText::setFittedText(m_unit, unit, unitSize(), 400);
    showText(m_total, total, color);
    showText(m_unit, unit, color);
}

QString OrderItemPriceWidget::totalText() const
{
    return m_total->text();
}

QString OrderItemPriceWidget::unitText() const
{
    return m_unit->text();
}

} // namespace brevane
