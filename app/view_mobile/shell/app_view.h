#pragma once

#include "app/application/authentication/authentication_bloc.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QDialog;

namespace brevane {
class Navigator;
class PushReception;
} // namespace brevane

namespace brevane::mobile {

// The handheld shell: the navigator of the handheld pages (the splash page first), the start-up
// (the stored preferences into AppData, then the POS, system-variable and feature requests, the
// lifecycle and the push reception), one message dialog for every HTTP error, the brand number
// and features after every POS fetch, and the sign-in routing that replaces the whole stack with
// the top screen, the connection set-up or the staff sign-in. A tap outside any field takes the
// keyboard focus away, and the quick second tap of a double tap never acts on the page or dialog
// that its first tap brought up.
class AppView : public QWidget
{
    Q_OBJECT
public:
    explicit AppView(QWidget *parent = nullptr);
    ~AppView() override;

    Navigator *navigator() const { return m_navigator; }
    // True until the sign-in routing first runs, and again after every pause.
    bool isFirstLoad() const { return m_isFirstLoad; }
    // Whether the start-up has read the preferences and sent its requests.
    bool isStarted() const { return m_started; }
    PushReception *pushReception() const { return m_pushReception.get(); }

    // The device's back key: closes the side drawer open on the page on top, else presses that
    // page's back arrow. False when it has neither (the first page of the stack, the top screen,
    // the staff sign-in).
    bool pressBack();

    // The connection set-up page and the handheld configuration page.
    static QWidget *settingScreen();
    static QWidget *configScreen();

Q_SIGNALS:
    // The start-up's requests have been sent and the push set-up started.
    void started();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape or the back key that no page, field or dialog took.
    void keyPressEvent(QKeyEvent *event) override;

private:
    static QCoro::Task<> startUp(QPointer<AppView> self);
    void getPosInfo();
    void getSystemVariable();
    void getAppFeature();
    // Reads the POS again (and with it the features) when the start-up did not get both: the
    // handheld started before its server answered.
    void readWhatTheStartMissed();
    void setupFCM();
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    void onHttpError();
    // One message-only dialog (the same text is not shown twice at once).
    void showMessage(const QString &text);
    void onPos();
    void onAuthentication();
    // The sign-in routing for `status`: the top screen, the connection set-up or the staff
    // sign-in, in place of the whole stack.
    void routeFor(AuthenticationStatus status);
    // A request of the signed-in staff member was refused as not signed in.
    void onTokenRefused(const std::optional<QString> &token);
    // The staff sign-in over the page, saying the sign-in is no longer accepted.
    void askToSignInAgain();
    // Replaces the whole stack with `page`.
    void resetTo(QWidget *page, const QString &name);
    // Follows the navigation asked for by a page's drawer.
    void followDrawer(QWidget *page);

    Navigator *m_navigator;
    AuthenticationState m_previous;
    std::unique_ptr<PushReception> m_pushReception;
    bool m_isFirstLoad = true;
    bool m_started = false;
    // The server error message open now and its text: the same failure repeated (a screen that
    // keeps retrying while the server is gone) does not stack another one over it.
    QPointer<QDialog> m_httpErrorDialog;
    QString m_httpErrorText;
    // A sign-in the server no longer accepts is ended and asked for again over the page, which
    // stays as it is: the routing leaves the stack alone from the sign-out to the new sign-in.
    enum class SignInAgain { none, signingOut, asking };
    SignInAgain m_signInAgain = SignInAgain::none;
};

} // namespace brevane::mobile
