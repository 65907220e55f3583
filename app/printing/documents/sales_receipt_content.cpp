/*
 * Produces the receipt of a paid order, either through the receipt template or as built-in rows.
 * build() chooses: the template path goes through params(), which collects the time, tax rates and
 * order sequence and hands them to parseParamsPrintReceipt; the other path stacks builtInRows.
 * Both read the same order and rely on OrderPrintValues for lines, taxes, vouchers and payments,
 * and on DocumentMoney for amounts. The title, user and QR text are optional, and each path leaves
 * them out in its own way.
 */
#include "app/printing/documents/sales_receipt_content.h"

#include "app/printing/documents/document_money.h"
#include "app/printing/documents/document_rows.h"
#include "app/printing/documents/order_print_values.h"
#include "app/printing/receipt_config.h"
#include "app/printing/receipt_split_settings.h"
#include "app/printing/render_element.h"

namespace brevane {

namespace {

// Keeps the order of the order's own tax list, which then becomes the order of the tax rows in the
// template.
QStringList taxKeysOf(const Order &order)
{
    QStringList keys;
    for (const auto &entry : order.taxList)
        keys << entry.first;
    return keys;
}

// Missing text becomes an empty Json value; text that is present but empty is still passed on as
// text.
Json optionalText(const std::optional<QString> &text)
{
    return text ? json::str(*text) : Json();
}

} // namespace

PrintReceiptContent::PrintReceiptContent(Pos pos, Order order, std::optional<QString> title,
                                         std::optional<User> user, qint64 checkNumber,
                                         std::optional<QString> qrString)
    : m_pos(std::move(pos)), m_order(std::move(order)), m_title(std::move(title)),
      m_user(std::move(user)), m_checkNumber(checkNumber), m_qrString(std::move(qrString))
{
}

std::unique_ptr<QWidget> PrintReceiptContent::build() const
{
    const std::shared_ptr<const ReceiptConfig::Settings> settings = ReceiptConfig::settings();
    if (isUseTemplate())
        return buildTemplateDocument(settings->receiptTemplate, params());
    return PrinterUtil::createColumn(builtInRows());
}

PrintRows PrintReceiptContent::builtInRows() const
{
    const DocumentMoney money(m_pos);
    PrintRows rows;
    // A missing title and an empty one both give no row, so a plain receipt starts with the logo.
    if (m_title && !m_title->isEmpty())
        rows.push_back(PrinterUtil::addCenterBoldText(*m_title));
    rows.push_back(PrinterUtil::createLogoReceipt());
    DocumentRows::append(rows, PrinterUtil::createPosHeader(m_pos));
    rows.push_back(DocumentRows::fullWidthText(DocumentRows::label("number") + QStringLiteral(".") +
                                               PrinterUtil::getNoNumber(m_order)));
    // Without a user the row is still printed, with the time alone. The time is the moment of
    // building, not a time stored in the order.
    rows.push_back(
        PrinterUtil::addDatetime(m_user ? m_user->name : QString(), DocumentRows::now()));
    rows.push_back(DocumentRows::leftHalfText(DocumentRows::label("checkNumber") +
                                              QStringLiteral(":") +
                                              PrinterUtil::getCheckNoNumber(m_checkNumber)));
    DocumentRows::append(rows, PrinterUtil::createItemList(m_order.items, m_pos));
    DocumentRows::append(rows, OrderPrintValues::summaryRows(m_order, money, true));
    DocumentRows::append(rows, OrderPrintValues::paymentRows(m_order, money));
    rows.push_back(PrinterUtil::addPaymentInformation(
        DocumentRows::guestAndTable(QString::number(m_order.guest), m_order.tableName), QString()));
    // The bracketed sequence is printed on each receipt here, whereas a reprint shows it only for
    // a deleted receipt. params() builds the same text for the template.
    rows.push_back(PrinterUtil::addCenterRightText(
        QStringLiteral("[") + PrinterUtil::getOrderSequence(m_order) + QStringLiteral("]")));
    DocumentRows::append(rows, DocumentRows::footer(ReceiptConfig::settings()->contentFooter));
    if (m_qrString)
        rows.push_back(DocumentRows::qrCode(*m_qrString));
    return rows;
}

// Gathers the values that depend on the clock or are derived from the order, so that
// parseParamsPrintReceipt gives the same map for the same arguments.
Json PrintReceiptContent::params() const
{
    return parseParamsPrintReceipt(
        DocumentRows::dateTimeText(DocumentRows::now()), taxKeysOf(m_order),
        QStringLiteral("[") + PrinterUtil::getOrderSequence(m_order) + QStringLiteral("]"));
}

Json PrintReceiptContent::parseParamsPrintReceipt(const QString &dateTimeString,
                                                  const QStringList &taxKeys,
                                                  const QString &orderSequence) const
{
    const DocumentMoney money(m_pos);
    const Order &o = m_order;
    // Both the discount and the service charge may be null, and every use below checks for that
    // first. Only the first bill discount is passed to the template.
    const PromotionPtr discount = OrderPrintValues::firstBillDiscount(o);
    const PromotionPtr service = o.serviceChargePromotion();
    const double subTotal = OrderPrintValues::subTotal(o);
    // A tip or change of 0 or less becomes an empty value, not a formatted zero: a cashTip of 0
    // leaves both cash tip keys empty, while 5 fills both, one per currency.
    auto positive = [&money](double amount, bool converted) {
        if (amount <= 0)
            return Json();
        return converted ? money.convertedJson(amount) : money.plainJson(amount);
    };

    Json p;
    p["title"] = optionalText(m_title);
    DocumentRows::putStoreParams(p, m_pos);
    p["noNumber"] = json::str(PrinterUtil::getNoNumber(o));
    p["dateTimeString"] = json::str(dateTimeString);
    p["username"] = m_user ? json::str(m_user->name) : Json();
    p["checkNumber"] = json::str(PrinterUtil::getCheckNoNumber(m_checkNumber));
    p["subTotal"] = money.plainJson(subTotal);
    p["subTotalConvert"] = money.convertedJson(subTotal);
    p["discountBillName"] = discount ? json::str(discount->name) : Json();
    p["discountBillValue"] = discount ? money.plainJson(discount->applyValueInclude) : Json();
    p["serviceChargeName"] = service ? json::str(service->name) : Json();
    p["serviceChargeValue"] = service ? money.plainJson(service->applyValueInclude) : Json();
    p["serviceChargeConvertValue"] =
        service ? money.convertedJson(service->applyValueInclude) : Json();
    p["discountBillConvertValue"] =
        discount ? money.convertedJson(discount->applyValueInclude) : Json();
    Json lines = Json::array();
    for (const OrderItem &line : o.items)
        lines.push_back(OrderPrintValues::lineMap(line, money, {}));
    p["orderList"] = std::move(lines);
    // The tax rows follow the given rates, each with its amount from the order.
    Json taxes = Json::array();
    // The outer loop runs over the rates, so they set the order: keys "8" and "10" against rows
    // named "10" and "8" give "8" first. Names must match exactly as text; a rate without a row
    // adds nothing, and a row whose rate is not asked for is left out.
    const Json all = OrderPrintValues::taxList(o, money);
    for (const QString &rate : taxKeys)
        for (const Json &tax : all)
            if (tax["name"] == json::str(rate))
                taxes.push_back(tax);
    p["taxList"] = std::move(taxes);
    p["total"] = money.plainJson(o.totalAmount);
    p["totalConvert"] = money.convertedJson(o.totalAmount);
    p["voucherList"] = OrderPrintValues::voucherList(o, money);
    p["paymentList"] = OrderPrintValues::paymentList(o, money);
    p["cashTipValue"] = positive(o.cashTip, false);
    p["cashTipConvertValue"] = positive(o.cashTip, true);
    p["creditTipValue"] = positive(o.creditTip, false);
    p["creditTipConvertValue"] = positive(o.creditTip, true);
    p["changeValue"] = positive(o.change, false);
    p["changeConvertValue"] = positive(o.change, true);
    p["guest"] = json::str(QString::number(o.guest));
    p["tableName"] = json::str(o.tableName);
    // Stored as given, so the brackets must already be in the argument, as params() puts them.
    p["orderSequence"] = json::str(orderSequence);
    p["originCurrency"] = money.originUnit();
    p["destinationCurrency"] = money.destinationUnit();
    p["exchangeRate"] = json::str(money.rateText());
    p["origin"] = money.originUnit();
    p["destination"] = money.destinationUnit();
    p["qrString"] = optionalText(m_qrString);
    return p;
}

} // namespace brevane
