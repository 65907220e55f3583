/*
 * Tries out the configured printer and tells the user when it cannot be used. initPrinter decides
 * the branch: a network printer is connected to through the printer manager, an installed one is
 * looked up and then selected there. Both branches end in one flag, which decides between the
 * alert and closing the test connection.
 */
#include "app/printing/printer_availability.h"
#include "app/printing/printing_log.h"

#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/printing/printer_service.h"

#include <QDebug>

namespace brevane {

namespace {

const QString kCheckingPrinter = QStringLiteral("Checking printer...");

} // namespace

QCoro::Task<bool> printerAvailable(QString printerType, QString printerInfo)
{
    // Told on the frame that asked: a frame gone meanwhile has taken its messages with it.
    UserNotifier &notifier = UserNotifier::instance();
    // Taken before the first co_await, as the notifier may be gone when the check resumes; the
    // weak pointer tells without touching the notifier.
    const std::weak_ptr<const void> notifierAlive = notifier.lifetime();
    const std::optional<PrinterModel> printer =
        PrinterService::initPrinter(printerType, printerInfo);
    bool available = false;
    // A type without a printer model skips the check and goes straight to the alert.
    if (printer) {
        // Lives only in this block, so the busy state ends before the alert is shown.
        ScopedBusy busy(kCheckingPrinter);
        if (printer->kind == PrinterKind::Network) {
            const std::optional<PrinterAddress> address = PrinterAddress::parse(printer->address);
            if (!address)
                qCWarning(lcPrinting).noquote()
                    << "printing: not a printer address:" << printer->address;
            else
                available = co_await PrinterService::printerManager().connectNetwork(*address);
            if (!available)
                qCWarning(lcPrinting).noquote()
                    << "printing: cannot reach the printer at" << printer->address;
        } else {
            available = co_await PrinterService::checkConfigurePrinter(*printer);
            if (available)
                PrinterService::printerManager().selectLocal(printer->name);
            else
                qCWarning(lcPrinting).noquote() << "printing: the printer" << printer->name
                                                << "is not installed or not available";
        }
    }
    if (!available) {
        if (!notifierAlive.expired())
            co_await notifier.showAlert(tr(QStringLiteral("clientError.printerNotAvailable")));
    } else if (printer->kind == PrinterKind::Network) {
        co_await PrinterService::disconnectPrinter(printerType, printerInfo);
    }
    co_return available;
}

} // namespace brevane
