/*
 * Turns the day's totals and the drawer figures into a fixed sequence of rows and shows them as a
 * list. rows works out and formats the values without touching a widget; the constructor then
 * makes a summary item of each row, with indented sub-rows for a breakdown. The widget keeps the
 * list but not the totals, so new figures call for a new SettlePosSummary.
 */
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_summary.h"

#include "app/core/translator.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/summary/pos_summary.h"
#include "app/widgets/summary/summary_item.h"
#include "app/widgets/summary/summary_list.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Keeps the order of the items and formats each amount. An empty list gives no sub-rows, yet the
// row it belongs to is still marked expandable.
QList<std::pair<QString, QString>> settleItemRows(const QList<settle_report::Item> &items,
                                                  int digits)
{
    QList<std::pair<QString, QString>> rows;
    for (const settle_report::Item &item : items)
        rows.append({item.paymentName, PosSummary::formatAmount(item.totalAmount, digits)});
    return rows;
}

// The name takes the width that is left and may wrap to two lines, while the fixed width of the
// amount keeps the amounts of a breakdown in one column.
QWidget *settleSubRow(const QString &name, const QString &value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    const int pad = WindowHelper::adaptiveSize(16);
    layout->setContentsMargins(pad, 0, 0, 0);
    const qreal size = WindowHelper::adaptiveSizePro(14);
    layout->addWidget(NotoSansText::createNormalText(name, size, {.maxLines = 2}), 1);
    TextElement *amount =
        NotoSansText::createNormalText(value, size, {.textAlign = Qt::AlignRight});
    amount->setFixedWidth(WindowHelper::adaptiveSize(110));
    layout->addWidget(amount);
    return row;
}

} // namespace

QList<SettlePosSummary::Row> SettlePosSummary::rows(const Settle &t, double balance, double counted,
                                                    double drawerMustHave, int digits)
{
    const auto money = [digits](double v) { return PosSummary::formatAmount(v, digits); };
    QList<std::pair<QString, QString>> taxes;
    for (const ReceiptTax &tax : t.taxList)
        taxes.append({tax.taxName, money(tax.taxValue)});
    // The order here is the order on screen, and each key serves both as translation key and as
    // part of the item's object name. The last row is signed: 950 counted against 1000 expected
    // gives -50, a shortage.
    return {
        {"payment.subTotal", money(t.totalByPrice), false, {}},
        {"payment.serviceCharge", money(t.serviceChargeByPrice), false, {}},
        {"payment.discount", money(t.billDiscountByPrice + t.itemDiscountByPrice), true,
         settleItemRows(t.discountList(), digits)},
        {"payment.VAT", money(t.taxExclude), true, taxes},
        {"payment.gcSales", QStringLiteral("0"), false, {}},
        {"payment.total", money(t.totalAmount), false, {}},
        {"payment.coupon", money(t.voucher), true, settleItemRows(t.vouchertList(), digits)},
        {"payment.credit", money(t.credit), true, settleItemRows(t.creditList(), digits)},
        {"payment.tipCredit", money(t.creditTip), false, {}},
        {"payment.cash", money(t.cash), false, {}},
        {"payment.tipCash", money(t.cashTip), false, {}},
        {"payment.accountReceivable", money(t.accountReceivable), false, {}},
        {"payment.other", money(t.other), false, {}},
        {"payment.eMoney", money(t.eMoney), true, settleItemRows(t.emoneyList(), digits)},
        {"payment.cashInOut", money(balance), false, {}},
        {"payment.drawerMustHave", money(drawerMustHave), false, {}},
        {"cashOnHand", money(counted), false, {}},
        {"difference", money(counted - drawerMustHave), false, {}},
    };
}

SettlePosSummary::SettlePosSummary(const Settle &totals, double cashInOutBalance, double counted,
                                   double drawerMustHave, int decimalDigits, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settlePosSummary"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        NotoSansText::createBoldText(QStringLiteral("Payment"), WindowHelper::adaptiveSizePro(18)));
    QList<SummaryItem *> items;
    for (const Row &row : rows(totals, cashInOutBalance, counted, drawerMustHave, decimalDigits)) {
        QList<QWidget *> children;
        for (const auto &[name, value] : row.children)
            children.append(settleSubRow(name, value));
        auto *item = new SummaryItem(brevane::tr(row.key), row.value, row.expandable, children);
        // A breakdown's amount ends under its row's amount, before the place of the arrow.
        if (item->tile()) {
            // The right margin can be set only now, because the inset is known once the item has
            // built its tile. The left indent from settleSubRow is kept.
            for (QWidget *child : children) {
                const QMargins margins = child->layout()->contentsMargins();
                child->layout()->setContentsMargins(margins.left(), 0,
                                                    item->tile()->trailingInset(), 0);
            }
        }
        // Named after the untranslated key, for example settleRow_payment.cash, so the name is the
        // same in each language.
        item->setObjectName(QStringLiteral("settleRow_") + row.key);
        items.append(item);
    }
    m_list = new SummaryList(items, 35);
    // Lifts the height limits of the list, so that it can grow and shrink with the column, where
    // it alone has a stretch factor.
    m_list->setMaximumHeight(QWIDGETSIZE_MAX);
    m_list->setMinimumHeight(0);
    column->addWidget(m_list, 1);
}

} // namespace brevane
