#include "app/domain/order/order.h"
#include "app/domain/order/order_key.h"
#include "app/domain/order/send_order_item_param.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/shell/placeholder_screen.h"
#include "app/view_mobile/shell/splash_screen.h"
#include "app/widgets/navigation/navigator.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace brevane::test {
namespace {

// Keys and send targets built from an order as the server sends it, with and without each text.
TEST(HandheldOrderKeys, KeysAndSendTargetsComeFromTheOrderWithEmptyTextsForMissingOnes)
{
    struct Case
    {
        const char *name;
        Json order;
        OrderKey key;
        SendOrderItemParam target;
    };
    const Json full = {{"store_code", "ST01"},
                       {"pos_code", "02"},
                       {"table_code", "T03"},
                       {"table_name", "Table 3"},
                       {"open_date", "2026-01-15"},
                       {"order_sequence", 12},
                       {"race", "VN"},
                       {"guest", 2},
                       {"primary_pos_code", "01"}};
    const auto without = [&](const char *key) {
        Json order = full;
        order.erase(key);
        return order;
    };
    const auto withValue = [&](const char *key, Json value) {
        Json order = full;
        order[key] = std::move(value);
        return order;
    };
    const Case cases[] = {
        {"every text",
         full,
         {"ST01", "", "T03", "Table 3", "2026-01-15", 12, 0},
         {"ST01", "2026-01-15", 12, "VN", "T03", -1, 2, "01"}},
        {"no store",
         without("store_code"),
         {"", "", "T03", "Table 3", "2026-01-15", 12, 0},
         {"", "2026-01-15", 12, "VN", "T03", -1, 2, "01"}},
        {"no table",
         without("table_code"),
         {"ST01", "", "", "Table 3", "2026-01-15", 12, 0},
         {"ST01", "2026-01-15", 12, "VN", "", -1, 2, "01"}},
        {"null table name",
         withValue("table_name", nullptr),
         {"ST01", "", "T03", "", "2026-01-15", 12, 0},
         {"ST01", "2026-01-15", 12, "VN", "T03", -1, 2, "01"}},
        {"no open date",
         without("open_date"),
         {"ST01", "", "T03", "Table 3", "", 12, 0},
         {"ST01", "", 12, "VN", "T03", -1, 2, "01"}},
        {"no region",
         without("race"),
         {"ST01", "", "T03", "Table 3", "2026-01-15", 12, 0},
         {"ST01", "2026-01-15", 12, "", "T03", -1, 2, "01"}},
        {"sequence as text",
         withValue("order_sequence", "7"),
         {"ST01", "", "T03", "Table 3", "2026-01-15", 7, 0},
         {"ST01", "2026-01-15", 7, "VN", "T03", -1, 2, "01"}},
        {"no sequence",
         without("order_sequence"),
         {"ST01", "", "T03", "Table 3", "2026-01-15", 0, 0},
         {"ST01", "2026-01-15", 0, "VN", "T03", -1, 2, "01"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Order order = Order::fromJson(c.order);
        const OrderKey key = OrderKey::fromOrder(order);
        EXPECT_EQ(key, c.key);
        EXPECT_FALSE(key.opensReceipt());
        EXPECT_EQ(SendOrderItemParam::fromOrder(order), c.target);
    }

    // A key that opens a receipt carries its POS and check number; the rest is the order's.
    const OrderKey receipt = OrderKey::ofReceipt(Order::fromJson(full), QStringLiteral("02"), 1042);
    EXPECT_EQ(receipt, (OrderKey{"ST01", "02", "T03", "Table 3", "2026-01-15", 12, 1042}));
    EXPECT_TRUE(receipt.opensReceipt());

    // Keys travel as route arguments.
    const QVariant argument = QVariant::fromValue(receipt);
    EXPECT_EQ(argument.value<OrderKey>(), receipt);

    // A send target knows the last turn the server filed; a line typed here has none.
    Order withLines = Order::fromJson(full);
    for (const auto &[typedHere, turn] : {std::pair{false, 3}, {true, 9}, {false, 2}}) {
        OrderItem line;
        line.isNew = typedHere;
        line.orderTurn = turn;
        withLines.items.append(line);
    }
    EXPECT_EQ(SendOrderItemParam::fromOrder(withLines).lastTurnHeld, 3);
    EXPECT_EQ(SendOrderItemParam::fromOrder(withLines),
              SendOrderItemParam::fromOrder(Order::fromJson(full)))
        << "the same target";
}

// A page pushed by name on the handheld's own navigator; `name` is empty for a page built
// directly with its arguments.
class HandheldRoutes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(390, 844);
        freshNavigator();
        window->show();
    }

    void freshNavigator()
    {
        delete navigator;
        navigator = new Navigator(mobile::routeTable(), window.get());
        navigator->resize(window->size());
        navigator->show();
    }
    void TearDown() override
    {
        for (const QString &name : registered)
            mobile::routeTable().unregisterRoute(name);
        window.reset();
        pumpEvents();
    }

    // A stand-in screen registered under `name`, so the stack can name its pages.
    void registerPage(const QString &name)
    {
        ASSERT_TRUE(mobile::routeTable().registerRoute(name, [](const RouteSettings &settings) {
            auto *page = new QLabel(settings.name);
            page->setObjectName(QStringLiteral("registered"));
            return page;
        }));
        registered << name;
    }

    // A stack: the first page pushed directly (the top screen), then each name ("" for a page
    // built with its arguments, such as an order detail).
    void openStack(const QStringList &names)
    {
        navigator->push(new QLabel(QStringLiteral("top")),
                        RouteSettings{QStringLiteral("top"), {}});
        for (const QString &name : names) {
            if (name.isEmpty())
                navigator->push(new QLabel(QStringLiteral("page")));
            else
                navigator->pushNamed(name);
        }
    }

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    QStringList registered;
};

TEST_F(HandheldRoutes, TheTableHoldsTheSevenNamesAndAnswersOthersWithTheSplashPage)
{
    EXPECT_EQ(mobile::routeTable().routeNames(),
              (QStringList{"/order_list", "/order_detail", "/outlet", "/reservation",
                           "/registerTablecheck", "/cookingStatus", "/crm-customer"}));
    // A name whose screen is built opens that screen; any other a placeholder page that leads
    // back. No known name opens the splash page. Each opens above a first page, which stays.
    navigator->push(new QLabel(QStringLiteral("top")), RouteSettings{QStringLiteral("top"), {}});
    for (const QString &name : mobile::routeTable().routeNames()) {
        SCOPED_TRACE(name.toStdString());
        const int before = navigator->depth();
        QWidget *page = navigator->pushNamed(name);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(qobject_cast<mobile::SplashScreen *>(page), nullptr);
        if (auto *placeholder = qobject_cast<mobile::PlaceholderScreen *>(page)) {
            EXPECT_EQ(placeholder->settings().name, name);
            EXPECT_EQ(navigator->currentPage(), page);
            continue;
        }
        pumpEvents();
        if (name == mobile::Routes::cookingStatus) {
            EXPECT_EQ(page->objectName(), "MenuStatusScreen");
            // Without a stored filter it opens its set-up page at once.
            EXPECT_EQ(navigator->currentPage()->objectName(), "SetupFCMCooking");
        }
        while (navigator->depth() > before)
            navigator->pop();
    }
    // Names of the desktop, and names never known, open the splash page.
    for (const char *name : {"/", "/table", "/order_detail/", "/unknown"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(qobject_cast<mobile::SplashScreen *>(navigator->pushNamed(name)), nullptr);
    }
    // A registered screen replaces its placeholder; the table refuses names outside it.
    registerPage(mobile::Routes::outlet);
    EXPECT_EQ(navigator->pushNamed(mobile::Routes::outlet)->objectName(), "registered");
    EXPECT_FALSE(mobile::routeTable().registerRoute(QStringLiteral("/table"),
                                                    [](const auto &) { return new QWidget; }));

    // The placeholder's way back pops it (a page opener's placeholder once every route is built).
    const int depth = navigator->depth();
    auto *placeholder = qobject_cast<mobile::PlaceholderScreen *>(
        mobile::pushPlaceholder(*navigator, QStringLiteral("Unbuilt"), {}));
    ASSERT_NE(placeholder, nullptr);
    pumpEvents();
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    window->grab().save(shots + QStringLiteral("/handheld_placeholder_page.png"));
    placeholder->backButton()->click();
    EXPECT_EQ(navigator->depth(), depth);
}

TEST_F(HandheldRoutes, AFinishedOrderUnwindsToTheListItWasOpenedFrom)
{
    for (const QString &list : mobile::listRoutes())
        registerPage(list);
    struct Case
    {
        const char *name;
        QStringList stack; // above the top screen
        QStringList left;
    };
    const Case cases[] = {
        {"from the reservations", {"/reservation", "", "", ""}, {"top", "/reservation"}},
        {"from the tables", {"/outlet", "", ""}, {"top", "/outlet"}},
        {"from the order list", {"/order_list", "", "", "", ""}, {"top", "/order_list"}},
        // The nearest list from the top wins: an order list opened over the tables.
        {"the nearest list",
         {"/outlet", "", "/order_list", ""},
         {"top", "/outlet", "", "/order_list"}},
        {"a list already on top", {"/reservation"}, {"top", "/reservation"}},
        // None of the lists: the top screen alone.
        {"no list", {"/cookingStatus", "", ""}, {"top"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshNavigator();
        openStack(c.stack);
        mobile::unwindToList(*navigator);
        EXPECT_EQ(navigator->routeStack(), c.left);
    }
}

} // namespace
} // namespace brevane::test
