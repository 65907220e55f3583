/*
 * Checks the cooking status of an order line and the two records that carry such lines, an info
 * record with children and a push payload with a list. The tests start from one valid line and
 * remove or alter a single key, so a failure can be traced to that key through the path in
 * DecodeError. They also fix what identifies a line: its order keys count, its progress does not.
 */
#include "app/domain/cooking/fcm_cooking_status.h"
#include "app/domain/cooking/menu_status_info.h"

#include "tests/unit/domain_records/qt_printers.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// A valid line that leaves out cook_time, so the tests can show that this key is optional. Each
// call returns a fresh value that a test may alter freely.
Json line()
{
    return Json::parse(R"({"store_code": "A", "open_date": "D", "order_sequence": 7,
        "order_turn": 2, "order_line": 3, "table_code": "T", "table_name": "Table",
        "menu_code": "M", "above_short_name": "Soup", "below_short_name": "Hot",
        "serve_time": "", "quantity": 1, "cook_rank": 4, "serve_rank": 5, "status": "Serve",
        "update_at": "20260115093000", "key": "server-key"})");
}

// Returns the path of the key that failed to decode, or an empty text when decoding succeeds, so a
// missing error shows up as a mismatch.
std::string failingKey(const Json &j)
{
    try {
        MenuStatusCooking::fromJson(j);
    } catch (const DecodeError &e) {
        return e.path();
    }
    return "";
}

TEST(CookingStatusRecords, DecodesAndEncodesInKeyOrder)
{
    const MenuStatusCooking m = MenuStatusCooking::fromJson(line());
    EXPECT_FALSE(m.cookTime.has_value());
    EXPECT_EQ(m.status, StatusCooking::Serve);
    const Json out = m.toJson();
    // The absent cook time is written as an explicit null, which the round trip below then reads
    // back without an error.
    EXPECT_TRUE(out["cook_time"].is_null());
    EXPECT_EQ(out["status"], "Serve");
    std::vector<std::string> keys;
    for (const auto &[key, value] : out.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "store_code", "open_date", "order_sequence", "order_turn", "order_line",
                        "table_code", "table_name", "menu_code", "above_short_name",
                        "below_short_name", "cook_time", "serve_time", "quantity", "cook_rank",
                        "serve_rank", "status", "update_at", "key"}));
    EXPECT_EQ(MenuStatusCooking::fromJson(out).toJson(), out);
}

TEST(CookingStatusRecords, RequiredKeysAndStatusNames)
{
    // The serve time is an empty text in the valid line and passes, so it is the missing key that
    // fails here, not the missing value.
    Json noServeTime = line();
    noServeTime.erase("serve_time");
    EXPECT_EQ(failingKey(noServeTime), "serve_time");
    Json nullTable = line();
    nullTable["table_code"] = nullptr;
    EXPECT_EQ(failingKey(nullTable), "table_code");
    Json fraction = line();
    fraction["order_line"] = 3.5;
    EXPECT_EQ(failingKey(fraction), "order_line");
    // Status names must match exactly: another form, another case or an empty text is an error,
    // with no fallback status.
    for (const char *status : {"Served", "serve", ""}) {
        Json bad = line();
        bad["status"] = status;
        EXPECT_EQ(failingKey(bad), "status") << status;
    }
    Json noStatus = line();
    noStatus.erase("status");
    EXPECT_EQ(failingKey(noStatus), "status");
}

TEST(CookingStatusRecords, OneLineIsOneRecordWhateverItsStatus)
{
    const MenuStatusCooking a = MenuStatusCooking::fromJson(line());
    MenuStatusCooking b = a;
    // Status, update time and cooking rank change as a dish progresses, so a newer version of the
    // same line still equals the old one and can be found by it.
    b.status = StatusCooking::Cooking;
    b.updateAt = QStringLiteral("1");
    b.cookRank = 99;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.orderLine = 4;
    EXPECT_NE(a, b);
    // The key is computed from the order keys, not taken from the server's "key".
    EXPECT_EQ(a.getKey(), QStringLiteral("A__D__7__2__3"));
}

TEST(CookingStatusRecords, InfoAndPushPayload)
{
    const MenuStatusInfo info =
        MenuStatusInfo::fromJson(Json{{"info", line()}, {"children", Json::array({line()})}});
    EXPECT_EQ(info.children.size(), 1);
    // The children list is required here, even though the push payload accepts a missing menu_list
    // as empty.
    EXPECT_THROW(MenuStatusInfo::fromJson(Json{{"info", line()}}), DecodeError);

    const FCMCookingStatus empty = FCMCookingStatus::fromJson(Json{{"store_code", "S"}});
    EXPECT_EQ(empty.storeCode, QStringLiteral("S"));
    EXPECT_TRUE(empty.menuList.isEmpty());
    EXPECT_EQ(empty.toJson().dump(), R"({"store_code":"S","table_code":"","menu_list":[]})");
    try {
        FCMCookingStatus::fromJson(Json{{"menu_list", Json::array({line(), 5})}});
        ADD_FAILURE() << "a list element that is no object must fail";
    } catch (const DecodeError &e) {
        // The first element is a valid line, so the path points at index 1, where the number 5
        // stands.
        EXPECT_EQ(e.path(), "menu_list[1]");
    }
}

} // namespace
