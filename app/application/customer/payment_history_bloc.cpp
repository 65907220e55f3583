/*
 * Turns each fetch event into a loading state followed by either the customer's payment rows or an
 * error state; a customer without payments still counts as loaded.
 */
#include "app/application/customer/payment_history_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/payment_repository.h"

#include <QDebug>

namespace brevane {

PaymentHistoryBloc::PaymentHistoryBloc(QObject *parent) : Bloc(PaymentHistoryInitial{}, parent)
{
    on<EPaymentHistoryGet>([](const EPaymentHistoryGet &event, Emitter &emit) -> QCoro::Task<> {
        emit(SPaymentHistoryLoading{});
        // The event arrives by reference, so the key is copied before the coroutine first waits.
        const QString key = event.key;
        try {
            PaymentRepository repository;
            QList<PaymentHistory> rows = co_await repository.getCustomerHistory(key);
            emit(SPaymentHistoryLoaded{std::move(rows)});
        } catch (const std::exception &e) {
            qCDebug(lcApplication).noquote() << "Exception" << e.what();
            emit(SPaymentHistoryError{});
        }
    });
}

} // namespace brevane
