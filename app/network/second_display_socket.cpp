#include "app/network/second_display_socket.h"

#include "app/core/json_parse.h"
#include "app/network/network_log.h"

#include "app/core/file_reader.h"
#include "app/domain/data_request.h"
#include "app/domain/request_type.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcoroabstractsocket.h>
#include <qcoro/qcorosignal.h>

namespace brevane {

namespace {

int g_openConnections = 0;
// Longest reply line kept while waiting for its line end.
constexpr qsizetype kMaxPendingReply = 64 * 1024;

// Owns a connection after its message was written and closes it on the display's final
// acknowledgement, when the display leaves, on an error, or when the time limit passes.
class ReplyWatcher : public QObject
{
public:
    ReplyWatcher(std::unique_ptr<QTcpSocket> socket, std::chrono::milliseconds timeLimit)
        : m_socket(socket.release())
    {
        ++g_openConnections;
        m_socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { readReplies(); });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] {
            if (!m_closing)
                qCInfo(lcNetwork).noquote() << "Server left.";
            finish();
        });
        connect(m_socket, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError error) {
                    // The display closing its side is reported by `disconnected` as well.
                    if (error == QAbstractSocket::RemoteHostClosedError)
                        return;
                    qCInfo(lcNetwork).noquote() << "Second display:" << m_socket->errorString();
                    m_closing = true;
                    m_socket->abort();
                    finish();
                });
        m_timer.setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the display is given its whole time limit.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            qCInfo(lcNetwork).noquote()
                << "Second display: no acknowledgement, closing the connection.";
            m_closing = true;
            m_socket->abort();
            finish();
        });
        m_timer.start(timeLimit);
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            finish();
            return;
        }
        // Replies that arrived while the message was being written.
        if (m_socket->bytesAvailable() > 0)
            readReplies();
    }

    ~ReplyWatcher() override { --g_openConnections; }

private:
    void readReplies()
    {
        if (m_done)
            return;
        m_buffer += m_decoder.decode(m_socket->readAll());
        if (m_buffer.size() > kMaxPendingReply) {
            // No acknowledgement is this long: the display is sending something else.
            qCInfo(lcNetwork).noquote() << "Second display: dropped an over-long reply";
            m_buffer.clear();
        }
        qsizetype end;
        while (!m_done && (end = m_buffer.indexOf(QLatin1Char('\n'))) >= 0) {
            const QString line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            handleLine(line);
        }
        // A display that ends its last reply without a line end: take it once it is a whole
        // JSON object.
        if (!m_done && !m_buffer.trimmed().isEmpty() && handleLine(m_buffer, true))
            m_buffer.clear();
    }

    // Returns whether the line was a readable envelope.
    bool handleLine(const QString &line, bool quiet = false)
    {
        const QByteArray text = line.trimmed().toUtf8();
        if (text.isEmpty())
            return false;
        const Json parsed = json::parse(text.constBegin(), text.constEnd());
        if (parsed.is_discarded() || !parsed.is_object()) {
            if (!quiet)
                qCInfo(lcNetwork).noquote()
                    << "Second display: skipped a line that is not an envelope";
            return false;
        }
        RequestType reply;
        try {
            reply = RequestType::fromJson(parsed);
        } catch (const DecodeError &e) {
            qCInfo(lcNetwork).noquote() << "Second display: skipped an envelope:" << e.what();
            return true;
        }
        if (reply.typeRequest == SecondDisplayTag::acknowledgement &&
            reply.length == reply.sequence) {
            // Everything was written before the watcher took over, so the close sends no more.
            m_closing = true;
            m_socket->disconnectFromHost();
            if (m_socket->state() == QAbstractSocket::UnconnectedState)
                finish();
        }
        return true;
    }

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        m_timer.stop();
        deleteLater();
    }

    QTcpSocket *m_socket;
    QTimer m_timer;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_buffer;
    bool m_closing = false;
    bool m_done = false;
};

// The pieces of a message, each at most kSecondDisplayFrameSize code units long; a piece never
// ends between the two halves of a surrogate pair, which would corrupt the character.
QStringList cutIntoPieces(const QString &payload)
{
    QStringList pieces;
    qsizetype start = 0;
    while (start < payload.size()) {
        qsizetype size = std::min(kSecondDisplayFrameSize, payload.size() - start);
        if (start + size < payload.size() && payload.at(start + size - 1).isHighSurrogate() &&
            size > 1)
            --size;
        pieces << payload.mid(start, size);
        start += size;
    }
    return pieces;
}

[[noreturn]] void throwSocketError(QTcpSocket &socket, QAbstractSocket::SocketError fallback,
                                   const QString &fallbackText)
{
    const QAbstractSocket::SocketError error =
        socket.error() == QAbstractSocket::UnknownSocketError ? fallback : socket.error();
    const QString text =
        socket.error() == QAbstractSocket::UnknownSocketError ? fallbackText : socket.errorString();
    socket.abort();
    throw SocketException(error, text);
}

} // namespace

QCoro::Task<std::unique_ptr<QTcpSocket>> initSocket(const QString &host, quint16 port,
                                                    std::chrono::milliseconds connectTimeout)
{
    auto socket = std::make_unique<QTcpSocket>();
    QElapsedTimer elapsed;
    elapsed.start();
    socket->connectToHost(host, port);
    // Ends on the connection, on a refusal (the socket falls back to unconnected) or at the
    // time-out, whichever comes first.
    while (socket->state() != QAbstractSocket::ConnectedState &&
           socket->state() != QAbstractSocket::UnconnectedState) {
        const auto remaining = connectTimeout - std::chrono::milliseconds(elapsed.elapsed());
        if (remaining <= std::chrono::milliseconds::zero())
            break;
        const auto changed =
            co_await qCoro(socket.get(), &QAbstractSocket::stateChanged, remaining);
        if (!changed)
            break;
    }
    if (socket->state() != QAbstractSocket::ConnectedState)
        throwSocketError(*socket, QAbstractSocket::SocketTimeoutError,
                         QStringLiteral("Connection timed out"));
    co_return socket;
}

QCoro::Task<> sendData(std::unique_ptr<QTcpSocket> socket, const QString &payload,
                       const QString &typeTag, std::chrono::milliseconds replyTimeLimit)
{
    const QStringList pieces = cutIntoPieces(payload);
    if (pieces.isEmpty()) {
        socket->disconnectFromHost();
        co_return;
    }
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        const RequestType frame{typeTag, pieces.size(), k + 1, pieces.at(k)};
        QByteArray line = QByteArray::fromStdString(
            frame.toJson().dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
        line += '\n';
        if (socket->write(line) != line.size())
            throwSocketError(*socket, QAbstractSocket::UnknownSocketError,
                             QStringLiteral("Could not write to the second display"));
    }
    while (socket->bytesToWrite() > 0) {
        const auto written = co_await qCoro(socket.get()).waitForBytesWritten(replyTimeLimit);
        if (!written || socket->state() != QAbstractSocket::ConnectedState)
            throwSocketError(*socket, QAbstractSocket::SocketTimeoutError,
                             QStringLiteral("The second display does not take the message"));
    }
    new ReplyWatcher(std::move(socket), replyTimeLimit); // deletes itself when the connection ends
}

SecondDisplayAddress parseSecondDisplayAddress(const QString &configured)
{
    const QString text = configured.trimmed();
    const QUrl url(QStringLiteral("tcp://") + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty())
        return SecondDisplayAddress{text, kSecondDisplayPort};
    const int port = url.port(kSecondDisplayPort);
    return SecondDisplayAddress{url.host(), port > 0 ? quint16(port) : kSecondDisplayPort};
}

QCoro::Task<bool> mirrorOnSecondDisplay(const DataRequest &payload, const QString &typeTag)
{
    const std::shared_ptr<const FileReader::Settings> settings = FileReader::settings();
    if (!settings->secondDisplay.value_or(false) || !settings->secondDisplayUrl)
        co_return false;
    // Encoded before the first suspension: the caller's record need not outlive the send.
    const QString text = payload.toJsonText();
    const QString tag = typeTag;
    const SecondDisplayAddress address = parseSecondDisplayAddress(*settings->secondDisplayUrl);
    auto socket = co_await initSocket(address.host, address.port);
    co_await sendData(std::move(socket), text, tag);
    co_return true;
}

int secondDisplayOpenConnections()
{
    return g_openConnections;
}

} // namespace brevane
