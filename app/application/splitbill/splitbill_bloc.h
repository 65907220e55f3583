#pragma once

#include "app/application/payment/paid_before.h"
#include "app/application/splitbill/splitbill_event.h"
#include "app/application/splitbill/splitbill_state.h"
#include "app/bloc/bloc.h"

namespace brevane {

// One table order cut into several bills. It loads the order (without its promotions) as the
// main bill, makes sub-bills that each take one guest, moves line quantities between the main
// bill and the selected sub-bill, edits the guests of either side and deletes sub-bills, whose
// guests and lines go back to the main bill. Both sides are recomputed after every move. Nothing
// is written to the server: the payment screen settles the bills together.
//
// Whatever the events ask, the quantities of equal lines over all bills add up to what was
// loaded, no line goes below zero, and the selection is -1 or a valid position.
class SplitbillBloc : public Bloc<SplitbillEvent, SplitbillState>
{
public:
    SplitbillBloc(int decimalPlaces, Table table, QObject *parent = nullptr);

    // Whether the order has been loaded with its keys.
    bool isOrderLoaded() const { return m_orderLoaded; }
    // Whether the last read of the order failed (see SplitbillState::readFailed).
    bool readFailed() const { return m_readFailed; }
    // What the last read told of the receipts that stand beside the bill.
    const PaidBefore &paidBefore() const { return m_paidBefore; }
    int decimalPlaces() const { return m_decimalPlaces; }

private:
    QCoro::Task<> init(InitOrderRequest event, Emitter &emit);
    void create(Emitter &emit);
    void select(int index, Emitter &emit);
    void remove(int index, Emitter &emit);
    // Moves `quantity` of line `index` of `from` into `to`; the whole line when `quantity` is
    // none. False (and nothing changed) when the line or the quantity is out of range.
    static bool move(Order &from, Order &to, int index, std::optional<qint64> quantity);
    void moveToSub(int index, std::optional<qint64> quantity, Emitter &emit);
    void moveToMain(int index, std::optional<qint64> quantity, Emitter &emit);
    void updateGuests(const std::optional<Customer> &customer, qint64 guests,
                      const QString &regionCode, bool mainOrder, Emitter &emit);

    // The current bills with `loading` as the mark.
    SplitbillState current(StateLoading loading) const;
    bool hasSelection() const;

    Order m_main;
    QList<Order> m_subs;
    int m_selected = -1;
    int m_decimalPlaces;
    Table m_table;
    bool m_orderLoaded = false;
    bool m_readFailed = false;
    PaidBefore m_paidBefore;
};

} // namespace brevane
