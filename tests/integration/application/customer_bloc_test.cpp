/*
 * Drives the customer and catalog holders against a local store server, over real requests. The
 * fixture points the settings at that server, stores a token for the signed-in staff and consumes
 * the error stream, so a test needs only to add events to a holder. A recorder copies the
 * announced states into a vector; tests wait until it reaches a known size, then check the states
 * by position and compare them with the server's request log. Event counts accumulate within a
 * test, so a second event is checked against the total so far.
 */
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/network/api_client.h"
#include "app/repositories/customer_repository.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

using namespace brevane;
using namespace brevane::test;

namespace {

// A signed-in terminal talking to the stand-in store server with the demo data.
class CustomerTest : public ::testing::Test
{
protected:
    CustomerTest() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        // The store receives a pointer to a member of this fixture, so the destructor has to take
        // it back before that member dies.
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        // The initialiser list has already constructed the server, so its base URL can be read
        // here. The store id ST01 set here is the one the search test expects in its query.
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.storeId = QStringLiteral("ST01");
        });
        // Waiting for the write keeps a test from sending its first request before the token is in
        // the store.
        awaitTask(keychain.write(PreferenceKeys::USER_TOKEN,
                                 QString::fromStdString(server.issueToken("S001"))));
        // Failed requests are reported on the error stream; nobody needs to show them here.
        ApiClient::errorStream().listen([](const HttpError &) {});
    }
    ~CustomerTest() override
    {
        // The destructor body runs before the members are destroyed, so the listener and the
        // credential store pointer are gone while the keychain and the server still exist.
        ApiClient::errorStream().cancel();
        CredentialStore::setInstance(nullptr);
    }

    // Records every state the holder announces.
    template <class B>
    std::vector<typename std::decay_t<decltype(std::declval<B>().state())>> *record(B &bloc)
    {
        using S = std::decay_t<decltype(bloc.state())>;
        // The vector belongs to the recorded holder and is deleted on its destroyed signal. The
        // returned pointer must not be read once the holder is gone, and the caller must not
        // delete it.
        auto *seen = new std::vector<S>();
        // The state is copied at the moment of the signal, so later changes in the holder do not
        // alter earlier entries.
        QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                         [seen, &bloc] { seen->push_back(bloc.state()); });
        QObject::connect(&bloc, &QObject::destroyed, [seen] { delete seen; });
        return seen;
    }

    // Members are destroyed in reverse order: the server goes first and the scoped settings last.
    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
};

// Sets nothing but the id, so a full name seen later in a test must have come from the server.
Customer customerWithId(const QString &id)
{
    Customer c;
    c.id = id;
    return c;
}

TEST_F(CustomerTest, AnEmptyKeywordFindsNobodyWithoutAsking)
{
    auto bloc = makeBloc<CustomerBloc>();
    auto *seen = record(*bloc);
    bloc->add(SearchCustomerByKeyWord{false, QString(), false});
    // Loading is announced even though no request follows, which is why two states are expected;
    // the zero count in the request log shows the answer was found locally.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    EXPECT_TRUE(holds_alternative<SearchCustomerLoading>((*seen)[0]));
    EXPECT_TRUE(holds_alternative<CustomerNotFound>((*seen)[1]));
    EXPECT_EQ(server.requests().count("GET", "/pos/customer/search/"), 0u);
}

TEST_F(CustomerTest, ASearchSendsTheKeywordStoreAndBrandAndKeepsTheResult)
{
    auto bloc = makeBloc<CustomerBloc>();
    auto *seen = record(*bloc);
    bloc->add(SearchCustomerByKeyWord{false, QStringLiteral("tanaka"), false});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    // This pointer refers to an element of the recorded vector. A further state may reallocate the
    // vector, so it is used up before the next event is added.
    const auto *found = get_if<CustomerFound>(&seen->back());
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->customers.size(), 1);
    EXPECT_EQ(found->customers[0].fullName, "Mai Tanaka");
    EXPECT_EQ(bloc->customers().size(), 1);
    const auto sent = server.requests().last("GET", "/pos/customer/search/");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryItem("q"), "tanaka");
    EXPECT_EQ(sent->queryItem("store_code"), "ST01");
    // Just the presence of the brand is checked, since this fixture sets no brand of its own.
    EXPECT_TRUE(sent->queryItem("brand_id"));

    // Online only: nobody of the demo signed in today.
    bloc->add(SearchCustomerByKeyWord{true, QStringLiteral("tanaka"), false});
    // Two states from the first search and two from this one make four.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 4; }));
    EXPECT_TRUE(holds_alternative<CustomerNotFound>(seen->back()));
}

TEST_F(CustomerTest, SelectingReadsProfileAndBothHistoriesTogether)
{
    auto bloc = makeBloc<CustomerBloc>();
    auto *seen = record(*bloc);
    bloc->add(SelectCustomerRequest{customerWithId("C1001")});
    // One selection announces three states: loading, selected, then found. The histories are read
    // after the third, when both have been stored.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 3; }));
    EXPECT_TRUE(holds_alternative<SearchCustomerLoading>((*seen)[0]));
    const auto *selected = get_if<CustomerSelected>(&(*seen)[1]);
    ASSERT_NE(selected, nullptr);
    ASSERT_TRUE(selected->customer);
    EXPECT_EQ(selected->customer->fullName, "Mai Tanaka");
    EXPECT_TRUE(holds_alternative<CustomerFound>((*seen)[2]));
    EXPECT_EQ(bloc->pointHistories().size(), 2);
    EXPECT_EQ(bloc->paymentHistories().size(), 1);
    EXPECT_EQ(server.requests().count("GET", "/pos/customer/C1001/history/"), 1u);

    // A customer the server no longer knows: selected as none.
    bloc->add(SelectCustomerRequest{customerWithId("C9999")});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 6; }));
    // The second selection fills indexes 3 to 5, so index 4 is its selected state. That state is
    // still announced for an unknown customer, but with an empty optional inside.
    const auto *gone = get_if<CustomerSelected>(&(*seen)[4]);
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->customer);
    EXPECT_FALSE(bloc->customer());
}

TEST_F(CustomerTest, AFailedPaymentHistoryDoesNotLeaveTheSelectionLoading)
{
    server.setFault("GET", "/pos/customer/{key}/history/", RouteFault::reply(500));
    auto bloc = makeBloc<CustomerBloc>();
    auto *seen = record(*bloc);
    bloc->add(SelectCustomerRequest{customerWithId("C1001")});
    // The same three states arrive as in a successful selection. Only the payment list stays
    // empty; the two point entries show that one failed read does not discard the other.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 3; }));
    EXPECT_TRUE(holds_alternative<CustomerSelected>((*seen)[1]));
    EXPECT_TRUE(bloc->paymentHistories().isEmpty());
    EXPECT_EQ(bloc->pointHistories().size(), 2);
}

TEST_F(CustomerTest, ClearingAndThePanelSwitches)
{
    auto bloc = makeBloc<CustomerBloc>(customerWithId("C1001"));
    auto *seen = record(*bloc);
    // The checks follow without any waiting, so these switch and clear events must take effect
    // inside add().
    bloc->add(ShowDetailCustomerRequest{});
    EXPECT_TRUE(bloc->isShowDetail());
    bloc->add(ShowHistoryCustomerRequest{});
    EXPECT_FALSE(bloc->isShowDetail());
    EXPECT_TRUE(bloc->isShowHistory());
    bloc->add(ClearCustomerRequest{});
    EXPECT_FALSE(bloc->customer());
    EXPECT_FALSE(bloc->isShowHistory());
    // The exact number of states is left open, but the last two are fixed: unselected, then found.
    // The lower bound also keeps the index size() - 2 in range.
    ASSERT_GE(seen->size(), 3u);
    EXPECT_TRUE(holds_alternative<CustomerFound>(seen->back()));
    EXPECT_TRUE(holds_alternative<CustomerUnSelected>((*seen)[seen->size() - 2]));

    // Without a selection the history cannot be fetched.
    const size_t before = seen->size();
    bloc->add(FetchHistoryCustomerRequest{});
    // One more state is enough here, because the failure comes without a loading state before it.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == before + 1; }));
    EXPECT_TRUE(holds_alternative<ShowHistoryCustomerRequestFailed>(seen->back()));
}

TEST_F(CustomerTest, InitialisingReadsTheCustomerAgainAndDropsOneTheServerDoesNotKnow)
{
    auto bloc = makeBloc<CustomerBloc>();
    auto *seen = record(*bloc);
    Customer stale = customerWithId("C1001");
    stale.fullName = "Old name";
    // Called directly and awaited rather than sent as an event. The name held by the caller is
    // replaced by the server's, so a stored customer serves just as a key.
    awaitTask(bloc->initCustomer(stale));
    ASSERT_TRUE(bloc->customer());
    EXPECT_EQ(bloc->customer()->fullName, "Mai Tanaka");
    awaitTask(bloc->initCustomer(customerWithId("C9999")));
    EXPECT_FALSE(bloc->customer());
    awaitTask(bloc->initCustomer(std::nullopt));
    EXPECT_FALSE(bloc->customer());
    // None of the three initialisations announces a state; a caller has to await the task to know
    // it is done.
    EXPECT_TRUE(seen->empty());
}

TEST_F(CustomerTest, ReleasedDuringTheProfileReadTheHolderStaysUntilTheReplyAndThenGoes)
{
    server.setFault("GET", "/pos/customer/{key}/detail/", RouteFault::delay(300));
    auto bloc = makeBloc<CustomerBloc>();
    // A QPointer does not own the holder and turns null when it is destroyed, so it can observe
    // the deletion without delaying it.
    QPointer<CustomerBloc> holder(bloc.get());
    // Left running, as the customer dialog does when it opens.
    static_cast<void>(bloc->initCustomer(customerWithId("C1001")));
    // Gives up the only owning pointer while the delayed reply is still out. Deletion has to wait
    // for the running read, which still uses the holder.
    bloc.reset();
    EXPECT_FALSE(holder.isNull()) << "deleted while its read was out";
    ASSERT_TRUE(waitUntil([&] { return holder.isNull(); }));
    EXPECT_EQ(server.requests().count("GET", "/api/pos/customer/C1001/detail/"), 1u);
}

TEST_F(CustomerTest, TheRepositoryTellsAnEmptyProfileAndAFailedHistoryApart)
{
    CustomerRepository repository;
    EXPECT_FALSE(awaitTask(repository.getCustomerProfile("C9999", false)));
    const auto known = awaitTask(repository.getCustomerProfile("C1002", false));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->fullName, "Linh Nguyen");
    // Nobody earned points yet: an empty list, not a failure.
    const auto none = awaitTask(repository.getCustomerPointHistory("C1002", false));
    // Two levels are checked: the optional is filled, meaning the read worked, and the list inside
    // it is empty. After the fault below, the optional itself is empty.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    server.setFault("GET", "/pos/customer/{key}/point-history/", RouteFault::reply(500));
    EXPECT_FALSE(awaitTask(repository.getCustomerPointHistory("C1002", false)));
    // A key is one path segment whatever it holds.
    EXPECT_FALSE(awaitTask(repository.getCustomerProfile("../../guest", false)));
    // The guest route is the one that serves the region list, so a zero count shows that the dots
    // and slashes in the key did not redirect the read.
    EXPECT_EQ(server.requests().count("GET", "/pos/guest/"), 0u);
}

TEST_F(CustomerTest, RegionsLoadOnceAndAFailureIsAnnounced)
{
    auto bloc = makeBloc<CatalogBloc>();
    auto *seen = record(*bloc);
    bloc->add(GetListRegionRequested{});
    bloc->add(GetListRegionRequested{}); // ignored while the first is out
    // Both events were added before the event loop ran again, so the second met a running request.
    // Two states instead of four show that it was dropped.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    const auto *loaded = get_if<RegionFetchSuccess>(&(*seen)[1]);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->regions.size(), 3);
    EXPECT_EQ(loaded->regions[0].race, "VN");
    EXPECT_EQ(loaded->regions[0].raceName, "Vietnam");
    // Gives a second request time to reach the server; counting at once could miss it.
    pumpEvents(50);
    EXPECT_EQ(server.requests().count("GET", "/pos/guest/"), 1u);

    server.setFault("GET", "/pos/guest/", RouteFault::reply(500));
    // A finished load does not block a new one: this event sends a request again and adds two
    // states to the first two.
    bloc->add(GetListRegionRequested{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 4; }));
    EXPECT_TRUE(holds_alternative<RegionFetchFailure>(seen->back()));
}

} // namespace
