#include "app/domain/order/order.h"

#include "app/core/record_fields.h"

#include <utility>

namespace brevane {

namespace {

// "table_code": an order without a table sends null.
Json tableCodeOrNull(const QString &code)
{
    return code.isEmpty() ? Json(nullptr) : json::str(code);
}

// "taxList": an object of the added tax per rate text, in the order the rates were met.
void readTaxList(Order &o, const Json *t)
{
    if (!t || t->is_null())
        return;
    if (!t->is_object())
        json::wrongKind("taxList", "object", *t);
    o.taxList.reserve(static_cast<qsizetype>(t->size()));
    for (const auto &[rate, amount] : t->items()) {
        if (!amount.is_number())
            throw DecodeError("taxList." + rate, "expected number, got " + json::kindName(amount));
        o.taxList.append({QString::fromStdString(rate), amount.get<double>()});
    }
}

Json writeTaxList(const Order &o)
{
    Json taxes = Json::object();
    for (const auto &[rate, amount] : o.taxList)
        taxes[rate.toStdString()] = amount;
    return taxes;
}

} // namespace

BREVANE_RECORD_FIELDS(
    kOrderFields, field(&Order::id, "id"), field(&Order::storeId, "store_code", Compared),
    field(&Order::primaryPosId, "primary_pos_code", Compared),
    field(&Order::posId, "pos_code", Compared),
    field(&Order::tableId, "table_code", Compared).writeWith(tableCodeOrNull),
    field(&Order::tableName, "table_name"), field(&Order::oldTableId, "old_table", Compared),
    field(&Order::startTime, "open_at"), field(&Order::guestAttribute, "guest_attribute"),
    field(&Order::openDate, "open_date"),
    // An order sequence the server never gave compares as the empty text.
    field(&Order::orderCode, "order_sequence", Compared | NullIsEmpty),
    field(&Order::dpseq, "dpseq"), field(&Order::guest, "guest"),
    field(&Order::billTotalPrice, "bill_total_price"),
    field(&Order::billTotalPriceExcludeTax, "bill_total_price_exclude_vat"),
    field(&Order::itemDiscount, "item_discount"),
    field(&Order::itemDiscountExcludeVAT, "item_discount_exclude_vat"),
    field(&Order::billDiscount, "bill_discount"),
    field(&Order::billDiscountExcludeVAT, "bill_discount_exclude_vat"),
    field(&Order::taxExclude, "tax_on_taxed_items"),
    field(&Order::taxInclude, "tax_on_not_taxed_items"),
    field(&Order::totalAmount, "bill_total_price_exclude_promotions_and_include_tax"),
    field(&Order::totalTaxExclude, "uchigokei"), field(&Order::orderType, "order_type"),
    field(&Order::paymentAt, "pay_at"), field(&Order::startAt, "start_at"),
    field(&Order::totalTaxInclude, "sotogokei"), field(&Order::status, "order_status"),
    field(&Order::isPaid, "is_paid"), field(&Order::isDelete, "is_deleted"),
    field(&Order::items, "items", Compared), field(&Order::regionCode, "race"),
    field(&Order::coupon, "coupon"), field(&Order::change, "cash_change"),
    field(&Order::due, "due"), field(&Order::other, "other"),
    field(&Order::cashReceived, "cash_received"), field(&Order::cashAmount, "cash"),
    field(&Order::cashTip, "cashtip"), field(&Order::creditTip, "credittip"),
    field(&Order::credit, "credit"), field(&Order::emoney, "emoney"),
    field(&Order::orderBy, "order_by"), field(&Order::promotions, "promotions"),
    field(&Order::accountReceivable, "account_receivable"), field(&Order::count, "count"),
    field(&Order::isCheck, "is_check"),
    // A new order starts with these set; a decoded one without the keys has them clear.
    field(&Order::isEmoney, "is_emoney", Optional, false),
    field(&Order::isMappingTC, "is_mapping_tc", Optional, false),
    field(&Order::isConflictTC, "is_conflict_tc", Optional, false),
    field(&Order::customer, "customer"), custom<Order>("taxList", readTaxList, writeTaxList),
    field(&Order::tableStaffId, "tablestaff"), field(&Order::reservation, "reservation_tablecheck"),
    field(&Order::totalServiceCharge, "total_service_charge"),
    field(&Order::totalServiceChargeExcludeVat, "total_service_charge_exclude_vat"),
    field(&Order::serviceChargeVat, "service_charge_vat"))

Order Order::decodeFields(const Json &j)
{
    return record::decode<Order>(j, kOrderFields);
}

namespace {

// What an order read from the server holds beside its keys.
void completeDecodedOrder(Order &o)
{
    // The server's own figure is replaced by the plain sum over the top-level lines.
    double sum = 0;
    for (const OrderItem &line : o.items)
        sum += line.totalPriceExcludeVat;
    o.billTotalPriceExcludeTax = sum;
    // The money engine refills the tax list; a stale one from the server is not kept.
    o.taxList.clear();
}

} // namespace

Order Order::fromJson(const Json &j)
{
    Order o = decodeFields(j);
    completeDecodedOrder(o);
    return o;
}

bool Order::readJsonText(json::TextReader &in, Order &out, int depth)
{
    if (!record::decodeText(in, kOrderFields, out, depth))
        return false;
    completeDecodedOrder(out);
    return true;
}

Json Order::toJson()
{
    for (OrderItem &line : items)
        line.pruneOptionGroups();
    return std::as_const(*this).toJson();
}

Json Order::toJson() const
{
    return record::encode(*this, kOrderFields);
}

Order Order::copyWith(std::optional<qint64> newGuest,
                      std::optional<QList<OrderItem>> newItems) const
{
    Order c = *this;
    c.id = nullptr;
    c.dpseq.reset();
    if (newGuest)
        c.guest = *newGuest;
    const QList<OrderItem> &source = newItems ? *newItems : items;
    c.items.clear();
    c.items.reserve(source.size());
    for (const OrderItem &line : source)
        c.items.append(line.copyWith());
    return c;
}

namespace {

// A line's JSON form carries its option groups, but reading drops them (a store server holds
// options as topping lines): the copy takes the groups the form held from the line itself.
void keepOptionGroups(const OrderItem &line, OrderItem &copy)
{
    if (!line.isHalf) {
        copy.toppings = line.toppings;
        copy.pruneOptionGroups();
    }
    for (qsizetype i = 0; i < line.toppingItems.size() && i < copy.toppingItems.size(); ++i)
        keepOptionGroups(line.toppingItems.at(i), copy.toppingItems[i]);
}

} // namespace

Order Order::clone() const
{
    const std::string text = toJson().dump();
    Order copy = decodeFields(Json::parse(text));
    for (qsizetype i = 0; i < items.size() && i < copy.items.size(); ++i)
        keepOptionGroups(items.at(i), copy.items[i]);
    return copy;
}

QString Order::displayStartTime() const
{
    if (startTime.size() < 3)
        return startTime;
    return startTime.left(2) + QLatin1Char(':') + startTime.mid(2);
}

BREVANE_RECORD_EQUALITY(Order, kOrderFields)

} // namespace brevane
