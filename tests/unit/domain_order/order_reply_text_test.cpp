#include "app/core/json_parse.h"
#include "app/domain/order/order.h"
#include "app/repositories/order_repository.h"
#include "tests/support/damaged_text.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <random>
#include <string>
#include <vector>

namespace order_reply_text_test {

using namespace brevane;

// Everything an order holds after reading: its JSON form (every key the server sends back) and
// what the lines hold beside it.
std::string lineForm(const OrderItem &line)
{
    std::string out = line.toJson().dump();
    out += "|" + line.printoutTemp.toStdString() + "|" + std::to_string(line.isNegative) + "|" +
           std::to_string(line.isNew) + "|" + std::to_string(line.orderByKnown) + "|" +
           line.menuName.toStdString();
    if (line.product)
        out += "|" + line.product->toJson().dump();
    for (const OrderItem &topping : line.toppingItems)
        out += "\n  " + lineForm(topping);
    return out;
}

std::string orderForm(const Order &order)
{
    std::string out = order.toJson().dump();
    out += "|" + std::to_string(order.billTotalPriceExcludeTax) + "|" +
           std::to_string(order.taxList.size());
    for (const OrderItem &line : order.items)
        out += "\n" + lineForm(line);
    return out;
}

// How a reply's text reads: the order of its value, or none, left to the value. With `whole`
// set, a reply whose value holds an order must read straight from its text.
enum class Expect { SameOrNone, Whole, None };

::testing::AssertionResult readsAsTheValue(const std::string &text,
                                           Expect expect = Expect::SameOrNone)
{
    const Json value = json::parse(text.data(), text.data() + text.size());
    std::optional<Order> expected;
    std::string failure;
    if (value.is_discarded()) {
        failure = "not JSON";
    } else {
        try {
            expected = orderOfReply(value);
        } catch (const DecodeError &e) {
            failure = e.what();
        }
    }
    const std::optional<Order> actual = orderOfReplyText(text.data(), text.data() + text.size());
    if (expect == Expect::None && actual)
        return ::testing::AssertionFailure() << "read from the text: " << text.substr(0, 300);
    if (!actual) {
        if (expect == Expect::Whole && expected)
            return ::testing::AssertionFailure() << "left to the value: " << text.substr(0, 300);
        return ::testing::AssertionSuccess();
    }
    if (!expected)
        return ::testing::AssertionFailure() << "read from the text, but the value fails ("
                                             << failure << "): " << text.substr(0, 300);
    if (!(*actual == *expected) || orderForm(*actual) != orderForm(*expected))
        return ::testing::AssertionFailure()
               << "read differently:\n"
               << orderForm(*expected).substr(0, 2000) << "\nfrom the text:\n"
               << orderForm(*actual).substr(0, 2000);
    return ::testing::AssertionSuccess();
}

std::string reply(const Json &order)
{
    return Json{{"result", order}}.dump();
}

// The store documents the tests run on, and every order they hold.
struct Fixtures
{
    std::vector<std::string> documents;
    std::vector<Json> orders;
};

void collectOrders(const Json &j, std::vector<Json> &out)
{
    if (j.is_object() && j.contains("items") && j.contains("store_code"))
        out.push_back(j);
    if (j.is_structured()) {
        for (const Json &child : j)
            collectOrders(child, out);
    }
}

Fixtures fixtures()
{
    Fixtures out;
    QDirIterator files(QStringLiteral(BREVANE_TEST_FIXTURES), {QStringLiteral("*.json")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        out.documents.push_back(file.readAll().toStdString());
        const std::string &text = out.documents.back();
        collectOrders(json::parse(text.data(), text.data() + text.size()), out.orders);
    }
    return out;
}

TEST(OrderReplyText, ReadsEveryFormAsTheValue)
{
    test::ManualClock clock;
    const Json line = {{"menu_code", "M1"},     {"quantity", 2},   {"price", 450.5},
                       {"tax_type", "include"}, {"tax_code", "1"}, {"tax_name", "T"},
                       {"menu_name", "Ramen"}};
    const std::string l = line.dump();
    const std::string minimal = R"({"result":{"store_code":"S1","items":[)" + l + "]}}";
    const std::vector<std::string> texts = {
        minimal,
        // Space, key order, keys the records do not read, other members of the reply.
        " \n{ \"status\" : [1,{\"a\":null}] , \"result\" : { \"items\" : [ " + l +
            " ] , \"store_code\" : \"S1\" , \"extra\" : {\"x\":[true]} } , \"n\" : 1e3 }\t",
        R"({"result":{"items":[{"price":1,"quantity":1,"tax_name":"T","tax_code":"1","tax_type":"x","menu_code":"M","menu_name":"N","zzz":1}]}})",
        // Escapes and text beyond ASCII, in values and in keys.
        R"({"result":{"table_name":"caf\u00e9 \ud83d\ude00 \"q\" \\ \/ \n","items":[]}})",
        "{\"result\":{\"table_name\":\"caf\xC3\xA9 \xE4\xB8\xAD\",\"items\":[]}}",
        R"({"res\u0075lt":{"store_c\u006fde":"S1","items":[]}})",
        // Missing, null and wrongly typed fields; numbers as text; large and negative numbers.
        R"({"result":{}})",
        R"({"result":{"items":null,"guest":null,"is_emoney":null,"table_code":null}})",
        R"({"result":{"items":[{"quantity":1}]}})", R"({"result":{"guest":"4"}})",
        R"({"result":{"guest":4.5}})", R"({"result":{"guest":18446744073709551615}})",
        R"({"result":{"guest":-9223372036854775808}})",
        R"({"result":{"guest":123456789012345678901234567890}})",
        R"({"result":{"bill_total_price":"12"}})", R"({"result":{"bill_total_price":1e400}})",
        R"({"result":{"bill_total_price":-0.0,"due":7}})", R"({"result":{"store_code":12}})",
        R"({"result":{"is_paid":"true"}})", R"({"result":{"order_sequence":null,"dpseq":-3}})",
        R"({"result":{"items":{}}})", R"({"result":{"items":[1]}})",
        R"({"result":{"items":[null]}})", R"({"result":{"items":[[]]}})",
        R"({"result":{"taxList":{"10":1.5,"8":2}}})", R"({"result":{"taxList":{"10":"x"}}})",
        R"({"result":{"customer":{"code":"C1"},"promotions":[{"id":1}]}})",
        // Who ordered a line: given, null, absent.
        R"({"result":{"items":[)" + l.substr(0, l.size() - 1) + R"(,"order_by":"H1"},)" +
            l.substr(0, l.size() - 1) + R"(,"order_by":null},)" + l + "]}}",
        // Replies without an order, and text that is not JSON.
        "{}", "[]", "null", R"({"result":null})", R"({"result":[]})", R"({"result":"x"})",
        minimal + "x", minimal + " {}", minimal.substr(0, 40), "", R"({"result":{"items":[]},})",
        R"({"result":{"items":[],}})", R"({"result":{"a":01}})",
        R"({"result":{"table_name":"\x"}})", "{\"result\":{\"table_name\":\"\xC0\xAF\"}}",
        "{\"result\":{\"table_name\":\"a\x01\"}}", R"({"result":{"items":[)" + l + ",]}}"};
    for (const std::string &text : texts)
        EXPECT_TRUE(readsAsTheValue(text, Expect::Whole));

    // Left to the value: a key met twice (the later value in the first key's place), nesting
    // deeper than the text reading takes, a byte order mark.
    std::string deep = R"({"result":{"extra":)";
    for (int i = 0; i < 300; ++i)
        deep += '[';
    deep += std::string(300, ']') + "}}";
    for (const std::string &text :
         {std::string(R"({"result":{"guest":1,"guest":2}})"),
          std::string(R"({"result":{"guest":1,"gu\u0065st":"x"}})"),
          std::string(R"({"result":{"items":[]},"result":{"store_code":"S2"}})"),
          std::string(R"({"result":{"items":[]},"result":null})"), deep, "\xEF\xBB\xBF" + minimal})
        EXPECT_TRUE(readsAsTheValue(text, Expect::None));
}

// Every store document the tests run on as a reply, every order in them as a reply, each with
// bytes changed, dropped and added at random places (the text reading gives the value's order or
// leaves it to the value) and with its values changed at random (fixed seeds).
TEST(OrderReplyText, ReadsTheStoreDocumentsAndTheirDamagedFormsAsTheValue)
{
    test::ManualClock clock;
    const Fixtures all = fixtures();
    ASSERT_GT(all.documents.size(), 5u);
    ASSERT_GE(all.orders.size(), 3u);

    std::vector<std::string> replies = all.documents;
    for (const Json &order : all.orders)
        replies.push_back(reply(order));

    // Every order of the fixtures that decodes reads straight from its text.
    for (const Json &order : all.orders)
        EXPECT_TRUE(readsAsTheValue(reply(order), Expect::Whole));

    std::mt19937 random(20261216);
    for (const std::string &text : replies) {
        EXPECT_TRUE(readsAsTheValue(text));
        for (int round = 0; round < 40; ++round) {
            const std::string copy = brevane::test::damagedText(text, random);
            EXPECT_TRUE(readsAsTheValue(copy));
        }
    }

    // Values changed: a key dropped, a value replaced by one of another kind, a key added.
    const std::vector<Json> values = {nullptr,
                                      Json(-3),
                                      Json(std::numeric_limits<std::uint64_t>::max()),
                                      Json(std::numeric_limits<std::int64_t>::min()),
                                      Json(2.5),
                                      Json(2.0),
                                      Json("12"),
                                      Json(""),
                                      Json("caf\xC3\xA9 \"\\"),
                                      Json(true),
                                      Json::array(),
                                      Json::object(),
                                      Json::array({Json::object(), 1, "x"})};
    for (const Json &order : all.orders) {
        for (int round = 0; round < 400; ++round) {
            Json copy = order;
            Json *target = &copy;
            // Down into the order's lines and their toppings at times.
            if (random() % 2 && copy["items"].is_array() && !copy["items"].empty()) {
                target = &copy["items"][random() % copy["items"].size()];
                if (random() % 2 && target->contains("toppings") &&
                    (*target)["toppings"].is_array() && !(*target)["toppings"].empty())
                    target = &(*target)["toppings"][random() % (*target)["toppings"].size()];
            }
            if (!target->is_object() || target->empty())
                continue;
            auto member = target->begin();
            std::advance(member, random() % target->size());
            const std::string key = member.key();
            switch (random() % 3) {
            case 0:
                target->erase(key);
                break;
            case 1:
                (*target)[key] = values[random() % values.size()];
                break;
            default:
                (*target)["unknown_" + std::to_string(round)] = values[random() % values.size()];
                break;
            }
            // A changed value reads from the text whenever the value still decodes: the
            // text reading leaves only duplicated keys and deep nesting to the value.
            EXPECT_TRUE(readsAsTheValue(reply(copy), Expect::Whole));
        }
    }
}

} // namespace order_reply_text_test
