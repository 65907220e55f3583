#pragma once

#include "app/domain/user.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace brevane {

enum class AuthenticationStatus { unknown, authenticated, unauthenticated };

QString toString(AuthenticationStatus status);

// One item of the sign-in stream: who is signed in now, with which token.
struct AuthenticationData
{
    AuthenticationStatus status = AuthenticationStatus::unknown;
    std::optional<QString> token; // none when signed out
    std::optional<User> user;     // none when signed out
    bool isIdleLogout = false;    // the sign-out came from the idle timer
};

class ApiException;

// The sign-in failed: wrong password, a refused or failed request, or an unusable answer. The
// message never holds the password. Every cause has been shown to the user once already (the
// REST client's alert, or the one reported for an unusable answer); the cause lets a screen
// add what fits without contradicting it.
class LoginError : public std::runtime_error
{
public:
    enum class Cause {
        refused,     // the server answered with a refusal: the password was not accepted
        unreachable, // no answer: refused connection, time-out, network failure
        badAnswer,   // an answer that holds no usable sign-in
    };

    explicit LoginError(Cause cause = Cause::refused)
        : std::runtime_error("Error on login"), m_cause(cause)
    {
    }
    Cause cause() const { return m_cause; }

    // The failure of the sign-in request, by whether the server answered it.
    static LoginError ofRequest(const ApiException &failure);
    // An answer without a usable sign-in: the REST client took it for a success, so it is
    // reported here, once, as a common error.
    static LoginError ofUnusableAnswer();

private:
    Cause m_cause;
};

// Signs staff in against the store server and announces every sign-in and sign-out on one
// stream, the only road by which the signed-in staff changes. One instance serves the whole
// process (instance()); the stream may be listened to once.
class AuthenticationRepository
{
public:
    using Listener = std::function<void(const AuthenticationData &)>;

    AuthenticationRepository();
    ~AuthenticationRepository();
    AuthenticationRepository(const AuthenticationRepository &) = delete;
    AuthenticationRepository &operator=(const AuthenticationRepository &) = delete;

    // The process-wide repository.
    static AuthenticationRepository &instance();

    // POST /pos/login/ with the password (blanks around it and every line feed removed) and
    // the login id (null when none). On success the signed-in staff and token go on the stream.
    // With isLogin false and manageManagerSession true, a staff member whose authority is not a
    // whole number is refused. Throws LoginError on any failure. Refusals whose code is in
    // `refusalsToldByCaller` (a wrong password said where it was typed) go on no error stream.
    QCoro::Task<> logIn(QString password, bool isLogin = true,
                        std::optional<QString> loginId = std::nullopt,
                        bool manageManagerSession = false,
                        QStringList refusalsToldByCaller = {});
    // Puts a sign-out on the stream.
    void logOut(bool isIdleLogout);

    // Subscribes the stream's one listener. It first receives the restored sign-in (initialData,
    // when it holds a staff member and a token) or a signed-out item, then every item added, in
    // order; delivery is queued on the event loop. Throws std::logic_error on a second call.
    void listen(Listener listener);
    // Closes the stream: no more items are delivered.
    void dispose();

    // The sign-in restored from the persisted snapshot at start-up; none when nothing was.
    std::optional<AuthenticationData> initialData;

    // The body sent for a password, as the server receives it.
    static QString cleanPassword(const QString &password);

private:
    void add(AuthenticationData data);
    void deliver();

    struct Stream;
    std::shared_ptr<Stream> m_stream;
};

} // namespace brevane
