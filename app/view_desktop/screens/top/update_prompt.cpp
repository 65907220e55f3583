/*
 * Offers, confirms and runs the download of a newer release. The constructor decides once whether
 * there is anything to offer. A click leads to offer(), and a confirmed question to runUpdate();
 * m_downloading keeps both from starting a second download meanwhile. The version callback is
 * asked again at each step, the link callback only when the download starts.
 */
#include "app/view_desktop/screens/top/update_prompt.h"

#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace brevane {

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
    m_offered = UpdateDownload::isNewer(latest, m_currentVersion);
    // From here isOffered() stays false and button() null. The comparison is not repeated, so
    // another running version needs a new prompt.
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

void UpdatePrompt::offer()
{
    if (m_downloading)
        return;
    const QString latest = m_latestVersion ? m_latestVersion() : QString();
    QPointer<UpdatePrompt> self(this);
    DialogService::showConfirmDialog(
        brevane::tr(QStringLiteral("clientNotification.updateConfirmation"), {latest}), this,
        [self] {
            // The answer may come after the owner has dropped this prompt; the guarded pointer
            // then makes it do nothing.
            if (self)
                keepWhileAlive(self, self->runUpdate());
        });
}

QCoro::Task<> UpdatePrompt::runUpdate()
{
    // offer() checks before the question is put, but a download may have begun by the time it is
    // answered, and this method can be called directly.
    if (m_downloading)
        co_return;
    m_downloading = true;
    QPointer<UpdatePrompt> self(this);
    const QString version = m_latestVersion ? m_latestVersion() : QString();
    const QString link = m_downloadLink ? m_downloadLink() : QString();
    const QString path = UpdateDownload::targetPath(m_appName, version, link);
    // Copied before the wait, like the path: the widget may be gone when the download ends, and
    // its members with it.
    const bool start = m_startWhenDownloaded;
    QString problem;
    {
        // The inner scope ends the busy state before an alert or the installer comes up.
        ScopedBusy busy(QStringLiteral("Downloading..."));
        problem = co_await UpdateDownload::download(link, path);
    }
    // Cleared after a failure too, so the update can be tried again.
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
