/*
 * Runs the repository's download and maps its outcome to an empty string or a translation key.
 */
#include "app/application/version/installer_download.h"

#include "app/repositories/installer_repository.h"

namespace brevane {

QCoro::Task<QString> downloadInstaller(QString link, QString path)
{
    // Lives in this coroutine's frame, so it outlasts the awaited download.
    const InstallerRepository repository;
    QCoro::Task<InstallerDownload> fetching = repository.download(std::move(link), std::move(path));
    switch (co_await std::move(fetching)) {
    case InstallerDownload::Done:
        co_return QString();
    case InstallerDownload::LinkNotSecure:
        co_return QStringLiteral("clientError.updateLinkNotSecure");
    // Leaves the switch for the general failure key below.
    case InstallerDownload::Failed:
        break;
    }
    co_return QStringLiteral("clientError.updateDownloadFailed");
}

} // namespace brevane
