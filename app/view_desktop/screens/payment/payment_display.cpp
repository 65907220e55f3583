#include "app/view_desktop/screens/payment/payment_display.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/pipe.h"
#include "app/printing/receipt_config.h"

namespace brevane::PaymentDisplay {

QString currencyUnit(const PaymentBloc &payment)
{
    const auto &currency = payment.posInformation().currency;
    return currency && currency->origin ? currency->origin->unit : QString();
}

CurrencyPosition currencyPosition()
{
    return currencyPositionOf(ReceiptConfig::settings()->currencyPosition);
}

QString appliedValue(const PaymentBloc &payment, Promotion &promotion)
{
    QString text = promotion.applyDisplayValue(payment.decimalPlaces(), currencyUnit(payment),
                                               currencyPosition());
    // An amount put on account usually carries no face value: what it covers is the amount
    // keyed for it or, without one, what the bill computation gave it, as for a card.
    if (text.isEmpty() && promotion.isType(PaymentType::Unpaid)) {
        const double keyed =
            promotion.customizeValue > 0 ? promotion.customizeValue : promotion.applyValueInclude;
        text = Pipe::currencyFormat(keyed, payment.decimalPlaces(), true, currencyUnit(payment),
                                    currencyPosition());
    }
    return text;
}

QString currency(const PaymentBloc &payment, double amount)
{
    return Pipe::currencyFormat(amount, payment.decimalPlaces());
}

} // namespace brevane::PaymentDisplay
