#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/user.h"
#include "app/repositories/authentication_repository.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace brevane {

// Who is signed in. Equality looks at the status, the staff member and the token only, so an
// idle sign-out over a sign-out already shown is no new state. Its text form names the status
// only: logs of state changes never show the staff member or the token.
struct AuthenticationState
{
    AuthenticationStatus status = AuthenticationStatus::unknown;
    std::optional<User> user;  // none unless authenticated
    QString token;             // "" unless authenticated
    bool isIdleLogout = false; // the sign-out came from the idle timer
    // A sign-in the server accepted could not be kept on this machine (the credential store did
    // not take its token), so nobody is signed in: the translation key that says why; else "".
    QString notKept;
    // How many sign-ins were not kept so far: each one is a new state, told anew.
    int notKeptCount = 0;

    bool operator==(const AuthenticationState &other) const
    {
        return status == other.status && user == other.user && token == other.token &&
               notKept == other.notKept && notKeptCount == other.notKeptCount;
    }
    QString toString() const { return brevane::toString(status); }
};

// Events. AuthenticationStatusChanged comes from the sign-in stream; anyone may ask for a
// sign-out. AuthenticationStarted is added once by the holder itself to restore the snapshot.
struct AuthenticationStatusChanged
{
    AuthenticationData data;
};
struct AuthenticationLogoutRequested
{
    bool isIdleLogout = false;
};
struct AuthenticationStarted
{
};
using AuthenticationEvent =
    OneOf<AuthenticationStatusChanged, AuthenticationLogoutRequested, AuthenticationStarted>;

// Lets the stream's items take effect strictly one after the other, although storing a token
// waits for the credential store.
class AuthenticationTurns : public QObject
{
    Q_OBJECT
public:
    quint64 next = 0;
    quint64 serving = 0;
    void advance()
    {
        ++serving;
        Q_EMIT advanced();
    }
Q_SIGNALS:
    void advanced();
};

// The app-wide holder of the signed-in staff member and bearer token. Its snapshot (staff and
// token) is kept in the protected credential store, never in a plain file, and brings the same
// staff member back after a restart without asking the server. Every sign-in and sign-out comes
// through the repository's stream; the token follows the state into USER_TOKEN. It also holds
// the idle counter that the desktop's idle sign-out advances and every touch resets.
class AuthenticationBloc : public Bloc<AuthenticationEvent, AuthenticationState>
{
public:
    // The key of the snapshot in the credential store.
    static constexpr const char *kSnapshotKey = "AuthenticationBloc";

    explicit AuthenticationBloc(AuthenticationRepository &repository, QObject *parent = nullptr);
    ~AuthenticationBloc() override;

    // The snapshot of a state: {"user", "token"} while authenticated, else the empty object.
    static Json toJson(const AuthenticationState &state);
    // The state a snapshot restores: authenticated when it holds a token and a staff member that
    // decodes, unauthenticated otherwise.
    static AuthenticationState fromJson(const Json &snapshot);

    // The repository whose sign-in stream this holder follows.
    AuthenticationRepository &repository() const { return m_repository; }

    // Whether the snapshot has been read and the stream subscribed.
    bool isStarted() const { return m_started; }

    int idleCounter() const { return m_idleCounter; }
    void setIdleCounter(int value) { m_idleCounter = value; }

protected:
    void onStateEmitted(const AuthenticationState &state) override;

private:
    QCoro::Task<> start(Emitter &emit);
    QCoro::Task<> statusChanged(AuthenticationData data, Emitter &emit);

    struct SnapshotWriter;
    AuthenticationRepository &m_repository;
    std::shared_ptr<SnapshotWriter> m_writer;
    AuthenticationTurns m_turns;
    int m_idleCounter = 0;
    bool m_started = false;
};

} // namespace brevane
