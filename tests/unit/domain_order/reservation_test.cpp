/*
 * Checks how a reservation is decoded and what is derived from it: table labels, customer name and
 * phone, text search, local times and seated status. It also covers the conversion of its customer
 * to a CRM customer, and the shop and webhook records. Most tests start from one fixture with
 * three tables in different POS states, or from a bare record with just an id. The time test
 * depends on a manual clock, and the customer test on a static default password that it sets first
 * and clears afterwards.
 */
#include "app/domain/reservation/reservation.h"
#include "app/domain/reservation/tc_shop.h"
#include "app/domain/reservation/tc_webhook.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// A null posStatus leaves the pos_table key out altogether, which is how a table unknown to the
// POS is represented.
Json table(const char *name, const char *posStatus)
{
    Json t = {{"id", std::string("T-") + name}, {"name", name}};
    if (posStatus)
        t["pos_table"] = {{"table_code", name}, {"table_name", name}, {"table_status", posStatus}};
    return t;
}

// Only the start time varies between callers. The tables cover the three POS cases: A is ready, B
// has an order and C has no POS table.
Reservation reservation(const char *startAt)
{
    Json j = {{"id", "R1"}, {"start_at", startAt}};
    j["tables"] = Json::array({table("A", "Ready"), table("B", "Order"), table("C", nullptr)});
    j["primary_customer"] = {{"customer_lite_embed",
                              {{"id", "P1"},
                               {"first_name", "Ann"},
                               {"last_name", "Lee"},
                               {"kanji_first_name", "Kanji"},
                               {"phones", Json::array({{{"id", "1"}, {"number", "0901234"}}})}}}};
    return Reservation::fromJson(j);
}

} // namespace

TEST(Reservation, TablesWithTheirPosState)
{
    const Reservation r = reservation("2026-01-15T18:00:00");
    // A ready table shows its bare name, one with an order gets "(Busy)", and one without a POS
    // table gets "(Not exist)".
    EXPECT_EQ(r.getTableNames(), QStringLiteral("A,B(Busy),C(Not exist)"));
    // Both the busy table and the one missing from the POS count as conflicts, so just A remains
    // for copyToPosTables.
    EXPECT_EQ(r.getTablesConflict(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    const QList<Json> free = r.copyToPosTables();
    ASSERT_EQ(free.size(), 1);
    EXPECT_EQ(free[0]["table_code"], "A");

    // With no tables the label is empty and both lists are empty, so callers need no separate
    // check before using them.
    const Reservation empty = Reservation::fromJson(Json{{"id", "R2"}});
    EXPECT_EQ(empty.getTableNames(), QString());
    EXPECT_TRUE(empty.getTablesConflict().isEmpty());
    EXPECT_TRUE(empty.copyToPosTables().isEmpty());
}

TEST(Reservation, CustomerNamesAndSearch)
{
    const Reservation r = reservation("2026-01-15T18:00:00");
    EXPECT_EQ(r.getFullNameCustomer(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(r.getPhoneNumber(), QStringLiteral("0901234"));
    // The search ignores case and matches parts of a value: "ann" finds "Ann", and "1234" finds
    // the end of "0901234".
    EXPECT_TRUE(r.filterByText(QStringLiteral("ann")));
    EXPECT_TRUE(r.filterByText(QStringLiteral("kanji")));
    EXPECT_TRUE(r.filterByText(QStringLiteral("1234")));
    // Neither the customer's names nor the phone number contains a "b", so this match comes from
    // table B.
    EXPECT_TRUE(r.filterByText(QStringLiteral("b")));
    EXPECT_FALSE(r.filterByText(QStringLiteral("zed")));

    const Reservation bare = Reservation::fromJson(Json{{"id", "R2"}});
    // First and last name are joined with a space even when both are empty, so a missing customer
    // gives " " and not an empty text.
    EXPECT_EQ(bare.getFullNameCustomer(), QStringLiteral(" "));
    EXPECT_EQ(bare.getPhoneNumber(), QString());
    // An empty search text matches even a reservation that has nothing to search in.
    EXPECT_TRUE(bare.filterByText(QString()));
    EXPECT_FALSE(bare.filterByText(QStringLiteral("a")));
}

TEST(Reservation, StartEndAndFuture)
{
    // The manual clock supplies the current time, so the future check depends on the moments set
    // here and not on when the test runs.
    test::ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(17, 0)));
    const Reservation r = reservation("2026-01-15T18:00:00");
    EXPECT_EQ(r.getStartTime(), QStringLiteral("18:00"));
    // The argument is a duration in seconds: 5400 is 90 minutes, which takes 18:00 to 19:30.
    EXPECT_EQ(r.getEndTime(5400), QStringLiteral("19:30"));
    EXPECT_TRUE(r.isFutureStartTime());
    clock.set(QDateTime(QDate(2026, 1, 15), QTime(18, 0)));
    EXPECT_TRUE(r.isFutureStartTime()); // a start equal to now counts as future
    // One second past the start is enough to end the future state.
    clock.set(QDateTime(QDate(2026, 1, 15), QTime(18, 0, 1)));
    EXPECT_FALSE(r.isFutureStartTime());

    const Reservation utc = reservation("2026-01-15T09:00:00Z");
    // A start with a Z suffix is UTC and is shown in local time. The expected text goes through
    // the same conversion, so the test holds in whatever time zone the machine uses.
    EXPECT_EQ(utc.getStartTime(), QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC)
                                      .toLocalTime()
                                      .toString(QStringLiteral("HH:mm")));

    // A start that cannot be parsed gives empty texts and is not in the future; decoding itself
    // still succeeds.
    for (const char *unreadable : {"", "tonight"}) {
        const Reservation u = reservation(unreadable);
        EXPECT_EQ(u.getStartTime(), QString()) << unreadable;
        EXPECT_EQ(u.getEndTime(5400), QString()) << unreadable;
        EXPECT_FALSE(u.isFutureStartTime()) << unreadable;
    }
}

TEST(Reservation, SeatedStatus)
{
    const struct
    {
        const char *status;
        SeatedStatus expected;
    } cases[] = {{"", SeatedStatus::OnSeated},
                 {"seated", SeatedStatus::OnSeated},
                 {"check_req", SeatedStatus::AfterSeated},
                 {"ready", SeatedStatus::AfterSeated},
                 {"arrived", SeatedStatus::BeforeSeated},
                 {"Arrived", SeatedStatus::OnSeated}};
    for (const auto &c : cases) {
        Reservation r;
        r.status = QString::fromLatin1(c.status);
        EXPECT_EQ(r.seatedStatus(), c.expected) << c.status;
    }
}

TEST(Reservation, JsonFormAndOrderSequence)
{
    const Reservation r = Reservation::fromJson(Json{{"id", "R1"}, {"order_sequence", 12}});
    // The order sequence is kept as the JSON value that was sent, so the number 12 is written back
    // as 12 and not as "12". When absent it is written as an empty text.
    EXPECT_EQ(r.orderCode, Json(12));
    EXPECT_EQ(r.toJson()["order_sequence"].dump(), "12");
    EXPECT_EQ(Reservation::fromJson(Json{{"id", "R1"}}).toJson()["order_sequence"], "");

    const Reservation full = reservation("2026-01-15T18:00:00");
    const Json out = full.toJson();
    // Comparing the dumped texts also covers key order and number formatting.
    EXPECT_EQ(Reservation::fromJson(out).toJson().dump(), out.dump());
    std::vector<std::string> keys;
    for (const auto &[key, value] : out.items())
        keys.push_back(key);
    // The order of the keys is part of what is checked, so adding or moving a field in toJson
    // means updating this list.
    EXPECT_EQ(keys, (std::vector<std::string>{"id",
                                              "start_at",
                                              "updated_at",
                                              "shop_ref",
                                              "num_people",
                                              "num_people_adult",
                                              "num_people_senior",
                                              "num_people_child",
                                              "num_people_baby",
                                              "duration",
                                              "status",
                                              "source",
                                              "tables",
                                              "primary_customer",
                                              "customers",
                                              "is_using",
                                              "open_date",
                                              "order_sequence",
                                              "used_pos_tables",
                                              "pos_tables_is_paid",
                                              "check_number",
                                              "memo",
                                              "memo2"}));
    // Table C was built without pos_table, yet the key is written with an explicit null.
    EXPECT_EQ(out["tables"][2]["pos_table"], nullptr);

    // Each text breaks one rule: a missing or null id, a table that is no object, a table without
    // its id, a count sent as text, and an embedded customer with no content.
    for (const char *text :
         {R"({})", R"({"id": null})", R"({"id": "R", "tables": [1]})",
          R"({"id": "R", "tables": [{"name": "A"}]})", R"({"id": "R", "num_people": "4"})",
          R"({"id": "R", "primary_customer": {"customer_lite_embed": {}}})"})
        EXPECT_THROW(Reservation::fromJson(Json::parse(text)), DecodeError) << text;
}

TEST(ReservationCustomer, ConvertsToCrmCustomer)
{
    // The password is static state that convertCrmCustomer reads, so it must be set before the
    // conversion. It is cleared further down so that later tests do not inherit it.
    Customer::setDefaultPassword(QStringLiteral("pw"));
    const TCCustomer male = TCCustomer::fromJson(Json::parse(
        R"({"id": "1", "first_name": "Ann", "sex": 1,
            "phones": [{"id": "p", "number": "090"}, {"id": "q", "number": "080"}],
            "emails": [{"id": "e", "email": "ann@example.com"}]})"));
    const Customer c = male.convertCrmCustomer();
    // The missing last name still leaves the joining space, hence "Ann ".
    EXPECT_EQ(c.fullName, QStringLiteral("Ann "));
    EXPECT_EQ(c.gender, QStringLiteral("M"));
    // Of the two phones, the first in the list is taken.
    EXPECT_EQ(c.phoneNumber, QStringLiteral("090"));
    EXPECT_EQ(c.email, QStringLiteral("ann@example.com"));
    EXPECT_EQ(c.password, QStringLiteral("pw"));
    // The customer's id "1" is not carried over; the converted record starts without one.
    EXPECT_FALSE(c.id);
    Customer::setDefaultPassword(QString());

    const Customer unknown =
        TCCustomer::fromJson(Json{{"id", "2"}, {"sex", 0}}).convertCrmCustomer();
    // A sex of 0 leaves the gender unset, and an empty phone list leaves the number unset instead
    // of storing an empty text.
    EXPECT_FALSE(unknown.gender);
    EXPECT_FALSE(unknown.phoneNumber);
    EXPECT_EQ(unknown.fullName, QStringLiteral(" "));

    const Phone a = Phone::fromJson(Json{{"id", "1"}, {"number", "090"}, {"tag", "home"}});
    const Phone b = Phone::fromJson(Json{{"id", "1"}, {"number", "090"}, {"tag", "work"}});
    // The tag takes no part in equality, so "home" and "work" are the same phone here.
    EXPECT_EQ(a, b);
    EXPECT_THROW(Phone::fromJson(Json{{"id", "1"}}), DecodeError);
}

TEST(ReservationService, ShopAndWebhook)
{
    const TCShop shop = TCShop::fromJson(
        Json::parse(R"({"id": "S", "slug": "main", "name_translations": {"en": "Main"}})"));
    EXPECT_EQ(shop.nameTranslations->en, QStringLiteral("Main"));
    // Missing texts are written as empty strings, but a missing translation object is written as
    // null.
    EXPECT_EQ(shop.toJson().dump(),
              R"({"id":"S","slug":"main","country":"","currency":"","time_zone":"",)"
              R"("name_translations":{"en":"Main"},"internal_name_translations":null})");
    const TCWebhook hook =
        TCWebhook::fromJson(Json::parse(R"({"id": "W", "shop_ids": ["S", "T"]})"));
    EXPECT_EQ(hook.shopIds.size(), 2);
    EXPECT_EQ(hook, TCWebhook::fromJson(hook.toJson()));
    // Shop ids must be texts; a number in the list makes the whole webhook fail.
    EXPECT_THROW(TCWebhook::fromJson(Json::parse(R"({"id": "W", "shop_ids": [1]})")), DecodeError);
}
