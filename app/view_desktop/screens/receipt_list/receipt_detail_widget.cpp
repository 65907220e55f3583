/*
 * Lays out the sums of one receipt as two columns of labels. rowTexts() decides which rows there
 * are and formats them, and the constructor turns each pair into a name and a value, picking the
 * colour by the label. The widget is filled once and has no way to update, so another receipt
 * needs a new widget.
 */
#include "app/view_desktop/screens/receipt_list/receipt_detail_widget.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QLabel>

namespace brevane {

// The order of the appends is the order on screen. The number of rows depends on the taxes: ten
// fixed rows plus one per tax, or plus a single VAT row without taxes, so a receipt with two taxes
// has 12.
QList<QPair<QString, QString>> ReceiptDetailWidget::rowTexts(const Receipt &receipt,
                                                             int decimalDigits)
{
    const auto amount = [decimalDigits](double value) {
        return Pipe::currencyFormat(value, decimalDigits);
    };
    const auto label = [](const char *key) { return brevane::tr(QString::fromLatin1(key)); };
    QList<QPair<QString, QString>> rows{
        {label("payment.subTotal"), amount(receipt.subtotal)},
        {label("payment.discount"), amount(receipt.billDiscount)},
        {label("payment.serviceCharge"), amount(receipt.serviceCharge)},
    };
    // Without a tax list there is still one VAT row, taken from the tax on the items not taxed
    // separately; otherwise each tax has its own row with its name appended to the label.
    if (receipt.taxList.isEmpty()) {
        rows.append({label("payment.VAT"), amount(receipt.taxOnNotTaxedItems)});
    } else {
        for (const ReceiptTax &tax : receipt.taxList)
            rows.append({label("payment.VAT") + tax.taxName, amount(tax.taxValue)});
    }
    rows.append(
        {label("payment.total"), amount(receipt.billTotalPriceExcludePromotionsAndIncludeTax)});
    rows.append({label("payment.coupon"), amount(receipt.coupon)});
    rows.append({label("payment.credit"), amount(receipt.credit)});
    rows.append({label("payment.other"), amount(receipt.other)});
    rows.append({label("payment.cash"), amount(receipt.cashReceived)});
    rows.append({label("payment.change"), amount(receipt.cashChange)});
    rows.append({label("payment.tip"), amount(receipt.tip)});
    return rows;
}

ReceiptDetailWidget::ReceiptDetailWidget(const Receipt &receipt, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("receiptDetail"));
    auto *grid = new QGridLayout(this);
    const int margin = WindowHelper::adaptiveSize(10);
    grid->setContentsMargins(margin, 0, margin, 0);
    grid->setVerticalSpacing(0);
    const QList<QPair<QString, QString>> rows = rowTexts(receipt, receiptListDecimalDigits());
    // rowTexts() returns text only, and the total's position shifts with the tax rows (index 4
    // with one, 5 with two), so the coloured rows are found by their translated label. The keys
    // here must therefore stay the same as those in rowTexts().
    const QString totalLabel = brevane::tr(QStringLiteral("payment.total"));
    const QString changeLabel = brevane::tr(QStringLiteral("payment.change"));
    const QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(19));
    // A line height of 1.5 times the text.
    const int rowHeight = qRound(WindowHelper::adaptiveSizePro(19) * 1.5);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QRgb color = CommonColor::textColor;
        if (rows[i].first == totalLabel)
            color = CommonColor::pictonBlue;
        else if (rows[i].first == changeLabel)
            color = CommonColor::malachite;
        const QString style = QStringLiteral("color:%1;").arg(QColor(color).name());
        auto *name = new QLabel(rows[i].first, this);
        // Tax names come with the receipt, so the label must show them literally and not read them
        // as rich text.
        name->setTextFormat(Qt::PlainText);
        auto *value = new QLabel(rows[i].second, this);
        value->setTextFormat(Qt::PlainText);
        for (QLabel *label : {name, value}) {
            label->setFont(font);
            label->setStyleSheet(style);
            label->setFixedHeight(rowHeight);
        }
        // Numbered by position, so the names of the rows after the taxes shift with the number of
        // taxes.
        name->setObjectName(QStringLiteral("receiptDetailLabel_") + QString::number(i));
        value->setObjectName(QStringLiteral("receiptDetailValue_") + QString::number(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(name, int(i), 0);
        grid->addWidget(value, int(i), 1);
    }
    // An empty row below the last one takes the spare height and keeps the others together at the
    // top.
    grid->setRowStretch(int(rows.size()), 1);
}

} // namespace brevane
