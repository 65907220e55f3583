// The cash in and out screen against the stand-in server and the printer simulator.
#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_screen.h"
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_summary.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/summary/master_payment_widget.h"
#include "app/widgets/summary/payment_summary.h"
#include "app/widgets/summary/screen_status_button.h"
#include "tests/integration/top_screens/top_screen_fixture.h"
#include "tests/support/json_keys.h"
#include "tests/support/recording_notifier.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QFontMetricsF>

using namespace brevane;
using namespace brevane::test;

namespace {

// Works the cash in and out screen through its widgets, found by object name, and checks what
// reaches the server, the printer and the dialogs. A test opens the screen over the top screen,
// enters amounts with taps and taps the post button. The amounts live in the lines of the screen's
// cashInOut() bloc; a saved post sets them back to 0 and the recorded movements are read again.
// Several tests turn on that order, because a tap after the reset finds nothing to post.
class CashInOutScreens : public TopScreenTest
{
protected:
    // Staff, POS and top screen are in place before a test pushes its route; leaving the screen
    // then leads back to the top route.
    CashInOutScreens()
    {
        terminal.signIn(QStringLiteral("1111"));
        fetchPos();
        openTop();
    }
    // Returns once the four lines have loaded, since enter() needs their buttons. The tests use
    // four codes: CHANGEFUND and TIPIN for CashIn, PETTY and SUPPLIER for CashOut.
    CashInOutScreen *openScreen()
    {
        auto *screen = qobject_cast<CashInOutScreen *>(navigator->pushNamed(Routes::cashInOut));
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(waitUntil([&] { return screen->cashInOut()->lines().size() == 4; }));
        pumpEvents(20);
        return screen;
    }
    // Enters an amount for one reason as the staff does: a tap on it, the digits, apply.
    void enter(CashInOutScreen *screen, const QString &type, const char *code, const char *digits)
    {
        // The type is switched first and events are pumped, so the button of this code can be
        // found among those shown.
        screen->changeScreenStatus(type);
        pumpEvents(10);
        click(screen->findChild<QWidget *>(QStringLiteral("moneyButton_") + code));
        // One tap for each character: "200" taps caculatorButton_2, then caculatorButton_0 twice.
        for (const char *d = digits; *d; ++d)
            click(screen->findChild<QWidget *>(QStringLiteral("caculatorButton_") + QChar(*d)));
        click(screen->findChild<QWidget *>("number_apply_button"));
        pumpEvents(10);
    }
    // Looked up anew at each call, so no test holds on to a pointer while the screen changes.
    CashInOutSummary *summary(CashInOutScreen *screen)
    {
        return screen->findChild<CashInOutSummary *>();
    }
    // The method matters: the recorded movements are read with GET from the same path.
    size_t posts() { return terminal.server.requests().count("POST", "/api/pos/cash-in-out/"); }
};

TEST_F(CashInOutScreens, NothingEnteredIsRefusedWithoutARequest)
{
    CashInOutScreen *screen = openScreen();
    EXPECT_EQ(screen->screenStatus(), "CashIn");
    EXPECT_NE(screen->findChild<ScreenStatusButton *>(), nullptr) << "two types: the column shows";
    click(screen->findChild<QWidget *>("cashInOutPostButton"));
    // Checked without a wait: the refusal has to be on screen by the time the tap returns.
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(dialogText(topDialog()), brevane::tr("clientError.cashInOutEmpty"));
    EXPECT_EQ(posts(), 0u);
}

TEST_F(CashInOutScreens, OneCashInAndOneCashOutArePostedTogetherThenReset)
{
    CashInOutScreen *screen = openScreen();
    // Movements recorded earlier may already show here, so the test later asks for a changed text,
    // not a fixed sum.
    const QString earlierIn = summary(screen)->cashInText();
    enter(screen, "CashIn", "CHANGEFUND", "200");
    enter(screen, "CashOut", "PETTY", "50");
    EXPECT_EQ(summary(screen)->cashOutText(), "50");

    click(screen->findChild<QWidget *>("cashInOutPostButton"));
    // The second tap follows at once, with no wait for the first one's post; the count below must
    // still be 1.
    click(screen->findChild<QWidget *>("cashInOutPostButton"));
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 1; }, 10000));
    EXPECT_EQ(posts(), 1u);
    const Json body = terminal.server.requests().last("POST", "/pos/cash-in-out/")->json();
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0]["payment_code"], "CHANGEFUND");
    EXPECT_EQ(body[0]["total_amount_by_price"], 200);
    EXPECT_EQ(body[1]["payment_code"], "PETTY");
    // The number of keys and the two ends of the record are pinned: a field added, dropped or put
    // before store_id or after update_at fails here, while a reordering in between passes.
    EXPECT_EQ(keysOf(body[0]).size(), 19u);
    EXPECT_EQ(keysOf(body[0]).front(), "store_id");
    EXPECT_EQ(keysOf(body[0]).back(), "update_at");

    // Posting ends before the movements have been read again, so both are awaited. The count is a
    // minimum because earlier movements may be in the list too.
    ASSERT_TRUE(waitUntil([&] { return !screen->isPosting() && screen->recorded().size() >= 2; }));
    pumpEvents(50);
    for (const CashInOut &line : screen->cashInOut()->lines())
        EXPECT_EQ(line.totalAmountByPrice, 0) << line.paymentCode.toStdString();
    EXPECT_NE(summary(screen)->cashInText(), earlierIn) << "the posted movement is recorded";
    EXPECT_EQ(summary(screen)->cashOutText().isEmpty(), false);
}

TEST_F(CashInOutScreens, ADoubleTapAndATapDuringTheRefetchPostOnce)
{
    CashInOutScreen *screen = openScreen();
    enter(screen, "CashIn", "TIPIN", "30");
    // Each delay holds one request for 300 ms, which leaves time to tap during the post and again
    // during the refetch. They are set after the screen has opened, as its opening read would
    // otherwise use up the single GET delay.
    terminal.server.setFault("POST", "/pos/cash-in-out/", RouteFault::delay(300).times(1));
    terminal.server.setFault("GET", "/pos/cash-in-out/", RouteFault::delay(300).times(1));
    QWidget *postButton = screen->findChild<QWidget *>("cashInOutPostButton");
    click(postButton);
    click(postButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->isPosting(); }, 5000));
    click(postButton); // during the refetch: the lines are already back to 0
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 1; }, 10000));
    // Longer than the 300 ms delay, so the refetch can finish and a wrongly sent second post would
    // have reached the count.
    pumpEvents(400);
    EXPECT_EQ(posts(), 1u);
}

// A double tap whose first tap posted: the second finds the lines back to 0 and is no request
// and no alert. The way back then works at its first tap. A tap long after, with nothing
// entered, is told as always.
TEST_F(CashInOutScreens, TheSecondTapOfADoubleTapAfterThePostSaysNothing)
{
    QStyleHints *hints = QGuiApplication::styleHints();
    // The interval belongs to the application, not to this test, so the old value is kept and put
    // back further down.
    const int interval = hints->mouseDoubleClickInterval();
    // However long the post takes on a loaded machine, the second tap belongs to the first.
    hints->setMouseDoubleClickInterval(60000);
    CashInOutScreen *screen = openScreen();
    enter(screen, "CashIn", "TIPIN", "30");
    QWidget *postButton = screen->findChild<QWidget *>("cashInOutPostButton");
    click(postButton);
    ASSERT_TRUE(waitUntil([&] {
        return !screen->isPosting() && screen->cashInOut()->lines().first().totalAmountByPrice == 0;
    }));
    click(postButton);
    // Gives a wrongly raised alert or request time to appear before both are ruled out.
    pumpEvents(200);
    EXPECT_EQ(topDialog(), nullptr) << dialogText(topDialog()).toStdString();
    EXPECT_EQ(posts(), 1u);
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 1; }, 10000));

    // With an interval of 0 the next tap cannot count as the second half of a double tap, which
    // stands in for waiting out the 60 seconds set above.
    hints->setMouseDoubleClickInterval(0);
    click(postButton);
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(dialogText(topDialog()), brevane::tr("clientError.cashInOutEmpty"));
    // The alert is closed, and its closing awaited, before the back button is tapped, so it cannot
    // stand in the way.
    click(topDialog()->findChild<QWidget *>("closeButton"));
    ASSERT_TRUE(waitUntil([&] { return topDialog() == nullptr; }));
    hints->setMouseDoubleClickInterval(interval);

    click(screen->findChild<QWidget *>("backButton"));
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::top; }));
}

// Left while its recorded movements are still on their way: the reply arrives after the screen
// is gone and its read ends without touching it (the sanitizer build reports any touch).
TEST_F(CashInOutScreens, LeftWhileItsMovementsAreReadTheLateReplyTouchesNothing)
{
    // Set before the screen is pushed, because opening it is what starts the read.
    terminal.server.setFault("GET", "/pos/cash-in-out/", RouteFault::delay(300).times(1));
    // A baseline: other owned tasks may be running, so the test looks for one more than this and
    // later for a return to it.
    const int running = ownedTasksRunning();
    // QPointer turns null when the widget is destroyed, which lets the test watch for the deletion
    // without touching a dead object.
    QPointer<QWidget> screen(navigator->pushNamed(Routes::cashInOut));
    ASSERT_NE(qobject_cast<CashInOutScreen *>(screen), nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return terminal.server.requests().count("GET", "/api/pos/cash-in-out/") == 1; }));
    EXPECT_EQ(ownedTasksRunning(), running + 1) << "the read is kept for the screen";
    // The server has counted the request by now, so the screen is left with its read surely under
    // way.
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] {
        // Pumping events may leave deferred deletions undelivered outside a running event loop;
        // sending them here lets the screen go while the reply is still held back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return screen.isNull();
    }));
    ASSERT_TRUE(waitUntil([&] { return ownedTasksRunning() == running; }, 5000))
        << "the late reply has ended the read";
}

TEST_F(CashInOutScreens, WithoutAPrinterTheSavedMovementsStillResetTheLines)
{
    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = QString(); });
    // Passed to nobody, yet it receives the alerts: creating it is what starts the recording, so
    // it has to exist before the tap.
    RecordingNotifier notifier;
    CashInOutScreen *screen = openScreen();
    enter(screen, "CashOut", "SUPPLIER", "75");
    click(screen->findChild<QWidget *>("cashInOutPostButton"));
    ASSERT_TRUE(waitUntil([&] { return !notifier.alerts().isEmpty(); }));
    // The post went out although nothing can be printed; the missing printer costs the receipt,
    // not the saved movement.
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(notifier.alerts(),
              QStringList{"alert:" + brevane::tr("clientError.printerInfoEmpty")});
    pumpEvents(50);
    for (const CashInOut &line : screen->cashInOut()->lines())
        EXPECT_EQ(line.totalAmountByPrice, 0);
}

TEST_F(CashInOutScreens, ThePaymentSummaryTileSwitchesTheShownType)
{
    CashInOutScreen *screen = openScreen();
    // CashOut is entered first so that the screen ends on CashIn, and the tap on the CashOut tile
    // below is a real switch.
    enter(screen, "CashOut", "PETTY", "20");
    enter(screen, "CashIn", "TIPIN", "10");
    // Selects a reason so the tap has something to clear: switching the type must leave
    // selectedCode empty.
    screen->cashInOut()->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("TIPIN")});
    auto *payments = screen->findChild<PaymentSummary *>();
    ASSERT_NE(payments, nullptr);
    ASSERT_TRUE(waitUntil([&] { return payments->cards().size() == 2; }));
    click(payments->findChild<QWidget *>("paymentSummary_CashOut"));
    pumpEvents(20);
    EXPECT_EQ(screen->screenStatus(), "CashOut");
    EXPECT_EQ(screen->cashInOut()->selectedCode(), "");
}

TEST_F(CashInOutScreens, ALongStaffNameReadsWholeInTheStaffBox)
{
    // Replaces the fixture's sign-in before the screen is built, so the staff box shows the longer
    // name.
    terminal.signIn(QStringLiteral("3333"));
    CashInOutScreen *screen = openScreen();
    auto *staff = screen->findChild<StaffInfoWithTime *>();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->staffText(), "Le Thi Hoa");
    KeyButton *button = staff->staffButton();
    // Measured in the font the button itself draws with; another font would give a width that says
    // nothing about clipping.
    EXPECT_GE(button->width(),
              QFontMetricsF(button->look().font).horizontalAdvance(staff->staffText()));
    // The button's corner is mapped into the screen's coordinates, and the whole rectangle must
    // lie inside: a box widened for the name may not run off the edge.
    const QRect onScreen(button->mapTo(screen, QPoint(0, 0)), button->size());
    EXPECT_TRUE(screen->rect().contains(onScreen));
}

} // namespace
