#pragma once

#include "app/application/settlement/settlement_gate.h"
#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"
#include "app/printing/printer_model.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// What a payment the server recorded leaves on paper, on every layout (the desktop payment and
// check-bill screens, the floor, the handheld): each bill's receipt and its copies under the
// check number and QR code the server gave it (see `checkNumberOfBill`), naming the staff member it
// recorded, and the drawer for the cash the till took. Everything is held by value: the printing
// runs on after the screen that started it.
struct RecordedPaymentPrint
{
    QList<Order> bills; // as paid, in the order they were paid, one row each
    QList<RecordedBill> rows;
    Pos pos;
    // Who posted the payment; a receipt names the staff member its row recorded, else this one.
    std::optional<User> user;
    PrinterSettings printer;
    qint64 copies = 0;
    // One receipt per tax rate of every bill, then one drawer pulse for all of them; otherwise
    // every print of a bill that took cash is followed by the drawer.
    bool splitByTax = false;
    int decimalPlaces = 0;
    // Whether the receipt printer opens a cash drawer: a handheld has none.
    bool cashDrawer = true;
    // The check-bill screen's receipts, one per bill, carry the bill's own check number (its
    // "dpseq", where it has one); split by tax, and on every other screen, each receipt carries
    // the number the server gave it.
    bool checkNumberOfBill = false;
};

// The prints of `bills` (as paid) that the server recorded as `rows`, with the configured
// printer, copies and split by tax. None when no printer is configured: `printerProblem` then
// holds the alert to show.
std::optional<RecordedPaymentPrint> recordedPaymentPrint(QList<Order> bills,
                                                         QList<RecordedBill> rows, const Pos &pos,
                                                         std::optional<User> user,
                                                         QString &printerProblem);
// The same for a stored post the server recorded, finished away from the screen that posted it
// (the floor): the bills as they were sent, as the server recorded them.
std::optional<RecordedPaymentPrint> recordedPaymentPrint(const SettlementGate::Resumed &resumed,
                                                         const Pos &pos, QString &printerProblem);

// Checks the printer (its own alert when it cannot be used) and prints `job`; a failure is only
// logged (its alert has been shown).
QCoro::Task<> printRecordedPayment(RecordedPaymentPrint job);
// Prints `job` on a printer checked already.
QCoro::Task<> printRecordedReceipts(RecordedPaymentPrint job);

} // namespace brevane
