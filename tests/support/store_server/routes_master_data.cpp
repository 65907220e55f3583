#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

#include <QString>

#include <algorithm>
#include <set>
#include <vector>

namespace brevane::test::master_data_routes {

using shift::text;

namespace {

// The master data of payments and reductions lives in the document "master_data":
// {"payment_categories": [...], "promotions": [...], "e_promotions": [...]}, each a list of
// promotions as the terminal decodes them; the delete reasons in the store document.

Json listOf(StoreServer &server, const char *name)
{
    const Json document = server.data().get("master_data");
    if (!document.is_object())
        return Json::array();
    return document.value(name, Json::array());
}

// The promotions whose payment type is one of `types`, in master-data order.
Json promotionsOfTypes(StoreServer &server, const std::set<std::string> &types)
{
    Json found = Json::array();
    for (const Json &promotion : listOf(server, "promotions")) {
        if (types.count(text(promotion.value("payment_type", Json()))))
            found.push_back(promotion);
    }
    return found;
}

// GET /pos/master-data/{group}/: the payment categories for "Payments", else the promotions of
// the group's payment type ("Service", "Cash", ...).
StoreReply group(const StoreRequest &request, StoreServer &server)
{
    request.requiredQuery("store_code");
    request.requiredQuery("pos_code");
    const std::string name = request.params.at("group");
    if (name == "Payments")
        return StoreReply::ok(Json{{"result", listOf(server, "payment_categories")}});
    return StoreReply::ok(Json{{"result", promotionsOfTypes(server, {name})}});
}

// GET /pos/master-data/Detail/?type=A&type=B: one group per asked type that has promotions, in
// the order asked: the type's payment category (or a bare record of the type) holding the
// promotions of the type under "items".
StoreReply detail(const StoreRequest &request, StoreServer &server)
{
    std::vector<std::string> types;
    const auto [first, last] = request.queryItems.equal_range("type");
    for (auto it = first; it != last; ++it) {
        if (std::find(types.begin(), types.end(), it->second) == types.end())
            types.push_back(it->second);
    }
    const Json categories = listOf(server, "payment_categories");
    Json groups = Json::array();
    for (const std::string &type : types) {
        const Json items = promotionsOfTypes(server, {type});
        if (items.empty())
            continue;
        Json group = Json{{"payment_type", type}, {"payment_code", type}, {"payment_name", type}};
        for (const Json &category : categories) {
            if (text(category.value("payment_type", Json())) == type) {
                group = category;
                break;
            }
        }
        group["items"] = items;
        groups.push_back(group);
    }
    return StoreReply::ok(Json{{"result", groups}});
}

bool containsText(const std::string &haystack, const std::string &needle)
{
    return QString::fromStdString(haystack).contains(QString::fromStdString(needle),
                                                     Qt::CaseInsensitive);
}

// POST /pos/master-data/EPromotions/: the e-promotions whose QR code, code or name holds the
// search text (all of them for an empty text).
StoreReply ePromotions(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string search = text(body.value("search_text", Json()));
    Json found = Json::array();
    for (const Json &promotion : listOf(server, "e_promotions")) {
        for (const char *key : {"qr_code", "payment_code", "payment_name"}) {
            if (containsText(text(promotion.value(key, Json())), search)) {
                found.push_back(promotion);
                break;
            }
        }
    }
    return StoreReply::ok(Json{{"result", found}});
}

StoreReply deleteReasons(const StoreRequest &, StoreServer &server)
{
    const Json store = server.data().get("store");
    return StoreReply::ok(store.is_object() ? store.value("delete_reasons", Json::array())
                                            : Json::array());
}

} // namespace

} // namespace brevane::test::master_data_routes

namespace brevane::test {

void installMasterDataRoutes(StoreServer &server)
{
    // The fixed names come before the group pattern, which would match them too: the first
    // matching route answers.
    server.route("GET", "/pos/master-data/DeleteReasons/", Access::Staff,
                 master_data_routes::deleteReasons);
    server.route("GET", "/pos/master-data/Detail/", Access::Staff, master_data_routes::detail);
    server.route("POST", "/pos/master-data/EPromotions/", Access::Staff,
                 master_data_routes::ePromotions);
    server.route("GET", "/pos/master-data/{group}/", Access::Staff, master_data_routes::group);
}

} // namespace brevane::test
