/*
 * Shows one right-aligned price text and shares its drawing code. paintEvent() hands the widget's
 * rect, font and colour to the static paintText(), which other cells call with their own area to
 * get the same look. The size hints take their height from the font.
 */
#include "app/widgets/order/order_item_price_separate_element_widget.h"

#include "app/ui_kit/text_element.h"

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
    // A minimum width of zero lets a layout squeeze the widget below its text; paintText() then
    // shrinks the font.
    return {0, QFontMetrics(font()).height()};
}

void OrderItemPriceSeparateElementWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintText(p, rect(), m_text, font(), m_color);
}

void OrderItemPriceSeparateElementWidget::paintText(QPainter &painter, const QRect &area,
                                                    const QString &text, const QFont &font,
                                                    const QColor &color)
{
    const QRect box = area.adjusted(0, 0, -kRightMargin, 0);
    // An amount is never cut: one too wide for the cell is drawn smaller.
    QFont shown = font;
    const int natural = QFontMetrics(shown).horizontalAdvance(text);
    // Shrinks in proportion, rounded down but not under 6 pixels: a 20 pixel font whose text is
    // 125 wide in a box of 100 gives 20 * 100 / 125 = 16. The font must be sized in pixels, as
    // pixelSize() is -1 for one sized in points.
    if (natural > box.width() && natural > 0 && box.width() > 0)
        shown.setPixelSize(std::max(6, shown.pixelSize() * box.width() / natural));
    painter.setFont(shown);
    painter.setPen(color);
    drawShapedText(painter, box, Qt::AlignRight | Qt::AlignVCenter, text);
}

} // namespace brevane
