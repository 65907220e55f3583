/*
 * A receipt printer on a loopback port that parses the ESC/POS bytes it receives and keeps them as
 * jobs to examine. Each accepted socket gets a Connection in m_sockets; onReadyRead feeds its
 * bytes to parse(), which closes a job at each cut, and onDisconnected delivers what is left. Both
 * hand finished jobs to addJob, which stores them, saves their picture if a folder is set and
 * emits jobReceived. Refusing connections and dropping them after a number of bytes imitate a
 * failing printer.
 */
#include "tests/support/printer_simulator.h"

#include "tests/support/test_env.h"

#include <QDir>
#include <QHostAddress>
#include <QPainter>
#include <QTcpSocket>

#include <sys/socket.h>

#include <algorithm>

namespace brevane::test {

namespace {

constexpr uchar ESC = 0x1B;
constexpr uchar GS = 0x1D;
constexpr uchar FS = 0x1C;
constexpr uchar DLE = 0x10;
constexpr uchar LF = 0x0A;
constexpr uchar CR = 0x0D;

// A receive buffer small enough that a dropped connection leaves most of a job unsent.
constexpr int kSmallReceiveBuffer = 4096;

// One bit is one dot, the highest bit leftmost, and a set bit is black. The caller must have
// checked that widthBytes * height bytes are there.
QImage decodeRaster(const uchar *dots, int widthBytes, int height)
{
    QImage image(widthBytes * 8, height, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        const uchar *source = dots + qsizetype(y) * widthBytes;
        for (int x = 0; x < widthBytes * 8; ++x) {
            // For x = 10 this tests byte 1 with mask 0x80 >> 2 = 0x20.
            if (source[x >> 3] & (0x80 >> (x & 7)))
                row[x] = 0;
        }
    }
    return image;
}

} // namespace

QList<QImage> PrinterJob::strips() const
{
    QList<QImage> out;
    out.reserve(rasters.size());
    for (const Raster &raster : rasters)
        out.push_back(raster.image);
    return out;
}

// Stacks the rasters in printing order on a sheet as wide as the widest, each centred: one of 400
// dots on a sheet of 576 starts at x = 88. A job without rasters gives a null image.
QImage PrinterJob::image() const
{
    int width = 0;
    int height = 0;
    for (const Raster &raster : rasters) {
        width = std::max(width, raster.image.width());
        height += raster.image.height();
    }
    if (width == 0 || height == 0)
        return {};
    QImage joined(width, height, QImage::Format_Grayscale8);
    joined.fill(255);
    QPainter painter(&joined);
    int y = 0;
    for (const Raster &raster : rasters) {
        painter.drawImage((width - raster.image.width()) / 2, y, raster.image);
        y += raster.image.height();
    }
    return joined;
}

// The state of one connection: bytes not yet parsed and the job being filled.
struct PrinterSimulator::Connection
{
    int index = 0; // its slot in m_connectionBytes, from 1; 0: opened before the last clear
    QByteArray pending;
    qint64 received = 0;
    // Negative means the connection is never dropped on purpose.
    qint64 dropAfter = -1;
    PrinterJob job;
    bool jobStarted = false;

    // Parses as many whole commands as `pending` holds; finished jobs go to `done`.
    void parse(QList<PrinterJob> &done, bool atEnd);

private:
    // After a cut `job` has been moved away, so the next command must begin with a fresh one. The
    // job takes the connection's index as it is at that moment, 0 after a clear.
    void startIfNeeded()
    {
        if (!jobStarted) {
            job = PrinterJob{};
            job.connection = index;
            jobStarted = true;
        }
    }
};

// Each round reads one command at `at` and sets `length` to its size. A command that is not whole
// stays in `pending` and is read again from its first byte when more arrives, so nothing may be
// recorded for it before its length is known to be there; otherwise it would be recorded twice.
void PrinterSimulator::Connection::parse(QList<PrinterJob> &done, bool atEnd)
{
    const auto *data = reinterpret_cast<const uchar *>(pending.constData());
    const qsizetype size = pending.size();
    qsizetype at = 0;
    while (at < size) {
        startIfNeeded();
        const uchar c = data[at];
        qsizetype length = 1; // bytes the command takes; 0 = not complete yet
        // With `at` 10 and `size` 12, need(3) gives 0: the third byte has not come yet.
        auto need = [&](qsizetype n) { return at + n <= size ? n : 0; };
        bool endOfJob = false;
        if (c == ESC) {
            if (at + 1 >= size) {
                length = 0;
            } else {
                const uchar op = data[at + 1];
                switch (op) {
                case '@':
                    length = 2;
                    break;
                case 'a':
                    // The assignment inside the condition is meant: the parameter is read only
                    // when all three bytes are present.
                    if ((length = need(3)))
                        job.alignments.push_back(data[at + 2]);
                    break;
                case 'd':
                    if ((length = need(3)))
                        job.feeds.push_back(data[at + 2]);
                    break;
                case 'p':
                    if ((length = need(5)))
                        job.pulses.push_back({data[at + 2], data[at + 3], data[at + 4]});
                    break;
                case '!':
                case 'E':
                case 'G':
                case 'M':
                case '-':
                case 't':
                case 'R':
                case 'J':
                case 'e':
                case '3':
                    // These take one parameter byte, which is skipped but stays in the job's raw
                    // bytes.
                    length = need(3);
                    break;
                case '2':
                    length = 2;
                    break;
                default:
                    job.problems.push_back(QStringLiteral("unknown command ESC 0x%1 at byte %2")
                                               .arg(op, 2, 16, QLatin1Char('0'))
                                               .arg(job.bytes.size()));
                    // The number of parameters is not known here, so reading goes on right after
                    // the two bytes; any parameters are then taken as text or as further commands.
                    length = 2;
                }
            }
        } else if (c == GS) {
            if (at + 1 >= size) {
                length = 0;
            } else {
                const uchar op = data[at + 1];
                if (op == 'v') {
                    // The fixed part of a raster command is 8 bytes: GS v 0, the mode, then width
                    // in bytes and height in dots, both low byte first.
                    if (at + 8 > size) {
                        length = 0;
                    } else if (data[at + 2] != '0') {
                        job.problems.push_back(QStringLiteral("unknown command GS v 0x%1")
                                                   .arg(data[at + 2], 2, 16, QLatin1Char('0')));
                        length = 3;
                    } else {
                        const int widthBytes = data[at + 4] | (data[at + 5] << 8);
                        const int height = data[at + 6] | (data[at + 7] << 8);
                        // A strip 72 bytes wide and 24 dots high needs 8 + 1728 = 1736 bytes. The
                        // product is made in qsizetype because two 16-bit sizes can overflow an
                        // int.
                        const qsizetype total = 8 + qsizetype(widthBytes) * height;
                        if ((length = need(total))) {
                            job.rasters.push_back(
                                {data[at + 3], widthBytes, height,
                                 decodeRaster(data + at + 8, widthBytes, height)});
                        }
                    }
                } else if (op == 'V') {
                    if (at + 2 >= size) {
                        length = 0;
                    } else {
                        const uchar m = data[at + 2];
                        // These cut modes carry one more byte, the feed before the cut: GS V 66 0
                        // is four bytes, GS V 0 is three.
                        const bool withFeed =
                            m == 65 || m == 66 || m == 97 || m == 98 || m == 103 || m == 104;
                        if ((length = need(withFeed ? 4 : 3))) {
                            job.cuts.push_back(m);
                            // Acted on only after the bytes are added below, so the cut belongs to
                            // the job it ends.
                            endOfJob = true;
                        }
                    }
                } else if (op == '!' || op == 'B' || op == 'f' || op == 'h' || op == 'w' ||
                           op == 'H' || op == 'a') {
                    length = need(3);
                } else if (op == 'L' || op == 'W') {
                    length = need(4);
                } else {
                    job.problems.push_back(QStringLiteral("unknown command GS 0x%1 at byte %2")
                                               .arg(op, 2, 16, QLatin1Char('0'))
                                               .arg(job.bytes.size()));
                    length = 2;
                }
            }
        } else if (c == FS) {
            if (at + 1 >= size) {
                length = 0;
            } else if (data[at + 1] == '.') {
                ++job.kanjiCancels;
                length = 2;
            } else if (data[at + 1] == '&') {
                length = 2;
            } else {
                job.problems.push_back(QStringLiteral("unknown command FS 0x%1")
                                           .arg(data[at + 1], 2, 16, QLatin1Char('0')));
                length = 2;
            }
        } else if (c == DLE) {
            // Taken as three bytes and not answered; the simulator writes nothing back.
            length = need(3);
        } else if (c == LF) {
            ++job.lineFeeds;
        } else if (c == CR) {
            // carriage return: nothing to record
        } else if (c >= 0x20) {
            // Each byte becomes one Latin-1 character whatever code page was chosen, and line
            // feeds are counted rather than put into the text.
            job.text.append(QLatin1Char(char(c)));
        } else {
            job.problems.push_back(
                QStringLiteral("unexpected byte 0x%1").arg(c, 2, 16, QLatin1Char('0')));
        }

        if (length == 0)
            break; // wait for the rest of the command
        job.bytes.append(pending.constData() + at, length);
        at += length;
        if (endOfJob) {
            done.push_back(std::move(job));
            jobStarted = false;
        }
    }
    // Done only after the loop, because `data` points into `pending`.
    pending.remove(0, at);
    if (atEnd) {
        if (!pending.isEmpty()) {
            startIfNeeded();
            job.problems.push_back(
                QStringLiteral("connection ended inside a command (%1 bytes)").arg(pending.size()));
            job.bytes.append(pending);
            pending.clear();
        }
        // A job that was never cut is still delivered when its connection ends.
        if (jobStarted && !job.bytes.isEmpty())
            done.push_back(std::move(job));
        jobStarted = false;
    }
}

PrinterSimulator::PrinterSimulator(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &PrinterSimulator::onNewConnection);
}

PrinterSimulator::~PrinterSimulator()
{
    // Must run while the members still exist: aborting a socket leads to onDisconnected, which
    // uses m_sockets.
    stop();
}

bool PrinterSimulator::listen()
{
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        return false;
    // Keeps the port the system chose when 0 was asked for, so listening again later uses the same
    // address.
    m_port = m_server.serverPort();
    if (m_dropAfter >= 0) {
        // Accepted connections inherit the small buffer, so the printer's side cannot swallow
        // a whole job before the drop.
        const int size = kSmallReceiveBuffer;
        ::setsockopt(int(m_server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    }
    return true;
}

bool PrinterSimulator::start(quint16 port)
{
    m_port = port;
    return listen();
}

void PrinterSimulator::stop()
{
    m_server.close();
    // A copy of the keys, since each abort() removes its entry from m_sockets through
    // onDisconnected.
    const auto sockets = m_sockets.keys();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

QString PrinterSimulator::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void PrinterSimulator::setRefuseConnections(bool refuse)
{
    // Only the listening socket closes; connections already open go on.
    m_refuse = refuse;
    if (refuse)
        m_server.close();
    else if (!m_server.isListening())
        listen();
}

void PrinterSimulator::setDropAfterBytes(qint64 bytes)
{
    // Applies to connections accepted from now on, as each copies the value when it opens. While
    // connections are refused, the new listening waits until that is lifted.
    m_dropAfter = bytes;
    if (!m_refuse) {
        // Listen anew so the receive buffer of later connections follows the setting.
        m_server.close();
        listen();
    }
}

void PrinterSimulator::setOutputDir(const QString &dir)
{
    m_outputDir = dir;
    if (!dir.isEmpty())
        QDir().mkpath(dir);
}

// Slots in m_connectionBytes are counted from 1 again after this, so an old index would point into
// another connection's bytes or past the end.
void PrinterSimulator::clear()
{
    m_jobs.clear();
    m_connectionBytes.clear();
    // A connection still open keeps printing its jobs, but its bytes belong to before the clear.
    for (const std::shared_ptr<Connection> &connection : std::as_const(m_sockets))
        connection->index = 0;
    m_saved.clear();
    m_dropped = 0;
}

void PrinterSimulator::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        m_connectionBytes.push_back({});
        connection->index = int(m_connectionBytes.size());
        connection->dropAfter = m_dropAfter;
        // Entered before any reading, because onReadyRead ignores sockets it does not find here.
        m_sockets.insert(socket, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this,
                [this, socket] { onDisconnected(socket); });
        // Bytes that came before the signal was connected may not be announced again, so they are
        // read at once.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void PrinterSimulator::onReadyRead(QTcpSocket *socket)
{
    const auto it = m_sockets.find(socket);
    if (it == m_sockets.end())
        return;
    Connection &connection = **it;
    QByteArray chunk = socket->readAll();
    bool drop = false;
    // With a limit of 1000 and 900 bytes received, a chunk of 300 is cut to 100 before the drop.
    // The part up to the limit is still parsed and may complete jobs.
    if (connection.dropAfter >= 0 && connection.received + chunk.size() >= connection.dropAfter) {
        chunk.truncate(connection.dropAfter - connection.received);
        drop = true;
    }
    connection.received += chunk.size();
    if (connection.index > 0)
        m_connectionBytes[connection.index - 1].append(chunk);
    connection.pending.append(chunk);
    QList<PrinterJob> done;
    connection.parse(done, false);
    for (PrinterJob &job : done)
        addJob(std::move(job));
    if (drop) {
        ++m_dropped;
        // A reset, as a printer that loses the connection leaves it.
        socket->abort();
        // If abort() has already led here through the disconnected signal, this second call finds
        // no entry and returns.
        onDisconnected(socket);
    }
}

void PrinterSimulator::onDisconnected(QTcpSocket *socket)
{
    const auto it = m_sockets.find(socket);
    if (it == m_sockets.end())
        return;
    if (socket->bytesAvailable() > 0 && socket->state() != QAbstractSocket::UnconnectedState)
        onReadyRead(socket);
    const std::shared_ptr<Connection> connection = m_sockets.take(socket);
    // The read just above may itself have reached the drop limit and finished the connection,
    // leaving nothing to take.
    if (!connection)
        return;
    QList<PrinterJob> done;
    connection->parse(done, true);
    for (PrinterJob &job : done)
        addJob(std::move(job));
    // Not deleted directly, because this can run inside one of the socket's own signals.
    socket->deleteLater();
    Q_EMIT connectionClosed(connection->index);
}

// The job is stored before the signal, so a receiver can look it up by the index, which starts at
// 0. File names start at 1: index 0 is saved as job-0001.png. After clear() the numbers start over
// and files of the same name are replaced. A picture that cannot be saved is just not listed in
// m_saved.
void PrinterSimulator::addJob(PrinterJob job)
{
    m_jobs.push_back(std::move(job));
    const int index = int(m_jobs.size()) - 1;
    if (!m_outputDir.isEmpty() && !m_jobs.back().rasters.isEmpty()) {
        const QString path =
            QDir(m_outputDir)
                .filePath(QStringLiteral("job-%1.png").arg(index + 1, 4, 10, QLatin1Char('0')));
        if (m_jobs.back().image().save(path, "PNG"))
            m_saved.push_back(path);
    }
    Q_EMIT jobReceived(index);
}

// `count` is the total since the last clear, not the number of new jobs.
bool PrinterSimulator::waitForJobs(int count, int timeoutMs)
{
    return waitUntil([&] { return m_jobs.size() >= count; }, timeoutMs);
}

// Idle means no open connection, so this also holds before the first client has connected; wait
// for a job first where that matters.
bool PrinterSimulator::waitForIdle(int timeoutMs)
{
    return waitUntil([&] { return m_sockets.isEmpty(); }, timeoutMs);
}

} // namespace brevane::test
