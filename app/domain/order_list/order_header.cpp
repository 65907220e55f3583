#include "app/domain/order_list/order_header.h"

#include "app/core/common_color.h"
#include "app/core/json_support.h"
#include "app/core/pipe.h"

#include <tuple>

namespace brevane {

namespace {

const QString kShared = QStringLiteral("~");

// An absent id compares as the empty text.
Json comparableId(const Json &id)
{
    return id.is_null() ? Json("") : id;
}

auto comparedFields(const OrderHeader &h)
{
    return std::make_tuple(
        comparableId(h.id), h.storeCode, h.primaryPosId, h.posId, h.tableCode, h.oldTableId,
        h.startTime, h.guestAttribute, h.openDate, h.orderCode.value_or(0), h.guest, h.totalByPrice,
        h.itemDiscountByPrice, h.itemDiscountExcludeVAT, h.billDiscountByPrice,
        h.billDiscountExcludeVAT, h.taxExclude, h.taxInclude, h.totalAmount, h.totalTaxExclude,
        h.totalTaxInclude, h.status, h.isPaid, h.isDelete, h.regionCode, h.cash, h.credit, h.change,
        h.coupon, h.emoney, h.orderBy, h.tableName.value_or(QString()), h.paymentAt, h.orderType,
        h.countItems, h.isCheck, h.isEmoney, h.isMappingTC, h.isConflictTC, h.printStatus,
        h.fullName.value_or(QString()), h.checkNumber, h.selected);
}

std::optional<QStringList> nullableStringList(const Json &j, const char *key)
{
    if (json::isAbsent(j, key))
        return std::nullopt;
    return json::optStringList(j, key);
}

Json stringListOrNull(const std::optional<QStringList> &list)
{
    return list ? json::stringList(*list) : Json(nullptr);
}

} // namespace

OrderHeader::OrderHeader(QString openDate_, std::optional<qint64> orderCode_, QString storeCode_,
                         QString tableCode_)
    : storeCode(std::move(storeCode_)), tableCode(std::move(tableCode_)),
      openDate(std::move(openDate_)), orderCode(orderCode_)
{
}

OrderHeader OrderHeader::fromJson(const Json &j)
{
    OrderHeader h(json::optString(j, "open_date"), json::nullableInt(j, "order_sequence"),
                  json::optString(j, "store_code"), json::optString(j, "table_code"));
    if (const Json *id = json::find(j, "id"))
        h.id = *id;
    h.primaryPosId = json::optString(j, "primary_pos_code");
    h.posId = json::optString(j, "pos_code");
    h.tableName = json::nullableString(j, "table_name");
    h.thirdPartCode = json::nullableString(j, "third_party_code");
    h.oldTableId = json::optString(j, "old_table");
    h.startTime = json::optString(j, "open_at");
    h.guestAttribute = json::optString(j, "guest_attribute");
    h.guest = json::optInt(j, "guest", 1);
    h.totalByPrice = json::optDouble(j, "bill_total_price");
    h.itemDiscountByPrice = json::optDouble(j, "item_discount");
    h.itemDiscountExcludeVAT = json::optDouble(j, "item_discount_exclude_vat");
    h.billDiscountByPrice = json::optDouble(j, "bill_discount");
    h.billDiscountExcludeVAT = json::optDouble(j, "bill_discount_exclude_vat");
    h.taxExclude = json::optDouble(j, "tax_on_taxed_items");
    h.taxInclude = json::optDouble(j, "tax_on_not_taxed_items");
    h.totalAmount = json::optDouble(j, "bill_total_price_after_promotions");
    h.totalTaxExclude = json::optDouble(j, "uchigokei");
    h.orderType = json::optString(j, "order_type");
    h.paymentAt = json::optString(j, "pay_at");
    h.totalTaxInclude = json::optDouble(j, "sotogokei");
    h.status = json::optString(j, "status");
    h.isPaid = json::optBool(j, "is_paid");
    h.isDelete = json::optBool(j, "is_deleted");
    h.regionCode = json::optString(j, "race");
    h.coupon = json::optDouble(j, "coupon");
    h.change = json::optDouble(j, "cash_change");
    h.cash = json::optDouble(j, "cash_received");
    h.credit = json::optDouble(j, "credit");
    h.emoney = json::optDouble(j, "emoney");
    h.orderBy = json::optString(j, "order_by", QStringLiteral("0"));
    h.countItems = json::optInt(j, "count_items");
    h.isCheck = json::optBool(j, "is_check");
    h.isEmoney = json::optBool(j, "is_emoney");
    h.isMappingTC = json::optBool(j, "is_mapping_tc");
    h.isConflictTC = json::optBool(j, "is_conflict_tc");
    h.printStatus = json::optEnum<PrintStatus>(j, "print_status", PrintStatus::Null);
    h.fullName = json::nullableString(j, "full_name");
    h.checkNumber = json::optInt(j, "check_number");
    h.orderStatus = json::optEnum<OrderStatus>(j, "order_status", OrderStatus::Ready);
    h.staffName = json::optString(j, "staff_name");
    h.isSplit = json::optBool(j, "is_joined_table");

    h.startAt = json::nullableString(j, "start_at");
    h.totalByPriceExcludeTax = json::optDouble(j, "bill_total_price_exclude_vat");
    h.cashAmount = json::optDouble(j, "cash");
    h.tip = json::optDouble(j, "tip");
    h.other = json::optDouble(j, "other");
    h.accountReceivable = json::optDouble(j, "account_receivable");
    h.externalTablenames = nullableStringList(j, "external_tablenames");
    h.internalTablenames = nullableStringList(j, "internal_tablenames");

    if (!h.tableName || *h.tableName == QLatin1String("SHARING_TABLE"))
        h.tableName = kShared;
    Table table;
    table.id = Json(h.tableCode.toStdString());
    table.name = *h.tableName;
    h.table = table;
    return h;
}

Json OrderHeader::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["store_code"] = json::str(storeCode);
    j["primary_pos_code"] = json::str(primaryPosId);
    j["pos_code"] = json::str(posId);
    j["table_code"] = json::str(tableCode);
    j["table_name"] = json::nullable(tableName);
    j["third_party_code"] = json::nullable(thirdPartCode);
    j["old_table"] = json::str(oldTableId);
    j["open_at"] = json::str(startTime);
    j["guest_attribute"] = json::str(guestAttribute);
    j["open_date"] = json::str(openDate);
    j["order_sequence"] = json::nullable(orderCode);
    j["guest"] = guest;
    j["bill_total_price"] = totalByPrice;
    j["item_discount"] = itemDiscountByPrice;
    j["item_discount_exclude_vat"] = itemDiscountExcludeVAT;
    j["bill_discount"] = billDiscountByPrice;
    j["bill_discount_exclude_vat"] = billDiscountExcludeVAT;
    j["tax_on_taxed_items"] = taxExclude;
    j["tax_on_not_taxed_items"] = taxInclude;
    j["bill_total_price_after_promotions"] = totalAmount;
    j["uchigokei"] = totalTaxExclude;
    j["order_type"] = json::str(orderType);
    j["pay_at"] = json::str(paymentAt);
    j["start_at"] = json::nullable(startAt);
    j["sotogokei"] = totalTaxInclude;
    j["status"] = json::str(status);
    j["is_paid"] = isPaid;
    j["is_deleted"] = isDelete;
    j["race"] = json::str(regionCode);
    j["bill_total_price_exclude_vat"] = totalByPriceExcludeTax;
    j["coupon"] = coupon;
    j["cash_change"] = change;
    j["cash"] = cashAmount;
    j["tip"] = tip;
    j["other"] = other;
    j["cash_received"] = cash;
    j["credit"] = credit;
    j["emoney"] = emoney;
    j["order_by"] = json::str(orderBy);
    j["account_receivable"] = accountReceivable;
    j["count_items"] = countItems;
    j["is_check"] = isCheck;
    j["is_emoney"] = isEmoney;
    j["is_mapping_tc"] = isMappingTC;
    j["is_conflict_tc"] = isConflictTC;
    j["print_status"] = json::enumName(printStatus);
    j["full_name"] = json::nullable(fullName);
    j["external_tablenames"] = stringListOrNull(externalTablenames);
    j["internal_tablenames"] = stringListOrNull(internalTablenames);
    j["check_number"] = checkNumber;
    j["order_status"] = json::enumName(orderStatus);
    j["staff_name"] = json::str(staffName);
    j["is_joined_table"] = isSplit;
    return j;
}

QString OrderHeader::getOrderStatusString() const
{
    if (orderStatus == OrderStatus::Escort) {
        if (isConflictTC)
            return QStringLiteral("tablecheck_conflict");
        if (isMappingTC)
            return QStringLiteral("tablecheck");
    }
    return toWire(orderStatus);
}

QRgb OrderHeader::getOrderStatusColor() const
{
    switch (orderStatus) {
    case OrderStatus::Ready:
    case OrderStatus::reserved:
        return OrderStatusColor::reserved;
    case OrderStatus::Order:
        return OrderStatusColor::order;
    case OrderStatus::Check:
        return OrderStatusColor::check;
    case OrderStatus::clearing:
        return OrderStatusColor::clearing;
    case OrderStatus::Keep:
        return OrderStatusColor::keep;
    case OrderStatus::momo:
        return OrderStatusColor::momo;
    case OrderStatus::tto_check:
        return OrderStatusColor::ttoCheck;
    case OrderStatus::Escort:
        if (isConflictTC)
            return OrderStatusColor::isConflictTC;
        if (isMappingTC)
            return OrderStatusColor::isMappingTC;
        return OrderStatusColor::escort;
    case OrderStatus::merge:
        return OrderStatusColor::merge;
    case OrderStatus::Paid:
    case OrderStatus::Deleted:
        return OrderStatusColor::other;
    case OrderStatus::PrintCheck:
    case OrderStatus::CheckBill:
        return CommonColor::printCheck;
    }
    return OrderStatusColor::other;
}

QString OrderHeader::getOrderNumberFormat() const
{
    const QString number = orderCode ? QString::number(*orderCode) : QString();
    return number.rightJustified(3, QLatin1Char('0'));
}

QString OrderHeader::getFinishTime() const
{
    if (orderType == QLatin1String("eat_in") && isPaid)
        return QStringLiteral("Paid ") + Pipe::timehhmmFormat(paymentAt);
    return QString();
}

QString OrderHeader::getDisplayTableName() const
{
    const QString external = externalTablenames.value_or(QStringList()).join(QLatin1Char(','));
    const auto posTables = [this] {
        QStringList names{tableName.value_or(QString())};
        names += internalTablenames.value_or(QStringList());
        return names.join(QLatin1Char(','));
    };
    if (isConflictTC)
        return external + QStringLiteral(" ~ ???");
    if (isMappingTC)
        return external + QStringLiteral(" ~ ") + posTables();
    if (!tableName)
        return kShared;
    return posTables();
}

QString OrderHeader::getOrderTitle() const
{
    if (!fullName || fullName->isEmpty())
        return getDisplayTableName();
    return getDisplayTableName() + QStringLiteral(" - ") + *fullName;
}

bool OrderHeader::operator==(const OrderHeader &o) const
{
    return comparedFields(*this) == comparedFields(o);
}

size_t qHash(const OrderHeader &h, size_t seed)
{
    const Json id = comparableId(h.id);
    seed = qHashMulti(
        seed, QString::fromStdString(id.is_number() ? std::to_string(id.get<double>()) : id.dump()),
        h.storeCode, h.primaryPosId, h.posId, h.tableCode, h.oldTableId, h.startTime,
        h.guestAttribute, h.openDate, h.orderCode.value_or(0), h.guest);
    seed = qHashMulti(seed, h.totalByPrice, h.itemDiscountByPrice, h.itemDiscountExcludeVAT,
                      h.billDiscountByPrice, h.billDiscountExcludeVAT, h.taxExclude, h.taxInclude,
                      h.totalAmount, h.totalTaxExclude, h.totalTaxInclude, h.status, h.isPaid,
                      h.isDelete, h.regionCode);
    seed = qHashMulti(seed, h.cash, h.credit, h.change, h.coupon, h.emoney, h.orderBy,
                      h.tableName.value_or(QString()), h.paymentAt, h.orderType, h.countItems,
                      h.isCheck, h.isEmoney, h.isMappingTC, h.isConflictTC);
    return qHashMulti(seed, static_cast<int>(h.printStatus), h.fullName.value_or(QString()),
                      h.checkNumber, h.selected);
}

} // namespace brevane
