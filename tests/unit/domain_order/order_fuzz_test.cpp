/*
 * Damages copies of the order fixture at random and checks that decoding gives either an order or
 * a DecodeError that names a path. Each round copies the parsed fixture and changes it one to four
 * times, each time at a place picked from a fresh walk over the document. What decodes is encoded
 * and decoded once more. One generator with a fixed seed drives all choices, so an added draw
 * shifts every later round.
 */
#include "app/domain/order/order.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace brevane;

namespace {

// One value of a document with where it sits, so it can be replaced or dropped.
struct Place
{
    // These point into the document, so an insert or erase can leave them dangling; a collected
    // list serves for one change.
    Json *parent;
    Json *value;
    const std::string *key; // in an object; null in a list
    std::size_t index;      // in a list
};

// Lists a value before what lies inside it. The root has no parent and is not listed, so an empty
// document yields no places.
void collect(Json &j, std::vector<Place> &out)
{
    if (j.is_object()) {
        for (auto &[key, value] : j.get_ref<Json::object_t &>()) {
            out.push_back({&j, &value, &key, 0});
            collect(value, out);
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            out.push_back({&j, &j[i], nullptr, i});
            collect(j[i], out);
        }
    }
}

Json randomValue(std::mt19937 &rng)
{
    switch (std::uniform_int_distribution<int>(0, 12)(rng)) {
    case 0:
        return nullptr;
    case 1:
        return std::uniform_int_distribution<std::int64_t>(-5, 5)(rng);
    case 2:
        return std::numeric_limits<std::int64_t>::min();
    case 3:
        return std::numeric_limits<std::uint64_t>::max();
    case 4:
        return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    case 5:
        // Whole in value but stored as a float, so a different kind from an integer 2.
        return 2.0;
    case 6:
        return "__all__";
    case 7:
        return "";
    case 8:
        return std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    case 9:
        return Json::array();
    case 10:
        return Json::object();
    case 11:
        return Json::array({Json::object(), 1, "x"});
    default:
        return "2024-03-05T10:20:30+09:00";
    }
}

void mutate(Json &doc, std::mt19937 &rng)
{
    std::vector<Place> places;
    places.reserve(512);
    collect(doc, places);
    if (places.empty())
        return;
    const Place at = places[std::uniform_int_distribution<std::size_t>(0, places.size() - 1)(rng)];
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0: // drop the key or element
        // The key text lives inside the entry being erased, hence the copy.
        if (at.key)
            at.parent->erase(std::string(*at.key));
        else
            at.parent->erase(at.index);
        break;
    case 1: // wrap the value in a list
        *at.value = Json::array({*at.value});
        break;
    case 2: // add a key the record does not know
        if (at.value->is_object())
            (*at.value)["unknown"] = randomValue(rng);
        else
            *at.value = randomValue(rng);
        break;
    default:
        *at.value = randomValue(rng);
    }
}

} // namespace

TEST(OrderFuzz, MutatedDocumentsDecodeOrFailCleanly)
{
    QFile f(QStringLiteral(BREVANE_TEST_FIXTURES "/order/order.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Json seed = Json::parse(f.readAll().toStdString());

    std::mt19937 rng(20260115);
    int decoded = 0;
    int refused = 0;
    for (int round = 0; round < 10000; ++round) {
        Json doc = seed;
        const int mutations = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int m = 0; m < mutations; ++m)
            mutate(doc, rng);
        std::optional<Order> order;
        try {
            order = Order::fromJson(doc);
        } catch (const DecodeError &e) {
            EXPECT_FALSE(e.path().empty()) << e.what();
            ++refused;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "round " << round << ": " << e.what() << "\n" << doc.dump();
            return;
        }
        if (!order)
            continue;
        // What decodes also encodes, and its encoding decodes again.
        try {
            // Only a throw matters here; even a DecodeError is now a failure, because toJson wrote
            // this document.
            Order::fromJson(order->toJson());
            ++decoded;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "round " << round << " re-decoding: " << e.what() << "\n"
                          << doc.dump();
            return;
        }
    }
    // Holds because each round that does not return early adds to exactly one counter.
    EXPECT_EQ(decoded + refused, 10000);
    // The mutations reach both outcomes.
    EXPECT_GT(decoded, 1000);
    EXPECT_GT(refused, 1000);
}
