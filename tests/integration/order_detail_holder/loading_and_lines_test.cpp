// Loading an order on a handheld, its summary, line edits, holding and sending to the kitchen,
// and recommended products.

#include "tests/integration/order_detail_holder/order_detail_fixture.h"
#include "app/repositories/order_repository.h"
#include "tests/support/recommended_lines.h"
#include "tests/support/store_server/handheld_order_demo.h"
#include "tests/support/store_server/order_state.h"

#include <QRegularExpression>

using namespace brevane;
using namespace brevane::test;

namespace {

class OrderDetailLines : public OrderDetailHolderTest
{
protected:
    std::vector<RecordedRequest> sends()
    {
        return server.requests().matching("PATCH", "/pos/tables/");
    }
    std::vector<RecordedRequest> reads()
    {
        return server.requests().matching("GET", "/pos/order/");
    }
};

// The query items of the last order read, without the fixed ones.
std::map<std::string, std::string> screenKeys(const RecordedRequest &read)
{
    std::map<std::string, std::string> keys;
    for (const auto &[name, value] : read.queryItems) {
        if (name != "data_return_type")
            keys[name] = value;
    }
    return keys;
}

TEST_F(OrderDetailLines, EachScreenReadsTheOrderWithItsOwnKeys)
{
    const std::string date = openDate();
    const std::string seq = std::to_string(sequence());
    struct Case
    {
        const char *screen;
        QVariantMap keys;
        std::map<std::string, std::string> query;
    };
    const std::vector<Case> cases = {
        {"order detail",
         detailKeys(true),
         {{"store_code", "ST01"},
          {"table_code", "H01"},
          {"cleaning", "true"},
          {"open_date", date},
          {"order_sequence", seq}}},
        {"order check",
         orderCheckKeys(),
         {{"store_code", "ST01"},
          {"table_code", "H01"},
          {"cleaning", ""},
          {"open_date", date},
          {"order_sequence", seq}}},
        {"check bill",
         checkBillKeys(),
         {{"store_code", "ST01"},
          {"table_code", ""},
          {"cleaning", "true"},
          {"open_date", date},
          {"order_sequence", seq}}},
        {"reload",
         reloadKeys(),
         {{"store_code", "ST01"},
          {"table_code", ""},
          {"cleaning", ""},
          {"open_date", date},
          {"order_sequence", seq}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        load(c.keys);
        EXPECT_EQ(screenKeys(reads().back()), c.query);
        EXPECT_EQ(reads().back().queryItem("data_return_type"), "compare");
        EXPECT_EQ(bloc->parameters(), c.keys);
    }
}

TEST_F(OrderDetailLines, TheCheckAndTheCheckBillNetReductionsAgainstTheirLines)
{
    struct Case
    {
        const char *screen;
        QVariantMap keys;
        std::string status;
        bool summarised;
    };
    const std::vector<Case> cases = {
        {"order detail", detailKeys(), "Order", false},
        {"order check", orderCheckKeys(), "Order", true},
        {"check bill", checkBillKeys(), "Order", true},
        {"order detail of an order in CheckBill", detailKeys(), "CheckBill", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        changeHandheldOrder([&](Json &order) { order["order_status"] = c.status; });
        load(c.keys);
        const Order &order = bloc->order();
        EXPECT_EQ(bloc->serverOrder().items.size(), 4) << "the server's copy stays whole";
        if (!c.summarised) {
            EXPECT_EQ(order.items.size(), 4);
            continue;
        }
        ASSERT_EQ(order.items.size(), 3);
        EXPECT_EQ(order.items[lineOf("F101")].quantity, 1);
        EXPECT_EQ(order.items[lineOf("F101")].totalPrice, 65000);
        EXPECT_EQ(lineOf("F101", -1), -1);
        const OrderItem &chicken = order.items[lineOf("F102")];
        ASSERT_EQ(chicken.toppingItems.size(), 2);
        EXPECT_EQ(chicken.toppingItems[0].toppingItems.size(), 2) << "second level kept";
        // Money recomputed over the summary: 65000 + 35000 (+8%) + 60000 + 15000 + 10000.
        EXPECT_DOUBLE_EQ(order.billTotalPrice, 185000);
    }
}

TEST_F(OrderDetailLines, TheSummaryKeepsEveryProductWhateverItsCombinedCode)
{
    // Lines without a combined code (as the demo's orders have them) share the empty one.
    changeHandheldOrder([](Json &order) {
        for (Json &line : order["items"])
            line.erase("combined_menucd");
    });
    load(checkBillKeys());
    const Order &order = bloc->order();
    ASSERT_EQ(order.items.size(), 3);
    EXPECT_EQ(order.items[lineOf("F101")].quantity, 1);
    EXPECT_EQ(order.items[lineOf("D101")].quantity, 1);
    EXPECT_EQ(order.items[lineOf("F102")].quantity, 1);
    EXPECT_DOUBLE_EQ(order.billTotalPrice, 185000);
}

TEST_F(OrderDetailLines, ReductionsBeyondTheLineLeaveItNegativeAndNothingIsSent)
{
    changeHandheldOrder([](Json &order) {
        Json &taken = order["items"][3];
        taken["quantity"] = -3;
        taken["total_price"] = -195000;
    });
    load(checkBillKeys());
    ASSERT_NE(lineOf("F101", -1), -1);
    EXPECT_EQ(bloc->order().items[lineOf("F101", -1)].quantity, -1);

    const size_t from = seen->size();
    send(UpdateOrderRequest{});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Error", "Loaded"}));
    EXPECT_EQ(messageOf<order_detail::Error>(from),
              "There is menu whose sum total quantity is minus");
    EXPECT_TRUE(sends().empty());
}

TEST_F(OrderDetailLines, LineEditsFollowTheLineOperations)
{
    const ReasonMessage reason{QStringLiteral("R02"), QStringLiteral("Wrong dish"), {}, {}};
    struct Case
    {
        const char *name;
        std::function<OrderDetailListEvent(qsizetype)> event;
        QString menuCode;
        int times;
        bool withReason;
        // Afterwards: the number of lines; the correcting line added (its quantity and the sent
        // line it points to) when there are more than 4; whether DeleteOrderItemFailure came.
        qsizetype lines;
        qint64 quantity;
        qint64 fromLine;
        bool refused;
    };
    const auto incre = [](qsizetype i) {
        return OrderDetailListEvent{IncreOrderItemRequest{{i, {}}}};
    };
    const auto decre = [](qsizetype i) {
        return OrderDetailListEvent{DecreOrderItemRequest{{i, {}}}};
    };
    const auto remove = [](qsizetype i) {
        return OrderDetailListEvent{order_detail::DeleteOrderItemRequest{{i, {}}}};
    };
    const std::vector<Case> cases = {
        {"raise a sent line", incre, "F102", 1, false, 5, 1, 3, false},
        {"lower a sent line with a reason", decre, "F102", 1, true, 5, -1, 3, false},
        {"lower a sent line without a reason", decre, "F102", 1, false, 5, -1, 3, false},
        {"delete a sent line with a reason", remove, "F102", 1, true, 5, -1, 3, false},
        {"lower a reduced line to nothing", decre, "F101", 1, true, 5, -1, 1, false},
        {"lower a reduced line below nothing", decre, "F101", 2, true, 5, -1, 1, true},
        {"delete a line already reduced", remove, "F101", 1, true, 4, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load();
        if (c.withReason)
            send(order_detail::SelectReasonMessageRequest{reason});
        const qsizetype index = lineOf(c.menuCode);
        const size_t from = seen->size();
        for (int i = 0; i < c.times; ++i)
            send(c.event(index));
        send(order_detail::ClearReasonMessageRequest{});
        EXPECT_FALSE(bloc->reason());
        const QList<OrderItem> &items = bloc->order().items;
        EXPECT_EQ(items.size(), c.lines);
        EXPECT_EQ(messageOf<DeleteOrderItemFailure>(from),
                  c.refused ? std::optional<QString>(
                                  QStringLiteral("There is menu whose sum total quantity is minus"))
                            : std::nullopt);
        if (c.lines > 4) {
            const OrderItem &added = items.back();
            EXPECT_TRUE(added.isNew);
            EXPECT_EQ(added.quantity, c.quantity);
            EXPECT_EQ(added.fromOrderTurn, 1);
            EXPECT_EQ(added.fromOrderLine, c.fromLine);
            if (c.quantity < 0) {
                EXPECT_EQ(added.reasonMessage, c.withReason ? std::optional(reason) : std::nullopt);
            }
            EXPECT_TRUE(bloc->isUpdate()) << "a line was added";
        } else {
            EXPECT_FALSE(bloc->isUpdate());
        }
        EXPECT_TRUE(holds_alternative<order_detail::Loaded>(bloc->state()));
    }
}

TEST_F(OrderDetailLines, NewLinesChangeInPlaceAndPrintChoicesLeaveIsUpdateAlone)
{
    load();
    EXPECT_FALSE(bloc->isUpdate());
    send(order_detail::TogglePrintOrderItemRequest{lineOf("D101")});
    EXPECT_EQ(bloc->order().items[lineOf("D101")].printoutTemp, "Print");
    EXPECT_FALSE(bloc->isUpdate()) << "print choices are not part of the order's equality";

    // A new line (a raise of a sent one) is changed in place by further raises and lowers.
    send(IncreOrderItemRequest{{lineOf("F102"), {}}});
    const qsizetype added = bloc->order().items.size() - 1;
    EXPECT_TRUE(bloc->isUpdate());
    send(IncreOrderItemRequest{{added, {}}});
    EXPECT_EQ(bloc->order().items.size(), 5);
    EXPECT_EQ(bloc->order().items[added].quantity, 2);
    send(DecreOrderItemRequest{{added, {}}});
    EXPECT_EQ(bloc->order().items[added].quantity, 1);
    send(order_detail::DeleteOrderItemRequest{{added, {}}});
    EXPECT_EQ(bloc->order().items.size(), 4) << "a deleted new line is gone";
}

TEST_F(OrderDetailLines, ToggleAllReleasesOnlyTheHeldLines)
{
    changeHandheldOrder([](Json &order) {
        order["items"][0]["printout"] = "Print"; // sent and printed
    });
    load();
    // A new line held too.
    send(IncreOrderItemRequest{{lineOf("F102"), {}}});
    const qsizetype added = bloc->order().items.size() - 1;
    send(order_detail::TogglePrintOrderItemRequest{added});
    ASSERT_EQ(bloc->order().items[added].printoutTemp, "Hold");

    send(ToggleAllPrintOrderItemRequest{});
    for (const OrderItem &line : bloc->order().items)
        EXPECT_EQ(line.printoutTemp, "Print") << line.menuCode.toStdString();
    EXPECT_EQ(bloc->order().items[lineOf("D101")].printkb, "8") << "released for the kitchen";
    // Toggling all again holds nothing back.
    send(ToggleAllPrintOrderItemRequest{});
    for (const OrderItem &line : bloc->order().items)
        EXPECT_EQ(line.printoutTemp, "Print");
}

TEST_F(OrderDetailLines, ReleasingAHeldLineSendsThatLineAloneAndReloads)
{
    load();
    send(order_detail::TogglePrintOrderItemRequest{lineOf("D101")});
    const size_t readsBefore = reads().size();
    const size_t from = seen->size();
    send(UpdateOrderRequest{});

    ASSERT_EQ(sends().size(), 1u);
    const Json body = sends().front().json();
    ASSERT_EQ(body["items"].size(), 1u);
    EXPECT_EQ(body["items"][0]["menu_code"], "D101");
    EXPECT_EQ(body["items"][0]["printout"], "Print");
    EXPECT_EQ(body["order_by"], "0");
    EXPECT_EQ(body["store_code"], "ST01");
    EXPECT_EQ(body["order_sequence"], sequence());
    EXPECT_EQ(body["race"], "VN");
    EXPECT_EQ(body["guest"], 2);
    // Read before the send (the table it stands on now) and after it.
    EXPECT_EQ(reads().size(), readsBefore + 2);
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "UpdateOrderSuccess", "Loaded"}));
    EXPECT_EQ(messageOf<UpdateOrderSuccess>(from), "Update order success");
    // The server printed it: the reloaded order holds it as sent and printed.
    const OrderItem &tea = bloc->order().items[lineOf("D101")];
    EXPECT_EQ(tea.printout, "Print");
    EXPECT_EQ(tea.printStatus, "Success");
    EXPECT_FALSE(bloc->isUpdate());
}

TEST_F(OrderDetailLines, AFailedSendKeepsTheChangesAndTheNextSendPostsThemOnce)
{
    load();
    send(IncreOrderItemRequest{{lineOf("F102"), {}}});
    server.setFault("PATCH", "/pos/tables/", RouteFault::error(500, "serverError").times(1));
    const size_t from = seen->size();
    send(UpdateOrderRequest{});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Loaded"}));
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);
    EXPECT_EQ(bloc->order().items.size(), 5);
    EXPECT_TRUE(bloc->order().items.back().isNew);

    send(UpdateOrderRequest{});
    ASSERT_EQ(sends().size(), 2u);
    EXPECT_EQ(sends().back().json()["items"].size(), 1u);
    EXPECT_EQ(messageOf<UpdateOrderSuccess>(from), "Update order success");
    // The server holds the raise once.
    const Json held = server.data().get("orders");
    size_t chickens = 0;
    for (const Json &order : held) {
        if (order["order_sequence"] == sequence()) {
            for (const Json &line : order["items"])
                chickens += line["menu_code"] == "F102" ? 1 : 0;
        }
    }
    EXPECT_EQ(chickens, 2u);
    EXPECT_EQ(bloc->order().items.size(), 5);
    EXPECT_FALSE(bloc->order().items.back().isNew);
}

TEST_F(OrderDetailLines, AFailedReloadAfterASendShowsTheOrderAndSendsNothingTwice)
{
    load();
    send(IncreOrderItemRequest{{lineOf("F102"), {}}});
    // The read before the send goes through; the one after it fails.
    server.setFault("PATCH", "/pos/tables/", RouteFault::delay(300).times(1));
    const size_t from = seen->size();
    bloc->add(UpdateOrderRequest{});
    ASSERT_TRUE(waitUntil([&] { return sends().size() == 1u; }));
    server.setFault("GET", "/pos/order/", RouteFault::error(500, "serverError").times(1));
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Loaded"}));
    EXPECT_EQ(sends().size(), 1u);

    // The next send reads the order first: the raise is on the server already.
    send(UpdateOrderRequest{});
    EXPECT_EQ(sends().size(), 1u) << "the lines went once";
    EXPECT_EQ(namesSince(from).back(), "Loaded");
    EXPECT_TRUE(messageOf<UpdateOrderSuccess>(from));
    EXPECT_EQ(bloc->order().items.size(), 5);
    EXPECT_FALSE(bloc->order().items.back().isNew);
}

TEST_F(OrderDetailLines, ASendAnsweredTooLateIsNotSentAgain)
{
    load();
    send(IncreOrderItemRequest{{lineOf("F102"), {}}});
    server.setFault("PATCH", "/pos/tables/", RouteFault::delay(2500).times(1));
    settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = std::chrono::milliseconds(500); });
    size_t from = seen->size();
    send(UpdateOrderRequest{});
    settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = ApiClient::kDefaultReplyTimeout; });
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Loaded"}));
    // The kitchen got it late.
    ASSERT_TRUE(waitUntil([&] { return !sends().empty() && sends().back().status != 0; }));

    // Another raise meanwhile. The raise on the server is exactly this send, alone since the
    // order was read and under this handheld: taken for it without a question, and only the new
    // raise goes.
    send(IncreOrderItemRequest{{lineOf("D101"), {}}});
    from = seen->size();
    send(UpdateOrderRequest{});
    ASSERT_EQ(sends().size(), 2u);
    const Json body = sends().back().json();
    ASSERT_EQ(body["items"].size(), 1u);
    EXPECT_EQ(body["items"][0]["menu_code"], "D101");
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "UpdateOrderSuccess", "Loaded"}));
    EXPECT_EQ(bloc->order().items.size(), 6);
    for (const OrderItem &line : bloc->order().items)
        EXPECT_FALSE(line.isNew);

    // Nothing new: a send after a late one that arrived sends nothing.
    send(IncreOrderItemRequest{{lineOf("F102"), {}}});
    server.setFault("PATCH", "/pos/tables/", RouteFault::delay(2500).times(1));
    settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = std::chrono::milliseconds(500); });
    send(UpdateOrderRequest{});
    settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = ApiClient::kDefaultReplyTimeout; });
    ASSERT_TRUE(waitUntil([&] { return sends().size() == 3u && sends().back().status != 0; }));
    from = seen->size();
    send(UpdateOrderRequest{});
    EXPECT_EQ(sends().size(), 3u);
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "UpdateOrderSuccess", "Loaded"}));
    EXPECT_EQ(bloc->order().items.size(), 7);
}

// A send whose connection dropped before the server read it is sent again, also when another
// terminal added a line to the order meanwhile: the order is compared with what was sent, line
// by line, not by its number of lines.
TEST_F(OrderDetailLines, ASendThatNeverArrivedGoesAgainWhateverOthersAddedMeanwhile)
{
    load();
    send(IncreOrderItemRequest{{lineOf("F102"), {}}});
    server.setFault("PATCH", "/pos/tables/", RouteFault::drop().times(1));
    send(UpdateOrderRequest{});
    ASSERT_EQ(sends().size(), 1u);
    const auto lines = [&] {
        size_t count = 0;
        changeHandheldOrder([&](Json &order) { count = order["items"].size(); });
        return count;
    };
    const size_t before = lines();
    changeHandheldOrder([](Json &order) { addOtherTerminalsLine(order); });

    const size_t from = seen->size();
    send(UpdateOrderRequest{});
    ASSERT_EQ(sends().size(), 2u) << "the raise is sent again";
    const Json body = sends().back().json();
    ASSERT_EQ(body["items"].size(), 1u);
    EXPECT_EQ(body["items"][0]["menu_code"], "F102");
    EXPECT_EQ(lines(), before + 2);
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "UpdateOrderSuccess", "Loaded"}));
}

// A send of unknown outcome is settled against the order read, whichever way the server gives
// lines back: a raise that never arrived goes again; one on the server alone after the last turn
// read is taken as arrived (another handheld of this POS sending the same that minute has the
// same look); with more filed since, staff decide, and their answer goes.
TEST_F(OrderDetailLines, ALostSendIsSettledUnderEitherEchoAndStaffDecideWhatTheReadCannotTell)
{
    ManualClock clock(QDateTime(QDate::currentDate(), QTime(13, 5, 0)));
    struct Case
    {
        const char *name;
        bool arrived;              // the server took the send (its reply came too late)
        bool sameFromOther;        // another handheld of this POS sent the same raise meanwhile
        std::optional<bool> asked; // staff's answer (send again); none: not asked
        size_t sentAgain;          // PATCHes of the second send
        size_t added;              // lines the server holds more at the end
    };
    const Case cases[] = {
        {"the request was lost", false, false, {}, 1, 1},
        {"the reply was lost", true, false, {}, 0, 1},
        {"lost, another handheld of this POS raised the same: its look", false, true, {}, 0, 1},
        {"the reply was lost, another handheld raised the same, left", true, true, false, 0, 2},
        {"the reply was lost, another handheld raised the same, sent again", true, true, true, 1,
         3},
    };
    const auto serverLines = [&] {
        size_t count = 0;
        changeHandheldOrder([&](Json &order) { count = order["items"].size(); });
        return count;
    };
    for (const LineEcho echo : {LineEcho::Exact, LineEcho::Stored}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + lineEchoName(echo));
            server.setLineEcho(echo);
            watch(makeBloc<OrderDetailBloc>(handheldPos()));
            load();
            const size_t before = serverLines();
            send(IncreOrderItemRequest{{lineOf("F102"), {}}});
            server.requests().clear();
            if (c.arrived) {
                server.setFault("PATCH", "/pos/tables/", RouteFault::delay(2500).times(1));
                settings.repository([](BasePosRepository::Settings &s) {
                    s.replyTimeout = std::chrono::milliseconds(500);
                });
            } else {
                server.setFault("PATCH", "/pos/tables/", RouteFault::drop().times(1));
            }
            send(UpdateOrderRequest{});
            settings.repository([](BasePosRepository::Settings &s) {
                s.replyTimeout = ApiClient::kDefaultReplyTimeout;
            });
            ASSERT_TRUE(waitUntil([&] { return !sends().empty() && sends().back().status != 0; }));
            ASSERT_EQ(serverLines(), before + (c.arrived ? 1 : 0));
            if (c.sameFromOther) {
                const Json lines = sends().back().json()["items"];
                changeHandheldOrder(
                    [&](Json &order) { order_state::appendLines(order, lines, "01", echo); });
            }

            // Given back under the POS the raised line carried (another terminal's), the raise
            // alone is not certain to be this send: asked, and left as the server holds it.
            std::optional<bool> asked = c.asked;
            if (!asked && echo == LineEcho::Stored && c.sentAgain == 0)
                asked = false;
            server.requests().clear();
            size_t from = seen->size();
            send(UpdateOrderRequest{});
            if (asked) {
                EXPECT_EQ(namesSince(from),
                          (std::vector<std::string>{"Loading", "LostSendUnknown", "Loaded"}));
                EXPECT_TRUE(sends().empty()) << "nothing goes until staff answer";
                from = seen->size();
                send(SettleLostSendRequest{*asked});
            }
            EXPECT_EQ(namesSince(from),
                      (std::vector<std::string>{"Loading", "UpdateOrderSuccess", "Loaded"}));
            EXPECT_EQ(sends().size(), c.sentAgain);
            EXPECT_EQ(serverLines(), before + c.added);
            for (const OrderItem &line : bloc->order().items)
                EXPECT_FALSE(line.isNew);
        }
    }
}

// The handheld deletes the chicken pho that another terminal deleted after the handheld read the
// order: the server refuses it (the REST client tells it), the handheld reads the order again and
// shows it as the server holds it, and the order holds one deletion, never less than nothing.
TEST_F(OrderDetailLines, ALineDeletedAtAnotherTerminalIsRefusedAndTheOrderReadAgain)
{
    load();
    const qsizetype pho = lineOf("F102");
    ASSERT_NE(pho, -1);
    const OrderItem sent = bloc->order().items[pho];
    changeHandheldOrder([&](Json &order) {
        for (const Json &line : order["items"]) {
            if (line.value("menu_code", "") != "F102")
                continue;
            Json deletion = line;
            deletion["quantity"] = -1;
            deletion["toppings"] = Json::array();
            deletion["from_order_turn"] = sent.orderTurn;
            deletion["from_order_line"] = sent.orderLine;
            deletion["is_new"] = "__all__";
            order_state::appendLines(order, Json::array({deletion}), "02");
            break;
        }
    });
    const ReasonMessage reason{QStringLiteral("R01"), QStringLiteral("Customer cancelled"), {}, {}};
    send(order_detail::SelectReasonMessageRequest{reason});
    send(order_detail::DeleteOrderItemRequest{{pho, {}}});
    alerts.clear();
    send(UpdateOrderRequest{});
    ASSERT_EQ(sends().size(), 1u);
    const auto &told = alerts.waitFor(1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].message, QStringLiteral("apiError.orderItemAlreadyReduced"));
    qint64 phos = 0;
    size_t deletions = 0;
    changeHandheldOrder([&](Json &order) {
        for (const Json &line : order["items"]) {
            if (line.value("menu_code", "") != "F102")
                continue;
            phos += line.value("quantity", qint64(0));
            deletions += line.value("quantity", qint64(0)) < 0 ? 1 : 0;
        }
    });
    EXPECT_EQ(phos, 0);
    EXPECT_EQ(deletions, 1u);
    for (const OrderItem &line : bloc->order().items)
        EXPECT_FALSE(line.isNew) << "nothing is left to send";
    EXPECT_FALSE(bloc->isUpdate());
    EXPECT_EQ(lineOf("F102", -1) >= 0, true) << "the other terminal's deletion is shown";
}

// The handheld order is joined by an order on H02 with its own line 1/1 (one of the product of the
// handheld order's first line, of which that order has more left), which another terminal deletes
// after the handheld read the order. The handheld's deletion of that line is judged on the order
// that holds it: refused, told once, and that order holds one deletion while the handheld order's
// lines stay as they were.
TEST_F(OrderDetailLines, ALineOfAJoinedOrderDeletedElsewhereIsDeletedOnce)
{
    qint64 joined = 0;
    server.data().updateAll([&](Json &documents) {
        // A copy of the handheld order's first line, which the new order takes as its line 1/1.
        Json first;
        for (const Json &own : documents["orders"]) {
            if (own.value("order_sequence", Json()) == Json(sequence()))
                first = own["items"][0];
        }
        first["is_new"] = "__all__";
        first["quantity"] = 1;
        first["toppings"] = Json::array();
        order_state::NewOrder spec;
        spec.storeCode = "ST01";
        spec.posCode = "01";
        spec.openDate = openDate();
        spec.tableCodes = {"H02"};
        Json &order = order_state::createOrder(documents, spec);
        order_state::appendLines(order, Json::array({first}));
        joined = order["order_sequence"].get<qint64>();
        return 0;
    });
    const QString date = QString::fromStdString(openDate());
    awaitTask(OrderRepository().joinOrSplitOrderHeader(
        {OrderHeader(date, sequence(), QStringLiteral("ST01"), QString()),
         OrderHeader(date, joined, QStringLiteral("ST01"), QString())},
        date, QStringLiteral("join")));
    const auto quantities = [&](qint64 of) {
        std::vector<qint64> out;
        changeServerOrder(int(of), [&](Json &order) {
            for (const Json &line : order["items"])
                out.push_back(line.value("quantity", qint64(0)));
        });
        return out;
    };
    const std::vector<qint64> ownBefore = quantities(sequence());

    load();
    qsizetype line = -1;
    for (qsizetype i = 0; i < bloc->order().items.size(); ++i) {
        if (bloc->order().items[i].orderCode == joined)
            line = i;
    }
    ASSERT_NE(line, -1);
    changeServerOrder(int(joined), [](Json &order) {
        Json deletion = order["items"][0];
        deletion["quantity"] = -deletion["quantity"].get<qint64>();
        deletion["from_order_turn"] = deletion["order_turn"];
        deletion["from_order_line"] = deletion["order_line"];
        deletion["is_new"] = "__all__";
        order_state::appendLines(order, Json::array({deletion}), "02");
    });

    const ReasonMessage reason{QStringLiteral("R01"), QStringLiteral("Customer cancelled"), {}, {}};
    send(order_detail::SelectReasonMessageRequest{reason});
    send(order_detail::DeleteOrderItemRequest{{line, {}}});
    alerts.clear();
    send(UpdateOrderRequest{});
    ASSERT_EQ(sends().size(), 1u);
    const Json sent = sends().back().json()["items"][0];
    EXPECT_EQ(sent["order_sequence"], joined) << "the deletion names the order holding the line";
    const auto &told = alerts.waitFor(1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].message, QStringLiteral("apiError.orderItemAlreadyReduced"));
    EXPECT_EQ(quantities(joined), (std::vector<qint64>{1, -1}));
    EXPECT_EQ(quantities(sequence()), ownBefore);
    for (const OrderItem &item : bloc->order().items)
        EXPECT_FALSE(item.isNew) << "nothing is left to send";
}

TEST_F(OrderDetailLines, RecommendedLinesGoToTheServerAsTheyCameStampedWithTheTime)
{
    load();
    // The lines the recommendation screen made from the catalog, one with the tax added on top.
    QList<OrderItem> lines = recommendedLines(server.data().get("recommendations"), "C1001", 2);
    ASSERT_EQ(lines.size(), 2);
    lines[1].taxType = QStringLiteral("price_before_tax");
    lines[1].taxCode = QStringLiteral("08");
    lines[1].taxValue = 8;
    lines[1].orderBy = QStringLiteral("3");
    const size_t from = seen->size();
    send(UpdateOrderRecommend{lines});

    ASSERT_EQ(sends().size(), 1u);
    const Json body = sends().front().json();
    ASSERT_EQ(body["items"].size(), 2u);
    const QRegularExpression timeOfDay(QStringLiteral("^\\d{4}$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Json &line = body["items"][size_t(i)];
        EXPECT_EQ(line["menu_code"], lines[i].menuCode.toStdString());
        EXPECT_EQ(line["tax_type"], lines[i].taxType.toStdString());
        EXPECT_EQ(line["tax_code"], lines[i].taxCode.toStdString());
        EXPECT_EQ(line["quantity"], lines[i].quantity);
        EXPECT_EQ(line["is_new"], "__all__");
        EXPECT_TRUE(timeOfDay.match(QString::fromStdString(line["order_time"].get<std::string>()))
                        .hasMatch())
            << line["order_time"];
    }
    EXPECT_EQ(body["items"][1]["order_by"], "3");
    EXPECT_EQ(body["order_sequence"], sequence());
    EXPECT_EQ(body["table_code"], "H01");
    // The order's own guests and opening POS, not those of a new order.
    EXPECT_EQ(body["guest"], 2);
    EXPECT_EQ(body["primary_pos_code"], handheldOrder["primary_pos_code"]);
    EXPECT_FALSE(handheldOrder["primary_pos_code"].get<std::string>().empty());
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "UpdateOrderSuccess", "Loaded"}));
    EXPECT_EQ(bloc->order().items.size(), 6) << "the order as the server holds it now";
}

TEST_F(OrderDetailLines, AFailedLoadKeepsThePreviousOrder)
{
    load();
    server.setFault("GET", "/pos/order/", RouteFault::error(500, "serverError").times(1));
    const size_t from = seen->size();
    send(GetOrderDetailList{detailKeys()});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Error"}));
    EXPECT_FALSE(messageOf<order_detail::Error>(from).value_or(QString()).isEmpty());
    EXPECT_EQ(bloc->order().items.size(), 4);
}

} // namespace
