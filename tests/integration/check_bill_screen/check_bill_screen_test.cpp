// The check-bill screen in the navigator of a 1280x720 window, against the stand-in store server
// and the printer simulator.

#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_center.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_left.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_right.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/shell/navigator.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/shell/unknown_screen.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/signin_test_support.h"

#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

class CheckBillScreenTest : public ::testing::Test
{
protected:
    CheckBillScreenTest()
    {
        terminal.signIn(QStringLiteral("1111"));
        FileReader::secondDisplay = false;
        printer.start();
        ReceiptConfig::printerType = QStringLiteral("0");
        ReceiptConfig::printerInfo = printer.address();
        window.resize(1280, 720);
        navigator = new Navigator(&window);
        window.setCentralWidget(navigator);
        WindowHelper::setWindow(&window);
        window.show();
        navigator->pushNamed(Routes::top);
    }
    ~CheckBillScreenTest() override
    {
        for (QDialog *dialog : window.findChildren<QDialog *>())
            dialog->reject();
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(50);
        WindowHelper::setWindow(nullptr);
        FileReader::secondDisplay.reset();
        ReceiptConfig::reset();
    }

    Order demoOrder(int sequence)
    {
        for (const Json &order : terminal.server.data().get("orders")) {
            if (order.value("order_sequence", Json()) == Json(sequence))
                return Order::fromJson(order);
        }
        ADD_FAILURE() << "no demo order " << sequence;
        return Order{};
    }
    // Opens the screen with `orders` and waits until it shows the order's detail.
    CheckBillScreen *openScreen(QList<Order> orders)
    {
        CheckBillArguments arguments;
        arguments.orders = std::move(orders);
        auto *screen = qobject_cast<CheckBillScreen *>(
            navigator->pushNamed(Routes::checkBill, QVariant::fromValue(arguments)));
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screenStates.clear();
        QObject::connect(screen->checkBillBloc(), &BlocBase::stateChanged, screen, [this, screen] {
            screenStates << checkBillStateName(screen->checkBillBloc()->state());
        });
        EXPECT_TRUE(
            waitUntil([&] { return screen->center()->view() == CheckBillCenter::View::Detail; }));
        pumpEvents(20);
        return screen;
    }
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir + "/checkbill2");
        window.grab().save(dir + "/checkbill2/" + name + ".png");
    }
    void tap(AuthorizeWrapper *control)
    {
        ASSERT_TRUE(control);
        click(control->findChild<QWidget *>("authorize_tap_area"));
        pumpEvents(20);
    }

    SignInTerminal terminal;
    PrinterSimulator printer;
    QMainWindow window;
    Navigator *navigator = nullptr;
    QStringList screenStates;
};

TEST_F(CheckBillScreenTest, OpensOnTheDetailOfTheOrderWithTheCategoriesOnTheLeft)
{
    CheckBillArguments arguments;
    arguments.orders = {demoOrder(1)};
    auto *screen = qobject_cast<CheckBillScreen *>(
        navigator->pushNamed(Routes::checkBill, QVariant::fromValue(arguments)));
    ASSERT_TRUE(screen);
    QStringList states;
    QObject::connect(screen->checkBillBloc(), &BlocBase::stateChanged, screen,
                     [&] { states << checkBillStateName(screen->checkBillBloc()->state()); });
    ASSERT_TRUE(
        waitUntil([&] { return screen->center()->view() == CheckBillCenter::View::Detail; }));
    pumpEvents(20);
    // The opening's first Loading comes while the screen is built, before anyone can listen.
    EXPECT_EQ(states.join(","),
              "FetchCategoryPromotionsSuccess,Loading,SplitBillScreenRequestSuccess");
    EXPECT_EQ(screen->left()->entryTitles(),
              (QStringList{"Cash", "Credit", "EMoney", "Voucher", "Unpaid",
                           brevane::tr(QStringLiteral("action.detail"))}));
    EXPECT_EQ(screen->center()->title(), "Detail");

    // The bill detail: one tax row per rate, in the order's order.
    const Order &order = screen->checkBillBloc()->currentOrder();
    EXPECT_EQ(screen->right()->detailAmount("total"), screen->checkBillBloc()->strTotal());
    EXPECT_EQ(screen->right()->detailAmount("due"), screen->checkBillBloc()->strDue());
    for (int i = 0; i < order.taxList.size(); ++i)
        EXPECT_FALSE(screen->right()->detailAmount(QStringLiteral("vat_%1").arg(i)).isEmpty());
    EXPECT_TRUE(screen->right()
                    ->detailAmount(QStringLiteral("vat_%1").arg(order.taxList.size()))
                    .isEmpty());
    shot("check-bill-detail");
}

TEST_F(CheckBillScreenTest, TheRouteWithoutOrdersOpensTheUnknownScreen)
{
    QWidget *page =
        navigator->pushNamed(Routes::checkBill, QVariant::fromValue(CheckBillArguments{}));
    EXPECT_TRUE(qobject_cast<UnknownScreen *>(page));
    page = navigator->pushNamed(Routes::checkBill);
    EXPECT_TRUE(qobject_cast<UnknownScreen *>(page));
}

TEST_F(CheckBillScreenTest, ACardPaymentIsSubmittedPrintedAndTheScreenReturnsBelow)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    // The credit category: a card tile covers the bill.
    screen->checkBillBloc()->add(CheckBillOpenCategoryRequest{QStringLiteral("Credit")});
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::Promotions &&
               window.findChild<QWidget *>("promotion_widget_Credit_VISA");
    }));
    pumpEvents(20);
    auto *visa = window.findChild<QWidget *>("promotion_widget_Credit_VISA");
    click(visa->findChild<QWidget *>("authorize_tap_area"));
    ASSERT_TRUE(waitUntil([&] { return screen->checkBillBloc()->due() <= 0; }));
    pumpEvents(20);
    shot("check-bill-credit");

    QPointer<CheckBillScreen> guard(screen);
    tap(screen->right()->payButton());
    ASSERT_TRUE(waitUntil([&] { return !guard; }, 15000));
    EXPECT_EQ(navigator->routeStack(), QStringList{Routes::top});
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/submit-checkbill/"), 1u);
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
}

TEST_F(CheckBillScreenTest, CashWithChangeShowsTheChangeDialogBeforeReturning)
{
    navigator->pushNamed(Routes::orderList);
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    screen->checkBillBloc()->add(CheckBillCashInRequest{10000000});
    ASSERT_TRUE(waitUntil([&] { return screen->checkBillBloc()->change() > 0; }));
    pumpEvents(20);
    QPointer<CheckBillScreen> guard(screen);
    tap(screen->right()->payButton());
    QDialog *change = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            change = window.findChild<QDialog *>("change_dialog");
            return change != nullptr;
        },
        15000));
    pumpEvents(20);
    shot("check-bill-change");
    EXPECT_TRUE(guard) << "the screen waits for the OK";
    click(change->findChild<QPushButton *>("change_dialog_ok"));
    ASSERT_TRUE(waitUntil([&] { return !guard; }));
    EXPECT_EQ(navigator->routeStack(), (QStringList{Routes::top, Routes::orderList}));
}

TEST_F(CheckBillScreenTest, ARefusedPaymentShowsItsMessageOnceAndTheTipDialogStartsFromTheChange)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    tap(screen->right()->payButton());
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }));
    EXPECT_EQ(DialogService::contexts().size(), 1);
    for (QDialog *dialog : DialogService::contexts())
        dialog->reject();

    screen->checkBillBloc()->add(CheckBillCashInRequest{300000});
    ASSERT_TRUE(waitUntil([&] { return screen->checkBillBloc()->change() > 0; }));
    pumpEvents(20);
    tap(screen->right()->tipButton());
    QDialog *tipDialog = window.findChild<QDialog *>("tip_dialog");
    ASSERT_TRUE(tipDialog);
    auto *keypad = tipDialog->findChild<KeyboardActionWidget *>();
    ASSERT_TRUE(keypad);
    EXPECT_EQ(keypad->displayedValue(), Pipe::currencyFormat(screen->checkBillBloc()->change(), 0));
    shot("check-bill-tip");
    click(tipDialog->findChild<QPushButton *>("tip_cancel"));
    pumpEvents(20);
    EXPECT_EQ(screen->checkBillBloc()->tip(), 0);
}

} // namespace
