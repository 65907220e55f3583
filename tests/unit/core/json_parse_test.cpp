#include "app/core/json_parse.h"
#include "tests/support/damaged_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace json_parse_test {

using brevane::Json;

// Equal values of equal kinds, members in the same order: what the general reader's value and
// the one-pass reader's must share (== alone takes 1 and 1u and 1.0 as equal).
::testing::AssertionResult same(const Json &expected, const Json &actual, const std::string &at)
{
    if (expected.is_discarded() != actual.is_discarded())
        return ::testing::AssertionFailure()
               << at << ": read as JSON by one reader only (" << actual.is_discarded() << ")";
    if (expected.is_discarded())
        return ::testing::AssertionSuccess();
    if (expected.type() != actual.type())
        return ::testing::AssertionFailure() << at << ": " << expected.type_name() << " read as "
                                             << actual.type_name();
    if (expected.is_object()) {
        if (expected.size() != actual.size())
            return ::testing::AssertionFailure() << at << ": members differ";
        auto e = expected.items().begin();
        auto a = actual.items().begin();
        for (; e != expected.items().end(); ++e, ++a) {
            if (e.key() != a.key())
                return ::testing::AssertionFailure()
                       << at << ": key " << e.key() << " read as " << a.key();
            if (auto r = same(e.value(), a.value(), at + "." + e.key()); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (expected.is_array()) {
        if (expected.size() != actual.size())
            return ::testing::AssertionFailure() << at << ": items differ";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (auto r = same(expected[i], actual[i], at + "[" + std::to_string(i) + "]"); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (expected != actual)
        return ::testing::AssertionFailure()
               << at << ": " << expected.dump() << " read as " << actual.dump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult readsAsTheGeneralReader(const std::string &text)
{
    const Json expected = Json::parse(text.data(), text.data() + text.size(), nullptr, false);
    const Json actual = brevane::json::parse(text.data(), text.data() + text.size());
    auto result = same(expected, actual, "");
    if (!result)
        result << " in " << text.substr(0, 200);
    return result;
}

TEST(JsonParse, ReadsEveryFormAsTheGeneralReader)
{
    const std::vector<std::string> texts = {
        // Values and their kinds.
        "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "9223372036854775807",
        "9223372036854775808", "-9223372036854775808", "-9223372036854775809", "1.5", "-0.0", "1e3",
        "1E+3", "2.5e-3", "1e400", "-1e400", "1e-400", "123456789012345678901234567890",
        "0.1000000000000000055511151231257827", "1000000000000000000000e-330", "0.0000001e315",
        "-0.0000001e315", "0.0000001e-318", "-0.000e999", "1e-99999999999999999999",
        "1e99999999999999999999", "-123456789012345678901234567890",
        "[18446744073709551616,-9223372036854775809]", "true", "false", "null", "\"\"", "[]", "{}",
        "[[],[[]],{}]",
        // Objects: order kept, a key met again keeps its place and its later value.
        R"({"b":1,"a":[1,2,{"c":null}],"b":{"x":true}})", R"({"a":1,"a":2,"a":3})",
        R"( {"a" : 1 ,  "b":[ 1 , 2 ] } )", "\t\r\n[1]\n",
        // Texts: escapes, surrogate pairs, UTF-8 and the NUL character.
        R"("a\"b\\c\/d\be\ff\ng\rh\ti")", R"("\u00e9\u4e2d\uD83D\uDE00\u0000")",
        "\"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 \x7F\"", "\"\xEF\xBB\xBF\"",
        // A byte order mark.
        "\xEF\xBB\xBF{\"a\":1}", "\xEF\xBB{}", "\xEF\xBB\xBF", "\xEF\xBB\xBF [1]",
        " \xEF\xBB\xBF[]", "[\xEF\xBB\xBF]",
        // Not JSON.
        "", " ", "[1,]", "{\"a\":1,}", "{\"a\"}", "{a:1}", "[1 2]", "01", "-", "1.", ".5", "1e",
        "+1", "tru", "nul", "True", "[", "]", "{\"a\":", "\"abc", "\"a\x01\"", "\"\\x\"",
        R"("\uD83D")", R"("\uDE00")", R"("\uD83Dx")", R"("\u12G4")", "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"", "\"\x80\"", "[1]x", "{} {}",
        "1 2", "NaN", "Infinity", "[-]", "[1e+]", "[0x10]"};
    for (const std::string &text : texts)
        EXPECT_TRUE(readsAsTheGeneralReader(text));

    // Nesting up to the limit, arrays and objects.
    const int limit = brevane::json::TextReader::kMaxDepth;
    EXPECT_TRUE(readsAsTheGeneralReader(std::string(limit, '[') + std::string(limit, ']')));
    std::string objects;
    for (int i = 0; i < limit; ++i)
        objects += "{\"a\":";
    EXPECT_TRUE(readsAsTheGeneralReader(objects + "1" + std::string(limit, '}')));

    // Objects of more keys than are compared one by one: a key met again, early or late, keeps
    // its first place and takes the later value.
    std::string many = "{";
    for (int i = 0; i < 60; ++i)
        many += "\"k" + std::to_string(i % 40) + "\":" + std::to_string(i) + ",";
    for (const char *key : {"k0", "k16", "k17", "k39", "new"})
        many += "\"" + std::string(key) + "\":\"again\",";
    many += "\"k16\":[{\"k16\":1,\"k16\":2}]}";
    EXPECT_TRUE(readsAsTheGeneralReader(many));

    // Large objects inside large objects, some keys written with escapes: each object finds its
    // own keys again, before and after the ones inside it are read and after its own index grows.
    const auto members = [](int from, int to) {
        std::string text;
        for (int i = from; i < to; ++i)
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        return text;
    };
    const std::string innermost = "{" + members(0, 30) + R"("k\u0031":"one","k29":"last"})";
    const std::string inner = "{" + members(0, 20) + "\"list\":[" + innermost + "," + innermost +
                              "]," + members(20, 50) + R"("\u006b3":"three","k0":"zero"})";
    const std::string outer = "{" + members(0, 20) + "\"inner\":" + inner + "," +
                              members(20, 90) + R"("k\u0030":"again","k89":)" + inner + "}";
    EXPECT_TRUE(readsAsTheGeneralReader(outer));
}

bool refused(const std::string &text)
{
    return brevane::json::parse(text.data(), text.data() + text.size()).is_discarded();
}

// Deeper than the limit, a document is refused whole, wherever the depth is: copying or freeing
// such a value would take one nested call per level.
TEST(JsonParse, RefusesADocumentNestedBeyondTheLimit)
{
    const int limit = brevane::json::TextReader::kMaxDepth;
    const std::string objects = [&] {
        std::string text;
        for (int i = 0; i <= limit; ++i)
            text += "{\"a\":";
        return text + "1" + std::string(limit + 1, '}');
    }();
    for (const std::string &text :
         {std::string(limit + 1, '[') + std::string(limit + 1, ']'), objects,
          "{\"result\":{\"id\":" + std::string(limit, '[') + std::string(limit, ']') + "}}"})
        EXPECT_TRUE(refused(text)) << text.substr(0, 40);
}

// A document nested far deeper, as deep as a forged reply may go, is refused too, however it
// starts. It is read in a child process: a reader without the limit would recurse until the
// stack runs out, and that fails this test instead of ending the whole program.
TEST(JsonParseDeathTest, RefusesADocumentNestedDeeperThanTheStackCouldRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string deepest = std::string(100000, '[') + std::string(100000, ']');
    std::string objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(100000, '}');
    for (const std::string &text : {deepest, objects, "{\"result\":{\"id\":" + deepest + "}}",
                                    "\xEF\xBB\xBF" + deepest}) {
        EXPECT_EXIT(std::_Exit(refused(text) ? 0 : 2), ::testing::ExitedWithCode(0), "")
            << "not refused (2) or crashed: " << text.substr(0, 40);
    }
}

// An object of many distinct keys, or of keys met again, is read comparing keys a number of
// times that grows with its size, not with its square: past the first few, every key is found
// through an index of the keys before it.
TEST(JsonParse, ReadsAnObjectOfManyKeysComparingKeysInLinearTime)
{
    for (const int keys : {1000, 20000}) {
        for (const int distinct : {keys, keys / 2}) {
            std::string text = "{";
            for (int i = 0; i < keys; ++i)
                text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i % distinct) + "\":" +
                        std::to_string(i);
            text += "}";
            brevane::json::TextReader reader(text.data(), text.data() + text.size());
            Json value;
            ASSERT_TRUE(reader.document(value));
            ASSERT_EQ(value.size(), std::size_t(distinct));
            EXPECT_LE(reader.keyComparisons(), std::size_t(4 * keys))
                << keys << " keys, " << distinct << " distinct";
        }
    }
}

// The store server's documents the tests run on, whole and with bytes changed, dropped and
// added at random places (a fixed seed): the same value, or not JSON for both.
TEST(JsonParse, ReadsTheStoreDocumentsAndTheirDamagedFormsAsTheGeneralReader)
{
    std::vector<std::string> documents;
    QDirIterator files(QStringLiteral(BREVANE_TEST_FIXTURES), {QStringLiteral("*.json")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        documents.push_back(file.readAll().toStdString());
    }
    ASSERT_GT(documents.size(), 5u);

    std::mt19937 random(20261216);
    int damaged = 0;
    for (const std::string &document : documents) {
        EXPECT_TRUE(readsAsTheGeneralReader(document));
        if (document.empty())
            continue;
        for (int round = 0; round < 60; ++round) {
            const std::string copy = brevane::test::damagedText(document, random);
            ++damaged;
            EXPECT_TRUE(readsAsTheGeneralReader(copy));
        }
    }
    EXPECT_GT(damaged, 300);
}

} // namespace json_parse_test
