/*
 * Checks the smaller holders around the floor: the merge and keep mode buttons, the regions, the
 * time bands and the table list without areas. The button holder needs no server, so its test
 * feeds it events and compares the recorded states with a table of sequences. The others run on
 * the floor fixture, where a request goes to the store server and a set fault makes it fail. Those
 * tests look at what a holder keeps or falls back to when a load comes too early, repeats or
 * fails.
 */
#include "app/application/region/region_bloc.h"
#include "app/application/table_action_button/table_action_button_bloc.h"
#include "app/application/table_without_area/table_without_area_bloc.h"
#include "app/application/time_table/time_table_bloc.h"
#include "tests/integration/floor_holders/floor_fixture.h"
#include "tests/support/store_server/route_fault.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Index of each mode-button state, to write the expected sequences as tables.
enum Shown {
    // The order must be that of the alternatives in the holder's state variant, because the test
    // casts s.index() to this type. A state inserted there shifts those after it and has to be
    // inserted here too.
    Initial,
    Busy,
    MergeOn,
    MergeOff,
    KeepOn,
    KeepOff,
    MergeConfirmed,
    KeepConfirmed,
    Page
};

struct ModeCase
{
    const char *name;
    std::vector<TableActionButtonEvent> events;
    std::vector<Shown> expected;
};

TEST(TableActionButtonBloc, TurnsModesOnAndOffAndConfirmsMergeFirst)
{
    // One confirmation ends one mode, merge before keep. In "confirm both modes" the first gives
    // MergeConfirmed and MergeOff while keep stays on, and the second gives KeepConfirmed and
    // KeepOff. A confirmation with no mode on emits nothing.
    const std::vector<ModeCase> cases = {
        {"merge twice", {MergeButtonPress{}, MergeButtonPress{}}, {MergeOn, MergeOff}},
        {"keep twice", {KeepButtonPress{}, KeepButtonPress{}}, {KeepOn, KeepOff}},
        {"confirm both modes",
         {MergeButtonPress{}, KeepButtonPress{}, ConfirmTableMergeRequest{},
          ConfirmTableMergeRequest{}},
         {MergeOn, KeepOn, MergeConfirmed, MergeOff, KeepConfirmed, KeepOff}},
        {"confirm without a mode", {ConfirmTableMergeRequest{}}, {}},
        {"page keeps the modes",
         {MergeButtonPress{}, GoToAnotherPageRequest{true}, GoToAnotherPageRequest{false},
          ConfirmTableMergeRequest{}},
         {MergeOn, Busy, Page, Busy, Page, MergeConfirmed, MergeOff}},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto bloc = makeBloc<TableActionButtonBloc>();
        // Connected before the first event, since the recorder sees only changes made after its
        // construction.
        EmittedStates<TableActionButtonBloc> log(*bloc);
        for (const auto &event : c.events)
            bloc->add(event);
        pumpEvents(0);
        std::vector<Shown> shown;
        for (const auto &s : log.states)
            shown.push_back(static_cast<Shown>(s.index()));
        EXPECT_EQ(shown, c.expected);
    }

    auto bloc = makeBloc<TableActionButtonBloc>();
    bloc->add(MergeButtonPress{});
    EXPECT_TRUE(get<MergeButtonPressed>(bloc->state()).isMerge);
    bloc->add(GoToAnotherPageRequest{true});
    EXPECT_TRUE(get<GoToAnotherPage>(bloc->state()).isGoToAnotherPage);
    // The page state reports isMerge as false although the mode is still on. Code that needs the
    // mode has to ask the holder, as the next line does.
    EXPECT_FALSE(get<GoToAnotherPage>(bloc->state()).isMerge);
    EXPECT_TRUE(bloc->isMergeMode());
}

using SmallLoaderTest = FloorTest;

TEST_F(SmallLoaderTest, RegionsIgnoreAChoiceBeforeTheyLoaded)
{
    auto regions = makeBloc<RegionBloc>();
    regions->add(ChangeSelectRegionEvent{"JP"});
    pumpEvents(50);
    EXPECT_TRUE(holds_alternative<InitRegionState>(regions->state()));

    regions->add(LoadRegionEvent{"VN"});
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<LoadedRegionState>(regions->state()); }));
    const auto loaded = get<LoadedRegionState>(regions->state());
    EXPECT_FALSE(loaded.regions.isEmpty());
    EXPECT_EQ(loaded.selectedRegion, "VN");
    regions->add(ChangeSelectRegionEvent{"JP"});
    // Read straight after add: choosing a region needs no request, so the state has changed by the
    // time add returns.
    EXPECT_EQ(get<LoadedRegionState>(regions->state()).selectedRegion, "JP");
    EXPECT_EQ(get<LoadedRegionState>(regions->state()).regions, loaded.regions);

    // A failed reload leaves the loaded state as it was.
    server.setFault("GET", "/pos/guest/", RouteFault::error(500, "serverError").times(1));
    regions->add(LoadRegionEvent{"VN"});
    ASSERT_TRUE(waitUntil([&] { return alerts->count<HttpDialogDisplayState>() == 1; }));
    pumpEvents(50);
    EXPECT_EQ(get<LoadedRegionState>(regions->state()).selectedRegion, "JP");
}

TEST_F(SmallLoaderTest, TimeBandsLoadOnRequest)
{
    auto bands = makeBloc<TimeTableBloc>();
    EmittedStates<TimeTableBloc> states(*bands);
    bands->add(LoadTimeTableEvent{});
    ASSERT_TRUE(waitUntil([&] { return states.count<LoadedTimeTableState>() == 1; }));
    EXPECT_FALSE(get<LoadedTimeTableState>(bands->state()).timeTables.isEmpty());
    // The same bands again are the same state.
    bands->add(LoadTimeTableEvent{});
    pumpEvents(200);
    // Two requests but one recorded state: the second load really ran, and its equal result was
    // not emitted again.
    EXPECT_EQ(server.requests().count("GET", "/pos/time-table/"), 2u);
    EXPECT_EQ(states.states.size(), 1u);
}

TEST_F(SmallLoaderTest, TablesWithoutAreaLoadOnCreation)
{
    auto all = makeBloc<TableWithoutAreaBloc>();
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<STableWithoutAreaLoaded>(all->state()); }));
    // The 22 tables are G01 to G10, H01 to H08 and T01 to T04.
    EXPECT_EQ(get<STableWithoutAreaLoaded>(all->state()).tables.size(), 22);
    EXPECT_EQ(server.requests().last("GET", "/pos/tables/")->queryItem("is_desktop"), "false");

    server.setFault("GET", "/pos/tables/", RouteFault::error(500, "serverError").times(1));
    auto failed = makeBloc<TableWithoutAreaBloc>();
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<STableWithoutAreaLoaded>(failed->state()); }));
    // A failed load also ends in the loaded state, with no tables, so a listener waiting for that
    // state is not left hanging.
    EXPECT_TRUE(get<STableWithoutAreaLoaded>(failed->state()).tables.isEmpty());
}

} // namespace
