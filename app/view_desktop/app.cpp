/*
 * Creates each app-wide bloc on first request and keeps it for later callers. After reset() the
 * next request makes a new bloc, without the old one's connections.
 */
#include "app/view_desktop/app.h"

namespace brevane {

App &App::instance()
{
    static App app;
    return app;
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
    m_httpError.reset();
    m_screenResolution.reset();
}

} // namespace brevane
