/*
 * Checks how failed requests become alerts. ApiClient throws to its caller and also puts the error
 * on a shared stream, which holds it until an HttpErrorBloc subscribes; the holder then announces
 * display states and answers dismiss events with dismiss states. The stream outlives a single
 * test, so the fixture drains it beforehand and cancels the subscription afterwards. StateLog
 * collects the states, and tests wait on its counts because delivery runs through the event loop.
 */
#include "app/application/http_error/http_error_bloc.h"
#include "app/core/file_reader.h"
#include "app/network/api_client.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"
#include "tests/support/unconnectable_port.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace brevane;
using namespace brevane::test;
using namespace std::chrono_literals;

namespace {

// Records every state the holder emits, in order.
struct StateLog
{
    // The connection captures this, so a log has to stay where it was constructed while the holder
    // can still announce states.
    explicit StateLog(HttpErrorBloc &bloc)
    {
        QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                         [this, &bloc] { states.push_back(bloc.state()); });
    }
    // Leaves the dismissals out, so alerts can be counted apart from all states. The result is a
    // new vector on each call, and callers copy an element if they need it beyond one expression.
    std::vector<HttpDialogDisplayState> displays() const
    {
        std::vector<HttpDialogDisplayState> out;
        for (const HttpErrorState &s : states)
            if (const auto *d = get_if<HttpDialogDisplayState>(&s))
                out.push_back(*d);
        return out;
    }
    std::vector<HttpErrorState> states;
};

class HttpErrorBlocTest : public ::testing::Test
{
protected:
    HttpErrorBlocTest()
    {
        terminal.settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
        // Start from an empty stream with nobody listening.
        {
            // The inner braces end the probe's life here, leaving the stream free for the holder a
            // test creates.
            ErrorStreamProbe drain;
        }
    }
    ~HttpErrorBlocTest() override { ApiClient::errorStream().cancel(); }

    // A request the server refuses with 403 and the given code.
    void failOnce(const std::string &code)
    {
        // The fault is used up by one request, so one call produces exactly one refusal and later
        // requests to the route are not affected by it.
        server.setFault("GET", "/pos/check-connect/", RouteFault::error(403, code).times(1));
        ApiClient api = awaitTask(ApiClient::create());
        // The exception is consumed here; what remains for the test is the copy of the error on
        // the stream.
        EXPECT_THROW(awaitTask(api.get("/pos/check-connect/")), ApiException);
    }

    TerminalEnv terminal;
    StoreServer server;
};

TEST_F(HttpErrorBlocTest, ShowsAnErrorRaisedBeforeItSubscribed)
{
    failOnce("noPermission");
    pumpEvents(20);
    EXPECT_EQ(ApiClient::errorStream().pending(), 1u);

    auto bloc = makeBloc<HttpErrorBloc>();
    // The waiting error is not delivered during construction. It arrives through the event loop,
    // so a log attached after this line still sees it.
    EXPECT_TRUE(holds_alternative<HttpErrorInitial>(bloc->state()));
    StateLog log(*bloc);
    ASSERT_TRUE(waitUntil([&] { return log.displays().size() == 1; }));
    const HttpDialogDisplayState shown = log.displays().front();
    EXPECT_EQ(shown.message, "apiError.noPermission");
    // The server's code is used twice: as the suffix of the message key and as its argument.
    EXPECT_EQ(shown.args, QStringList{"noPermission"});
    EXPECT_FALSE(shown.type);
}

TEST_F(HttpErrorBlocTest, TwoIdenticalErrorsAreTwoAlerts)
{
    auto bloc = makeBloc<HttpErrorBloc>();
    StateLog log(*bloc);
    failOnce("tableLocked");
    failOnce("tableLocked");
    ASSERT_TRUE(waitUntil([&] { return log.displays().size() == 2; }));
    // Leaves time for a surplus state, so the total of two means exactly two. Equal states in a
    // row must not be merged, or the second failure would go unseen.
    pumpEvents(20);
    EXPECT_EQ(log.states.size(), 2u);
    EXPECT_EQ(log.displays()[1].message, "apiError.tableLocked");
}

TEST_F(HttpErrorBlocTest, ADismissalCarriesTheKindOfTheErrorItShowed)
{
    auto bloc = makeBloc<HttpErrorBloc>();
    StateLog log(*bloc);

    UnconnectablePort silent;
    // This client has its own base URL and a 200 ms limit, so the timeout comes quickly and the
    // fixture's server is not involved.
    ApiClient api = awaitTask(ApiClient::create(silent.baseUrl(), 200ms));
    EXPECT_THROW(awaitTask(api.get("/pos/tables/")), ApiException);
    ASSERT_TRUE(waitUntil([&] { return log.displays().size() == 1; }));
    const HttpDialogDisplayState timeout = log.displays().front();
    EXPECT_EQ(timeout.message, "apiError.requestTimeout");

    // What the shell does when the user confirms the alert.
    bloc->add(HttpDialogDismissEvent{timeout.type});
    ASSERT_TRUE(waitUntil([&] { return log.states.size() == 2; }));
    const auto *dismissed = get_if<HttpDialogDismissState>(&log.states.back());
    ASSERT_TRUE(dismissed);
    // The type went from the display state into the event and comes back unchanged, so whoever
    // listens to dismissals can tell a timeout from other errors.
    EXPECT_EQ(dismissed->type, HttpErrorType::connectionTimeout);

    // A status error has no kind, so its dismissal makes nobody repeat a request.
    failOnce("orderPaid");
    ASSERT_TRUE(waitUntil([&] { return log.displays().size() == 2; }));
    bloc->add(HttpDialogDismissEvent{log.displays().back().type});
    bloc->add(HttpDialogDismissEvent{log.displays().back().type});
    // The total is five: timeout alert, its dismissal, the second alert and two dismissals. The
    // two equal dismissals are also announced separately.
    ASSERT_TRUE(waitUntil([&] { return log.states.size() == 5; }));
    EXPECT_FALSE(get<HttpDialogDismissState>(log.states.back()).type);
}

TEST_F(HttpErrorBlocTest, AfterClosingErrorsWaitForTheNextHolder)
{
    {
        auto first = makeBloc<HttpErrorBloc>();
    }
    failOnce("storeClosed");
    pumpEvents(20);
    // Destroying the first holder ends its subscription but not the stream, which goes back to
    // collecting.
    EXPECT_EQ(ApiClient::errorStream().pending(), 1u);

    auto next = makeBloc<HttpErrorBloc>();
    StateLog log(*next);
    ASSERT_TRUE(waitUntil([&] { return log.displays().size() == 1; }));
    EXPECT_EQ(log.displays().front().message, "apiError.storeClosed");
}

// Requests that got no reply at all are one outage until any reply comes: the first read of it
// is shown and the reads after it are not; a change that got no reply, and a failure the server
// answered, are always shown.
TEST_F(HttpErrorBlocTest, OneOutageOfReadsIsOneAlert)
{
    auto bloc = makeBloc<HttpErrorBloc>();
    StateLog log(*bloc);
    ApiClient api = awaitTask(ApiClient::create());
    const auto read = [&] { return awaitTask(api.get("/pos/check-connect/")); };
    // Uses another route and method than the read, so the two can fail independently of each
    // other.
    const auto change = [&] { return awaitTask(api.post("/pos/tables/", Json::object())); };
    struct Step
    {
        const char *name;
        std::function<void()> run;
        size_t alerts; // shown so far
    };
    // The steps depend on their order, since an outage carries over from one to the next and the
    // alert counts are running totals: 1, 1, 2, 2, 2, 3, 4. A repeated number means that the step
    // must stay silent.
    const Step steps[] = {
        {"a read finds the server away", [&] { EXPECT_THROW(read(), ApiException); }, 1},
        {"another read of the same outage", [&] { EXPECT_THROW(read(), ApiException); }, 1},
        {"a change gets no reply", [&] { EXPECT_THROW(change(), ApiException); }, 2},
        {"a read still in the outage", [&] { EXPECT_THROW(read(), ApiException); }, 2},
        {"the server answers",
         [&] {
             // Removes both dropped routes. The successful reply is what ends the outage, so
             // without this read the next failure would still belong to the old one.
             server.clearFaults();
             EXPECT_EQ(read().statusCode, 200);
         },
         2},
        {"a read finds it away again: a new outage",
         [&] {
             server.setFault("GET", "/pos/check-connect/", RouteFault::drop());
             EXPECT_THROW(read(), ApiException);
         },
         3},
        {"a refusal the server answered", [&] { failOnce("noPermission"); }, 4},
    };
    // These faults have no times() limit, so they last until a step clears them.
    server.setFault("GET", "/pos/check-connect/", RouteFault::drop());
    server.setFault("POST", "/pos/tables/", RouteFault::drop());
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        // Alerts arrive after the request has already thrown; without this pause a suppressed
        // alert and a late one would look the same.
        pumpEvents(50);
        EXPECT_EQ(log.displays().size(), step.alerts);
    }
    // A dropped connection gives the common message, unlike the timeout above, which has its own.
    EXPECT_EQ(log.displays().front().message, "apiError.common");
}

} // namespace
