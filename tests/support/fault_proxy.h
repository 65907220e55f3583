#pragma once

#include "app/core/json_support.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace brevane::test {

// What the proxy does with a request instead of passing it through unchanged.
struct ProxyFault
{
    enum class Kind {
        Status,      // answers `status` with `body`; the server never sees the request
        NoAnswer,    // holds the request unanswered until the client gives up
        ResetBefore, // closes the connection before the server sees the request
        ResetAfter,  // the server does the work, then the connection closes without its reply
        StatusAfter, // the server does the work, then a gateway answers `status` with `body`
        Malformed,   // answers 200 with a JSON content type and a body that is not JSON
        WrongShape,  // answers 200 with valid JSON of a shape no route gives (`body`)
        Endless,     // answers 200 with a JSON content type and a body that never ends
                     // (chunked, no length), until the client closes the connection
        EndlessAfter, // the server does the work, then the reply is one that never ends
        Edited,      // the server's JSON reply passed back as `edit` changed it (a forged value)
        Delay,       // passes the request on after `delayMs`
        Held,        // passes the request on once `release` is called (its client may be gone);
                     // clearing the faults does not drop it
    };
    Kind kind = Kind::Status;
    int status = 0;
    Json body;
    int delayMs = 0;
    int remaining = 1; // requests it applies to; -1 for every request until cleared
    int passing = 0;   // matching requests passed on unchanged before it applies
    std::function<void(Json &)> edit;

    static ProxyFault reply(int status, Json body)
    {
        ProxyFault fault;
        fault.status = status;
        fault.body = std::move(body);
        return fault;
    }
    static ProxyFault of(Kind kind)
    {
        ProxyFault fault;
        fault.kind = kind;
        return fault;
    }
    // The server does the work; its reply is replaced by a gateway's `status`.
    static ProxyFault after(int status, Json body)
    {
        ProxyFault fault = reply(status, std::move(body));
        fault.kind = Kind::StatusAfter;
        return fault;
    }
    static ProxyFault edited(std::function<void(Json &)> edit)
    {
        ProxyFault fault;
        fault.kind = Kind::Edited;
        fault.edit = std::move(edit);
        return fault;
    }
    static ProxyFault delay(int ms)
    {
        ProxyFault fault;
        fault.kind = Kind::Delay;
        fault.delayMs = ms;
        return fault;
    }
    ProxyFault &&always() &&
    {
        remaining = -1;
        return std::move(*this);
    }
    // Applies from the request after the next `count` matching ones, which pass unchanged.
    ProxyFault &&afterPassing(int count) &&
    {
        passing = count;
        return std::move(*this);
    }
};

// One request as it reached the proxy.
struct ProxiedRequest
{
    std::string method;
    std::string path; // as sent, with "/api"
    std::string body;
    bool faulted = false;   // a fault was applied to it
    bool forwarded = false; // the server received it
    int status = 0;         // answered to the client; -1 when the connection was closed instead
    // A reply that never ends: the bytes of it written, and whether its client closed the
    // connection (the proxy's next write failed) rather than the proxy ending it.
    std::uint64_t endlessBytes = 0;
    bool closedByClient = false;
};

// Real HTTP on 127.0.0.1 between the application and the stand-in store server: every request is
// passed on to the server and its reply passed back, unless a fault scripted for its method and
// path says otherwise. Every request is logged, so a test sees exactly what the client sent.
class FaultProxy
{
public:
    explicit FaultProxy(int serverPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy &) = delete;
    FaultProxy &operator=(const FaultProxy &) = delete;

    // "http://127.0.0.1:PORT", the base URL the application is pointed at.
    QString baseUrl() const;

    // `method` ("*": any) and `path` below "/api", exactly as sent (query excluded).
    void setFault(const std::string &method, const std::string &path, ProxyFault fault);
    // Removes every fault and lets held requests go unanswered (their connection closes).
    void clearFaults();
    // Passes every request held by a `Held` fault on to the server.
    void release();

    std::vector<ProxiedRequest> log() const;
    size_t count(const std::string &method, const std::string &path) const;
    void clearLog();

private:
    struct Rule
    {
        std::string method;
        std::string path;
        ProxyFault fault;
    };
    void handle(const httplib::Request &req, httplib::Response &res);
    bool takeFault(const std::string &method, const std::string &path, ProxyFault &fault);
    size_t append(ProxiedRequest entry);
    void update(size_t index, bool forwarded, int status);
    // Answers with a body that never ends, noting in entry `index` how it went.
    void answerEndlessly(size_t index, httplib::Response &res);
    bool forward(const httplib::Request &req, httplib::Response &res);
    // Waits `ms` or until the proxy stops or its faults are cleared; false when cut short.
    bool hold(int ms);
    bool stopping() const;

    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
    int m_serverPort = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    unsigned m_generation = 0;
    unsigned m_released = 0;
    bool m_stopping = false;
    std::vector<Rule> m_rules;
    std::vector<ProxiedRequest> m_log;
};

} // namespace brevane::test
