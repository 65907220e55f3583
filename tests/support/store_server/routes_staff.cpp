#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test {

namespace {

// The staff of the store, in the order the store keeps them. The handheld asks before anybody
// has signed in, so the list needs no token; passwords never leave the server.
StoreReply staffList(const StoreRequest &, StoreServer &server)
{
    Json staff = server.data().get("staff");
    if (!staff.is_array())
        return StoreReply::ok(Json::array());
    for (Json &member : staff) {
        if (member.is_object())
            member.erase("password");
    }
    return StoreReply::ok(staff);
}

} // namespace

void installStaffRoutes(StoreServer &server)
{
    server.route("GET", "/pos/staff/", Access::Public, staffList);
}

} // namespace brevane::test
