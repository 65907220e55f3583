#pragma once

#include "app/bloc/bloc.h"
#include "app/widgets/keypad/numpad_widget.h"

#include <QString>
#include <QWidget>

namespace brevane {

class AuthenticationRepository;
class LoginBloc;

// The desktop sign-in form: the typed PIN as dots above the PIN pad. A PIN has at most six
// digits; "GO" signs in with it. What follows a sign-in is the authentication holder's concern.
class LoginFormWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 6;

    explicit LoginFormWidget(AuthenticationRepository &repository, QWidget *parent = nullptr);
    ~LoginFormWidget() override;

    QString typedPassword() const { return m_password; }
    LoginBloc *bloc() const { return m_bloc.get(); }
    NumpadWidget *numpad() const { return m_numpad; }

    // What a key of the pad does to the typed PIN.
    void keyPressed(NumpadInput input);

private:
    class PasswordDots;

    BlocPtr<LoginBloc> m_bloc;
    QString m_password;
    PasswordDots *m_dots = nullptr;
    NumpadWidget *m_numpad = nullptr;
};

} // namespace brevane
