/*
 * Downloads an installer in steps that each end the call on failure: check the link, open the
 * partial file, fetch into it, close it, then move it into place. The link is checked before the
 * disk is touched.
 */
#include "app/repositories/installer_repository.h"

#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/repositories/repositories_log.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace brevane {

QCoro::Task<InstallerDownload> InstallerRepository::download(QString link, QString path) const
{
    const QUrl url(link);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        co_return InstallerDownload::LinkNotSecure;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcRepositories).noquote() << "installer: cannot write" << partial;
        co_return InstallerDownload::Failed;
    }
    bool whole = false;
    try {
        co_await ApiClient::downloadTo(url, file);
        whole = true;
    } catch (const ApiException &e) {
        qCWarning(lcRepositories).noquote() << "installer: the download failed:" << e.message();
    }
    // The file is closed before it is removed or renamed, because buffered bytes must reach the
    // disk and Windows refuses both on an open file.
    file.close();
    if (!whole) {
        file.remove();
        co_return InstallerDownload::Failed;
    }
    // QFile::rename does not overwrite, so an earlier installer at the path has to go first.
    QFile::remove(path);
    if (!file.rename(path)) {
        qCWarning(lcRepositories).noquote() << "installer: cannot rename to" << path;
        file.remove();
        co_return InstallerDownload::Failed;
    }
    co_return InstallerDownload::Done;
}

} // namespace brevane
