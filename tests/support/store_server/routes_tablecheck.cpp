/*
 * Answers the terminal's reservation requests from two stored documents, so nothing here contacts
 * an outside service. Searching filters "reservations" by store, day and status; updating writes a
 * new status into the same entries, which the next search then filters on. An update finds its
 * entry by the open date and order sequence that opening a table for a reservation stores on it.
 * Shop listing and webhook registration share "tablecheck", which is created with empty defaults
 * on first use. Changes run inside updateAll, and bad input is answered by throwing StoreError.
 */
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

#include <set>

namespace brevane::test::tablecheck_routes {

using shift::text;

namespace {

// The reservation service as the store relays it. "reservations" holds the service's
// reservations; "tablecheck" holds {"shops", "myshop", "webhook", "gateway"}: a registered shop
// is the store's "myshop" from the next read on.

const std::set<std::string> &beforeSeated()
{
    // Built once on the first call and shared by reference afterwards. A status belongs in at most
    // one of the two sets, since leftOut treats a status found in neither as seated.
    static const std::set<std::string> statuses = {
        "pending",      "accepted",     "confirmed", "delay",          "call_absent",
        "call_message", "call_wrong",   "cancelled", "noshow",         "rejected",
        "arrived",      "arrived_part", "waiting",   "waitlist_called"};
    return statuses;
}

const std::set<std::string> &afterSeated()
{
    static const std::set<std::string> statuses = {
        "seated_part", "service_drink", "service_main", "service_dessert",
        "check_req",   "paid",          "turned_over",  "ready"};
    return statuses;
}

// Whether `status` is left out by `without`: a group ("before_seated", "after_seated",
// "on_seated") or one status.
bool leftOut(const std::string &status, const std::string &without)
{
    if (without == "before_seated")
        return beforeSeated().count(status) > 0;
    if (without == "after_seated")
        return afterSeated().count(status) > 0;
    // "on_seated" has no list of its own: it is whatever the other two groups lack. So "seated" is
    // left out here while "seated_part" is not, and an unknown or empty status also counts as on
    // seated.
    if (without == "on_seated")
        return !beforeSeated().count(status) && !afterSeated().count(status);
    return status == without;
}

std::string storeCodeOf(StoreServer &server)
{
    return text(server.data().get("store").value("store_code", Json()));
}

// POST /pos/table-check/reservation/search/: the store's reservations of the day asked for
// ("yyyy-MM-dd"), in the service's order. The window around now (before_minus, after_minus) is
// recorded but not applied: the demo's day is fixed while the clock is not.
StoreReply search(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string day = text(body.value("by_date", Json()));
    // The day is matched as a prefix of "start_at" below, and an empty prefix would match every
    // reservation.
    if (day.size() != 10)
        throw StoreError(400, "invalidDate", Json::array({day}));
    const Json without = body.value("without_status", Json());
    Json found = Json::array();
    // Another store's code gives an empty list, not an error; the shop listing answers 404 for the
    // same mismatch.
    if (text(body.value("store_code", Json())) == storeCodeOf(server)) {
        const Json reservations = server.data().get("reservations");
        for (const Json &reservation : reservations.is_array() ? reservations : Json::array()) {
            const std::string start = text(reservation.value("start_at", Json()));
            const std::string status = text(reservation.value("status", Json()));
            // True only when the text begins with the day: "2024-05-01T18:30:00" is kept for
            // "2024-05-01" and skipped for "2024-05-02".
            if (start.rfind(day, 0) != 0)
                continue;
            // A missing or non-string "without_status" filters nothing.
            if (without.is_string() && leftOut(status, text(without)))
                continue;
            found.push_back(reservation);
        }
    }
    return StoreReply::ok(Json{{"reservations", found}});
}

Json tablecheckDocument(Json &documents)
{
    // The reference points into the caller's documents, so writing through it changes the stored
    // state. An existing object is returned as it is, without filling in absent keys.
    Json &document = documents["tablecheck"];
    if (!document.is_object())
        document = Json{{"shops", Json::array()},
                        {"myshop", nullptr},
                        {"webhook", nullptr},
                        {"gateway", nullptr}};
    return document;
}

StoreReply shops(const StoreRequest &request, StoreServer &server)
{
    const std::string storeCode = request.requiredQuery("store_code");
    // Although this is a read, it goes through updateAll because tablecheckDocument may have to
    // create the document.
    return server.data().updateAll([&](Json &documents) {
        if (storeCode != text(documents.value("store", Json::object()).value("store_code", Json())))
            throw StoreError(404, "storeNotFound", Json::array({storeCode}));
        return StoreReply::ok(tablecheckDocument(documents));
    });
}

// POST /pos/table-check/register-webhook/: the store's webhook now serves the shop.
StoreReply registerWebhook(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const Json shop = body.value("shop", Json());
    if (!shop.is_object())
        throw StoreError(400, "malformedRequest");
    const std::string id = text(shop.value("id", Json()));
    return server.data().updateAll([&](Json &documents) {
        // This is a copy, so the changes below take effect only when it is assigned back to
        // "tablecheck".
        Json document = tablecheckDocument(documents);
        for (const Json &known : document.value("shops", Json::array())) {
            if (text(known.value("id", Json())) != id)
                continue;
            // The request supplies only the id; the entry kept in "shops" is what becomes
            // "myshop". Registering a second shop replaces both this and the webhook.
            document["myshop"] = known;
            // For the id "s1" the webhook's id is "wh-s1" and its "shop_ids" holds just "s1".
            document["webhook"] =
                Json{{"id", "wh-" + id},
                     {"webhook_type", "reservation"},
                     {"callback_method", "POST"},
                     {"callback_url", "https://store.example/api/pos/table-check/webhook/"},
                     {"callback_auth_method", "none"},
                     {"callback_username", ""},
                     {"callback_password", ""},
                     {"callback_oauth_url", ""},
                     {"shop_ids", Json::array({id})}};
            documents["tablecheck"] = document;
            return StoreReply::ok(Json{{"webhook", document["webhook"]}});
        }
        throw StoreError(400, "shopNotFound", Json::array({id}));
    });
}

// PUT /pos/table-check/reservation/update/: the reservation of the order asks for its check.
StoreReply updateReservation(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string openDate = text(body.value("open_date", Json()));
    const std::string orderCode = text(body.value("order_code", Json()));
    const std::string status = text(body.value("status", Json()));
    // Checked before updateAll, so a request without a status never touches the documents.
    if (status.empty())
        throw StoreError(400, "missingParameter", Json::array({"status"}));
    return server.data().updateAll([&](Json &documents) {
        Json &reservations = documents["reservations"];
        if (reservations.is_array()) {
            for (Json &reservation : reservations) {
                // Date and sequence must both match. The empty check keeps a request without an
                // order code from matching a reservation whose sequence reads as empty text.
                if (text(reservation.value("open_date", Json())) == openDate &&
                    !orderCode.empty() &&
                    text(reservation.value("order_sequence", Json())) == orderCode) {
                    // Any non-empty status is stored as sent, and only on the first matching
                    // reservation.
                    reservation["status"] = status;
                    return StoreReply::ok(Json{{"data", "OK"}});
                }
            }
        }
        throw StoreError(404, "reservationNotFound", Json::array({openDate, orderCode}));
    });
}

} // namespace

} // namespace brevane::test::tablecheck_routes

namespace brevane::test {

// The handlers have internal linkage, so other files reach them only through the routes registered
// here.
void installTablecheckRoutes(StoreServer &server)
{
    server.route("POST", "/pos/table-check/reservation/search/", Access::Staff,
                 tablecheck_routes::search);
    server.route("GET", "/pos/table-check/shops/", Access::Staff, tablecheck_routes::shops);
    server.route("POST", "/pos/table-check/register-webhook/", Access::Staff,
                 tablecheck_routes::registerWebhook);
    server.route("PUT", "/pos/table-check/reservation/update/", Access::Staff,
                 tablecheck_routes::updateReservation);
}

} // namespace brevane::test
