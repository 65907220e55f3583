/*
 * Takes a widget to the printer by checking it, encoding it and sending it; a step that fails ends
 * in the same helper, which shows the alert and yields false. The whole job is encoded before
 * printJob is called. The drawer pulse takes a separate path that shows no alert here.
 */
#include "app/printing/document_printer.h"
#include "app/printing/printing_log.h"

#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/printing/document_renderer.h"
#include "app/printing/esc_pos_encoder.h"
#include "app/printing/printer_service.h"

#include <QDebug>

namespace brevane {

namespace {

QCoro::Task<bool> failed()
{
    co_await UserNotifier::instance().showAlert(tr(QStringLiteral("clientError.errorPrinting")));
    co_return false;
}

} // namespace

QCoro::Task<bool> DocumentPrinter::print(std::unique_ptr<QWidget> document, PrinterSettings printer)
{
    if (!document) {
        qCWarning(lcPrinting) << "printing: no document to print";
        co_return co_await failed();
    }
    // Declared outside the inner block so that it outlives the renderer: the widget tree is
    // destroyed at the closing brace, before the coroutine waits for the printer.
    QByteArray job;
    {
        const DocumentRenderer renderer(std::move(document));
        if (renderer.size().isEmpty()) {
            qCWarning(lcPrinting) << "printing: the document rendered empty";
            co_return co_await failed();
        }
        job = EscPosEncoder::encodeDocument(renderer);
    }
    if (!co_await PrinterService::printJob(job, printer.type, printer.information))
        co_return co_await failed();
    co_return true;
}

QCoro::Task<bool> DocumentPrinter::openCashDrawer(PrinterSettings printer)
{
    if (printer.type == QLatin1String(PrinterService::kCloudType))
        co_return false;
    co_return co_await PrinterService::openCashDrawer(printer.type, printer.information);
}

} // namespace brevane
