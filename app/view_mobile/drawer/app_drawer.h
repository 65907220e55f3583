#pragma once

#include "app/core/app_locale.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;

namespace brevane {

class AuthenticationBloc;
class CountManageBloc;

// The side menu of the handheld screens: the display language, the hidden way to the
// reservation-service registration (six quick presses), the handheld configuration and, while
// somebody is signed in, the sign-out. Navigation belongs to the handheld shell, which follows
// the drawer's signals. While it shows, the rest of its host screen is dimmed and takes no tap: a
// tap there asks the host to close the drawer (closeRequested).
class AppDrawer : public QWidget
{
    Q_OBJECT
public:
    // The host screen keeps `counter` (and the authentication holder) alive while the drawer
    // shows.
    AppDrawer(QList<AppLocale> languages, AuthenticationBloc *authenticationBloc,
              CountManageBloc *counter, QWidget *parent = nullptr);

    static constexpr const char *kRegisterTablecheckRoute = "/registerTablecheck";

    ~AppDrawer() override;

    // The drawer's width on a screen of `screenWidth` logical pixels.
    static double drawerWidth(double screenWidth);

    // Choosing a language in the drop-down.
    void chooseLanguage(const QString &code);
    QComboBox *languageBox() const { return m_languages; }
    bool showsLogOut() const;
    // The dimmed layer over the host screen beside the drawer: a tap on it closes the drawer,
    // and the screen beneath takes no tap while the drawer is open.
    QWidget *scrim() const { return m_scrim; }

Q_SIGNALS:
    void closeRequested();
    void routeRequested(const QString &route);
    void configurationRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void countUpdated();

    QList<AppLocale> m_localeList;
    QPointer<AuthenticationBloc> m_auth;
    QPointer<CountManageBloc> m_counter;
    QComboBox *m_languages = nullptr;
    QWidget *m_logOutBlock = nullptr;
    QPointer<QWidget> m_scrim;
};

// Passes the drawer's page requests on as `host`'s own (its routeRequested and
// configurationRequested), closing the drawer first (host->closeDrawer()): back on the host
// screen, what the drawer covered takes taps again.
template <class Host> void forwardPageRequests(AppDrawer *drawer, Host *host)
{
    QObject::connect(drawer, &AppDrawer::routeRequested, host, [host](const QString &route) {
        host->closeDrawer();
        Q_EMIT host->routeRequested(route);
    });
    QObject::connect(drawer, &AppDrawer::configurationRequested, host, [host] {
        host->closeDrawer();
        Q_EMIT host->configurationRequested();
    });
}

} // namespace brevane
