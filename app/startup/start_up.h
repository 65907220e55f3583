#pragma once

#include <QWidget>

#include <cstdio>
#include <memory>

namespace brevane {

// The application's entry, called by the host program once its QApplication exists. Returns the
// process exit status: non-zero when the start-up failed.
int runApplication(int argc, char **argv);

// The application's start, in order: the day's log and "Initializing App", the removal of old
// logs (not waited for), the HTTP settings, the state-holder observer, translations, the
// persisted-state box, config.json, the receipt settings, then the frame. A failure after the
// log set-up is written to `console` and logged, and no frame is shown.
class StartUp
{
public:
    // The shown frame, or null after a failure.
    static std::unique_ptr<QWidget> run(std::FILE *console = stderr);
};

} // namespace brevane
