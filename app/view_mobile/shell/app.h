#pragma once

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/authentication/authentication_bloc.h"
#include "app/application/http_error/http_error_bloc.h"
#include "app/application/mobile_setting/mobile_setting_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/push_fcm_cooking_status/push_fcm_cooking_status_bloc.h"
#include "app/application/system_variable/system_variable_bloc.h"
#include "app/application/tablecheck/tablecheck_bloc.h"
#include "app/bloc/bloc.h"

#include <QStringList>

namespace brevane::mobile {

// The registry of the handheld's eight app-wide state holders, which every handheld screen
// finds here: the authentication holder (given the sign-in repository), the HTTP-error, POS,
// feature and system-variable holders, the cooking-status push holder, the display settings
// and the reservation-service holder. Each is created on its first use and lives until the
// process ends (or reset()).
class App
{
public:
    static App &instance();

    // The sign-in repository the authentication holder is given: the process-wide one unless
    // another was set before the holder's first use.
    AuthenticationRepository &authenticationRepository();
    void setAuthenticationRepository(AuthenticationRepository *repository);

    AuthenticationBloc &authenticationBloc();
    HttpErrorBloc &httpErrorBloc();
    PosBloc &posBloc();
    AppFeatureBloc &appFeatureBloc();
    SystemVariableBloc &systemVariableBloc();
    PushFcmCookingStatusBloc &pushFcmCookingStatusBloc();
    MobileSettingBloc &mobileSettingBloc();
    TablecheckBloc &tablecheckBloc();

    // The class names of the holders made so far, in the order they were made.
    const QStringList &created() const { return m_created; }

    // Closes every holder, the last made first (tests, and the end of the process).
    void reset();

private:
    template <class T, class... Args> T &holder(BlocPtr<T> &slot, const char *name, Args &...args);

    AuthenticationRepository *m_repository = nullptr;
    QStringList m_created;
    BlocPtr<AuthenticationBloc> m_authentication;
    BlocPtr<HttpErrorBloc> m_httpError;
    BlocPtr<PosBloc> m_pos;
    BlocPtr<AppFeatureBloc> m_appFeature;
    BlocPtr<SystemVariableBloc> m_systemVariable;
    BlocPtr<PushFcmCookingStatusBloc> m_pushFcmCookingStatus;
    BlocPtr<MobileSettingBloc> m_mobileSetting;
    BlocPtr<TablecheckBloc> m_tablecheck;
};

} // namespace brevane::mobile
