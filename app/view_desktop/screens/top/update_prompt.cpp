#include "app/view_desktop/screens/top/update_prompt.h"

#include "app/application/version/installer_download.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace brevane {

namespace {

class DesktopInstallerLauncher : public InstallerLauncher
{
public:
    void launch(const QString &file) override
    {
        // The installer replaces this application: once it has been handed over, the
        // application ends so the installer can write its files.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
            qCWarning(lcViewDesktop).noquote() << "update: the installer did not start:" << file;
            return;
        }
        WindowHelper::closeAppInDesktop();
    }
};

InstallerLauncher *&launcherOverride()
{
    static InstallerLauncher *launcher = nullptr;
    return launcher;
}

QString &downloadFolderOverride()
{
    static QString folder;
    return folder;
}

QList<int> versionNumbers(const QString &version)
{
    QList<int> numbers;
    const QString main = version.section(QLatin1Char('+'), 0, 0).trimmed();
    for (const QString &part : main.split(QLatin1Char('.'))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        numbers.append(ok ? n : 0);
    }
    return numbers;
}

} // namespace

InstallerLauncher &InstallerLauncher::current()
{
    static DesktopInstallerLauncher desktop;
    return launcherOverride() ? *launcherOverride() : desktop;
}

void InstallerLauncher::setCurrent(InstallerLauncher *launcher)
{
    launcherOverride() = launcher;
}

UpdatePrompt::UpdatePrompt(QString currentVersion, std::function<QString()> latestVersion,
                           std::function<QString()> downloadLink, QString appName,
                           bool startWhenDownloaded, QWidget *parent)
    : QWidget(parent), m_currentVersion(std::move(currentVersion)),
      m_latestVersion(std::move(latestVersion)), m_downloadLink(std::move(downloadLink)),
      m_appName(std::move(appName)), m_startWhenDownloaded(startWhenDownloaded)
{
    setObjectName(QStringLiteral("updatePrompt"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString latest = m_latestVersion ? m_latestVersion() : QString();
    m_offered = isNewer(latest, m_currentVersion);
    if (!m_offered) {
        hide();
        return;
    }
    m_button = new QPushButton(brevane::tr(QStringLiteral("action.update"), {latest}));
    m_button->setObjectName(QStringLiteral("updateButton"));
    m_button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(14), 700));
    m_button->setMinimumHeight(WindowHelper::adaptiveSize(36));
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, &UpdatePrompt::offer);
    layout->addWidget(m_button);
}

bool UpdatePrompt::isNewer(const QString &candidate, const QString &current)
{
    if (candidate.trimmed().isEmpty())
        return false;
    const QList<int> a = versionNumbers(candidate);
    const QList<int> b = versionNumbers(current);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

QString UpdatePrompt::downloadFolder()
{
    if (!downloadFolderOverride().isEmpty())
        return downloadFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

void UpdatePrompt::setDownloadFolder(const QString &folder)
{
    downloadFolderOverride() = folder;
}

QString UpdatePrompt::targetPath(const QString &appName, const QString &version,
                                 const QString &link)
{
    // Only the suffix of the link's file name is kept: a name from the server never chooses
    // where the file goes.
    const QString suffix = QFileInfo(QUrl(link).path()).suffix();
    QString safeVersion = version;
    safeVersion.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z.]")), QStringLiteral("_"));
    QString safeSuffix = suffix;
    safeSuffix.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    QString name = appName + QLatin1Char('_') + safeVersion;
    if (!safeSuffix.isEmpty())
        name += QLatin1Char('.') + safeSuffix;
    return QDir(downloadFolder()).filePath(name);
}

QCoro::Task<QString> UpdatePrompt::download(QString link, QString path)
{
    return downloadInstaller(std::move(link), std::move(path));
}

void UpdatePrompt::offer()
{
    if (m_downloading)
        return;
    const QString latest = m_latestVersion ? m_latestVersion() : QString();
    QPointer<UpdatePrompt> self(this);
    DialogService::showConfirmDialog(
        brevane::tr(QStringLiteral("clientNotification.updateConfirmation"), {latest}), this,
        [self] {
            if (self)
                keepWhileAlive(self, self->runUpdate());
        });
}

QCoro::Task<> UpdatePrompt::runUpdate()
{
    if (m_downloading)
        co_return;
    m_downloading = true;
    QPointer<UpdatePrompt> self(this);
    const QString version = m_latestVersion ? m_latestVersion() : QString();
    const QString link = m_downloadLink ? m_downloadLink() : QString();
    const QString path = targetPath(m_appName, version, link);
    const bool start = m_startWhenDownloaded;
    QString problem;
    {
        ScopedBusy busy(QStringLiteral("Downloading..."));
        problem = co_await download(link, path);
    }
    if (self)
        self->m_downloading = false;
    if (!problem.isEmpty()) {
        co_await UserNotifier::instance().showAlert(brevane::tr(problem));
        co_return;
    }
    if (start)
        InstallerLauncher::current().launch(path);
}

} // namespace brevane
