#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

#include <QDateTime>

namespace brevane::test {

namespace {

std::string asText(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return value.dump();
}

// Sign-in: {"password", "login_id"} answered by {"token", "staff"}. With a login id only that
// staff member's password counts; without one (null or ""), the first staff member with that
// password signs in. A refusal is the server's error shape, which the terminal shows as an alert.
StoreReply signIn(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("password") || !body["password"].is_string())
        throw StoreError(400, "invalidPassword");
    const std::string password = body["password"].get<std::string>();
    const Json loginId = body.value("login_id", Json());
    if (password.empty())
        throw StoreError(400, "invalidPassword");

    const std::string now =
        QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    std::optional<Json> staff =
        server.data().update("staff", [&](Json &list) -> std::optional<Json> {
            if (!list.is_array())
                return std::nullopt;
            for (Json &member : list) {
                if (!member.is_object() || member.value("password", Json()) != Json(password))
                    continue;
                // The desktop sign-in sends "" as its login id: that names nobody.
                if (!asText(loginId).empty() &&
                    asText(member.value("code", Json())) != asText(loginId))
                    continue;
                member["log_time"] = now;
                return member;
            }
            return std::nullopt;
        });
    if (!staff)
        throw StoreError(400, "invalidPassword");
    staff->erase("password"); // a password never leaves the server
    const std::string token = server.issueToken(asText(staff->value("code", Json())));
    return StoreReply::ok(Json{{"token", token}, {"staff", *staff}});
}

} // namespace

void installAuthRoutes(StoreServer &server)
{
    server.route("POST", "/pos/login/", Access::Public, signIn);
}

} // namespace brevane::test
