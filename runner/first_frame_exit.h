#pragma once

namespace brevane {

// With BREVANE_EXIT_AFTER_FIRST_FRAME set, ends the program with status 0 as soon as a window has
// painted its first frame (start-up time measurements), whichever of its widgets paints first.
// Does nothing otherwise.
void scheduleExitAfterFirstFrame();

} // namespace brevane
