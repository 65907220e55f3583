#include "app/widgets/order/order_item_product_name_separate_widget.h"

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

// One line of text drawn smaller when the cell is too narrow for it, so the whole name stays
// readable instead of being cut.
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
            m_naturalWidth = QFontMetrics(font()).horizontalAdvance(m_text);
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
        QFont shown = font();
        const qreal natural = QFontMetricsF(shown).horizontalAdvance(m_text);
        if (natural > width() && width() > 0)
            shown.setPixelSize(std::max(6, int(shown.pixelSize() * width() / natural)));
        p.setFont(shown);
        p.setPen(NotoSansText::defaultColor());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    mutable int m_naturalWidth = -1;
};

} // namespace

OrderItemProductNameSeparateWidget::OrderItemProductNameSeparateWidget(const OrderItem &line,
                                                                       QWidget *parent)
    : OrderItemSeparateCell(line, parent), m_name(nameText(line)),
      m_toppings(line.displayToppingTitleArrow())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(6);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(new FittedLine(m_name, NotoSansText::font(16), this));
    for (const QString &topping : m_toppings) {
        TextElement *italic = NotoSansText::createItalicText(topping, 12);
        italic->setParent(this);
        column->addWidget(italic);
    }
    column->addStretch(1);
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
