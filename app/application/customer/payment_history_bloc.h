#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/customer/payment_history.h"

#include <QList>
#include <QString>

namespace brevane {

struct EPaymentHistoryGet
{
    QString key; // the customer key of the CRM
};

struct PaymentHistoryInitial
{
    bool operator==(const PaymentHistoryInitial &) const = default;
};
struct SPaymentHistoryLoading
{
    bool operator==(const SPaymentHistoryLoading &) const = default;
};
struct SPaymentHistoryLoaded
{
    QList<PaymentHistory> histories;
    bool operator==(const SPaymentHistoryLoaded &) const = default;
};
// The request failed (after the REST client's alert) or its reply could not be read.
struct SPaymentHistoryError
{
    bool operator==(const SPaymentHistoryError &) const = default;
};

using PaymentHistoryEvent = EPaymentHistoryGet;
using PaymentHistoryState = OneOf<PaymentHistoryInitial, SPaymentHistoryLoading,
                                  SPaymentHistoryLoaded, SPaymentHistoryError>;

// The payment history of one customer for a handheld history tab. Each fetch (a pull to refresh
// too) starts again from the loading state.
class PaymentHistoryBloc : public Bloc<PaymentHistoryEvent, PaymentHistoryState>
{
public:
    explicit PaymentHistoryBloc(QObject *parent = nullptr);
};

} // namespace brevane
