/*
 * Turns a stored receipt into printable data in two forms: a Json map of named values for
 * templates, and ready rows for the built-in layouts. addCommonParams fills the map, calling
 * lineMap for the item lines and the list helpers for taxes, vouchers and payments; headRows and
 * amountRows produce the rows from the same receipt. Both forms share paymentAmount, so a payment
 * shows the same figure either way. The functions keep no state: the receipt is only read, and
 * DocumentMoney does the formatting and currency conversion.
 */
#include "app/printing/documents/receipt_print_values.h"

#include "app/printing/documents/document_rows.h"
#include "app/printing/documents/order_print_values.h"

#include <cmath>

namespace brevane {

namespace {

// Zero and negative amounts become an empty Json value instead of a formatted zero, so a template
// can tell that there is no change or tip. `converted` picks the second currency.
Json positive(const DocumentMoney &money, double amount, bool converted)
{
    if (amount <= 0)
        return Json();
    return converted ? money.convertedJson(amount) : money.plainJson(amount);
}

} // namespace

// Cash returns its paymentValue even when that is 0, with no fallback. For other types a
// paymentValue of 0 with a monetaryValue of 45 gives 45, while a paymentValue of 50 gives 50.
double ReceiptPrintValues::paymentAmount(const ReceiptItemDiscount &payment)
{
    if (payment.paymentType == toWire(PaymentType::Cash))
        return payment.paymentValue;
    return payment.paymentValue > 0 ? payment.paymentValue : payment.monetaryValue;
}

// lineMap calls this with `withNested` true, and the call for the inner toppings passes false,
// which ends the recursion. A topping of a topping therefore has no "toppings" key, whereas a
// first-level one has the key even when its list is empty.
Json ReceiptPrintValues::toppingMap(const ReceiptItem &topping, const DocumentMoney &money,
                                    bool withNested)
{
    Json map;
    map["taxValue"] = json::str(OrderPrintValues::wholeRate(topping.taxValue));
    map["name"] = json::str(topping.menuName);
    map["translate"] = json::str(topping.translate);
    money.addUnits(map);
    map["price"] = money.plainJson(topping.price);
    map["priceConvert"] = money.convertedJson(topping.price);
    map["quantity"] = json::str(QString::number(topping.quantity));
    map["totalPrice"] = money.plainJson(topping.totalPrice);
    map["totalPriceConvert"] = money.convertedJson(topping.totalPrice);
    if (withNested) {
        Json nested = Json::array();
        for (const ReceiptItem &inner : topping.toppings)
            nested.push_back(toppingMap(inner, money, false));
        map["toppings"] = std::move(nested);
    }
    return map;
}

Json ReceiptPrintValues::lineMap(const ReceiptMainItem &line, const DocumentMoney &money)
{
    Json map;
    map["name"] = json::str(line.menuName);
    map["translate"] = json::str(line.translate);
    map["price"] = money.plainJson(line.price);
    map["priceConvert"] = money.convertedJson(line.price);
    map["quantity"] = json::str(QString::number(line.quantity));
    map["totalPrice"] = money.plainJson(line.totalPrice);
    map["totalPriceConvert"] = money.convertedJson(line.totalPrice);
    map["taxValue"] = json::str(OrderPrintValues::wholeRate(line.taxValue));
    money.addUnits(map);

    // Points into the line's own promotions, so it is valid only while `line` is. Promotions after
    // the first do not reach the map.
    const ReceiptItemDiscount *discount =
        line.promotions.isEmpty() ? nullptr : &line.promotions.first();
    // The value type decides which keys are filled: "money" gives the per-unit amount in both
    // currencies, "percent" gives the display text in discountItemValue. With another type these
    // stay empty, but name, quantity and total are still set.
    const bool byMoney = discount && discount->valueType == QLatin1String("money");
    const bool percent = discount && discount->valueType == QLatin1String("percent");
    // A discount counted 0 times has no value per unit: its whole amount stands for it.
    const double perUnit = !discount ? 0
                           : discount->quantity != 0
                               ? discount->monetaryValue / double(discount->quantity)
                               : discount->monetaryValue;
    // The total is negative whichever sign is stored. With a monetaryValue of 3000 and a quantity
    // of 2, the value per unit is 1500 and the total is -3000.
    const double totalOff = discount ? -std::abs(discount->monetaryValue) : 0;
    map["discountItemName"] =
        discount ? json::str(OrderPrintValues::discountName(discount->paymentName)) : Json();
    map["discountItemValueWithCurrency"] = byMoney ? money.plainJson(perUnit) : Json();
    map["discountItemValueWithCurrencyConvert"] = byMoney ? money.convertedJson(perUnit) : Json();
    map["discountItemValue"] =
        percent ? json::str(discount->getPaymentValueDisplay(money.digits())) : Json();
    map["discountItemQuantity"] =
        discount ? json::str(QString::number(discount->quantity)) : Json();
    map["discountItemTotalPrice"] = discount ? money.plainJson(totalOff) : Json();
    map["discountItemTotalPriceConvert"] = discount ? money.convertedJson(totalOff) : Json();

    Json toppings = Json::array();
    for (const ReceiptItem &topping : line.toppings)
        toppings.push_back(toppingMap(topping, money, true));
    map["toppings"] = std::move(toppings);
    return map;
}

Json ReceiptPrintValues::taxList(const Receipt &receipt, const DocumentMoney &money)
{
    Json list = Json::array();
    for (const ReceiptTax &tax : receipt.taxList)
        list.push_back(money.amountMap(tax.taxName, tax.taxValue));
    return list;
}

// A voucher row shows the face value times the count: two vouchers of 50 give 100. amountRows does
// the same sum, so a change to one must be made in the other.
Json ReceiptPrintValues::voucherList(const Receipt &receipt, const DocumentMoney &money)
{
    Json list = Json::array();
    for (const ReceiptItemDiscount &voucher : receipt.voucherPromotions())
        list.push_back(
            money.amountMap(voucher.paymentName, voucher.paymentValue * double(voucher.quantity)));
    return list;
}

Json ReceiptPrintValues::paymentList(const Receipt &receipt, const DocumentMoney &money)
{
    Json list = Json::array();
    for (const ReceiptItemDiscount &payment : receipt.paymentPromotions())
        list.push_back(money.amountMap(payment.paymentName, paymentAmount(payment)));
    return list;
}

// Converts to local time before formatting, as headRows does for its date row, so the template and
// the built-in layout show the same hour.
QString ReceiptPrintValues::paymentTime(const Receipt &receipt)
{
    return DocumentRows::dateTimeText(receipt.timePayment.toLocalTime());
}

// Writes every key even when there is nothing to show, using an empty Json value for a missing
// discount, service charge, change or tip. RePrintContent copies these values by key name, so
// renaming one here means renaming it there as well.
void ReceiptPrintValues::addCommonParams(Json &p, const Receipt &r, const Pos &pos,
                                         const DocumentMoney &money)
{
    // The list needs a name of its own because `discount` points into it; taking the address from
    // a temporary list would leave the pointer dangling.
    const QList<ReceiptItemDiscount> discounts = r.discountBillPromotions();
    const ReceiptItemDiscount *discount = discounts.isEmpty() ? nullptr : &discounts.first();
    const std::optional<ReceiptItemDiscount> service = r.serviceChargePromotion();

    DocumentRows::putStoreParams(p, pos);
    p["noNumber"] = json::str(PrinterUtil::getNoNumber(r.orderSequence, r.posno));
    p["timePayment"] = json::str(paymentTime(r));
    p["username"] = json::str(r.staffName);
    p["checkNumber"] = json::str(PrinterUtil::getCheckNoNumber(r.checkNumber));
    p["subTotal"] = money.plainJson(r.subtotal);
    p["subTotalConvert"] = money.convertedJson(r.subtotal);
    p["discountBillName"] = discount ? json::str(discount->paymentName) : Json();
    p["discountBillValue"] = discount ? money.plainJson(discount->monetaryValue) : Json();
    p["discountBillConvertValue"] =
        discount ? money.convertedJson(discount->monetaryValue) : Json();
    p["serviceChargeName"] = service ? json::str(service->paymentName) : Json();
    p["serviceChargeValue"] = service ? money.plainJson(service->monetaryValue) : Json();
    p["serviceChargeConvertValue"] = service ? money.convertedJson(service->monetaryValue) : Json();
    Json lines = Json::array();
    for (const ReceiptMainItem &line : r.items)
        lines.push_back(lineMap(line, money));
    p["orderList"] = std::move(lines);
    p["taxList"] = taxList(r, money);
    p["total"] = money.plainJson(r.totalAmount);
    p["totalConvert"] = money.convertedJson(r.totalAmount);
    p["voucherList"] = voucherList(r, money);
    p["paymentList"] = paymentList(r, money);
    p["changeValue"] = positive(money, r.cashChange, false);
    p["changeConvertValue"] = positive(money, r.cashChange, true);
    p["cashTipValue"] = positive(money, r.cashtip, false);
    p["cashTipConvertValue"] = positive(money, r.cashtip, true);
    p["creditTipValue"] = positive(money, r.credittip, false);
    p["creditTipConvertValue"] = positive(money, r.credittip, true);
    p["guest"] = json::str(QString::number(r.guest));
    p["tableName"] = json::str(r.tableName);
    p["originCurrency"] = money.originUnit();
    p["destinationCurrency"] = money.destinationUnit();
    p["exchangeRate"] = json::str(money.rateText());
    // The two units are stored a second time under shorter keys, with the same content as
    // originCurrency and destinationCurrency.
    p["origin"] = money.originUnit();
    p["destination"] = money.destinationUnit();
}

PrintRows ReceiptPrintValues::headRows(const Receipt &receipt, const Pos &pos)
{
    PrintRows rows;
    rows.push_back(
        DocumentRows::leftHalfText(DocumentRows::label("number") + QStringLiteral(".") +
                                   PrinterUtil::getNoNumber(receipt.orderSequence, receipt.posno)));
    rows.push_back(PrinterUtil::addDatetime(receipt.staffName, receipt.timePayment.toLocalTime()));
    rows.push_back(DocumentRows::leftHalfText(DocumentRows::label("checkNumber") +
                                              QStringLiteral(":") +
                                              PrinterUtil::getCheckNoNumber(receipt.checkNumber)));
    DocumentRows::append(rows, PrinterUtil::createReceiptItemList(receipt.items, pos));
    return rows;
}

// The order of the push_back calls is the order on paper. Amounts are shown through withSymbol in
// one currency, without the converted figures that the template map carries. The total and the
// change are the bold rows.
PrintRows ReceiptPrintValues::amountRows(const Receipt &r, const DocumentMoney &money)
{
    auto row = [&money](const QString &label, double amount, bool bold = false) {
        return PrinterUtil::addPaymentInformation(label, money.withSymbol(amount), bold);
    };
    PrintRows rows;
    rows.push_back(row(DocumentRows::label("subTotal"), r.subtotal));
    const QList<ReceiptItemDiscount> discounts = r.discountBillPromotions();
    // Only the first bill discount gets a row. It is printed without its sign, so a stored -20
    // shows as 20, whereas the template map passes on the stored value.
    if (!discounts.isEmpty())
        rows.push_back(
            row(discounts.first().paymentName, std::abs(discounts.first().monetaryValue)));
    // Reads the receipt's serviceCharge figure and a translated label, while addCommonParams takes
    // name and amount from the service charge promotion.
    if (r.serviceCharge > 0)
        rows.push_back(row(DocumentRows::label("serviceCharge"), r.serviceCharge));
    // Each tax has its own row with the tax name in brackets; if the label reads "vat" and the
    // name is "8%", the row says "VAT (8%)".
    for (const ReceiptTax &tax : r.taxList)
        rows.push_back(row(DocumentRows::label("vat").toUpper() + QStringLiteral(" (") +
                               tax.taxName + QStringLiteral(")"),
                           tax.taxValue));
    rows.push_back(row(DocumentRows::label("total"), r.totalAmount, true));
    for (const ReceiptItemDiscount &voucher : r.voucherPromotions())
        rows.push_back(row(voucher.paymentName, voucher.paymentValue * double(voucher.quantity)));
    for (const ReceiptItemDiscount &payment : r.paymentPromotions())
        rows.push_back(row(payment.paymentName, paymentAmount(payment)));
    if (r.cashChange > 0)
        rows.push_back(row(DocumentRows::label("change"), r.cashChange, true));
    if (r.cashtip > 0)
        rows.push_back(row(DocumentRows::label("cashTip"), r.cashtip));
    if (r.credittip > 0)
        rows.push_back(row(DocumentRows::label("creditCardTip"), r.credittip));
    return rows;
}

} // namespace brevane
