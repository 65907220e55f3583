// The host program: creates the Qt application and hands over to the application library.

#include "app/startup/error_hook_application.h"
#include "app/startup/start_up.h"
#include "runner/first_frame_exit.h"
#include "runner/start_screenshot.h"

int main(int argc, char **argv)
{
    brevane::ErrorHookApplication application(argc, argv);
    brevane::ErrorHookApplication::setApplicationName(QStringLiteral("Brevane"));
    brevane::ErrorHookApplication::setOrganizationName(QStringLiteral("brv"));
    brevane::scheduleStartScreenshot();     // only with BREVANE_SCREENSHOT set
    brevane::scheduleExitAfterFirstFrame(); // only with BREVANE_EXIT_AFTER_FIRST_FRAME set
    return brevane::runApplication(argc, argv);
}
