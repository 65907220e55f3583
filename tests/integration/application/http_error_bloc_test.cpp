#include "app/application/http_error/http_error_bloc.h"
#include "app/core/file_reader.h"
#include "app/network/api_client.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"
#include "tests/support/unconnectable_port.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brevane;
using namespace brevane::test;
using namespace std::chrono_literals;

namespace {

// Records every state the holder emits, in order.
struct StateLog
{
    explicit StateLog(HttpErrorBloc &bloc)
    {
        QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                         [this, &bloc] { states.push_back(bloc.state()); });
    }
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
            ErrorStreamProbe drain;
        }
    }
    ~HttpErrorBlocTest() override { ApiClient::errorStream().cancel(); }

    // A request the server refuses with 403 and the given code.
    void failOnce(const std::string &code)
    {
        server.setFault("GET", "/pos/check-connect/", RouteFault::error(403, code).times(1));
        ApiClient api = awaitTask(ApiClient::create());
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
    EXPECT_TRUE(holds_alternative<HttpErrorInitial>(bloc->state()));
    StateLog log(*bloc);
    ASSERT_TRUE(waitUntil([&] { return log.displays().size() == 1; }));
    const HttpDialogDisplayState shown = log.displays().front();
    EXPECT_EQ(shown.message, "apiError.noPermission");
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
    pumpEvents(20);
    EXPECT_EQ(log.states.size(), 2u);
    EXPECT_EQ(log.displays()[1].message, "apiError.tableLocked");
}

TEST_F(HttpErrorBlocTest, ADismissalCarriesTheKindOfTheErrorItShowed)
{
    auto bloc = makeBloc<HttpErrorBloc>();
    StateLog log(*bloc);

    UnconnectablePort silent;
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
    EXPECT_EQ(dismissed->type, HttpErrorType::connectionTimeout);

    // A status error has no kind, so its dismissal makes nobody repeat a request.
    failOnce("orderPaid");
    ASSERT_TRUE(waitUntil([&] { return log.displays().size() == 2; }));
    bloc->add(HttpDialogDismissEvent{log.displays().back().type});
    bloc->add(HttpDialogDismissEvent{log.displays().back().type});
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
    EXPECT_EQ(ApiClient::errorStream().pending(), 1u);

    auto next = makeBloc<HttpErrorBloc>();
    StateLog log(*next);
    ASSERT_TRUE(waitUntil([&] { return log.displays().size() == 1; }));
    EXPECT_EQ(log.displays().front().message, "apiError.storeClosed");
}

} // namespace
