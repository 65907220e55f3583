#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QPushButton;

namespace brevane {

// Starts a downloaded installer. The desktop's hands the file to the system's default handler
// and ends the application; tests put a fake in its place.
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;
    virtual void launch(const QString &file) = 0;

    // The launcher in use: the desktop's unless another was set (null restores it).
    static InstallerLauncher &current();
    static void setCurrent(InstallerLauncher *launcher);
};

// The offer of a newer published version beside the version line. It compares the running
// version with the published one and, when the published one is newer, offers the update; on
// OK it downloads the installer over https (certificate checked) into the downloads folder and
// starts it only once the whole file is there. An http link, a failed check or a failed download
// starts nothing, leaves no partial file and says why in one alert.
class UpdatePrompt : public QWidget
{
    Q_OBJECT
public:
    UpdatePrompt(QString currentVersion, std::function<QString()> latestVersion,
                 std::function<QString()> downloadLink, QString appName,
                 bool startWhenDownloaded = true, QWidget *parent = nullptr);

    // Whether `candidate` ("1.4.0") is newer than `current` ("1.3.2+7"): the dotted numbers
    // before any "+" are compared one by one, a missing one counting as 0.
    static bool isNewer(const QString &candidate, const QString &current);
    // Where an installer of `link` for `appName` and `version` is saved.
    static QString targetPath(const QString &appName, const QString &version, const QString &link);
    // The folder installers are saved in: the user's downloads folder unless a test set another.
    static QString downloadFolder();
    static void setDownloadFolder(const QString &folder);
    // Downloads `link` to `path`. Returns "" on success, else the translation key of the reason;
    // nothing is left at `path` after a failure.
    static QCoro::Task<QString> download(QString link, QString path);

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
