/*
 * Turns one order into a bill in either of two forms. build() picks the form: the template path
 * collects named values with parseParamsToPrintCheck and hands them to buildTemplateDocument,
 * while the other path stacks the rows of builtInRows in a column. Both read the order, pos and
 * user stored at construction and leave them unchanged. The two forms are put together separately,
 * so a value added to one does not appear in the other by itself.
 */
#include "app/printing/documents/check_bill_content.h"

#include "app/printing/documents/document_money.h"
#include "app/printing/documents/document_rows.h"
#include "app/printing/documents/order_print_values.h"
#include "app/printing/receipt_config.h"
#include "app/printing/receipt_split_settings.h"
#include "app/printing/render_element.h"

namespace brevane {

CheckBillContent::CheckBillContent(Order order, Pos pos, std::optional<User> user,
                                   qint64 checkNumber)
    : m_order(std::move(order)), m_pos(std::move(pos)), m_user(std::move(user)),
      m_checkNumber(checkNumber)
{
}

std::unique_ptr<QWidget> CheckBillContent::build() const
{
    // Holding the shared pointer keeps this settings object, and the template in it, alive until
    // the document is built.
    const std::shared_ptr<const ReceiptConfig::Settings> settings = ReceiptConfig::settings();
    if (isUseTemplate())
        return buildTemplateDocument(
            settings->checkBillTemplate,
            parseParamsToPrintCheck(DocumentRows::dateTimeText(DocumentRows::now())));
    return PrinterUtil::createColumn(builtInRows());
}

PrintRows CheckBillContent::builtInRows() const
{
    const DocumentMoney money(m_pos);
    PrintRows rows;
    rows.push_back(PrinterUtil::createLogoReceipt());
    rows.push_back(DocumentRows::title(DocumentRows::label("checkBill")));
    rows.push_back(
        DocumentRows::title(QStringLiteral("<") + m_order.tableName + QStringLiteral("  >")));
    DocumentRows::append(rows, PrinterUtil::createPosHeader(m_pos));
    // The user is optional; without one the name is passed as empty text.
    rows.push_back(
        PrinterUtil::addDatetime(m_user ? m_user->name : QString(), DocumentRows::now()));
    DocumentRows::append(rows, PrinterUtil::createItemList(m_order.items, m_pos));
    DocumentRows::append(rows, OrderPrintValues::summaryRows(m_order, money));
    DocumentRows::append(rows, OrderPrintValues::paymentRows(m_order, money));
    rows.push_back(DocumentRows::halves(
        DocumentRows::guestAndTable(QString::number(m_order.guest), m_order.tableName),
        DocumentRows::label("number") + QStringLiteral(".") + PrinterUtil::getNoNumber(m_order)));
    // The settings pointer is a temporary that lives to the end of this statement, long enough for
    // the footer text to be read.
    DocumentRows::append(rows,
                         DocumentRows::footer(ReceiptConfig::settings()->contentFooterPrintCheck));
    return rows;
}

// Sets the same keys for each order and marks an absent value with an empty Json(), so the
// template can tell an order without a promotion or tip from one that has it.
Json CheckBillContent::parseParamsToPrintCheck(const QString &dateTimeString) const
{
    const DocumentMoney money(m_pos);
    const Order &o = m_order;
    const PromotionPtr discount = OrderPrintValues::firstBillDiscount(o);
    const PromotionPtr service = o.serviceChargePromotion();
    const double subTotal = OrderPrintValues::subTotal(o);
    // Zero and negative amounts give an empty Json() instead of a figure: a cash tip of 0 leaves
    // both of its keys empty, while 2.5 gives a plain and a converted value.
    auto positive = [&money](double amount, bool converted) {
        if (amount <= 0)
            return Json();
        return converted ? money.convertedJson(amount) : money.plainJson(amount);
    };

    Json p;
    DocumentRows::putStoreParams(p, m_pos);
    p["posNo"] = json::str(m_pos.id.value_or(QString()));
    p["checkNumber"] = json::str(PrinterUtil::getCheckNoNumber(m_checkNumber));
    p["numberNo"] = json::str(PrinterUtil::getNoNumber(o));
    p["orderNo"] = json::str(PrinterUtil::formatSequence(PrinterUtil::orderSequenceText(o)));
    p["dateTimeString"] = json::str(dateTimeString);
    p["username"] = m_user ? json::str(m_user->name) : Json();
    p["guest"] = json::str(QString::number(o.guest));
    p["tableName"] = json::str(o.tableName);
    p["subTotal"] = money.plainJson(subTotal);
    // totalPrice and totalPriceConvert carry the sub-total, like subTotal; the order's totalAmount
    // goes under total and totalConvert further down.
    p["totalPrice"] = money.plainJson(subTotal);
    p["totalPriceConvert"] = money.convertedJson(subTotal);
    // The pointer is tested before each use because the order may have no bill discount; the name
    // and both amounts are then empty together. The service charge follows the same rule.
    p["discountBillName"] = discount ? json::str(discount->name) : Json();
    p["discountBillValue"] = discount ? money.plainJson(discount->applyValueInclude) : Json();
    p["discountBillConvertValue"] =
        discount ? money.convertedJson(discount->applyValueInclude) : Json();
    p["serviceChargeName"] = service ? json::str(service->name) : Json();
    p["serviceChargeValue"] = service ? money.plainJson(service->applyValueInclude) : Json();
    p["serviceChargeConvertValue"] =
        service ? money.convertedJson(service->applyValueInclude) : Json();
    p["total"] = money.plainJson(o.totalAmount);
    p["totalConvert"] = money.convertedJson(o.totalAmount);
    p["cashTipValue"] = positive(o.cashTip, false);
    p["cashTipConvertValue"] = positive(o.cashTip, true);
    p["creditTipValue"] = positive(o.creditTip, false);
    p["creditTipConvertValue"] = positive(o.creditTip, true);
    p["changeValue"] = positive(o.change, false);
    p["changeConvertValue"] = positive(o.change, true);
    // Each unit goes out under two keys, so a template can use either name.
    p["originCurrency"] = money.originUnit();
    p["origin"] = money.originUnit();
    p["destinationCurrency"] = money.destinationUnit();
    p["destination"] = money.destinationUnit();
    p["exchangeRate"] = json::str(money.rateText());
    // Starts as an array so that an order without items gives an empty list and not an empty
    // Json().
    Json lines = Json::array();
    const OrderPrintValues::LineStyle style{true, OrderPrintValues::OptionEntries::TwoLevelsMarked};
    for (const OrderItem &line : o.items)
        lines.push_back(OrderPrintValues::lineMap(line, money, style));
    p["orderList"] = std::move(lines);
    p["taxList"] = OrderPrintValues::taxList(o, money);
    p["voucherList"] = OrderPrintValues::voucherList(o, money);
    p["paymentList"] = OrderPrintValues::paymentList(o, money);
    return p;
}

} // namespace brevane
