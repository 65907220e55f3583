#pragma once

#include "app/application/authentication/authentication_bloc.h"
#include "app/bloc/bloc.h"
#include "app/repositories/authentication_repository.h"
#include "app/repositories/user_repository.h"

#include <QString>

namespace brevane {

// Where the staff password pad's current password stands. The password itself is never part of
// the state, so no state (and no log of one) holds it.
enum class StaffPasswordStatus {
    idle,
    checking,
    permitted,       // its owner has the required level; the signed-in staff stays
    notPermitted,    // its owner is below the required level
    unknownPassword, // no staff member owns it (the REST client has shown its alert)
    signInRefused,   // the server refused the sign-in: the password was not accepted
    signInFailed,    // the sign-in got no usable answer (the REST client has shown its alert)
    signInSent,      // the sign-in went through; the authentication holder's state decides
};

struct StaffPasswordState
{
    StaffPasswordStatus status = StaffPasswordStatus::idle;
    bool operator==(const StaffPasswordState &) const = default;
};

// Looks up who owns the password and checks their level, without changing who is signed in.
struct StaffPasswordPermissionChecked
{
    QString password;
    int requiredLevel = 0;
};
// Signs the password's owner in.
struct StaffPasswordSignInRequested
{
    QString password;
    bool isLogin = false;
    bool manageManagerSession = false;
};
using StaffPasswordEvent = OneOf<StaffPasswordPermissionChecked, StaffPasswordSignInRequested>;

// The holder of a staff password pad (the manager-authorisation and switch-staff dialogs): one
// password at a time goes to the server, either to identify its owner or to sign them in.
class StaffPasswordBloc : public Bloc<StaffPasswordEvent, StaffPasswordState>
{
public:
    explicit StaffPasswordBloc(AuthenticationRepository &authentication, QObject *parent = nullptr);
    // Signs in through the repository whose stream `authentication` follows, so that holder
    // sees the sign-in; through the process-wide repository without one.
    explicit StaffPasswordBloc(AuthenticationBloc *authentication, QObject *parent = nullptr);

    // The owner of the password the last permission check accepted.
    const std::optional<User> &permittedOwner() const { return m_permittedOwner; }

private:
    AuthenticationRepository &m_authentication;
    std::optional<User> m_permittedOwner;
    UserRepository m_users;
};

} // namespace brevane
