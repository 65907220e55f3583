#pragma once

#include "app/domain/reference/brv_version.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QPushButton;

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// The handheld's in-app update: beside the version it offers a newer published version; on OK
// it downloads the package over https (certificate checked) to `targetPath` and reports it ready
// to install only once the whole file is there. A dismissed offer reports Dismissed and nothing
// else happens; a failed download says why in one alert.
class InAppUpdate : public QWidget
{
    Q_OBJECT
public:
    enum class Status { Dismissed, Downloading, ReadyToInstall, Failed };
    Q_ENUM(Status)

    InAppUpdate(QString currentVersion, QString latestVersion, QString downloadLink,
                QString appName, QString targetPath, QWidget *parent = nullptr);

    bool isOffered() const { return m_offered; }
    bool isDownloading() const { return m_downloading; }
    QPushButton *button() const { return m_button; }
    const QString &targetPath() const { return m_targetPath; }

    // The offer's question; OK downloads, Cancel dismisses.
    void offer();
    QCoro::Task<> runUpdate();

Q_SIGNALS:
    void statusChanged(brevane::mobile::InAppUpdate::Status status);

private:
    QString m_latestVersion;
    QString m_downloadLink;
    QString m_appName;
    QString m_targetPath;
    bool m_offered = false;
    bool m_downloading = false;
    QPushButton *m_button = nullptr;
};

// The set-up screen's version row: "Version: " and the installed version and build number.
// When a version server is configured it asks for the latest "handy" version; a newer one is
// offered by the in-app update, whose package, once ready to install, goes to the installer
// launcher (which ends the application).
class VersionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VersionWidget(QWidget *parent = nullptr);

    QString text() const;
    bool showUpdate() const { return m_showUpdate; }
    InAppUpdate *update() const { return m_update; }
    // Whether the version has been read and the version server answered (or was not asked).
    bool isSettled() const { return m_settled; }

    // getLastestVersion: the package information, then the version server.
    static QCoro::Task<> getLastestVersion(QPointer<VersionWidget> self);
    // getFileDownloads: where the package of `link` is saved.
    QString getFileDownloads(const QString &link) const;

Q_SIGNALS:
    void settled();

private:
    void refresh();
    void onUpdateStatus(InAppUpdate::Status status);

    QString m_version;
    QString m_buildNumber;
    bool m_showUpdate = false;
    bool m_settled = false;
    std::optional<BRVVersion> m_latest;
    TextElement *m_label;
    InAppUpdate *m_update = nullptr;
};

} // namespace brevane::mobile
