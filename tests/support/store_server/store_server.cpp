#include "tests/support/store_server/store_server.h"

#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"

#include <httplib.h>

#include <QLocale>

#include <arpa/inet.h>
#include <csignal>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

namespace brevane::test {

namespace {

std::vector<std::string> segments(const std::string &path)
{
    // Keeps empty segments so that a trailing "/" stays significant.
    std::vector<std::string> result;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            result.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    result.push_back(current);
    return result;
}

bool isParameter(const std::string &segment)
{
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// Matches a path against a pattern with "{name}" segments; fills `params` on success.
bool matchPath(const std::vector<std::string> &pattern, const std::string &path,
               std::map<std::string, std::string> *params)
{
    const auto parts = segments(path);
    if (parts.size() != pattern.size())
        return false;
    std::map<std::string, std::string> found;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (isParameter(pattern[i])) {
            if (parts[i].empty())
                return false;
            found[pattern[i].substr(1, pattern[i].size() - 2)] = parts[i];
        } else if (pattern[i] != parts[i]) {
            return false;
        }
    }
    if (params)
        *params = std::move(found);
    return true;
}

std::string belowApi(const std::string &path)
{
    if (path.rfind("/api/", 0) == 0)
        return path.substr(4);
    return path;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int localPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
    return -1;
}

int peerPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
    return -1;
}

// Shuts down every socket of this process that `matches` (given its local and peer port), or
// only the first one when `firstOnly`: the peer sees the connection close. The HTTP library hands
// out no sockets, so they are found among the process's descriptors.
template <class Match> void shutDownSockets(Match matches, bool firstOnly)
{
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return;
    while (dirent *entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.')
            continue;
        const int fd = std::atoi(entry->d_name);
        if (fd == ::dirfd(fds))
            continue;
        if (matches(localPort(fd), peerPort(fd))) {
            ::shutdown(fd, SHUT_RDWR);
            if (firstOnly)
                break;
        }
    }
    ::closedir(fds);
}

// A dropped request: the client sees its connection close with no reply at all.
void shutDownConnection(const httplib::Request &req)
{
    shutDownSockets(
        [&req](int local, int peer) { return local == req.local_port && peer == req.remote_port; },
        true);
}

void answerJson(httplib::Response &res, int status, const Json &body)
{
    res.status = status;
    // With its charset named, the HTTP library leaves the reply uncompressed: compressing a large
    // reply at its highest setting cost more than a hundred milliseconds per request on loopback.
    const char *type = "application/json; charset=utf-8";
    if (body.is_null())
        res.set_content("", type);
    else
        res.set_content(body.dump(), type);
}

} // namespace

struct StoreServer::Route
{
    std::string method;
    std::string pattern;
    std::vector<std::string> parts;
    Access access;
    RouteHandler handler;
};

struct StoreServer::FaultEntry
{
    std::string method;
    std::string pattern;
    std::vector<std::string> parts;
    RouteFault fault;
};

std::optional<std::string> StoreRequest::query(const std::string &name) const
{
    const auto it = queryItems.find(name);
    return it == queryItems.end() ? std::nullopt : std::optional(it->second);
}

Json StoreRequest::jsonObject() const
{
    Json parsed = json();
    if (!parsed.is_object())
        throw StoreError(400, "malformedRequest");
    return parsed;
}

std::string StoreRequest::requiredQuery(const std::string &name) const
{
    const auto value = query(name);
    if (!value || value->empty())
        throw StoreError(400, "missingParameter", Json::array({name}));
    return *value;
}

Json StoreRequest::json() const
{
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded())
        throw StoreError(400, "malformedRequest");
    return parsed;
}

StoreServer::StoreServer(const std::string &seedFolder, int port)
{
    // A client that vanishes mid-reply must not take the test process down with it.
    std::signal(SIGPIPE, SIG_IGN);
    if (!seedFolder.empty())
        m_data.loadFolder(seedFolder);
    installStoreRoutes(*this);
    listen(port);
}

void StoreServer::listen(int port)
{
    m_http = std::make_unique<httplib::Server>();
    const auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        dispatch(req, res);
    };
    m_http->Get(".*", handler);
    m_http->Post(".*", handler);
    m_http->Put(".*", handler);
    m_http->Patch(".*", handler);
    m_http->Delete(".*", handler);
    // Short keep-alive so that stopping never waits long on an idle client connection.
    m_http->set_keep_alive_timeout(1);
    // Many requests per connection, as production servers allow; with the library's default of
    // five, a client that keeps its connections open would still reconnect every fifth request.
    m_http->set_keep_alive_max_count(1000);
    // A worker per connection the clients may hold open at once: an idle keep-alive connection
    // occupies its worker until it times out, so a small pool would queue a burst of requests
    // behind idle connections on a machine with few cores.
    m_http->new_task_queue = [] { return new httplib::ThreadPool(64); };
    // The library writes a reply's head and body separately; with Nagle's algorithm the body waits
    // for the client's delayed acknowledgement (about 40 ms) on every reused connection.
    m_http->set_tcp_nodelay(true);
    // Every reply carries the server's time as it is sent, as HTTP servers write it: in GMT, or
    // in the zone its clock is read in, named by its offset (see setUtcOffset).
    m_http->set_post_routing_handler([](const httplib::Request &, httplib::Response &res) {
        const std::optional<int> offset = shift::utcOffsetSeconds();
        if (!offset) {
            res.set_header("Date", QLocale::c()
                                       .toString(shift::now().toUTC(),
                                                 QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                                       .toStdString());
            return;
        }
        const int minutes = std::abs(*offset) / 60;
        const QString zone = QStringLiteral("%1%2%3")
                                 .arg(*offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                 .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        res.set_header("Date", (QLocale::c().toString(shift::now(),
                                                      QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
                                QLatin1Char(' ') + zone)
                                   .toStdString());
    });

    if (port == 0) {
        m_port = m_http->bind_to_any_port("127.0.0.1");
    } else if (m_http->bind_to_port("127.0.0.1", port)) {
        m_port = port;
    } else {
        m_port = 0;
    }
    if (m_port <= 0)
        throw std::runtime_error("the store server cannot listen on 127.0.0.1:" +
                                 std::to_string(port));
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void StoreServer::start()
{
    if (m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = false;
    }
    m_pushBroker.reopen();
    listen(m_port);
}

void StoreServer::restart()
{
    stop();
    revokeTokens();
    start();
}

StoreServer::~StoreServer()
{
    stop();
}

void StoreServer::setClockAhead(std::chrono::milliseconds ahead)
{
    m_clockSet = true;
    shift::setClockAheadMs(ahead.count());
}

void StoreServer::setUtcOffset(std::optional<std::chrono::minutes> offset)
{
    m_clockSet = true;
    shift::setUtcOffsetSeconds(offset ? std::optional<int>(int(offset->count() * 60))
                                      : std::nullopt);
}

void StoreServer::stop()
{
    if (std::exchange(m_clockSet, false)) {
        shift::setClockAheadMs(0);
        shift::setUtcOffsetSeconds(std::nullopt);
    }
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_pushBroker.shutdown();
    if (m_thread.joinable()) {
        // stop() may run before the listening loop has started; keep asking until it ends. The
        // loop ends once every worker has: a client that keeps its connections open between
        // requests would hold a worker in the keep-alive wait until it times out, so those
        // connections are closed.
        const int port = m_port;
        while (true) {
            m_http->stop();
            shutDownSockets([port](int local, int peer) { return local == port && peer > 0; },
                            false);
            if (!m_http->is_running())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_thread.join();
    }
}

QString StoreServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void StoreServer::route(const std::string &method, const std::string &pattern, Access access,
                        RouteHandler handler)
{
    auto entry = std::make_shared<Route>(
        Route{method, pattern, segments(pattern), access, std::move(handler)});
    std::unique_lock lock(m_routesMutex);
    for (auto &existing : m_routes) {
        if (existing->method == method && existing->pattern == pattern) {
            existing = std::move(entry);
            return;
        }
    }
    m_routes.push_back(std::move(entry));
}

void StoreServer::setFault(const std::string &method, const std::string &pathPattern,
                           RouteFault fault)
{
    const std::string pattern = belowApi(pathPattern);
    std::lock_guard lock(m_faultsMutex);
    for (auto &existing : m_faults) {
        if (existing.method == method && existing.pattern == pattern) {
            existing.fault = std::move(fault);
            return;
        }
    }
    m_faults.push_back(FaultEntry{method, pattern, segments(pattern), std::move(fault)});
}

void StoreServer::clearFault(const std::string &method, const std::string &pathPattern)
{
    const std::string pattern = belowApi(pathPattern);
    std::lock_guard lock(m_faultsMutex);
    std::erase_if(m_faults, [&](const FaultEntry &entry) {
        return entry.method == method && entry.pattern == pattern;
    });
}

void StoreServer::clearFaults()
{
    std::lock_guard lock(m_faultsMutex);
    m_faults.clear();
}

std::optional<RouteFault>
StoreServer::takeFault(const std::string &method, const std::string &path,
                       const std::multimap<std::string, std::string> &query)
{
    const auto carriesQuery = [&query](const RouteFault &fault) {
        for (const auto &[name, wanted] : fault.queryMatch) {
            const auto [first, last] = query.equal_range(name);
            const std::string &value = wanted;
            if (std::none_of(first, last,
                             [&value](const auto &item) { return item.second == value; }))
                return false;
        }
        return true;
    };
    std::lock_guard lock(m_faultsMutex);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if ((it->method != "*" && it->method != method) || !matchPath(it->parts, path, nullptr) ||
            !carriesQuery(it->fault))
            continue;
        RouteFault fault = it->fault;
        if (it->fault.remaining > 0 && --it->fault.remaining == 0)
            m_faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

std::string StoreServer::issueToken(const std::string &staffCode)
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::ostringstream token;
    token << std::hex << generator() << generator();
    std::lock_guard lock(m_tokensMutex);
    m_tokens[token.str()] = staffCode;
    return token.str();
}

std::optional<std::string> StoreServer::staffForToken(const std::string &token) const
{
    std::lock_guard lock(m_tokensMutex);
    const auto it = m_tokens.find(token);
    return it == m_tokens.end() ? std::nullopt : std::optional(it->second);
}

void StoreServer::revokeTokens()
{
    std::lock_guard lock(m_tokensMutex);
    m_tokens.clear();
}

bool StoreServer::waitOrStop(int ms)
{
    std::unique_lock lock(m_stopMutex);
    return !m_stopSignal.wait_for(lock, std::chrono::milliseconds(ms),
                                  [this] { return m_stopping.load(); });
}

void StoreServer::dispatch(const httplib::Request &req, httplib::Response &res)
{
    RecordedRequest record;
    record.method = req.method;
    record.path = req.path;
    record.target = req.target;
    const auto mark = req.target.find('?');
    if (mark != std::string::npos)
        record.query = req.target.substr(mark + 1);
    for (const auto &[name, value] : req.params)
        record.queryItems.emplace(name, value);
    for (const auto &[name, value] : req.headers)
        record.headers.emplace(lower(name), value);
    record.body = req.body;
    record.clientPort = req.remote_port;
    const size_t index = m_log.append(std::move(record));

    const auto finish = [&](int status, const Json &body) {
        answerJson(res, status, body);
        m_log.setStatus(index, status);
    };

    // Besides the API, the server serves its files (the category pictures) under "/files/".
    const bool isFile = req.path.rfind("/files/", 0) == 0;
    if (!isFile && req.path != "/api" && req.path.rfind("/api/", 0) != 0) {
        finish(404, Json{{"detail", "Not found."}});
        return;
    }
    const std::string path = isFile ? req.path : req.path.substr(4);

    if (auto fault = takeFault(req.method, path, req.params)) {
        // The log is written before the connection goes, so a client that sees the drop also
        // sees it in the log.
        if ((fault->delayMs > 0 && !waitOrStop(fault->delayMs)) || fault->dropConnection) {
            m_log.setStatus(index, -1);
            shutDownConnection(req);
            return;
        }
        if (fault->malformedBody) {
            res.status = fault->status > 0 ? fault->status : 200;
            res.set_content("{\"detail\": \"unterminated", "application/json");
            m_log.setStatus(index, res.status);
            return;
        }
        if (!fault->rawContentType.empty()) {
            res.status = fault->status > 0 ? fault->status : 200;
            res.set_content(fault->rawBody, fault->rawContentType);
            m_log.setStatus(index, res.status);
            return;
        }
        if (fault->status > 0) {
            finish(fault->status, fault->body);
            return;
        }
    }

    StoreRequest request;
    request.method = req.method;
    request.path = path;
    for (const auto &[name, value] : req.params)
        request.queryItems.emplace(name, value);
    request.body = req.body;

    std::shared_ptr<Route> found;
    bool pathKnown = false;
    {
        std::shared_lock lock(m_routesMutex);
        for (const auto &candidate : m_routes) {
            std::map<std::string, std::string> params;
            if (!matchPath(candidate->parts, path, &params))
                continue;
            pathKnown = true;
            if (candidate->method == req.method) {
                found = candidate;
                request.params = std::move(params);
                break;
            }
        }
    }
    if (!found) {
        if (pathKnown)
            finish(405, Json{{"detail", "Method \"" + req.method + "\" not allowed."}});
        else
            finish(404, Json{{"detail", "Not found."}});
        return;
    }

    const std::string authorization = req.get_header_value("Authorization");
    if (authorization.rfind("Bearer ", 0) == 0)
        request.token = authorization.substr(7);
    if (!request.token.empty()) {
        if (auto staff = staffForToken(request.token))
            request.staffCode = *staff;
    }
    if (found->access == Access::Staff && request.staffCode.empty()) {
        finish(401, Json{{"detail", request.token.empty()
                                        ? "Authentication credentials were not provided."
                                        : "Invalid token."}});
        return;
    }

    try {
        const StoreReply reply = found->handler(request, *this);
        if (!reply.fileType.empty()) {
            res.status = reply.status;
            res.set_content(reply.fileBytes, reply.fileType);
            m_log.setStatus(index, reply.status);
            return;
        }
        finish(reply.status, reply.body);
    } catch (const StoreError &error) {
        const StoreReply reply = error.reply();
        finish(reply.status, reply.body);
    } catch (const std::exception &error) {
        finish(500, Json{{"detail", std::string("internal error: ") + error.what()}});
    }
}

} // namespace brevane::test
