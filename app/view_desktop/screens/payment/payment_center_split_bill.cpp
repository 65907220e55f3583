#include "app/view_desktop/screens/payment/payment_center_split_bill.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/detail_bill_separate_widget.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_screen.h"
#include "app/view_desktop/shell/navigator.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/order/order_item_quantity_separate_widget.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

PaymentCenterSplitBill::PaymentCenterSplitBill(PaymentBloc &payment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentCenterSplitBill"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));
    column->addWidget(
        createMainHeader(QColor(CommonColor::deYork), QStringLiteral("item-discount.png"),
                         QStringLiteral("decoration-3.png"), payment.selectedCategoryType()));

    // The grey box around the order.
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("splitBillBox"));
    box->setStyleSheet(QStringLiteral("QFrame#splitBillBox{background:%1;border-radius:%2px;}")
                           .arg(QColor(CommonColor::greyLight).name())
                           .arg(WindowHelper::adaptiveSize(4)));
    auto *boxRow = new QHBoxLayout(box);
    const int gap = WindowHelper::adaptiveSize(10);
    boxRow->setContentsMargins(gap, gap, gap, gap);
    column->addWidget(box, 1);
    if (payment.orders().isEmpty())
        return;

    const Order &order = payment.currentOrder();
    const int decimals = payment.decimalPlaces();
    auto *item = new QFrame(box);
    item->setObjectName(QStringLiteral("splitBillItem"));
    item->setStyleSheet(QStringLiteral("QFrame#splitBillItem{background:white;}"));
    auto *itemColumn = new QVBoxLayout(item);
    itemColumn->setContentsMargins(0, 0, 0, 0);
    itemColumn->setSpacing(0);
    auto *scroll = new QScrollArea(item);
    scroll->setObjectName(QStringLiteral("splitBillLines"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *lines = new QWidget(scroll);
    lines->setObjectName(QStringLiteral("splitBillLinesContent"));
    lines->setStyleSheet(QStringLiteral("QWidget#splitBillLinesContent{background:white;}"));
    auto *linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    linesColumn->setSpacing(0);
    for (const OrderItem &line : order.items) {
        auto *row = new QWidget(lines);
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        cells->addWidget(new OrderItemQuantitySeparateWidget(line, row));
        cells->addWidget(new OrderItemProductNameSeparateWidget(line, row), 1);
        cells->addWidget(new OrderItemPriceSeparateWidgetInPayment(line, decimals, row));
        linesColumn->addWidget(row);
        m_rows.append(row);
    }
    linesColumn->addStretch();
    scroll->setWidget(lines);
    itemColumn->addWidget(scroll, 1);
    m_summary = new DetailBillSeparateWidget(order, decimals, item);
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
    m_split = new CommonButtonWidget(
        brevane::tr(QStringLiteral("action.split")), QStringLiteral("e-money.png"),
        [this, sequence, openDate, table] {
            Navigator *navigator = Navigator::of(this);
            if (!navigator)
                return;
            // Paying the split bills comes back here only through their own payment screen.
            if (navigator->routeStack().contains(Routes::splitBill))
                navigator->popUntil(Navigator::withName(Routes::splitBill));
            else
                navigator->pushNamed(Routes::splitBill,
                                     SplitbillScreen::argument(sequence, openDate, table));
        },
        false, this);
    m_split->setObjectName(QStringLiteral("splitBillButton"));
    column->addWidget(m_split, 0, Qt::AlignRight);
}

} // namespace brevane
