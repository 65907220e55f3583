#include "app/application/tablecheck/tablecheck_bloc.h"

#include "app/application/application_log.h"

#include <QDebug>

namespace brevane {

TablecheckBloc::TablecheckBloc(QObject *parent) : Bloc(TablecheckInitial{}, parent)
{
    on<ETablecheckGet>(
        [this](const ETablecheckGet &event, Emitter &emit) { return fetch(event, emit); });
    on<ETablecheckListFilter>(
        [this](const ETablecheckListFilter &event, Emitter &emit) -> QCoro::Task<> {
            filter(event, emit);
            co_return;
        });
    on<FilterByInputEvent>([](const FilterByInputEvent &, Emitter &emit) -> QCoro::Task<> {
        emit(STablecheckLoading{});
        emit(STablecheckLoaded{});
        co_return;
    });
}

QCoro::Task<> TablecheckBloc::fetch(const ETablecheckGet &event, Emitter &emit)
{
    emit(STablecheckLoading{});
    Json parameters = Json::object();
    parameters["without_status"] = json::nullable(event.withoutStatus);
    parameters["before_minus"] = event.beforeMinus;
    parameters["after_minus"] = event.afterMinus;
    QList<Reservation> reservations;
    try {
        reservations = co_await m_repository.fetchAllFromTablecheck(parameters);
    } catch (const std::exception &e) {
        // A reply without its list shows as no reservations rather than a screen left loading.
        qCWarning(lcApplication).noquote() << "Reservation search reply not readable:" << e.what();
    }
    m_reservations = reservations;
    emit(STablecheckLoaded{std::move(reservations)});
}

void TablecheckBloc::filter(const ETablecheckListFilter &event, Emitter &emit)
{
    emit(STablecheckLoading{});
    m_statusFilter = event.statuses;
    if (m_statusFilter.isEmpty()) {
        emit(STablecheckLoaded{m_reservations});
        return;
    }
    const bool all = m_statusFilter.contains(QStringLiteral("all"));
    QList<Reservation> kept;
    for (const Reservation &reservation : m_reservations) {
        if (all || m_statusFilter.contains(reservation.status))
            kept.append(reservation);
    }
    emit(STablecheckLoaded{std::move(kept)});
}

} // namespace brevane
