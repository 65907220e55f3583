/*
 * Drives the idle sign-out from a periodic ticker. The count itself lives in the
 * AuthenticationBloc, where tick() raises it and the application frame's event filter sets it back
 * to zero.
 */
#include "app/view_desktop/shell/desktop_bloc_observer.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/core/file_reader.h"

namespace brevane {

DesktopBlocObserver::DesktopBlocObserver(AuthenticationBloc &authenticationBloc, QObject *parent)
    : QObject(parent), m_authentication(&authenticationBloc)
{
    m_ticker = Clock::instance().startPeriodic(1000, this, [this] { tick(); });
}

DesktopBlocObserver::~DesktopBlocObserver()
{
    if (BlocObserver::instance() == this)
        BlocObserver::setInstance(nullptr);
}

void DesktopBlocObserver::tick()
{
    AuthenticationBloc *bloc = m_authentication.data();
    if (!bloc || bloc->isClosed())
        return;
    if (bloc->state().status != AuthenticationStatus::authenticated)
        return;
    const int idleTime = FileReader::settings()->idleTime;
    if (idleTime <= 0)
        return;
    int counter = bloc->idleCounter();
    // With an idleTime of 3, the ticks store 1, 2 and 3, and the third also asks for the sign-out.
    if (counter < idleTime)
        bloc->setIdleCounter(++counter);
    if (counter == idleTime) {
        bloc->add(AuthenticationLogoutRequested{true});
        // The next count starts from zero instead of from the limit just reached.
        bloc->setIdleCounter(0);
    }
}

} // namespace brevane
