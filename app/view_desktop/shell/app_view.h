#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace brevane {

class DesktopBlocObserver;
class Navigator;

// The desktop navigator frame: the navigator with the top screen as its first page, the alert of
// every server error, the window following the size choice, and the idle sign-out: the observer
// counts idle seconds, any press, touch or key anywhere in the application resets the count, and
// an idle sign-out returns to a fresh top screen. When the server refuses the signed-in staff
// member's token (it restarted and forgot its sign-ins), the staff member is signed out and the
// staff sign-in opens over the page they are on, once, saying why; the page keeps what it holds
// and its work goes on after the sign-in. The store's features are read again with every read of
// the POS that brings it (the top screen's reads after a start before the server, at a sign-in,
// on coming to the front), so the screens opened after it follow the store's switches.
class AppView : public QWidget
{
    Q_OBJECT
public:
    explicit AppView(QWidget *parent = nullptr);
    ~AppView() override;

    Navigator *navigator() const { return m_navigator; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void getPosInfo();
    void onPos();
    void onHttpError();
    void onScreenResolution();
    void onAuthentication();
    void onTokenRefused(const std::optional<QString> &token);

    Navigator *m_navigator;
    DesktopBlocObserver *m_observer;
    // The start-up's read of the POS is on its way: the features were asked for with it.
    bool m_startReadPending = false;
    // A refused sign-in is being ended here; the sign-in opens once it has.
    bool m_signInAgainPending = false;
    QMetaObject::Connection m_signedOut;
    QPointer<QDialog> m_signInAgain;
};

} // namespace brevane
