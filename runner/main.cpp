// The host program: creates the Qt application and runs the application in its main window.

#include "app/startup/allocator_settings.h"
#include "app/startup/error_hook_application.h"
#include "app/startup/start_up.h"
#include "runner/first_frame_exit.h"
#include "runner/host_entry.h"
#include "runner/start_screenshot.h"

int main(int argc, char **argv)
{
    brevane::applyAllocatorSettings(); // before the first allocations in numbers
    brevane::ErrorHookApplication application(argc, argv);
    brevane::ErrorHookApplication::setApplicationName(QStringLiteral("Brevane"));
    brevane::ErrorHookApplication::setOrganizationName(QStringLiteral("brv"));
    brevane::scheduleStartScreenshot();     // only with BREVANE_SCREENSHOT set
    brevane::scheduleExitAfterFirstFrame(); // only with BREVANE_EXIT_AFTER_FIRST_FRAME set
    return brevane::runHost(argc, argv, [](const std::vector<std::string> &arguments) {
        return brevane::runApplication(arguments);
    });
}
