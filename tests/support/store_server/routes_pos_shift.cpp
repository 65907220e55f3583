/*
 * Serves the shift side of a store server kept as JSON documents: it finds a POS, keeps the shift
 * record in shape, runs a clock that can be moved, and works out settle figures. Both builders
 * pass the documents and a ReportScope through receiptsOf, which filters by POS, date and time
 * slot, then sumReceipts, which folds the result into Figures. buildSettleReport adds cash moves,
 * counted cash, sales breakdowns and deletions; buildSettleSummary stays with the receipts. The
 * shared state is two atomics behind now(). stampDeletion has to run before a report that is to
 * show when and by whom something was deleted.
 */
#include "tests/support/store_server/routes_pos_shift.h"

#include "tests/support/store_server/order_state.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>

namespace brevane::test::shift {

// The result points into `documents`, so a caller can edit the POS in place, but the pointer must
// not be kept across a change to the list. Both codes are compared through text(), so a store_id
// stored as 7 matches "7". The first match wins.
Json *findPos(Json &documents, const std::string &posCode, const std::string &storeCode)
{
    // Indexing a missing key adds a null entry instead of throwing; the array test then turns that
    // into nullptr.
    Json &list = documents["pos"];
    if (!list.is_array())
        return nullptr;
    for (Json &pos : list) {
        if (text(pos.value("pos_no", Json())) == posCode &&
            text(pos.value("store_id", Json())) == storeCode)
            return &pos;
    }
    return nullptr;
}

// Repairs the shift record in place and returns a reference into `documents`, so callers can
// append to the three lists and raise the counter without checking first. A list that is already
// an array keeps its lines; a value of another type is replaced by an empty array.
Json &shiftDocument(Json &documents)
{
    Json &shift = documents["shift"];
    if (!shift.is_object())
        shift = Json::object();
    for (const char *list : {"openings", "cash_moves", "settlements"}) {
        if (!shift.contains(list) || !shift[list].is_array())
            shift[list] = Json::array();
    }
    // Text such as "3" is not an integer here, so it too restarts the counter at 0.
    if (!shift.contains("settle_counter") || !shift["settle_counter"].is_number_integer())
        shift["settle_counter"] = 0;
    return shift;
}

// Puts codes and numbers into one comparable form: 12 and "12" both give "12". Null, booleans,
// fractions, arrays and objects give an empty text, which callers in turn treat as absent.
std::string text(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<std::int64_t>());
    return {};
}

// Text is not parsed: "12.5" counts as 0.0, just like a missing amount, so one odd field leaves a
// sum unchanged instead of throwing.
double number(const Json &value)
{
    return value.is_number() ? value.get<double>() : 0.0;
}

// The static inside the function is set up on first use, and the atomic lets one thread move the
// clock while another reads it.
std::atomic<qint64> &clockAheadMs()
{
    static std::atomic<qint64> ahead{0};
    return ahead;
}

// Replaces the former shift, it does not add to it; a negative value sets the clock back.
void setClockAheadMs(qint64 ms)
{
    clockAheadMs().store(ms);
}

// The offset from UTC the server's clock is read in, in seconds; kNoOffset: the machine's zone.
constexpr int kNoOffset = std::numeric_limits<int>::min();
// With a sentinel, "no offset" and the offset itself fit into one atomic, so a reader cannot catch
// a flag and a value that do not belong together.
std::atomic<int> &utcOffset()
{
    static std::atomic<int> offset{kNoOffset};
    return offset;
}

void setUtcOffsetSeconds(std::optional<int> seconds)
{
    utcOffset().store(seconds.value_or(kNoOffset));
}

// Loads once, so the value compared with the sentinel is the value returned even if another thread
// stores a new one in between.
std::optional<int> utcOffsetSeconds()
{
    const int offset = utcOffset().load();
    return offset == kNoOffset ? std::nullopt : std::optional<int>(offset);
}

// The test is whether an offset is set, not whether it is non-zero: an offset of 0 gives UTC, not
// the machine's zone. With 25200 seconds set, 20:00 UTC reads as 03:00 of the next day, so the
// offset can also change the date.
QDateTime now()
{
    if (const std::optional<int> offset = utcOffsetSeconds())
        return QDateTime::currentDateTimeUtc()
            .addMSecs(clockAheadMs().load())
            .toOffsetFromUtc(*offset);
    return QDateTime::currentDateTime().addMSecs(clockAheadMs().load());
}

// Carries no zone and no milliseconds. minutesOf depends on this shape: it looks for the 'T' and
// reads the HH:mm right behind it.
std::string nowText()
{
    return now()
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        .toStdString();
}

namespace {

// Minutes after midnight of an HHmm text or of the time in a date-time text; none when absent.
std::optional<int> minutesOf(const std::string &timeText)
{
    QString t = QString::fromStdString(timeText);
    // The 'T' is looked for first and a space is the fallback, so both date-time spellings are
    // read; a text with neither is taken as HHmm.
    const qsizetype sep = t.indexOf(QLatin1Char('T')) >= 0 ? t.indexOf(QLatin1Char('T'))
                                                           : t.indexOf(QLatin1Char(' '));
    if (sep >= 0) {
        // "2024-05-01T18:45:10" gives "18:45", so 18 * 60 + 45 = 1125. Seconds are dropped, and
        // hours or minutes that are not digits give none.
        const QString clock = t.mid(sep + 1, 5); // HH:mm
        bool h = false, m = false;
        const int hours = clock.left(2).toInt(&h);
        const int minutes = clock.mid(3, 2).toInt(&m);
        if (!h || !m)
            return std::nullopt;
        return hours * 60 + minutes;
    }
    // The four digits are required: "0930" is read, "930" is refused.
    if (t.size() != 4)
        return std::nullopt;
    bool ok = false;
    const int hhmm = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // "0930" is 930, so 9 * 60 + 30 = 570. Hours above 23 are let through on purpose of the slot
    // ends: "2500" gives 1500, which inTimeSlot needs for slots that run past midnight.
    return (hhmm / 100) * 60 + hhmm % 100;
}

} // namespace

// Without a code, or with an empty one or "__all__", the whole day is meant and `timeText` is not
// looked at, so a record without a time passes. Under a slot code the same record is left out,
// because an unreadable time fails the test. A single slot can therefore hold less than the day's
// records suggest.
bool inTimeSlot(const Json &documents, const std::optional<std::string> &timeCode,
                const std::string &timeText)
{
    if (!timeCode || *timeCode == "__all__" || timeCode->empty())
        return true;
    const Json store = documents.value("store", Json::object());
    const Json slots = store.value("time_tables", Json::array());
    // The first slot with the wanted timeno decides; later entries with the same code are not
    // reached.
    for (const Json &slot : slots) {
        if (text(slot.value("timeno", Json())) != *timeCode)
            continue;
        const auto start = minutesOf(text(slot.value("sttime", Json())));
        const auto end = minutesOf(text(slot.value("edtime", Json())));
        auto at = minutesOf(timeText);
        if (!start || !end || !at)
            return false;
        // A slot may run past midnight ("2500" is 1 a.m. of the next day).
        if (*at<*start && * end> 24 * 60)
            *at += 24 * 60;
        // The start belongs to the slot and the end does not, so a time on the border of two
        // adjoining slots counts once. For 1800 to 2500 the bounds are 1080 and 1500: 00:30 is 30,
        // lifted to 1470 and inside, while 01:00 becomes 1500 and is outside.
        return *at >= *start && *at < *end;
    }
    return false; // an unknown slot holds nothing
}

namespace {

// A whole number of a record, `fallback` when the key is missing or holds something else.
std::int64_t wholeOf(const Json &record, const char *key, std::int64_t fallback)
{
    const Json value = record.value(key, Json());
    // A value stored as a floating-point number, even 2.0, is not an integer to the JSON library
    // and gives the fallback.
    return value.is_number_integer() ? value.get<std::int64_t>() : fallback;
}

// Sets the order of payment_list in both builders. Sums for a type that is not named here still
// gather in Figures::payments but do not reach either list, so a new type has to be added here
// too.
const char *const kPaymentTypes[] = {"ItemDiscount", "Discount", "Credit",  "Voucher", "EMoney",
                                     "Unpaid",       "CashIn",   "CashOut", "Cash",    "Service"};

bool contains(const std::vector<std::string> &list, const std::string &value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The receipts of the scope: of its POS, of its business date when a receipt says which, and of
// its time slot.
std::vector<Json> receiptsOf(const Json &documents, const ReportScope &scope, bool deleted)
{
    std::vector<Json> out;
    const Json receipts = documents.value("receipts", Json::array());
    if (!receipts.is_array())
        return out;
    for (const Json &r : receipts) {
        if (!r.is_object() || !contains(scope.posCodes, text(r.value("posno", Json()))))
            continue;
        const std::string date = text(r.value("open_date", Json()));
        if (!date.empty() && date != scope.openDate)
            continue;
        // One call returns either the live or the deleted receipts, not a mix, which keeps deleted
        // ones out of the sales sums.
        if (r.value("is_deleted", false) != deleted)
            continue;
        // A check waiting for its payment is no sale yet.
        if (!deleted && text(r.value("status", Json("Normal"))) == "CheckBill")
            continue;
        // The slot is chosen by payment time for deleted receipts as well, not by the time of
        // deletion.
        if (!inTimeSlot(documents, scope.timeCode, text(r.value("time_payment", Json()))))
            continue;
        out.push_back(r);
    }
    return out;
}

// Stricter than the receipts: the date must equal the scope's, so an undated line does not count
// on a dated scope, and the store must match too. The slot is taken from update_at.
std::vector<Json> cashMovesOf(const Json &documents, const ReportScope &scope)
{
    std::vector<Json> out;
    const Json shift = documents.value("shift", Json::object());
    for (const Json &line : shift.value("cash_moves", Json::array())) {
        if (!contains(scope.posCodes, text(line.value("pos_no", Json()))) ||
            text(line.value("date", Json())) != scope.openDate ||
            text(line.value("store_id", Json())) != scope.storeCode)
            continue;
        if (!inTimeSlot(documents, scope.timeCode, text(line.value("update_at", Json()))))
            continue;
        out.push_back(line);
    }
    return out;
}

// A payment group of the report: count, amount, and one item per payment master in order of
// first use.
struct Group
{
    std::int64_t quantity = 0;
    double amount = 0.0;
    std::vector<std::string> order;
    std::map<std::string, Json> items;

    // `value` is the payment master's value. A rate is the same for every payment of the
    // master; any other value is what that one payment took, so the item's value is their sum.
    // Notes counted into the drawer keep their face value (`sumValues` false).
    void add(const std::string &type, const std::string &code, const std::string &name,
             double value, const std::string &valueType, std::int64_t count, double total,
             bool sumValues = true)
    {
        quantity += count;
        amount += total;
        // Payments are merged by code, or by name when there is no code, so two masters without a
        // code but with the same name share an item.
        const std::string key = code.empty() ? name : code;
        auto it = items.find(key);
        // A new item starts with zero quantity and amount because the shared lines below add this
        // payment to them; its value is set at once. Two "money" payments worth 50 and 30 end with
        // value 80, two of 10 percent stay at 10, and five notes of 100 with `sumValues` false
        // keep value 100 with amount 500.
        if (it == items.end()) {
            order.push_back(key);
            it = items
                     .emplace(key, Json{{"quantity", 0},
                                        {"total_amount", 0.0},
                                        {"payment_type", type},
                                        {"payment_code", code},
                                        {"payment_name", name},
                                        {"payment_value", value},
                                        {"value_type", valueType}})
                     .first;
        } else if (sumValues && valueType != "percent")
            it->second["payment_value"] = it->second["payment_value"].get<double>() + value;
        it->second["quantity"] = it->second["quantity"].get<std::int64_t>() + count;
        it->second["total_amount"] = it->second["total_amount"].get<double>() + total;
    }

    // Walks `order`, as the map would sort the items by key. add() extends both together, so at()
    // finds each key. A group without payments gives zeros and an empty list.
    Json toJson(const std::string &type) const
    {
        Json list = Json::array();
        for (const std::string &key : order)
            list.push_back(items.at(key));
        return Json{{"quantity", quantity},
                    {"total_amount", amount},
                    {"payment_type", type},
                    {"items", list}};
    }
};

// Running sums over a set of receipts, with payment groups keyed by payment type. `taxOrder`
// remembers the order in which tax names first appear, which the sorted map loses. `vat` is the
// sum of the tax lines and `taxExclude` the part charged on top, so the builders get the included
// tax by subtraction.
struct Figures
{
    std::int64_t guest = 0;
    std::int64_t group = 0;
    std::int64_t menuCount = 0;
    std::int64_t cashPaymentCount = 0;
    double netSales = 0, subtotal = 0, serviceCharge = 0, total = 0, taxExclude = 0, vat = 0;
    double cash = 0, credit = 0, voucher = 0, others = 0, eMoney = 0, cashTip = 0, creditTip = 0;
    double cashReceived = 0, cashChange = 0;
    std::map<std::string, Group> payments;
    std::vector<std::string> taxOrder;
    std::map<std::string, std::pair<double, double>> taxes; // name: sales, tax
};

// The menu code's category and class in the catalog.
struct Placement
{
    std::string categoryCode, categoryName, classCode, className;
    std::int64_t categoryOrder = 0, classOrder = 0;
};

// Walks the catalog tree and notes for each menu code the category and class above it. `where` is
// passed by value, so what a branch sets reaches its children but not its siblings: an item under
// category A, class Beer gets both, and the next category starts from the caller's copy.
void placeItems(const Json &node, Placement where, std::map<std::string, Placement> &out)
{
    if (node.is_array()) {
        for (const Json &child : node)
            placeItems(child, where, out);
        return;
    }
    if (!node.is_object())
        return;
    // A nested category replaces the outer one completely; without a whole z_index its order
    // becomes 0 instead of keeping the parent's.
    if (node.contains("category_code")) {
        where.categoryCode = text(node["category_code"]);
        where.categoryName = text(node.value("category_name", Json()));
        where.categoryOrder = node.value("z_index", Json(0)).is_number_integer()
                                  ? node.value("z_index", Json(0)).get<std::int64_t>()
                                  : 0;
    }
    // A class without a code is identified by its name, so its sales still get a row of their own.
    if (node.contains("class_name")) {
        where.className = text(node["class_name"]);
        where.classCode = text(node.value("class_code", Json(where.className)));
    }
    // A menu code listed in several places keeps the first one found, so its sales are not counted
    // under two categories.
    if (node.contains("menu_code") && !out.count(text(node["menu_code"])))
        out[text(node["menu_code"])] = where;
    for (const char *key : {"classes", "sub_categories", "items", "children"}) {
        if (node.contains(key))
            placeItems(node[key], where, out);
    }
}

// Folds receipts into Figures without filtering, so the caller must pass a list from receiptsOf.
// Missing amounts add 0. Each receipt is one group, whatever its number of guests.
Figures sumReceipts(const std::vector<Json> &receipts)
{
    Figures f;
    for (const Json &r : receipts) {
        f.group += 1;
        f.guest += wholeOf(r, "guest", 0);
        f.netSales += number(r.value("net_sales", Json()));
        f.subtotal += number(r.value("subtotal", Json()));
        f.serviceCharge += number(r.value("service_charge", Json()));
        f.total += number(r.value("total_amount", Json()));
        f.taxExclude += number(r.value("tax_on_not_taxed_items", Json()));
        f.cash += number(r.value("cash", Json()));
        f.credit += number(r.value("credit", Json()));
        f.voucher += number(r.value("coupon", Json()));
        f.others += number(r.value("other", Json()));
        f.cashTip += number(r.value("cashtip", Json()));
        f.creditTip += number(r.value("credittip", Json()));
        f.cashReceived += number(r.value("cash_received", Json()));
        f.cashChange += number(r.value("cash_change", Json()));
        // Counts receipts that took cash, not cash payments: one receipt adds at most 1.
        if (number(r.value("cash", Json())) > 0)
            f.cashPaymentCount += 1;
        for (const Json &item : r.value("items", Json::array())) {
            f.menuCount += wholeOf(item, "quantity", 0);
            // Item discounts ride on their lines, not on the bill.
            for (const Json &p : item.value("promotions", Json::array())) {
                if (text(p.value("payment_type", Json())) != "ItemDiscount")
                    continue;
                f.payments["ItemDiscount"].add(
                    "ItemDiscount", text(p.value("payment_code", Json())),
                    text(p.value("payment_name", Json())), number(p.value("payment_value", Json())),
                    text(p.value("value_type", Json())), 1,
                    number(p.value("monetary_value", Json())));
            }
        }
        // Tax lines with the same name are merged across receipts: 100 with tax 7 and 200 with tax
        // 14 become one entry of 300 and 21, and `vat` grows by 21.
        for (const Json &tax : r.value("tax_list", Json::array())) {
            const std::string name = text(tax.value("tax_name", Json()));
            if (!f.taxes.count(name))
                f.taxOrder.push_back(name);
            f.taxes[name].first += number(tax.value("total_price", Json()));
            f.taxes[name].second += number(tax.value("tax_value", Json()));
            f.vat += number(tax.value("tax_value", Json()));
        }
        for (const Json &p : r.value("promotions", Json::array())) {
            const std::string type = text(p.value("payment_type", Json()));
            // E-money is summed twice for different uses: here as a plain total for the summary,
            // and below as a payment group with its items.
            if (type == "EMoney")
                f.eMoney += number(p.value("monetary_value", Json()));
            // A payment counts at least once, so a missing, zero or negative quantity becomes 1.
            const std::int64_t count = std::max<std::int64_t>(1, wholeOf(p, "quantity", 1));
            f.payments[type].add(
                type, text(p.value("payment_code", Json())), text(p.value("payment_name", Json())),
                number(p.value("payment_value", Json())), text(p.value("value_type", Json())),
                count, number(p.value("monetary_value", Json())));
        }
    }
    return f;
}

// A receipt line's price with the prices of its toppings, two levels down.
double lineWithToppings(const Json &line)
{
    // total_price is taken as the price of the whole line and is not multiplied by the quantity. A
    // line of 100 with a topping of 20 that itself has one of 5 gives 125. The recursion goes as
    // deep as toppings nest, and signs are kept, so a negative correction line gives a negative
    // amount.
    double amount = number(line.value("total_price", Json()));
    for (const Json &topping : line.value("toppings", Json::array()))
        amount += lineWithToppings(topping);
    return amount;
}

Json deletedReceipts(const std::vector<Json> &receipts)
{
    Json items = Json::array();
    double total = 0;
    for (const Json &r : receipts) {
        const double amount = number(r.value("total_amount", Json()));
        total += amount;
        // The payment time and the receipt's own staff stand in when the deletion was not stamped.
        // This works on missing keys; a key that is present but null gives an empty text.
        items.push_back(
            Json{{"deleted_at", text(r.value("deleted_at", Json(r.value("time_payment", Json()))))},
                 {"staff_name", text(r.value("deleted_by", Json(r.value("staff_name", Json()))))},
                 {"sub_total_amount", amount},
                 {"reason", text(r.value("delete_reason", Json()))},
                 {"receipt_number", r.value("receipt_number", Json(0))}});
    }
    return Json{{"quantity", static_cast<std::int64_t>(items.size())},
                {"total_amount", total},
                {"items", items}};
}

// The text of one of the store's delete reasons; the code itself when the store has no such
// reason.
std::string reasonText(const Json &documents, const std::string &code)
{
    const Json store = documents.value("store", Json::object());
    for (const Json &reason : store.value("delete_reasons", Json::array())) {
        if (text(reason.value("reason_code", Json())) == code)
            return text(reason.value("reason_detail", Json(code)));
    }
    return code;
}

// Tells whether `a`, read through the given keys, points at line `b` of the same order. The keys
// are parameters because a withdrawing line names its target in other fields than its own turn and
// line.
bool sameLine(const Json &a, const char *turnKey, const char *lineKey, const Json &b)
{
    return text(a.value(turnKey, Json())) == text(b.value("order_turn", Json())) &&
           text(a.value(lineKey, Json())) == text(b.value("order_line", Json()));
}

// A deleted topping line and the topping lines under it, quantities and amounts as positives
// scaled to the part of the correction still standing.
Json deletedTopping(const Json &topping, double share)
{
    Json nested = Json::array();
    for (const Json &inner : topping.value("toppings", Json::array()))
        nested.push_back(deletedTopping(inner, share));
    // The amount already includes the nested toppings, so adding the nested entries to it would
    // count them twice. Time, staff and reason stay empty here because the line above carries
    // them. The scaled quantity is rounded to a whole number: 3 at a share of 0.5 is 1.5 and
    // becomes 2.
    return Json{{"deleted_at", ""},
                {"staff_name", ""},
                {"sub_total_amount", std::abs(lineWithToppings(topping)) * share},
                {"reason", ""},
                {"order_sequence", topping.value("order_sequence", Json(0))},
                {"menu_name", text(topping.value("menu_name", Json()))},
                {"sub_quantity",
                 static_cast<std::int64_t>(
                     std::llround(std::abs(number(topping.value("quantity", Json()))) * share))},
                {"menu_type", text(topping.value("menu_type", Json("0")))},
                {"has_level_2", topping.value("has_level_2", Json(false)) == true},
                {"toppings", nested}};
}

// Leaves the POS to the callers, since a deleted line is filed under the POS on the line and a
// deleted order under the POS on the order.
bool orderInScope(const Json &order, const ReportScope &scope)
{
    return text(order.value("store_code", Json())) == scope.storeCode &&
           text(order.value("open_date", Json())) == scope.openDate;
}

// The sent lines taken off orders for a reason: each negative line that carries a reason, less
// what a later positive line withdrew of it, filed under the POS that sent it.
Json deletedOrderItems(const Json &documents, const ReportScope &scope)
{
    Json items = Json::array();
    std::int64_t quantity = 0;
    double total = 0;
    for (const Json &order : documents.value("orders", Json::array())) {
        if (!order.is_object() || !orderInScope(order, scope))
            continue;
        const Json lines = order.value("items", Json::array());
        for (const Json &line : lines) {
            // Turned round so that a correction of -3 reads as 3 taken off; ordinary lines come
            // out negative, lines without a quantity as 0, and both are skipped below.
            const std::int64_t taken = -wholeOf(line, "quantity", 0);
            const std::string reason = text(line.value("reason_code", Json()));
            if (taken <= 0 || reason.empty() ||
                !contains(scope.posCodes, text(line.value("pos_code", Json()))))
                continue;
            // The order time stands in for a line without deleted_at, so the line can still be
            // placed in a slot.
            const std::string at = text(line.value("deleted_at", line.value("order_time", Json())));
            if (!inTimeSlot(documents, scope.timeCode, at))
                continue;
            // Searches all lines of the order, since a withdrawal is a separate positive line that
            // points back at this one, and several of them may each take back a part.
            std::int64_t withdrawn = 0;
            for (const Json &other : lines) {
                if (wholeOf(other, "quantity", 0) > 0 &&
                    sameLine(other, "from_order_turn", "from_order_line", line))
                    withdrawn += wholeOf(other, "quantity", 0);
            }
            // With 3 taken off and 1 withdrawn, 2 are standing; a correction withdrawn in full
            // disappears from the report.
            const std::int64_t standing = taken - withdrawn;
            if (standing <= 0)
                continue;
            // The cast keeps the fraction, as integer division would make 2 / 3 zero. A correction
            // worth -300 with that share is reported as 200, and its toppings are scaled alike.
            const double share = double(standing) / double(taken);
            const double amount = std::abs(lineWithToppings(line)) * share;
            Json toppings = Json::array();
            for (const Json &topping : line.value("toppings", Json::array()))
                toppings.push_back(deletedTopping(topping, share));
            items.push_back(Json{{"deleted_at", at},
                                 {"staff_name", text(line.value("deleted_by", Json()))},
                                 {"sub_total_amount", amount},
                                 {"reason", reasonText(documents, reason)},
                                 {"order_sequence", order.value("order_sequence", Json(0))},
                                 {"menu_name", text(line.value("menu_name", Json()))},
                                 {"sub_quantity", standing},
                                 {"menu_type", text(line.value("menu_type", Json("0")))},
                                 {"has_level_2", line.value("has_level_2", Json(false)) == true},
                                 {"toppings", toppings}});
            // Counts pieces, not list entries, unlike the quantity of deletedOrders and
            // deletedReceipts.
            quantity += standing;
            total += amount;
        }
    }
    return Json{{"quantity", quantity}, {"total_amount", total}, {"items", items}};
}

// The orders of the scope deleted before payment, with what their lines came to.
Json deletedOrders(const Json &documents, const ReportScope &scope)
{
    Json items = Json::array();
    double total = 0;
    for (const Json &order : documents.value("orders", Json::array())) {
        if (!order.is_object() || order.value("is_deleted", false) != true ||
            !orderInScope(order, scope) ||
            !contains(scope.posCodes, text(order.value("pos_code", Json()))))
            continue;
        // The slot follows the time of deletion. An order without deleted_at shows in a whole-day
        // report but not in that of a single slot.
        const std::string at = text(order.value("deleted_at", Json()));
        if (!inTimeSlot(documents, scope.timeCode, at))
            continue;
        // Signs are kept, so negative correction lines lower the amount to what was still on the
        // order.
        double amount = 0;
        for (const Json &line : order.value("items", Json::array()))
            amount += lineWithToppings(line);
        total += amount;
        items.push_back(
            Json{{"deleted_at", at},
                 {"staff_name", text(order.value("deleted_by", Json()))},
                 {"sub_total_amount", amount},
                 {"reason", reasonText(documents, text(order.value("reason_code", Json())))},
                 {"order_sequence", order.value("order_sequence", Json(0))}});
    }
    return Json{{"quantity", static_cast<std::int64_t>(items.size())},
                {"total_amount", total},
                {"items", items}};
}

} // namespace

// Writes the two keys that the deletion lists read back. The name is stored as it is at this
// moment, so the reports need no staff lookup of their own.
void stampDeletion(Json &record, const Json &documents, const std::string &staffCode)
{
    record["deleted_at"] = nowText();
    record["deleted_by"] = order_state::staffDisplayName(documents, staffCode);
}

// Works on `documents` read-only and builds the whole report from the scope. The order matters:
// the receipts are summed first, then cash moves and counted notes are put into the payment
// groups, and the list and the drawer figures are taken from those groups afterwards.
Json buildSettleReport(const Json &documents, const ReportScope &scope)
{
    // Kept in a variable because the time slot and table type sections below go through the same
    // receipts again.
    const std::vector<Json> receipts = receiptsOf(documents, scope, false);
    Figures f = sumReceipts(receipts);

    // Cash moved in and out of the drawer during the shift.
    for (const Json &line : cashMovesOf(documents, scope)) {
        const std::string type = text(line.value("payment_type", Json()));
        if (type != "CashIn" && type != "CashOut")
            continue;
        f.payments[type].add(type, text(line.value("payment_code", Json())),
                             text(line.value("payment_name", Json())),
                             number(line.value("payment_value", Json())), "money", 1,
                             number(line.value("total_amount_by_price", Json())));
    }
    // The report's money table is the cash counted into the drawer at the settle, note by note;
    // the cash the receipts took is in its own rows (cash_payment, cash_amount).
    f.payments["Cash"] = Group{};
    double counted = 0;
    for (const Json &line : scope.countedCash) {
        const std::int64_t quantity = wholeOf(line, "quantity", 0);
        const double amount = number(line.value("total_amount_by_price", Json()));
        counted += amount;
        f.payments["Cash"].add("Cash", text(line.value("payment_code", Json())),
                               text(line.value("payment_name", Json())),
                               number(line.value("payment_value", Json())), "money", quantity,
                               amount, false);
    }

    // Indexing creates a group that is not there yet, so the list has an entry for each type in
    // kPaymentTypes, with zeros where nothing was paid. buildSettleSummary leaves such types out.
    Json paymentList = Json::array();
    for (const char *type : kPaymentTypes)
        paymentList.push_back(f.payments[type].toJson(type));

    const double cashIn = f.payments["CashIn"].amount;
    const double cashOut = f.payments["CashOut"].amount;
    const double tipTotal = f.cashTip + f.creditTip;
    // A receipt's cash is what stayed in the drawer, net of change: its cash tip included.
    const double drawerMustHave = scope.openCash + f.cash + cashIn - cashOut;

    // Sales per time slot of the store's time table.
    Json shiftWork = Json::array();
    const Json store = documents.value("store", Json::object());
    for (const Json &slot : store.value("time_tables", Json::array())) {
        const std::optional<std::string> code = text(slot.value("timeno", Json()));
        std::int64_t count = 0;
        double amount = 0;
        // These receipts have already passed the scope's own slot, so in a report for one slot the
        // other rows count just what falls into both. A receipt paid where two slots overlap
        // counts in each.
        for (const Json &r : receipts) {
            if (inTimeSlot(documents, code, text(r.value("time_payment", Json())))) {
                count += 1;
                amount += number(r.value("total_amount", Json()));
            }
        }
        shiftWork.push_back(Json{{"quantity", count},
                                 {"total_amount", amount},
                                 {"time_name", text(slot.value("timenm", Json()))}});
    }

    // Sales per table type, category and class.
    std::map<std::string, Placement> placement;
    placeItems(documents.value("catalog", Json::array()), Placement{}, placement);
    std::vector<std::string> tableOrder, categoryOrder, classOrder;
    std::map<std::string, Json> tableTypes, categories, classes;
    for (const Json &r : receipts) {
        const std::string table = text(r.value("table_name", Json()));
        // The type is read off the table name: the sharing marker gives "2", no table gives "3"
        // for take-out, and any other name gives "1" for dine-in.
        const std::string type = table == "SHARING_TABLE" ? "2" : table.empty() ? "3" : "1";
        const std::string label = type == "1" ? "Dine-in" : type == "2" ? "Sharing" : "Take-out";
        if (!tableTypes.count(type)) {
            tableOrder.push_back(type);
            tableTypes[type] =
                Json{{"quantity", 0}, {"total_amount", 0.0},  {"table_type", type},
                     {"guest", 0},    {"average_sales", 0.0}, {"table_type_string", label}};
        }
        // The reference stays valid while the maps grow, because inserting into a std::map does
        // not move its elements.
        Json &t = tableTypes[type];
        t["quantity"] = t["quantity"].get<std::int64_t>() + 1;
        t["total_amount"] =
            t["total_amount"].get<double>() + number(r.value("total_amount", Json()));
        t["guest"] = t["guest"].get<std::int64_t>() + wholeOf(r, "guest", 0);
        for (const Json &item : r.value("items", Json::array())) {
            // Items whose menu code is not in the catalog are left out of categories and classes
            // but still count in menu_count and the totals, so these rows may add up to less.
            const auto where = placement.find(text(item.value("menu_code", Json())));
            if (where == placement.end())
                continue;
            const std::int64_t quantity = wholeOf(item, "quantity", 0);
            // A line sells with its charged options and toppings.
            const double amount = lineWithToppings(item);
            const Placement &p = where->second;
            if (!categories.count(p.categoryCode)) {
                categoryOrder.push_back(p.categoryCode);
                categories[p.categoryCode] = Json{{"quantity", 0},
                                                  {"total_amount", 0.0},
                                                  {"category_code", p.categoryCode},
                                                  {"category_name", p.categoryName},
                                                  {"display_order", p.categoryOrder}};
            }
            Json &c = categories[p.categoryCode];
            c["quantity"] = c["quantity"].get<std::int64_t>() + quantity;
            c["total_amount"] = c["total_amount"].get<double>() + amount;
            // Classes are keyed by their code alone, so a code used in two categories gives one
            // row, with the name from its first sale.
            if (!classes.count(p.classCode)) {
                classOrder.push_back(p.classCode);
                classes[p.classCode] = Json{{"quantity", 0},
                                            {"total_amount", 0.0},
                                            {"class_code", p.classCode},
                                            {"class_name", p.className},
                                            {"display_order", p.classOrder}};
            }
            Json &k = classes[p.classCode];
            k["quantity"] = k["quantity"].get<std::int64_t>() + quantity;
            k["total_amount"] = k["total_amount"].get<double>() + amount;
        }
    }
    Json tableList = Json::array(), categoryList = Json::array(), classList = Json::array();
    // Rows come out in the order of first sale, not in the key order of the maps.
    for (const auto &key : tableOrder) {
        Json t = tableTypes[key];
        const auto guests = t["guest"].get<std::int64_t>();
        // Total amount per guest, for example 900 / 3 = 300; a table type without guests gets 0.0
        // instead of a division by zero.
        t["average_sales"] = guests > 0 ? t["total_amount"].get<double>() / double(guests) : 0.0;
        tableList.push_back(t);
    }
    for (const auto &key : categoryOrder)
        categoryList.push_back(categories[key]);
    for (const auto &key : classOrder)
        classList.push_back(classes[key]);

    Json taxList = Json::array();
    for (const std::string &name : f.taxOrder) {
        taxList.push_back(Json{{"tax_name", name},
                               {"tax_value", f.taxes[name].second},
                               {"total_price", f.taxes[name].first}});
    }

    // With opening cash 1000, cash 500, 200 moved in and 100 out, the drawer must have 1600. If
    // 1550 is counted, the difference is 50, so a positive value means money is short; with 1000
    // kept for tomorrow, 550 goes to the bank. cash_amount takes the tip out of the cash again,
    // and average_sales divides net sales by guests, while the table types divide the total.
    Json report = {
        {"guest", f.guest},
        {"group", f.group},
        {"settle_number", scope.settleNumber},
        {"average_sales", f.guest > 0 ? f.netSales / double(f.guest) : 0.0},
        {"menu_count", f.menuCount},
        {"net_sales", f.netSales},
        {"subtotal", f.subtotal},
        {"service_charge", f.serviceCharge},
        {"total_tax_exclude", f.taxExclude},
        {"total_tax_include", f.vat - f.taxExclude},
        {"total", f.total},
        {"total_with_tip", f.total + tipTotal},
        {"total_vat", f.vat},
        {"cash_payment_count", f.cashPaymentCount},
        {"cash_payment", f.cash},
        {"cash_amount", f.cash - f.cashTip},
        {"others", f.others},
        {"credittip", f.creditTip},
        {"cashtip", f.cashTip},
        {"etctip", 0.0},
        {"tip_total", tipTotal},
        {"drawer_must_have", drawerMustHave},
        {"cash_on_hand", counted},
        {"difference", drawerMustHave - counted},
        {"tomorrow_open_cash", scope.tomorrowOpenCash},
        {"bank_deposit", counted - scope.tomorrowOpenCash},
        {"payment_list", paymentList},
        {"shift_work", shiftWork},
        {"table_types", tableList},
        {"categories", categoryList},
        {"classes", classList},
        {"deleted_order_list", deletedOrders(documents, scope)},
        {"deleted_order_item_list", deletedOrderItems(documents, scope)},
        {"deleted_receipt_list", deletedReceipts(receiptsOf(documents, scope, true))},
        {"tax_list", taxList},
    };
    return report;
}

// Uses the receipts alone: cash moves, counted notes and opening cash from the scope do not enter,
// so its "Cash" group is what the receipts' own payments say, unlike the note table in
// buildSettleReport.
Json buildSettleSummary(const Json &documents, const ReportScope &scope,
                        const std::string &settleType)
{
    const Figures f = sumReceipts(receiptsOf(documents, scope, false));
    // `f` is const, so the map cannot be indexed; a type that was not used gives an empty group
    // with amount 0.
    auto group = [&](const char *type) {
        const auto it = f.payments.find(type);
        return it == f.payments.end() ? Group{} : it->second;
    };
    Json paymentList = Json::array();
    for (const char *type : kPaymentTypes) {
        // Lists the types that occurred, in the order of kPaymentTypes; without the test at()
        // would throw for the others.
        if (f.payments.count(type))
            paymentList.push_back(f.payments.at(type).toJson(type));
    }
    Json taxList = Json::array();
    for (const std::string &name : f.taxOrder) {
        taxList.push_back(Json{{"tax_name", name},
                               {"tax_value", f.taxes.at(name).second},
                               {"total_price", f.taxes.at(name).first}});
    }
    const double itemDiscount = group("ItemDiscount").amount;
    const double billDiscount = group("Discount").amount;
    // The shift is empty when the summary covers the whole day. Included tax is the total tax less
    // the part charged on top: 21 with 7 on top leaves 14.
    return Json{
        {"store_id", scope.storeCode},
        {"date", scope.openDate},
        {"settle_no", scope.settleNumber},
        {"settle_type", settleType},
        {"shift", scope.timeCode.value_or("")},
        {"total_by_price", f.subtotal},
        {"total_exclude_VAT", f.subtotal - f.vat},
        {"item_discount_by_price", itemDiscount},
        {"item_discount_exclude_VAT", itemDiscount},
        {"bill_discount_by_price", billDiscount},
        {"bill_discount_exclude_VAT", billDiscount},
        {"service_charge_by_price", f.serviceCharge},
        {"service_charge_exclude_VAT", f.serviceCharge},
        {"tax_exclude", f.taxExclude},
        {"tax_include", f.vat - f.taxExclude},
        {"total_amount", f.total},
        {"voucher", f.voucher},
        {"credit", f.credit},
        {"account_receivable", group("Unpaid").amount},
        {"other", f.others},
        {"eMoney", f.eMoney},
        {"cash", f.cash},
        {"cash_received", f.cashReceived},
        {"cash_changed", f.cashChange},
        {"credit_tip", f.creditTip},
        {"cash_tip", f.cashTip},
        {"total_tax_exclude", f.taxExclude},
        {"total_tax_include", f.vat - f.taxExclude},
        {"is_deleted", false},
        {"deleted_by", ""},
        {"staff_code", ""},
        {"guest", f.guest},
        {"payment_list", paymentList},
        {"tax_list", taxList},
    };
}

} // namespace brevane::test::shift
