/*
 * Lays out four rows of a caption and a right-aligned value and fills the values from an order.
 * The constructor builds the labels once, with the last row larger, bolder and coloured; setOrder
 * then only rewrites the texts, and values reads them back. The position in m_values is what ties
 * an amount to its caption, so the list of keys and the indexes in setOrder must stay in the same
 * order.
 */
#include "app/view_desktop/screens/order_list/order_header_payment_widget.h"

#include "app/core/common_color.h"
#include "app/core/json_support.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/order/lines/order_lines_context.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QLabel>

namespace brevane {

OrderHeaderPaymentWidget::OrderHeaderPaymentWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("order_header_payment"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    const char *keys[] = {"orderNo", "payment.subTotal", "payment.VAT", "payment.total"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(brevane::tr(QString::fromLatin1(keys[i])));
        label->setTextFormat(Qt::PlainText);
        auto *value = new QLabel;
        value->setTextFormat(Qt::PlainText);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const bool total = i == 3;
        const QFont font =
            NotoSansText::font(WindowHelper::adaptiveSizePro(total ? 18 : 15), total ? 700 : 400);
        for (QLabel *l : {label, value}) {
            l->setFont(font);
            QPalette palette = l->palette();
            palette.setColor(QPalette::WindowText, total ? QColor(CommonColor::pictonBlue)
                                                         : NotoSansText::defaultColor());
            l->setPalette(palette);
        }
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
        m_values.append(value);
    }
    // Needs all four labels in m_values, because setOrder indexes them; it fills in the zeros of
    // the state without an order.
    setOrder(std::nullopt);
}

void OrderHeaderPaymentWidget::setOrder(const std::optional<Order> &order)
{
    const int digits = OrderLinesContext::decimalDigits();
    // The order number as the server sent it: a number, or a text holding one.
    QString number = QStringLiteral("0");
    if (order && order->orderCode.is_number_integer())
        number = QString::number(order->orderCode.get<qint64>());
    else if (order && order->orderCode.is_string())
        number = json::toQString(order->orderCode);
    // Without an order each amount falls back to 0 and still goes through the currency format, so
    // the amounts show formatted zeros, while the number is a plain 0.
    m_values[0]->setText(number);
    m_values[1]->setText(Pipe::currencyFormat(order ? order->subTotalAmount : 0, digits));
    m_values[2]->setText(Pipe::currencyFormat(order ? order->totalTaxInclude : 0, digits));
    m_values[3]->setText(Pipe::currencyFormat(order ? order->totalAmount : 0, digits));
}

QStringList OrderHeaderPaymentWidget::values() const
{
    QStringList out;
    for (QLabel *l : m_values)
        out << l->text();
    return out;
}

} // namespace brevane
