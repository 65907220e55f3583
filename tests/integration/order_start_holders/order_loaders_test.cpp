// The handheld order header loader and the order updates against the stand-in store server.

#include "app/application/order_update/order_update_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "tests/integration/order_start_holders/handheld_order_test_support.h"

#include <functional>

namespace brevane::test {
namespace {

const char *const kTopDetailStates[] = {"TopDetailInitial", "STopDetailLoading", "STopDetailLoad"};
const char *const kOrderUpdateStates[] = {"OrderUpdateInitial", "SOrderUpdateProcessing",
                                          "SOrderUpdateSuccess", "RequestFailure"};

using Names = std::vector<std::string>;

class OrderLoadersTest : public HandheldOrderTest
{
protected:
    // Builds the key from the order as the server holds it, so no sequence or date is written into
    // the tests. The store code is fixed to ST01, the store the fixture's settings use. The table
    // code is filled in as well, which lets the header test show that it is not sent.
    OrderKey keyOf(const Json &order)
    {
        OrderKey key;
        key.storeCode = QStringLiteral("ST01");
        key.tableCode = QString::fromStdString(order["table_code"].get<std::string>());
        key.openDate = QString::fromStdString(order["open_date"].get<std::string>());
        key.orderCode = order["order_sequence"].get<qint64>();
        return key;
    }
};

TEST_F(OrderLoadersTest, TheHeaderLoadsTheOrderOfItsKeyAndKeepsWhatItShowedWhenTheLoadFails)
{
    auto bloc = makeBloc<TopDetailBloc>();
    auto seen = record(*bloc);

    // An event without a key must end before any state is announced and before any request goes
    // out.
    run(*bloc, ETopDetailGet{});
    EXPECT_TRUE(seen->empty()) << "no key, nothing";
    EXPECT_EQ(server.requests().count("GET", "/api/pos/order/"), 0u);

    // A failed first load goes back to the initial state.
    const Json t03 = serverOrderOn("T03");
    // The fault covers one request, so the same key can be loaded again below without clearing it.
    server.setFault("GET", "/pos/order/", RouteFault::error(500, "serverError").times(1));
    run(*bloc, ETopDetailGet{keyOf(t03)});
    EXPECT_EQ(stateNames(*seen, kTopDetailStates),
              (Names{"STopDetailLoading", "TopDetailInitial"}));
    // The header has three states and none of them is an error, so a failed load can be noticed
    // through the alert stream alone.
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);

    // Emptied so that the next comparison sees the second load's states and not those of the
    // failed one.
    seen->clear();
    run(*bloc, ETopDetailGet{keyOf(t03)});
    EXPECT_EQ(stateNames(*seen, kTopDetailStates), (Names{"STopDetailLoading", "STopDetailLoad"}));
    const Order shown = get<STopDetailLoad>(bloc->state()).order;
    EXPECT_EQ(shown.tableId, "T03");
    EXPECT_EQ(shown.orderCode, t03["order_sequence"]);
    const auto request = server.requests().last("GET", "/api/pos/order/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryItem("store_code"), "ST01");
    EXPECT_EQ(request->queryItem("open_date"), t03["open_date"].get<std::string>());
    EXPECT_EQ(request->queryItem("order_sequence"),
              std::to_string(t03["order_sequence"].get<int>()));
    // A missing parameter and an empty one both pass. The key did carry T03, so the loader must
    // leave the table code out by itself.
    EXPECT_EQ(request->queryItem("table_code").value_or(""), "") << "no table code";
    EXPECT_EQ(request->queryItem("cleaning").value_or(""), "") << "no cleaning flag";

    // A failed reload shows the order shown before.
    seen->clear();
    server.setFault("GET", "/pos/order/", RouteFault::error(503, "unavailable").times(1));
    // The key asks for T04, but the state after the failure must hold T03 again. STopDetailLoading
    // has replaced the loaded state by then, so the holder has to bring the earlier order back.
    run(*bloc, ETopDetailGet{keyOf(serverOrderOn("T04"))});
    EXPECT_EQ(stateNames(*seen, kTopDetailStates), (Names{"STopDetailLoading", "STopDetailLoad"}));
    EXPECT_EQ(get<STopDetailLoad>(bloc->state()).order.tableId, "T03");
}

// Guests, customer and tables of an open order: the bodies sent, what the server keeps, and
// what the header and the guest screen are told when the server does not take the change.
TEST_F(OrderLoadersTest, UpdatesSendTheirBodiesAndARefusalIsNeverReportedAsSuccess)
{
    const Json order = serverOrderOn("T03");
    const QString openDate = QString::fromStdString(order["open_date"].get<std::string>());
    // The order is followed by its sequence and not by its table, because the last case moves it
    // from T03 to H01.
    const qint64 sequence = order["order_sequence"].get<qint64>();
    // Reads the order afresh on each call, so the checks see the server's data after the update.
    // If the order is gone it gives a null value, and the comparisons fail.
    const auto held = [&] {
        for (const Json &o : server.data().get("orders")) {
            if (o["order_sequence"] == sequence)
                return o;
        }
        return Json();
    };
    const Customer mai = Customer::fromJson(server.data().get("customers")["customers"][0]);
    const QString notSaved = QStringLiteral("The change to the order was not saved.");
    const QString refused = QStringLiteral("The order could not be moved to these tables.");

    // One update with its expected outcome. The cases share the server's order and must stay in
    // this sequence: the first sets 4 guests and JP, and the second expects both to be still
    // there.
    struct Case
    {
        const char *name;
        OrderUpdateEvent event;
        // Replaces the server's answer to the case's request. Without it the server decides by its
        // own data, as when it refuses the move to T04.
        std::optional<RouteFault> fault;
        Names states;
        // Compared with each RequestFailure announced. It is empty where the request itself
        // failed, since the alert has told the user already.
        QString message;
        size_t alerts;
        // Checks the body and the server's order after the run. The cases that leave it empty have
        // just their states, message and alerts checked.
        std::function<void(const Json &body)> sent;
    };
    // Faults are set on these shorter paths, while the recorded requests are looked up with /api
    // in front.
    const std::string guestPath = "/pos/guest-info-update/";
    const std::string tablePath = "/pos/table-change/";
    const Case cases[] = {
        {"guests and region",
         EOrderUpdateGuestInfo{sequence, openDate, 4, QStringLiteral("JP"), std::nullopt},
         std::nullopt,
         {"SOrderUpdateProcessing", "SOrderUpdateSuccess"},
         {},
         0,
         [&](const Json &body) {
             EXPECT_EQ(body["guest"], 4);
             EXPECT_EQ(body["race"], "JP");
             EXPECT_TRUE(body["customer"].is_null());
             EXPECT_TRUE(body["table_code"].is_null());
             EXPECT_EQ(held()["guest"], 4);
             EXPECT_EQ(held()["race"], "JP");
         }},
        {"the customer only",
         EOrderUpdateGuestInfo{sequence, openDate, -1, std::nullopt, mai},
         std::nullopt,
         {"SOrderUpdateProcessing", "SOrderUpdateSuccess"},
         {},
         0,
         [&](const Json &body) {
             // A guest count of -1 is sent as it is and means no change: the order keeps the 4
             // guests of the case before.
             EXPECT_EQ(body["guest"], -1);
             EXPECT_EQ(body["customer"]["id"], "C1001");
             EXPECT_EQ(body["customer"]["level_name"], "Gold");
             EXPECT_EQ(held()["guest"], 4) << "the guests stay";
             EXPECT_EQ(held()["race"], "JP");
             EXPECT_EQ(held()["customer"]["id"], "C1001");
         }},
        {"guests the server does not take",
         EOrderUpdateGuestInfo{sequence, openDate, 2, QStringLiteral("VN"), std::nullopt},
         RouteFault::reply(202, Json{{"data", "OK"}}),
         {"SOrderUpdateProcessing", "RequestFailure"},
         notSaved,
         0,
         {}},
        {"guests whose request fails",
         EOrderUpdateGuestInfo{sequence, openDate, 2, QStringLiteral("VN"), std::nullopt},
         RouteFault::error(500, "serverError"),
         {"SOrderUpdateProcessing", "RequestFailure"},
         {},
         1,
         {}},
        {"a move onto a table with another order",
         EOrderUpdateTableInfo{openDate, sequence, {QStringLiteral("T04")}},
         std::nullopt,
         {"SOrderUpdateProcessing", "RequestFailure", "SOrderUpdateSuccess"},
         refused,
         0,
         [&](const Json &body) {
             EXPECT_EQ(body["action"], "change_table");
             EXPECT_EQ(body["table_codes"], Json::array({"T04"}));
             // A refused move must leave the order where it was.
             EXPECT_EQ(held()["table_code"], "T03");
         }},
        {"a move whose request fails",
         EOrderUpdateTableInfo{openDate, sequence, {QStringLiteral("H01")}},
         RouteFault::error(500, "serverError"),
         {"SOrderUpdateProcessing", "RequestFailure", "SOrderUpdateSuccess"},
         {},
         1,
         {}},
        {"a move to free tables",
         EOrderUpdateTableInfo{openDate, sequence, {QStringLiteral("H01"), QStringLiteral("H02")}},
         std::nullopt,
         {"SOrderUpdateProcessing", "SOrderUpdateSuccess"},
         {},
         0,
         [&](const Json &body) {
             EXPECT_EQ(body["order_sequence"], sequence);
             EXPECT_EQ(body["open_date"], openDate.toStdString());
             EXPECT_EQ(body["table_codes"], Json::array({"H01", "H02"}));
             // With two tables given, the order's own table code becomes the first one, H01.
             EXPECT_EQ(held()["table_code"], "H01");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto bloc = makeBloc<OrderUpdateBloc>();
        auto seen = record(*bloc);
        // The kind of event decides the endpoint, which serves both for placing the fault and for
        // finding the request.
        const std::string path =
            holds_alternative<EOrderUpdateGuestInfo>(c.event) ? guestPath : tablePath;
        if (c.fault)
            server.setFault("POST", path, RouteFault(*c.fault).times(1));
        // Alerts and requests are emptied before the run, so the counts and the last request
        // belong to the current case.
        alerts.clear();
        server.requests().clear();
        run(*bloc, c.event);
        EXPECT_EQ(stateNames(*seen, kOrderUpdateStates), c.states);
        for (const auto &state : *seen) {
            if (const auto *failure = get_if<order_update::RequestFailure>(&state)) {
                EXPECT_EQ(failure->message, c.message);
            }
        }
        // A failed request raises one alert and no message, while an answer that does not confirm
        // the change gives a message and no alert. The user is told once either way.
        EXPECT_EQ(alerts.settle().size(), c.alerts);
        const auto request = server.requests().last("POST", "/api" + path);
        // Faulted cases must have sent their request too. The assertion also guards the
        // dereference below, and a failure here ends the test with the remaining cases not run.
        ASSERT_TRUE(request);
        if (c.sent)
            c.sent(request->json());
    }
}

} // namespace
} // namespace brevane::test
