#pragma once

#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"
#include "app/printing/printer_model.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The receipt of one settled bill and its copies, as the payment and check-bill holders print
// them. Everything is held by value: the printing runs on after the screen has left.
struct ReceiptCopies
{
    Pos pos;
    std::optional<User> user;
    PrinterSettings printer;
    // Copies after the first receipt (NUMBER_OF_COPIES).
    qint64 copies = 0;
    // A drawer pulse after every print, and a printer disconnect after every print.
    bool drawerAfterEach = false;
    bool disconnectAfterEach = false;

    // The title of the k-th print of one bill (counted from 1): none for the first, "****Copy
    // ****" for the second, then the print's own number ("****Copy 3****").
    static std::optional<QString> title(qint64 k);
    // Prints `bill` copies + 1 times. False when a print failed (its alert has been shown); the
    // bill's further prints are then skipped.
    QCoro::Task<bool> print(Order bill, qint64 checkNumber, std::optional<QString> qrString) const;
};

} // namespace brevane
