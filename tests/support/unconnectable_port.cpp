/*
 * Opens a listener on a kernel-chosen loopback port, then starts three connections to it and keeps
 * their descriptors. The destructor closes those fillers and the listener, so the port stays
 * blocked only while the object lives.
 */
#include "tests/support/unconnectable_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace brevane::test {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

UnconnectablePort::UnconnectablePort()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 0) != 0)
        throw std::runtime_error("cannot open the unconnectable port");
    // Binding to port 0 let the kernel pick the number, so it has to be read back before the
    // fillers can target it.
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);

    // Fill the accept queue; connections beyond it are never completed.
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a blocking connect against the full queue would hang this
        // constructor.
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        sockaddr_in target = loopback(m_port);
        ::connect(filler, reinterpret_cast<sockaddr *>(&target), sizeof target);
        m_fillers.push_back(filler);
    }
    // The connects return before their handshakes settle; this pause gives the kernel time to fill
    // the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

UnconnectablePort::~UnconnectablePort()
{
    for (const int filler : m_fillers)
        ::close(filler);
    if (m_listener >= 0)
        ::close(m_listener);
}

} // namespace brevane::test
