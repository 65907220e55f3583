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
    // The menu languages of the store, offered by the settings screens; like the currencies
    // they are read on a terminal that nobody has signed in to yet (its POS has no currency).
    server.route("GET", "/pos/menu-supported-language/", Access::Public,
                 [](const StoreRequest &, StoreServer &s) {
                     const Json store = s.data().get("store");
                     return StoreReply::ok(store.is_object()
                                               ? store.value("menu_languages", Json::array())
                                               : Json::array());
                 });
}

} // namespace brevane::test
