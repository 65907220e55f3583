/*
 * Shows the running version and decides when an update prompt stands beside it. Three inputs
 * arrive in no fixed order: the package information, the published version record and the sign-in
 * state. Each one ends in refresh(), which works out from the current members whether a prompt is
 * wanted and adds or removes it. The two reads are coroutines that hold the widget by a guarded
 * pointer, because it may be closed while they wait.
 */
#include "app/view_desktop/screens/top/version_widget.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/version/latest_version.h"
#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/package_info.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/screens/top/update_prompt.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace brevane {

// The button and layout must exist before setVersion(), which writes the label and calls
// refresh(). fetchLatest() comes last and brings the record in later.
VersionWidget::VersionWidget(QString version, QString buildNumber,
                             AuthenticationBloc *authentication, QWidget *parent)
    : QWidget(parent), m_version(std::move(version)), m_buildNumber(std::move(buildNumber)),
      m_authentication(authentication)
{
    setObjectName(QStringLiteral("versionWidget"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addStretch(1);
    m_versionButton = new QPushButton;
    m_versionButton->setObjectName(QStringLiteral("versionLink"));
    m_versionButton->setFlat(true);
    QFont font = NotoSansText::font(WindowHelper::adaptiveSizePro(14));
    font.setItalic(true);
    font.setUnderline(true);
    m_versionButton->setFont(font);
    m_versionButton->setMinimumHeight(WindowHelper::adaptiveSize(36));
    connect(m_versionButton, &QPushButton::clicked, this, [this] {
        // The button stays enabled for everyone and only its cursor differs, so the right to
        // follow the link is checked at the click, against the current sign-in.
        if (!isLink())
            return;
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::aboutUs);
    });
    m_layout->addWidget(m_versionButton);
    if (m_authentication)
        connect(m_authentication, &BlocBase::stateChanged, this, &VersionWidget::refresh);
    setVersion(m_version, m_buildNumber);
    fetchLatest();
}

// Starts with an empty version, which gives an empty label and no prompt, until readPackageInfo()
// delivers the real one.
VersionWidget::VersionWidget(AuthenticationBloc *authentication, QWidget *parent)
    : VersionWidget(QString(), QString(), authentication, parent)
{
    readPackageInfo();
}

void VersionWidget::readPackageInfo()
{
    QPointer<VersionWidget> self(this);
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures would die with this temporary lambda at the first wait.
    keepWhileAlive(this, [](QPointer<VersionWidget> self) -> QCoro::Task<> {
        const PackageInfo package = co_await PackageInfo::fromPlatform();
        if (self)
            self->setVersion(package.version, package.buildNumber);
    }(self));
}

void VersionWidget::setVersion(const QString &version, const QString &buildNumber)
{
    m_version = version;
    m_buildNumber = buildNumber;
    m_versionButton->setText(m_version.isEmpty() ? QString()
                                                 : m_version + QLatin1Char('.') + m_buildNumber);
    // An offer made against another version goes; refresh() makes it again for this one.
    if (m_prompt) {
        // Deletion waits for the event loop, so the pointer is cleared at once; otherwise
        // refresh() would take the outgoing prompt for a live one and make no new one.
        m_prompt->deleteLater();
        m_prompt = nullptr;
    }
    refresh();
}

bool VersionWidget::isAdministrator(const AuthenticationBloc *authentication)
{
    if (!authentication || !authentication->state().user)
        return false;
    const qint64 level = authentication->state().user->authorityLevel();
    // Two exact levels, not a range: 2 or 98 does not pass.
    return level == 99 || level == 1;
}

QString VersionWidget::text() const
{
    return m_versionButton->text();
}

bool VersionWidget::isLink() const
{
    return isAdministrator(m_authentication);
}

void VersionWidget::fetchLatest()
{
    if (FileReader::settings()->apiGetLatestVersion.isEmpty())
        return;
    QPointer<VersionWidget> self(this);
    keepWhileAlive(this, [](QPointer<VersionWidget> self) -> QCoro::Task<> {
        const std::optional<BRVVersion> latest = co_await fetchLatestVersion();
        // Without a record m_showUpdate stays false, so no prompt appears.
        if (!self || !latest)
            co_return;
        self->m_latest = latest;
        self->m_showUpdate = true;
        self->refresh();
    }(self));
}

void VersionWidget::refresh()
{
    const bool administrator = isLink();
    m_versionButton->setCursor(administrator ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Signing out, or an administrator giving way to other staff, makes this false and removes the
    // prompt; the record is kept, so the next administrator gets one without another fetch.
    const bool wantPrompt = administrator && !m_version.isEmpty() &&
                            !FileReader::settings()->apiGetLatestVersion.isEmpty() &&
                            m_showUpdate && m_latest;
    if (wantPrompt && !m_prompt) {
        // Each callback holds its own copy of the record, so the prompt does not depend on this
        // widget's members.
        const BRVVersion latest = *m_latest;
        m_prompt = new UpdatePrompt(
            m_version + QLatin1Char('+') + m_buildNumber, [latest] { return latest.appVersion; },
            [latest] { return latest.downloadLink; }, QStringLiteral("brv"), true);
        // Index 0 is the stretch, so the prompt lands between it and the version button.
        m_layout->insertWidget(1, m_prompt);
    } else if (!wantPrompt && m_prompt) {
        m_prompt->deleteLater();
        m_prompt = nullptr;
    }
}

} // namespace brevane
