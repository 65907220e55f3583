#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

#include <algorithm>

namespace brevane::test::push_routes {

namespace {

// The push service of the store's handhelds (PushBroker). A device asks for its token once,
// subscribes it to topics, and polls for its messages; none of these needs a signed-in staff
// member, as a handheld sets up its push reception before anybody signs in.

constexpr int kLongestWaitMs = 25000;

std::string requiredText(const Json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string() || found->get<std::string>().empty())
        throw StoreError(400, "missingParameter", Json::array({key}));
    return found->get<std::string>();
}

std::string knownToken(const Json &body, StoreServer &server)
{
    const std::string token = requiredText(body, "token");
    if (!server.pushBroker().knowsToken(token))
        throw StoreError(400, "invalidParameter", Json::array({"token"}));
    return token;
}

// POST /push/tokens/ {"device_id"}: the device's token.
StoreReply token(const StoreRequest &request, StoreServer &server)
{
    const std::string device = requiredText(request.jsonObject(), "device_id");
    return StoreReply::ok(Json{{"token", server.pushBroker().tokenFor(device)}});
}

// POST /push/topics/subscribe/ and /push/topics/unsubscribe/ {"token", "topic"}.
StoreReply subscribe(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string token = knownToken(body, server);
    server.pushBroker().subscribe(token, requiredText(body, "topic"));
    return StoreReply::ok(Json{{"result", true}});
}

StoreReply unsubscribe(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string token = knownToken(body, server);
    server.pushBroker().unsubscribe(token, requiredText(body, "topic"));
    return StoreReply::ok(Json{{"result", true}});
}

// POST /push/messages/ {"token", "wait_ms"}: the messages queued for the token, waiting up to
// wait_ms (at most 25 s) for one.
StoreReply messages(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string token = knownToken(body, server);
    const Json wait = body.value("wait_ms", Json(0));
    const int waitMs =
        wait.is_number_integer() ? std::clamp(wait.get<int>(), 0, kLongestWaitMs) : 0;
    return StoreReply::ok(Json{{"result", server.pushBroker().take(token, waitMs)}});
}

} // namespace

} // namespace brevane::test::push_routes

namespace brevane::test {

void installPushRoutes(StoreServer &server)
{
    server.route("POST", "/push/tokens/", Access::Public, push_routes::token);
    server.route("POST", "/push/topics/subscribe/", Access::Public, push_routes::subscribe);
    server.route("POST", "/push/topics/unsubscribe/", Access::Public, push_routes::unsubscribe);
    server.route("POST", "/push/messages/", Access::Public, push_routes::messages);
}

} // namespace brevane::test
