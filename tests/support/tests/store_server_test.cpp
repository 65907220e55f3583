#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>

namespace brevane::test {
namespace {

// S02 and S03 share the password 2222, so a sign-in with it needs a login id to reach S03. The
// order matters too: without an id the first match, S02, is taken.
const Json kStaff = Json::parse(R"([
  {"code": "S01", "name": "Mai", "display_name": "Mai", "authority": "80", "password": "1111"},
  {"code": "S02", "name": "Lan", "display_name": "Lan", "authority": "30", "password": "2222"},
  {"code": "S03", "name": "Ha", "display_name": "Ha", "authority": "50", "password": "2222"}
])");

class StoreServerTest : public ::testing::Test
{
protected:
    // Staff is seeded before any request, as sign-in looks passwords up there. The added route
    // echoes its path parameter and the staff code the server found for the token, which lets a
    // test see both in the reply.
    StoreServerTest()
    {
        server.data().set("staff", kStaff);
        server.route("GET", "/pos/things/{id}/", Access::Staff,
                     [](const StoreRequest &request, StoreServer &) {
                         return StoreReply::ok(
                             Json{{"id", request.params.at("id")}, {"staff", request.staffCode}});
                     });
    }

    // A fresh client per call means that no connection is shared between requests. The 5-second
    // read timeout turns a server that hangs into a failed result instead of a stuck test.
    httplib::Client client() const
    {
        httplib::Client c("127.0.0.1", server.port());
        c.set_read_timeout(5, 0);
        return c;
    }

    httplib::Result signIn(const Json &body) const
    {
        return client().Post("/api/pos/login/", body.dump(), "application/json");
    }

    StoreServer server;
};

TEST_F(StoreServerTest, SignInAnswersTokenAndStaffWithoutPassword)
{
    const auto result = signIn(Json{{"password", "2222"}, {"login_id", "S03"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const Json reply = Json::parse(result->body);
    ASSERT_TRUE(reply["token"].is_string());
    EXPECT_FALSE(reply["token"].get<std::string>().empty());
    EXPECT_EQ(reply["staff"]["code"], "S03");
    EXPECT_EQ(reply["staff"]["name"], "Ha");
    EXPECT_FALSE(reply["staff"].contains("password"));
    EXPECT_TRUE(reply["staff"]["log_time"].is_string());
    EXPECT_EQ(server.staffForToken(reply["token"]), "S03");

    // Without a login id the first staff member with the password signs in.
    const auto anyone = signIn(Json{{"password", "2222"}, {"login_id", nullptr}});
    ASSERT_TRUE(anyone);
    EXPECT_EQ(Json::parse(anyone->body)["staff"]["code"], "S02");
}

TEST_F(StoreServerTest, SignInRefusalHasTheErrorShape)
{
    // Bodies are raw text, so a case can carry a missing or numeric password. The five refusals
    // get the same answer, which does not tell the caller what was wrong.
    const struct
    {
        const char *name;
        std::string body;
    } cases[] = {
        {"wrong password", R"({"password": "9999", "login_id": null})"},
        {"password of another staff member", R"({"password": "1111", "login_id": "S02"})"},
        {"empty password", R"({"password": "", "login_id": null})"},
        {"no password", R"({"login_id": "S01"})"},
        {"password not text", R"({"password": 1111, "login_id": null})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = client().Post("/api/pos/login/", c.body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
        EXPECT_EQ(Json::parse(result->body),
                  Json::parse(R"({"detail": "invalidPassword", "args": []})"));
    }
    // A body that cannot be parsed is told apart from a wrong password by its detail, though both
    // give 400.
    const auto notJson = client().Post("/api/pos/login/", "{password", "application/json");
    ASSERT_TRUE(notJson);
    EXPECT_EQ(notJson->status, 400);
    EXPECT_EQ(Json::parse(notJson->body)["detail"], "malformedRequest");
}

TEST_F(StoreServerTest, StaffRoutesNeedAnIssuedBearerToken)
{
    const std::string token = server.issueToken("S01");
    const struct
    {
        const char *name;
        httplib::Headers headers;
        int status;
    } cases[] = {
        {"no header", {}, 401},
        {"unknown token", {{"Authorization", "Bearer nope"}}, 401},
        {"token without scheme", {{"Authorization", token}}, 401},
        {"issued token", {{"Authorization", "Bearer " + token}}, 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = client().Get("/api/pos/things/7/", c.headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        const Json reply = Json::parse(result->body);
        if (c.status == 401)
            EXPECT_TRUE(reply["detail"].is_string());
        else
            EXPECT_EQ(reply, Json::parse(R"({"id": "7", "staff": "S01"})"));
    }
    // Revoking takes effect on a token already in use: the request that gave 200 just now gives
    // 401.
    server.revokeTokens();
    const auto revoked = client().Get("/api/pos/things/7/", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(revoked);
    EXPECT_EQ(revoked->status, 401);
}

TEST_F(StoreServerTest, RequestLogKeepsExactPathQueryHeadersAndBody)
{
    // dump() would not write the spaces after the colons, so the comparison with log[0].body fails
    // if the log holds re-encoded JSON.
    const std::string body = R"({"password": "1111", "login_id": "S01"})";
    ASSERT_TRUE(client().Post("/api/pos/login/", body, "application/json"));
    ASSERT_TRUE(client().Get("/api/pos/check-connect/?store_code=ST%2001&is_active=true",
                             {{"X-Probe", "yes"}}));

    const auto log = server.requests().all();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].path, "/api/pos/login/");
    EXPECT_EQ(log[0].query, "");
    EXPECT_EQ(log[0].body, body);
    EXPECT_EQ(log[0].json()["login_id"], "S01");
    EXPECT_EQ(log[0].header("content-type"), "application/json");
    EXPECT_EQ(log[0].status, 200);

    EXPECT_EQ(log[1].method, "GET");
    EXPECT_EQ(log[1].path, "/api/pos/check-connect/");
    // The query is kept as sent, with %20 still encoded; queryItem() is what decodes it to a
    // space. Header names are looked up without regard to case, as X-PROBE finds X-Probe.
    EXPECT_EQ(log[1].query, "store_code=ST%2001&is_active=true");
    EXPECT_EQ(log[1].queryItem("store_code"), "ST 01");
    EXPECT_EQ(log[1].queryItem("is_active"), "true");
    EXPECT_EQ(log[1].header("X-PROBE"), "yes");
    EXPECT_EQ(log[1].status, 200);

    // Lookups accept the path with or without /api.
    EXPECT_EQ(server.requests().count("POST", "/pos/login/"), 1u);
    EXPECT_EQ(server.requests().last("GET", "/api/pos/check-connect/")->status, 200);
    server.requests().clear();
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(StoreServerTest, PathsAreMatchedExactlyIncludingTheTrailingSlash)
{
    // A known path with the wrong method gives 405, an unknown path 404. The empty id in things//
    // matches no route, so the answer is 404 and not the 401 that a missing token gets on a
    // matched one.
    const struct
    {
        const char *method;
        const char *path;
        int status;
    } cases[] = {
        {"GET", "/api/pos/check-connect/", 200},  {"GET", "/api/pos/check-connect", 404},
        {"POST", "/api/pos/check-connect/", 405}, {"GET", "/pos/check-connect/", 404},
        {"POST", "/api/pos/login", 404},          {"GET", "/api/pos/things//", 404},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const auto result = std::string(c.method) == "GET"
                                ? client().Get(c.path)
                                : client().Post(c.path, "{}", "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
    }
}

TEST_F(StoreServerTest, InjectedFaultsReplaceTheAnswer)
{
    server.setFault("GET", "/pos/check-connect/",
                    RouteFault::error(400, "currencyNotFound", Json::array({3, "VND"})));
    auto result = client().Get("/api/pos/check-connect/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
    EXPECT_EQ(Json::parse(result->body),
              Json::parse(R"({"detail": "currencyNotFound", "args": [3, "VND"]})"));

    server.setFault("GET", "/pos/check-connect/", RouteFault::reply(403));
    result = client().Get("/api/pos/check-connect/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403);
    EXPECT_EQ(result->body, "");

    server.setFault("GET", "/pos/check-connect/", RouteFault::malformed());
    result = client().Get("/api/pos/check-connect/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    // With exceptions off, parse() returns a discarded value for bad JSON. Status and content type
    // look normal, so only reading the body reveals the fault.
    EXPECT_TRUE(Json::parse(result->body, nullptr, false).is_discarded());

    server.clearFault("GET", "/pos/check-connect/");
    result = client().Get("/api/pos/check-connect/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

TEST_F(StoreServerTest, CountedAndPatternFaultsApplyToMatchingRequestsOnly)
{
    const std::string auth = "Bearer " + server.issueToken("S01");
    // `*` covers the GET requests below, and the count of 2 is shared across ids: things 1 and 2
    // use it up, so thing 3 is served.
    server.setFault("*", "/api/pos/things/{id}/", RouteFault::reply(500).times(2));
    server.setFault("POST", "/pos/login/", RouteFault::error(400, "busy"));

    EXPECT_EQ(client().Get("/api/pos/things/1/", {{"Authorization", auth}})->status, 500);
    EXPECT_EQ(client().Get("/api/pos/things/2/", {{"Authorization", auth}})->status, 500);
    EXPECT_EQ(client().Get("/api/pos/things/3/", {{"Authorization", auth}})->status, 200);
    EXPECT_EQ(client().Get("/api/pos/check-connect/")->status, 200);
    EXPECT_EQ(signIn(Json{{"password", "1111"}, {"login_id", nullptr}})->status, 400);
    server.clearFaults();
    EXPECT_EQ(signIn(Json{{"password", "1111"}, {"login_id", nullptr}})->status, 200);
    // Faulted requests are logged like any other.
    EXPECT_EQ(server.requests().matching("GET", "/pos/things/1/").at(0).status, 500);
}

TEST_F(StoreServerTest, DroppedConnectionGivesNoReplyAndIsLogged)
{
    // times(1) ends the fault after one request, which is why the second sign-in below needs no
    // clearFault().
    server.setFault("POST", "/pos/login/", RouteFault::drop().times(1));
    const auto dropped = signIn(Json{{"password", "1111"}, {"login_id", nullptr}});
    EXPECT_FALSE(dropped);
    // -1 marks a request that was received but got no HTTP status.
    EXPECT_EQ(server.requests().last("POST", "/pos/login/")->status, -1);
    // The server keeps serving afterwards.
    EXPECT_EQ(signIn(Json{{"password", "1111"}, {"login_id", nullptr}})->status, 200);
}

// The application's own HTTP stack on the Qt thread: a delayed reply must leave the event loop
// running, and a dropped connection must reach it as a network error.
TEST_F(StoreServerTest, QtClientSeesDelaysWithoutBlockingAndDropsAsErrors)
{
    QNetworkAccessManager network;
    const QUrl url(server.baseUrl() + QStringLiteral("/api/pos/check-connect/"));

    server.setFault("GET", "/pos/check-connect/", RouteFault::delay(300));
    // The ticker fires on the same event loop that waits for the reply, so a blocked loop would
    // hold the count down. About 30 ticks fit into 300 ms; asking for 3 leaves room for a slow
    // machine.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *slow = network.get(QNetworkRequest(url));
    ASSERT_TRUE(waitUntil([&] { return slow->isFinished(); }));
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_GE(ticks, 3) << "the event loop kept running while the reply was held";
    EXPECT_EQ(slow->error(), QNetworkReply::NoError);
    EXPECT_EQ(Json::parse(slow->readAll().toStdString())["status"], "connected");
    slow->deleteLater();

    server.setFault("GET", "/pos/check-connect/", RouteFault::drop());
    QNetworkReply *dropped = network.get(QNetworkRequest(url));
    ASSERT_TRUE(waitUntil([&] { return dropped->isFinished(); }));
    EXPECT_NE(dropped->error(), QNetworkReply::NoError);
    // An absent status attribute means that no HTTP response arrived, so this is a network failure
    // and not an error answer.
    EXPECT_EQ(dropped->attribute(QNetworkRequest::HttpStatusCodeAttribute), QVariant());
    dropped->deleteLater();
}

TEST(StoreServerLifecycle, StoppingCutsALongDelayShortAndFreesThePort)
{
    int port = 0;
    std::future<bool> pending;
    QElapsedTimer clock;
    {
        StoreServer server;
        port = server.port();
        server.setFault("GET", "/pos/check-connect/", RouteFault::delay(60000));
        // Get() blocks until the connection is cut, so it runs on its own thread, with the port
        // taken by value. The 70-second timeout is longer than the 60-second delay, so a client
        // that gave up by itself cannot explain a quick end.
        pending = std::async(std::launch::async, [port] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(70, 0);
            return static_cast<bool>(c.Get("/api/pos/check-connect/"));
        });
        // The log entry shows that the request has reached the server; stopping earlier might cut
        // nothing short. The clock starts afterwards, just before the block ends, so it measures
        // the server's destructor.
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
        clock.start();
    }
    // Well short of the delay, which a stop that waited for it would take in full.
    EXPECT_LT(clock.elapsed(), 30000);
    // get() also waits for the client thread; false means the connection ended without a reply.
    EXPECT_FALSE(pending.get());
    // The same port can be listened on again at once.
    StoreServer again({}, port);
    EXPECT_EQ(again.port(), port);
    EXPECT_EQ(again.baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(port));
}

TEST(StoreDataTest, LoadsEveryJsonFileOfTheSeedFolderByName)
{
    QTemporaryDir dir;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // loadFolder() reads it.
    const auto write = [&](const char *name, const char *text) {
        std::ofstream(dir.filePath(QString::fromUtf8(name)).toStdString()) << text;
    };
    write("tables.json", R"([{"id": 1}])");
    write("store.json", R"({"store_code": "ST01"})");
    write("notes.txt", "not a document");

    StoreData data;
    data.loadFolder(dir.path().toStdString());
    // A document's name is its file name without .json; the names come back sorted, and notes.txt
    // is left out.
    EXPECT_EQ(data.names(), (std::vector<std::string>{"store", "tables"}));
    EXPECT_EQ(data.get("tables"), Json::parse(R"([{"id": 1}])"));
    EXPECT_TRUE(data.get("missing").is_null());
    data.update("tables", [](Json &tables) { tables.push_back(Json{{"id", 2}}); });
    EXPECT_EQ(data.get("tables").size(), 2u);

    // One broken document is enough to make the load throw, and the message has to name the file.
    write("broken.json", R"({"a": )");
    try {
        data.loadFolder(dir.path().toStdString());
        FAIL() << "a broken seed file must be refused";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("broken.json"), std::string::npos);
    }
    EXPECT_THROW(data.loadFolder(dir.filePath(QStringLiteral("nowhere")).toStdString()),
                 std::runtime_error);
}

} // namespace
} // namespace brevane::test
