#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_catalog.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace brevane::test::table_routes {

using namespace order_state;
using shift::text;

namespace {

// The floor and the table actions. The floor lives in the document "tables"; the orders opened
// on it in "orders" (order_state.h).

std::string storeCodeOf(const Json &documents)
{
    return text(documents.value("store", Json::object()).value("store_code", Json()));
}

std::vector<std::string> tableCodes(const Json &body)
{
    const Json codes = body.value("table_codes", Json());
    std::vector<std::string> result;
    if (codes.is_array()) {
        for (const Json &code : codes) {
            if (!text(code).empty())
                result.push_back(text(code));
        }
    }
    if (result.empty())
        throw StoreError(400, "invalidTableCodes");
    return result;
}

Json &existingTable(Json &documents, const std::string &code)
{
    Json *table = findTable(documents, code);
    if (!table)
        throw StoreError(404, "tableNotFound", Json::array({code}));
    return *table;
}

Json &existingOrder(Json &documents, const Json &body)
{
    const std::string openDate = text(body.value("open_date", Json()));
    const Json sequence = body.value("order_sequence", Json());
    Json *order = findOrder(documents, openDate, sequence);
    if (!order)
        throw StoreError(404, "orderNotFound", Json::array({openDate, text(sequence)}));
    return *order;
}

bool isClosed(const Json &order)
{
    const std::string status = text(order.value("order_status", Json()));
    return order.value("is_paid", false) == true || order.value("is_deleted", false) == true ||
           status == "Paid" || status == "Deleted";
}

Json &openOrder(Json &documents, const Json &body)
{
    Json &order = existingOrder(documents, body);
    if (isClosed(order))
        throw StoreError(400, "orderClosed", Json::array({text(order["order_sequence"])}));
    return order;
}

// A table is free when it is Ready and no order is open on it (a table kept from the office is
// Keep without an order, and is not free either).
bool isFree(Json &documents, const Json &table)
{
    return !orderOfTable(documents, table) && text(table.value("table_status", Json())) == "Ready";
}

// A free table of the floor, or the error the server gives for it.
Json &freeTable(Json &documents, const std::string &code)
{
    Json &table = existingTable(documents, code);
    if (!isFree(documents, table))
        throw StoreError(400, "tableInUse", Json::array({code}));
    return table;
}

StoreReply listTables(const StoreRequest &request, StoreServer &server)
{
    const std::string storeCode = request.requiredQuery("store_code");
    request.requiredQuery("pos_code");
    return server.data().updateAll([&](Json &documents) {
        Json tables = Json::array();
        if (storeCode == storeCodeOf(documents)) {
            for (const Json &table : documents["tables"].value("tables", Json::array()))
                tables.push_back(publishedTable(documents, table));
        }
        return StoreReply::ok(tables);
    });
}

StoreReply areas(const StoreRequest &request, StoreServer &server)
{
    const std::string storeCode = request.query("store_code").value_or("");
    const Json documents =
        Json{{"store", server.data().get("store")}, {"tables", server.data().get("tables")}};
    if (storeCode != storeCodeOf(documents) || !documents["tables"].is_object())
        return StoreReply::ok(Json::array());
    return StoreReply::ok(documents["tables"].value("areas", Json::array()));
}

// The reservation a table was opened for is in use by that order from then on: the reservation
// list offers its order rather than a new one.
void markReservationInUse(Json &documents, const Json &reservation, const Json &order,
                          const std::vector<std::string> &codes)
{
    const std::string id = reservation.is_object() ? text(reservation.value("id", Json())) : "";
    if (id.empty() || !documents["reservations"].is_array())
        return;
    for (Json &stored : documents["reservations"]) {
        if (text(stored.value("id", Json())) != id)
            continue;
        Json used = Json::array();
        for (const std::string &code : codes) {
            const Json *table = findTable(documents, code);
            used.push_back({{"order_sequence", order["order_sequence"]},
                            {"open_date", order["open_date"]},
                            {"table_code", code},
                            {"table_name", table ? table->value("table_name", Json("")) : Json("")},
                            {"external_tablename", ""}});
        }
        stored["is_using"] = true;
        stored["open_date"] = order["open_date"];
        stored["order_sequence"] = order["order_sequence"];
        stored["used_pos_tables"] = used;
    }
}

// POST /pos/tables/: opens one order on the given free tables.
StoreReply openTables(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::vector<std::string> codes = tableCodes(body);
    return server.data().updateAll([&](Json &documents) {
        for (const std::string &code : codes)
            freeTable(documents, code);
        NewOrder spec;
        spec.storeCode = storeCodeOf(documents);
        spec.posCode = text(body.value("pos_code", Json()));
        spec.openDate = businessDate(documents, spec.posCode);
        spec.tableCodes = codes;
        const Json guest = body.value("guest", Json());
        spec.guest = guest.is_number_integer() ? guest.get<std::int64_t>() : 1;
        spec.race = text(body.value("race", Json()));
        spec.customer = body.value("customer", Json());
        spec.reservation = body.value("reservation", Json());
        spec.staffName = staffDisplayName(documents, request.staffCode);
        const Json &order = createOrder(documents, spec);
        markReservationInUse(documents, spec.reservation, order, codes);
        return StoreReply::ok(Json{{"result", openedTableResult(order)}});
    });
}

// A correction (a line pointing back with "from_order_turn" and "from_order_line") takes from or
// adds to a line the order holds. What is left of that line is its quantity with every
// correction filed against it; the corrections of one send together may not take it below zero:
// the send is refused whole, naming the product.
void refuseCorrectionsBeyondLines(const Json &order, const Json &lines)
{
    using Target = std::pair<std::int64_t, std::int64_t>;
    const auto targetOf = [](const Json &line) -> std::optional<Target> {
        const Json turn = line.value("from_order_turn", Json());
        const Json number = line.value("from_order_line", Json());
        if (!turn.is_number_integer() || !number.is_number_integer() ||
            turn.get<std::int64_t>() <= 0)
            return std::nullopt;
        return Target{turn.get<std::int64_t>(), number.get<std::int64_t>()};
    };
    const auto quantityOf = [](const Json &line) {
        const Json quantity = line.value("quantity", Json(0));
        return quantity.is_number_integer() ? quantity.get<std::int64_t>() : std::int64_t(0);
    };
    std::map<Target, std::int64_t> asked;
    for (const Json &line : lines) {
        if (!line.is_object())
            continue;
        if (const auto target = targetOf(line))
            asked[*target] += quantityOf(line);
    }
    const Json held = order.value("items", Json::array());
    for (const auto &[target, change] : asked) {
        if (change >= 0)
            continue;
        const Json *corrected = nullptr;
        std::int64_t left = 0;
        for (const Json &line : held) {
            if (line.value("order_turn", Json()) == target.first &&
                line.value("order_line", Json()) == target.second && !targetOf(line)) {
                corrected = &line;
                left += quantityOf(line);
            } else if (targetOf(line) == target) {
                left += quantityOf(line);
            }
        }
        if (corrected && left + change < 0) {
            std::string name = text(corrected->value("menu_name", Json("")));
            if (name.empty())
                name = text(corrected->value("menu_code", Json("")));
            throw StoreError(400, "orderItemAlreadyReduced", Json::array({name}));
        }
    }
}

// PATCH /pos/tables/: the lines of the body become the order's next turn.
StoreReply sendLines(const StoreRequest &request, StoreServer &server)
{
    bool numeric = false;
    const int places =
        QString::fromStdString(request.requiredQuery("num_decimal_places")).toInt(&numeric);
    if (!numeric || places < 0)
        throw StoreError(400, "malformedRequest");
    const Json body = request.jsonObject();
    const Json sent = body.value("items", Json::array());
    if (!sent.is_array())
        throw StoreError(400, "malformedRequest");
    return server.data().updateAll([&](Json &documents) {
        Json &order = openOrder(documents, body);
        // The lines of the orders joined to this one are numbered apart: a line that names one
        // of them by its "order_sequence" (a correction of one of its lines, or a new print
        // choice for one) is filed on that order and judged against its lines. Every other line
        // goes to this order. Everything is judged before anything changes.
        std::vector<std::pair<Json *, Json>> parts{{&order, Json::array()}};
        const std::vector<Json *> joined = ordersJoinedTo(documents, order);
        for (const Json &line : sent) {
            Json *target = &order;
            const Json sequence = line.is_object() ? line.value("order_sequence", Json()) : Json();
            for (Json *other : joined) {
                if (!sequence.is_null() && sameSequence(sequence, (*other)["order_sequence"]))
                    target = other;
            }
            auto part = std::find_if(parts.begin(), parts.end(),
                                     [target](const auto &p) { return p.first == target; });
            if (part == parts.end())
                part = parts.insert(parts.end(), {target, Json::array()});
            part->second.push_back(line);
        }
        for (const auto &[target, lines] : parts)
            refuseCorrectionsBeyondLines(*target, lines);
        for (auto &[target, lines] : parts) {
            if (target != &order && lines.empty())
                continue;
            const Json named = catalog_routes::withProductNames(documents, lines);
            const std::int64_t turn = appendLines(
                *target, named, text(body.value("pos_code", Json())), server.lineEcho());
            // A sent line taken off for a reason is a deletion the reports name.
            for (Json &line : (*target)["items"]) {
                if (line.value("order_turn", Json()) == turn &&
                    shift::number(line.value("quantity", Json())) < 0 &&
                    !text(line.value("reason_code", Json())).empty())
                    shift::stampDeletion(line, documents, request.staffCode);
            }
            catalog_routes::takeStock(documents, named);
            // The body's totals are those of the lines sent now; an order's are over all its
            // lines.
            recomputeTotals(*target, places);
        }
        return StoreReply::ok(Json{{"result", order}});
    });
}

// POST /pos/table-keep/: keeps free tables (one "Keep" order each) and releases kept orders.
// Everything is checked before anything changes.
StoreReply keepTables(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const Json keep = body.value("keep", Json::array());
    const Json unkeep = body.value("unkeep", Json::array());
    if (!keep.is_array() || !unkeep.is_array())
        throw StoreError(400, "malformedRequest");
    return server.data().updateAll([&](Json &documents) {
        const std::string posCode = text(body.value("pos_code", Json()));
        std::string openDate = text(body.value("open_date", Json()));
        if (openDate.empty())
            openDate = businessDate(documents, posCode);
        std::vector<std::string> keepCodes;
        for (const Json &code : keep) {
            freeTable(documents, text(code));
            keepCodes.push_back(text(code));
        }
        std::vector<Json> released;
        for (const Json &pair : unkeep) {
            if (!pair.is_object())
                throw StoreError(400, "malformedRequest");
            const Json &order = existingOrder(documents, pair);
            if (text(order.value("order_status", Json())) != "Keep")
                throw StoreError(400, "orderNotKept", Json::array({text(order["order_sequence"])}));
            released.push_back(pair);
        }

        Json kept = Json::array();
        for (const std::string &code : keepCodes) {
            NewOrder spec;
            spec.storeCode = storeCodeOf(documents);
            spec.posCode = posCode;
            spec.openDate = openDate;
            spec.tableCodes = {code};
            spec.status = "Keep";
            spec.staffName = staffDisplayName(documents, request.staffCode);
            kept.push_back(createOrder(documents, spec));
        }
        for (const Json &pair : released) {
            Json &order = existingOrder(documents, pair);
            order["order_status"] = "Deleted";
            order["is_deleted"] = true;
            for (Json *table : tablesOfOrder(documents, order))
                unlinkTable(*table, "Ready");
        }
        return StoreReply::ok(Json{{"data", kept}});
    });
}

// POST /pos/table-cleaning/: frees the tables of a paid order.
StoreReply cleanTable(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    return server.data().updateAll([&](Json &documents) {
        const std::string code = text(body.value("table_code", Json()));
        Json &table = existingTable(documents, code);
        Json &order = existingOrder(documents, body);
        if (orderOfTable(documents, table) != &order)
            throw StoreError(400, "tableNotOfOrder", Json::array({code}));
        if (order.value("is_paid", false) != true && text(order["order_status"]) != "Paid")
            throw StoreError(400, "orderNotPaid", Json::array({text(order["order_sequence"])}));
        for (Json *linked : tablesOfOrder(documents, order))
            unlinkTable(*linked, "Ready");
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

// POST /pos/table-change/: moves an open order to other tables. "NOTHING" when it already sits on
// exactly those tables, "NG" when one of them holds another order.
StoreReply changeTables(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    if (text(body.value("action", Json())) != "change_table")
        throw StoreError(400, "unknownAction");
    const std::vector<std::string> targets = tableCodes(body);
    return server.data().updateAll([&](Json &documents) {
        Json &order = openOrder(documents, body);
        std::set<std::string> current;
        std::string status = "Order";
        for (Json *table : tablesOfOrder(documents, order)) {
            current.insert(text((*table)["table_code"]));
            status = text((*table)["table_status"]);
        }
        for (const std::string &code : targets) {
            Json &table = existingTable(documents, code);
            if (orderOfTable(documents, table) != &order && !isFree(documents, table))
                return StoreReply::ok(Json{{"data", "NG"}});
        }
        if (std::set<std::string>(targets.begin(), targets.end()) == current)
            return StoreReply::ok(Json{{"data", "NOTHING"}});

        for (Json *table : tablesOfOrder(documents, order))
            unlinkTable(*table, "Ready");
        for (const std::string &code : targets)
            linkTable(existingTable(documents, code), order, status);
        order["old_table"] = order.value("table_code", Json(""));
        order["table_code"] = targets.front();
        order["table_name"] = existingTable(documents, targets.front())["table_name"];
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

// POST /pos/guest-info-update/: the guests, region and customer of an open order; a guest
// count of -1 changes the customer only.
StoreReply updateGuests(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    return server.data().updateAll([&](Json &documents) {
        Json &order = openOrder(documents, body);
        if (body.value("guest", Json()) != -1) {
            order["guest"] = body.value("guest", order.value("guest", Json(1)));
            order["race"] = body.value("race", Json(""));
        }
        order["customer"] = body.value("customer", Json());
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

// POST /pos/update-payment/ (a check printed): the order's payment choices as the terminal made
// them (promotions, cash received, tips, customer). A check print changes neither the lines and
// keys, nor the order's state, nor any total: those follow the lines the server holds (a check
// printed from an earlier read at another terminal would leave a bill the order no longer has).
StoreReply updatePayment(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    return server.data().updateAll([&](Json &documents) {
        Json &order = existingOrder(documents, body);
        static const std::set<std::string> kept = {
            // keys, lines and state
            "id", "store_code", "primary_pos_code", "pos_code", "open_date", "order_sequence",
            "items", "table_code", "table_name", "order_status", "is_paid", "is_deleted",
            "is_check", "check_number", "dpseq", "is_joined_table",
            // totals
            "bill_total_price", "bill_total_price_exclude_vat", "sotogokei", "uchigokei",
            "tax_on_taxed_items", "tax_on_not_taxed_items", "taxList",
            "bill_total_price_exclude_promotions_and_include_tax", "due", "cash_change",
            "item_discount", "item_discount_exclude_vat", "bill_discount",
            "bill_discount_exclude_vat", "total_service_charge", "total_service_charge_exclude_vat",
            "service_charge_vat"};
        for (const auto &[key, value] : body.items()) {
            if (!kept.count(key))
                order[key] = value;
        }
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

} // namespace

} // namespace brevane::test::table_routes

namespace brevane::test {

void installTableRoutes(StoreServer &server)
{
    using namespace table_routes;
    server.route("GET", "/pos/tables/", Access::Staff, listTables);
    server.route("POST", "/pos/tables/", Access::Staff, openTables);
    server.route("PATCH", "/pos/tables/", Access::Staff, sendLines);
    server.route("GET", "/pos/get_all_table_area/", Access::Staff, areas);
    server.route("POST", "/pos/table-keep/", Access::Staff, keepTables);
    server.route("POST", "/pos/table-cleaning/", Access::Staff, cleanTable);
    server.route("POST", "/pos/table-change/", Access::Staff, changeTables);
    server.route("POST", "/pos/guest-info-update/", Access::Staff, updateGuests);
    server.route("POST", "/pos/update-payment/", Access::Staff, updatePayment);
}

} // namespace brevane::test
