#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/routes_pos_shift.h"
#include "tests/support/store_server/store_server.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <set>

namespace brevane::test::order_routes {

using namespace order_state;
using shift::text;

namespace {

// One order, its list, joins, deletion, resending and the kitchen's cooking status. Orders and
// their joins live in "orders" and "order_joins" (order_state.h); a read of a main order carries
// the lines of the orders joined to it. The kitchen's statuses are kept in "cooking": line key
// to {"status", "cook_time", "serve_time", "update_at"}.

bool isSettled(const Json &order)
{
    const std::string status = text(order.value("order_status", Json()));
    return order.value("is_paid", false) == true || order.value("is_deleted", false) == true ||
           status == "Paid" || status == "Deleted";
}

Json &namedOrder(Json &documents, const Json &keys)
{
    const std::string openDate = text(keys.value("open_date", Json()));
    const Json sequence = keys.value("order_sequence", Json());
    Json *order = findOrder(documents, openDate, sequence);
    if (!order)
        throw StoreError(404, "orderNotFound", Json::array({openDate, text(sequence)}));
    return *order;
}

Json &unsettledOrder(Json &documents, const Json &keys)
{
    Json &order = namedOrder(documents, keys);
    if (isSettled(order))
        throw StoreError(400, "orderClosed", Json::array({text(order["order_sequence"])}));
    return order;
}

// The order as a read answers it: a main order with the lines of the orders joined to it.
Json orderAsRead(Json &documents, const Json &order)
{
    Json read = order;
    for (const Json *joined : ordersJoinedTo(documents, order)) {
        for (const Json &line : joined->value("items", Json::array()))
            read["items"].push_back(line);
    }
    return read;
}

// GET /pos/order/: the order named by open_date and order_sequence, else the order on the table.
StoreReply loadOrder(const StoreRequest &request, StoreServer &server)
{
    request.requiredQuery("data_return_type");
    const std::string storeCode = request.query("store_code").value_or("");
    const std::string tableCode = request.query("table_code").value_or("");
    const std::string openDate = request.query("open_date").value_or("");
    const std::string sequence = request.query("order_sequence").value_or("");
    return server.data().updateAll([&](Json &documents) {
        Json *order = nullptr;
        if (!openDate.empty() && !sequence.empty()) {
            order = findOrder(documents, openDate, Json(sequence));
        } else if (!tableCode.empty()) {
            if (Json *table = findTable(documents, tableCode))
                order = orderOfTable(documents, *table);
        }
        if (!order || (!storeCode.empty() && storeCode != text((*order)["store_code"])))
            throw StoreError(404, "orderNotFound", Json::array({tableCode, sequence}));
        return StoreReply::ok(Json{{"result", orderAsRead(documents, *order)}});
    });
}

// The places of the store's main currency (its first), 0 when it names none.
int storePlaces(const Json &documents)
{
    const Json currencies =
        documents.value("store", Json::object()).value("currencies", Json::array());
    if (!currencies.is_array() || currencies.empty() || !currencies[0].is_object())
        return 0;
    const Json digits = currencies[0].value("decimal_digit", Json(0));
    return digits.is_number_integer() ? digits.get<int>() : 0;
}

// What an order's own lines come to, each line counted once across a join: a main order's bill
// total covers the lines of the orders joined to it once a bill was made of it, and those orders
// count their own lines, so a main order counts its own lines only.
double ownLinesTotal(Json &documents, const Json &order)
{
    if (ordersJoinedTo(documents, order).empty())
        return shift::number(order.value("bill_total_price", Json(0)));
    return linesTotal(order, storePlaces(documents));
}

// GET /pos/order/list/: the orders of the business day without their lines, with day totals.
StoreReply dayOrderList(const StoreRequest &, StoreServer &server)
{
    return server.data().updateAll([&](Json &documents) {
        const std::string day = businessDate(documents, "");
        Json headers = Json::array();
        double netSales = 0;
        double flashTotal = 0;
        for (const Json &order : order_state::orderList(documents)) {
            if (text(order.value("open_date", Json())) != day)
                continue;
            Json header = order;
            header.erase("items");
            // The bill after its promotions: as the terminal reckoned it when the bill was
            // checked or paid, else the lines with the tax added on top of them.
            if (!header.contains("bill_total_price_after_promotions")) {
                const Json reckoned =
                    order.value("bill_total_price_exclude_promotions_and_include_tax", Json());
                header["bill_total_price_after_promotions"] =
                    reckoned.is_number() ? reckoned.get<double>()
                                         : shift::number(order.value("bill_total_price", Json(0))) +
                                               shift::number(order.value("sotogokei", Json(0)));
            }
            header["count_items"] = order.value("items", Json::array()).size();
            headers.push_back(std::move(header));
            if (order.value("is_deleted", false) != true)
                flashTotal += ownLinesTotal(documents, order);
        }
        // The net sale of the day is that of its paid receipts, as the receipt list and the
        // reports count it.
        for (const Json &receipt : documents.value("receipts", Json::array())) {
            if (text(receipt.value("open_date", Json())) == day &&
                receipt.value("is_deleted", false) != true &&
                text(receipt.value("status", Json("Normal"))) != "CheckBill")
                netSales += shift::number(receipt.value("net_sales", Json(0)));
        }
        return StoreReply::ok(Json{{"order_list", headers},
                                   {"order_total", headers.size()},
                                   {"net_sales", netSales},
                                   {"flash_total", flashTotal}});
    });
}

std::vector<std::string> tableCodesOf(Json &documents, const Json &order)
{
    std::vector<std::string> codes;
    for (Json *table : tablesOfOrder(documents, order))
        codes.push_back(text((*table)["table_code"]));
    return codes;
}

// Gives a joined order back its tables and its own state.
void releaseJoin(Json &documents, const Json &join)
{
    Json *joined =
        findOrder(documents, text(join["joined"]["open_date"]), join["joined"]["order_sequence"]);
    if (!joined)
        return;
    (*joined)["order_status"] = "Order";
    for (const Json &code : join["tables"]) {
        if (Json *table = findTable(documents, text(code)))
            linkTable(*table, *joined, "Order");
    }
}

// POST /pos/table-join/: "join" puts the tables and lines of every further order under the first;
// "release_join" gives the orders joined to (or into) the given ones back their own tables.
StoreReply joinOrders(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string action = text(body.value("action", Json()));
    const Json keys = body.value("orders", Json());
    if (!keys.is_array() || keys.empty())
        throw StoreError(400, "malformedRequest");
    return server.data().updateAll([&](Json &documents) {
        if (action == "join") {
            if (keys.size() < 2)
                throw StoreError(400, "nothingToJoin");
            std::vector<Json *> orders;
            for (const Json &key : keys) {
                Json &order = unsettledOrder(documents, key);
                if (text(order["order_status"]) == "merge")
                    throw StoreError(400, "orderAlreadyJoined",
                                     Json::array({text(order["order_sequence"])}));
                orders.push_back(&order);
            }
            Json &main = *orders.front();
            const std::string status = text(main.value("order_status", Json("Order")));
            for (size_t i = 1; i < orders.size(); ++i) {
                Json &joined = *orders[i];
                Json tables = Json::array();
                for (const std::string &code : tableCodesOf(documents, joined)) {
                    tables.push_back(code);
                    linkTable(*findTable(documents, code), main, status);
                }
                joins(documents).push_back(Json{{"main", orderKeyOf(main)},
                                                {"joined", orderKeyOf(joined)},
                                                {"tables", tables}});
                joined["order_status"] = "merge";
            }
            main["is_joined_table"] = true;
            return StoreReply::ok(Json{{"data", "OK"}});
        }
        if (action == "release_join") {
            for (const Json &key : keys) {
                Json &order = namedOrder(documents, key);
                Json &list = joins(documents);
                Json kept = Json::array();
                std::set<std::string> mains;
                for (const Json &join : list) {
                    if (sameOrderKey(join["main"], order) || sameOrderKey(join["joined"], order)) {
                        releaseJoin(documents, join);
                        mains.insert(text(join["main"]["open_date"]) + "/" +
                                     text(join["main"]["order_sequence"]));
                    } else {
                        kept.push_back(join);
                    }
                }
                list = kept;
                for (Json &candidate : order_state::orderList(documents)) {
                    const std::string name = text(candidate.value("open_date", Json())) + "/" +
                                             text(candidate.value("order_sequence", Json()));
                    if (!mains.count(name))
                        continue;
                    const bool stillJoined =
                        std::any_of(list.begin(), list.end(), [&](const Json &join) {
                            return sameOrderKey(join["main"], candidate);
                        });
                    candidate["is_joined_table"] = stillJoined;
                }
            }
            return StoreReply::ok(Json{{"data", "OK"}});
        }
        throw StoreError(400, "unknownAction", Json::array({action}));
    });
}

// POST /pos/delete-order/: deletes an unsettled order for one of the store's reasons and frees
// its tables. A deleted order stays deleted.
StoreReply deleteOrder(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const std::string reason = text(body.value("reason_code", Json()));
    return server.data().updateAll([&](Json &documents) {
        bool known = false;
        for (const Json &entry :
             documents.value("store", Json::object()).value("delete_reasons", Json::array()))
            known = known || text(entry.value("reason_code", Json())) == reason;
        if (!known)
            throw StoreError(400, "reasonNotFound", Json::array({reason}));
        Json &order = unsettledOrder(documents, body);
        std::vector<Json *> deleted = ordersJoinedTo(documents, order);
        deleted.push_back(&order);
        for (Json *each : deleted) {
            (*each)["order_status"] = "Deleted";
            (*each)["is_deleted"] = true;
            (*each)["reason_code"] = reason;
            shift::stampDeletion(*each, documents, request.staffCode);
        }
        for (Json *table : tablesOfOrder(documents, order))
            unlinkTable(*table, "Ready");
        return StoreReply::ok(Json{{"data", "OK"}});
    });
}

// POST /pos/resend-order-item/: a sent line of an unsettled order goes to the kitchen again.
StoreReply resendLine(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    const Json line = body.value("order_item", Json());
    if (!line.is_object())
        throw StoreError(400, "malformedRequest");
    return server.data().updateAll([&](Json &documents) {
        Json &order = unsettledOrder(documents, body);
        for (Json &item : order["items"]) {
            if (item.value("order_turn", Json()) == line.value("order_turn", Json()) &&
                item.value("order_line", Json()) == line.value("order_line", Json())) {
                item["resent"] = item.value("resent", 0) + 1;
                return StoreReply::ok(Json{{"data", "OK"}});
            }
        }
        throw StoreError(404, "orderItemNotFound",
                         Json::array({text(line.value("order_turn", Json())),
                                      text(line.value("order_line", Json()))}));
    });
}

std::string lineKey(const Json &order, const Json &line)
{
    return text(order["store_code"]) + "__" + text(order["open_date"]) + "__" +
           text(order["order_sequence"]) + "__" + text(line.value("order_turn", Json())) + "__" +
           text(line.value("order_line", Json()));
}

// The cooking record of a line, or of a topping line (which shares its parent's key).
Json cookingRecord(Json &documents, const Json &order, const Json &line, const std::string &key)
{
    const Json state = documents["cooking"].is_object()
                           ? documents["cooking"].value(key, Json::object())
                           : Json::object();
    const auto orText = [](const Json &value) { return value.is_string() ? value : Json(""); };
    return Json{{"store_code", order["store_code"]},
                {"open_date", order["open_date"]},
                {"order_sequence", order["order_sequence"]},
                {"order_turn", line.value("order_turn", Json(0))},
                {"order_line", line.value("order_line", Json(0))},
                {"table_code", orText(order.value("table_code", Json()))},
                {"table_name", orText(order.value("table_name", Json()))},
                {"menu_code", orText(line.value("menu_code", Json()))},
                {"above_short_name", orText(line.value("above_short_name", Json()))},
                {"below_short_name", orText(line.value("below_short_name", Json()))},
                {"cook_time", state.value("cook_time", Json())},
                {"serve_time", state.value("serve_time", Json(""))},
                {"quantity", line.value("quantity", Json(0))},
                {"cook_rank", 0},
                {"serve_rank", 0},
                {"status", state.value("status", Json("Normal"))},
                {"update_at", state.value("update_at", Json(""))},
                {"key", key}};
}

Json menuStatus(Json &documents, const Json &order, const Json &line)
{
    const std::string key = lineKey(order, line);
    Json children = Json::array();
    for (Json topping : line.value("toppings", Json::array())) {
        topping["order_turn"] = line.value("order_turn", Json(0));
        topping["order_line"] = line.value("order_line", Json(0));
        children.push_back(cookingRecord(documents, order, topping, key));
    }
    return Json{{"info", cookingRecord(documents, order, line, key)}, {"children", children}};
}

std::set<std::string> commaList(const std::string &value)
{
    std::set<std::string> items;
    for (const QString &part : QString::fromStdString(value).split(QLatin1Char(','))) {
        if (!part.isEmpty())
            items.insert(part.toStdString());
    }
    return items;
}

// GET /pos/order/status-menu-list/: the sent lines of the day's unsettled orders whose cooking
// status and table are in the lists (an empty list: every one).
StoreReply menuStatusList(const StoreRequest &request, StoreServer &server)
{
    const std::optional<std::string> statusList = request.query("status_list");
    const std::optional<std::string> tableList = request.query("table_code_list");
    if (!statusList || !tableList)
        throw StoreError(400, "missingParameter",
                         Json::array({statusList ? "table_code_list" : "status_list"}));
    const std::set<std::string> statuses = commaList(*statusList);
    const std::set<std::string> tables = commaList(*tableList);
    return server.data().updateAll([&](Json &documents) {
        Json rows = Json::array();
        for (const Json &order : order_state::orderList(documents)) {
            if (isSettled(order) || text(order.value("order_status", Json())) == "merge")
                continue;
            if (!tables.empty() && !tables.count(text(order.value("table_code", Json()))))
                continue;
            for (const Json &line : order.value("items", Json::array())) {
                Json row = menuStatus(documents, order, line);
                if (statuses.empty() || statuses.count(text(row["info"]["status"])))
                    rows.push_back(std::move(row));
            }
        }
        return StoreReply::ok(Json{{"status_menu_list", rows}});
    });
}

constexpr int kPushDelayMs = 500;

// The update stamp of a change: the time as digits (yyyyMMddHHmmsszzz), always after the line's
// previous stamp, so that the handhelds see every change as newer.
std::string nextStamp(const std::string &previous)
{
    qint64 stamp = QDateTime::currentDateTime()
                       .toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                       .toLongLong();
    bool ok = false;
    const qint64 last = QString::fromStdString(previous).toLongLong(&ok);
    if (ok && last >= stamp)
        stamp = last + 1;
    return std::to_string(stamp);
}

// The push the kitchen sends to the table's topic when a line changes: a notification naming
// the table and the line's new status, and the line in the data's "menu_list" (JSON text).
Json cookingStatusMessage(const Json &changed, const std::string &status)
{
    const Json &info = changed["info"];
    const std::string table = text(info.value("table_name", Json()));
    const std::string body = text(info.value("above_short_name", Json())) + ": " + status;
    return Json{{"notification",
                 {{"title", table}, {"body", body}, {"android", {{"small_icon", "ic_kitchen"}}}}},
                {"data",
                 {{"store_code", info["store_code"]},
                  {"table_code", info["table_code"]},
                  {"title", table},
                  {"body", body},
                  {"menu_list", Json::array({info}).dump()}}}};
}

// POST /pos/order/update-status-menu/: "cook" starts cooking, "serve" serves, "uncook" and
// "unserve" step back; the line and its toppings change together.
StoreReply updateMenuStatus(const StoreRequest &request, StoreServer &server)
{
    const Json body = request.jsonObject();
    static const std::map<std::string, std::string> next = {
        {"cook", "Cooking"}, {"uncook", "Normal"}, {"serve", "Serve"}, {"unserve", "Cooking"}};
    const std::string action = text(body.value("action", Json()));
    const auto status = next.find(action);
    if (status == next.end())
        throw StoreError(400, "unknownAction", Json::array({action}));
    const Json info = body.value("status_menu", Json::object()).value("info", Json());
    if (!info.is_object())
        throw StoreError(400, "malformedRequest");
    std::string topic;
    Json changed;
    StoreReply reply = server.data().updateAll([&](Json &documents) {
        Json &order = unsettledOrder(documents, info);
        for (const Json &line : order["items"]) {
            if (line.value("order_turn", Json()) != info.value("order_turn", Json()) ||
                line.value("order_line", Json()) != info.value("order_line", Json()))
                continue;
            Json &cooking = documents["cooking"];
            if (!cooking.is_object())
                cooking = Json::object();
            Json &state = cooking[lineKey(order, line)];
            if (!state.is_object())
                state = Json::object();
            const std::string now = shift::nowText();
            state["status"] = status->second;
            if (action == "cook")
                state["cook_time"] = now;
            if (action == "serve")
                state["serve_time"] = now;
            state["update_at"] = nextStamp(text(state.value("update_at", Json(""))));
            changed = menuStatus(documents, order, line);
            topic = text(order["store_code"]) + "__" + text(order.value("table_code", Json()));
            return StoreReply::ok(changed);
        }
        throw StoreError(404, "orderItemNotFound");
    });
    // The messaging service delivers a moment after the kitchen answered the change.
    server.pushBroker().publish(topic, cookingStatusMessage(changed, status->second),
                                kPushDelayMs);
    return reply;
}

} // namespace

} // namespace brevane::test::order_routes

namespace brevane::test {

void installOrderRoutes(StoreServer &server)
{
    server.route("GET", "/pos/order/", Access::Staff, order_routes::loadOrder);
    server.route("GET", "/pos/order/list/", Access::Staff, order_routes::dayOrderList);
    server.route("POST", "/pos/table-join/", Access::Staff, order_routes::joinOrders);
    server.route("POST", "/pos/delete-order/", Access::Staff, order_routes::deleteOrder);
    server.route("POST", "/pos/resend-order-item/", Access::Staff, order_routes::resendLine);
    server.route("GET", "/pos/order/status-menu-list/", Access::Staff,
                 order_routes::menuStatusList);
    server.route("POST", "/pos/order/update-status-menu/", Access::Staff,
                 order_routes::updateMenuStatus);
}

} // namespace brevane::test
