// The host program: creates the Qt application and hands over to the application library.

#include "app/startup/pos_application.h"
#include "app/startup/start_up.h"
#include "runner/first_frame_exit.h"
#include "runner/start_screenshot.h"

int main(int argc, char **argv)
{
    brevane::PosApplication application(argc, argv);
    brevane::PosApplication::setApplicationName(QStringLiteral("Brevane"));
    brevane::PosApplication::setOrganizationName(QStringLiteral("brv"));
    brevane::scheduleStartScreenshot();     // only with BREVANE_SCREENSHOT set
    brevane::scheduleExitAfterFirstFrame(); // only with BREVANE_EXIT_AFTER_FIRST_FRAME set
    return brevane::runApplication(argc, argv);
}
