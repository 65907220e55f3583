#pragma once

#include "app/application/http_error/http_error_bloc.h"
#include "app/application/screen_resolution/screen_resolution_bloc.h"
#include "app/bloc/bloc.h"

namespace brevane {

// The app-wide state holders of the desktop. Each is created on its first use and lives until the
// process ends; screens reach them through App::instance().
class App
{
public:
    static App &instance();

    ScreenResolutionBloc &screenResolutionBloc();
    HttpErrorBloc &httpErrorBloc();

    // Closes every holder (tests, and the end of the process).
    void reset();

private:
    BlocPtr<ScreenResolutionBloc> m_screenResolution;
    BlocPtr<HttpErrorBloc> m_httpError;
};

} // namespace brevane
