#pragma once

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/authentication/authentication_bloc.h"
#include "app/application/http_error/http_error_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/screen_resolution/screen_resolution_bloc.h"
#include "app/bloc/bloc.h"

namespace brevane {

// The registry of the desktop's app-wide state holders. Each is created on its first use and lives
// until the process ends; screens reach them through App::instance().
class App
{
public:
    static App &instance();

    // The sign-in repository the holders are given: the process-wide one unless another was set
    // before the first use of the holders.
    AuthenticationRepository &authenticationRepository();
    void setAuthenticationRepository(AuthenticationRepository *repository);

    AuthenticationBloc &authenticationBloc();
    PosBloc &posBloc();
    ScreenResolutionBloc &screenResolutionBloc();
    HttpErrorBloc &httpErrorBloc();
    AppFeatureBloc &appFeatureBloc();

    // Closes every holder (tests, and the end of the process).
    void reset();

private:
    AuthenticationRepository *m_repository = nullptr;
    BlocPtr<AuthenticationBloc> m_authentication;
    BlocPtr<PosBloc> m_pos;
    BlocPtr<ScreenResolutionBloc> m_screenResolution;
    BlocPtr<HttpErrorBloc> m_httpError;
    BlocPtr<AppFeatureBloc> m_appFeature;
};

} // namespace brevane
