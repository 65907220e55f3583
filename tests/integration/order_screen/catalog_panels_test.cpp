/*
 * Checks the order screen's category, sub-category and product panels, from how tall they are to
 * how a pressed product becomes an order line. Two tests call static layout and text functions
 * with no screen; the others open table T03 through the fixture and act by clicks, by
 * onPressProduct or by events added to the catalog and table blocs. Results come back through the
 * event loop, so a step is followed by waitUntil or pumpEvents before its outcome is read. The
 * catalog bloc holds the product, options and quantity being chosen, while the table bloc holds
 * the order whose lines prove what was really added.
 */
#include "order_screen_fixture.h"

#include "app/view_desktop/screens/order/catalog/categories_group_widget.h"
#include "app/view_desktop/screens/order/catalog/product_cell.h"
#include "app/view_desktop/screens/order/catalog/products_group_widget.h"
#include "app/view_desktop/screens/order/catalog/sub_category_widget.h"
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/dialog_button.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace brevane;
using namespace brevane::test;

namespace {

// The fixture's constructor runs before this one, and this one before the test body, so the
// server's documents are already changed when a test opens the screen.
class CatalogPanels : public OrderScreenFixture
{
protected:
    CatalogPanels()
    {
        // Egg coffee ("showAndChoose" alone) back on sale.
        terminal.server.data().updateAll([](Json &documents) {
            // The rows to keep are copied to a new array, because erasing from the array would
            // upset the loop running over it.
            Json kept = Json::array();
            for (const Json &row : documents["inventories"]) {
                // A row with no menu_code reads as "" and is kept; only the rows for D103 go.
                if (row.value("menu_code", "") != "D103")
                    kept.push_back(row);
            }
            documents["inventories"] = kept;
            return 0;
        });
    }
};

// Rows round up: 5 categories fill one row exactly, while 7 need a second and 11 a third. No
// categories means no rows and a panel of height 0.
TEST(CatalogPanelRows, OneRowPerFiveCategoriesAPartialRowCounting)
{
    struct Case
    {
        qsizetype categories;
        int rows;
    };
    for (const Case &c :
         {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{7, 2}, Case{10, 2}, Case{11, 3}}) {
        EXPECT_EQ(CategoriesGroupWidget::rowCount(c.categories), c.rows) << c.categories;
        // At a window height of 1000 a row takes 75.5, and the rounding is done once on the sum,
        // not row by row: one row gives 76, two give 151 (not 152) and three give 227.
        EXPECT_EQ(CategoriesGroupWidget::panelHeight(c.categories, 1000), int(75.5 * c.rows + 0.5))
            << c.categories;
    }
}

// An empty `stock` differs from 0: with no value the cell shows no count, while 0 is shown as
// "(x0)".
Product cellProduct(QString above, QString below, std::optional<qint64> stock, double tax,
                    bool service)
{
    Product p;
    p.display = true;
    p.code = QStringLiteral("P");
    p.aboveShortName = std::move(above);
    p.belowShortName = std::move(below);
    p.remainingQuantity = stock;
    p.taxValue = tax;
    p.serviceFlag = service;
    return p;
}

TEST(ProductCellTexts, NamesStockAndTaxLabel)
{
    struct Case
    {
        Product product;
        QString first, second, tax;
    };
    // The stock count ends the last line that has text. "cha" takes "(x5)", but a second line of
    // blanks counts as empty, so "Crab" takes "(x0)" on the first line. A leading space before
    // real text is kept, as in " iced". A tax of 8.5 reads "8%", and the service flag adds " [S]".
    const QList<Case> cases{
        {cellProduct("Beef", "pho", std::nullopt, 10, false), "Beef", "pho", "10%"},
        {cellProduct("Bun", "cha", 5, 10, false), "Bun", "cha (x5)", "10%"},
        {cellProduct("Crab", "   ", 0, 8.5, false), "Crab (x0)", "", "8%"},
        {cellProduct("Tea", " iced", std::nullopt, 10, true), "Tea", " iced", "10% [S]"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ProductCell::firstLine(c.product), c.first);
        EXPECT_EQ(ProductCell::secondLine(c.product), c.second);
        EXPECT_EQ(ProductCell::taxLabel(c.product), c.tax);
    }
}

TEST_F(CatalogPanels, CategoriesProductsAndSubCategoriesFollowTheCatalog)
{
    OrdersScreen *screen = openT03();
    CategoriesGroupWidget *categories = screen->categories();
    ASSERT_NE(screen->findChild<QWidget *>(QStringLiteral("gridview_categories")), nullptr);
    EXPECT_EQ(categories->cellCount(), 2);
    // The height is worked out from the window's height, not from that of the screen or the panel.
    EXPECT_EQ(categories->height(), CategoriesGroupWidget::panelHeight(2, window.height()));

    // Food is expanded: its sub-categories show beside the grid of its first one.
    SubCategoryWidget *subs = screen->products()->subCategories();
    EXPECT_TRUE(subs->isVisible());
    EXPECT_EQ(subs->buttonCount(), 2);
    ASSERT_NE(screen->findChild<QWidget *>(QStringLiteral("gridview_product")), nullptr);
    auto *bun = child<ProductCell>(screen, QStringLiteral("product_F103"));
    ASSERT_NE(bun, nullptr);
    EXPECT_EQ(ProductCell::secondLine(bun->product()), QStringLiteral("cha (x4)"));
    auto *crab = child<ProductCell>(screen, QStringLiteral("product_F104"));
    ASSERT_NE(crab, nullptr);
    EXPECT_TRUE(crab->isStruckThrough()) << "sold out (no stock left)";
    EXPECT_FALSE(bun->isStruckThrough());
    EXPECT_EQ(screen->products()->cells().size(), 8) << "a 2 x 4 grid with its empty places";
    ProductCell *cell = screen->products()->cells().first();
    // Cell sizes are whole pixels, so the 2 to 1 shape is checked with a tolerance.
    EXPECT_NEAR(double(cell->width()) / cell->height(), 2.0, 0.1);

    // Scrolled down, the grid comes back to the top after another sub-category is chosen.
    QScrollBar *bar = screen->products()->grid()->verticalScrollBar();
    // A scroll bar clamps its value to its range, so the range is set by hand first; otherwise 300
    // could be cut down, even to 0, and the return to the top would prove nothing.
    bar->setRange(0, 500);
    bar->setValue(300);
    click(child<QPushButton>(screen, QStringLiteral("subCategory_1")));
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<QWidget *>("product_F201"); }));
    // The new products and the scroll position are waited for separately, since the cells may be
    // there before the bar has moved.
    ASSERT_TRUE(waitUntil([&] { return bar->value() == 0; }, 2000));

    // Drinks is not expanded, but has two sub-categories: its first one's products show, and the
    // column offers the second, so every drink can be reached.
    QWidget *drinks = child<QWidget>(screen, QStringLiteral("category_1"));
    click(drinks);
    // D101 appearing tells that the grid has moved on to Drinks; only then is the column beside it
    // read.
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<QWidget *>("product_D101"); }));
    EXPECT_TRUE(subs->isVisible());
    ASSERT_EQ(subs->buttonCount(), 2);
    // The button names count from 0 within the category shown, so the name that chose Food's
    // second sub-category now chooses that of Drinks.
    click(child<QPushButton>(screen, QStringLiteral("subCategory_1")));
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<QWidget *>("product_D202"); }));

    // A closed category with one sub-category has nothing to choose: no column.
    Category single = screen->catalogBloc().categories()[1];
    // `single` is a copy, so the catalog bloc's own category keeps both sub-categories; only the
    // request carries the shortened one.
    single.subCategories.removeLast();
    screen->catalogBloc().add(GetListSubCategoryRequested{single});
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<QWidget *>("product_D101"); }));
    EXPECT_FALSE(subs->isVisible());
}

// The press is refused before any option is fetched: the notice opens, the order keeps its line
// count and no request for option groups goes out.
TEST_F(CatalogPanels, ASoldOutProductShowsTheNoticeAndAddsNothing)
{
    OrdersScreen *screen = openT03();
    const qsizetype before = lineCount(screen);
    click(child<QWidget>(screen, QStringLiteral("product_tap_F104")));
    ASSERT_TRUE(waitUntil([&] {
        return dialogTexts().contains(
            brevane::tr(QStringLiteral("clientNotification.itemSoldOut")));
    }));
    // Something that must not happen cannot be waited for, so the event loop gets 50 ms in which a
    // stray line or request could turn up.
    pumpEvents(50);
    EXPECT_EQ(lineCount(screen), before);
    EXPECT_EQ(requests("POST", "/api/pos/categories/"), 0u) << "no option groups fetched";
    // The button is looked up by name as a plain QPushButton and then cast, so a button of another
    // class fails the check on its type rather than the lookup.
    auto *ok = DialogService::contexts().last()->findChild<QPushButton *>("soldOutNoticeOk");
    EXPECT_NE(qobject_cast<DialogButton *>(ok), nullptr) << "the dialogs' own button";
    click(ok);
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

TEST_F(CatalogPanels, EachOptionTypeReachesTheOrderItsOwnWay)
{
    OrdersScreen *screen = openT03();
    // "noShow" (an empty list counts as one): a line at once, no dialog.
    addProduct(screen, QStringLiteral("F102"));
    EXPECT_EQ(screen->tableBloc().order()->items.last().menuCode, QStringLiteral("F102"));
    EXPECT_TRUE(DialogService::contexts().isEmpty());

    // "showAndChoose" without "show": a line with its fixed options.
    addProduct(screen, QStringLiteral("D103"));
    // `egg` refers into the order's own list, so it is read before the next press can change that
    // list.
    const OrderItem &egg = screen->tableBloc().order()->items.last();
    EXPECT_EQ(egg.menuCode, QStringLiteral("D103"));
    ASSERT_FALSE(egg.toppings.isEmpty());
    EXPECT_FALSE(egg.toppings.first().items.isEmpty());

    // "show" (here with "showAndChoose" too): the option dialog, no line yet.
    const qsizetype lines = lineCount(screen);
    screen->onPressProduct(catalogProduct(screen, QStringLiteral("F101")));
    ASSERT_TRUE(waitUntil([&] {
        // All three conditions are needed: a success state may be left from the product before, so
        // the code must also be F101.
        return holds_alternative<ProductFetchSuccess>(screen->catalogBloc().state()) &&
               screen->catalogBloc().product() &&
               screen->catalogBloc().product()->code == QStringLiteral("F101");
    }));
    ASSERT_TRUE(waitUntil([&] { return screen->toppingDialog() != nullptr; }));
    EXPECT_EQ(lineCount(screen), lines);
    // This second press comes while the first dialog is still open, and must not put another on
    // top of it.
    screen->onPressProduct(catalogProduct(screen, QStringLiteral("F201")));
    pumpEvents(100);
    EXPECT_EQ(window.findChildren<SelectToppingDialog *>().size(), 1) << "one wizard at a time";
}

TEST_F(CatalogPanels, AnOptionEditThatChangesTheQuantityStepsTheLineOnePieceAtATime)
{
    OrdersScreen *screen = openT03();
    struct Case
    {
        QString product;
        qint64 from, to;
    };
    // One case goes down from 3 to 1 and the other up from 1 to 3, so both directions of stepping
    // are covered.
    for (const Case &c : {Case{"F102", 3, 1}, Case{"F103", 1, 3}}) {
        addProduct(screen, c.product);
        // A new line goes to the end of the order, so its index is the count less one. The index
        // is kept because later checks read the same line again.
        const qsizetype index = lineCount(screen) - 1;
        // The request names no line, so it acts on the selected one; the check of selectedIndex
        // below confirms that this is the line just added.
        screen->tableBloc().add(ChangeQuantityOrderItemRequest{c.from});
        ASSERT_TRUE(waitUntil(
            [&] { return screen->tableBloc().order()->items[index].quantity == c.from; }));
        ASSERT_EQ(screen->tableBloc().selectedIndex(), index);

        // The wizard edits the line's options (two sides for each piece) and its quantity.
        auto line = std::make_shared<OrderItem>(screen->tableBloc().order()->items[index]);
        // The options come from F201 in both cases, while `line`, a copy of the order line, tells
        // the catalog bloc which line is being edited.
        screen->catalogBloc().add(FetchToppingRequested{
            catalogProduct(screen, QStringLiteral("F201")), line, QString(), std::nullopt});
        ASSERT_TRUE(waitUntil([&] { return screen->toppingDialog() != nullptr; }));
        // One event is sent for each piece: from 3 to 1 the loop runs with q at 3 and 2, which is
        // two decreases, and from 1 to 3 with q at 1 and 2, two increases.
        for (qint64 q = c.from; q != c.to; q += c.to > c.from ? 1 : -1) {
            if (c.to > c.from)
                screen->catalogBloc().add(IncreaseQuantityProductRequested{});
            else
                screen->catalogBloc().add(DecreaseQuantityProductRequested{});
            pumpEvents(10);
        }
        // This is the count held by the catalog bloc; the order's line is checked only after the
        // choice is applied.
        ASSERT_EQ(screen->catalogBloc().quantity(), c.to);
        const ProductOption sides = screen->catalogBloc().toppings().first();
        for (int item : {0, 2}) {
            screen->catalogBloc().add(SelectToppingRequested{sides, sides.items[item]});
            pumpEvents(10);
        }
        screen->catalogBloc().add(ApplyToppingToProductRequested{});
        ASSERT_TRUE(waitUntil([&] {
            return screen->tableBloc().order()->items[index].quantity == c.to;
        })) << c.product.toStdString();
        // The dialog must be gone and the edited line cleared before the next case, which waits
        // for a dialog of its own and would otherwise find this one.
        ASSERT_TRUE(waitUntil([&] { return screen->toppingDialog() == nullptr; }));
        EXPECT_FALSE(screen->catalogBloc().editedLine());
    }
}

} // namespace
