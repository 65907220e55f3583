#include "tests/support/store_server/demo_day.h"

#include "tests/support/store_server/order_list_demo_day.h"
#include "tests/support/store_server/store_server.h"

#include <QString>

#include <set>

#include <string>

namespace brevane::test {

namespace {

// A date at the start of `value` ("yyyyMMdd..." or "yyyy-MM-dd...") moved by `days`; the rest of
// the text stays. Digits that do not read as a date of this century (phone numbers, bar codes)
// are left alone.
void moveDate(std::string &value, qint64 days)
{
    const auto digits = [&](size_t from, size_t count) {
        if (value.size() < from + count)
            return false;
        for (size_t i = from; i < from + count; ++i) {
            if (value[i] < '0' || value[i] > '9')
                return false;
        }
        return true;
    };
    QString pattern;
    size_t length = 0;
    if (digits(0, 4) && value.size() >= 10 && value[4] == '-' && value[7] == '-' && digits(5, 2) &&
        digits(8, 2)) {
        pattern = QStringLiteral("yyyy-MM-dd");
        length = 10;
    } else if (digits(0, 8)) {
        pattern = QStringLiteral("yyyyMMdd");
        length = 8;
    } else {
        return;
    }
    const QDate date = QDate::fromString(QString::fromStdString(value.substr(0, length)), pattern);
    if (!date.isValid() || date.year() < 2000 || date.year() > 2099)
        return;
    value.replace(0, length, date.addDays(days).toString(pattern).toStdString());
}

void moveDates(Json &node, qint64 days)
{
    if (node.is_string()) {
        moveDate(node.get_ref<std::string &>(), days);
    } else if (node.is_array() || node.is_object()) {
        for (Json &child : node)
            moveDates(child, days);
    }
}

} // namespace

void moveDemoDayTo(StoreServer &server, const QDate &today)
{
    const qint64 days = kDemoSeedDay.daysTo(today);
    server.data().updateAll([&](Json &documents) {
        moveDates(documents, days);
        Json &pos = documents["pos"];
        if (!pos.is_array())
            return;
        // The primary POS's receipts belong to the day it settled and closed, the day before the
        // one it opens next: none of them stands on the new day, whose drawer starts empty.
        std::set<std::string> primaries;
        for (const Json &record : pos)
            primaries.insert(record.value("primary_pos_no", ""));
        if (documents.contains("receipts") && documents["receipts"].is_array()) {
            for (Json &receipt : documents["receipts"]) {
                if (primaries.count(receipt.value("posno", "")))
                    moveDates(receipt, -1);
            }
        }
        for (Json &record : pos) {
            // The primary POS settled and closed its last day; the store's POS know that.
            record["is_primary_pos_settle"] = true;
            if (record.value("pos_no", "") != record.value("primary_pos_no", ""))
                continue;
            record["pos_status"] = "Closed";
            record["is_settle"] = true;
            record["open_date"] = today.toString(QStringLiteral("yyyyMMdd")).toStdString();
        }
    });
}

void serveDemoRestaurantOn(StoreServer &server, const QDate &today)
{
    addOrderListDemoDay(server);
    moveDemoDayTo(server, today);
}

void printDemoCheckBillOnPosOne(StoreServer &server)
{
    server.data().update("receipts", [](Json &list) {
        for (Json &receipt : list) {
            if (receipt.value("status", "") == "CheckBill")
                receipt["posno"] = "01";
        }
        return 0;
    });
}

void putDemoEggCoffeeBackOnSale(StoreServer &server)
{
    server.data().update("inventories", [](Json &rows) {
        Json kept = Json::array();
        for (const Json &row : rows) {
            if (row.value("menu_code", "") != "D103")
                kept.push_back(row);
        }
        rows = kept;
    });
}

} // namespace brevane::test
