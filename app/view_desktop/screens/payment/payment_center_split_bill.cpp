#include "app/view_desktop/screens/payment/payment_center_split_bill.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/bill_row.h"
#include "app/view_desktop/screens/payment/detail_bill_separate_widget.h"
#include "app/view_desktop/screens/payment/detail_line_list.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_screen.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/order/order_item_quantity_separate_widget.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The grey box around the order, painted rather than styled: a style sheet on it would make
// every line cell below go through the style sheet engine when it is polished.
class SplitBillRoundedBox : public QWidget
{
public:
    explicit SplitBillRoundedBox(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(CommonColor::greyLight));
        const qreal radius = WindowHelper::adaptiveSize(4);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

// The name cell of a detail line. It takes the width the row leaves beside its fixed quantity
// and price cells, so its preferred width is its least one: measuring each name for a width
// no layout here uses would shape every line's text while the bill opens.
class SplitBillNameCell : public OrderItemProductNameSeparateWidget
{
public:
    using OrderItemProductNameSeparateWidget::OrderItemProductNameSeparateWidget;
    QSize sizeHint() const override
    {
        // A name alone is as high as its least size; a cell with options keeps its column's.
        return layout() ? OrderItemProductNameSeparateWidget::sizeHint() : minimumSizeHint();
    }
};

void paintSplitBillWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

PaymentCenterSplitBill::PaymentCenterSplitBill(PaymentBloc &payment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentCenterSplitBill"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));
    auto *header =
        new MainHeader(QColor(CommonColor::deYork), QStringLiteral("item-discount.png"),
                       QStringLiteral("decoration-3.png"), payment.selectedCategoryType());
    // Nothing between the window and the panel fills a background: the header is shown on the
    // window's own.
    header->setGround(palette().color(QPalette::Window));
    column->addWidget(header);

    auto *box = new SplitBillRoundedBox(this);
    box->setObjectName(QStringLiteral("splitBillBox"));
    auto *boxRow = new QHBoxLayout(box);
    const int gap = WindowHelper::adaptiveSize(10);
    boxRow->setContentsMargins(gap, gap, gap, gap);
    column->addWidget(box, 1);
    if (payment.orders().isEmpty())
        return;

    const Order &order = payment.currentOrder();
    const int decimals = payment.decimalPlaces();
    auto *item = new QWidget(box);
    item->setObjectName(QStringLiteral("splitBillItem"));
    paintSplitBillWhite(item);
    auto *itemColumn = new QVBoxLayout(item);
    itemColumn->setContentsMargins(0, 0, 0, 0);
    itemColumn->setSpacing(0);
    auto *scroll = new QScrollArea(item);
    scroll->setObjectName(QStringLiteral("splitBillLines"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content goes into the scroll area while it is empty: placing it there later would
    // move every row to a new parent.
    m_lines = new DetailLineList;
    m_lines->setObjectName(QStringLiteral("splitBillLinesContent"));
    m_lines->column()->setSpacing(0);
    scroll->setWidget(m_lines);
    paintSplitBillWhite(m_lines);
    // The rows that fit in the window are made now, the others as they are scrolled into sight.
    m_lines->setLines(
        order.items,
        [decimals](const OrderItem &line, QWidget *parent) {
            auto *row = new QWidget(parent);
            row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            auto *cells = new QHBoxLayout(row);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setSpacing(0);
            OrderItemSeparateCell *quantity = new OrderItemQuantitySeparateWidget(line, row);
            OrderItemSeparateCell *name = new SplitBillNameCell(line, row);
            OrderItemSeparateCell *price =
                new OrderItemPriceSeparateWidgetInPayment(line, decimals, row);
            // On the list's white. The name cell, as wide as the row leaves and mostly empty,
            // paints in place: a kept face of its size would be a large picture per line.
            for (OrderItemSeparateCell *cell : {quantity, price})
                cell->setGround(Qt::white);
            cells->addWidget(quantity);
            cells->addWidget(name, 1);
            cells->addWidget(price);
            return row;
        },
        window()->height());
    itemColumn->addWidget(scroll, 1);
    m_summary = new DetailBillSeparateWidget(order, decimals, item);
    // On the item's white.
    for (BillRow *row : m_summary->findChildren<BillRow *>())
        row->setGround(Qt::white);
    itemColumn->addWidget(m_summary);
    boxRow->addWidget(item, 1);

    // One order of a table, kept on the server, may be split into bills paid apart.
    const QString sequence = QString::fromStdString(
        order.orderCode.is_number_integer() ? std::to_string(order.orderCode.get<qint64>())
        : order.orderCode.is_string()       ? order.orderCode.get<std::string>()
                                            : std::string());
    if (payment.orders().size() != 1 || !payment.table() || sequence.isEmpty())
        return;
    const Table table = *payment.table();
    const QString openDate = order.openDate;
    m_split = new CommonButtonWidget(brevane::tr(QStringLiteral("action.split")),
                                     QStringLiteral("e-money.png"), false, this);
    connect(m_split, &QAbstractButton::clicked, this, [this, sequence, openDate, table] {
        Navigator *navigator = Navigator::of(this);
        if (!navigator)
            return;
        // Paying the split bills comes back here only through their own payment screen.
        if (navigator->routeStack().contains(Routes::splitBill))
            navigator->popUntil(Navigator::withName(Routes::splitBill));
        else
            navigator->pushNamed(Routes::splitBill,
                                 SplitbillScreen::argument(sequence, openDate, table));
    });
    m_split->setObjectName(QStringLiteral("splitBillButton"));
    column->addWidget(m_split, 0, Qt::AlignRight);
}

QList<QWidget *> PaymentCenterSplitBill::lineRows()
{
    return m_lines ? m_lines->allRows() : QList<QWidget *>();
}

} // namespace brevane
