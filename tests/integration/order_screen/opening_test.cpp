/*
 * Opens the order screen by its different ways in and checks what it loads, what it asks of the
 * server and how it closes. An order already open is fetched by its open date and sequence; a free
 * table goes through the guest dialog first, whose answer either opens the table and then loads
 * the new order or sends the user back. Most tests judge this by the requests the test server has
 * recorded, counting them so that a repeated or needless call fails too. The guest dialog can be
 * replaced by a double, which has to be set before the screen opens.
 */
#include "order_screen_fixture.h"

#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/order/guest/open_table_guest_dialog.h"
#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"
#include "app/view_desktop/screens/order/total_price_group_widget.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "tests/support/network_test_support.h"

using namespace brevane;
using namespace brevane::test;

namespace {

using OrderScreenOpening = OrderScreenFixture;

TEST_F(OrderScreenOpening, ATableWithAnOrderLoadsItsLinesAndTheHeaderAtOnce)
{
    OrdersScreen *screen = open(floorArguments({"T03"}));
    // Read before the event loop runs again, so the order cannot have arrived and the bar still
    // shows its starting text.
    EXPECT_EQ(screen->totalBar()->totalText(), QStringLiteral("0 đ")) << "nothing loaded yet";
    ASSERT_TRUE(waitUntil([&] { return loaded(screen); }));

    const auto loads = terminal.server.requests().matching("GET", "/api/pos/order/");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].queryItem("order_sequence"), "1");
    EXPECT_EQ(loads[0].queryItem("open_date"), "20260115");
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << "no guest dialog for an open order";

    const Order &order = *screen->tableBloc().order();
    EXPECT_EQ(order.items.size(), 2);
    EXPECT_EQ(screen->tableName(), QStringLiteral("Terrace 3"));
    EXPECT_EQ(screen->sizeOfGuest(), 3);
    EXPECT_EQ(screen->sizeOfGuestText(), QStringLiteral("3"));
    EXPECT_EQ(screen->startTime(), order.displayStartTime());
    // The comparison above would also pass with two empty texts, so the start time is checked to
    // be filled in; the check against "0 đ" below does the same for the total.
    EXPECT_FALSE(screen->startTime().isEmpty());
    EXPECT_EQ(screen->totalBar()->totalText(), screen->tableBloc().totalText());
    EXPECT_NE(screen->totalBar()->totalText(), QStringLiteral("0 đ"));
    auto *value = screen->findChild<TextElement *>(QStringLiteral("totalBillValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), screen->tableBloc().totalText());
}

TEST_F(OrderScreenOpening, ALargeTotalIsShownWholeInTheTotalBar)
{
    // 999 bowls at 98,765,000: a total of eleven digits and its grouping.
    terminal.server.data().updateAll([](Json &documents) {
        // The change is made on the server's side before the screen opens, so the large figures
        // come in by the normal load.
        Json &line = documents["orders"][0]["items"][0];
        line["quantity"] = 999;
        line["price"] = line["price_exclude_vat"] = 98765000;
        // The product is 98,666,235,000, too large for a 32-bit int, so the multiplication is done
        // in qint64.
        line["total_price"] = line["total_price_exclude_vat"] = qint64(98765000) * 999;
        return 0;
    });
    OrdersScreen *screen = open(floorArguments({"T03"}));
    ASSERT_TRUE(waitUntil([&] { return loaded(screen); }));
    // Lets the layout settle, since the truncation check below depends on the element's final
    // width.
    pumpEvents(5);
    auto *value = screen->findChild<TextElement *>(QStringLiteral("totalBillValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), screen->tableBloc().totalText());
    // Only the leading digits are compared, because the order's other line adds its own price to
    // the total.
    EXPECT_TRUE(value->text().startsWith(QStringLiteral("98,666,"))) << value->text().toStdString();
    EXPECT_FALSE(value->isTruncated(value->width()))
        << value->visibleLines().join(u'|').toStdString();
}

TEST_F(OrderScreenOpening, ARecalledOrderLoadsByItsOpenDateAndSequence)
{
    // With an empty table list, the open date and order code are all that identify the order; they
    // become open_date and order_sequence in the request. The table, T04, is known only from the
    // order that comes back.
    OrdersScreen *screen = open(QVariantMap{{"currentArea", QString()},
                                            {"tables", QStringList()},
                                            {"backRoute", Routes::orderList},
                                            {"isFromOrderList", true},
                                            {"openDate", "20260115"},
                                            {"orderCode", 2}});
    ASSERT_TRUE(waitUntil([&] { return loaded(screen); }));
    const auto loads = terminal.server.requests().matching("GET", "/api/pos/order/");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].queryItem("order_sequence"), "2");
    EXPECT_EQ(loads[0].queryItem("open_date"), "20260115");
    EXPECT_EQ(screen->tableBloc().order()->tableId, QStringLiteral("T04"));
    EXPECT_EQ(screen->sizeOfGuest(), 2);
    EXPECT_EQ(requests("GET", "/api/pos/tables/"), 0u) << "nothing to look up without tables";
}

// The guest dialog of a new order as a double: OK opens the table for `guests` as the real one
// does; `cancel` closes it as cancelled.
void useGuestDialogDouble(qint64 guests, bool cancel, int *opened = nullptr)
{
    // The double is set on the class, not on one screen, so it serves the screens opened after
    // this call. `opened` is kept as a pointer, so the counter must outlive them.
    OrdersScreen::setGuestDialog(
        [guests, cancel, opened](OrdersScreen &screen,
                                 std::function<void(const QVariantList &)> setSizeOfGuest) {
            if (opened)
                ++*opened;
            if (cancel) {
                // An empty list is the answer that means cancelled; an accepted dialog answers
                // with the guest count and a text.
                setSizeOfGuest({});
                return;
            }
            QList<Table> tables;
            if (!screen.arguments().tables.isEmpty())
                tables = screen.arguments().tables;
            // The request to open the table is added before the screen is given its answer, and
            // `tables` stays empty when the route named none.
            screen.tableBloc().add(OpenTableRequested{tables, guests, std::nullopt, true});
            setSizeOfGuest({guests, QString()});
        });
}

// The order of work is dialog, POST to open the table, then GET of the new order, each exactly
// once. The order starts with no lines, so the order check and price change buttons are disabled.
TEST_F(OrderScreenOpening, AFreeTableOpensThroughTheGuestDialogAndThenLoadsTheOrder)
{
    int opened = 0;
    useGuestDialogDouble(4, false, &opened);
    OrdersScreen *screen = open(floorArguments({"H02"}, "1"));
    ASSERT_TRUE(waitUntil([&] { return loaded(screen); }));
    EXPECT_EQ(opened, 1);
    const auto opens = terminal.server.requests().matching("POST", "/api/pos/tables/");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].json()["table_codes"], Json::array({"H02"}));
    EXPECT_EQ(opens[0].json()["guest"], 4);
    EXPECT_EQ(requests("GET", "/api/pos/order/"), 1u);
    EXPECT_EQ(screen->tableName(), QStringLiteral("Hall 2"));
    EXPECT_EQ(screen->sizeOfGuest(), 4);
    EXPECT_TRUE(screen->tableBloc().order()->items.isEmpty());
    EXPECT_TRUE(screen->leftHeader()->orderCheckButton()->isDisable()) << "nothing sent yet";
    EXPECT_TRUE(screen->leftHeader()->priceChangeButton()->isDisable());
}

TEST_F(OrderScreenOpening, TheRealGuestDialogOpensOverAFreeTableAfterTheFirstFrame)
{
    OrdersScreen *screen = open(floorArguments({"H02"}, "1"));
    // The dialog may be a child of the screen or of the window, so both are searched.
    ASSERT_TRUE(waitUntil([&] {
        return screen->findChild<OpenTableGuestDialog *>() ||
               window.findChild<OpenTableGuestDialog *>();
    }));
    EXPECT_FALSE(screen->tableBloc().order()) << "nothing is opened before OK";
    EXPECT_EQ(requests("POST", "/api/pos/tables/"), 0u);
}

TEST_F(OrderScreenOpening, CancellingTheGuestDialogGoesBackToTheBackRoute)
{
    // The table route is put on the stack first, so that there is a page under the order screen to
    // go back to.
    navigator->pushNamed(Routes::table);
    useGuestDialogDouble(0, true);
    open(floorArguments({"H02"}, "1"));
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }));
    EXPECT_EQ(requests("POST", "/api/pos/tables/"), 0u);

    // The route without arguments: no table, an empty name, the guest dialog, back to "/table".
    int opened = 0;
    useGuestDialogDouble(0, true, &opened);
    OrdersScreen *bare = open(QVariant());
    // These are read before the event loop runs, because the cancelled dialog closes the screen
    // and `bare` must not be used after that.
    EXPECT_TRUE(bare->tableName().isEmpty());
    EXPECT_TRUE(bare->arguments().tables.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }));
    EXPECT_EQ(opened, 1);
}

TEST_F(OrderScreenOpening, ARefusedOpenAlertsOnceAndClosesTheScreen)
{
    navigator->pushNamed(Routes::table);
    // The fault has to be in place before the screen opens, as the double asks for the table
    // without waiting for the test.
    terminal.server.setFault("POST", "/pos/tables/", RouteFault::error(400, "tableNotReady"));
    ErrorStreamProbe errors; // what the shell shows as the alert
    useGuestDialogDouble(2, false);
    open(floorArguments({"H02"}, "1"));
    // The REST client tells the server's refusal, once; the floor comes back under it with no
    // second alert of the screen's own.
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }));
    // The first error is waited for, then the loop runs another 100 ms so that a second alert
    // would be caught by the count below.
    ASSERT_EQ(errors.waitFor(1).size(), 1u);
    pumpEvents(100);
    const std::vector<HttpError> &told = errors.settle();
    ASSERT_EQ(told.size(), 1u);
    // The alert's message is the server's own code with "apiError." in front, so it can be told
    // from the screen's clientError text, which must not appear.
    EXPECT_EQ(told[0].message, QStringLiteral("apiError.tableNotReady"));
    EXPECT_FALSE(
        dialogTexts().contains(brevane::tr(QStringLiteral("clientError.openTableFailed"))));
    EXPECT_EQ(requests("GET", "/api/pos/order/"), 0u);
}

TEST_F(OrderScreenOpening, ClosingTheScreenClosesItsHoldersInOrder)
{
    OrdersScreen *screen = openT03();
    std::vector<std::string> closed;
    // The pairs are listed in the expected closing order, but that order is tested only by the
    // comparison at the end.
    const std::vector<std::pair<BlocBase *, std::string>> holders{
        {&screen->catalogBloc(), "catalog"},
        {&screen->tableBloc(), "table"},
        {&screen->orderActionButtonBloc(), "soldOut"},
        {&screen->keyboardQuantityBloc(), "quantity"},
        {&screen->keyboardBloc(), "guests"},
        {&screen->customerBloc(), "customer"}};
    for (const auto &[holder, name] : holders) {
        // Before C++20 a lambda cannot capture a structured binding, so the name is copied to a
        // plain variable first.
        const std::string label = name;
        QObject::connect(holder, &BlocBase::closed, [&closed, label] { closed.push_back(label); });
    }
    navigator->pop();
    pumpEvents(20);
    // Objects released with deleteLater go only when their deferred delete event is handled, so
    // those events are sent here. The screen and its holders must not be touched from here on;
    // `closed` has its own copies of the names.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comparing the whole list checks the order and also that each holder closed exactly once.
    EXPECT_EQ(closed, (std::vector<std::string>{"catalog", "table", "soldOut", "quantity", "guests",
                                                "customer"}));
}

} // namespace
