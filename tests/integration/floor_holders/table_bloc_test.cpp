/*
 * Exercises the floor holder from full load to cleaning, against a store server whose data and
 * faults each test sets. An event goes into the holder, and the test then compares three things:
 * the recorded states, the requests that reached the server and the shared table records, which
 * the holder changes in place. Most tests begin with a full load, as areas and tables must be
 * there before a table can be looked up. Time-outs take a second path: the HTTP-error holder
 * raises an alert, and its dismissal may start the load again.
 */
#include "tests/integration/floor_holders/floor_fixture.h"

#include "tests/support/store_server/route_fault.h"

#include <httplib.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// These paths are used both for setting faults and for counting requests. They leave out the /api
// prefix that a direct HTTP call to the server needs.
const std::string kTables = "/pos/tables/";
const std::string kAreas = "/pos/get_all_table_area/";
const std::string kKeep = "/pos/table-keep/";
const std::string kClean = "/pos/table-cleaning/";

TEST_F(FloorTest, AFullLoadGroupsTheTablesAndHandsOutOneAreaAtATime)
{
    // A table of an area the server does not list.
    server.data().update("tables", [](Json &floorDoc) {
        // A copy of the first table with a new code and the area tag "9". The server lists only
        // areas 1, 2 and 3, so the holder has to add the fourth key itself or X01 would be
        // unreachable.
        Json extra = floorDoc["tables"][0];
        extra["table_code"] = "X01";
        extra["tag_number"] = "9";
        floorDoc["tables"].push_back(extra);
    });
    loadFloor();
    // Exactly two states: the loading state and the one with the area keys. The full load hands
    // out no tables; those come with the choice of an area.
    ASSERT_EQ(log->states.size(), 2u);
    EXPECT_TRUE(holds_alternative<TableLoading>(log->states[0]));
    EXPECT_EQ(log->last<TableInitialBottomButton>()->areaKeys, (QStringList{"1", "2", "3", "9"}));
    EXPECT_EQ(server.requests().last("GET", kTables)->queryItem("is_desktop"), "true");

    addAndWait(FetchingTableByAreaRequested{"2"}, 2);
    const auto *shown = log->last<TableLoadingSuccess>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->areaKey, "2");
    EXPECT_EQ(codesOf(shown->tables), (QStringList{"T01", "T02", "T03", "T04"}));
    EXPECT_EQ(shown->areaKeys, (QStringList{"1", "2", "3", "9"}));
    // The same records as the holder's: what it changes, the screen sees.
    EXPECT_EQ(shown->tables[0].get(), table("T01").get());
}

TEST_F(FloorTest, AnEmptyFloorIsAFailureWithoutKeys)
{
    server.data().update("tables", [](Json &floorDoc) { floorDoc["tables"] = Json::array(); });
    // loadFloor() cannot be used here, as it waits for the bottom-button state that this load must
    // not emit.
    floor->add(FetchingAllTableRequestedForDesktop{});
    ASSERT_TRUE(waitUntil([&] { return log->count<TableLoadingFailure>() == 1; }));
    EXPECT_TRUE(log->last<TableLoadingFailure>()->areaKeys.isEmpty());
    EXPECT_EQ(log->count<TableInitialBottomButton>(), 0);
}

TEST_F(FloorTest, TwoLoadsAndARetriedLoadLeaveEveryTableOnce)
{
    const QStringList expected = {"G01", "G02", "G03", "G04", "G05", "G06", "G07", "G08",
                                  "G09", "G10", "H01", "H02", "H03", "H04", "H05", "H06",
                                  "H07", "H08", "T01", "T02", "T03", "T04"};
    // Loading twice without a reset in between shows that the groups are rebuilt and not added to.
    // The helper keeps duplicates, so a table grouped twice would appear twice in the sorted list.
    loadFloor();
    loadFloor();
    EXPECT_EQ(everyGroupedCode(), expected);

    // The floor's tables change status between loads (T03 is cleaned): no stale copy stays.
    server.data().update("tables", [](Json &floorDoc) {
        for (Json &t : floorDoc["tables"]) {
            if (t["table_code"] == "T03") {
                t.erase("order_key");
                t["table_status"] = "Ready";
            }
        }
    });
    shortenReplyTimeout();
    // The answer takes 1500 ms and the client gives up after 300 ms, so this is a time-out. The
    // fault applies once, which lets the repeated request through.
    server.setFault("GET", kAreas, RouteFault::delay(1500).times(1));
    floor->add(FetchingAllTableRequestedForDesktop{});
    ASSERT_TRUE(waitUntil([&] { return alerts->count<HttpDialogDisplayState>() == 1; }));
    // Dismissing the alert is what starts the load again; no further event is sent to the floor.
    httpErrors->add(HttpDialogDismissEvent{alerts->last<HttpDialogDisplayState>()->type});
    // Two for the loads at the start and one for the repeated load. The attempt that timed out
    // adds none.
    ASSERT_TRUE(waitUntil([&] { return log->count<TableInitialBottomButton>() == 3; }));
    EXPECT_EQ(everyGroupedCode(), expected);
    // The server's new status has to arrive through the repeated load, as no other load ran after
    // the change.
    EXPECT_EQ(table("T03")->status, TableStatus::Ready);
    // Refreshes group anew too.
    addAndWait(RefreshStateTableForDesktop{});
    addAndWait(RefreshStateTableForDesktop{});
    EXPECT_EQ(everyGroupedCode(), expected);
}

TEST_F(FloorTest, OnlyADismissedTimeOutOfAFullLoadRepeatsIt)
{
    shortenReplyTimeout();
    server.setFault("GET", kAreas, RouteFault::delay(1500).times(1));
    // With this event the holder sends the areas request first, so a fault there stops the load
    // before the tables are asked for.
    floor->add(FetchingAllTableRequestedForDesktop{});
    ASSERT_TRUE(waitUntil([&] { return alerts->count<HttpDialogDisplayState>() == 1; }));
    pumpEvents(50);
    // The time-out waits for its alert: no failure, no endless anything else.
    EXPECT_EQ(log->states.size(), 1u);
    EXPECT_TRUE(holds_alternative<TableLoading>(floor->state()));
    httpErrors->add(HttpDialogDismissEvent{HttpErrorType::connectionTimeout});
    ASSERT_TRUE(waitUntil([&] { return log->count<TableInitialBottomButton>() == 1; }));
    // One request timed out and one was the repeat.
    EXPECT_EQ(server.requests().count("GET", kAreas), 2u);

    // A 500 on the areas ends the load with a failure; closing its alert repeats nothing.
    server.setFault("GET", kAreas, RouteFault::error(500, "serverError").times(1));
    floor->add(FetchingAllTableRequestedForDesktop{});
    ASSERT_TRUE(waitUntil([&] { return log->count<TableLoadingFailure>() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return alerts->count<HttpDialogDisplayState>() == 2; }));
    httpErrors->add(HttpDialogDismissEvent{alerts->last<HttpDialogDisplayState>()->type});
    pumpEvents(100);
    // The failed request is the third. A repeat after the dismissal would make it four, which is
    // why events are pumped before counting.
    EXPECT_EQ(server.requests().count("GET", kAreas), 3u);

    // A time-out of a refresh is not repeated.
    server.setFault("GET", kTables, RouteFault::delay(1500).times(1));
    // The floor was loaded earlier in this test, so the refresh asks for the tables only and the
    // fault is set on that path.
    floor->add(RefreshStateTableForDesktop{});
    ASSERT_TRUE(waitUntil([&] { return alerts->count<HttpDialogDisplayState>() == 3; }));
    httpErrors->add(HttpDialogDismissEvent{HttpErrorType::connectionTimeout});
    pumpEvents(200);
    // The full loads sent it once (the other two ended at the areas), the refresh once.
    EXPECT_EQ(server.requests().count("GET", kTables), 2u);
    // The last event is still the refresh. A repeat of the full load would have put its own event
    // there.
    EXPECT_TRUE(holds_alternative<RefreshStateTableForDesktop>(*floor->lastEvent()));
}

TEST_F(FloorTest, TheWatchOnTimeOutsEndsWithTheHolder)
{
    loadFloor();
    // The HTTP-error holder outlives the floor here, so its dismissal has nobody left to inform.
    // The single areas request counted below is the one made by loadFloor().
    floor.reset();
    httpErrors->add(HttpDialogDismissEvent{HttpErrorType::connectionTimeout});
    pumpEvents(200);
    EXPECT_EQ(server.requests().count("GET", kAreas), 1u);
}

// A floor whose full load never brought its tables (never asked, or answered 500) has no area to
// refresh: a refresh loads it whole, areas first. A time-out of that load ends in a failure at
// once, as no alert's dismissal repeats a refresh.
TEST_F(FloorTest, ARefreshOfAFloorNeverLoadedLoadsItWhole)
{
    // Each case reaches the same position by another way: a floor holder without tables that is
    // then asked to refresh.
    struct Case
    {
        const char *name;
        const char *failingPath; // of the first full load; null: no load before the refresh
    };
    const Case cases[] = {
        {"nothing loaded yet", nullptr},
        {"the areas answered 500", "/pos/get_all_table_area/"},
        {"the tables answered 500", "/pos/tables/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh holder and a recorder bound to it. The recorder's connection
        // belongs to the holder, so the old holder is replaced directly after its recorder is
        // gone, with no events handled in between.
        log.reset();
        floor = makeBloc<TableBloc>(*httpErrors);
        log = std::make_unique<EmittedStates<TableBloc>>(*floor);
        if (c.failingPath) {
            server.setFault("GET", c.failingPath, RouteFault::error(500, "serverError").times(1));
            floor->add(FetchingAllTableRequestedForDesktop{});
            ASSERT_TRUE(waitUntil([&] { return log->count<TableLoadingFailure>() == 1; }));
        }
        // Counted after the failed load, so requests of that load and of earlier cases do not
        // enter the comparison. The refresh must add exactly one.
        const size_t areas = server.requests().count("GET", kAreas);
        floor->add(RefreshStateTableForDesktop{});
        ASSERT_TRUE(waitUntil([&] { return log->count<TableInitialBottomButton>() == 1; }));
        EXPECT_EQ(server.requests().count("GET", kAreas), areas + 1);
        EXPECT_EQ(log->last<TableInitialBottomButton>()->areaKeys, (QStringList{"1", "2", "3"}));
    }

    log.reset();
    floor = makeBloc<TableBloc>(*httpErrors);
    log = std::make_unique<EmittedStates<TableBloc>>(*floor);
    shortenReplyTimeout();
    server.setFault("GET", kAreas, RouteFault::delay(1500).times(1));
    floor->add(RefreshStateTableForDesktop{});
    // The failure arrives without any dismissal, unlike a full load that timed out, which stays in
    // the loading state until its alert is closed.
    ASSERT_TRUE(waitUntil([&] { return log->count<TableLoadingFailure>() == 1; }));
    // The flag is set because the error already went out as an alert.
    EXPECT_TRUE(log->last<TableLoadingFailure>()->reported);
    httpErrors->add(HttpDialogDismissEvent{HttpErrorType::connectionTimeout});
    pumpEvents(200);
    EXPECT_EQ(log->count<TableInitialBottomButton>(), 0);
}

TEST_F(FloorTest, ARefreshReturnsToTheAreaLastChosen)
{
    loadFloor();
    // With no area chosen so far, the refresh shows the first area's tables but leaves the area
    // key empty, so a default is distinguishable from a choice.
    addAndWait(RefreshStateTableForDesktop{});
    EXPECT_EQ(codesOf(log->last<TableLoadingSuccess>()->tables).first(), "H01");
    EXPECT_EQ(log->last<TableLoadingSuccess>()->areaKey, "");

    addAndWait(FetchingTableByAreaRequested{"2"}, 2);
    addAndWait(RefreshStateTableForDesktop{});
    EXPECT_EQ(codesOf(log->last<TableLoadingSuccess>()->tables).first(), "T01");
    EXPECT_EQ(floor->currentAreaKey(), "2");

    // An area key the floor does not know gives a success with no tables, not a failure.
    addAndWait(RefreshStateTableForDesktop{"7"});
    EXPECT_TRUE(log->last<TableLoadingSuccess>()->tables.isEmpty());
    EXPECT_EQ(log->count<TableLoadingFailure>(), 0);
}

TEST_F(FloorTest, KeepingAReadyTableSendsItAndAttachesTheOrder)
{
    loadFloor();
    const TableRef h01 = table("H01");
    // Marking a table changes its shown status at once, before anything is sent. The event emits
    // two states, hence the 2.
    addAndWait(AddTableToKeepOrUnkeepRequest{h01}, 2);
    EXPECT_EQ(h01->status, TableStatus::Keep);
    addAndWait(KeepAndUnkeepRequest{"20260115"});

    const Json body = server.requests().last("POST", kKeep)->json();
    // A table to keep is named by its code, while one to release is named by its order, as the
    // second half shows.
    EXPECT_EQ(body["keep"], Json::array({"H01"}));
    EXPECT_EQ(body["unkeep"], Json::array());
    EXPECT_EQ(h01->status, TableStatus::Keep);
    // serverStatus follows only after the server has answered, so both fields agree again once the
    // request is through.
    EXPECT_EQ(h01->serverStatus, TableStatus::Keep);
    ASSERT_TRUE(h01->order.has_value());
    EXPECT_EQ(h01->order->tableId, "H01");
    // Success empties the selection, otherwise the next confirmation would send H01 again.
    EXPECT_TRUE(floor->keepTables().isEmpty());
    EXPECT_EQ(notifier.events, (QStringList{"busy:Synchronizing...", "done:Synchronizing..."}));

    // Released again: the server frees it, the table loses its order.
    const Json keptSequence = h01->order->orderCode;
    addAndWait(AddTableToKeepOrUnkeepRequest{h01}, 2);
    addAndWait(KeepAndUnkeepRequest{"20260115"});
    const Json release = server.requests().last("POST", kKeep)->json();
    EXPECT_EQ(release["keep"], Json::array());
    ASSERT_EQ(release["unkeep"].size(), 1u);
    // Compared with the sequence copied before the release, as the order is removed from the
    // record by a successful reply.
    EXPECT_EQ(release["unkeep"][0]["order_sequence"], keptSequence);
    EXPECT_EQ(h01->status, TableStatus::Ready);
    EXPECT_FALSE(h01->order.has_value());
}

TEST_F(FloorTest, ATableToggledTwiceIsNotSent)
{
    loadFloor();
    const TableRef h02 = table("H02");
    addAndWait(AddTableToKeepOrUnkeepRequest{h02}, 2);
    // The second toggle takes the table out of the selection and restores its status.
    addAndWait(AddTableToKeepOrUnkeepRequest{h02}, 2);
    EXPECT_EQ(h02->status, TableStatus::Ready);
    addAndWait(KeepAndUnkeepRequest{"20260115"});
    // With an empty selection the confirmation still emits a state, so the screen gets its answer,
    // but there is no request and no busy notice.
    EXPECT_TRUE(holds_alternative<TableLoadingSuccess>(floor->state()));
    EXPECT_EQ(server.requests().count("POST", kKeep), 0u);
    EXPECT_TRUE(notifier.events.isEmpty());
}

TEST_F(FloorTest, AFailedKeepPutsTheStatusesBackAndKeepsTheSelection)
{
    loadFloor();
    const TableRef h01 = table("H01");
    addAndWait(AddTableToKeepOrUnkeepRequest{h01}, 2);
    server.setFault("POST", kKeep, RouteFault::error(500, "serverError").times(1));
    addAndWait(KeepAndUnkeepRequest{"20260115"});
    EXPECT_EQ(h01->status, TableStatus::Ready);
    EXPECT_FALSE(h01->order.has_value());
    // Status and selection part here: H01 is shown as Ready again but stays selected, so that the
    // user can retry.
    EXPECT_EQ(codesOf(floor->keepTables()), QStringList{"H01"});
    EXPECT_EQ(notifier.events, (QStringList{"busy:Synchronizing...", "done:Synchronizing..."}));

    // Another try goes through with the same selection.
    addAndWait(AddTableToKeepOrUnkeepRequest{h01}, 2);
    addAndWait(KeepAndUnkeepRequest{"20260115"});
    EXPECT_EQ(h01->status, TableStatus::Keep);
    EXPECT_TRUE(h01->order.has_value());
}

TEST_F(FloorTest, AKeepConfirmationFollowedByItsResetEndsKept)
{
    loadFloor();
    const TableRef h01 = table("H01");
    addAndWait(AddTableToKeepOrUnkeepRequest{h01}, 2);
    // The delay holds the reply back long enough for the reset to be handled while the request is
    // still open.
    server.setFault("POST", kKeep, RouteFault::delay(200).times(1));
    const size_t before = log->states.size();
    floor->add(KeepAndUnkeepRequest{"20260115"});
    floor->add(ResetStatusTableKeepUnKeepRequest{});
    // The reset ran while the request was under way.
    EXPECT_EQ(h01->status, TableStatus::Ready);
    ASSERT_TRUE(waitUntil([&] { return log->states.size() == before + 3; }));
    EXPECT_TRUE(holds_alternative<TableLoadingSuccess>(log->states.back()));
    // The reply has the last word: it sets Keep again over the reset status, so the floor matches
    // what the server stored.
    EXPECT_EQ(h01->status, TableStatus::Keep);
    EXPECT_TRUE(h01->order.has_value());
}

TEST_F(FloorTest, AMergeConfirmationFollowedByItsClearHandsOutTheSelection)
{
    loadFloor();
    addAndWait(FetchingTableByAreaRequested{"1"}, 2);
    const size_t before = log->states.size();
    // Only a ready table is taken; with none marked a merge request says nothing.
    floor->add(ChangeStatusTableToMerging{table("T03")});
    floor->add(MergeTableRequest{});
    // Compared directly after add without waiting, because the merge events are handled before add
    // returns.
    EXPECT_EQ(log->states.size(), before);
    EXPECT_EQ(table("T03")->status, TableStatus::Order);

    addAndWait(ChangeStatusTableToMerging{table("H01")});
    addAndWait(ChangeStatusTableToMerging{table("H02")});
    // H02 now has the merge status and is no longer ready, so the repeated event is ignored and
    // the table is not listed twice.
    floor->add(ChangeStatusTableToMerging{table("H02")}); // already merge
    EXPECT_EQ(table("H02")->status, TableStatus::merge);
    floor->add(MergeTableRequest{});
    floor->add(ClearListTableMerging{});
    const auto *merged = log->last<MergeTableRequestSuccess>();
    ASSERT_TRUE(merged);
    // The success state has a list of its own, so clearing the holder's selection leaves it
    // intact. The records in it are shared, though, which is why their statuses are already Ready
    // in the loop below.
    EXPECT_EQ(codesOf(merged->tables), (QStringList{"H01", "H02"}));
    for (const TableRef &t : merged->tables)
        EXPECT_EQ(t->status, TableStatus::Ready);
    EXPECT_TRUE(floor->mergingTables().isEmpty());
    // Clearing shows the area again because area 1 was chosen at the start. The next test covers
    // the case without a chosen area.
    EXPECT_TRUE(holds_alternative<TableLoadingSuccess>(log->states.back()));
}

TEST_F(FloorTest, ClearingBeforeAnyAreaWasChosenResetsSilently)
{
    loadFloor();
    addAndWait(ChangeStatusTableToMerging{table("H03")});
    const size_t before = log->states.size();
    floor->add(ClearListTableMerging{});
    EXPECT_EQ(table("H03")->status, TableStatus::Ready);
    // The status is reset although no state is emitted, as there is no chosen area to show.
    EXPECT_EQ(log->states.size(), before);
}

TEST_F(FloorTest, CleaningAnswersByStatus)
{
    // All orders are marked as paid before the load, so that the server accepts the cleaning of
    // T03.
    server.data().update("orders", [](Json &orders) {
        for (Json &o : orders)
            o["is_paid"] = true;
    });
    loadFloor();
    addAndWait(CleanTableRequest{table("T03")});
    EXPECT_TRUE(holds_alternative<CleanTableRequestSuccess>(log->states.back()));
    EXPECT_EQ(server.requests().last("POST", kClean)->json()["order_sequence"], "1");

    // A 201 is not treated like the usual success: the holder answers with the table list and not
    // with CleanTableRequestSuccess.
    server.setFault("POST", kClean, RouteFault::reply(201, Json{{"data", "OK"}}).times(1));
    addAndWait(CleanTableRequest{table("T04")});
    EXPECT_TRUE(holds_alternative<TableLoadingSuccess>(log->states.back()));

    const size_t before = log->states.size();
    server.setFault("POST", kClean, RouteFault::error(500, "serverError").times(1));
    floor->add(CleanTableRequest{table("T04")});
    ASSERT_TRUE(waitUntil([&] { return alerts->count<HttpDialogDisplayState>() == 1; }));
    pumpEvents(100);
    // A 500 is reported by the alert alone. The floor emits nothing, so its last state stays on
    // screen.
    EXPECT_EQ(log->states.size(), before);

    // A table without an order is not sent.
    floor->add(CleanTableRequest{table("H01")});
    pumpEvents(100);
    // One request for T03 and two for T04. H01 has no order and therefore nothing to put into the
    // request.
    EXPECT_EQ(server.requests().count("POST", kClean), 3u);
    EXPECT_EQ(alerts->count<HttpDialogDisplayState>(), 1);
}

TEST_F(FloorTest, OpeningATableIsDroppedWhileBusy)
{
    loadFloor();
    const TableRef h01 = table("H01");
    const TableRef h02 = table("H02");
    // A tap arriving while the holder is in its short busy step is dropped.
    QObject::connect(floor.get(), &BlocBase::stateChanged, floor.get(), [&] {
        if (holds_alternative<TableBusy>(floor->state()) && log->count<TableBusy>() == 0)
            floor->add(CreateOrder{h02});
    });
    floor->add(CreateOrder{h01});
    pumpEvents(20);
    ASSERT_EQ(log->count<TableCreatedOrder>(), 1);
    EXPECT_EQ(log->last<TableCreatedOrder>()->table.get(), h01.get());
    // The step before the created order is the busy state, which marks the time in which another
    // tap is not accepted.
    EXPECT_TRUE(holds_alternative<TableBusy>(log->states[log->states.size() - 2]));

    floor->add(CreateOrder{h01});
    pumpEvents(20);
    // Once the first opening has ended, the same table can be opened again; the busy step does not
    // lock it for good.
    EXPECT_EQ(log->count<TableCreatedOrder>(), 2);
    // Opening a table is local to the holder and posts nothing to the tables route.
    EXPECT_EQ(server.requests().count("POST", kTables), 0u);
}

// A refresh asked for while another is on its way is not answered by that one, whose read may
// predate the change the second refresh is for: the tables are read once more when it ends.
TEST_F(FloorTest, AHandheldRefreshAskedDuringARefreshReadsTheTablesAgainWhenItEnds)
{
    floor->add(FetchingAllTableRequested{});
    ASSERT_TRUE(waitUntil([&] { return log->count<TableInitialBottomButton>() == 1; }));
    ASSERT_EQ(table("T01")->status, TableStatus::Ready);

    // The running refresh gets the list as the server held it before T01 was kept elsewhere.
    httplib::Client client("127.0.0.1", server.port());
    // Fetches the real reply as a terminal would, so that the delayed answer below has exactly the
    // form the holder expects, only with the older content.
    const auto before = client.Get("/api/pos/tables/?store_code=ST01&pos_code=01",
                                   {{"Authorization", "Bearer " + server.issueToken("S01")}});
    ASSERT_TRUE(before);
    ASSERT_EQ(before->status, 200);
    server.setFault("GET", kTables,
                    RouteFault::raw(200, before->body, "application/json").after(600).times(1));
    // Counted after the direct read above, so that only the holder's own requests are measured.
    const size_t reads = server.requests().count("GET", kTables);
    floor->add(RefreshStateTable{"2", false});
    // T01 may change only once the first refresh has reached the server. Changing it earlier would
    // not reproduce a read that is older than the change.
    ASSERT_TRUE(waitUntil([&] { return server.requests().count("GET", kTables) == reads + 1; }));
    server.data().update("tables", [](Json &floorDoc) {
        for (Json &t : floorDoc["tables"]) {
            if (t["table_code"] == "T01")
                t["table_status"] = "Keep";
        }
    });
    // Arrives while the first refresh is still waiting for its reply. The fault was good for one
    // request, so the read that follows gets the live data.
    floor->add(RefreshStateTable{"2", false});

    // The first reply may show T01 as Ready for a moment. The wait goes on until Keep appears,
    // which only the second read can deliver.
    ASSERT_TRUE(waitUntil([&] {
        const auto *shown = log->last<TableLoadingSuccess>();
        return shown && !shown->tables.isEmpty() &&
               shown->tables.front()->status == TableStatus::Keep;
    }));
    EXPECT_EQ(codesOf(log->last<TableLoadingSuccess>()->tables).front(), "T01");
    // With no handler running, no further read can be on its way and the count below is final.
    ASSERT_TRUE(waitUntil([&] { return floor->runningHandlers() == 0; }));
    EXPECT_EQ(server.requests().count("GET", kTables), reads + 2) << "one read more, not one each";
}

TEST_F(FloorTest, HandheldLoadsAndSingleKeepsPutTheStatusBackOnFailure)
{
    floor->add(FetchingAllTableRequested{});
    ASSERT_TRUE(waitUntil([&] { return log->count<TableInitialBottomButton>() == 1; }));
    EXPECT_EQ(server.requests().last("GET", kTables)->queryItem("is_desktop"), "false");
    // With true the refresh emits two states, with false only one, as the two waits show.
    addAndWait(RefreshStateTable{"2", true}, 2);
    addAndWait(RefreshStateTable{"2", false});
    EXPECT_EQ(codesOf(log->last<TableLoadingSuccess>()->tables).size(), 4);
    // Refreshing area 2 must not lose the tables of the other areas, so all 22 are still grouped.
    EXPECT_EQ(everyGroupedCode().size(), 22);

    const TableRef t01 = table("T01");
    server.setFault("POST", kKeep, RouteFault::error(500, "serverError").times(1));
    addAndWait(KeepTableRequested{t01});
    // The failed request restores the status, and the same event sent again succeeds because the
    // fault applied once.
    EXPECT_EQ(t01->status, TableStatus::Ready);
    addAndWait(KeepTableRequested{t01});
    EXPECT_EQ(t01->status, TableStatus::Keep);
    ASSERT_TRUE(t01->order.has_value());

    // Released; a failure puts the kept status back.
    server.setFault("POST", kKeep, RouteFault::error(500, "serverError").times(1));
    t01->serverStatus = TableStatus::Keep; // as the next refresh would give it
    addAndWait(UnKeepTableRequested{t01});
    EXPECT_EQ(t01->status, TableStatus::Keep);
    addAndWait(UnKeepTableRequested{t01});
    EXPECT_EQ(t01->status, TableStatus::Ready);
    // The released table is sent in the unkeep list, the same route and form as in the desktop
    // confirmation.
    EXPECT_EQ(server.requests().last("POST", kKeep)->json()["unkeep"].size(), 1u);
}

} // namespace
