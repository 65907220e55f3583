#pragma once

#include "app/domain/order/order.h"
#include "app/printing/documents/document_money.h"
#include "app/printing/printer_util.h"

#include <QStringList>

namespace brevane {

// What the documents printed from an order (sales receipt, check bill, print check, deleted
// order) share: the named values their templates read and the summary rows of their built-in
// layouts.
class OrderPrintValues
{
public:
    // How a document lists the option items of a line in its template values.
    enum class OptionEntries {
        OneLevel,        // every option item of the line's groups, by its own name
        TwoLevelsMarked, // also the items of their own groups, names marked ">>" and ">>>"
    };
    struct LineStyle
    {
        bool nameFromProduct = false; // the product's name, else the line's menu name
        OptionEntries options = OptionEntries::OneLevel;
    };

    // The values of one order line: name, prices, quantity, tax rate, its first item discount,
    // its priced option items ("toppings") and its topping lines ("toppingItems").
    static Json lineMap(const OrderItem &line, const DocumentMoney &money, const LineStyle &style);
    // The option entries of a line: each option item whose own price and the prices of its own
    // option items come to more than 0 for its quantity.
    static Json optionEntries(const OrderItem &line, const DocumentMoney &money,
                              OptionEntries options);
    // One topping line with its own topping lines (one level further when `withNested`).
    static Json toppingMap(const OrderItem &topping, const DocumentMoney &money, bool withNested);
    static Json taxList(const Order &order, const DocumentMoney &money);
    // The tax of the bill by rate, in the order of its tax list: the tax added on top (the tax
    // list's amount) plus the tax held in the prices of its lines taxed at that rate, as the store
    // keeps it on the receipt.
    static QList<QPair<QString, double>> billTaxes(const Order &order, int decimalPlaces);
    // Vouchers at their value times their quantity.
    static Json voucherList(const Order &order, const DocumentMoney &money);
    // Card, e-money and unpaid payments, then the cash, each at its amount times its quantity.
    static Json paymentList(const Order &order, const DocumentMoney &money);

    // The amount a payment row shows: the cash given for cash, else the keyed amount when there
    // is one, else the amount applied.
    static double paymentAmount(const Promotion &payment);
    // An option item's price with its own option items' prices, for the quantity chosen (the
    // included quantity, else the chosen one).
    static double optionTotal(const ProductOptionItem &item);
    // The sub-total: the bill total less the item discounts.
    static double subTotal(const Order &order);
    // A tax rate with its fraction dropped ("8" for 8.5).
    static QString wholeRate(double rate);
    // An item discount's name with "- " in front unless it holds a "-" already.
    static QString discountName(const QString &name);
    // The first bill discount, and the service charge, or null.
    static PromotionPtr firstBillDiscount(const Order &order);

    // Built-in rows: sub-total, first bill discount, the service charge when asked and the order
    // has one, one row per tax rate, total (bold).
    static PrintRows summaryRows(const Order &order, const DocumentMoney &money,
                                 bool withServiceCharge = false);
    // Built-in rows: vouchers, payments, cash tip, card tip, change (bold).
    static PrintRows paymentRows(const Order &order, const DocumentMoney &money);
    // The upper-cased tax label with its rate: "VAT (10%)".
    static QString taxLabel(const QString &rate);
};

} // namespace brevane
