/*
 * A small HTTP server on the loopback interface that stands in for the print service by answering
 * IPP requests. The constructor starts listening and then points CUPS_SERVER at the chosen port;
 * the destructor puts the variable back. Bytes of each connection collect in m_pending until
 * onReadyRead can cut out a whole request, which answer() turns into an IPP reply. Everything runs
 * on the event loop of the object's thread, so a client call that blocks that same thread gets no
 * reply.
 */
#include "tests/support/print_service_simulator.h"

#include <QTcpSocket>
#include <QtEndian>

#include <stdexcept>

namespace brevane::test {

namespace {

// IPP value tags and the two operations answered.
constexpr char kOperationGroup = 0x01;
constexpr char kEndOfAttributes = 0x03;
constexpr char kPrinterGroup = 0x04;
constexpr char kBoolean = 0x22;
constexpr char kEnum = 0x23;
constexpr char kName = 0x42;
constexpr char kUri = 0x45;
constexpr char kCharset = 0x47;
constexpr char kLanguage = 0x48;
constexpr quint16 kGetPrinters = 0x4002;

// IPP numbers go high byte first: 0x4002 is written as 40 02.
void putShort(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

// One attribute is tag, name length, name, value length, value. "printer-state" with a four-byte
// enum takes 1 + 2 + 13 + 2 + 4 = 22 bytes.
void putAttribute(QByteArray &out, char tag, const QByteArray &name, const QByteArray &value)
{
    out.append(tag);
    putShort(out, quint16(name.size()));
    out.append(name);
    putShort(out, quint16(value.size()));
    out.append(value);
}

QByteArray enumValue(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The value of a header (name in any case) in a block of request headers.
QByteArray headerValue(const QByteArray &headers, const QByteArray &name)
{
    for (const QByteArray &line : headers.split('\n')) {
        // The request line has no header name before a colon and is passed over. Only the line's
        // side is lowered, so `name` must be given in lower case; trimming also removes the '\r'
        // that the split leaves.
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

PrintServiceSimulator::PrintServiceSimulator(QList<Printer> printers, QObject *parent)
    : QObject(parent), m_printers(std::move(printers))
{
    // No port is given, so the system picks a free one and simulators can run side by side.
    if (!m_server.listen(QHostAddress::LocalHost))
        throw std::runtime_error("the print service simulator cannot listen");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
    // An unset variable and an empty one both read as empty, so whether it was set is kept apart
    // for the destructor.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QByteArrayLiteral("127.0.0.1:") + QByteArray::number(port()));
}

PrintServiceSimulator::~PrintServiceSimulator()
{
    // The open connections close with the server, after the pending requests have gone: they
    // must not report their closing to this simulator any more.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->disconnect(this);
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
}

void PrintServiceSimulator::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer.append(socket->readAll());
    // Several requests may follow one another on one connection.
    for (;;) {
        const int end = int(buffer.indexOf("\r\n\r\n"));
        if (end < 0)
            return;
        const QByteArray headers = buffer.left(end);
        // A missing length reads as 0: the request then ends at its blank line.
        const int length = headerValue(headers, "content-length").toInt();
        // The 4 is the blank line itself. With headers ending at 200, a buffer of 260 bytes holds
        // 56 bytes of body; if 120 are announced, it waits for more.
        const int available = int(buffer.size()) - end - 4;
        if (available < length) {
            // The client waits for leave to send its body.
            if (headerValue(headers, "expect").toLower() == "100-continue" &&
                !headers.contains("\r\nX-Continued")) {
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                // The marker stays in the buffered headers, so the next chunk of the same request
                // does not send the leave a second time.
                buffer.insert(end, "\r\nX-Continued: 1");
            }
            return;
        }
        const QByteArray body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        const QByteArray reply = answer(body);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                      QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
    }
}

QByteArray PrintServiceSimulator::answer(const QByteArray &request)
{
    // An IPP request opens with version (2 bytes), operation (2) and request id (4). A shorter
    // body counts as operation 0 and gets "not found".
    const quint16 operation =
        request.size() >= 8 ? qFromBigEndian<quint16>(request.constData() + 2) : 0;
    // The id goes back unchanged, as the client matches the reply by it.
    const QByteArray requestId = request.size() >= 8 ? request.mid(4, 4) : QByteArray(4, '\0');
    QByteArray out;
    out.append(char(0x02));
    out.append(char(0x00));
    // Only the printer list exists here; anything else (the default printer) is "not found".
    putShort(out, operation == kGetPrinters ? 0x0000 : 0x0406);
    out.append(requestId);
    out.append(kOperationGroup);
    putAttribute(out, kCharset, "attributes-charset", "utf-8");
    putAttribute(out, kLanguage, "attributes-natural-language", "en");
    if (operation == kGetPrinters) {
        ++m_listRequests;
        for (const Printer &printer : m_printers) {
            const QByteArray name = printer.name.toUtf8();
            // A new group tag per printer keeps the attributes of one printer apart from those of
            // the next.
            out.append(kPrinterGroup);
            putAttribute(out, kName, "printer-name", name);
            putAttribute(out, kEnum, "printer-state", enumValue(printer.accepting ? 3 : 5));
            putAttribute(out, kBoolean, "printer-is-accepting-jobs",
                         QByteArray(1, printer.accepting ? '\1' : '\0'));
            putAttribute(out, kUri, "printer-uri-supported",
                         "ipp://127.0.0.1:" + QByteArray::number(port()) + "/printers/" + name);
        }
    }
    out.append(kEndOfAttributes);
    return out;
}

} // namespace brevane::test
