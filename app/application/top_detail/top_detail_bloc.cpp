/*
 * Loads one order by the store code, open date and order code of its key. The state goes to
 * loading and then either to the loaded order or back to the one held before.
 */
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/application/application_log.h"

#include "app/core/json_support.h"
#include "app/network/api_exception.h"

#include <QDebug>
#include <QVariantMap>

namespace brevane {

TopDetailBloc::TopDetailBloc(QObject *parent) : Bloc(TopDetailInitial{}, parent)
{
    on<ETopDetailGet>([this](const ETopDetailGet &e, Emitter &emit) { return load(e, emit); });
}

QCoro::Task<> TopDetailBloc::load(ETopDetailGet event, Emitter &emit)
{
    if (!event.key)
        co_return;
    // Must be taken before loading is emitted; later it would be the loading state itself, and a
    // failed load would leave the header loading.
    const TopDetailState before = emit.state();
    emit(STopDetailLoading{});
    const QVariantMap parameters{{QStringLiteral("store_code"), event.key->storeCode},
                                 {QStringLiteral("open_date"), event.key->openDate},
                                 {QStringLiteral("order_sequence"), event.key->orderCode}};
    try {
        Order order = co_await m_orders.loadOrderItems(parameters);
        emit(STopDetailLoad{std::move(order)});
    } catch (const ApiException &) {
        // Alerted once by the REST client.
        emit(before);
    } catch (const DecodeError &e) {
        // An unreadable order is only logged here, then ends like a failed request.
        qCWarning(lcApplication).noquote() << "order header not read:" << e.what();
        emit(before);
    }
}

} // namespace brevane
