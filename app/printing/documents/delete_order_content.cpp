/*
 * Prepares the slip of a deleted order from the pos, user and order stored at construction.
 * build() reads the settings and goes one of two ways: named values from params() into the
 * template, or the rows of builtInRows() stacked in a column. The two ways are independent, so a
 * new value has to be added to both to appear on both slips. Neither asks for the order's payment
 * list.
 */
#include "app/printing/documents/delete_order_content.h"

#include "app/printing/documents/document_money.h"
#include "app/printing/documents/document_rows.h"
#include "app/printing/documents/order_print_values.h"
#include "app/printing/receipt_config.h"
#include "app/printing/render_element.h"

namespace brevane {

DeleteOrderContent::DeleteOrderContent(Pos pos, User user, Order order)
    : m_pos(std::move(pos)), m_user(std::move(user)), m_order(std::move(order))
{
}

std::unique_ptr<QWidget> DeleteOrderContent::build() const
{
    // The switch and the template are read from the same settings object, so they belong together
    // even if ReceiptConfig::settings() later returns another.
    const std::shared_ptr<const ReceiptConfig::Settings> settings = ReceiptConfig::settings();
    if (settings->isUseTemplate)
        return buildTemplateDocument(settings->deleteOrderTemplate,
                                     params(DocumentRows::dateTimeText(DocumentRows::now())));
    return PrinterUtil::createColumn(builtInRows());
}

PrintRows DeleteOrderContent::builtInRows() const
{
    const DocumentMoney money(m_pos);
    PrintRows rows;
    rows.push_back(PrinterUtil::createLogoReceipt());
    rows.push_back(PrinterUtil::posPrinterStatus(
        QStringLiteral(" ") + DocumentRows::label("deletedSlip") + QStringLiteral(" ")));
    DocumentRows::append(rows, PrinterUtil::createPosHeader(m_pos));
    rows.push_back(PrinterUtil::addDatetime(m_user.name, DocumentRows::now()));
    DocumentRows::append(rows, PrinterUtil::createItemList(m_order.items, m_pos));
    DocumentRows::append(rows, OrderPrintValues::summaryRows(m_order, money));
    rows.push_back(DocumentRows::halves(
        DocumentRows::guestAndTable(QString::number(m_order.guest), m_order.tableName),
        DocumentRows::label("number") + QStringLiteral(".") + PrinterUtil::getNoNumber(m_order)));
    return rows;
}

// Reads no clock itself: the caller gives the time as ready text, while builtInRows() takes it
// from DocumentRows::now().
Json DeleteOrderContent::params(const QString &dateTimeString) const
{
    const DocumentMoney money(m_pos);
    const Order &o = m_order;
    // An order may have no bill discount or no service charge, so both pointers can be null; the
    // name, value and converted value are then set to an empty Json() rather than left out.
    const PromotionPtr discount = OrderPrintValues::firstBillDiscount(o);
    const PromotionPtr service = o.serviceChargePromotion();
    // Computed once and used for both the plain and the converted key, so the two show the same
    // sum.
    const double subTotal = OrderPrintValues::subTotal(o);

    Json p;
    DocumentRows::putStoreParams(p, m_pos);
    p["dateTimeString"] = json::str(dateTimeString);
    p["username"] = json::str(m_user.name);
    p["subTotal"] = money.plainJson(subTotal);
    p["subTotalConvert"] = money.convertedJson(subTotal);
    p["discountBillName"] = discount ? json::str(discount->name) : Json();
    p["discountBillValue"] = discount ? money.plainJson(discount->applyValueInclude) : Json();
    p["discountBillConvertValue"] =
        discount ? money.convertedJson(discount->applyValueInclude) : Json();
    p["serviceChargeName"] = service ? json::str(service->name) : Json();
    p["serviceChargeValue"] = service ? money.plainJson(service->applyValueInclude) : Json();
    p["serviceChargeConvertValue"] =
        service ? money.convertedJson(service->applyValueInclude) : Json();
    Json lines = Json::array();
    // The empty braces ask for the default line style. One entry is added per item, in the order's
    // own sequence, and no items give an empty array.
    for (const OrderItem &line : o.items)
        lines.push_back(OrderPrintValues::lineMap(line, money, {}));
    p["orderList"] = std::move(lines);
    p["taxList"] = OrderPrintValues::taxList(o, money);
    p["total"] = money.plainJson(o.totalAmount);
    p["totalConvert"] = money.convertedJson(o.totalAmount);
    p["guest"] = json::str(QString::number(o.guest));
    p["tableName"] = json::str(o.tableName);
    p["orderSequence"] = json::str(PrinterUtil::getOrderSequence(o));
    p["originCurrency"] = money.originUnit();
    p["destinationCurrency"] = money.destinationUnit();
    p["exchangeRate"] = json::str(money.rateText());
    p["origin"] = money.originUnit();
    p["destination"] = money.destinationUnit();
    return p;
}

} // namespace brevane
