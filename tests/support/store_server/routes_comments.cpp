#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test::comment_routes {

namespace {

// The kitchen comment catalogue lives in the document "comments": the categories as the server
// sends them, each with its sub-categories under "classes" and their comments under "items".

// GET /pos/comments/?pos_code=…&store_code=…: the catalogue under "data".
StoreReply comments(const StoreRequest &request, StoreServer &server)
{
    request.requiredQuery("pos_code");
    request.requiredQuery("store_code");
    Json catalogue = server.data().get("comments");
    if (!catalogue.is_array())
        catalogue = Json::array();
    return StoreReply::ok(Json{{"data", catalogue}});
}

} // namespace

} // namespace brevane::test::comment_routes

namespace brevane::test {

void installCommentRoutes(StoreServer &server)
{
    server.route("GET", "/pos/comments/", Access::Staff, comment_routes::comments);
}

} // namespace brevane::test
