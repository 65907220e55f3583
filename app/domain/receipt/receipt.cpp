#include "app/domain/receipt/receipt.h"

#include "app/core/json_support.h"
#include "app/domain/order/payment_type.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <tuple>

namespace brevane {

namespace {

struct PaymentTime
{
    QDateTime at;
    int microseconds = 0;
};

// An ISO 8601 date, optionally followed by "T" or a blank and a time with optional seconds,
// fraction and zone ("Z" or an offset). Without a zone the time is local; with one it is held in
// UTC. None when the text is no such date or names a day or time that does not exist.
std::optional<PaymentTime> parseIsoTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"((?: ?([zZ])| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    QString fraction = m.captured(7).left(6);
    fraction = fraction.leftJustified(6, QLatin1Char('0'));
    const int micros = fraction.toInt();
    const QTime time(number(4), number(5), number(6), micros / 1000);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    PaymentTime out;
    out.microseconds = micros % 1000;
    if (m.capturedLength(8) > 0 || m.capturedLength(9) > 0) {
        int offset = 0;
        if (m.capturedLength(9) > 0) {
            offset = (number(10) * 60 + number(11)) * 60;
            if (m.captured(9) == QLatin1String("-"))
                offset = -offset;
        }
        out.at = QDateTime(date, time, QTimeZone(offset)).toUTC();
    } else {
        out.at = QDateTime(date, time);
    }
    if (!out.at.isValid())
        return std::nullopt;
    return out;
}

double sumOfValues(const QList<ReceiptItemDiscount> &rows)
{
    double sum = 0.0;
    for (const ReceiptItemDiscount &row : rows)
        sum += row.paymentValue;
    return sum;
}

auto comparedFields(const Receipt &r)
{
    return std::tie(r.checkNumber, r.receiptNumber, r.staffName, r.openAt, r.tableName, r.guest,
                    r.tip, r.billTotalPriceExcludePromotionsAndIncludeTax, r.netSales, r.subtotal,
                    r.billDiscount, r.taxOnNotTaxedItems, r.coupon, r.credit, r.other,
                    r.cashReceived, r.cashChange, r.items, r.promotions, r.isDeleted, r.customer,
                    r.tax, r.orderSequence, r.posno, r.timePayment, r.timePaymentMicroseconds,
                    r.totalAmount);
}

} // namespace

Receipt Receipt::fromJson(const Json &j)
{
    Receipt r;
    r.storeCode = json::reqString(j, "store_code");
    r.checkNumber = json::optInt(j, "check_number");
    r.receiptNumber = json::optInt(j, "receipt_number");
    r.staffName = json::optString(j, "staff_name");
    r.openAt = json::optString(j, "open_at");
    r.tableName = json::optString(j, "table_name");
    r.customer = json::optRecord<Customer>(j, "customer", Customer::fromJson);
    r.guest = json::optInt(j, "guest");
    r.tip = json::optDouble(j, "tip");
    r.billTotalPriceExcludePromotionsAndIncludeTax =
        json::optDouble(j, "bill_total_price_exclude_promotions_and_include_tax");
    r.netSales = json::optDouble(j, "net_sales");
    r.subtotal = json::optDouble(j, "subtotal");
    r.billDiscount = json::optDouble(j, "bill_discount");
    r.taxOnNotTaxedItems = json::optDouble(j, "tax_on_not_taxed_items");
    r.taxList = json::optObjectList<ReceiptTax>(j, "tax_list", ReceiptTax::fromJson);
    r.coupon = json::optDouble(j, "coupon");
    r.credit = json::optDouble(j, "credit");
    r.other = json::optDouble(j, "other");
    r.cashReceived = json::optDouble(j, "cash_received");
    r.cashChange = json::optDouble(j, "cash_change");
    r.items = json::optObjectList<ReceiptMainItem>(j, "items", ReceiptMainItem::fromJson);
    r.promotions =
        json::optObjectList<ReceiptItemDiscount>(j, "promotions", ReceiptItemDiscount::fromJson);
    r.tax = json::optRecord<Tax>(j, "tax", Tax::fromJson);
    r.isDeleted = json::optBool(j, "is_deleted");
    r.cash = json::optDouble(j, "cash");
    r.cashtip = json::optDouble(j, "cashtip");
    r.credittip = json::optDouble(j, "credittip");
    r.orderSequence = json::optInt(j, "order_sequence");
    r.posno = json::optString(j, "posno");
    const QString paidAt = json::reqString(j, "time_payment");
    const std::optional<PaymentTime> time = parseIsoTime(paidAt);
    if (!time)
        throw DecodeError("time_payment",
                          "\"" + paidAt.toStdString() + "\" is not an ISO 8601 date and time");
    r.timePayment = time->at;
    r.timePaymentMicroseconds = time->microseconds;
    r.totalAmount = json::optDouble(j, "total_amount");
    r.serviceCharge = json::optDouble(j, "service_charge");
    r.qrString = json::nullableString(j, "qr_string");
    r.status = json::optEnum<ReceiptStatus>(j, "status", ReceiptStatus::Normal);
    return r;
}

Json Receipt::toJson() const
{
    const auto rows = [](const QList<ReceiptItemDiscount> &list) {
        return json::list(list, [](const ReceiptItemDiscount &d) { return d.toJson(); });
    };
    Json j = Json::object();
    j["store_code"] = json::str(storeCode);
    j["check_number"] = checkNumber;
    j["receipt_number"] = receiptNumber;
    j["staff_name"] = json::str(staffName);
    j["open_at"] = json::str(openAt);
    j["table_name"] = json::str(tableName);
    j["customer"] = customer ? customer->toJson() : Json(nullptr);
    j["guest"] = guest;
    j["tip"] = tip;
    j["bill_total_price_exclude_promotions_and_include_tax"] =
        billTotalPriceExcludePromotionsAndIncludeTax;
    j["net_sales"] = netSales;
    j["subtotal"] = subtotal;
    j["bill_discount"] = billDiscount;
    j["tax_on_not_taxed_items"] = taxOnNotTaxedItems;
    j["tax_list"] = json::list(taxList, [](const ReceiptTax &t) { return t.toJson(); });
    j["coupon"] = coupon;
    j["credit"] = credit;
    j["other"] = other;
    j["cash_received"] = cashReceived;
    j["cash_change"] = cashChange;
    j["items"] = json::list(items, [](const ReceiptMainItem &i) { return i.toJson(); });
    j["promotions"] = rows(promotions);
    j["tax"] = tax ? tax->toJson() : Json(nullptr);
    j["is_deleted"] = isDeleted;
    j["cash"] = cash;
    j["cashtip"] = cashtip;
    j["credittip"] = credittip;
    j["order_sequence"] = orderSequence;
    j["posno"] = json::str(posno);
    j["time_payment"] = json::str(timePaymentText());
    j["total_amount"] = totalAmount;
    j["service_charge"] = serviceCharge;
    j["qr_string"] = json::nullable(qrString);
    j["status"] = json::enumName(status);
    return j;
}

QString Receipt::timePaymentText() const
{
    QString text = timePayment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (timePaymentMicroseconds != 0)
        text += QStringLiteral("%1").arg(timePaymentMicroseconds, 3, 10, QLatin1Char('0'));
    if (timePayment.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    return text;
}

QString Receipt::displayTableName() const
{
    return tableName == QLatin1String("SHARING_TABLE") ? QStringLiteral("~") : tableName;
}

QString Receipt::displayOpenAt() const
{
    if (openAt.isEmpty())
        return QString();
    return openAt.left(2) + QLatin1Char(':') + openAt.mid(2);
}

QList<ReceiptItemDiscount>
Receipt::promotionsOfTypes(std::initializer_list<PaymentType> types) const
{
    QList<ReceiptItemDiscount> out;
    for (const ReceiptItemDiscount &row : promotions) {
        for (const PaymentType type : types) {
            if (row.paymentType == toWire(type)) {
                out.append(row);
                break;
            }
        }
    }
    return out;
}

QList<ReceiptItemDiscount> Receipt::voucherPromotions() const
{
    return promotionsOfTypes({PaymentType::Voucher});
}

QList<ReceiptItemDiscount> Receipt::discountBillPromotions() const
{
    return promotionsOfTypes({PaymentType::Discount});
}

std::optional<ReceiptItemDiscount> Receipt::serviceChargePromotion() const
{
    const QList<ReceiptItemDiscount> rows = promotionsOfTypes({PaymentType::Service});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<ReceiptItemDiscount> Receipt::paymentPromotions() const
{
    const QString cashType = toWire(PaymentType::Cash);
    QList<ReceiptItemDiscount> rows = promotionsOfTypes(
        {PaymentType::Credit, PaymentType::EMoney, PaymentType::Cash, PaymentType::Unpaid});
    double cashAmount = cashReceived;
    if (!rows.isEmpty() && cashReceived < 1) {
        cashAmount = 0.0;
        for (const ReceiptItemDiscount &row : rows) {
            if (row.paymentType == cashType)
                cashAmount += row.paymentValue;
        }
    }
    rows.removeIf(
        [&cashType](const ReceiptItemDiscount &row) { return row.paymentType == cashType; });
    if (cashAmount >= 1) {
        ReceiptItemDiscount cashRow;
        cashRow.paymentType = cashType;
        cashRow.paymentName = cashType;
        cashRow.paymentValue = cashAmount;
        rows.append(cashRow);
    }
    return rows;
}

double Receipt::getTotalVoucherValue() const
{
    return sumOfValues(voucherPromotions());
}

bool Receipt::operator==(const Receipt &o) const
{
    return comparedFields(*this) == comparedFields(o);
}

size_t qHash(const Receipt &r, size_t seed)
{
    seed = qHashMulti(seed, r.checkNumber, r.receiptNumber, r.staffName, r.openAt, r.tableName,
                      r.guest, r.tip, r.billTotalPriceExcludePromotionsAndIncludeTax, r.netSales,
                      r.subtotal, r.billDiscount, r.taxOnNotTaxedItems, r.coupon);
    seed = qHashMulti(seed, r.credit, r.other, r.cashReceived, r.cashChange, r.isDeleted,
                      r.orderSequence, r.posno, r.timePayment.toMSecsSinceEpoch(),
                      r.timePaymentMicroseconds, r.totalAmount);
    for (const ReceiptMainItem &i : r.items)
        seed = qHash(i, seed);
    for (const ReceiptItemDiscount &d : r.promotions)
        seed = qHash(d, seed);
    if (r.customer)
        seed = qHash(*r.customer, seed);
    if (r.tax)
        seed = qHash(*r.tax, seed ^ 0x9e3779b9U);
    return seed;
}

} // namespace brevane
