/*
 * Shows the installed version and, when a newer one is published, offers to download its package
 * and hand it to the installer. The row's constructor starts a coroutine that reads the package
 * information, draws the version text, then asks the version server and draws again. The second
 * drawing may create the update offer, whose button leads from a question to the download.
 * Progress travels back through statusChanged, and ReadyToInstall starts the launcher. The widgets
 * can be destroyed while a coroutine waits, so guarded pointers are checked after the waits before
 * members are used.
 */
#include "app/view_mobile/screens/setting/version_widget.h"

#include "app/application/version/latest_version.h"
#include "app/core/file_reader.h"
#include "app/core/package_info.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/view_mobile_log.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/update/installer_launcher.h"
#include "app/widgets/update/update_download.h"

#include "app/ui_kit/text_element.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace brevane::mobile {

// currentVersion serves just the comparison here and isn't kept. When the latest version is not
// newer, the widget hides itself and returns early, so button() stays null and callers have to
// allow for that.
InAppUpdate::InAppUpdate(QString currentVersion, QString latestVersion, QString downloadLink,
                         QString appName, QString targetPath, QWidget *parent)
    : QWidget(parent), m_latestVersion(std::move(latestVersion)),
      m_downloadLink(std::move(downloadLink)), m_appName(std::move(appName)),
      m_targetPath(std::move(targetPath))
{
    setObjectName(QStringLiteral("inAppUpdate"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_offered = UpdateDownload::isNewer(m_latestVersion, currentVersion);
    if (!m_offered) {
        hide();
        return;
    }
    m_button = commonButton(brevane::tr(QStringLiteral("action.update"), {m_latestVersion}), this);
    m_button->setObjectName(QStringLiteral("updateButton"));
    m_button->setFont(NotoSansText::font(14, 700));
    m_button->setMinimumHeight(36);
    connect(m_button, &QPushButton::clicked, this, &InAppUpdate::offer);
    layout->addWidget(m_button);
}

void InAppUpdate::offer()
{
    // A tap during a running download must not raise the question a second time.
    if (m_downloading)
        return;
    auto *title = NotoSansText::createNormalText(
        brevane::tr(QStringLiteral("clientNotification.updateConfirmation"), {m_latestVersion}), 15,
        {.maxLines = 0, .showFullText = true, .textAlign = Qt::AlignHCenter});
    title->setObjectName(QStringLiteral("updateQuestion"));
    QPointer<InAppUpdate> self(this);
    // The confirm callback runs later, perhaps after this widget has gone, so it reaches the
    // widget through the guarded pointer.
    QDialog *dialog =
        DialogService::showConfirmDialog(this,
                                         [self] {
                                             if (self)
                                                 keepWhileAlive(self, self->runUpdate());
                                         },
                                         {.enableIcon = false, .title = title});
    if (!dialog)
        return;
    dialog->setObjectName(QStringLiteral("updateOffer"));
    connect(dialog, &QDialog::finished, this, [self](int result) {
        // finished is emitted for both outcomes. Acceptance is skipped here because the confirm
        // callback already starts the download, and reporting Dismissed as well would contradict
        // it.
        if (self && result != QDialog::Accepted)
            Q_EMIT self->statusChanged(Status::Dismissed);
    });
}

QCoro::Task<> InAppUpdate::runUpdate()
{
    if (m_downloading)
        co_return;
    // Set before the first wait, so a second call made during the download returns at the check
    // above.
    m_downloading = true;
    Q_EMIT statusChanged(Status::Downloading);
    QPointer<InAppUpdate> self(this);
    // Local copies live in the coroutine's frame, so the download's arguments stay valid even if
    // the widget is destroyed meanwhile.
    const QString link = m_downloadLink;
    const QString path = m_targetPath;
    QString problem;
    {
        // The inner scope ends the busy notice as soon as the download returns, before a status is
        // reported or an alert is shown.
        ScopedBusy busy(QStringLiteral("Downloading..."));
        problem = co_await UpdateDownload::download(link, path);
    }
    if (!self)
        co_return;
    // Cleared before the outcome is signalled, so a listener, or another tap after a failure, can
    // start a new download.
    self->m_downloading = false;
    // An empty text means success; otherwise it is a translation key that the alert shows
    // translated.
    if (!problem.isEmpty()) {
        Q_EMIT self->statusChanged(Status::Failed);
        co_await UserNotifier::instance().showAlert(brevane::tr(problem));
        co_return;
    }
    Q_EMIT self->statusChanged(Status::ReadyToInstall);
}

VersionWidget::VersionWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("versionWidget"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = NotoSansText::createNormalText(QString(), 16);
    m_label->setObjectName(QStringLiteral("versionText"));
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    keepWhileAlive(this, getLastestVersion(this));
}

QString VersionWidget::text() const
{
    return m_label->text();
}

QCoro::Task<> VersionWidget::getLastestVersion(QPointer<VersionWidget> self)
{
    const PackageInfo package = co_await PackageInfo::fromPlatform();
    if (!self)
        co_return;
    self->m_version = package.version;
    self->m_buildNumber = package.buildNumber;
    self->refresh();
    // Without a configured address no request is made, yet the row still settles below.
    if (!FileReader::settings()->apiGetLatestVersion.isEmpty()) {
        const std::optional<BRVVersion> latest =
            co_await fetchLatestVersion(QStringLiteral("handy"));
        if (!self)
            co_return;
        // No answer leaves m_showUpdate false and just the version text shows. The flag means that
        // a version was received; whether it is newer is decided by InAppUpdate.
        if (latest) {
            self->m_latest = latest;
            self->m_showUpdate = true;
        }
    }
    self->m_settled = true;
    self->refresh();
    // Emitted last, so a listener finds isSettled() true and the offer, if there is one, already
    // created.
    Q_EMIT self->settled();
}

// The path is built from the installed version and build number, so it is meaningful only after
// getLastestVersion has filled both.
QString VersionWidget::getFileDownloads(const QString &link) const
{
    return UpdateDownload::handheldTargetPath(m_version, m_buildNumber, link);
}

void VersionWidget::refresh()
{
    m_label->setText(QStringLiteral("Version: ") + m_version + QLatin1Char('.') + m_buildNumber);
    // refresh runs more than once; the m_update test keeps a later run from adding a second offer
    // to the row.
    if (!m_showUpdate || !m_latest || m_update)
        return;
    m_update = new InAppUpdate(m_version + QLatin1Char('+') + m_buildNumber, m_latest->appVersion,
                               m_latest->downloadLink, QStringLiteral("handy"),
                               getFileDownloads(m_latest->downloadLink), this);
    connect(m_update, &InAppUpdate::statusChanged, this, &VersionWidget::onUpdateStatus);
    layout()->addWidget(m_update);
}

void VersionWidget::onUpdateStatus(InAppUpdate::Status status)
{
    // Only a whole package ends the application; a dismissed offer leaves everything as it is.
    if (status != InAppUpdate::Status::ReadyToInstall || !m_update)
        return;
    qCInfo(lcViewMobile).noquote() << "update: the package is ready:" << m_update->targetPath();
    InstallerLauncher::current().launch(m_update->targetPath());
}

} // namespace brevane::mobile
