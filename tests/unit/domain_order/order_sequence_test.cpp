#include "app/domain/order/order_sequence.h"

#include <gtest/gtest.h>

#include <optional>

using namespace brevane;

namespace {

struct OrderSequenceCase
{
    const char *json;
    std::optional<qint64> number;
    const char *text;
};

} // namespace

// The server sends the sequence as a number or as a text; both readings agree on those, and
// anything else reads as no sequence rather than a made-up one.
TEST(OrderSequence, ReadsTheFormsTheServerSends)
{
    const OrderSequenceCase cases[] = {
        {"12", 12, "12"},
        {"\"12\"", 12, "12"},
        {"\"0007\"", 7, "0007"},
        {"12.0", std::nullopt, "12"},
        {"\"A12\"", std::nullopt, "A12"},
        {"\"\"", std::nullopt, ""},
        {"null", std::nullopt, ""},
        {"true", std::nullopt, ""},
        {"{\"n\": 12}", std::nullopt, ""},
    };
    for (const OrderSequenceCase &c : cases) {
        const Json sequence = Json::parse(c.json);
        EXPECT_EQ(orderSequenceNumber(sequence), c.number) << c.json;
        EXPECT_EQ(orderSequenceText(sequence), QString::fromLatin1(c.text)) << c.json;
    }
}
