#pragma once

#include "runner/view_window.h"

#include <string>
#include <vector>

namespace brevane {

// The command-line arguments the application is given: every argument after the program's path
// that Qt has not taken as its own option, as UTF-8. An argument that is not valid UTF-8 becomes
// an empty text; an empty argument stays an empty text.
std::vector<std::string> commandLineArguments(int argc, char **argv);

// The program's run once its Qt application exists: opens the main window titled "kvx_brv" at
// (10, 10) with 1280x720 logical pixels (on a handheld, BREVANE_PLATFORM=android or ios, the
// portrait view titled "POS Mobile" with 390x844), running `entry` with the command-line arguments
// in it, and runs the event loop until the window is closed (status 0) or the application ends it.
// Returns 1, without showing a window, when the window or the application cannot be created.
int runHost(int argc, char **argv, ViewWindow::ApplicationEntry entry);

} // namespace brevane
