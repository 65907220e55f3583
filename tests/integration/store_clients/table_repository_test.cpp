/*
 * Drives a TableRepository against the test server and checks three sides of each call: the
 * request as it was recorded, the result handed back, and the state the server holds afterwards.
 * Most scenarios first open a table, since sends, moves, cleaning, guest updates and payments
 * refer to an order by its sequence number, and then read the floor again to see the effect.
 * Faults put on a route replace the server's own answer, so a scenario that goes on after one
 * clears it, replaces it or limits it to a single use. The terminal's settings and stored
 * preferences are shared state that a test changes between calls to show which values a request
 * picks up.
 */
#include "app/core/shared_preferences_data.h"
#include "app/domain/reference/currency_rate.h"
#include "app/repositories/table_repository.h"
#include "tests/integration/store_clients/store_client_fixture.h"
#include "tests/integration/store_clients/store_client_operations.h"

#include <gtest/gtest.h>

#include <map>

namespace brevane::test {
namespace {

// Helpers for scenarios around one table. The server, settings, errors and console objects used
// below come from StoreClientTest.
class TableRepositoryTest : public StoreClientTest
{
protected:
    // Sets nothing but the id, so whatever a request says about a table built here comes from its
    // code or from the terminal's settings.
    static Table tableCoded(const char *code)
    {
        Table table;
        table.id = Json(code);
        return table;
    }

    // The floor as the terminal reads it now, by table code.
    std::map<QString, Table> floor()
    {
        // Lookups on the returned map use operator[], which inserts a default Table for a code the
        // floor lacks. A misspelt code therefore shows up as a failed status or order check and
        // not as an exception.
        std::map<QString, Table> tables;
        // Goes through the repository and not through the server's data, so each check on the
        // floor also covers the decoding of the tables.
        for (const Table &table : awaitTask(TableRepository().fetchAll(true)))
            tables[table.idText()] = table;
        // Each call to floor() is a fresh request, so a map taken before a change does not show
        // it; tests call it again after acting.
        return tables;
    }

    // Opens the tables on the stand-in server and gives the new order's sequence.
    Json open(QList<Table> tables)
    {
        // The fixed values are two guests, region JP and no customer; tests that care about those
        // call the repository themselves.
        TableRepository repository;
        const Json result =
            awaitTask(repository.openTableRequest(tables, 2, QStringLiteral("JP"), nullptr, true));
        // A reply without the key gives a null Json, so a comparison with 1 in the caller fails
        // cleanly at that point.
        return result.value("order_sequence", Json());
    }

    // The demo POS with a main currency of two decimal places.
    Pos posWithCents()
    {
        // Both reads take the first POS of the server's data: one builds the Pos, the other
        // supplies the rate that is altered for it.
        Pos pos = Pos::fromJson(server.data().get("pos")[0]);
        Json rate = server.data().get("pos")[0]["currency"];
        // The rate is a copy, so the server's own POS keeps its currency. Only the origin is
        // replaced; its decimal_digit of 2 is what later appears as num_decimal_places=2 in the
        // query of a send.
        rate["origin"] = Json{{"code", "USD"}, {"decimal_digit", 2}, {"unit", "$"}};
        pos.currency = std::make_shared<CurrencyRate>(CurrencyRate::fromJson(rate));
        return pos;
    }
};

// Covers the body twice: first with nothing stored and no customer, then with preferences, a
// customer and another POS number set.
TEST_F(TableRepositoryTest, OpeningTablesSendsItsKeysInOrderWithoutAStoreCode)
{
    // One repository serves both openings, which lets the second one show that the settings are
    // read per request and not kept from construction.
    TableRepository repository;
    const Json result = awaitTask(repository.openTableRequest(
        {tableCoded("H02"), tableCoded("H01")}, 0, QStringLiteral("JP"), nullptr, true));

    const Json body = lastBody("POST", "/pos/tables/");
    // Comparing vectors checks the order of the keys as well as their presence, so adding,
    // dropping or moving a key in the request breaks this.
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"table_codes", "guest", "race", "pos_code",
                                                      "third_party_flag", "reservation", "customer",
                                                      "is_desktop", "LIMIT_TIME", "CHANGE_TABLE"}));
    // The codes keep the caller's order, H02 before H01, and the reply below names H02, the first
    // of them, as the table of the order.
    EXPECT_EQ(body["table_codes"], Json::array({"H02", "H01"}));
    // Zero guests is sent as the number 0, not left out or turned into null.
    EXPECT_EQ(body["guest"], 0);
    EXPECT_EQ(body["race"], "JP");
    EXPECT_EQ(body["pos_code"], "01");
    EXPECT_EQ(body["third_party_flag"], false);
    // Values that are not set travel as explicit nulls; the key list above requires the keys to be
    // there.
    EXPECT_TRUE(body["reservation"].is_null());
    EXPECT_TRUE(body["customer"].is_null());
    EXPECT_EQ(body["is_desktop"], true);
    EXPECT_TRUE(body["LIMIT_TIME"].is_null());
    EXPECT_TRUE(body["CHANGE_TABLE"].is_null());

    // The whole reply is compared, so the repository must hand it on without adding or losing a
    // key. The sequence is 1 because this is the first order opened in the test.
    EXPECT_EQ(result, (Json{{"store_code", "ST01"},
                            {"primary_pos_code", "01"},
                            {"pos_code", "01"},
                            {"open_date", "20260115"},
                            {"order_sequence", 1},
                            {"is_paid", false},
                            {"table_code", "H02"},
                            {"table_name", "Hall 2"}}));
    // Checked before the second opening, so an error here belongs to the first one.
    EXPECT_TRUE(errors.settle().empty());

    // The table settings and a customer as they are stored and chosen at the moment.
    awaitTask(SharedPreferencesData::save(QStringLiteral("LIMIT_TIME"), 90));
    awaitTask(SharedPreferencesData::save(QStringLiteral("CHANGE_TABLE"), false));
    // The POS number changes after the repository was built, and the next body must already say
    // 02.
    settings.config([&](FileReader::Settings &s) { s.posNo = QStringLiteral("02"); });
    auto customer = std::make_shared<Customer>();
    customer->id = QStringLiteral("C1002");
    customer->fullName = QStringLiteral("Linh Nguyen");
    awaitTask(
        repository.openTableRequest({tableCoded("T01")}, 4, QStringLiteral("VN"), customer, false));
    const Json second = lastBody("POST", "/pos/tables/");
    EXPECT_EQ(second["LIMIT_TIME"], 90);
    EXPECT_EQ(second["CHANGE_TABLE"], false);
    EXPECT_EQ(second["pos_code"], "02");
    // Equal to the plain toJson() form; this customer has no password set, a case the next test
    // covers.
    EXPECT_EQ(second["customer"], customer->toJson());
    EXPECT_FALSE(second.contains("store_code"));
}

// The customer chosen for a table goes with the opening and the guest update in its public form:
// its CRM password stays on the terminal.
TEST_F(TableRepositoryTest, OpeningAndGuestUpdateCarryNoCustomerPassword)
{
    // The password is set on the object before both requests, so each of them has the chance to
    // leak it.
    auto customer = std::make_shared<Customer>();
    customer->id = QStringLiteral("C1002");
    customer->fullName = QStringLiteral("Linh Nguyen");
    customer->password = QStringLiteral("crm-secret-42");
    TableRepository repository;
    const Json opened = awaitTask(
        repository.openTableRequest({tableCoded("T04")}, 2, QStringLiteral("VN"), customer, true));
    // An assertion and not an expectation, because opened is const and operator[] on a const Json
    // requires the key to exist.
    ASSERT_TRUE(opened.contains("order_sequence"));
    // Must follow the opening, whose sequence number identifies the order to update.
    ASSERT_TRUE(awaitTask(repository.updateGuestInformation(
        QStringLiteral("20260115"), opened["order_sequence"], customer, 3, QStringLiteral("VN"),
        QStringLiteral("T04"))));

    // Both requests get the same checks, and the trace names the path that failed.
    for (const char *path : {"/pos/tables/", "/pos/guest-info-update/"}) {
        SCOPED_TRACE(path);
        const RecordedRequest sent = *server.requests().last("POST", path);
        EXPECT_EQ(sent.json()["customer"]["id"], "C1002");
        EXPECT_FALSE(sent.json()["customer"].contains("password"));
        // Searches the raw text as well, which would find the password under another key or deeper
        // in the body, where the check for the key alone would miss it.
        EXPECT_EQ(sent.body.find("crm-secret-42"), std::string::npos);
    }
}

// Reads tables and areas with both codes set, then without the POS number, then without either.
TEST_F(TableRepositoryTest, TheFloorIsReadOnlyWithBothCodes)
{
    TableRepository repository;
    const QList<Table> tables = awaitTask(repository.fetchAll(true));
    // The count is that of the test server's floor and has to change with its data.
    EXPECT_EQ(tables.size(), 22);
    EXPECT_EQ(server.requests().last("GET", "/pos/tables/")->query,
              "store_code=ST01&pos_code=01&is_desktop=true");

    const QList<TableArea> areas = awaitTask(repository.fetchAllTableArea());
    ASSERT_EQ(areas.size(), 3);
    EXPECT_EQ(areas[1].tagName, "Terrace");
    // The areas belong to the store, so the query carries no POS code, unlike the table read
    // above.
    EXPECT_EQ(server.requests().last("GET", "/pos/get_all_table_area/")->query, "store_code=ST01");

    // Clearing the record first makes the count of zero below prove that the table read sent
    // nothing.
    server.requests().clear();
    // A null POS number stops the read in the client: it gives an empty list and a console line
    // instead of a request.
    settings.config([&](FileReader::Settings &s) { s.posNo = QString(); });
    EXPECT_TRUE(awaitTask(repository.fetchAll(true)).isEmpty());
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_TRUE(console.lines().contains("storeCode or posNo is null"));

    // The area read sends the store code even when it is empty.
    settings.config([&](FileReader::Settings &s) { s.storeId = QString(); });
    // The POS number is still null from the step above, and the area read goes out all the same;
    // its only code is the store's.
    EXPECT_TRUE(awaitTask(repository.fetchAllTableArea()).isEmpty());
    EXPECT_EQ(server.requests().last("GET", "/pos/get_all_table_area/")->query, "store_code=");
}

// Follows one order through a first send, a second send in another turn, and then two answers that
// are not a plain success.
TEST_F(TableRepositoryTest, LinesSentToTheKitchenAreComputedWithTheCurrencyDigitsAndLandOnTheOrder)
{
    // Has to come first: the lines sent below name H01 and need an open order there to land on.
    ASSERT_EQ(open({tableCoded("H01")}), 1);
    EXPECT_EQ(floor()[QStringLiteral("H01")].status, TableStatus::Order);

    Order order = kitchenOrder();
    // A price with cents makes the digits matter: 60000.55 times 3 is 180001.65, which cannot
    // survive rounding to whole amounts.
    order.items.first().price = 60000.55;
    order.items.first().product->price = 60000.55;
    order.items.first().quantity = 3;
    // Cloned before the send, because the send computes the caller's order in place. Estimating
    // the clone with 0 decimals gives the total that would result if the currency's digits were
    // ignored.
    Order wholeAmounts = order.clone();
    wholeAmounts.estimatePro(0);

    TableRepository repository;
    const std::optional<Json> result =
        awaitTask(repository.updateOrderTableRequest(order, posWithCents()));
    // Stops here on a failed send, since the next line reads through the optional.
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)["items"].size(), 1u);

    const RecordedRequest sent = *server.requests().last("PATCH", "/pos/tables/");
    // The 2 is the decimal_digit that posWithCents() put into the currency's origin.
    EXPECT_EQ(sent.query, "num_decimal_places=2");
    const Json body = sent.json();
    EXPECT_EQ(body["pos_code"], "01");
    EXPECT_EQ(body["store_code"], "ST01");
    // The call above leaves the last argument out, and the request then carries the text 0.
    EXPECT_EQ(body["order_by"], "0");
    EXPECT_EQ(body["table_code"], "H01");
    // The caller's order was computed with two decimals before it was sent.
    EXPECT_DOUBLE_EQ(order.billTotalPrice, 180001.65);
    // Without this comparison the test could pass on prices for which the digits make no
    // difference.
    EXPECT_NE(order.billTotalPrice, wholeAmounts.billTotalPrice);
    EXPECT_EQ(body["bill_total_price"], order.billTotalPrice);

    Order more = kitchenOrder();
    // The explicit third argument replaces the default and is sent as it was given.
    awaitTask(repository.updateOrderTableRequest(more, posWithCents(), QStringLiteral("2")));
    EXPECT_EQ(lastBody("PATCH", "/pos/tables/")["order_by"], "2");
    const Table table = floor()[QStringLiteral("H01")];
    ASSERT_TRUE(table.order);
    // The second send adds to the order and does not replace it: the line of three from the first
    // send is still first, and the new one follows with turn 2.
    ASSERT_EQ(table.order->items.size(), 2);
    EXPECT_EQ(table.order->items[0].menuCode, "F102");
    EXPECT_EQ(table.order->items[0].quantity, 3);
    EXPECT_EQ(table.order->items[1].orderTurn, 2);

    // A failed request and another success status are two results a caller tells apart.
    server.setFault("PATCH", "/pos/tables/", RouteFault::error(500, "kitchenOffline"));
    EXPECT_EQ(awaitTask(repository.updateOrderTableRequest(more, posWithCents())), std::nullopt);
    EXPECT_TRUE(repository.lastRequestFailed());
    // 201 is a success for the transport but not the plain one the repository expects, so the
    // result is an empty object and not nullopt, and the failure flag from the 500 is cleared.
    server.setFault("PATCH", "/pos/tables/", RouteFault::reply(201, Json{{"result", "sent"}}));
    EXPECT_EQ(awaitTask(repository.updateOrderTableRequest(more, posWithCents())),
              std::optional<Json>(Json::object()));
    EXPECT_FALSE(repository.lastRequestFailed());
    // This line stems from the 500 above; the error is logged by its message key, not by the text
    // the server gave.
    EXPECT_TRUE(console.lines().contains("error response: apiError.internalServerError"));
}

// A send's failure is of unknown outcome where the server may have filed the lines all the same:
// no reply, or a server's or a gateway's error; a refusal tells they were not filed.
TEST_F(TableRepositoryTest, ASendsOutcomeIsUnknownUnlessTheServerRefusedIt)
{
    // The order has to exist for the plain send at the end, which reaches the server's own
    // handling.
    ASSERT_EQ(open({tableCoded("H01")}), 1);
    TableRepository repository;
    // Refusals (400, 404, 409) give false. 408 is the exception among the 4xx codes, as a timeout
    // does not tell whether the lines were filed; a drop and the 5xx answers give true whatever
    // their body is, JSON, HTML or nothing.
    const struct
    {
        RouteFault fault;
        bool unknown;
    } cases[] = {
        {RouteFault::drop(), true},
        {RouteFault::error(400, "orderItemAlreadyReduced"), false},
        {RouteFault::error(404, "notFound"), false},
        {RouteFault::error(409, "conflict"), false},
        {RouteFault::error(408, "requestTimeout"), true},
        {RouteFault::error(500, "serverError"), true},
        {RouteFault::reply(502), true},
        {RouteFault::raw(503, "<html>busy</html>", "text/html"), true},
        {RouteFault::reply(504), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault.status);
        // Limited to one use, so no fault is left over for the next case or for the plain send
        // after the loop.
        server.setFault("PATCH", "/pos/tables/", RouteFault(c.fault).times(1));
        // A new order for each case, because a send computes totals into the order it is given.
        Order order = kitchenOrder();
        EXPECT_EQ(awaitTask(repository.updateOrderTableRequest(order, posWithCents())),
                  std::nullopt);
        // True for all the cases, known or unknown: a caller needs both flags to tell a refusal
        // from a send that may have gone through.
        EXPECT_TRUE(repository.lastRequestFailed());
        EXPECT_EQ(repository.lastOutcomeUnknown(), c.unknown);
    }
    // A plain success is known.
    Order order = kitchenOrder();
    EXPECT_TRUE(awaitTask(repository.updateOrderTableRequest(order, posWithCents())));
    // The last case in the loop left this flag true, so the check also shows that a success resets
    // it.
    EXPECT_FALSE(repository.lastOutcomeUnknown());
}

// Keeps two tables, then releases one, so the other shows that a release touches just the order it
// names.
TEST_F(TableRepositoryTest, KeptTablesGetTheirOrdersUntilReleased)
{
    TableRepository repository;
    // No open date is known when tables are first kept; the null string is sent as an empty text,
    // not as null.
    const QList<Order> kept = awaitTask(
        repository.keepUnkeepTables({QStringLiteral("H05"), QStringLiteral("T02")}, {}, QString()));
    const Json body = lastBody("POST", "/pos/table-keep/");
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"pos_code", "store_code", "open_date", "keep", "unkeep"}));
    EXPECT_EQ(body["open_date"], "");
    EXPECT_EQ(body["keep"], Json::array({"H05", "T02"}));
    // The empty side is still sent, as an empty array.
    EXPECT_EQ(body["unkeep"], Json::array());
    ASSERT_EQ(kept.size(), 2);
    // The orders come back in the order the codes were given, which the release below relies on
    // when it takes kept[0] for H05.
    EXPECT_EQ(kept[1].tableId, "T02");
    EXPECT_EQ(floor()[QStringLiteral("H05")].status, TableStatus::Keep);

    // A release names the order by date and sequence and not by table code; the sequence is the
    // orderCode of the order that keeping created.
    const Json release = {{"open_date", "20260115"}, {"order_sequence", kept[0].orderCode}};
    // The result lists newly kept orders, so a pure release gives an empty list even though it
    // succeeded.
    EXPECT_TRUE(awaitTask(repository.keepUnkeepTables({}, {release}, QStringLiteral("20260115")))
                    .isEmpty());
    EXPECT_EQ(lastBody("POST", "/pos/table-keep/")["unkeep"], Json::array({release}));
    // One read serves all three checks, so they describe the same moment.
    auto tables = floor();
    EXPECT_EQ(tables[QStringLiteral("H05")].status, TableStatus::Ready);
    EXPECT_FALSE(tables[QStringLiteral("H05")].order);
    EXPECT_EQ(tables[QStringLiteral("T02")].status, TableStatus::Keep);
}

TEST_F(TableRepositoryTest, CleaningFreesAPaidTableOnlyOnAPlainSuccess)
{
    const Json sequence = open({tableCoded("H07")});
    // Marks the order as paid directly in the server's data, without a payment request. back() is
    // the order just opened, so open() has to run before this.
    server.data().update("orders", [](Json &orders) { orders.back()["is_paid"] = true; });
    TableRepository repository;
    // cleanTable() takes the sequence as text and sends it as text, which is why the body below
    // has "1" where other requests carry the number 1.
    const QString number = QString::number(sequence.get<int>());

    // The body says OK, so the status alone decides here: 201 must count as not cleaned.
    server.setFault("POST", "/pos/table-cleaning/", RouteFault::reply(201, Json{{"data", "OK"}}));
    EXPECT_FALSE(awaitTask(
        repository.cleanTable(QStringLiteral("H07"), QStringLiteral("20260115"), number)));
    // The same request is repeated without the fault, and this time the server handles it.
    server.clearFaults();
    EXPECT_TRUE(awaitTask(
        repository.cleanTable(QStringLiteral("H07"), QStringLiteral("20260115"), number)));
    EXPECT_EQ(lastBody("POST", "/pos/table-cleaning/"), (Json{{"pos_code", "01"},
                                                              {"store_code", "ST01"},
                                                              {"table_code", "H07"},
                                                              {"open_date", "20260115"},
                                                              {"order_sequence", "1"}}));
    const Table table = floor()[QStringLiteral("H07")];
    EXPECT_EQ(table.status, TableStatus::Ready);
    // Cleaning removes the order from the table as well as changing its status.
    EXPECT_FALSE(table.order);
}

TEST_F(TableRepositoryTest, AMovedOrderIsOnItsNewTables)
{
    const Json sequence = open({tableCoded("H01")});
    // Stored as true here while LIMIT_TIME stays unset, so the body shows one stored and one
    // missing preference side by side.
    awaitTask(SharedPreferencesData::save(QStringLiteral("CHANGE_TABLE"), true));
    TableRepository repository;
    // Two target tables for one order; the first code, H06, becomes the order's own table.
    EXPECT_TRUE(awaitTask(repository.updateOrderTableInformation(
        QStringLiteral("20260115"), sequence, {QStringLiteral("H06"), QStringLiteral("H04")})));
    const Json body = lastBody("POST", "/pos/table-change/");
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"pos_code", "store_code", "open_date", "order_sequence",
                                        "action", "table_codes", "LIMIT_TIME", "CHANGE_TABLE"}));
    EXPECT_EQ(body["action"], "change_table");
    EXPECT_EQ(body["order_sequence"], 1);
    EXPECT_TRUE(body["LIMIT_TIME"].is_null());
    EXPECT_EQ(body["CHANGE_TABLE"], true);

    auto tables = floor();
    // The move empties the old table. The order found on H04, the second target, still remembers
    // H01 as its origin.
    EXPECT_FALSE(tables[QStringLiteral("H01")].order);
    ASSERT_TRUE(tables[QStringLiteral("H06")].order);
    EXPECT_EQ(tables[QStringLiteral("H06")].order->tableId, "H06");
    EXPECT_EQ(tables[QStringLiteral("H04")].order->oldTableId, "H01");
}

// Only a plain success whose data is one of the two accepted texts moves an order; a failed
// request is false too, and the repository tells that it was already shown.
TEST_F(TableRepositoryTest, ATableChangeIsTrueOnlyForAnAcceptedAnswer)
{
    // One answer of the server with the two things a caller can observe: the returned value and
    // the failure flag.
    struct Case
    {
        const char *name;
        RouteFault fault;
        bool moved;
        // Separate from moved, because NG, a missing data key and a 201 are not moves either, yet
        // the request itself did not fail and the screen has still to tell the user.
        bool failed;
    };
    const Case cases[] = {
        {"OK", RouteFault::reply(200, Json{{"data", "OK"}}), true, false},
        {"NOTHING", RouteFault::reply(200, Json{{"data", "NOTHING"}}), true, false},
        {"NG", RouteFault::reply(200, Json{{"data", "NG"}}), false, false},
        {"no data", RouteFault::reply(200, Json::object()), false, false},
        {"another success", RouteFault::reply(201, Json{{"data", "OK"}}), false, false},
        {"server error", RouteFault::error(500, "changeRefused"), false, true},
        {"dropped", RouteFault::drop(), false, true},
    };
    TableRepository repository;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before raised, so the count at the end of the loop belongs to this
        // case alone.
        errors.clear();
        server.setFault("POST", "/pos/table-change/", c.fault);
        // The sequence 3 belongs to no opened order; that does not matter, as the fault answers in
        // place of the server.
        EXPECT_EQ(awaitTask(repository.updateOrderTableInformation(
                      QStringLiteral("20260115"), Json(3), {QStringLiteral("H02")})),
                  c.moved);
        EXPECT_EQ(repository.lastRequestFailed(), c.failed);
        // One error for a failed request and none for the rest: a screen that reported failures
        // again would show them twice.
        EXPECT_EQ(errors.settle().size(), c.failed ? 1u : 0u);
    }
}

TEST_F(TableRepositoryTest, GuestInformationTakesTheCustomersFirstLevelEvenWhenItFails)
{
    const Json sequence = open({tableCoded("H03")});
    // This customer's first level is Gold. Silver is appended behind it, so taking the last level
    // instead of the first would show.
    auto customer = std::make_shared<Customer>(
        Customer::fromJson(server.data().get("customers")["customers"][0]));
    CustomerLevel silver;
    silver.name = QStringLiteral("Silver");
    customer->levels.append(silver);
    // Emptied so that the name checked below must have been filled in by the call.
    customer->levelName.reset();

    TableRepository repository;
    server.setFault("POST", "/pos/guest-info-update/", RouteFault::error(500, "crmDown"));
    EXPECT_FALSE(awaitTask(repository.updateGuestInformation(QStringLiteral("20260115"), sequence,
                                                             customer, 5, QStringLiteral("VN"))));
    // The call changes the caller's customer even though the server answered with a 500, so the
    // level name does not depend on a reply.
    EXPECT_EQ(customer->levelName, QStringLiteral("Gold"));
    EXPECT_TRUE(console.lines().contains("error response: apiError.internalServerError"));
    server.clearFaults();

    // The same update with the fault gone and a table code given, which the server then stores.
    EXPECT_TRUE(awaitTask(repository.updateGuestInformation(QStringLiteral("20260115"), sequence,
                                                            customer, 5, QStringLiteral("VN"),
                                                            QStringLiteral("H03"))));
    const Json body = lastBody("POST", "/pos/guest-info-update/");
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"pos_code", "store_code", "table_code",
                                                      "open_date", "order_sequence", "race",
                                                      "guest", "customer", "table_codes"}));
    EXPECT_EQ(body["table_code"], "H03");
    EXPECT_EQ(body["customer"]["level_name"], "Gold");
    // Sent as null even when a table code is given.
    EXPECT_TRUE(body["table_codes"].is_null());
    // Read back from the floor, which shows that guests, region and customer were stored on the
    // order and not just accepted.
    const Table table = floor()[QStringLiteral("H03")];
    EXPECT_EQ(table.order->guest, 5);
    EXPECT_EQ(table.order->regionCode, "VN");
    ASSERT_TRUE(table.order->customer);
    EXPECT_EQ(table.order->customer->id, QStringLiteral("C1001"));

    // Without a table and with a customer who has no level.
    auto newcomer = std::make_shared<Customer>();
    // An outdated name on a customer without levels has to be overwritten too.
    newcomer->levelName = QStringLiteral("Old");
    EXPECT_TRUE(awaitTask(repository.updateGuestInformation(QStringLiteral("20260115"), sequence,
                                                            newcomer, 1, QStringLiteral("VN"))));
    // levelName is an optional, and an empty optional would not equal a QString; the call leaves
    // an empty text in it.
    EXPECT_EQ(newcomer->levelName, QString());
    EXPECT_TRUE(lastBody("POST", "/pos/guest-info-update/")["table_code"].is_null());
}

TEST_F(TableRepositoryTest, ThePaymentStateOfAnOrderGoesWithTheCodes)
{
    const Json sequence = open({tableCoded("T03")});
    // Starts from the order as the server knows it, so the only differences sent are those made
    // below. value() throws if the opening left no order on T03.
    Order order = floor()[QStringLiteral("T03")].order.value();
    auto cash = std::make_shared<Promotion>();
    cash->type = QStringLiteral("Cash");
    cash->code = QStringLiteral("CASH100K");
    cash->name = QStringLiteral("100,000");
    order.promotions = {cash};
    // With both codes removed from the order, the ones in the body must come from the terminal's
    // settings.
    order.storeId.clear();
    order.posId.clear();

    TableRepository repository;
    awaitTask(repository.updatePayment(order));
    const Json body = lastBody("POST", "/pos/update-payment/");
    EXPECT_EQ(body["store_code"], "ST01");
    EXPECT_EQ(body["pos_code"], "01");
    EXPECT_EQ(body["order_sequence"], sequence);
    // A second read of the floor, since the order changed above is a local copy and would show the
    // promotion in any case.
    const Order stored = floor()[QStringLiteral("T03")].order.value();
    ASSERT_EQ(stored.promotions.size(), 1);
    EXPECT_EQ(stored.promotions.first()->code, "CASH100K");
}

} // namespace
} // namespace brevane::test
