/*
 * Makes the app-wide state holders on first request and hands out the same objects afterwards.
 * Each accessor passes its own slot and name to holder(), which fills an empty slot, notes the
 * name and returns a reference. After reset(), references handed out earlier must no longer be
 * used, and the next access makes a new holder.
 */
#include "app/view_mobile/shell/app.h"

namespace brevane::mobile {

App &App::instance()
{
    // The shared sign-in repository is made first so that it outlives the holders: statics end
    // in the reverse order of their making.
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
    // Does not reach an authentication holder already made; the new repository is used when the
    // next one is created.
    m_repository = repository;
}

template <class T, class... Args> T &App::holder(BlocPtr<T> &slot, const char *name, Args &...args)
{
    if (!slot) {
        slot = makeBloc<T>(args...);
        m_created.append(QString::fromLatin1(name));
    }
    return *slot;
}

AuthenticationBloc &App::authenticationBloc()
{
    if (m_authentication)
        return *m_authentication;
    AuthenticationRepository &repository = authenticationRepository();
    return holder(m_authentication, "AuthenticationBloc", repository);
}

HttpErrorBloc &App::httpErrorBloc()
{
    return holder(m_httpError, "HttpErrorBloc");
}

PosBloc &App::posBloc()
{
    return holder(m_pos, "PosBloc");
}

AppFeatureBloc &App::appFeatureBloc()
{
    return holder(m_appFeature, "AppFeatureBloc");
}

SystemVariableBloc &App::systemVariableBloc()
{
    return holder(m_systemVariable, "SystemVariableBloc");
}

PushFcmCookingStatusBloc &App::pushFcmCookingStatusBloc()
{
    return holder(m_pushFcmCookingStatus, "PushFcmCookingStatusBloc");
}

MobileSettingBloc &App::mobileSettingBloc()
{
    return holder(m_mobileSetting, "MobileSettingBloc");
}

TablecheckBloc &App::tablecheckBloc()
{
    return holder(m_tablecheck, "TablecheckBloc");
}

void App::reset()
{
    // The order is fixed as the reverse of the members' declaration, whatever order the holders
    // were made in. A repository set earlier stays set.
    m_tablecheck.reset();
    m_mobileSetting.reset();
    m_pushFcmCookingStatus.reset();
    m_systemVariable.reset();
    m_appFeature.reset();
    m_pos.reset();
    m_httpError.reset();
    m_authentication.reset();
    m_created.clear();
}

} // namespace brevane::mobile
