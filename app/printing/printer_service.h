#pragma once

#include "app/printing/network_printer_client.h"
#include "app/printing/printer_manager.h"
#include "app/printing/printer_model.h"

#include <QImage>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// Delivery of printed documents and drawer pulses to the configured printer.
class PrinterService
{
public:
    static constexpr const char *kNetworkType = "0";
    static constexpr const char *kInstalledType = "1";
    static constexpr const char *kCloudType = "3";

    // The target for a printer type: "0" a network printer at `information`, "1" the printer
    // installed in the operating system named `information`; none for every other type.
    static std::optional<PrinterModel> initPrinter(const QString &type, const QString &information);
    // Whether the operating system lists a printer of the model's name and the first such
    // printer is available.
    static QCoro::Task<bool> checkConfigurePrinter(PrinterModel printer);
    // Sends the strips as one job (centring, each strip as a raster image, feed, cut). True
    // when the printer took the whole job.
    static QCoro::Task<bool> printData(QList<QImage> strips, QString type, QString information);
    // Sends an encoded job. True when the printer took the whole job.
    static QCoro::Task<bool> printJob(QByteArray job, QString type, QString information);
    // Sends the drawer pulse. True when the printer took it.
    static QCoro::Task<bool> openCashDrawer(QString type, QString information);
    // Closes the availability check's connection to a network printer; nothing for other types.
    static QCoro::Task<> disconnectPrinter(QString type, QString information);
    // Hands bytes to the connector for the model's kind.
    static QCoro::Task<SendResult> printEscPos(QByteArray bytes, PrinterModel printer);
    static PrinterManager &printerManager() { return PrinterManager::instance(); }
};

} // namespace brevane
