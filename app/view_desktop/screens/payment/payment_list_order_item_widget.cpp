/*
 * Builds, in one pass of the constructor, a framed list with a row of three tappable cells per
 * line of the current order. A tap posts PaymentSelectOrderItemRequest to the payment holder and
 * changes nothing here: selection and figures are fixed when a cell is made, so a new state shows
 * once a new widget is built. The callbacks hold the holder weakly and carry a copy of the line or
 * its position, so they do not depend on the order's list staying as it was.
 */
#include "app/view_desktop/screens/payment/payment_list_order_item_widget.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// One cell of a line: a dotted grey outline, grey while the line is selected; a tap selects
// the line.
class PaymentLineCell : public QWidget
{
public:
    // `selected` is fixed for the cell's life; a changed selection needs a new cell. `onTap` may
    // be empty, in which case a tap does nothing.
    PaymentLineCell(bool selected, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), m_selected(selected), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(WindowHelper::adaptiveSize(75));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_selected)
            p.fillRect(rect(), QColor(CommonColor::grey300));
        // Dash lengths count in pen widths, so with a width of 1 the pattern draws 1 and skips 2.
        QPen pen(QColor(CommonColor::grey500), 1);
        pen.setDashPattern({1.0, 2.0});
        p.setPen(pen);
        // The half-pixel inset keeps the whole stroke inside the cell: at a width of 100 the path
        // runs from 0.5 to 99.5, where a path on the edge itself would lose half its stroke to
        // clipping.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Remembers whether the press was a left one. Accepting the event keeps it from going on
        // to the row and the scroll area behind.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A tap is a left press and a release both inside the cell; dragging out before letting go
        // cancels it.
        const bool tapped = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (tapped && m_onTap)
            m_onTap();
    }

private:
    bool m_selected;
    bool m_pressed = false;
    std::function<void()> m_onTap;
};

// The texts lie over the cell as its children. Letting the mouse through them makes a tap on the
// text reach the cell's handlers. Returns its argument so it can wrap a creation call.
TextElement *paymentLineText(TextElement *text)
{
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    return text;
}

} // namespace

PaymentListOrderItemWidget::PaymentListOrderItemWidget(PaymentBloc &payment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("listOrderItem"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("listOrderItemFrame"));
    frame->setStyleSheet(QStringLiteral("QFrame#listOrderItemFrame{border:1px solid %1;"
                                        "border-radius:%2px;background:%3;}")
                             .arg(QColor(CommonColor::greyBorder).name())
                             .arg(WindowHelper::adaptiveSize(6))
                             .arg(QColor(Qt::white).name()));
    auto *frameLayout = new QVBoxLayout(frame);
    const int pad = WindowHelper::adaptiveSize(4);
    frameLayout->setContentsMargins(pad, pad, pad, pad);
    outer->addWidget(frame);
    // Without an order or lines the empty frame is all there is, and cells() stays empty. The
    // orders are tested first, so the current order is asked for only when there is one.
    if (payment.orders().isEmpty() || payment.currentOrder().items.isEmpty())
        return;

    auto *scroll = new QScrollArea(frame);
    scroll->setObjectName(QStringLiteral("list_order_item"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int decimals = payment.decimalPlaces();
    QPointer<PaymentBloc> holder(&payment);
    // This reference serves the loop alone; the callbacks outlive it and therefore capture copies.
    const QList<OrderItem> &items = payment.currentOrder().items;
    for (int index = 0; index < items.size(); ++index) {
        OrderItem line = items[index];
        // The price cell looks its line up again by position, as the others pass the line.
        auto selectLine = [holder, line] {
            if (holder)
                holder->add(PaymentSelectOrderItemRequest{line});
        };
        // The position is checked at the tap: a row built as index 4 does nothing once the order
        // has only three lines.
        auto selectByIndex = [holder, index] {
            if (holder && !holder->orders().isEmpty() &&
                index < holder->currentOrder().items.size())
                holder->add(PaymentSelectOrderItemRequest{holder->currentOrder().items[index]});
        };
        auto *row = new QWidget(content);
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);

        auto *quantity = new PaymentLineCell(line.selected, selectLine, row);
        quantity->setObjectName(QStringLiteral("order_item_%1_quantity").arg(index + 1));
        quantity->setFixedWidth(WindowHelper::adaptiveSize(50));
        auto *quantityLayout = new QVBoxLayout(quantity);
        quantityLayout->setContentsMargins(pad, pad, pad, pad);
        // The stretch gives the quantity the spare height, which keeps the tax rate at the bottom
        // of the cell.
        quantityLayout->addWidget(
            paymentLineText(NotoSansText::createNormalText(
                QString::number(line.quantity), WindowHelper::adaptiveSizePro(20),
                {.color = line.isNegative ? QColor(Qt::red) : QColor(Qt::black),
                 .fontWeight = 800,
                 .textAlign = Qt::AlignHCenter})),
            1);
        // The fraction of the rate is cut, not rounded: 7.5 shows as 7%.
        quantityLayout->addWidget(paymentLineText(NotoSansText::createNormalText(
            QString::number(static_cast<long long>(std::trunc(line.taxValue))) + QLatin1Char('%'),
            WindowHelper::adaptiveSizePro(10),
            {.color = QColor(CommonColor::pictonBlue), .textAlign = Qt::AlignRight})));

        auto *name = new PaymentLineCell(line.selected, selectLine, row);
        name->setObjectName(QStringLiteral("order_item_%1_name").arg(index + 1));
        auto *nameLayout = new QVBoxLayout(name);
        nameLayout->setContentsMargins(pad * 2, pad, pad, pad);
        nameLayout->setSpacing(0);
        const QString productName = line.product ? line.product->name : QString();
        nameLayout->addWidget(paymentLineText(NotoSansText::createNormalText(
            (line.serviceFlag ? QStringLiteral("[S] ") : QString()) + productName,
            WindowHelper::adaptiveSizePro(16), {.maxLines = 2})));
        for (const QString &topping : line.displayToppingTitleArrow())
            nameLayout->addWidget(paymentLineText(
                NotoSansText::createItalicText(topping, WindowHelper::adaptiveSizePro(12))));
        nameLayout->addStretch();

        auto *price = new PaymentLineCell(line.selected, selectByIndex, row);
        price->setObjectName(QStringLiteral("order_item_%1_price").arg(index + 1));
        price->setFixedWidth(WindowHelper::adaptiveSize(100));
        auto *priceLayout = new QVBoxLayout(price);
        priceLayout->setContentsMargins(pad, pad, pad, pad);
        priceLayout->setSpacing(0);
        // Line and toppings are shown as one price. With 100000 for the line, 15000 for toppings
        // and a discount of 20000, the first text shows 115000 and the second 95000 in red;
        // without a discount the second is a black " ...".
        const double linePrice = line.totalPrice + line.toppingsPrice();
        const double discount = line.totalDiscountItemIncludeToppingItemDiscountIncludeVAT();
        priceLayout->addWidget(paymentLineText(NotoSansText::createNormalText(
            Pipe::currencyFormat(linePrice, decimals), WindowHelper::adaptiveSizePro(16),
            {.textAlign = Qt::AlignRight})));
        priceLayout->addWidget(paymentLineText(NotoSansText::createNormalText(
            discount > 0 ? Pipe::currencyFormat(linePrice - discount, decimals)
                         : QStringLiteral(" ..."),
            WindowHelper::adaptiveSizePro(12),
            {.color = discount > 0 ? QColor(Qt::red) : QColor(Qt::black),
             .textAlign = Qt::AlignRight})));
        priceLayout->addWidget(paymentLineText(NotoSansText::createNormalText(
            Pipe::currencyFormat(line.totalTaxWithTopping(decimals), decimals),
            WindowHelper::adaptiveSizePro(12), {.textAlign = Qt::AlignRight})));

        cells->addWidget(quantity);
        cells->addWidget(name, 1);
        cells->addWidget(price);
        column->addWidget(row);
        // The order matches what cells() promises. The pointers do not own the cells, which belong
        // to their row.
        m_cells.append({quantity, name, price});
    }
    column->addStretch();
    // Handed over after the column is filled, as QScrollArea expects a widget that already has its
    // layout.
    scroll->setWidget(content);
    frameLayout->addWidget(scroll);
}

} // namespace brevane
