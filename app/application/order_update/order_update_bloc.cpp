#include "app/application/order_update/order_update_bloc.h"

#include "app/core/json_support.h"
#include "app/core/translator.h"

#include <memory>

namespace brevane {

OrderUpdateBloc::OrderUpdateBloc(QObject *parent) : Bloc(OrderUpdateInitial{}, parent)
{
    on<EOrderUpdateGuestInfo>(
        [this](const EOrderUpdateGuestInfo &e, Emitter &emit) { return updateGuests(e, emit); });
    on<EOrderUpdateTableInfo>(
        [this](const EOrderUpdateTableInfo &e, Emitter &emit) { return updateTables(e, emit); });
}

QCoro::Task<> OrderUpdateBloc::updateGuests(EOrderUpdateGuestInfo event, Emitter &emit)
{
    emit(SOrderUpdateProcessing{});
    std::shared_ptr<Customer> customer;
    if (event.customer)
        customer = std::make_shared<Customer>(*event.customer);
    const bool saved = co_await m_tables.updateGuestInformation(
        event.openDate, Json(event.orderSequence), customer, event.guest,
        event.regionCode.value_or(QString()));
    if (emit.isDone())
        co_return;
    // A refused update keeps the guest screen open with the reason; the REST client has
    // already told about a failed request.
    if (!saved) {
        emit(order_update::RequestFailure{
            m_tables.lastRequestFailed()
                ? QString()
                : brevane::tr(QStringLiteral("clientNotification.orderUpdateNotSaved"))});
        co_return;
    }
    emit(SOrderUpdateSuccess{});
}

QCoro::Task<> OrderUpdateBloc::updateTables(EOrderUpdateTableInfo event, Emitter &emit)
{
    emit(SOrderUpdateProcessing{});
    const bool moved = co_await m_tables.updateOrderTableInformation(
        event.openDate, Json(event.orderSequence), event.tableCodes);
    if (emit.isDone())
        co_return;
    if (!moved) {
        emit(order_update::RequestFailure{
            m_tables.lastRequestFailed()
                ? QString()
                : brevane::tr(QStringLiteral("clientNotification.changeTableRefused"))});
    }
    // The header reloads the order in every case: it shows where the order now sits.
    emit(SOrderUpdateSuccess{});
}

} // namespace brevane
