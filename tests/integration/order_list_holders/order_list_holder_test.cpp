/*
 * Drives the order list holder against a simulated store server and checks the states it emits,
 * the order numbers it shows and the requests it sends. Tests pass their events through run(),
 * which starts a new record of states and returns once the handlers are done, so the checks after
 * it concern that one event. The deletion tests add a simulated printer to the same fixture. The
 * last test uses a fixture of its own and checks that the chosen filter statuses survive from one
 * filter holder to the next through storage.
 */
#include "app/application/order_list/order_list_bloc.h"
#include "app/application/order_list_filter/order_list_filter_bloc.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/core/translator.h"
#include "app/printing/receipt_config.h"
#include "tests/support/network_test_support.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/store_server_terminal.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

using Names = std::vector<std::string>;

// The demo day with one order of each further kind: checked, print-check, escorted with a
// reservation link (plain and in conflict), third party, guest count -1 and none.
class OrderListHolder : public ::testing::Test
{
protected:
    // The credential store and the server connection are in place, and the extra orders are in the
    // server's data, before the holder is made. Seven orders are added to the demo data's four,
    // which gives the numbers 1 to 11 used by the tests.
    OrderListHolder() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        Translator::instance().setLanguage(QStringLiteral("en"));
        connectToStoreServer(settings, server, keychain);
        server.data().update("orders", [](Json &orders) {
            // A copy, not a reference: push_back below can move the array's elements, and a
            // reference to the second order would then dangle.
            const Json model = orders[1];
            auto add = [&](int sequence, const char *status, int guest, Json extra) {
                Json order = model;
                order["id"] = 100 + sequence;
                order["order_sequence"] = sequence;
                order["order_status"] = status;
                order["guest"] = guest;
                order["table_code"] = "X" + std::to_string(sequence);
                // The extra keys go in last, so they add to the model's fields or replace them.
                // The call for 9 yields id 109, table "X9", three guests and the third-party code.
                for (auto &[key, value] : extra.items())
                    order[key] = value;
                orders.push_back(order);
            };
            add(5, "CheckBill", 2, Json::object());
            add(6, "PrintCheck", 4, Json::object());
            add(7, "Escort", 2, Json{{"is_mapping_tc", true}, {"is_conflict_tc", false}});
            add(8, "Escort", 2, Json{{"is_mapping_tc", true}, {"is_conflict_tc", true}});
            add(9, "Order", 3, Json{{"third_party_code", "GRAB-12"}});
            add(10, "Order", -1, Json::object());
            add(11, "Order", 0, Json::object());
        });
        holder = makeBloc<OrderListBloc>(Pos::fromJson(server.data().get("pos")[0]));
        // Records the state at each change, in order. With the holder as context object the
        // connection ends when the holder goes.
        QObject::connect(holder.get(), &BlocBase::stateChanged, holder.get(),
                         [this] { seen.push_back(holder->state()); });
    }
    ~OrderListHolder() override
    {
        // The holder must go first. The recorder writes into seen, which is declared after holder
        // and would otherwise be destroyed before it, and the credential store is still installed
        // while the holder shuts down. The global pointer is then cleared because keychain dies
        // with the fixture.
        holder.reset();
        CredentialStore::setInstance(nullptr);
    }

    // Sends one event and waits until no handler is running; the last pump delivers what is still
    // queued. Clearing seen makes names() and last() speak of this event alone. A failed ASSERT
    // here leaves run() but not the calling test.
    void run(OrderListEvent event)
    {
        seen.clear();
        holder->add(std::move(event));
        ASSERT_TRUE(waitUntil([this] { return holder->runningHandlers() == 0; }));
        pumpEvents(0);
    }
    // Uses the text of each state, which can differ from its type name: OrderListRequestFailure
    // reads "RequestFailure".
    Names names() const
    {
        Names out;
        for (const OrderListState &s : seen)
            out.push_back(stateText(s).toStdString());
        return out;
    }
    // Searches backwards for the newest state of type S since the last run() and gives null if
    // there was none. The pointer leads into seen, so it must not be used after the next run().
    template <class S> const S *last() const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
            if (const auto *s = get_if<S>(&*it))
                return s;
        }
        return nullptr;
    }
    // An order without a number is listed as 0 instead of being left out, so the length still
    // matches the headers.
    static std::vector<qint64> sequences(const QList<OrderHeader> &headers)
    {
        std::vector<qint64> out;
        for (const OrderHeader &h : headers)
            out.push_back(h.orderCode.value_or(0));
        return out;
    }
    // Reads the holder's present state and not the record, so it also works after an event that
    // emitted nothing.
    std::vector<qint64> shown() const { return sequences(fieldsOf(holder->state()).orderHeaders); }
    // Tests compare this count before and after a step to tell whether the list was fetched.
    size_t listFetches() { return server.requests().count("GET", "/api/pos/order/list/"); }
    // Returns a copy as the list stands now. After a reload it has to be called again to see
    // changes such as isSplit. A missing number is reported as a failure and gives an empty
    // header.
    OrderHeader header(qint64 sequence) const
    {
        for (const OrderHeader &h : holder->orderHeaders()) {
            if (h.orderCode == sequence)
                return h;
        }
        ADD_FAILURE() << "no order " << sequence;
        return {};
    }

    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
    ErrorStreamProbe alerts;
    RecordingNotifier notifier;
    BlocPtr<OrderListBloc> holder;
    std::vector<OrderListState> seen;
};

TEST_F(OrderListHolder, AFetchThatHidesFinishedOrdersDropsPaidDeletedAndNegativeGuests)
{
    run(EOrderListFilter{{}, true, false});
    EXPECT_EQ(names(), (Names{"OrderListLoading", "OrderListLoaded"}));
    // 3 and 4 come from the demo data; 10 is hidden for its guest count of -1, while 11 with a
    // count of 0 stays.
    EXPECT_EQ(shown(), (std::vector<qint64>{1, 2, 5, 6, 7, 8, 9, 11}));
    ASSERT_TRUE(holder->orderListInformation().has_value());
    // Hiding touches the shown headers alone: the fetched information still has the 11 orders
    // while 8 are shown.
    EXPECT_EQ(holder->orderListInformation()->orderList.size(), 11);

    // With false nothing is hidden, so 3, 4 and 10 come back.
    run(GetOrderListEvent{false});
    EXPECT_EQ(shown(), (std::vector<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(OrderListHolder, StatusConditionsPickByTheStatusText)
{
    run(EOrderListFilter{{}, true, true});
    struct Case
    {
        QStringList statuses;
        std::vector<qint64> shown;
    };
    // "all" wins over a status named beside it. Orders 7 and 8 have the status "Escort" with a
    // reservation link, so they are found as "tablecheck" or "tablecheck_conflict" and not under
    // "Escort". The last case must stay last, because the reload after the loop relies on its
    // conditions.
    const Case cases[] = {
        {{}, {1, 2, 5, 6, 7, 8, 9, 11}},
        {{"all"}, {1, 2, 5, 6, 7, 8, 9, 11}},
        {{"Order", "all"}, {1, 2, 5, 6, 7, 8, 9, 11}},
        {{"tablecheck"}, {7}},
        {{"tablecheck_conflict"}, {8}},
        {{"Escort"}, {}},
        {{"CheckBill", "PrintCheck"}, {5, 6}},
    };
    // Counted after the first fetch, so the loop is expected to add nothing to it.
    const size_t fetches = listFetches();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statuses.join(',').toStdString());
        // Each choice starts again from the whole list and does not narrow the one before: {7} is
        // followed by {8}.
        run(EOrderListFilter{c.statuses, false, false});
        EXPECT_EQ(shown(), c.shown);
    }
    EXPECT_EQ(listFetches(), fetches) << "a list at hand is filtered without a request";

    // GetOrderListEvent keeps the conditions.
    run(GetOrderListEvent{true});
    // 5 and 6 are what the last case of the table chose, now applied to a newly fetched list.
    EXPECT_EQ(shown(), (std::vector<qint64>{5, 6}));
}

TEST_F(OrderListHolder, AnEmptyListAtHandIsFetchedAgainAndAFailedFetchShowsTheListAsItWas)
{
    server.data().set("orders", Json::array());
    run(EOrderListFilter{{}, true, false});
    EXPECT_TRUE(shown().empty());
    run(EOrderListFilter{{}, true, false});
    // The same event twice makes two requests, since an empty list does not count as one at hand.
    EXPECT_EQ(listFetches(), 2u);

    server.data().set("orders", Json::parse(R"([])"));
    // Faults are set on the path without "/api", while the request log is asked with it.
    server.setFault("GET", "/pos/order/list/", RouteFault::reply(500));
    run(GetOrderListEvent{true});
    // The states look the same as after a good fetch; the failure is told through the error stream
    // instead.
    EXPECT_EQ(names(), (Names{"OrderListLoading", "OrderListLoaded"}));
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);
}

TEST_F(OrderListHolder, AFailedRefreshKeepsTheShownOrders)
{
    // This good fetch provides the eight orders that have to remain after the failing one.
    run(GetOrderListEvent{true});
    server.setFault("GET", "/pos/order/list/", RouteFault::reply(500));
    run(GetOrderListEvent{true});
    EXPECT_EQ(names(), (Names{"OrderListLoading", "OrderListLoaded"}));
    EXPECT_EQ(shown(), (std::vector<qint64>{1, 2, 5, 6, 7, 8, 9, 11}));
}

TEST_F(OrderListHolder, JoiningTwoTickedOrdersSendsThemInListOrderAndOpensTheFirst)
{
    run(GetOrderListEvent{true});
    holder->setHeaderSelected(header(2), true);
    holder->setHeaderSelected(header(9), true);
    run(OrderCallRequest{QStringLiteral("20260115")});
    // The join reloads the list before it reports success, so the success state can carry a header
    // from the new list.
    EXPECT_EQ(names(), (Names{"OrderListLoading", "OrderListLoaded", "JoinRequestSuccess",
                              "OrderListLoaded"}));
    const Json body = server.requests().last("POST", "/api/pos/table-join/")->json();
    EXPECT_EQ(body["action"], "join");
    EXPECT_EQ(body["order_by"], "0");
    EXPECT_EQ(body["open_date"], "20260115");
    EXPECT_EQ(body["orders"], Json::parse(R"([{"open_date":"20260115","order_sequence":2},
                                               {"open_date":"20260115","order_sequence":9}])"));
    const JoinRequestSuccess *joined = last<JoinRequestSuccess>();
    ASSERT_TRUE(joined && joined->orderHeader);
    // The header to open is the first of the list, order 1, although 2 and 9 were the ones joined.
    EXPECT_EQ(joined->orderHeader->orderCode, 1);
    EXPECT_TRUE(header(2).isSplit) << "the reloaded list shows the join";
    // The reloaded list starts without ticks, so a second join has to tick its orders anew.
    for (const OrderHeader &h : holder->orderHeaders())
        EXPECT_FALSE(h.selected);

    // After an ascending sort by order number the last order opens; a release sends it alone.
    run(SetOrderByRequest{true});
    // Sorting emits no state. Its effect is seen further down, where the next join opens another
    // order.
    EXPECT_TRUE(seen.empty());
    run(SplitRequest{QStringLiteral("20260115"), header(2)});
    const Json release = server.requests().last("POST", "/api/pos/table-join/")->json();
    EXPECT_EQ(release["action"], "release_join");
    EXPECT_EQ(release["orders"], Json::parse(R"([{"open_date":"20260115","order_sequence":2}])"));
    EXPECT_FALSE(header(2).isSplit);
    holder->setHeaderSelected(header(5), true);
    holder->setHeaderSelected(header(6), true);
    run(OrderCallRequest{QStringLiteral("20260115")});
    ASSERT_TRUE(last<JoinRequestSuccess>() && last<JoinRequestSuccess>()->orderHeader);
    // 11 is the last of the shown orders; the ticked ones were 5 and 6.
    EXPECT_EQ(last<JoinRequestSuccess>()->orderHeader->orderCode, 11);
}

TEST_F(OrderListHolder, JoiningOneTickedOrderIsRefused)
{
    run(GetOrderListEvent{true});
    holder->setHeaderSelected(header(2), true);
    run(OrderCallRequest{QStringLiteral("20260115")});
    // Refused before any request is sent: no loading state appears and the join route is never
    // called.
    EXPECT_EQ(names(), (Names{"RequestFailure", "OrderListLoaded"}));
    EXPECT_EQ(last<OrderListRequestFailure>()->message,
              brevane::tr(QStringLiteral("clientNotification.noItemsForJoin")));
    EXPECT_EQ(server.requests().count("POST", "/api/pos/table-join/"), 0u);
}

// Adds a printer to the fixture, so that a deletion can be followed through to its printed slip.
class OrderListDeletion : public OrderListHolder
{
protected:
    OrderListDeletion()
    {
        // Started before its address is read into the receipt settings below.
        printer.start();
        ReceiptConfig::reset();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
    }
    User staff()
    {
        User u;
        u.code = QStringLiteral("S01");
        u.name = QStringLiteral("Nguyen Thi Mai");
        u.authority = QStringLiteral("80");
        return u;
    }
    PrinterSimulator printer;
};

TEST_F(OrderListDeletion, ADeletionWithAReasonIsSentPrintedAndReloaded)
{
    run(GetOrderListEvent{true});
    run(DeleteOrderRequest{staff()});
    // Without a prepared order the handler stops after the loading state, and the holder stays in
    // it.
    EXPECT_EQ(names(), (Names{"OrderListLoading"})) << "nothing chosen to delete";

    run(PrepareDeleteOrderRequest{header(2)});
    // Still loading from the attempt above: the equal loading state is not emitted again.
    EXPECT_EQ(names(), (Names{"OpenDialogConfirmDelete", "OrderListLoaded"}));
    // The deletion takes its order from the prepare event and its reason from this one, so both
    // have to run before the delete request.
    run(SelectReasonMessageRequest{ReasonMessage{"R03", "Out of stock", "", ""}});
    run(DeleteOrderRequest{staff()});
    // Success comes after the reload here, so its headers are the new list, without order 2.
    EXPECT_EQ(names(), (Names{"OrderListLoading", "OrderListLoaded", "DeleteRequestSuccess"}));
    EXPECT_EQ(server.requests().last("POST", "/api/pos/delete-order/")->json(),
              Json::parse(R"({"store_code":"ST01","reason_code":"R03","order_sequence":2,
                              "open_date":"20260115"})"));
    const std::vector<qint64> after = sequences(last<DeleteRequestSuccess>()->orderHeaders);
    EXPECT_EQ(std::count(after.begin(), after.end(), 2), 0) << "deleted orders are hidden";
    // Printing may end after the handlers do, hence the separate wait. The extra 50 ms give an
    // unwanted second job time to show up before the count.
    ASSERT_TRUE(printer.waitForJobs(1, 15000));
    pumpEvents(50);
    EXPECT_EQ(printer.jobs().size(), 1);
}

TEST_F(OrderListDeletion, ADeletionWithoutAReasonOrRefusedFailsAndStillReloads)
{
    run(GetOrderListEvent{true});
    run(PrepareDeleteOrderRequest{header(1)});
    // No reason has been chosen, so the attempt fails without a request, yet the list is loaded
    // again.
    run(DeleteOrderRequest{staff()});
    EXPECT_EQ(names(), (Names{"OrderListLoading", "DeleteRequestFailure", "OrderListLoading",
                              "OrderListLoaded"}));
    EXPECT_EQ(last<DeleteRequestFailure>()->message,
              brevane::tr(QStringLiteral("clientNotification.requestFailure")));
    EXPECT_EQ(server.requests().count("POST", "/api/pos/delete-order/"), 0u);

    // The order is not prepared again: the failed attempt kept it. Had it been dropped, the next
    // deletion would stop at the loading state, as it does when nothing is chosen.
    run(SelectReasonMessageRequest{ReasonMessage{"R01", "", "", ""}});
    server.setFault("POST", "/pos/delete-order/", RouteFault::reply(500));
    run(DeleteOrderRequest{staff()});
    EXPECT_EQ(names(), (Names{"OrderListLoading", "DeleteRequestFailure", "OrderListLoading",
                              "OrderListLoaded"}));
    EXPECT_EQ(last<DeleteRequestSuccess>(), nullptr);
    // Gives a wrongly sent print job time to arrive before the list of jobs is checked to be
    // empty.
    pumpEvents(200);
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(OrderListDeletion, ADeletionWithoutAPrinterStandsAndSaysSo)
{
    // Clears the address that the fixture's constructor has set, before anything is printed.
    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = QString(); });
    run(GetOrderListEvent{true});
    run(PrepareDeleteOrderRequest{header(2)});
    run(SelectReasonMessageRequest{ReasonMessage{"R01", "", "", ""}});
    run(DeleteOrderRequest{staff()});
    EXPECT_NE(last<DeleteRequestSuccess>(), nullptr);
    // The missing printer turns into a notice and does not undo the deletion: the success state
    // was emitted and the server got one delete request.
    ASSERT_TRUE(waitUntil([&] { return !notifier.alerts().isEmpty(); }));
    EXPECT_EQ(notifier.alerts().first(),
              QStringLiteral("alert:") +
                  brevane::tr(QStringLiteral("clientError.printerInfoEmpty")));
    EXPECT_EQ(server.requests().count("POST", "/api/pos/delete-order/"), 1u);
}

TEST_F(OrderListHolder, DetailAndCheckBillLoadTheOrderByItsKeys)
{
    run(GetOrderListEvent{true});
    run(LoadDetailOrderRequest{header(1)});
    EXPECT_EQ(names(), (Names{"OrderDetail"}));
    ASSERT_TRUE(last<OrderDetail>()->order.has_value());
    EXPECT_EQ(last<OrderDetail>()->order->items.size(), 2);
    // Order number, opening date and store together name the order on the server, so all three are
    // checked.
    const RecordedRequest load = *server.requests().last("GET", "/api/pos/order/");
    EXPECT_EQ(load.queryItem("order_sequence"), "1");
    EXPECT_EQ(load.queryItem("open_date"), "20260115");
    EXPECT_EQ(load.queryItem("store_code"), "ST01");

    // No header gives the same kind of state with an empty order.
    run(LoadDetailOrderRequest{std::nullopt});
    EXPECT_EQ(names(), (Names{"OrderDetail"}));
    EXPECT_FALSE(last<OrderDetail>()->order.has_value());
    run(SelectReasonMessageRequest{ReasonMessage{"R01", "", "", ""}});
    ASSERT_NE(last<OrderListLoaded>(), nullptr);
    // Choosing a reason moves the state from OrderDetail back to OrderListLoaded. That state still
    // has the order loaded before, though the OrderDetail just emitted had none.
    EXPECT_TRUE(last<OrderListLoaded>()->order.has_value()) << "the loaded order is kept";

    run(NavigateToCheckBillRequest{header(5)});
    EXPECT_EQ(names(), (Names{"NavigateToCheckBillRequestSuccess"}));
    const auto *checkBill = last<NavigateToCheckBillRequestSuccess>();
    ASSERT_TRUE(checkBill->order.has_value());
    ASSERT_TRUE(checkBill->table.has_value());
    // "X5" is the table code the fixture gave to order 5.
    EXPECT_EQ(checkBill->table->idText(), QStringLiteral("X5"));
    EXPECT_TRUE(notifier.events.contains(QStringLiteral("busy:Loading Order...")));
}

TEST_F(OrderListHolder, ClearingTheReasonOverAnEqualStateEmitsNothing)
{
    run(GetOrderListEvent{true});
    run(SelectReasonMessageRequest{ReasonMessage{"R01", "", "", ""}});
    run(ClearReasonMessageRequest{});
    // The reason is not part of what makes two loaded states differ, so clearing it emits nothing.
    // The change shows in the holder's own reasonMessage().
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(holder->reasonMessage().has_value());
}

// Opens the storage in a temporary folder and closes it after the test body, when the filter
// holders made there are already gone.
class OrderListFilterHolder : public ::testing::Test
{
protected:
    OrderListFilterHolder() { HydratedStorage::open(files.documents()); }
    ~OrderListFilterHolder() override { HydratedStorage::closeBox(); }
    TempAppEnv files;
};

TEST_F(OrderListFilterHolder, ChosenStatusesAreStoredInOrderAndRestored)
{
    {
        // This holder lives in a block of its own, so it is gone before the second one is made and
        // the second can have its statuses from storage alone.
        auto filter = makeBloc<OrderListFilterBloc>();
        EXPECT_TRUE(holds_alternative<OrderListFilterInitial>(filter->state()));
        EXPECT_TRUE(filter->conditions().isEmpty());
        filter->add(EOrderListFilterChange{{"Order", "Check"}});
        ASSERT_TRUE(waitUntil([&] { return filter->conditions().size() == 2; }));
    }
    const auto stored = HydratedStorage::instance()->read(QStringLiteral("OrderListFilterBloc"));
    ASSERT_TRUE(stored.has_value());
    // The text is compared exactly, key spelling included, because it is the stored form that a
    // later holder reads back.
    EXPECT_EQ(stored->dump(), R"({"conditons":["Order","Check"]})");

    auto restored = makeBloc<OrderListFilterBloc>();
    ASSERT_TRUE(holds_alternative<SOrderListFilterLoaded>(restored->state()));
    EXPECT_EQ(restored->conditions(), (QStringList{"Order", "Check"}));
    // Clearing the choice stores an empty list. The entry itself stays, which is why it can be
    // read without a check below.
    restored->add(EOrderListFilterChange{{}});
    ASSERT_TRUE(waitUntil([&] { return restored->conditions().isEmpty(); }));
    EXPECT_EQ(HydratedStorage::instance()->read(QStringLiteral("OrderListFilterBloc"))->dump(),
              R"({"conditons":[]})");
}

} // namespace
} // namespace brevane::test
