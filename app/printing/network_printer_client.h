#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace brevane {

// Where a network receipt printer listens: its host and the raw printing port, 9100 unless the
// printer information names another one ("192.168.0.20:9101", "[fe80::1]:9100").
struct PrinterAddress
{
    static constexpr quint16 kRawPrintingPort = 9100;

    QString host;
    quint16 port = kRawPrintingPort;

    static std::optional<PrinterAddress> parse(const QString &text);
    QString toString() const;
    bool operator==(const PrinterAddress &) const = default;
};

// The outcome of handing a job to a printer; `error` says what went wrong for the log.
struct SendResult
{
    bool ok = false;
    QString error;

    static SendResult success() { return {true, {}}; }
    static SendResult failure(QString why) { return {false, std::move(why)}; }
};

// Raw TCP delivery to a network receipt printer. A job goes on a connection of its own and only
// counts as delivered once the printer has taken every byte; a refused connection, a connection
// the printer drops before that, or a printer that stops taking data is a failed job.
class NetworkPrinterClient
{
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    // How long a printer may go without taking any of the job before the job is given up.
    static constexpr std::chrono::milliseconds kStallTimeout{15000};

    // Connects within the time-out; null when the printer cannot be reached.
    static QCoro::Task<std::unique_ptr<QTcpSocket>>
    connectTo(PrinterAddress address, std::chrono::milliseconds timeout = kConnectTimeout);

    // Connects, writes the whole job, waits until the printer has taken it, and closes.
    static QCoro::Task<SendResult> send(PrinterAddress address, QByteArray bytes);

    // Closes a connection, flushing what is still buffered.
    static QCoro::Task<> close(std::unique_ptr<QTcpSocket> socket);
};

} // namespace brevane
