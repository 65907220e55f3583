#include "app/view_desktop/screens/payment/detail_bill_separate_widget.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/money/bill_taxes.h"
#include "app/domain/order/order.h"
#include "app/view_desktop/screens/payment/bill_row.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/window_helper.h"

#include <QStringList>
#include <QVBoxLayout>

namespace brevane {

namespace {
QString separateBillLabel(const char *key)
{
    return brevane::tr(QString::fromLatin1(key)).trimmed();
}
} // namespace

QString orderDetailLook(const Order &order, int decimalDigits)
{
    const QChar sep(0x1f);
    QStringList look;
    for (const OrderItem &line : order.items) {
        look << QString::number(line.quantity) << QString::number(int(line.isNegative))
             << QString::number(int(line.selected))
             << OrderItemProductNameSeparateWidget::nameText(line)
             << line.displayToppingTitleArrow().join(sep)
             << OrderItemPriceSeparateWidgetInPayment::texts(line, decimalDigits).join(sep);
    }
    look << QStringLiteral("promotions");
    for (const PromotionPtr &promotion : order.promotions) {
        if (promotion)
            look << promotion->aboveShortName << promotion->name
                 << Pipe::currencyFormat(promotion->applyValueInclude, decimalDigits);
    }
    look << Pipe::currencyFormat(order.subTotalAmount, decimalDigits)
         << Pipe::currencyFormat(money::billTaxTotal(order, decimalDigits), decimalDigits)
         << Pipe::currencyFormat(order.totalAmount, decimalDigits);
    return look.join(sep);
}

DetailBillSeparateWidget::DetailBillSeparateWidget(const Order &order, int decimalDigits,
                                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailBillSeparate"));
    auto *column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(8);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    auto add = [&](BillRow *row) {
        m_rows.append(row);
        column->addWidget(row);
    };
    int n = 0;
    for (const PromotionPtr &promotion : order.promotions) {
        if (!promotion)
            continue;
        const QString name =
            promotion->aboveShortName.isEmpty() ? promotion->name : promotion->aboveShortName;
        add(new BillRow(QStringLiteral("promotion_%1").arg(n++), name,
                        Pipe::currencyFormat(promotion->applyValueInclude, decimalDigits), {},
                        this));
    }
    column->addWidget(createBillDivider(this));
    add(new BillRow(QStringLiteral("subTotal"), separateBillLabel("payment.subTotal"),
                    Pipe::currencyFormat(order.subTotalAmount, decimalDigits), {}, this));
    add(new BillRow(QStringLiteral("vat"), separateBillLabel("payment.VAT"),
                    Pipe::currencyFormat(money::billTaxTotal(order, decimalDigits), decimalDigits),
                    {}, this));
    add(new BillRow(QStringLiteral("total"), separateBillLabel("payment.total"),
                    Pipe::currencyFormat(order.totalAmount, decimalDigits),
                    {.bold = true, .color = QColor(CommonColor::pictonBlue)}, this));
}

} // namespace brevane
