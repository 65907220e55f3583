#include "app/domain/receipt/receipt.h"

#include "app/core/record_fields.h"
#include "app/domain/order/payment_type.h"

#include <QRegularExpression>
#include <QTimeZone>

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

// "time_payment": required, an ISO 8601 date and time.
void readPaymentTime(Receipt &r, const Json *v)
{
    if (!v)
        json::missing("time_payment");
    if (!v->is_string())
        json::wrongKind("time_payment", "text", *v);
    const QString paidAt = json::toQString(*v);
    const std::optional<PaymentTime> time = parseIsoTime(paidAt);
    if (!time)
        throw DecodeError("time_payment",
                          "\"" + paidAt.toStdString() + "\" is not an ISO 8601 date and time");
    r.timePayment = time->at;
    r.timePaymentMicroseconds = time->microseconds;
}

Json writePaymentTime(const Receipt &r)
{
    return json::str(r.timePaymentText());
}

} // namespace

BREVANE_RECORD(
    Receipt, field(&Receipt::storeCode, "store_code", Required),
    field(&Receipt::checkNumber, "check_number", Compared),
    field(&Receipt::receiptNumber, "receipt_number", Compared),
    field(&Receipt::staffName, "staff_name", Compared),
    field(&Receipt::openAt, "open_at", Compared),
    field(&Receipt::tableName, "table_name", Compared),
    field(&Receipt::customer, "customer", Compared), field(&Receipt::guest, "guest", Compared),
    field(&Receipt::tip, "tip", Compared),
    field(&Receipt::billTotalPriceExcludePromotionsAndIncludeTax,
          "bill_total_price_exclude_promotions_and_include_tax", Compared),
    field(&Receipt::netSales, "net_sales", Compared),
    field(&Receipt::subtotal, "subtotal", Compared),
    field(&Receipt::billDiscount, "bill_discount", Compared),
    field(&Receipt::taxOnNotTaxedItems, "tax_on_not_taxed_items", Compared),
    field(&Receipt::taxList, "tax_list"), field(&Receipt::coupon, "coupon", Compared),
    field(&Receipt::credit, "credit", Compared), field(&Receipt::other, "other", Compared),
    field(&Receipt::cashReceived, "cash_received", Compared),
    field(&Receipt::cashChange, "cash_change", Compared), field(&Receipt::items, "items", Compared),
    field(&Receipt::promotions, "promotions", Compared), field(&Receipt::tax, "tax", Compared),
    field(&Receipt::isDeleted, "is_deleted", Compared), field(&Receipt::cash, "cash"),
    field(&Receipt::cashtip, "cashtip"), field(&Receipt::credittip, "credittip"),
    field(&Receipt::orderSequence, "order_sequence", Compared),
    field(&Receipt::posno, "posno", Compared),
    custom<Receipt>("time_payment", readPaymentTime, writePaymentTime),
    local(&Receipt::timePayment, Compared), local(&Receipt::timePaymentMicroseconds, Compared),
    field(&Receipt::totalAmount, "total_amount", Compared),
    field(&Receipt::serviceCharge, "service_charge"), field(&Receipt::qrString, "qr_string"),
    field(&Receipt::status, "status"))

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

} // namespace brevane
