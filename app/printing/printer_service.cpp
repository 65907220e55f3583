/*
 * Turns a printer type and its information text into a target and sends it bytes. printData and
 * openCashDrawer get their bytes from the encoder, and printData goes on through printJob; these
 * paths meet in printEscPos, which queues the job at the printer manager and logs a failure. The
 * methods that return a bool drop the error text, so the reason is found in the log.
 */
#include "app/printing/printer_service.h"
#include "app/printing/printing_log.h"

#include "app/printing/esc_pos_encoder.h"
#include "app/printing/system_printer_queue.h"

#include <QDebug>

namespace brevane {

std::optional<PrinterModel> PrinterService::initPrinter(const QString &type,
                                                        const QString &information)
{
    // The same text is a printer name here and an address below; the field that does not apply
    // stays empty.
    if (type == QLatin1String(kInstalledType))
        return PrinterModel{0, information, {}, PrinterKind::Local};
    if (type == QLatin1String(kNetworkType))
        return PrinterModel{0, {}, information, PrinterKind::Network};
    return std::nullopt;
}

QCoro::Task<bool> PrinterService::checkConfigurePrinter(PrinterModel printer)
{
    const auto printers = co_await SystemPrinterQueue::listPrinters();
    for (const auto &installed : printers) {
        if (installed.name == printer.name)
            co_return installed.available; // only the first one of that name counts
    }
    // A name that is not listed counts as not available.
    co_return false;
}

QCoro::Task<SendResult> PrinterService::printEscPos(QByteArray bytes, PrinterModel printer)
{
    SendResult result = co_await printerManager().send(printer, bytes);
    if (!result.ok)
        qCWarning(lcPrinting).noquote()
            << "printing: the printer did not take the job:" << result.error;
    co_return result;
}

QCoro::Task<bool> PrinterService::printData(QList<QImage> strips, QString type, QString information)
{
    co_return co_await printJob(EscPosEncoder::encodeDocument(strips), type, information);
}

QCoro::Task<bool> PrinterService::printJob(QByteArray job, QString type, QString information)
{
    const std::optional<PrinterModel> printer = initPrinter(type, information);
    // A type without a target, such as "3", fails here before anything is sent or logged.
    if (!printer)
        co_return false;
    const SendResult result = co_await printEscPos(job, *printer);
    co_return result.ok;
}

QCoro::Task<bool> PrinterService::openCashDrawer(QString type, QString information)
{
    const std::optional<PrinterModel> printer = initPrinter(type, information);
    if (!printer)
        co_return false;
    const SendResult result = co_await printEscPos(EscPosEncoder::drawerPulse(), *printer);
    co_return result.ok;
}

QCoro::Task<> PrinterService::disconnectPrinter(QString type, QString information)
{
    const std::optional<PrinterModel> printer = initPrinter(type, information);
    // The manager's open connection comes from the network check, so an installed printer has
    // nothing to close.
    if (printer && printer->kind == PrinterKind::Network)
        co_await printerManager().disconnectNetwork();
}

} // namespace brevane
