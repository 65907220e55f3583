/*
 * Runs the two print jobs of a settlement one after the other in a coroutine, awaiting the printer
 * check and the first job before going on, and returns false at the first step that fails.
 */
#include "app/printing/documents/settle_report_printer.h"

#include "app/printing/document_printer.h"
#include "app/printing/documents/settle_deleted_data.h"
#include "app/printing/documents/settle_printing_content.h"
#include "app/printing/printer_availability.h"

namespace brevane {

// The arguments are taken by value so that they live in the coroutine frame; references could
// dangle once the coroutine is suspended.
QCoro::Task<bool> SettleReportPrinter::print(Pos pos, User user, SettleReport report,
                                             PrinterSettings printer,
                                             std::optional<QString> headingText,
                                             std::optional<QString> reportKind)
{
    if (!co_await printerAvailable(printer.type, printer.information))
        co_return false;
    std::unique_ptr<QWidget> settlement =
        std::make_unique<SettlePrintingContent>(pos, user, report, headingText, reportKind);
    if (!co_await DocumentPrinter::print(std::move(settlement), printer))
        co_return false;
    // The slip is built only after the first job has succeeded, so the report and the Pos must not
    // be moved from earlier.
    std::unique_ptr<QWidget> deleted = std::make_unique<SettleDeletedData>(pos, user, report);
    co_return co_await DocumentPrinter::print(std::move(deleted), printer);
}

} // namespace brevane
