#include "app/core/file_reader.h"
#include "app/core/shared_preferences_data.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/network/pos_http_overwrite.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"
#include "tests/support/unconnectable_port.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace brevane;
using namespace brevane::test;
using namespace std::chrono_literals;

namespace {

// Takes the whole request heads (bodies are not expected) out of what `socket` brought so far,
// `pending` keeping a head not yet whole, and hands each to `onHead`.
void readHeads(QTcpSocket *socket, QByteArray &pending,
               const std::function<void(const QByteArray &)> &onHead)
{
    pending += socket->readAll();
    for (qsizetype end = pending.indexOf("\r\n\r\n"); end >= 0; end = pending.indexOf("\r\n\r\n")) {
        const QByteArray head = pending.left(end);
        pending.remove(0, end + 4);
        onHead(head);
    }
}

// A raw HTTP peer on loopback: it takes every connection and, for each request head it reads,
// writes `answer` (nothing when empty) and keeps the connection open. Stands in for servers that
// stall, or answer what the stand-in store server never does.
class ScriptedPeer
{
public:
    explicit ScriptedPeer(QByteArray answer = {}) : m_answer(std::move(answer))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { readFrom(socket); });
        });
        if (!m_server.listen(QHostAddress::LocalHost))
            ADD_FAILURE() << "the scripted peer cannot listen";
    }

    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    // The request heads received so far (bodies are not expected).
    const QByteArrayList &requests() const { return m_requests; }

private:
    void readFrom(QTcpSocket *socket)
    {
        readHeads(socket, m_pending[socket], [&](const QByteArray &head) {
            m_requests << head;
            if (!m_answer.isEmpty())
                socket->write(m_answer);
        });
    }

    QByteArray m_answer;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QByteArrayList m_requests;
};

// A peer that answers every request with `head` and then a body that keeps coming: white space
// after an opening '{', written as fast as the connection takes it, until the client closes the
// connection or `bound` bytes have gone (the peer then closes it itself). With `holdAt`, it stops
// writing once that much has gone, until released.
class StreamingPeer
{
public:
    StreamingPeer(QByteArray head, bool chunked, qint64 bound, qint64 holdAt = -1)
        : m_head(std::move(head)), m_chunked(chunked), m_bound(bound), m_holdAt(holdAt)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_socket = socket;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    readHeads(socket, m_pending, [&](const QByteArray &) {
                        socket->write(m_head);
                        write(socket, "{");
                        pump(socket);
                    });
                });
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                                 [this, socket] { pump(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                 [this] { m_closed = true; });
                QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                                 [this] { m_closed = true; });
            }
        });
        if (!m_server.listen(QHostAddress::LocalHost))
            ADD_FAILURE() << "the streaming peer cannot listen";
    }

    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    // Body bytes handed to the connection so far.
    qint64 written() const { return m_written; }
    bool held() const { return m_holdAt >= 0 && m_written >= m_holdAt; }
    // Whether the connection is gone, closed by either side.
    bool closed() const { return m_closed; }
    void release()
    {
        m_holdAt = -1;
        if (m_socket)
            pump(m_socket);
    }

private:
    static constexpr qint64 kStep = 64 * 1024;

    void write(QTcpSocket *socket, const QByteArray &bytes)
    {
        if (m_chunked)
            socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
        else
            socket->write(bytes);
        m_written += bytes.size();
    }
    void pump(QTcpSocket *socket)
    {
        while (!m_closed && !held() && socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 4 * kStep) {
            if (m_written >= m_bound) {
                socket->disconnectFromHost();
                return;
            }
            write(socket, QByteArray(kStep, ' '));
        }
    }

    QByteArray m_head;
    bool m_chunked;
    qint64 m_bound;
    qint64 m_holdAt;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_pending;
    qint64 m_written = 0;
    bool m_closed = false;
};

class ApiClientTest : public ::testing::Test
{
protected:
    ApiClientTest()
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
        // Answers with what it received, so a test can tell replies apart.
        for (const char *method : {"GET", "POST", "PUT", "PATCH"}) {
            server.route(method, "/echo/{id}/", Access::Public,
                         [](const StoreRequest &request, StoreServer &) {
                             Json query = Json::object();
                             for (const auto &[name, value] : request.queryItems)
                                 query[name] = value;
                             return StoreReply::ok(Json{{"id", request.params.at("id")},
                                                        {"method", request.method},
                                                        {"query", query},
                                                        {"body", request.body}});
                         });
        }
    }

    ApiClient client(std::optional<QString> url = std::nullopt,
                     std::chrono::milliseconds connectTimeout = ApiClient::kDefaultConnectTimeout,
                     std::chrono::milliseconds replyTimeout = ApiClient::kDefaultReplyTimeout)
    {
        return awaitTask(ApiClient::create(std::move(url), connectTimeout, replyTimeout));
    }

    std::optional<std::string> authorizationSent()
    {
        return server.requests().all().back().header("Authorization");
    }
    // A read (GET) or a change (POST) answered by a body that never ends or is too large.
    void cutOffAtTheSizeLimit(bool change);

    TerminalEnv terminal;
    ScopedSettings &settings = terminal.settings;
    StoreServer server;
    ErrorStreamProbe errors;
};

TEST_F(ApiClientTest, BuildsPathsFromTheBaseUrlAsTheServerSeesThem)
{
    struct Case
    {
        const char *base; // appended to the server's address
        const char *method;
        const char *path;
        const char *expected;
    };
    const Case cases[] = {
        {"", "POST", "/pos/tables", "/api/pos/tables/"},
        {"", "POST", "/pos/tables/", "/api/pos/tables/"},
        {"", "PUT", "/pos/tables", "/api/pos/tables/"},
        {"", "PATCH", "/pos/tables", "/api/pos/tables/"},
        {"", "GET", "/pos/", "/api/pos/"},
        {"", "GET", "/pos", "/api/pos"},
        {"/api", "GET", "/pos/x/", "/api/pos/x/"},
        {"/api/", "GET", "/pos/x/", "/api//api/pos/x/"},
        {"/store", "GET", "/pos/x/", "/store/api/pos/x/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.method + " " + c.path);
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl() + QString::fromUtf8(c.base);
        });
        ApiClient api = client();
        const QString path = QString::fromUtf8(c.path);
        const std::string method = c.method;
        server.requests().clear();
        try {
            if (method == "GET")
                awaitTask(api.get(path));
            else if (method == "POST")
                awaitTask(api.post(path, Json::object()));
            else if (method == "PUT")
                awaitTask(api.put(path, Json::object()));
            else
                awaitTask(api.patch(path, Json::object()));
        } catch (const ApiException &) {
            // Unknown paths answer 404; only what reached the server matters here.
        }
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests().all().front().path, c.expected);
        EXPECT_EQ(server.requests().all().front().method, method);
    }
}

TEST_F(ApiClientTest, SendsJsonBodiesAndEncodedQueryParameters)
{
    ApiClient api = client();
    const ApiResponse reply = awaitTask(api.post("/echo/1/", Json{{"guest", 2}, {"name", "Bàn 1"}},
                                                 {{"store_code", "S 1+2&x=y"},
                                                  {"is_desktop", true},
                                                  {"count", 3},
                                                  {"rate", 1.0},
                                                  {"codes", QStringList{"A", "B"}}}));
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(reply.data["body"], R"({"guest":2,"name":"Bàn 1"})");

    const RecordedRequest sent = server.requests().all().back();
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.queryItem("store_code"), "S 1+2&x=y");
    EXPECT_EQ(sent.queryItem("is_desktop"), "true");
    EXPECT_EQ(sent.queryItem("count"), "3");
    EXPECT_EQ(sent.queryItem("rate"), "1.0");
    EXPECT_EQ(sent.queryItems.count("codes"), 2u);
    // No token is stored, so none is sent.
    EXPECT_FALSE(sent.header("Authorization"));

    // Text the caller already encoded goes out unchanged; GET sends its query too.
    awaitTask(api.put("/echo/2", RequestBody::encoded(R"([1,"two"])")));
    EXPECT_EQ(server.requests().all().back().body, R"([1,"two"])");
    const ApiResponse got = awaitTask(api.get("/echo/3/", {{"posno", "P01"}}));
    EXPECT_EQ(got.data["query"]["posno"], "P01");
}

TEST_F(ApiClientTest, SendsTheTokenStoredWhenTheClientWasCreated)
{
    const QString token = QStringLiteral("tok-123");
    awaitTask(terminal.keychain.write("USER_TOKEN", token));
    ApiClient signedIn = client();
    awaitTask(signedIn.get("/echo/1/"));
    EXPECT_EQ(authorizationSent(), "Bearer tok-123");

    // Sign-out removes the token: a client made afterwards sends none, while one made before
    // keeps what it read.
    awaitTask(terminal.keychain.remove("USER_TOKEN"));
    ApiClient signedOut = client();
    awaitTask(signedOut.get("/echo/2/"));
    EXPECT_FALSE(authorizationSent());
    awaitTask(signedIn.get("/echo/3/"));
    EXPECT_EQ(authorizationSent(), "Bearer tok-123");

    // The version server never gets the token.
    awaitTask(terminal.keychain.write("USER_TOKEN", token));
    ApiClient other = awaitTask(ApiClient::createCrm(server.baseUrl()));
    awaitTask(other.get("/echo/4/"));
    EXPECT_FALSE(authorizationSent());
}

TEST_F(ApiClientTest, AHandheldTakesItsStoredHostBeforeTheConfiguration)
{
    UnconnectablePort elsewhere;
    Platform::setOverride(PlatformKind::Android);

    // Nothing stored: the configuration's address.
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
    awaitTask(client().get("/echo/config/"));
    EXPECT_EQ(server.requests().all().back().path, "/api/echo/config/");

    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = elsewhere.baseUrl(); });
    awaitTask(SharedPreferencesData::save("HOST", server.baseUrl() + "/api"));
    awaitTask(client().get("/echo/host/"));
    EXPECT_EQ(server.requests().all().back().path, "/api/echo/host/");

    // An empty HOST is no address: the configuration's address is used.
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
    awaitTask(SharedPreferencesData::save("HOST", QString()));
    ApiClient empty = client();
    EXPECT_EQ(empty.baseUrl(), server.baseUrl() + "/api");
    awaitTask(empty.get("/echo/empty-host/"));
    EXPECT_EQ(server.requests().all().back().path, "/api/echo/empty-host/");
    EXPECT_TRUE(errors.settle().empty());

    // The desktop ignores HOST.
    awaitTask(SharedPreferencesData::save("HOST", server.baseUrl() + "/api"));
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = elsewhere.baseUrl(); });
    Platform::resetOverride();
    EXPECT_EQ(client().baseUrl(), elsewhere.baseUrl() + "/api");
}

TEST_F(ApiClientTest, DecodesReplyBodies)
{
    server.route("GET", "/list/", Access::Public, [](const StoreRequest &, StoreServer &) {
        return StoreReply::ok(Json{1, "a"});
    });
    server.route("GET", "/empty/", Access::Public,
                 [](const StoreRequest &, StoreServer &) { return StoreReply::ok(nullptr); });
    ApiClient api = client();
    EXPECT_EQ(awaitTask(api.get("/list/")).data, (Json{1, "a"}));
    EXPECT_TRUE(awaitTask(api.get("/empty/")).data.is_null());
    EXPECT_TRUE(errors.settle().empty());
}

// Each row of the failure mapping, against a reply the server is told to give.
TEST_F(ApiClientTest, MapsEveryFailureToOneStreamItemAndTheExceptionText)
{
    struct Case
    {
        const char *name;
        RouteFault fault;
        std::optional<HttpError> item; // none: nothing on the stream
        QString exception;             // the exact text; for the last row, a part of the
                                       // transport's own text
        bool exact = true;
    };
    const auto badResponse = std::optional(HttpErrorType::badResponse);
    const Case cases[] = {
        {"400 with detail and args", RouteFault::error(400, "tableLocked", Json{5, "T1"}),
         HttpError{"apiError.tableLocked", {"5", "T1"}, {}, {}}, "tableLocked"},
        {"400 with detail, no args", RouteFault::reply(400, Json{{"detail", "orderPaid"}}),
         HttpError{"apiError.orderPaid", {}, {}, {}}, "orderPaid"},
        {"400 without detail", RouteFault::reply(400, Json{{"args", Json::array()}}),
         HttpError{"apiError.common", {}, badResponse, {}}, "server replied: Bad Request", false},
        {"401", RouteFault::reply(401, Json{{"detail", "Invalid token."}}), std::nullopt,
         "Invalid token."},
        {"403 with detail", RouteFault::error(403, "noPermission"),
         HttpError{"apiError.noPermission", {"noPermission"}, {}, {}}, "noPermission"},
        {"403 empty body", RouteFault::reply(403),
         HttpError{"apiError.authenticationFailure", {}, {}, {}}, "apiError.authenticationFailure"},
        {"403 text body", RouteFault::reply(403, Json("forbidden")),
         HttpError{"apiError.authenticationFailure", {}, {}, {}}, "apiError.authenticationFailure"},
        {"500 whatever its body", RouteFault::error(500, "tableLocked"),
         HttpError{"apiError.internalServerError", {}, {}, {}}, "apiError.internalServerError"},
        {"404", RouteFault::error(404, "notFound"),
         HttpError{"apiError.common", {}, badResponse, {}}, "server replied: Not Found", false},
        {"502", RouteFault::reply(502), HttpError{"apiError.common", {}, badResponse, {}},
         "server replied: Bad Gateway", false},
        {"dropped connection", RouteFault::drop(),
         HttpError{"apiError.common", {}, HttpErrorType::other, 0}, "closed", false},
        {"malformed body", RouteFault::malformed(200),
         HttpError{"apiError.replyNotRead", {}, HttpErrorType::other, {}}, "FormatException",
         false},
        {"body nested too deep",
         RouteFault::raw(200,
                         "{\"id\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
                         "application/json"),
         HttpError{"apiError.replyNotRead", {}, HttpErrorType::other, {}}, "FormatException",
         false},
    };
    ApiClient api = client();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("*", "/echo/{id}/", c.fault);
        errors.clear();
        const ApiException e = failureOf(api.get("/echo/7/"));
        if (c.item) {
            const auto &items = errors.waitFor(1);
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].message, c.item->message);
            EXPECT_EQ(items[0].args, c.item->args);
            EXPECT_EQ(items[0].type, c.item->type);
            // Only a read that got no reply belongs to an outage.
            EXPECT_EQ(items[0].unansweredRead.has_value(), c.item->unansweredRead.has_value());
            EXPECT_EQ(e.type(), items[0].type.value_or(HttpErrorType::badResponse));
        } else {
            EXPECT_TRUE(errors.settle().empty());
        }
        if (c.exact)
            EXPECT_EQ(e.message(), c.exception);
        else
            EXPECT_TRUE(e.message().contains(c.exception)) << e.message().toStdString();
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
    }
}

// A refusal the caller tells itself is hidden for that caller's client alone: the same refusal
// to another client, of the same path, meanwhile, is told as always.
TEST_F(ApiClientTest, ARefusalToldByItsCallerIsHiddenForThatClientOnly)
{
    server.setFault("POST", "/echo/{id}/",
                    RouteFault::error(400, "orderClosed", Json{"7"}).times(2));
    ApiClient told = client();
    told.setRefusalsToldByCaller({QStringLiteral("orderClosed")});
    ApiClient other = client();
    QCoro::Task<ApiResponse> first = told.post("/echo/1/", Json::object());
    QCoro::Task<ApiResponse> second = other.post("/echo/2/", Json::object());
    EXPECT_EQ(failureOf(std::move(first)).message(), QStringLiteral("orderClosed"));
    EXPECT_EQ(failureOf(std::move(second)).message(), QStringLiteral("orderClosed"));
    const auto &items = errors.waitFor(1);
    ASSERT_EQ(items.size(), 1u) << "the other client's refusal only";
    EXPECT_EQ(items[0].message, QStringLiteral("apiError.orderClosed"));
    EXPECT_EQ(items[0].args, QStringList{QStringLiteral("7")});
    EXPECT_EQ(errors.settle().size(), 1u);
}

// The store server's clock is read from the "Date" of its own replies to the REST client's
// requests, a refusal's too; not from a gateway's error in front of it, not from an address
// under test, and not when it is more than an hour from the till's.
TEST_F(ApiClientTest, TheServersClockIsReadFromItsOwnRepliesWithinAnHour)
{
    enum class From { Reply, Refusal, Status, TypedUrl };
    const struct
    {
        const char *what;
        From from;
        int status; // From::Status
        std::chrono::milliseconds ahead;
        bool taken;
    } cases[] = {
        {"a reply", From::Reply, 200, 20min, true},
        {"a refusal", From::Refusal, 400, -20min, true},
        {"a clock 59 minutes ahead", From::Reply, 200, 59min, true},
        {"a clock 59 minutes behind", From::Reply, 200, -59min, true},
        {"a clock two hours ahead", From::Reply, 200, 2h, false},
        {"a clock 61 minutes behind", From::Reply, 200, -61min, false},
        {"a gateway's 502", From::Status, 502, 20min, false},
        {"a gateway's 503", From::Status, 503, 20min, false},
        {"a gateway's 504", From::Status, 504, 20min, false},
        {"a 500", From::Status, 500, 20min, false},
        {"a 408", From::Status, 408, 20min, false},
        {"a connection test of a typed address", From::TypedUrl, 200, 20min, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Read first from an ordinary reply with the clocks together.
        server.setClockAhead(0ms);
        awaitTask(client().get("/echo/0/"));
        // Within a minute: the "Date" counts whole seconds and the reply may wait on a busy
        // machine; the cases lie twenty minutes and more apart.
        ASSERT_LE(std::chrono::abs(ApiClient::serverClockAhead().value_or(1h)), 1min);

        server.setClockAhead(c.ahead);
        switch (c.from) {
        case From::Reply:
            awaitTask(client().get("/echo/1/"));
            break;
        case From::Refusal:
            server.setFault("GET", "/echo/{id}/", RouteFault::error(400, "notFound"));
            failureOf(client().get("/echo/1/"));
            break;
        case From::Status:
            server.setFault("GET", "/echo/{id}/", RouteFault::reply(c.status));
            failureOf(client().get("/echo/1/"));
            break;
        case From::TypedUrl:
            awaitTask(client(server.baseUrl()).get("/echo/1/"));
            break;
        }
        server.clearFaults();
        const std::optional<std::chrono::milliseconds> read = ApiClient::serverClockAhead();
        ASSERT_TRUE(read.has_value());
        const std::chrono::milliseconds expected = c.taken ? c.ahead : 0ms;
        EXPECT_LE(std::chrono::abs(*read - expected), 1min) << read->count();
    }
    server.setClockAhead(0ms);
    awaitTask(client().get("/echo/0/"));
}

// "Date" as HTTP servers write it (GMT), and with a numeric offset, which names the zone the
// server writes its times in.
TEST(ServerDateHeader, ReadsGmtAndNumericOffsets)
{
    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-12-17T08:09:07Z"), Qt::ISODate);
    const struct
    {
        const char *header;
        std::optional<QDateTime> at;
        std::optional<int> offset;
    } cases[] = {
        {"Thu, 17 Dec 2026 08:09:07 GMT", at, std::nullopt},
        {"  Thu, 17 Dec 2026 08:09:07 GMT ", at, std::nullopt},
        {"Thu, 17 Dec 2026 08:09:07 UTC", at, std::nullopt},
        {"Thu, 17 Dec 2026 15:09:07 +0700", at, 7 * 3600},
        {"Thu, 17 Dec 2026 06:39:07 -0130", at, -(3600 + 1800)},
        {"Thu, 17 Dec 2026 08:09:07 +0000", at, 0},
        {"Thu, 17 Dec 2026 08:09:07 PST", std::nullopt, std::nullopt},
        {"Thu, 17 Dec 2026 08:09:07 +2500", std::nullopt, std::nullopt},
        {"Thu, 17 Dec 2026 08:09 GMT", std::nullopt, std::nullopt},
        {"yesterday", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<ApiClient::ServerDate> read =
            ApiClient::readDateHeader(QByteArray(c.header));
        ASSERT_EQ(read.has_value(), c.at.has_value()) << c.header;
        if (!read)
            continue;
        EXPECT_EQ(read->at, *c.at) << c.header;
        EXPECT_EQ(read->at.timeSpec(), Qt::UTC) << c.header;
        EXPECT_EQ(read->utcOffsetSeconds, c.offset) << c.header;
    }
}

// A JSON reply is offered to the client's text reader first: taken, the response carries no
// value; declined, the reply is read as always, and text that is not JSON fails as always.
TEST_F(ApiClientTest, TextReaderTakesAJsonReplyOrLeavesItAsAlways)
{
    ApiClient api = client();
    std::string offered;
    bool take = true;
    api.setTextReader([&](const char *begin, const char *end) {
        offered.assign(begin, end);
        return take;
    });

    const ApiResponse taken = awaitTask(api.get("/echo/7/"));
    EXPECT_EQ(taken.statusCode, 200);
    EXPECT_TRUE(taken.data.is_null());
    EXPECT_EQ(Json::parse(offered)["id"], "7");

    take = false;
    offered.clear();
    const ApiResponse declined = awaitTask(api.get("/echo/8/"));
    EXPECT_EQ(declined.data["id"], "8");
    EXPECT_EQ(Json::parse(offered), declined.data);

    server.setFault("*", "/echo/{id}/", RouteFault::malformed(200));
    errors.clear();
    const ApiException e = failureOf(api.get("/echo/9/"));
    EXPECT_TRUE(e.message().contains(QStringLiteral("FormatException")))
        << e.message().toStdString();
    EXPECT_EQ(errors.waitFor(1).size(), 1u);
}

TEST_F(ApiClientTest, RefusedConnectionFailsAtOnceAsCommon)
{
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    ApiClient api = client(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    // Refused, not timed out: the connection's time limit is a minute, beyond the wait here.
    const ApiException e = failureOf(api.get("/pos/check-connect/"));
    const auto &items = errors.waitFor(1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].message, "apiError.common");
    EXPECT_EQ(items[0].type, HttpErrorType::other);
    EXPECT_FALSE(e.statusCode());
}

TEST_F(ApiClientTest, RunningOutOfEitherTimeLimitIsOneRequestTimeout)
{
    UnconnectablePort unconnectable;
    ScriptedPeer silent;
    ScriptedPeer halfAnswer("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                            "Content-Length: 64\r\n\r\n{\"id\":");
    struct Case
    {
        const char *name;
        QString url;
        std::chrono::milliseconds connectTimeout;
        std::chrono::milliseconds replyTimeout;
        ScriptedPeer *peer; // the peer that must have received the request, if any
    };
    const Case cases[] = {
        {"no connection", unconnectable.baseUrl(), 400ms, ApiClient::kDefaultReplyTimeout, nullptr},
        {"connected, never answered", silent.baseUrl(), ApiClient::kDefaultConnectTimeout, 400ms,
         &silent},
        {"answer started, never finished", halfAnswer.baseUrl(), ApiClient::kDefaultConnectTimeout,
         400ms, &halfAnswer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        ApiClient api = client(c.url, c.connectTimeout, c.replyTimeout);
        QElapsedTimer elapsed;
        elapsed.start();
        // Ended within the wait here, long before the default limits of a minute would end it.
        const ApiException e = failureOf(api.get("/pos/check-connect/"));
        // Qt's coarse timers may fire a few percent early.
        EXPECT_GE(elapsed.elapsed(), 360);
        EXPECT_EQ(e.message(), "Connection  Timeout Exception");
        EXPECT_EQ(e.type(), HttpErrorType::connectionTimeout);
        const auto &items = errors.settle();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].message, "apiError.requestTimeout");
        EXPECT_EQ(items[0].type, HttpErrorType::connectionTimeout);
        if (c.peer) {
            EXPECT_EQ(c.peer->requests().size(), 1);
        }
    }
}

// A reply that never ends, or announces more than any the store server gives, is cut off at the
// size limit: one alert that the reply could not be read, nothing taken in past the limit, and
// the terminal goes on answering meanwhile. Reads and changes alike (a change goes out on a
// connection of its own, see ApiClient::send).
TEST_F(ApiClientTest, AReplyPastTheSizeLimitIsCutOffAndToldOnce)
{
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "POST" : "GET");
        cutOffAtTheSizeLimit(change);
        if (HasFatalFailure())
            return;
    }
}

void ApiClientTest::cutOffAtTheSizeLimit(bool change)
{
    // A cap of its own, as small as the connection's buffers allow telling the cases apart: the
    // default caps are held by the tests below, and a stream of 64 MiB beside other programs
    // would only measure the machine.
    constexpr qint64 limit = 16 * 1024 * 1024;
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    struct Case
    {
        const char *name;
        QByteArray head;
        bool chunked;
        bool streamed; // the body is read until the limit, not refused at its head
    };
    const Case cases[] = {
        {"no length, never ends", head + "\r\n", false, true},
        {"chunked, never ends", head + "Transfer-Encoding: chunked\r\n\r\n", true, true},
        {"announces more than the limit",
         head + "Content-Length: " + QByteArray::number(4 * limit) + "\r\n\r\n", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        StreamingPeer peer(c.head, c.chunked, 4 * limit, c.streamed ? limit / 2 : -1);
        ApiClient api = client(peer.baseUrl());
        api.setReplyCaps({limit, limit});
        std::optional<ApiException> failure;
        bool finished = false;
        auto request = [&]() -> QCoro::Task<> {
            try {
                if (change)
                    co_await api.post(QStringLiteral("/pos/table-payment/"), Json::object());
                else
                    co_await api.get(QStringLiteral("/pos/receipts/"));
            } catch (const ApiException &e) {
                failure = e;
            }
            finished = true;
        };
        auto running = request();
        if (c.streamed) {
            // Half the limit in, the stream is held: the terminal still answers everything else.
            ASSERT_TRUE(waitUntil([&] { return peer.held(); }, 20000)) << peer.written();
            EXPECT_EQ(awaitTask(client().get(QStringLiteral("/echo/meanwhile/"))).data["id"],
                      "meanwhile");
            EXPECT_FALSE(finished);
            peer.release();
        }
        ASSERT_TRUE(waitUntil([&] { return finished; }, 20000)) << peer.written();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->statusCode().value_or(0), 200);
        EXPECT_EQ(failure->type(), HttpErrorType::other);
        const auto &items = errors.settle();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].message, "apiError.replyNotRead");
        // The connection is dropped at the limit, long before the endless body's end (how far
        // past the limit the peer got depends on the buffers and the machine's load, not on the
        // client); a body refused at its head is not read at all.
        ASSERT_TRUE(waitUntil([&] { return peer.closed(); })) << peer.written();
        if (c.streamed) {
            EXPECT_GT(peer.written(), limit);
            EXPECT_LT(peer.written(), 4 * limit);
        } else {
            EXPECT_LT(peer.written(), limit / 2);
        }
    }
}

// A reply is capped by what it answers: a read's at the list cap, a change's (a payment, a send)
// at the small one. Both announced, so each side of a cap is told at the reply's head.
TEST_F(ApiClientTest, EachReplyIsCappedByWhatItAnswers)
{
    struct Case
    {
        const char *method;
        qint64 size;
        bool taken;
    };
    constexpr qint64 change = ApiClient::kMaxChangeReplyBytes;
    const Case cases[] = {
        {"POST", change, true},       {"POST", change + 1, false}, {"PUT", change + 1, false},
        {"PATCH", change + 1, false}, {"GET", change + 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.size));
        errors.clear();
        std::string text(std::size_t(c.size), ' ');
        text.front() = '"';
        text.back() = '"';
        server.setFault(c.method, "/echo/{id}/",
                        RouteFault::raw(200, text, "application/json; charset=utf-8"));
        ApiClient api = client();
        const auto request = [&]() -> QCoro::Task<ApiResponse> {
            const QString path = QStringLiteral("/echo/capped/");
            if (c.method == std::string("GET"))
                return api.get(path);
            if (c.method == std::string("PUT"))
                return api.put(path, Json::object());
            if (c.method == std::string("PATCH"))
                return api.patch(path, Json::object());
            return api.post(path, Json::object());
        };
        if (c.taken) {
            const ApiResponse reply = awaitTask(request(), 20000);
            EXPECT_EQ(reply.data.get<std::string>().size(), std::size_t(c.size) - 2);
            EXPECT_TRUE(errors.settle().empty());
        } else {
            const ApiException e = failureOf(request(), 20000);
            EXPECT_EQ(e.statusCode().value_or(0), 200);
            const auto &items = errors.settle();
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].message, "apiError.replyNotRead");
        }
        server.clearFault(c.method, "/echo/{id}/");
    }
}

// Up to the limit a reply is taken whole; one byte more, announced, is refused.
TEST_F(ApiClientTest, AReplyUpToTheSizeLimitIsTakenWhole)
{
    for (const qint64 size : {ApiClient::kMaxReplyBytes, ApiClient::kMaxReplyBytes + 1}) {
        SCOPED_TRACE(size);
        errors.clear();
        std::string text(std::size_t(size), ' ');
        text.front() = '"';
        text.back() = '"';
        // Under a content type with a parameter the stand-in server sends it uncompressed, as it
        // is counted.
        server.setFault("GET", "/echo/{id}/",
                        RouteFault::raw(200, text, "application/json; charset=utf-8"));
        text = std::string();
        ApiClient api = client();
        qint64 taken = -1;
        api.setTextReader([&taken](const char *begin, const char *end) {
            taken = end - begin;
            return true;
        });
        if (size <= ApiClient::kMaxReplyBytes) {
            awaitTask(api.get(QStringLiteral("/echo/big/")), 20000);
            EXPECT_EQ(taken, size);
            EXPECT_TRUE(errors.settle().empty());
        } else {
            const ApiException e = failureOf(api.get(QStringLiteral("/echo/big/")), 20000);
            EXPECT_EQ(e.statusCode().value_or(0), 200);
            EXPECT_EQ(taken, -1);
            const auto &items = errors.settle();
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].message, "apiError.replyNotRead");
        }
    }
}

TEST_F(ApiClientTest, ASlowServerThatAcceptedTheConnectionIsWaitedFor)
{
    server.setFault("GET", "/echo/{id}/", RouteFault::delay(1200));
    ApiClient api = client(std::nullopt, 300ms, 5s);
    const ApiResponse reply = awaitTask(api.get("/echo/slow/"));
    EXPECT_EQ(reply.data["id"], "slow");
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(ApiClientTest, ClientsOfOneThreadShareKeepAliveConnections)
{
    // One client after another, as repositories make them: each request finds the connection the
    // previous one left open.
    for (int id = 0; id < 3; ++id)
        awaitTask(client().get(QStringLiteral("/echo/%1/").arg(id)));
    const auto sent = server.requests().all();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].clientPort, sent[0].clientPort);
    EXPECT_EQ(sent[2].clientPort, sent[0].clientPort);
}

// A store server over TLS on loopback with the certificate of tests/fixtures/tls (made out to
// 127.0.0.1, signed by itself): every request is answered with {"ok": true}.
class TlsPeer
{
public:
    TlsPeer()
    {
        QFile cert(QStringLiteral(BREVANE_TEST_FIXTURES "/tls/loopback-cert.pem"));
        QFile key(QStringLiteral(BREVANE_TEST_FIXTURES "/tls/loopback-key.pem"));
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "the loopback certificate is missing";
        certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        QObject::connect(&m_server, &QSslServer::startedEncryptionHandshake, &m_server,
                         [this] { ++handshakes; });
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { readFrom(socket); });
        });
        if (!m_server.listen(QHostAddress::LocalHost))
            ADD_FAILURE() << "the TLS peer cannot listen";
    }
    QString baseUrl() const
    {
        return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort());
    }

    QSslCertificate certificate;
    int handshakes = 0;
    int requests = 0;

private:
    void readFrom(QTcpSocket *socket)
    {
        readHeads(socket, m_pending[socket], [&](const QByteArray &) {
            ++requests;
            const QByteArray body = R"({"ok": true})";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
        });
    }

    QSslServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// The process's HTTP settings are installed at start-up but reach the TLS defaults only with the
// first request over TLS; its connection then checks the server's certificate (Qt's own default
// leaves the choice to the socket's mode): a server whose certificate nobody vouches for is
// refused after the handshake began, and the same server is reached once its certificate is
// trusted.
TEST_F(ApiClientTest, TheInstalledHttpSettingsMakeEveryConnectionVerifyTheServer)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    PosHttpOverwrite::install();
    awaitTask(client().get(QStringLiteral("/echo/1/")));
    TlsPeer peer;

    EXPECT_ANY_THROW(awaitTask(client(peer.baseUrl()).get(QStringLiteral("/pos/"))));
    EXPECT_GE(peer.handshakes, 1) << "the server was reached";
    EXPECT_EQ(peer.requests, 0) << "nothing is sent to a server that is not trusted";
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);

    // The same certificate trusted, on a server the process has not met (connections are kept
    // per server with the settings they were made with).
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(peer.certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    TlsPeer trusted;
    const ApiResponse reply = awaitTask(client(trusted.baseUrl()).get(QStringLiteral("/pos/")));
    QSslConfiguration::setDefaultConfiguration(original);
    EXPECT_EQ(trusted.requests, 1);
    EXPECT_EQ(reply.data.value("ok", false), true);
}

TEST_F(ApiClientTest, AChangeWhoseConnectionDropsIsNeverSentAgainByTheClient)
{
    // The server takes the request and the connection drops without a reply: whether or not the
    // server did the work, the request went out once and the caller hears of the failure.
    server.setFault("*", "/echo/{id}/", RouteFault::drop());
    const Json body{{"amount", 100000}};
    const struct
    {
        const char *method;
        std::function<QCoro::Task<ApiResponse>(ApiClient &)> send;
    } cases[] = {
        {"POST", [&](ApiClient &c) { return c.post(QStringLiteral("/echo/1/"), body); }},
        {"PUT", [&](ApiClient &c) { return c.put(QStringLiteral("/echo/1/"), body); }},
        {"PATCH", [&](ApiClient &c) { return c.patch(QStringLiteral("/echo/1/"), body); }},
    };
    for (const auto &c : cases) {
        server.requests().clear();
        ApiClient api = client();
        EXPECT_THROW(awaitTask(c.send(api)), ApiException) << c.method;
        pumpEvents(100);
        EXPECT_EQ(server.requests().count(c.method, "/echo/1/"), 1u) << c.method;
    }
}

TEST_F(ApiClientTest, AChangeGoesOutOnAConnectionOfItsOwn)
{
    // A read leaves its connection open; a change never takes it, so it cannot meet a connection
    // the server is closing just then.
    awaitTask(client().get(QStringLiteral("/echo/0/")));
    awaitTask(client().post(QStringLiteral("/echo/1/"), Json::object()));
    awaitTask(client().get(QStringLiteral("/echo/2/")));
    const auto sent = server.requests().all();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[1].clientPort, sent[0].clientPort);
    EXPECT_EQ(sent[2].clientPort, sent[0].clientPort) << "reads still share theirs";
    EXPECT_EQ(sent[1].header("Connection").value_or(""), "close");
}

TEST_F(ApiClientTest, NoCookieCarriesFromOneRequestToTheNext)
{
    ScriptedPeer peer("HTTP/1.1 200 OK\r\nSet-Cookie: sessionid=s1; Path=/\r\n"
                      "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    ApiClient api = client(peer.baseUrl());
    awaitTask(api.get("/pos/first/"));
    awaitTask(client(peer.baseUrl()).get("/pos/second/"));
    ASSERT_EQ(peer.requests().size(), 2);
    EXPECT_FALSE(peer.requests()[1].toLower().contains("cookie:")) << peer.requests()[1].data();
}

struct Tally
{
    int finished = 0;
    std::set<int> failed;
    std::vector<QString> mismatches;
};

// One repository-style call: its own client, its own request.
QCoro::Task<> requestOne(int id, Tally *tally)
{
    try {
        ApiClient api = co_await ApiClient::create();
        const QString path = "/maybe/" + QString::number(id) + "/";
        const QueryParameters query{{"q", "q" + QString::number(id)}};
        const ApiResponse reply = co_await api.get(path, query);
        if (reply.data["id"] != id || reply.data["q"] != "q" + std::to_string(id))
            tally->mismatches.push_back(QString::fromStdString(reply.data.dump()));
    } catch (const ApiException &e) {
        if (e.message() == QLatin1String("refused"))
            tally->failed.insert(id);
        else
            tally->mismatches.push_back(e.message());
    }
    ++tally->finished;
}

TEST_F(ApiClientTest, TwoHundredRequestsInFlightEachGetTheirOwnReply)
{
    // Every tenth request is refused by the server with its own number as argument.
    server.route("GET", "/maybe/{id}/", Access::Public,
                 [](const StoreRequest &request, StoreServer &) {
                     const int id = std::stoi(request.params.at("id"));
                     if (id % 10 == 0)
                         throw StoreError(400, "refused", Json{id});
                     return StoreReply::ok(Json{{"id", id}, {"q", *request.query("q")}});
                 });
    constexpr int kRequests = 200;
    Tally tally;
    std::vector<QCoro::Task<>> running;
    running.reserve(kRequests);
    for (int id = 0; id < kRequests; ++id)
        running.push_back(requestOne(id, &tally));
    ASSERT_TRUE(waitUntil([&] { return tally.finished == kRequests; }, 60000)) << tally.finished;
    EXPECT_TRUE(tally.mismatches.empty()) << tally.mismatches.front().toStdString();
    std::set<int> expected;
    for (int id = 0; id < kRequests; id += 10)
        expected.insert(id);
    EXPECT_EQ(tally.failed, expected);

    const auto &items = errors.waitFor(expected.size());
    EXPECT_EQ(errors.settle().size(), expected.size());
    std::set<int> reported;
    for (const HttpError &item : items) {
        EXPECT_EQ(item.message, "apiError.refused");
        reported.insert(item.args.value(0).toInt());
    }
    EXPECT_EQ(reported, expected);
}

// A download from another host (an e-payment code's image): the bytes as served, never the
// token, the client's time-outs, and a failure mapped to its kind without an alert.
TEST_F(ApiClientTest, ADownloadKeepsTheTokenAndItsFailuresToItself)
{
    awaitTask(terminal.keychain.write("USER_TOKEN", QStringLiteral("tok-123")));
    server.setFault("GET", "/echo/{id}/", RouteFault::raw(200, "png-bytes", "image/png"));
    const QByteArray bytes =
        awaitTask(ApiClient::download(QUrl(server.baseUrl() + QStringLiteral("/api/echo/qr/"))));
    EXPECT_EQ(bytes, QByteArray("png-bytes"));
    EXPECT_FALSE(authorizationSent());

    ScriptedPeer silent;
    struct Case
    {
        const char *name;
        QUrl url;
        std::chrono::milliseconds replyTimeout;
        HttpErrorType type;
    };
    const Case cases[] = {
        {"missing", QUrl(server.baseUrl() + QStringLiteral("/api/nowhere/qr.png")),
         ApiClient::kDefaultReplyTimeout, HttpErrorType::badResponse},
        {"never answered", QUrl(silent.baseUrl() + QStringLiteral("/qr.png")), 400ms,
         HttpErrorType::connectionTimeout},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ended within the wait, far below the default reply limit of a minute.
        try {
            awaitTask(
                ApiClient::download(c.url, ApiClient::kDefaultConnectTimeout, c.replyTimeout));
            ADD_FAILURE() << "the download succeeded";
        } catch (const ApiException &e) {
            EXPECT_EQ(e.type(), c.type);
        }
    }
    EXPECT_TRUE(errors.settle().empty());
}

// An address from a reply may name anything: only http and https are fetched, never a file of
// this machine, and a body beyond the size limit is refused rather than held.
TEST_F(ApiClientTest, ADownloadTakesOnlyWebAddressesAndBodiesWithinTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile local(dir.filePath(QStringLiteral("qr.png")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("local-bytes");
    local.close();
    const std::string oversized(std::size_t(ApiClient::kMaxDownloadBytes) + 1, 'x');
    server.setFault("GET", "/echo/{id}/", RouteFault::raw(200, oversized, "image/png"));

    const QUrl cases[] = {
        QUrl::fromLocalFile(local.fileName()),
        QUrl(QStringLiteral("FILE://") + local.fileName()),
        QUrl(QStringLiteral("qrc:/assets/config.json")),
        QUrl(QStringLiteral("data:image/png;base64,AAAA")),
        QUrl(QStringLiteral("http:///qr.png")),
        QUrl(server.baseUrl() + QStringLiteral("/api/echo/big/")),
    };
    for (const QUrl &url : cases) {
        SCOPED_TRACE(url.toString().toStdString());
        try {
            const QByteArray bytes = awaitTask(ApiClient::download(url));
            ADD_FAILURE() << "the download gave " << bytes.size() << " bytes";
        } catch (const ApiException &e) {
            EXPECT_EQ(e.type(), HttpErrorType::other);
        }
    }
    EXPECT_TRUE(errors.settle().empty());

    // Up to the limit, a body is taken whole.
    const std::string largest(std::size_t(ApiClient::kMaxDownloadBytes), 'y');
    server.setFault("GET", "/echo/{id}/", RouteFault::raw(200, largest, "image/png"));
    EXPECT_EQ(
        awaitTask(ApiClient::download(QUrl(server.baseUrl() + QStringLiteral("/api/echo/big/"))))
            .size(),
        ApiClient::kMaxDownloadBytes);
}

} // namespace
