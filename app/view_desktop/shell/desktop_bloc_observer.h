#pragma once

#include "app/bloc/bloc.h"
#include "app/core/clock.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace brevane {

class AuthenticationBloc;

// The observer of all state holders on the desktop. It runs the idle sign-out: once a second,
// while a staff member is signed in, it counts a second without a touch, and when the count
// reaches IDLE_TIME it signs the staff member out as an idle sign-out. Touches reset the count
// (the desktop frame does that). An IDLE_TIME of 0 or less turns the idle sign-out off.
class DesktopBlocObserver : public QObject, public BlocObserver
{
    Q_OBJECT
public:
    explicit DesktopBlocObserver(AuthenticationBloc &authenticationBloc, QObject *parent = nullptr);
    ~DesktopBlocObserver() override;

    // One second of the idle timer.
    void tick();

private:
    QPointer<AuthenticationBloc> m_authentication;
    std::unique_ptr<Ticker> m_ticker;
};

} // namespace brevane
