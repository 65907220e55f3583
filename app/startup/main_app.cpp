/*
 * Makes a new frame at each call, and keeps one replaceable factory that is consulted for the
 * handheld case only.
 */
#include "app/startup/main_app.h"

#include "app/view_desktop/shell/desktop_app.h"
#include "app/view_mobile/shell/mobile_app.h"
#include "app/widgets/window_helper.h"

#include <QApplication>

namespace brevane {

namespace {

MainApp::FrameFactory &mobileAppFactory()
{
    // Created at first use, so it exists for any caller whatever the order of static
    // initialisation.
    static MainApp::FrameFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<QWidget> MainApp::build()
{
    if (WindowHelper::isMobile()) {
        if (mobileAppFactory())
            return mobileAppFactory()();
        return std::make_unique<mobile::MobileApp>();
    }
    return std::make_unique<DesktopApp>();
}

void MainApp::setMobileAppFactory(FrameFactory factory)
{
    mobileAppFactory() = std::move(factory);
}

} // namespace brevane
