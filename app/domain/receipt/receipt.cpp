/*
 * Maps a stored bill to and from JSON and derives the display texts and payment rows from it. The
 * payment time has its own reader and writer, because it is held in two members that have to be
 * joined again on writing. The getters for single kinds of row filter promotions through
 * promotionsOfTypes and return copies, so changing a result leaves the receipt as it was.
 * paymentPromotions goes further and folds the cash into one row.
 */
#include "app/domain/receipt/receipt.h"

#include "app/core/iso_date_time.h"
#include "app/core/record_fields.h"
#include "app/domain/order/payment_type.h"

namespace brevane {

namespace {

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
    // The lines below dereference v, so this relies on missing() not returning.
    if (!v)
        json::missing("time_payment");
    if (!v->is_string())
        json::wrongKind("time_payment", "text", *v);
    const QString paidAt = json::toQString(*v);
    const std::optional<IsoDateTime> time = readIsoDateTime(paidAt);
    if (!time)
        throw DecodeError("time_payment",
                          "\"" + paidAt.toStdString() + "\" is not an ISO 8601 date and time");
    // QDateTime stops at milliseconds, so the rest is kept beside it: a time ending in .123456 is
    // stored as 123 ms and 456 microseconds. Set both together, or the text written back mixes two
    // times.
    r.timePayment = time->at;
    r.timePaymentMicroseconds = time->microseconds;
}

Json writePaymentTime(const Receipt &r)
{
    return json::str(r.timePaymentText());
}

} // namespace

// The custom entry handles only the JSON side of the payment time; the two local entries bring its
// stored parts into equality. Entries without Compared, such as taxList, cash and status, do not
// make two receipts differ.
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
    // Padded to three digits because they continue the fraction: 123 ms and 5 microseconds give
    // ".123005", where a bare 5 would read as ".1235".
    if (timePaymentMicroseconds != 0)
        text += QStringLiteral("%1").arg(timePaymentMicroseconds, 3, 10, QLatin1Char('0'));
    if (timePayment.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    return text;
}

QString Receipt::displayTableName() const
{
    // Only the display changes; tableName keeps the marker, so toJson writes it back as received.
    return tableName == QLatin1String("SHARING_TABLE") ? QStringLiteral("~") : tableName;
}

QString Receipt::displayOpenAt() const
{
    if (openAt.isEmpty())
        return QString();
    // Splits by position and so depends on the hour having two digits: "0905" gives "09:05".
    return openAt.left(2) + QLatin1Char(':') + openAt.mid(2);
}

QList<ReceiptItemDiscount>
Receipt::promotionsOfTypes(std::initializer_list<PaymentType> types) const
{
    QList<ReceiptItemDiscount> out;
    for (const ReceiptItemDiscount &row : promotions) {
        for (const PaymentType type : types) {
            // Rows hold their type as wire text, so the enum value is converted for the
            // comparison. The outer loop runs over the rows, which keeps the receipt's order
            // whatever the order of types.
            if (row.paymentType == toWire(type)) {
                out.append(row);
                // Keeps a row from being added twice if a type is listed twice.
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

QList<ReceiptItemDiscount> Receipt::eMoneyPromotions() const
{
    return promotionsOfTypes({PaymentType::EMoney});
}

std::optional<ReceiptItemDiscount> Receipt::serviceChargePromotion() const
{
    const QList<ReceiptItemDiscount> rows = promotionsOfTypes({PaymentType::Service});
    // Only the first service row is used, even if the receipt holds more.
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
    // With cash rows of 500 and 300 and nothing received, the cash is 800; with 2000 received it
    // is 2000 and the rows' own values are not used.
    if (!rows.isEmpty() && cashReceived < 1) {
        cashAmount = 0.0;
        for (const ReceiptItemDiscount &row : rows) {
            if (row.paymentType == cashType)
                cashAmount += row.paymentValue;
        }
    }
    // Has to come after the sum above, which still needs the cash rows.
    rows.removeIf(
        [&cashType](const ReceiptItemDiscount &row) { return row.paymentType == cashType; });
    if (cashAmount >= 1) {
        // A fresh row replaces the cash rows, so only type, name and value are filled and their
        // other members are not carried over.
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
    // Gives 0 when the receipt has no voucher rows.
    return sumOfValues(voucherPromotions());
}

} // namespace brevane
