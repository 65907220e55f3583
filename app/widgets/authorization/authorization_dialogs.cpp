#include "app/widgets/authorization/authorization_dialogs.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QVBoxLayout>

namespace brevane {

namespace {

struct InputPasswordSetup
{
    InputPassword::Options options;
};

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

// A dialog that only its pad closes: Escape and the window's close button count as Cancel, so
// the failure callback always runs before the dialog goes.
class PasswordDialog : public QDialog
{
public:
    explicit PasswordDialog(QWidget *parent) : QDialog(parent) {}
    QPointer<InputPassword> pad;

    void reject() override
    {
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
    dialogTracker() = std::move(tracker);
}

namespace {

QDialog *openPasswordDialog(QWidget *context, InputPasswordSetup setup,
                            std::function<void()> onDialogClosed)
{
    QWidget *parent = context ? context->window() : WindowHelper::window();
    auto *dialog = new PasswordDialog(parent);
    dialog->setObjectName(QStringLiteral("staff_password_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto *layout = new QVBoxLayout(dialog);
    const int margin = WindowHelper::adaptiveSize(24);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *pad = new InputPassword(dialog, std::move(setup.options), dialog);
    dialog->pad = pad;
    layout->addWidget(pad);
    QObject::connect(dialog, &QDialog::finished, dialog, [onDialogClosed](int) {
        if (onDialogClosed)
            onDialogClosed();
    });
    if (dialogTracker())
        dialogTracker()(dialog);
    dialog->open();
    pad->setFocus(Qt::OtherFocusReason);
    return dialog;
}

} // namespace

QDialog *AuthorizationDialogs::showRequestManagerAuthorizeDialog(
    AuthenticationBloc *authenticationBloc, QWidget *context, bool manageManagerSession,
    std::function<void()> onUnauthorized, std::function<void()> onAuthorized,
    std::function<void()> onDialogClosed, std::function<void()> onBeforeDialog, int requiredLevel)
{
    AuthenticationBloc *bloc = authenticationBloc ? authenticationBloc : appAuthenticationBloc();
    std::optional<User> signedIn;
    if (bloc && bloc->state().status == AuthenticationStatus::authenticated)
        signedIn = bloc->state().user;
    if (signedIn && signedIn->isHavePermission(requiredLevel)) {
        if (onAuthorized)
            onAuthorized();
        return nullptr;
    }
    if (onBeforeDialog)
        onBeforeDialog();
    InputPasswordSetup setup;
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
                                                     std::function<void()> onFailedCallback)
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
    return openPasswordDialog(context, std::move(setup), {});
}

} // namespace brevane
