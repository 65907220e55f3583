#include "app/application/settlement/settlement_holder.h"

#include "app/core/translator.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_client.h"

#include <algorithm>

namespace brevane {

QCoro::Task<bool> SettlementHolder::stillHeld(QList<Order> bills) const
{
    const SettlementGate::Reading reading = co_await SettlementGate::prepare(std::move(bills));
    if (isClosed())
        co_return false;
    using Held = SettlementGate::Held;
    if (reading.held == Held::Same)
        co_return true;
    if (reading.held == Held::Paid) {
        paidElsewhere();
        co_return false;
    }
    if (reading.held == Held::Changed)
        takeChanged(reading);
    refuse(SettlementGate::alertFor(reading.held, total()));
    if (reading.held == Held::Changed)
        showChanged();
    co_return false;
}

QCoro::Task<bool> SettlementHolder::resume(Order order) const
{
    if (!SettlementGate::isPending(order))
        co_return false;
    const SettlementGate::Resumed resumed = co_await SettlementGate::resume(std::move(order));
    // Gone meanwhile: the record stays for the next way back.
    if (isClosed())
        co_return true;
    co_return finish(resumed);
}

QCoro::Task<bool> SettlementHolder::afterRefusal(ApiException error, Order order,
                                                 QList<Order> settling) const
{
    if (!SettlementGate::refusedAsSettled(error))
        co_return false;
    // The refusal was not shown: it is told here.
    if (!SettlementGate::isPending(order)) {
        const QString sequence = orderSequenceText(order.orderCode);
        const bool oneOfSeveral =
            std::any_of(settling.cbegin(), settling.cend(),
                        [&](const Order &bill) { return !SettlementGate::sameOrder(bill, order); });
        if (oneOfSeveral) {
            // The others of the settlement stay to be settled here: the refusal is said as it
            // came.
            ApiClient::errorStream().add(
                HttpError{QStringLiteral("apiError.orderClosed"), {sequence}, std::nullopt});
            co_return false;
        }
        // Nothing of this till's was on its way: another terminal settled the order first.
        // What the server holds decides.
        QList<Order> bills;
        bills.append(order);
        const SettlementGate::Reading reading = co_await SettlementGate::prepare(std::move(bills));
        if (isClosed())
            co_return true;
        if (reading.held == SettlementGate::Held::Paid) {
            paidElsewhere();
            co_return true;
        }
        // Closed otherwise, or the read failed (its alert said): the refusal as it came.
        if (reading.held == SettlementGate::Held::Unread)
            refuse(std::nullopt);
        else
            refuse(brevane::tr(QStringLiteral("apiError.orderClosed"), {sequence}));
        co_return true;
    }
    // Refused as closed while an earlier post of the order was not known: that post most
    // likely landed first. What the server recorded decides.
    const bool finished = co_await resume(std::move(order));
    if (finished)
        co_return true;
    if (!isClosed())
        refuse(brevane::tr(QStringLiteral("apiError.common")));
    co_return true;
}

bool SettlementHolder::finish(const SettlementGate::Resumed &resumed) const
{
    using Outcome = SettlementGate::Outcome;
    switch (resumed.outcome) {
    case Outcome::NothingPending:
    case Outcome::NotRecorded:
        // Nothing remembered or nothing recorded yet: the holder goes on.
        return false;
    case Outcome::Unread:
        // Said once (by the REST client, else here); the record stays.
        refuse(SettlementGate::alertFor(resumed));
        return true;
    case Outcome::PaidElsewhere:
        paidElsewhere();
        SettlementGate::forget(resumed.bills.front());
        return true;
    case Outcome::Recorded:
        break;
    }
    // Forgotten once the holder has finished it (its receipts or checks on their way).
    if (!recorded(resumed))
        return false;
    SettlementGate::forget(resumed.bills.front());
    return true;
}

} // namespace brevane
