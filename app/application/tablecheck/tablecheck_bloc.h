#pragma once

#include "app/application/tablecheck/tablecheck_event.h"
#include "app/application/tablecheck/tablecheck_state.h"
#include "app/bloc/bloc.h"
#include "app/repositories/tablecheck_repository.h"

#include <QList>
#include <QStringList>

namespace brevane {

// The day's reservations of the reservation service with a status filter. The handheld frame
// keeps one for the reservation screen; the create-order screen makes its own. Every request
// shows loading first and always ends loaded: a failed or unreadable search shows an empty list
// and is told by lastFetchFailed(). A fetch replaces the kept list and shows it whole; the filter
// applies to the kept list when the next ETablecheckListFilter arrives.
class TablecheckBloc : public Bloc<TablecheckEvent, TablecheckState>
{
public:
    explicit TablecheckBloc(QObject *parent = nullptr);

    // The complete list of the last fetch.
    const QList<Reservation> &reservations() const { return m_reservations; }
    const QStringList &statusFilter() const { return m_statusFilter; }
    // Whether the last fetch failed: the list is then empty until a fetch succeeds.
    bool lastFetchFailed() const { return m_lastFetchFailed; }

private:
    QCoro::Task<> fetch(const ETablecheckGet &event, Emitter &emit);
    void filter(const ETablecheckListFilter &event, Emitter &emit);

    TablecheckRepository m_repository;
    QList<Reservation> m_reservations;
    QStringList m_statusFilter;
    bool m_lastFetchFailed = false;
};

} // namespace brevane
