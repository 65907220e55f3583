#pragma once

#include <QString>

#include <vector>

namespace brevane::test {

// A loopback port that takes no new connection: a listening socket that never accepts, whose
// accept queue is already full, so the kernel drops every further connection attempt and the
// connecting side waits, exactly like a server that does not answer.
class UnconnectablePort
{
public:
    UnconnectablePort();
    ~UnconnectablePort();
    UnconnectablePort(const UnconnectablePort &) = delete;
    UnconnectablePort &operator=(const UnconnectablePort &) = delete;

    int port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace brevane::test
