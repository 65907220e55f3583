/*
 * Shows a line's quantity, with the order time above it when the line was already sent. Whether
 * the time element exists is settled in the constructor, and showLine() only updates what is
 * there. A left click becomes a tap when an action is set; otherwise the mouse events are passed
 * on to the parent row.
 */
#include "app/view_desktop/screens/order/lines/order_item_quantity_widget.h"

#include "app/core/pipe.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane {

namespace {

// A sent line's order time as the screen shows clock times ("09:01"): the server gives it as
// "HHmm", or kept to the second as "HHmmss".
QString orderLineClockTime(const QString &orderTime)
{
    // "090123" is cut to "0901" before formatting. Anything else, such as "0901", an empty time or
    // six characters that are not all digits, is passed on whole.
    const bool toTheSecond =
        orderTime.size() == 6 &&
        std::all_of(orderTime.cbegin(), orderTime.cend(), [](QChar c) { return c.isDigit(); });
    return Pipe::timehhmmFormat(toTheSecond ? orderTime.left(4) : orderTime);
}

} // namespace

OrderItemQuantityWidget::OrderItemQuantityWidget(const OrderItem &line, qsizetype index,
                                                 QWidget *parent)
    : OrderLineCell(parent)
{
    setObjectName(QStringLiteral("order_item_%1_quantity").arg(index + 1));
    setLineSelected(line.selected);
    const QColor color(line.isNegative ? OrderLineColor::reduction : OrderLineColor::text);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 4, 2, 4);
    column->setSpacing(2);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // For a new line m_time stays null, which showLine() and timeText() check for.
    if (!line.isNew) {
        NormalTextOptions options;
        options.color = color;
        options.textAlign = Qt::AlignHCenter;
        m_time = NotoSansText::createNormalText(orderLineClockTime(line.orderTime),
                                                WindowHelper::adaptiveSizePro(10), options);
        m_time->setFixedWidth(WindowHelper::adaptiveSize(40));
        column->addWidget(m_time, 0, Qt::AlignHCenter);
    }
    BoldTextOptions bold;
    bold.color = color;
    bold.textAlign = Qt::AlignHCenter;
    m_quantity = NotoSansText::createBoldText(QString::number(line.quantity),
                                              WindowHelper::adaptiveSizePro(20), bold);
    column->addWidget(m_quantity);
}

void OrderItemQuantityWidget::showLine(const OrderItem &line)
{
    setLineSelected(line.selected);
    const QColor color(line.isNegative ? OrderLineColor::reduction : OrderLineColor::text);
    if (m_time)
        showText(m_time, orderLineClockTime(line.orderTime), color);
    showText(m_quantity, QString::number(line.quantity), color);
}

QString OrderItemQuantityWidget::timeText() const
{
    return m_time ? m_time->text() : QString();
}

QString OrderItemQuantityWidget::quantityText() const
{
    return m_quantity->text();
}

void OrderItemQuantityWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_onTap) {
        // An ignored mouse event goes on to the parent widget, so the row's own handlers see the
        // click and select the line.
        event->ignore();
        return;
    }
    // A press of another button clears the flag, so its release does not count as a tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void OrderItemQuantityWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_onTap) {
        event->ignore();
        return;
    }
    // Releasing outside the cell cancels the tap.
    const bool tapped = m_pressed && rect().contains(event->pos());
    m_pressed = false;
    event->accept();
    // The action runs last, when the event and m_pressed are settled, because the request it sends
    // may lead the row to replace this cell.
    if (tapped)
        m_onTap();
}

} // namespace brevane
