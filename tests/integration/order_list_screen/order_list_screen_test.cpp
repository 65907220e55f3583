/*
 * Runs the order list screen inside the application's navigator, with a simulated store server
 * behind it and a clock moved by hand. Most tests sign in, open the screen by its route, tap cells
 * or buttons, and then check rows, dialogs, routes and the requests the server received. The
 * sign-in code decides the staff level and with it which buttons show or ask for a password. Work
 * started by a tap ends later, so tests wait for the list's handlers, a route or a dialog before
 * they check. The cell texts and sorts of the rows are also tested without a screen.
 */
#include "app/application/order_list/order_list_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/file_reader.h"
#include "app/domain/models/data_table/order_detail_data_table_source.h"
#include "app/domain/models/data_table/order_header_data_table_source.h"
#include "app/network/second_display_socket.h"
#include "app/repositories/table_repository.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/order_list/order_data_table.h"
#include "app/view_desktop/screens/order_list/order_detail_widget.h"
#include "app/view_desktop/screens/order_list/order_header_payment_widget.h"
#include "app/view_desktop/screens/order_list/order_list_group_widget.h"
#include "app/view_desktop/screens/order_list/order_list_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen_refresh.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/huge_name.h"
#include "tests/support/input_events.h"
#include "tests/support/navigator_window.h"
#include "tests/support/second_display_simulator.h"
#include "tests/support/shown_widgets.h"
#include "tests/support/signin_test_support.h"
#include "tests/support/store_server/order_list_demo_day.h"
#include "tests/support/store_server/order_state.h"

#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

class OrderListScreenTest : public ::testing::Test
{
protected:
    // Demo orders, clock and settings are in place before a screen can open. The refresh interval
    // is reset after the setting is written, so that the 3 seconds take effect. The POS
    // information has to be fetched before the tests go on, and the window comes last.
    OrderListScreenTest()
    {
        addOrderListDemoDay(terminal.server);
        Clock::setInstance(&clock);
        settings.config([&](FileReader::Settings &s) {
            s.timeInterval = 3;
            s.secondDisplay = false;
        });
        TablesScreenRefresh::resetTimeInterval();
        App::instance().posBloc().add(GetPosInfo{});
        EXPECT_TRUE(waitUntil(
            [] { return holds_alternative<PosFetchSuccess>(App::instance().posBloc().state()); }));
        navigator = showNavigatorWindow(window);
    }
    // Open dialogs are closed before the navigator they belong to. The global clock pointer is
    // cleared because clock dies with the fixture, and the reset keeps this interval out of the
    // next test.
    ~OrderListScreenTest() override
    {
        navigator->closeAllDialogs();
        closeNavigatorWindow(navigator);
        Clock::setInstance(nullptr);
        TablesScreenRefresh::resetTimeInterval();
    }

    // Opens the screen by its route and waits for the first list; the short pump lets the grid
    // take in the rows. It checks with EXPECT because ASSERT cannot be used in a function that
    // returns a value. Slow lists can pass a longer timeout.
    OrderListScreen *open(int timeoutMs = 5000)
    {
        auto *screen = qobject_cast<OrderListScreen *>(navigator->pushNamed(Routes::orderList));
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(waitUntil(
            [&] { return holds_alternative<OrderListLoaded>(screen->orderList().state()); },
            timeoutMs));
        pumpEvents(10);
        return screen;
    }
    OrderDataTable *grid(OrderListScreen *screen) { return screen->grid()->table(); }
    // Finds the row by order number, since sorting and reloading can move it. Look it up again
    // after either. A number that is not in the grid is reported as a failure and gives -1.
    int rowOf(OrderListScreen *screen, qint64 sequence)
    {
        OrderHeaderDataTableSource *source = grid(screen)->source();
        for (int r = 0; r < source->rowCount(); ++r) {
            if (source->header(r).orderCode == sequence)
                return r;
        }
        ADD_FAILURE() << "no row for " << sequence;
        return -1;
    }
    QString cell(OrderListScreen *screen, qint64 sequence, int column)
    {
        OrderHeaderDataTableSource *source = grid(screen)->source();
        return source->data(source->index(rowOf(screen, sequence), column), Qt::DisplayRole)
            .toString();
    }
    size_t listFetches() { return terminal.server.requests().count("GET", "/api/pos/order/list/"); }
    // Moves the clock one second at a time and handles events in between, so the work of one
    // second is done before the next begins.
    void tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1000);
            pumpEvents(5);
        }
    }
    // Waits until the list's handlers have ended, then pumps once more so the widgets can follow
    // the last state.
    void settle(OrderListScreen *screen)
    {
        EXPECT_TRUE(waitUntil([&] { return screen->orderList().runningHandlers() == 0; }));
        pumpEvents(10);
    }
    // Types the password as key presses, confirms with Return and waits until the dialog is gone,
    // so the caller can go on with what it unlocked.
    static void enterPassword(const QString &password)
    {
        QDialog *dialog = SignInTerminal::openDialog();
        ASSERT_NE(dialog, nullptr);
        auto *pad = dialog->findChild<InputPassword *>();
        keyClicks(pad, password);
        keyClick(pad, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
    }
    // Checks visibility as well as the name, so a hidden dialog of the same name is passed over.
    // Returns null while none is shown, which lets it serve as a wait condition.
    QDialog *dialogNamed(const char *name)
    {
        for (QDialog *d : window.findChildren<QDialog *>()) {
            if (d->objectName() == QLatin1String(name) && d->isVisible())
                return d;
        }
        return nullptr;
    }

    SignInTerminal terminal;
    // Refers into terminal, so terminal has to be declared before it.
    ScopedSettings &settings = terminal.settings;
    ManualClock clock;
    QMainWindow window;
    Navigator *navigator = nullptr;
};

TEST(OrderListGridSource, CellsAndSortsOfTheOrderRows)
{
    OrderHeaderDataTableSource source(0);
    OrderHeader late;
    late.orderCode = 12;
    late.startAt = QStringLiteral("20260115235900");
    late.thirdPartCode = QStringLiteral("GRAB-1");
    late.totalByPrice = 100;
    late.totalTaxInclude = 900;
    OrderHeader none;
    // Ten digits end after the hour. Without minutes there is no time to show, so the text is
    // empty.
    none.startAt = QStringLiteral("2026011512");
    none.totalByPrice = 500;
    EXPECT_EQ(OrderHeaderDataTableSource::startTimeText(late), QStringLiteral("23:59"));
    EXPECT_EQ(OrderHeaderDataTableSource::startTimeText(none), QString());
    EXPECT_EQ(OrderHeaderDataTableSource::orderCodeText(late), QStringLiteral("12 (GRAB-1)"));
    // The shown total is the sum of both amounts: 100 + 900.
    EXPECT_EQ(source.totalText(late), QStringLiteral("1,000"));

    source.setData({late, none});
    source.sortBy(OrderHeaderDataTableSource::OrderNo, true);
    EXPECT_FALSE(source.header(0).orderCode.has_value()) << "no number sorts as 0";
    // The total column sorts by the amount before added tax only.
    source.sortBy(OrderHeaderDataTableSource::Total, false);
    // Descending puts the 500 before the 100, even though the order with 100 shows a total of
    // 1,000.
    EXPECT_FALSE(source.header(0).orderCode.has_value());
    // With two rows the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(source.header(2), std::out_of_range);

    OrderDetailDataTableSource lines(0);
    EXPECT_THROW(lines.line(0), std::out_of_range);
}

TEST_F(OrderListScreenTest, TheGridShowsTheDaysOpenOrdersAndADetailWithItsAmounts)
{
    terminal.signIn(QStringLiteral("1111"));
    OrderListScreen *screen = open();
    OrderHeaderDataTableSource *source = grid(screen)->source();
    EXPECT_EQ(source->rowCount(), 12) << "paid, deleted and -1 guest orders are hidden";
    EXPECT_EQ(cell(screen, 6, OrderHeaderDataTableSource::Time), QStringLiteral("23:59"));
    EXPECT_EQ(cell(screen, 7, OrderHeaderDataTableSource::Time), QString());
    EXPECT_EQ(cell(screen, 7, OrderHeaderDataTableSource::OrderNo), QStringLiteral("7 (GRAB-12)"));
    // At 1280x720 an order number with its delivery code reads whole.
    for (int row = 0; row < source->rowCount(); ++row) {
        const QModelIndex index = source->index(row, OrderHeaderDataTableSource::OrderNo);
        // Looks at the room the cell really has in the laid-out grid, so a column made too narrow
        // fails here with the text that was cut.
        EXPECT_TRUE(grid(screen)->cellReadsWhole(row, OrderHeaderDataTableSource::OrderNo))
            << source->data(index, Qt::DisplayRole).toString().toStdString();
    }
    EXPECT_EQ(cell(screen, 6, OrderHeaderDataTableSource::PrintCheck), QStringLiteral("*"));
    EXPECT_EQ(cell(screen, 5, OrderHeaderDataTableSource::PrintCheck), QString());
    // Order 5 is at its bill check: it can be neither deleted nor ticked from the list.
    EXPECT_FALSE(grid(screen)->showsDelete(rowOf(screen, 5)));
    EXPECT_FALSE(source->canTick(rowOf(screen, 5)));
    EXPECT_EQ(screen->totals().size(), 3);
    // The first total is not the number of rows: it reads 15 while 12 are shown.
    EXPECT_EQ(screen->totals()[0], QStringLiteral("15"));

    grid(screen)->tapCell(rowOf(screen, 1), OrderHeaderDataTableSource::Detail);
    // A tap on the detail cell loads the order from the server, so the lines are there only after
    // the handlers have ended.
    settle(screen);
    ASSERT_EQ(screen->detail()->source()->rowCount(), 2);
    EXPECT_EQ(screen->payment()->values()[0], QStringLiteral("1"));
    EXPECT_NE(screen->payment()->values()[3], QStringLiteral("0"));
    // Twelve orders scroll: the handle of each list's bar is its dark part.
    EXPECT_TRUE(grid(screen)->view()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scrollHandleReadsDark(*grid(screen)->view()->verticalScrollBar()));
    EXPECT_TRUE(scrollHandleReadsDark(*screen->detail()->view()->verticalScrollBar()));
}

// An order opened at the till lists who opened it and at what time.
TEST_F(OrderListScreenTest, AnOrderOpenedAtTheTillShowsItsStaffAndItsTime)
{
    terminal.signIn(QStringLiteral("1111"));
    Table table;
    table.id = Json("H01");
    table.name = QStringLiteral("Hall 1");
    // Taken before the order is opened, so the shown time can be the same minute or a little
    // later.
    const QTime before = QTime::currentTime();
    // Opened through the repository before the screen exists, so the screen's first fetch already
    // brings the order.
    const Json opened = awaitTask(
        TableRepository().openTableRequest({table}, 2, QStringLiteral("VN"), nullptr, true));
    ASSERT_TRUE(opened.contains("order_sequence")) << opened.dump();
    OrderListScreen *screen = open();
    const qint64 sequence = opened["order_sequence"].get<qint64>();
    EXPECT_EQ(cell(screen, sequence, OrderHeaderDataTableSource::Staff), QStringLiteral("Mai"));
    const QTime shown =
        QTime::fromString(cell(screen, sequence, OrderHeaderDataTableSource::Time), "HH:mm");
    ASSERT_TRUE(shown.isValid())
        << cell(screen, sequence, OrderHeaderDataTableSource::Time).toStdString();
    // The cell has no seconds, so the start time is cut to its minute too. Opened at 10:15:58 and
    // shown as 10:16, the two are 60 seconds apart and pass. Over midnight, 23:59 against 00:00
    // gives 86340, which is the lower bound of the second condition.
    const int apart = std::abs(shown.secsTo(QTime(before.hour(), before.minute())));
    EXPECT_TRUE(apart <= 60 || apart >= 24 * 3600 - 60) << "a minute apart, also over midnight";
}

// Names of millions of characters from the server (a damaged or forged order) show as any other:
// each cell lays out only what it can show, ending in an ellipsis.
TEST_F(OrderListScreenTest, HugeNamesAreCutToWhatTheirCellsShow)
{
    terminal.signIn(QStringLiteral("9999"));
    terminal.server.data().updateAll([](Json &documents) {
        for (Json &order : order_state::orderList(documents)) {
            // The default value keeps an order without a number from matching, so the huge names
            // go to order 1 alone.
            if (order.value("order_sequence", Json()) == Json(1)) {
                order["table_name"] = hugeName();
                order["staff_name"] = hugeName();
            }
        }
        return 0;
    });
    // A list with names of this size takes longer to arrive and load than the usual timeout allows
    // for.
    OrderListScreen *screen = open(kHugeNameWaitMs);
    // The window is really painted, since painting is where an overlong text would have to be laid
    // out.
    const QImage picture = paintedPicture(window, QStringLiteral("order-list"));
    EXPECT_FALSE(picture.isNull());
    const int row = rowOf(screen, 1);
    EXPECT_EQ(cell(screen, 1, OrderHeaderDataTableSource::Table).size(), kHugeNameLength)
        << "the name itself is kept whole";
    // The data keeps the whole name; the cutting happens in the cell.
    EXPECT_FALSE(grid(screen)->cellReadsWhole(row, OrderHeaderDataTableSource::Staff));
}

TEST_F(OrderListScreenTest, TickingCountsRowsHoldsTheRefreshAndANewListStartsAtZero)
{
    terminal.signIn(QStringLiteral("1111"));
    OrderListScreen *screen = open();
    EXPECT_FALSE(screen->isJoinShown()) << "level 80 is below the join's";
    EXPECT_FALSE(grid(screen)->showsRelease(rowOf(screen, 12)));
    OrderDataTable *table = grid(screen);
    // A real tap on the tick box of the first row.
    QTableView *view = table->view();
    const QRect box = view->visualRect(table->source()->index(rowOf(screen, 1), 0));
    // The mouse position is relative to the table's viewport. Ten pixels from the left edge of the
    // first column falls on its tick box.
    click(view->viewport(), QPoint(box.left() + 10, box.center().y()));
    pumpEvents(10);
    EXPECT_EQ(screen->tickedCount(), 1);
    EXPECT_TRUE(table->source()->header(rowOf(screen, 1)).selected);
    // A tap on the order number toggles the tick like the box does: here it adds row 2, and the
    // same tap further down takes it away again.
    table->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::OrderNo);
    EXPECT_EQ(screen->tickedCount(), 2);
    table->tapCell(rowOf(screen, 5), OrderHeaderDataTableSource::OrderNo); // a bill check
    EXPECT_EQ(screen->tickedCount(), 2);
    table->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::OrderNo);
    EXPECT_EQ(screen->tickedCount(), 1);
    EXPECT_TRUE(screen->autoRefreshText().endsWith(QStringLiteral("DISABLED")));

    const size_t fetches = listFetches();
    // Ten seconds are well past the interval of 3, yet the countdown stays at its start while a
    // row is ticked.
    tick(10);
    EXPECT_EQ(listFetches(), fetches) << "a ticked row holds the countdown";
    EXPECT_EQ(screen->countdown(), 3);

    // Sorting by staff, then a new list: order-number order, the staff column still recorded.
    table->sortByColumn(OrderHeaderDataTableSource::Staff);
    // A refresh asked for by hand runs in spite of the ticked row. The new list comes without
    // ticks, which also turns the automatic refresh on again.
    screen->refreshNow();
    settle(screen);
    EXPECT_EQ(screen->tickedCount(), 0);
    EXPECT_EQ(table->sortColumn(), OrderHeaderDataTableSource::Staff);
    // The new rows stand in order-number order although sortColumn() still names the staff column.
    EXPECT_EQ(table->source()->header(0).orderCode, 1);
    EXPECT_TRUE(screen->autoRefreshText().endsWith(QStringLiteral("ENABLED")));
}

TEST_F(OrderListScreenTest, TheListRefreshesOnTheTickAfterTheCountdownAndAfterAFailure)
{
    terminal.signIn(QStringLiteral("1111"));
    OrderListScreen *screen = open();
    const size_t fetches = listFetches();
    // Three ticks take the countdown from 3 to 0 without a request; the fetch comes on the fourth.
    tick(3);
    EXPECT_EQ(listFetches(), fetches);
    EXPECT_EQ(screen->countdown(), 0);
    // The fault answers one request and is then used up, so the next refresh succeeds.
    terminal.server.setFault("GET", "/pos/order/list/", RouteFault::reply(500).times(1));
    tick(1);
    ASSERT_TRUE(waitUntil([&] { return listFetches() == fetches + 1; }));
    settle(screen);
    EXPECT_TRUE(holds_alternative<OrderListLoaded>(screen->orderList().state()));
    EXPECT_EQ(grid(screen)->source()->rowCount(), 12) << "the list stays";
    EXPECT_FALSE(grid(screen)->isShowingProgress());
    EXPECT_EQ(terminal.errors.waitFor(1).size(), 1u);
    // The countdown starts over after the failed fetch, so it again takes three ticks to reach 0
    // and a fourth to fetch.
    tick(4);
    ASSERT_TRUE(waitUntil([&] { return listFetches() == fetches + 2; }));
}

TEST_F(OrderListScreenTest, ANegativeIntervalNeverRefreshes)
{
    settings.config([&](FileReader::Settings &s) { s.timeInterval = -1; });
    // The constructor has already set 3 seconds, so the interval has to be reset once more for the
    // -1 to count.
    TablesScreenRefresh::resetTimeInterval();
    terminal.signIn(QStringLiteral("1111"));
    open();
    const size_t fetches = listFetches();
    tick(10);
    // Leaves time for a late request to reach the server before the count is compared.
    pumpEvents(50);
    EXPECT_EQ(listFetches(), fetches);
}

TEST_F(OrderListScreenTest, AnOwnerJoinsTwoTickedOrdersAfterConfirmingAndTheOrderScreenOpens)
{
    terminal.signIn(QStringLiteral("9999"));
    OrderListScreen *screen = open();
    ASSERT_TRUE(screen->isJoinShown());
    // Joining needs two ticked orders: the button stays disabled with none and with one.
    EXPECT_FALSE(screen->isJoinEnabled());
    // Order 12 is already joined, so it alone of the two checked here offers a release.
    EXPECT_TRUE(grid(screen)->showsRelease(rowOf(screen, 12)));
    EXPECT_FALSE(grid(screen)->showsRelease(rowOf(screen, 1)));
    grid(screen)->tapCell(rowOf(screen, 1), OrderHeaderDataTableSource::OrderNo);
    EXPECT_FALSE(screen->isJoinEnabled());
    grid(screen)->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::OrderNo);
    ASSERT_TRUE(screen->isJoinEnabled());
    // The click goes to the tap area inside the button, which is the part that checks the staff
    // level.
    click(screen->findChild<QWidget *>("order_list_join_button")
              ->findChild<QWidget *>("authorize_tap_area"));
    ASSERT_FALSE(DialogService::contexts().isEmpty());
    // The last entry is the dialog opened most recently, here the confirmation.
    DialogService::contexts().back()->findChild<QPushButton *>("okButton")->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::order; }));
    const Json body = terminal.server.requests().last("POST", "/api/pos/table-join/")->json();
    EXPECT_EQ(body["action"], "join");
    EXPECT_EQ(body["orders"].size(), 2u);
    EXPECT_EQ(navigator->currentRoute().argument.toMap()["backRoute"], Routes::orderList);
    EXPECT_EQ(navigator->currentRoute().argument.toMap()["isFromOrderList"], true);
    // Tables travel through the route as JSON texts. Two orders were joined, but one table is
    // handed on.
    const QStringList tables = navigator->currentRoute().argument.toMap()["tables"].toStringList();
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(Json::parse(tables[0].toStdString())["table_code"], "T03");

    // Closing the order screen reloads the list.
    const size_t fetches = listFetches();
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return listFetches() == fetches + 1; }));
}

TEST_F(OrderListScreenTest, NewOrderAndABillCheckOpenTheirScreens)
{
    terminal.signIn(QStringLiteral("1111"));
    OrderListScreen *screen = open();
    screen->openNewOrder();
    ASSERT_EQ(navigator->routeStack().last(), Routes::order);
    // A new order has no table, number or date yet, so the route gets an empty list, 0 and an
    // empty text.
    const QVariantMap arguments = navigator->currentRoute().argument.toMap();
    EXPECT_EQ(arguments["tables"].toStringList(), QStringList{});
    EXPECT_EQ(arguments["orderCode"], 0);
    EXPECT_EQ(arguments["openDate"], QString());
    navigator->pop();
    settle(screen);

    // The same Open cell leads to the check-bill screen for an order at its bill check and to the
    // order screen for others, such as order 2 in the password test.
    grid(screen)->tapCell(rowOf(screen, 5), OrderHeaderDataTableSource::Open);
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::checkBill; }));
    // The check-bill screen itself is open with the order, not the unknown-route page.
    EXPECT_NE(qobject_cast<CheckBillScreen *>(navigator->currentPage()), nullptr);
    const auto checkBill = navigator->currentRoute().argument.value<CheckBillArguments>();
    ASSERT_TRUE(checkBill.table.has_value());
    EXPECT_EQ(checkBill.table->idText(), QStringLiteral("X5"));
    EXPECT_EQ(checkBill.backRoute, Routes::table);
    EXPECT_EQ(checkBill.orders.size(), 1);
    // Counted while the check-bill screen is open, so a fetch made on the way there would not blur
    // the check.
    const size_t fetches = listFetches();
    navigator->pop();
    // Nothing is expected to happen, so there is no condition to wait for and a fixed time is
    // given instead.
    pumpEvents(100);
    EXPECT_EQ(listFetches(), fetches) << "nothing reloads after a bill check";
}

TEST_F(OrderListScreenTest, AJoinWithAnEmptyReloadAndABillCheckWithoutAnOrderStayOnTheList)
{
    terminal.signIn(QStringLiteral("9999"));
    OrderListScreen *screen = open();
    grid(screen)->tapCell(rowOf(screen, 1), OrderHeaderDataTableSource::OrderNo);
    grid(screen)->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::OrderNo);
    // The join itself succeeds, but the one reload after it gets an empty list. There is then no
    // header to open, so a dialog appears and the route stays the list.
    terminal.server.setFault(
        "GET", "/pos/order/list/",
        RouteFault::reply(200, Json{{"order_list", Json::array()}, {"order_total", 0}}).times(1));
    // Sent straight to the list's holder, past the join button and its confirmation, so the dialog
    // awaited next is the one about the outcome.
    screen->orderList().add(OrderCallRequest{QStringLiteral("20260115")});
    ASSERT_TRUE(waitUntil([] { return !DialogService::contexts().isEmpty(); }));
    settle(screen);
    EXPECT_EQ(navigator->routeStack().last(), Routes::orderList);
    DialogService::closeLatestDialog();
    pumpEvents(20);

    // The fault is used up, so this brings the full list back and row 5 can be found again.
    screen->refreshNow();
    settle(screen);
    terminal.server.setFault("GET", "/pos/order/", RouteFault::reply(500).times(1));
    grid(screen)->tapCell(rowOf(screen, 5), OrderHeaderDataTableSource::Open);
    // The success state is emitted even though loading the order failed. The screen has to look at
    // whether an order came with it, and stays where it is when none did.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<NavigateToCheckBillRequestSuccess>(screen->orderList().state());
    }));
    pumpEvents(50);
    EXPECT_EQ(navigator->routeStack().last(), Routes::orderList);
}

TEST_F(OrderListScreenTest, AnOwnerReleasesAJoinAfterConfirming)
{
    terminal.signIn(QStringLiteral("9999"));
    OrderListScreen *screen = open();
    // The menu button is missing unless the list is set to come first, which this test leaves
    // unset.
    EXPECT_EQ(screen->findChild<QWidget *>("order_list_menu_button"), nullptr);
    grid(screen)->tapCell(rowOf(screen, 12), OrderHeaderDataTableSource::Release);
    ASSERT_FALSE(DialogService::contexts().isEmpty());
    DialogService::contexts().back()->findChild<QPushButton *>("okButton")->click();
    // The request goes out after the tap on OK, so its arrival is awaited before the handlers are.
    ASSERT_TRUE(waitUntil(
        [&] { return terminal.server.requests().count("POST", "/api/pos/table-join/") == 1; }));
    settle(screen);
    const Json body = terminal.server.requests().last("POST", "/api/pos/table-join/")->json();
    EXPECT_EQ(body["action"], "release_join");
    EXPECT_EQ(body["orders"], Json::parse(R"([{"open_date":"20260115","order_sequence":12}])"));
    // The list was loaded again after the release, so the row is looked up anew.
    EXPECT_FALSE(grid(screen)->showsRelease(rowOf(screen, 12)));
}

TEST_F(OrderListScreenTest, WhenTheListComesFirstItsMenuOpensTheSideDrawer)
{
    // Set before the screen is opened, since the menu button is there or not depending on it.
    settings.config([&](FileReader::Settings &s) { s.isOrderListFirst = true; });
    terminal.signIn(QStringLiteral("1111"));
    OrderListScreen *screen = open();
    auto *menu = screen->findChild<QAbstractButton *>("order_list_menu_button");
    ASSERT_NE(menu, nullptr);
    menu->click();
    pumpEvents(20);
    auto *drawer = screen->findChild<DrawerGroupWidget *>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->isOpen());
}

TEST_F(OrderListScreenTest, RowButtonsAskForThePasswordOfTheirLevel)
{
    terminal.signIn(QStringLiteral("4444")); // level 30
    OrderListScreen *screen = open();
    // Deleting needs level 80 and level 30 is signed in, so the password dialog comes before the
    // confirmation.
    grid(screen)->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::Delete); // 80
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    // The password of a level 80 member lets this one action through.
    enterPassword(QStringLiteral("1111"));
    ASSERT_TRUE(waitUntil([] { return !DialogService::contexts().isEmpty(); }))
        << "the deletion goes on to its confirmation";
    DialogService::closeLatestDialog();
    pumpEvents(20);

    // The level signed in is enough for opening, so no password is asked and the order screen
    // opens at once.
    grid(screen)->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::Open); // 30
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);
    EXPECT_EQ(navigator->routeStack().last(), Routes::order);
}

TEST_F(OrderListScreenTest, DeletingAsksToConfirmThenForAReason)
{
    terminal.signIn(QStringLiteral("1111"));
    OrderListScreen *screen = open();
    grid(screen)->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::Delete);
    ASSERT_TRUE(waitUntil([] { return !DialogService::contexts().isEmpty(); }));
    DialogService::contexts().back()->findChild<QPushButton *>("okButton")->click();
    ASSERT_TRUE(waitUntil([&] { return dialogNamed("reasonMessageDialog") != nullptr; }));

    // OK without a reason: refused, and the list reloads.
    const size_t fetches = listFetches();
    // Submitted with no reason chosen. The server must not get a delete request, but the list is
    // fetched again and a dialog reports the refusal.
    dialogNamed("reasonMessageDialog")
        ->findChild<QPushButton *>("submit_reason_code_dialog_button")
        ->click();
    ASSERT_TRUE(waitUntil([&] { return listFetches() == fetches + 1; }));
    settle(screen);
    ASSERT_FALSE(DialogService::contexts().isEmpty());
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/delete-order/"), 0u);
    DialogService::closeLatestDialog();
    pumpEvents(20);

    // The refused attempt ended the whole sequence, so it starts over with the delete cell and the
    // confirmation.
    grid(screen)->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::Delete);
    ASSERT_TRUE(waitUntil([] { return !DialogService::contexts().isEmpty(); }));
    DialogService::contexts().back()->findChild<QPushButton *>("okButton")->click();
    // The reasons may be filled in after the dialog shows. The null check comes first because the
    // dialog itself may not be there yet.
    ASSERT_TRUE(waitUntil([&] {
        QDialog *d = dialogNamed("reasonMessageDialog");
        return d && d->findChild<QWidget *>("reason_message_button_R02");
    }));
    click(dialogNamed("reasonMessageDialog")->findChild<QWidget *>("reason_message_button_R02"));
    settle(screen);
    dialogNamed("reasonMessageDialog")
        ->findChild<QPushButton *>("submit_reason_code_dialog_button")
        ->click();
    ASSERT_TRUE(waitUntil(
        [&] { return terminal.server.requests().count("POST", "/api/pos/delete-order/") == 1; }));
    settle(screen);
    // One fewer than the 12 rows of the demo day.
    EXPECT_EQ(grid(screen)->source()->rowCount(), 11);
}

TEST_F(OrderListScreenTest, EachNewListClearsTheSecondDisplay)
{
    SecondDisplaySimulator display;
    // The simulator's port is known only at run time, so the address is put together here, before
    // the screen opens and sends to it.
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplay = true;
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(display.port());
    });
    terminal.signIn(QStringLiteral("1111"));
    open();
    ASSERT_TRUE(waitUntil([&] { return !display.messages().empty(); }));
    // The first message is the one sent for the opened list. It has no order, POS or payment data,
    // which leaves the second display empty.
    EXPECT_EQ(display.messages().front().typeRequest, "Em an com chua");
    const Json body = display.messages().front().payloadJson();
    EXPECT_TRUE(body["order"].is_null());
    EXPECT_TRUE(body["pos"].is_null());
    EXPECT_TRUE(body["EPaymentInformation"].is_null());
    EXPECT_EQ(body["isProcessPayment"], false);
}

// Pictures for review when BREVANE_SHOTS_DIR names a folder.
TEST_F(OrderListScreenTest, Shots)
{
    const QByteArray dir = qgetenv("BREVANE_SHOTS_DIR");
    // Marked as skipped and not as passed, so a run without a folder does not look as if pictures
    // had been made.
    if (dir.isEmpty())
        GTEST_SKIP() << "no BREVANE_SHOTS_DIR";
    const QString folder = QString::fromLocal8Bit(dir) + QStringLiteral("/order_list");
    QDir().mkpath(folder);
    terminal.signIn(QStringLiteral("9999"));
    OrderListScreen *screen = open();
    grid(screen)->tapCell(rowOf(screen, 1), OrderHeaderDataTableSource::Detail);
    settle(screen);
    // Two rows are ticked so that the picture has ticked and plain rows beside an open detail.
    grid(screen)->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::OrderNo);
    grid(screen)->tapCell(rowOf(screen, 7), OrderHeaderDataTableSource::OrderNo);
    pumpEvents(50);
    window.grab().save(folder + QStringLiteral("/order-list.png"));
    grid(screen)->tapCell(rowOf(screen, 2), OrderHeaderDataTableSource::Delete);
    ASSERT_TRUE(waitUntil([] { return !DialogService::contexts().isEmpty(); }));
    pumpEvents(50);
    window.grab().save(folder + QStringLiteral("/delete-confirm.png"));
    DialogService::contexts().back()->findChild<QPushButton *>("okButton")->click();
    // Waits for a reason button and not just the dialog, so the picture does not catch an empty
    // list of reasons. The dialog is left open; the fixture's destructor closes it.
    ASSERT_TRUE(waitUntil([&] {
        QDialog *d = dialogNamed("reasonMessageDialog");
        return d && d->findChild<QWidget *>("reason_message_button_R02");
    }));
    pumpEvents(50);
    window.grab().save(folder + QStringLiteral("/reason.png"));
}

} // namespace
} // namespace brevane::test
