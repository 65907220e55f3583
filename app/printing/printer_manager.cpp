/*
 * Hands print jobs to printers one at a time and keeps the connection opened by the availability
 * check. send draws a numbered Turn and waits until that number is served; destroying the Turn
 * moves the line on and wakes the waiting jobs through a zero timer. The check's connection stands
 * outside this line, and connectNetwork closes an old one before it opens the next.
 */
#include "app/printing/printer_manager.h"

#include "app/printing/system_printer_queue.h"

#include <QTcpSocket>

#include <qcoro/qcorosignal.h>

namespace brevane {

// A place in the line of jobs; leaving it (also when the waiting job is abandoned) lets the next
// one go.
class PrinterManager::Turn
{
public:
    explicit Turn(PrinterManager &manager) : m_manager(manager), m_ticket(manager.m_issued++) {}
    ~Turn()
    {
        // The job being served passes the line on; one that leaves while still waiting only
        // records its number, since those before it have yet to go.
        if (m_manager.m_serving == m_ticket)
            advance();
        else if (m_manager.m_serving < m_ticket)
            m_manager.m_abandoned.insert(m_ticket);
    }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

    bool isMine() const { return m_manager.m_serving == m_ticket; }

private:
    void advance()
    {
        ++m_manager.m_serving;
        // Skips numbers given up earlier: when job 3 ends and 4 was abandoned, 5 is served next.
        while (m_manager.m_abandoned.erase(m_manager.m_serving) > 0)
            ++m_manager.m_serving;
        m_manager.m_turnTimer.start(0);
    }

    PrinterManager &m_manager;
    quint64 m_ticket;
};

PrinterManager::PrinterManager()
{
    m_turnTimer.setSingleShot(true);
    QObject::connect(&m_turnTimer, &QTimer::timeout, &m_turnChanged, &WakeSignal::raise);
}

PrinterManager &PrinterManager::instance()
{
    static PrinterManager manager;
    return manager;
}

QCoro::Task<bool> PrinterManager::connectNetwork(PrinterAddress address)
{
    co_await disconnectNetwork();
    m_checkConnection = co_await NetworkPrinterClient::connectTo(address);
    co_return m_checkConnection != nullptr;
}

QCoro::Task<> PrinterManager::disconnectNetwork()
{
    if (m_checkConnection)
        co_await NetworkPrinterClient::close(std::move(m_checkConnection));
}

bool PrinterManager::hasNetworkConnection() const
{
    return m_checkConnection && m_checkConnection->state() == QAbstractSocket::ConnectedState;
}

QCoro::Task<SendResult> PrinterManager::send(PrinterModel printer, QByteArray bytes)
{
    Turn turn(*this);
    // The signal wakes each waiting job, so each has to check its own number again.
    while (!turn.isMine())
        co_await qCoro(&m_turnChanged, &WakeSignal::raised);

    if (printer.kind == PrinterKind::Local)
        co_return co_await SystemPrinterQueue::submitRaw(printer.name, bytes,
                                                         QStringLiteral("Brevane receipt"));
    const std::optional<PrinterAddress> address = PrinterAddress::parse(printer.address);
    if (!address)
        co_return SendResult::failure(
            QStringLiteral("not a printer address: %1").arg(printer.address));
    co_return co_await NetworkPrinterClient::send(*address, bytes);
}

} // namespace brevane
