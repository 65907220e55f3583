#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace brevane {

class AuthenticationBloc;

// The two staff password dialogs of the desktop: the manager authorisation behind a guarded
// control and the switch of the signed-in staff member. Both hold an InputPassword, open over
// the main window, are not closed by a tap outside them and close themselves on success or
// Cancel. Each returns the dialog it opened (null when none opened) so the dialog service can
// keep its list of open dialogs.
class AuthorizationDialogs
{
public:
    // Runs `onAuthorized` at once when the signed-in staff member reaches `requiredLevel`.
    // Otherwise runs `onBeforeDialog` and opens the password dialog: in permission mode when
    // somebody is signed in (the signed-in staff stays), in sign-in mode when nobody is. A
    // sufficient password runs `onAuthorized`; a level too low, or Cancel, runs
    // `onUnauthorized`. `onDialogClosed` runs once the dialog has closed, whatever the outcome.
    static QDialog *showRequestManagerAuthorizeDialog(AuthenticationBloc *authenticationBloc,
                                                      QWidget *context, bool manageManagerSession,
                                                      std::function<void()> onUnauthorized,
                                                      std::function<void()> onAuthorized,
                                                      std::function<void()> onDialogClosed,
                                                      std::function<void()> onBeforeDialog,
                                                      int requiredLevel);

    // Opens the dialog in which any staff member signs in with their password; `notice`, when
    // given, says on the pad why it asks.
    static QDialog *showSwitchStaffDialog(AuthenticationBloc *authenticationBloc, QWidget *context,
                                          std::function<void()> onSuccessCallback = {},
                                          std::function<void()> onFailedCallback = {},
                                          QString notice = {});

    // Who allowed the last guarded action: the owner of the password a permission check accepted,
    // else the staff member signed in. Empty before any.
    struct Authorizer
    {
        QString code;
        QString name;
    };
    static Authorizer lastAuthorizer(AuthenticationBloc *authenticationBloc = nullptr);
    static void setPermittedBy(Authorizer authorizer);

    // The app-wide authentication holder, used by guarded controls that are given none. The
    // application shell sets it when it creates the holder.
    static AuthenticationBloc *appAuthenticationBloc();
    static void setAppAuthenticationBloc(AuthenticationBloc *bloc);

    // Told of every password dialog these functions open, so the shell can count it among its open
    // dialogs (closing the latest one, idle sign-out). The desktop shell sets it at start-up.
    static void setDialogTracker(std::function<void(QDialog *)> tracker);
};

} // namespace brevane
