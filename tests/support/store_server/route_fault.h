#pragma once

#include "app/core/json_support.h"

#include <map>
#include <string>

namespace brevane::test {

// What the stand-in store server does instead of (or before) answering a route normally. A fault
// first waits `delayMs`, then drops the connection, or answers a malformed body, or answers
// `status` with `body`; with none of these it lets the route answer after the delay.
struct RouteFault
{
    int status = 0;
    Json body;
    int delayMs = 0;
    bool dropConnection = false;
    bool malformedBody = false;
    // A body sent as it is under its own content type (a web page where JSON belongs), under
    // `status`; used when the content type is not empty.
    std::string rawBody;
    std::string rawContentType;
    // How many more requests it applies to; -1 for every request until cleared.
    int remaining = -1;
    // Query items a request must carry for the fault to apply to it (none: every request of the
    // route), so that one of several concurrent requests of a route can be singled out.
    std::map<std::string, std::string> queryMatch;

    // The server's error shape: {"detail": code, "args": [...]}.
    static RouteFault error(int status, const std::string &detail, Json args = Json::array())
    {
        RouteFault f;
        f.status = status;
        f.body = Json{{"detail", detail}, {"args", std::move(args)}};
        return f;
    }
    // Any status with any body (null body: an empty reply).
    static RouteFault reply(int status, Json body = Json())
    {
        RouteFault f;
        f.status = status;
        f.body = std::move(body);
        return f;
    }
    static RouteFault delay(int ms)
    {
        RouteFault f;
        f.delayMs = ms;
        return f;
    }
    // The connection is closed without any reply.
    static RouteFault drop()
    {
        RouteFault f;
        f.dropConnection = true;
        return f;
    }
    // A JSON content type with a body that is not JSON, under `status`.
    static RouteFault malformed(int status = 200)
    {
        RouteFault f;
        f.status = status;
        f.malformedBody = true;
        return f;
    }

    // `status` with a body that is not JSON at all, such as the page of a proxy or a portal.
    static RouteFault raw(int status, std::string body, std::string contentType)
    {
        RouteFault f;
        f.status = status;
        f.rawBody = std::move(body);
        f.rawContentType = std::move(contentType);
        return f;
    }

    RouteFault &&after(int ms) &&
    {
        delayMs = ms;
        return std::move(*this);
    }
    RouteFault &&times(int n) &&
    {
        remaining = n;
        return std::move(*this);
    }
    // Applies only to requests whose query item `name` is `value`.
    RouteFault &&whenQuery(const std::string &name, const std::string &value) &&
    {
        queryMatch[name] = value;
        return std::move(*this);
    }
};

} // namespace brevane::test
