/*
 * Answers the catalog, time band and sold-out requests, and gives order code two helpers that name
 * new lines and lower the stock they use. Sold-out records are kept apart from the catalog and
 * matched to products by store code and menu code. A record takes precedence over the product's
 * own count: categories() lays it over a copy of the catalog, and takeStock() lowers it instead of
 * the catalog's count. Handlers that touch the records work inside updateAll(), the others on a
 * copy of one document.
 */
#include "tests/support/store_server/routes_catalog.h"
#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

namespace brevane::test::catalog_routes {

using shift::text;

namespace {

// The catalog lives in the document "catalog" (categories, their "classes" and the products
// under "items", each with its option groups under "toppings"); the time bands in the store
// document; the sold-out records in "inventories", an array of records as GET /pos/inventories/
// answers them.

std::string storeCodeOf(const Json &documents)
{
    return text(documents.value("store", Json::object()).value("store_code", Json()));
}

// Runs `visit` on every product of the catalog.
void eachProduct(Json &catalog, const std::function<void(Json &)> &visit)
{
    // A missing catalog is null and has nothing to visit. Below, operator[] adds a null "classes"
    // or "items" where one is missing, and a loop over null runs zero times. The visitor gets a
    // reference, so its changes land in the catalog passed in.
    if (!catalog.is_array())
        return;
    for (Json &category : catalog) {
        for (Json &sub : category["classes"]) {
            for (Json &product : sub["items"])
                visit(product);
        }
    }
}

Json &inventoryList(Json &documents)
{
    // Returns the stored array itself, created when missing, so callers edit the records in place.
    Json &rows = documents["inventories"];
    if (!rows.is_array())
        rows = Json::array();
    return rows;
}

// The pointer leads into the stored array and holds only until a record is added or removed; it is
// null when the product has no record.
const Json *inventoryOf(Json &documents, const std::string &storeCode, const std::string &menuCode)
{
    for (const Json &row : inventoryList(documents)) {
        if (text(row.value("store_code", Json())) == storeCode &&
            text(row.value("menu_code", Json())) == menuCode)
            return &row;
    }
    return nullptr;
}

// GET /pos/categories/: the catalog, each product showing what its sold-out record leaves.
StoreReply categories(const StoreRequest &request, StoreServer &server)
{
    // The value is not used: the answer does not vary with it.
    request.requiredQuery("is_mobile");
    return server.data().updateAll([](Json &documents) {
        // A copy, so the quantities laid over it are shown in the reply but never written to the
        // stored catalog. A product without a record keeps its own count.
        Json catalog = documents.value("catalog", Json::array());
        const std::string store = storeCodeOf(documents);
        eachProduct(catalog, [&](Json &product) {
            if (const Json *row = inventoryOf(documents, store, text(product["menu_code"])))
                product["remaining_quantity"] = row->value("remaining_quantity", Json(0));
        });
        return StoreReply::ok(catalog);
    });
}

// POST /pos/categories/: the option groups of one product, or of an option item with a second
// level.
StoreReply optionGroups(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string code = text(body.value("menu_code", Json()));
    Json catalog = server.data().get("catalog");
    // Null means that nothing matched yet. A product without "toppings" gives an empty array
    // instead, so it is answered with an empty list and not with productNotFound.
    Json groups;
    eachProduct(catalog, [&](Json &product) {
        if (text(product["menu_code"]) == code)
            groups = product.value("toppings", Json::array());
    });
    // An option item with a second level answers with its own option groups.
    if (groups.is_null()) {
        // eachProduct() cannot stop early, so the null test keeps the first matching item and
        // passes over later ones. Products are searched before items, so a code used by both
        // answers with the product's groups.
        eachProduct(catalog, [&](Json &product) {
            for (const Json &group : product.value("toppings", Json::array())) {
                for (const Json &item : group.value("items", Json::array())) {
                    if (groups.is_null() && item.value("has_level_2", false) &&
                        text(item.value("menu_code", Json())) == code)
                        groups = item.value("nested_toppings", Json::array());
                }
            }
        });
    }
    if (groups.is_null())
        throw StoreError(404, "productNotFound", Json::array({code}));
    return StoreReply::ok(groups);
}

// GET /pos/master-categories/: the category tree without its products.
StoreReply masterCategories(const StoreRequest &, StoreServer &server)
{
    // Emptying "items" below changes this copy only.
    Json catalog = server.data().get("catalog");
    if (!catalog.is_array())
        return StoreReply::ok(Json::array());
    for (Json &category : catalog) {
        for (Json &sub : category["classes"])
            sub["items"] = Json::array();
    }
    return StoreReply::ok(catalog);
}

StoreReply timeTables(const StoreRequest &, StoreServer &server)
{
    const Json store = server.data().get("store");
    return StoreReply::ok(store.is_object() ? store.value("time_tables", Json::array())
                                            : Json::array());
}

StoreReply inventories(const StoreRequest &request, StoreServer &server)
{
    const std::string storeCode = request.requiredQuery("store_code");
    // Required but not used as a filter: the records of the whole store are answered.
    request.requiredQuery("pos_code");
    return server.data().updateAll([&](Json &documents) {
        Json rows = Json::array();
        for (const Json &row : inventoryList(documents)) {
            if (text(row.value("store_code", Json())) == storeCode)
                rows.push_back(row);
        }
        return StoreReply::ok(rows);
    });
}

// POST /pos/inventories/: each record creates or replaces the product's sold-out record
// ("insert") or removes it ("delete"). Everything is checked before anything changes. A record
// made on the terminal has no business date: a "today" record takes the shift's.
StoreReply saveInventories(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.json();
    if (!body.is_array())
        throw StoreError(400, "malformedRequest");
    // This pass stands outside updateAll() so that a bad third record refuses the request before
    // the first two are stored.
    for (const Json &record : body) {
        if (!record.is_object())
            throw StoreError(400, "invalidInventory");
        const std::string action = text(record.value("insert_or_delete", Json()));
        if (text(record.value("menu_code", Json())).empty() ||
            (action != "insert" && action != "delete"))
            throw StoreError(400, "invalidInventory");
    }
    return server.data().updateAll([&](Json &documents) {
        Json &rows = inventoryList(documents);
        // A copy, as eachProduct() may add null members to the catalog it walks.
        Json catalog = documents.value("catalog", Json::array());
        for (const Json &record : body) {
            const std::string store = text(record.value("store_code", Json()));
            const std::string menu = text(record["menu_code"]);
            // Drops the old record for both actions, so an insert replaces it and moves it to the
            // end of the list. When the body names a product twice, the later record wins.
            // Deleting a product that has no record changes nothing and still succeeds.
            for (auto it = rows.begin(); it != rows.end(); ++it) {
                if (text(it->value("store_code", Json())) == store &&
                    text(it->value("menu_code", Json())) == menu) {
                    // erase() invalidates the iterator, so the loop has to end here.
                    rows.erase(it);
                    break;
                }
            }
            if (text(record["insert_or_delete"]) == "delete")
                continue;
            const std::string checkType = text(record.value("check_type", Json("today")));
            Json openDate = record.value("open_date", Json());
            // Other check types keep a null date, and a date that was sent is never replaced.
            if (openDate.is_null() && checkType == "today")
                openDate = order_state::businessDate(documents, "");
            std::string name = text(record.value("menu_name", Json()));
            // A product the catalog does not know keeps the empty name and is recorded all the
            // same.
            if (name.empty()) {
                eachProduct(catalog, [&](Json &product) {
                    if (text(product["menu_code"]) == menu)
                        name = text(product.value("menu_name", Json()));
                });
            }
            rows.push_back(Json{{"check_type", checkType},
                                {"open_date", openDate},
                                {"remaining_quantity", record.value("remaining_quantity", Json(0))},
                                {"store_code", store},
                                {"menu_code", menu},
                                {"menu_name", name}});
        }
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

} // namespace

// Works on its own copy of the lines and returns it; anything but an array comes back unchanged.
// The names are gathered in one walk of the catalog and then looked up by line; where a menu code
// occurs twice, the last product's names are used.
Json withProductNames(Json &documents, Json lines)
{
    if (!lines.is_array())
        return lines;
    std::map<std::string, std::pair<Json, Json>> names;
    eachProduct(documents["catalog"], [&](Json &product) {
        names[text(product.value("menu_code", Json()))] = {
            product.value("above_short_name", Json("")),
            product.value("below_short_name", Json(""))};
    });
    for (Json &line : lines) {
        if (!line.is_object() || line.value("is_new", Json()) != "__all__")
            continue;
        const auto named = names.find(text(line.value("menu_code", Json())));
        if (named == names.end())
            continue;
        // Each name is filled on its own: a line sent with only the upper name keeps it and takes
        // just the lower one.
        if (text(line.value("above_short_name", Json())).empty())
            line["above_short_name"] = named->second.first;
        if (text(line.value("below_short_name", Json())).empty())
            line["below_short_name"] = named->second.second;
    }
    return lines;
}

// Lines are applied one after another, so two lines of 2 for the same product bring a count of 5
// down to 1.
void takeStock(Json &documents, const Json &lines)
{
    const std::string store = storeCodeOf(documents);
    // The quantity is cut to a whole number first, so 2.9 takes 2. A count of 3 less 5 stops at 0,
    // and a quantity of -2 raises 3 to 5.
    const auto lower = [](Json &count, double quantity) {
        count = std::max<std::int64_t>(0, count.get<std::int64_t>() -
                                              static_cast<std::int64_t>(quantity));
    };
    for (const Json &line : lines) {
        if (!line.is_object() || line.value("is_new", Json()) != "__all__")
            continue;
        const std::string menu = text(line.value("menu_code", Json()));
        const double quantity = shift::number(line.value("quantity", Json(0)));
        if (menu.empty() || quantity == 0)
            continue;
        bool recorded = false;
        for (Json &row : inventoryList(documents)) {
            if (text(row.value("store_code", Json())) == store &&
                text(row.value("menu_code", Json())) == menu) {
                Json &count = row["remaining_quantity"];
                if (count.is_number())
                    lower(count, quantity);
                // Set even when the record's count is not a number: having a record is enough to
                // leave the catalog's count alone.
                recorded = true;
            }
        }
        if (recorded)
            continue;
        // Reached only without a record. A product listed in several categories has each of its
        // counts lowered, which keeps them equal if they were before.
        eachProduct(documents["catalog"], [&](Json &product) {
            Json &count = product["remaining_quantity"];
            if (text(product["menu_code"]) == menu && count.is_number())
                lower(count, quantity);
        });
    }
}

} // namespace brevane::test::catalog_routes

namespace brevane::test {

// "/pos/categories/" and "/pos/inventories/" each have two handlers, told apart by the method;
// POST on the first only reads option groups, while POST on the second changes the records.
void installCatalogRoutes(StoreServer &server)
{
    server.route("GET", "/pos/categories/", Access::Staff, catalog_routes::categories);
    server.route("POST", "/pos/categories/", Access::Staff, catalog_routes::optionGroups);
    server.route("GET", "/pos/master-categories/", Access::Staff, catalog_routes::masterCategories);
    server.route("GET", "/pos/time-table/", Access::Staff, catalog_routes::timeTables);
    server.route("GET", "/pos/inventories/", Access::Staff, catalog_routes::inventories);
    server.route("POST", "/pos/inventories/", Access::Staff, catalog_routes::saveInventories);
}

} // namespace brevane::test
