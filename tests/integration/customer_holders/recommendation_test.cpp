// The recommendation holders against the stand-in store server: category order, products per
// category and the picked list that lives as long as the holder.

#include "app/application/recommend/recommend_category_bloc.h"
#include "app/application/recommend/recommend_product_bloc.h"
#include "tests/integration/customer_holders/holder_test_support.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// The id drives the other values: 10 gives code "M10" and name "Product 10". The department goes
// into bumoncd, which is matched against a category's code, and the quantity starts at 0 so that
// later counts come from picks alone.
Json productJson(int id, const char *department)
{
    return Json{{"id", id},
                {"menucd", "M" + std::to_string(id)},
                {"bumoncd", department},
                {"menunm", "Product " + std::to_string(id)},
                {"baika", 1000},
                {"quantity", 0}};
}

// The code also serves as the name, since the tests identify categories by code only.
Json categoryJson(const char *code, int order, Json items)
{
    return Json{{"category_code", code},
                {"category_name", code},
                {"display_order", order},
                {"items", std::move(items)}};
}

class Recommendations : public HolderTest
{
protected:
    // The seed sets up the sorting cases: CAT_B has the highest order, 9, but no items, and CAT_D
    // and CAT_E tie at 7. Products are stored per customer key, with "_" used when no customer is
    // given. It replaces the demo recommendations before a test body creates its holder.
    Recommendations()
    {
        server.data().set(
            "recommendations",
            Json{{"categories",
                  Json::array({categoryJson("CAT_A", 1, Json::array({productJson(1, "CAT_A")})),
                               categoryJson("CAT_B", 9, Json::array()),
                               categoryJson("CAT_C", 3, Json::array({productJson(2, "CAT_C")})),
                               categoryJson("CAT_D", 7, Json::array({productJson(3, "CAT_D")})),
                               categoryJson("CAT_E", 7, Json::array({productJson(4, "CAT_E")}))})},
                 {"products",
                  Json{{"_", Json::array({productJson(21, "CAT_A"), productJson(22, "CAT_A"),
                                          productJson(23, "CAT_B")})},
                       {"0901234567", Json::array({productJson(31, "CAT_B")})}}}});
    }

    // The id is a JSON value, and reading it as a string throws if it holds another type; the
    // seeded codes are all strings.
    static QList<QString> codesOf(const QList<CategoryRecommend> &categories)
    {
        QList<QString> codes;
        for (const CategoryRecommend &c : categories)
            codes.append(QString::fromStdString(c.id.get<std::string>()));
        return codes;
    }
    // Quantities come in display order, so {2, 0} reads as the first product picked twice and the
    // second not at all.
    static QList<qint64> quantitiesOf(const QList<ProductRecommend> &products)
    {
        QList<qint64> quantities;
        for (const ProductRecommend &p : products)
            quantities.append(p.quantity);
        return quantities;
    }
};

TEST_F(Recommendations, CategoriesWithProductsComeFirstEachByDisplayOrderFromHighest)
{
    auto bloc = makeBloc<RecommendCategoryBloc>();
    auto seen = record(*bloc);
    bloc->add(RecommendCategoryGet{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    EXPECT_TRUE(holds_alternative<RecommendCategoryLoading>((*seen)[0]));
    // Copied because the recording grows with the next event while this value is still in use.
    const auto loaded = get<RecommendCategoryLoaded>((*seen)[1]);
    // Categories with items come first: D and E at 7, C at 3, A at 1. B follows last despite its 9
    // because it is empty. The tie between D and E stays in the server's order.
    EXPECT_EQ(codesOf(loaded.categories),
              (QList<QString>{"CAT_D", "CAT_E", "CAT_C", "CAT_A", "CAT_B"}));
    EXPECT_TRUE(loaded.fresh);
    EXPECT_EQ(loaded.categories[3].products.size(), 1); // kept what came with them

    // Products given: each category holds those of its department only.
    bloc->add(RecommendCategoryGet{{ProductRecommend::fromJson(productJson(10, "CAT_B")),
                                    ProductRecommend::fromJson(productJson(11, "CAT_A")),
                                    ProductRecommend::fromJson(productJson(12, "CAT_B"))}});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 4; }));
    const auto filled = get<RecommendCategoryLoaded>(seen->back());
    // The given products decide which categories count as filled. B gets 10 and 12, A gets 11, so
    // they lead with 9 before 1; D, E and C follow empty at 7, 7 and 3.
    EXPECT_EQ(codesOf(filled.categories),
              (QList<QString>{"CAT_B", "CAT_A", "CAT_D", "CAT_E", "CAT_C"}));
    EXPECT_EQ(filled.categories[0].products.size(), 2);
    // CAT_D came from the server with product 3, so an empty list shows that given products
    // replace the served items instead of adding to them.
    EXPECT_TRUE(filled.categories[2].products.isEmpty());

    bloc->add(RecommendCategorySelect{QStringLiteral("CAT_A")});
    // Selecting needs no request, so the new state is already there when add() returns.
    const auto selected = get<RecommendCategoryLoaded>(seen->back());
    EXPECT_EQ(selected.selectedCode, "CAT_A");
    // A selection re-announces the same categories with fresh turned off, which sets it apart from
    // a newly fetched list.
    EXPECT_FALSE(selected.fresh);
    EXPECT_EQ(selected.categories, filled.categories);
}

TEST_F(Recommendations, AFailedCategoryFetchKeepsTheCategoriesSoFar)
{
    // times(1) limits the failure to this fetch, so the next one fills the list that the second
    // failure must then leave alone.
    server.setFault("GET", "/pos/categories-recommend/", RouteFault::reply(500).times(1));
    auto bloc = makeBloc<RecommendCategoryForCustomerBloc>();
    auto seen = record(*bloc);
    bloc->add(RecommendCategoryForCustomerGet{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    // A failed fetch still ends in the loaded state; with nothing fetched before, its list is
    // empty.
    EXPECT_TRUE(get<RecommendCategoryForCustomerLoaded>(seen->back()).categories.isEmpty());

    bloc->add(RecommendCategoryForCustomerGet{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 4; }));
    server.setFault("GET", "/pos/categories-recommend/", RouteFault::reply(500).times(1));
    bloc->add(RecommendCategoryForCustomerGet{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 6; }));
    // The five categories of the successful fetch outlive the failure after it.
    EXPECT_EQ(get<RecommendCategoryForCustomerLoaded>(seen->back()).categories.size(), 5);
}

TEST_F(Recommendations, PicksLiveAcrossCategoriesAndShowOnTheProducts)
{
    auto bloc = makeBloc<RecommendProductBloc>();
    auto seen = record(*bloc);
    bloc->add(RecommendProductFetchAllEvent{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    // The full set goes out first for the categories to be filled from: products 21, 22 and 23.
    // The loaded state after it is empty because no category has been chosen yet.
    EXPECT_EQ(get<NotifyForCategory>((*seen)[0]).products.size(), 3);
    EXPECT_TRUE(get<RecommendProductLoaded>((*seen)[1]).products.isEmpty());
    EXPECT_EQ(server.requests().count("POST", "/pos/customer/_/recommend/"), 1u);

    bloc->add(RecommendProductFetchEvent{QStringLiteral("CAT_A")});
    // The category's products come from the set already fetched, so both new states are recorded
    // without waiting for a reply.
    ASSERT_EQ(seen->size(), 4u);
    EXPECT_EQ(get<RecommendProductLoaded>(seen->back()).products.size(), 2);
    bloc->add(RecommendProductFetchEvent{QStringLiteral("CAT_A")}); // already shown
    EXPECT_EQ(seen->size(), 4u);

    // A copy taken while its quantity is 0. The same value is sent for each add and minus below,
    // so the running count has to be kept by the holder.
    const ProductRecommend first = bloc->shownProducts()[0];
    bloc->add(ERecommendProductAdd{first});
    const auto keptPicks = get<RecommendProductLoaded>(seen->back()).picked;
    bloc->add(ERecommendProductAdd{first});
    const auto twice = get<RecommendProductLoaded>(seen->back());
    // Picking the same product twice raises the quantity of one row and does not add a second row.
    ASSERT_EQ(twice.picked->size(), 1);
    EXPECT_EQ((*twice.picked)[0].quantity, 2);
    EXPECT_TRUE(twice.isPicked);
    EXPECT_EQ(quantitiesOf(twice.products), (QList<qint64>{2, 0}));
    // A screen holding an earlier state's picks sees the later ones.
    EXPECT_EQ((*keptPicks)[0].quantity, 2);

    // Going to CAT_B and back checks that picks belong to the holder and not to the shown
    // category: product 23 shows 0, and CAT_A shows {2, 0} again.
    bloc->add(RecommendProductFetchEvent{QStringLiteral("CAT_B")});
    EXPECT_EQ(quantitiesOf(get<RecommendProductLoaded>(seen->back()).products), QList<qint64>{0});
    bloc->add(RecommendProductFetchEvent{QStringLiteral("CAT_A")});
    EXPECT_EQ(quantitiesOf(get<RecommendProductLoaded>(seen->back()).products),
              (QList<qint64>{2, 0}));
    EXPECT_EQ(bloc->pickedProducts().size(), 1);

    // Two minuses take the quantity from 2 to 1 to 0, and a row that reaches 0 leaves the picked
    // list.
    bloc->add(ERecommendProductMinus{first});
    bloc->add(ERecommendProductMinus{first});
    const auto none = get<RecommendProductLoaded>(seen->back());
    EXPECT_TRUE(none.picked->isEmpty());
    EXPECT_FALSE(none.isPicked);
    EXPECT_EQ(quantitiesOf(none.products), (QList<qint64>{0, 0}));

    // A minus with nothing picked ends where it started, not in the loading state.
    const size_t before = seen->size();
    // The second product was never picked, so its quantity must stay at 0 and not drop to -1.
    bloc->add(ERecommendProductMinus{bloc->shownProducts()[1]});
    ASSERT_EQ(seen->size(), before + 2);
    EXPECT_EQ(quantitiesOf(get<RecommendProductLoaded>(seen->back()).products),
              (QList<qint64>{0, 0}));
}

TEST_F(Recommendations, ForACustomerTheKeyIsAskedAndWithoutOneNothingIs)
{
    auto bloc = makeBloc<RecommendProductForCustomerBloc>();
    auto seen = record(*bloc);
    bloc->add(RecommendProductForCustomerFetchAllEvent{QString()});
    // Without a key there is no reply to wait for: both states, each with an empty list, are there
    // when add() returns.
    ASSERT_EQ(seen->size(), 2u);
    EXPECT_TRUE(get<NotifyForCategoryForCustomer>((*seen)[0]).products.isEmpty());
    EXPECT_TRUE(get<RecommendProductForCustomerLoaded>((*seen)[1]).products.isEmpty());
    pumpEvents(20);
    // The whole log is checked, not one route, after events have run long enough for a queued
    // request to go out.
    EXPECT_EQ(server.requests().size(), 0u);

    bloc->add(RecommendProductForCustomerFetchAllEvent{QStringLiteral("0901234567")});
    // Five is the two states of the fetch without a key plus three of this one, whose notification
    // is the second of them, at index 3.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 5; }));
    // One product, 31, is stored under this key; getting three would mean the "_" list had been
    // asked for.
    EXPECT_EQ(get<NotifyForCategoryForCustomer>((*seen)[3]).products.size(), 1);
    bloc->add(RecommendProductForCustomerFetchEvent{QStringLiteral("CAT_B")});
    EXPECT_EQ(get<RecommendProductForCustomerLoaded>(seen->back()).products.size(), 1);
}

TEST_F(Recommendations, WithTheServerDownNoHolderStaysLoading)
{
    server.stop();
    auto categories = makeBloc<RecommendCategoryBloc>();
    auto customerCategories = makeBloc<RecommendCategoryForCustomerBloc>();
    auto products = makeBloc<RecommendProductBloc>();
    auto customerProducts = makeBloc<RecommendProductForCustomerBloc>();
    categories->add(RecommendCategoryGet{});
    customerCategories->add(RecommendCategoryForCustomerGet{});
    products->add(RecommendProductFetchAllEvent{});
    customerProducts->add(RecommendProductForCustomerFetchAllEvent{QStringLiteral("0901234567")});
    // The holders' current states are polled instead of recordings, so one wait covers all four.
    // The category holders end in their loaded state, the product holders in their failure state.
    ASSERT_TRUE(waitUntil(
        [&] {
            return holds_alternative<RecommendCategoryLoaded>(categories->state()) &&
                   holds_alternative<RecommendCategoryForCustomerLoaded>(
                       customerCategories->state()) &&
                   holds_alternative<RecommendProductFailure>(products->state()) &&
                   holds_alternative<RecommendProductForCustomerFailure>(customerProducts->state());
        },
        15000));
    EXPECT_TRUE(get<RecommendProductFailure>(products->state()).products.isEmpty());
}

} // namespace
