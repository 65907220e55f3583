/*
 * Sends a password to the server, either to look up its owner and compare their level or to sign
 * them in. Both handlers drop an event that comes while the status is `checking`, emit `checking`
 * themselves, wait for the answer and emit one outcome. The status is thus the lock the two share:
 * a sign-in is also dropped while a lookup runs. A handler that left without emitting an outcome
 * would block both.
 */
#include "app/application/staff_password/staff_password_bloc.h"

#include "app/network/api_client.h"

namespace brevane {

StaffPasswordBloc::StaffPasswordBloc(AuthenticationBloc *authentication, QObject *parent)
    : StaffPasswordBloc(authentication ? authentication->repository()
                                       : AuthenticationRepository::instance(),
                        parent)
{
}

// The repository is kept by reference, so it must outlive this object.
StaffPasswordBloc::StaffPasswordBloc(AuthenticationRepository &authentication, QObject *parent)
    : Bloc(StaffPasswordState{}, parent), m_authentication(authentication)
{
    on<StaffPasswordPermissionChecked>(
        [this](const StaffPasswordPermissionChecked &e, Emitter &emit) -> QCoro::Task<> {
            // One check at a time: a second Enter while the server answers would ask twice.
            if (state().status == StaffPasswordStatus::checking)
                co_return;
            // Copied out before the wait, so nothing after it depends on how long the event lives.
            const QString password = e.password;
            const int requiredLevel = e.requiredLevel;
            emit(StaffPasswordState{StaffPasswordStatus::checking});
            std::optional<User> owner;
            try {
                owner = co_await m_users.getUserByPassword(password);
            } catch (const LoginError &e) {
                // A request that failed has had its alert; an unusable answer gets its one here.
                if (e.cause() == LoginError::Cause::badAnswer)
                    ApiClient::errorStream().add(
                        HttpError{QStringLiteral("apiError.common"), {}, std::nullopt});
                emit(StaffPasswordState{StaffPasswordStatus::unknownPassword});
                co_return;
            }
            const bool permitted = owner->isHavePermission(requiredLevel);
            // Set before the emit, so a listener that reacts to `permitted` already finds the
            // owner; an owner below the level clears the one kept earlier.
            m_permittedOwner = permitted ? owner : std::nullopt;
            emit(StaffPasswordState{permitted ? StaffPasswordStatus::permitted
                                              : StaffPasswordStatus::notPermitted});
        });
    on<StaffPasswordSignInRequested>(
        [this](const StaffPasswordSignInRequested &e, Emitter &emit) -> QCoro::Task<> {
            if (state().status == StaffPasswordStatus::checking)
                co_return;
            const QString password = e.password;
            const bool isLogin = e.isLogin;
            const bool manageManagerSession = e.manageManagerSession;
            emit(StaffPasswordState{StaffPasswordStatus::checking});
            try {
                // A wrong password is said in the pad itself (signInRefused), not again in an
                // alert.
                QStringList toldHere;
                toldHere << QStringLiteral("invalidPassword");
                co_await m_authentication.logIn(password, isLogin, std::nullopt,
                                                manageManagerSession, std::move(toldHere));
            } catch (const LoginError &e) {
                // Only an explicit refusal counts as a wrong password; every other cause becomes
                // `signInFailed`.
                emit(StaffPasswordState{e.cause() == LoginError::Cause::refused
                                            ? StaffPasswordStatus::signInRefused
                                            : StaffPasswordStatus::signInFailed});
                co_return;
            }
            emit(StaffPasswordState{StaffPasswordStatus::signInSent});
        });
}

} // namespace brevane
