#pragma once

#include "app/core/wake_signal.h"
#include "app/printing/network_printer_client.h"
#include "app/printing/printer_model.h"

#include <QByteArray>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <set>

class QTcpSocket;

namespace brevane {

// The one connector of the process: every connect, send and disconnect goes through it. Jobs
// are handed to printers one after another, in the order in which they were asked for, so two
// printing flows started close together never mix their bytes.
class PrinterManager
{
public:
    static PrinterManager &instance();

    // Opens the connection of the availability check to a network printer.
    QCoro::Task<bool> connectNetwork(PrinterAddress address);
    // Closes that connection, if one is open.
    QCoro::Task<> disconnectNetwork();
    bool hasNetworkConnection() const;
    // Selects an installed printer after it has been found available.
    void selectLocal(const QString &name) { m_selectedLocal = name; }
    QString selectedLocal() const { return m_selectedLocal; }

    // Sends one job. A network job goes on its own connection, whatever the check left open.
    QCoro::Task<SendResult> send(PrinterModel printer, QByteArray bytes);

private:
    PrinterManager();
    class Turn;
    std::unique_ptr<QTcpSocket> m_checkConnection;
    QString m_selectedLocal;
    quint64 m_issued = 0;
    quint64 m_serving = 0;
    std::set<quint64> m_abandoned;
    // Fires on the event loop after the line moves on, so waiting jobs never resume inside the
    // job that left.
    QTimer m_turnTimer;
    WakeSignal m_turnChanged;
};

} // namespace brevane
