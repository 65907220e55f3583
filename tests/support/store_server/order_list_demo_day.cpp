/*
 * Fills the demo day with extra orders in many states, plus an owner account, for the order list
 * to show. Each order is a copy of the second seed order with its own sequence, status, guests,
 * start and total. The dates are fixed to the seed's day, so this has to run before the documents
 * are moved to another day, as serveDemoRestaurantOn does.
 */
#include "tests/support/store_server/order_list_demo_day.h"

#include "tests/support/store_server/store_server.h"

#include <string>

namespace brevane::test {

namespace order_list_demo {

// Sequence 5 gives id 105, table X5 and staff Long; even sequences get Mai. Fields not set here
// stay as in the model. The extra fields go in last, so they can replace any of the values above,
// and an empty object changes nothing.
void addDayOrder(Json &orders, const Json &model, int sequence, const char *status, int guest,
                 const char *startAt, double total, const Json &extra)
{
    Json order = model;
    order["id"] = 100 + sequence;
    order["order_sequence"] = sequence;
    order["order_status"] = status;
    order["guest"] = guest;
    order["start_at"] = startAt;
    order["bill_total_price"] = total;
    order["table_code"] = "X" + std::to_string(sequence);
    order["table_name"] = "Extra " + std::to_string(sequence);
    order["items"] = Json::array();
    order["staff_name"] = sequence % 2 == 0 ? "Mai" : "Long";
    for (const auto &[key, value] : extra.items())
        order[key] = value;
    orders.push_back(std::move(order));
}

} // namespace order_list_demo

void addOrderListDemoDay(StoreServer &server)
{
    using order_list_demo::addDayOrder;
    server.data().updateAll([](Json &documents) {
        Json &orders = documents["orders"];
        // With fewer than two orders there is no model to copy, and the owner is not added either.
        if (!orders.is_array() || orders.size() < 2)
            return;
        // A copy, since appending to orders can move its elements and leave a reference dangling.
        // It is taken before the loop below, so the new orders keep the model's own pos_code.
        Json model = orders[1];
        // The paid order is listed under the POS that printed its receipt, which the handheld's
        // receipt detail asks for.
        for (Json &order : orders) {
            if (order.value("order_status", "") == "Paid")
                order["pos_code"] = "01";
        }
        addDayOrder(orders, model, 5, "CheckBill", 2, "20260115123000", 120000, Json::object());
        addDayOrder(orders, model, 6, "PrintCheck", 4, "20260115235900", 30000, Json::object());
        // This start time stops at the hour, unlike the others, which run to the second.
        addDayOrder(orders, model, 7, "Order", 3, "2026011512", 90000,
                    Json{{"third_party_code", "GRAB-12"}});
        addDayOrder(orders, model, 8, "Check", 2, "20260115124500", 150000, Json::object());
        addDayOrder(orders, model, 9, "Keep", 2, "20260115125000", 60000, Json::object());
        addDayOrder(orders, model, 10, "Escort", 4, "20260115130000", 0,
                    Json{{"is_mapping_tc", true}, {"is_conflict_tc", false}});
        addDayOrder(orders, model, 11, "Escort", 3, "20260115130500", 0,
                    Json{{"is_mapping_tc", true}, {"is_conflict_tc", true}});
        addDayOrder(orders, model, 12, "Order", 5, "20260115131000", 250000,
                    Json{{"is_joined_table", true}});
        addDayOrder(orders, model, 13, "merge", 2, "20260115131500", 0, Json::object());
        // This order and the next cover guest counts of -1 and 0.
        addDayOrder(orders, model, 14, "Order", -1, "20260115132000", 20000, Json::object());
        addDayOrder(orders, model, 15, "Order", 0, "20260115132500", 15000, Json::object());
        // Ties order 13, the "merge" one, to order 12, which is flagged as joined; X13 is the
        // table code addDayOrder gave order 13.
        documents["order_joins"].push_back(
            Json{{"main", {{"open_date", "20260115"}, {"order_sequence", 12}}},
                 {"joined", {{"open_date", "20260115"}, {"order_sequence", 13}}},
                 {"tables", Json::array({"X13"})}});
        Json &staff = documents["staff"];
        if (staff.is_array() && !staff.empty()) {
            Json owner = staff[0];
            owner["code"] = "S09";
            owner["name"] = "Pham Van Owner";
            owner["display_name"] = "Owner";
            owner["authority"] = "99";
            owner["password"] = "9999";
            staff.push_back(std::move(owner));
        }
    });
}

} // namespace brevane::test
