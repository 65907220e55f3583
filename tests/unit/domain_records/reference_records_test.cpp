/*
 * Checks the small reference records: which keys they need, which defaults they take, and whether
 * they survive being written and read again. Errors are compared through one helper that reduces a
 * failed decode to the path of the key. The later tests cover lookups over whole lists, where an
 * unknown code gives a default or "off", and equality of system variables, which decides whether a
 * refetched list counts as changed.
 */
#include "app/core/app_locale.h"
#include "app/core/screen_resolution.h"
#include "app/domain/reference/app_feature.h"
#include "app/domain/reference/brv_version.h"
#include "app/domain/reference/currency_rate.h"
#include "app/domain/reference/reason_message.h"
#include "app/domain/reference/system_language.h"
#include "app/domain/reference/system_variable.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Works for any record with a static fromJson. It returns the path held by the DecodeError, or an
// empty text when decoding succeeds, so a wrongly accepted input shows up as a mismatch with the
// expected key.
template <class Record> std::string failingKey(const char *text)
{
    try {
        Record::fromJson(Json::parse(text));
    } catch (const DecodeError &e) {
        return e.path();
    }
    return "";
}

TEST(ReferenceRecords, RequiredKeysAndTypes)
{
    EXPECT_EQ(failingKey<Currency>(R"({"code": "JPY", "decimal_digit": 0})"), "unit");
    // The value 2.0 is refused although it is whole: an integer field does not take a number
    // written as a double.
    EXPECT_EQ(failingKey<Currency>(R"({"code": "JPY", "decimal_digit": 2.0, "unit": "¥"})"),
              "decimal_digit");
    EXPECT_EQ(failingKey<Currency>(R"({"code": null, "decimal_digit": 0, "unit": "¥"})"), "code");
    // The error comes from the currency inside the rate, so its key is prefixed with "origin.".
    // The absent destination is not reported.
    EXPECT_EQ(failingKey<CurrencyRate>(
                  R"({"origin_currency_value": 1, "destination_currency_value": 1,
                      "stdate": "", "eddate": "", "origin": {"code": "X", "unit": "x"}})"),
              "origin.decimal_digit");
    EXPECT_EQ(failingKey<SystemVariable>(R"({"code": "A", "value": 1, "posno": "01"})"), "value");
    EXPECT_EQ(failingKey<AppFeature>(R"({"feature_name": "x"})"), "feature_id");
    EXPECT_EQ(failingKey<SystemLanguage>(R"({})"), "langcd");
    EXPECT_EQ(failingKey<ReasonMessage>(R"({"reason_detail": "x"})"), "reason_code");
    // Only presence is required: an empty change log is accepted in the round-trip test below.
    EXPECT_EQ(failingKey<BRVVersion>(R"({"id": 1, "app_name": "a", "app_version": "1.0",
        "app_type": "brv", "index_version": 3, "download_link": "x.apk"})"),
              "change_log");
    EXPECT_EQ(failingKey<ScreenResolution>(R"({"width": "1280"})"), "width");
}

TEST(ReferenceRecords, DefaultsAndRoundTrips)
{
    const Json rateJson = Json::parse(R"({"origin_currency_value": 1, "origin":
        {"code": "JPY", "decimal_digit": 0, "unit": "¥"}, "destination_currency_value": 0.0067,
        "destination": null, "stdate": "20260101", "eddate": "20261231"})");
    const CurrencyRate rate = CurrencyRate::fromJson(rateJson);
    ASSERT_TRUE(rate.origin.has_value());
    EXPECT_EQ(rate.origin->decimalDigit, 0);
    EXPECT_FALSE(rate.destination.has_value());
    // Whole numbers read into double fields are written as 1.0, an absent currency is written as
    // null, and the yen sign is not escaped.
    EXPECT_EQ(
        rate.toJson().dump(),
        R"({"origin_currency_value":1.0,"origin":{"code":"JPY","decimal_digit":0,"unit":"¥"},)"
        R"("destination_currency_value":0.0067,"destination":null,"stdate":"20260101",)"
        R"("eddate":"20261231"})");
    EXPECT_EQ(CurrencyRate::fromJson(rate.toJson()), rate);

    const AppFeature feature =
        AppFeature::fromJson(Json::parse(R"({"feature_id": "SEND_TO_KITCHEN"})"));
    // A feature is active unless the reply says otherwise. The version record at the end of this
    // test goes the other way: without the key it is inactive.
    EXPECT_TRUE(feature.isActive);
    EXPECT_FALSE(feature.mandatory);
    EXPECT_FALSE(
        AppFeature::fromJson(Json::parse(R"({"feature_id": "A", "is_active": false})")).isActive);
    const QList<AppFeature> features = {
        feature, AppFeature::fromJson(Json::parse(R"({"feature_id": "B", "is_active": false})"))};
    // A feature is on only if it is listed and active: B is listed but inactive and C is not
    // listed, and both read as off.
    EXPECT_TRUE(AppFeature::isOn(features, QStringLiteral("SEND_TO_KITCHEN")));
    EXPECT_FALSE(AppFeature::isOn(features, QStringLiteral("B")));
    EXPECT_FALSE(AppFeature::isOn(features, QStringLiteral("C")));

    const AppLocale locale = AppLocale::fromJson(Json::parse(R"({"languageCode": "ja"})"));
    EXPECT_EQ(locale.flagImageName, QString());
    EXPECT_EQ(locale.displayName, QString());
    // The language code alone is enough to build the locale; the flag and the display name may
    // stay empty.
    EXPECT_EQ(locale.locale().language(), QLocale::Japanese);
    EXPECT_EQ(locale.toJson().dump(),
              R"({"languageCode":"ja","flagImageName":"","displayName":""})");

    // A missing side reads as 0, so code that divides by the height has to expect zero.
    EXPECT_EQ(ScreenResolution::fromJson(Json::parse(R"({"width": 1280})")),
              (ScreenResolution{1280, 0}));
    EXPECT_EQ(ScreenResolution::fromJson(Json::parse(R"({"width": 1280, "height": 720})")),
              (ScreenResolution{1280, 720}));

    const BRVVersion version = BRVVersion::fromJson(Json::parse(R"({"id": 1, "app_name": "a",
        "app_version": "1.2.0", "app_type": "brv", "index_version": 3, "change_log": "",
        "download_link": "https://example.invalid/a.apk"})"));
    EXPECT_FALSE(version.isActive);
    EXPECT_EQ(BRVVersion::fromJson(version.toJson()), version);
}

TEST(ReferenceRecords, SystemVariablesCompareByTheirValues)
{
    const SystemVariable a{
        QStringLiteral("COLUMN_MENU"), QStringLiteral("4"), QStringLiteral("01"), {}};
    SystemVariable b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.value = QStringLiteral("5");
    EXPECT_NE(a, b) << "a refetched list with a changed value counts as changed";
    b = a;
    // The description counts for equality too, although it has no part in the readings tested
    // below.
    b.description = QStringLiteral("columns");
    EXPECT_NE(a, b);
}

TEST(ReferenceRecords, SystemVariableReadings)
{
    // Fills in a fixed position and an empty description, as the readings depend on code and value
    // alone.
    auto var = [](const char *code, const char *value) {
        return SystemVariable{
            QString::fromLatin1(code), QString::fromLatin1(value), QStringLiteral("01"), {}};
    };
    // An empty list gives the built-in values: 4 columns, text size 10 and categories not
    // expanded.
    EXPECT_EQ(SystemVariable::columnMenu({}), 4);
    EXPECT_EQ(SystemVariable::textSizeMenu({}), 10.0);
    EXPECT_FALSE(SystemVariable::categoryExpand({}));
    // COLUMN_MENU is listed twice on purpose: 3 must win over the later 6, so the order of the
    // list matters.
    const QList<SystemVariable> vars = {var("COLUMN_MENU", "3"), var("COLUMN_MENU", "6"),
                                        var("TEXT_SIZE_MENU", "12.5"), var("CATEGORY_EXPAND", "1")};
    EXPECT_EQ(SystemVariable::columnMenu(vars), 3) << "the first variable with the code";
    EXPECT_EQ(SystemVariable::textSizeMenu(vars), 12.5);
    EXPECT_TRUE(SystemVariable::categoryExpand(vars));
    // Besides "0", the word "false" and an empty text also mean off, so a test for "not zero"
    // alone would not do.
    for (const char *off : {"0", "false", ""})
        EXPECT_FALSE(SystemVariable::categoryExpand({var("CATEGORY_EXPAND", off)})) << off;
}

} // namespace
