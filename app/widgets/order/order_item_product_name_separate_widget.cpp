#include "app/widgets/order/order_item_product_name_separate_widget.h"

#include "app/ui_kit/text_element.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

// Draws `text` in `area`, smaller when the area is too narrow for it, so the whole name stays
// readable instead of being cut.
void paintFittedNameLine(QPainter &painter, const QRect &area, const QString &text,
                         const QFont &font)
{
    QFont shown = font;
    const qreal natural =
        QFontMetricsF(shown).horizontalAdvance(text.left(shownLength(text, area.width(), 1)));
    if (natural > area.width() && area.width() > 0)
        shown.setPixelSize(std::max(6, int(shown.pixelSize() * area.width() / natural)));
    painter.setFont(shown);
    painter.setPen(NotoSansText::defaultColor());
    drawShapedText(painter, area, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// One line of text drawn smaller when the cell is too narrow for it.
class FittedLine : public QWidget
{
public:
    FittedLine(QString text, QFont font, QWidget *parent) : QWidget(parent), m_text(std::move(text))
    {
        setFont(font);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(QFontMetrics(font).height());
    }
    QSize sizeHint() const override
    {
        // Layouts ask often; the text is measured again only after a change of font.
        if (m_naturalWidth < 0)
            m_naturalWidth =
                QFontMetrics(font()).horizontalAdvance(m_text.left(shownLength(m_text, 0, 0)));
        return {m_naturalWidth, QFontMetrics(font()).height()};
    }
    QSize minimumSizeHint() const override { return {0, QFontMetrics(font()).height()}; }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            m_naturalWidth = -1;
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFittedNameLine(p, rect(), m_text, font());
    }

private:
    QString m_text;
    mutable int m_naturalWidth = -1;
};

} // namespace

OrderItemProductNameSeparateWidget::OrderItemProductNameSeparateWidget(const OrderItem &line,
                                                                       QWidget *parent)
    : OrderItemSeparateCell(line, parent), m_name(nameText(line)),
      m_toppings(line.displayToppingTitleArrow()), m_nameFont(NotoSansText::font(16)),
      m_pad(WindowHelper::adaptiveSize(6))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_toppings.isEmpty()) {
        // The name alone is painted here: a bill of many lines would otherwise lay out a line
        // widget in a column for each of them.
        return;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(m_pad, m_pad, m_pad, m_pad);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(new FittedLine(m_name, m_nameFont, this));
    for (const QString &topping : m_toppings) {
        TextElement *italic = NotoSansText::createItalicText(topping, 12);
        italic->setParent(this);
        column->addWidget(italic);
    }
    column->addStretch(1);
}

QSize OrderItemProductNameSeparateWidget::sizeHint() const
{
    if (layout())
        return OrderItemSeparateCell::sizeHint();
    if (m_nameWidth < 0)
        m_nameWidth = QFontMetrics(m_nameFont).horizontalAdvance(m_name);
    return {m_nameWidth + 2 * m_pad, QFontMetrics(m_nameFont).height() + 2 * m_pad};
}

QSize OrderItemProductNameSeparateWidget::minimumSizeHint() const
{
    if (layout())
        return OrderItemSeparateCell::minimumSizeHint();
    return {2 * m_pad, QFontMetrics(m_nameFont).height() + 2 * m_pad};
}

QString OrderItemProductNameSeparateWidget::contentLook() const
{
    // A cell with options draws nothing in its box: its lines draw themselves.
    if (layout())
        return QStringLiteral("-");
    return keyOfFont(resolvedFont(m_nameFont)) + QLatin1Char('/') + QString::number(m_pad) +
           QLatin1Char('/') + m_name;
}

void OrderItemProductNameSeparateWidget::paintContent(QPainter &painter) const
{
    if (layout())
        return;
    // Where the column of the cell with toppings would put the name: in the middle, the odd
    // pixel above it.
    const int lineHeight = QFontMetrics(m_nameFont).height();
    const int free = std::max(0, height() - 2 * m_pad - lineHeight);
    paintFittedNameLine(
        painter, QRect(m_pad, m_pad + (free + 1) / 2, std::max(0, width() - 2 * m_pad), lineHeight),
        m_name, resolvedFont(m_nameFont));
}

QString OrderItemProductNameSeparateWidget::realText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString OrderItemProductNameSeparateWidget::nameText(const OrderItem &line)
{
    QString text;
    if (line.product && line.product->isPriceAfterTax())
        text += QStringLiteral("[+VAT] ");
    text += QStringLiteral("[") + realText(line.taxValue) + QStringLiteral("%] ");
    if (line.serviceFlag)
        text += QStringLiteral("[S] ");
    if (line.product)
        text += line.product->name;
    return text;
}

} // namespace brevane
