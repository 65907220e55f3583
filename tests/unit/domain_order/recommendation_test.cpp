/*
 * Checks how recommended products and categories are read from JSON, compared, copied and written
 * back. A product is read with fromJson, and its tax kind and copies are then derived from it. A
 * category nests products, so its round trip through toJson and fromJson covers both types. Each
 * test builds its own input, so the order in which they run does not matter.
 */
#include "app/domain/order/category_recommend.h"
#include "app/domain/order/product_recommend.h"

#include <gtest/gtest.h>

using namespace brevane;

TEST(Recommendation, TaxKindsAndQuantities)
{
    const struct
    {
        const char *json;
        // In these rows only the codes "1" and "2" give a taxed kind; a missing code, "0" and the
        // unlisted "9" all end up as no_tax.
        const char *taxType;
    } cases[] = {{R"({})", "no_tax"},
                 {R"({"stuckb": "9"})", "no_tax"},
                 {R"({"stuckb": "0"})", "no_tax"},
                 {R"({"stuckb": "1"})", "price_before_tax"},
                 {R"({"stuckb": "2"})", "price_after_tax"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ProductRecommend::fromJson(Json::parse(c.json)).taxType(),
                  QString::fromLatin1(c.taxType))
            << c.json;
    }

    const ProductRecommend r =
        ProductRecommend::fromJson(Json::parse(R"({"menucd": "A", "quantity": 3})"));
    // Without an argument the copy keeps the quantity of 3 and equals its source. With 1 it
    // changes the quantity, and that alone makes the two unequal.
    EXPECT_EQ(r.copyWiths(), r);
    const ProductRecommend one = r.copyWiths(1);
    EXPECT_EQ(one.quantity, 1);
    EXPECT_EQ(one.menucd, r.menucd);
    EXPECT_NE(one, r);
}

TEST(Recommendation, CategoryJsonAndEquality)
{
    const Json in = Json::parse(R"({"category_name": "For you", "is_expanded": true,
        "color": "#FF0000", "category_code": 3, "display_order": 2,
        "items": [{"menucd": "A", "baika": 100, "total_bought": 4}]})");
    const CategoryRecommend c = CategoryRecommend::fromJson(in);
    EXPECT_EQ(c.products.size(), 1);
    // The input has no total_rows, so the field falls back to 0; it is also not among the keys
    // written below.
    EXPECT_EQ(c.totalRows, 0);
    const Json out = c.toJson();
    std::vector<std::string> keys;
    for (const auto &[key, value] : out.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"category_name", "is_expanded", "color", "text_color",
                                              "category_code", "items", "display_order"}));
    // The integer 100 comes back as 100.0 because the price is held as a floating-point number. A
    // missing id is written as null, whereas missing texts are written as empty strings.
    EXPECT_EQ(out["items"][0].dump(),
              R"({"id":null,"menucd":"A","bumoncd":"","bunruicd":"","menunm":"","total_bought":4,)"
              R"("menu_name":"","image_path":"","allergycds":[],"stuckb":"","baika":100.0,)"
              R"("quantity":0})");
    EXPECT_EQ(CategoryRecommend::fromJson(out), c);

    CategoryRecommend noCode = c;
    noCode.id = nullptr;
    CategoryRecommend emptyCode = c;
    emptyCode.id = "";
    EXPECT_NE(noCode, emptyCode);
    // A category without a code stays one through its JSON, apart from one with an empty code.
    const CategoryRecommend noCodeRead = CategoryRecommend::fromJson(noCode.toJson());
    EXPECT_EQ(noCodeRead, noCode);
    EXPECT_NE(noCodeRead, emptyCode);
    EXPECT_EQ(CategoryRecommend::fromJson(emptyCode.toJson()), emptyCode);
    EXPECT_THROW(CategoryRecommend::fromJson(Json::parse(R"({"items": []})")), DecodeError);
    // An items element that is not an object fails the whole category instead of being skipped.
    EXPECT_THROW(
        CategoryRecommend::fromJson(Json::parse(R"({"category_name": "x", "items": [1]})")),
        DecodeError);
}
