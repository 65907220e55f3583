/*
 * Checks how a point-of-sale record is decoded, written back, refused, compared and cloned.
 * Decoding fills every missing key with a default, and writing emits the full key set in a fixed
 * order, so a record can go through JSON and return equal. Its currency is held by shared pointer
 * but compared by value, which the equality and clone tests look at from both sides.
 */
#include "app/domain/pos.h"
#include "tests/support/json_keys.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

using brevane::test::keysOf;

// Only the origin's decimal places vary, so two results with different arguments differ in that
// one value.
Json currencyJson(int digits)
{
    return Json{{"origin_currency_value", 1},
                {"origin", {{"code", "JPY"}, {"decimal_digit", digits}, {"unit", "¥"}}},
                {"destination_currency_value", 0.0067},
                {"destination", {{"code", "USD"}, {"decimal_digit", 2}, {"unit", "$"}}},
                {"stdate", "20240101"},
                {"eddate", "20241231"}};
}

} // namespace

TEST(Pos, EmptyObjectGivesEveryDefaultAndAllTwentyKeys)
{
    const Pos pos = Pos::fromJson(Json::object());
    EXPECT_FALSE(pos.id.has_value());
    EXPECT_FALSE(pos.storeId.has_value());
    EXPECT_EQ(pos.status, PosStatus::Opened);
    EXPECT_EQ(pos.currency, nullptr);
    EXPECT_EQ(pos, Pos());

    const Json expected = Json::parse(R"({
        "pos_no": null, "pos_status": "Opened", "primary_pos_no": "", "store_id": null,
        "store_name": "", "open_date": "", "last_check_no": 0, "last_reciept_no": 0,
        "last_system_check_no": 0, "last_order_no": 0, "open_cash": 0.0, "is_settle": false,
        "is_primary_pos_settle": false, "store_short_name": "", "store_phone": "",
        "first_line_store_address": "", "second_line_store_address": "", "store_website": "",
        "brand_id": "", "currency": null})");
    const Json out = pos.toJson();
    EXPECT_EQ(keysOf(out), keysOf(expected));
    // Comparing the dumped text is stricter than comparing values: it also fixes the key order and
    // the 0.0 form of open_cash.
    EXPECT_EQ(out.dump(), expected.dump());
}

TEST(Pos, DecodesAFullRecordAndWritesItBack)
{
    Json j = Json::parse(R"({
        "pos_no": "02", "pos_status": "Closed", "primary_pos_no": "01", "store_id": "S9",
        "store_name": "Harbour Grill", "open_date": "20240501", "last_check_no": 7,
        "last_reciept_no": 8, "last_system_check_no": 9, "last_order_no": 10,
        "open_cash": 1500, "is_settle": true, "is_primary_pos_settle": true,
        "store_short_name": "HG", "store_phone": "03-1234", "first_line_store_address": "1 Quay",
        "second_line_store_address": "Port", "store_website": "example.org", "brand_id": "B1"})");
    j["currency"] = currencyJson(0);
    const Pos pos = Pos::fromJson(j);
    EXPECT_EQ(pos.status, PosStatus::Closed);
    EXPECT_EQ(enumText(pos.status), "PosStatus.Closed");
    // The key is spelled last_reciept_no in the JSON, and both reading and writing depend on that
    // spelling.
    EXPECT_EQ(pos.lastReceiptNo, 8);
    EXPECT_DOUBLE_EQ(pos.openCash, 1500.0);
    ASSERT_NE(pos.currency, nullptr);
    ASSERT_TRUE(pos.currency->origin.has_value());
    EXPECT_EQ(pos.currency->origin->decimalDigit, 0);

    const Json out = pos.toJson();
    // The input was the integer 1500; the member is a double, so it is written with a decimal
    // point.
    EXPECT_EQ(out["open_cash"].dump(), "1500.0");
    EXPECT_EQ(out["currency"], pos.currency->toJson());
    EXPECT_EQ(Pos::fromJson(out), pos);
    // Equality skips some members, such as the phone number, so the JSON is compared as well.
    EXPECT_EQ(Pos::fromJson(out).toJson(), out);

    // A numeric POS number is read as its digits.
    EXPECT_EQ(Pos::fromJson(Json{{"pos_no", 3}}).id, "3");
}

TEST(Pos, RefusesUnknownStatusesAndWrongKinds)
{
    try {
        Pos::fromJson(Json{{"pos_status", "closed"}});
        FAIL() << "decoded a lower-case status";
    } catch (const DecodeError &e) {
        // The error names the offending key, quotes the refused value and lists the accepted
        // names. Matching is case-sensitive, so "closed" is not Closed.
        EXPECT_EQ(e.path(), "pos_status");
        EXPECT_NE(e.problem().find("\"closed\""), std::string::npos);
        EXPECT_NE(e.problem().find("Opened"), std::string::npos);
        EXPECT_NE(e.problem().find("Closed"), std::string::npos);
    }
    // No value is converted to the wanted kind: 0 does not pass for false, nor "7" for 7. Although
    // pos_no accepts an integer, it refuses a boolean.
    const std::vector<std::pair<const char *, Json>> cases = {
        {"last_check_no", "7"}, {"last_order_no", 1.5}, {"open_cash", "100"}, {"is_settle", 0},
        {"store_name", 12},     {"currency", "JPY"},    {"pos_no", true},     {"store_id", 1.5},
    };
    for (const auto &[key, value] : cases) {
        try {
            Pos::fromJson(Json{{key, value}});
            ADD_FAILURE() << key << " = " << value.dump();
        } catch (const DecodeError &e) {
            EXPECT_EQ(e.path(), key);
        }
    }
}

TEST(Pos, EqualityCoversTheShiftAndTheCurrency)
{
    Pos a = Pos::fromJson(Json{{"pos_no", "01"}, {"currency", currencyJson(0)}});
    Pos b = a;
    // Phone, website and brand lie outside equality and therefore outside the hash.
    b.storePhone = "000";
    b.storeWebsite = "elsewhere";
    b.brandId = "B2";
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    Pos cash = a;
    cash.openCash = 10;
    EXPECT_NE(a, cash);

    // A new record whose only change is the currency's decimal places is a new state.
    const Pos twoDigits = Pos::fromJson(Json{{"pos_no", "01"}, {"currency", currencyJson(2)}});
    EXPECT_NE(a, twoDigits);
    Pos noCurrency = a;
    // Resets this copy's pointer only; a keeps its currency.
    noCurrency.currency.reset();
    EXPECT_NE(a, noCurrency);
    // An equal currency decoded apart still compares equal.
    EXPECT_EQ(a, Pos::fromJson(a.toJson()));
    // a and b are equal and collapse into one entry, so four records leave three.
    EXPECT_EQ(QSet<Pos>({a, b, cash, twoDigits}).size(), 3);
}

TEST(Pos, CloneSharesTheCurrencyButNotTheMembers)
{
    const Pos source =
        Pos::fromJson(Json{{"open_date", "20240501"}, {"currency", currencyJson(0)}});
    Pos opened = source.clone();
    opened.currentOpenDate = "20240502";
    opened.openCash = 30000;
    EXPECT_EQ(source.currentOpenDate, "20240501");
    EXPECT_DOUBLE_EQ(source.openCash, 0.0);
    // Both records point at one object, so a different currency for one of them needs a new
    // object, not an edit of this one.
    EXPECT_EQ(opened.currency.get(), source.currency.get());
}
