#include "app/view_desktop/screens/payment/payment_display.h"

#include "app/application/payment/payment_bloc.h"
#include "app/printing/receipt_config.h"

namespace brevane::PaymentDisplay {

QString currencyUnit(const PaymentBloc &payment)
{
    const auto &currency = payment.posInformation().currency;
    return currency && currency->origin ? currency->origin->unit : QString();
}

CurrencyPosition currencyPosition()
{
    return currencyPositionOf(ReceiptConfig::currencyPosition);
}

QString appliedValue(const PaymentBloc &payment, Promotion &promotion)
{
    return promotion.applyDisplayValue(payment.decimalPlaces(), currencyUnit(payment),
                                       currencyPosition());
}

QString currency(const PaymentBloc &payment, double amount)
{
    return Pipe::currencyFormat(amount, payment.decimalPlaces());
}

} // namespace brevane::PaymentDisplay
