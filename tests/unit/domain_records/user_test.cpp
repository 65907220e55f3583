/*
 * Covers the staff record: how its authority text becomes a level, a role and a permission check,
 * how it is decoded and written back, and how two records compare. The level is parsed from text
 * on demand, and both the role name and isHavePermission follow from it. Log times keep the
 * difference between local time and UTC through decoding and writing. The password is dropped, and
 * equality and hashing look at the code alone.
 */
#include "app/domain/user.h"

#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

User withAuthority(const QString &authority)
{
    User u;
    u.name = "Staff";
    u.authority = authority;
    return u;
}

} // namespace

TEST(User, AuthorityGivesTheRoleAndThePermission)
{
    struct Case
    {
        const char *authority;
        qint64 level;
        const char *role;
    };
    // The role limits are 80, 70, 50 and 30, each tested on both sides. Surrounding spaces and a
    // sign are accepted, but the text must otherwise be a plain whole number: "80a" gives 0, not
    // 80, so a malformed authority grants no role above Other.
    const std::vector<Case> cases = {
        {"99", 99, "Manager"},   {"80", 80, "Manager"},  {"79", 79, "Leader"},
        {"70", 70, "Leader"},    {"69", 69, "Cashier"},  {"50", 50, "Cashier"},
        {"49", 49, "Order"},     {"30", 30, "Order"},    {"29", 29, "Other"},
        {" 85 ", 85, "Manager"}, {"+50", 50, "Cashier"}, {"-5", -5, "Other"},
        {"", 0, "Other"},        {"abc", 0, "Other"},    {"80a", 0, "Other"},
        {"8.0E1", 0, "Other"},   {"0x50", 0, "Other"},   {"1 000", 0, "Other"},
    };
    for (const Case &c : cases) {
        const User u = withAuthority(QString::fromUtf8(c.authority));
        EXPECT_EQ(u.authorityLevel(), c.level) << c.authority;
        EXPECT_EQ(u.getUserRoleName(), c.role) << c.authority;
        // Permission means that the level is at least the one asked for, so it holds at the level
        // itself and fails one above.
        EXPECT_TRUE(u.isHavePermission(c.level)) << c.authority;
        EXPECT_FALSE(u.isHavePermission(c.level + 1)) << c.authority;
    }
    EXPECT_TRUE(withAuthority("80").isHavePermission(80));
    EXPECT_FALSE(withAuthority("80").isHavePermission(90));
    EXPECT_FALSE(withAuthority("").isHavePermission(30));
    EXPECT_TRUE(withAuthority("").isHavePermission(0));
    // Negative levels are compared as they are: -5 is at least -10.
    EXPECT_TRUE(withAuthority("-5").isHavePermission(-10));
}

TEST(User, DecodesTheStaffRecordWithoutItsPassword)
{
    // This reply leaves out leave_date and updated_at, includes a password, and gives a log time
    // without a zone.
    const Json reply = Json::parse(R"({"code": "ST01", "name": "Aiko", "display_name": "Aiko S.",
        "gender": "F", "work_type": "full", "join_date": "2020-01-01", "staff_type": "hall",
        "authority": "70", "password": "1234", "log_time": "2024-05-01 09:30:15"})");
    const User u = User::fromJson(reply);
    EXPECT_EQ(u.code, "ST01");
    EXPECT_EQ(u.displayName, "Aiko S.");
    EXPECT_EQ(u.leaveDate, "");
    EXPECT_EQ(u.getUserRoleName(), "Leader");
    ASSERT_TRUE(u.logTime.has_value());
    // A time without a zone is read as local, so its clock digits stay as sent.
    EXPECT_EQ(u.logTime->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(u.logTime->time(), QTime(9, 30, 15));

    const Json out = u.toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    // Missing keys are still written, and the order is part of the check.
    EXPECT_EQ(keys, (std::vector<std::string>{"code", "name", "display_name", "gender", "work_type",
                                              "join_date", "leave_date", "staff_type", "updated_at",
                                              "authority", "log_time"}));
    EXPECT_FALSE(out.contains("password"));
    // The space becomes a T and milliseconds are added. No zone suffix is written, so the text is
    // read as local time again.
    EXPECT_EQ(out["log_time"], "2024-05-01T09:30:15.000");
    // The persisted object decodes back, also one that still holds a password.
    EXPECT_EQ(User::fromJson(out).toJson(), out);

    // Code is optional: when absent it stays unset and is written as null, unlike leave_date
    // above, which reads as empty text.
    const User bare = User::fromJson(Json{{"name", "B"}});
    EXPECT_FALSE(bare.code.has_value());
    EXPECT_TRUE(bare.toJson()["code"].is_null());
    EXPECT_TRUE(bare.toJson()["log_time"].is_null());
}

TEST(User, LogTimesWithAZoneAreUtcAndKeepTheirDigits)
{
    struct Case
    {
        const char *text;
        const char *written;
    };
    // Offsets are converted to UTC: 09:30:15.5 at +09:00 is 00:30:15.500Z, and 09:30 at -01:30 is
    // 11:00. Three fraction digits are written unless the microseconds need six, so .120000
    // becomes .120 while .000001 is kept in full.
    const std::vector<Case> cases = {
        {"2024-05-01T09:30:15Z", "2024-05-01T09:30:15.000Z"},
        {"2024-05-01T09:30:15.5+09:00", "2024-05-01T00:30:15.500Z"},
        {"2024-05-01T09:30:15.123456-0130", "2024-05-01T11:00:15.123456Z"},
        {"2024-05-01 23:45:00.120000Z", "2024-05-01T23:45:00.120Z"},
        {"2024-05-01T00:00:00.000001Z", "2024-05-01T00:00:00.000001Z"},
    };
    for (const Case &c : cases) {
        const User u = User::fromJson(Json{{"name", "A"}, {"log_time", c.text}});
        ASSERT_TRUE(u.logTime.has_value()) << c.text;
        EXPECT_EQ(u.logTime->timeSpec(), Qt::UTC) << c.text;
        EXPECT_EQ(u.toJson()["log_time"], c.written) << c.text;
    }
}

TEST(User, RefusesAMissingNameWrongKindsAndUnreadableTimes)
{
    // Name is the required key, and null counts as missing. The other keys may be absent but must
    // have the right kind: a numeric authority or an epoch number as log time is refused, and so
    // is a date with month 13.
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json::object(), "name"},
        {Json{{"name", nullptr}}, "name"},
        {Json{{"name", 7}}, "name"},
        {Json{{"name", "A"}, {"authority", 80}}, "authority"},
        {Json{{"name", "A"}, {"display_name", false}}, "display_name"},
        {Json{{"name", "A"}, {"log_time", 1714555815}}, "log_time"},
        {Json{{"name", "A"}, {"log_time", "yesterday"}}, "log_time"},
        {Json{{"name", "A"}, {"log_time", "2024-13-01T00:00:00"}}, "log_time"},
        {Json{{"name", "A"}, {"code", Json::array()}}, "code"},
    };
    for (const auto &[j, key] : cases) {
        try {
            User::fromJson(j);
            // Reached only if the decode returned normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << j.dump();
        } catch (const DecodeError &e) {
            EXPECT_EQ(e.path(), key) << j.dump();
        }
    }
}

TEST(User, StaffAreToldApartByCodeAlone)
{
    User a = User::fromJson(Json{{"code", "ST01"}, {"name", "Aiko"}, {"authority", "80"}});
    User b = User::fromJson(Json{{"code", "ST01"}, {"name", "Other"}});
    User c = User::fromJson(Json{{"code", "ST02"}, {"name", "Aiko"}, {"authority", "80"}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    // The set keeps one entry for ST01 and one for ST02. This depends on the hash using the code
    // alone, since a and b differ in name and authority.
    EXPECT_EQ(QSet<User>({a, b, c}).size(), 2);
}
