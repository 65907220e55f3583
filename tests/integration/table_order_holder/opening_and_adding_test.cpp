/*
 * Sends events to a table order holder one run() at a time and checks the states it announces, the
 * order it holds and the requests that reach the store server. Opening a table gives the holder a
 * table, a paid flag and an order sequence, but not yet the order; a separate load fetches that by
 * store, sequence and open date. Events on the order's lines do nothing before that load, so tests
 * that change an order call openAndLoad() first. Route faults play the server's failures, which
 * the holder answers by keeping what it held.
 */
#include "tests/integration/table_order_holder/table_order_test_support.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"

namespace brevane::test {
namespace {

using Names = std::vector<std::string>;

TEST_F(TableOrderTest, OpeningWithNoGuestsSendsOneAndLoadsTheEmptyOrder)
{
    EXPECT_EQ(holder->totalText(), QStringLiteral("0 đ"));
    // The guest count of 0 is raised to 1 before it is sent.
    run(OpenTableRequested{{table("H01")}, 0, std::nullopt, true});
    EXPECT_EQ(names(), (Names{"Loading", "OpenTableRequestSuccess"}));
    const Json body = server.requests().last("POST", "/api/pos/tables/")->json();
    EXPECT_EQ(body["guest"], 1);
    EXPECT_EQ(body["table_codes"], Json::array({"H01"}));
    const Order opened = *last<OpenTableRequestSuccess>()->order;
    EXPECT_FALSE(opened.isPaid);
    ASSERT_TRUE(holder->orderSequence().has_value());
    EXPECT_FALSE(holder->order().has_value()) << "the holder's order waits for the load";

    // The load names the order by the sequence and open date from the open reply, which is why it
    // can only follow a successful opening.
    run(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
    EXPECT_EQ(names(),
              (Names{"EmitLoadingScreen", "EmitSuccessLoadingScreen", "TableDetailLoadedSuccess"}));
    const RecordedRequest load = *server.requests().last("GET", "/api/pos/order/");
    EXPECT_EQ(load.queryItem("store_code"), "ST01");
    EXPECT_EQ(load.queryItem("order_sequence"), std::to_string(*holder->orderSequence()));
    EXPECT_EQ(load.queryItem("open_date"), opened.openDate.toStdString());
    ASSERT_TRUE(holder->order().has_value());
    EXPECT_TRUE(holder->order()->items.isEmpty());
    EXPECT_EQ(holder->currentTable()->idText(), QStringLiteral("H01"));
}

// The flag may arrive as text, number, boolean or null, or not at all, and each form has to end as
// a plain yes or no. The text "0" must read as unpaid although it is not empty, and of the texts
// tried it is the only one that does: "paid" counts just like "1".
TEST_F(TableOrderTest, PaidFlagOfTheOpenReply)
{
    struct Case
    {
        const char *name;
        Json isPaid; // discarded: the key is left out
        bool expected;
    };
    const Case cases[] = {
        {"text 0", Json("0"), false},
        {"number 0", Json(0), false},
        {"false", Json(false), false},
        {"null", Json(nullptr), false},
        {"missing", Json::value_t::discarded, false},
        {"text 1", Json("1"), true},
        {"other text", Json("paid"), true},
        {"number 1", Json(1), true},
        {"true", Json(true), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json result = {{"store_code", "ST01"}, {"primary_pos_code", "01"},
                       {"pos_code", "01"},     {"open_date", "2026-01-15"},
                       {"order_sequence", 77}, {"table_code", "H02"},
                       {"table_name", "H 02"}};
        if (!c.isPaid.is_discarded())
            result["is_paid"] = c.isPaid;
        // Faults are set on the path below "/api", while recorded requests are looked up by the
        // full path.
        server.setFault("POST", "/pos/tables/", RouteFault::reply(200, Json{{"result", result}}));
        // No table is named in the request, so the H02 found in the holder below can only come
        // from the reply.
        run(OpenTableRequested{{}, 2, std::nullopt, true});
        EXPECT_EQ(names(), (Names{"Loading", "OpenTableRequestSuccess"}));
        EXPECT_EQ(holder->isPaid(), c.expected);
        EXPECT_EQ(last<OpenTableRequestSuccess>()->order->isPaid, c.expected);
        EXPECT_EQ(holder->currentTable()->idText(), QStringLiteral("H02"));
        EXPECT_EQ(holder->orderSequence(), 77);
    }
}

TEST_F(TableOrderTest, OpeningThatGivesNoTableFails)
{
    // Status, sequence and open date are all in order here, so the table code alone decides: a
    // missing one and an empty one both turn a 200 reply into a failure.
    const Json noCode = {
        {"store_code", "ST01"}, {"open_date", "2026-01-15"}, {"order_sequence", 5}};
    Json emptyCode = noCode;
    emptyCode["table_code"] = "";
    for (const Json &result : {noCode, emptyCode}) {
        server.setFault("POST", "/pos/tables/", RouteFault::reply(200, Json{{"result", result}}));
        run(OpenTableRequested{{}, 1, std::nullopt, true});
        EXPECT_EQ(names(), (Names{"Loading", "OpenTableRequestFailure"}));
    }
    server.setFault("POST", "/pos/tables/", RouteFault::error(500, "serverError"));
    run(OpenTableRequested{{table("H01")}, 1, std::nullopt, true});
    EXPECT_EQ(names(), (Names{"Loading", "OpenTableRequestFailure"}));
}

// A load that fails, or brings an order that does not decode whole, keeps the order held, is
// told once (by the REST client, or by the holder for an order it cannot read) and leaves
// nothing to send or pay until a load succeeds.
TEST_F(TableOrderTest, FailedLoadKeepsThePreviousOrder)
{
    struct Case
    {
        const char *name;
        const char *table;
        RouteFault fault;
        const char *told;
    };
    // Well-formed JSON in which the quantity of 1.5 is the value that cannot be read, because
    // quantities are whole numbers. One such line makes the load fail as a whole; it is neither
    // rounded nor left out.
    Json fraction = Json::parse(
        R"({"result":{"store_code":"ST01","table_code":"H01","open_date":"20260115",)"
        R"("order_sequence":1,"items":[{"menu_code":"P001","quantity":1.5,"price":50000}]}})");
    const Case cases[] = {
        {"answered 500", "H01", RouteFault::error(500, "serverError"),
         "apiError.internalServerError"},
        {"a quantity of 1.5", "H02", RouteFault::reply(200, fraction), "clientError.orderNotRead"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearFaults();
        openAndLoad(c.table);
        // An unsent line gives the failing load something to lose: it must still be there, and
        // still be new, afterwards.
        run(AddProductToOrder{product(), 1});
        // Emptied so that the one alert expected below is the failing load's.
        alerts.clear();
        server.setFault("GET", "/pos/order/", c.fault);
        run(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
        // The failing load announces this state alone, without the loading screen states that a
        // successful load shows.
        EXPECT_EQ(names(), (std::vector<std::string>{"OrderReadFailure"}));
        ASSERT_EQ(lines().size(), 1);
        EXPECT_TRUE(lines()[0].isNew);
        EXPECT_TRUE(holder->orderReadFailed());
        const std::vector<HttpError> &told = alerts.settle();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].message, QLatin1String(c.told));
        // The fault has to go before the reload, which must succeed for the failure mark to be
        // lifted.
        server.clearFaults();
        reload();
        EXPECT_FALSE(holder->orderReadFailed()) << "until a load succeeds";
    }
}

TEST_F(TableOrderTest, EventsOnTheOrderAreIgnoredUntilItIsLoaded)
{
    // No table has been opened at all, so there is no order to add to, count up or resend, and
    // each event passes without a single state.
    run(AddProductToOrder{product(), 1});
    run(PlusQuantityOrderItemRequested{0});
    run(ChangeQuantityOrderItemRequest{3});
    run(ResendRequest{});
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(holder->order().has_value());
}

TEST_F(TableOrderTest, AddingMergesOnlyUnsentLinesOfTheSameChoice)
{
    // The fixed time shows up in the line as its order time: 14:35 becomes "1435".
    ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(14, 35)));
    openAndLoad();
    const auto pho = product("P001", 10);
    run(AddProductToOrder{pho, 1});
    EXPECT_EQ(names(), (Names{"Loading", "Loading", "ClearValueKeyboardBloc", "OrderUpdateSuccess",
                              "ScrollToBottomState", "OrderUpdateSuccess"}));
    // The same product with the same choice raises the quantity of the unsent line: two at 50000
    // make 100000. The holder reckons the stock by itself, 10 less 2 leaving 8.
    run(AddProductToOrder{pho, 1});
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].quantity, 2);
    EXPECT_DOUBLE_EQ(lines()[0].totalPrice, 100000);
    EXPECT_EQ(lines()[0].orderTime, QStringLiteral("1435"));
    EXPECT_EQ(holder->stockLeft(QStringLiteral("P001")), 8);
    EXPECT_EQ(pho->remainingQuantity, 10) << "the catalog's count stays the server's";
    EXPECT_EQ(holder->selectedIndex(), 0);
    EXPECT_DOUBLE_EQ(holder->totalPrice(), 100000);
    EXPECT_EQ(holder->totalText(), Pipe::currencyFormat(100000, 0));

    // Once sent and loaded back, the line is no longer new, so the next portion starts a second
    // line, which becomes the selected one at index 1.
    sendAndReload();
    run(AddProductToOrder{pho, 1});
    ASSERT_EQ(lines().size(), 2) << "a sent line is never merged into";
    EXPECT_TRUE(lines()[1].isNew);
    EXPECT_EQ(holder->selectedIndex(), 1);
}

TEST_F(TableOrderTest, OptionChoicesMakeSeparateLinesAndStayOnTheCatalogProduct)
{
    openAndLoad();
    auto pho = product("P002");
    ProductOption size;
    size.title = QStringLiteral("Size");
    for (const char *name : {"Small", "Large"}) {
        ProductOptionItem item;
        item.name = QString::fromLatin1(name);
        item.code = QString::fromLatin1(name);
        size.items.append(item);
    }
    pho->toppings = {size};
    // The choice is marked on the catalog product itself, as the holder reads it from there when
    // the product is added.
    pho->toppings[0].items[0].isSelected = true;
    run(AddProductToOrder{pho, 1});
    ASSERT_EQ(lines().size(), 1);
    ASSERT_EQ(lines()[0].toppings.size(), 1);
    EXPECT_EQ(lines()[0].toppings[0].items.size(), 1) << "the line keeps only the chosen item";
    EXPECT_EQ(pho->toppings[0].items.size(), 2) << "the catalog's product keeps every item";

    // Moving the mark from Small to Large changes the shared catalog product. The second add then
    // differs from the first line's choice, so it must not merge into it.
    pho->toppings[0].items[0].isSelected = false;
    pho->toppings[0].items[1].isSelected = true;
    run(AddProductToOrder{pho, 1});
    EXPECT_EQ(lines().size(), 2);
}

// The options chosen in the wizard are charged and sent with their counts, also after the line's
// quantity changed, and come back with the line.
TEST_F(TableOrderTest, ChosenOptionsAreChargedSentAndReadBackWithTheirCountsAndComments)
{
    openAndLoad();
    auto rice = product("P007");
    ProductOption sides;
    sides.title = QStringLiteral("Sides");
    sides.index = 0;
    for (const auto &[code, price] : {std::pair{"EGG", 6000}, std::pair{"SOUP", 8000}}) {
        ProductOptionItem item;
        item.code = item.name = QString::fromLatin1(code);
        item.price = price;
        item.isSelected = true;
        sides.items.append(item);
    }
    Comment noSalt;
    noSalt.code = QStringLiteral("C01");
    noSalt.name = QStringLiteral("No salt");
    // Only the egg gets a comment, so the read-back can show that it returns on its own topping
    // and not on the soup.
    sides.items[0].comments = {noSalt};
    rice->toppings = {sides};
    run(AddProductToOrder{rice, 1});
    // The rice at 50000, the egg at 6000 and the soup at 8000 make 64000 for one portion.
    EXPECT_DOUBLE_EQ(holder->totalPrice(), 64000);
    // The second portion doubles the options along with the rice: 2 times 64000 is 128000.
    run(PlusQuantityOrderItemRequested{0});
    EXPECT_DOUBLE_EQ(holder->totalPrice(), 128000);

    run(UpdateOrderTableRequested{false, false});
    const auto sent = server.requests().last("PATCH", "/api/pos/tables/");
    ASSERT_TRUE(sent.has_value());
    const Json body = sent->json();
    EXPECT_EQ(body["bill_total_price"], 128000);
    // Each option is sent with the count for the whole line, one per portion times two portions,
    // and not with the count per portion.
    for (const Json &item : body["items"][0]["nested_toppings"][0]["items"]) {
        EXPECT_EQ(item["quantity"], 2) << item["menu_code"];
        EXPECT_EQ(item["initial_quantity"], 2) << item["menu_code"];
    }
    // The server keeps them as the line's topping lines.
    reload();
    // After the reload the options are found in toppingItems, as order lines of their own, and the
    // total has to come out the same as before sending.
    ASSERT_EQ(lines().size(), 1);
    ASSERT_EQ(lines()[0].toppingItems.size(), 2);
    for (const OrderItem &topping : lines()[0].toppingItems)
        EXPECT_EQ(topping.quantity, 2) << topping.menuCode.toStdString();
    // With the kitchen's comment on the egg.
    ASSERT_EQ(lines()[0].toppingItems[0].comments.size(), 1);
    EXPECT_EQ(lines()[0].toppingItems[0].comments[0].code, "C01");
    EXPECT_TRUE(lines()[0].toppingItems[1].comments.isEmpty());
    EXPECT_DOUBLE_EQ(holder->totalPrice(), 128000);
}

TEST_F(TableOrderTest, ProductsThatRanOutAreRefused)
{
    openAndLoad();
    const QString soldOut =
        brevane::tr(QStringLiteral("clientNotification.quantityOfProductNotAvailableForYourOrder"));
    const auto none = product("P003", 0);
    run(AddProductToOrder{none, 1});
    // Checked for null first, because the next line reads the message through the pointer.
    ASSERT_NE(last<TableOrderActionFailure>(), nullptr);
    EXPECT_EQ(last<TableOrderActionFailure>()->message, soldOut);
    EXPECT_TRUE(lines().isEmpty());

    const auto few = product("P004", 3);
    run(AddProductToOrder{few, 1});
    // Three asked for with two left is refused as a whole: the line keeps its quantity of 1 and
    // the stock left stays at 2.
    run(AddProductToOrder{few, 3}); // two remain
    EXPECT_EQ(last<TableOrderActionFailure>()->message, soldOut);
    EXPECT_EQ(lines()[0].quantity, 1);
    EXPECT_EQ(holder->stockLeft(QStringLiteral("P004")), 2);
    // Exactly what is left may still be taken: 1 and 2 make 3, and the stock left reaches 0.
    run(AddProductToOrder{few, 2});
    EXPECT_EQ(lines()[0].quantity, 3);
    EXPECT_EQ(holder->stockLeft(QStringLiteral("P004")), 0);
}

TEST_F(TableOrderTest, SelectionRegionAndScanPause)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 1});
    run(AddProductToOrder{product("P005"), 1});
    // Adding the second product left index 1 selected, so this tap moves the selection to the
    // first line.
    run(SelectOrderItemRequest{0});
    EXPECT_EQ(names(), (Names{"Loading", "ClearValueKeyboardBloc", "OrderUpdateSuccess"}));
    EXPECT_EQ(holder->selectedIndex(), 0);
    run(SelectOrderItemRequest{0});
    EXPECT_EQ(holder->selectedIndex(), -1) << "a tap on the selected line deselects it";
    // Index 7 lies outside the two lines, yet the event ends with the same three states as a valid
    // tap.
    run(SelectOrderItemRequest{7});
    EXPECT_EQ(names(), (Names{"Loading", "ClearValueKeyboardBloc", "OrderUpdateSuccess"}));

    // Setting a region takes effect at once and without a state. Selecting one only marks it: R1
    // stays current until the apply event makes R2 the region.
    run(SetRegionRequested{QStringLiteral("R1")});
    EXPECT_TRUE(seen.empty());
    run(SelectRegionRequested{QStringLiteral("R2")});
    EXPECT_EQ(holder->regionCode(), QStringLiteral("R1"));
    run(ApplyRegionRequested{});
    EXPECT_EQ(names(), (Names{"Loading", "ApplyRegionSuccess"}));
    EXPECT_EQ(holder->regionCode(), QStringLiteral("R2"));

    run(PauseScanBarcodeRequest{});
    EXPECT_TRUE(holder->isScanPaused());
    run(CancelPauseScanBarcodeRequest{});
    EXPECT_FALSE(holder->isScanPaused());
    // The names are those of the last run() alone, so this single state belongs to the end of the
    // pause.
    EXPECT_EQ(names(), (Names{"ChangPauseScanStatusSuccess"}));
}

TEST_F(TableOrderTest, TableMoveAndGuestUpdate)
{
    openAndLoad();
    run(SetTableOrderRequested{{QStringLiteral("H03")}});
    EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
    EXPECT_EQ(server.requests().last("POST", "/api/pos/table-change/")->json()["table_codes"],
              Json::array({"H03"}));

    // A refused move ends with OrderUpdateSuccess as well, after the failure, so that last state
    // by itself does not mean that the move went through.
    server.setFault("POST", "/pos/table-change/", RouteFault::error(500, "serverError"));
    run(SetTableOrderRequested{{QStringLiteral("H04")}});
    EXPECT_EQ(names(), (Names{"Loading", "ActionFailure", "OrderUpdateSuccess"}));
    EXPECT_TRUE(last<TableOrderActionFailure>()->message.isEmpty()) << "the alert said it";
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);

    Customer mai;
    mai.id = QStringLiteral("C1001");
    mai.fullName = QStringLiteral("Mai Tanaka");
    run(UpdateGuestInformationRequest{4, mai, QStringLiteral("R1")});
    EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
    EXPECT_EQ(holder->order()->guest, 4);
    EXPECT_EQ(holder->guest(), 4);
    // The customer sent is the order's own at once, not after a reload.
    ASSERT_TRUE(holder->order()->customer);
    EXPECT_EQ(holder->order()->customer->id, "C1001");
    ASSERT_TRUE(holder->customer());
    EXPECT_EQ(holder->customer()->id, "C1001");
    EXPECT_EQ(server.requests().last("POST", "/api/pos/guest-info-update/")->json()["guest"], 4);

    // The refused update asked for 6 guests and no customer. Both the order and the holder must
    // stay at 4 guests and C1001, so neither value may be taken over before the server accepts it.
    server.setFault("POST", "/pos/guest-info-update/", RouteFault::error(500, "serverError"));
    run(UpdateGuestInformationRequest{6, std::nullopt, QStringLiteral("R2")});
    EXPECT_EQ(names(), (Names{"Loading", "ActionFailure", "OrderUpdateSuccess"}));
    EXPECT_TRUE(last<TableOrderActionFailure>()->message.isEmpty());
    EXPECT_EQ(holder->order()->guest, 4) << "the order keeps what the server holds";
    EXPECT_EQ(holder->guest(), 4);
    ASSERT_TRUE(holder->order()->customer);
    EXPECT_EQ(holder->order()->customer->id, "C1001");

    // The same request without the fault: sending no customer removes the one on the order, from
    // the order and the holder alike.
    server.clearFault("POST", "/pos/guest-info-update/");
    run(UpdateGuestInformationRequest{6, std::nullopt, QStringLiteral("R2")});
    EXPECT_EQ(holder->order()->customer, nullptr) << "the customer taken off";
    EXPECT_FALSE(holder->customer());
}

} // namespace
} // namespace brevane::test
