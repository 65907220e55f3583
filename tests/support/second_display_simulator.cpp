/*
 * Runs a loopback TCP server on one background thread, which alone handles the connections and
 * their half-received messages. run() polls the wake-up pipe, the listener and the open
 * connections together, cuts received bytes into lines and passes each to handleLine(), which
 * records the frame, joins complete messages and answers according to the mode. Results reach the
 * calling thread through lists guarded by m_mutex, while the mode and the connection counters are
 * atomics.
 */
#include "tests/support/second_display_simulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <memory>
#include <stdexcept>

namespace brevane::test {

struct SecondDisplaySimulator::Connection
{
    int fd = -1;
    std::string buffer;
    // Counts parsed frames over the whole connection, across messages and including out-of-range
    // ones; CloseEarly compares against it.
    int framesRead = 0;
    // The message being received: its kind, its frame count and its pieces by sequence.
    std::string typeRequest;
    long long length = 0;
    std::map<long long, std::string> pieces;
    bool closing = false;
};

Json SecondDisplaySimulator::Message::payloadJson() const
{
    Json parsed = Json::parse(payload, nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

SecondDisplaySimulator::SecondDisplaySimulator(int port)
{
    // Applies to the whole process and stays in force after the simulator is gone.
    std::signal(SIGPIPE, SIG_IGN);
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        throw std::runtime_error("second display: no socket");
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 16) != 0) {
        ::close(m_listener);
        throw std::runtime_error("second display: cannot listen on 127.0.0.1:" +
                                 std::to_string(port));
    }
    // With port 0 the system picks the port at bind, so the real number has to be read back.
    socklen_t length = sizeof(address);
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(m_listener);
        throw std::runtime_error("second display: no wake-up pipe");
    }
    // Started last because run() uses the listener and the pipe at once. A throw above skips the
    // destructor, hence the explicit closes there.
    m_thread = std::thread([this] { run(); });
}

SecondDisplaySimulator::~SecondDisplaySimulator()
{
    const char stop = 'x';
    // poll() waits without a timeout, so this byte is what ends run(). The descriptors are closed
    // only after the join, when nothing polls them any more.
    [[maybe_unused]] const auto written = ::write(m_wake[1], &stop, 1);
    m_thread.join();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    ::close(m_listener);
}

void SecondDisplaySimulator::run()
{
    std::vector<std::unique_ptr<Connection>> connections;
    while (true) {
        // Rebuilt every pass: entry 0 is the pipe, entry 1 the listener, and a later entry i
        // belongs to connections[i - 2]. A connection accepted below has no entry until the next
        // pass.
        std::vector<pollfd> watched;
        watched.push_back({m_wake[0], POLLIN, 0});
        watched.push_back({m_listener, POLLIN, 0});
        for (const auto &c : connections)
            watched.push_back({c->fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                ++m_accepted;
                if (m_mode == Mode::CloseEarly && m_closeAfter <= 0) {
                    ::close(fd);
                } else {
                    auto connection = std::make_unique<Connection>();
                    connection->fd = fd;
                    connections.push_back(std::move(connection));
                    ++m_open;
                }
            }
        }
        for (size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents)
                continue;
            Connection &connection = *connections[i - 2];
            char chunk[65536];
            const ssize_t got = ::read(connection.fd, chunk, sizeof(chunk));
            if (got <= 0) {
                connection.closing = true;
                continue;
            }
            connection.buffer.append(chunk, static_cast<size_t>(got));
            size_t end;
            // One read may hold several frames or part of one; an unfinished line stays in the
            // buffer for the next read.
            while (!connection.closing &&
                   (end = connection.buffer.find('\n')) != std::string::npos) {
                const std::string line = connection.buffer.substr(0, end);
                connection.buffer.erase(0, end + 1);
                handleLine(connection, line);
            }
        }
        // Erasing waits until here, since removing an entry earlier would shift the i - 2 indexes.
        for (auto it = connections.begin(); it != connections.end();) {
            if ((*it)->closing) {
                finish(**it);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto &connection : connections)
        finish(*connection);
}

void SecondDisplaySimulator::handleLine(Connection &connection, const std::string &line)
{
    if (line.empty() || line == "\r")
        return;
    const Json frame = Json::parse(line, nullptr, false);
    if (frame.is_discarded() || !frame.is_object()) {
        // Such a line is neither counted nor answered.
        addError("not a JSON frame: " + line.substr(0, 200));
        return;
    }
    // Missing keys read as "" and 0, as the terminal reads frames too.
    const auto text = [&](const char *key) {
        const auto it = frame.find(key);
        return it != frame.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto number = [&](const char *key) {
        const auto it = frame.find(key);
        return it != frame.end() && it->is_number_integer() ? it->get<long long>() : 0LL;
    };
    Frame read;
    read.typeRequest = text("type_request");
    read.length = number("length");
    read.sequence = number("sequence");
    read.data = text("data");
    {
        // The lock ends with this block because addError() below takes the same non-recursive
        // mutex.
        std::lock_guard lock(m_mutex);
        m_frames.push_back(read);
    }
    ++connection.framesRead;

    // Frame 3 of 2 is an error, yet it stays in m_frames and is still answered as the mode says.
    if (read.length < 1 || read.sequence < 1 || read.sequence > read.length) {
        addError("frame " + std::to_string(read.sequence) + " of " + std::to_string(read.length) +
                 " is out of range");
    } else {
        // No pieces held means a new message starts, with whichever of its frames arrives first.
        if (connection.pieces.empty()) {
            connection.typeRequest = read.typeRequest;
            connection.length = read.length;
        } else if (read.typeRequest != connection.typeRequest || read.length != connection.length) {
            addError("frame " + std::to_string(read.sequence) +
                     " does not belong to the message being received");
        }
        // emplace() keeps the first piece, so a repeat neither replaces data nor brings the
        // message closer to complete.
        if (!connection.pieces.emplace(read.sequence, read.data).second)
            addError("frame " + std::to_string(read.sequence) + " received twice");
        // For three frames arriving as 1, 3, 2, the size reaches 3 on the last one, and the
        // ordered map yields the pieces as 1, 2, 3.
        if (static_cast<long long>(connection.pieces.size()) == connection.length) {
            Message message;
            message.typeRequest = connection.typeRequest;
            message.frameCount = connection.length;
            for (const auto &[sequence, piece] : connection.pieces)
                message.payload += piece;
            connection.pieces.clear();
            std::lock_guard lock(m_mutex);
            m_messages.push_back(std::move(message));
        }
    }

    // Read once so both checks below see the same mode even if a test switches it meanwhile.
    const Mode mode = m_mode;
    if (mode == Mode::CloseEarly && connection.framesRead >= m_closeAfter) {
        connection.closing = true;
        return;
    }
    if (mode == Mode::Acknowledge) {
        const Json ack = {{"type_request", kAcknowledgement},
                          {"length", read.length},
                          {"sequence", read.sequence},
                          {"data", ""}};
        const std::string text = ack.dump() + "\n";
        // A completed message was stored before this send, so a peer holding the last
        // acknowledgement can already find it in messages().
        if (::send(connection.fd, text.data(), text.size(), MSG_NOSIGNAL) < 0)
            connection.closing = true;
    }
}

void SecondDisplaySimulator::finish(Connection &connection)
{
    if (!connection.pieces.empty()) {
        addError("connection closed after " + std::to_string(connection.pieces.size()) + " of " +
                 std::to_string(connection.length) + " frames");
    }
    ::close(connection.fd);
    --m_open;
}

void SecondDisplaySimulator::addError(std::string error)
{
    std::lock_guard lock(m_mutex);
    m_errors.push_back(std::move(error));
}

std::vector<SecondDisplaySimulator::Message> SecondDisplaySimulator::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

size_t SecondDisplaySimulator::messageCount() const
{
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

std::vector<SecondDisplaySimulator::Frame> SecondDisplaySimulator::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

std::vector<std::string> SecondDisplaySimulator::errors() const
{
    std::lock_guard lock(m_mutex);
    return m_errors;
}

// Leaves the connection counters and any half-received message alone, so a message begun before
// can still complete afterwards.
void SecondDisplaySimulator::clear()
{
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_frames.clear();
    m_errors.clear();
}

} // namespace brevane::test
