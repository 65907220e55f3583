#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test {

void installConnectionRoutes(StoreServer &server)
{
    // The settings screen's connection test; it works before anyone signs in.
    server.route("GET", "/pos/check-connect/", Access::Public,
                 [](const StoreRequest &, StoreServer &) {
                     return StoreReply::ok(Json{{"status", "connected"}});
                 });
}

} // namespace brevane::test
