/*
 * Derives the amounts, names and rows that documents printed from an order share. Two outputs rest
 * on the same small calculations: JSON maps for templates, with amounts in both currencies, and
 * ready rows for the built-in layouts, with amounts in the main currency. Amounts are taken from
 * the order and its promotions, and DocumentMoney formats them at the last step, so sums are done
 * on unrounded doubles here. The order is read and never changed, and no state is kept between
 * calls.
 */
#include "app/printing/documents/order_print_values.h"

#include "app/core/number_format.h"
#include "app/core/translator.h"
#include "app/domain/money/bill_taxes.h"

#include <cmath>

namespace brevane {

namespace {

QString key(const char *name)
{
    return QStringLiteral("printTemplate.settleReport.") + QLatin1String(name);
}

// What a voucher covers: its value per piece (as keyed, else its own) times its pieces.
double voucherAmount(const Promotion &voucher)
{
    // A voucher with a value of 10, a keyed value of 12 and a quantity of 2 covers 24; with a
    // keyed value of 0 it covers 20.
    return (voucher.customizeValue > 0 ? voucher.customizeValue : voucher.value) *
           double(voucher.quantity);
}

qint64 optionQuantity(const ProductOptionItem &item)
{
    // `quantity` counts from 1 upward; at 0 or less `actualQuanlity` is used instead.
    return item.quantity >= 1 ? item.quantity : item.actualQuanlity;
}

Json optionEntry(const ProductOptionItem &item, const QString &prefix, const DocumentMoney &money)
{
    // The entry's price is the item's own, while the total also holds its own option items. At
    // price 2 with 0.5 of options and a quantity of 3, the entry shows 2 as price and 7.5 as
    // total.
    const double total = OrderPrintValues::optionTotal(item);
    Json entry;
    entry["taxValue"] = json::str(OrderPrintValues::wholeRate(item.taxValue));
    entry["name"] = json::str(prefix + item.name);
    entry["translate"] = json::str(item.translate);
    money.addUnits(entry);
    entry["price"] = money.plainJson(item.price);
    entry["priceConvert"] = money.convertedJson(item.price);
    entry["quantity"] = json::str(QString::number(item.quantity));
    entry["totalPrice"] = money.plainJson(total);
    entry["totalPriceConvert"] = money.convertedJson(total);
    return entry;
}

} // namespace

double OrderPrintValues::optionTotal(const ProductOptionItem &item)
{
    // The options' prices are added before multiplying, so they count once per piece.
    return (item.price + item.toppingsPrice()) * double(optionQuantity(item));
}

double OrderPrintValues::subTotal(const Order &order)
{
    // A bill total of 100 with item discounts of 15 gives 85. The bill discount, service charge
    // and taxes are not taken into account here, as summaryRows lists them separately below this
    // amount.
    return order.billTotalPrice - order.totalItemDiscValue();
}

QString OrderPrintValues::wholeRate(double rate)
{
    // The fraction is cut, not rounded: 8.9 gives "8".
    return QString::number(qint64(std::trunc(rate)));
}

QString OrderPrintValues::discountName(const QString &name)
{
    // A "-" anywhere in the name counts, not just at the start, so "Buy-one" stays as it is while
    // "Lunch" becomes "- Lunch".
    return name.contains(QLatin1Char('-')) ? name : QStringLiteral("- ") + name;
}

PromotionPtr OrderPrintValues::firstBillDiscount(const Order &order)
{
    const QList<PromotionPtr> discounts = order.discountBillPromotions();
    // Callers must test for null, which stands for an order without a bill discount.
    return discounts.isEmpty() ? nullptr : discounts.first();
}

double OrderPrintValues::paymentAmount(const Promotion &payment)
{
    if (payment.isType(PaymentType::Cash))
        return payment.value;
    // A payment keyed as 20 with 15 applied shows 20; with nothing keyed it shows 15.
    return payment.customizeValue > 0 ? payment.customizeValue : payment.applyValueInclude;
}

Json OrderPrintValues::optionEntries(const OrderItem &line, const DocumentMoney &money,
                                     OptionEntries options)
{
    const bool marked = options == OptionEntries::TwoLevelsMarked;
    Json entries = Json::array();
    for (const ProductOption &group : line.toppings) {
        for (const ProductOptionItem &item : group.items) {
            // Items that come to 0 or less are left out, so free choices do not appear among the
            // entries.
            if (optionTotal(item) > 0)
                entries.push_back(
                    optionEntry(item, marked ? QStringLiteral("    >>") : QString(), money));
            // This test stands outside the one above, so with TwoLevelsMarked an item's own
            // options are looked at even when the item itself was left out.
            if (!marked)
                continue;
            // The walk ends at this second level; options held by `nested` get no entry of their
            // own, though its total includes the price of its own toppings.
            for (const ProductOption &nestedGroup : item.toppings)
                for (const ProductOptionItem &nested : nestedGroup.items)
                    if (optionTotal(nested) > 0)
                        entries.push_back(optionEntry(nested, QStringLiteral("      >>>"), money));
        }
    }
    return entries;
}

Json OrderPrintValues::toppingMap(const OrderItem &topping, const DocumentMoney &money,
                                  bool withNested)
{
    Json map;
    map["taxValue"] = json::str(wholeRate(topping.taxValue));
    map["name"] = json::str(topping.menuName);
    map["translate"] = json::str(topping.translate);
    money.addUnits(map);
    map["quantity"] = json::str(QString::number(topping.quantity));
    map["price"] = money.plainJson(topping.price);
    map["priceConvert"] = money.convertedJson(topping.price);
    map["totalPrice"] = money.plainJson(topping.totalPrice);
    map["totalPriceConvert"] = money.convertedJson(topping.totalPrice);
    // The inner call passes false, which ends the recursion after one further level. Those inner
    // maps have no "toppingItems" key at all, while an outer topping without inner ones has an
    // empty array.
    if (withNested) {
        Json nested = Json::array();
        for (const OrderItem &inner : topping.toppingItems)
            nested.push_back(toppingMap(inner, money, false));
        map["toppingItems"] = std::move(nested);
    }
    return map;
}

Json OrderPrintValues::lineMap(const OrderItem &line, const DocumentMoney &money,
                               const LineStyle &style)
{
    Json map;
    // A line without a product gets an empty name here rather than falling back to its menu name.
    map["name"] = json::str(style.nameFromProduct ? (line.product ? line.product->name : QString())
                                                  : line.menuName);
    map["translate"] = json::str(line.translate);
    map["price"] = money.plainJson(line.price);
    map["priceConvert"] = money.convertedJson(line.price);
    map["quantity"] = json::str(QString::number(line.quantity));
    map["totalPrice"] = money.plainJson(line.totalPrice);
    map["totalPriceConvert"] = money.convertedJson(line.totalPrice);
    map["taxValue"] = json::str(wholeRate(line.taxValue));
    money.addUnits(map);

    // Just the first item discount is described; the template keys have room for one.
    const QList<PromotionPtr> discounts = line.itemDiscountPromotion();
    const Promotion *discount = discounts.isEmpty() ? nullptr : discounts.first().get();
    // The trailing underscore keeps this flag apart from the `money` parameter. When the type is
    // neither "money" nor "percent", both flags are false and the value keys stay null, while the
    // name, quantity and total are still filled.
    const bool money_ = discount && discount->valueType == QLatin1String("money");
    const bool percent = discount && discount->valueType == QLatin1String("percent");
    // A discount counted 0 times has no value per unit: its whole amount stands for it.
    const double perUnit = !discount ? 0
                           : discount->quantity != 0
                               ? discount->applyValueInclude / double(discount->quantity)
                               : discount->applyValueInclude;
    // Forces a negative figure whichever sign is stored: 4 and -4 both give -4. It uses the amount
    // without tax, whereas the value per unit above is taken from the one including it; 6 over a
    // quantity of 3 gives 2 per unit.
    const double totalOff = discount ? -std::abs(discount->applyValueExclude) : 0;
    map["discountItemName"] = discount ? json::str(discountName(discount->name)) : Json();
    map["discountItemValueWithCurrency"] = money_ ? money.plainJson(perUnit) : Json();
    map["discountItemValueWithCurrencyConvert"] = money_ ? money.convertedJson(perUnit) : Json();
    map["discountItemValue"] =
        percent ? json::str(discount->getDisplayValue(money.digits())) : Json();
    map["discountItemQuantity"] =
        discount ? json::str(QString::number(discount->quantity)) : Json();
    map["discountItemTotalPrice"] = discount ? money.plainJson(totalOff) : Json();
    map["discountItemTotalPriceConvert"] = discount ? money.convertedJson(totalOff) : Json();

    // "toppings" comes from the option groups chosen on the line and "toppingItems" from order
    // lines attached to it, so the two keys hold separate lists.
    map["toppings"] = optionEntries(line, money, style.options);
    Json toppings = Json::array();
    for (const OrderItem &topping : line.toppingItems)
        toppings.push_back(toppingMap(topping, money, true));
    map["toppingItems"] = std::move(toppings);
    return map;
}

QList<QPair<QString, double>> OrderPrintValues::billTaxes(const Order &order, int decimalPlaces)
{
    // The sums are made in the domain code; summaryRows and taxList both go through here, which
    // keeps the printed rows and the template values the same.
    return money::billTaxes(order, decimalPlaces);
}

Json OrderPrintValues::taxList(const Order &order, const DocumentMoney &money)
{
    Json list = Json::array();
    // The main currency's decimals go into the tax calculation itself, and the converted value is
    // then made from that result.
    for (const auto &[rate, amount] : billTaxes(order, money.digits())) {
        Json tax;
        tax["name"] = json::str(rate);
        tax["value"] = money.plainJson(amount);
        tax["valueConvert"] = money.convertedJson(amount);
        money.addUnits(tax);
        list.push_back(std::move(tax));
    }
    return list;
}

Json OrderPrintValues::voucherList(const Order &order, const DocumentMoney &money)
{
    Json list = Json::array();
    // Uses the same voucherAmount as paymentRows, so a voucher shows the same amount in a template
    // and in the built-in layout.
    for (const PromotionPtr &voucher : order.voucherPromotions())
        list.push_back(money.amountMap(voucher->name, voucherAmount(*voucher)));
    return list;
}

Json OrderPrintValues::paymentList(const Order &order, const DocumentMoney &money)
{
    Json list = Json::array();
    for (const PromotionPtr &payment : order.paymentPromotions())
        list.push_back(
            money.amountMap(payment->name, paymentAmount(*payment) * double(payment->quantity)));
    return list;
}

QString OrderPrintValues::taxLabel(const QString &rate)
{
    // Upper-casing covers the translated word alone; the rate is inserted as the text it came in.
    return tr(key("vat")).toUpper() + QStringLiteral(" (") + rate + QStringLiteral("%)");
}

PrintRows OrderPrintValues::summaryRows(const Order &order, const DocumentMoney &money,
                                        bool withServiceCharge)
{
    PrintRows rows;
    // The rows run from the sub-total to the total, in the order they appear on paper; a row whose
    // value is absent is skipped instead of printed as 0.
    rows.push_back(
        PrinterUtil::addPaymentInformation(tr(key("subTotal")), money.withSymbol(subTotal(order))));
    // Shown whenever the discount exists, whatever its amount, unlike the service charge below.
    if (const PromotionPtr discount = firstBillDiscount(order))
        rows.push_back(PrinterUtil::addPaymentInformation(
            discount->name, money.withSymbol(discount->applyValueInclude)));
    const PromotionPtr service = order.serviceChargePromotion();
    // The null test must come before the amount is read, as an order may have no service charge.
    if (withServiceCharge && service && service->applyValueInclude > 0)
        rows.push_back(PrinterUtil::addPaymentInformation(
            tr(key("serviceCharge")), money.withSymbol(service->applyValueInclude)));
    for (const auto &[rate, amount] : billTaxes(order, money.digits()))
        rows.push_back(
            PrinterUtil::addPaymentInformation(taxLabel(rate), money.withSymbol(amount)));
    rows.push_back(PrinterUtil::addPaymentInformation(tr(key("total")),
                                                      money.withSymbol(order.totalAmount), true));
    return rows;
}

PrintRows OrderPrintValues::paymentRows(const Order &order, const DocumentMoney &money)
{
    PrintRows rows;
    // Vouchers come before the payments, and the tips and change follow in fixed order. An order
    // with none of these gives an empty list.
    for (const PromotionPtr &voucher : order.voucherPromotions())
        rows.push_back(PrinterUtil::addPaymentInformation(
            voucher->name, money.withSymbol(voucherAmount(*voucher))));
    for (const PromotionPtr &payment : order.paymentPromotions())
        rows.push_back(PrinterUtil::addPaymentInformation(
            payment->name, money.withSymbol(paymentAmount(*payment))));
    if (order.cashTip > 0)
        rows.push_back(PrinterUtil::addPaymentInformation(tr(key("cashTip")),
                                                          money.withSymbol(order.cashTip)));
    // A card tip is printed whenever there is one, with or without a cash tip.
    if (order.creditTip > 0)
        rows.push_back(PrinterUtil::addPaymentInformation(tr(key("creditCardTip")),
                                                          money.withSymbol(order.creditTip)));
    // Change of 0 or less prints no row.
    if (order.change > 0)
        rows.push_back(PrinterUtil::addPaymentInformation(tr(key("change")),
                                                          money.withSymbol(order.change), true));
    return rows;
}

} // namespace brevane
