#include "order_screen_fixture.h"

#include "app/core/pipe.h"

#include "app/view_desktop/screens/order/catalog/categories_group_widget.h"
#include "app/view_desktop/screens/order/catalog/product_cell.h"
#include "app/view_desktop/screens/order/catalog/products_group_widget.h"
#include "app/view_desktop/screens/order/catalog/sub_category_widget.h"
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"
#include "app/view_desktop/screens/order/topping/topping_widget.h"

#include <QPushButton>

#include <map>

using namespace brevane;
using namespace brevane::test;

namespace {

// What the screen showed for one product's line: its amount with options, and each chosen
// option item with its count.
struct ShownLine
{
    double amount = 0;
    std::map<std::string, qint64> options;
};

std::map<std::string, qint64> optionsOf(const QList<ProductOption> &groups)
{
    std::map<std::string, qint64> options;
    for (const ProductOption &group : groups) {
        for (const ProductOptionItem &item : group.items) {
            options[item.code.toStdString()] += item.quantity;
            for (const ProductOption &nested : item.toppings) {
                for (const ProductOptionItem &inner : nested.items)
                    options[inner.code.toStdString()] += inner.quantity;
            }
        }
    }
    return options;
}

// The options the server holds for a line: its topping lines (two levels) with their counts,
// and the line's amount with them.
std::map<std::string, qint64> optionsOf(const Json &line, double &amount)
{
    std::map<std::string, qint64> options;
    amount = line.value("total_price", 0.0);
    for (const Json &topping : line.value("toppings", Json::array())) {
        options[topping.value("menu_code", "")] += topping.value("quantity", qint64(0));
        amount += topping.value("price", 0.0) * topping.value("quantity", 0.0);
        for (const Json &inner : topping.value("toppings", Json::array())) {
            options[inner.value("menu_code", "")] += inner.value("quantity", qint64(0));
            amount += inner.value("price", 0.0) * inner.value("quantity", 0.0);
        }
    }
    return options;
}

class WholeMenu : public OrderScreenFixture
{
protected:
    WholeMenu()
    {
        // Every product on sale, none counted: each can be ordered once.
        terminal.server.data().updateAll([](Json &documents) {
            documents["inventories"] = Json::array();
            for (Json &category : documents["catalog"])
                for (Json &sub : category["classes"])
                    for (Json &product : sub["items"])
                        product["remaining_quantity"] = nullptr;
            return 0;
        });
    }

    // Completes the open wizard the way staff would: a group with a count gets that many
    // different items from its first ones; a free-choice group gets one item besides those
    // that come with the product. Then OK.
    void completeWizard(OrdersScreen *screen)
    {
        ASSERT_TRUE(waitUntil([&] { return screen->toppingDialog() != nullptr; }));
        auto *wizard = qobject_cast<SelectToppingDialog *>(screen->toppingDialog());
        ASSERT_NE(wizard, nullptr);
        const CatalogBloc &catalog = screen->catalogBloc();
        for (int page = 0; page < wizard->pageCount(); ++page) {
            const auto group = [&] { return catalog.product()->toppings[page]; };
            const auto chosen = [&] {
                qint64 n = 0;
                for (const ProductOptionItem &item : group().items)
                    n += item.isSelected ? item.quantity : 0;
                return n;
            };
            const qint64 wanted = group().isNotCheck ? chosen() + 1 : group().count;
            // The cells are read again after each tap: the dialog may draw them anew.
            for (qsizetype k = 0; chosen() < wanted && k < wizard->cells(page).size(); ++k) {
                ToppingWidget *cell = wizard->cells(page)[k];
                if (!cell->item().isSelected && !cell->item().isShowAndChoose())
                    cell->tap();
                pumpEvents(5);
            }
            EXPECT_EQ(chosen(), wanted) << group().title.toStdString();
        }
        auto *ok = wizard->findChild<QPushButton *>(QStringLiteral("dialog_ok_button"));
        ASSERT_NE(ok, nullptr);
        ok->click();
        ASSERT_TRUE(waitUntil([&] { return screen->toppingDialog() == nullptr; }))
            << DialogService::contexts().size() << " dialogs open";
    }
};

TEST_F(WholeMenu, EveryProductIsReachedOrderedAndSentAsShown)
{
    OrdersScreen *screen = openT03();
    const qsizetype sentLines = lineCount(screen);
    std::map<std::string, ShownLine> shown;
    int products = 0;

    // Through the panels as staff reach them: each category, each sub-category it offers, each
    // product cell.
    const QList<Category> categories = screen->catalogBloc().categories();
    for (qsizetype c = 0; c < categories.size(); ++c) {
        click(child<QWidget>(screen, QStringLiteral("category_%1").arg(c)));
        for (qsizetype s = 0; s < categories[c].subCategories.size(); ++s) {
            const SubCategory &sub = categories[c].subCategories[s];
            if (s > 0) {
                ASSERT_TRUE(screen->products()->subCategories()->isVisible())
                    << sub.name.value_or(QString()).toStdString() << " cannot be reached";
                click(child<QPushButton>(screen, QStringLiteral("subCategory_%1").arg(s)));
            }
            for (const Product &product : sub.products) {
                if (!product.display)
                    continue;
                ++products;
                SCOPED_TRACE(product.code.toStdString());
                const QString cellName = QStringLiteral("product_tap_") + product.code;
                ASSERT_TRUE(waitUntil([&] { return screen->findChild<QWidget *>(cellName); }));
                const qsizetype before = lineCount(screen);
                click(screen->findChild<QWidget *>(cellName));
                if (product.isShow())
                    completeWizard(screen);
                ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == before + 1; }));
                pumpEvents(10);
                const OrderItem &line = screen->tableBloc().order()->items.last();
                EXPECT_EQ(line.menuCode, product.code);
                shown[product.code.toStdString()] = {line.totalPriceWithToppings(),
                                                     optionsOf(line.toppings)};
            }
        }
    }
    EXPECT_EQ(products, qsizetype(shown.size()));
    // The menu's option kinds were all met: a chosen option with a price, and one that comes
    // with its product.
    EXPECT_GT(shown["F201"].options["OP_EGG_FRIED"], 0);
    EXPECT_GT(shown["F101"].options["OP_HERBS"], 0);

    TableOrderBloc &holder = screen->tableBloc();
    const double total = holder.totalPrice();
    // The engine on the lines as the holder sends them.
    Order engine = *holder.order();
    engine.estimatePro(0);
    EXPECT_DOUBLE_EQ(engine.billTotalPrice, total);
    // The screen's total is what the guest pays: with the tax added on top.
    EXPECT_DOUBLE_EQ(holder.payableTotal(), engine.totalAmount);
    EXPECT_GT(holder.payableTotal(), total) << "the drinks' tax is added on top";
    EXPECT_EQ(holder.totalText(), Pipe::currencyFormat(engine.totalAmount, 0));
    const double payable = holder.payableTotal();

    holder.add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() != Routes::order; }));

    Json held;
    for (const Json &order : terminal.server.data().get("orders")) {
        if (order.value("table_code", Json("")) == "T03" && order.value("is_paid", false) == false)
            held = order;
    }
    ASSERT_TRUE(held.is_object());
    const Json &lines = held["items"];
    ASSERT_EQ(lines.size(), std::size_t(sentLines) + shown.size());
    for (std::size_t i = std::size_t(sentLines); i < lines.size(); ++i) {
        const std::string code = lines[i].value("menu_code", "");
        SCOPED_TRACE(code);
        ASSERT_TRUE(shown.count(code));
        double amount = 0;
        EXPECT_EQ(optionsOf(lines[i], amount), shown[code].options);
        EXPECT_DOUBLE_EQ(amount, shown[code].amount);
    }
    // The order's total is over all its lines: those sent before and these; with the tax the
    // server adds on top it is what the screen showed.
    EXPECT_DOUBLE_EQ(held.value("bill_total_price", 0.0), total);
    EXPECT_DOUBLE_EQ(held.value("bill_total_price", 0.0) + held.value("sotogokei", 0.0), payable);
}

} // namespace

namespace {

using LimitedStock = OrderScreenFixture;

// Bun cha with 2 left. Each step: 't' a tap on its cell, '+' and '-' on its line, a digit the
// keypad's quantity for its line, 'x' deleting its line, 'r' the catalog read again. After each
// step the grid shows what is left; the send carries what the lines hold, never more than 2.
TEST_F(LimitedStock, EveryPathCountsOneStockAndTheGridShowsWhatIsLeft)
{
    struct Case
    {
        const char *name;
        const char *steps;
        const char *leftAfterEach;
        qint64 sent;
    };
    const Case cases[] = {
        {"tap, plus, tap", "t+t", "100", 2},
        {"plus, minus, plus", "t+-+", "1010", 2},
        {"a deleted line gives its units back", "ttxt", "1021", 1},
        {"keypad above the stock is refused", "t3t2", "1100", 2},
        {"keypad down, then taps", "tt1t", "1010", 2},
        {"a catalog reload keeps the order's units", "ttrt", "1000", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        terminal.server.data().updateAll([](Json &documents) {
            for (Json &row : documents["inventories"]) {
                if (row.value("menu_code", "") == "F103")
                    row["remaining_quantity"] = 2;
            }
            return 0;
        });
        OrdersScreen *screen = openT03();
        TableOrderBloc &holder = screen->tableBloc();
        const auto lineOf = [&]() -> qsizetype {
            const QList<OrderItem> &items = holder.order()->items;
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (items[i].isNew && items[i].menuCode == "F103")
                    return i;
            }
            return -1;
        };
        const auto shownLeft = [&]() -> qint64 {
            auto *cell = screen->findChild<ProductCell *>(QStringLiteral("product_F103"));
            return cell && cell->product().remainingQuantity ? *cell->product().remainingQuantity
                                                             : -1;
        };
        for (int i = 0; c.steps[i]; ++i) {
            const char step = c.steps[i];
            SCOPED_TRACE(std::string(1, step));
            if (step == 't') {
                screen->onPressProduct(catalogProduct(screen, QStringLiteral("F103")));
            } else if (step == 'r') {
                screen->catalogBloc().add(FetchingAllCategoriesRequested{});
            } else {
                const qsizetype line = lineOf();
                ASSERT_GE(line, 0);
                if (step == '+')
                    holder.add(PlusQuantityOrderItemRequested{line});
                else if (step == '-')
                    holder.add(PrepareMinusOrderItemRequested{line});
                else if (step == 'x')
                    holder.add(PrepareDeleteOrderItemRequest{line});
                else {
                    if (holder.selectedIndex() != line)
                        holder.add(SelectOrderItemRequest{line});
                    holder.add(ChangeQuantityOrderItemRequest{step - '0'});
                }
            }
            const qint64 left = c.leftAfterEach[i] - '0';
            ASSERT_TRUE(waitUntil([&] {
                return shownLeft() == left && screen->catalogBloc().runningHandlers() == 0 &&
                       !holds_alternative<CatalogFetching>(screen->catalogBloc().state());
            })) << "shown "
                << shownLeft() << ", left " << left;
            pumpEvents(20);
            EXPECT_EQ(holder.stockLeft(QStringLiteral("F103")), left);
            navigator->closeAllDialogs();
        }
        holder.add(UpdateOrderTableRequested{false});
        ASSERT_TRUE(waitUntil([&] { return navigator->currentPage() != screen; }));
        const auto sent = terminal.server.requests().last("PATCH", "/api/pos/tables/");
        ASSERT_TRUE(sent.has_value());
        qint64 units = 0;
        const Json body = sent->json();
        for (const Json &line : body["items"]) {
            if (line.value("menu_code", "") == "F103")
                units += line.value("quantity", qint64(0));
        }
        EXPECT_EQ(units, c.sent);
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
    }
}

// The store takes what was sent from its stock: after a send the next catalog read shows what
// is left, and the order's new taps count from there.
TEST_F(LimitedStock, WhatIsSentIsTakenFromTheStoresStock)
{
    const auto shownLeft = [](OrdersScreen *screen) -> qint64 {
        auto *cell = screen->findChild<ProductCell *>(QStringLiteral("product_F103"));
        return cell && cell->product().remainingQuantity ? *cell->product().remainingQuantity : -1;
    };
    const auto storeLeft = [&] {
        for (const Json &row : terminal.server.data().get("inventories")) {
            if (row.value("menu_code", "") == "F103")
                return row.value("remaining_quantity", qint64(-1));
        }
        return qint64(-1);
    };
    ASSERT_EQ(storeLeft(), 4);
    OrdersScreen *screen = openT03();
    for (int tap = 0; tap < 3; ++tap)
        screen->onPressProduct(catalogProduct(screen, QStringLiteral("F103")));
    ASSERT_TRUE(waitUntil([&] { return shownLeft(screen) == 1; }));
    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return navigator->currentPage() != screen; }));
    EXPECT_EQ(storeLeft(), 1);

    screen = openT03();
    EXPECT_EQ(shownLeft(screen), 1) << "the catalog read after the send";
    EXPECT_EQ(screen->tableBloc().stockLeft(QStringLiteral("F103")), 1);
    screen->onPressProduct(catalogProduct(screen, QStringLiteral("F103")));
    ASSERT_TRUE(waitUntil([&] { return shownLeft(screen) == 0; }));
    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return navigator->currentPage() != screen; }));
    EXPECT_EQ(storeLeft(), 0);
}

} // namespace
