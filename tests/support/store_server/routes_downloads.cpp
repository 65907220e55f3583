#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test {

void installDownloadRoutes(StoreServer &server)
{
    // The installers the version records link to: the document "downloads" maps a file name to
    // the file's content (a text, answered as a JSON text). An unknown name answers 404.
    server.route("GET", "/downloads/{name}", Access::Public,
                 [](const StoreRequest &request, StoreServer &server) {
                     const Json files = server.data().get("downloads");
                     const std::string name = request.params.at("name");
                     if (!files.is_object() || !files.contains(name))
                         throw StoreError(404, "fileNotFound");
                     return StoreReply::ok(files.at(name));
                 });
}

} // namespace brevane::test
