/*
 * Listens on a loopback port and relays HTTP requests to the server behind it, spoiling those that
 * match a scripted rule. A request runs on a library worker thread: `handle` looks for a rule,
 * logs the request, then relays it, answers it itself or cuts its connection, and notes the
 * outcome in the log entry. Tests change rules and read the log from their own thread, so one
 * mutex guards rules, log, counters and stop flag. Waiting requests sleep on one condition
 * variable, which clearing, releasing and stopping notify.
 */
#include "tests/support/fault_proxy.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <csignal>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace brevane::test {

namespace {

// Gives -1 for a descriptor that is no socket, has no peer when the peer is asked for, or is not
// IPv4. The listening socket shares the local port of the connections it accepts but has no peer,
// so it can't be mistaken for one of them.
int proxySocketPort(int fd, bool peer)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int result = peer ? ::getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length)
                            : ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    if (result != 0 || address.ss_family != AF_INET)
        return -1;
    // The port is stored in network byte order, while the ports it is compared with are plain
    // numbers.
    return ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
}

// Closes the proxy's end of one client connection: the client sees it drop without a reply. The
// HTTP library hands out no sockets, so it is found among the process's descriptors by its ports.
void dropProxiedConnection(int localPort, int remotePort)
{
    // The socket is shut down but not closed: its descriptor belongs to the HTTP library, and
    // closing it here would free the number for reuse while the library still holds it.
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return;
    while (dirent *entry = ::readdir(fds)) {
        // Skips "." and "..", which `atoi` would turn into descriptor 0.
        if (entry->d_name[0] == '.')
            continue;
        const int fd = std::atoi(entry->d_name);
        if (fd == ::dirfd(fds))
            continue;
        // Both ports are needed: the local one is common to all the proxy's connections, the
        // remote one tells them apart. A client in this same process has the two swapped on its
        // own end, so that end does not match.
        if (proxySocketPort(fd, false) == localPort && proxySocketPort(fd, true) == remotePort) {
            // A zero linger turns the close into a reset where the system allows it.
            const linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
            ::shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    ::closedir(fds);
}

std::string lowerHeaderName(std::string text)
{
    // Taken as unsigned char because `tolower` is undefined for negative values, which a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

FaultProxy::FaultProxy(int serverPort)
    : m_http(std::make_unique<httplib::Server>()), m_serverPort(serverPort)
{
    // Holds for the whole process: writing to a connection whose other end is gone then fails with
    // an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    const auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        handle(req, res);
    };
    m_http->Get(".*", handler);
    m_http->Post(".*", handler);
    m_http->Put(".*", handler);
    m_http->Patch(".*", handler);
    m_http->Delete(".*", handler);
    // A kept-alive connection occupies its worker while idle, so an idle one is given up after a
    // second.
    m_http->set_keep_alive_timeout(1);
    m_http->set_keep_alive_max_count(1000);
    m_http->set_tcp_nodelay(true);
    // A client that stops taking a reply for a while is not taken for one that closed it.
    m_http->set_write_timeout(30, 0);
    // Held, delayed and endless requests block their worker for as long as they last, so the
    // pool's size limits how many can be open beside ordinary traffic.
    m_http->new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Bound before the thread starts, so the port is known, and a failure can be thrown, on the
    // constructing thread.
    m_port = m_http->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("the fault proxy cannot listen");
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FaultProxy::~FaultProxy()
{
    {
        // The flag goes up before the server is stopped: waits and endless replies end on seeing
        // it. The listening thread finishes only after its workers, so without this the join could
        // last as long as a held request, up to two minutes.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        while (true) {
            m_http->stop();
            if (!m_http->is_running())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_thread.join();
    }
}

QString FaultProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FaultProxy::setFault(const std::string &method, const std::string &path, ProxyFault fault)
{
    std::lock_guard lock(m_mutex);
    // One rule is kept for a pair of method and path, so setting it again replaces the old one
    // with its counters. "*" counts as a method of its own here: a "*" rule and a "GET" rule for
    // one path stay side by side, and the earlier set is tried first.
    m_rules.erase(std::remove_if(m_rules.begin(), m_rules.end(),
                                 [&](const Rule &rule) {
                                     return rule.method == method && rule.path == path;
                                 }),
                  m_rules.end());
    m_rules.push_back(Rule{method, path, std::move(fault)});
}

void FaultProxy::clearFaults()
{
    {
        std::lock_guard lock(m_mutex);
        m_rules.clear();
        // `hold` compares this with the value it saw at its start, so clearing ends the waits
        // under way but not those begun later.
        ++m_generation;
    }
    m_wake.notify_all();
}

void FaultProxy::release()
{
    {
        std::lock_guard lock(m_mutex);
        // Lets go all `Held` requests waiting now; one that starts to wait afterwards needs
        // another call.
        ++m_released;
    }
    m_wake.notify_all();
}

std::vector<ProxiedRequest> FaultProxy::log() const
{
    // Returns a copy, as requests in progress go on changing the entries.
    std::lock_guard lock(m_mutex);
    return m_log;
}

size_t FaultProxy::count(const std::string &method, const std::string &path) const
{
    // Accepts both forms: "/pos/tables/" is counted as "/api/pos/tables/", and a path already
    // starting with "/api/" is taken as it is. The method is compared literally, so "*" is no
    // wildcard here.
    const std::string full = path.rfind("/api/", 0) == 0 ? path : "/api" + path;
    std::lock_guard lock(m_mutex);
    return size_t(std::count_if(m_log.begin(), m_log.end(), [&](const ProxiedRequest &entry) {
        return entry.method == method && entry.path == full;
    }));
}

void FaultProxy::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

bool FaultProxy::takeFault(const std::string &method, const std::string &path, ProxyFault &fault)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if ((it->method != "*" && it->method != method) || it->path != path)
            continue;
        // With `passing` 2 and `remaining` 1, the first two matching requests go through, the
        // third gets the fault and the rule is removed. A rule still letting requests pass ends
        // the search, so later rules are not tried for that request.
        if (it->fault.passing > 0) {
            --it->fault.passing;
            return false;
        }
        // Copied out before the rule may be erased; the caller uses the copy without the lock.
        fault = it->fault;
        // A `remaining` of -1 is not counted down, so that rule stays until it is cleared or
        // replaced.
        if (it->fault.remaining > 0 && --it->fault.remaining == 0)
            m_rules.erase(it);
        return true;
    }
    return false;
}

size_t FaultProxy::append(ProxiedRequest entry)
{
    std::lock_guard lock(m_mutex);
    m_log.push_back(std::move(entry));
    return m_log.size() - 1;
}

void FaultProxy::update(size_t index, bool forwarded, int status)
{
    std::lock_guard lock(m_mutex);
    // The log may have been cleared while the request was in progress, leaving the index past its
    // end.
    if (index < m_log.size()) {
        m_log[index].forwarded = forwarded;
        m_log[index].status = status;
    }
}

void FaultProxy::answerEndlessly(size_t index, httplib::Response &res)
{
    // An opening brace, then white space as fast as the client takes it, chunked with no length,
    // until the client closes the connection; bounded, so the proxy stops by itself should
    // nobody close it.
    res.status = 200;
    // This only registers the provider; the library calls it repeatedly after `handle` has
    // returned, with `offset` the body bytes written so far.
    res.set_chunked_content_provider(
        "application/json; charset=utf-8",
        [this, index](size_t offset, httplib::DataSink &sink) {
            constexpr size_t kBound = size_t(1) << 30;
            static const std::string filler(256 * 1024, ' ');
            // `stopping` takes the mutex itself, so it has to be called before the lock below.
            if (offset >= kBound || stopping()) {
                sink.done();
                return true;
            }
            // Written without the lock, so a slow client does not hold up other requests or the
            // test's reading of the log.
            const bool written =
                offset == 0 ? sink.write("{", 1) : sink.write(filler.data(), filler.size());
            std::lock_guard lock(m_mutex);
            if (index < m_log.size()) {
                // The first call writes one byte, giving 1; the second starts at offset 1 and
                // gives 1 + 262144 = 262145.
                if (written)
                    m_log[index].endlessBytes = offset + (offset == 0 ? 1 : filler.size());
                else
                    m_log[index].closedByClient = true;
            }
            return written;
        });
}

bool FaultProxy::stopping() const
{
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

bool FaultProxy::hold(int ms)
{
    std::unique_lock lock(m_mutex);
    // Must be read under the same lock the wait releases, or a clearing in between would go
    // unnoticed.
    const unsigned generation = m_generation;
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        return m_stopping || m_generation != generation;
    });
}

bool FaultProxy::forward(const httplib::Request &req, httplib::Response &res)
{
    httplib::Client client("127.0.0.1", m_serverPort);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(60, 0);
    httplib::Request out;
    out.method = req.method;
    // The target includes the query, which `path` lacks.
    out.path = req.target;
    for (const auto &[name, value] : req.headers) {
        const std::string key = lowerHeaderName(name);
        // These describe the client's connection to the proxy, or were added by the library on
        // receipt; the onward request gets its own.
        if (key == "host" || key == "content-length" || key == "connection" ||
            key == "transfer-encoding" || key == "remote_addr" || key == "remote_port" ||
            key == "local_addr" || key == "local_port")
            continue;
        out.headers.emplace(name, value);
    }
    out.body = req.body;
    const httplib::Result result = client.send(out);
    if (!result)
        return false;
    res.status = result->status;
    // The server's time passes through, as a proxy passes it.
    if (result->has_header("Date"))
        res.set_header("Date", result->get_header_value("Date"));
    std::string type = result->get_header_value("Content-Type");
    res.set_content(result->body, type.empty() ? "application/json" : type.c_str());
    return true;
}

void FaultProxy::handle(const httplib::Request &req, httplib::Response &res)
{
    ProxiedRequest entry;
    entry.method = req.method;
    entry.path = req.path;
    entry.body = req.body;
    const std::string below = req.path.rfind("/api", 0) == 0 ? req.path.substr(4) : req.path;
    ProxyFault fault;
    entry.faulted = takeFault(req.method, below, fault);
    // Logged on arrival with status 0, so a test can count a request that is still held or
    // delayed.
    const size_t index = append(entry);
    const auto drop = [&](bool forwarded) {
        // Noted before the connection is cut, so a client that sees the drop finds the entry
        // already settled.
        update(index, forwarded, -1);
        dropProxiedConnection(req.local_port, req.remote_port);
    };
    const auto pass = [&] {
        if (forward(req, res))
            update(index, true, res.status);
        else
            drop(false);
    };
    if (!entry.faulted) {
        pass();
        return;
    }
    switch (fault.kind) {
    case ProxyFault::Kind::Status:
        res.status = fault.status;
        // A null body is sent as an empty one; `dump` would give the text "null".
        res.set_content(fault.body.is_null() ? std::string() : fault.body.dump(),
                        "application/json; charset=utf-8");
        update(index, false, fault.status);
        return;
    case ProxyFault::Kind::NoAnswer:
        // Held until the faults are cleared or the proxy stops; the client gives up first.
        hold(120000);
        drop(false);
        return;
    case ProxyFault::Kind::ResetBefore:
        drop(false);
        return;
    case ProxyFault::Kind::ResetAfter: {
        httplib::Response ignored;
        const bool forwarded = forward(req, ignored);
        drop(forwarded);
        return;
    }
    case ProxyFault::Kind::StatusAfter: {
        httplib::Response ignored;
        const bool forwarded = forward(req, ignored);
        res.status = fault.status;
        res.set_content(fault.body.is_null() ? std::string() : fault.body.dump(),
                        "application/json; charset=utf-8");
        update(index, forwarded, fault.status);
        return;
    }
    case ProxyFault::Kind::Malformed:
        res.status = 200;
        res.set_content("{\"result\": {\"unterminated", "application/json; charset=utf-8");
        update(index, false, 200);
        return;
    case ProxyFault::Kind::WrongShape:
        res.status = 200;
        res.set_content((fault.body.is_null() ? Json{{"message", "ok"}} : fault.body).dump(),
                        "application/json; charset=utf-8");
        update(index, false, 200);
        return;
    case ProxyFault::Kind::Endless:
        answerEndlessly(index, res);
        update(index, false, 200);
        return;
    case ProxyFault::Kind::EndlessAfter: {
        httplib::Response ignored;
        const bool forwarded = forward(req, ignored);
        answerEndlessly(index, res);
        update(index, forwarded, 200);
        return;
    }
    case ProxyFault::Kind::Edited:
        if (!forward(req, res)) {
            drop(false);
            return;
        }
        // Parsed without exceptions: a reply that is not JSON goes back as the server gave it.
        if (Json body = Json::parse(res.body, nullptr, false); !body.is_discarded()) {
            fault.edit(body);
            res.set_content(body.dump(), "application/json; charset=utf-8");
        }
        update(index, true, res.status);
        return;
    case ProxyFault::Kind::Delay:
        // The result is ignored: clearing the faults or stopping shortens the delay, but the
        // request is still passed on.
        hold(fault.delayMs);
        pass();
        return;
    case ProxyFault::Kind::Held: {
        // Cleared faults do not drop it: it waits for its release (or the proxy's end).
        std::unique_lock lock(m_mutex);
        const unsigned released = m_released;
        m_wake.wait_for(lock, std::chrono::seconds(120),
                        [&] { return m_stopping || m_released != released; });
        // The wait also ends by timeout, so the reason is checked again; stopping wins over a
        // release.
        const bool go = !m_stopping && m_released != released;
        // `pass` and `drop` lock the same mutex through `update`, so keeping it here would
        // deadlock.
        lock.unlock();
        if (go)
            pass();
        else
            drop(false);
        return;
    }
    }
}

} // namespace brevane::test
