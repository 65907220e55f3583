#pragma once

#include "app/bloc/bloc.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;
class QLineEdit;

namespace brevane {

class AuthenticationBloc;
class KeyboardBloc;
class StaffPasswordBloc;
class TextElement;

// The staff password pad of the manager-authorisation and switch-staff dialogs. The password is
// typed on its keypad or on a physical keyboard. In permission mode (somebody is signed in) the
// password only identifies a staff member whose level is then checked, and the signed-in staff
// stays; otherwise the password signs its owner in, who is signed out again at once when below
// the level. After a failure the pad stays open for another try with its entry emptied; it says
// itself only what the alerts do not: a password refused at sign-in, or a level too low.
//
// The handheld's form (Options::passwordField) has a password field in place of the keypad: the
// header "staff" over a thin line, the hint, the field labelled "Password" that hides what is
// typed and asks for the numeric keyboard, the error text under the field, and Cancel and OK.
// There an empty password does nothing.
class InputPassword : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool checkPermissionOnly = false;
        int requiredLevel = 0;
        AuthenticationBloc *authenticationBloc = nullptr;
        bool isLogin = false;
        bool manageManagerSession = false;
        std::function<void()> onSuccessCallback;
        std::function<void()> onFailedCallback;
        bool passwordField = false;
        // Shown on the error line until the first try: why the pad asks for a password now.
        QString notice;
    };

    // `dialog` is the dialog that holds the pad: it is closed on success and on Cancel.
    InputPassword(QDialog *dialog, Options options, QWidget *parent = nullptr);
    ~InputPassword() override;

    QString errorMessage() const { return m_errorMessage; }
    // Whether a password is being checked with the server now.
    bool isChecking() const;
    KeyboardBloc *keyboard() const { return m_keyboard.get(); }
    // The handheld form's password field; null on the keypad form.
    QLineEdit *passwordField() const { return m_field; }

    // OK: empties the keypad and submits what it held.
    void confirm();
    // Cancel: closes the dialog and reports the failure.
    void cancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void submitLogin(const QString &password);
    void onPasswordChecked();
    void onAuthenticationChanged();
    void setErrorMessage(const QString &message);
    // Empties what was typed, on the keypad and on the physical keyboard alike, so what the pad
    // shows is what it submits next.
    void clearEntry();
    void succeed();
    void buildKeypadForm();
    void buildFieldForm();

    QPointer<QDialog> m_dialog;
    Options m_options;
    BlocPtr<KeyboardBloc> m_keyboard;
    BlocPtr<StaffPasswordBloc> m_password;
    QString m_typedPassword;
    QString m_errorMessage;
    TextElement *m_error = nullptr;
    QLineEdit *m_field = nullptr;
    bool m_finished = false;
};

} // namespace brevane
