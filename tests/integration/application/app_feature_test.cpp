#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/system_variable/system_variable_bloc.h"
#include "tests/integration/application/shift_test_support.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

class AppFeatureTest : public ::testing::Test
{
protected:
    ShiftTerminal terminal;
};

TEST_F(AppFeatureTest, FetchesTheActiveFeaturesOfTheStore)
{
    // The store is edited before the bloc fetches, so the reply already carries the extra feature.
    terminal.server.data().update("store", [](Json &store) {
        store["features"].push_back(Json{{"feature_id", "E_PROMOTION_BUTTON"}}); // no is_active
        return 0;
    });
    auto bloc = makeBloc<AppFeatureBloc>();
    QStringList kinds;
    // Records one word per state change; whatever is not fetching is written down as success.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
        kinds << (holds_alternative<AppFeatureFetching>(bloc->state()) ? "fetching" : "success");
    });
    bloc->add(FetchAppFeature{});
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<AppFeatureFetchSuccess>(bloc->state()); }));

    const auto request = terminal.server.requests().last("GET", "/pos/features/");
    EXPECT_EQ(request->query, "store_code=ST01&is_active=true");
    EXPECT_TRUE(bloc->isActive("SEND_TO_KITCHEN"));
    EXPECT_TRUE(bloc->isActive("E_PROMOTION_BUTTON")) << "a missing is_active counts as active";
    EXPECT_FALSE(bloc->isActive("PRINT_ZERO_VALUE_ITEM")) << "the server left the inactive out";
    EXPECT_FALSE(bloc->isActive("NO_SUCH_FEATURE")) << "a feature the store does not list";

    // A second fetch passes through fetching again; the list last fetched holds meanwhile, so
    // the gated controls keep still under a finger.
    bloc->add(FetchAppFeature{});
    // Checked straight after add, before the event loop is pumped, so no new reply can have
    // supplied the answer.
    EXPECT_TRUE(bloc->isActive("SEND_TO_KITCHEN"));
    ASSERT_TRUE(waitUntil([&] { return kinds.size() == 4; }));
    EXPECT_EQ(kinds, (QStringList{"fetching", "success", "fetching", "success"}));

    // A fetch that fails keeps the list last fetched: the store's features do not vanish with
    // one lost read.
    terminal.server.setFault("GET", "/pos/features/", RouteFault::reply(500));
    // Counted before the event is added, so the wait below can tell the failing request from the
    // two earlier ones.
    const auto asked = terminal.server.requests().count("GET", "/pos/features/");
    bloc->add(FetchAppFeature{});
    // Four changes came from the two good fetches; the fifth is the third fetch entering its
    // fetching state.
    ASSERT_TRUE(waitUntil([&] {
        return terminal.server.requests().count("GET", "/pos/features/") > asked &&
               kinds.size() == 5;
    }));
    // Gives a late state change time to arrive, since the checks below expect that none does.
    pumpEvents(50);
    EXPECT_TRUE(holds_alternative<AppFeatureFetching>(bloc->state()));
    EXPECT_TRUE(bloc->isActive("SEND_TO_KITCHEN"));
    EXPECT_FALSE(bloc->isActive("PRINT_ZERO_VALUE_ITEM"));
}

TEST_F(AppFeatureTest, AnElementWithoutItsCodeFailsTheWholeFetch)
{
    terminal.server.data().update("store", [](Json &store) {
        // The broken element is appended after the store's valid ones, so the empty list checked
        // below shows that those are dropped as well.
        store["features"].push_back(Json{{"feature_name", "nameless"}});
        store["system_variables"].push_back(Json{{"value", "1"}, {"posno", "01"}});
        return 0;
    });
    auto features = makeBloc<AppFeatureBloc>();
    auto variables = makeBloc<SystemVariableBloc>();
    features->add(FetchAppFeature{});
    variables->add(FetchSystemVariable{});
    // No state change marks a failed fetch, so the wait is for exactly two recorded requests, both
    // with a non-zero status.
    ASSERT_TRUE(waitUntil([&] {
        const auto all = terminal.server.requests().all();
        return all.size() == 2 && all[0].status != 0 && all[1].status != 0;
    }));
    pumpEvents(50);
    EXPECT_TRUE(holds_alternative<AppFeatureFetching>(features->state()));
    EXPECT_TRUE(features->features().isEmpty());
    EXPECT_TRUE(holds_alternative<SystemVariableFetching>(variables->state()));
    EXPECT_FALSE(features->isActive("SEND_TO_KITCHEN"));
}

TEST_F(AppFeatureTest, SystemVariablesOfThisPos)
{
    auto bloc = makeBloc<SystemVariableBloc>();
    EXPECT_EQ(SystemVariable::columnMenu(bloc->variables()), 4) << "defaults before the fetch";
    bloc->add(FetchSystemVariable{});
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<SystemVariableFetchSuccess>(bloc->state()); }));
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/system-variable/")->query, "posno=01");
    EXPECT_EQ(bloc->variables().size(), 3);
    EXPECT_EQ(SystemVariable::textSizeMenu(bloc->variables()), 12.0);
}

} // namespace
