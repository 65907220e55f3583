#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test {

void installVersionRoutes(StoreServer &server)
{
    // The version server's latest published version of one kind of application: the active
    // version of that app_type with the highest index_version, from the document "versions" (a
    // list of version records). It is asked without a token.
    server.route("GET", "/v2/master-tool/application/lastest/", Access::Public,
                 [](const StoreRequest &request, StoreServer &server) {
                     const std::string type = request.query("app_type").value_or("");
                     if (type.empty())
                         throw StoreError(400, "appTypeRequired");
                     const Json versions = server.data().get("versions");
                     std::optional<Json> latest;
                     if (versions.is_array()) {
                         for (const Json &version : versions) {
                             if (!version.is_object() ||
                                 version.value("app_type", Json()) != Json(type) ||
                                 !version.value("is_active", false))
                                 continue;
                             if (!latest || version.value("index_version", 0) >
                                                latest->value("index_version", 0))
                                 latest = version;
                         }
                     }
                     if (!latest)
                         throw StoreError(404, "versionNotFound");
                     return StoreReply::ok(*latest);
                 });
}

} // namespace brevane::test
