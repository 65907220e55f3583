/*
 * Puts orders for handheld tests straight into the store server's documents and hands each one
 * back as a copy. A builder fills a NewOrder, lets order_state::createOrder file it and edits the
 * returned reference inside the same updateAll call. The detail order is put together from helpers
 * that make a line, hang options on it and stamp it with its place in the order. The check bill
 * order starts from the detail order and changes it in a second pass.
 */
#include "tests/support/store_server/handheld_order_demo.h"

#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/store_server.h"

#include <string>

namespace brevane::test {

namespace handheld_order_routes {

namespace {

// Both totals are price times quantity, so a negative quantity makes a reduction: -1 at 65000
// gives -65000. The price also goes unchanged into price_exclude_vat, whatever the tax type.
Json line(const std::string &code, const std::string &name, std::int64_t quantity, double price,
          const std::string &taxType, const std::string &taxCode, double taxValue)
{
    return Json{{"menu_code", code},
                {"menu_name", name},
                {"combined_menucd", code},
                {"parent_code", ""},
                {"quantity", quantity},
                {"price", price},
                {"price_exclude_vat", price},
                {"total_price", price * double(quantity)},
                {"total_price_exclude_vat", price * double(quantity)},
                {"order_time", "1210"},
                {"print_status", "Success"},
                {"printkb", "0"},
                {"printout", "Print"},
                {"is_new", false},
                {"tax_type", taxType},
                {"tax_code", taxCode},
                {"tax_name", "VAT " + std::to_string(int(taxValue)) + "%"},
                {"tax_value", taxValue},
                {"topping_type", ""},
                {"toppings", Json::array()},
                {"nested_toppings", Json::array()},
                {"comments", Json::array()},
                {"promotions", Json::array()},
                {"order_by", "0"}};
}

// An option is a line of quantity 1 that names its direct parent only. OP_BEEF under F102 gets the
// combined code F102-OP_BEEF, while OP_BEEF_RARE below it gets OP_BEEF-OP_BEEF_RARE, without the
// dish's code.
Json topping(const std::string &parent, const std::string &code, const std::string &name,
             double price)
{
    Json t = line(code, name, 1, price, "price_after_tax", "10", 10);
    t["parent_code"] = parent;
    t["combined_menucd"] = parent + "-" + code;
    return t;
}

// Stamps a line and, by recursion, every option below it with the order's identity and the same
// turn and line number. Options must be attached before this runs, or they stay unstamped. A key
// the order lacks is stored as null.
void place(Json &each, const Json &order, std::int64_t turn, std::int64_t number)
{
    for (const char *key :
         {"store_code", "primary_pos_code", "pos_code", "open_date", "order_sequence"})
        each[key] = order.value(key, Json());
    each["order_turn"] = turn;
    each["order_line"] = number;
    for (Json &t : each["toppings"])
        place(t, order, turn, number);
}

} // namespace

} // namespace handheld_order_routes

Json addHandheldDetailOrder(StoreServer &server)
{
    using namespace handheld_order_routes;
    return server.data().updateAll([&](Json &documents) {
        order_state::NewOrder spec;
        spec.storeCode = "ST01";
        spec.posCode = "02";
        spec.openDate = order_state::businessDate(documents, "02");
        spec.tableCodes = {"H01"};
        spec.guest = 2;
        spec.race = "VN";
        Json &order = order_state::createOrder(documents, spec);

        Json pho = line("F101", "Beef pho", 2, 65000, "price_after_tax", "10", 10);
        place(pho, order, 1, 1);
        Json tea = line("D101", "Iced milk coffee", 1, 35000, "price_before_tax", "08", 8);
        // Both values replace those line() set for a printed dish; "Null" is a text here, not a
        // JSON null.
        tea["printout"] = "Hold";
        tea["print_status"] = "Null";
        place(tea, order, 1, 2);

        Json chicken = line("F102", "Chicken pho", 1, 60000, "price_after_tax", "10", 10);
        Json beef = topping("F102", "OP_BEEF", "Extra beef", 15000);
        // Json values are copied, so beef needs its cut and sauce before it goes into chicken;
        // adding them to beef afterwards would not reach the dish.
        beef["toppings"] = Json::array({topping("OP_BEEF", "OP_BEEF_RARE", "Rare beef", 0),
                                        topping("OP_BEEF", "OP_SAUCE", "Hoisin sauce", 0)});
        chicken["toppings"] = Json::array({beef, topping("F102", "OP_EGG", "Poached egg", 10000)});
        place(chicken, order, 1, 3);

        // One of the two beef phos taken back, with its reason.
        Json taken = line("F101", "Beef pho", -1, 65000, "price_after_tax", "10", 10);
        taken["from_order_turn"] = 1;
        taken["from_order_line"] = 1;
        taken["reason_code"] = "R01";
        place(taken, order, 2, 1);

        // The array takes copies, so the lines must be complete and placed by now.
        order["items"] = Json::array({pho, tea, chicken, taken});
        order_state::recomputeTotals(order, 0);
        return order;
    });
}

Json addHandheldSharedTableOrder(StoreServer &server)
{
    return server.data().updateAll([&](Json &documents) {
        order_state::NewOrder spec;
        spec.storeCode = "ST01";
        spec.posCode = "02";
        spec.openDate = order_state::businessDate(documents, "02");
        spec.tableCodes = {"H03"};
        spec.guest = 3;
        spec.race = "VN";
        // at(0) throws when the reservations are an empty array, so the documents must hold at
        // least one.
        spec.reservation = documents["reservations"].at(0);
        Json &order = order_state::createOrder(documents, spec);
        order["table_name"] = "SHARING_TABLE";
        order["open_at"] = "1145";
        return order;
    });
}

// The detail order comes back as a copy, and changing that would not touch the server. The second
// updateAll therefore finds the stored order again by sequence and open date together, and gives
// null if nothing matches.
Json addHandheldCheckBillOrder(StoreServer &server)
{
    const Json order = addHandheldDetailOrder(server);
    return server.data().updateAll([&](Json &documents) {
        Json promotions = Json::array();
        for (const Json &master : documents["master_data"]["promotions"]) {
            const std::string code = master.value("payment_code", "");
            if (code == "HAPPY10" || code == "SERVICE5") {
                // The applied promotion keeps all the fields of its master record and gains a
                // quantity. A code missing from the master data is simply not applied.
                Json applied = master;
                applied["quantity"] = 1;
                promotions.push_back(applied);
            }
        }
        for (Json &stored : documents["orders"]) {
            if (stored.value("order_sequence", Json()) != order["order_sequence"] ||
                stored.value("open_date", Json()) != order["open_date"])
                continue;
            stored["order_status"] = "CheckBill";
            stored["promotions"] = promotions;
            // The service charge applies to the dishes, as the lines sent from the catalog would
            // say; the drink is served without it.
            for (Json &line : stored["items"])
                line["service_flag"] = line.value("menu_code", "") != "D101";
            stored["cashtip"] = 10000;
            stored["credittip"] = 5000;
            return stored;
        }
        return Json();
    });
}

Json addHandheldEmptyOrder(StoreServer &server)
{
    return server.data().updateAll([&](Json &documents) {
        order_state::NewOrder spec;
        spec.storeCode = "ST01";
        spec.posCode = "02";
        spec.openDate = order_state::businessDate(documents, "02");
        spec.tableCodes = {"H02"};
        spec.guest = 2;
        spec.race = "VN";
        return order_state::createOrder(documents, spec);
    });
}

// Changes the order it is given, so pass a reference into the server's documents if the server is
// to hold the line; the orders returned by the builders above are detached copies.
void addOtherTerminalsLine(Json &order)
{
    const Json line = {{"menu_code", "F103"},
                       {"menu_name", "Bun cha"},
                       {"quantity", 1},
                       {"price", 60000},
                       {"tax_type", "price_after_tax"},
                       {"tax_code", "10"},
                       {"tax_name", "VAT 10%"},
                       {"tax_value", 10},
                       {"printout", "Print"},
                       {"is_new", "__all__"}};
    order_state::appendLines(order, Json::array({line}));
}

} // namespace brevane::test
