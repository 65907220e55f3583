#pragma once

namespace brevane {

// For running the program unattended (the demo, screenshots in reviews): when the environment
// variable BREVANE_SCREENSHOT names a PNG file, the program waits until its first window is on
// screen, lets it settle for BREVANE_SCREENSHOT_DELAY_MS milliseconds (default 2000), saves the
// screen (or, where the platform cannot grab the screen, that window) to the file and quits with
// status 0; it quits with status 1 when no window appears within a minute or the file cannot be
// written. Without the variable nothing changes. Call once the QApplication exists.
void scheduleStartScreenshot();

} // namespace brevane
