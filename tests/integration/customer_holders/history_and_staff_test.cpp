// The point-history, payment-history and staff-list holders against the stand-in store server.

#include "app/application/customer/payment_history_bloc.h"
#include "app/application/customer/point_history_bloc.h"
#include "app/application/user/user_bloc.h"
#include "tests/integration/customer_holders/holder_test_support.h"

using namespace brevane;
using namespace brevane::test;

namespace {

using HistoryHolders = HolderTest;

TEST_F(HistoryHolders, PointHistoryAsksWithTheHandheldBrand)
{
    // The brand lives in a process-wide instance; the fixture's destructor resets it so that it
    // does not carry over into later tests.
    AppData::instance().brandNo = QStringLiteral("B77");
    auto bloc = makeBloc<PointHistoryBloc>();
    auto seen = record(*bloc);
    bloc->add(FetchCustomerPointList{QStringLiteral("C1001"), true});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    EXPECT_TRUE(holds_alternative<CustomerPointListFetching>((*seen)[0]));
    const auto *fetched = get_if<CustomerPointListFetched>(&(*seen)[1]);
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(fetched->histories.size(), 2);
    const auto sent = server.requests().last("GET", "/pos/customer/C1001/point-history/");
    ASSERT_TRUE(sent);
    // The two query values have different sources: the brand comes from AppData as set above, the
    // store code from the settings the fixture wrote.
    EXPECT_EQ(sent->queryItem("brand_id"), "B77");
    EXPECT_EQ(sent->queryItem("store_code"), "ST01");
}

// What each holder shows for a reply of the server.
struct HistoryCase
{
    const char *name;
    // A default RouteFault has status 0, which the payment test reads as "leave the route alone".
    RouteFault fault;
    const char *expected; // "empty", "rows", "failed"
};

class PointHistoryReplies : public HolderTest, public ::testing::WithParamInterface<HistoryCase>
{
};

TEST_P(PointHistoryReplies, EndInTheStateOfTheirKind)
{
    server.setFault("GET", "/pos/customer/{key}/point-history/", GetParam().fault);
    auto bloc = makeBloc<PointHistoryBloc>();
    auto seen = record(*bloc);
    bloc->add(FetchCustomerPointList{QStringLiteral("C1001"), true});
    // Two states are expected whatever the reply, so a bad answer still ends the loading state.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    const std::string expected = GetParam().expected;
    if (expected == "failed") {
        EXPECT_TRUE(holds_alternative<CustomerPointListFetchFailed>(seen->back()));
    } else {
        const auto *fetched = get_if<CustomerPointListFetched>(&seen->back());
        ASSERT_NE(fetched, nullptr);
        EXPECT_TRUE(fetched->histories.isEmpty());
    }
}

// For points, a 500 counts as an empty list, and only a 200 whose body is an object instead of an
// array ends in failure. The payment holder below treats a 500 differently.
INSTANTIATE_TEST_SUITE_P(
    Replies, PointHistoryReplies,
    ::testing::Values(HistoryCase{"Refused", RouteFault::reply(500), "empty"},
                      HistoryCase{"NoMovements", RouteFault::reply(200, Json::array()), "empty"},
                      HistoryCase{"NotAList", RouteFault::reply(200, Json{{"rows", 1}}), "failed"}),
    [](const auto &info) { return std::string(info.param.name); });

class PaymentHistoryReplies : public HolderTest, public ::testing::WithParamInterface<HistoryCase>
{
};

TEST_P(PaymentHistoryReplies, EndInTheStateOfTheirKind)
{
    // With status 0 no fault is installed and the server answers from its demo data, which is how
    // the "Answered" case gets its row.
    if (GetParam().fault.status != 0)
        server.setFault("GET", "/pos/customer/{key}/history/", GetParam().fault);
    auto bloc = makeBloc<PaymentHistoryBloc>();
    auto seen = record(*bloc);
    bloc->add(EPaymentHistoryGet{QStringLiteral("C1001")});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    EXPECT_TRUE(holds_alternative<SPaymentHistoryLoading>((*seen)[0]));
    const std::string expected = GetParam().expected;
    if (expected == "failed") {
        EXPECT_TRUE(holds_alternative<SPaymentHistoryError>(seen->back()));
        // The error state is not an SPaymentHistoryLoaded, so going on would fail at the null
        // check below.
        return;
    }
    const auto *loaded = get_if<SPaymentHistoryLoaded>(&seen->back());
    ASSERT_NE(loaded, nullptr);
    // Only "rows" expects one entry; the remaining value, "empty", expects a loaded state with
    // none.
    EXPECT_EQ(loaded->histories.size(), expected == "rows" ? 1 : 0);
}

// The "Created" case sends a well-formed row with status 201 and still expects an empty list, so
// the row in the body is not enough to be shown. A 500 ends in failure here, where the point
// history shows an empty list.
INSTANTIATE_TEST_SUITE_P(
    Replies, PaymentHistoryReplies,
    ::testing::Values(HistoryCase{"Answered", RouteFault{}, "rows"},
                      HistoryCase{"Refused", RouteFault::reply(500), "failed"},
                      HistoryCase{
                          "Created",
                          RouteFault::reply(201, Json{{"history", Json::array({Json{{"id", 1}}})}}),
                          "empty"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HistoryHolders, AnUnreadableStaffListEndsInTheFailureTheSignInRetriesFrom)
{
    // The reply is a 200 with a string where the list belongs. times(1) spends the fault on the
    // first load, so the retry gets the real list.
    server.setFault("GET", "/pos/staff/", RouteFault::reply(200, Json{{"staff", "none"}}).times(1));
    auto bloc = makeBloc<UserBloc>();
    auto seen = record(*bloc);
    bloc->add(user_list::LoadEvent{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    EXPECT_TRUE(holds_alternative<user_list::LoadingState>((*seen)[0]));
    EXPECT_TRUE(holds_alternative<user_list::LoadFailedState>((*seen)[1]));

    // The retry reads the list.
    bloc->add(user_list::LoadEvent{});
    // Two states per load: the failed one left 2, the retry brings the total to 4.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 4; }));
    const auto *loaded = get_if<user_list::LoadedState>(&seen->back());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->users.isEmpty());
}

TEST_F(HistoryHolders, WithTheServerDownTheStaffListIsEmptyAfterOneAlert)
{
    server.stop();
    auto bloc = makeBloc<UserBloc>();
    auto seen = record(*bloc);
    bloc->add(user_list::LoadEvent{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }, 15000));
    const auto *loaded = get_if<user_list::LoadedState>(&seen->back());
    ASSERT_NE(loaded, nullptr);
    // An unreachable server ends in a loaded but empty list, not in LoadFailedState as the
    // malformed reply above does. The alert is what tells the two kinds of empty list apart.
    EXPECT_TRUE(loaded->users.isEmpty());
    EXPECT_EQ(alerts.settle().size(), 1u);
}

} // namespace
