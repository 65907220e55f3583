/*
 * Checks how a receipt turns its promotion rows into payment rows, how its payment time survives
 * decoding and writing, which fields count for equality, and how a list of receipts decodes. The
 * tests share one small receipt in JSON and replace single keys before decoding. Failures are
 * expected as DecodeError, which for a list also names the entry at fault.
 */
#include "app/domain/receipt/receipt_response.h"

#include "tests/unit/domain_records/qt_printers.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Leaves "status" and "cash_received" out, so tests that do not set them run on the defaults. The
// time has six fractional digits, which the time test relies on.
Json receiptJson()
{
    return Json::parse(R"({"store_code": "S1", "receipt_number": 12, "table_name": "A1",
        "open_at": "0930", "time_payment": "2026-01-15T12:30:45.123456Z",
        "items": [{"menu_code": "P1", "quantity": 1, "price": 800, "total_price": 800,
                   "tax_code": "T10", "tax_value": 10}],
        "promotions": []})");
}

// Turns the rows into one text such as "Visa 1000, Cash 700", so a single comparison covers order,
// names and values.
QString rows(const QList<ReceiptItemDiscount> &list)
{
    QStringList out;
    for (const ReceiptItemDiscount &d : list)
        out.append(d.paymentName + QLatin1Char(' ') + QString::number(d.paymentValue));
    return out.join(QStringLiteral(", "));
}

// The rows are given as JSON text and replace the fixture's empty list, so they pass through the
// same decoding as a real receipt.
Receipt withRows(const char *promotions, double cashReceived)
{
    Json j = receiptJson();
    j["promotions"] = Json::parse(promotions);
    j["cash_received"] = cashReceived;
    return Receipt::fromJson(j);
}

TEST(Receipt, PaymentRowsMergeTheCash)
{
    const char *mixed = R"([
        {"payment_type": "Cash", "payment_name": "Cash", "payment_value": 500},
        {"payment_type": "Voucher", "payment_name": "Gift", "payment_value": 1000},
        {"payment_type": "Credit", "payment_name": "Visa", "payment_value": 1000},
        {"payment_type": "Cash", "payment_name": "Cash", "payment_value": 200},
        {"payment_type": "Unpaid", "payment_name": "Tab", "payment_value": 50},
        {"payment_type": "EMoney", "payment_name": "QR", "payment_value": 30},
        {"payment_type": "Service", "payment_name": "Svc", "payment_value": 10}])";
    // The two cash rows become one, 500 + 200 = 700, and move to the end; the others keep their
    // order. Gift and Svc are left out, as vouchers and service charges are no payment rows.
    EXPECT_EQ(rows(withRows(mixed, 0).paymentPromotions()),
              QStringLiteral("Visa 1000, Tab 50, QR 30, Cash 700"));
    // Cash received replaces the sum of the cash rows and is not added to it: 800, not 1500.
    EXPECT_EQ(rows(withRows(mixed, 800).paymentPromotions()),
              QStringLiteral("Visa 1000, Tab 50, QR 30, Cash 800"));
    // Cash received makes a row even when the receipt lists none, but an amount as small as 0.5
    // does not.
    EXPECT_EQ(rows(withRows("[]", 300).paymentPromotions()), QStringLiteral("Cash 300"));
    EXPECT_TRUE(withRows("[]", 0.5).paymentPromotions().isEmpty());
    EXPECT_EQ(rows(withRows(R"([{"payment_type": "Credit", "payment_name": "Visa",
                                 "payment_value": 900}])",
                            0.5)
                       .paymentPromotions()),
              QStringLiteral("Visa 900"));

    const Receipt receipt = withRows(mixed, 0);
    const ReceiptItemDiscount cash = receipt.paymentPromotions().last();
    EXPECT_EQ(cash.paymentType, QStringLiteral("Cash"));
    // The merged row carries a type, a name and a value; its other fields stay at zero or empty,
    // so code that shows it must not rely on them.
    EXPECT_EQ(cash.quantity, 0);
    EXPECT_EQ(cash.monetaryValue, 0.0);
    EXPECT_TRUE(cash.valueType.isEmpty());
    EXPECT_EQ(receipt.serviceChargePromotion()->paymentName, QStringLiteral("Svc"));
    EXPECT_FALSE(withRows("[]", 0).serviceChargePromotion().has_value());
    // The voucher counts here although it is missing from the payment rows. None of the seven rows
    // counts as a discount on the bill.
    EXPECT_EQ(receipt.getTotalVoucherValue(), 1000.0);
    EXPECT_FALSE(receipt.isNotEmptyDiscountBillPromotions());
}

TEST(Receipt, PaymentTime)
{
    const Receipt utc = Receipt::fromJson(receiptJson());
    EXPECT_EQ(utc.timePayment.timeSpec(), Qt::UTC);
    // Qt's date-time type resolves milliseconds, so the final digits 456 would be lost if the text
    // were rebuilt from it alone.
    EXPECT_EQ(utc.toJson()["time_payment"], "2026-01-15T12:30:45.123456Z");

    struct Case
    {
        const char *given;
        const char *written;
    };
    // A time without an offset is written without "Z"; a bare date becomes midnight. An offset is
    // converted to UTC: 21:30 at +09:00 is 12:30Z. Fractions are written with three digits, so .5
    // becomes .500.
    const Case cases[] = {
        {"2026-01-15 12:30:45", "2026-01-15T12:30:45.000"},
        {"2026-01-15", "2026-01-15T00:00:00.000"},
        {"2026-01-15T21:30:00+09:00", "2026-01-15T12:30:00.000Z"},
        {"2026-01-15T12:30:00.5", "2026-01-15T12:30:00.500"},
    };
    for (const Case &c : cases) {
        Json j = receiptJson();
        j["time_payment"] = c.given;
        const Receipt r = Receipt::fromJson(j);
        EXPECT_EQ(r.toJson()["time_payment"], c.written) << c.given;
        EXPECT_EQ(Receipt::fromJson(r.toJson()), r) << c.given;
    }
    // Covers a month that does not exist, plain words, a number and null. The time is required, so
    // none of them may turn into an empty time.
    for (const Json &bad : {Json("2026-13-01"), Json("yesterday"), Json(20260115), Json()}) {
        Json j = receiptJson();
        j["time_payment"] = bad;
        EXPECT_THROW(Receipt::fromJson(j), DecodeError) << bad.dump();
    }
    Json missing = receiptJson();
    missing.erase("time_payment");
    EXPECT_THROW(Receipt::fromJson(missing), DecodeError);
}

TEST(Receipt, JsonFormAndTexts)
{
    const Receipt receipt = Receipt::fromJson(receiptJson());
    const Json out = receipt.toJson();
    // Seven keys go in and 34 come out: fields that were not given are written with their
    // defaults, or as null like the customer.
    EXPECT_EQ(out.size(), 34u);
    EXPECT_EQ(out["status"], "Normal");
    EXPECT_TRUE(out["customer"].is_null());
    EXPECT_TRUE(out["qr_string"].is_null());
    EXPECT_EQ(out["items"][0].size(), 13u);
    EXPECT_EQ(Receipt::fromJson(out).toJson(), out);
    EXPECT_EQ(receipt.displayOpenAt(), QStringLiteral("09:30"));
    EXPECT_EQ(receipt.displayTableName(), QStringLiteral("A1"));

    Json shared = receiptJson();
    // This table name is a marker and is shown as "~". A null opening time is accepted and gives
    // an empty text.
    shared["table_name"] = "SHARING_TABLE";
    shared["open_at"] = nullptr;
    shared["status"] = "CheckBill";
    const Receipt check = Receipt::fromJson(shared);
    EXPECT_EQ(check.displayTableName(), QStringLiteral("~"));
    EXPECT_EQ(check.displayOpenAt(), QString());
    EXPECT_EQ(check.status, ReceiptStatus::CheckBill);

    for (const char *key : {"store_code", "status"}) {
        Json bad = receiptJson();
        // The key is compared as a std::string because comparing the char pointers would test
        // addresses. An unknown status is refused and does not fall back to Normal.
        bad[key] = key == std::string("status") ? Json("Void") : Json(nullptr);
        EXPECT_THROW(Receipt::fromJson(bad), DecodeError) << key;
    }
}

TEST(Receipt, EqualityFollowsTheLines)
{
    const Receipt receipt = Receipt::fromJson(receiptJson());
    Receipt other = receipt;
    // Writing through first() detaches the copied list from the shared one, so the original
    // receipt stays as it was.
    other.items.first().menuCode = QStringLiteral("P2");
    EXPECT_NE(receipt, other);
    other = receipt;
    other.items.first().quantity = 2;
    EXPECT_NE(receipt, other);
    other = receipt;
    // Store, status and service charge may all differ at once without making the receipts unequal,
    // and the hash has to leave them out as well.
    other.storeCode = QStringLiteral("S2");
    other.status = ReceiptStatus::CheckBill;
    other.serviceCharge = 9;
    EXPECT_EQ(receipt, other);
    EXPECT_EQ(qHash(receipt), qHash(other));
}

TEST(ReceiptResponse, DayList)
{
    // Both keys may be missing: an empty object is a valid day without sales.
    const ReceiptResponse empty = ReceiptResponse::fromJson(Json::object());
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_EQ(empty.netSales, 0.0);
    EXPECT_EQ(empty.toJson().dump(), R"({"net_sales":0.0,"items":[]})");

    Json list = Json{{"net_sales", 1200}, {"items", Json::array({receiptJson(), receiptJson()})}};
    EXPECT_EQ(ReceiptResponse::fromJson(list).items.size(), 2);
    // One bad receipt fails the whole list and is not skipped. The path counts from zero, so the
    // second entry is items[1].
    list["items"][1].erase("store_code");
    try {
        ReceiptResponse::fromJson(list);
        ADD_FAILURE() << "a receipt without its store must fail the list";
    } catch (const DecodeError &e) {
        EXPECT_EQ(e.path(), "items[1].store_code");
    }
}

} // namespace
