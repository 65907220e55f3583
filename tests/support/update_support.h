#pragma once

#include "app/widgets/update/installer_launcher.h"

#include <QFile>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>

namespace brevane::test {

// The stand-in server speaks plain HTTP on loopback. The update download refuses any link that
// is not https; past that check this network access carries the request to the same host and
// port over HTTP, so what is tested is the download's own handling (scheme check, status,
// completeness, partial files, launch), not a TLS handshake. Install it with
// ApiClient::setDownloadManager.
class LoopbackAccess : public QNetworkAccessManager
{
protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        QNetworkRequest plain(request);
        QUrl url = request.url();
        if (url.scheme() == QLatin1String("https") && url.host() == QLatin1String("127.0.0.1"))
            url.setScheme(QStringLiteral("http"));
        plain.setUrl(url);
        return QNetworkAccessManager::createRequest(op, plain, data);
    }
};

// A launcher that keeps what it was handed (each file's name and its content at that moment)
// and starts nothing.
class RecordingLauncher : public InstallerLauncher
{
public:
    void launch(const QString &file) override
    {
        QFile f(file);
        contents.append(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>"));
        files.append(file);
    }
    QStringList files;
    QList<QByteArray> contents;
};

} // namespace brevane::test
