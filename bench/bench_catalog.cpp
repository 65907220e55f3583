// Cost of decoding a whole store catalog as order entry receives it: 50 categories of 10
// sub-categories, each a 4 × 5 grid of 20 products with two option groups (one item carrying a
// nested group), laid out for the desktop.

#include "app/core/json_parse.h"
#include "app/domain/catalog/category.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using brevane::Json;

// Texts built by appending (GCC 12 warns falsely on chains of operator+ in optimised builds).
template <class... Parts> std::string text(const Parts &...parts)
{
    // Appends the parts from left to right, so text("P", "0", "_", "3") gives "P0_3".
    std::string out;
    (out.append(parts), ...);
    return out;
}

// Builds one option. `nested` adds a group of two further options and sets "has_level_2" to match.
// The price follows the index, so index 0 costs nothing and index 3 costs 1500.
Json optionItem(const std::string &code, int index, bool nested)
{
    Json item = {{"menu_code", code},
                 {"menu_name", text("Option ", code)},
                 {"price", 500 * index},
                 {"initial_quantity", 1},
                 {"quantity", 0},
                 {"index", index},
                 {"topping_type", "showAndChoose"},
                 {"order_by", "0"},
                 {"above_short_name", "Opt"},
                 {"below_short_name", code},
                 {"remaining_quantity", nullptr},
                 {"nested_toppings", Json::array()},
                 {"comments", Json::array()},
                 {"color", "#FFFFFF"},
                 {"text_color", "#212121"},
                 {"price_change_flag", false},
                 {"tax_type", "price_after_tax"},
                 {"has_level_2", nested},
                 {"tax_code", "01"},
                 {"tax_name", "Standard"},
                 {"tax_value", 10},
                 {"translate", ""},
                 {"service_flag", false}};
    // The inner calls pass false, so the recursion stops after one level. "P0_0_0-10" gets the
    // children "P0_0_0-10-N0" and "P0_0_0-10-N1", priced 0 and 500.
    if (nested) {
        Json group = {{"title", "Extra"}, {"no_check", true},
                      {"count", 0},       {"parent_code", code},
                      {"index", 0},       {"topping_type", "show"},
                      {"order_by", "0"},  {"items", Json::array()}};
        for (int i = 0; i < 2; ++i)
            group["items"].push_back(optionItem(text(code, "-N", std::to_string(i)), i, false));
        // The group is filled before it is moved in; `group` must not be used after this.
        item["nested_toppings"].push_back(std::move(group));
    }
    return item;
}

// Builds one product at the given grid cell. It carries ten options in all: two groups of four,
// plus the two nested under the first topping.
Json product(const std::string &code, int row, int column)
{
    Json p = {{"menu_name", text("Product ", code)},
              {"menu_code", code},
              {"row", row},
              {"column", column},
              {"color", "#FFAB91"},
              {"above_short_name", "Prod"},
              {"below_short_name", code},
              {"text_color", "#212121"},
              {"z_index", 0},
              {"price", 65000},
              {"tax_type", "price_after_tax"},
              {"topping_type", "showAndChoose,show"},
              {"toppings", Json::array()},
              {"translate", ""},
              {"remaining_quantity", nullptr},
              {"price_change_flag", false},
              {"tax_code", "01"},
              {"tax_name", "Standard"},
              {"tax_value", 10},
              {"barcd", text("49", code)},
              {"service_flag", true}};
    // Group 0 is the size, with a count of 1 and "no_check" false; group 1 holds the toppings,
    // with a count of 0 and "no_check" true. Only item 0 of group 1 gets the nested group.
    for (int g = 0; g < 2; ++g) {
        Json group = {{"title", g == 0 ? "Size" : "Topping"},
                      {"no_check", g == 1},
                      {"count", g == 0 ? 1 : 0},
                      {"parent_code", code},
                      {"index", g},
                      {"topping_type", g == 0 ? "showAndChoose" : "show"},
                      {"order_by", std::to_string(g)},
                      {"items", Json::array()}};
        for (int i = 0; i < 4; ++i)
            group["items"].push_back(optionItem(
                text(code, "-", std::to_string(g), std::to_string(i)), i, g == 1 && i == 0));
        p["toppings"].push_back(std::move(group));
    }
    return p;
}

// Builds the catalog on the first call and returns the same constant data afterwards, so the
// benchmarks measure equal input. It holds 50 × 10 × 20 = 10,000 products and 100,000 options.
// Call it before the timed loop, or the building is measured too.
const Json &catalog()
{
    static const Json data = [] {
        Json categories = Json::array();
        for (int c = 0; c < 50; ++c) {
            Json category = {{"category_name", text("Category ", std::to_string(c))},
                             {"is_expanded", false},
                             {"color", "#FFE0B2"},
                             {"text_color", "#3E2723"},
                             {"z_index", 0},
                             {"category_code", text("CAT", std::to_string(c))},
                             {"classes", Json::array()},
                             {"display_order", c}};
            for (int s = 0; s < 10; ++s) {
                Json sub = {{"class_name", text("Sub ", std::to_string(s))},
                            {"total_rows", 4},
                            {"total_columns", 5},
                            {"color", "#FFCC80"},
                            {"text_color", "#3E2723"},
                            {"z_index", 0},
                            {"items", Json::array()}};
                // Sent in reverse order so the layout has to place every cell.
                for (int k = 19; k >= 0; --k) {
                    // The code joins the category, sub-category and cell numbers, which makes it
                    // unique in the whole catalog.
                    const std::string code = text("P", std::to_string(c), "_", std::to_string(s),
                                                  "_", std::to_string(k));
                    // Rows and columns count from 1: k = 19 lands in row 4, column 5, k = 7 in row
                    // 2, column 3, and k = 0 in row 1, column 1.
                    sub["items"].push_back(product(code, k / 5 + 1, k % 5 + 1));
                }
                // Moving hands over the finished tree instead of copying its 20 products with
                // their options.
                category["classes"].push_back(std::move(sub));
            }
            categories.push_back(std::move(category));
        }
        return categories;
    }();
    return data;
}

// Decodes every category and checks the result. It runs inside the timed loops, so reserving the
// list, the check and freeing the records all count towards the measured time.
void decodeCatalog(const Json &data, benchmark::State &state)
{
    QList<brevane::Category> categories;
    categories.reserve(static_cast<qsizetype>(data.size()));
    for (const Json &category : data)
        categories.push_back(
            brevane::Category::fromJson(category, brevane::CatalogLayout::Desktop));
    // The number of categories is compared first, so back() is not called on an empty category
    // list. Beyond that only the last sub-category of the last category is looked at, which keeps
    // the check cheap.
    if (categories.size() != 50 || categories.back().subCategories.back().products.size() != 20)
        state.SkipWithError("catalog decoded wrongly");
    // Keeps the compiler from dropping the decoding because its result is not used further.
    benchmark::DoNotOptimize(categories);
}

// Decoding the already parsed reply into records.
void BM_CatalogDecode(benchmark::State &state)
{
    // Fetched ahead of the loop so that building the catalog is not timed.
    const Json &data = catalog();
    for (auto _ : state)
        decodeCatalog(data, state);
    // Counts products, 10,000 per iteration, so the reported rate is products per second.
    state.SetItemsProcessed(state.iterations() * 50 * 10 * 20);
}
BENCHMARK(BM_CatalogDecode)->Unit(benchmark::kMillisecond);

// Reading the reply's text as the REST client reads it, without decoding: a reply of this size
// should take less than a frame (16 ms) per megabyte.
void BM_CatalogRead(benchmark::State &state)
{
    // The text is written once, outside the timing, and every iteration parses the same bytes.
    const std::string text = catalog().dump();
    for (auto _ : state) {
        Json value = brevane::json::parse(text.data(), text.data() + text.size());
        if (value.size() != 50) {
            state.SkipWithError("the catalog was not read whole");
            // SkipWithError() only marks the run as failed; the return is what leaves the loop.
            return;
        }
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CatalogRead)->Unit(benchmark::kMillisecond);

// The whole road from the reply's text, read as the REST client reads it: parsing and decoding.
void BM_CatalogParseAndDecode(benchmark::State &state)
{
    const std::string text = catalog().dump();
    // The parsed tree is a temporary that lives until decodeCatalog() returns, so the reference
    // passed stays valid, and freeing the tree is part of the measured time.
    for (auto _ : state)
        decodeCatalog(brevane::json::parse(text.data(), text.data() + text.size()), state);
    // Both rates are reported for the same run: products decoded and bytes of text read per
    // second.
    state.SetItemsProcessed(state.iterations() * 50 * 10 * 20);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CatalogParseAndDecode)->Unit(benchmark::kMillisecond);

} // namespace
