/*
 * Builds the summary rows under one order's lines, and a comparison key for the whole detail of an
 * order. The widget is a snapshot: its constructor formats the amounts into rows once and keeps
 * nothing of the order, so a changed order needs a new widget. orderDetailLook reads the same
 * promotions and totals along with the lines, so whatever a row here starts to show must be added
 * to the key as well, or an outdated detail could pass for a current one.
 */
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
    // The lines' texts follow from these values and the decimal places: the values are taken as
    // they are rather than formatted, which cost most of comparing a detail with the next one on
    // a long order. Equal values show equal texts, so an equal look shows the same detail.
    QByteArray look;
    // Room for growth only, not a limit: ten lines reserve 1216 bytes, and longer texts simply
    // make the array grow.
    look.reserve(qsizetype(order.items.size()) * 96 + 256);
    // Eight raw bytes a value. Amounts that print alike but differ in a late digit give different
    // looks, which costs a rebuild but never shows a wrong detail.
    const auto number = [&look](double value) {
        look.append(reinterpret_cast<const char *>(&value), sizeof value);
    };
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs
    // from "a" then "bc".
    const auto text = [&look, &number](const QString &value) {
        number(double(value.size()));
        look.append(reinterpret_cast<const char *>(value.utf16()),
                    value.size() * qsizetype(sizeof(char16_t)));
    };
    number(decimalDigits);
    number(double(order.items.size()));
    for (const OrderItem &line : order.items) {
        number(double(line.quantity));
        number(line.isNegative);
        number(line.selected);
        // The name cell: its marks and the product's name.
        number(line.product ? 1 : 0);
        // The flag written above tells a line without a product from one with it, since the fields
        // after it shift when these two are left out.
        if (line.product) {
            number(line.product->isPriceAfterTax());
            text(line.product->name);
        }
        number(line.taxValue);
        number(line.serviceFlag);
        const QStringList options = line.displayToppingTitleArrow();
        number(double(options.size()));
        for (const QString &option : options)
            text(option);
        // The price cell's four amounts.
        number(line.totalPrice + line.toppingsPrice());
        number(line.totalDiscountItemIncludeToppingItemDiscountIncludeVAT());
        number(line.totalDiscountIncludeToppingItemDiscountIncludeVAT());
        number(line.totalTax);
    }
    const QChar sep(0x1f);
    QStringList rest;
    rest << QStringLiteral("promotions");
    for (const PromotionPtr &promotion : order.promotions) {
        if (promotion)
            rest << promotion->aboveShortName << promotion->name
                 << Pipe::currencyFormat(promotion->applyValueInclude, decimalDigits);
    }
    rest << Pipe::currencyFormat(order.subTotalAmount, decimalDigits)
         << Pipe::currencyFormat(money::billTaxTotal(order, decimalDigits), decimalDigits)
         << Pipe::currencyFormat(order.totalAmount, decimalDigits);
    // Latin-1 turns each byte into one character, zero bytes included, so the binary part keeps
    // its full length and content.
    return QString::fromLatin1(look) + sep + rest.join(sep);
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
    // Counts the promotions shown, not their positions: with a null one between two others, the
    // rows are still promotion_0 and promotion_1.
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
