// The stand-in server's floor keeps the orders opened on it: the sequences the terminal relies on
// (open, send lines, move, keep, clean) change what the next read of the floor answers.

#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/store_server.h"

#include <httplib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

class TableRoutesTest : public ::testing::Test
{
protected:
    TableRoutesTest()
    {
        m_token = server.issueToken("S01");
        // A day without orders yet, so the sequences below start from 1.
        server.data().updateAll([](Json &documents) {
            order_state::startEmptyDay(documents);
            return 0;
        });
    }

    Json call(const char *method, const std::string &path, const Json &body = Json(),
              int expectedStatus = 200)
    {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(5, 0);
        const httplib::Headers headers = {{"Authorization", "Bearer " + m_token}};
        const std::string text = body.is_null() ? std::string() : body.dump();
        httplib::Result result =
            std::string(method) == "GET" ? client.Get("/api" + path, headers)
            : std::string(method) == "PATCH"
                ? client.Patch("/api" + path, headers, text, "application/json")
                : client.Post("/api" + path, headers, text, "application/json");
        EXPECT_TRUE(result) << method << " " << path;
        if (!result)
            return Json();
        EXPECT_EQ(result->status, expectedStatus) << method << " " << path << ": " << result->body;
        return result->body.empty() ? Json() : Json::parse(result->body);
    }

    // The floor as the terminal reads it, by table code.
    std::map<std::string, Json> floor()
    {
        std::map<std::string, Json> tables;
        for (const Json &table :
             call("GET", "/pos/tables/?store_code=ST01&pos_code=01&is_desktop=true"))
            tables[table["table_code"].get<std::string>()] = table;
        return tables;
    }

    Json open(const Json &codes)
    {
        const Json body = {{"table_codes", codes},
                           {"guest", 3},
                           {"race", "JP"},
                           {"pos_code", "01"},
                           {"third_party_flag", false},
                           {"reservation", nullptr},
                           {"customer", nullptr},
                           {"is_desktop", true},
                           {"LIMIT_TIME", nullptr},
                           {"CHANGE_TABLE", nullptr}};
        return call("POST", "/pos/tables/", body)["result"];
    }

    // Joins the order `joined` into the order `main`, as the order list asks for it.
    void join(int main, int joined)
    {
        call("POST", "/pos/table-join/",
             Json{{"store_code", "ST01"},
                  {"pos_code", "01"},
                  {"open_date", "20260115"},
                  {"order_by", "0"},
                  {"action", "join"},
                  {"orders",
                   {{{"open_date", "20260115"}, {"order_sequence", main}},
                    {{"open_date", "20260115"}, {"order_sequence", joined}}}}});
    }

    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};

private:
    std::string m_token;
};

TEST_F(TableRoutesTest, AnOpenedTableCarriesItsOrderAndTheLinesSentToIt)
{
    const Json opened = open(Json::array({"H01", "H02"}));
    EXPECT_EQ(opened["table_code"], "H01");
    EXPECT_EQ(opened["open_date"], "20260115");
    EXPECT_EQ(opened["order_sequence"], 1);
    EXPECT_EQ(opened["is_paid"], false);
    EXPECT_EQ(open(Json::array({"H03"}))["order_sequence"], 2);

    auto tables = floor();
    for (const char *code : {"H01", "H02"}) {
        EXPECT_EQ(tables[code]["table_status"], "Order") << code;
        EXPECT_EQ(tables[code]["order"]["order_sequence"], 1) << code;
        EXPECT_EQ(tables[code]["order"]["guest"], 3) << code;
        EXPECT_FALSE(tables[code].contains("order_key")) << code;
    }
    EXPECT_TRUE(tables["H04"]["order"].is_null());

    // Opening a table that holds an order is refused.
    EXPECT_EQ(call("POST", "/pos/tables/",
                   Json{{"table_codes", {"H02"}}, {"guest", 1}, {"pos_code", "01"}}, 400)["detail"],
              "tableInUse");

    const Json line = {{"menu_code", "F101"}, {"menu_name", "Beef pho"}, {"quantity", 2}};
    const Json sent = {{"open_date", "20260115"}, {"order_sequence", 1}, {"items", {line, line}}};
    call("PATCH", "/pos/tables/?num_decimal_places=0", sent);
    call("PATCH", "/pos/tables/?num_decimal_places=0",
         Json{{"open_date", "20260115"}, {"order_sequence", "1"}, {"items", {line}}});
    const Json items = floor()["H02"]["order"]["items"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]["order_turn"], 1);
    EXPECT_EQ(items[1]["order_line"], 2);
    EXPECT_EQ(items[2]["order_turn"], 2);
    EXPECT_EQ(items[2]["order_line"], 1);
    EXPECT_EQ(items[2]["order_sequence"], 1);
}

// A table opened for a reservation puts the reservation in use by the new order; one opened
// without a reservation leaves every reservation as it was.
TEST_F(TableRoutesTest, ATableOpenedForAReservationPutsTheReservationInUse)
{
    const auto reservation = [&](const std::string &id) {
        for (const Json &r : server.data().get("reservations")) {
            if (r["id"] == id)
                return r;
        }
        return Json();
    };
    const Json before = server.data().get("reservations");
    open(Json::array({"H04"}));
    EXPECT_EQ(server.data().get("reservations"), before);

    Json body = {{"table_codes", {"H01", "H02"}}, {"guest", 4}, {"race", "JP"}};
    body["pos_code"] = "01";
    body["reservation"] = reservation("tc-r3");
    const Json opened = call("POST", "/pos/tables/", body)["result"];
    const Json used = reservation("tc-r3");
    EXPECT_EQ(used["is_using"], true);
    EXPECT_EQ(used["open_date"], opened["open_date"]);
    EXPECT_EQ(used["order_sequence"], opened["order_sequence"]);
    ASSERT_EQ(used["used_pos_tables"].size(), 2u);
    EXPECT_EQ(used["used_pos_tables"][0]["table_code"], "H01");
    EXPECT_EQ(used["used_pos_tables"][1]["table_name"], "Hall 2");
    EXPECT_EQ(used["used_pos_tables"][1]["order_sequence"], opened["order_sequence"]);
    EXPECT_EQ(reservation("tc-r2")["is_using"], false);
}

// The order's totals are over all the lines it holds, whatever the till sends as its totals.
TEST_F(TableRoutesTest, TheOrdersTotalsAreThoseOfAllItsLines)
{
    open(Json::array({"H01"}));
    const Json rice = Json::parse(R"({"menu_code": "F201", "price": 55000, "quantity": 2,
        "product": {"tax_type": "price_after_tax", "tax_value": 10},
        "nested_toppings": [{"items": [
            {"menu_code": "OP_EGG_FRIED", "price": 6000, "initial_quantity": 2, "quantity": 2},
            {"menu_code": "OP_SOUP", "price": 8000, "initial_quantity": 2, "quantity": 2,
             "nested_toppings": [{"items": [
                {"menu_code": "X", "price": 1000, "initial_quantity": 2, "quantity": 2}]}]}]}],
        "toppings": [{"menu_code": "T", "price": 500, "quantity": 2}]})");
    const Json coffee = Json::parse(R"({"menu_code": "D101", "price": 35000, "quantity": 1,
        "product": {"tax_type": "price_before_tax", "tax_value": 10},
        "nested_toppings": [{"items": [{"menu_code": "OP_MILK", "price": 5000, "quantity": 1,
            "tax_type": "price_before_tax", "tax_value": 8}]}]})");
    const auto send = [&](const Json &line) {
        call("PATCH", "/pos/tables/?num_decimal_places=0",
             Json{{"open_date", "20260115"},
                  {"order_sequence", 1},
                  {"items", {line}},
                  {"bill_total_price", 1},
                  {"sotogokei", 1}});
    };
    send(rice);
    Json order = floor()["H01"]["order"];
    EXPECT_EQ(order["bill_total_price"], 110000 + 12000 + 16000 + 2000 + 1000);
    EXPECT_EQ(order["sotogokei"], 0);
    send(coffee);
    order = floor()["H01"]["order"];
    EXPECT_EQ(order["bill_total_price"], 141000 + 35000 + 5000);
    EXPECT_EQ(order["sotogokei"], 3500 + 400);
    call("PATCH", "/pos/tables/?num_decimal_places=x", Json{{"items", Json::array()}}, 400);
}

// A bill is taken only for the lines the order holds now and only when its payments cover it:
// a till that computed its bill before another terminal added a line is refused, as is a zero
// or partial payment, and nothing is recorded until a bill of the whole order is paid in full.
TEST_F(TableRoutesTest, APaymentIsTakenOnlyForTheLinesTheOrderHoldsAndOnlyWhenPaidInFull)
{
    open(Json::array({"H01"}));
    const auto send = [&](const char *code, int price) {
        const Json line = {{"menu_code", code}, {"price", price}, {"quantity", 1}};
        call("PATCH", "/pos/tables/?num_decimal_places=0",
             Json{{"open_date", "20260115"}, {"order_sequence", 1}, {"items", {line}}});
    };
    send("F101", 100000);
    send("D101", 70000); // added at another terminal after the till read 100,000
    const auto bill = [](int lines, int total, int cash, int card = 0, int tip = 0) {
        return Json{{"open_date", "20260115"},
                    {"order_sequence", 1},
                    {"bill_total_price", lines},
                    {"bill_total_price_exclude_promotions_and_include_tax", total},
                    {"cash_received", cash},
                    {"credit", card},
                    {"cashtip", tip}};
    };
    struct Case
    {
        const char *name;
        const char *path;
        Json body;
        const char *refusal;
    };
    const std::string pay = "/pos/table-payment/?num_decimal_places=0&is_checkbill=false";
    const std::string check = "/pos/table-payment/?num_decimal_places=0&is_checkbill=true";
    const Case cases[] = {
        {"a bill of the earlier read", pay.c_str(), bill(100000, 100000, 100000), "orderChanged"},
        {"a bill check of the earlier read", check.c_str(), bill(100000, 100000, 0),
         "orderChanged"},
        {"a zero bill", pay.c_str(), bill(0, 0, 0), "orderChanged"},
        {"the lines' bill without its total", pay.c_str(), bill(170000, 0, 0), "paymentNotCovered"},
        {"part of the bill in cash", pay.c_str(), bill(170000, 170000, 100000),
         "paymentNotCovered"},
        {"the tip left unpaid", pay.c_str(), bill(170000, 170000, 170000, 0, 10000),
         "paymentNotCovered"},
        {"split bills of the earlier read",
         "/pos/splitbill-payment/?num_decimal_places=0&is_checkbill=false",
         Json::array({bill(60000, 60000, 60000), bill(40000, 40000, 40000)}), "orderChanged"},
    };
    for (const Case &c : cases) {
        const Json refused = call("POST", c.path, c.body, 400);
        EXPECT_EQ(refused.value("detail", Json()), c.refusal) << c.name;
        EXPECT_EQ(refused.value("args", Json()), Json::array({"1"})) << c.name;
        EXPECT_EQ(floor()["H01"]["order"]["is_paid"], false) << c.name;
        EXPECT_TRUE(server.data().get("receipts").empty()) << c.name;
    }

    // Split in two bills that come to the lines together, each paid in full.
    call("POST", "/pos/splitbill-payment/?num_decimal_places=0&is_checkbill=false",
         Json::array({bill(100000, 100000, 100000), bill(70000, 70000, 50000, 20000)}));
    const Json paid = server.data().get("orders")[0];
    EXPECT_EQ(paid["is_paid"], true);
    EXPECT_EQ(server.data().get("receipts").size(), 2u);
}

// Two terminals pay an order each, on a server filing each receipt under the terminal that paid
// it. Numbered for the store, the second receipt takes the next number; numbered per POS
// ("check_numbering": "per_pos"), both are number 1, and every lookup by number names the POS.
TEST_F(TableRoutesTest, ChecksNumberedPerPosAreFoundByTheirPosAndNumber)
{
    for (const bool perPos : {false, true}) {
        server.data().updateAll([&](Json &documents) {
            order_state::startEmptyDay(documents);
            documents["receipt_filing"] = "paying_pos";
            documents["check_numbering"] = perPos ? "per_pos" : "store";
            return 0;
        });
        const std::string pay = "/pos/table-payment/?num_decimal_places=0&is_checkbill=false";
        std::vector<int> sequences;
        for (const char *pos : {"01", "02"}) {
            const int sequence = open(Json::array({pos == std::string("01") ? "H01" : "H02"}))
                                     .value("order_sequence", 0);
            sequences.push_back(sequence);
            const Json line = {{"menu_code", "F101"}, {"price", 50000}, {"quantity", 1}};
            call("PATCH", "/pos/tables/?num_decimal_places=0",
                 Json{{"open_date", "20260115"}, {"order_sequence", sequence}, {"items", {line}}});
            call("POST", pay,
                 Json{{"open_date", "20260115"},
                      {"order_sequence", sequence},
                      {"pos_code", pos},
                      {"bill_total_price", 50000},
                      {"bill_total_price_exclude_promotions_and_include_tax", 50000},
                      {"cash_received", 50000}});
        }
        std::vector<std::pair<std::string, int>> numbers;
        for (const Json &receipt : server.data().get("receipts"))
            numbers.emplace_back(receipt.value("posno", ""), receipt.value("check_number", 0));
        const std::vector<std::pair<std::string, int>> expected =
            perPos ? std::vector<std::pair<std::string, int>>{{"01", 1}, {"02", 1}}
                   : std::vector<std::pair<std::string, int>>{{"01", 1}, {"02", 2}};
        ASSERT_EQ(numbers, expected) << (perPos ? "per POS" : "for the store");
        if (!perPos)
            continue;

        // The list read by number names the POS.
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string pos = i == 0 ? "01" : "02";
            const Json found =
                call("GET", "/pos/receipts/?pos_code=" + pos +
                                "&store_code=ST01&open_date=20260115&check_number=1");
            ASSERT_EQ(found["items"].size(), 1u) << pos;
            EXPECT_EQ(found["items"][0]["order_sequence"], sequences[i]) << pos;
        }
        // A tip names its receipt by POS and number; a number alone names two receipts.
        const Json tip = {
            {"store_code", "ST01"}, {"open_date", "20260115"},
            {"check_number", 1},    {"cash_received", 60000},
            {"cash_change", 0},     {"tips", {{{"tip_type", "cash"}, {"amount", 10000}}}}};
        EXPECT_EQ(call("POST", "/pos/receipt-input-tip/", tip, 400)["detail"],
                  "checkNumberAmbiguous");
        Json tipAt02 = tip;
        tipAt02["pos_code"] = "02";
        call("POST", "/pos/receipt-input-tip/", tipAt02);
        // The recall voids POS 02's receipt and reopens its order alone.
        call("POST", "/pos/recall-receipt/",
             Json{{"store_code", "ST01"},
                  {"pos_code", "02"},
                  {"open_date", "20260115"},
                  {"odseq", sequences[1]},
                  {"check_number", 1},
                  {"status", "0"},
                  {"reason_code", "R01"}});
        for (const Json &receipt : server.data().get("receipts")) {
            const bool at02 = receipt.value("posno", "") == "02";
            EXPECT_EQ(receipt.value("cashtip", 0.0), at02 ? 10000 : 0) << receipt.dump();
            EXPECT_EQ(receipt.value("is_deleted", false), at02) << receipt.dump();
        }
        const auto tables = floor();
        EXPECT_EQ(tables.at("H01").value("table_status", ""), "Check");
        EXPECT_EQ(tables.at("H02").value("table_status", ""), "Order");
    }
}

// Each POS counting its own numbers and keeping what it takes: POS 02 takes an order's split (the
// pho as its number 1, the coffee as its number 2) and the pho's receipt is recalled. The rest is
// checked at POS 01, its own number 1, so the coffee's receipt carries a number above the check's
// under the other POS. The check's bills are those numbered from it under its own POS: a line
// another terminal sends after the check is paid with the rest, and the coffee's receipt stays as
// it was.
TEST_F(TableRoutesTest, ACheckIsPaidWithTheBillsOfItsOwnPosBesideAnotherPossReceipts)
{
    server.data().updateAll([](Json &documents) {
        documents["receipt_filing"] = "paying_pos";
        documents["check_numbering"] = "per_pos";
        return 0;
    });
    const int sequence = open(Json::array({"H01"})).value("order_sequence", 0);
    const Json pho = {{"menu_code", "F101"}, {"price", 50000}, {"quantity", 1}};
    const Json coffee = {{"menu_code", "D101"}, {"price", 20000}, {"quantity", 1}};
    const auto send = [&](const Json &lines) {
        call("PATCH", "/pos/tables/?num_decimal_places=0",
             Json{{"open_date", "20260115"}, {"order_sequence", sequence}, {"items", lines}});
    };
    // A bill of `lines` sent by `pos`, `cash` handed over.
    const auto bill = [&](const Json &lines, const char *pos, int cash) {
        int total = 0;
        for (const Json &line : lines)
            total += line.value("price", 0) * line.value("quantity", 0);
        return Json{{"open_date", "20260115"},
                    {"order_sequence", sequence},
                    {"pos_code", pos},
                    {"items", lines},
                    {"bill_total_price", total},
                    {"bill_total_price_exclude_promotions_and_include_tax", total},
                    {"cash_received", cash}};
    };
    const auto receiptAt = [&](const std::string &pos, int number) {
        for (const Json &receipt : server.data().get("receipts")) {
            if (receipt.value("posno", "") == pos && receipt.value("check_number", 0) == number)
                return receipt;
        }
        return Json();
    };
    send(Json::array({pho, coffee}));
    call("POST", "/pos/splitbill-payment/?num_decimal_places=0&is_checkbill=false",
         Json::array(
             {bill(Json::array({pho}), "02", 50000), bill(Json::array({coffee}), "02", 20000)}));
    const Json standing = receiptAt("02", 2);
    ASSERT_EQ(receiptAt("02", 1)["items"][0]["menu_code"], "F101");
    ASSERT_EQ(standing["items"][0]["menu_code"], "D101");
    call("POST", "/pos/recall-receipt/",
         Json{{"store_code", "ST01"},
              {"pos_code", "02"},
              {"open_date", "20260115"},
              {"odseq", sequence},
              {"check_number", 1},
              {"status", "0"},
              {"reason_code", "R01"}});

    call("POST", "/pos/splitbill-payment/?num_decimal_places=0&is_checkbill=true",
         Json::array({bill(Json::array({pho}), "01", 0)}));
    ASSERT_EQ(receiptAt("01", 1).value("status", ""), "CheckBill");
    send(Json::array({coffee}));

    Json paid = bill(Json::array({pho, coffee}), "01", 70000);
    paid["dpseq"] = 1;
    const Json reply = call("POST", "/pos/submit-checkbill/?num_decimal_places=0", paid);
    // An error reply carries no data: the case stops here rather than reading into it.
    ASSERT_TRUE(reply.contains("data") && reply["data"].is_object()) << reply.dump();
    EXPECT_EQ(reply["data"].value("check_number", Json()), 1) << reply.dump();
    const Json check = receiptAt("01", 1);
    EXPECT_EQ(check.value("status", ""), "Normal");
    EXPECT_EQ(check.value("cash_received", 0.0), 70000);
    EXPECT_EQ(receiptAt("02", 2), standing);
    EXPECT_EQ(floor()["H01"].value("table_status", ""), "Check") << "paid, waiting to be cleaned";
}

// A check print changes no total; a send sets every total the order keeps from its lines, a
// checked order's too; a check is paid in full only, and for the lines held now.
TEST_F(TableRoutesTest, ACheckPrintKeepsTheTotalsAndASendRecomputesThemCheckedOrNot)
{
    open(Json::array({"H01"}));
    const auto send = [&](const char *code, int price) {
        const Json line = {{"menu_code", code},
                           {"price", price},
                           {"quantity", 1},
                           {"product", {{"tax_type", "price_before_tax"}, {"tax_value", 10}}}};
        return call("PATCH", "/pos/tables/?num_decimal_places=0",
                    Json{{"open_date", "20260115"}, {"order_sequence", 1}, {"items", {line}}});
    };
    const auto bill = [](int lines, int cash) {
        return Json{{"open_date", "20260115"},
                    {"order_sequence", 1},
                    {"bill_total_price", lines},
                    {"bill_total_price_exclude_promotions_and_include_tax", lines * 11 / 10},
                    {"due", lines * 11 / 10},
                    {"cash_received", cash}};
    };
    const auto order = [&] { return floor()["H01"]["order"]; };
    const auto listed = [&] {
        return call("GET", "/pos/order/list/?open_date=20260115")["order_list"][0];
    };
    send("F101", 40000);
    // A check printed from a read of one line of 10,000 at another till, with a discount.
    Json printed = bill(10000, 0);
    printed["sotogokei"] = 1000;
    printed["bill_discount"] = 500;
    printed["order_status"] = "Paid";
    printed["promotions"] = Json::array({{{"payment_type", "Discount"}, {"value", 5}}});
    call("POST", "/pos/update-payment/", printed);
    EXPECT_EQ(order()["bill_total_price"], 40000);
    EXPECT_EQ(order()["sotogokei"], 4000);
    EXPECT_FALSE(order().contains("due"));
    EXPECT_FALSE(order().contains("bill_discount"));
    EXPECT_EQ(order()["order_status"], "Order");
    EXPECT_EQ(order()["promotions"].size(), 1u) << "the payment choices are kept";
    EXPECT_EQ(listed()["bill_total_price_after_promotions"], 44000);

    // Checked at 44,000: a line another terminal sends now is taken and every total follows
    // it; the printed check is no longer the order's bill, and its payment is refused.
    call("POST", "/pos/table-payment/?num_decimal_places=0&is_checkbill=true", bill(40000, 0));
    EXPECT_EQ(order()["due"], 44000);
    send("D101", 20000);
    EXPECT_EQ(order()["order_status"], "CheckBill");
    EXPECT_EQ(order()["bill_total_price"], 60000);
    EXPECT_EQ(order()["due"], 66000);
    const std::string submit = "/pos/submit-checkbill/?num_decimal_places=0";
    EXPECT_EQ(call("POST", submit, bill(40000, 40000), 400)["detail"], "paymentNotCovered");
    EXPECT_EQ(call("POST", submit, bill(40000, 44000), 400)["detail"], "orderChanged");
    EXPECT_EQ(order()["is_paid"], false);

    // Recalled, the order takes lines again and every total it keeps follows them.
    const Json check = server.data().get("receipts").back();
    call("POST", "/pos/recall-receipt/",
         Json{{"store_code", "ST01"},
              {"pos_code", "01"},
              {"open_date", "20260115"},
              {"odseq", 1},
              {"check_number", check["check_number"]},
              {"status", "1"},
              {"reason_code", "R01"}});
    ASSERT_EQ(order()["order_status"], "Order");
    send("D101", 20000);
    EXPECT_EQ(order()["bill_total_price"], 80000);
    EXPECT_EQ(order()["sotogokei"], 8000);
    EXPECT_EQ(order()["due"], 88000);
    EXPECT_EQ(order()["bill_total_price_exclude_promotions_and_include_tax"], 88000);
    EXPECT_EQ(listed()["bill_total_price"], 80000);
    EXPECT_EQ(listed()["bill_total_price_after_promotions"], 88000);
    call("POST", submit, bill(80000, 88000));
    EXPECT_EQ(order()["is_paid"], true);
    EXPECT_EQ(order()["cash_received"], 88000);
}

// The bill of a main order is that of its lines and of the lines of the orders joined to it, as
// a read of it hands them out.
TEST_F(TableRoutesTest, AJoinedOrderIsPaidAndCheckedForTheLinesOfEveryJoinedOrder)
{
    const auto send = [&](int sequence, int price) {
        const Json line = {{"menu_code", "F102"}, {"price", price}, {"quantity", 1}};
        call("PATCH", "/pos/tables/?num_decimal_places=0",
             Json{{"open_date", "20260115"}, {"order_sequence", sequence}, {"items", {line}}});
    };
    const auto bill = [](int sequence, int lines) {
        return Json{{"open_date", "20260115"},
                    {"order_sequence", sequence},
                    {"bill_total_price", lines},
                    {"bill_total_price_exclude_promotions_and_include_tax", lines},
                    {"cash_received", lines}};
    };
    open(Json::array({"H01"}));
    open(Json::array({"H02"}));
    open(Json::array({"H03"}));
    open(Json::array({"H04"}));
    send(1, 30000);
    send(2, 20000);
    send(3, 50000);
    send(4, 10000);
    join(1, 2);
    join(3, 4);
    const std::string pay = "/pos/table-payment/?num_decimal_places=0&is_checkbill=";
    EXPECT_EQ(call("POST", pay + "false", bill(1, 30000), 400)["detail"], "orderChanged");
    call("POST", pay + "false", bill(1, 50000));
    EXPECT_EQ(floor()["H02"]["order"]["is_paid"], true);

    call("POST", pay + "true", bill(3, 60000));
    EXPECT_EQ(floor()["H04"]["table_status"], "CheckBill");
    call("POST", "/pos/submit-checkbill/?num_decimal_places=0", bill(3, 60000));
    EXPECT_EQ(floor()["H03"]["order"]["is_paid"], true);
    EXPECT_EQ(floor()["H04"]["order"]["is_paid"], true);
}

// Two orders on H01 and H02, each with a sent line of `price` numbered 1/1, the second joined to
// the first.
class JoinedOrderRoutesTest : public TableRoutesTest
{
protected:
    JoinedOrderRoutesTest()
    {
        open(Json::array({"H01"}));
        open(Json::array({"H02"}));
        send(1, Json::array({pho(65000, 1)}));
        send(2, Json::array({pho(60000, 1)}));
        join(1, 2);
    }

    static Json pho(int price, int quantity)
    {
        return {{"menu_code", "F101"},
                {"menu_name", "Beef pho"},
                {"price", price},
                {"quantity", quantity}};
    }
    // A correction of line 1/1 of the order `sequence`, as a terminal sends it.
    static Json correction(int sequence, int price, int quantity)
    {
        Json line = pho(price, quantity);
        line["order_sequence"] = sequence;
        line["from_order_turn"] = 1;
        line["from_order_line"] = 1;
        line["is_new"] = "__all__";
        return line;
    }
    // Sends `items` through the order on the table, as a terminal sends the lines of a main order.
    Json send(int sequence, const Json &items, int status = 200)
    {
        return call("PATCH", "/pos/tables/?num_decimal_places=0",
                    Json{{"open_date", "20260115"}, {"order_sequence", sequence}, {"items", items}},
                    status);
    }
    Json stored(int sequence)
    {
        return server.data().updateAll([&](Json &documents) {
            return *order_state::findOrder(documents, "20260115", Json(sequence));
        });
    }
    Json dayList() { return call("GET", "/pos/order/list/"); }
    Json bill(int lines)
    {
        return Json{{"open_date", "20260115"},
                    {"order_sequence", 1},
                    {"bill_total_price", lines},
                    {"bill_total_price_exclude_promotions_and_include_tax", lines},
                    {"cash_received", lines}};
    }
};

// A correction names the order that holds the line it corrects: it is filed on that order and
// judged against what is left of that order's line, as on an order of its own.
TEST_F(JoinedOrderRoutesTest, ACorrectionOfAJoinedOrdersLineIsFiledOnItAndJudgedThere)
{
    send(1, Json::array({correction(2, 60000, -1)}));
    const Json refused = send(1, Json::array({correction(2, 60000, -1)}), 400);
    EXPECT_EQ(refused.value("detail", Json()), "orderItemAlreadyReduced");
    EXPECT_EQ(refused.value("args", Json()), Json::array({"Beef pho"}));
    EXPECT_EQ(stored(2)["bill_total_price"], 0);
    EXPECT_EQ(stored(2)["items"].size(), 2u);
    EXPECT_EQ(stored(1)["bill_total_price"], 65000);
    EXPECT_EQ(stored(1)["items"].size(), 1u);

    // The main order's own line 1/1 is judged on its own.
    send(1, Json::array({correction(1, 65000, -1)}));
    send(1, Json::array({correction(1, 65000, -1)}), 400);
    const Json read = call("GET", "/pos/order/?store_code=ST01&open_date=20260115&"
                                  "order_sequence=1&data_return_type=compare")["result"];
    std::vector<std::pair<std::int64_t, std::int64_t>> lines; // sequence, quantity
    for (const Json &line : read["items"])
        lines.emplace_back(line["order_sequence"].get<std::int64_t>(),
                           line["quantity"].get<std::int64_t>());
    EXPECT_EQ(lines, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                         {1, 1}, {1, -1}, {2, 1}, {2, -1}}));
    EXPECT_EQ(dayList()["flash_total"], 0);
}

// The day list counts every line once, whether the main order is open, checked or paid.
TEST_F(JoinedOrderRoutesTest, TheDayListCountsAJoinedOrdersLinesOnce)
{
    EXPECT_EQ(dayList()["flash_total"], 125000);
    for (const char *checkBill : {"true", "false"}) {
        SCOPED_TRACE(checkBill);
        call("POST",
             std::string("/pos/table-payment/?num_decimal_places=0&is_checkbill=") + checkBill,
             bill(125000));
        EXPECT_EQ(dayList()["flash_total"], 125000);
        if (std::string(checkBill) == "true") {
            EXPECT_EQ(stored(1)["order_status"], "CheckBill");
        }
    }
    EXPECT_EQ(stored(2)["is_paid"], true);
    EXPECT_EQ(dayList()["net_sales"], 125000);
}

// A recalled bill of a main order opens again what it paid: the orders joined to it too.
TEST_F(JoinedOrderRoutesTest, ARecalledBillOpensItsJoinedOrdersAgain)
{
    const Json paid =
        call("POST", "/pos/table-payment/?num_decimal_places=0&is_checkbill=false", bill(125000));
    ASSERT_TRUE(paid.contains("data") && paid["data"].is_array() && !paid["data"].empty() &&
                paid["data"][0].contains("check_number"))
        << paid.dump();
    const Json checkNumber = paid["data"][0]["check_number"];
    call("POST", "/pos/recall-receipt/",
         Json{{"pos_code", "01"},
              {"store_code", "ST01"},
              {"open_date", "20260115"},
              {"reason_code", "R01"},
              {"check_number", checkNumber},
              {"status", "0"},
              {"odseq", 1}});
    EXPECT_EQ(stored(1)["order_status"], "Order");
    EXPECT_EQ(stored(2)["order_status"], "merge");
    EXPECT_EQ(stored(2)["is_paid"], false);
    // Paid again, the bill is that of both orders' lines.
    call("POST", "/pos/table-payment/?num_decimal_places=0&is_checkbill=false", bill(125000));
    EXPECT_EQ(stored(2)["is_paid"], true);
    EXPECT_EQ(dayList()["flash_total"], 125000);
}

TEST_F(TableRoutesTest, ATableChangeMovesTheOrder)
{
    open(Json::array({"H01"}));
    open(Json::array({"H03"}));
    const auto change = [&](const Json &codes) {
        return call("POST", "/pos/table-change/",
                    Json{{"open_date", "20260115"},
                         {"order_sequence", 1},
                         {"action", "change_table"},
                         {"table_codes", codes}})["data"];
    };
    EXPECT_EQ(change(Json::array({"H01"})), "NOTHING");
    EXPECT_EQ(change(Json::array({"H03"})), "NG");
    EXPECT_EQ(change(Json::array({"H08"})), "NG"); // kept from the office
    EXPECT_EQ(change(Json::array({"H04", "H05"})), "OK");

    auto tables = floor();
    EXPECT_TRUE(tables["H01"]["order"].is_null());
    EXPECT_EQ(tables["H01"]["table_status"], "Ready");
    EXPECT_EQ(tables["H04"]["order"]["order_sequence"], 1);
    EXPECT_EQ(tables["H05"]["order"]["order_sequence"], 1);
    EXPECT_EQ(tables["H04"]["order"]["table_code"], "H04");
    EXPECT_EQ(tables["H04"]["order"]["old_table"], "H01");
}

TEST_F(TableRoutesTest, KeptTablesGetAKeepOrderUntilReleasedAndOnlyPaidOrdersAreCleaned)
{
    const Json kept = call("POST", "/pos/table-keep/",
                           Json{{"pos_code", "01"},
                                {"store_code", "ST01"},
                                {"open_date", ""},
                                {"keep", {"H01", "H02"}},
                                {"unkeep", Json::array()}})["data"];
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1]["table_code"], "H02");
    EXPECT_EQ(kept[1]["order_status"], "Keep");
    EXPECT_EQ(floor()["H02"]["table_status"], "Keep");

    call("POST", "/pos/table-keep/",
         Json{{"pos_code", "01"},
              {"store_code", "ST01"},
              {"open_date", ""},
              {"keep", Json::array()},
              {"unkeep",
               {{{"open_date", "20260115"}, {"order_sequence", kept[0]["order_sequence"]}}}}});
    auto tables = floor();
    EXPECT_EQ(tables["H01"]["table_status"], "Ready");
    EXPECT_TRUE(tables["H01"]["order"].is_null());
    EXPECT_EQ(tables["H02"]["table_status"], "Keep");

    const Json opened = open(Json::array({"H03"}));
    const Json clean = {{"pos_code", "01"},
                        {"store_code", "ST01"},
                        {"table_code", "H03"},
                        {"open_date", "20260115"},
                        {"order_sequence", std::to_string(opened["order_sequence"].get<int>())}};
    EXPECT_EQ(call("POST", "/pos/table-cleaning/", clean, 400)["detail"], "orderNotPaid");
    server.data().update("orders", [](Json &orders) { orders.back()["is_paid"] = true; });
    call("POST", "/pos/table-cleaning/", clean);
    EXPECT_EQ(floor()["H03"]["table_status"], "Ready");
    EXPECT_TRUE(floor()["H03"]["order"].is_null());
}

// A correction of a sent line (a line with "from_order_turn" and "from_order_line") takes no
// more than is left of that line after the corrections the order holds for it; a send that would
// is refused whole, naming the product. Each line is filed under the POS that sent it.
TEST_F(TableRoutesTest, ACorrectionBeyondWhatIsLeftOfALineIsRefusedWhole)
{
    open(Json::array({"H01"}));
    const auto patch = [&](const Json &items, int status) {
        return call("PATCH", "/pos/tables/?num_decimal_places=0",
                    Json{{"open_date", "20260115"},
                         {"order_sequence", 1},
                         {"pos_code", "02"},
                         {"items", items}},
                    status);
    };
    const Json pho = {
        {"menu_code", "F101"}, {"menu_name", "Beef pho"}, {"price", 65000}, {"quantity", 2}};
    const auto correction = [&](int quantity) {
        Json line = pho;
        line["quantity"] = quantity;
        line["from_order_turn"] = 1;
        line["from_order_line"] = 1;
        return line;
    };
    const Json coffee = {{"menu_code", "D101"}, {"price", 20000}, {"quantity", 1}};
    patch(Json::array({pho}), 200);
    patch(Json::array({correction(-1)}), 200);
    const Json refused = patch(Json::array({correction(-1), correction(-1), coffee}), 400);
    EXPECT_EQ(refused.value("detail", Json()), "orderItemAlreadyReduced");
    EXPECT_EQ(refused.value("args", Json()), Json::array({"Beef pho"}));
    patch(Json::array({correction(-2)}), 400);
    patch(Json::array({correction(1)}), 200); // a unit added back makes room for one more
    patch(Json::array({correction(-2)}), 200);
    patch(Json::array({correction(-1)}), 400);

    const Json order = call("GET", "/pos/order/?store_code=ST01&open_date=20260115&"
                                   "order_sequence=1&data_return_type=compare")["result"];
    std::vector<std::int64_t> quantities;
    for (const Json &line : order["items"]) {
        quantities.push_back(line["quantity"].get<std::int64_t>());
        EXPECT_EQ(line["pos_code"], "02");
    }
    EXPECT_EQ(quantities, (std::vector<std::int64_t>{2, -1, 1, -2}));
    EXPECT_EQ(order["bill_total_price"], 0);
}

// The demo's Hall 5 order of the day before is paid in a split: receipt 1 by a 60,000 Visa card,
// receipt 2 by 33,000 cash (50,000 handed over). A recall reopens it, and the store server keeps
// the payments on it, takes off the voided receipt's, or takes off every payment.
struct RecallFormCase
{
    const char *form;
    int recalled;
    double credit;
    double cash;
    double cashReceived;
    std::size_t cardRows;
};

class RecallForms : public ::testing::TestWithParam<RecallFormCase>
{
protected:
    StoreServer server{std::string(BREVANE_TEST_FIXTURES) + "/demo"};
};

TEST_P(RecallForms, TheReopenedOrderKeepsWhatTheFormLeaves)
{
    const RecallFormCase c = GetParam();
    server.data().update("recall_payments", [&](Json &choice) {
        choice = c.form;
        return 0;
    });
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Headers headers = {{"Authorization", "Bearer " + server.issueToken("S01")}};
    const Json body = {
        {"store_code", "ST01"},       {"pos_code", "01"}, {"open_date", "20260114"}, {"odseq", 16},
        {"check_number", c.recalled}, {"status", "0"},    {"reason_code", "R01"}};
    const httplib::Result result =
        client.Post("/api/pos/recall-receipt/", headers, body.dump(), "application/json");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    Json order;
    for (const Json &stored : server.data().get("orders")) {
        if (stored.value("open_date", "") == "20260114" && stored.value("order_sequence", 0) == 16)
            order = stored;
    }
    ASSERT_TRUE(order.is_object());
    EXPECT_EQ(order["order_status"], "Order");
    EXPECT_EQ(order["credit"], c.credit);
    EXPECT_EQ(order["cash"], c.cash);
    EXPECT_EQ(order["cash_received"], c.cashReceived);
    std::size_t cards = 0;
    for (const Json &row : order.value("promotions", Json::array()))
        cards += row.value("payment_type", "") == "Credit" ? 1 : 0;
    EXPECT_EQ(cards, c.cardRows) << order["promotions"].dump();
}

INSTANTIATE_TEST_SUITE_P(Forms, RecallForms,
                         ::testing::Values(RecallFormCase{"kept", 1, 60000, 33000, 50000, 1},
                                           RecallFormCase{"cleared", 1, 0, 33000, 50000, 0},
                                           RecallFormCase{"cleared", 2, 60000, 0, 0, 1},
                                           RecallFormCase{"cleared-all", 1, 0, 0, 0, 0},
                                           RecallFormCase{"cleared-all", 2, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<RecallFormCase> &info) {
                             std::string name = info.param.form;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name + "_Receipt" + std::to_string(info.param.recalled);
                         });

// After receipt 1 (the pho, by Visa) of that split is recalled, receipt 2 (the coffee) stands: a
// store server counts each unit once. A payment of the whole order is refused as one of lines
// it no longer has to sell; the pho's bill alone, posted as a bill of the split, is filed as a
// receipt of its own, receipt 2 stays as it was, and the day's net sales are what they were.
TEST_F(RecallForms, BesideAStandingReceiptAPaymentBillsTheLinesStillDue)
{
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Headers headers = {{"Authorization", "Bearer " + server.issueToken("S01")}};
    const auto post = [&](const std::string &path, const Json &body) {
        return client.Post(path, headers, body.dump(), "application/json");
    };
    const auto receipts = [&] {
        const httplib::Result day = client.Get(
            "/api/pos/receipts/?pos_code=01&store_code=ST01&open_date=20260114", headers);
        return day && day->status == 200 ? Json::parse(day->body) : Json();
    };
    const Json before = receipts();
    Json recalled, standing;
    for (const Json &r : before.value("items", Json::array())) {
        if (r.value("order_sequence", 0) == 16 && r.value("check_number", 0) == 1)
            recalled = r;
        else if (r.value("order_sequence", 0) == 16 && r.value("check_number", 0) == 2)
            standing = r;
    }
    ASSERT_TRUE(recalled.is_object() && standing.is_object()) << before.dump();
    const httplib::Result recall = post("/api/pos/recall-receipt/", {{"store_code", "ST01"},
                                                                     {"pos_code", "01"},
                                                                     {"open_date", "20260114"},
                                                                     {"odseq", 16},
                                                                     {"check_number", 1},
                                                                     {"status", "0"},
                                                                     {"reason_code", "R01"}});
    ASSERT_TRUE(recall && recall->status == 200);
    const double salesBefore =
        receipts().value("net_sales", -1.0) + recalled.value("net_sales", 0.0);

    Json order;
    for (const Json &stored : server.data().get("orders")) {
        if (stored.value("open_date", "") == "20260114" && stored.value("order_sequence", 0) == 16)
            order = stored;
    }
    ASSERT_TRUE(order.is_object());
    const double total = recalled.value("total_amount", 0.0);
    Json bill = order;
    bill["credit"] = total;
    bill["cash_received"] = 0;
    bill["bill_total_price_exclude_promotions_and_include_tax"] = total;
    bill["tax_on_not_taxed_items"] = recalled["tax_on_not_taxed_items"];
    const std::string query = "?num_decimal_places=0&is_checkbill=false";
    const httplib::Result whole = post("/api/pos/table-payment/" + query, bill);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 400) << whole->body;

    Json lines = Json::array();
    for (const Json &line : order["items"]) {
        if (line.value("menu_code", "") == recalled["items"][0].value("menu_code", ""))
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u);
    bill["items"] = lines;
    bill["bill_total_price"] = recalled["subtotal"];
    const httplib::Result rest = post("/api/pos/splitbill-payment/" + query, Json::array({bill}));
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->status, 200) << rest->body;
    const Json after = receipts();
    Json filed;
    for (const Json &r : after.value("items", Json::array())) {
        if (r.value("check_number", 0) == standing["check_number"])
            EXPECT_EQ(r, standing);
        else if (r.value("order_sequence", 0) == 16 && !r.value("is_deleted", false))
            filed = r;
    }
    ASSERT_TRUE(filed.is_object()) << after.dump();
    EXPECT_EQ(filed["items"].size(), 1u);
    EXPECT_EQ(filed.value("credit", 0.0), total);
    EXPECT_EQ(after.value("net_sales", -1.0), salesBefore);
}

} // namespace
} // namespace brevane::test
