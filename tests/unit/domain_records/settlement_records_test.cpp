/*
 * Exercises the settlement records from decoding through to what is displayed or written back.
 * SettleReport and Settle are decoded from small JSON texts, then queried by payment type,
 * compared and hashed, and getChildOfPaymentData turns a payment's items into display rows.
 * CashInOut is also driven through its updates, which recompute the line total. Bad input must
 * raise a DecodeError whose path leads to the offending value.
 */
#include "app/core/pipe.h"
#include "app/domain/cash/cash_in_out.h"
#include "app/domain/settlement/payment_child_rows.h"
#include "app/domain/settlement/settle.h"
#include "app/domain/settlement/settle_report.h"
#include "tests/support/json_keys.h"

#include "tests/unit/domain_records/qt_printers.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::settle_report;

namespace {

using brevane::test::keysOf;

// Runs the decode and hands back the path of its DecodeError. An empty result means that nothing
// was thrown, so a decode that wrongly succeeds fails the comparison with the expected path.
// Exceptions of other types pass through to the test framework.
std::string failingPath(const std::function<void()> &decode)
{
    try {
        decode();
    } catch (const DecodeError &e) {
        return e.path();
    }
    return "";
}

TEST(SettleReport, EmptyReportAndDeletedBlocks)
{
    const SettleReport empty = SettleReport::fromJson(Json::object());
    EXPECT_EQ(empty.guest, 0);
    EXPECT_TRUE(empty.paymentList.isEmpty());
    // With none of the deleted blocks in the input the optionals stay unset, and they are written
    // as null keys instead of being left out.
    EXPECT_FALSE(empty.deletedOrderList.has_value());
    EXPECT_FALSE(empty.deletedReceiptList.has_value());
    EXPECT_EQ(keysOf(empty.toJson()).size(), 35u);
    EXPECT_TRUE(empty.toJson()["deleted_order_list"].is_null());

    const SettleReport withEmptyBlocks = SettleReport::fromJson(Json::parse(
        R"({"deleted_order_list": {}, "deleted_order_item_list": {"quantity": 0},
            "deleted_receipt_list": {"items": []}})"));
    ASSERT_TRUE(withEmptyBlocks.deletedOrderList.has_value());
    // Whether a block is present does not count in equality: an unset block and an empty one are
    // the same, and the hash has to agree.
    EXPECT_EQ(empty, withEmptyBlocks);
    EXPECT_EQ(qHash(empty), qHash(withEmptyBlocks));

    // A report that brings only some blocks reads the others as empty blocks.
    const SettleReport partial = SettleReport::fromJson(Json::parse(
        R"({"deleted_order_list": {"quantity": 2, "total_amount": 1500, "items": [
              {"deleted_at": "12:00", "staff_name": "Ann", "sub_total_amount": 1500,
               "reason": "wrong table", "order_sequence": 4}]}})"));
    // These assertions stop the test before the optionals are dereferenced below.
    ASSERT_TRUE(partial.deletedOrderItemList.has_value());
    ASSERT_TRUE(partial.deletedReceiptList.has_value());
    EXPECT_EQ(partial.deletedReceiptList->quantity, 0);
    EXPECT_EQ(partial.deletedReceiptList->totalAmount, 0.0);
    EXPECT_TRUE(partial.deletedOrderItemList->items.isEmpty());
    EXPECT_EQ(partial.deletedOrderList->items.first().orderSequence, 4);
    EXPECT_NE(partial, empty);
}

TEST(SettleReport, MissingPaymentTypeReadsAsZero)
{
    const SettleReport report = SettleReport::fromJson(Json::parse(
        R"({"payment_list": [{"payment_type": "Cash", "quantity": 3, "total_amount": 4500},
                             {"payment_type": "Cash", "quantity": 9, "total_amount": 1}]})"));
    // With two rows of the same type the first one wins: the result is 3 and 4500, not the sums 12
    // and 4501.
    const Payment cash = report.paymentOf(PaymentType::Cash);
    EXPECT_EQ(cash.quantity, 3);
    EXPECT_EQ(cash.totalAmount, 4500.0);
    // A type with no row gives a zero payment that still carries the requested type's name, so
    // callers need no separate check for a missing one.
    const Payment credit = report.paymentOf(PaymentType::Credit);
    EXPECT_EQ(credit.paymentType, QStringLiteral("Credit"));
    EXPECT_EQ(credit.quantity, 0);
    EXPECT_EQ(credit.totalAmount, 0.0);
    EXPECT_TRUE(credit.items.isEmpty());
}

TEST(SettleReport, DeletedRows)
{
    const Json order = Json::parse(R"({"deleted_at": "10:00", "staff_name": "Bo",
        "sub_total_amount": 300, "reason": "x", "order_sequence": 1})");
    Json otherOrder = order;
    otherOrder["order_sequence"] = 2;
    // The order sequence is not part of a deleted order's equality, so rows differing in 1 and 2
    // are equal; the reason is part of it.
    EXPECT_EQ(DeletedOrder::fromJson(order), DeletedOrder::fromJson(otherOrder));
    otherOrder["reason"] = "y";
    EXPECT_NE(DeletedOrder::fromJson(order), DeletedOrder::fromJson(otherOrder));

    const DeletedOrderItem line = DeletedOrderItem::fromJson(Json::parse(R"({
        "order_sequence": 5, "menu_name": "Pizza", "toppings": [
          {"order_sequence": 5, "menu_name": "Cheese", "has_level_2": true,
           "toppings": [{"order_sequence": 5, "menu_name": "Extra"}]}]})"));
    // A missing menu type reads as "0", not as empty text.
    EXPECT_EQ(line.menuType, QStringLiteral("0"));
    ASSERT_EQ(line.toppings.size(), 1);
    EXPECT_TRUE(line.toppings.first().hasLevel2);
    EXPECT_EQ(line.toppings.first().toppings.first().menuName, QStringLiteral("Extra"));
    EXPECT_EQ(keysOf(line.toJson()),
              (std::vector<std::string>{"deleted_at", "staff_name", "sub_total_amount", "reason",
                                        "order_sequence", "menu_name", "sub_quantity", "menu_type",
                                        "has_level_2", "toppings"}));

    // Unlike most keys here, receipt_number has no default. The path carries the list index, so
    // the failing row can be found.
    EXPECT_EQ(failingPath([] {
                  SettleReport::fromJson(
                      Json::parse(R"({"deleted_receipt_list": {"items": [{"reason": "x"}]}})"));
              }),
              "deleted_receipt_list.items[0].receipt_number");
    // The path grows with each level of nesting, here through an item and then its topping; the
    // fraction 1.5 is refused, not truncated.
    EXPECT_EQ(failingPath([] {
                  SettleReport::fromJson(Json::parse(
                      R"({"deleted_order_item_list": {"items": [{"order_sequence": 1,
                          "toppings": [{"order_sequence": 1.5}]}]}})"));
              }),
              "deleted_order_item_list.items[0].toppings[0].order_sequence");
    // When the list entry itself is of the wrong kind, the path ends at its index.
    EXPECT_EQ(failingPath([] { SettleReport::fromJson(Json::parse(R"({"categories": [1]})")); }),
              "categories[0]");
    EXPECT_EQ(failingPath([] { SettleReport::fromJson(Json::parse(R"({"guest": 2.5})")); }),
              "guest");
}

TEST(SettleReport, PaymentChildRows)
{
    // Grouping and decimal signs depend on the locale, so it is fixed before any formatting. The
    // override is set through a static call and would outlast this test, which is why it is reset
    // at the end.
    Pipe::setLocaleOverride(QStringLiteral("en_US"));
    const Payment discount = Payment::fromJson(Json::parse(R"({"payment_type": "Discount",
        "items": [
          {"payment_name": "Coupon", "payment_value": 10, "value_type": "percent",
           "quantity": 2, "total_amount": 300},
          {"payment_name": "Staff", "payment_value": 0, "quantity": 1, "total_amount": 1250.5},
          {"payment_name": "Flat", "payment_value": 1500, "value_type": "money",
           "quantity": 1, "total_amount": 1500}]})"));
    // An item with a non-zero value takes two rows, name with value and then quantity with amount.
    // Staff has value 0 and fits in one row. With 0 decimals, 1250.5 is shown as 1,251.
    EXPECT_EQ(getChildOfPaymentData(discount, 0), (QList<QStringList>{{"->Coupon", "10%", ""},
                                                                      {"", "2", "300"},
                                                                      {"->Staff", "1", "1,251"},
                                                                      {"->Flat", "1,500", ""},
                                                                      {"", "1", "1,500"}}));
    // Coupon fills rows 0 and 1 and Staff row 2, so Flat starts at index 3. The second argument
    // sets the decimals of money values.
    EXPECT_EQ(getChildOfPaymentData(discount, 2).at(3), (QStringList{"->Flat", "1,500.00", ""}));
    EXPECT_TRUE(getChildOfPaymentData(Payment{}, 2).isEmpty());

    Item fraction = discount.items.first();
    // A percentage keeps its own fraction even when the currency has 0 decimals.
    fraction.paymentValue = 12.5;
    EXPECT_EQ(fraction.getPaymentValueDisplay(0), QStringLiteral("12.5%"));

    Item capital = discount.items.first();
    // The value type is matched by exact case: "Percent" is not "percent", so 10 is formatted as
    // money with 2 decimals and no percent sign.
    capital.valueType = QStringLiteral("Percent");
    EXPECT_EQ(capital.getPaymentValueDisplay(2), QStringLiteral("10.00"));
    Pipe::setLocaleOverride(QString());
}

TEST(CashInOut, CountAndLineTotal)
{
    CashInOut line = CashInOut::fromJson(Json::parse(R"({"payment_value": 1000})"));
    line.updateQuantity(3, 0);
    EXPECT_EQ(line.quantity, 3);
    EXPECT_EQ(line.totalAmountByPrice, 3000.0);
    // The count is limited to 99999 before the total is computed, giving 99999 x 1000 = 99999000.
    // A negative count becomes 0.
    line.updateQuantity(100000, 0);
    EXPECT_EQ(line.quantity, 99999);
    EXPECT_EQ(line.totalAmountByPrice, 99999000.0);
    line.updateQuantity(-4, 0);
    EXPECT_EQ(line.quantity, 0);
    EXPECT_EQ(line.totalAmountByPrice, 0.0);

    // The line total follows the main currency's decimal places.
    line.paymentValue = 0.1;
    // In binary floating point 0.1 x 3 is slightly more than 0.3. Rounding to 2 decimals makes the
    // exact comparison hold.
    line.updateQuantity(3, 2);
    EXPECT_EQ(line.totalAmountByPrice, 0.3);
    line.paymentValue = 0.125;
    // 0.125 is exact in binary, so this is a true tie and it rounds up to 0.13; rounding half to
    // even would give 0.12.
    line.updateQuantity(1, 2);
    EXPECT_EQ(line.totalAmountByPrice, 0.13);

    line.updateQuantity(4, 2);
    // Changing the value recomputes the total from the count already stored, 4 x 12.5 = 50, so the
    // count must be set first to be included.
    line.updatePaymentValue(12.5);
    EXPECT_EQ(line.totalAmountByPrice, 50.0);
    line.updateQuantity(0, 2);
    line.updatePaymentValue(12.5);
    EXPECT_EQ(line.totalAmountByPrice, 0.0);
    EXPECT_EQ(line.totalAmountExcludeVat, 0.0);
}

TEST(CashInOut, NewLineForThePos)
{
    const Pos pos = Pos::fromJson(Json::parse(R"({"pos_no": "02", "primary_pos_no": "01",
        "store_id": "S9", "open_date": "20260115"})"));
    // The store, both POS numbers and the open date come from the Pos, the last written as "date".
    // The count and total start at 0 although the value is 100, until updateQuantity is called.
    const CashInOut line = CashInOut::forPos(pos, QStringLiteral("Cash"), QStringLiteral("C100"),
                                             QStringLiteral("100"), 100);
    // Comparing the dumped text pins the key order and the number kinds too: money is written as
    // 100.0, counts without a decimal point.
    EXPECT_EQ(line.toJson().dump(),
              R"({"store_id":"S9","primary_pos_no":"01","pos_no":"02","date":"20260115",)"
              R"("receipt_type":"","seq_no":0,"order_no":0,"order_turn":0,"payment_order":0,)"
              R"("payment_type":"Cash","payment_code":"C100","gen_sequence":0,)"
              R"("payment_value":100.0,"payment_name":"100","quantity":0,)"
              R"("total_amount_by_price":0.0,"total_amount_exclude_VAT":0.0,"is_deleted":false,)"
              R"("update_at":""})");
}

TEST(CashInOut, EmptyLineWritesEveryKey)
{
    EXPECT_EQ(CashInOut::fromJson(Json::object()).toJson().dump(),
              R"({"store_id":"","primary_pos_no":"","pos_no":"","date":"","receipt_type":"",)"
              R"("seq_no":0,"order_no":0,"order_turn":0,"payment_order":0,"payment_type":"",)"
              R"("payment_code":"","gen_sequence":0,"payment_value":0.0,"payment_name":"",)"
              R"("quantity":0,"total_amount_by_price":0.0,"total_amount_exclude_VAT":0.0,)"
              R"("is_deleted":false,"update_at":""})");
    // A whole JSON number is accepted for a floating-point field, but text is not accepted for a
    // count.
    EXPECT_EQ(CashInOut::fromJson(Json::parse(R"({"payment_value": 500})")).paymentValue, 500.0);
    EXPECT_THROW(CashInOut::fromJson(Json::parse(R"({"quantity": "2"})")), DecodeError);
}

TEST(Settle, SummaryListsAndEquality)
{
    const Settle s = Settle::fromJson(Json::parse(R"({"settle_type": "settle", "payment_list": [
        {"payment_type": "Discount", "items": [{"payment_name": "a"}, {"payment_name": "b"}]},
        {"payment_type": "Credit", "items": [{"payment_name": "c"}]},
        {"payment_type": "credit", "items": [{"payment_name": "x"}]},
        {"payment_type": "ItemDiscount", "items": [{"payment_name": "d"}]}]})"));
    // Reduces the items to their names, so the checks below show both which rows were picked and
    // their order.
    const auto names = [](const QList<Item> &items) {
        QStringList out;
        for (const Item &i : items)
            out.append(i.paymentName);
        return out;
    };
    // The discount list joins the items of Discount and ItemDiscount. Type names are matched by
    // case, so "x" under "credit" stays out of the credit list.
    EXPECT_EQ(names(s.discountList()), (QStringList{"a", "b", "d"}));
    EXPECT_EQ(names(s.creditList()), (QStringList{"c"}));
    EXPECT_TRUE(s.emoneyList().isEmpty());
    EXPECT_TRUE(s.vouchertList().isEmpty());

    const Settle empty = Settle::fromJson(Json::object());
    EXPECT_EQ(empty.settleType, SettleType::open);
    EXPECT_EQ(keysOf(empty.toJson()).size(), 34u);
    EXPECT_EQ(empty.toJson()["settle_type"], "open");
    EXPECT_EQ(empty.toJson()["eMoney"], 0.0);
    // The guest count and tax list do not take part in equality or the hash, whereas the cash tip
    // does.
    Settle other =
        Settle::fromJson(Json::parse(R"({"guest": 4, "tax_list": [{"tax_name": "x"}]})"));
    EXPECT_EQ(empty, other);
    EXPECT_EQ(qHash(empty), qHash(other));
    other.cashTip = 1;
    EXPECT_NE(empty, other);

    // The exception is caught by hand because its contents matter: the message must quote the
    // refused value and list the accepted ones.
    try {
        Settle::fromJson(Json::parse(R"({"settle_type": "daily"})"));
        ADD_FAILURE() << "an unknown settle type must fail";
    } catch (const DecodeError &e) {
        EXPECT_EQ(e.path(), "settle_type");
        EXPECT_NE(e.problem().find("\"daily\""), std::string::npos);
        EXPECT_NE(e.problem().find("open, settle, report"), std::string::npos);
    }
}

} // namespace
