#pragma once

namespace brevane {

// The application's entry, called by the host program once its QApplication exists. Returns the
// process exit status.
int runApplication(int argc, char **argv);

} // namespace brevane
