/*
 * Carries a password form from typing to signed in. A password change replaces the whole state
 * with a valid or invalid one, and a submission moves a validated form to submitting, then to
 * succeeded or failed. The password is taken from the state and the login id from the submit
 * event, so a change has to come before a submission.
 */
#include "app/application/login/login_bloc.h"

namespace brevane {

// A failed form still counts as validated, so the same password can be submitted again without
// retyping.
bool isValidated(FormStatus status)
{
    switch (status) {
    case FormStatus::valid:
    case FormStatus::submitting:
    case FormStatus::succeeded:
    case FormStatus::failed:
    case FormStatus::cancelled:
        return true;
    case FormStatus::untouched:
    case FormStatus::invalid:
        return false;
    }
    return false;
}

LoginBloc::LoginBloc(QObject *parent) : LoginBloc(AuthenticationRepository::instance(), parent) {}

LoginBloc::LoginBloc(AuthenticationRepository &repository, QObject *parent)
    : Bloc(LoginState{}, parent), m_repository(repository)
{
    on<LoginPasswordChanged>([](const LoginPasswordChanged &e, Emitter &emit) -> QCoro::Task<> {
        const Password password = Password::dirty(e.password);
        emit(LoginState{password.isValid() ? FormStatus::valid : FormStatus::invalid, password});
        co_return;
    });
    on<LoginSubmitted>([this](const LoginSubmitted &e, Emitter &emit) -> QCoro::Task<> {
        // A second press while the server answers the first would sign in twice.
        if (!isValidated(state().status) || state().status == FormStatus::submitting)
            co_return;
        // Copied before the emit and the wait, since both can replace the state this is read from.
        const QString password = state().password.value();
        const QString loginId = e.loginId;
        emit(state().copyWith(FormStatus::submitting));
        try {
            co_await m_repository.logIn(password, true, loginId);
        } catch (const LoginError &) {
            emit(state().copyWith(FormStatus::failed));
            co_return;
        }
        emit(state().copyWith(FormStatus::succeeded));
    });
}

} // namespace brevane
