#pragma once

#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/reference/app_feature.h"
#include "app/domain/user.h"
#include "app/printing/printer_model.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// Puts the receipts, checks and deletion slips on paper, one job each, on the given printer.
// Each answers true once the printer took the job; a document that cannot be built or printed
// shows "clientError.errorPrinting" and answers false, so the caller stops its further copies
// and its drawer pulse.
class SalesDocuments
{
public:
    // The receipt of a paid order; `title` marks a copy.
    static QCoro::Task<bool> printSalesReceipt(Pos pos, Order order, std::optional<QString> title,
                                               std::optional<User> user, qint64 checkNumber,
                                               std::optional<QString> qrString,
                                               PrinterSettings printer);
    // A stored receipt printed again, with the receipt's own guests and table.
    static QCoro::Task<bool> printReprint(Receipt receipt, Pos pos, PrinterSettings printer);
    // The slip of a deleted or recalled receipt.
    static QCoro::Task<bool> printDeletedReceipt(Pos pos, Receipt receipt, PrinterSettings printer);
    // The bill of a bill check, with its check number.
    static QCoro::Task<bool> printCheckBill(Order order, Pos pos, std::optional<User> user,
                                            qint64 checkNumber, PrinterSettings printer);
    // The bill the guests check before paying, with the order's guests and table; `features`
    // are the store's feature switches.
    static QCoro::Task<bool> printCheck(Order order, Pos pos, std::optional<User> user,
                                        QList<AppFeature> features, PrinterSettings printer);
    // The slip of a deleted order.
    static QCoro::Task<bool> printDeletedOrder(Pos pos, User user, Order order,
                                               PrinterSettings printer);
};

} // namespace brevane
