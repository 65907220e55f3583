#include "app/printing/network_printer_client.h"

#include "app/core/wake_signal.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace brevane {

namespace {

using namespace std::chrono_literals;

// Raises `woken` soon after the socket reports anything, and every few milliseconds while
// `polling`, so a coroutine can re-check a condition that Qt does not signal (the operating
// system's send queue draining).
class SocketProgress
{
public:
    SocketProgress(QAbstractSocket *socket, bool polling)
    {
        m_wake.setSingleShot(!polling);
        QObject::connect(&m_wake, &QTimer::timeout, &m_woken, &WakeSignal::raise);
        auto wake = [this] { m_wake.start(0); };
        QObject::connect(socket, &QAbstractSocket::stateChanged, &m_wake, wake);
        QObject::connect(socket, &QAbstractSocket::errorOccurred, &m_wake, wake);
        QObject::connect(socket, &QAbstractSocket::bytesWritten, &m_wake, wake);
        if (polling)
            m_wake.start(2);
    }
    WakeSignal *woken() { return &m_woken; }

private:
    WakeSignal m_woken;
    QTimer m_wake;
};

#ifdef Q_OS_LINUX
// Watches a connection on a duplicate of its descriptor, so the answer survives Qt closing its
// own descriptor when the printer hangs up.
class KernelQueueWatch
{
public:
    explicit KernelQueueWatch(const QTcpSocket &socket)
        : m_fd(socket.socketDescriptor() >= 0 ? ::dup(int(socket.socketDescriptor())) : -1)
    {
    }
    ~KernelQueueWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    KernelQueueWatch(const KernelQueueWatch &) = delete;
    KernelQueueWatch &operator=(const KernelQueueWatch &) = delete;

    bool valid() const { return m_fd >= 0; }
    // Bytes not yet acknowledged by the printer.
    qint64 pending() const
    {
        int queued = 0;
        return ::ioctl(m_fd, SIOCOUTQ, &queued) == 0 ? queued : -1;
    }
    // Still a live connection: established, or closed by the printer in the normal way after it
    // took what it was sent. A reset leaves it closed.
    bool alive() const
    {
        tcp_info info{};
        socklen_t size = sizeof(info);
        if (::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
            return false;
        return info.tcpi_state == TCP_ESTABLISHED || info.tcpi_state == TCP_CLOSE_WAIT;
    }

private:
    int m_fd;
};
#endif

} // namespace

std::optional<PrinterAddress> PrinterAddress::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    PrinterAddress address;
    QString portText;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        address.host = trimmed.mid(1, close - 1);
        const QString rest = trimmed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return std::nullopt;
            portText = rest.mid(1);
        }
    } else if (trimmed.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        address.host = trimmed.left(colon);
        portText = trimmed.mid(colon + 1);
    } else {
        // A bare host name, an IPv4 address or an IPv6 address without brackets.
        address.host = trimmed;
    }
    if (address.host.isEmpty())
        return std::nullopt;
    if (!portText.isNull()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return std::nullopt;
        address.port = quint16(port);
    }
    return address;
}

QString PrinterAddress::toString() const
{
    const bool v6 = host.contains(QLatin1Char(':'));
    return (v6 ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2")).arg(host).arg(port);
}

QCoro::Task<std::unique_ptr<QTcpSocket>>
NetworkPrinterClient::connectTo(PrinterAddress address, std::chrono::milliseconds timeout)
{
    auto socket = std::make_unique<QTcpSocket>();
    SocketProgress progress(socket.get(), false);
    socket->connectToHost(address.host, address.port);
    QElapsedTimer clock;
    clock.start();
    while (socket->state() != QAbstractSocket::ConnectedState) {
        if (socket->state() == QAbstractSocket::UnconnectedState)
            co_return std::unique_ptr<QTcpSocket>{};
        const auto left = timeout - std::chrono::milliseconds(clock.elapsed());
        if (left <= 0ms || !(co_await qCoro(progress.woken(), &WakeSignal::raised, left))) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                break;
            socket->abort();
            co_return std::unique_ptr<QTcpSocket>{};
        }
    }
    co_return socket;
}

QCoro::Task<SendResult> NetworkPrinterClient::send(PrinterAddress address, QByteArray bytes)
{
    std::unique_ptr<QTcpSocket> socket = co_await connectTo(address);
    if (!socket)
        co_return SendResult::failure(
            QStringLiteral("cannot connect to %1").arg(address.toString()));

    const qint64 total = bytes.size();
    // What Qt has handed to the operating system. A connection that fails drops the rest of
    // Qt's buffer without a word, so only this count tells a whole job from a cut one.
    qint64 handed = 0;
#ifdef Q_OS_LINUX
    // Taken before the first byte goes out: Qt closes its own descriptor as soon as the printer
    // resets, and the state of the connection is needed after that.
    std::optional<KernelQueueWatch> watch(std::in_place, *socket);
#endif
    SocketProgress progress(socket.get(), true);
    QObject::connect(socket.get(), &QAbstractSocket::bytesWritten, progress.woken(),
                     [&handed](qint64 written) { handed += written; });
    if (socket->write(bytes) != total) {
        socket->abort();
        co_return SendResult::failure(QStringLiteral("cannot write to %1").arg(address.toString()));
    }

    // First Qt hands the job to the operating system, then the printer acknowledges it. The job
    // is given up when the connection fails or the printer takes nothing for a while.
    QElapsedTimer stalled;
    stalled.start();
    qint64 lastLeft = total;
    while (socket->bytesToWrite() > 0 && socket->state() == QAbstractSocket::ConnectedState) {
        if (socket->bytesToWrite() < lastLeft) {
            lastLeft = socket->bytesToWrite();
            stalled.restart();
        } else if (stalled.elapsed() > kStallTimeout.count()) {
            socket->abort();
            co_return SendResult::failure(
                QStringLiteral("%1 stopped taking data").arg(address.toString()));
        }
        co_await qCoro(progress.woken(), &WakeSignal::raised, kStallTimeout);
    }
    if (handed < total)
        co_return SendResult::failure(
            QStringLiteral("%1 closed the connection after %2 of %3 bytes")
                .arg(address.toString())
                .arg(handed)
                .arg(total));
    bool acknowledged = false;
#ifdef Q_OS_LINUX
    if (watch->valid()) {
        stalled.restart();
        lastLeft = watch->pending();
        while (true) {
            const qint64 left = watch->pending();
            // A reset leaves the connection closed, with or without bytes untaken.
            if (!watch->alive())
                co_return SendResult::failure(
                    QStringLiteral("%1 dropped the connection with %2 of %3 bytes untaken")
                        .arg(address.toString())
                        .arg(std::max<qint64>(left, 0))
                        .arg(total));
            if (left == 0)
                break;
            if (left < lastLeft) {
                lastLeft = left;
                stalled.restart();
            } else if (stalled.elapsed() > kStallTimeout.count()) {
                socket->abort();
                co_return SendResult::failure(
                    QStringLiteral("%1 stopped taking data").arg(address.toString()));
            }
            co_await qCoro(progress.woken(), &WakeSignal::raised, kStallTimeout);
        }
        acknowledged = true;
    }
    // The duplicate would keep the connection open past Qt's close.
    watch.reset();
#endif
    // Without the operating system's word, a connection still open is the best sign there is.
    if (!acknowledged && socket->state() != QAbstractSocket::ConnectedState)
        co_return SendResult::failure(
            QStringLiteral("%1 closed the connection").arg(address.toString()));
    co_await close(std::move(socket));
    co_return SendResult::success();
}

QCoro::Task<> NetworkPrinterClient::close(std::unique_ptr<QTcpSocket> socket)
{
    if (!socket || socket->state() == QAbstractSocket::UnconnectedState)
        co_return;
    SocketProgress progress(socket.get(), false);
    socket->disconnectFromHost();
    QElapsedTimer clock;
    clock.start();
    while (socket->state() != QAbstractSocket::UnconnectedState) {
        const auto left = 2000ms - std::chrono::milliseconds(clock.elapsed());
        if (left <= 0ms || !(co_await qCoro(progress.woken(), &WakeSignal::raised, left))) {
            socket->abort();
            break;
        }
    }
}

} // namespace brevane
