// The option wizard of the order screen fed by the options read of a tapped product: a group of
// a hundred thousand items opens at once, and a read that fails adds nothing.

#include "tests/integration/order_screen/order_screen_fixture.h"

#include "app/core/translator.h"
#include "app/view_desktop/screens/order/catalog/product_cell.h"
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"
#include "app/view_desktop/screens/order/topping/topping_widget.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/lazy_list_view.h"
#include "tests/support/network_test_support.h"
#include "tests/support/resident_memory.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>

#include <iostream>

namespace brevane::test {
namespace {

constexpr int kItems = 100000;
// The bounds hold for the sanitizer build under the suite's parallel load; a grid of one widget
// per item took over half a minute and more than a gigabyte for 80,000 items.
constexpr qint64 kOpenBoundMs = 45000;
constexpr qint64 kGrowthBoundKb = 400 * 1024;
// The cells a grid of a few rows in view makes: those rows and one past each edge.
constexpr int kMostCellsMade = 60;

// The option groups of Beef pho as the server writes them: one group of `items` items.
std::string oneGroupOf(int items)
{
    std::string body = R"([{"title":"Size","no_check":false,"count":1,"parent_code":"F101",)"
                       R"("index":1,"topping_type":"show","order_by":"0","items":[)";
    body.reserve(size_t(items) * 420);
    for (int i = 1; i <= items; ++i) {
        const std::string n = std::to_string(i);
        if (i > 1)
            body += ',';
        body += R"({"menu_code":"OP_)" + n + R"(","menu_name":"Option )" + n +
                R"(","price":0,"initial_quantity":1,"quantity":0,"index":1,)"
                R"("topping_type":"show","order_by":"0","above_short_name":"Opt )" +
                n +
                R"(","below_short_name":"","remaining_quantity":null,"nested_toppings":[],)"
                R"("comments":[],"color":"","text_color":"","price_change_flag":false,)"
                R"("tax_type":"price_after_tax","has_level_2":false,"tax_code":"10",)"
                R"("tax_name":"VAT 10%","tax_value":10,"translate":"","service_flag":false})";
    }
    body += "]}]";
    return body;
}

class OptionsRead : public OrderScreenFixture
{
protected:
    // Taps the product cell of `code` on the catalog panel, as the cashier does.
    static void tapProduct(OrdersScreen *screen, const QString &code)
    {
        auto *cell = screen->findChild<ProductCell *>(QStringLiteral("product_") + code);
        ASSERT_NE(cell, nullptr) << code.toStdString();
        click(cell);
    }
};

TEST_F(OptionsRead, AHundredThousandOptionItemsOpenAtOnceAndTheLastOneIsChosen)
{
    OrdersScreen *screen = openT03();
    const std::string groups = oneGroupOf(kItems);
    terminal.server.setFault(
        "POST", "/pos/categories/",
        RouteFault::raw(200, groups, "application/json; charset=utf-8").times(1));
    const qint64 before = residentKb();
    QElapsedTimer timer;
    timer.start();
    ASSERT_NO_FATAL_FAILURE(tapProduct(screen, QStringLiteral("F101")));
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *wizard = qobject_cast<SelectToppingDialog *>(screen->toppingDialog());
            return wizard && wizard->pageCount() == 1 && !wizard->cells(0).isEmpty();
        },
        int(kOpenBoundMs)));
    const qint64 openMs = timer.elapsed();
    pumpEvents(20);
    const qint64 grownKb = residentKb() - before;
    std::cout << "[ figures  ] " << kItems << " option items: open " << openMs << " ms, resident +"
              << grownKb / 1024 << " MB\n";
    EXPECT_LT(grownKb, kGrowthBoundKb);

    auto *wizard = qobject_cast<SelectToppingDialog *>(screen->toppingDialog());
    auto *grid = qobject_cast<LazyListView *>(wizard->grid(0));
    ASSERT_NE(grid, nullptr);
    // A wrong count stops the test here: scrolled on, a grid of one widget per item would run
    // past any time limit.
    ASSERT_EQ(grid->count(), kItems);
    ASSERT_LE(wizard->cells(0).size(), kMostCellsMade);

    // The last item is a scroll away, made when it comes into view; choosing it and OK add the
    // dish with it.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    pumpEvents(20);
    ASSERT_LE(wizard->cells(0).size(), kMostCellsMade);
    auto *last = qobject_cast<ToppingWidget *>(grid->shownRow(kItems - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->item().code, QStringLiteral("OP_100000"));
    const qsizetype lines = lineCount(screen);
    click(last->button());
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *shown = qobject_cast<SelectToppingDialog *>(screen->toppingDialog());
            return shown && shown->chips().size() == 1;
        },
        int(kOpenBoundMs)));
    wizard = qobject_cast<SelectToppingDialog *>(screen->toppingDialog());
    EXPECT_GT(grid->verticalScrollBar()->value(), 0) << "the grid keeps its place";
    click(wizard->okButton());
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == lines + 1; }, int(kOpenBoundMs)));
    const OrderItem &added = screen->tableBloc().order()->items.last();
    QStringList chosen;
    for (const ProductOption &group : added.toppings)
        for (const ProductOptionItem &item : group.items)
            chosen << item.code;
    EXPECT_EQ(chosen, QStringList{QStringLiteral("OP_100000")});
}

// A read that fails adds nothing and opens no wizard, with one alert: the REST client's for a
// refused or unreadable reply, the screen's own for groups of the wrong shape. A dish without
// options is still added at once.
TEST_F(OptionsRead, AFailedReadAddsNothingWithOneAlert)
{
    struct Case
    {
        const char *name;
        const char *product;
        std::optional<RouteFault> fault;
        size_t clientAlerts;
        bool screenNotice;
        int added;
        // Whether the holder ends in the failed read's own state.
        bool readFailed;
    };
    const QString notice = brevane::tr(QStringLiteral("clientNotification.optionsNotRead"),
                                       {QStringLiteral("Beef pho")});
    const std::vector<Case> cases = {
        {"answered 500", "F101", RouteFault::reply(500), 1, false, 0, true},
        {"unreadable", "F101", RouteFault::malformed(), 1, false, 0, true},
        {"groups of the wrong shape", "F101",
         RouteFault::reply(200, Json::array({Json{{"items", "none"}}})), 0, true, 0, false},
        {"a dish without options", "F102", std::nullopt, 0, false, 1, false},
    };
    OrdersScreen *screen = openT03();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault)
            terminal.server.setFault("POST", "/pos/categories/", RouteFault(*c.fault).times(1));
        ErrorStreamProbe errors;
        const qsizetype lines = lineCount(screen);
        const size_t reads = requests("POST", "/api/pos/categories/");
        ASSERT_NO_FATAL_FAILURE(tapProduct(screen, QString::fromLatin1(c.product)));
        ASSERT_TRUE(waitUntil([&] {
            return requests("POST", "/api/pos/categories/") > reads &&
                   screen->catalogBloc().runningHandlers() == 0 &&
                   screen->tableBloc().runningHandlers() == 0;
        }));
        pumpEvents(100);
        EXPECT_EQ(errors.settle().size(), c.clientAlerts);
        EXPECT_EQ(dialogTexts().count(notice), c.screenNotice ? 1 : 0)
            << dialogTexts().join('|').toStdString();
        EXPECT_EQ(screen->toppingDialog(), nullptr);
        EXPECT_EQ(lineCount(screen), lines + c.added);
        EXPECT_EQ(holds_alternative<FetchToppingFailure>(screen->catalogBloc().state()),
                  c.readFailed)
            << stateText(screen->catalogBloc().state()).toStdString();
        navigator->closeAllDialogs();
        pumpEvents(20);
    }
    // The next read that answers opens the wizard as before.
    ASSERT_NO_FATAL_FAILURE(tapProduct(screen, QStringLiteral("F101")));
    ASSERT_TRUE(waitUntil([&] {
        auto *wizard = qobject_cast<SelectToppingDialog *>(screen->toppingDialog());
        return wizard && wizard->pageCount() == 2;
    }));
}

} // namespace
} // namespace brevane::test
