#pragma once

#include "app/domain/reference/brv_version.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPushButton;

namespace brevane {

class AuthenticationBloc;
class UpdatePrompt;

// The version line of the top screen: the running version and build number, right-aligned. For
// the staff who administer the terminal (authority 99 or 1) it links to the about screen and,
// once the version server has published a record, the update prompt stands beside it.
class VersionWidget : public QWidget
{
    Q_OBJECT
public:
    // The running application's version and build number, from its package information (empty
    // until that has arrived).
    explicit VersionWidget(AuthenticationBloc *authentication, QWidget *parent = nullptr);
    // A given version and build number.
    VersionWidget(QString version, QString buildNumber, AuthenticationBloc *authentication,
                  QWidget *parent = nullptr);

    // Whether the signed-in staff member administers the terminal.
    static bool isAdministrator(const AuthenticationBloc *authentication);

    QString text() const;
    bool isLink() const;
    bool showUpdate() const { return m_showUpdate; }
    UpdatePrompt *updatePrompt() const { return m_prompt; }
    QPushButton *versionButton() const { return m_versionButton; }

private:
    void setVersion(const QString &version, const QString &buildNumber);
    void readPackageInfo();
    void refresh();
    void fetchLatest();

    QString m_version;
    QString m_buildNumber;
    QPointer<AuthenticationBloc> m_authentication;
    bool m_showUpdate = false;
    std::optional<BRVVersion> m_latest;
    QHBoxLayout *m_layout = nullptr;
    QPushButton *m_versionButton = nullptr;
    UpdatePrompt *m_prompt = nullptr;
};

} // namespace brevane
