/*
 * Asks the store server about staff and treats failure in two opposite ways. The list read logs a
 * failed request and goes on with an empty list, while the password lookup turns it into a
 * LoginError. Both get their client from createClient() on each call.
 */
#include "app/repositories/user_repository.h"
#include "app/repositories/repositories_log.h"

#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/repositories/authentication_repository.h"
#include "app/repositories/base_repository/reply_handling.h"

#include <QDebug>

namespace brevane {

QCoro::Task<QList<User>> UserRepository::fetchAll() const
{
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/staff/"));
    } catch (const ApiException &e) {
        qCWarning(lcRepositories).noquote() << "Staff list not available:" << e.message();
        co_return QList<User>{};
    }
    // Decoding stands outside the try, so a malformed list reaches the caller as an exception and
    // is not mistaken for a store without staff.
    co_return decodeReplyList<User>(reply.data, "staff", User::fromJson);
}

QCoro::Task<User> UserRepository::getUserByPassword(QString password) const
{
    try {
        Json body = Json::object();
        body["password"] = AuthenticationRepository::cleanPassword(password).toStdString();
        ApiClient client = co_await createClient();
        const ApiResponse reply = co_await client.post(QStringLiteral("/pos/login/"), body);
        const Json *staff = json::find(reply.data, "staff");
        // This throw does not leave as it is: the last handler below turns it into a LoginError
        // with cause badAnswer.
        if (!staff || !staff->is_object())
            throw DecodeError("staff", "the reply holds no staff record");
        co_return User::fromJson(*staff);
    } catch (const ApiException &e) {
        qCWarning(lcRepositories).noquote() << "Staff lookup refused:" << e.message();
        throw LoginError::ofRequest(e);
    } catch (const std::exception &e) {
        // Nothing has been told of an unusable answer: the caller tells it, once.
        qCWarning(lcRepositories).noquote() << "Staff lookup failed:" << e.what();
        throw LoginError(LoginError::Cause::badAnswer);
    }
}

} // namespace brevane
