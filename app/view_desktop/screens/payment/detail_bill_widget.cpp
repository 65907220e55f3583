/*
 * Lays out the payment's amounts as a column of rows, read once from the PaymentBloc when the
 * widget is built. Nothing here listens for changes, so new amounts need a new widget. The number
 * of rows varies: with two tax rates and an earlier payment there are eight, otherwise fewer or
 * more, so a row is better found by its name than by its index.
 */
#include "app/view_desktop/screens/payment/detail_bill_widget.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/money/bill_taxes.h"
#include "app/view_desktop/screens/payment/bill_row.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

namespace {
QString billLabel(const char *key)
{
    return brevane::tr(QString::fromLatin1(key));
}
} // namespace

DetailBillWidget::DetailBillWidget(PaymentBloc &payment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("detailBill"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto add = [&](BillRow *row) {
        m_rows.append(row);
        column->addWidget(row);
    };
    add(new BillRow(QStringLiteral("subTotal"), billLabel("payment.subTotal"),
                    payment.strSubTotal(), {}, this));
    const int decimals = payment.decimalPlaces();
    // Without an order there is no current one to ask for taxes, so the tax rows are left out and
    // the total follows the sub-total directly.
    if (!payment.orders().isEmpty()) {
        // The bill's tax by rate, as its receipt prints it: added on top and held in prices.
        const auto taxes = money::billTaxes(payment.currentOrder(), decimals);
        // Each entry pairs a rate's text with its amount. The label is trimmed before the rate is
        // joined on, so "VAT " and "10" give "VAT 10%".
        for (int i = 0; i < taxes.size(); ++i) {
            add(new BillRow(QStringLiteral("vat_%1").arg(i),
                            billLabel("payment.VAT").trimmed() + QLatin1Char(' ') + taxes[i].first +
                                QLatin1Char('%'),
                            Pipe::currencyFormat(taxes[i].second, decimals), {}, this));
        }
    }
    add(new BillRow(QStringLiteral("total"), billLabel("payment.total"), payment.strTotal(),
                    {.bold = true, .color = QColor(CommonColor::pictonBlue)}, this));
    column->addWidget(createBillDivider(this));
    // What the order's receipts that stand paid: not part of the bill paid here.
    if (const PaidBefore &paid = payment.paidBefore(); !paid.isEmpty()) {
        add(new BillRow(QStringLiteral("paidBefore"), billLabel("payment.paidBefore"),
                        Pipe::currencyFormat(paid.total, decimals), {}, this));
    }
    add(new BillRow(QStringLiteral("tip"), billLabel("payment.tip"), payment.strTip(), {}, this));
    add(new BillRow(QStringLiteral("due"), billLabel("payment.due"), payment.strDue(), {}, this));
    add(new BillRow(QStringLiteral("change"), billLabel("payment.change"),
                    Pipe::currencyFormat(payment.change(), decimals),
                    {.bold = true, .color = QColor(CommonColor::malachite)}, this));
}

} // namespace brevane
