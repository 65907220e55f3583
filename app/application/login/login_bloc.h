#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/value_objects/password.h"
#include "app/repositories/authentication_repository.h"

#include <QString>

#include "app/bloc/one_of.h"

namespace brevane {

// Where a sign-in form stands.
enum class FormStatus { untouched, valid, invalid, submitting, succeeded, failed, cancelled };

// Whether a form in this status holds a valid input (and so may be submitted).
bool isValidated(FormStatus status);

struct LoginState
{
    FormStatus status = FormStatus::untouched;
    Password password;

    LoginState copyWith(FormStatus newStatus, std::optional<Password> newPassword = {}) const
    {
        return LoginState{newStatus, newPassword.value_or(password)};
    }
    bool operator==(const LoginState &) const = default;
};

struct LoginPasswordChanged
{
    QString password;
};
struct LoginSubmitted
{
    QString loginId;
};
using LoginEvent = OneOf<LoginPasswordChanged, LoginSubmitted>;

// Drives a password form: each change is validated (only an empty password is invalid), and a
// validated form is submitted to the repository's sign-in, one submission at a time. The signed-in
// staff itself reaches the application through the authentication holder, not through this form.
class LoginBloc : public Bloc<LoginEvent, LoginState>
{
public:
    // Signs in through the process-wide repository, the one the app-wide authentication holder
    // listens to.
    explicit LoginBloc(QObject *parent = nullptr);
    explicit LoginBloc(AuthenticationRepository &repository, QObject *parent = nullptr);

private:
    AuthenticationRepository &m_repository;
};

} // namespace brevane
