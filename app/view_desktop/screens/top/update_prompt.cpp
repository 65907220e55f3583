#include "app/view_desktop/screens/top/update_prompt.h"

#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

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

std::function<QNetworkAccessManager *()> &networkAccessFactory()
{
    static std::function<QNetworkAccessManager *()> factory;
    return factory;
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

void UpdatePrompt::setNetworkAccessFactory(std::function<QNetworkAccessManager *()> factory)
{
    networkAccessFactory() = std::move(factory);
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
    const QUrl url(link);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        co_return QStringLiteral("clientError.updateLinkNotSecure");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcViewDesktop).noquote() << "update: cannot write" << partial;
        co_return QStringLiteral("clientError.updateDownloadFailed");
    }
    std::unique_ptr<QNetworkAccessManager> manager(
        networkAccessFactory() ? networkAccessFactory()() : new QNetworkAccessManager);
    QNetworkRequest request(url);
    QSslConfiguration tls = request.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager->get(request));
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                     [&file, r = reply.get()] { file.write(r->readAll()); });
    co_await reply.get();
    file.write(reply->readAll());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const bool complete = reply->error() == QNetworkReply::NoError && status == 200 &&
                          (expected <= 0 || file.size() == expected);
    file.close();
    if (!complete) {
        qCWarning(lcViewDesktop).noquote()
            << "update: the download failed:" << reply->error() << status << reply->errorString();
        file.remove();
        co_return QStringLiteral("clientError.updateDownloadFailed");
    }
    QFile::remove(path);
    if (!file.rename(path)) {
        file.remove();
        co_return QStringLiteral("clientError.updateDownloadFailed");
    }
    co_return QString();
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
                self->runUpdate();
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
