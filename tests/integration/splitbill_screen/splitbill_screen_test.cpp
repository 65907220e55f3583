/*
 * Operates the split-bill page through its own controls in a real window, with a signed-in
 * terminal and a store server behind it. open() pushes the route and waits for the order to be
 * read; after that a test clicks, calls settle() so that the handlers finish and the page catches
 * up, and compares the cards and cells with the holder's state. Cards and move cells are fetched
 * anew after each step, since their number and positions follow the state. The visits to the
 * payment screen and back show when the order is read again and whether the split survives it.
 */
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/splitbill/splitbill_bloc.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/splitbill_screen/split_quantity_keypad.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_content.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_screen.h"
#include "app/view_desktop/screens/splitbill_screen/sub_receipt_card.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/shell/unknown_screen.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/order/control_button_stretch.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "app/widgets/order/table_guest_dialog.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/line_deleted_elsewhere.h"
#include "tests/support/navigator_window.h"
#include "tests/support/signin_test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>

namespace brevane::test {
namespace {

// The split-bill page in a 1280x720 window with S01 signed in, on the demo order of T03
// (sequence 1: 2 x beef pho, 2 x iced coffee, 3 guests).
class SplitbillScreenTest : public ::testing::Test
{
protected:
    // Signing in comes before the window is shown, so the pages opened later find a user. A test
    // that needs another level signs out first and signs in again.
    SplitbillScreenTest()
    {
        terminal.signIn(QStringLiteral("1111"));
        navigator = showNavigatorWindow(window);
        pumpEvents(20);
    }
    // Closes the pages while the window and the terminal still exist, as members are destroyed
    // only after this body.
    ~SplitbillScreenTest() override { closeNavigatorWindow(navigator); }

    SplitbillContent *open(const char *sequence = "1", const char *tableCode = "T03")
    {
        Table table;
        table.id = Json(tableCode);
        table.name = QString::fromLatin1(tableCode);
        auto *screen = qobject_cast<SplitbillScreen *>(navigator->pushNamed(
            Routes::splitBill,
            SplitbillScreen::argument(QString::fromLatin1(sequence), "20260115", table)));
        // The fatal assertions of the test library cannot be used in a function that returns a
        // value. A null is returned instead, and the callers assert on it.
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        SplitbillContent *content = screen->content();
        EXPECT_TRUE(waitUntil([&] { return content->split().runningHandlers() == 0; }));
        pumpEvents(30);
        return content;
    }
    void clickKey(SplitbillContent *c, const char *name)
    {
        // Searched below the keypad only, by object name. click() on a disabled button does
        // nothing, so a key that is off leaves the value as it was.
        auto *key = c->keypad()->findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_NE(key, nullptr) << name;
        key->click();
        pumpEvents(5);
    }
    // Needed after each click that changes the split: the click only starts the work, and cells or
    // cards read before it has finished may belong to the previous state.
    void settle(SplitbillContent *c)
    {
        waitUntil([&] { return c->split().runningHandlers() == 0; });
        pumpEvents(10);
    }
    // The alert shown last, closed; its text, "" when none was open.
    QString takeAlert()
    {
        // With several dialogs open the last one is taken. Its labels are read before reject(),
        // because the dialog may be gone once events have been pumped.
        const QList<QDialog *> dialogs = DialogService::contexts();
        if (dialogs.isEmpty())
            return {};
        QString text;
        for (QLabel *label : dialogs.last()->findChildren<QLabel *>())
            text += label->text();
        dialogs.last()->reject();
        pumpEvents(20);
        return text;
    }
    void shoot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        // Without the variable nothing is grabbed or written, and the tests run with their checks
        // alone.
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir + QStringLiteral("/splitbill"));
        pumpEvents(30);
        window.grab().save(dir + QStringLiteral("/splitbill/") + name + QStringLiteral(".png"));
    }
    static QList<qint64> quantities(const Order &order)
    {
        QList<qint64> out;
        for (const OrderItem &line : order.items)
            out << line.quantity;
        return out;
    }
    // The texts on screen now (labels, texts and buttons that are visible).
    static QStringList shownTexts(QWidget *root)
    {
        // Collects from two widget families, as a button's text is not a TextElement of its own.
        // isVisible() is also false when a parent is hidden, so texts inside a hidden panel do not
        // count.
        QStringList texts;
        for (const TextElement *text : root->findChildren<TextElement *>()) {
            if (text->isVisible())
                texts << text->text();
        }
        for (const QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                texts << button->text();
        }
        return texts;
    }
    // After a read that failed: the retry, and no sub-total, guests or line of any bill; nothing
    // to pay.
    void expectNoFiguresButTheRetry(SplitbillContent *c)
    {
        ASSERT_NE(c->retryButton(), nullptr);
        EXPECT_TRUE(c->retryButton()->isVisible());
        // The separator keeps neighbouring texts apart, so a searched label cannot be found across
        // the end of one and the start of the next. The labels are translated first, since the
        // page shows translated text.
        const QString shown = shownTexts(c).join(u'|');
        for (const char *key : {"payment.subTotal", "guest", "title.mainReceipt"})
            EXPECT_FALSE(shown.contains(brevane::tr(QString::fromLatin1(key))))
                << key << ": " << shown.toStdString();
        EXPECT_FALSE(c->canPay());
        EXPECT_FALSE(c->payButton()->isEnabled());
        EXPECT_TRUE(c->payWrapper()->isDisable());
    }
    bool onlyReads()
    {
        // The login is let through because the fixture's sign-in sends it. Any other request that
        // is not a GET means the split was written to the server.
        for (const RecordedRequest &r : terminal.server.requests().all()) {
            if (r.method != "GET" && r.path != "/api/pos/login/")
                return false;
        }
        return true;
    }

    // Declared before the window, so it is destroyed after it and the widgets do not outlive the
    // server they talk to.
    SignInTerminal terminal;
    QMainWindow window;
    QPointer<Navigator> navigator;
};

TEST_F(SplitbillScreenTest, TheRouteNeedsTheOrdersKeysAndItsTable)
{
    EXPECT_NE(qobject_cast<UnknownScreen *>(navigator->pushNamed(Routes::splitBill)), nullptr);
    navigator->pop();
    // Starts from a complete argument and removes a single key, so the refusal can only come from
    // the missing open date. The first push, without any argument, covers the other extreme.
    QVariantMap partial = SplitbillScreen::argument("1", "20260115", Table());
    partial.remove(QStringLiteral("openDate"));
    EXPECT_NE(qobject_cast<UnknownScreen *>(navigator->pushNamed(Routes::splitBill, partial)),
              nullptr);
    navigator->pop();
    EXPECT_EQ(terminal.server.requests().count("GET", "/api/pos/order/"), 0u);
}

TEST_F(SplitbillScreenTest, OpensOnTheMainReceiptWithMoveCellsAndTheNewButton)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    const auto load = terminal.server.requests().last("GET", "/api/pos/order/");
    ASSERT_TRUE(load);
    EXPECT_EQ(load->queryItem("order_sequence"), "1");
    EXPECT_EQ(c->split().state().loading, StateLoading::loadedAndCloseLoading);
    // One cell for each of the two lines. The order here is the plain demo order, without the
    // extra commented line the holder's tests add.
    EXPECT_EQ(c->mainMoveCells().size(), 2);
    ASSERT_NE(c->newButton(), nullptr);
    EXPECT_TRUE(c->cards().isEmpty());
    EXPECT_TRUE(c->canPay()) << "no sub-receipt: the main receipt is paid alone";
    EXPECT_EQ(c->summaryHeads(), QStringList{"- No.1: Receipt"});
    // Arrows are grey and do nothing while no sub-receipt is selected.
    EXPECT_FALSE(c->mainMoveCells()[0]->oneStepButton()->isEnabled());
    shoot(QStringLiteral("no_sub_receipt"));
}

TEST_F(SplitbillScreenTest, TheKeypadTakesThreeDigitsAndBackspaceDropsOne)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    for (const char *key :
         {"caculatorButton_1", "caculatorButton_2", "caculatorButton_3", "caculatorButton_4"})
        clickKey(c, key);
    EXPECT_EQ(c->keypad()->valueText(), "123");
    // The blank key is the backspace. The fourth digit was ignored, so 123 becomes 12, and the
    // freed place then takes the 0 to give 120.
    clickKey(c, "caculatorButton_blank");
    EXPECT_EQ(c->keypad()->valueText(), "12");
    clickKey(c, "caculatorButton_0");
    EXPECT_EQ(c->keypad()->valueText(), "120");
}

TEST_F(SplitbillScreenTest, MovingByTheArrowsAndTheQuantityAlert)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    c->newButton()->click();
    settle(c);
    ASSERT_EQ(c->cards().size(), 1);
    EXPECT_EQ(c->cards()[0]->title(), "Sub-receipt 2");
    EXPECT_TRUE(c->cards()[0]->isSelected());
    EXPECT_FALSE(c->canPay()) << "an empty sub-receipt has nothing to pay";
    EXPECT_FALSE(c->payButton()->isEnabled());

    // An empty keypad moves one unit.
    click(c->mainMoveCells()[0]->oneStepButton());
    settle(c);
    EXPECT_EQ(quantities(c->split().state().mainOrder), (QList<qint64>{1, 2}));
    EXPECT_EQ(quantities(c->split().state().subOrders[0]), (QList<qint64>{1}));
    EXPECT_TRUE(c->canPay());

    // More than the line holds: the alert, the keypad cleared, nothing moved.
    clickKey(c, "caculatorButton_5");
    click(c->mainMoveCells()[1]->oneStepButton());
    settle(c);
    EXPECT_EQ(takeAlert(), brevane::tr(QStringLiteral("clientError.quantityInvalid")));
    // The refused value must not stay on the keypad, or the 2 typed next would follow the 5 and
    // ask for 52 units.
    EXPECT_EQ(c->keypad()->valueText(), "");
    EXPECT_EQ(quantities(c->split().state().mainOrder), (QList<qint64>{1, 2}));

    // Typed 2 of the coffee's 2, then the whole pho line.
    clickKey(c, "caculatorButton_2");
    click(c->mainMoveCells()[1]->oneStepButton());
    settle(c);
    EXPECT_EQ(quantities(c->split().state().mainOrder), (QList<qint64>{1}));
    shoot(QStringLiteral("selected_sub_receipt"));
    // A single main line: the double arrow does nothing.
    ASSERT_EQ(c->mainMoveCells().size(), 0) << "one unit left: no move cells";
    ASSERT_EQ(c->cards()[0]->moveCells().size(), 2);
    click(c->cards()[0]->moveCells()[1]->moveAllButton());
    settle(c);
    EXPECT_EQ(quantities(c->split().state().mainOrder), (QList<qint64>{1, 2}));
    EXPECT_TRUE(onlyReads());
}

TEST_F(SplitbillScreenTest, TheDoubleArrowNeedsTwoMainLines)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    c->newButton()->click();
    settle(c);
    click(c->mainMoveCells()[1]->moveAllButton());
    settle(c);
    EXPECT_EQ(quantities(c->split().state().mainOrder), (QList<qint64>{2}));
    ASSERT_EQ(c->mainMoveCells().size(), 1);
    // One line of 2 units is left: a single unit may still go, so the cell exists, but moving the
    // whole line would empty the main receipt. The click that follows confirms that nothing moves.
    EXPECT_FALSE(c->mainMoveCells()[0]->moveAllButton()->isEnabled());
    click(c->mainMoveCells()[0]->moveAllButton());
    settle(c);
    EXPECT_EQ(quantities(c->split().state().mainOrder), (QList<qint64>{2}));
}

TEST_F(SplitbillScreenTest, CardsKeepTheirNumbersWhileTheSummaryCountsByPosition)
{
    // Five guests leave enough for three sub-receipts, which take one each. The order is changed
    // on the server before the page is opened and reads it.
    terminal.server.data().updateAll([](Json &documents) {
        for (Json &order : documents["orders"])
            if (order.value("order_sequence", Json()) == 1)
                order["guest"] = 5;
        return 0;
    });
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 3; ++i) {
        // The button can be null, as it is for an order of one unit, so it is checked on each
        // pass. The units moved are pho, pho and coffee: 2, 2 becomes 1, 2, then 2, then 1.
        ASSERT_NE(c->newButton(), nullptr);
        c->newButton()->click();
        settle(c);
        click(c->mainMoveCells()[0]->oneStepButton());
        settle(c);
    }
    ASSERT_EQ(c->cards().size(), 3);
    // The newest card stands first, so the titles run 4, 3, 2 from the top. The summary below
    // counts 1 to 4 by place and does not take over the cards' numbers.
    EXPECT_EQ(c->cards()[0]->title(), "Sub-receipt 4");
    EXPECT_EQ(c->cards()[2]->title(), "Sub-receipt 2");
    EXPECT_EQ(c->summaryHeads(), (QStringList{"- No.1: Receipt", "- No.2: Receipt",
                                              "- No.3: Receipt", "- No.4: Receipt"}));
    shoot(QStringLiteral("three_sub_receipts"));

    // Deleting the selected last one selects the new last one.
    c->cards()[2]->selectButton()->click();
    settle(c);
    c->cards()[2]->deleteButton()->click();
    settle(c);
    EXPECT_EQ(c->split().state().indexSelected, 1);
    ASSERT_EQ(c->cards().size(), 2);
    EXPECT_TRUE(c->cards()[1]->isSelected());
}

TEST_F(SplitbillScreenTest, ASingleUnitOrderOffersNoMoveAndNoNewReceipt)
{
    // Order 4: one egg coffee, one guest.
    SplitbillContent *c = open("4", "H07");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->split().state().mainOrder.items.size(), 1);
    EXPECT_TRUE(c->mainMoveCells().isEmpty());
    EXPECT_EQ(c->newButton(), nullptr);
}

// A read of the order that failed shows none of the bills' figures (no sub-total, no guests, no
// lines) and nothing can be paid; the screen offers its retry, which reads the order again.
struct FailedReadCase
{
    // Becomes part of the test's name through the suite's name function, which allows only
    // letters, digits and underscores, so it has no spaces.
    const char *name;
    RouteFault fault;
};

// The test library finds this by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const FailedReadCase &c, std::ostream *out)
{
    *out << c.name;
}

class SplitbillFailedRead : public SplitbillScreenTest,
                            public ::testing::WithParamInterface<FailedReadCase>
{
};

TEST_P(SplitbillFailedRead, ShowsNoFiguresAndOffersItsRetry)
{
    // Set before the page opens, so its very first read fails and there is no earlier split or
    // order it could fall back on.
    terminal.server.setFault("GET", "/pos/order/", GetParam().fault);
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectNoFiguresButTheRetry(c));
    takeAlert();
    // The tap goes to the wrapper and not to the greyed button, so it shows that the wrapper
    // itself refuses to open the payment.
    c->payWrapper()->tap();
    pumpEvents(20);
    EXPECT_NE(navigator->routeStack().last(), Routes::payment);

    terminal.server.clearFaults();
    click(c->retryButton());
    settle(c);
    EXPECT_FALSE(c->retryButton()->isVisible());
    EXPECT_TRUE(shownTexts(c).join(u'|').contains(brevane::tr(QStringLiteral("payment.subTotal"))));
    EXPECT_EQ(c->split().state().mainOrder.guest, 3);
    EXPECT_TRUE(c->canPay());
}

INSTANTIATE_TEST_SUITE_P(
    Read, SplitbillFailedRead,
    ::testing::Values(FailedReadCase{"ServerError", RouteFault::error(500, "serverError")},
                      FailedReadCase{"Unreadable", RouteFault::reply(200, Json{{"result", "x"}})}),
    [](const auto &info) { return std::string(info.param.name); });

// Back from the payment the read fails: the split made is not shown while the order cannot be
// read; the retry that reads it unchanged shows the split as it was.
TEST_F(SplitbillScreenTest, AReadFailingBackFromThePaymentHidesTheSplitUntilTheRetry)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    c->newButton()->click();
    settle(c);
    // One coffee goes to the sub-receipt, which makes the split payable; otherwise the tap below
    // would not reach the payment screen.
    click(c->mainMoveCells()[1]->oneStepButton());
    settle(c);
    c->payWrapper()->tap();
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::payment; }));
    // Set once the payment is open and removed after the checks, so the order was read well at
    // first and the read on the way back is the one that fails.
    terminal.server.setFault("GET", "/pos/order/", RouteFault::error(500, "serverError"));
    navigator->pop();
    // Waiting for the failure itself is needed: right after pop() no handler may be running yet,
    // and settle() alone could return before the read has begun.
    ASSERT_TRUE(waitUntil([&] { return c->split().readFailed(); }));
    settle(c);
    ASSERT_NO_FATAL_FAILURE(expectNoFiguresButTheRetry(c));

    terminal.server.clearFaults();
    click(c->retryButton());
    settle(c);
    EXPECT_FALSE(c->retryButton()->isVisible());
    ASSERT_EQ(c->cards().size(), 1) << "the order is unchanged: the split stays";
    EXPECT_TRUE(c->cards()[0]->isVisible());
    EXPECT_EQ(quantities(c->split().state().subOrders[0]), (QList<qint64>{1}));
    EXPECT_TRUE(c->canPay());
}

TEST_F(SplitbillScreenTest, PayOpensThePaymentWithTheSubReceiptsFirst)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    c->newButton()->click();
    settle(c);
    click(c->mainMoveCells()[1]->oneStepButton());
    settle(c);
    ASSERT_TRUE(c->canPay());
    c->payWrapper()->tap();
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::payment; }));
    // The payment receives the split as JSON texts in its route argument, so the test parses them
    // back. The sub-receipt comes first and the main receipt last, each with its own share of
    // lines and guests.
    const QVariantMap argument = navigator->currentRoute().argument.toMap();
    EXPECT_EQ(argument.value("backRoute").toString(), Routes::table);
    EXPECT_EQ(argument.value("table").toString(), "T03");
    const QStringList orders = argument.value("orders").toStringList();
    ASSERT_EQ(orders.size(), 2);
    const Order sub = Order::fromJson(Json::parse(orders[0].toStdString()));
    const Order main = Order::fromJson(Json::parse(orders[1].toStdString()));
    EXPECT_EQ(sub.items.size(), 1);
    EXPECT_EQ(sub.guest, 1);
    EXPECT_EQ(main.guest, 2);
    EXPECT_EQ(quantities(main), (QList<qint64>{2, 1}));
    EXPECT_TRUE(onlyReads());
}

// Back from the payment screen the order is read again: a split the server's order no longer
// matches (another terminal deleted the coffee the sub-receipt holds) starts again from the
// order as it is now; an unchanged one stays as it was.
TEST_F(SplitbillScreenTest, BackFromThePaymentTheOrderIsReadAgain)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    const auto payAndGoBack = [&] {
        c->payWrapper()->tap();
        ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::payment; }));
        // Counted after the payment has opened and before leaving it, so an order read made on the
        // way there is not taken for the new one.
        const size_t reads = terminal.server.requests().count("GET", "/api/pos/order/");
        navigator->pop();
        // A higher count proves the read was sent, and no running handler that its answer was
        // dealt with. Either condition alone could hold too early, with the old split still on
        // show.
        ASSERT_TRUE(waitUntil([&] {
            return terminal.server.requests().count("GET", "/api/pos/order/") > reads &&
                   c->split().runningHandlers() == 0;
        }));
        settle(c);
    };
    c->newButton()->click();
    settle(c);
    click(c->mainMoveCells()[1]->oneStepButton());
    settle(c);
    payAndGoBack();
    ASSERT_EQ(c->cards().size(), 1) << "the order is unchanged: the split stays";
    EXPECT_EQ(quantities(c->split().state().subOrders[0]), (QList<qint64>{1}));

    deleteLineElsewhere(terminal.server.data(), 1, 1);
    payAndGoBack();
    EXPECT_TRUE(c->cards().isEmpty());
    // The coffee the sub-receipt held is back on the main receipt, and the deletion stands beside
    // it as -2. The sum for coffee is therefore 0.
    EXPECT_EQ(quantities(c->split().state().mainOrder), (QList<qint64>{2, 2, -2}));
}

TEST_F(SplitbillScreenTest, StaffBelowThePaymentLevelIsAskedForAPassword)
{
    terminal.signOut();
    terminal.signIn(QStringLiteral("4444")); // level 30
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    // Shows that the receipts themselves may be paid, so what stops the tap below is the user's
    // level and not the split.
    ASSERT_TRUE(c->canPay());
    c->payWrapper()->tap();
    ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() != nullptr; }));
    EXPECT_EQ(navigator->routeStack().last(), Routes::splitBill);
    SignInTerminal::openDialog()->reject();
    pumpEvents(20);
    EXPECT_EQ(navigator->routeStack().last(), Routes::splitBill);
}

TEST_F(SplitbillScreenTest, GuestButtonsOpenTheDialogWithTheReceiptsGuests)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    c->mainGuestButton()->click();
    TableGuestDialog *dialog = nullptr;
    // The dialog is looked up again on each poll because it may not exist right after the click,
    // and being found is not enough: it must also be shown.
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<TableGuestDialog *>();
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(keyboardWholeNumber(dialog->keyboardBloc()->value()), 3);
    // Clears the 3 the dialog opened with, so that the pressed 4 stands alone as the new number of
    // guests.
    dialog->keyboardBloc()->add(ClearValue{true});
    dialog->keyboardBloc()->add(PressNumber{true, qint64(4)});
    pumpEvents(10);
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return c->split().state().mainOrder.guest == 4; }));
    EXPECT_EQ(c->mainGuestButton()->text(), "Guests: 4");

    // A sub-receipt's guest button works on the selected card only.
    c->newButton()->click();
    settle(c);
    c->newButton()->click();
    settle(c);
    // The second receipt was put in front and selected, so position 0 is the active card and
    // position 1 the older one.
    EXPECT_TRUE(c->cards()[0]->guestButton()->isEnabled());
    EXPECT_FALSE(c->cards()[1]->guestButton()->isEnabled());
}

TEST_F(SplitbillScreenTest, RandomUseOfTheControlsKeepsEveryUnitAndGuest)
{
    SplitbillContent *c = open();
    ASSERT_NE(c, nullptr);
    // Keyed by menu code, which is enough here because the order's two lines are different
    // products. The start is 2 and 2, and that sum over all receipts must hold after each step.
    auto totals = [&] {
        std::map<QString, qint64> out;
        const SplitbillState &s = c->split().state();
        auto count = [&](const Order &order) {
            for (const OrderItem &line : order.items)
                out[line.menuCode] += line.quantity;
        };
        count(s.mainOrder);
        for (const Order &sub : s.subOrders)
            count(sub);
        return out;
    };
    auto guests = [&] {
        const SplitbillState &s = c->split().state();
        qint64 sum = s.mainOrder.guest;
        for (const Order &sub : s.subOrders)
            sum += sub.guest;
        return sum;
    };
    const auto loaded = totals();
    const qint64 loadedGuests = guests();
    // The fixed seed makes the 120 steps the same on each run, so a step number from a failure can
    // be reached again.
    QRandomGenerator random(1214);
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        const int cards = int(c->cards().size());
        switch (random.bounded(7)) {
        case 0:
            if (c->newButton())
                c->newButton()->click();
            break;
        case 1:
            if (cards)
                c->cards()[int(random.bounded(cards))]->selectButton()->click();
            break;
        case 2:
            // Only one draw in three really deletes, so that receipts live long enough to be
            // filled and moved about.
            if (cards && random.bounded(3) == 0)
                c->cards()[int(random.bounded(cards))]->deleteButton()->click();
            break;
        case 3: {
            // The keypad: empty, a valid or a too large value.
            const int digit = int(random.bounded(5));
            // A draw of 0 presses nothing. The text made by toLatin1() lasts until the end of this
            // statement, so the pointer stays valid throughout clickKey().
            if (digit)
                clickKey(c, QStringLiteral("caculatorButton_%1").arg(digit).toLatin1().constData());
            break;
        }
        case 4:
            if (!c->mainMoveCells().isEmpty()) {
                auto *cell =
                    c->mainMoveCells()[int(random.bounded(int(c->mainMoveCells().size())))];
                // Either arrow may be disabled at this moment. The click is sent all the same,
                // since a greyed arrow must leave the units where they are.
                click(random.bounded(2) ? cell->oneStepButton() : cell->moveAllButton());
            }
            break;
        // Takes the draws 5 and 6, so moving units back is tried twice as often as each other
        // action. Cards that are not selected are skipped.
        default:
            for (SubReceiptCard *card : c->cards()) {
                if (!card->isSelected() || card->moveCells().isEmpty())
                    continue;
                auto *cell = card->moveCells()[int(random.bounded(int(card->moveCells().size())))];
                click(random.bounded(2) ? cell->oneStepButton() : cell->moveAllButton());
            }
            break;
        }
        settle(c);
        // A number too large for the line opens an alert. It is closed before the next step so
        // that it does not pile up or cover the page.
        takeAlert();
        ASSERT_EQ(totals(), loaded);
        ASSERT_EQ(guests(), loadedGuests);
        const SplitbillState &s = c->split().state();
        ASSERT_TRUE(s.indexSelected == -1 ||
                    (s.indexSelected >= 0 && s.indexSelected < s.subOrders.size()));
    }
    EXPECT_TRUE(onlyReads());
}

} // namespace
} // namespace brevane::test
