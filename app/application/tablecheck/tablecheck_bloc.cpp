/*
 * Turns three events into loading and loaded states around one kept list. A fetch searches through
 * the repository, replaces the kept list and the failure flag, and emits the result whole. A
 * filter sends no request: it picks from the kept list without changing it, so each filter starts
 * again from all that the last fetch brought.
 */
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
        // Only the shown list is emptied; the kept one stays, so a later filter event can show its
        // reservations again.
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
    // Cleared before the wait, so until the search ends lastFetchFailed() is false while
    // reservations() still gives the earlier list.
    m_lastFetchFailed = false;
    try {
        reservations = co_await m_repository.searchReservations(parameters);
    } catch (const std::exception &e) {
        // A failed search (told by the REST client) or a reply without its list shows as an
        // empty list rather than a screen left loading; the screen tells it from a day without
        // reservations.
        qCWarning(lcApplication).noquote() << "Reservation search failed:" << e.what();
        m_lastFetchFailed = true;
    }
    // Copied before the local list is moved into the state below.
    m_reservations = reservations;
    emit(STablecheckLoaded{std::move(reservations), m_lastFetchFailed});
}

void TablecheckBloc::filter(const ETablecheckListFilter &event, Emitter &emit)
{
    emit(STablecheckLoading{});
    m_statusFilter = event.statuses;
    if (m_statusFilter.isEmpty()) {
        emit(STablecheckLoaded{m_reservations, m_lastFetchFailed});
        return;
    }
    // "all" wins beside other statuses too.
    const bool all = m_statusFilter.contains(QStringLiteral("all"));
    QList<Reservation> kept;
    for (const Reservation &reservation : m_reservations) {
        if (all || m_statusFilter.contains(reservation.status))
            kept.append(reservation);
    }
    emit(STablecheckLoaded{std::move(kept), m_lastFetchFailed});
}

} // namespace brevane
