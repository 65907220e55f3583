#pragma once

#include "app/application/settlement/settlement_gate.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace brevane {

// What a screen holding bills to settle does with each answer of the settlement gate. The gate's
// answers are read the same way by every holder; what each answer does to the screen (its
// states, its flags, its printing) is the holder's, given here.
//
// Used on the UI thread only, by a holder that outlives the awaits (a bloc awaiting them).
struct SettlementHolder
{
    // Whether the holder has gone meanwhile: nothing more is done then.
    std::function<bool()> isClosed;
    // The settlement stops here with `alert` (none where the REST client has said it): the
    // holder stops settling and shows the bill again.
    std::function<void(std::optional<QString> alert)> refuse;
    // The order was paid at another terminal: the holder finishes without printing.
    std::function<void()> paidElsewhere;
    // The stored post was recorded: the holder finishes it (true: the record goes), or goes on
    // (false: the holder forgets the record itself once it has finished it).
    std::function<bool(const SettlementGate::Resumed &)> recorded;
    // The bills took the server's changed lines (`changedBill` is the one that took them).
    std::function<void(const SettlementGate::Reading &)> takeChanged;
    // The total of the bill shown, as the screen shows it.
    std::function<QString()> total;
    // The changed bill is shown, after the alert that says so.
    std::function<void()> showChanged;

    // Reads the server before a post of `bills`: true when it still holds them; otherwise the
    // holder is told what it holds, and false.
    QCoro::Task<bool> stillHeld(QList<Order> bills) const;
    // A post of `order` whose outcome was not known: what the server recorded is finished
    // (true), or nothing is pending or recorded (false, the holder goes on). A failed read is
    // refused once and answers true; so does a holder gone meanwhile (the record stays).
    QCoro::Task<bool> resume(Order order) const;
    // A post of `order` refused with `error`: when the order was refused as closed while an
    // earlier post of it was not known, that post is resumed and finished (true); with nothing
    // of this till's kept, the order is read and, paid, handled as paid elsewhere (true). False
    // for any other refusal, which the caller handles as before; so is a refusal as closed of
    // one of several orders settled together (`settling`, the bills of all of them), told as
    // the REST client tells it.
    QCoro::Task<bool> afterRefusal(ApiException error, Order order,
                                   QList<Order> settling = {}) const;
    // The one finisher of the gate's answer for every holder (both layouts and the floor):
    // finishes what `resumed` says was done, true when that finished the settlement. A read
    // that failed is refused; another terminal's payment is `paidElsewhere`; a recorded post is
    // `recorded`. The record is forgotten once finished.
    bool finish(const SettlementGate::Resumed &resumed) const;
};

} // namespace brevane
