// The day's failures at the till: the store server refusing or gone, the staff tapping fast.
#include "tests/integration/restaurant_day/day_rig.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/order_list/order_list_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/translator.h"
#include "app/domain/models/data_table/order_header_data_table_source.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/order_list/order_data_table.h"
#include "app/view_desktop/screens/order_list/order_list_group_widget.h"
#include "app/view_desktop/screens/order_list/order_list_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen_refresh.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/support/owner_staff.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace brevane;
using namespace brevane::test;

namespace {

// Runs the till against a test store server and a test printer and checks what the staff, the
// server's data and the paper show after something goes wrong. The helpers play the common path: a
// table opened and two products typed, cash keyed, a refused sign-in made again. Each test breaks
// one thing, by a route fault, a server restart, a refusing printer or quick taps, and then
// repeats the action to see it count once. Results are read from the screen's own state, from the
// server's request log and orders, and from the printer's jobs. The derived fixtures add test
// parameters, or the steps for joined tables, on top of the same helpers.
class FailuresAtTheTill : public RestaurantDay
{
protected:
    FailuresAtTheTill() : RestaurantDay(true) {}

    // Hall 3 opened for two with a pho and a bun cha typed, nothing sent yet.
    OrdersScreen *typedOrder()
    {
        // The ASSERT macros return without a value, so they can't be used in a helper that returns
        // a pointer. It records the failure with ADD_FAILURE and returns null instead, and the
        // caller stops on its own ASSERT_NE.
        if (!cashierToTheFloor()) {
            ADD_FAILURE() << "the floor: " << navigator()->routeStack().join(",").toStdString();
            return nullptr;
        }
        OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
        if (!screen) {
            ADD_FAILURE() << "Hall 3: " << navigator()->routeStack().join(",").toStdString();
            return nullptr;
        }
        // The two products cost 60,000 and 70,000, so the bill is 130,000, the amount the payment
        // tests key and compare with. Changing a product here changes those numbers too.
        if (!addProduct(screen, 0, QStringLiteral("F102")) ||
            !addProduct(screen, 0, QStringLiteral("F103"))) {
            ADD_FAILURE() << "the lines";
            return nullptr;
        }
        return screen;
    }
    Json hall3Items()
    {
        // Takes the first order the server holds without looking at its table, so it suits tests
        // where Hall 3's order is the first one. With no order, or an order without items, it
        // gives an empty array, and "nothing sent" can be checked by size in both cases.
        const Json orders = serverOrders();
        return orders.empty() ? Json::array() : orders[0].value("items", Json::array());
    }
    // Counts attempts, not successes: a send answered with 500 is in the log as well, so one
    // refused send and one delivered send make 2.
    size_t sends() { return terminal.server.requests().count("PATCH", "/api/pos/tables/"); }
    size_t payments()
    {
        // Counts attempts here too. A payment the server never recorded still adds one, so tests
        // that care about success also look at the logged status or at the order's is_paid.
        return terminal.server.requests().count("POST", "/api/pos/table-payment/");
    }

    // The staff sign-in the shell asks for after a refused sign-in: open, and alone over the
    // page; null when it never opened.
    QDialog *signInAskedAlone()
    {
        QDialog *dialog = nullptr;
        // The condition stores the dialog while it polls, so the pointer is the one found by the
        // last poll and is still null after a timeout.
        if (!waitUntil([&] { return (dialog = SignInTerminal::openDialog()) != nullptr; })) {
            ADD_FAILURE() << "no sign-in: " << dialogTexts().join("|").toStdString();
            return nullptr;
        }
        // A second dialog could open a moment after the first. The pause gives it time to show up
        // before the open dialogs are counted, and the count is an EXPECT, so the dialog is still
        // returned and the caller can go on.
        pumpEvents(300);
        EXPECT_EQ(DialogService::contexts().size(), 1) << dialogTexts().join("|").toStdString();
        return dialog;
    }
    // The cashier signs in on that sign-in: a new token, and the sign-in closed.
    bool cashierSignedInAgain(const QString &oldToken)
    {
        // Three things must hold together: the cashier's code is back, the token differs from the
        // old one, and the dialog is closed. The token comparison proves a new sign-in took place,
        // so the caller has to read the old token before it restarts the server.
        return enterPassword(QStringLiteral("3333")) && waitUntil([&] {
                   return signedInCode() == "S03" && terminal.auth().state().token != oldToken &&
                          SignInTerminal::openDialog() == nullptr;
               });
    }

    // Cash keyed on the screen shown now and applied.
    static bool keyCash(const QString &cash, const QString &field)
    {
        // The field name tells which screen is meant: "cashReceived" on the payment screen,
        // "cash_received" on the check-bill screen. Waiting for it makes sure the keypad's target
        // exists before the first digit.
        if (!tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([&] { return find(field) != nullptr; }))
            return false;
        pumpEvents(100);
        // One button per character, found by name: "130000" taps caculatorButton_1,
        // caculatorButton_3 and then caculatorButton_0 four times. The text must therefore hold
        // plain digits, as a separator or an exponent would look for a button by that character.
        for (QChar digit : cash) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return false;
            pumpEvents(50);
        }
        // Returns as soon as apply is tapped and does not wait for the amount to arrive. Callers
        // wait on the screen's holder themselves before they tap pay.
        return tap(QStringLiteral("number_apply_button"));
    }
    // The typed order's payment screen with `cash` handed over, typed on the keypad.
    bool cashTyped(const QString &cash)
    {
        // Starts from the order screen with the lines still unsent, so the payment tests go from
        // typing to paying without a kitchen send in between.
        if (!tap(QStringLiteral("order_payment_button")) ||
            !waitForRoute(Routes::payment, kDayWaitMs) ||
            !keyCash(cash, QStringLiteral("cashReceived")))
            return false;
        // The pay button ignores taps while the holder is busy: the cash is in once it is idle
        // with the amount typed.
        auto *payment = page<PaymentScreen>();
        if (!payment || !waitUntil([&] {
                return payment->paymentBloc()->runningHandlers() == 0 &&
                       payment->paymentBloc()->cashReceived() == cash.toDouble();
            }))
            return false;
        pumpEvents(50);
        return true;
    }
};

TEST_F(FailuresAtTheTill, AKitchenSendAnswered500KeepsTheLinesAndTheNextSendDeliversThemOnce)
{
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    // The fault is spent after one request, so the second send below meets the server's ordinary
    // behaviour without clearing anything.
    terminal.server.setFault("PATCH", "/pos/tables/",
                             RouteFault::error(500, "serverError").times(1));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    // Waits for the request and the alert together. Either alone would be too early: the request
    // is logged before the till has reacted to its answer.
    ASSERT_TRUE(waitUntil([&] { return sends() == 1 && !DialogService::contexts().isEmpty(); }));
    pumpEvents(100);
    EXPECT_EQ(DialogService::contexts().size(), 1) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(topRoute(), Routes::order);
    ASSERT_EQ(screen->tableBloc().order()->items.size(), 2);
    // The line must still be marked new after the refusal, as that mark tells an unsent line from
    // one the kitchen already has.
    EXPECT_TRUE(screen->tableBloc().order()->items[0].isNew);
    EXPECT_TRUE(hall3Items().empty());
    shot(QStringLiteral("failure_kitchen_500"));
    dismissAlerts();
    // The alert has to be gone before the second tap, otherwise the dialog would still stand over
    // the order screen and its send button.
    ASSERT_TRUE(DialogService::contexts().isEmpty());

    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    // One refused send and one delivered send make two requests, while the server must end with
    // two lines. Had the first attempt been stored as well, the item count would show it.
    EXPECT_EQ(sends(), 2u);
    EXPECT_EQ(hall3Items().size(), 2u) << "delivered once";
}

TEST_F(FailuresAtTheTill, TheServerGoneMidOrderLosesNothingAndTheFloorRecoversOnItsNextRefresh)
{
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    // The store server goes away: every connection is dropped.
    const char *routes[][2] = {{"PATCH", "/pos/tables/"},
                               {"GET", "/pos/tables/"},
                               {"GET", "/pos/get_all_table_area/"},
                               {"GET", "/pos/order/"}};
    // These faults have no count, unlike the 500 above, so each listed route keeps failing until
    // clearFaults. The list covers the send as well as the reads the floor makes.
    for (const auto &[method, path] : routes)
        terminal.server.setFault(method, path, RouteFault::drop());
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }, kDayWaitMs));
    pumpEvents(100);
    EXPECT_EQ(topRoute(), Routes::order);
    EXPECT_EQ(screen->tableBloc().order()->items.size(), 2) << "nothing typed is lost";
    shot(QStringLiteral("failure_server_gone"));
    dismissAlerts();

    // Back again: the same lines go with the next send.
    terminal.server.clearFaults();
    // Nothing is typed again between the two sends, so the two items found on the server
    // afterwards are the lines the order screen kept through the outage.
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    EXPECT_EQ(hall3Items().size(), 2u);

    // Gone while the floor refreshes, then back: the next refresh shows the table taken.
    for (const auto &[method, path] : routes)
        terminal.server.setFault(method, path, RouteFault::drop());
    // The baseline is taken after the faults are set. A count above it therefore means the floor
    // asked while the server was gone, not that an earlier read was counted.
    const size_t loads = terminal.server.requests().count("GET", "/api/pos/tables/");
    // The countdown runs on the app clock: a second at a time until the floor asks again.
    ASSERT_TRUE(waitUntil(
        [&] {
            // Each poll moves the app clock one second on, so the countdown runs out after as many
            // polls as it has seconds, without waiting in real time.
            tick(1);
            return terminal.server.requests().count("GET", "/api/pos/tables/") > loads;
        },
        kDayWaitMs));
    // The request is logged before the till learns that its connection was dropped. The pause lets
    // that failure arrive, so an alert it raises is closed here and is not mistaken for one after
    // the recovery.
    pumpEvents(200);
    dismissAlerts();
    terminal.server.clearFaults();
    ASSERT_TRUE(waitUntil(
        [&] {
            // The clock has to keep moving here too, as the recovery comes from the next countdown
            // and not from a tap. The cell may be missing for a while, hence the null check, and
            // the text "2" is the guest count Hall 3 was opened with.
            tick(1);
            TableCell *cell = cellOf(QStringLiteral("Hall 3"));
            return cell && cell->guestText() == "2";
        },
        kDayWaitMs));
    pumpEvents(50);
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    shot(QStringLiteral("failure_floor_recovered"));
}

TEST_F(FailuresAtTheTill, AServerRestartMidOrderEndsAtTheSignInAndTheLinesGoAfterIt)
{
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    // Read before the restart, because the refusal clears the sign-in and cashierSignedInAgain
    // needs the old token to tell the new one apart.
    const QString before = terminal.auth().state().token;
    // The store server restarts: it keeps its orders and forgets every sign-in.
    terminal.server.restart();
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    // Told once, on the staff sign-in itself, over the order with its unsent lines.
    QDialog *dialog = signInAskedAlone();
    ASSERT_NE(dialog, nullptr);
    auto *pad = dialog->findChild<InputPassword *>();
    ASSERT_NE(pad, nullptr);
    // The reason is checked on the password pad itself. signInAskedAlone has already shown that no
    // other dialog is open, so this is the one place where the staff are told.
    EXPECT_EQ(pad->errorMessage(),
              brevane::tr(QStringLiteral("clientError.signInNoLongerAccepted")));
    EXPECT_TRUE(signedInCode().isEmpty());
    EXPECT_EQ(topRoute(), Routes::order);
    // The refused sign-in must not cost the typed lines: both are still on the screen and marked
    // new, while the server has received none of them.
    ASSERT_EQ(screen->tableBloc().order()->items.size(), 2);
    EXPECT_TRUE(screen->tableBloc().order()->items[0].isNew);
    EXPECT_TRUE(hall3Items().empty());
    shot(QStringLiteral("failure_sign_in_refused"));

    ASSERT_TRUE(cashierSignedInAgain(before));
    pumpEvents(100);
    // The order is sent by a second tap here. Signing in again restores the session but is not
    // expected to repeat the refused send.
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(hall3Items().size(), 2u);
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
}

// The store server restarts before the floor is opened or while it shows: the floor's read is
// refused and the staff sign-in says so, alone. Signed in again, the floor reads the store by
// itself within one refresh period; cancelled, the floor says it is not refreshed, reads nothing
// without a sign-in, and its refresh button asks for the sign-in and then reads the floor.
struct RestartCase
{
    const char *name;
    // Chooses which request meets the restarted server first: the countdown's refresh of a floor
    // already showing, or the first read of a floor just opened.
    bool floorShownFirst;
    // Chooses whether the cashier signs in on the dialog or cancels it, which decides if the floor
    // has to recover by itself or by its refresh button.
    bool cancel;
};

// GoogleTest finds this overload by argument lookup and uses it in its messages, so a failing case
// is shown by its name instead of by the raw bytes of the struct.
void PrintTo(const RestartCase &c, std::ostream *os)
{
    *os << c.name;
}

class ServerRestartAtTheFloor : public FailuresAtTheTill,
                                public ::testing::WithParamInterface<RestartCase>
{
protected:
    // The reads of the floor's areas and tables.
    size_t floorReads()
    {
        // Adds up both routes, so a read of either the areas or the tables is noticed when the
        // test checks that nothing goes out while signed out.
        return terminal.server.requests().count("GET", "/api/pos/get_all_table_area/") +
               terminal.server.requests().count("GET", "/api/pos/tables/");
    }
    bool hall3Taken()
    {
        // The label can turn to "Order" only by a new read of the store, as the test changes the
        // table in the server's data and not on this till. A missing cell counts as not taken, so
        // the function can be polled while the floor is being built.
        TableCell *cell = cellOf(QStringLiteral("Hall 3"));
        return cell && cell->label() == QStringLiteral("Order");
    }
};

TEST_P(ServerRestartAtTheFloor, TheSignInIsAskedOnceAndTheFloorReadsTheStoreAgainAfterIt)
{
    const RestartCase c = GetParam();
    if (c.floorShownFirst) {
        ASSERT_TRUE(cashierToTheFloor());
        terminal.server.restart();
        // The countdown's refresh is the first request refused.
        ASSERT_TRUE(waitUntil([&] {
            // No tap is made on the floor. Moving the clock until the dialog opens shows that the
            // refresh alone brings up the sign-in.
            tick(1);
            return SignInTerminal::openDialog() != nullptr;
        }));
    } else {
        ASSERT_TRUE(waitForRoute(Routes::top));
        ASSERT_TRUE(tap(QStringLiteral("loginButton")));
        ASSERT_TRUE(enterPassword(QStringLiteral("3333")));
        // The server may only restart once the sign-in is complete and the order button has been
        // enabled. Restarting earlier would break the sign-in itself and not the floor's first
        // read.
        ASSERT_TRUE(waitUntil([&] {
            auto *order = dynamic_cast<AuthorizeWrapper *>(find(QStringLiteral("order_button")));
            return signedInCode() == "S03" && order && !order->isDisable();
        }));
        pumpEvents(100);
        terminal.server.restart();
        ASSERT_TRUE(tap(QStringLiteral("order_button")));
        ASSERT_TRUE(waitForRoute(Routes::table));
        ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() != nullptr; }));
    }
    // Areas and tables are separate reads and both may be refused. The pause gives a second dialog
    // time to appear before the test insists on exactly one.
    pumpEvents(300);
    QDialog *dialog = SignInTerminal::openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogService::contexts().size(), 1) << dialogTexts().join("|").toStdString();
    auto *pad = dialog->findChild<InputPassword *>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->errorMessage(),
              brevane::tr(QStringLiteral("clientError.signInNoLongerAccepted")));
    auto *floor = page<TablesScreen>();
    ASSERT_NE(floor, nullptr);
    // The area buttons come from a read that succeeded. A floor shown before the restart still has
    // them, while a floor first opened after it has none, so emptiness is the opposite of
    // floorShownFirst.
    EXPECT_EQ(floor->footer()->areaButtons().isEmpty(), !c.floorShownFirst);
    // Meanwhile another terminal takes Hall 3.
    terminal.server.data().update("tables", [](Json &floorDoc) {
        for (Json &table : floorDoc["tables"]) {
            if (table["table_code"] == "H03")
                table["table_status"] = "Order";
        }
    });
    // One second more than the countdown's interval, so ticking this far always passes the moment
    // at which a running countdown would refresh.
    const int period = TablesScreenRefresh::timeInterval() + 1;

    if (!c.cancel) {
        ASSERT_TRUE(enterPassword(QStringLiteral("3333")));
        ASSERT_TRUE(waitUntil(
            [&] { return signedInCode() == "S03" && SignInTerminal::openDialog() == nullptr; }));
        // The sign-in itself brings the read: no tick of the countdown is waited for.
        EXPECT_TRUE(waitUntil([&] { return hall3Taken(); }));
    } else {
        // Cancel is looked up inside this dialog's own pad, so the click can't land on a widget of
        // the same name elsewhere.
        click(pad->findChild<QWidget *>(QStringLiteral("input_password_cancel")));
        ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
        EXPECT_TRUE(signedInCode().isEmpty());
        EXPECT_TRUE(floor->signedOutNotice()->isVisible());
        // Taken after the cancel, so the refused reads from before are part of the baseline and
        // the comparison below sees just what the signed-out floor does.
        const size_t reads = floorReads();
        // Moves the clock six seconds past the interval in one step. If the countdown still sent
        // reads while signed out, one would fall due within this time.
        tick(period + 5);
        pumpEvents(200);
        EXPECT_EQ(floorReads(), reads) << "no read goes out without a sign-in";
        EXPECT_FALSE(hall3Taken());
        EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
        shot(QStringLiteral("failure_floor_signed_out"));
        // The refresh button asks for the sign-in, then reads the floor at once.
        click(floor->countdown()->refreshButton());
        ASSERT_TRUE(enterPassword(QStringLiteral("3333")));
        // The clock is not moved after the password is entered, so the read has to come from the
        // button and the sign-in and not from the countdown.
        ASSERT_TRUE(waitUntil([&] { return hall3Taken(); }));
        EXPECT_EQ(signedInCode(), "S03");
        EXPECT_FALSE(floor->signedOutNotice()->isVisible());
    }
    pumpEvents(200);
    // Holds for the floor opened after the restart too: it had no area buttons at first, so
    // finding them now shows that the areas were read as well as the tables.
    EXPECT_FALSE(floor->footer()->areaButtons().isEmpty());
    EXPECT_EQ(floor->content()->cells().size(), 8) << "the first area's tables";
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    // The countdown must be running again at the end, even after a cancel, or the floor would show
    // the store once and then go stale.
    EXPECT_TRUE(floor->countdown()->isRunning());
    shot(QStringLiteral("failure_floor_after_restart_") + QLatin1String(c.name));
}

// The four cases are the two flags in every combination. The function at the end turns each name
// into the end of the test's name, such as
// Cases/ServerRestartAtTheFloor.(test)/OnTheFloor_Cancelled, so names must be unique and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerRestartAtTheFloor,
    ::testing::Values(RestartCase{"BeforeTheFloor_SignedInAgain", false, false},
                      RestartCase{"BeforeTheFloor_Cancelled", false, true},
                      RestartCase{"OnTheFloor_SignedInAgain", true, false},
                      RestartCase{"OnTheFloor_Cancelled", true, true}),
    [](const ::testing::TestParamInfo<RestartCase> &info) { return std::string(info.param.name); });

// The store server restarts while the floor shows: the tapped table's first request is
// refused and the staff sign-in opens over the order screen. Signed in, the tap goes on by itself
// (the free table opens for the guests chosen, the table's order is read); cancelled, nothing
// goes on and the floor shows again.
struct RetapCase
{
    const char *name;
    // Chooses which request is refused: reading the order of a taken table, or opening a free
    // table for the chosen guests.
    bool tableHasOrder;
    bool cancel;
};

void PrintTo(const RetapCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedTap : public FailuresAtTheTill, public ::testing::WithParamInterface<RetapCase>
{
};

TEST_P(RefusedTap, TheTappedTableGoesOnAfterTheSignInAndNotAfterACancel)
{
    const RetapCase c = GetParam();
    if (c.tableHasOrder) {
        ASSERT_NE(typedOrder(), nullptr);
        ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
        ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
        ASSERT_EQ(hall3Items().size(), 2u);
    } else {
        ASSERT_TRUE(cashierToTheFloor());
    }
    TableCell *cell = nullptr;
    // After a send the floor may still show the old cell for a moment. The wait ends when the
    // label agrees with the case, "Order" for a table with an order and something else for a free
    // one, and leaves the cell to be clicked in the variable.
    ASSERT_TRUE(waitUntil([&] {
        cell = cellOf(QStringLiteral("Hall 3"));
        return cell && (cell->label() == QStringLiteral("Order")) == c.tableHasOrder;
    }));
    const QString before = terminal.auth().state().token;
    // A free table is opened by a POST on the tables route and a taken table is read by a GET on
    // the order route, so these two counters tell which of the two the till did.
    const auto opens = [&] { return terminal.server.requests().count("POST", "/api/pos/tables/"); };
    const auto reads = [&] { return terminal.server.requests().count("GET", "/api/pos/order/"); };
    if (c.tableHasOrder) {
        // For a taken table the tap itself sends the request, so the restart must come before it.
        // For a free table nothing is posted until OK, and the restart can wait until the guests
        // are chosen.
        terminal.server.restart();
        click(cell);
        ASSERT_TRUE(waitForRoute(Routes::order));
    } else {
        // The guest count is chosen, then the server restarts before OK.
        click(cell);
        ASSERT_TRUE(waitForRoute(Routes::order));
        ASSERT_TRUE(tap(QStringLiteral("caculatorButtonGuess_2")));
        pumpEvents(50);
        terminal.server.restart();
        ASSERT_TRUE(tap(QStringLiteral("guestDialogOkButton")));
    }
    QDialog *dialog = signInAskedAlone();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(topRoute(), Routes::order);
    auto *screen = page<OrdersScreen>();
    ASSERT_NE(screen, nullptr);
    // The order screen is already open, but it holds no order, as the request that would have
    // filled it was refused.
    EXPECT_FALSE(screen->tableBloc().order().has_value());
    // Both baselines are taken once the sign-in dialog is up, so the refused request is already
    // counted. What is added later comes from the sign-in or the cancel.
    const size_t opensBefore = opens();
    const size_t readsBefore = reads();

    if (!c.cancel) {
        ASSERT_TRUE(cashierSignedInAgain(before));
        // No second tap: the order screen comes with the table's order and the catalog.
        ASSERT_TRUE(waitUntil([&] {
            return screen->tableBloc().order().has_value() &&
                   find(QStringLiteral("category_0")) != nullptr;
        })) << dialogTexts().join("|").toStdString();
        pumpEvents(200);
        EXPECT_EQ(topRoute(), Routes::order);
        // The table sent earlier comes back with its two lines, while a table just opened has
        // none.
        EXPECT_EQ(screen->tableBloc().order()->items.size(), c.tableHasOrder ? 2 : 0);
        // A free table takes exactly one more POST, the refused opening repeated. A table with an
        // order takes none, as going on must read the order and not open the table a second time.
        EXPECT_EQ(opens(), opensBefore + (c.tableHasOrder ? 0 : 1)) << "opened once more";
        if (!c.tableHasOrder) {
            // One order in all shows that the refused opening left nothing behind, and its 2
            // guests show that the number chosen before the restart was carried over the sign-in.
            ASSERT_EQ(serverOrders().size(), 1u);
            EXPECT_EQ(serverOrders()[0].value("guest", 0), 2);
        }
        EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
        shot(QStringLiteral("refused_tap_signed_in_") + QLatin1String(c.name));
    } else {
        auto *pad = dialog->findChild<InputPassword *>();
        ASSERT_NE(pad, nullptr);
        click(pad->findChild<QWidget *>(QStringLiteral("input_password_cancel")));
        ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
        ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs))
            << dialogTexts().join("|").toStdString();
        // Gives a request that was held back for the sign-in time to go out, so the unchanged
        // counts below mean that it was dropped and not merely late.
        pumpEvents(300);
        EXPECT_TRUE(signedInCode().isEmpty());
        EXPECT_EQ(opens(), opensBefore) << "nothing opened";
        EXPECT_EQ(reads(), readsBefore) << "nothing read";
        EXPECT_EQ(serverOrders().size(), c.tableHasOrder ? 1u : 0u);
        EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedTap,
                         ::testing::Values(RetapCase{"FreeTable_SignedIn", false, false},
                                           RetapCase{"FreeTable_Cancelled", false, true},
                                           RetapCase{"TableWithOrder_SignedIn", true, false},
                                           RetapCase{"TableWithOrder_Cancelled", true, true}),
                         [](const ::testing::TestParamInfo<RetapCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(FailuresAtTheTill, APaymentAnsweredTooLateShowsOneAlertNoReceiptAndPayingAgainPaysOnce)
{
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(cashTyped(QStringLiteral("130000")));
    // Back to the usual reply timeout when the test ends.
    settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = std::chrono::milliseconds(300); });
    // The server holds the first payment past the client's patience and never records it.
    terminal.server.setFault("POST", "/pos/table-payment/",
                             RouteFault::drop().after(1500).times(1));
    // Emptied before the tap, so whatever the printer holds later belongs to this payment. The
    // empty job list after the failure and the single receipt after the retry both rely on it.
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    // The client gives up after its 300 ms, long before the server drops the connection at 1500
    // ms, so the alert comes from the timeout. Exactly one request at that point shows that the
    // till does not repeat a payment by itself.
    ASSERT_TRUE(waitUntil([&] { return payments() == 1 && !DialogService::contexts().isEmpty(); },
                          kDayWaitMs));
    pumpEvents(200);
    EXPECT_EQ(DialogService::contexts().size(), 1) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(topRoute(), Routes::payment);
    EXPECT_EQ(printer.jobs().size(), 0u) << "no receipt for a payment not made";
    EXPECT_EQ(serverOrders()[0].value("is_paid", false), false);
    shot(QStringLiteral("failure_payment_timeout"));
    dismissAlerts();
    ASSERT_TRUE(DialogService::contexts().isEmpty());

    // Pay is tapped again without keying the cash, so the amount typed before the timeout has to
    // be still there.
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the receipt";
    pumpEvents(200);
    EXPECT_EQ(payments(), 2u);
    const auto answered = terminal.server.requests().matching("POST", "/pos/table-payment/");
    // Two payments were sent, but just one may have been answered with 200. The attempt that timed
    // out was never answered that way, so counting by status separates attempts from payments
    // made.
    EXPECT_EQ(std::count_if(answered.begin(), answered.end(),
                            [](const RecordedRequest &r) { return r.status == 200; }),
              1);
    const Json paid = serverOrders()[0];
    EXPECT_EQ(paid.value("is_paid", false), true);
    // The whole bill of the pho and the bun cha, paid in full: never a retry's zero or part.
    EXPECT_EQ(paid.value("bill_total_price_exclude_promotions_and_include_tax", 0.0), 130000);
    EXPECT_EQ(paid.value("cash_received", 0.0), 130000);
    const QList<PrinterJob> jobs = printer.jobs();
    // A cut ends a printed receipt, so counting jobs with a cut counts receipts.
    EXPECT_EQ(
        std::count_if(jobs.begin(), jobs.end(), [](const PrinterJob &j) { return j.isCut(); }), 1)
        << "one receipt";
    // Jobs without a cut are accepted when they carry pulses. Any other job would be stray
    // printing, and its text is shown in the failure message.
    for (const PrinterJob &job : jobs)
        EXPECT_TRUE(job.isCut() || !job.pulses.isEmpty()) << job.text.toStdString();
}

TEST_F(FailuresAtTheTill,
       APrinterRefusingAfterAPaymentKeepsThePaymentAndTheReceiptListReprintsOnceItIsBack)
{
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(cashTyped(QStringLiteral("130000")));
    printer.clear();
    // Refused from here and not earlier, so the order and the cash are entered as usual and the
    // printing after the payment is the first thing to fail.
    printer.setRefuseConnections(true);
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }, kDayWaitMs));
    pumpEvents(300);
    EXPECT_EQ(DialogService::contexts().size(), 1) << dialogTexts().join("|").toStdString();
    // The printer's failure must not send the payment again: one request, and the order is paid
    // although no receipt came out.
    EXPECT_EQ(payments(), 1u);
    ASSERT_EQ(serverOrders().size(), 1u);
    const Json order = serverOrders()[0];
    EXPECT_EQ(order.value("is_paid", false), true) << "the payment counts";
    shot(QStringLiteral("failure_printer_refused"));
    dismissAlerts();
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(printer.jobs().size(), 0u);

    // The printer is back: the receipt list reprints the receipt of that payment.
    printer.setRefuseConnections(false);
    auto *floor = page<TablesScreen>();
    ASSERT_NE(floor, nullptr);
    click(floor->footer()->menuWrapper());
    ASSERT_TRUE(waitUntil([&] { return floor->drawer()->isOpen(); }));
    // The entry is tapped where it stands, so the drawer has to finish moving first.
    ASSERT_TRUE(waitForAnimations());
    ASSERT_TRUE(tap(QStringLiteral("title.receiptListScreen")));
    ASSERT_TRUE(waitForRoute(Routes::receiptList, kDayWaitMs));
    // The row is found by the check number the server gave the order, so the receipt reprinted is
    // the one of this payment and not simply the first in the list.
    ASSERT_TRUE(tapReceiptRow(order.value("check_number", 0), kDayWaitMs))
        << order.value("check_number", 0);
    pumpEvents(100);
    ASSERT_TRUE(tap(QStringLiteral("reprintButton")));
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    EXPECT_TRUE(printer.jobs()[0].isCut());
    pumpEvents(100);
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    shot(QStringLiteral("failure_printer_reprinted"));
}

// A paid receipt recalled from the receipt list: its order opens for another payment, whether
// the store server keeps the voided payment on the reopened order or takes it off. The payment
// screen starts with nothing paid (due the whole bill), and the bill is paid again by cash or by
// card, posted and printed as that payment alone.
struct RecallCase
{
    const char *name;
    // Handed to the server as it is, and decides what the server leaves of the voided payment on
    // the reopened order. The till's behaviour is expected to be the same for each value.
    const char *serverKeeps; // "kept", "cleared" or "cleared-all"
    bool byCard;
};

void PrintTo(const RecallCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecalledReceipt : public FailuresAtTheTill, public ::testing::WithParamInterface<RecallCase>
{
};

TEST_P(RecalledReceipt, ItsOrderIsPaidAfreshWithoutTheVoidedPayment)
{
    const RecallCase c = GetParam();
    // The recall asks for a password of a higher level than the cashier's. The owner has to be in
    // the server's data for the 9999 entered later to be accepted.
    addOwner(terminal.server.data());
    terminal.server.data().update("recall_payments", [&](Json &choice) {
        choice = c.serverKeeps;
        return 0;
    });
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(cashTyped(QStringLiteral("130000")));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs));
    // The first receipt must be printed completely before the printer is cleared further down,
    // otherwise its last jobs could be counted as part of the second payment.
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    ASSERT_EQ(serverOrders().size(), 1u) << "Hall 3's order alone";
    ASSERT_EQ(serverOrders()[0].value("is_paid", false), true);
    // The default is a qint64 because the type of the default decides the type that is read. The
    // number is kept to find the receipt's row now and to tell the voided receipt from the new one
    // at the end.
    const qint64 voided = serverOrders()[0].value("check_number", qint64(0));

    // The receipt list, the receipt, recall (a level-90 password), its reason.
    auto *floor = page<TablesScreen>();
    ASSERT_NE(floor, nullptr);
    click(floor->footer()->menuWrapper());
    ASSERT_TRUE(waitUntil([&] { return floor->drawer()->isOpen(); }));
    ASSERT_TRUE(waitForAnimations());
    ASSERT_TRUE(tap(QStringLiteral("title.receiptListScreen")));
    ASSERT_TRUE(waitForRoute(Routes::receiptList, kDayWaitMs));
    ASSERT_TRUE(tapReceiptRow(voided));
    pumpEvents(100);
    ASSERT_TRUE(tap(QStringLiteral("recallButton")));
    ASSERT_TRUE(enterPassword(QStringLiteral("9999")));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(tap(QStringLiteral("reason_message_button_R02")));
    ASSERT_TRUE(tap(QStringLiteral("submit_reason_code_dialog_button")));
    ASSERT_TRUE(waitForRoute(Routes::order, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    auto *recalled = page<OrdersScreen>();
    ASSERT_NE(recalled, nullptr);
    // The route changes before the order is loaded, so the test waits for the two lines before it
    // goes on to pay.
    ASSERT_TRUE(waitUntil([&] {
        return recalled->tableBloc().order() && recalled->tableBloc().order()->items.size() == 2;
    }));
    EXPECT_EQ(serverOrders()[0].value("cash_received", 0.0), 0) << "taken off on the server";

    // The payment starts with nothing paid: the whole bill is due.
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
    auto *payment = page<PaymentScreen>();
    ASSERT_NE(payment, nullptr);
    PaymentBloc *bill = payment->paymentBloc();
    // An idle holder alone could mean that loading has not begun. A total above zero shows that
    // the bill is in, and so the zero cash checked below is a real result and not just the
    // starting value.
    ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0 && bill->total() > 0; }));
    pumpEvents(100);
    EXPECT_EQ(bill->cashReceived(), 0);
    // Had the voided 130,000 in cash still counted, 130,000 less 130,000 would leave nothing due.
    // The full amount shows that the old payment plays no part, also when the server kept it on
    // the order.
    EXPECT_EQ(bill->due(), 130000);
    EXPECT_TRUE(bill->currentOrder().creditPromotions().isEmpty());
    shot(QStringLiteral("recalled_payment_") + QLatin1String(c.name));
    if (c.byCard) {
        ASSERT_TRUE(tap(QStringLiteral("category_promotion_widget_Credit")));
        ASSERT_TRUE(waitUntil(
            [] { return find(QStringLiteral("promotion_widget_Credit_VISA")) != nullptr; }));
        // Taps may be ignored while the holder is busy, so each step of the card payment waits for
        // it to be idle before the next tap.
        ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0; }));
        pumpEvents(50);
        ASSERT_TRUE(tap(QStringLiteral("promotion_widget_Credit_VISA")));
        ASSERT_TRUE(waitUntil([&] { return !bill->currentOrder().creditPromotions().isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0; }));
        pumpEvents(50);
    } else {
        ASSERT_TRUE(keyCash(QStringLiteral("130000"), QStringLiteral("cashReceived")));
        ASSERT_TRUE(waitUntil([&] { return bill->cashReceived() == 130000; }));
        pumpEvents(50);
    }
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    // The payment before the recall is the first request, so the second is the one under test.
    ASSERT_TRUE(waitUntil([&] { return payments() == 2; }));
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitUntil([&] { return serverOrders()[0].value("is_paid", false) == true; }))
        << dialogTexts().join("|").toStdString();
    // The server's log holds a request's status once its reply is written, after the order.
    ASSERT_TRUE(waitUntil([&] {
        const auto log = terminal.server.requests().matching("POST", "/pos/table-payment/");
        return !log.empty() && log.back().status != 0;
    }));
    const auto posted = terminal.server.requests().matching("POST", "/pos/table-payment/");
    ASSERT_EQ(posted.back().status, 200);
    const Json sent = posted.back().json();
    // The default of -1 makes a missing field fail. With a default of 0, a field left out would
    // pass for the zero that is expected of the other means of payment.
    EXPECT_EQ(sent.value("cash_received", -1.0), c.byCard ? 0 : 130000);
    EXPECT_EQ(sent.value("credit", -1.0), c.byCard ? 130000 : 0);
    // No row may be of type "Cash", not even when cash was paid, as the cash goes in
    // cash_received. A row here would be the voided payment sent along, and the bill would then be
    // covered twice.
    int cashRows = 0;
    for (const Json &promotion : sent.value("promotions", Json::array()))
        cashRows += promotion.value("payment_type", "") == "Cash" ? 1 : 0;
    EXPECT_EQ(cashRows, 0) << sent.value("promotions", Json::array()).dump();
    // The new receipt: the bill paid once more, by this payment alone.
    Json receipt;
    // The voided receipt may still be in the list, so it is skipped by its number, and deleted
    // ones are skipped too. If nothing is left the value stays null and the is_object check below
    // fails with the whole list printed.
    for (const Json &r : serverReceipts()) {
        if (r.value("check_number", qint64(0)) != voided && !r.value("is_deleted", false))
            receipt = r;
    }
    ASSERT_TRUE(receipt.is_object()) << serverReceipts().dump();
    EXPECT_EQ(receipt.value("cash_received", -1.0), c.byCard ? 0 : 130000);
    EXPECT_EQ(receipt.value("credit", -1.0), c.byCard ? 130000 : 0);
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    const QList<PrinterJob> jobs = printer.jobs();
    EXPECT_EQ(
        std::count_if(jobs.begin(), jobs.end(), [](const PrinterJob &j) { return j.isCut(); }), 1)
        << "one receipt";
    pumpEvents(100);
    // A change dialog may be open after the payment and is accepted. Any other dialog fails the
    // test.
    EXPECT_TRUE(DialogService::contexts().isEmpty() || find(QStringLiteral("change_dialog_ok")))
        << dialogTexts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RecalledReceipt,
                         ::testing::Values(RecallCase{"ServerKeepsPayment_Cash", "kept", false},
                                           RecallCase{"ServerKeepsPayment_Card", "kept", true},
                                           RecallCase{"ServerClearsPayment_Cash", "cleared", false},
                                           RecallCase{"ServerClearsPayment_Card", "cleared", true},
                                           RecallCase{"ServerClearsAll_Cash", "cleared-all", false},
                                           RecallCase{"ServerClearsAll_Card", "cleared-all", true}),
                         [](const ::testing::TestParamInfo<RecallCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(FailuresAtTheTill, PayTappedFiveTimesIn50MsRecordsOnePayment)
{
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment, kDayWaitMs));
    ASSERT_TRUE(keyCash(QStringLiteral("130000"), QStringLiteral("cashReceived")));
    pumpEvents(50);
    // Five taps on the pay control, 10 ms apart, wherever it stands now.
    for (int i = 0; i < 5; ++i) {
        // Looked up again for every tap, because the first payment can close the screen and a kept
        // pointer would then refer to a deleted widget. Once the button is gone, the remaining
        // taps do nothing.
        if (QWidget *pay = find(QStringLiteral("paymentButton")))
            click(pay);
        pumpEvents(10);
    }
    const auto payments = [&] {
        return terminal.server.requests().count("POST", "/api/pos/table-payment/");
    };
    // Waits for at least one payment and counts again after the floor is back and 200 ms have
    // passed. Waiting for exactly one would already be satisfied before a second request had time
    // to follow.
    ASSERT_TRUE(waitUntil([&] { return payments() >= 1; }, kDayWaitMs));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    pumpEvents(200);
    EXPECT_EQ(payments(), 1u);
    ASSERT_EQ(serverOrders().size(), 1u);
    EXPECT_EQ(serverOrders()[0].value("is_paid", false), true);
}

// A line this till adds to an order another terminal has checked meanwhile is taken, and every
// total the server keeps for the order follows its lines: what is due is the new bill, not the
// printed check's.
TEST_F(FailuresAtTheTill, ALineSentToAnOrderCheckedAtAnotherTerminalIsInEveryTotalItKeeps)
{
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    screen = openTable(QStringLiteral("Hall 3"), 2);
    ASSERT_NE(screen, nullptr);
    // The drink is typed but not sent, so the order on the server still has two lines when the
    // other terminal checks it.
    ASSERT_TRUE(addProduct(screen, 1, QStringLiteral("D102")));

    // Another terminal checks the bill of the two lines sent.
    const Json order = serverOrders()[0];
    QNetworkAccessManager manager;
    // Posted with its own network manager and not through the till, so this till learns nothing of
    // the check. The flag is_checkbill in the query is what sets this request apart from a payment
    // on the same route.
    QNetworkRequest request(QUrl(terminal.server.baseUrl() +
                                 QStringLiteral("/api/pos/table-payment/"
                                                "?num_decimal_places=0&is_checkbill=true")));
    // A token of its own for S01, so the request does not touch the cashier's sign-in on this
    // till.
    request.setRawHeader("Authorization",
                         "Bearer " + QByteArray::fromStdString(terminal.server.issueToken("S01")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The date and the sequence name the order. The amounts are those of the two sent lines,
    // 60,000 and 70,000, and are the old totals that must not survive the drink.
    const Json bill = {{"open_date", order["open_date"]},
                       {"order_sequence", order["order_sequence"]},
                       {"bill_total_price", 130000},
                       {"bill_total_price_exclude_promotions_and_include_tax", 130000},
                       {"due", 130000}};
    // The caller owns the reply. Declared after the manager, it is destroyed before it, and so the
    // manager does not delete the same reply a second time.
    std::unique_ptr<QNetworkReply> checked(
        manager.post(request, QByteArray::fromStdString(bill.dump())));
    ASSERT_TRUE(waitUntil([&] { return checked->isFinished(); }));
    ASSERT_EQ(checked->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    // The first send carried the pho and the bun cha and the second carries the drink.
    ASSERT_TRUE(waitUntil([&] { return sends() == 2; }));
    ASSERT_TRUE(waitForRoute(Routes::table, kDayWaitMs));
    pumpEvents(100);
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join('|').toStdString();
    const Json held = serverOrders()[0];
    EXPECT_EQ(held.value("items", Json::array()).size(), 3u);
    EXPECT_EQ(held.value("order_status", ""), "CheckBill");
    // The two lines make 130,000 and the drink adds 30,000, so 160,000. A total left from the
    // check would still read 130,000.
    EXPECT_EQ(held.value("bill_total_price", 0.0), 160000) << "the two lines and the drink";
    // Compared with the server's own fields and not with a fixed number. If sotogokei is absent it
    // counts as 0 and the amount due is the full 160,000.
    EXPECT_EQ(held.value("due", 0.0),
              held.value("bill_total_price", 0.0) + held.value("sotogokei", 0.0));
    EXPECT_EQ(held.value("bill_total_price_exclude_promotions_and_include_tax", 0.0),
              held.value("due", 0.0));
}

// Two tables joined on the order list are one bill, of the lines of both: paid on the payment
// screen in cash, or checked there and paid on the check-bill screen. The cashier's join asks
// for the owner's password.
class JoinedTablesAtTheTill : public FailuresAtTheTill
{
protected:
    JoinedTablesAtTheTill()
    {
        // The owner, the one level allowed to join orders.
        addOwner(terminal.server.data(), "99");
    }

    // `first` and `second` opened for two, each with one line sent to the kitchen, then joined
    // on the order list: the order screen of the joined order, showing both lines.
    OrdersScreen *joined(const QString &first, const QString &firstCode, const QString &second,
                         const QString &secondCode)
    {
        for (const auto &[table, code] : {std::pair(first, firstCode), {second, secondCode}}) {
            OrdersScreen *screen = openFreeTable(table, 2);
            // After each send the floor must be back, as the next table is opened from there.
            // Failures in this helper use the comma operator: the failure is recorded first, and
            // null is what gets returned.
            if (!screen || !addProduct(screen, 0, code) ||
                !tap(QStringLiteral("order_send_button")) || !waitForRoute(Routes::table))
                return ADD_FAILURE() << table.toStdString(), nullptr;
        }
        auto *floor = page<TablesScreen>();
        click(floor->footer()->menuWrapper());
        if (!waitUntil([&] { return floor->drawer()->isOpen(); }) || !waitForAnimations() ||
            !tap(QStringLiteral("title.orderListScreen")) || !waitForRoute(Routes::orderList))
            return ADD_FAILURE() << "no order list", nullptr;
        auto *list = page<OrderListScreen>();
        OrderDataTable *grid = list->grid()->table();
        // Finds the row by the table's name, or gives -1 while it is not listed. It is called
        // again for each use, so it follows the list if the rows move.
        const auto rowOf = [&](const QString &table) {
            for (int row = 0; row < grid->source()->rowCount(); ++row) {
                if (grid->source()->header(row).tableName.value_or(QString()) == table)
                    return row;
            }
            return -1;
        };
        if (!waitUntil([&] {
                return list->orderList().runningHandlers() == 0 && !grid->isShowingProgress() &&
                       rowOf(first) >= 0 && rowOf(second) >= 0;
            }))
            return ADD_FAILURE() << "the orders are not listed", nullptr;
        pumpEvents(50);
        // Tapping both rows selects them, and the join is offered for a selection. It is checked
        // before the click, so a missing selection is reported as such and not as a missing
        // password dialog.
        grid->tapCell(rowOf(first), OrderHeaderDataTableSource::OrderNo);
        grid->tapCell(rowOf(second), OrderHeaderDataTableSource::OrderNo);
        if (!list->isJoinEnabled())
            return ADD_FAILURE() << "join not offered", nullptr;
        click(list->findChild<QWidget *>(QStringLiteral("order_list_join_button"))
                  ->findChild<QWidget *>(QStringLiteral("authorize_tap_area")));
        if (!enterPassword(QStringLiteral("9999")))
            return ADD_FAILURE() << "no password asked", nullptr;
        QPushButton *ok = nullptr;
        // Looks for the button in the topmost dialog alone, and first checks that a dialog is
        // open, as back() must not be called on an empty list. While the password dialog closes,
        // the poll simply finds nothing and tries again.
        if (!waitUntil([&] {
                ok = DialogService::contexts().isEmpty()
                         ? nullptr
                         : DialogService::contexts().back()->findChild<QPushButton *>(
                               QStringLiteral("okButton"));
                return ok != nullptr;
            }))
            return ADD_FAILURE() << "no confirmation: " << dialogTexts().join("|").toStdString(),
                   nullptr;
        ok->click();
        if (!waitForRoute(Routes::order))
            return ADD_FAILURE() << dialogTexts().join("|").toStdString(), nullptr;
        auto *screen = page<OrdersScreen>();
        // One line was sent from each table, so two lines on one order show that the join brought
        // both together.
        if (!waitUntil([&] {
                return screen->tableBloc().order().has_value() &&
                       screen->tableBloc().order()->items.size() == 2;
            }))
            return ADD_FAILURE() << "the joined lines", nullptr;
        pumpEvents(50);
        return screen;
    }
    // The server's orders on these tables, as they were opened.
    QList<Json> ordersOf(const QStringList &tableCodes)
    {
        // Matches by the order sequence kept in `opened` and not by the table code now on the
        // order, so rememberOpened has to run first for these tables. An order is added once for
        // each code that matches it.
        QList<Json> found;
        for (const Json &order : serverOrders()) {
            const Json sequence = order.value("order_sequence", Json());
            for (const QString &code : tableCodes) {
                if (opened.value(code) == sequence)
                    found.append(order);
            }
        }
        return found;
    }
    void rememberOpened(const QStringList &tableCodes)
    {
        // Must run while the orders still carry their table codes. A later order on the same table
        // replaces the earlier entry.
        for (const Json &order : serverOrders()) {
            const QString code = QString::fromStdString(order.value("table_code", std::string()));
            if (tableCodes.contains(code))
                opened[code] = order.value("order_sequence", Json());
        }
    }
    bool allPaid(const QStringList &tableCodes)
    {
        // The sizes are compared first, because all_of is true for an empty list. Without that,
        // orders that were not found would pass for paid ones.
        const QList<Json> orders = ordersOf(tableCodes);
        return orders.size() == tableCodes.size() &&
               std::all_of(orders.begin(), orders.end(),
                           [](const Json &o) { return o.value("is_paid", false); });
    }
    static bool passwordIfAsked()
    {
        // The dialog opens a little after the tap, so events are pumped before looking. When no
        // password is asked, the step counts as done.
        pumpEvents(100);
        return !SignInTerminal::openDialog() || enterPassword(QStringLiteral("1111"));
    }

    // Table code to order sequence, filled by rememberOpened and read by ordersOf. Entries of an
    // earlier join stay, so the size can be checked against 2 just after the first one.
    QMap<QString, Json> opened;
};

TEST_F(JoinedTablesAtTheTill, AJoinedTableIsPaidInCashAndAnotherByBillCheck)
{
    ASSERT_TRUE(cashierToTheFloor());

    // Hall 1 (a chicken pho, 60,000) and Hall 2 (a bun cha, 70,000): paid in cash as one bill.
    ASSERT_NE(joined(QStringLiteral("Hall 1"), QStringLiteral("F102"), QStringLiteral("Hall 2"),
                     QStringLiteral("F103")),
              nullptr);
    rememberOpened({QStringLiteral("H01"), QStringLiteral("H02")});
    ASSERT_EQ(opened.size(), 2);
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment));
    PaymentBloc *bill = page<PaymentScreen>()->paymentBloc();
    ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0 && bill->total() > 0; }));
    EXPECT_EQ(bill->total(), 130000);
    ASSERT_TRUE(keyCash(QStringLiteral("130000"), QStringLiteral("cashReceived")));
    ASSERT_TRUE(
        waitUntil([&] { return bill->runningHandlers() == 0 && bill->cashReceived() == 130000; }));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitUntil([&] {
        return allPaid({QStringLiteral("H01"), QStringLiteral("H02")});
    })) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitUntil([&] { return topRoute() != Routes::payment; }));
    pumpEvents(100);
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << dialogTexts().join("|").toStdString();
    // The newest receipt is expected at the end of the list. It has to carry the lines of both
    // tables and the whole 130,000 in cash, as one bill.
    const Json cash = terminal.server.data().get("receipts").back();
    EXPECT_EQ(cash.value("items", Json::array()).size(), 2u);
    EXPECT_EQ(cash.value("cash", 0.0), 130000);
    // The payment may leave screens on top of the floor. They are closed one at a time, and the
    // depth check keeps the last page from being popped.
    while (topRoute() != Routes::table && navigator()->depth() > 1) {
        navigator()->pop();
        pumpEvents(50);
    }
    ASSERT_TRUE(waitForRoute(Routes::table));

    // Check-bill mode: Hall 3 (a chicken pho) and Hall 4 (a bun cha) checked, then paid on the
    // check-bill screen.
    settings.receipt([&](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    ASSERT_NE(joined(QStringLiteral("Hall 3"), QStringLiteral("F102"), QStringLiteral("Hall 4"),
                     QStringLiteral("F103")),
              nullptr);
    rememberOpened({QStringLiteral("H03"), QStringLiteral("H04")});
    // The expected total is computed from the lines on the screen, price times quantity, so it
    // does not depend on fixed prices. With one of each it is 60,000 + 70,000 = 130,000.
    const double lines = [&] {
        double sum = 0;
        for (const OrderItem &line : page<OrdersScreen>()->tableBloc().order()->items)
            sum += line.price * static_cast<double>(line.quantity);
        return sum;
    }();
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment));
    // The earlier pointer belonged to a payment screen that has been left, so the holder is
    // fetched again from the one now open.
    bill = page<PaymentScreen>()->paymentBloc();
    ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0 && bill->total() > 0; }));
    EXPECT_EQ(bill->total(), lines);
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("bill_check_button")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::checkBill)) << dialogTexts().join("|").toStdString();
    // The printer was cleared just before the tap, so a job arriving now is the printed check.
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the check";
    for (const Json &order : ordersOf({QStringLiteral("H03"), QStringLiteral("H04")}))
        EXPECT_EQ(order.value("order_status", ""), "CheckBill");
    CheckBillBloc *check = page<CheckBillScreen>()->checkBillBloc();
    ASSERT_TRUE(waitUntil([&] { return check->runningHandlers() == 0; }));
    // Turned into an integer first, as keyCash needs plain digits. QString::number on a double
    // uses six significant digits, and 1300000 would become "1.3e+06".
    const QString handed = QString::number(static_cast<qint64>(lines));
    ASSERT_TRUE(keyCash(handed, QStringLiteral("cash_received")));
    ASSERT_TRUE(
        waitUntil([&] { return check->runningHandlers() == 0 && check->cashReceived() == lines; }));
    pumpEvents(50);
    ASSERT_TRUE(tap(QStringLiteral("payment_button")));
    ASSERT_TRUE(passwordIfAsked());
    // Both orders must be paid on the server. A closed screen would not be enough, as one of the
    // joined tables could still be open there.
    ASSERT_TRUE(waitUntil([&] {
        return allPaid({QStringLiteral("H03"), QStringLiteral("H04")});
    })) << dialogTexts().join("|").toStdString();
    // A checked bill is paid through a route of its own and not through table-payment, so
    // payments() would not count it. The body is printed if the answer is not 200.
    const auto submitted = terminal.server.requests().last("POST", "/pos/submit-checkbill/");
    ASSERT_TRUE(submitted.has_value());
    EXPECT_EQ(submitted->status, 200) << submitted->body;
    const Json paid = terminal.server.data().get("receipts").back();
    EXPECT_EQ(paid.value("status", ""), "Normal");
    EXPECT_EQ(paid.value("items", Json::array()).size(), 2u);
    EXPECT_EQ(paid.value("cash", 0.0), lines);
}

} // namespace
