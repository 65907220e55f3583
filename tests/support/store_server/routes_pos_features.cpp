#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test {

namespace {

// GET /pos/features/: the store's feature switches; with is_active=true only the active ones.
StoreReply features(const StoreRequest &request, StoreServer &server)
{
    const auto storeCode = request.query("store_code");
    const Json store = server.data().get("store");
    if (!storeCode || shift::text(store.value("store_code", Json())) != *storeCode)
        throw StoreError(404, "storeNotFound", Json::array({storeCode.value_or("")}));
    const bool activeOnly = request.query("is_active").value_or("") == "true";
    Json out = Json::array();
    for (const Json &feature : store.value("features", Json::array())) {
        if (!activeOnly || feature.value("is_active", true))
            out.push_back(feature);
    }
    return StoreReply::ok(out);
}

// GET /pos/system-variable/: the variables of one POS.
StoreReply systemVariables(const StoreRequest &request, StoreServer &server)
{
    const std::string posno = request.query("posno").value_or("");
    const Json store = server.data().get("store");
    Json out = Json::array();
    for (const Json &variable : store.value("system_variables", Json::array())) {
        if (shift::text(variable.value("posno", Json())) == posno)
            out.push_back(variable);
    }
    return StoreReply::ok(out);
}

} // namespace

void installPosFeatureRoutes(StoreServer &server)
{
    // Both are read when the terminal starts, before anyone signs in.
    server.route("GET", "/pos/features/", Access::Public, features);
    server.route("GET", "/pos/system-variable/", Access::Public, systemVariables);
}

} // namespace brevane::test
