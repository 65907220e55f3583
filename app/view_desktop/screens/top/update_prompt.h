#pragma once

#include "app/widgets/update/installer_launcher.h"
#include "app/widgets/update/update_download.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QPushButton;

namespace brevane {

// The offer of a newer published version beside the version line. It compares the running
// version with the published one and, when the published one is newer, offers the update; on
// OK it downloads the installer over https (certificate checked) into the downloads folder and
// starts it only once the whole file is there (UpdateDownload, InstallerLauncher). An http link, a
// failed check or a failed download starts nothing, leaves no partial file and says why in one
// alert.
class UpdatePrompt : public QWidget
{
    Q_OBJECT
public:
    UpdatePrompt(QString currentVersion, std::function<QString()> latestVersion,
                 std::function<QString()> downloadLink, QString appName,
                 bool startWhenDownloaded = true, QWidget *parent = nullptr);

    bool isOffered() const { return m_offered; }
    bool isDownloading() const { return m_downloading; }
    QPushButton *button() const { return m_button; }
    // The offer's confirmation and, on OK, the download and start.
    void offer();
    QCoro::Task<> runUpdate();

private:
    QString m_currentVersion;
    std::function<QString()> m_latestVersion;
    std::function<QString()> m_downloadLink;
    QString m_appName;
    bool m_startWhenDownloaded;
    bool m_offered = false;
    bool m_downloading = false;
    QPushButton *m_button = nullptr;
};

} // namespace brevane
