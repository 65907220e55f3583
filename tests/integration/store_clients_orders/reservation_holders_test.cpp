// The reservation list, the shop registration and the status filter holders against the stand-in
// server's relay of the reservation service.

#include "app/application/reservation_list_filter/reservation_list_filter_bloc.h"
#include "app/application/shop_tablecheck/shop_tablecheck_bloc.h"
#include "app/application/tablecheck/tablecheck_bloc.h"
#include "tests/integration/store_clients_orders/orders_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace brevane;
using namespace brevane::test;

namespace {

// Every state a holder announces, in order.
template <class B> class StateLog
{
public:
    using State = std::decay_t<decltype(std::declval<B>().state())>;
    // Only announced states are recorded, not the one the holder already has, so the first entry
    // after a fetch is its loading state. The slot keeps its own share of the vector: the tests
    // declare the log after the holder, so the log is destroyed first, and a late state must still
    // have somewhere to go.
    explicit StateLog(B &bloc) : m_seen(std::make_shared<std::vector<State>>())
    {
        QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                         [seen = m_seen, &bloc] { seen->push_back(bloc.state()); });
    }
    const std::vector<State> &all() const { return *m_seen; }
    size_t size() const { return m_seen->size(); }
    // Needs at least one recorded state, so wait for one first; back() on an empty vector is
    // undefined.
    const State &last() const { return m_seen->back(); }
    // The count is the total since the log was made, not the number of new states. A test that has
    // already seen some takes size() beforehand and waits for that plus two.
    bool waitFor(size_t count)
    {
        return waitUntil([&] { return size() >= count; });
    }

private:
    std::shared_ptr<std::vector<State>> m_seen;
};

// Adds a clock the tests set by hand, since the search sends a date taken from the current time.
class ReservationHolders : public OrdersClientTest
{
protected:
    ReservationHolders() : clock(QDateTime(QDate(2026, 1, 15), QTime(12, 0))) {}

    // Gives an empty list for any state other than loaded too, so where the difference matters the
    // tests also check which state it is.
    static QStringList statusesOf(const TablecheckState &state)
    {
        QStringList statuses;
        if (const auto *loaded = get_if<STablecheckLoaded>(&state)) {
            for (const Reservation &reservation : loaded->reservations)
                statuses << reservation.status;
        }
        return statuses;
    }

    ManualClock clock;
};

// The statuses of the demo's ten reservations for 15 January 2026, in the order the server returns
// them. Comparisons with this list check order as well as content.
const QStringList kToday = {QStringLiteral("seated"),       QStringLiteral("pending"),
                            QStringLiteral("confirmed"),    QStringLiteral("arrived"),
                            QStringLiteral("cancelled"),    QStringLiteral("paid"),
                            QStringLiteral("service_main"), QStringLiteral("check_req"),
                            QStringLiteral("waiting"),      QStringLiteral("waitlist_called")};

TEST_F(ReservationHolders, AFetchSendsTheLocalDayAndANullStatusAndShowsTheWholeList)
{
    auto bloc = makeBloc<TablecheckBloc>();
    StateLog log(*bloc);
    bloc->add(ETablecheckGet{std::nullopt, 30, 45});
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_TRUE(holds_alternative<STablecheckLoading>(log.all()[0]));
    EXPECT_EQ(statusesOf(log.last()), kToday);
    // Comparing the dumped text pins what a key-by-key check would miss: without_status is sent as
    // an explicit null instead of being left out, and the keys keep this order.
    EXPECT_EQ(onlyRequest("POST", "/pos/table-check/reservation/search/").json().dump(),
              R"({"store_code":"ST01","by_date":"2026-01-15","without_status":null,)"
              R"("before_minus":30,"after_minus":45})");

    // Just after midnight the local day is the next one.
    server.requests().clear();
    // Five past midnight tells a local date from a UTC one: in a time zone an hour ahead of UTC,
    // the UTC date would still be the 15th.
    clock.set(QDateTime(QDate(2026, 1, 16), QTime(0, 5)));
    bloc->add(ETablecheckGet{QStringLiteral("before_seated"), 30, 30});
    ASSERT_TRUE(log.waitFor(4));
    const Json body = onlyRequest("POST", "/pos/table-check/reservation/search/").json();
    EXPECT_EQ(body["by_date"], "2026-01-16");
    EXPECT_EQ(body["without_status"], "before_seated");
    EXPECT_TRUE(statusesOf(log.last()).isEmpty()) << "the 16th holds one confirmed booking";
}

TEST_F(ReservationHolders, TheFilterKeepsItsStatusesInFetchedOrderAndTheNextFetchShowsAll)
{
    auto bloc = makeBloc<TablecheckBloc>();
    StateLog log(*bloc);
    // A filter with no list to work on still announces loading and then loaded.
    bloc->add(ETablecheckListFilter{{QStringLiteral("pending")}});
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_TRUE(statusesOf(log.last()).isEmpty()) << "nothing fetched yet";

    // The "pending" filter set above is not applied to what this fetch brings, so all ten statuses
    // show.
    bloc->add(ETablecheckGet{std::nullopt, 30, 30});
    ASSERT_TRUE(log.waitFor(4));
    EXPECT_EQ(statusesOf(log.last()), kToday) << "a fetch is not filtered";

    struct Case
    {
        QStringList filter;
        QStringList shown;
    };
    // A status must match exactly, so "Pending" with a capital finds nothing. "all" anywhere in
    // the filter overrides the other entries, and an empty filter also shows everything. The full
    // list coming back after the case that shows nothing proves that each filter works on the
    // fetched list, not on what was last shown.
    const Case cases[] = {
        {{QStringLiteral("seated"), QStringLiteral("pending")},
         {QStringLiteral("seated"), QStringLiteral("pending")}},
        {{QStringLiteral("Pending")}, {}},
        {{QStringLiteral("cancelled"), QStringLiteral("all")}, kToday},
        {{}, kToday},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter.join(',').toStdString());
        // Taken before the event so that the loading state can be found at this index and the
        // loaded one right after it.
        const size_t before = log.size();
        bloc->add(ETablecheckListFilter{c.filter});
        ASSERT_TRUE(log.waitFor(before + 2)) << "loading, then loaded, even for the same list";
        EXPECT_TRUE(holds_alternative<STablecheckLoading>(log.all()[before]));
        EXPECT_EQ(statusesOf(log.last()), c.shown);
    }
    EXPECT_EQ(bloc->reservations().size(), kToday.size());
}

TEST_F(ReservationHolders, AFilterDuringAFetchFiltersTheKeptListAtOnce)
{
    auto bloc = makeBloc<TablecheckBloc>();
    StateLog log(*bloc);
    bloc->add(ETablecheckGet{std::nullopt, 30, 30});
    ASSERT_TRUE(log.waitFor(2));
    // The delayed reply keeps the second fetch open while the filter runs on the ten reservations
    // of the first. States 1 and 2 belong to the first fetch, 3 is the second fetch's loading, 4
    // the filtered list and 5 the empty list of the delayed reply.
    server.setFault("POST", "/pos/table-check/reservation/search/",
                    RouteFault::reply(200, Json{{"reservations", Json::array()}}).after(300));
    bloc->add(ETablecheckGet{std::nullopt, 30, 30});
    bloc->add(ETablecheckListFilter{{QStringLiteral("arrived")}});
    // The fetch's loading state is current, so the filter's own loading adds nothing.
    ASSERT_TRUE(log.waitFor(4));
    EXPECT_EQ(statusesOf(log.last()), QStringList{QStringLiteral("arrived")});
    ASSERT_TRUE(log.waitFor(5));
    EXPECT_TRUE(holds_alternative<STablecheckLoaded>(log.last()));
    EXPECT_TRUE(statusesOf(log.last()).isEmpty()) << "the fetch's own list follows";
}

// The number of alerts separates the failures: an error status, a time-out and an unreadable body
// each reach the error stream once, while a readable body that merely lacks the reservations list
// is taken as empty without an alert.
TEST_F(ReservationHolders, AFailedOrUnreadableSearchEndsLoadedWithNoReservations)
{
    struct Case
    {
        const char *name;
        std::function<void()> fail;
        size_t alerts;
    };
    const Case cases[] = {
        {"500",
         [this] {
             server.setFault("*", "/pos/table-check/reservation/search/",
                             RouteFault::error(500, "down"));
         },
         1},
        {"time-out", [this] { sendToSilentServer(); }, 1},
        {"malformed body",
         [this] {
             server.setFault("*", "/pos/table-check/reservation/search/", RouteFault::malformed());
         },
         1},
        {"no reservations list",
         [this] {
             server.setFault("*", "/pos/table-check/reservation/search/",
                             RouteFault::reply(200, Json{{"result", Json::array()}}));
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The time-out case points the app at the silent server, so the address has to be set back
        // before the next case can fetch its first list.
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
        server.clearFaults();
        auto bloc = makeBloc<TablecheckBloc>();
        StateLog log(*bloc);
        bloc->add(ETablecheckGet{std::nullopt, 30, 30});
        ASSERT_TRUE(log.waitFor(2));
        // The list has to be full at this point, or finding it empty later would not show that the
        // failure replaced it.
        ASSERT_EQ(bloc->reservations().size(), kToday.size());
        errors.settle();
        // Emptied after the good fetch, so that the count at the end belongs to the failing one
        // alone.
        errors.clear();

        c.fail();
        bloc->add(ETablecheckGet{std::nullopt, 30, 30});
        ASSERT_TRUE(log.waitFor(4));
        EXPECT_TRUE(holds_alternative<STablecheckLoaded>(log.last()));
        EXPECT_TRUE(statusesOf(log.last()).isEmpty());
        EXPECT_TRUE(bloc->reservations().isEmpty()) << "the previous list is replaced";
        EXPECT_EQ(errors.settle().size(), c.alerts);
    }
}

TEST_F(ReservationHolders, ARegisteredShopIsTheStoresShopNowAndOnTheNextRead)
{
    auto bloc = makeBloc<ShopTablecheckBloc>();
    StateLog log(*bloc);
    bloc->add(EGetAllTCShop{});
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_TRUE(holds_alternative<STCShopLoading>(log.all()[0]));
    // Copied out of the log, because its vector may move its elements when the registration adds
    // more states.
    const auto fetched = get<STCShopLoaded>(log.last());
    ASSERT_EQ(fetched.shops.size(), 2);
    EXPECT_FALSE(fetched.myShop);
    EXPECT_EQ(fetched.gateway, QStringLiteral("tablecheck"));

    bloc->add(ERegisterWebhook{fetched.shops[1]});
    ASSERT_TRUE(log.waitFor(4));
    const auto registered = get<STCShopLoaded>(log.last());
    EXPECT_EQ(registered.shops, fetched.shops);
    // The registered shop becomes the store's own in the state that follows at once, without
    // another fetch event.
    EXPECT_EQ(registered.myShop, fetched.shops[1]);
    EXPECT_EQ(registered.gateway, fetched.gateway);
    const Json body = onlyRequest("POST", "/pos/table-check/register-webhook/").json();
    EXPECT_EQ(body["store_code"], "ST01");
    EXPECT_EQ(body["shop"], fetched.shops[1].toJson());

    // A second holder starts with no shops of its own, so finding the shop there shows that the
    // server kept the registration, not just the first holder.
    auto next = makeBloc<ShopTablecheckBloc>();
    StateLog nextLog(*next);
    next->add(EGetAllTCShop{});
    ASSERT_TRUE(nextLog.waitFor(2));
    EXPECT_EQ(get<STCShopLoaded>(nextLog.last()).myShop, fetched.shops[1]);
    ASSERT_TRUE(next->responseShop() && next->responseShop()->webhook);
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(ReservationHolders, AFailedRegistrationShowsTheKeptShopsUnchanged)
{
    server.data().update("tablecheck", [](Json &document) { document["gateway"] = nullptr; });
    auto bloc = makeBloc<ShopTablecheckBloc>();
    StateLog log(*bloc);
    bloc->add(EGetAllTCShop{});
    ASSERT_TRUE(log.waitFor(2));
    const auto fetched = get<STCShopLoaded>(log.last());
    EXPECT_EQ(fetched.gateway, QString()) << "a null gateway shows as empty";

    // The whole state is compared with the one from before the attempt, so a failed registration
    // may not change the shops, the chosen shop or the gateway. Two states are still announced
    // each time, because loading comes in between.
    for (const RouteFault &fault :
         {RouteFault::error(500, "down"), RouteFault::malformed(), RouteFault::error(400, "x")}) {
        server.setFault("POST", "/pos/table-check/register-webhook/", fault);
        const size_t before = log.size();
        errors.clear();
        bloc->add(ERegisterWebhook{fetched.shops[0]});
        ASSERT_TRUE(log.waitFor(before + 2));
        EXPECT_EQ(get<STCShopLoaded>(log.last()), fetched);
        EXPECT_EQ(errors.waitFor(1).size(), 1u);
    }
    sendToSilentServer();
    errors.clear();
    const size_t before = log.size();
    bloc->add(ERegisterWebhook{fetched.shops[0]});
    ASSERT_TRUE(log.waitFor(before + 2));
    EXPECT_EQ(get<STCShopLoaded>(log.last()), fetched);
    EXPECT_EQ(errors.waitFor(1).size(), 1u);
}

TEST_F(ReservationHolders, WithoutAShopReplyEverythingEndsLoadedAndEmpty)
{
    // The third reply is valid JSON, but an array where an object is expected. The silent server
    // has to be the last entry, since the loop never sets the address back.
    const std::function<void()> failures[] = {
        [this] {
            server.setFault("GET", "/pos/table-check/shops/", RouteFault::error(500, "down"));
        },
        [this] { server.setFault("GET", "/pos/table-check/shops/", RouteFault::malformed()); },
        [this] {
            server.setFault("GET", "/pos/table-check/shops/",
                            RouteFault::reply(200, Json::array()));
        },
        [this] { sendToSilentServer(); },
    };
    for (const auto &fail : failures) {
        fail();
        auto bloc = makeBloc<ShopTablecheckBloc>();
        StateLog log(*bloc);
        bloc->add(EGetAllTCShop{});
        ASSERT_TRUE(log.waitFor(2));
        EXPECT_EQ(get<STCShopLoaded>(log.last()), STCShopLoaded{});
        TCShop shop;
        shop.id = QStringLiteral("tc-shop-1");
        // In the first three passes the registration route itself has no fault. The state still
        // ends empty, because without a shop reply the holder has nothing to enter the shop into.
        bloc->add(ERegisterWebhook{shop});
        ASSERT_TRUE(log.waitFor(4));
        EXPECT_EQ(get<STCShopLoaded>(log.last()), STCShopLoaded{});
    }
    errors.settle();
}

TEST_F(ReservationHolders, TheFilterHolderKeepsTheChosenStatuses)
{
    auto bloc = makeBloc<ReservationListFilterBloc>();
    // Qualified because the fixture's own statusesOf(), which takes a reservation list state,
    // hides the free function of the same name inside the test body.
    EXPECT_TRUE(brevane::statusesOf(bloc->state()).isEmpty());
    StateLog log(*bloc);
    const QStringList chosen = {QStringLiteral("seated"), QStringLiteral("all")};
    bloc->add(EReservationListFilterAdd{chosen});
    // One state is enough here: this holder announces no loading state before the loaded one.
    ASSERT_TRUE(log.waitFor(1));
    EXPECT_EQ(get<ReservationListFilterLoaded>(log.last()).statuses, chosen);
}

} // namespace
