#include "app/domain/order/order.h"

#include "app/core/json_support.h"
#include "app/domain/order/object_writer.h"

#include <QHashFunctions>

namespace brevane {

namespace {

// An order sequence the server never gave compares as the empty text.
Json orderKey(const Json &code)
{
    return code.is_null() ? Json("") : code;
}

} // namespace

Order Order::decodeFields(const Json &j)
{
    Order o;
    o.id = json::anyValue(j, "id");
    o.storeId = json::optString(j, "store_code");
    o.primaryPosId = json::optString(j, "primary_pos_code");
    o.posId = json::optString(j, "pos_code");
    o.tableId = json::optString(j, "table_code");
    o.tableName = json::optString(j, "table_name");
    o.oldTableId = json::optString(j, "old_table");
    o.startTime = json::optString(j, "open_at");
    o.guestAttribute = json::optString(j, "guest_attribute");
    o.openDate = json::optString(j, "open_date");
    o.orderCode = json::anyValue(j, "order_sequence");
    o.dpseq = json::nullableInt(j, "dpseq");
    o.guest = json::optInt(j, "guest", 1);
    o.billTotalPrice = json::optDouble(j, "bill_total_price");
    o.billTotalPriceExcludeTax = json::optDouble(j, "bill_total_price_exclude_vat");
    o.itemDiscount = json::optDouble(j, "item_discount");
    o.itemDiscountExcludeVAT = json::optDouble(j, "item_discount_exclude_vat");
    o.billDiscount = json::optDouble(j, "bill_discount");
    o.billDiscountExcludeVAT = json::optDouble(j, "bill_discount_exclude_vat");
    o.taxExclude = json::optDouble(j, "tax_on_taxed_items");
    o.taxInclude = json::optDouble(j, "tax_on_not_taxed_items");
    o.totalAmount = json::optDouble(j, "bill_total_price_exclude_promotions_and_include_tax");
    o.totalTaxExclude = json::optDouble(j, "uchigokei");
    o.orderType = json::optString(j, "order_type");
    o.paymentAt = json::optString(j, "pay_at");
    o.startAt = json::nullableString(j, "start_at");
    o.totalTaxInclude = json::optDouble(j, "sotogokei");
    o.status = json::optString(j, "order_status");
    o.isPaid = json::optBool(j, "is_paid");
    o.isDelete = json::optBool(j, "is_deleted");
    o.items = json::optList<OrderItem>(j, "items", [](const Json &e) {
        if (!e.is_object())
            json::wrongKind("items", "object", e);
        return OrderItem::fromJson(e);
    });
    o.regionCode = json::optString(j, "race");
    o.coupon = json::optDouble(j, "coupon");
    o.change = json::optDouble(j, "cash_change");
    o.due = json::optDouble(j, "due");
    o.other = json::optDouble(j, "other");
    o.cashReceived = json::optDouble(j, "cash_received");
    o.cashAmount = json::optDouble(j, "cash");
    o.cashTip = json::optDouble(j, "cashtip");
    o.creditTip = json::optDouble(j, "credittip");
    o.credit = json::optDouble(j, "credit");
    o.emoney = json::optDouble(j, "emoney");
    o.orderBy = json::optString(j, "order_by", QStringLiteral("0"));
    o.promotions = json::optList<PromotionPtr>(j, "promotions", [](const Json &e) {
        if (!e.is_object())
            json::wrongKind("promotions", "object", e);
        return std::make_shared<Promotion>(Promotion::fromJson(e));
    });
    o.accountReceivable = json::optDouble(j, "account_receivable");
    o.count = json::optInt(j, "count");
    o.isCheck = json::optBool(j, "is_check");
    o.isEmoney = json::optBool(j, "is_emoney");
    o.isMappingTC = json::optBool(j, "is_mapping_tc");
    o.isConflictTC = json::optBool(j, "is_conflict_tc");
    if (auto c = json::optRecord<Customer>(j, "customer", Customer::fromJson))
        o.customer = std::make_shared<Customer>(std::move(*c));
    if (const Json *t = json::find(j, "taxList"); t && !t->is_null()) {
        if (!t->is_object())
            json::wrongKind("taxList", "object", *t);
        o.taxList.reserve(static_cast<qsizetype>(t->size()));
        for (const auto &[rate, amount] : t->items()) {
            const std::string path = "taxList." + rate;
            if (!amount.is_number())
                throw DecodeError(path, "expected number, got " + json::kindName(amount));
            o.taxList.append({QString::fromStdString(rate), amount.get<double>()});
        }
    }
    o.tableStaffId = json::optString(j, "tablestaff");
    if (auto r = json::optRecord<Reservation>(j, "reservation_tablecheck", Reservation::fromJson))
        o.reservation = std::make_shared<Reservation>(std::move(*r));
    o.totalServiceCharge = json::optDouble(j, "total_service_charge");
    o.totalServiceChargeExcludeVat = json::optDouble(j, "total_service_charge_exclude_vat");
    o.serviceChargeVat = json::optDouble(j, "service_charge_vat");
    return o;
}

Order Order::fromJson(const Json &j)
{
    Order o = decodeFields(j);
    // The server's own figure is replaced by the plain sum over the top-level lines.
    double sum = 0;
    for (const OrderItem &line : o.items)
        sum += line.totalPriceExcludeVat;
    o.billTotalPriceExcludeTax = sum;
    // The money engine refills the tax list; a stale one from the server is not kept.
    o.taxList.clear();
    return o;
}

Json Order::toJson()
{
    Json lines = Json::array();
    lines.get_ref<Json::array_t &>().reserve(static_cast<std::size_t>(items.size()));
    for (OrderItem &line : items)
        lines.push_back(line.toJson());
    return encode(std::move(lines), true);
}

Json Order::toJson() const
{
    return encode(json::list(items, [](const OrderItem &line) { return line.toJson(); }), true);
}

Json Order::toDisplayJson() const
{
    return encode(json::list(items, [](const OrderItem &line) { return line.toJson(); }), false);
}

Json Order::encode(Json lines, bool withPassword) const
{
    Json taxes = Json::object();
    for (const auto &[rate, amount] : taxList)
        taxes[rate.toStdString()] = amount;
    Json customerJson = nullptr;
    if (customer)
        customerJson = withPassword ? customer->toJson() : customer->toPublicJson();

    ObjectWriter w(57);
    w.add("id", id)
        .add("store_code", json::str(storeId))
        .add("primary_pos_code", json::str(primaryPosId))
        .add("pos_code", json::str(posId))
        .add("table_code", tableId.isEmpty() ? Json(nullptr) : json::str(tableId))
        .add("table_name", json::str(tableName))
        .add("old_table", json::str(oldTableId))
        .add("open_at", json::str(startTime))
        .add("guest_attribute", json::str(guestAttribute))
        .add("open_date", json::str(openDate))
        .add("order_sequence", orderCode)
        .add("dpseq", json::nullable(dpseq))
        .add("guest", guest)
        .add("bill_total_price", billTotalPrice)
        .add("bill_total_price_exclude_vat", billTotalPriceExcludeTax)
        .add("item_discount", itemDiscount)
        .add("item_discount_exclude_vat", itemDiscountExcludeVAT)
        .add("bill_discount", billDiscount)
        .add("bill_discount_exclude_vat", billDiscountExcludeVAT)
        .add("tax_on_taxed_items", taxExclude)
        .add("tax_on_not_taxed_items", taxInclude)
        .add("bill_total_price_exclude_promotions_and_include_tax", totalAmount)
        .add("uchigokei", totalTaxExclude)
        .add("order_type", json::str(orderType))
        .add("pay_at", json::str(paymentAt))
        .add("start_at", json::nullable(startAt))
        .add("sotogokei", totalTaxInclude)
        .add("order_status", json::str(status))
        .add("is_paid", isPaid)
        .add("is_deleted", isDelete)
        .add("items", std::move(lines))
        .add("race", json::str(regionCode))
        .add("coupon", coupon)
        .add("cash_change", change)
        .add("due", due)
        .add("other", other)
        .add("cash_received", cashReceived)
        .add("cash", cashAmount)
        .add("cashtip", cashTip)
        .add("credittip", creditTip)
        .add("credit", credit)
        .add("emoney", emoney)
        .add("order_by", json::str(orderBy))
        .add("promotions",
             json::list(promotions, [](const PromotionPtr &p) { return p->toJson(); }))
        .add("account_receivable", accountReceivable)
        .add("count", count)
        .add("is_check", isCheck)
        .add("is_emoney", isEmoney)
        .add("is_mapping_tc", isMappingTC)
        .add("is_conflict_tc", isConflictTC)
        .add("customer", std::move(customerJson))
        .add("taxList", std::move(taxes))
        .add("tablestaff", json::str(tableStaffId))
        .add("reservation_tablecheck", reservation ? reservation->toJson() : Json(nullptr))
        .add("total_service_charge", totalServiceCharge)
        .add("total_service_charge_exclude_vat", totalServiceChargeExcludeVat)
        .add("service_charge_vat", serviceChargeVat);
    return w.take();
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

Order Order::clone() const
{
    const std::string text = toJson().dump();
    return decodeFields(Json::parse(text));
}

QString Order::displayStartTime() const
{
    if (startTime.size() < 3)
        return startTime;
    return startTime.left(2) + QLatin1Char(':') + startTime.mid(2);
}

bool Order::operator==(const Order &o) const
{
    return storeId == o.storeId && primaryPosId == o.primaryPosId && posId == o.posId &&
           tableId == o.tableId && oldTableId == o.oldTableId &&
           orderKey(orderCode) == orderKey(o.orderCode) && items == o.items;
}

size_t qHash(const Order &order, size_t seed)
{
    size_t h =
        qHashMulti(seed, order.storeId, order.primaryPosId, order.posId, order.tableId,
                   order.oldTableId, QString::fromStdString(orderKey(order.orderCode).dump()));
    for (const OrderItem &line : order.items)
        h = qHashMulti(h, qHash(line));
    return h;
}

} // namespace brevane
