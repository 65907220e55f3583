/*
 * Turns a password into a signed-in staff member and hands the result to a single listener through
 * a queue. logIn checks the whole answer before it calls add, so a failed attempt leaves the queue
 * untouched and surfaces only as a LoginError. add and listen both end in deliver, which posts one
 * call to the event loop to drain the queue. Items added before listen wait in the queue, because
 * deliver does nothing without a listener.
 */
#include "app/repositories/authentication_repository.h"
#include "app/repositories/repositories_log.h"

#include "app/network/api_client.h"
#include "app/network/api_exception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

namespace brevane {

QString toString(AuthenticationStatus status)
{
    switch (status) {
    case AuthenticationStatus::unknown:
        return QStringLiteral("AuthenticationStatus.unknown");
    case AuthenticationStatus::authenticated:
        return QStringLiteral("AuthenticationStatus.authenticated");
    case AuthenticationStatus::unauthenticated:
        return QStringLiteral("AuthenticationStatus.unauthenticated");
    }
    return {};
}

// Held through a shared pointer so that a posted delivery can refer to it weakly and find out
// whether the repository is gone. While scheduled is true a drain is already posted, and further
// items just join the queue.
struct AuthenticationRepository::Stream
{
    std::deque<AuthenticationData> queue;
    Listener listener;
    bool listened = false;
    bool closed = false;
    bool scheduled = false;
};

AuthenticationRepository::AuthenticationRepository() : m_stream(std::make_shared<Stream>()) {}

AuthenticationRepository::~AuthenticationRepository()
{
    dispose();
}

AuthenticationRepository &AuthenticationRepository::instance()
{
    static AuthenticationRepository repository;
    return repository;
}

LoginError LoginError::ofRequest(const ApiException &failure)
{
    // A failure without a status code counts as no answer from the server.
    return LoginError(failure.statusCode() ? Cause::refused : Cause::unreachable);
}

LoginError LoginError::ofUnusableAnswer()
{
    ApiClient::errorStream().add(HttpError{QStringLiteral("apiError.common"), {}, std::nullopt});
    return LoginError(Cause::badAnswer);
}

QString AuthenticationRepository::cleanPassword(const QString &password)
{
    // Only line feeds are removed from the middle; inner blanks stay. For example, " ab\nc d "
    // becomes "abc d".
    QString clean = password.trimmed();
    clean.remove(QLatin1Char('\n'));
    return clean;
}

QCoro::Task<> AuthenticationRepository::logIn(QString password, bool isLogin,
                                              std::optional<QString> loginId,
                                              bool manageManagerSession,
                                              QStringList refusalsToldByCaller)
{
    AuthenticationData data;
    try {
        Json body = Json::object();
        body["password"] = cleanPassword(password).toStdString();
        body["login_id"] = loginId ? Json(loginId->toStdString()) : Json(nullptr);
        const QString encoded = QString::fromStdString(body.dump());
        body = Json(); // the password stays in memory no longer than needed

        ApiClient client = co_await ApiClient::create();
        client.setRefusalsToldByCaller(std::move(refusalsToldByCaller));
        const ApiResponse reply =
            co_await client.post(QStringLiteral("/pos/login/"), RequestBody::encoded(encoded));

        const Json *token = json::find(reply.data, "token");
        const Json *staff = json::find(reply.data, "staff");
        // The type is tested before get_ref, which throws on a value that isn't a string.
        if (!token || !token->is_string() || token->get_ref<const std::string &>().empty())
            throw std::runtime_error("the answer holds no token");
        if (!staff || !staff->is_object())
            throw std::runtime_error("the answer holds no staff member");
        User user = User::fromJson(*staff);

        // Only the success of the conversion matters; the number is dropped. " 12 " passes, while
        // "12a" and an empty text are refused.
        if (!isLogin && manageManagerSession) {
            bool whole = false;
            user.authority.trimmed().toLongLong(&whole);
            if (!whole)
                throw std::runtime_error("the staff member's authority is not a level");
        }
        data.status = AuthenticationStatus::authenticated;
        data.token = QString::fromStdString(token->get<std::string>());
        data.user = std::move(user);
    } catch (const ApiException &e) {
        // The refusal has been shown once by the client; its message is a code, never the body.
        qCWarning(lcRepositories).noquote() << "auth: sign-in refused:" << e.message();
        throw LoginError::ofRequest(e);
    } catch (const std::exception &e) {
        // The checks above throw runtime_error and so arrive here, as do JSON errors from reading
        // the answer.
        qCWarning(lcRepositories).noquote() << "auth: sign-in failed:" << e.what();
        throw LoginError::ofUnusableAnswer();
    }
    add(std::move(data));
}

void AuthenticationRepository::logOut(bool isIdleLogout)
{
    AuthenticationData data;
    data.status = AuthenticationStatus::unauthenticated;
    data.isIdleLogout = isIdleLogout;
    add(std::move(data));
}

void AuthenticationRepository::listen(Listener listener)
{
    if (m_stream->listened)
        throw std::logic_error("the sign-in stream has a listener already");
    m_stream->listened = true;
    AuthenticationData first;
    if (initialData && initialData->user && initialData->token && !initialData->token->isEmpty()) {
        first = *initialData;
    } else {
        first.status = AuthenticationStatus::unauthenticated;
    }
    // Goes in front because items added before this call may be queued already: after an early
    // logOut, the listener gets this item first and the sign-out second.
    m_stream->queue.push_front(std::move(first));
    m_stream->listener = std::move(listener);
    deliver();
}

void AuthenticationRepository::dispose()
{
    m_stream->closed = true;
    m_stream->listener = nullptr;
    m_stream->queue.clear();
}

void AuthenticationRepository::add(AuthenticationData data)
{
    if (m_stream->closed)
        return;
    m_stream->queue.push_back(std::move(data));
    deliver();
}

void AuthenticationRepository::deliver()
{
    if (!m_stream->listener || m_stream->scheduled || m_stream->queue.empty())
        return;
    m_stream->scheduled = true;
    std::weak_ptr<Stream> weak = m_stream;
    // Queued, so the listener never runs inside the logIn, logOut or listen call that caused the
    // delivery.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak] {
            auto stream = weak.lock();
            if (!stream)
                return;
            // Cleared before the loop so that an item added by the listener can post a new drain;
            // if this loop takes that item first, the later call finds the queue empty and does
            // nothing.
            stream->scheduled = false;
            // The listener is tested on each pass because it may call dispose, which ends the
            // loop.
            while (stream->listener && !stream->queue.empty()) {
                AuthenticationData item = std::move(stream->queue.front());
                stream->queue.pop_front();
                // The copy keeps the function alive while it runs, even if it calls dispose, which
                // resets the stored one.
                auto listener = stream->listener;
                listener(item);
            }
        },
        Qt::QueuedConnection);
}

} // namespace brevane
