/*
 * Opens an installer with the desktop's handler and closes the application if that succeeds;
 * current() picks this launcher or the one that was set.
 */
#include "app/widgets/update/installer_launcher.h"

#include "app/widgets/widgets_log.h"
#include "app/widgets/window_helper.h"

#include <QDesktopServices>
#include <QUrl>

namespace brevane {

namespace {

class SystemInstallerLauncher : public InstallerLauncher
{
public:
    void launch(const QString &file) override
    {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
            qCWarning(lcWidgets).noquote() << "update: the installer did not start:" << file;
            return;
        }
        WindowHelper::closeAppInDesktop();
    }
};

// Returned by reference so that setCurrent() can assign to it. The pointer is not owned: a
// launcher must outlive the time it is set.
InstallerLauncher *&launcherOverride()
{
    static InstallerLauncher *launcher = nullptr;
    return launcher;
}

} // namespace

InstallerLauncher &InstallerLauncher::current()
{
    static SystemInstallerLauncher system;
    return launcherOverride() ? *launcherOverride() : system;
}

void InstallerLauncher::setCurrent(InstallerLauncher *launcher)
{
    launcherOverride() = launcher;
}

} // namespace brevane
