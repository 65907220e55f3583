/*
 * Prints a bill's receipts one after another, awaiting each print and its optional drawer pulse
 * and disconnect before the next, and stops at the first failed print.
 */
#include "app/application/payment/receipt_copies.h"

#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_service.h"

namespace brevane {

std::optional<QString> ReceiptCopies::title(qint64 k)
{
    if (k <= 1)
        return std::nullopt;
    if (k == 2)
        return QStringLiteral("****Copy ****");
    return QStringLiteral("****Copy %1****").arg(k);
}

QCoro::Task<bool> ReceiptCopies::print(Order bill, qint64 checkNumber,
                                       std::optional<QString> qrString) const
{
    // Copied: the caller's settings may go away while the prints run.
    const ReceiptCopies settings = *this;
    // With `copies` at 2, k runs through 1, 2 and 3; at 0 only the untitled receipt is printed.
    for (qint64 k = 1; k <= settings.copies + 1; ++k) {
        // A failure returns before the drawer and disconnect steps, so neither runs for the failed
        // print.
        if (!co_await SalesDocuments::printSalesReceipt(settings.pos, bill, title(k), settings.user,
                                                        checkNumber, qrString, settings.printer))
            co_return false;
        if (settings.drawerAfterEach)
            co_await PrinterService::openCashDrawer(settings.printer.type,
                                                    settings.printer.information);
        if (settings.disconnectAfterEach)
            co_await PrinterService::disconnectPrinter(settings.printer.type,
                                                       settings.printer.information);
    }
    co_return true;
}

} // namespace brevane
