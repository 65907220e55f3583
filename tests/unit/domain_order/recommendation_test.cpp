#include "app/core/file_reader.h"
#include "app/domain/order/category_recommend.h"
#include "app/domain/order/product_recommend.h"
#include "tests/support/scoped_settings.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace brevane;

TEST(Recommendation, OrderLineOfATaxIncludedRecommendation)
{
    test::ScopedSettings settings;
    settings.config([](FileReader::Settings &s) { s.orderByHandy = QStringLiteral("HANDY"); });
    const ProductRecommend r = ProductRecommend::fromJson(Json::parse(
        R"({"id": 5, "menucd": "R100", "menunm": "Ramen", "stuckb": "2", "baika": 550,
            "quantity": 2, "allergycds": ["egg"]})"));
    const OrderItem line = r.orderItem();
    EXPECT_TRUE(line.isNew);
    EXPECT_EQ(line.menuCode, QStringLiteral("R100"));
    EXPECT_EQ(line.menuName, QStringLiteral("Ramen"));
    EXPECT_EQ(line.taxType, QStringLiteral("price_after_tax"));
    EXPECT_EQ(line.price, 550);
    EXPECT_EQ(line.priceExcludeVat, 550);
    EXPECT_EQ(line.totalPrice, 1100);
    EXPECT_EQ(line.totalPriceExcludeVat, 1100);
    EXPECT_EQ(line.orderBy, QStringLiteral("HANDY"));
    ASSERT_TRUE(line.product);
    EXPECT_EQ(line.product->taxCode, QStringLiteral("01"));
    EXPECT_EQ(line.product->taxName, QStringLiteral("Reduced"));
    EXPECT_EQ(line.product->taxValue, 8);
    EXPECT_EQ(line.product->aboveShortName, QStringLiteral("Ramen"));
    // The line and its product carry the tax, so the money engine bills it.
    EXPECT_EQ(line.product->taxType, QStringLiteral("price_after_tax"));
    EXPECT_DOUBLE_EQ(line.product->taxFee(), 1.08);
    EXPECT_EQ(line.taxCode, QStringLiteral("01"));
    EXPECT_EQ(line.taxName, QStringLiteral("Reduced"));
    EXPECT_EQ(line.taxValue, 8);

    static const QRegularExpression v1(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    ASSERT_TRUE(line.id);
    EXPECT_TRUE(v1.match(*line.id).hasMatch()) << line.id->toStdString();
    EXPECT_NE(r.orderItem().id, line.id);
}

TEST(Recommendation, TaxKindsAndQuantities)
{
    const struct
    {
        const char *json;
        const char *taxType;
    } cases[] = {{R"({})", "no_tax"},
                 {R"({"stuckb": "9"})", "no_tax"},
                 {R"({"stuckb": "0"})", "no_tax"},
                 {R"({"stuckb": "1"})", "price_before_tax"},
                 {R"({"stuckb": "2"})", "price_after_tax"}};
    for (const auto &c : cases) {
        const OrderItem line = ProductRecommend::fromJson(Json::parse(c.json)).orderItem();
        EXPECT_EQ(line.taxType, QString::fromLatin1(c.taxType)) << c.json;
        EXPECT_EQ(line.product->taxType, QString::fromLatin1(c.taxType)) << c.json;
        EXPECT_EQ(line.quantity, 0);
        EXPECT_EQ(line.totalPrice, 0);
    }

    const ProductRecommend r =
        ProductRecommend::fromJson(Json::parse(R"({"menucd": "A", "quantity": 3})"));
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
    EXPECT_EQ(c.totalRows, 0);
    const Json out = c.toJson();
    std::vector<std::string> keys;
    for (const auto &[key, value] : out.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"category_name", "is_expanded", "color", "text_color",
                                              "category_code", "items", "display_order"}));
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
    EXPECT_THROW(
        CategoryRecommend::fromJson(Json::parse(R"({"category_name": "x", "items": [1]})")),
        DecodeError);
}
