#include "app/main_app.h"

#include "app/start_up.h"
#include "app/view_desktop/app.h"
#include "app/view_desktop/desktop_app.h"
#include "app/widgets/window_helper.h"

#include <QApplication>

namespace brevane {

namespace {

MainApp::FrameFactory &mobileAppFactory()
{
    static MainApp::FrameFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<QWidget> MainApp::build()
{
    if (WindowHelper::isMobile() && mobileAppFactory())
        return mobileAppFactory()();
    return std::make_unique<DesktopApp>();
}

void MainApp::setMobileAppFactory(FrameFactory factory)
{
    mobileAppFactory() = std::move(factory);
}

int runApplication(int argc, char **argv)
{
    (void)argc;
    (void)argv; // the application does not read its command line
    std::unique_ptr<QWidget> frame = StartUp::run(stderr);
    if (!frame)
        return 1;
    const int status = QApplication::exec();
    // The frame and the app-wide holders go while the Qt application still exists.
    frame.reset();
    App::instance().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

} // namespace brevane
