/*
 * Checks how customer records and their history rows are read from JSON, written back and
 * compared. Most tests decode a short literal, then look at the fields or encode the record again,
 * so defaults, refused input and the order of keys are all fixed here. Customers have two
 * encodings, and the password belongs to just one of them. Decoding and copying both fall back on
 * a default password held outside the records, which the fixture sets before a test and clears
 * after it.
 */
#include "app/domain/customer/customer.h"
#include "app/domain/customer/customer_point_history.h"
#include "app/domain/customer/payment_history.h"
#include "tests/support/json_keys.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

class CustomerTest : public ::testing::Test
{
protected:
    // The default is static state, so it is set anew for each test and does not depend on which
    // test ran before.
    void SetUp() override { Customer::setDefaultPassword(QStringLiteral("crm-default")); }
    // Cleared so that the value does not leak into other tests of the same program.
    void TearDown() override { Customer::setDefaultPassword(QString()); }
};

using brevane::test::keysOf;

} // namespace

TEST_F(CustomerTest, DecodesDefaultsAndEncodesAllKeysInOrder)
{
    // An absent key and an explicit null must lead to the same defaults. The text is added to the
    // failure message to tell which of the two inputs broke.
    for (const char *text : {R"({})", R"({"password": null, "crm_source": null})"}) {
        const Customer c = Customer::fromJson(Json::parse(text));
        EXPECT_EQ(c.password, QStringLiteral("crm-default")) << text;
        EXPECT_EQ(c.crmSource, CrmSource::CRM) << text;
        EXPECT_FALSE(c.id.has_value());
        EXPECT_FALSE(c.lastLoginDateTime.has_value());
    }
    // Encoding a customer decoded from an empty object shows that keys are written even when there
    // is no value for them.
    const Json out = Customer::fromJson(Json::object()).toRegistrationJson();
    // Compared position by position, so a key that merely moves fails the test as well. The list
    // is not const because the password is taken out of it further down.
    std::vector<std::string> expected = {"id",
                                               "full_name",
                                               "phone_number",
                                               "date_of_birth",
                                               "today_is_birth",
                                               "email",
                                               "gender",
                                               "address",
                                               "password",
                                               "levels",
                                               "level_name",
                                               "note",
                                               "unique_code",
                                               "qr_code",
                                               "total_point",
                                               "available_point",
                                               "expire_point",
                                               "created_at",
                                               "expire_date",
                                               "crm_source",
                                               "last_login_time"};
    EXPECT_EQ(keysOf(out), expected);
    // Every other body: the same keys in the same order, without the password.
    std::erase(expected, "password");
    EXPECT_EQ(keysOf(Customer::fromJson(Json::object()).toJson()), expected);
    // A missing id is written as null, not left out.
    EXPECT_EQ(out["id"], nullptr);
    EXPECT_EQ(out["crm_source"], "CRM");

    // Any source other than the default has to survive the way in and out under the same spelling.
    const Customer l = Customer::fromJson(Json::parse(R"({"crm_source": "LARKWOOD"})"));
    EXPECT_EQ(l.crmSource, CrmSource::LARKWOOD);
    EXPECT_EQ(l.toJson()["crm_source"], "LARKWOOD");
}

TEST_F(CustomerTest, RefusesWrongKinds)
{
    // Each text has one fault: a number as id, a fraction of a point, a number among the levels, a
    // source in lower case, a date in words, a month 13 and a word in place of a boolean. Wrong
    // input throws; it does not fall back to the defaults used for absent keys.
    for (const char *text :
         {R"({"id": 5})", R"({"total_point": 1.5})", R"({"levels": [1]})",
          R"({"crm_source": "crm"})", R"({"last_login_time": "yesterday"})",
          R"({"last_login_time": "2024-13-05T10:20:30"})", R"({"today_is_birth": "yes"})"})
        EXPECT_THROW(Customer::fromJson(Json::parse(text)), DecodeError) << text;
}

TEST_F(CustomerTest, PasswordOnlyInTheRegistrationForm)
{
    Customer c = Customer::fromJson(Json::parse(R"({"id": "C1", "password": "s3cret"})"));
    EXPECT_EQ(c.toRegistrationJson()["password"], "s3cret"); // the CRM still receives it
    EXPECT_FALSE(c.toJson().contains("password"));
    EXPECT_EQ(c.toJson()["id"], "C1");
    // Both the value and the key are looked for, so the text form must not even hint at a
    // password.
    EXPECT_FALSE(c.toString().contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(c.toString().contains(QStringLiteral("password")));
    // Shows that the text form still has content; an empty string would pass the two checks above.
    EXPECT_TRUE(c.toString().contains(QStringLiteral("C1")));
}

TEST_F(CustomerTest, LastLoginWithZoneIsConvertedToLocalTime)
{
    const Customer zoned =
        Customer::fromJson(Json::parse(R"({"last_login_time": "2024-03-05T10:20:30.123+09:00"})"));
    ASSERT_TRUE(zoned.lastLoginDateTime);
    EXPECT_EQ(zoned.lastLoginDateTime->timeSpec(), Qt::LocalTime);
    // 10:20:30 at +09:00 is 01:20:30 UTC. Comparing in UTC keeps the result independent of the
    // time zone of the machine. The expected time has no milliseconds, so the .123 is dropped from
    // the decoded value.
    EXPECT_EQ(zoned.lastLoginDateTime->toUTC(),
              QDateTime(QDate(2024, 3, 5), QTime(1, 20, 30), Qt::UTC));
    // Encoding gives back the text as received, with its fraction and offset, although the decoded
    // value has lost both.
    EXPECT_EQ(zoned.toJson()["last_login_time"], "2024-03-05T10:20:30.123+09:00");

    const Customer utc =
        Customer::fromJson(Json::parse(R"({"last_login_time": "2024-03-05T10:20:30Z"})"));
    EXPECT_EQ(utc.lastLoginDateTime->toUTC(),
              QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::UTC));

    // Without a zone the text is taken as local time, and the half second is dropped here too.
    const Customer local =
        Customer::fromJson(Json::parse(R"({"last_login_time": "2024-03-05T10:20:30.5"})"));
    EXPECT_EQ(*local.lastLoginDateTime,
              QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::LocalTime));
}

TEST_F(CustomerTest, NewAndOnlineCompareTheWholeDate)
{
    // The clock is not passed to anything: creating it sets what the customers take as now, so it
    // has to exist before the first check.
    test::ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    // Takes the creation time first and the login time second; both go through decoding like real
    // input.
    const auto customer = [](const char *created, const char *login) {
        Json j = Json::object();
        j["created_at"] = created;
        j["last_login_time"] = login;
        return Customer::fromJson(j);
    };
    const Customer today = customer("2026-03-05T08:00:00", "2026-03-05T11:59:00");
    EXPECT_TRUE(today.isNew());
    EXPECT_TRUE(today.isOnline());
    // Same day of the month, one month earlier: comparing the day alone would call this customer
    // new. The next one has the same day and month a year earlier, which catches a comparison that
    // leaves out the year.
    const Customer lastMonth = customer("2026-02-05T08:00:00", "2026-02-05T11:59:00");
    EXPECT_FALSE(lastMonth.isNew());
    EXPECT_FALSE(lastMonth.isOnline());
    const Customer lastYear = customer("2025-03-05T08:00:00", "2025-03-05T11:59:00");
    EXPECT_FALSE(lastYear.isNew());
    EXPECT_FALSE(lastYear.isOnline());
    // A customer without dates is neither new nor online.
    EXPECT_FALSE(Customer{}.isNew());
    EXPECT_FALSE(Customer{}.isOnline());
    Customer unreadable;
    // The creation date is kept as text, so it can hold something unreadable; that gives false and
    // must not throw.
    unreadable.createdDate = QStringLiteral("soon");
    EXPECT_FALSE(unreadable.isNew());
}

TEST_F(CustomerTest, EqualityCopiesAndSameInfo)
{
    Customer a;
    a.id = QStringLiteral("1");
    a.phoneNumber = QStringLiteral("090");
    a.fullName = QStringLiteral("Ann");
    Customer b = a;
    // The name is not part of equality, so two customers with the same id and phone number stay
    // equal after one is renamed.
    b.fullName = QStringLiteral("Bob");
    EXPECT_EQ(a, b);
    // Equal customers need equal hashes, or a hash container would keep both and miss lookups.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(Customer{}, Customer{});
    Customer emptyId;
    // An empty id and an absent one count as the same in a comparison.
    emptyId.id = QString();
    emptyId.phoneNumber = QStringLiteral("090");
    Customer noId;
    noId.phoneNumber = QStringLiteral("090");
    EXPECT_EQ(emptyId, noId);

    Customer full = a;
    full.note = QStringLiteral("VIP");
    full.address = QStringLiteral("Main street");
    full.password = QStringLiteral("pw");
    full.totalPoints = 40;
    // A copy without arguments does not carry everything: the points stay, but the note comes back
    // empty, the address absent and the password as the default. Callers that need those fields
    // have to set them again. The copy still equals its source, so equality cannot reveal the
    // loss.
    const Customer copy = full.copyWiths();
    EXPECT_EQ(copy, full);
    EXPECT_EQ(copy.note, QString());
    EXPECT_FALSE(copy.address);
    EXPECT_EQ(copy.password, QStringLiteral("crm-default"));
    EXPECT_EQ(copy.totalPoints, 40);
    // The arguments are e-mail, full name and gender in that order; nullopt for the name keeps
    // "Ann".
    const Customer edited =
        full.copyWiths(QStringLiteral("a@b.c"), std::nullopt, QStringLiteral("F"));
    EXPECT_EQ(edited.email, QStringLiteral("a@b.c"));
    EXPECT_EQ(edited.fullName, QStringLiteral("Ann"));
    EXPECT_EQ(edited.gender, QStringLiteral("F"));

    Customer x = a;
    Customer y = b;
    // This comparison, unlike equality, looks at personal details, so the names have to match
    // before the gender is varied alone.
    y.fullName = a.fullName;
    EXPECT_TRUE(x.checkSameInfo(y)); // both e-mails absent
    y.gender = QStringLiteral("M");
    EXPECT_FALSE(x.checkSameInfo(y));
}

// Uses no fixture, since these rows do not involve the default password.
TEST(CustomerHistory, PointAndPaymentRows)
{
    const auto row = CustomerPointHistory::fromJson(Json::parse(
        R"({"id": 3, "detail": "Lunch", "type": "earn", "point": 12, "created_at": "2024-03-05"})"));
    EXPECT_EQ(row.type, PointType::earn);
    // Comparing the dumped text checks the order of the keys and the plain integers along with the
    // values.
    EXPECT_EQ(row.toJson().dump(),
              R"({"id":3,"detail":"Lunch","type":"earn","point":12,"created_at":"2024-03-05"})");
    // The faults in turn: no detail, no points, an unknown type and a detail that is null. Unlike
    // the customer's password, a required field does not accept null as a request for a default.
    for (const char *text :
         {R"({"point": 1, "created_at": "x"})", R"({"detail": "d", "created_at": "x"})",
          R"({"detail": "d", "point": 1, "created_at": "x", "type": "gift"})",
          R"({"detail": null, "point": 1, "created_at": "x"})"})
        EXPECT_THROW(CustomerPointHistory::fromJson(Json::parse(text)), DecodeError) << text;

    // Only some of the keys are given, so decoding must accept a bill without the others.
    const auto bill = PaymentHistory::fromJson(
        Json::parse(R"({"total": 1500, "store": {"name": "Main", "code": "S1"}, "sonin": 2})"));
    EXPECT_EQ(bill.total, 1500);
    ASSERT_TRUE(bill.store);
    EXPECT_EQ(bill.store->code, QStringLiteral("S1"));
    // Encoding and decoding again must give an equal bill, with the nested store included.
    EXPECT_EQ(PaymentHistory::fromJson(bill.toJson()), bill);
    // A fraction is refused, not rounded.
    EXPECT_THROW(PaymentHistory::fromJson(Json::parse(R"({"sonin": 1.5})")), DecodeError);
}
