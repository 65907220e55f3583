/*
 * Opens the staff password dialogs and remembers who allowed the last guarded action. Both public
 * show functions fill in the options of an InputPassword pad and pass them to
 * openPasswordDialog(), which builds the dialog, reports it to the tracker and shows it. A
 * permission request first checks the signed-in user and opens nothing if their level is enough.
 * The app-wide bloc, the tracker and the last authorizer are process-wide state held in function
 * statics.
 */
#include "app/widgets/authorization/authorization_dialogs.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QFrame>
#include <QVBoxLayout>

namespace brevane {

namespace {

struct InputPasswordSetup
{
    InputPassword::Options options;
};

// A QPointer does not own the bloc and turns null when it is destroyed, so callers must be ready
// for null.
QPointer<AuthenticationBloc> &appBloc()
{
    static QPointer<AuthenticationBloc> bloc;
    return bloc;
}

std::function<void(QDialog *)> &dialogTracker()
{
    static std::function<void(QDialog *)> tracker;
    return tracker;
}

// A dialog that only its pad closes: a tap outside does nothing, and Escape or a close from
// outside (the latest dialog, a route popped) counts as Cancel, so the failure callback always
// runs before the dialog goes. It is an overlay of the main window like every other dialog.
class PasswordDialog : public OverlayDialog
{
public:
    explicit PasswordDialog(QWidget *window) : OverlayDialog(window, false) {}
    QPointer<InputPassword> pad;

    void reject() override
    {
        // The pad is asked to cancel instead of closing the dialog here, which gives it the chance
        // to run the failure callback. Once the pad is destroyed the pointer is null and the
        // dialog closes directly.
        if (pad)
            pad->cancel();
        else
            QDialog::reject();
    }
};

QDialog *openPasswordDialog(QWidget *context, InputPasswordSetup setup,
                            std::function<void()> onDialogClosed);

} // namespace

AuthenticationBloc *AuthorizationDialogs::appAuthenticationBloc()
{
    return appBloc().data();
}

void AuthorizationDialogs::setAppAuthenticationBloc(AuthenticationBloc *bloc)
{
    appBloc() = bloc;
}

void AuthorizationDialogs::setDialogTracker(std::function<void(QDialog *)> tracker)
{
    // Replaces the earlier tracker; an empty function turns tracking off, as openPasswordDialog()
    // tests it before the call.
    dialogTracker() = std::move(tracker);
}

namespace {

QDialog *openPasswordDialog(QWidget *context, InputPasswordSetup setup,
                            std::function<void()> onDialogClosed)
{
    QWidget *window = context ? context->window() : WindowHelper::window();
    auto *dialog = new PasswordDialog(window);
    dialog->setObjectName(QStringLiteral("staff_password_dialog"));
    auto *pad = new InputPassword(dialog, std::move(setup.options), dialog->card());
    dialog->pad = pad;
    dialog->cardLayout()->addWidget(pad);
    // finished is emitted for an accepted and a rejected dialog alike, which is why onDialogClosed
    // runs whatever the outcome.
    QObject::connect(dialog, &QDialog::finished, dialog, [onDialogClosed](int) {
        if (onDialogClosed)
            onDialogClosed();
    });
    // The tracker hears of the dialog before it is shown, so it is already counted when it
    // appears.
    if (dialogTracker())
        dialogTracker()(dialog);
    dialog->present();
    // Comes after present(), so that the pad has the focus in the end and typed digits reach it.
    pad->setFocus(Qt::OtherFocusReason);
    return dialog;
}

} // namespace

namespace {
// The optional tells "no permission recorded" from an authorizer whose code and name are empty.
std::optional<AuthorizationDialogs::Authorizer> &permittedBy()
{
    static std::optional<AuthorizationDialogs::Authorizer> owner;
    return owner;
}
} // namespace

void AuthorizationDialogs::setPermittedBy(Authorizer authorizer)
{
    permittedBy() = std::move(authorizer);
}

AuthorizationDialogs::Authorizer
AuthorizationDialogs::lastAuthorizer(AuthenticationBloc *authenticationBloc)
{
    // A recorded permission goes before the signed-in user: when a manager's password allowed the
    // action, the manager is named and not the staff member at the till.
    if (permittedBy())
        return *permittedBy();
    AuthenticationBloc *bloc = authenticationBloc ? authenticationBloc : appAuthenticationBloc();
    if (bloc && bloc->state().status == AuthenticationStatus::authenticated) {
        // A user without a code gives an empty code but still a name.
        if (const std::optional<User> &user = bloc->state().user)
            return {user->code.value_or(QString()), user->name};
    }
    return {};
}

QDialog *AuthorizationDialogs::showRequestManagerAuthorizeDialog(
    AuthenticationBloc *authenticationBloc, QWidget *context, bool manageManagerSession,
    std::function<void()> onUnauthorized, std::function<void()> onAuthorized,
    std::function<void()> onDialogClosed, std::function<void()> onBeforeDialog, int requiredLevel)
{
    AuthenticationBloc *bloc = authenticationBloc ? authenticationBloc : appAuthenticationBloc();
    // Forgets the previous permission. Otherwise, when the signed-in user's own level is enough,
    // lastAuthorizer() would still name the owner of an earlier password.
    permittedBy().reset();
    std::optional<User> signedIn;
    if (bloc && bloc->state().status == AuthenticationStatus::authenticated)
        signedIn = bloc->state().user;
    // On this path neither onBeforeDialog nor onDialogClosed runs; onAuthorized has already run
    // when the null pointer is returned.
    if (signedIn && signedIn->isHavePermission(requiredLevel)) {
        if (onAuthorized)
            onAuthorized();
        return nullptr;
    }
    if (onBeforeDialog)
        onBeforeDialog();
    InputPasswordSetup setup;
    // signedIn is empty without a bloc as well as when nobody is authenticated, and either case
    // leaves the permission-only mode off.
    setup.options.checkPermissionOnly = signedIn.has_value();
    setup.options.requiredLevel = requiredLevel;
    setup.options.authenticationBloc = bloc;
    setup.options.isLogin = false;
    setup.options.manageManagerSession = manageManagerSession;
    setup.options.onSuccessCallback = std::move(onAuthorized);
    setup.options.onFailedCallback = std::move(onUnauthorized);
    return openPasswordDialog(context, std::move(setup), std::move(onDialogClosed));
}

QDialog *AuthorizationDialogs::showSwitchStaffDialog(AuthenticationBloc *authenticationBloc,
                                                     QWidget *context,
                                                     std::function<void()> onSuccessCallback,
                                                     std::function<void()> onFailedCallback,
                                                     QString notice)
{
    InputPasswordSetup setup;
    setup.options.checkPermissionOnly = false;
    setup.options.requiredLevel = 0;
    setup.options.authenticationBloc =
        authenticationBloc ? authenticationBloc : appAuthenticationBloc();
    setup.options.isLogin = true;
    setup.options.manageManagerSession = false;
    setup.options.onSuccessCallback = std::move(onSuccessCallback);
    setup.options.onFailedCallback = std::move(onFailedCallback);
    setup.options.notice = std::move(notice);
    // No close callback is passed; a caller learns the outcome through the success and failure
    // callbacks.
    return openPasswordDialog(context, std::move(setup), {});
}

} // namespace brevane
