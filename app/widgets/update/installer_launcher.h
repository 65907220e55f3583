#pragma once

#include <QString>

namespace brevane {

// Starts a downloaded installer: the default hands the file to the system's handler for it and
// ends the application with status 0 so the installer can replace it (an installer that does not
// start is logged and the application goes on). Tests put a fake in its place.
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;
    virtual void launch(const QString &file) = 0;

    // The launcher in use: the default unless another was set (null restores it).
    static InstallerLauncher &current();
    static void setCurrent(InstallerLauncher *launcher);
};

} // namespace brevane
