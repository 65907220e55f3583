/*
 * Drives the split-bill holder without a screen, against a store server that runs inside the test.
 * Events go in through run(), which waits until no handler is running, and the tests then compare
 * the holder's state with quantities worked out by hand. Next to the state they check the loading
 * marks, the notifier's events, the error stream and the requests the server received. A load
 * comes first in each test, since moves name a line by its position on the loaded main bill or on
 * the selected sub-bill.
 */
#include "app/application/splitbill/splitbill_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/preference_keys.h"
#include "app/core/translator.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/line_deleted_elsewhere.h"
#include "tests/support/network_test_support.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/store_server_terminal.h"
#include "tests/support/unconnectable_port.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>

namespace brevane::test {
namespace {

// Turns the loading state into text, so that a failed comparison of `marks` prints readable names.
// The return after the switch is reached only by a value outside the three enumerators.
const char *loadingName(StateLoading loading)
{
    switch (loading) {
    case StateLoading::idle:
        return "idle";
    case StateLoading::loaded:
        return "loaded";
    case StateLoading::loadedAndCloseLoading:
        return "loadedAndCloseLoading";
    }
    return "";
}

// A signed-in terminal of the demo store; the order to split is the one on T03 (sequence 1:
// 2 x F101, 2 x D101, 3 guests), given a customer, a payment and a third line that differs
// from the first only in its comment.
class SplitbillHolderTest : public ::testing::Test
{
protected:
    SplitbillHolderTest()
    {
        connectToStoreServer(settings, server, env.keychain);
        // Copied out before the edit, as the order is given a promotion only so that the load test
        // can show it being removed.
        const Json promotion = server.data().get("master_data")["promotions"][0];
        server.data().updateAll([&](Json &documents) {
            for (Json &order : documents["orders"]) {
                // An order without the key yields null here, which is unequal to 1, so it is
                // skipped instead of raising an error.
                if (order.value("order_sequence", Json()) != 1)
                    continue;
                order["customer"] = Json{{"id", "C1001"}, {"full_name", "Mai Tanaka"}};
                order["promotions"] = Json::array({promotion});
                // A copy, not a reference: push_back below may move the array's elements. With one
                // unit the third line brings the main bill to 2, 2, 1, the start of most traces in
                // these tests.
                Json withComment = order["items"][0];
                withComment["quantity"] = 1;
                withComment["comments"] =
                    Json::array({Json{{"menu_code", "C01"}, {"menu_name", "No onion"}}});
                order["items"].push_back(withComment);
            }
            return 0;
        });
        Table table;
        table.id = Json("T03");
        table.name = QStringLiteral("Terrace 3");
        holder = makeBloc<SplitbillBloc>(0, table);
        // Connected before any event is added, so the marks miss nothing of the first load. The
        // connection belongs to this holder: a test that builds a new one records no marks from
        // it.
        QObject::connect(holder.get(), &BlocBase::stateChanged, holder.get(),
                         [this] { marks.push_back(loadingName(holder->state().loading)); });
    }
    // `marks` is declared after the holder and would be destroyed before it. Dropping the holder
    // here ends the connection while the vector it writes to still exists.
    ~SplitbillHolderTest() override { holder.reset(); }

    // Returns once the event is fully handled, so the state can be read on the next line. A
    // timeout is a fatal failure, but it leaves only this helper and not the test that called it.
    template <class E> void run(E event)
    {
        holder->add(std::move(event));
        ASSERT_TRUE(waitUntil([this] { return holder->runningHandlers() == 0; }));
        pumpEvents(0);
    }
    void load() { run(InitOrderRequest{QStringLiteral("1"), QStringLiteral("20260115")}); }
    const SplitbillState &state() const { return holder->state(); }

    // The quantity of every kind of line over the main bill and the sub-bills, keyed by the
    // position of its first equal line in `kinds`.
    static std::map<int, qint64> totals(const SplitbillState &s, QList<OrderItem> &kinds)
    {
        // `kinds` is both read and extended, so the same list must be passed to each call whose
        // results are compared; a fresh list could number the kinds differently. With 1 unit of
        // kind 0 on the main bill and 1 on a sub-bill, the entry for 0 is 2.
        std::map<int, qint64> out;
        auto count = [&](const Order &order) {
            for (const OrderItem &line : order.items) {
                // Equality of the whole line decides the kind, so the line with a comment is
                // counted apart from the plain one of the same product.
                qsizetype kind = kinds.indexOf(line);
                if (kind < 0) {
                    kinds.append(line);
                    kind = kinds.size() - 1;
                }
                out[int(kind)] += line.quantity;
            }
        };
        count(s.mainOrder);
        for (const Order &sub : s.subOrders)
            count(sub);
        return out;
    }
    static qint64 guests(const SplitbillState &s)
    {
        qint64 sum = s.mainOrder.guest;
        for (const Order &sub : s.subOrders)
            sum += sub.guest;
        return sum;
    }
    static QList<qint64> quantities(const Order &order)
    {
        QList<qint64> out;
        for (const OrderItem &line : order.items)
            out << line.quantity;
        return out;
    }

    // Declared first because `settings` below is a reference into it. The server also precedes the
    // holder and so outlives it.
    TerminalEnv env;
    ScopedSettings &settings = env.settings;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    ErrorStreamProbe errors;
    RecordingNotifier notifier;
    BlocPtr<SplitbillBloc> holder;
    std::vector<std::string> marks;
};

TEST_F(SplitbillHolderTest, LoadsTheOrderWithoutPromotionsAndWithTheCustomersProfile)
{
    // The holder starts idle, so the load's own idle state is not announced again.
    EXPECT_EQ(state().loading, StateLoading::idle);
    load();
    EXPECT_EQ(marks, (std::vector<std::string>{"loadedAndCloseLoading"}));
    const auto request = server.requests().last("GET", "/api/pos/order/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryItem("order_sequence"), "1");
    EXPECT_EQ(request->queryItem("open_date"), "20260115");
    EXPECT_EQ(request->queryItem("store_code"), "ST01");
    EXPECT_EQ(server.requests().count("GET", "/api/pos/customer/C1001/detail/"), 1u);
    // The order of these entries shows that the customer's profile is fetched only after the order
    // has been read, not beside it.
    EXPECT_EQ(notifier.events,
              (QStringList{"busy:Fetching Order...", "done:Fetching Order...",
                           "busy:Fetching Customer Info...", "done:Fetching Customer Info..."}));

    const Order &main = state().mainOrder;
    EXPECT_TRUE(holder->isOrderLoaded());
    EXPECT_EQ(quantities(main), (QList<qint64>{2, 2, 1}));
    EXPECT_EQ(main.guest, 3);
    // The constructor put a promotion on the order, so an empty list proves the load removed it.
    // The lines are checked one by one as well.
    EXPECT_TRUE(main.promotions.isEmpty());
    for (const OrderItem &line : main.items)
        EXPECT_TRUE(line.promotions.isEmpty());
    ASSERT_TRUE(main.customer);
    EXPECT_EQ(main.customer->fullName, "Mai Tanaka");
    EXPECT_GT(main.subTotalAmount, 0);
    // -1 stands for no sub-bill selected; it is the only value allowed while the list of sub-bills
    // is empty.
    EXPECT_EQ(state().indexSelected, -1);
    EXPECT_TRUE(state().subOrders.isEmpty());
}

TEST_F(SplitbillHolderTest, ACustomerWithoutAProfileIsDropped)
{
    // The order now names a customer whose profile cannot be found. The load must still count as
    // successful and lose only the customer, not the lines.
    server.data().updateAll([](Json &documents) {
        for (Json &order : documents["orders"])
            if (order.value("order_sequence", Json()) == 1)
                order["customer"]["id"] = "C9999";
        return 0;
    });
    load();
    EXPECT_TRUE(holder->isOrderLoaded());
    EXPECT_FALSE(state().mainOrder.customer);
}

TEST_F(SplitbillHolderTest, AFailedLoadIsMarkedAsNotReadUntilAReadSucceeds)
{
    // Lives outside the loop because the last case points the terminal at its address and the load
    // runs after arrange() has returned.
    UnconnectablePort closed;
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        // The REST client's alert goes on the error stream; an unreadable answer is told here.
        bool onErrorStream = true;
    };
    // The first three cases set a fault that clearFaults() removes. The last one changes the
    // terminal's settings instead, which clearFaults() does not undo, so it has to stay last and
    // the base URL is put back after the loop.
    const Case cases[] = {
        {"server error",
         [&] { server.setFault("GET", "/pos/order/", RouteFault::error(500, "serverError")); }},
        {"not found",
         [&] { server.setFault("GET", "/pos/order/", RouteFault::error(404, "orderNotFound")); }},
        {"result unreadable",
         [&] {
             // The answer arrives with status 200, so the transport reports no error; the failure
             // appears only when the result, a string here, is read as an order.
             server.setFault("GET", "/pos/order/", RouteFault::reply(200, Json{{"result", "x"}}));
         },
         false},
        {"no answer",
         [&] {
             settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = closed.baseUrl(); });
             settings.repository([](BasePosRepository::Settings &s) {
                 s.connectTimeout = std::chrono::milliseconds(200);
             });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        errors.clear();
        notifier.events.clear();
        marks.clear();
        load();
        ASSERT_FALSE(marks.empty());
        // A failed load ends with the same mark as a good one, so the loading state cannot tell
        // them apart. That is what readFailed is for.
        EXPECT_EQ(marks.back(), "loadedAndCloseLoading");
        EXPECT_TRUE(state().readFailed) << "the screen is told the read failed";
        EXPECT_FALSE(holder->isOrderLoaded());
        EXPECT_TRUE(state().mainOrder.items.isEmpty());
        QStringList expected{"busy:Fetching Order...", "done:Fetching Order..."};
        if (!c.onErrorStream)
            expected << "alert:" + brevane::tr(QStringLiteral("clientError.orderNotRead"));
        EXPECT_EQ(notifier.events, expected);
        // Where an alert is expected it may take up to 5000 ms to arrive. Where none is, 100 ms
        // are given for a stray one to show up before the count must be 0.
        EXPECT_EQ(errors.waitFor(1, c.onErrorStream ? 5000 : 100).size(),
                  c.onErrorStream ? 1u : 0u);
        server.clearFaults();
    }
    // Read again once the order can be read: the mark goes with the failure.
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
    load();
    EXPECT_FALSE(state().readFailed);
    EXPECT_TRUE(holder->isOrderLoaded());
    EXPECT_FALSE(state().mainOrder.items.isEmpty());
}

TEST_F(SplitbillHolderTest, NewSubBillsTakeOneGuestAndComeFirst)
{
    load();
    run(CreateNewSubBillRequest{});
    EXPECT_EQ(state().subOrders.size(), 1);
    EXPECT_EQ(state().subOrders[0].guest, 1);
    EXPECT_TRUE(state().subOrders[0].items.isEmpty());
    EXPECT_EQ(state().mainOrder.guest, 2);
    EXPECT_EQ(state().indexSelected, 0);
    ASSERT_TRUE(state().subOrders[0].customer) << "a sub-bill keeps the main bill's fields";

    // The first number is the position on the main bill, the second the units to move. The target
    // is not named: it is the selected sub-bill, which is the one just created.
    run(AddQuantityOrderItemRequest{1, 1}); // one coffee into the first sub-bill
    run(CreateNewSubBillRequest{});
    ASSERT_EQ(state().subOrders.size(), 2);
    // The newest sub-bill goes to the front and is selected, so positions held from before shift
    // by one: the bill with the coffee was at 0 and is now at 1.
    EXPECT_TRUE(state().subOrders[0].items.isEmpty());
    EXPECT_EQ(state().subOrders[1].items.size(), 1) << "the older one moved to position 1";
    EXPECT_EQ(state().indexSelected, 0);
    EXPECT_EQ(state().mainOrder.guest, 1);

    marks.clear();
    run(SelectSubBillRequest{1});
    // A selection is announced as two changes, idle and then loaded, where the first load gave a
    // single mark.
    EXPECT_EQ(marks, (std::vector<std::string>{"idle", "loaded"}));
    EXPECT_EQ(state().indexSelected, 1);
}

TEST_F(SplitbillHolderTest, MovesMergeIntoEqualLinesAndRemoveEmptiedOnes)
{
    load();
    run(CreateNewSubBillRequest{});
    run(AddQuantityOrderItemRequest{0, 1});
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{1, 2, 1}));
    EXPECT_EQ(quantities(state().subOrders[0]), (QList<qint64>{1}));
    // The line with a comment is a line of its own, beside the plain one.
    run(AddAllQuantityOrderItemRequest{2});
    EXPECT_EQ(quantities(state().subOrders[0]), (QList<qint64>{1, 1}));
    EXPECT_EQ(state().subOrders[0].items[1].comments.size(), 1);
    // The last plain unit goes, merges into the sub-bill's plain line, and its main line is gone.
    run(AddQuantityOrderItemRequest{0, 1});
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{2}));
    EXPECT_EQ(quantities(state().subOrders[0]), (QList<qint64>{2, 1}));
    EXPECT_GT(state().subOrders[0].subTotalAmount, 0);

    // Refused: more than the line holds, nothing, a line that is not there.
    for (const auto &[index, quantity] : {std::pair{0, 3}, {0, 0}, {0, -1}, {5, 1}}) {
        run(AddQuantityOrderItemRequest{index, quantity});
        run(ReturnQuantityOrderItemRequest{index, quantity});
    }
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{2}));
    EXPECT_EQ(quantities(state().subOrders[0]), (QList<qint64>{2, 1}));

    // The plain line had left the main bill, so the unit comes back as a new line at the end: 2
    // becomes 2, 1. Returning the other unit then merges into that line and gives 2, 2.
    run(ReturnQuantityOrderItemRequest{0, 1});
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{2, 1}));
    run(ReturnAllQuantityOrderItemRequest{0});
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{2, 2}));
    EXPECT_EQ(quantities(state().subOrders[0]), (QList<qint64>{1}));
}

// Two lines of one product sent apart (the second one at another terminal, in a turn of its own)
// stay two lines on every bill, each under its own turn and line number.
TEST_F(SplitbillHolderTest, LinesSentApartStayApartUnderTheirOwnNumbers)
{
    server.data().updateAll([](Json &documents) {
        for (Json &order : documents["orders"]) {
            if (order.value("order_sequence", Json()) != 1)
                continue;
            // A copy of the first line with its comments emptied, so it equals that line in
            // product and differs by where it was sent. That difference alone must keep it apart,
            // hence 2, 2, 1, 1 after the load.
            Json line = order["items"][0];
            line["quantity"] = 1;
            line["comments"] = Json::array();
            line["is_new"] = "__all__";
            order_state::appendLines(order, Json::array({line}), "02");
        }
        return 0;
    });
    load();
    ASSERT_EQ(quantities(state().mainOrder), (QList<qint64>{2, 2, 1, 1}));
    run(CreateNewSubBillRequest{});
    run(AddAllQuantityOrderItemRequest{3}); // the beef pho sent at the other terminal
    run(AddQuantityOrderItemRequest{0, 1}); // one beef pho of the first turn
    // Refers into the holder's state, so it is read only before the next event runs. Position 0 is
    // the line moved first, the one sent at the other terminal.
    const Order &sub = state().subOrders[0];
    ASSERT_EQ(quantities(sub), (QList<qint64>{1, 1}));
    EXPECT_GT(sub.items[0].orderTurn, 1);
    EXPECT_EQ(sub.items[0].orderLine, 1);
    EXPECT_EQ(sub.items[1].orderTurn, 1);
    EXPECT_EQ(sub.items[1].orderLine, 1);
    // Back on the main bill, each joins its own line again.
    run(ReturnAllQuantityOrderItemRequest{1});
    // The main bill stood at 1, 2, 1 with the later line still on the sub-bill. The unit rejoins
    // the first line, giving 2, 2, 1 and not a fourth line.
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{2, 2, 1}));
}

// The order read again (the split screen does so when the payment screen is left): the split
// stays while the bills still hold the order's lines, and starts again from the order as the
// server holds it when another terminal changed it meanwhile.
TEST_F(SplitbillHolderTest, ReadAgainTheSplitStaysOnlyWhileTheOrderIsUnchanged)
{
    load();
    run(CreateNewSubBillRequest{});
    run(AddAllQuantityOrderItemRequest{1}); // both iced coffees
    load();
    ASSERT_EQ(state().subOrders.size(), 1);
    EXPECT_EQ(quantities(state().subOrders[0]), (QList<qint64>{2}));
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{2, 1}));
    EXPECT_EQ(state().mainOrder.guest, 2);

    // Another terminal deletes the iced coffees the sub-bill holds.
    deleteLineElsewhere(server.data(), 1, 1);
    load();
    EXPECT_TRUE(state().subOrders.isEmpty());
    EXPECT_EQ(state().indexSelected, -1);
    // The deletion comes back as a line of its own with -2, beside the 2 it cancels, so the
    // restarted bill has four lines. The guest lent to the sub-bill is back too, making 3 again.
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{2, 2, 1, -2}));
    EXPECT_EQ(state().mainOrder.guest, 3);
}

TEST_F(SplitbillHolderTest, DeletingFollowsTheSelection)
{
    struct Case
    {
        int selected;
        int deleted;
        int expected;
    };
    const Case cases[] = {
        {2, 0, 1}, // one before the selection: the same sub-bill, one place up
        {0, 2, 0}, // one after: unchanged
        {0, 0, 0}, // the selected one: the one that followed it
        {2, 2, 1}, // the selected last one: the new last one
        {1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " " << c.deleted);
        // A new holder for each case, so no split or selection is carried over. Creating three
        // sub-bills leaves position 0 selected, and the case then chooses its own.
        holder = makeBloc<SplitbillBloc>(0, Table());
        load();
        for (int i = 0; i < 3; ++i)
            run(CreateNewSubBillRequest{});
        run(SelectSubBillRequest{c.selected});
        run(DeleteSubBillRequest{c.deleted});
        EXPECT_EQ(state().subOrders.size(), 2);
        EXPECT_EQ(state().indexSelected, c.expected);
    }
}

TEST_F(SplitbillHolderTest, DeletingTheOnlySubBillGivesItsGuestsAndLinesBack)
{
    load();
    run(CreateNewSubBillRequest{});
    run(AddQuantityOrderItemRequest{0, 1});
    run(AddAllQuantityOrderItemRequest{1});
    run(DeleteSubBillRequest{0});
    EXPECT_EQ(state().indexSelected, -1);
    EXPECT_TRUE(state().subOrders.isEmpty());
    EXPECT_EQ(state().mainOrder.guest, 3);
    // Before the deletion the main bill is 1, 1 and the sub-bill 1, 2. The single unit merges into
    // its line, while the two coffees, whose line had gone, are appended at the end: 2, 1, 2.
    EXPECT_EQ(quantities(state().mainOrder), (QList<qint64>{2, 1, 2}));
}

TEST_F(SplitbillHolderTest, RandomSplitsKeepEveryQuantityAndGuest)
{
    load();
    QList<OrderItem> kinds;
    const std::map<int, qint64> loaded = totals(state(), kinds);
    const qint64 loadedGuests = guests(state());
    // A fixed seed repeats the same 400 steps on each run, so the step number in a failure leads
    // back to the same state.
    QRandomGenerator random(20261214);
    for (int step = 0; step < 400; ++step) {
        const int subs = int(state().subOrders.size());
        const int selected = state().indexSelected;
        const int mainLines = int(state().mainOrder.items.size());
        const int subLines = selected >= 0 ? int(state().subOrders[selected].items.size()) : 0;
        const int any = int(random.bounded(5)) - 1; // -1 .. 3: also positions that are not there
        switch (random.bounded(8)) {
        case 0:
            // A sub-bill takes one guest from the main bill, so one is requested only while the
            // main bill keeps at least one.
            if (state().mainOrder.guest > 1)
                run(CreateNewSubBillRequest{});
            break;
        case 1:
            run(SelectSubBillRequest{subs ? int(random.bounded(subs)) : any});
            break;
        case 2:
            run(DeleteSubBillRequest{subs ? int(random.bounded(subs)) : any});
            break;
        case 3:
            // Units run from 0 to 3. No kind has more than 2 units in all, so 0 and 3 must be
            // refused while 1 and 2 may move, provided a sub-bill is selected.
            run(AddQuantityOrderItemRequest{mainLines ? int(random.bounded(mainLines)) : any,
                                            qint64(random.bounded(4))});
            break;
        case 4:
            run(AddAllQuantityOrderItemRequest{mainLines ? int(random.bounded(mainLines)) : any});
            break;
        case 5:
            run(ReturnQuantityOrderItemRequest{subLines ? int(random.bounded(subLines)) : any,
                                               qint64(random.bounded(4))});
            break;
        case 6:
            run(ReturnAllQuantityOrderItemRequest{subLines ? int(random.bounded(subLines)) : any});
            break;
        default:
            run(SelectSubBillRequest{any});
            break;
        }
        SCOPED_TRACE(step);
        // The same `kinds` list is used, so a line altered by a move would be added as a new kind
        // and break the equality, even if the sum of units were right.
        ASSERT_EQ(totals(state(), kinds), loaded);
        ASSERT_EQ(guests(state()), loadedGuests);
        ASSERT_TRUE(
            state().indexSelected == -1 ||
            (state().indexSelected >= 0 && state().indexSelected < state().subOrders.size()));
        // An emptied line has to leave its bill. One kept with 0 units could pass the totals check
        // above, so it is looked for separately.
        auto positive = [](const Order &order) {
            return std::all_of(order.items.begin(), order.items.end(),
                               [](const OrderItem &line) { return line.quantity > 0; });
        };
        ASSERT_TRUE(positive(state().mainOrder));
        for (const Order &sub : state().subOrders)
            ASSERT_TRUE(positive(sub));
    }
}

TEST_F(SplitbillHolderTest, GuestEditsChangeOnlyTheirBill)
{
    load();
    run(CreateNewSubBillRequest{});
    Customer other;
    other.id = QStringLiteral("C1002");
    other.fullName = QStringLiteral("Linh Nguyen");
    // The event names no bill and applies to the selected one. Guests are set, not moved: with 4
    // here and 5 on the main bill below, the sum is 9 although the order came with 3.
    run(UpdateGuestInformationSubOrderRequest{4, QStringLiteral("R2"), other});
    EXPECT_EQ(state().subOrders[0].guest, 4);
    EXPECT_EQ(state().subOrders[0].regionCode, "R2");
    EXPECT_EQ(state().subOrders[0].customer->fullName, "Linh Nguyen");
    EXPECT_EQ(state().mainOrder.customer->fullName, "Mai Tanaka");
    run(UpdateGuestInformationMainOrderRequest{5, QStringLiteral("R1"), std::nullopt});
    EXPECT_EQ(state().mainOrder.guest, 5);
    EXPECT_FALSE(state().mainOrder.customer);
    EXPECT_EQ(state().subOrders[0].guest, 4);
    // The split writes nothing to the server.
    for (const RecordedRequest &r : server.requests().all())
        EXPECT_EQ(r.method, "GET") << r.path;
}

} // namespace
} // namespace brevane::test
