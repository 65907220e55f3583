/*
 * Prints each kind of sales document in the same three steps: move the inputs into a content
 * object, build its widget, and await DocumentPrinter with the widget and the printer settings.
 * buildOrNothing stands between the first two, turning a failed build into a null widget so that
 * it ends as a failed print and not as an exception in the caller. The functions are coroutines
 * that take their arguments by value, so the data stays alive in the coroutine frame while
 * printing is awaited.
 */
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printing_log.h"

#include "app/printing/document_printer.h"
#include "app/printing/documents/check_bill_content.h"
#include "app/printing/documents/delete_order_content.h"
#include "app/printing/documents/deleted_receipt_content.h"
#include "app/printing/documents/print_check_content.h"
#include "app/printing/documents/reprint_content.h"
#include "app/printing/documents/sales_receipt_content.h"

#include <QDebug>

#include <exception>

namespace brevane {

namespace {

// The document, or none when it cannot be built (a faulty template): the printer then reports
// the failure as for a document that does not render.
template <class Content> std::unique_ptr<QWidget> buildOrNothing(const Content &content)
{
    // Works for any content class whose build() returns a widget pointer. A TemplateFormatError
    // caught here as a std::exception is logged with its text; something thrown that does not
    // derive from std::exception would pass through.
    try {
        return content.build();
    } catch (const std::exception &e) {
        qCWarning(lcPrinting).noquote() << "printing: the document cannot be built:" << e.what();
        return nullptr;
    }
}

} // namespace

QCoro::Task<bool> SalesDocuments::printSalesReceipt(Pos pos, Order order,
                                                    std::optional<QString> title,
                                                    std::optional<User> user, qint64 checkNumber,
                                                    std::optional<QString> qrString,
                                                    PrinterSettings printer)
{
    const PrintReceiptContent content(std::move(pos), std::move(order), std::move(title),
                                      std::move(user), checkNumber, std::move(qrString));
    // The widget is complete before the print call starts, so the wait covers only the printing,
    // and the printer takes over ownership of the widget.
    co_return co_await DocumentPrinter::print(buildOrNothing(content), std::move(printer));
}

QCoro::Task<bool> SalesDocuments::printReprint(Receipt receipt, Pos pos, PrinterSettings printer)
{
    // Guest count and table name must be copied out before the receipt is moved into the content
    // object. Reading them in the same call as std::move(receipt) would depend on the order in
    // which arguments are evaluated.
    const QString guest = QString::number(receipt.guest);
    const QString tableName = receipt.tableName;
    const RePrintContent content(std::move(receipt), std::move(pos), guest, tableName);
    co_return co_await DocumentPrinter::print(buildOrNothing(content), std::move(printer));
}

QCoro::Task<bool> SalesDocuments::printDeletedReceipt(Pos pos, Receipt receipt,
                                                      PrinterSettings printer)
{
    const DeletedReceiptContent content(std::move(pos), std::move(receipt));
    co_return co_await DocumentPrinter::print(buildOrNothing(content), std::move(printer));
}

QCoro::Task<bool> SalesDocuments::printCheckBill(Order order, Pos pos, std::optional<User> user,
                                                 qint64 checkNumber, PrinterSettings printer)
{
    const CheckBillContent content(std::move(order), std::move(pos), std::move(user), checkNumber);
    co_return co_await DocumentPrinter::print(buildOrNothing(content), std::move(printer));
}

QCoro::Task<bool> SalesDocuments::printCheck(Order order, Pos pos, std::optional<User> user,
                                             QList<AppFeature> features, PrinterSettings printer)
{
    // Taken before the move of `order` for the same reason as in printReprint: afterwards its
    // fields may be empty.
    const QString guest = QString::number(order.guest);
    const QString tableName = order.tableName;
    const PrintCheckContent content(std::move(order), std::move(pos), std::move(user), guest,
                                    tableName, std::move(features));
    co_return co_await DocumentPrinter::print(buildOrNothing(content), std::move(printer));
}

QCoro::Task<bool> SalesDocuments::printDeletedOrder(Pos pos, User user, Order order,
                                                    PrinterSettings printer)
{
    const DeleteOrderContent content(std::move(pos), std::move(user), std::move(order));
    co_return co_await DocumentPrinter::print(buildOrNothing(content), std::move(printer));
}

} // namespace brevane
