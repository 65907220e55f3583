#include "app/application/settlement/settlement_holder.h"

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
    if (isClosed())
        co_return true;
    if (resumed.outcome == SettlementGate::Outcome::Unread) {
        refuse(SettlementGate::alertFor(resumed));
        co_return true;
    }
    co_return finish(resumed);
}

bool SettlementHolder::finish(const SettlementGate::Resumed &resumed) const
{
    if (resumed.outcome == SettlementGate::Outcome::PaidElsewhere) {
        paidElsewhere();
        return true;
    }
    // Nothing remembered, nothing recorded, or not read: the holder goes on.
    if (resumed.outcome != SettlementGate::Outcome::Recorded)
        return false;
    return recorded(resumed);
}

} // namespace brevane
