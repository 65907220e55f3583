#pragma once

#include "app/core/pipe.h"

#include <QString>

namespace brevane {

class PaymentBloc;
struct Promotion;

// How the payment screen writes the holder's amounts.
namespace PaymentDisplay {
// The symbol of the POS's main currency; empty when the POS has none.
QString currencyUnit(const PaymentBloc &payment);
// Where the symbol goes (the receipt setting CURRENCY_POSITION).
CurrencyPosition currencyPosition();
// The applied amount of `promotion` with the main currency's decimals and symbol; an amount
// left on account without a face value shows what it covers.
QString appliedValue(const PaymentBloc &payment, Promotion &promotion);
// `amount` with the main currency's decimals, without symbol.
QString currency(const PaymentBloc &payment, double amount);
} // namespace PaymentDisplay

} // namespace brevane
