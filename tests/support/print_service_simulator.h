#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace brevane::test {

// The operating system's print service on a loopback port, as its client library reaches it
// (CUPS_SERVER=127.0.0.1:<port>): it answers the IPP requests that list the installed printers
// (CUPS-Get-Printers) and the default one (CUPS-Get-Default, "not found"). While installed (for
// the life of the object) CUPS_SERVER points at it, so the application sees exactly the printers
// given here and never those of the machine.
class PrintServiceSimulator : public QObject
{
    Q_OBJECT
public:
    struct Printer
    {
        QString name;
        bool accepting = true; // idle and accepting jobs; false: stopped
    };

    explicit PrintServiceSimulator(QList<Printer> printers = {}, QObject *parent = nullptr);
    ~PrintServiceSimulator() override;

    void setPrinters(QList<Printer> printers) { m_printers = std::move(printers); }
    quint16 port() const { return m_server.serverPort(); }
    // How many printer lists were asked for.
    int listRequests() const { return m_listRequests; }

private:
    void onReadyRead(QTcpSocket *socket);
    QByteArray answer(const QByteArray &request);

    QTcpServer m_server;
    QList<Printer> m_printers;
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_listRequests = 0;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};

} // namespace brevane::test
