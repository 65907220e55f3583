/*
 * Works out the drawer figures from plain arguments, with no state kept between calls, so a caller
 * passes the result of tomorrowOpenCash on to bankDeposit itself.
 */
#include "app/view_desktop/screens/settle_pos_screen/settle_cash_formulas.h"

namespace brevane {

double SettleCashFormulas::cashInOutBalance(const QList<CashInOut> &recorded)
{
    double balance = 0.0;
    for (const CashInOut &move : recorded) {
        if (move.paymentType == QLatin1String("CashIn"))
            balance += move.totalAmountByPrice;
        else
            balance -= move.totalAmountByPrice;
    }
    return balance;
}

double SettleCashFormulas::drawerMustHave(double cash, double openCash, double balance)
{
    return cash + openCash + balance;
}

double SettleCashFormulas::tomorrowOpenCash(double entered, double openCash, double counted)
{
    // With 200 opened and nothing entered, a count of 150 gives 150, while a count of 500 gives
    // 200 and leaves 300 for the bank.
    if (entered > 0)
        return entered;
    return counted >= openCash ? openCash : counted;
}

double SettleCashFormulas::bankDeposit(double counted, double tomorrowOpenCash)
{
    const double deposit = counted - tomorrowOpenCash;
    return deposit > 0 ? deposit : 0.0;
}

double SettleCashFormulas::netSale(const std::optional<Settle> &totals)
{
    return totals ? totals->totalAmount - totals->totalTaxExclude : 0.0;
}

} // namespace brevane
