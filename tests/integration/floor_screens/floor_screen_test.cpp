/*
 * Exercises the table floor end to end: a signed-in terminal talks to an in-process server, the
 * floor page runs inside a real navigator window, and the tests tap widgets or feed its blocs,
 * then check cells, dialogs, routes and the requests the server recorded. A shared fixture owns
 * the terminal, a manual clock, the window and the navigator, and its helpers open the floor,
 * switch areas and advance time. Server documents are changed before the floor reads them, or
 * after it to make what it shows stale. Since the floor works asynchronously, tests take a request
 * count as a baseline, act, wait for a condition, and then compare.
 */
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_action_button/table_action_button_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/network/second_display_socket.h"
#include "app/ui_kit/owned_task.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/order/guest/open_table_guest_dialog.h"
#include "app/view_desktop/screens/order/orders_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/floor_header_button.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/header_group_widget.h"
#include "app/view_desktop/screens/table/table_cell.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "app/view_desktop/screens/table/tables_screen_refresh.h"
#include "app/view_desktop/screens/table/tables_widget.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/another_terminal.h"
#include "tests/support/huge_name.h"
#include "tests/support/input_events.h"
#include "tests/support/navigator_window.h"
#include "tests/support/second_display_simulator.h"
#include "tests/support/signin_test_support.h"
#include "tests/support/store_server/route_fault.h"
#include "tests/support/unconnectable_port.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace brevane;
using namespace brevane::test;

namespace {

// The floor as the navigator shows it in a 1280x720 window, with S01 (level 90) signed in.
class FloorScreen : public ::testing::Test
{
protected:
    // The order matters: the refresh interval is cached once read, and the page that the navigator
    // shows first may read it. So the settings are written, the cache is reset, and then the
    // window is shown. Reset any later, the interval could still come from an earlier test.
    FloorScreen()
    {
        terminal.signIn(QStringLiteral("1111"));
        Clock::setInstance(&clock);
        settings.config([&](FileReader::Settings &s) {
            s.numberOfTableItems = 5;
            s.timeInterval = 3;
            s.secondDisplay = false;
        });
        TablesScreenRefresh::resetTimeInterval();
        navigator = showNavigatorWindow(window);
    }
    // The window is closed while the manual clock is still installed, so whatever it tears down
    // can still ask for the time. The global clock pointer must then be cleared here, because
    // clock is a member and is destroyed right after this body.
    ~FloorScreen() override
    {
        closeNavigatorWindow(navigator);
        Clock::setInstance(nullptr);
    }

    // Pushes the floor route and waits until the load has succeeded and cells exist, so a test can
    // index cells at once. It uses EXPECT because gtest's fatal assertions need a void function. A
    // test whose first load is meant to fail pushes the route itself, as this wait would run out.
    TablesScreen *openFloor(int timeoutMs = 5000)
    {
        auto *screen = qobject_cast<TablesScreen *>(navigator->pushNamed(Routes::table));
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(waitUntil(
            [&] {
                return holds_alternative<TableLoadingSuccess>(screen->floor().state()) &&
                       !screen->content()->cells().isEmpty();
            },
            timeoutMs));
        pumpEvents(20);
        return screen;
    }
    // Counts the table reads recorded by the server so far. Opening the floor already adds some,
    // so tests store the value first and compare with that baseline, as in loads + 1. A read is
    // counted on arrival, so a higher count does not mean that the floor has its answer yet.
    size_t tableLoads() { return terminal.server.requests().count("GET", "/api/pos/tables/"); }
    size_t cleanings()
    {
        return terminal.server.requests().count("POST", "/api/pos/table-cleaning/");
    }
    // Garden 4, shown "Check", carries the paid order 3.
    void garden4Paid()
    {
        // Changes the server's documents and nothing in the floor, so it has to run before
        // openFloor for the first read to carry the order.
        terminal.server.data().updateAll([](Json &documents) {
            for (Json &table : documents["tables"]["tables"]) {
                if (table["table_code"] == "G04")
                    table["order_key"] = Json{{"open_date", "20260115"}, {"order_sequence", 3}};
            }
        });
    }
    // Garden 1 shown "Check" too, carrying a paid order 5 of its own.
    void garden1Paid()
    {
        terminal.server.data().updateAll([](Json &documents) {
            // A copy and not a reference: the push_back below can move the array's elements, and
            // order 3 itself must stay unchanged for Garden 4.
            Json paid;
            for (const Json &order : documents["orders"]) {
                if (order["open_date"] == "20260115" && order["order_sequence"] == 3)
                    paid = order;
            }
            // If no order matched, paid is still null and this stops the lambda alone. Callers
            // therefore wrap the helper in ASSERT_NO_FATAL_FAILURE, which ends the test as well.
            ASSERT_TRUE(paid.is_object());
            paid["order_sequence"] = 5;
            paid["table_code"] = "G01";
            paid["table_name"] = "Garden 1";
            documents["orders"].push_back(paid);
            for (Json &table : documents["tables"]["tables"]) {
                if (table["table_code"] == "G01") {
                    table["table_status"] = "Check";
                    table["order_key"] = Json{{"open_date", "20260115"}, {"order_sequence", 5}};
                }
            }
        });
    }
    // The texts of the question on top, or none.
    static QStringList questionTexts()
    {
        QStringList texts;
        // back() on an empty list is not allowed, so no open dialog gives an empty list of texts.
        if (DialogService::contexts().isEmpty())
            return texts;
        for (TextElement *text : DialogService::contexts().back()->findChildren<TextElement *>())
            texts.append(text->text());
        return texts;
    }
    // The cell the shown area draws for the table of this name, or null.
    static TableCell *cellNamed(TablesScreen *screen, const QString &name)
    {
        // Searches the cells of the shown area, so a table in another area gives null. Cells are
        // reused when the area changes, so look one up again after a load instead of keeping the
        // pointer as "the cell of that table".
        for (TableCell *cell : screen->content()->cells()) {
            if (cell->name() == name)
                return cell;
        }
        return nullptr;
    }
    // Searches the tables of all areas, shown or not, by their code. The result shares the floor's
    // own object: a test that writes its status or order changes what the floor itself holds.
    TableRef tableOf(TablesScreen *screen, const QString &code)
    {
        for (const TableList &area : screen->floor().tablesByArea()) {
            for (const TableRef &t : area) {
                if (t->idText() == code)
                    return t;
            }
        }
        // A missing table is reported without stopping, and an empty one is returned so that
        // callers can dereference the result.
        ADD_FAILURE() << "no table " << code.toStdString();
        return std::make_shared<Table>();
    }
    // Taps the area button `at` of the footer and waits until its area shows.
    void showArea(TablesScreen *screen, int at)
    {
        const QList<QAbstractButton *> areas = screen->footer()->areaButtons();
        ASSERT_GT(areas.size(), at);
        // Read before the click, so the wait below compares with the key of the button that was
        // tapped.
        const QString key = areas[at]->property("areaKey").toString();
        areas[at]->click();
        // Both conditions are needed. The floor is normally in the success state already when the
        // button is tapped, so the state alone could end the wait before the new area has loaded.
        ASSERT_TRUE(waitUntil([&] {
            return holds_alternative<TableLoadingSuccess>(screen->floor().state()) &&
                   screen->currentAreaKey() == key;
        }));
        pumpEvents(20);
    }
    // Moves the manual clock one second at a time and runs the event loop after each step, so one
    // countdown tick is handled before the next is due. A single jump of several seconds would not
    // be the same test: tick(4) is four steps of 1000 ms.
    void tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1000);
            pumpEvents(5);
        }
    }

    // Declared first on purpose: settings below is a reference into it, and members are destroyed
    // in reverse order, so the window and the clock go before the terminal and its server.
    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    ManualClock clock;
    QMainWindow window;
    Navigator *navigator = nullptr;
};

TEST_F(FloorScreen, OpensOnTheFirstAreaAsAGridOfTheConfiguredWidth)
{
    TablesScreen *screen = openFloor();
    const auto requests = terminal.server.requests().all();
    // Keeps the GET requests with "table" in their path, in order of arrival. The floor has to ask
    // for the areas before the tables, so their positions are checked and not just their presence.
    std::vector<std::string> gets;
    for (const auto &r : requests) {
        if (r.method == "GET" && r.path.find("table") != std::string::npos)
            gets.push_back(r.path);
    }
    ASSERT_GE(gets.size(), 2u);
    EXPECT_EQ(gets[0], "/api/pos/get_all_table_area/");
    EXPECT_EQ(gets[1], "/api/pos/tables/");
    EXPECT_EQ(screen->floor().currentAreaKey().value_or(QString()), "1");
    ASSERT_TRUE(screen->content()->currentArea().has_value());
    EXPECT_EQ(screen->content()->currentArea()->tagNumber, "1");

    // Area 1 holds eight tables: with five per row, two rows, the second of three cells.
    const QList<TableCell *> cells = screen->content()->cells();
    ASSERT_EQ(cells.size(), 8);
    const int side = cells[0]->width();
    EXPECT_EQ(cells[0]->height(), side);
    // With five columns, index 4 ends row 0 (4 / 5 = 0), index 5 starts row 1 at x 0, and index 7
    // stands in column 7 % 5 = 2, which is x = 2 * side. The cells are square, so side serves as
    // the row height too.
    EXPECT_EQ(cells[4]->y(), 0);
    EXPECT_EQ(cells[5]->y(), side);
    EXPECT_EQ(cells[5]->x(), 0);
    EXPECT_EQ(cells[7]->x(), 2 * side);
    EXPECT_EQ(cells[0]->guestText(), "-");
}

TEST_F(FloorScreen, CountdownRefreshesOnTheFourthTickAndHoldsWhileMergeModeIsOn)
{
    TablesScreen *screen = openFloor();
    const size_t loads = tableLoads();
    // With the interval set to 3, three ticks bring no read and the fourth one does. The count
    // would already be higher here if the refresh came on the third.
    tick(3);
    EXPECT_EQ(tableLoads(), loads);
    tick(1);
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 1; }));
    // The server counts the read before its answer is back. Waiting for the countdown to run again
    // keeps the merge press from landing in the middle of that load.
    ASSERT_TRUE(waitUntil([&] { return screen->countdown()->isRunning(); }));

    screen->actions().add(MergeButtonPress{});
    pumpEvents(20);
    // Ten ticks are more than two full periods of four, so a countdown that was not held would
    // have read the tables again.
    tick(10);
    EXPECT_EQ(tableLoads(), loads + 1) << "merge mode holds the countdown";
    // Still the full interval of 3: the countdown was held at its start and did not run down
    // silently behind merge mode.
    EXPECT_EQ(screen->countdown()->remainingSeconds(), 3);

    // The refresh button reloads at once.
    screen->countdown()->refreshButton()->click();
    // Merge mode is still on here, so the hold covers the countdown but not a reload that staff
    // ask for.
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 2; }));
}

// A first load answered 500 leaves no area and no table: the floor still asks again, by its
// countdown within one period or at once by its button, until it has its areas and tables, and
// the failure is told once.
TEST_F(FloorScreen, AFloorWhoseFirstLoadFailedLoadsAgainUntilItHasItsTables)
{
    // Each row is one way to fail and one way to recover: path names the request that is refused,
    // and byButton chooses between a tap on the refresh button and waiting for the countdown.
    struct Case
    {
        const char *name;
        const char *path;
        bool byButton;
    };
    const Case cases[] = {
        {"areas refused, the countdown", "/pos/get_all_table_area/", false},
        {"tables refused, the countdown", "/pos/tables/", false},
        {"areas refused, the button", "/pos/get_all_table_area/", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The errors reported for the shell's alerts, taken from the stream after the
        // application's own holder has subscribed to it.
        App::instance().httpErrorBloc();
        ErrorStreamProbe errors;
        // The count runs over the whole pass, since the probe is created anew in each one. Finding
        // 1 again after the recovery therefore shows that no second report was added.
        const auto reported = [&] { return errors.settle().size(); };
        // times(1) refuses the first matching request and lets later ones through, so the retry
        // can succeed without the fault being removed.
        terminal.server.setFault("GET", c.path, RouteFault::error(500, "serverError").times(1));
        // Pushed directly, because openFloor waits for a successful load and here the first one
        // fails.
        auto *screen = qobject_cast<TablesScreen *>(navigator->pushNamed(Routes::table));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitUntil(
            [&] { return holds_alternative<TableLoadingFailure>(screen->floor().state()); }));
        pumpEvents(50);
        EXPECT_TRUE(screen->content()->cells().isEmpty());
        EXPECT_TRUE(screen->footer()->areaButtons().isEmpty());
        EXPECT_EQ(reported(), 1u);
        if (c.byButton) {
            screen->countdown()->refreshButton()->click();
        } else {
            // The same period as for a loaded floor: after three ticks the failure stands, and the
            // fourth starts the retry.
            tick(3);
            EXPECT_FALSE(holds_alternative<TableLoadingSuccess>(screen->floor().state()));
            tick(1);
        }
        ASSERT_TRUE(waitUntil([&] {
            return holds_alternative<TableLoadingSuccess>(screen->floor().state()) &&
                   !screen->content()->cells().isEmpty();
        }));
        pumpEvents(20);
        // A full recovery means the eight tables of area 1 and all three area buttons. When the
        // areas were refused, the retry has to ask for them as well and not just for the tables.
        EXPECT_EQ(screen->content()->cells().size(), 8);
        EXPECT_EQ(screen->footer()->areaButtons().size(), 3);
        EXPECT_EQ(screen->floor().currentAreaKey().value_or(QString()), "1");
        EXPECT_TRUE(screen->countdown()->isRunning());
        EXPECT_EQ(reported(), 1u) << "told once";
        EXPECT_TRUE(DialogService::contexts().isEmpty());
        const QString shots = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        // Taken in the countdown passes alone. There are two of them and they share a file name,
        // so the picture left on disk is from the second.
        if (!shots.isEmpty() && !c.byButton)
            window.grab().save(shots + "/floor-recovered.png");
        // Leaves the floor so that the next case starts from the page below it, with a new screen
        // and a new first load.
        navigator->pop();
        pumpEvents(20);
    }
}

TEST_F(FloorScreen, TimeIntervalIsReadOnceAndANegativeOneNeverRefreshes)
{
    settings.config([&](FileReader::Settings &s) { s.timeInterval = -1; });
    // The top screen under the floor read it already.
    TablesScreenRefresh::resetTimeInterval();
    TablesScreen *screen = openFloor();
    settings.config([&](FileReader::Settings &s) {
        s.timeInterval = 1; // read already: no effect until a restart
    });
    const size_t loads = tableLoads();
    // Were the new value of 1 in force, ten ticks would have brought several refreshes. An
    // unchanged count shows that the cached -1 still rules.
    tick(10);
    pumpEvents(50);
    EXPECT_EQ(tableLoads(), loads);
    EXPECT_EQ(TablesScreenRefresh::timeInterval(), -1);
    // The countdown has not been stopped or held: that no read came is due to the negative
    // interval alone.
    EXPECT_TRUE(screen->countdown()->isRunning());
}

TEST_F(FloorScreen, ACheckedTableOpensTheCleanDialogOnceWhoseOkCleansAndCancelDoesNot)
{
    // The order is put on the server before the floor opens, so the first load already holds the
    // paid order that the question is about.
    ASSERT_NO_FATAL_FAILURE(garden4Paid());
    TablesScreen *screen = openFloor();
    ASSERT_NO_FATAL_FAILURE(showArea(screen, 2));
    click(cellNamed(screen, "Garden 4"));
    ASSERT_TRUE(waitUntil([] { return DialogService::contexts().size() == 1; }));
    click(DialogService::contexts().back()->findChild<QPushButton *>("cleanCancel"));
    ASSERT_TRUE(waitUntil([] { return DialogService::contexts().isEmpty(); }));
    // Taken after the dialog has closed: Cancel must leave the server's table as it was.
    EXPECT_EQ(cleanings(), 0u);

    // Tapped again while the tap's read of the tables is on its way: one read, one question.
    terminal.server.setFault("GET", "/pos/tables/", RouteFault::delay(3000).times(1));
    const size_t loads = tableLoads();
    click(cellNamed(screen, "Garden 4"));
    // Waits until the server has received the first tap's read. The delayed answer keeps it open,
    // so the next click is certain to fall within it.
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 1; }));
    click(cellNamed(screen, "Garden 4"));
    ASSERT_TRUE(waitUntil([] { return DialogService::contexts().size() == 1; }));
    // The delay gives a second question or a second read time to appear. Checked at once, the two
    // counts below could pass too early.
    pumpEvents(200);
    EXPECT_EQ(DialogService::contexts().size(), 1);
    EXPECT_EQ(tableLoads(), loads + 1) << "the second tap read the tables too";
    click(DialogService::contexts().back()->findChild<QPushButton *>("cleanOk"));
    ASSERT_TRUE(waitUntil([&] { return cleanings() == 1; }));
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    // The floor is read again and shows the table free.
    ASSERT_TRUE(waitUntil([&] {
        // The cell is looked up on each try, because the reload may hand the table to another
        // cell. The null check covers a moment when no cell has the name.
        TableCell *cell = cellNamed(screen, "Garden 4");
        return cell && cell->label() == tableStatusLabel(TableStatus::Ready);
    }));
    // Counted again after the reload, to show that the refresh did not send the cleaning a second
    // time.
    EXPECT_EQ(cleanings(), 1u);
}

// Staff who tap one checked table, then another while the floor still reads the server for the
// first, are asked once, about the table they tapped last, as its own tap would ask; back on the
// first table before the read answers, they are asked about it alone, after that one read.
TEST_F(FloorScreen, AnotherCheckedTableTappedWhileTheFloorReadsIsAskedAboutOnceItHasAnswered)
{
    // taps lists the cells in tapping order, the first of which starts the delayed read. asked is
    // the table the one question must name, and reads is the number of table reads that the whole
    // row of taps may cause.
    struct Case
    {
        const char *name;
        std::vector<QString> taps;
        QString asked;
        size_t reads;
    };
    // Garden 4 then Garden 1 costs two reads: the one already running, then one for Garden 1, as
    // its own tap would make. Ending on Garden 4 costs one, because the running read already
    // answers for that table and Garden 1 is dropped.
    const Case cases[] = {
        {"another table", {"Garden 4", "Garden 1"}, "Garden 1", 2},
        {"another table, then the first again",
         {"Garden 4", "Garden 1", "Garden 4"},
         "Garden 4",
         1},
    };
    ASSERT_NO_FATAL_FAILURE(garden4Paid());
    ASSERT_NO_FATAL_FAILURE(garden1Paid());
    TablesScreen *screen = openFloor();
    ASSERT_NO_FATAL_FAILURE(showArea(screen, 2));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first tap's read is held long enough for the other taps to land during it.
        terminal.server.setFault("GET", "/pos/tables/", RouteFault::delay(3000).times(1));
        const size_t loads = tableLoads();
        click(cellNamed(screen, c.taps.front()));
        ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 1; }));
        for (size_t i = 1; i < c.taps.size(); ++i)
            click(cellNamed(screen, c.taps[i]));
        // One open dialog is not enough: a handler still at work might open another or read again.
        // Waiting for zero running handlers makes the counts below final.
        ASSERT_TRUE(waitUntil([&] {
            return DialogService::contexts().size() == 1 && screen->floor().runningHandlers() == 0;
        })) << questionTexts().join("|").toStdString();
        pumpEvents(200);
        EXPECT_EQ(DialogService::contexts().size(), 1);
        const QStringList asked = questionTexts();
        // QStringList::contains compares whole entries, so the table's name has to stand as a text
        // of its own in the dialog and not merely inside a longer sentence.
        EXPECT_TRUE(asked.contains(c.asked)) << asked.join("|").toStdString();
        EXPECT_EQ(tableLoads(), loads + c.reads);
        // Cancelled, so that the table stays checked and the next case can tap the same two cells
        // on the same floor.
        click(DialogService::contexts().back()->findChild<QPushButton *>("cleanCancel"));
        ASSERT_TRUE(waitUntil([] { return DialogService::contexts().isEmpty(); }));
    }
    EXPECT_EQ(cleanings(), 0u);
}

// The floor shows what it read up to a refresh period ago. Its order recalled at another terminal
// since, the table it shows checked holds an open order again: its tap asks nothing (OK would
// clear that order) and the floor shows the order.
TEST_F(FloorScreen, AStaleCheckedTableWhoseOrderWasRecalledSinceOffersNoCleaning)
{
    ASSERT_NO_FATAL_FAILURE(garden4Paid());
    TablesScreen *screen = openFloor();
    ASSERT_NO_FATAL_FAILURE(showArea(screen, 2));
    // Makes sure that the floor really shows the old state before the recall. Without it, the test
    // could pass on a floor that was never stale.
    ASSERT_EQ(cellNamed(screen, "Garden 4")->label(), tableStatusLabel(TableStatus::Check));
    // Order 3 is the one garden4Paid put on the table. The recall comes after the floor has
    // loaded, so the floor learns of it through the read that the tap itself makes.
    ASSERT_TRUE(recallAtAnotherTerminal(terminal.server, "20260115", 1, 3));

    click(cellNamed(screen, "Garden 4"));
    ASSERT_TRUE(waitUntil([&] {
        TableCell *cell = cellNamed(screen, "Garden 4");
        return cell && cell->label() == tableStatusLabel(TableStatus::Order);
    })) << "the floor was not read again";
    // The label can change before a dialog would be built, so this leaves time for a mistaken
    // question to show up.
    pumpEvents(200);
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << "a question for an open order";
    EXPECT_EQ(cleanings(), 0u);
}

TEST_F(FloorScreen, AReadyTableOpensTheOrderPageAndACheckBillTableWithoutOrderOnlyReloads)
{
    TablesScreen *screen = openFloor();
    // Goes straight to the tap handler, so the table need not belong to the area on show or have a
    // cell.
    screen->onTableTapped(tableOf(screen, "H02"));
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::order; }));
    EXPECT_TRUE(holds_alternative<GoToAnotherPage>(screen->actions().state()));
    navigator->pop();
    pumpEvents(20);

    const size_t loads = tableLoads();
    TableRef bill = tableOf(screen, "H03");
    // Written into the floor's own object through the shared reference: a table waiting for its
    // bill but with no order, a state the server's documents need not contain.
    bill->status = TableStatus::CheckBill;
    bill->order.reset();
    screen->onTableTapped(bill);
    ASSERT_TRUE(waitUntil([&] { return tableLoads() > loads; }));
    // Nothing was pushed: without an order there is no bill to show, so the floor stays on top and
    // just reads the tables again.
    EXPECT_EQ(navigator->routeStack().last(), Routes::table);

    // With its order, a check-bill table opens the check-bill screen on that order.
    TableRef billed = tableOf(screen, "H03");
    // Looked up again instead of reusing bill, since the reload just made may have put new objects
    // into the floor, and a change to an old one would not reach it.
    billed->status = TableStatus::CheckBill;
    Order order;
    order.orderCode = 7;
    billed->order = order;
    screen->onTableTapped(billed);
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::checkBill; }));
    EXPECT_NE(qobject_cast<CheckBillScreen *>(navigator->currentPage()), nullptr);
    const auto argument = navigator->currentRoute().argument.value<CheckBillArguments>();
    // If the route argument held another type, value() would return an empty CheckBillArguments.
    // Asserting the size first stops there, before front() is called on an empty list.
    ASSERT_EQ(argument.orders.size(), 1);
    EXPECT_EQ(argument.orders.front().orderCode, Json(7));
    EXPECT_EQ(argument.table->idText(), billed->idText());
}

TEST_F(FloorScreen, AnOccupiedTableOpensItsOrderWhenTheFloorCannotBeReadAgain)
{
    TablesScreen *screen = openFloor();
    TableRef occupied = tableOf(screen, "T03");
    ASSERT_TRUE(occupied->order.has_value());
    // Copied now, because the table's order may be replaced later while the order page's own must
    // still match this number.
    const Json sequence = occupied->order->orderCode;
    // Set after the floor has loaded and with no times() limit, so the read made by the tap fails.
    // The floor then has to go on with the order it already holds.
    terminal.server.setFault("GET", "/pos/tables/", RouteFault::error(500, "serverError"));

    screen->onTableTapped(occupied);
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::order; }));
    auto *orders = qobject_cast<OrdersScreen *>(navigator->currentPage());
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->tableName(), occupied->name);
    // An order alone may come from what was passed in. Waiting for the handlers to finish as well
    // means that the page has settled before its order is compared.
    ASSERT_TRUE(waitUntil([&] {
        return orders->tableBloc().order().has_value() &&
               orders->tableBloc().runningHandlers() == 0;
    }));
    EXPECT_EQ(orders->tableBloc().order()->orderCode, sequence);
    pumpEvents(100);
    // Goes through all widgets of the application and not just DialogService's list, so a
    // new-order dialog is found however it was opened.
    for (QWidget *widget : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<OpenTableGuestDialog *>(widget), nullptr) << "a new-order dialog";
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/tables/"), 0u);
}

TEST_F(FloorScreen, OutletScaleFollowsTheAreaAndAnAreaWithoutSizeIsDrawnAtScaleOne)
{
    TableArea area;
    area.areaWidth = 200;
    area.areaHeight = 100;
    // The width allows 400 / 200 = 2 and the height 400 / 100 = 4. The smaller ratio is taken, so
    // the whole area fits into the box.
    EXPECT_DOUBLE_EQ(TablesWidget::floorScale(area, QSizeF(400, 400)), 2.0);
    area.areaHeight = 0;
    // A height of 0 gives no usable ratio, as it would mean dividing by zero, so the positions are
    // used unscaled. A missing area gets the same answer below.
    EXPECT_DOUBLE_EQ(TablesWidget::floorScale(area, QSizeF(400, 400)), 1.0);
    EXPECT_DOUBLE_EQ(TablesWidget::floorScale(std::nullopt, QSizeF(400, 400)), 1.0);
}

TEST_F(FloorScreen, OutletModePlacesTablesAtTheirScaledPositions)
{
    TablesScreen *screen = openFloor();
    screen->setOutletMode(true);
    pumpEvents(20);
    TablesWidget *content = screen->content();
    ASSERT_FALSE(content->cells().isEmpty());
    TableCell *cell = content->cells().front();
    // A cell exposes its name but not its table, so the table is found by that name across the
    // areas. A name that occurred twice would give the last match.
    TableRef table;
    for (const TableList &area : screen->floor().tablesByArea()) {
        for (const TableRef &t : area) {
            if (t->name == cell->name())
                table = t;
        }
    }
    ASSERT_TRUE(table);
    // The position is written into the floor's shared table. Cells are not moved by this alone:
    // they take it up when the area is updated or the widget resized below.
    table->tablePosX = 100;
    table->tablePosY = 50;

    struct Case
    {
        qint64 width, height;
        // Position times scale: at scale 2, (100, 50) becomes (200, 100), and at scale 1 it stays
        // (100, 50).
        QPoint expected;
    };
    // 200 x 100 in a 400 x 400 box: scale 2. An area without a height: scale 1.
    for (const Case &c : {Case{200, 100, {200, 100}}, Case{200, 0, {100, 50}}}) {
        TableArea area = *content->currentArea();
        area.areaWidth = c.width;
        area.areaHeight = c.height;
        content->updateTableArea(area);
        // In the second pass the widget already has this size, and Qt sends no resize event for an
        // unchanged one. The new position must then come from updateTableArea itself.
        content->resize(400, 400);
        EXPECT_EQ(cell->pos(), c.expected) << c.width << "x" << c.height;
    }
}

TEST_F(FloorScreen, SecondDisplayGetsTheEmptyOrderAndAnUnreachableOneAlertsOnce)
{
    SecondDisplaySimulator display;
    // The display's address is set before the floor opens, so the message sent on opening reaches
    // the simulator.
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplay = true;
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(display.port());
    });
    TablesScreen *screen = openFloor();
    ASSERT_TRUE(waitUntil([&] { return !display.messages().empty(); }));
    const Json body = display.messages().front().payloadJson();
    // With no table chosen there is no order, so the display is told so with explicit nulls, and
    // payment is reported as not in progress.
    EXPECT_TRUE(body["order"].is_null());
    EXPECT_TRUE(body["pos"].is_null());
    EXPECT_TRUE(body["EPaymentInformation"].is_null());
    EXPECT_EQ(body["isProcessPayment"], false);

    UnconnectablePort closed;
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(closed.port());
    });
    // Three reloads, each with its own baseline, give the floor several chances to send to the
    // dead port. One alert per failed send would open more than one dialog.
    for (int i = 0; i < 3; ++i) {
        const size_t loads = tableLoads();
        screen->countdown()->refreshButton()->click();
        ASSERT_TRUE(waitUntil([&] { return tableLoads() > loads; }));
        pumpEvents(100);
    }
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }));
    // Time for further alerts to arrive before they are counted.
    pumpEvents(300);
    EXPECT_EQ(DialogService::contexts().size(), 1);
}

// The floor and the order screen both send at every change: an unreachable display is told once
// between them, and again only after it has answered in between.
TEST_F(FloorScreen, TheFloorAndTheOrderScreenTellAnUnreachableDisplayOnceBetweenThem)
{
    SecondDisplaySimulator display;
    UnconnectablePort closed;
    // Switches the display's address while the app runs. The same settings are read for later
    // sends, so a test can move from a dead port to a live one and back.
    const auto displayAt = [&](int port) {
        settings.config([&](FileReader::Settings &s) {
            s.secondDisplay = true;
            s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(port);
        });
    };
    displayAt(closed.port());
    TablesScreen *screen = openFloor();
    ASSERT_TRUE(waitUntil([&] { return DialogService::contexts().size() == 1; }));

    // The floor's alert is left open, so the dialog counts below are running totals: still 1 while
    // the display stays dead, then 2. The tap goes to the handler directly, as the open alert
    // might take a real click.
    screen->onTableTapped(tableOf(screen, "T03"));
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::order; }));
    auto *orders = qobject_cast<OrdersScreen *>(navigator->currentPage());
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return orders->tableBloc().order().has_value() &&
               orders->tableBloc().runningHandlers() == 0;
    }));
    TableOrderBloc &holder = orders->tableBloc();
    // Sums the quantities and does not count the lines: adding the same product again may raise a
    // line's quantity without making a new line, and the sum grows either way.
    const auto quantities = [&holder] {
        qint64 sum = 0;
        for (const auto &item : holder.order()->items)
            sum += item.quantity;
        return sum;
    };
    // A tap on a product: the order changes, and the screen sends it.
    const auto addOne = [&] {
        // The catalog may still be loading when the order page has its order, so the product is
        // searched for until it turns up.
        const Product *product = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (const Product &p : orders->catalogBloc().scanList()) {
                if (p.code == QLatin1String("F102"))
                    product = &p;
            }
            return product != nullptr;
        }));
        const qint64 before = quantities();
        orders->onPressProduct(*product);
        ASSERT_TRUE(waitUntil([&] { return quantities() > before; }));
        // Until the display's answer (or its time-out) has been handled.
        ASSERT_TRUE(waitUntil([] { return ownedTasksRunning() == 0; }, 15000));
        pumpEvents(50);
    };
    addOne();
    EXPECT_EQ(DialogService::contexts().size(), 1) << "told once, on the floor";

    // The display can be reached for exactly one change. Its answer ends the silence, so that the
    // next failure is news again.
    displayAt(display.port());
    addOne();
    ASSERT_TRUE(waitUntil([&] { return !display.messages().empty(); }));
    displayAt(closed.port());
    addOne();
    // Two dialogs in all: the one from the floor and the one for the failure after the display had
    // answered.
    ASSERT_TRUE(waitUntil([&] { return DialogService::contexts().size() == 2; }))
        << "it answered in between: told again";
}

TEST_F(FloorScreen, TheCellShowsTheGuestCountOrADash)
{
    // Created without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<TableCell> none(createChild(QColor(0xFFB74D), "Check", "A1", 0, ""));
    std::unique_ptr<TableCell> twelve(createChild(QColor(0xFFB74D), "Check", "A1", 12, "07:00"));
    EXPECT_EQ(none->guestText(), "-");
    EXPECT_EQ(twelve->guestText(), "12");
    twelve->resize(100, 100);
    const QImage image = twelve->grab().toImage();
    // A point near the top left corner lies on the strip drawn in the status colour. QColor made
    // from a plain RGB number is opaque, so the two values can be compared whole, alpha included.
    EXPECT_EQ(image.pixelColor(6, 8).rgb(), QColor(0xFFB74D).rgb()) << "the status strip";
}

// The steps build on each other, each changing one aspect of the cell before it, and the same cell
// goes through them all. A painted picture that is reused without regard to one of these values
// would show the older look and differ from a new cell.
TEST_F(FloorScreen, ACellPaintedBeforeShowsItsNewContentFrameAndSize)
{
    // The cell painted once and changed must look like a new cell made with the change.
    struct Look
    {
        QColor color;
        const char *label;
        const char *name;
        qint64 guest;
        const char *start;
        bool framed;
        QSize size;
    };
    auto cellOf = [](const Look &look) {
        std::unique_ptr<TableCell> cell(
            createChild(look.color, look.label, look.name, look.guest, look.start));
        cell->setFramed(look.framed);
        cell->resize(look.size);
        return cell;
    };
    const Look first{QColor(0xFFB74D), "Check", "A1", 2, "07:00", false, {100, 100}};
    const struct
    {
        const char *name;
        Look look;
    } steps[] = {
        {"status", {QColor(0x4CAF50), "Ready", "A1", 2, "07:00", false, {100, 100}}},
        {"name and guests", {QColor(0x4CAF50), "Ready", "B12", 7, "07:00", false, {100, 100}}},
        {"start time", {QColor(0x4CAF50), "Ready", "B12", 7, "08:15", false, {100, 100}}},
        {"framed", {QColor(0x4CAF50), "Ready", "B12", 7, "08:15", true, {100, 100}}},
        {"larger", {QColor(0x4CAF50), "Ready", "B12", 7, "08:15", true, {140, 140}}},
        {"nothing changed", {QColor(0x4CAF50), "Ready", "B12", 7, "08:15", true, {140, 140}}},
    };
    std::unique_ptr<TableCell> cell = cellOf(first);
    // The first look, not the look of the previous step. This lets the last step, which changes
    // nothing, pass both checks below.
    const QImage before = cell->grab().toImage();
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const Look &look = step.look;
        cell->setContent(look.color, look.label, look.name, look.guest, look.start);
        cell->setFramed(look.framed);
        cell->resize(look.size);
        const QImage shown = cell->grab().toImage();
        EXPECT_EQ(shown, cellOf(look)->grab().toImage());
        // Shows that the steps alter visible pixels at all: if both cells ignored the change, the
        // equality above would hold without meaning anything.
        EXPECT_NE(shown, before);
    }
}

// Looks at top-level dialogs and also at dialogs nested inside other top-level widgets, since one
// can be embedded in the main window. Hidden ones do not count, as a closed dialog may still
// exist.
bool floorShowsAnyDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(top) && top->isVisible())
            return true;
        for (QDialog *dialog : top->findChildren<QDialog *>()) {
            if (dialog->isVisible())
                return true;
        }
    }
    return false;
}

TEST_F(FloorScreen, MergePressedTwiceResetsMarkedTablesAndTheInactiveConfirmTakesNoTap)
{
    TablesScreen *screen = openFloor();
    HeaderGroupWidget *header = screen->header();
    // Inactive, a click on the confirm button reaches nothing: no state, and no password dialog
    // even with nobody signed in (an active one would ask for a password then).
    terminal.signOut();
    pumpEvents(20);
    click(header->confirmWrapper());
    pumpEvents(20);
    EXPECT_TRUE(holds_alternative<TableActionButtonInitial>(screen->actions().state()));
    EXPECT_FALSE(floorShowsAnyDialog());
    // Signed in again before the merge press, because the rest of the test needs staff whose
    // rights let the buttons work.
    terminal.signIn(QStringLiteral("1111"));
    pumpEvents(20);

    click(header->mergeWrapper());
    pumpEvents(20);
    EXPECT_TRUE(header->mergeButton()->isActive());
    EXPECT_EQ(header->mergeButton()->shownIcon(), "cancel-2.png");
    EXPECT_TRUE(header->confirmButton()->isActive());
    EXPECT_EQ(header->confirmButton()->shownIcon(), "check.png");
    EXPECT_FALSE(header->keepButton()->isActive());
    // The same table object is watched through marking and reset. It must go back to Ready itself,
    // so a reload that swapped in new objects and left this one marked would not end the wait.
    TableRef table = tableOf(screen, "H02");
    screen->onTableTapped(table);
    ASSERT_TRUE(waitUntil([&] { return table->status == TableStatus::merge; }));

    header->mergeWrapper()->tap();
    ASSERT_TRUE(waitUntil([&] { return table->status == TableStatus::Ready; }));
    EXPECT_FALSE(header->mergeButton()->isActive());
    EXPECT_FALSE(header->confirmButton()->isActive());
    EXPECT_TRUE(header->confirmWrapper()->isDisable());
}

TEST_F(FloorScreen, TheLayoutSwitchTurnsOutletModeOnOnlyForStaffOfItsLevel)
{
    TablesScreen *screen = openFloor();
    ASSERT_TRUE(screen->modeSwitch()->isEnabled());
    screen->modeSwitch()->click();
    EXPECT_TRUE(screen->isOutletMode());
    EXPECT_TRUE(screen->content()->isOutletMode());
    // The switch changes this screen alone: the stored default stays off, and a floor opened later
    // starts from that.
    EXPECT_FALSE(FileReader::settings()->tableIsOutletMode) << "the setting is not written";
    navigator->pop();
    pumpEvents(20);

    terminal.signOut();
    pumpEvents(20);
    // Whether the switch is enabled is decided when the page is built, so the test does not wait
    // for tables. The earlier page was popped first so that this one is built with nobody signed
    // in.
    screen = qobject_cast<TablesScreen *>(navigator->pushNamed(Routes::table));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->modeSwitch()->isEnabled());
    click(screen->modeSwitch());
    EXPECT_FALSE(screen->isOutletMode());
}

TEST_F(FloorScreen, AnAreaButtonLoadsItsAreaAndIsHighlighted)
{
    TablesScreen *screen = openFloor();
    QList<QAbstractButton *> areas = screen->footer()->areaButtons();
    ASSERT_GE(areas.size(), 2);
    EXPECT_TRUE(areas[0]->property("highlighted").toBool());
    const QString key = areas[1]->property("areaKey").toString();
    areas[1]->click();
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<TableLoadingSuccess>(screen->floor().state()) &&
               screen->content()->currentArea() &&
               screen->content()->currentArea()->tagNumber == key;
    }));
    EXPECT_EQ(screen->currentAreaKey(), key);
    // Asked for anew, because the footer may have made other buttons when the area loaded, and the
    // old pointers would then not be valid.
    areas = screen->footer()->areaButtons();
    ASSERT_GE(areas.size(), 2);
    EXPECT_FALSE(areas[0]->property("highlighted").toBool());
    EXPECT_TRUE(areas[1]->property("highlighted").toBool());
}

// The cells are kept from one area to the next: each must show its own table, placed on the grid
// and shown, with nothing left over from the area before.
TEST_F(FloorScreen, CellsFollowTheShownAreaWhenAreasAreSwitchedBackAndForth)
{
    TablesScreen *screen = openFloor();
    const auto expectCellsShowTheArea = [&] {
        const QList<TableCell *> cells = screen->content()->cells();
        // Taken from the floor on each call, so the cells are compared with the area shown at that
        // moment.
        const TableList &tables = screen->floor().tables();
        ASSERT_EQ(cells.size(), tables.size());
        const int cols = screen->content()->columns();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->name(), tables[i]->name) << i;
            EXPECT_EQ(cells[i]->label(), tableStatusLabel(tables[i]->status)) << i;
            EXPECT_TRUE(cells[i]->isVisibleTo(screen->content())) << i;
            // Column is i % cols and row is i / cols, in steps of one cell's width: with five
            // columns, index 7 lies at x = 2 widths and y = 1 width. The width is used for y as
            // well because cells are square.
            EXPECT_EQ(cells[i]->x(), (i % cols) * cells[0]->width()) << i;
            EXPECT_EQ(cells[i]->y(), (i / cols) * cells[0]->width()) << i;
        }
    };
    expectCellsShowTheArea();
    const qsizetype first = screen->content()->cells().size();
    showArea(screen, 1);
    expectCellsShowTheArea();
    // The two areas must differ in size, or the switch would not show that surplus cells go away
    // and missing ones are added.
    EXPECT_NE(screen->content()->cells().size(), first) << "the demo areas differ in size";
    showArea(screen, 0);
    expectCellsShowTheArea();
}

// An area shown again takes its cards from those painted before, but a table changed while
// another area showed must show its new state: its card is drawn as a new card of its content
// would be.
// A table name of millions of characters from the server (a damaged or forged floor) shows as
// any other: its cell measures and draws only what it can show, ending in an ellipsis.
TEST_F(FloorScreen, AHugeTableNameIsCutToWhatItsCellShows)
{
    // Put on the server before the floor opens, so the name travels through reading, parsing and
    // layout like any other.
    terminal.server.data().update(
        "tables", [&](Json &floorDoc) { floorDoc["tables"][0]["table_name"] = hugeName(); });
    TablesScreen *screen = openFloor(kHugeNameWaitMs);
    // Paints the whole window once with the huge name in it. The picture is not used: the point is
    // that this finishes.
    paintedPicture(window, QStringLiteral("floor"));
    const QList<TableCell *> cells = screen->content()->cells();
    // Matched by the full length, so a floor that cut the stored name would find nothing here. The
    // cut belongs to drawing, not to the data.
    const auto huge = std::find_if(cells.begin(), cells.end(), [](TableCell *cell) {
        return cell->isVisible() && cell->name().size() == qsizetype(kHugeNameLength);
    });
    ASSERT_NE(huge, cells.end()) << "the name itself is kept whole, on a cell shown";

    // Painted afresh at another size, as when the window is resized: one card's paint. The size
    // is one whose card is too large for the cards kept for reuse, so the card beside it is
    // drawn on its own and not copied from this one.
    TableCell *cell = *huge;
    cell->resize(2100, 2100);
    const QImage shown = cell->grab().toImage();
    // The same card with the name as far as a card this wide can show it, ending in an ellipsis.
    const QString cut = shownText(cell->name(), cell->width());
    ASSERT_TRUE(cut.endsWith(QChar(0x2026)));
    const qint64 guest = cell->guestText().toLongLong(); // "-" for none reads as 0
    // Given the same parent, so that it inherits the same font and style. The unique_ptr deletes
    // it before the parent goes, and Qt then takes it off the parent's list.
    std::unique_ptr<TableCell> fresh(createChild(cell->color(), cell->label(), cut, guest,
                                                 cell->startTime(), cell->parentWidget()));
    fresh->resize(cell->size());
    EXPECT_EQ(shown, fresh->grab().toImage());
}

TEST_F(FloorScreen, AnAreaShownAgainShowsATableChangedMeanwhile)
{
    TablesScreen *screen = openFloor();
    const QList<TableCell *> firstCells = screen->content()->cells();
    ASSERT_FALSE(firstCells.isEmpty());
    const TableRef changed = screen->floor().tables().front();
    ASSERT_EQ(changed->status, TableStatus::Ready);
    // Grabbed before the area changes, because the cell behind this pointer may serve another
    // table afterwards. From firstCells only the size is used later.
    const QImage readyCard = firstCells.front()->grab().toImage();

    showArea(screen, 1);
    // Changed while area 1 is out of sight, so none of its cells is there to be updated: the new
    // state has to be picked up when the area is shown again.
    terminal.server.data().update("tables", [&](Json &floorDoc) {
        for (Json &table : floorDoc["tables"]) {
            if (table["table_code"] == changed->idText().toStdString())
                table["table_status"] = "Keep";
        }
    });
    const size_t loads = tableLoads();
    tick(4); // the countdown's refresh of the shown area
    // The floor holds what the refresh read (the read itself is counted when it reaches the
    // server, before its answer is back).
    ASSERT_TRUE(waitUntil([&] {
        return tableLoads() == loads + 1 &&
               holds_alternative<TableLoadingSuccess>(screen->floor().state()) &&
               tableOf(screen, changed->idText())->status == TableStatus::Keep;
    }));
    pumpEvents(20);

    showArea(screen, 0);
    const QList<TableCell *> cells = screen->content()->cells();
    // The order and number of cells must match the first showing, so that front() is once more the
    // cell of the changed table.
    ASSERT_EQ(cells.size(), firstCells.size());
    TableCell *cell = cells.front();
    EXPECT_EQ(cell->label(), tableStatusLabel(TableStatus::Keep));
    EXPECT_TRUE(cell->isVisibleTo(screen->content()));
    // A new card of the same content beside it, out of sight.
    std::unique_ptr<TableCell> fresh(createChild(cell->color(), cell->label(), cell->name(), 0,
                                                 cell->startTime(), cell->parentWidget()));
    fresh->resize(cell->size());
    const QImage shown = cell->grab().toImage();
    EXPECT_EQ(shown, fresh->grab().toImage());
    // Differing from the old Ready picture shows that the card kept from the first showing was not
    // put back unchanged.
    EXPECT_NE(shown, readyCard);
    // The first cell has been checked on its own, so this loop starts at 1 and covers its
    // neighbours.
    for (qsizetype i = 1; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->name(), screen->floor().tables()[i]->name) << i;
}

TEST_F(FloorScreen, DrawerWithOrderListFirstHoldsFourEntriesAndCashInOutRefreshesOnReturn)
{
    // Set before the floor opens, since the drawer's entries depend on it.
    settings.config([&](FileReader::Settings &s) { s.isOrderListFirst = true; });
    TablesScreen *screen = openFloor();
    click(screen->footer()->menuWrapper()); // a real click: the menu must be on screen
    pumpEvents(20);
    DrawerGroupWidget *drawer = screen->drawer();
    ASSERT_TRUE(drawer->isOpen());
    const QWidget *column = drawer->findChild<QWidget *>("floorDrawerColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->width(), WindowHelper::adaptiveSize(300));
    EXPECT_EQ(column->height(), drawer->height());
    // Compares the whole list, so a missing entry, an extra one or another order makes it fail.
    EXPECT_EQ(drawer->entryKeys(), QStringList({"title.cashInOutScreen", "title.receiptListScreen",
                                                "title.statusColorDialog", "title.topScreen"}));

    drawer->tapEntry("title.cashInOutScreen");
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::cashInOut; }));
    EXPECT_FALSE(drawer->isOpen());
    // Taken while the cash page is on top, so the one extra read counted next comes from the
    // return to the floor and from nothing before it.
    const size_t loads = tableLoads();
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return tableLoads() == loads + 1; }));
    EXPECT_TRUE(holds_alternative<GoToAnotherPage>(screen->actions().state()));

    drawer->open();
    drawer->tapEntry("title.statusColorDialog");
    pumpEvents(20);
    ASSERT_EQ(DialogService::contexts().size(), 1);
    EXPECT_EQ(DialogService::contexts().back()->findChildren<TableCell *>().size(), 10);
    EXPECT_NE(DialogService::contexts().back()->findChild<DialogButton *>("statusColorCancel"),
              nullptr);
    // Closed before the drawer is used again, so that the dialog does not cover the last step.
    DialogService::contexts().back()->findChild<QPushButton *>("statusColorCancel")->click();
    pumpEvents(50);
    EXPECT_TRUE(DialogService::contexts().isEmpty());

    drawer->open();
    drawer->tapEntry("title.topScreen");
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::top; }));
}

} // namespace

namespace {
// Pictures of the floor for review when BREVANE_SHOTS_DIR names a folder (its floor/), not a
// check.
TEST_F(FloorScreen, GrabsTheFloorInGridAndOutletLayout)
{
    const QString shots = qEnvironmentVariable("BREVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "no BREVANE_SHOTS_DIR";
    TablesScreen *screen = openFloor();
    const QString dir = shots + QStringLiteral("/floor");
    QDir().mkpath(dir);
    window.grab().save(dir + "/floor-grid.png");
    screen->setOutletMode(true);
    pumpEvents(20);
    window.grab().save(dir + "/floor-outlet.png");
    // Back to the grid before the header is pictured, so the two header pictures differ by the
    // merge buttons and not by the layout.
    screen->setOutletMode(false);
    screen->header()->mergeWrapper()->tap();
    pumpEvents(20);
    window.grab().save(dir + "/header-active.png");
    screen->header()->mergeWrapper()->tap();
    pumpEvents(20);
    window.grab().save(dir + "/header-inactive.png");
    // The last button leads to the area with tag number 3. The load takes time, so the picture
    // waits until that area is the current one.
    screen->footer()->areaButtons().last()->click();
    ASSERT_TRUE(waitUntil([&] {
        return screen->content()->currentArea() &&
               screen->content()->currentArea()->tagNumber == "3";
    }));
    pumpEvents(20);
    window.grab().save(dir + "/floor-every-status.png");
    screen->drawer()->open();
    pumpEvents(20);
    window.grab().save(dir + "/drawer-open.png");
    screen->drawer()->tapEntry("title.statusColorDialog");
    pumpEvents(50);
    if (!DialogService::contexts().isEmpty())
        DialogService::contexts().back()->grab().save(dir + "/status-legend.png");
}
TEST_F(FloorScreen, AStaffNameReadsWholeInTheHeader)
{
    struct Case
    {
        const char *name;
        bool whole; // false: too long even for the widest box at the least size
    };
    const Case cases[] = {
        {"Nguyen Thi Mai", true},
        {"Nguyen Thi Mai Phuong Anh", true},
        {"Nguyen Thi Mai Phuong Anh Hoang Bao Chau Ngoc Diep Thanh", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the name of the first staff record on the server. The terminal learns it at
        // sign-in, which is why it signs out and in again before the floor opens.
        terminal.server.data().update("staff", [&](Json &list) -> std::optional<Json> {
            list[0]["name"] = c.name;
            return list;
        });
        terminal.signOut();
        terminal.signIn(QStringLiteral("1111"));
        TablesScreen *screen = openFloor();
        auto *staff = screen->header()->findChild<StaffInfoWithTime *>();
        ASSERT_NE(staff, nullptr);
        if (c.whole) {
            EXPECT_EQ(staff->staffText(), QString::fromLatin1(c.name));
        } else {
            // A name that does not fit ends in an ellipsis (U+2026), and the tooltip keeps the
            // full text so that it can still be read.
            EXPECT_TRUE(staff->staffText().endsWith(QChar(0x2026)));
            EXPECT_EQ(staff->staffButton()->toolTip(), QString::fromLatin1(c.name));
        }
        // Holds for all three names: the box may widen for a long name, but no further than this
        // limit at the window's scale.
        EXPECT_LE(staff->staffButton()->width(),
                  WindowHelper::adaptiveSize(StaffInfoWithTime::kWidestNameWidth));
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        // Two names are shown whole and share this file name, so the picture that remains is of
        // the longer one.
        if (!dir.isEmpty() && c.whole) {
            QDir().mkpath(dir);
            window.grab().save(dir + "/floor-long-staff-name.png");
        }
        navigator->pop();
        pumpEvents(20);
    }
}

} // namespace
