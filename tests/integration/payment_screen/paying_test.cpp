// Paying from the payment screen: change, return to the floor, tip, bill check, the guards on the
// pay and check buttons, e-money and the receipt at the printer.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/payment/action_button_bottom_widget.h"
#include "app/view_desktop/screens/payment/payment_by_cash_widget.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "tests/support/receipt_amounts.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <qcoro/qcorotimer.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// The request log is searched with the /api prefix, while the setFault calls further down name the
// same route without it, so the two forms are not interchangeable.
constexpr const char *kPaymentPath = "/api/pos/table-payment/";

// Goes through the screen again on each call, so the answer is the button row the screen holds at
// that moment, even after its right side has been rebuilt.
ActionButtonBottomWidget *bottomOf(PaymentScreen *screen)
{
    return screen->right()->bottom();
}

// Gives an empty string while there is no dialog or no such label, which lets waitUntil poll it
// before the dialog has opened: an empty string cannot equal the formatted change the test waits
// for.
QString changeTextOf(QDialog *dialog)
{
    auto *text = dialog ? dialog->findChild<TextElement *>("changeText") : nullptr;
    return text ? text->text() : QString();
}

// Every demo order waits to be paid again.
void unpayOrders(StoreData &data)
{
    data.updateAll([](Json &documents) {
        for (Json &order : documents["orders"]) {
            order["is_paid"] = false;
            order["order_status"] = "Order";
            // Its receipts go with its payment, as a recall voids them.
            for (Json &receipt : documents["receipts"]) {
                // Both the sequence and the open date have to match, so a receipt with the same
                // sequence but another open date keeps its state.
                if (receipt.value("order_sequence", Json()) ==
                        order.value("order_sequence", Json()) &&
                    receipt.value("open_date", Json()) == order.value("open_date", Json()))
                    receipt["is_deleted"] = true;
            }
        }
        return 0;
    });
}

// Returns null for a missing dialog as well as for a missing button. That makes it fit for
// polling, but a caller that clicks the result has to know the dialog is open.
QPushButton *buttonIn(QDialog *dialog, const char *name)
{
    return dialog ? dialog->findChild<QPushButton *>(name) : nullptr;
}

TEST_F(PaymentScreenTest, CashWithChangeShowsTheChangeAndOkReturnsToTheFloor)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    // Cash is the total plus 20000, so the change is exactly 20000 whatever the demo order costs.
    send(screen, CashInRequest{qint64(bloc.total()) + 20000});
    // Kept as a copy before the tap, so the dialog is compared with the change as it stood when
    // the payment was sent and not with a later state of the bloc.
    const QString change = bloc.strChange();
    EXPECT_EQ(change, Pipe::currencyFormat(20000, 0));

    bottomOf(screen)->payButton()->tap();
    ASSERT_TRUE(waitUntil([&] { return changeTextOf(topDialog()) == change; }, 10000));
    EXPECT_EQ(posts(kPaymentPath), 1u);
    // The screen stays until OK.
    EXPECT_EQ(navigator->routeStack().last(), Routes::payment);
    // The buttons of the value dialogs are the dialogs' own.
    EXPECT_NE(qobject_cast<DialogButton *>(buttonIn(topDialog(), "changeOk")), nullptr);
    // Enter answers OK, as in every other message of the till: the keyboard is the dialog's.
    QWidget *focus = screen->window()->focusWidget();
    // The key goes to whichever widget holds the focus, not straight to the dialog. The check
    // before it therefore matters: with the focus left on the screen behind, Return would not
    // prove that the dialog answers the keyboard.
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == topDialog() || topDialog()->isAncestorOf(focus));
    keyClick(focus, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }));
    EXPECT_EQ(navigator->routeStack(), (QStringList{Routes::top, Routes::table}));
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

// One starting stack for the return to the floor. Without a floor below, the expected stack is the
// table route alone, so the top route is gone as well and the floor is not simply pushed over what
// was there.
struct ReturnCase
{
    const char *name;
    bool withFloor;
    QStringList stackAfter;
};

TEST_F(PaymentScreenTest, WithoutChangeThePaymentReturnsAtOnceAndAlwaysLandsOnTheFloor)
{
    const ReturnCase cases[] = {
        {"floor below", true, {Routes::top, Routes::table}},
        {"no floor below", false, {Routes::table}},
    };
    // Each case pays an order of its own, 1 and then 2, because the order of the first case is
    // already paid when the second one starts.
    int sequence = 1;
    for (const ReturnCase &c : cases) {
        SCOPED_TRACE(c.name);
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
        PaymentScreen *screen = openPayment(sequence++, c.withFloor);
        ASSERT_NE(screen, nullptr);
        // Cash equal to the total leaves a change of 0, so no change dialog stands between the
        // payment and the return.
        send(screen, CashInRequest{qint64(screen->paymentBloc()->total())});
        ASSERT_EQ(screen->paymentBloc()->change(), 0);
        // The request log keeps the posts of the earlier case, so the count is compared with its
        // value just before the tap.
        const size_t before = posts(kPaymentPath);
        bottomOf(screen)->payButton()->tap();
        ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == c.stackAfter; }, 10000))
            << navigator->routeStack().join(',').toStdString();
        EXPECT_EQ(posts(kPaymentPath), before + 1);
        EXPECT_TRUE(DialogService::contexts().isEmpty());
    }
}

TEST_F(PaymentScreenTest, ARefusedPaymentShowsItsReasonAndStays)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    // No cash has been entered, so the payment is refused on the till itself: the reason appears
    // while the number of posts is still zero.
    bottomOf(screen)->payButton()->tap();
    ASSERT_TRUE(waitUntil([&] { return topDialog() != nullptr; }));
    EXPECT_EQ(posts(kPaymentPath), 0u);
    EXPECT_EQ(navigator->routeStack().last(), Routes::payment);
    EXPECT_TRUE(dialogShows(topDialog(), brevane::tr("clientError.notEnoughMoney")));
}

TEST_F(PaymentScreenTest, TipDialogStartsAtTheTipElseTheChangeElseZeroAndOnlyApplyAddsATip)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    // The wait is an EXPECT because an ASSERT returns without a value and would not compile in a
    // lambda that returns the dialog. If the dialog does not open, the test goes on with a null
    // pointer.
    auto openTip = [&] {
        bottomOf(screen)->tipButton()->tap();
        EXPECT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
        return topDialog();
    };
    auto shownValue = [](QDialog *dialog) {
        auto *keypad = dialog->findChild<KeyboardActionWidget *>();
        return keypad ? keypad->displayedValue() : QString();
    };

    QDialog *dialog = openTip();
    EXPECT_EQ(shownValue(dialog), "0");
    // Cancel, then a tap outside: neither adds a tip.
    EXPECT_NE(qobject_cast<DialogButton *>(buttonIn(dialog, "inputDialogCancel")), nullptr);
    buttonIn(dialog, "inputDialogCancel")->click();
    pumpEvents(20);
    dialog = openTip();
    // The point lies in the corner of the dialog widget, away from the keypad, and stands for a
    // tap beside the panel.
    click(dialog, QPoint(5, 5));
    pumpEvents(20);
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    EXPECT_EQ(bloc.tip(), 0);
    EXPECT_EQ(bloc.currentOrder().cashTip, 0);

    // With change and no tip it starts at the change.
    send(screen, CashInRequest{qint64(bloc.total()) + 5000});
    // With the total plus 5000 in cash and a tip of 0, the change of 5000 becomes the starting
    // value.
    dialog = openTip();
    EXPECT_EQ(shownValue(dialog), Pipe::currencyFormat(5000, 0));
    // Clear, key 3000 and apply.
    click(dialog->findChild<QWidget *>("clear_btn"));
    for (const char *key :
         {"caculatorButton_3", "caculatorButton_0", "caculatorButton_0", "caculatorButton_0"})
        click(dialog->findChild<QWidget *>(key));
    pumpEvents(10);
    EXPECT_EQ(shownValue(dialog), Pipe::currencyFormat(3000, 0));
    click(dialog->findChild<QWidget *>("number_apply_button"));
    ASSERT_TRUE(waitUntil([&] { return bloc.tip() == 3000; }));
    pumpEvents(20);
    EXPECT_TRUE(DialogService::contexts().isEmpty());

    // With a tip it starts at the tip.
    dialog = openTip();
    // The cash is still 5000 above the total, and taking the tip off that would leave 2000.
    // Showing 3000 therefore proves that the tip itself is used, ahead of either amount.
    EXPECT_EQ(shownValue(dialog), Pipe::currencyFormat(3000, 0));
    shoot(QStringLiteral("payment_tip_dialog"));
}

TEST_F(PaymentScreenTest, WithADecimalCurrencyTheTipDialogKeepsTheCents)
{
    // The currency is switched before the screen opens, so the bloc and the tip dialog are both
    // created with two decimals.
    useTwoDecimalCurrency();
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    // 12.5 has an exact binary form, so the tip can be compared with == here without a tolerance.
    send(screen, InputTipRequest{12.5});
    ASSERT_EQ(bloc.tip(), 12.5);
    bottomOf(screen)->tipButton()->tap();
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    QDialog *dialog = topDialog();
    auto *keypad = dialog->findChild<KeyboardActionWidget *>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->displayedValue(), Pipe::currencyFormat(12.5, 2));
    click(dialog->findChild<QWidget *>("number_apply_button"));
    pumpEvents(20);
    // Applying the unchanged value leaves the tip at 12.5, so there is no new value to wait for.
    // The end of the bloc's handlers is the sign that the apply has been dealt with; a tip cut to
    // 12 would show after that.
    ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }));
    EXPECT_EQ(bloc.tip(), 12.5);
}

TEST_F(PaymentScreenTest, CheckBillModeSubmitsABillCheckAndOpensTheCheckBillRoute)
{
    settings.receipt([&](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    // The same slot in the button row serves both modes; the object name tells that the bill check
    // stands there and not the printing of a check.
    AuthorizeWrapper *check = bottomOf(screen)->checkButton();
    EXPECT_EQ(check->objectName(), "bill_check_button");
    check->tap();
    ASSERT_TRUE(
        waitUntil([&] { return navigator->routeStack().last() == Routes::checkBill; }, 10000));
    // A bill check goes to the same address as a payment, so the count alone would not tell them
    // apart. The is_checkbill query item does.
    EXPECT_EQ(posts(kPaymentPath), 1u);
    const auto request = *terminal.server.requests().last("POST", kPaymentPath);
    EXPECT_EQ(request.queryItem("is_checkbill"), "true");
    // The check-bill screen itself is open with the order, not the unknown-route page.
    EXPECT_NE(qobject_cast<CheckBillScreen *>(navigator->currentPage()), nullptr);
    const auto argument = navigator->currentRoute().argument.value<CheckBillArguments>();
    EXPECT_EQ(argument.backRoute, Routes::table);
    EXPECT_EQ(argument.orders.size(), 1);
}

TEST_F(PaymentScreenTest, AnOrderLevelStaffMemberTappingPayIsAskedForAPassword)
{
    // The sign-in comes before the screen opens, and the cash below covers the total exactly. That
    // leaves the missing permission as the reason the payment is held back, not a lack of money.
    terminal.signIn(QStringLiteral("4444"));
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    send(screen, CashInRequest{qint64(screen->paymentBloc()->total())});
    bottomOf(screen)->payButton()->tap();
    pumpEvents(20);
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    EXPECT_EQ(posts(kPaymentPath), 0u);
    // Closing the password dialog has to drop the payment that was waiting behind it, so the posts
    // are counted again after the event loop has run.
    SignInTerminal::openDialog()->reject();
    pumpEvents(20);
    EXPECT_EQ(posts(kPaymentPath), 0u);
    EXPECT_EQ(navigator->routeStack().last(), Routes::payment);
}

TEST_F(PaymentScreenTest, TapsOnPayWhileLoadingAreIgnoredAndOnePaymentIsSent)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    send(screen, CashInRequest{qint64(screen->paymentBloc()->total())});
    // The answer to the first post is held back for 300 ms, which keeps the payment in flight
    // while the further taps arrive.
    terminal.server.setFault("POST", "/pos/table-payment/", RouteFault::delay(300).times(1));
    AuthorizeWrapper *pay = bottomOf(screen)->payButton();
    pay->tap();
    // No events are processed between the tap and this check, so the button has to be locked
    // within the tap itself. A lock set one turn of the event loop later would let a quick second
    // tap through.
    EXPECT_TRUE(pay->isDisable());
    // The other buttons take no tap meanwhile either, and show it.
    EXPECT_TRUE(bottomOf(screen)->checkButton()->isDisable());
    EXPECT_TRUE(bottomOf(screen)->tipButton()->isDisable());
    pay->tap();
    pay->tap();
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }, 10000));
    // A second payment sent late would still reach the server in this time and raise the count.
    pumpEvents(50);
    EXPECT_EQ(posts(kPaymentPath), 1u);
}

TEST_F(PaymentScreenTest, ADoubleTapOnPrintCheckIsOneCheckAndOneSaveAndPayWaitsForTheSave)
{
    PaymentScreen *screen = openPayment(2); // no reservation: the server answers its update 404
    ASSERT_NE(screen, nullptr);
    // The first save takes 400 ms, so the second tap on check and the tap on pay both fall while
    // it is still running.
    terminal.server.setFault("POST", "/pos/update-payment/", RouteFault::delay(400).times(1));
    AuthorizeWrapper *check = bottomOf(screen)->checkButton();
    AuthorizeWrapper *pay = bottomOf(screen)->payButton();
    check->tap();
    check->tap();
    EXPECT_TRUE(pay->isDisable()) << "pay waits for the check's save";
    pay->tap();
    // Three waits in this order: the job has arrived, the bloc has finished saving, and the
    // printer has gone quiet. Counting after the first one alone could miss a second job or a
    // second save on its way.
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    pumpEvents(100);
    EXPECT_EQ(printer.jobs().size(), 1);
    EXPECT_EQ(posts("/api/pos/update-payment/"), 1u);
    // Once the check is out, the next tap a moment later prints the next one.
    clock.advance(1000);
    check->tap();
    ASSERT_TRUE(printer.waitForJobs(2, 20000)) << "the guard ends with the check";
    ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    pumpEvents(100);
    EXPECT_EQ(printer.jobs().size(), 2);
    EXPECT_EQ(posts("/api/pos/update-payment/"), 2u);
    // Both updates are answered with 404 and are still counted: the log records what was asked,
    // not whether it succeeded.
    EXPECT_EQ(terminal.server.requests().count("PUT", "/api/pos/table-check/reservation/update/"),
              2u);
    EXPECT_EQ(posts(kPaymentPath), 0u) << "the tap on pay during the save did nothing";
    EXPECT_FALSE(pay->isDisable());
    EXPECT_TRUE(terminal.errors.settle().empty()) << "a check without reservation alerts nobody";
    EXPECT_EQ(topDialog(), nullptr);
}

TEST_F(PaymentScreenTest, TwoRealClicksOnPrintCheckAreOneCheckOneSaveAndOneReservationUpdate)
{
    // Staff tap twice: both clicks in one turn of the event loop, 50 ms apart, or with the
    // second one landing just after a fast check was printed.
    enum class Second { SameTurn, After50Ms, AfterTheCheck };
    for (const Second second : {Second::SameTurn, Second::After50Ms, Second::AfterTheCheck}) {
        SCOPED_TRACE(int(second));
        PaymentScreen *screen = openPayment(2);
        ASSERT_NE(screen, nullptr);
        printer.clear();
        // The printer is cleared for each round but the server's log is not, so saves and
        // reservation updates are measured as differences from here.
        const size_t saves = posts("/api/pos/update-payment/");
        const size_t reservations =
            terminal.server.requests().count("PUT", "/api/pos/table-check/reservation/update/");
        // The conditions are joined with &&, so a wait that times out ends the chain and the later
        // ones are not started. The job comes first, since a bloc without running handlers could
        // also mean that nothing has begun yet.
        auto checkIsOut = [&] {
            return printer.waitForJobs(1, 20000) &&
                   waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; },
                             20000) &&
                   printer.waitForIdle(10000);
        };
        click(bottomOf(screen)->checkButton());
        if (second == Second::After50Ms)
            pumpEvents(50);
        if (second == Second::AfterTheCheck) {
            // The clock is not advanced here, so the second click comes at nearly the same test
            // time as the first.
            ASSERT_TRUE(checkIsOut());
        }
        click(bottomOf(screen)->checkButton());
        ASSERT_TRUE(checkIsOut());
        // After a late second click checkIsOut is true at once, because the first job is already
        // there. These 300 ms give an unwanted second check the time to show up.
        pumpEvents(300);
        EXPECT_EQ(printer.jobs().size(), 1);
        EXPECT_EQ(posts("/api/pos/update-payment/") - saves, 1u);
        EXPECT_EQ(
            terminal.server.requests().count("PUT", "/api/pos/table-check/reservation/update/") -
                reservations,
            1u);
        if (second == Second::AfterTheCheck) {
            // A moment later a tap is a check of its own.
            clock.advance(1000);
            click(bottomOf(screen)->checkButton());
            ASSERT_TRUE(printer.waitForJobs(2, 20000));
        }
        navigator->pop();
        pumpEvents(50);
    }
}

TEST_F(PaymentScreenTest, AHangingReservationUpdateHoldsNeitherTheButtonsNorThePayment)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    send(screen, CashInRequest{qint64(screen->paymentBloc()->total())});
    // The delay of 60 s is far beyond the 5 s allowed for the buttons below, so the buttons coming
    // free cannot be due to the reservation update having been answered.
    terminal.server.setFault("PUT", "/pos/table-check/reservation/update/",
                             RouteFault::delay(60000).times(1));
    AuthorizeWrapper *pay = bottomOf(screen)->payButton();
    bottomOf(screen)->checkButton()->tap();
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    ASSERT_TRUE(waitUntil([&] { return !bottomOf(screen)->payButton()->isDisable(); }, 5000))
        << "the buttons wait for the reservation service";
    EXPECT_FALSE(bottomOf(screen)->checkButton()->isDisable());
    EXPECT_FALSE(bottomOf(screen)->tipButton()->isDisable());
    // Taken from the screen again after the check, in the same way as the poll above, and not
    // reused from before it.
    pay = bottomOf(screen)->payButton();
    pay->tap();
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }, 10000));
    EXPECT_EQ(posts(kPaymentPath), 1u);
    // The update is counted although it has not been answered, which shows that it was sent and
    // that the payment went ahead beside it.
    EXPECT_EQ(terminal.server.requests().count("PUT", "/api/pos/table-check/reservation/update/"),
              1u);
}

TEST_F(PaymentScreenTest, EMoneyOpensOneEPaymentDialogWhoseSuccessSubmitsOnceAndPrints)
{
    int opened = 0;
    // The opener belongs to the class and not to one screen, so it is set before the screen is
    // opened. The counter goes up before the first suspension; once the coroutine resumes it
    // touches no captured variable.
    PaymentScreen::setEPaymentDialogOpener(
        [&opened](QWidget *, PaymentBloc *, AuthenticationBloc *) -> QCoro::Task<bool> {
            ++opened;
            // The customer pays a moment later.
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(50);
            co_await timer;
            co_return true;
        });
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    openCategory(screen, QStringLiteral("EMoney"));
    const PromotionPtr momo = onPages(screen, "MOMO");
    ASSERT_TRUE(momo);
    send(screen, AddEMoneyPromotionRequest{momo});
    ASSERT_FALSE(bloc.currentOrder().emoneyPromotions().isEmpty());
    // The e-money promotion covers the whole total, so the payment can go through without any
    // cash.
    ASSERT_EQ(bloc.due(), 0);

    AuthorizeWrapper *pay = bottomOf(screen)->payButton();
    pay->tap();
    pay->tap(); // the second tap of a double tap
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }, 10000));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(posts(kPaymentPath), 1u);
    ASSERT_TRUE(printer.waitForJobs(1, 15000));
    // Jobs may include more than the receipt, so one job with a raster image is enough.
    bool receipt = false;
    for (const PrinterJob &job : printer.jobs())
        receipt = receipt || !job.rasters.isEmpty();
    EXPECT_TRUE(receipt);
}

TEST_F(PaymentScreenTest, AKeypadApplyAsksForAnItemDiscountCountOnlyOnTheItemDiscountPanel)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    openCategory(screen, QStringLiteral("ItemDiscount"));
    const PromotionPtr discount = bloc.promotionPages().first().first();
    // A line of two with one discount: a count of 2 is taken.
    int line = -1;
    // The loop runs to the end, so the last line with a quantity of two or more is used. If there
    // is none, line stays at -1 and the assertion stops the test before it is used as an index.
    for (int i = 0; i < bloc.currentOrder().items.size(); ++i) {
        if (bloc.currentOrder().items[i].quantity >= 2)
            line = i;
    }
    ASSERT_GE(line, 0) << "the demo order has a line of two";
    send(screen, PaymentSelectOrderItemRequest{bloc.currentOrder().items[line]});
    send(screen, AddPromotionToOrderItemRequest{discount});
    KeyboardBloc &keypad = *screen->keyboardBloc();
    keypad.add(SetValue{true, KeyboardValue(qint64(2))});
    keypad.add(ApplyValue{});
    ASSERT_TRUE(waitUntil([&] {
        // value(0) gives a null pointer while the line has no promotion yet, so the quantity is
        // not read too early.
        return bloc.currentOrder().items[line].promotions.value(0) &&
               bloc.currentOrder().items[line].promotions[0]->quantity == 2;
    }));
    // Elsewhere an applied value changes no count.
    openCategory(screen, QStringLiteral("Cash"));
    keypad.add(SetValue{true, KeyboardValue(qint64(1))});
    keypad.add(ApplyValue{});
    // Nothing is expected to change, so there is no condition to wait for. A count wrongly taken
    // from the cash panel would turn the 2 into a 1 during this time.
    pumpEvents(50);
    EXPECT_EQ(bloc.currentOrder().items[line].promotions[0]->quantity, 2);
}

} // namespace

namespace {

// What one payment left at the printer: every job with its connection, and the connections.
struct PrintedConnections
{
    QStringList jobs; // "receipt" or "drawer", in the order they arrived
    bool oneJobPerConnection = true;
    bool checkConnectionEmpty = false;
    int connections = 0;
};

// Sorts the jobs by content: one with a raster image is a receipt, one without is the drawer. A
// connection number met a second time clears oneJobPerConnection. The connection count comes from
// the simulator and not from the jobs, so it includes connections that carried none.
PrintedConnections printedConnections(const PrinterSimulator &printer)
{
    PrintedConnections out;
    QSet<int> used;
    for (const PrinterJob &job : printer.jobs()) {
        out.jobs << (job.rasters.isEmpty() ? QStringLiteral("drawer") : QStringLiteral("receipt"));
        if (used.contains(job.connection))
            out.oneJobPerConnection = false;
        used.insert(job.connection);
    }
    const QList<QByteArray> bytes = printer.connectionBytes();
    out.checkConnectionEmpty = !bytes.isEmpty() && bytes.first().isEmpty();
    out.connections = printer.connectionCount();
    return out;
}

} // namespace

// Each receipt reaches the printer on a connection of its own that ends with it; the drawer
// follows each receipt of a bill paid in cash, or, split by tax, opens once after the last.
// The first connection is the printer check, which sends nothing.
TEST_F(PaymentScreenTest, EveryReceiptOfAPaymentIsAConnectionOfItsOwn)
{
    struct Case
    {
        const char *name;
        bool splitByTax;
        QList<int> orders;
        QStringList jobs;
    };
    // With one copy each bill prints twice: 2 bills x 2 receipts, each followed by the drawer,
    // make 8 jobs. Split by tax, order 2 has 2 parts x 2 receipts and one drawer at the end, which
    // makes 5.
    const QStringList eachFollowed{"receipt", "drawer", "receipt", "drawer",
                                   "receipt", "drawer", "receipt", "drawer"};
    const Case cases[] = {
        {"two split bills, each with a copy", false, {1, 2}, eachFollowed},
        {"one bill split by tax, each part with a copy",
         true,
         {2},
         {"receipt", "receipt", "receipt", "receipt", "drawer"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
        // Order 2 is part of both cases, so it has to be open again before the second one.
        unpayOrders(terminal.server.data());
        printer.clear();
        settings.receipt([](ReceiptConfig::Settings &s) { s.numberOfCopies = 1; });
        settings.config([&](FileReader::Settings &s) { s.isSplitBill = c.splitByTax; });
        QList<Order> orders;
        for (int sequence : c.orders)
            orders << demoOrder(sequence);
        navigator->pushNamed(Routes::table);
        auto *screen = qobject_cast<PaymentScreen *>(navigator->pushNamed(
            Routes::payment, PaymentScreen::routeArgument(std::nullopt, orders)));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
        for (qsizetype bill = 0; bill < orders.size(); ++bill) {
            ASSERT_EQ(screen->paymentBloc()->currentIndex(), bill);
            send(screen, CashInRequest{qint64(screen->paymentBloc()->total())});
            ASSERT_EQ(screen->paymentBloc()->change(), 0);
            bottomOf(screen)->payButton()->tap();
            ASSERT_TRUE(waitUntil(
                [&] {
                    // After a bill that is not the last, the screen moves on to the next index.
                    // After the last one it leaves for the floor, so that branch asks the
                    // navigator and does not touch the screen any more. With two bills, the first
                    // waits for index 1 and the second for the table route.
                    return bill + 1 < orders.size()
                               ? screen->paymentBloc()->currentIndex() == bill + 1 &&
                                     screen->paymentBloc()->runningHandlers() == 0
                               : navigator->routeStack().last() == Routes::table;
                },
                15000));
            pumpEvents(20);
        }
        ASSERT_TRUE(printer.waitForJobs(int(c.jobs.size()), 30000));
        ASSERT_TRUE(printer.waitForIdle(15000));
        pumpEvents(100);
        const PrintedConnections printed = printedConnections(printer);
        EXPECT_EQ(printed.jobs, c.jobs);
        EXPECT_TRUE(printed.oneJobPerConnection);
        EXPECT_TRUE(printed.checkConnectionEmpty);
        // One connection for each job plus the empty check at the start: 9 for the two bills and 6
        // for the bill split by tax.
        EXPECT_EQ(printed.connections, 1 + int(c.jobs.size()));
        EXPECT_EQ(printer.openConnections(), 0);
    }
}

// With receipts split by tax, the receipts of one payment add up to the receipt the server
// keeps: their totals, the cash and the change, whether the cash was typed on the keypad or
// counted as notes; and no receipt gives back change beyond the cash it shows.
TEST_F(PaymentScreenTest, ReceiptsSplitByTaxAddUpToTheServersReceipt)
{
    settings.config([&](FileReader::Settings &s) { s.isSplitBill = true; });
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        s.receiptTemplate = amountsReceiptTemplate();
        // Without copies each tax part prints once, which is what the count of three jobs below
        // relies on.
        s.numberOfCopies = 0;
    });
    // Order 2 holds lines at 10 % and without tax: two receipts.
    for (const bool notes : {true, false}) {
        SCOPED_TRACE(notes ? "cash counted as notes" : "cash typed");
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
        unpayOrders(terminal.server.data());
        printer.clear();
        PaymentScreen *screen = openPayment(2);
        ASSERT_NE(screen, nullptr);
        PaymentBloc &bloc = *screen->paymentBloc();
        // The total has to stay under 100000, so that one note or the typed amount leaves change
        // and the change dialog opens.
        ASSERT_LT(bloc.total(), 100000);
        const auto idle = [&] { return bloc.runningHandlers() == 0; };
        click(screen->findChild<QWidget *>("category_promotion_widget_Cash"));
        ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Cash")); }));
        auto *cash = qobject_cast<PaymentByCashWidget *>(screen->centerPanel());
        ASSERT_NE(cash, nullptr);
        if (notes) {
            click(cash->useCashTypeButton());
            ASSERT_TRUE(waitUntil([&] { return bloc.useCashType() && idle(); }));
            // The panel may be replaced by the rebuild, so the note is looked up from the screen
            // again and not through the earlier cash pointer.
            screen->rebuildNow();
            auto *note = screen->centerPanel()->findChild<MoneyButtonWidget *>(
                QStringLiteral("moneyButton_CASH100K"));
            ASSERT_NE(note, nullptr);
            // The label part adds one note; the quantity box selects it.
            const QRect box = note->badgeRect();
            // Picks the side away from the quantity box: with the box starting at 80 the click
            // lands at x = 5, with the box at 0 it lands 5 pixels from the right edge.
            click(note, QPoint(box.left() > 10 ? 5 : note->width() - 5, note->height() / 2));
        } else {
            // One and five zeros make 100000, the same amount as the single note. Each key is
            // looked up afresh, because the rebuild after the previous one may have replaced the
            // buttons.
            for (const char *key : {"caculatorButton_1", "caculatorButton_0", "caculatorButton_0",
                                    "caculatorButton_0", "caculatorButton_0", "caculatorButton_0",
                                    "number_apply_button"}) {
                auto *button = screen->centerPanel()->findChild<QAbstractButton *>(key);
                ASSERT_NE(button, nullptr) << key;
                click(button);
                ASSERT_TRUE(waitUntil(idle));
                screen->rebuildNow();
            }
        }
        ASSERT_TRUE(waitUntil([&] { return bloc.cashReceived() == 100000 && idle(); }));
        pumpEvents(20);
        bottomOf(screen)->payButton()->tap();
        ASSERT_TRUE(waitUntil([&] { return buttonIn(topDialog(), "changeOk") != nullptr; }, 15000));
        buttonIn(topDialog(), "changeOk")->click();
        ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }));
        // Two receipts, then the drawer.
        ASSERT_TRUE(printer.waitForJobs(3, 30000));
        ASSERT_TRUE(printer.waitForIdle(15000));

        Json recorded;
        // There is no break, so the last match wins. In the second round the voided receipt of the
        // first may still be in the list for the same order.
        for (const Json &receipt : terminal.server.data().get("receipts")) {
            if (receipt.value("order_sequence", Json()) == Json(2))
                recorded = receipt;
        }
        ASSERT_TRUE(recorded.is_object());
        EXPECT_EQ(receiptAmounts(recorded).cash, 100000);
        // A fatal failure inside a helper ends just that helper; the macro carries it over, so the
        // test stops here and does not go on to the next round.
        ASSERT_NO_FATAL_FAILURE(expectPiecesOf(recorded, printer, 2));
    }
}

