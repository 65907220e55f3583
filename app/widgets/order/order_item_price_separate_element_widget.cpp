#include "app/widgets/order/order_item_price_separate_element_widget.h"

#include "app/widgets/noto_sans_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace brevane {

namespace {
constexpr int kRightMargin = 5;
}

OrderItemPriceSeparateElementWidget::OrderItemPriceSeparateElementWidget(QString text,
                                                                         qreal fontSize,
                                                                         QColor color,
                                                                         QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_fontSize(fontSize), m_color(color)
{
    setFont(NotoSansText::font(m_fontSize));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize OrderItemPriceSeparateElementWidget::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + kRightMargin, metrics.height()};
}

QSize OrderItemPriceSeparateElementWidget::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

void OrderItemPriceSeparateElementWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect area = rect().adjusted(0, 0, -kRightMargin, 0);
    // An amount is never cut: one too wide for the cell is drawn smaller.
    QFont shown = font();
    const int natural = QFontMetrics(shown).horizontalAdvance(m_text);
    if (natural > area.width() && natural > 0 && area.width() > 0)
        shown.setPixelSize(std::max(6, shown.pixelSize() * area.width() / natural));
    p.setFont(shown);
    p.setPen(m_color);
    p.drawText(area, Qt::AlignRight | Qt::AlignVCenter, m_text);
}

} // namespace brevane
