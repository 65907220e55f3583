// Cost of reading and writing a large order: 500 lines, each with two topping lines (one with a
// topping of its own), a comment and an item discount, as a busy table's reply carries them.

#include "app/domain/order/order.h"

#include <benchmark/benchmark.h>

namespace {

using brevane::Json;

// Builds an order as JSON in the shape of a reply, then times turning it into an Order, turning an
// Order back into JSON, and the whole trip from text to text. The fields common to a line and a
// topping come from one builder, whose result is partly overwritten for the order's own lines and
// nested for their toppings. The benchmarks compare the number of lines and toppings with what the
// document holds, so a conversion that drops some ends in an error rather than a flattering
// figure.
Json toppingLine(int n, const char *code, Json children)
{
    return {{"store_code", "S001"},
            {"open_date", "2026-01-15"},
            {"order_sequence", 42},
            {"order_turn", 1},
            {"order_line", n},
            {"parent_code", "R100"},
            {"menu_code", code},
            {"menu_name", "Topping"},
            {"quantity", 1},
            {"price", 150},
            {"total_price", 150},
            {"price_exclude_vat", 136.36},
            {"total_price_exclude_vat", 136.36},
            {"order_time", "1832"},
            {"print_status", "Success"},
            {"tax_type", "price_after_tax"},
            {"tax_code", "02"},
            {"tax_name", "Standard"},
            {"tax_value", 10},
            {"topping_gyono", 1},
            {"toppings", std::move(children)}};
}

// Lines count from 1, and a line's toppings carry its number as their order_line. A document of 2
// lines holds 2 items and 6 toppings.
Json orderDocument(int lines)
{
    Json items = Json::array();
    for (int n = 1; n <= lines; ++n) {
        Json line = toppingLine(n, "R100", Json::array());
        line["menu_name"] = "Shoyu ramen";
        line["parent_code"] = "";
        line["price"] = 1100;
        line["quantity"] = 2;
        // Odd lines get "Print" and even ones "Hold", so both values occur in the document.
        line["printout"] = n % 2 ? "Print" : "Hold";
        // The inner braces hold only pairs that begin with a string, which the JSON library takes
        // for an object; the array call around them makes a list of that one object.
        line["comments"] = Json::array({{{"menu_name", "Less salt"}, {"menu_code", "C01"}}});
        line["promotions"] = Json::array({{{"payment_type", "ItemDiscount"},
                                           {"payment_code", "ID1"},
                                           {"payment_name", "Staff"},
                                           {"payment_value", 100},
                                           {"value_type", "money"}}});
        // T200 holds T210 and T300 holds nothing, which gives three toppings at two depths. A
        // change to this shape must be matched in kToppingLines, or every benchmark here reports
        // an error.
        line["toppings"] = Json::array(
            {toppingLine(n, "T200", Json::array({toppingLine(n, "T210", Json::array())})),
             toppingLine(n, "T300", Json::array())});
        items.push_back(std::move(line));
    }
    return {{"store_code", "S001"},
            {"pos_code", "P02"},
            {"table_code", "T12"},
            {"open_date", "2026-01-15"},
            {"order_sequence", 42},
            {"guest", 4},
            {"items", std::move(items)},
            {"promotions", Json::array({{{"payment_type", "Discount"},
                                         {"payment_value", 10},
                                         {"value_type", "percent"}}})},
            {"customer", {{"id", "CUS-1"}, {"full_name", "Ann Lee"}}}};
}

// Each line carries three topping lines: two of its own and one inside the first.
constexpr int kToppingLines = 3 * 500;

// Adds each line's direct toppings, then calls itself on them for the deeper ones; an empty list
// gives 0 and ends the recursion. One line of the document gives 2 for T200 and T300, 1 for T210
// inside T200, and 0 below that: 3 in all.
int toppingLines(const QList<brevane::OrderItem> &lines)
{
    int count = 0;
    for (const brevane::OrderItem &line : lines)
        count += int(line.toppingItems.size()) + toppingLines(line.toppingItems);
    return count;
}

// The same count over JSON, for checking what toJson wrote. A line without a "toppings" key counts
// as having none.
int toppingLines(const Json &lines)
{
    int count = 0;
    for (const Json &line : lines) {
        // value() returns a copy, and binding it to a const reference keeps that copy alive for
        // the rest of the loop body.
        const Json &toppings = line.value("toppings", Json::array());
        count += int(toppings.size()) + toppingLines(toppings);
    }
    return count;
}

void BM_OrderDecode500Lines(benchmark::State &state)
{
    // Built once, outside the loop, so that making the document is not timed.
    const Json doc = orderDocument(500);
    for (auto _ : state) {
        brevane::Order order = brevane::Order::fromJson(doc);
        benchmark::DoNotOptimize(order);
        // The count runs inside the loop, so its walk over the toppings is part of the measured
        // time, as it is in the other two benchmarks.
        if (order.items.size() != 500 || toppingLines(order.items) != kToppingLines) {
            state.SkipWithError("the order was not decoded whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_OrderDecode500Lines)->Unit(benchmark::kMillisecond);

void BM_OrderEncode500Lines(benchmark::State &state)
{
    // The order comes from the same document by way of fromJson, so toppings lost in reading would
    // also show up in the check of what is written.
    const brevane::Order order = brevane::Order::fromJson(orderDocument(500));
    for (auto _ : state) {
        Json j = order.toJson();
        benchmark::DoNotOptimize(j);
        if (j["items"].size() != 500 || toppingLines(j["items"]) != kToppingLines) {
            state.SkipWithError("the order was not encoded whole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_OrderEncode500Lines)->Unit(benchmark::kMillisecond);

// The whole road of a reply: text to order and back to the text the server receives.
void BM_OrderTextRoundTrip500Lines(benchmark::State &state)
{
    const std::string text = orderDocument(500).dump();
    // The text sent back must carry every line and topping line the reply brought.
    const Json back = Json::parse(brevane::Order::fromJson(Json::parse(text)).toJson().dump());
    if (back["items"].size() != 500 || toppingLines(back["items"]) != kToppingLines) {
        state.SkipWithError("the round trip loses lines");
        return;
    }
    for (auto _ : state) {
        brevane::Order order = brevane::Order::fromJson(Json::parse(text));
        std::string out = order.toJson().dump();
        benchmark::DoNotOptimize(out);
        // Looks only at the order that was read. The written text was checked once before the
        // loop, since parsing it again here would add to the time.
        if (order.items.size() != 500 || toppingLines(order.items) != kToppingLines) {
            state.SkipWithError("the order was not read whole");
            break;
        }
    }
    // Counts the bytes of the text read; those written are not added.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_OrderTextRoundTrip500Lines)->Unit(benchmark::kMillisecond);

} // namespace
