#pragma once

#include "app/domain/cash/cash_in_out.h"
#include "app/domain/settlement/settle.h"

#include <QList>

#include <optional>

namespace brevane {

// The cash figures of the settle and daily report screens, in plain floating point: they are
// only formatted for display, never rounded.
struct SettleCashFormulas
{
    // Cash in minus every other movement of the shift; 0 without movements.
    static double cashInOutBalance(const QList<CashInOut> &recorded);
    // What the drawer must hold: the cash taken, the opening cash and the movements.
    static double drawerMustHave(double cash, double openCash, double balance);
    // Tomorrow's opening cash: the entered amount when above 0 (an entry below 0 means none);
    // else the opening cash when the count reaches it, else the count.
    static double tomorrowOpenCash(double entered, double openCash, double counted);
    // What goes to the bank: the count above tomorrow's opening cash, never below 0.
    static double bankDeposit(double counted, double tomorrowOpenCash);
    // Sales without the taxes excluded from them; 0 without totals.
    static double netSale(const std::optional<Settle> &totals);
};

} // namespace brevane
