// Recommendations and currencies: the brand the product recommendations are asked for, the
// status and body rules of the lists, and the keys a currency needs.

#include "app/core/app_data.h"
#include "app/repositories/currency_repository.h"
#include "app/repositories/payment_repository.h"
#include "tests/integration/store_clients_orders/orders_test_support.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

using RecommendationRequests = OrdersClientTest;

// Each case gives the two brand sources different values where both are set, so the body shows
// which one was read: with B07 stored and B01 on the POS, a desktop must send B01 and a handheld
// B07. A source that is missing or empty gives 1001 and never falls over to the other source.
TEST_F(RecommendationRequests, ProductsAreAskedForWithTheTerminalsBrandOr1001)
{
    struct Case
    {
        const char *name;
        bool handheld;
        std::optional<QString> storedBrand;
        std::optional<QString> posBrand;
        const char *brandCode;
    };
    const Case cases[] = {
        {"desktop: the current POS's brand", false, QStringLiteral("B07"), QStringLiteral("B01"),
         "B01"},
        {"desktop before the POS is known", false, std::nullopt, std::nullopt, "1001"},
        {"desktop POS without brand", false, std::nullopt, QString(), "1001"},
        {"handheld: the stored brand", true, QStringLiteral("B07"), QStringLiteral("B01"), "B07"},
        {"handheld without a stored brand", true, std::nullopt, QStringLiteral("B01"), "1001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All five cases post to the same path, and onlyRequest() fails unless it finds exactly
        // one, so the earlier case's request has to go first.
        server.requests().clear();
        // Nothing in the loop turns the terminal back into a desktop, so the desktop cases have to
        // stay ahead of the handheld ones in the table.
        if (c.handheld)
            becomeHandheld();
        AppData::instance().brandNo = c.storedBrand;
        settings.repository([&](BasePosRepository::Settings &s) { s.currentBrandId = c.posBrand; });
        PaymentRepository repository;
        const QList<ProductRecommend> products =
            awaitTask(repository.getProductRecommend(QStringLiteral("C1001")));
        // An assertion rather than an expectation, because the next check indexes the list.
        ASSERT_EQ(products.size(), 2);
        EXPECT_EQ(products[0].menucd, QStringLiteral("F101"));
        const RecordedRequest sent = onlyRequest("POST", "/pos/customer/C1001/recommend/");
        EXPECT_EQ(
            sent.json(),
            (Json{{"user_isnull", true}, {"brand_code", c.brandCode}, {"store_code", "ST01"}}));
    }
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(RecommendationRequests, ProductsNeedACustomerAndStatus200WhileCategoriesTakeAnyBody)
{
    PaymentRepository repository;
    EXPECT_TRUE(awaitTask(repository.getProductRecommend(QString())).isEmpty());
    EXPECT_EQ(server.requests().size(), 0u) << "no customer, no request";

    // The reply carries the demo's own valid list for C1001, so only the status 201 can explain
    // the empty result.
    server.setFault(
        "POST", "/pos/customer/{key}/recommend/",
        RouteFault::reply(201, server.data().get("recommendations")["products"]["C1001"]));
    EXPECT_TRUE(awaitTask(repository.getProductRecommend(QStringLiteral("C1001"))).isEmpty());

    const QList<CategoryRecommend> categories = awaitTask(repository.getCategoryRecommend());
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0].products.size(), 2);
    // A 200 without a body counts as no categories and does not throw.
    server.setFault("GET", "/pos/categories-recommend/", RouteFault::reply(200));
    EXPECT_TRUE(awaitTask(repository.getCategoryRecommend()).isEmpty());
    // An object wrapped around the list is not accepted in its place. The DecodeError reaches the
    // awaiting caller, and the app-wide error stream stays silent.
    server.setFault("GET", "/pos/categories-recommend/",
                    RouteFault::reply(200, Json{{"categories", Json::array()}}));
    EXPECT_THROW(awaitTask(repository.getCategoryRecommend()), DecodeError);
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(RecommendationRequests, CurrenciesNeedAllThreeKeysOfEachEntry)
{
    CurrencyRepository repository;
    const QList<Currency> currencies = awaitTask(repository.getCurrencies());
    ASSERT_EQ(currencies.size(), 2);
    EXPECT_EQ(currencies[1].code, QStringLiteral("USD"));
    EXPECT_EQ(currencies[1].decimalDigit, 2);

    for (const char *key : {"code", "decimal_digit", "unit"}) {
        SCOPED_TRACE(key);
        // Each pass starts from a fresh copy of the demo list, so exactly one key is missing. The
        // first entry stays whole, which shows that one bad entry rejects the entire list instead
        // of being skipped.
        Json entries = server.data().get("store")["currencies"];
        entries[1].erase(key);
        server.setFault("GET", "/pos/currency/", RouteFault::reply(200, entries));
        EXPECT_THROW(awaitTask(repository.getCurrencies()), DecodeError);
    }
    // Unlike the category list above, currencies do not treat a missing body as an empty list.
    server.setFault("GET", "/pos/currency/", RouteFault::reply(200));
    EXPECT_THROW(awaitTask(repository.getCurrencies()), DecodeError) << "an empty body";
    EXPECT_TRUE(errors.settle().empty());
}

} // namespace
