/*
 * Checks the record tables, in which one list of fields per type drives reading from JSON, writing
 * to JSON, equality and hashing. Two records, Sample and the Part it nests, bring together the
 * field kinds and flags under test. The tests decode with fromJson, look at the members or at the
 * path and problem of the DecodeError, and encode with toJson to check key order and number form.
 * The limits of whole numbers are also checked by calling wholeNumber directly for three integer
 * types.
 */
#include "app/core/record_fields.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace record_fields_test {

using brevane::DecodeError;
using brevane::Json;

// The identifiers are also the texts in the JSON, and the type name appears in the error for an
// unknown value, so renaming either changes what the tests below expect.
BREVANE_WIRE_ENUM(Shade, Light, Dark)

struct Part
{
    QString code;
    double amount = 0;

    // Declared only: the BREVANE_RECORD entry for the type supplies the bodies of fromJson,
    // toJson, the comparison and qHash.
    static Part fromJson(const Json &j);
    Json toJson() const;
    bool operator==(const Part &other) const;
};

// Qt finds qHash through the type of its argument, so it is a free function in the same namespace
// as Part.
size_t qHash(const Part &part, size_t seed = 0);

struct Sample
{
    QString name;
    qint64 count = 0;
    double price = 0;
    // Starts as true while the table gives false as the fallback. A decoded record without the key
    // has false, which shows that the table wins over this initial value. The mode member is set
    // up the same way with two texts.
    bool active = true;
    QString mode = QStringLiteral("set here");
    // Dark is the second enumerator and the table has no fallback for it, so a missing key that
    // still gives Dark proves that the initial value was kept.
    Shade shade = Shade::Dark;
    std::optional<QString> note;
    // Keeps whatever JSON value arrives, so an id may be a number or text, and 12 and "12" remain
    // different ids.
    Json id;
    std::optional<Part> part;
    QList<Part> parts;
    QList<QString> tags;
    std::shared_ptr<Part> shared;
    QString received;
    // Has no JSON key: its local entry in the table only brings it into equality and the hash.
    bool selected = false;

    static Sample fromJson(const Json &j);
    Json toJson() const;
    bool operator==(const Sample &other) const;
};

size_t qHash(const Sample &sample, size_t seed = 0);

// The order of the entries is the order in which toJson writes the keys. Compared brings a member
// into == and qHash, Required makes an absent key an error, ReadOnly is read but not written, and
// NullIsEmpty lets an absent value equal the empty one. A custom entry with nullptr for its reader
// is only written. Moving an entry or changing its flags therefore changes the JSON or the meaning
// of equality.
BREVANE_RECORD(Part, field(&Part::code, "code", Compared), field(&Part::amount, "amount", Compared))

BREVANE_RECORD(Sample, field(&Sample::name, "name", Required | Compared),
               field(&Sample::count, "count", Compared), field(&Sample::price, "price"),
               field(&Sample::active, "active", Optional, false),
               field(&Sample::mode, "mode", Shared, u"fallback"), field(&Sample::shade, "shade"),
               field(&Sample::note, "note", Compared | NullIsEmpty),
               field(&Sample::id, "id", Compared | NullIsEmpty), field(&Sample::part, "part"),
               field(&Sample::parts, "parts", Compared), field(&Sample::tags, "tags"),
               field(&Sample::shared, "shared", Compared),
               field(&Sample::received, "received", ReadOnly),
               custom<Sample>("label", nullptr,
                              [](const Sample &s) { return brevane::json::str(s.name + s.mode); }),
               local(&Sample::selected, Compared))

std::vector<std::string> keysOf(const Json &j)
{
    // Gives the keys in the order in which the object holds them. The order checks below depend on
    // Json keeping insertion order instead of sorting.
    std::vector<std::string> keys;
    for (const auto &[key, value] : j.items())
        keys.push_back(key);
    return keys;
}

TEST(RecordFields, WritesEveryKeyInTableOrderWhateverOrderItWasReadIn)
{
    // The keys stand in exactly the reverse of the table order. If toJson followed the input,
    // "shared" would come out before "name".
    const Json reversed = Json::parse(R"({"received": "r", "shared": {"code": "S"},
        "tags": ["a", "b"], "parts": [{"code": "P", "amount": 2}], "part": {"code": "Q"},
        "id": 12, "note": "n", "shade": "Light", "mode": "m", "active": true, "price": 3,
        "count": 4, "name": "N"})");
    const Sample s = Sample::fromJson(reversed);
    EXPECT_EQ(s.name, "N");
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.shade, Shade::Light);
    EXPECT_EQ(s.received, "r");
    ASSERT_TRUE(s.shared);
    EXPECT_EQ(s.shared->code, "S");

    const Json out = s.toJson();
    EXPECT_EQ(keysOf(out),
              (std::vector<std::string>{"name", "count", "price", "active", "mode", "shade", "note",
                                        "id", "part", "parts", "tags", "shared", "label"}));
    // A whole number stays whole; a number member is written as a number even when read whole.
    EXPECT_EQ(out["count"].dump(), "4");
    EXPECT_EQ(out["price"].dump(), "3.0");
    EXPECT_EQ(out["parts"][0]["amount"].dump(), "2.0");
    // The input for "part" had no amount, so the initial 0 is written out as 0.0: an absent key
    // does not stay absent.
    EXPECT_EQ(out["part"].dump(), R"({"code":"Q","amount":0.0})");
    // Built while writing from name and mode: "N" and "m" give "Nm".
    EXPECT_EQ(out["label"], "Nm");
    // The round trip loses received, which is not written, and ignores label, which has no reader.
    // The records are still equal because received is not a compared field.
    EXPECT_EQ(Sample::fromJson(out), s);
}

TEST(RecordFields, AbsentAndNullKeysGiveTheFallbackOrTheInitialValue)
{
    // The first object leaves the keys out and the second sets them to null. Both must decode
    // alike, so one set of checks serves the two.
    for (const Json &j : {Json{{"name", "N"}}, Json{{"name", "N"},
                                                    {"count", nullptr},
                                                    {"active", nullptr},
                                                    {"mode", nullptr},
                                                    {"shade", nullptr},
                                                    {"note", nullptr},
                                                    {"part", nullptr},
                                                    {"parts", nullptr},
                                                    {"shared", nullptr}}}) {
        const Sample s = Sample::fromJson(j);
        EXPECT_EQ(s.count, 0) << j.dump();
        EXPECT_FALSE(s.active) << j.dump();
        EXPECT_EQ(s.mode, "fallback") << j.dump();
        EXPECT_EQ(s.shade, Shade::Dark) << j.dump();
        EXPECT_FALSE(s.note) << j.dump();
        EXPECT_FALSE(s.part) << j.dump();
        EXPECT_TRUE(s.parts.isEmpty()) << j.dump();
        EXPECT_FALSE(s.shared) << j.dump();
        const Json out = s.toJson();
        // Empty optionals and pointers still get their key, with null as the value. Only the
        // read-only key is left out.
        EXPECT_TRUE(out["note"].is_null());
        EXPECT_TRUE(out["part"].is_null());
        EXPECT_TRUE(out["shared"].is_null());
        EXPECT_FALSE(out.contains("received"));
    }
}

// An object is searched by scan when small or very large and through an index of its keys in
// between: whatever its size, keys the table does not know and the order of the keys change
// nothing that is read.
TEST(RecordFields, ReadsTheSameAmongUnknownKeysInAnyOrder)
{
    const Json known = Json::parse(R"({"name": "N", "count": 4, "price": 3, "mode": "m",
        "shade": "Light", "note": "n", "tags": ["a"], "part": {"code": "Q"}})");
    const Sample expected = Sample::fromJson(known);
    // With the 8 known keys the objects hold 8, 11, 28 and 78 keys. If the sizes at which the
    // reader changes its search are altered, check that these still reach each way of searching.
    for (const int unknown : {0, 3, 20, 70}) {
        SCOPED_TRACE(unknown);
        // The known keys last to first, with the unknown ones between them.
        Json mixed = Json::object();
        std::vector<std::string> keys = keysOf(known);
        // Runs until both supplies are used up. For 3 unknown keys, rounds 0 to 2 add one of each
        // and rounds 3 to 7 add the five known keys that remain.
        for (int i = 0; i < unknown || !keys.empty(); ++i) {
            if (i < unknown)
                mixed["extra_" + std::to_string(i)] = i;
            if (!keys.empty()) {
                mixed[keys.back()] = known[keys.back()];
                keys.pop_back();
            }
        }
        const Sample read = Sample::fromJson(mixed);
        EXPECT_EQ(read, expected);
        // These members are not compared fields, so the equality above says nothing about them.
        EXPECT_EQ(read.price, 3);
        EXPECT_EQ(read.mode, "m");
        EXPECT_EQ(read.tags, QList<QString>{"a"});
        EXPECT_FALSE(read.active);
    }
}

TEST(RecordFields, AWrongValueFailsNamingItsKey)
{
    struct Case
    {
        const char *key;
        Json value; // discarded (the key removed) for "absent"
        // A dot joins nested keys and brackets hold an index counted from 0, so "parts[1].code" is
        // the code of the second element.
        std::string path;
        std::string problem;
    };
    // A braced Json list becomes an object when its elements are all pairs that begin with text,
    // otherwise an array: {{"amount", "x"}} is an object and {"a", 1} a list of two. In the list
    // cases the first element is valid, so the reported index has to be 1 and not merely the
    // start.
    const std::vector<Case> cases = {
        {"name", "absent", "name", "required key is missing"},
        {"name", nullptr, "name", "expected text, got null"},
        {"count", 1.5, "count", "expected whole number, got number"},
        {"count", std::uint64_t(-1), "count", "whole number 18446744073709551615 out of range"},
        {"price", "1", "price", "expected number, got string"},
        {"active", 1, "active", "expected true or false, got number"},
        {"shade", "Dim", "shade", R"(unknown Shade "Dim"; expected one of Light, Dark)"},
        {"part", Json::array(), "part", "expected object, got array"},
        {"part", {{"amount", "x"}}, "part.amount", "expected number, got string"},
        {"parts", Json::object(), "parts", "expected list, got object"},
        {"parts", {Json::object(), 5}, "parts[1]", "expected object, got number"},
        {"parts", {Json::object(), {{"code", 1}}}, "parts[1].code", "expected text, got number"},
        {"tags", {"a", 1}, "tags[1]", "expected text, got number"},
        {"shared", 3, "shared", "expected object, got number"},
    };
    for (const Case &c : cases) {
        // The smallest object that decodes, so that each case has one thing wrong with it. The
        // text "absent" is a marker and cannot itself be used as a bad value.
        Json j = {{"name", "N"}};
        if (c.value == "absent")
            j.erase(c.key);
        else
            j[c.key] = c.value;
        try {
            Sample::fromJson(j);
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "decoded " << j.dump();
        } catch (const DecodeError &e) {
            EXPECT_EQ(e.path(), c.path) << j.dump();
            EXPECT_EQ(e.problem(), c.problem) << j.dump();
            // Only a value no field holds makes the reply unreadable; the rest is its shape.
            EXPECT_EQ(e.isOutOfRange(), c.problem.ends_with("out of range")) << j.dump();
        }
    }
}

// A whole number is read only into a field that can hold it: one beyond its type (read by the
// REST client's reader, which gives 0 and above as unsigned) fails as out of range instead of
// wrapping round to another number.
TEST(RecordFields, AWholeNumberBeyondItsFieldsTypeIsRefused)
{
    struct Row
    {
        // The number as it stands in the JSON text. An empty optional in one of the columns means
        // that this type must refuse it.
        const char *text;
        std::optional<int> asInt;
        std::optional<qint64> asInt64;
        std::optional<quint64> asUnsigned;
    };
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // The rows sit on both sides of each limit: 2147483647 still fits an int, 2147483648 does not.
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 is too big for
    // an int and would get a wider type.
    const std::vector<Row> rows = {
        {"0", 0, 0, 0u},
        {"-1", -1, -1, std::nullopt},
        {"2147483647", 2147483647, 2147483647, 2147483647u},
        {"2147483648", std::nullopt, 2147483648, 2147483648u},
        {"-2147483648", -2147483647 - 1, -2147483648LL, std::nullopt},
        {"-2147483649", std::nullopt, -2147483649LL, std::nullopt},
        {"9223372036854775807", std::nullopt, kMax, quint64(kMax)},
        {"9223372036854775808", std::nullopt, std::nullopt, quint64(kMax) + 1},
        {"18446744073709551615", std::nullopt, std::nullopt, ~quint64(0)},
        {"-9223372036854775808", std::nullopt, kMin, std::nullopt},
    };
    // T is deduced from the optional, so the column passed in selects the type to test. Both
    // mistakes are caught: a value read where none is expected differs from the empty optional,
    // and a refusal where one is expected fails in the catch block.
    const auto check = []<class T>(const Json &value, std::optional<T> expected) {
        try {
            const T read = brevane::json::wholeNumber<T>("n", value);
            EXPECT_EQ(std::optional<T>(read), expected) << value.dump();
        } catch (const DecodeError &e) {
            EXPECT_FALSE(expected) << value.dump() << " refused: " << e.what();
            EXPECT_EQ(e.path(), "n");
            EXPECT_EQ(e.problem(), "whole number " + value.dump() + " out of range");
            EXPECT_TRUE(e.isOutOfRange());
        }
    };
    for (const Row &row : rows) {
        const std::string text = row.text;
        const Json value = brevane::json::parse(text.data(), text.data() + text.size());
        // The rows mean something only if the number arrives as an integer. Had
        // 18446744073709551615 become a floating-point value, the failures would have another
        // cause, so the test stops here.
        ASSERT_TRUE(value.is_number_integer()) << text;
        check(value, row.asInt);
        check(value, row.asInt64);
        check(value, row.asUnsigned);
        // A record's qint64 field.
        const std::string sample = R"({"name":"N","count":)" + text + "}";
        const Json object = brevane::json::parse(sample.data(), sample.data() + sample.size());
        if (row.asInt64) {
            EXPECT_EQ(Sample::fromJson(object).count, *row.asInt64) << text;
        } else {
            EXPECT_THROW(Sample::fromJson(object), DecodeError) << text;
        }
    }
}

TEST(RecordFields, EqualityAndHashCoverExactlyTheComparedFields)
{
    Sample a = Sample::fromJson(Json{{"name", "N"}, {"count", 1}, {"id", 12}});
    // Holds a by reference, so the last call sees the shared part that is given to a further down.
    // Equal records must also have equal hashes, or hashed containers would not find them.
    const auto expectSame = [&a](const Sample &b, const char *what) {
        EXPECT_TRUE(a == b) << what;
        EXPECT_EQ(qHash(a, 7), qHash(b, 7)) << what;
    };
    Sample b = a;
    b.price = 9;
    b.mode = QStringLiteral("other");
    b.received = QStringLiteral("other");
    expectSame(b, "fields that are not compared");
    b = a;
    // The hash must agree too, so it cannot be taken from the written text, where 12 and 12.0
    // differ.
    b.id = 12.0;
    expectSame(b, "12 and 12.0 are one number");
    b = a;
    b.note = QString();
    expectSame(b, "an absent note is the empty one");
    b = a;
    // Two allocations with the same content, so comparing the pointers would fail. a keeps its
    // part from here on, which lets the "shared" entry below make a difference by removing it.
    a.shared = std::make_shared<Part>(Part{QStringLiteral("S"), 1});
    b.shared = std::make_shared<Part>(Part{QStringLiteral("S"), 1});
    expectSame(b, "shared records compare by value");

    // One change for each compared field. Nothing ties this list to the table, so a newly compared
    // field needs its own entry here. Hashes are not checked, as unequal records may share one.
    const std::vector<std::pair<const char *, void (*)(Sample &)>> differences = {
        {"name", [](Sample &s) { s.name = QStringLiteral("M"); }},
        {"count", [](Sample &s) { s.count = 2; }},
        {"note", [](Sample &s) { s.note = QStringLiteral("n"); }},
        {"id", [](Sample &s) { s.id = "12"; }},
        {"parts", [](Sample &s) { s.parts.append(Part{}); }},
        {"shared", [](Sample &s) { s.shared.reset(); }},
        {"selected", [](Sample &s) { s.selected = true; }},
    };
    for (const auto &[what, change] : differences) {
        // A fresh copy each time keeps the changes from adding up, so a failure points to a single
        // field.
        Sample c = a;
        change(c);
        EXPECT_FALSE(a == c) << what;
    }
}

} // namespace record_fields_test
