#pragma once

#include "app/printing/network_printer_client.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// Printers installed in the operating system, reached through its print service (CUPS on
// Linux). A job goes to the queue as raw data, so the printer receives the ESC/POS bytes as they
// are.
class SystemPrinterQueue
{
public:
    struct Printer
    {
        QString name;
        bool available = false; // idle or printing, and accepting jobs
    };

    // The installed printers, in the order the print service lists them.
    static QCoro::Task<QList<Printer>> listPrinters();
    // Queues a raw job on the named printer.
    static QCoro::Task<SendResult> submitRaw(QString printerName, QByteArray bytes, QString title);
};

} // namespace brevane
