#pragma once

#include "app/bloc/bloc.h"
#include "app/widgets/keypad/numpad_widget.h"

#include <QString>
#include <QWidget>

class QProgressBar;

namespace brevane {

class LoginBloc;

// The desktop sign-in form: the typed PIN as dots above the PIN pad. A PIN has at most six
// digits; "GO" signs in with it, once: further presses wait until the server has answered, while
// a busy bar runs under the dots. The PIN is emptied when the sign-in ends, whatever its outcome
// (a failure is told in the shell's alert). What follows a sign-in is the authentication
// holder's concern.
class LoginFormWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 6;

    explicit LoginFormWidget(QWidget *parent = nullptr);
    ~LoginFormWidget() override;

    QString typedPassword() const { return m_password; }
    LoginBloc *bloc() const { return m_bloc.get(); }
    NumpadWidget *numpad() const { return m_numpad; }

    // What a key of the pad does to the typed PIN.
    void keyPressed(NumpadInput input);
    // Whether the busy bar runs: a sign-in waits for the server.
    bool isWaiting() const;

private:
    class PasswordDots;
    void onFormChanged();
    void setPassword(const QString &password);

    BlocPtr<LoginBloc> m_bloc;
    QString m_password;
    PasswordDots *m_dots = nullptr;
    NumpadWidget *m_numpad = nullptr;
    QProgressBar *m_busy = nullptr;
};

} // namespace brevane
