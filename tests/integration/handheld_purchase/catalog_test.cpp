// The catalog of the order-add screen in the 390x844 window against the stand-in store server:
// the category layouts, the sub-category strip, the product tiles, the retry text, and the
// sold-out list opened from the screen's menu.

#include "app/application/system_variable/system_variable_bloc.h"
#include "app/view_mobile/screens/soldout/soldout_list_screen.h"
#include "tests/integration/handheld_purchase/purchase_screen_fixture.h"

#include <QLabel>
#include <QTableWidget>

namespace brevane::test {
namespace {

using mobile::SoldoutListScreen;

class CatalogTest : public PurchaseScreenTest
{
protected:
    // Serves "CATEGORY_EXPAND" as `value` (none when null) and waits until the handheld has it.
    void setCategoryExpand(const std::optional<std::string> &value)
    {
        server.data().update("store", [&](Json &store) {
            // The list is built anew without the variable, and the wanted value is then added at
            // the end. So there is one entry at most, and a null value really leaves none.
            Json kept = Json::array();
            for (const Json &variable : store["system_variables"]) {
                if (variable["code"] != "CATEGORY_EXPAND")
                    kept.push_back(variable);
            }
            if (value)
                kept.push_back(Json{{"code", "CATEGORY_EXPAND"},
                                    {"value", *value},
                                    {"posno", "01"},
                                    {"description", ""}});
            store["system_variables"] = kept;
        });
        SystemVariableBloc &variables = mobile::App::instance().systemVariableBloc();
        // Changing the server's data does not reach the handheld by itself; it has to fetch the
        // variables again.
        variables.add(FetchSystemVariable{});
        // The state may still be the success of an earlier fetch, so the value is compared too.
        // For a null value the wait is for the variable to be gone.
        ASSERT_TRUE(waitUntil([&] {
            const SystemVariable *found =
                SystemVariable::find(variables.variables(), QStringLiteral("CATEGORY_EXPAND"));
            return holds_alternative<SystemVariableFetchSuccess>(variables.state()) &&
                   (value ? found && found->value.toStdString() == *value : found == nullptr);
        }));
        pumpEvents(10);
    }

    // Gives the labels in the order of the tiles, so a test can check names, counts and order in
    // one comparison.
    QStringList tileLabels()
    {
        QStringList labels;
        for (mobile::CatalogProductTile *tile : grid().tiles())
            labels << tile->label()->text();
        return labels;
    }
};

TEST_F(CatalogTest, CategoryExpandChoosesTheGridOrTheRow)
{
    openPurchase();
    struct Case
    {
        std::optional<std::string> value;
        bool grid;
    };
    // Absent, "0", "false" and the empty value give the row. The other values tried give the grid,
    // even a word such as "yes" that is not a plain true.
    const Case cases[] = {{std::nullopt, false}, {"0", false},   {"false", false}, {"", false},
                          {"1", true},           {"true", true}, {"yes", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.value_or("(absent)"));
        setCategoryExpand(c.value);
        // Asked for anew in every case, so the test does not hold on to a widget that a layout
        // change may replace.
        mobile::CategoryGroup *categories = body().categoryGroup();
        EXPECT_EQ(categories->isGridLayout(), c.grid);
        EXPECT_EQ(categories->names(), (QStringList{"Food", "Drinks"}));
        if (c.grid) {
            // The grid's height depends on its content and is only held between two limits, while
            // the row has one fixed height.
            EXPECT_GE(categories->height(), 50);
            EXPECT_LE(categories->height(), 252);
            // Four columns: the second button sits on the first row, a quarter further right.
            EXPECT_EQ(categories->buttons()[1]->y(), categories->buttons()[0]->y());
            EXPECT_NEAR(categories->buttons()[1]->x() - categories->buttons()[0]->x(),
                        categories->buttons()[0]->width(), 2);
        } else {
            EXPECT_EQ(categories->height(), 34);
        }
    }
    setCategoryExpand("1");
    savePurchaseShot(*frame, QStringLiteral("categories_grid"));
    setCategoryExpand("0");
    savePurchaseShot(*frame, QStringLiteral("categories_row"));
}

TEST_F(CatalogTest, SubCategoriesShowForAnExpandedCategoryOrOneWithSeveral)
{
    openPurchase();
    // "Food" is expanded: its two classes in a strip, the first selected.
    mobile::SubCategoryGroup *subs = body().subCategoryGroup();
    EXPECT_TRUE(subs->isVisible());
    EXPECT_EQ(subs->names(), (QStringList{"Noodles", "Rice"}));
    EXPECT_TRUE(subs->buttons()[0]->isSelected());
    showCategory(QStringLiteral("Food"), QStringLiteral("Rice"));
    // The strip is asked for again instead of using the pointer from above, which may be out of
    // date once another class is chosen.
    EXPECT_TRUE(body().subCategoryGroup()->buttons()[1]->isSelected());
    // tileOf() gives null for a product that is not on show, so the pointer itself is the check
    // that the class has changed.
    EXPECT_TRUE(grid().tileOf(QStringLiteral("F201")));
    savePurchaseShot(*frame, QStringLiteral("expanded_category"));

    // "Drinks" is not, but has two classes: the strip offers both, the first shown.
    showCategory(QStringLiteral("Drinks"));
    ASSERT_TRUE(waitUntil([&] { return body().subCategoryGroup()->isVisible(); }));
    EXPECT_EQ(body().subCategoryGroup()->names(), (QStringList{"Coffee", "Other drinks"}));
    EXPECT_TRUE(body().categoryGroup()->buttons()[1]->isSelected());
    EXPECT_FALSE(body().categoryGroup()->buttons()[0]->isSelected());
    EXPECT_TRUE(grid().tileOf(QStringLiteral("D101")));
    showCategory(QStringLiteral("Drinks"), QStringLiteral("Other drinks"));
    EXPECT_TRUE(grid().tileOf(QStringLiteral("D201")));
    savePurchaseShot(*frame, QStringLiteral("drinks_other"));

    // Browsing reaches every product the menu shows.
    QSet<QString> menu;
    // Can hold a code more than once, so it is turned into a set before the comparison.
    QStringList reached;
    const CatalogView *view = mobile::catalogViewOf(catalog().state());
    ASSERT_TRUE(view);
    for (const Category &category : view->categories) {
        for (const SubCategory &sub : category.subCategories) {
            for (const Product &product : sub.products) {
                // Only products that are marked for display and have a name count as part of the
                // menu; the others must not turn up as tiles.
                if (product.display && !product.name.isEmpty())
                    menu.insert(product.code);
            }
            // A class is named only where the category has several. With a single class, choosing
            // the category is enough to show its products.
            showCategory(category.name, category.subCategories.size() > 1
                                            ? sub.name.value_or(QString())
                                            : QString());
            for (mobile::CatalogProductTile *tile : grid().tiles())
                reached << tile->product().code;
        }
    }
    EXPECT_FALSE(menu.isEmpty());
    // Equal sets prove both directions: no product of the menu is out of reach, and no tile shows
    // a product that should be hidden.
    EXPECT_EQ(QSet<QString>(reached.begin(), reached.end()), menu);
}

TEST_F(CatalogTest, TilesNameCountAndStrikeTheirProducts)
{
    // A nameless product in the first class is not shown.
    server.data().update("catalog", [](Json &catalog) {
        Json &items = catalog[0]["classes"][0]["items"];
        // A copy of the second item with its own code and place, so the empty name is the one
        // reason for it to be left out.
        Json nameless = items[1];
        nameless["menu_code"] = "F190";
        nameless["menu_name"] = "";
        nameless["row"] = 3;
        nameless["column"] = 3;
        items.push_back(nameless);
    });
    openPurchase();
    EXPECT_EQ(grid().columns(), 4);
    // The store counts what is left of the bun cha, and nothing is left of the crab noodles.
    const Product *counted = catalog().findProduct(QStringLiteral("F103"));
    // The quantity is optional, and the product may not be found. Both are checked before the
    // value is read below.
    ASSERT_TRUE(counted && counted->remainingQuantity);
    const QString left = QString::number(*counted->remainingQuantity);
    // Only counted products carry a number: the two kinds of pho have none, while a count of zero
    // is written out as "(x0)". The count of the third tile is read from the catalog and not fixed
    // in the test.
    EXPECT_EQ(tileLabels().join(QLatin1Char('|')),
              QStringLiteral("Beef pho|Chicken pho|Bun cha (x%1)|Crab noodles (x0)").arg(left));
    EXPECT_FALSE(grid().tileOf(QStringLiteral("F190")));
    mobile::CatalogProductTile *countedTile = grid().tileOf(QStringLiteral("F103"));
    // Having a count is not enough for the strike; it takes a count of zero.
    EXPECT_FALSE(countedTile->label()->font().strikeOut());
    mobile::CatalogProductTile *soldOut = grid().tileOf(QStringLiteral("F104"));
    EXPECT_TRUE(soldOut->label()->font().strikeOut());
    EXPECT_EQ(soldOut->label()->font().pixelSize(), 12) << "the menu's text size";
    // Half again as wide as high.
    EXPECT_NEAR(double(countedTile->width()) / countedTile->height(), 1.5, 0.05);
    savePurchaseShot(*frame, QStringLiteral("product_tiles"));

    // A sold-out tap only tells so.
    server.requests().clear();
    tapTile(QStringLiteral("F104"));
    EXPECT_EQ(snackTexts(), QStringList{"This item is sold out."});
    // Gives an unwanted request or basket line time to appear before its absence is checked.
    pumpEvents(50);
    EXPECT_TRUE(lines().isEmpty());
    // The sold-out tap is not remembered as the last one, so it cannot move the highlight either.
    EXPECT_TRUE(grid().lastTappedCode().isEmpty());
    EXPECT_EQ(server.requests().count("POST", "/pos/categories/"), 0u) << "no option groups asked";

    // Another tap highlights the tile and adds the product.
    add(QStringLiteral("F102"), 1);
    // The highlight follows the product just added and is on that tile alone of the two compared.
    EXPECT_TRUE(grid().tileOf(QStringLiteral("F102"))->button()->isSelected());
    EXPECT_FALSE(grid().tileOf(QStringLiteral("F103"))->button()->isSelected());

    // The display mode renames every tile at once.
    screen->chooseMenu(QStringLiteral("menu_name"));
    // value(3) gives an empty text while there are fewer than four tiles, so the wait goes on
    // through a rebuild of the grid instead of reading past its end.
    ASSERT_TRUE(waitUntil(
        [&] { return tileLabels().value(3) == QStringLiteral("Crab noodle soup (x0)"); }));
    screen->chooseMenu(QStringLiteral("above_short_name"));
    ASSERT_TRUE(waitUntil([&] { return tileLabels().value(3) == QStringLiteral("Crab (x0)"); }));
    // A mode that is not known gives the same label as at the start, "Crab noodles".
    screen->chooseMenu(QStringLiteral("anything"));
    ASSERT_TRUE(
        waitUntil([&] { return tileLabels().value(3) == QStringLiteral("Crab noodles (x0)"); }));
}

TEST_F(CatalogTest, UnreadableMenuSettingsFallBackAndAnEmptyClassSaysSo)
{
    server.data().update("catalog", [](Json &catalog) {
        // Empties every name in the second class of "Drinks", which the end of the test needs for
        // its message.
        for (Json &item : catalog[1]["classes"][1]["items"])
            item["menu_name"] = "";
    });
    openPurchase();
    struct Case
    {
        std::string columns;
        std::string textSize;
        int shownColumns;
        int shownSize;
    };
    // Text that is no number falls back to 4 columns and size 10. Numbers that are too small
    // differ: columns "0" and "-3" are raised to 1, while sizes "0" and "-1" go back to 10.
    const Case cases[] = {
        {"2", "14", 2, 14}, {"four", "big", 4, 10}, {"0", "0", 1, 10}, {"-3", "-1", 1, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns + " " + c.textSize);
        server.data().update("store", [&](Json &store) {
            // Taken by reference, so the assignments below change the server's own entries.
            for (Json &variable : store["system_variables"]) {
                if (variable["code"] == "COLUMN_MENU")
                    variable["value"] = c.columns;
                if (variable["code"] == "TEXT_SIZE_MENU")
                    variable["value"] = c.textSize;
            }
        });
        mobile::App::instance().systemVariableBloc().add(FetchSystemVariable{});
        // The grid's column count alone would not do: the last two cases both show 1 column, so
        // the wait could end before the new variables have arrived. The text of the variable tells
        // them apart.
        ASSERT_TRUE(waitUntil([&] {
            const SystemVariable *columns =
                SystemVariable::find(mobile::App::instance().systemVariableBloc().variables(),
                                     QStringLiteral("COLUMN_MENU"));
            return columns && columns->value.toStdString() == c.columns &&
                   grid().columns() == c.shownColumns && !grid().tiles().isEmpty();
        }));
        EXPECT_EQ(grid().tiles()[0]->label()->font().pixelSize(), c.shownSize);
        // The tiles lie `shownColumns` to a row.
        const QList<mobile::CatalogProductTile *> &tiles = grid().tiles();
        const qsizetype last = tiles.size() - 1; // four tiles
        // With four tiles the last one shares the first row only at 4 columns. At 2 columns it
        // lies in the second row and at 1 column in the fourth.
        EXPECT_EQ(tiles[last]->y() > tiles[0]->y(), c.shownColumns < 4);
        // The tiles share the full width of their parent. The division drops the remainder, hence
        // the tolerance of one pixel.
        EXPECT_NEAR(tiles[0]->width(), tiles[0]->parentWidget()->width() / c.shownColumns, 1);
    }

    // "Other drinks" holds only nameless products.
    showCategory(QStringLiteral("Drinks"));
    // The class is requested from the catalog's holder directly, and the wait that follows is for
    // the message, since this class yields no tiles.
    catalog().add(
        GetListProductByClassRequested{mobile::catalogViewOf(catalog().state())->subCategories[1]});
    ASSERT_TRUE(waitUntil([&] { return grid().noProductText() != nullptr; }));
    EXPECT_EQ(grid().noProductText()->text(), QStringLiteral("No products"));
    EXPECT_TRUE(grid().tiles().isEmpty());
}

TEST_F(CatalogTest, ALoadFailureShowsTheRetryTextWhoseTapReloads)
{
    // Set before the screen opens, so that its very first load fails.
    server.setFault("GET", "/pos/categories/", RouteFault::error(500, "internal_server_error"));
    openPurchase(addHandheldEmptyOrder(server), false);
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<CatalogFetchFailure>(catalog().state()); }));
    pumpEvents(10);
    // An open dialog could keep the later tap from reaching the retry text, so any that the
    // failure brought up are closed first.
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    ASSERT_TRUE(grid().retryText());
    EXPECT_EQ(grid().retryText()->text(),
              QStringLiteral("The menu could not be loaded. Tap to try again."));
    // One failed load is shown in all three parts of the catalog, not just in the grid.
    EXPECT_TRUE(body().categoryGroup()->retryText());
    EXPECT_TRUE(body().subCategoryGroup()->retryText());
    savePurchaseShot(*frame, QStringLiteral("catalog_failure"));

    // Must come before the tap, or the reload would run into the same error.
    server.clearFaults();
    click(grid().retryText());
    ASSERT_TRUE(waitForCatalog());
    pumpEvents(10);
    // The retry text has to go once the tiles are back.
    EXPECT_FALSE(grid().retryText());
    EXPECT_EQ(grid().tiles().size(), 4);
}

TEST_F(CatalogTest, TheSoldOutListNumbersEverySoldOutProductAndFiltersByShortNames)
{
    // A second sold-out product in the other category, and one whose lower short name is blank.
    server.data().update("catalog", [](Json &catalog) {
        // Together with the crab noodles and the egg coffee this makes four sold-out products,
        // spread over both categories.
        catalog[1]["classes"][1]["items"][1]["remaining_quantity"] = 0;
        catalog[1]["classes"][0]["items"][1]["remaining_quantity"] = 0;
        // A lower short name of spaces must add nothing, which is why the expected row reads just
        // "Black".
        catalog[1]["classes"][0]["items"][1]["below_short_name"] = "  ";
    });
    openPurchase();
    // Another category chosen first: the holder is no longer in its resting state.
    showCategory(QStringLiteral("Drinks"));
    // Makes sure the list is opened from the state that follows a choice of category. It must
    // still collect the sold-out products of every category, not just those of "Drinks".
    ASSERT_TRUE(holds_alternative<CategorySelectRequestSuccess>(catalog().state()));

    screen->chooseMenu(QStringLiteral("soldout"));
    auto *list = pageAs<SoldoutListScreen>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->appBar()->title(), QStringLiteral("Sold-out list"));
    // The demo's egg coffee is sold out by its inventory.
    const QList<QStringList> all = {
        {"1", "Crab noodles"}, {"2", "Black"}, {"3", "Egg coffee"}, {"4", "Iced tea"}};
    // The numbers run on across the categories, in the order of the menu.
    EXPECT_EQ(list->rows(), all);
    savePurchaseShot(*frame, QStringLiteral("soldout_list"));

    struct Case
    {
        QString typed;
        QList<QStringList> rows;
    };
    // The search ignores case and looks at the short names only. The numbering starts again with
    // the result, so "Iced tea" is 4 in the full list and 1 when filtered.
    const Case cases[] = {
        {QStringLiteral("ICED"), {{"1", "Iced tea"}}},
        {QStringLiteral("tea"), {{"1", "Iced tea"}}},
        {QStringLiteral("noodle soup"), {}}, // only the full name holds it
        {QString(), all},
    };
    // Holds the rows of the last submitted search, which must stay on show while the next text is
    // being typed.
    QList<QStringList> before = all;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        list->keywordField()->setFocus();
        list->keywordField()->selectAll();
        // Typing an empty text would press no key and leave the old search in the field, so the
        // selected text is removed with Backspace instead.
        if (c.typed.isEmpty())
            keyClick(list->keywordField(), Qt::Key_Backspace);
        else
            keyClicks(list->keywordField(), c.typed);
        EXPECT_EQ(list->rows(), before) << "not submitted yet";
        keyClick(list->keywordField(), Qt::Key_Return);
        EXPECT_EQ(list->rows(), c.rows);
        before = c.rows;
        // The message must exist exactly when there are no rows, so it has to disappear again when
        // the last case brings back the full list.
        EXPECT_EQ(list->noDataText() != nullptr, c.rows.isEmpty());
        if (c.rows.isEmpty()) {
            ASSERT_TRUE(list->noDataText());
            EXPECT_EQ(list->noDataText()->text(), QStringLiteral("Nothing to show"));
        }
    }

    // Typing without submitting changes nothing; the search icon submits.
    keyClicks(list->keywordField(), QStringLiteral("crab"));
    // The last case was the empty search, so the full list is what has to stay until the icon is
    // tapped.
    EXPECT_EQ(list->rows(), all);
    ASSERT_TRUE(list->searchButton());
    click(list->searchButton());
    EXPECT_EQ(list->rows(), (QList<QStringList>{{"1", "Crab noodles"}}));
    savePurchaseShot(*frame, QStringLiteral("soldout_list_filtered"));

    // Leaving the list leaves the catalog to the order-add screen.
    navigator().pop();
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    // A full reload after the list is closed shows that the catalog's holder, which both screens
    // use, still answers.
    catalog().add(FetchingAllCategoriesRequested{});
    EXPECT_TRUE(waitForCatalog());
}

} // namespace
} // namespace brevane::test
