// The customer selection holder against the stand-in store server: searches that overlap,
// selections whose reads run together, registration, clearing and a server that is down.

#include "app/application/customer/customer_bloc.h"
#include "tests/integration/customer_holders/holder_test_support.h"

#include <QDateTime>

using namespace brevane;
using namespace brevane::test;

namespace {

using CustomerSelection = HolderTest;

// Only the id is set and the other fields keep their defaults, so tests built on this helper can
// tell customers apart by id alone.
Customer selectableCustomer(const QString &id)
{
    Customer c;
    c.id = id;
    return c;
}

// Order is kept, so comparing the result with a list literal checks names, count and order in one
// go.
QList<QString> namesOf(const QList<Customer> &customers)
{
    QList<QString> names;
    for (const Customer &c : customers)
        names.append(c.fullName);
    return names;
}

TEST_F(CustomerSelection, OnlineOnlyKeepsCustomersWhoSignedInOnTheSameDate)
{
    // The clock has to be in place before the search runs: the test dates are fixed, so the
    // outcome must not depend on the day the suite is run.
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    // Same day of the month, another month: not online today.
    server.data().update("customers", [](Json &document) {
        // Both logins fall on the 14th, like the clock, but in November. A filter that compared
        // only the day number would keep both customers and end in CustomerFound.
        document["customers"][0]["last_login_time"] = "2026-11-14T11:00:00";
        document["customers"][1]["last_login_time"] = "2026-11-14T09:00:00";
    });
    auto bloc = makeBloc<CustomerBloc>();
    auto seen = record(*bloc);
    bloc->add(SearchCustomerByKeyWord{true, QStringLiteral("09"), false});
    // Each search here records two states. Waiting for 2, and later for 4, makes back() the
    // outcome of the search and not its intermediate state.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    EXPECT_TRUE(holds_alternative<CustomerNotFound>(seen->back()));
    EXPECT_TRUE(bloc->customers().isEmpty());

    server.data().update("customers", [](Json &document) {
        // Only the second record moves to the clock's date. Its 08:30 differs from the clock's
        // 12:00, so the date decides and not the time; the first record stays in November and must
        // be left out.
        document["customers"][1]["last_login_time"] = "2026-12-14T08:30:00";
    });
    bloc->add(SearchCustomerByKeyWord{true, QStringLiteral("09"), false});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 4; }));
    const auto *found = get_if<CustomerFound>(&seen->back());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(namesOf(found->customers), QList<QString>{"Linh Nguyen"});
}

TEST_F(CustomerSelection, TheThreeReadsOfASelectionRunTogetherAndAFailedHistoryStillEnds)
{
    // Every read answers late; the payment history fails.
    server.setFault("GET", "/pos/customer/{key}/detail/", RouteFault::delay(400));
    server.setFault("GET", "/pos/customer/{key}/point-history/", RouteFault::delay(400));
    // The failure is held back as long as the other two replies. An immediate 500 would give this
    // request a status before the check for unanswered reads below.
    server.setFault("GET", "/pos/customer/{key}/history/", RouteFault::reply(500).after(400));
    // Starting with C1001 selected gives the closing check its meaning: an empty customer() then
    // shows that the old selection was dropped, not that there never was one.
    auto bloc = makeBloc<CustomerBloc>(selectableCustomer("C1001"));
    auto seen = record(*bloc);
    bloc->add(SelectCustomerRequest{selectableCustomer("C9999")});

    // The log is read afresh on each call, so the wait below sees requests as they arrive. Paths
    // carry the concrete id C9999, which leaves out anything asked for C1001.
    const auto reads = [this] {
        std::vector<RecordedRequest> all;
        for (const char *path :
             {"/pos/customer/C9999/detail/", "/pos/customer/C9999/point-history/",
              "/pos/customer/C9999/history/"}) {
            for (RecordedRequest &r : server.requests().matching("GET", path))
                all.push_back(std::move(r));
        }
        return all;
    };
    ASSERT_TRUE(waitUntil([&] { return reads().size() == 3; }));
    // Status 0 marks a request that is logged but not yet answered. Had the holder asked one by
    // one, the third read would appear only after the first two had been answered, and their
    // statuses would no longer be 0.
    for (const RecordedRequest &read : reads())
        EXPECT_EQ(read.status, 0) << read.path << " was answered before the others were asked";

    // The third state arrives although the payment history failed, so one failing read does not
    // leave the selection hanging.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 3; }));
    EXPECT_TRUE(holds_alternative<SearchCustomerLoading>((*seen)[0]));
    const auto *selected = get_if<CustomerSelected>(&(*seen)[1]);
    ASSERT_NE(selected, nullptr);
    EXPECT_FALSE(selected->customer);
    EXPECT_TRUE(holds_alternative<CustomerFound>((*seen)[2]));
    EXPECT_FALSE(bloc->customer());
    EXPECT_TRUE(bloc->paymentHistories().isEmpty());
    // Three reads ran, but the whole selection may raise just one alert.
    EXPECT_EQ(alerts.settle().size(), 1u);
}

TEST_F(CustomerSelection, AHistoryFetchReadsBothListsTogetherAndSurvivesAFailedPaymentHistory)
{
    server.setFault("GET", "/pos/customer/{key}/point-history/", RouteFault::delay(400));
    server.setFault("GET", "/pos/customer/{key}/history/", RouteFault::reply(500).after(400));
    auto bloc = makeBloc<CustomerBloc>(selectableCustomer("C1001"));
    auto seen = record(*bloc);
    bloc->add(FetchHistoryCustomerRequest{});
    // This waits on the server's log instead of the recorded states, because the overlap can only
    // be seen while both replies are still held back.
    ASSERT_TRUE(waitUntil([&] {
        return server.requests().count("GET", "/pos/customer/C1001/point-history/") == 1 &&
               server.requests().count("GET", "/pos/customer/C1001/history/") == 1;
    }));
    // Dereferencing last() is fine here because the wait above has already seen one request on
    // each path.
    EXPECT_EQ(server.requests().last("GET", "/pos/customer/C1001/point-history/")->status, 0);
    EXPECT_EQ(server.requests().last("GET", "/pos/customer/C1001/history/")->status, 0);
    // Unlike a selection or a search, a history fetch records a single state, with no loading
    // state before it.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 1; }));
    EXPECT_TRUE(holds_alternative<ShowHistoryCustomerRequestSuccess>(seen->back()));
    // The two lists are kept independently: the point rows are stored even though the payment read
    // beside them failed.
    EXPECT_EQ(bloc->pointHistories().size(), 2);
    EXPECT_TRUE(bloc->paymentHistories().isEmpty());
}

// Two searches overlap; whichever reply comes last, the newer keyword's customers stay.
struct OverlapCase
{
    // Used as the suffix of the generated test name, so it must be unique and made of characters
    // GoogleTest accepts there, such as letters and digits.
    const char *name;
    // Picks which reply is held back. The test searches "tanaka" first and "nguyen" second, so
    // "tanaka" makes the older reply late and "nguyen" the newer one.
    const char *delayedKeyword;
};

class OverlappingSearches : public HolderTest, public ::testing::WithParamInterface<OverlapCase>
{
};

TEST_P(OverlappingSearches, TheNewerSearchWins)
{
    server.setFault("GET", "/pos/customer/search/",
                    RouteFault::delay(400).whenQuery("q", GetParam().delayedKeyword).times(1));
    auto bloc = makeBloc<CustomerBloc>();
    auto seen = record(*bloc);
    bloc->add(SearchCustomerByKeyWord{false, QStringLiteral("tanaka"), false});
    // The first search must have reached the server before the second is added; otherwise the two
    // might not overlap, and the order of the logged requests would not be certain.
    ASSERT_TRUE(
        waitUntil([&] { return server.requests().count("GET", "/pos/customer/search/") == 1; }));
    // Under load the older reply may already have been read while waiting above; what it showed
    // then was the newest search. From the newer search on, it must never show again.
    const size_t statesBefore = seen->size();
    bloc->add(SearchCustomerByKeyWord{false, QStringLiteral("nguyen"), false});
    ASSERT_TRUE(waitUntil([&] {
        const auto all = server.requests().matching("GET", "/pos/customer/search/");
        return all.size() == 2 && all[0].status != 0 && all[1].status != 0;
    }));
    // Both replies have left the server; the newer result shows once its reply is read, and the
    // older reply, read before or after it, must leave it in place.
    ASSERT_TRUE(waitUntil(
        [&] { return namesOf(bloc->customers()) == QList<QString>{"Linh Nguyen"}; }, 15000));
    // The wait above ends as soon as the newer result shows. Running events a while longer gives
    // an older reply that is still unread the chance to overwrite it, which the checks below would
    // catch.
    pumpEvents(300);

    EXPECT_EQ(namesOf(bloc->customers()), QList<QString>{"Linh Nguyen"});
    const auto *found = get_if<CustomerFound>(&seen->back());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(namesOf(found->customers), QList<QString>{"Linh Nguyen"});
    // Checking the last state alone would miss a brief return of the older result that was then
    // corrected, so each state since the newer search is looked at.
    for (size_t i = statesBefore; i < seen->size(); ++i) {
        if (const auto *any = get_if<CustomerFound>(&(*seen)[i])) {
            EXPECT_FALSE(namesOf(any->customers).contains("Mai Tanaka"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, OverlappingSearches,
                         ::testing::Values(OverlapCase{"OlderLast", "tanaka"},
                                           OverlapCase{"NewerLast", "nguyen"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CustomerSelection, ARegisteredCustomerCanBeFoundAndSelectedAndTheSelectionStays)
{
    auto bloc = makeBloc<CustomerBloc>(selectableCustomer("C1001"));
    auto seen = record(*bloc);
    Customer newcomer;
    newcomer.fullName = QStringLiteral("Hoa Pham");
    newcomer.phoneNumber = QStringLiteral("0987000111");
    bloc->add(CustomerRequestCreate{newcomer});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    EXPECT_TRUE(holds_alternative<CustomerLoading>((*seen)[0]));
    ASSERT_TRUE(holds_alternative<CustomerDetailRequestSuccess>((*seen)[1]));
    // Taken as a copy because later events add to the recording, while this customer is still
    // compared at the end of the test.
    const Customer registered = get<CustomerDetailRequestSuccess>((*seen)[1]).customer;
    EXPECT_EQ(registered.fullName, "Hoa Pham");
    // The newcomer was sent without an id, so one that is present here came back with the reply.
    ASSERT_TRUE(registered.id);
    EXPECT_EQ(bloc->customer()->id, "C1001");
    const auto sent = server.requests().last("POST", "/pos/customer/create/");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryItem("store_code"), "ST01");
    EXPECT_EQ(sent->json().value("phone_number", ""), "0987000111");

    bloc->add(SearchCustomerByKeyWord{false, QStringLiteral("pham"), false});
    // The last state was CustomerDetailRequestSuccess, so waiting by type cannot be satisfied by
    // an older CustomerFound.
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<CustomerFound>(seen->back()); }));
    ASSERT_EQ(bloc->customers().size(), 1);
    bloc->add(SelectCustomerRequest{bloc->customers()[0]});
    // Seven is the running total: two states from the registration, two from the search and three
    // from the selection.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 7; }));
    ASSERT_TRUE(bloc->customer());
    EXPECT_EQ(bloc->customer()->id, registered.id);
    EXPECT_TRUE(bloc->pointHistories().isEmpty());

    // A refused registration finds nobody and keeps the selection.
    server.setFault("POST", "/pos/customer/create/", RouteFault::reply(500));
    const size_t before = seen->size();
    bloc->add(CustomerRequestCreate{newcomer});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == before + 2; }));
    EXPECT_TRUE(holds_alternative<CustomerNotFound>(seen->back()));
    EXPECT_EQ(bloc->customer()->id, registered.id);
}

TEST_F(CustomerSelection, ClearingKeepsTheLastResultAndStatesCarryUntouchedInputs)
{
    auto bloc = makeBloc<CustomerBloc>(selectableCustomer("C1001"));
    auto seen = record(*bloc);
    bloc->add(SearchCustomerByKeyWord{false, QStringLiteral("tanaka"), false});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    // Emptying the recording lets the indices 0 to 2 below refer to the clearing alone.
    seen->clear();
    bloc->add(ClearCustomerRequest{});
    // There is no wait: all three states must have been recorded by the time add() returns.
    ASSERT_EQ(seen->size(), 3u);
    EXPECT_TRUE(holds_alternative<CustomerLoading>((*seen)[0]));
    const auto &dropped = get<CustomerUnSelected>((*seen)[1]);
    EXPECT_TRUE(dropped.customers.isEmpty());
    EXPECT_TRUE(dropped.phoneNumber.isPure());
    EXPECT_TRUE(dropped.fullName.isPure());
    // CustomerUnSelected carries an empty list, yet the next state brings back the earlier
    // search's customer, so clearing drops the selection and not the last result.
    EXPECT_EQ(namesOf(get<CustomerFound>((*seen)[2]).customers), QList<QString>{"Mai Tanaka"});
    EXPECT_FALSE(bloc->customer());

    // The events nobody acts on change nothing.
    bloc->add(CustomerChange{selectableCustomer("C1002"), QStringLiteral("O1")});
    bloc->add(InputSearchKeywordRequest{QStringLiteral("x")});
    // Events run briefly so that a state announced late would be recorded before the count is
    // checked.
    pumpEvents(20);
    EXPECT_EQ(seen->size(), 3u);
    EXPECT_FALSE(bloc->customer());
}

TEST_F(CustomerSelection, WithTheServerDownASearchFindsNobody)
{
    server.stop();
    auto bloc = makeBloc<CustomerBloc>();
    auto seen = record(*bloc);
    bloc->add(SearchCustomerByKeyWord{false, QStringLiteral("tanaka"), false});
    // The limit is raised to 15000 because a failing connection can take longer to report than a
    // reply takes to arrive.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }, 15000));
    EXPECT_TRUE(holds_alternative<CustomerNotFound>(seen->back()));
    EXPECT_EQ(alerts.settle().size(), 1u);
}

} // namespace
