#include "app/view_desktop/shell/app.h"

#include "app/widgets/authorization/authorization_dialogs.h"

namespace brevane {

App &App::instance()
{
    // The shared sign-in repository is made first so that it outlives the application's holders:
    // statics end in the reverse order of their making, and the authentication holder lets go
    // of the repository's stream when it closes at exit.
    AuthenticationRepository::instance();
    static App app;
    return app;
}

AuthenticationRepository &App::authenticationRepository()
{
    return m_repository ? *m_repository : AuthenticationRepository::instance();
}

void App::setAuthenticationRepository(AuthenticationRepository *repository)
{
    m_repository = repository;
}

AuthenticationBloc &App::authenticationBloc()
{
    if (!m_authentication) {
        m_authentication = makeBloc<AuthenticationBloc>(authenticationRepository());
        // Guarded controls and the staff header that are given no holder follow this one.
        AuthorizationDialogs::setAppAuthenticationBloc(m_authentication.get());
    }
    return *m_authentication;
}

PosBloc &App::posBloc()
{
    if (!m_pos)
        m_pos = makeBloc<PosBloc>();
    return *m_pos;
}

AppFeatureBloc &App::appFeatureBloc()
{
    if (!m_appFeature)
        m_appFeature = makeBloc<AppFeatureBloc>();
    return *m_appFeature;
}

ScreenResolutionBloc &App::screenResolutionBloc()
{
    if (!m_screenResolution)
        m_screenResolution = makeBloc<ScreenResolutionBloc>();
    return *m_screenResolution;
}

HttpErrorBloc &App::httpErrorBloc()
{
    if (!m_httpError)
        m_httpError = makeBloc<HttpErrorBloc>();
    return *m_httpError;
}

void App::reset()
{
    m_appFeature.reset();
    m_httpError.reset();
    m_screenResolution.reset();
    m_pos.reset();
    if (AuthorizationDialogs::appAuthenticationBloc() == m_authentication.get())
        AuthorizationDialogs::setAppAuthenticationBloc(nullptr);
    m_authentication.reset();
}

} // namespace brevane
