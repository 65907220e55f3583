/*
 * Converts a row of the order list between JSON and OrderHeader through one field table, and
 * derives the texts and the colour shown for it. Decoding also replaces a missing or shared table
 * name with "~" and builds the main table from the row's code and name. The derived values are
 * worked out from the members at each call and nothing is cached, so they follow changes to the
 * header. Where both reservation flags matter, the conflict flag is tested before the mapping flag
 * and wins when both are set.
 */
#include "app/domain/order_list/order_header.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/record_fields.h"

namespace brevane {

namespace {

// Stands for a shared table, and also for a header that has no table name.
const QString kShared = QStringLiteral("~");

} // namespace

// Three of the four parameters are texts, and their order differs from that of the members: the
// open date comes first, the store and table codes last. Swapped arguments would still compile.
OrderHeader::OrderHeader(QString openDate_, std::optional<qint64> orderCode_, QString storeCode_,
                         QString tableCode_)
    : storeCode(std::move(storeCode_)), tableCode(std::move(tableCode_)),
      openDate(std::move(openDate_)), orderCode(orderCode_)
{
}

// Decoding, encoding and equality all work from this table. An entry without Compared, such as tip
// or staffName, is carried in the JSON but does not make two headers differ. Some names cross
// over: cash is "cash_received", while cashAmount is "cash". The selected flag is local, so it
// counts in equality without having a JSON name. The table member has no entry: it is neither
// written nor compared, and fromJson builds it.
BREVANE_RECORD_FIELDS(
    kOrderHeaderFields, field(&OrderHeader::id, "id", Compared | NullIsEmpty),
    field(&OrderHeader::storeCode, "store_code", Compared),
    field(&OrderHeader::primaryPosId, "primary_pos_code", Compared),
    field(&OrderHeader::posId, "pos_code", Compared),
    field(&OrderHeader::tableCode, "table_code", Compared),
    field(&OrderHeader::tableName, "table_name", Compared | NullIsEmpty),
    field(&OrderHeader::thirdPartCode, "third_party_code"),
    field(&OrderHeader::oldTableId, "old_table", Compared),
    field(&OrderHeader::startTime, "open_at", Compared),
    field(&OrderHeader::guestAttribute, "guest_attribute", Compared),
    field(&OrderHeader::openDate, "open_date", Compared),
    field(&OrderHeader::orderCode, "order_sequence", Compared | NullIsEmpty),
    field(&OrderHeader::guest, "guest", Compared, 1),
    field(&OrderHeader::totalByPrice, "bill_total_price", Compared),
    field(&OrderHeader::itemDiscountByPrice, "item_discount", Compared),
    field(&OrderHeader::itemDiscountExcludeVAT, "item_discount_exclude_vat", Compared),
    field(&OrderHeader::billDiscountByPrice, "bill_discount", Compared),
    field(&OrderHeader::billDiscountExcludeVAT, "bill_discount_exclude_vat", Compared),
    field(&OrderHeader::taxExclude, "tax_on_taxed_items", Compared),
    field(&OrderHeader::taxInclude, "tax_on_not_taxed_items", Compared),
    field(&OrderHeader::totalAmount, "bill_total_price_after_promotions", Compared),
    field(&OrderHeader::totalTaxExclude, "uchigokei", Compared),
    field(&OrderHeader::orderType, "order_type", Compared),
    field(&OrderHeader::paymentAt, "pay_at", Compared), field(&OrderHeader::startAt, "start_at"),
    field(&OrderHeader::totalTaxInclude, "sotogokei", Compared),
    field(&OrderHeader::status, "status", Compared),
    field(&OrderHeader::isPaid, "is_paid", Compared),
    field(&OrderHeader::isDelete, "is_deleted", Compared),
    field(&OrderHeader::regionCode, "race", Compared),
    field(&OrderHeader::totalByPriceExcludeTax, "bill_total_price_exclude_vat"),
    field(&OrderHeader::coupon, "coupon", Compared),
    field(&OrderHeader::change, "cash_change", Compared), field(&OrderHeader::cashAmount, "cash"),
    field(&OrderHeader::tip, "tip"), field(&OrderHeader::other, "other"),
    field(&OrderHeader::cash, "cash_received", Compared),
    field(&OrderHeader::credit, "credit", Compared),
    field(&OrderHeader::emoney, "emoney", Compared),
    field(&OrderHeader::orderBy, "order_by", Compared),
    field(&OrderHeader::accountReceivable, "account_receivable"),
    field(&OrderHeader::countItems, "count_items", Compared),
    field(&OrderHeader::isCheck, "is_check", Compared),
    field(&OrderHeader::isEmoney, "is_emoney", Compared),
    field(&OrderHeader::isMappingTC, "is_mapping_tc", Compared),
    field(&OrderHeader::isConflictTC, "is_conflict_tc", Compared),
    field(&OrderHeader::printStatus, "print_status", Compared),
    field(&OrderHeader::fullName, "full_name", Compared | NullIsEmpty),
    field(&OrderHeader::externalTablenames, "external_tablenames"),
    field(&OrderHeader::internalTablenames, "internal_tablenames"),
    field(&OrderHeader::checkNumber, "check_number", Compared),
    field(&OrderHeader::orderStatus, "order_status"), field(&OrderHeader::staffName, "staff_name"),
    field(&OrderHeader::isSplit, "is_joined_table"), local(&OrderHeader::selected, Compared))

OrderHeader OrderHeader::fromJson(const Json &j)
{
    OrderHeader h = record::decode<OrderHeader>(j, kOrderHeaderFields);
    // From here on tableName holds a value, which the dereference below depends on.
    if (!h.tableName || *h.tableName == QLatin1String("SHARING_TABLE"))
        h.tableName = kShared;
    // Carries only the code and the name. A header made with the key constructor has no table,
    // since only decoding sets it.
    Table table;
    table.id = Json(h.tableCode.toStdString());
    table.name = *h.tableName;
    h.table = table;
    return h;
}

Json OrderHeader::toJson() const
{
    return record::encode(*this, kOrderHeaderFields);
}

QString OrderHeader::getOrderStatusString() const
{
    // The reservation flags count only in the Escort state. A linked order that has moved on to
    // Order, for example, gives its plain status name again.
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
    // There is no default case, so a compiler can warn when a new state is left out.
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
        // Same precedence as in getOrderStatusString, so that text and colour agree: conflict,
        // then mapping, then plain escort.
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
    // Reached only by a value that matches no case above.
    return OrderStatusColor::other;
}

QString OrderHeader::getOrderNumberFormat() const
{
    const QString number = orderCode ? QString::number(*orderCode) : QString();
    // Only pads and does not cut: 42 gives "042", and 1234 stays "1234".
    return number.rightJustified(3, QLatin1Char('0'));
}

QString OrderHeader::getFinishTime() const
{
    // Both conditions are needed: a paid order of another type gives an empty text, as does an
    // unpaid table order.
    if (orderType == QLatin1String("eat_in") && isPaid)
        return QStringLiteral("Paid ") + Pipe::timehhmmFormat(paymentAt);
    return QString();
}

QString OrderHeader::getDisplayTableName() const
{
    const QString external = externalTablenames.value_or(QStringList()).join(QLatin1Char(','));
    // The main table leads and the further tables follow: "5" with 6 and 7 gives "5,6,7". A
    // missing list adds nothing.
    const auto posTables = [this] {
        QStringList names{tableName.value_or(QString())};
        names += internalTablenames.value_or(QStringList());
        return names.join(QLatin1Char(','));
    };
    if (isConflictTC)
        return external + QStringLiteral(" ~ ???");
    if (isMappingTC)
        return external + QStringLiteral(" ~ ") + posTables();
    // A decoded header has a name by now, so this serves headers built in code, such as one made
    // from the four keys alone.
    if (!tableName)
        return kShared;
    return posTables();
}

QString OrderHeader::getOrderTitle() const
{
    // An empty name is treated like a missing one, so the title does not end in a bare " - ".
    if (!fullName || fullName->isEmpty())
        return getDisplayTableName();
    return getDisplayTableName() + QStringLiteral(" - ") + *fullName;
}

// Takes the members to compare from the field table, so a new member joins the comparison by an
// entry marked Compared there, with no change here.
BREVANE_RECORD_EQUALITY(OrderHeader, kOrderHeaderFields)

} // namespace brevane
