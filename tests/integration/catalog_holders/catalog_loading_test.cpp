#include "tests/integration/catalog_holders/catalog_holder_fixture.h"

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

using CatalogLoadingTest = CatalogHolderTest;

// The codes of the displayed products (not the placeholders of empty cells).
QStringList codesOf(const QList<Product> &products)
{
    // The order of the list is kept, so the comparisons below also check the display order: Rice
    // gives F204 before F203.
    QStringList codes;
    for (const Product &product : products) {
        if (product.display)
            codes << product.code;
    }
    return codes;
}

TEST_F(CatalogLoadingTest, ASecondLoadWhileTheFirstRunsIsDroppedAndAnnounced)
{
    auto bloc = makeBloc<CatalogBloc>();
    auto *seen = record(*bloc);
    bloc->add(FetchingAllCategoriesRequested{});
    bloc->add(FetchingAllCategoriesRequested{});
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<ProductFetchSuccess>(bloc->state()); }));
    // Leaves time for a second load to show up, so the exact counts below also catch a request or
    // a state that comes late.
    pumpEvents(50);
    EXPECT_EQ(server.requests().count("GET", "/pos/categories/"), 1u);
    EXPECT_EQ(consoleCount(console, QStringLiteral("catalog is fetching")), 1);
    ASSERT_EQ(seen->size(), 3u);
    EXPECT_TRUE(holds_alternative<CatalogFetching>((*seen)[0]));
    // Data and selection arrive in two steps: this state has the categories but no selected one,
    // and the third state adds the selection.
    const auto &arrived = get<CatalogFetchSuccess>((*seen)[1]);
    EXPECT_EQ(arrived.categories.size(), 2);
    EXPECT_FALSE(arrived.selectedCategory);

    // The first category and its first sub-category are shown.
    const CatalogView &view = viewOf(seen->back());
    EXPECT_EQ(view.selectedCategory->name, "Food");
    EXPECT_EQ(view.subCategories.size(), 2);
    EXPECT_EQ(view.selectedSubCategory->name, "Noodles");
    EXPECT_EQ(codesOf(view.products), (QStringList{"F101", "F102", "F103", "F104"}));
    EXPECT_EQ(bloc->regions().size(), 3);

    // The scan list holds every sub-category that can be chosen: Drinks is closed but has two,
    // so both are listed and scanned.
    EXPECT_EQ(codesOf(bloc->scanList()),
              (QStringList{"F101", "F102", "F103", "F104", "F201", "F202", "F204", "F203", "D101",
                           "D102", "D103", "D201", "D202", "D203"}));
}

TEST_F(CatalogLoadingTest, EveryLoadingHandlerDropsItsEventWhileTheCatalogLoads)
{
    auto bloc = loadedCatalog();
    const Category drinks = bloc->categories()[1];
    const Product pho = productOf(*bloc, "F101");
    // Holds the reload open for 400 ms, so the events below are handled while the state is
    // CatalogFetching.
    server.setFault("GET", "/pos/categories/", RouteFault::delay(400).times(1));
    bloc->add(FetchingAllCategoriesRequested{});
    ASSERT_TRUE(holds_alternative<CatalogFetching>(bloc->state()));
    console.clear();
    // These four announce what they drop; the others drop silently.
    bloc->add(FetchingAllCategoriesRequested{});
    bloc->add(GetListProductByClassRequested{drinks.subCategories[0]});
    bloc->add(FetchReasonMessageRequested{});
    bloc->add(RefreshProductRequested{});
    bloc->add(GetListSubCategoryRequested{drinks});
    bloc->add(GetListRegionRequested{});
    bloc->add(FetchToppingRequested{pho, nullptr, QStringLiteral("20260115"), {}});
    bloc->add(SoldOutProductRequested{pho});
    EXPECT_EQ(consoleCount(console, QStringLiteral("catalog is fetching")), 4);
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<ProductFetchSuccess>(bloc->state()); }));
    pumpEvents(50);
    // One request from loadedCatalog and one for the delayed reload make two; a third would mean
    // that the repeated event was not dropped.
    EXPECT_EQ(server.requests().count("GET", "/pos/categories/"), 2u);
    EXPECT_EQ(server.requests().count("POST", "/pos/categories/"), 0u);
    EXPECT_EQ(server.requests().count("POST", "/pos/inventories/"), 0u);
    EXPECT_EQ(server.requests().count("GET", "/pos/master-data/DeleteReasons/"), 0u);
    // The event that selects Drinks was dropped, not queued, so the reload ends on the first
    // category.
    EXPECT_EQ(viewOf(bloc->state()).selectedCategory->name, "Food");
}

TEST_F(CatalogLoadingTest, AReloadKeepsTheStaffsCategoryWhileTheServerStillHasIt)
{
    auto bloc = loadedCatalog();
    auto *seen = record(*bloc);
    const Category drinks = bloc->categories()[1];
    bloc->add(GetListSubCategoryRequested{drinks});
    ASSERT_TRUE(holds_alternative<CategorySelectRequestSuccess>(bloc->state()));
    EXPECT_EQ(viewOf(bloc->state()).selectedSubCategory->name, "Coffee");

    bloc->add(FetchingAllCategoriesRequested{});
    // The add above has already changed the state to CatalogFetching, so this wait cannot end on
    // the success of the first load.
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<ProductFetchSuccess>(bloc->state()); }));
    EXPECT_EQ(viewOf(bloc->state()).selectedCategory->name, "Drinks");
    EXPECT_EQ(codesOf(viewOf(bloc->state()).products), (QStringList{"D101", "D102", "D103"}));

    // The server renames it: the first category is selected again.
    server.data().updateAll([](Json &documents) {
        // Only the name changes, so falling back to Food shows that a reload finds the earlier
        // selection by its name.
        documents["catalog"][1]["category_name"] = "Beverages";
        return 0;
    });
    seen->clear();
    bloc->add(FetchingAllCategoriesRequested{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 3; }));
    EXPECT_EQ(viewOf(bloc->state()).selectedCategory->name, "Food");
    EXPECT_EQ(viewOf(bloc->state()).selectedSubCategory->name, "Noodles");
}

TEST_F(CatalogLoadingTest, SelectingCategoriesAndSubCategories)
{
    auto bloc = loadedCatalog();
    const Category food = bloc->categories()[0];
    bloc->add(GetListProductByClassRequested{food.subCategories[1]});
    ASSERT_TRUE(holds_alternative<GetListProductByClassRequestedSuccess>(bloc->state()));
    EXPECT_EQ(codesOf(viewOf(bloc->state()).products),
              (QStringList{"F201", "F202", "F204", "F203"}));
    EXPECT_EQ(viewOf(bloc->state()).selectedSubCategory->name, "Rice");

    // A category without sub-categories has nothing to select: the holder announces a failure
    // whose view is empty but keeps its own selection, Rice.
    Category empty = food;
    empty.subCategories.clear();
    bloc->add(GetListSubCategoryRequested{empty});
    ASSERT_TRUE(holds_alternative<RegionFetchFailure>(bloc->state()));
    EXPECT_TRUE(viewOf(bloc->state()).categories.isEmpty());
    // The selection did not change and the holder takes events again.
    bloc->add(RefreshProductRequested{});
    ASSERT_TRUE(holds_alternative<ProductFetchSuccess>(bloc->state()));
    EXPECT_EQ(viewOf(bloc->state()).selectedSubCategory->name, "Rice");
}

TEST_F(CatalogLoadingTest, ALoadThatFailsEndsInItsFailureState)
{
    auto bloc = makeBloc<CatalogBloc>();
    // The load also depends on the guest request: its failure alone leaves the holder without
    // categories.
    server.setFault("GET", "/pos/guest/", RouteFault::reply(500));
    bloc->add(FetchingAllCategoriesRequested{});
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<CatalogFetchFailure>(bloc->state()); }));
    EXPECT_TRUE(bloc->categories().isEmpty());
}

TEST_F(CatalogLoadingTest, DeleteReasonsComeInOneStateOnly)
{
    auto bloc = loadedCatalog();
    auto *seen = record(*bloc);
    bloc->add(FetchReasonMessageRequested{});
    // The holder already rests in ProductFetchSuccess, so the test waits for the number of states
    // instead: a reason request adds two.
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
    const auto &withReasons = get<ProductFetchSuccess>(seen->back());
    ASSERT_EQ(withReasons.reasons.size(), 3);
    EXPECT_EQ(withReasons.reasons[2].reasonCode, "R03");
    EXPECT_EQ(withReasons.selectedCategory->name, "Food");

    bloc->add(RefreshProductRequested{});
    ASSERT_EQ(seen->size(), 4u);
    // The reasons are not carried into later states: after a refresh the list is empty, so a
    // reader must take them from the state that brought them.
    EXPECT_TRUE(get<ProductFetchSuccess>(seen->back()).reasons.isEmpty());

    server.setFault("GET", "/pos/master-data/DeleteReasons/", RouteFault::reply(500));
    bloc->add(FetchReasonMessageRequested{});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 6; }));
    EXPECT_TRUE(holds_alternative<ProductFetchFailure>(seen->back()));
}

} // namespace
} // namespace brevane::test
