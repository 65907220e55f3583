#pragma once

#include "app/domain/order/order.h"
#include "app/domain/receipt/receipt.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The one reader of "the receipts of this order". A store server files a receipt under the
// order's POS or under the paying terminal's, and a check number is its terminal's own: the
// receipts are read from the order's list, this terminal's and the list of every POS a receipt
// of the order was seen under in this process (the one a recall voided included), and told
// apart by POS and check number. The recall, the payment, check-bill and split-bill holders,
// the printed check, the receipt list's payment and the settlement gate all read them here.
//
// Used on the UI thread only.
class OrderReceipts
{
public:
    // The POS codes whose lists may hold the receipts of `order`.
    static QStringList posCodesOf(const Order &order);
    // Every receipt the server keeps of `order` today, deleted ones included, once each (by POS
    // and check number), ordered by POS and check number. Each list's POS is remembered for the
    // order. Throws what the REST client throws; a failure is its alert unless `showsFailures`
    // is false.
    static QCoro::Task<QList<Receipt>> read(Order order, bool showsFailures = true);

    // `receipt` was seen as one of `order`'s: its POS list is read from now on.
    static void seen(const Order &order, const Receipt &receipt);
    // A recall by this terminal: the receipt voided, whose bill is paid again, and whether the
    // order's other receipts, read then, made up the rest of its bill.
    struct Recall
    {
        Receipt voided;
        bool toldApart = true;
    };
    // This terminal recalled `voided`, a receipt of `order`.
    static void recalled(const Order &order, const Receipt &voided, bool toldApart);
    // The recall of `order` is over (its bill was paid again).
    static void forgetRecall(const Order &order);
    // The last recall of `order` by this terminal, if any.
    static std::optional<Recall> recallOf(const Order &order);
    // Forgets what was remembered (a test's fresh start, as a restart of the program).
    static void clear();
};

} // namespace brevane
