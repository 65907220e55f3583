/*
 * Produces the check handed out for an order, either from a stored template or from the built-in
 * rows. build() reads the receipt settings and picks one of two paths: parseParamsToPrintCheck
 * gathers the values a template reads, or builtInRows stacks ready rows into a column. The
 * template path merges equal order lines first, while the built-in path passes the order's items
 * on as they are. The object holds its own order, POS and user, and its const methods work on
 * copies where they need to add lines together.
 */
#include "app/printing/documents/print_check_content.h"

#include "app/printing/documents/document_money.h"
#include "app/printing/documents/document_rows.h"
#include "app/printing/documents/order_print_values.h"
#include "app/printing/receipt_config.h"
#include "app/printing/receipt_split_settings.h"
#include "app/printing/render_element.h"

#include <algorithm>

namespace brevane {

namespace {

// The line's item discounts as records of its own, so adding to them leaves the order alone.
void ownDiscounts(OrderItem &line)
{
    // Item discounts are the records addInto adds to, so they alone are duplicated; other
    // promotions stay shared with the order. Null entries are passed over.
    for (PromotionPtr &promotion : line.promotions)
        if (promotion && promotion->isType(PaymentType::ItemDiscount))
            promotion = std::make_shared<Promotion>(*promotion);
}

// Adds the second line's figures to the first. It writes into the first line's discount record, so
// that line must have been through ownDiscounts beforehand. Unit prices are left alone, as they
// belong to one piece.
void addInto(OrderItem &into, const OrderItem &line)
{
    into.quantity += line.quantity;
    into.totalPrice += line.totalPrice;
    into.totalPriceExcludeVat += line.totalPriceExcludeVat;
    // Topping lines of equal lines match one for one.
    for (qsizetype i = 0; i < into.toppingItems.size() && i < line.toppingItems.size(); ++i) {
        // The bounds check on both lists keeps the indexing valid if one line has fewer toppings
        // than the other.
        into.toppingItems[i].quantity += line.toppingItems[i].quantity;
        into.toppingItems[i].totalPrice += line.toppingItems[i].totalPrice;
    }
    const QList<PromotionPtr> ours = into.itemDiscountPromotion();
    const QList<PromotionPtr> theirs = line.itemDiscountPromotion();
    if (theirs.isEmpty())
        return;
    if (ours.isEmpty()) {
        // A fresh copy is needed here too: the next equal line adds to this record, and sharing it
        // would change the order's own discount.
        into.promotions.append(std::make_shared<Promotion>(*theirs.first()));
        return;
    }
    // `ours` is a separate list, but its pointers lead to the records held by `into`, so the sums
    // below reach the merged line. A discount of 2 on one line and 3 on the other becomes 5. Just
    // the first discount of each line is combined.
    Promotion &discount = *ours.first();
    discount.quantity += theirs.first()->quantity;
    discount.applyValueInclude += theirs.first()->applyValueInclude;
    discount.applyValueExclude += theirs.first()->applyValueExclude;
}

} // namespace

PrintCheckContent::PrintCheckContent(Order order, Pos pos, std::optional<User> user, QString guest,
                                     QString tableName, QList<AppFeature> features)
    : m_order(std::move(order)), m_pos(std::move(pos)), m_user(std::move(user)),
      m_guest(std::move(guest)), m_tableName(std::move(tableName)), m_features(std::move(features))
{
}

std::unique_ptr<QWidget> PrintCheckContent::build() const
{
    // Holding the shared pointer keeps these settings, and the template passed from them, alive
    // until the document is built.
    const std::shared_ptr<const ReceiptConfig::Settings> settings = ReceiptConfig::settings();
    if (isUseTemplate())
        return buildTemplateDocument(
            settings->printCheckTemplate,
            parseParamsToPrintCheck(DocumentRows::dateTimeText(DocumentRows::now())));
    return PrinterUtil::createColumn(builtInRows());
}

PrintRows PrintCheckContent::builtInRows() const
{
    const DocumentMoney money(m_pos);
    PrintRows rows;
    rows.push_back(PrinterUtil::createLogoReceipt());
    rows.push_back(DocumentRows::title(DocumentRows::label("printCheck")));
    // The order's own table name goes in the title, while the guest row further down prints the
    // guest and table given to the constructor.
    rows.push_back(
        DocumentRows::title(QStringLiteral("<") + m_order.tableName + QStringLiteral("  >")));
    DocumentRows::append(rows, PrinterUtil::createPosHeader(m_pos));
    rows.push_back(
        PrinterUtil::addDatetime(m_user ? m_user->name : QString(), DocumentRows::now()));
    DocumentRows::append(rows, PrinterUtil::createItemList(m_order.items, m_pos));
    DocumentRows::append(rows, OrderPrintValues::summaryRows(m_order, money));
    rows.push_back(DocumentRows::halves(DocumentRows::guestAndTable(m_guest, m_tableName),
                                        DocumentRows::label("number") + QStringLiteral(".") +
                                            PrinterUtil::getNoNumber(m_order)));
    DocumentRows::append(rows,
                         DocumentRows::footer(ReceiptConfig::settings()->contentFooterPrintCheck));
    return rows;
}

QList<OrderItem> PrintCheckContent::mergedSentLines(const QList<OrderItem> &items,
                                                    bool keepZeroValue)
{
    QList<OrderItem> merged;
    for (const OrderItem &line : items) {
        // Lines still marked new are left out before any comparison, so they add neither a row nor
        // a quantity.
        if (line.isNew)
            continue;
        // What counts as the same line is decided by OrderItem's equality operator, so a change
        // there alters which lines merge. The first of the equal lines sets the position in the
        // result.
        auto same = std::find(merged.begin(), merged.end(), line);
        if (same != merged.end()) {
            addInto(*same, line);
            // Quantities can cancel out: 2 followed by -2 leaves 0 and the entry goes, while 2
            // followed by 3 stays as 5. Removing invalidates `same`, so this has to come after
            // addInto.
            merged.removeIf([](const OrderItem &entry) { return entry.quantity <= 0; });
        } else {
            OrderItem copy = line.copyWith();
            // Has to happen before the copy enters the list, since later equal lines are added
            // straight into it.
            ownDiscounts(copy);
            merged.append(std::move(copy));
        }
    }
    // Runs after merging, so the test sees the summed totals. An entry at 0 whose toppings cost
    // something is kept.
    if (!keepZeroValue)
        merged.removeIf(
            [](const OrderItem &entry) { return entry.totalPrice + entry.toppingsPrice() == 0; });
    return merged;
}

Json PrintCheckContent::parseParamsToPrintCheck(const QString &dateTimeString) const
{
    const DocumentMoney money(m_pos);
    const Order &o = m_order;
    // Either pointer may be null; its keys are then still written, with null values, so the
    // template finds the same set of keys for each order.
    const PromotionPtr discount = OrderPrintValues::firstBillDiscount(o);
    const PromotionPtr service = o.serviceChargePromotion();
    const double subTotal = OrderPrintValues::subTotal(o);

    Json p;
    DocumentRows::putStoreParams(p, m_pos);
    p["numberNo"] = json::str(PrinterUtil::getNoNumber(o));
    p["orderNo"] = json::str(PrinterUtil::formatSequence(PrinterUtil::orderSequenceText(o)));
    p["dateTimeString"] = json::str(dateTimeString);
    p["username"] = m_user ? json::str(m_user->name) : Json();
    // The template's guests and table are the order's own.
    p["guest"] = json::str(QString::number(o.guest));
    p["tableName"] = json::str(o.tableName);
    // "totalPrice" is the sub-total after item discounts, whereas "total" further down is the
    // order's final amount.
    p["totalPrice"] = money.plainJson(subTotal);
    p["totalPriceConvert"] = money.convertedJson(subTotal);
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
    // Each unit is written under two keys, so templates may use the long or the short name.
    p["originCurrency"] = money.originUnit();
    p["origin"] = money.originUnit();
    p["destinationCurrency"] = money.destinationUnit();
    p["destination"] = money.destinationUnit();
    p["exchangeRate"] = json::str(money.rateText());
    Json lines = Json::array();
    const bool keepZero = AppFeature::isOn(m_features, QStringLiteral("PRINT_ZERO_VALUE_ITEM"));
    // Lines carry the product's name rather than the menu name, and options are listed one level
    // deep without markers.
    const OrderPrintValues::LineStyle style{true, OrderPrintValues::OptionEntries::OneLevel};
    for (const OrderItem &line : mergedSentLines(o.items, keepZero))
        lines.push_back(OrderPrintValues::lineMap(line, money, style));
    p["orderList"] = std::move(lines);
    // Taxes are worked out from the whole order, not from the merged lines, so leaving out
    // zero-value lines does not change them.
    p["taxList"] = OrderPrintValues::taxList(o, money);
    return p;
}

} // namespace brevane
