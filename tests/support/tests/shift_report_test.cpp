// The stand-in server's shift figures: what the settle screen and the settle report of a day of
// receipts add up to.

#include "tests/support/store_server/routes_pos_shift.h"

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

// A day at POS 01: a bill paid in cash with a cash tip, an item discount and a bill discount,
// and a card bill deleted since; 300,000 opened the drawer, 20,000 went in and 5,000 out.
Json dayOfReceipts()
{
    // Bill 1: 100,000 less the item discount of 10,000 and the bill discount of 5,000 is 85,000;
    // the 5,000 tip makes 90,000 cash, which is 100,000 received less 10,000 change. Bill 2:
    // 52,000 less 2,000 is 50,000 on the card. A receipt's promotions hold its payments beside its
    // discounts, so payment_type is what tells them apart.
    return Json::parse(R"({
      "store": {},
      "shift": {"cash_moves": [
        {"pos_no": "01", "store_id": "ST01", "date": "20260115", "payment_type": "CashIn",
         "payment_code": "CI", "payment_name": "Float", "total_amount_by_price": 20000},
        {"pos_no": "01", "store_id": "ST01", "date": "20260115", "payment_type": "CashOut",
         "payment_code": "CO", "payment_name": "Ice", "total_amount_by_price": 5000}]},
      "receipts": [
        {"posno": "01", "open_date": "20260115", "receipt_number": 1, "total_amount": 85000,
         "cash": 90000, "cash_received": 100000, "cash_change": 10000, "cashtip": 5000,
         "items": [{"menu_code": "F101", "quantity": 1, "total_price": 100000,
                    "promotions": [{"payment_type": "ItemDiscount", "payment_code": "HH",
                                    "payment_name": "Happy hour", "value_type": "percent",
                                    "quantity": 1, "payment_value": 10,
                                    "monetary_value": 10000}]}],
         "promotions": [{"payment_type": "Discount", "payment_code": "D5", "payment_name": "5K",
                         "value_type": "money", "quantity": 1, "payment_value": 5000,
                         "monetary_value": 5000},
                        {"payment_type": "Cash", "payment_name": "Cash", "value_type": "money",
                         "quantity": 1, "payment_value": 90000, "monetary_value": 90000}]},
        {"posno": "01", "open_date": "20260115", "receipt_number": 2, "total_amount": 50000,
         "is_deleted": true, "credit": 50000,
         "items": [{"menu_code": "D102", "quantity": 1, "total_price": 52000,
                    "promotions": [{"payment_type": "ItemDiscount", "quantity": 1,
                                    "monetary_value": 2000}]}],
         "promotions": [{"payment_type": "Credit", "payment_code": "VISA", "quantity": 1,
                         "monetary_value": 50000}]}]
    })");
}

// The till, store and day have to match those in dayOfReceipts(). The opening cash is given only
// here; the documents do not hold it.
shift::ReportScope posOneOnTheDay()
{
    shift::ReportScope scope;
    scope.posCodes = {"01"};
    scope.storeCode = "ST01";
    scope.openDate = "20260115";
    scope.openCash = 300000;
    return scope;
}

// Takes the first group of the type. -1 means there is no such group, which keeps that case apart
// from a group that adds up to 0. The report must have a payment_list, as operator[] on a const
// Json cannot add a missing key.
double groupAmount(const Json &report, const std::string &type)
{
    for (const Json &group : report["payment_list"]) {
        if (group.value("payment_type", "") == type)
            return group.value("total_amount", 0.0);
    }
    return -1;
}

TEST(ShiftReport, ItemDiscountsOfTheLinesAndTheCashTipCountOnceInTheReportAndTheSummary)
{
    const Json documents = dayOfReceipts();
    const Json report = shift::buildSettleReport(documents, posOneOnTheDay());
    // With the deleted bill's 2,000 it would be 12,000.
    EXPECT_EQ(groupAmount(report, "ItemDiscount"), 10000) << "the deleted bill's left out";
    EXPECT_EQ(groupAmount(report, "Discount"), 5000);
    // 0 rather than -1: the Credit group is listed even though its one bill is deleted.
    EXPECT_EQ(groupAmount(report, "Credit"), 0);
    // The bill's cash is what stayed in the drawer, its cash tip within it.
    EXPECT_EQ(report.value("cash_payment", 0.0), 90000);
    EXPECT_EQ(report.value("cash_amount", 0.0), 85000);
    EXPECT_EQ(report.value("cashtip", 0.0), 5000);
    // Opening 300,000, cash 90,000 and 20,000 in, less 5,000 out, make 405,000. The tip is part of
    // the 90,000, so adding cashtip as well would count it twice.
    EXPECT_EQ(report.value("drawer_must_have", 0.0), 300000 + 90000 + 20000 - 5000);

    // The summary is built from the same documents and scope by another function, so its figures
    // must agree with the report's.
    const Json summary = shift::buildSettleSummary(documents, posOneOnTheDay(), "settle");
    EXPECT_EQ(summary.value("item_discount_by_price", 0.0), 10000);
    EXPECT_EQ(summary.value("bill_discount_by_price", 0.0), 5000);
    EXPECT_EQ(summary.value("cash", 0.0), 90000);
}

// The report's sales by category and class are the lines with what their options and toppings
// charged; its money table is the notes counted at the settle, not the day's cash sales again.
TEST(ShiftReport, CategoriesCarryTheChargedOptionsAndTheMoneyTableOnlyTheCountedNotes)
{
    Json documents = dayOfReceipts();
    documents["catalog"] = Json::parse(R"([
      {"category_code": "F", "category_name": "Food", "classes": [
        {"class_name": "Noodles", "items": [{"menu_code": "F101"}]}]},
      {"category_code": "D", "category_name": "Drinks", "classes": [
        {"class_name": "Coffee", "items": [{"menu_code": "D102"}]}]}])");
    Json &line = documents["receipts"][0]["items"][0];
    // The egg is nested inside the size option, so the sum has to go down through the levels:
    // 100,000 + 10,000 + 5,000 = 115,000. The line's item discount of 10,000 is not taken off this
    // sales figure.
    line["toppings"] = Json::parse(R"([
      {"menu_code": "OP_SIZE_L", "quantity": 1, "total_price": 10000, "toppings": [
        {"menu_code": "OP_EGG", "quantity": 1, "total_price": 5000, "toppings": []}]}])");
    shift::ReportScope scope = posOneOnTheDay();
    // One 500,000 note and one 5,000 note make 505,000; with the day's 90,000 cash sales added in,
    // the group would read 595,000.
    scope.countedCash = Json::parse(R"([
      {"payment_code": "500K", "payment_name": "500,000", "payment_value": 500000,
       "quantity": 1, "total_amount_by_price": 500000},
      {"payment_code": "5K", "payment_name": "5,000", "payment_value": 5000, "quantity": 1,
       "total_amount_by_price": 5000}])");

    const Json report = shift::buildSettleReport(documents, scope);
    ASSERT_EQ(report["categories"].size(), 1u) << "the deleted bill is not a sale";
    EXPECT_EQ(report["categories"][0].value("total_amount", 0.0), 115000);
    EXPECT_EQ(report["classes"][0].value("total_amount", 0.0), 115000);
    // The size and the egg raise the amount but not the quantity, which counts the line alone.
    EXPECT_EQ(report["categories"][0].value("quantity", 0), 1);

    EXPECT_EQ(groupAmount(report, "Cash"), 505000);
    EXPECT_EQ(report.value("cash_on_hand", 0.0), 505000);
    // The check inside the loop cannot pass by finding no Cash group, because groupAmount() would
    // have given -1 above.
    for (const Json &group : report["payment_list"]) {
        if (group.value("payment_type", "") == "Cash") {
            EXPECT_EQ(group["items"].size(), 2u) << group.dump();
        }
    }
    EXPECT_EQ(report.value("cash_payment", 0.0), 90000) << "the sales keep their own row";
}

} // namespace
} // namespace brevane::test
