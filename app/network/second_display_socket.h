#pragma once

#include <QAbstractSocket>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <stdexcept>

class QTcpSocket;

namespace brevane {

struct DataRequest;

// The customer-facing second display listens on this port of its configured host.
inline constexpr quint16 kSecondDisplayPort = 4567;
inline constexpr std::chrono::milliseconds kSecondDisplayConnectTimeout{2000};
// How long a connection waits for the display's final acknowledgement before it is closed
// anyway, so a silent display never keeps connections open.
inline constexpr std::chrono::milliseconds kSecondDisplayReplyTimeLimit{10000};
// Longest piece of a message carried by one line.
inline constexpr qsizetype kSecondDisplayFrameSize = 16000;

// Message kinds of the second display (fixed texts both ends use as written).
namespace SecondDisplayTag {
inline const QString showOrder = QStringLiteral("Em an com chua");
inline const QString openEPayment =
    QStringLiteral("Xin loi ban khong the tra loi cuoc tro chuyen nay");
inline const QString toggleQr = QStringLiteral("ToggleQr");
inline const QString closeEPayment = QStringLiteral("CloseEPaymentDialogRequest");
inline const QString acknowledgement = QStringLiteral("Em co ban trai roi");
} // namespace SecondDisplayTag

// A connection to the display failed (refused, unreachable, timed out, dropped while sending).
class SocketException : public std::runtime_error
{
public:
    SocketException(QAbstractSocket::SocketError error, const QString &message)
        : std::runtime_error(message.toStdString()), m_error(error), m_message(message)
    {
    }
    QAbstractSocket::SocketError error() const { return m_error; }
    QString message() const { return m_message; }

private:
    QAbstractSocket::SocketError m_error;
    QString m_message;
};

// Connects to the display; throws SocketException when the connection is refused or not made
// within the time-out.
QCoro::Task<std::unique_ptr<QTcpSocket>>
initSocket(const QString &host, quint16 port = kSecondDisplayPort,
           std::chrono::milliseconds connectTimeout = kSecondDisplayConnectTimeout);

// Sends one message: the payload is cut into pieces of at most 16000 UTF-16 code units (a
// surrogate pair is never cut in two), each written as one JSON line. Returns once every line
// is written; the connection then stays open, owned by a watcher, until the display
// acknowledges the last piece, the display closes, an error occurs or `replyTimeLimit` passes.
// An empty payload sends nothing and closes the connection. Throws SocketException when the
// lines cannot be written.
QCoro::Task<> sendData(std::unique_ptr<QTcpSocket> socket, const QString &payload,
                       const QString &typeTag,
                       std::chrono::milliseconds replyTimeLimit = kSecondDisplayReplyTimeLimit);

// Where the display listens: SECOND_DISPLAY_URL is its host, optionally followed by ":port"
// ("192.168.1.20", "192.168.1.20:4600", "[fe80::1]:4600"); without a port it listens on 4567.
struct SecondDisplayAddress
{
    QString host;
    quint16 port = kSecondDisplayPort;
};
SecondDisplayAddress parseSecondDisplayAddress(const QString &configured);

// When SECOND_DISPLAY is on and SECOND_DISPLAY_URL is configured, opens a connection to that
// address and sends the payload under `typeTag`. Returns whether it was sent. Throws
// SocketException when the display cannot be reached or the message not written.
QCoro::Task<bool> mirrorOnSecondDisplay(const DataRequest &payload, const QString &typeTag);

// Connections handed to sendData that are still open (waiting for their acknowledgement).
int secondDisplayOpenConnections();

} // namespace brevane
