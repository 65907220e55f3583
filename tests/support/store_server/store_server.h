#pragma once

#include "app/core/json_support.h"
#include "tests/support/store_server/line_echo.h"
#include "tests/support/store_server/push_broker.h"
#include "tests/support/store_server/request_log.h"
#include "tests/support/store_server/route_fault.h"
#include "tests/support/store_server/store_data.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace brevane::test {

class StoreServer;

// Who may call a route: anyone, or only a caller presenting a token issued by the sign-in.
enum class Access { Public, Staff };

// A request as a route handler sees it.
struct StoreRequest
{
    std::string method;
    std::string path;                                   // below "/api", e.g. "/pos/login/"
    std::map<std::string, std::string> params;          // the {name} segments of the route
    std::multimap<std::string, std::string> queryItems; // decoded query
    std::string body;
    std::string token;     // the bearer token presented, "" when none
    std::string staffCode; // the staff member the token belongs to, "" when none

    std::optional<std::string> query(const std::string &name) const;
    // A query item that must be present and not empty; throws StoreError 400
    // "missingParameter" otherwise.
    std::string requiredQuery(const std::string &name) const;
    // The body as JSON; throws StoreError 400 "malformedRequest" when it is not JSON.
    Json json() const;
    // The body as a JSON object; throws StoreError 400 "malformedRequest" for anything else.
    Json jsonObject() const;
};

// A route's answer: a JSON body (null: empty body) under a status.
struct StoreReply
{
    int status = 200;
    Json body;
    // A file's bytes answered as they are (a picture), in place of the JSON body when the type
    // is set.
    std::string fileBytes;
    std::string fileType;

    static StoreReply ok(Json body) { return {200, std::move(body), {}, {}}; }
    static StoreReply file(std::string bytes, std::string type)
    {
        return {200, Json(), std::move(bytes), std::move(type)};
    }
    static StoreReply error(int status, const std::string &detail, Json args = Json::array())
    {
        return {status, Json{{"detail", detail}, {"args", std::move(args)}}, {}, {}};
    }
};

// Thrown by a route handler to answer the server's error shape {"detail": code, "args": [...]}.
class StoreError : public std::runtime_error
{
public:
    StoreError(int status, const std::string &detail, Json args = Json::array())
        : std::runtime_error(detail), m_status(status), m_args(std::move(args))
    {
    }
    StoreReply reply() const { return StoreReply::error(m_status, what(), m_args); }

private:
    int m_status;
    Json m_args;
};

using RouteHandler = std::function<StoreReply(const StoreRequest &, StoreServer &)>;

// A stand-in for the store server: real HTTP on 127.0.0.1, routes under "/api", state in memory
// (StoreData, seeded from a folder of JSON files), every request recorded (RequestLog), faults
// injectable per route, bearer tokens checked on the routes that need a signed-in staff member.
//
// The server runs on its own threads; handlers never touch Qt, so a test can wait on the Qt event
// loop while the application talks to it. The destructor stops the server, cuts injected delays
// short and joins its threads.
//
// Each area of the server registers its routes from its own file; routes.cpp lists them all.
class StoreServer
{
public:
    // Loads the seed folder (if given), installs every area's routes and starts listening on
    // `port` (0: an ephemeral port). Throws std::runtime_error when it cannot listen.
    explicit StoreServer(const std::string &seedFolder = {}, int port = 0);
    ~StoreServer();
    StoreServer(const StoreServer &) = delete;
    StoreServer &operator=(const StoreServer &) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT", the value for the configuration's server base URL.
    QString baseUrl() const;

    StoreData &data() { return m_data; }
    RequestLog &requests() { return m_log; }
    // The handhelds' push service hosted at the server's address; tests publish through it.
    PushBroker &pushBroker() { return m_pushBroker; }

    // Registers a route. `pattern` is the path below "/api"; a segment written "{name}" matches
    // any one segment and is handed to the handler as params["name"]. The trailing "/" is part of
    // the path: "/pos/login/" and "/pos/login" are different routes, as on the real server.
    // A later registration of the same method and pattern replaces the earlier one.
    void route(const std::string &method, const std::string &pattern, Access access,
               RouteHandler handler);

    // Installs a fault for `method` ("*": any) and `pathPattern` (a path or route pattern below
    // "/api"; "{name}" segments match any segment). It replaces a fault on the same key. A fault
    // with query items to match (RouteFault::whenQuery) passes over the requests without them.
    void setFault(const std::string &method, const std::string &pathPattern, RouteFault fault);
    void clearFault(const std::string &method, const std::string &pathPattern);
    void clearFaults();

    // How the new lines of a send come back when the order is read again (LineEcho::Exact unless
    // chosen otherwise). Chosen when the server is started, before terminals send to it.
    void setLineEcho(LineEcho echo) { m_lineEcho = echo; }
    LineEcho lineEcho() const { return m_lineEcho; }

    // The clock the stand-in times its records and its replies' "Date" by: the machine's, `ahead`
    // of it (negative: behind), as a store server whose clock differs from the tills'. One clock
    // for every stand-in of the process; 0 again when this server stops.
    void setClockAhead(std::chrono::milliseconds ahead);
    // The zone the stand-in's clock is read in, as a store server abroad or set to its own zone:
    // its records' times are that zone's wall clock (written without a zone), and its replies'
    // "Date" names the zone by its offset ("Sat, 19 Dec 2026 11:14:33 +0900", the numeric form
    // of RFC 2822 dates). None: the machine's zone, and "Date" in GMT as HTTP servers write it.
    // One zone for every stand-in of the process; none again when this server stops.
    void setUtcOffset(std::optional<std::chrono::minutes> offset);

    // Tokens: the sign-in route issues them; tests may issue one directly to act as signed in.
    std::string issueToken(const std::string &staffCode);
    std::optional<std::string> staffForToken(const std::string &token) const;
    void revokeTokens();

    // Stops listening and joins the server thread; called by the destructor.
    void stop();
    // Listens again on the same port after stop(), with the data, routes, faults and tokens it
    // had (the server coming back after an outage); does nothing while it is running.
    void start();
    // A restart of the store server: its connections close and it listens again on the same port
    // with its data (its database outlives the process) but none of the tokens it issued, so
    // every request signed with one is answered 401 "Invalid token." until staff sign in again.
    void restart();

private:
    struct Route;
    struct FaultEntry;
    void dispatch(const httplib::Request &req, httplib::Response &res);
    std::optional<RouteFault> takeFault(const std::string &method, const std::string &path,
                                        const std::multimap<std::string, std::string> &query);
    bool waitOrStop(int ms);
    // Binds `port` (0: any free port) and starts the listening thread; throws when it cannot.
    void listen(int port);

    StoreData m_data;
    RequestLog m_log;
    PushBroker m_pushBroker;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;

    mutable std::shared_mutex m_routesMutex;
    std::vector<std::shared_ptr<Route>> m_routes;

    std::mutex m_faultsMutex;
    std::vector<FaultEntry> m_faults;

    mutable std::mutex m_tokensMutex;
    std::map<std::string, std::string> m_tokens; // token to staff code

    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    std::atomic<bool> m_stopping{false};
    std::atomic<LineEcho> m_lineEcho{LineEcho::Exact};
    bool m_clockSet = false;
};

} // namespace brevane::test
