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

// What a settled payment leaves on paper: each bill's receipt under the check number and QR the
// server gave it, naming the staff member it recorded, and the drawer for the cash this till
// took. Everything is held by value: the printing runs on after the screen that started it.
struct SettledPaymentPrint
{
    QList<Order> bills; // as paid, one row each
    QList<RecordedBill> rows;
    Pos pos;
    std::optional<User> user;
    PrinterSettings printer;
    qint64 copies = 0;
    // One receipt per tax rate of every bill, then one drawer pulse for all of them.
    bool splitByTax = false;
    int decimalPlaces = 0;
};

// Checks the printer and prints `job`; a failure is only logged (its alert has been shown).
QCoro::Task<> printSettledPayment(SettledPaymentPrint job);

// The prints of a payment of this till that the server recorded without the till learning it,
// for a way back outside the payment screens (the floor): the bills as they were sent, as the
// server recorded them, with the configured printer and copies. None when no printer is
// configured: `printerProblem` then holds the alert to show.
std::optional<SettledPaymentPrint> recordedPaymentPrint(const SettlementGate::Resumed &resumed,
                                                        const Pos &pos, QString &printerProblem);

} // namespace brevane
