/*
 * Works on the store server's JSON documents in place: it opens orders, ties them to tables,
 * appends turns of lines and reckons what the lines come to. An order and its tables are joined by
 * value only, through the date and sequence copied onto the table, so every lookup scans the lists
 * anew. createOrder stores an order and links its tables; appendLines then adds lines but leaves
 * the bill amounts alone, so recomputeTotals has to run afterwards for the totals to follow.
 * Orders and tables are handed out as references or pointers into the document arrays, so they
 * hold only until the array concerned grows or is replaced.
 */
#include "tests/support/store_server/order_state.h"

#include "tests/support/store_server/routes_pos_shift.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace brevane::test::order_state {

namespace {

const char *const kOrderKey = "order_key";

// Gives callers an array they can loop over without checks: a missing or wrongly typed level is
// replaced by an empty one, while other keys of a valid "tables" object stay.
Json &floorTables(Json &documents)
{
    Json &tables = documents["tables"];
    if (!tables.is_object())
        tables = Json::object();
    if (!tables.contains("tables") || !tables["tables"].is_array())
        tables["tables"] = Json::array();
    return tables["tables"];
}

// Takes the highest sequence in use plus one rather than a count, so gaps are not filled: 5 and 7
// give 8, and a store and date without orders gives 1. Orders flagged as deleted still count while
// they are in the list.
std::int64_t nextSequence(Json &documents, const std::string &storeCode,
                          const std::string &openDate)
{
    std::int64_t last = 0;
    for (const Json &order : orderList(documents)) {
        if (shift::text(order.value("store_code", Json())) != storeCode ||
            shift::text(order.value("open_date", Json())) != openDate)
            continue;
        const Json sequence = order.value("order_sequence", Json());
        // Only whole numbers take part in the maximum; a sequence stored as text is passed over.
        if (sequence.is_number_integer())
            last = std::max(last, sequence.get<std::int64_t>());
    }
    return last + 1;
}

} // namespace

// Appending to this array may move its elements, so references to single orders must be fetched
// again afterwards.
Json &orderList(Json &documents)
{
    Json &orders = documents["orders"];
    if (!orders.is_array())
        orders = Json::array();
    return orders;
}

Json *findTable(Json &documents, const std::string &tableCode)
{
    for (Json &table : floorTables(documents)) {
        if (shift::text(table.value("table_code", Json())) == tableCode)
            return &table;
    }
    return nullptr;
}

// Compares the texts, so number and string forms meet. An empty text matches nothing, which keeps
// two blank sequences from passing as the same order.
bool sameSequence(const Json &a, const Json &b)
{
    const std::string left = shift::text(a);
    return !left.empty() && left == shift::text(b);
}

// The first match wins. The pointer leads into the order array and does not survive an append to
// it.
Json *findOrder(Json &documents, const std::string &openDate, const Json &orderSequence)
{
    for (Json &order : orderList(documents)) {
        if (shift::text(order.value("open_date", Json())) == openDate &&
            sameSequence(order.value("order_sequence", Json()), orderSequence))
            return &order;
    }
    return nullptr;
}

// Null also comes back when the table does hold a key but no order in the list carries it, so null
// alone does not prove that the key is absent.
Json *orderOfTable(Json &documents, const Json &table)
{
    const Json key = table.value(kOrderKey, Json());
    if (!key.is_object())
        return nullptr;
    return findOrder(documents, shift::text(key.value("open_date", Json())),
                     key.value("order_sequence", Json()));
}

// The reverse of orderOfTable, found by comparing every table's key with the order. Linking or
// unlinking through the returned pointers is fine while looping, as it changes the table objects
// and not the array that holds them.
std::vector<Json *> tablesOfOrder(Json &documents, const Json &order)
{
    std::vector<Json *> linked;
    for (Json &table : floorTables(documents)) {
        const Json key = table.value(kOrderKey, Json());
        if (key.is_object() &&
            shift::text(key.value("open_date", Json())) ==
                shift::text(order.value("open_date", Json())) &&
            sameSequence(key.value("order_sequence", Json()),
                         order.value("order_sequence", Json())))
            linked.push_back(&table);
    }
    return linked;
}

std::string businessDate(const Json &documents, const std::string &posCode)
{
    const Json pos = documents.value("pos", Json::array());
    // front() further down needs at least one record, so an empty list has to leave here.
    if (!pos.is_array() || pos.empty())
        return {};
    for (const Json &record : pos) {
        // A matching POS decides the result even if its date is blank; the first record is used
        // only when no code matches.
        if (shift::text(record.value("pos_no", Json())) == posCode)
            return shift::text(record.value("open_date", Json()));
    }
    return shift::text(pos.front().value("open_date", Json()));
}

// A table has room for one key, so linking replaces an earlier link. Date and sequence are copied,
// so a later change to either in the order would break the link.
void linkTable(Json &table, const Json &order, const std::string &status)
{
    table[kOrderKey] = Json{{"open_date", order.value("open_date", Json(""))},
                            {"order_sequence", order.value("order_sequence", Json())}};
    table["table_status"] = status;
}

void unlinkTable(Json &table, const std::string &status)
{
    table.erase(kOrderKey);
    table["table_status"] = status;
}

std::string staffDisplayName(const Json &documents, const std::string &staffCode)
{
    for (const Json &staff : documents.value("staff", Json::array())) {
        if (shift::text(staff.value("code", Json())) != staffCode)
            continue;
        const std::string shown = shift::text(staff.value("display_name", Json()));
        // The first record with the code settles the name; the full name steps in only when the
        // display name is empty.
        return shown.empty() ? shift::text(staff.value("name", Json())) : shown;
    }
    return {};
}

// Builds the order completely, stores it, and only then links the tables. The returned reference
// is valid until another order is appended.
Json &createOrder(Json &documents, const NewOrder &spec)
{
    // Read once, so that "open_at" and "start_at" cannot fall on different sides of a minute.
    const QDateTime now = QDateTime::currentDateTime();
    Json *first = spec.tableCodes.empty() ? nullptr : findTable(documents, spec.tableCodes.front());
    // The POS record names its primary POS; a POS without a record counts as its own primary.
    const std::string primary = [&] {
        if (const Json *pos = shift::findPos(documents, spec.posCode, spec.storeCode))
            return shift::text(pos->value("primary_pos_no", Json()));
        return spec.posCode;
    }();

    Json order = Json::object();
    // Counts the orders of all stores and dates, unlike the sequence: with three orders in the
    // list the next id is 4, even if its sequence is 1.
    order["id"] = static_cast<std::int64_t>(orderList(documents).size()) + 1;
    order["store_code"] = spec.storeCode;
    order["primary_pos_code"] = primary;
    order["pos_code"] = spec.posCode;
    order["table_code"] = spec.tableCodes.empty() ? Json(nullptr) : Json(spec.tableCodes.front());
    order["table_name"] = first ? first->value("table_name", Json("")) : Json("");
    order["old_table"] = "";
    order["open_at"] = now.toString(QStringLiteral("HHmm")).toStdString();
    order["guest_attribute"] = "";
    order["open_date"] = spec.openDate;
    order["order_sequence"] = nextSequence(documents, spec.storeCode, spec.openDate);
    order["dpseq"] = nullptr;
    order["guest"] = spec.guest;
    order["bill_total_price"] = 0;
    order["order_type"] = "eat_in";
    // Year to second in 14 digits, as the order list reads it.
    order["start_at"] = now.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    order["staff_name"] = spec.staffName;
    order["order_status"] = spec.status;
    order["is_paid"] = false;
    order["is_deleted"] = false;
    order["items"] = Json::array();
    order["race"] = spec.race;
    order["order_by"] = "0";
    order["promotions"] = Json::array();
    order["customer"] = spec.customer;
    order["reservation_tablecheck"] = spec.reservation;

    // `order` is moved from here, so the links below have to read the date and sequence from
    // `stored`.
    Json &stored = orderList(documents).emplace_back(std::move(order));
    for (const std::string &code : spec.tableCodes) {
        // A code without a table is skipped, yet the order still names the first code as its
        // table.
        if (Json *table = findTable(documents, code))
            linkTable(*table, stored, spec.status);
    }
    return stored;
}

namespace {

// One chosen option item of `parent` as a topping line: the chosen count is the line's quantity.
Json toppingLineOf(const Json &item, const Json &group, const Json &parent)
{
    const double price = shift::number(item.value("price", Json(0)));
    // The quantity goes into the line as it was sent, while the total uses its numeric value:
    // price 1.5 and quantity 2 give 3.
    const Json quantity = item.value("quantity", Json(0));
    const double total = price * shift::number(quantity);
    Json line = Json::object();
    line["menu_code"] = item.value("menu_code", Json(""));
    line["menu_name"] = item.value("menu_name", Json(""));
    line["parent_code"] = parent.value("menu_code", Json(""));
    // The group's index comes first, then the item's own, and null when neither has one.
    line["topping_gyono"] = group.value("index", item.value("index", Json(nullptr)));
    line["quantity"] = quantity;
    line["price"] = price;
    line["price_exclude_vat"] = price;
    line["total_price"] = total;
    line["total_price_exclude_vat"] = total;
    for (const char *key : {"tax_type", "tax_code", "tax_name", "topping_type", "above_short_name",
                            "below_short_name"})
        line[key] = item.value(key, Json(""));
    line["tax_value"] = item.value("tax_value", Json(0));
    line["has_level_2"] = item.value("has_level_2", Json(false));
    // The kitchen's comments on the option item stay with its topping line.
    const Json comments = item.value("comments", Json::array());
    line["comments"] = comments.is_array() ? comments : Json::array();
    line["is_half"] = false;
    // Left empty because addLine counts nested options and topping lines alike; the item's own
    // choices are added under "toppings" by keepOptionsAsToppingLines.
    line["nested_toppings"] = Json::array();
    line["toppings"] = Json::array();
    return line;
}

// Any number but zero counts as chosen, negative ones included. A quantity sent as text does not.
bool chosen(const Json &item)
{
    const Json quantity = item.value("quantity", Json(0));
    return quantity.is_number() && quantity.get<double>() != 0;
}

// A store server keeps the chosen option items of a line as its topping lines (an item's own
// choices below it), which is how the kitchen and every later read of the order see them.
void keepOptionsAsToppingLines(Json &line)
{
    // Topping lines already sent stay in front; those made from options are appended after them.
    Json toppings = line.value("toppings", Json::array());
    if (!toppings.is_array())
        toppings = Json::array();
    const Json groups = line.value("nested_toppings", Json::array());
    for (const Json &group : groups.is_array() ? groups : Json::array()) {
        for (const Json &item : group.value("items", Json::array())) {
            if (!item.is_object() || !chosen(item))
                continue;
            Json topping = toppingLineOf(item, group, line);
            for (const Json &nested : item.value("nested_toppings", Json::array())) {
                // The second level names the option item as its parent, not the dish. Choices
                // below this level are not carried over.
                for (const Json &inner : nested.value("items", Json::array())) {
                    if (inner.is_object() && chosen(inner))
                        topping["toppings"].push_back(toppingLineOf(inner, nested, item));
                }
            }
            toppings.push_back(std::move(topping));
        }
    }
    line["toppings"] = std::move(toppings);
    // The options now stand under "toppings"; leaving them here too would make addLine count them
    // twice.
    line["nested_toppings"] = Json::array();
}

// What makes two lines the same dish for a server that adds a new line to an earlier one: the
// product, the print choice and the comments; a line with options or one that corrects another
// is never added to.
std::optional<Json> plainDishOf(const Json &line)
{
    // A turn above 0 marks a line that corrects another. Such a line, or one with toppings, yields
    // no dish and so can neither be added to nor be added.
    const Json turn = line.value("from_order_turn", Json());
    const Json toppings = line.value("toppings", Json::array());
    if ((turn.is_number_integer() && turn.get<std::int64_t>() > 0) ||
        (toppings.is_array() && !toppings.empty()))
        return std::nullopt;
    // Kept as an array, so the order of the comments matters: the same two comments the other way
    // round make a different dish.
    Json codes = Json::array();
    for (const Json &comment : line.value("comments", Json::array())) {
        if (comment.is_object())
            codes.push_back(Json::array({comment.value("menu_code", Json("")),
                                         comment.value("menu_name", Json(""))}));
    }
    // The defaults make an absent field equal to its usual value, so a line without "printout"
    // matches one that says "Print".
    return Json{{"menu_code", line.value("menu_code", Json(""))},
                {"printout", line.value("printout", Json("Print"))},
                {"comment", line.value("comment", Json(""))},
                {"comments", codes}};
}

std::string trimmed(const std::string &text)
{
    // Text of blanks only becomes empty. For "  no ice " the first kept position is 2 and the last
    // 7, so 7 - 2 + 1 = 6 characters remain.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

// A line that repeats a held one only changes that one's print choice. Any other is stamped with
// the order's keys, has its options turned into toppings, and is then either added to an earlier
// line or stored under the new turn. The returned turn may therefore be carried by no line at all.
std::int64_t appendLines(Json &order, const Json &lines, const std::string &posCode, LineEcho echo)
{
    Json &items = order["items"];
    if (!items.is_array())
        items = Json::array();
    // The new turn follows the highest one held, so turns 1 and 2 are followed by 3 and an empty
    // order starts at 1.
    std::int64_t turn = 0;
    for (const Json &line : items) {
        const Json value = line.value("order_turn", Json());
        if (value.is_number_integer())
            turn = std::max(turn, value.get<std::int64_t>());
    }
    ++turn;
    // Advances only when a line is really stored, so numbers stay without gaps: if the second of
    // three lines is added to an earlier one, the other two become 1 and 2.
    std::int64_t number = 0;
    // Each line is a copy, so the stamping below leaves the caller's `lines` as they were.
    for (Json line : lines) {
        if (!line.is_object())
            continue;
        // A line the order already holds (released from hold, or marked to be printed again)
        // takes its new print choice and goes to the kitchen; it is not added a second time.
        const Json lineTurn = line.value("order_turn", Json());
        const Json lineNumber = line.value("order_line", Json());
        if (line.value("is_new", Json()) != "__all__" && lineTurn.is_number_integer() &&
            lineNumber.is_number_integer()) {
            // If no held line matches, the sent line is still not stored, since the continue below
            // applies either way.
            for (Json &held : items) {
                if (held.value("order_turn", Json()) == lineTurn &&
                    held.value("order_line", Json()) == lineNumber) {
                    held["printout"] = line.value("printout", Json("Print"));
                    held["printkb"] = line.value("printkb", Json("0"));
                    // Only a change to "Print" counts as a printing; with another choice the
                    // status and the counter keep their values.
                    if (held["printout"] == "Print") {
                        held["print_status"] = "Success";
                        held["printed"] = held.value("printed", 0) + 1;
                    }
                }
            }
            continue;
        }
        // The kitchen prints what is not held; a held line waits, never printed.
        line["print_status"] = line.value("printout", Json("Print")) == "Hold" ? "Null" : "Success";
        // Has to be read before the loop below overwrites "pos_code". The type is checked first
        // because value() with a string default throws on a value of another type.
        const std::string ownPos = line.value("pos_code", Json("")).is_string()
                                       ? line.value("pos_code", std::string())
                                       : std::string();
        for (const char *key :
             {"store_code", "primary_pos_code", "pos_code", "open_date", "order_sequence"})
            line[key] = order.value(key, Json());
        if (!posCode.empty())
            line["pos_code"] = posCode;
        if (echo == LineEcho::Stored) {
            if (!ownPos.empty())
                line["pos_code"] = ownPos;
            const Json time = line.value("order_time", Json());
            // Only a four-character time gets the current seconds: "1230" becomes "123045" at
            // second 45, while a longer time stays as sent.
            if (time.is_string() && time.get<std::string>().size() == 4)
                line["order_time"] =
                    time.get<std::string>() +
                    QTime::currentTime().toString(QStringLiteral("ss")).toStdString();
        }
        if (echo == LineEcho::TrimmedComments) {
            if (line.value("comment", Json()).is_string())
                line["comment"] = trimmed(line["comment"].get<std::string>());
            // A comment typed in (one without a code) keeps its text trimmed too.
            if (line.value("comments", Json()).is_array()) {
                for (Json &comment : line["comments"]) {
                    if (comment.is_object() &&
                        shift::text(comment.value("menu_code", Json(""))).empty() &&
                        comment.value("menu_name", Json()).is_string())
                        comment["menu_name"] = trimmed(comment["menu_name"].get<std::string>());
                }
            }
        }
        if (echo == LineEcho::NoOrderBy)
            line.erase("order_by");
        // Must come before the search for an earlier line, because plainDishOf recognises a line
        // with options by its toppings.
        keepOptionsAsToppingLines(line);
        if (echo == LineEcho::AddedToEarlier) {
            const std::optional<Json> dish = plainDishOf(line);
            // Takes the first line of an earlier turn with a positive quantity and the same dish.
            // Equal lines within one turn stay separate, and a line with a zero or negative
            // quantity is never added to.
            const auto earlier = std::find_if(items.begin(), items.end(), [&](const Json &held) {
                const Json quantity = held.value("quantity", Json(0));
                return dish && held.value("order_turn", Json()) != turn &&
                       quantity.is_number() && quantity.get<double>() > 0 &&
                       plainDishOf(held) == dish;
            });
            if (dish && earlier != items.end()) {
                Json &held = *earlier;
                // The held line keeps its turn, number and price: 2 held and 1 new at a held price
                // of 5 give quantity 3 and total 15.
                const double quantity = shift::number(held.value("quantity", Json(0))) +
                                        shift::number(line.value("quantity", Json(0)));
                held["quantity"] = static_cast<std::int64_t>(quantity);
                const double price = shift::number(held.value("price", Json(0)));
                held["total_price"] = price * quantity;
                held["total_price_exclude_vat"] =
                    shift::number(held.value("price_exclude_vat", Json(price))) * quantity;
                continue;
            }
        }
        line["order_turn"] = turn;
        line["order_line"] = ++number;
        // Runs after the turn and number are set, since the toppings copy both from their line.
        // Only the first level of toppings is stamped.
        for (Json &topping : line["toppings"]) {
            if (!topping.is_object())
                continue;
            for (const char *key : {"store_code", "primary_pos_code", "pos_code", "open_date",
                                    "order_sequence", "order_turn", "order_line"})
                topping[key] = line.value(key, Json());
        }
        items.push_back(std::move(line));
    }
    return turn;
}

namespace {

double roundedTo(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

// The tax added on top of `amount` for a record (line product or option item) priced before tax.
double addedTax(const Json &record, double amount, int places)
{
    // Records with another tax type add nothing on top. A tax value of 10 on an amount of 250 adds
    // 25.
    if (shift::text(record.value("tax_type", Json())) != "price_before_tax")
        return 0;
    return roundedTo(amount * shift::number(record.value("tax_value", Json(0))) / 100.0, places);
}

// Adds one line's amounts to the totals: its own, its chosen option items (two levels, at the
// chosen quantity) and its topping lines (two levels).
void addLine(const Json &line, int places, double &subtotal, double &tax, int depth = 0)
{
    // Each amount is rounded before it is added, so the subtotal is a sum of rounded amounts and
    // not one late rounding.
    const double own = roundedTo(shift::number(line.value("price", Json(0))) *
                                     shift::number(line.value("quantity", Json(0))),
                                 places);
    subtotal = roundedTo(subtotal + own, places);
    // A line's tax is its product's; a topping line kept from an option item carries its own.
    const Json product = line.value("product", Json());
    tax += addedTax(product.is_object() ? product : line, own, places);
    // A std::function, because the lambda calls itself for the level below. Levels 0 and 1 are
    // counted and anything deeper is ignored.
    const std::function<void(const Json &, int)> options = [&](const Json &groups, int level) {
        if (!groups.is_array() || level > 1)
            return;
        for (const Json &group : groups) {
            for (const Json &item : group.value("items", Json::array())) {
                // The option's quantity stands alone and is not multiplied by the line's: 2 dishes
                // at 10 with 1 option at 3 come to 23, not 26.
                const double amount = roundedTo(shift::number(item.value("price", Json(0))) *
                                                    shift::number(item.value("quantity", Json(0))),
                                                places);
                subtotal = roundedTo(subtotal + amount, places);
                tax += addedTax(item, amount, places);
                options(item.value("nested_toppings", Json::array()), level + 1);
            }
        }
    };
    options(line.value("nested_toppings", Json::array()), 0);
    // The line is depth 0, its toppings 1 and theirs 2; at depth 2 the amounts above are still
    // added, but no further toppings are followed.
    if (depth >= 2)
        return;
    for (const Json &topping : line.value("toppings", Json::array()))
        addLine(topping, places, subtotal, tax, depth + 1);
}

} // namespace

void takeLinePromotions(Json &order, const Json &bill)
{
    const Json billLines = bill.value("items", Json::array());
    if (!billLines.is_array() || !order.contains("items") || !order["items"].is_array())
        return;
    // The values are compared as JSON, so number and text do not match here, unlike in
    // sameSequence.
    const auto key = [](const Json &line) {
        return std::make_pair(line.value("order_turn", Json()), line.value("order_line", Json()));
    };
    for (Json &line : order["items"]) {
        // Without this check a line lacking both numbers would match a bill line lacking them too,
        // as null equals null.
        if (!line.is_object() || !line.value("order_line", Json()).is_number_integer())
            continue;
        for (const Json &billed : billLines) {
            if (billed.is_object() && key(billed) == key(line)) {
                // The first bill line with the key wins, and one without promotions clears those
                // of the order line. Lines the bill does not name keep theirs.
                line["promotions"] = billed.value("promotions", Json::array());
                break;
            }
        }
    }
}

namespace {

// Adds to the values passed in without resetting them, so callers start from zero and
// linesTotalAsRead can run several orders into one sum.
void sumLines(const Json &order, int places, double &subtotal, double &tax)
{
    const auto items = order.find("items");
    if (items == order.end() || !items->is_array())
        return;
    for (const Json &line : *items) {
        if (line.is_object())
            addLine(line, places, subtotal, tax);
    }
}

} // namespace

// Two lines of 100 and 50, both priced before a tax of 10, give "bill_total_price" 150,
// "sotogokei" 15 and, where present, "due" 165.
void recomputeTotals(Json &order, int places)
{
    double subtotal = 0;
    double tax = 0;
    sumLines(order, places, subtotal, tax);
    const double addedTaxTotal = roundedTo(tax, places);
    order["bill_total_price"] = subtotal;
    order["sotogokei"] = addedTaxTotal;
    // Writes only keys the order already has, so an order without reckoned bill fields does not
    // gain them.
    const auto update = [&order](const char *key, double value) {
        if (order.contains(key))
            order[key] = value;
    };
    const double billTotal = roundedTo(subtotal + addedTaxTotal, places);
    update("bill_total_price_exclude_promotions_and_include_tax", billTotal);
    update("due", billTotal);
    update("tax_on_not_taxed_items", addedTaxTotal);
    for (const char *key : {"item_discount", "item_discount_exclude_vat", "bill_discount",
                            "bill_discount_exclude_vat", "cash_change", "total_service_charge",
                            "total_service_charge_exclude_vat", "service_charge_vat"})
        update(key, 0.0);
}

// The tax is summed only because sumLines needs a place for it; the result is without added tax.
double linesTotal(const Json &order, int places)
{
    double subtotal = 0;
    double tax = 0;
    sumLines(order, places, subtotal, tax);
    return subtotal;
}

double linesTotalAsRead(Json &documents, const Json &order, int places)
{
    double subtotal = 0;
    double tax = 0;
    sumLines(order, places, subtotal, tax);
    // Follows direct joins only, not orders joined to a joined one. Lines of 150 with a joined
    // order of 40 give 190.
    for (const Json *joined : ordersJoinedTo(documents, order))
        sumLines(*joined, places, subtotal, tax);
    return subtotal;
}

Json publishedTable(Json &documents, const Json &table)
{
    // Works on a copy, so the stored table keeps the key that links it to its order.
    Json published = table;
    published.erase(kOrderKey);
    const Json *order = orderOfTable(documents, table);
    published["order"] = order ? *order : Json(nullptr);
    return published;
}

Json openedTableResult(const Json &order)
{
    Json result = Json::object();
    // Fields the order lacks are sent as null, so the reply has the same keys each time.
    for (const char *key : {"store_code", "primary_pos_code", "pos_code", "open_date",
                            "order_sequence", "is_paid", "table_code", "table_name"})
        result[key] = order.value(key, Json());
    return result;
}

// Has the same shape as the key linkTable puts on a table, so sameOrderKey can compare either with
// a whole order.
Json orderKeyOf(const Json &order)
{
    return Json{{"open_date", order.value("open_date", Json(""))},
                {"order_sequence", order.value("order_sequence", Json())}};
}

bool sameOrderKey(const Json &a, const Json &b)
{
    return shift::text(a.value("open_date", Json())) == shift::text(b.value("open_date", Json())) &&
           sameSequence(a.value("order_sequence", Json()), b.value("order_sequence", Json()));
}

Json &joins(Json &documents)
{
    Json &list = documents["order_joins"];
    if (!list.is_array())
        list = Json::array();
    return list;
}

std::vector<Json *> ordersJoinedTo(Json &documents, const Json &main)
{
    std::vector<Json *> joined;
    for (const Json &join : joins(documents)) {
        if (!sameOrderKey(join.value("main", Json::object()), main))
            continue;
        const Json key = join.value("joined", Json::object());
        // A join whose order is no longer in the list is skipped, so the result can be shorter
        // than the number of entries for `main`.
        if (Json *order = findOrder(documents, shift::text(key.value("open_date", Json())),
                                    key.value("order_sequence", Json())))
            joined.push_back(order);
    }
    return joined;
}

void startEmptyDay(Json &documents)
{
    documents["orders"] = Json::array();
    // The receipts belong to the orders paid: none yet.
    documents["receipts"] = Json::array();
    // Only tables with a link are set to "Ready"; the others keep the status they had.
    for (Json &table : documents["tables"]["tables"]) {
        if (table.contains("order_key"))
            unlinkTable(table, "Ready");
    }
}

} // namespace brevane::test::order_state
