#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

namespace brevane::test {

// One job as the printer understood it: everything from the start of a connection, or from the
// previous cut, up to and including a cut; commands left after the last cut when the connection
// closes (a drawer pulse on its own, a job without its cut) form a job of their own.
struct PrinterJob
{
    struct Raster
    {
        int mode = 0;       // m of GS v 0
        int widthBytes = 0; // xL + xH * 256
        int height = 0;     // yL + yH * 256
        QImage image;       // the dots decoded back: black where printed, white elsewhere
    };
    struct Pulse
    {
        int pin = 0; // m: 0/48 pin 2, 1/49 pin 5
        int onTime = 0;
        int offTime = 0;
    };

    int connection = 0;    // which connection delivered it, counted from 1
    QList<int> alignments; // each ESC a n
    int kanjiCancels = 0;  // FS .
    QList<Raster> rasters; // each GS v 0, in order
    QList<int> feeds;      // each ESC d n
    int lineFeeds = 0;     // LF bytes
    QList<int> cuts;       // each GS V m
    QList<Pulse> pulses;   // each ESC p
    QString text;          // printable characters outside commands
    QStringList problems;  // unknown or truncated commands
    QByteArray bytes;      // the raw bytes of the job

    bool isCut() const { return !cuts.isEmpty(); }
    QList<QImage> strips() const;
    // The strips stacked top to bottom; each strip is drawn centred when the widths differ.
    QImage image() const;
};

// A receipt printer on a loopback port: it takes raw ESC/POS jobs the way a network printer
// does, decodes them into jobs (raster strips, feeds, cuts, drawer pulses) and can save each
// job's picture as a PNG. It can also misbehave on demand: refuse connections, or drop a
// connection in the middle of a job.
class PrinterSimulator : public QObject
{
    Q_OBJECT
public:
    explicit PrinterSimulator(QObject *parent = nullptr);
    ~PrinterSimulator() override;

    // Listens on 127.0.0.1; port 0 takes any free port.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return m_port; }
    // The printer information a terminal is configured with to reach this printer.
    QString address() const;

    // While set, nothing listens on the port, so connecting is refused.
    void setRefuseConnections(bool refuse);
    // Connections made from now on are dropped once they have delivered `bytes` bytes;
    // a negative value turns this off.
    void setDropAfterBytes(qint64 bytes);
    // Saves the picture of every job with raster images as job-NNNN.png in the folder.
    void setOutputDir(const QString &dir);

    QList<PrinterJob> jobs() const { return m_jobs; }
    // Every byte received, connection by connection.
    QList<QByteArray> connectionBytes() const { return m_connectionBytes; }
    int connectionCount() const { return int(m_connectionBytes.size()); }
    int openConnections() const { return int(m_sockets.size()); }
    int droppedConnections() const { return m_dropped; }
    QStringList savedFiles() const { return m_saved; }
    void clear();

    // Runs the event loop until `count` jobs have arrived (and their connections closed).
    bool waitForJobs(int count, int timeoutMs = 5000);
    // Runs the event loop until every connection has closed.
    bool waitForIdle(int timeoutMs = 5000);

Q_SIGNALS:
    void jobReceived(int index);
    void connectionClosed(int connection);

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void addJob(PrinterJob job);
    bool listen();

    QTcpServer m_server;
    quint16 m_port = 0;
    bool m_refuse = false;
    qint64 m_dropAfter = -1;
    int m_dropped = 0;
    QString m_outputDir;
    QList<PrinterJob> m_jobs;
    QList<QByteArray> m_connectionBytes;
    QStringList m_saved;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_sockets;
};

} // namespace brevane::test
