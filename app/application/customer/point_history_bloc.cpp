/*
 * Answers each fetch with a fetching state, then the customer's point rows or a failure state,
 * depending on whether the repository throws.
 */
#include "app/application/customer/point_history_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/customer_repository.h"

#include <QDebug>

namespace brevane {

PointHistoryBloc::PointHistoryBloc(QObject *parent) : Bloc(PointHistoryInitial{}, parent)
{
    on<FetchCustomerPointList>(
        [](const FetchCustomerPointList &event, Emitter &emit) -> QCoro::Task<> {
            emit(CustomerPointListFetching{});
            // A copy held in the coroutine keeps both fields usable across the wait.
            const FetchCustomerPointList asked = event;
            try {
                CustomerRepository repository;
                const auto rows =
                    co_await repository.getCustomerPointHistory(asked.key, asked.useAppBrand);
                // A missing result becomes an empty list, so only an exception leads to the failed
                // state.
                emit(CustomerPointListFetched{rows.value_or(QList<CustomerPointHistory>{})});
            } catch (const std::exception &e) {
                qCDebug(lcApplication).noquote() << "Exception" << e.what();
                emit(CustomerPointListFetchFailed{});
            }
        });
}

} // namespace brevane
