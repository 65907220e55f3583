#pragma once

#include "app/domain/order/order.h"
#include "app/domain/receipt/receipt.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace brevane {

// The one reader of "the receipts of this order". A store server files a receipt under the
// order's POS or under the paying terminal's, and a check number is its terminal's own: the
// receipts are read from the order's list, this terminal's and the list of every POS a receipt
// of the order was seen under here (the one a recall voided included), and told apart by POS and
// check number. The recall, the payment, check-bill and split-bill holders, the printed check,
// the receipt list's payment and the settlement gate all read them here.
//
// What this terminal learns of an order's receipts (the terminals they were seen under, a recall
// made here) is kept in the local store with the settlement record, so that a restart knows it
// too. Each write puts this process's changes on the record as the store holds it then, so what
// another program using the store wrote is kept; a forget drops it. What the store cannot take
// is kept in memory and tried again every half second until it is written, at the next look that
// finds the store usable, and when the program closes; staff are told once when a recall is
// still not kept after the first retries. Used on the UI thread only.
class OrderReceipts
{
public:
    // The POS codes whose lists may hold the receipts of `order`.
    static QStringList posCodesOf(const Order &order);
    // Every receipt the server keeps of `order` today, deleted ones included, once each (by POS
    // and check number), ordered by POS and check number. Each list's POS is remembered for the
    // order. Throws what the REST client throws; a failure is its alert unless `showsFailures`
    // is false. With `unread`, a list that cannot be read is named there and the others are read
    // all the same (nothing is thrown, nothing told).
    static QCoro::Task<QList<Receipt>> read(Order order, bool showsFailures = true,
                                            QStringList *unread = nullptr);

    // `receipt` was seen as one of `order`'s: its POS list is read from now on.
    static void seen(const Order &order, const Receipt &receipt);

    // A recall made here and what it read: the receipt voided (its POS, check number, lines and
    // payments); whether it read the order, and the order's lines then; every receipt of the
    // order it read (standing, checks waiting, voided, the one voided among them); and the POS
    // codes whose lists it could not read. What these facts mean is the rule's to tell.
    struct Recall
    {
        Receipt voided;
        bool orderRead = false;
        QList<OrderItem> lines;
        QList<Receipt> read;
        QStringList unreadPos;
    };
    static void recalled(const Order &order, Recall recall);
    // The recalls of `order` made here, the last one last.
    static QList<Recall> recallsOf(const Order &order);
    // `order` is paid again: what was kept of its receipts goes, also what the store holds of it
    // and this process could not read (it stays forgotten, whatever the store held).
    static void forget(const Order &order);
    // The day whose open date is `openDate` is the current one (the program starts): the records
    // of orders of earlier open dates go. A record whose key names no date stays, as does what
    // this process changed; nothing goes when `openDate` names no date.
    static void prune(const QString &openDate);

    // Writes what the local store has not taken yet (the program closes).
    static void saveBeforeClose();
    // Forgets what this process holds in memory, as a restart does; the local store keeps its
    // records.
    static void clear();
};

} // namespace brevane
