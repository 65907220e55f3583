// The check-bill screen in the navigator of a 1280x720 window, against the stand-in store server
// and the printer simulator.

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/order_repository.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_bills_strip.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_center.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_discount_panel.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_item_discount_panel.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_left.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_right.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_voucher_panel.h"
#include "app/view_desktop/screens/payment/e_payment_dialog.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/shell/unknown_screen.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/receipt_amounts.h"
#include "tests/support/receipt_marks.h"
#include "tests/support/second_display_simulator.h"
#include "tests/support/signin_test_support.h"
#include "tests/support/unconnectable_port.h"

#include <QDialog>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// Drives the check-bill screen as a cashier would, from a signed-in terminal with a printer
// listening, and checks what it shows, sends and prints. The fixture builds window and navigator;
// most tests then push the screen through openScreen, which returns once the order's detail is up.
// From there a test either taps widgets found by object name or adds a request to the screen's
// bloc, and waits for the bloc to have no running handler before it reads anything. Server data,
// faults and settings must be in place before the step that reads them.
class CheckBillScreenTest : public ::testing::Test
{
protected:
    // The terminal signs in first, then the settings are written and the printer is started before
    // its address is read, and only then is the window built. The second display is off by
    // default, so a test that wants one turns it on itself. The top route is pushed last and stays
    // at the bottom of the stack, which is what the teardown pops back to.
    CheckBillScreenTest()
    {
        terminal.signIn(QStringLiteral("1111"));
        settings.config([&](FileReader::Settings &s) { s.secondDisplay = false; });
        printer.start();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
        window.resize(1280, 720);
        navigator = new Navigator(RouteGenerator::table(), &window);
        window.setCentralWidget(navigator);
        WindowHelper::setWindow(&window);
        window.show();
        navigator->pushNamed(Routes::top);
    }
    // Runs before the members are destroyed, so the window and navigator still exist here. Dialogs
    // go first, then the pages above the top route, then a short pump lets deferred deletions run
    // while the server and printer are still there. The helper's window pointer is cleared last,
    // because the window it points to dies right after this body.
    ~CheckBillScreenTest() override
    {
        for (QDialog *dialog : window.findChildren<QDialog *>())
            dialog->reject();
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(50);
        WindowHelper::setWindow(nullptr);
    }

    // Finds the order in the server's data as it is now, so a change a test made to the stored
    // orders shows in the result. When no order has that sequence, the failure is recorded and an
    // empty order is returned, since a function with a return value cannot use the ASSERT macros.
    Order demoOrder(int sequence)
    {
        for (const Json &order : terminal.server.data().get("orders")) {
            // The null default makes an order without the key compare unequal, as null never
            // equals a number.
            if (order.value("order_sequence", Json()) == Json(sequence))
                return Order::fromJson(order);
        }
        ADD_FAILURE() << "no demo order " << sequence;
        return Order{};
    }
    // Opens the screen with `orders` and waits until it shows the order's detail.
    CheckBillScreen *openScreen(QList<Order> orders)
    {
        // Pushes the route with typed arguments, then listens to the bloc and waits for the Detail
        // view. Tests that expect another outcome, such as a failed opening, push the route
        // themselves.
        CheckBillArguments arguments;
        arguments.orders = std::move(orders);
        auto *screen = qobject_cast<CheckBillScreen *>(
            navigator->pushNamed(Routes::checkBill, QVariant::fromValue(arguments)));
        // EXPECT with an early return stands in for ASSERT, which does not compile in a function
        // that returns a value. Callers therefore check the pointer before they use it.
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        // Emptied so that counts and names in the list belong to this opening alone when a test
        // opens the screen more than once.
        screenStates.clear();
        // The screen is the connection's context object, so Qt drops the connection when the
        // screen is destroyed and the lambda cannot run with a dead pointer.
        QObject::connect(screen->checkBillBloc(), &BlocBase::stateChanged, screen, [this, screen] {
            screenStates << checkBillStateName(screen->checkBillBloc()->state());
        });
        // A timeout here marks the test as failed but still returns the screen, so the test goes
        // on to its own checks.
        EXPECT_TRUE(
            waitUntil([&] { return screen->center()->view() == CheckBillCenter::View::Detail; }));
        pumpEvents(20);
        return screen;
    }
    // Does nothing unless BREVANE_SHOTS_DIR is set, so ordinary runs write no files. A repeated
    // name replaces the earlier picture, so names have to differ between tests.
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir + "/checkbill2");
        window.grab().save(dir + "/checkbill2/" + name + ".png");
    }
    // The tile of that name on screen now (a panel being replaced may still hold an old one).
    QWidget *shownTile(const char *name)
    {
        // Returns the first visible match or null, which lets callers use the call itself as a
        // wait condition. Keeping the pointer across a state change is risky, as the panel may be
        // rebuilt; tests look the tile up again instead.
        for (QWidget *tile : window.findChildren<QWidget *>(name)) {
            if (tile->isVisible())
                return tile;
        }
        return nullptr;
    }
    // Clicks the inner tap area rather than the wrapper, then gives the screen 20 ms to react. The
    // ASSERT leaves only this helper: after a null control the test is marked failed but
    // continues.
    void tap(AuthorizeWrapper *control)
    {
        ASSERT_TRUE(control);
        click(control->findChild<QWidget *>("authorize_tap_area"));
        pumpEvents(20);
    }

    // Declaration order matters. The settings reference below binds to a member of the terminal,
    // so the terminal must come first; and because members are destroyed in reverse, the window
    // goes before the printer and the server it talks to.
    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    PrinterSimulator printer;
    QMainWindow window;
    // Not owned here: the window takes the navigator over as its central widget and deletes it.
    Navigator *navigator = nullptr;
    // Names of the bloc's states since the last openScreen, in order. The states emitted while the
    // screen was being built are missing, as the listener is connected after the push.
    QStringList screenStates;
};

// An opening that cannot read the bill: the order's read fails, or the receipt lists fail for an
// order showing a payment made before (receipts of it may stand). The screen shows none of the
// bill's figures (no lines, reductions, payments or amounts), takes no payment, and offers its
// retry; the retry, the server answering again, opens the bill as usual.
struct UnreadOpeningCase
{
    // Becomes the last part of the test's name, so it may hold only letters and digits and must
    // differ between cases.
    const char *name;
    // Path of the GET request that is made to answer 500 during the opening.
    const char *failingRead;
    // Whether the stored order is given a payment time before the opening, which is what brings
    // the receipt lists into play.
    bool paidBefore;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const UnreadOpeningCase &c, std::ostream *out)
{
    *out << c.name;
}

class CheckBillUnreadOpening : public CheckBillScreenTest,
                               public ::testing::WithParamInterface<UnreadOpeningCase>
{
};

// Opens against a failing read, checks that nothing of the bill is shown and nothing can be paid,
// then lets the server answer and retries on the same screen.
TEST_P(CheckBillUnreadOpening, ShowsNoFiguresAndOffersItsRetry)
{
    // Changes the stored order before demoOrder reads it, so both the argument handed to the
    // screen and the server's own copy carry the payment time.
    if (GetParam().paidBefore) {
        terminal.server.data().update("orders", [](Json &orders) {
            for (Json &order : orders) {
                if (order.value("order_sequence", Json()) == Json(1))
                    order["pay_at"] = "1105";
            }
            return 0;
        });
    }
    // Set before the push, because the opening's reads start with it.
    terminal.server.setFault("GET", GetParam().failingRead, RouteFault::error(500, "serverError"));
    CheckBillArguments arguments;
    arguments.orders = {demoOrder(1)};
    // Pushed directly: openScreen would wait for the Detail view, which must not appear here.
    auto *screen = qobject_cast<CheckBillScreen *>(
        navigator->pushNamed(Routes::checkBill, QVariant::fromValue(arguments)));
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    QPushButton *retry = nullptr;
    // Both conditions are needed. The button alone could be seen while a handler is still working,
    // and idle handlers alone do not show that the retry is offered.
    ASSERT_TRUE(waitUntil([&] {
        retry = screen->findChild<QPushButton *>(QStringLiteral("check_bill_retry_button"));
        return bloc->runningHandlers() == 0 && retry && retry->isVisible();
    }));
    // Closes whatever dialogs the failed read brought up, so that the tap on pay and the click on
    // retry below reach the screen itself.
    for (QDialog *dialog : window.findChildren<QDialog *>())
        dialog->reject();
    pumpEvents(20);
    for (const char *row : {"total", "due"})
        EXPECT_EQ(shownTile(row), nullptr) << row;
    EXPECT_NE(screen->center()->view(), CheckBillCenter::View::Detail);
    EXPECT_TRUE(screen->right()->payButton()->isDisable());
    // Taps the disabled button on purpose. The 200 ms afterwards give a submission that should not
    // happen time to reach the server, so the count of zero means something.
    tap(screen->right()->payButton());
    pumpEvents(200);
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/submit-checkbill/"), 0u);
    EXPECT_EQ(navigator->currentPage(), screen);

    // The faults have to be lifted before the click, or the retry would meet the same 500.
    terminal.server.clearFaults();
    click(retry);
    ASSERT_TRUE(
        waitUntil([&] { return screen->center()->view() == CheckBillCenter::View::Detail; }));
    pumpEvents(20);
    EXPECT_FALSE(bloc->openingFailed());
    // The lookup ignores visibility, so null means the button has been removed and not merely
    // hidden.
    EXPECT_EQ(screen->findChild<QPushButton *>(QStringLiteral("check_bill_retry_button")), nullptr);
    EXPECT_NE(shownTile("total"), nullptr);
    EXPECT_GT(bloc->total(), 0);
    EXPECT_FALSE(screen->right()->payButton()->isDisable());
}

// Gives two tests, for instance
// Opening/CheckBillUnreadOpening.ShowsNoFiguresAndOffersItsRetry/OrderUnread. Only the receipts
// case needs an order paid before.
INSTANTIATE_TEST_SUITE_P(Opening, CheckBillUnreadOpening,
                         ::testing::Values(UnreadOpeningCase{"OrderUnread", "/pos/order/", false},
                                           UnreadOpeningCase{"ReceiptsUntold", "/pos/receipts/",
                                                             true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Pushes the route itself in order to record the states in a list of its own and compare the whole
// sequence, not just the end of it.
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
    // With n rates the rows are vat_0 to vat_(n-1), so the check after the loop asks for vat_n and
    // expects nothing. For an order with one rate, vat_0 has a text and vat_1 is empty.
    for (int i = 0; i < order.taxList.size(); ++i)
        EXPECT_FALSE(screen->right()->detailAmount(QStringLiteral("vat_%1").arg(i)).isEmpty());
    EXPECT_TRUE(screen->right()
                    ->detailAmount(QStringLiteral("vat_%1").arg(order.taxList.size()))
                    .isEmpty());
    shot("check-bill-detail");
}

// A state of the holder that changes nothing shown keeps every widget of the three columns, so a
// control about to be tapped stays under the finger; a changed amount replaces only the part of
// the right column that shows it, and another open category only moves the mark on the left.
TEST_F(CheckBillScreenTest, AStateThatChangesNothingShownKeepsTheColumnsWidgets)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    // Searches below one column instead of the whole window, since names such as "total" must be
    // found in the column under test. Hidden widgets are passed over.
    const auto visible = [](QWidget *root, const char *name) -> QWidget * {
        for (QWidget *widget : root->findChildren<QWidget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    };
    const auto entries = [&] {
        QList<CategoryPromotionWidget *> shown;
        for (auto *entry : screen->left()->findChildren<CategoryPromotionWidget *>()) {
            if (entry->isVisible())
                shown << entry;
        }
        return shown;
    };
    // Waits for at least this many states since the opening and for the handlers to finish: the
    // count shows that the request was taken up, the idle bloc that nothing more is coming.
    // Callers read the count before they add the request and pass the sum.
    const auto settle = [&](qsizetype states) {
        EXPECT_TRUE(waitUntil(
            [&] { return screenStates.size() >= states && bloc->runningHandlers() == 0; }));
        pumpEvents(20);
    };

    const QList<CategoryPromotionWidget *> entriesBefore = entries();
    // Five payment categories and the detail entry. The count also keeps the later list
    // comparisons from passing on two empty lists.
    ASSERT_EQ(entriesBefore.size(), 6);
    // QPointer turns null when its widget is destroyed. A raw pointer could compare equal to a new
    // widget that was allocated at the old address, and a replacement would go unnoticed.
    QPointer<QWidget> back = screen->right()->backButton();
    QPointer<QWidget> voucherTile = visible(screen->right(), "summary_Voucher");
    QPointer<QWidget> tipRow = visible(screen->right(), "tip");
    QPointer<QWidget> totalRow = visible(screen->right(), "total");
    QPointer<QWidget> card = visible(screen->center(), "check_bill_order_card");
    // Needed for the comparisons below: a widget missing from the start would later compare null
    // with null and pass.
    ASSERT_TRUE(back && voucherTile && tipRow && totalRow && card);

    // The detail asked again: a loading state and the same detail.
    qsizetype seen = screenStates.size();
    bloc->add(CheckBillDetailViewRequest{});
    settle(seen + 2);
    EXPECT_EQ(entries(), entriesBefore);
    EXPECT_EQ(screen->right()->backButton(), back.data());
    EXPECT_EQ(visible(screen->right(), "summary_Voucher"), voucherTile.data());
    EXPECT_EQ(visible(screen->right(), "tip"), tipRow.data());
    EXPECT_EQ(visible(screen->center(), "check_bill_order_card"), card.data());
    EXPECT_EQ(screen->center()->view(), CheckBillCenter::View::Detail);

    // A tip: the bill detail shows it, the rest stays.
    seen = screenStates.size();
    // Three states are awaited for the tip. The tip row must stay the same widget and only change
    // its text.
    bloc->add(CheckBillInputTipRequest{5000});
    settle(seen + 3);
    EXPECT_EQ(visible(screen->right(), "tip"), tipRow.data()) << "the row shows the new amount";
    EXPECT_EQ(visible(screen->right(), "total"), totalRow.data());
    EXPECT_EQ(screen->right()->detailAmount("tip"), bloc->strTip());
    // The tax row came with the opening's answers, among the rows kept: top to bottom as made.
    int above = -1;
    // Compares the rows' top edges in the coordinates of the right column. Starting from -1 lets a
    // first row at 0 pass; after that each row must lie strictly below the one before it.
    for (const char *key : {"subTotal", "vat_0", "total", "tip", "due", "change"}) {
        QWidget *row = visible(screen->right(), key);
        ASSERT_TRUE(row) << key;
        const int top = row->mapTo(screen->right(), QPoint()).y();
        EXPECT_GT(top, above) << key;
        above = top;
    }
    // Rules out that the row and the bloc agreed above only because both still showed a zero tip.
    EXPECT_NE(bloc->strTip(), Pipe::currencyFormat(0, bloc->decimalDigits()));
    EXPECT_EQ(screen->right()->backButton(), back.data());
    EXPECT_EQ(visible(screen->right(), "summary_Voucher"), voucherTile.data());
    EXPECT_EQ(entries(), entriesBefore);

    // Another category: the same entries, the mark moved to it.
    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Cash")});
    // Waits for the view instead of a number of states, as the view is what the request is meant
    // to change.
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::Cash &&
               bloc->runningHandlers() == 0;
    }));
    pumpEvents(20);
    // Has to stop the test on a mismatch: the loop below dereferences the old pointers, which is
    // valid only if they are still the shown entries.
    ASSERT_EQ(entries(), entriesBefore);
    for (CategoryPromotionWidget *entry : entriesBefore)
        EXPECT_EQ(entry->selected(), entry->title() == "Cash") << entry->title().toStdString();
    EXPECT_EQ(screen->right()->backButton(), back.data());
}

// Order 1 holds beef pho (its 10% held in the price) and iced milk coffee (2 x 35,000, 10% added
// on top): the tax row holds both, and reads as the check bill prints it (a template prints its
// tax rows and total as QR codes).
TEST_F(CheckBillScreenTest, TheTaxRowHoldsTheTaxAddedOnTopAndTheTaxHeldInPrices)
{
    // The template prints one QR code per tax row and one for the total, so that the text can be
    // read back from the printed image. It is set before the screen opens.
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        s.checkBillTemplate = {
            Json{{"type", "list"},
                 {"key", "taxList"},
                 {"value", Json{{"type", "qr"}, {"value", "tax {{:name}} {{:value}}"}}}},
            Json{{"type", "qr"}, {"value", "total {{:total}}"}}};
    });
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->right()->detailAmount("subTotal"), "200,000");
    const QString tax = screen->right()->detailAmount("vat_0");
    // The coffee alone adds 10% of 70,000, which is 7,000 and takes the total from 200,000 to
    // 207,000. A row above 7,000 therefore must also count the tax inside the pho's price, which
    // the total does not add again. The comma is stripped before the text is parsed.
    EXPECT_GT(QLocale::c().toDouble(QString(tax).remove(',')), 7000) << tax.toStdString();
    EXPECT_TRUE(screen->right()->detailAmount("vat_1").isEmpty());
    EXPECT_EQ(screen->right()->detailAmount("total"), "207,000");
    // The row's title reads as the payment screen's: one space between the word and the rate.
    const auto *taxRow = screen->right()->findChild<QWidget *>(QStringLiteral("vat_0"));
    ASSERT_NE(taxRow, nullptr);
    // Collects the texts of the row's elements, so the title has to be one element reading exactly
    // "VAT 10%"; a doubled space or a title split over two elements fails.
    QStringList texts;
    for (const TextElement *text : taxRow->findChildren<TextElement *>())
        texts << text->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("VAT 10%"))) << texts.join('|').toStdString();

    tap(screen->right()->reprintButton());
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    // Compares the complete list of marks, so a second tax row or a missing total fails as well.
    // The tax is the text read from the screen, which ties the print to what the cashier sees.
    EXPECT_EQ(receiptMarks(printer.jobs().last().image()),
              (QStringList{"tax 10 " + tax, "total 207,000"}));
}

TEST_F(CheckBillScreenTest, TheRouteTakesTheOpenersArgumentsAndWithoutOrdersOpensTheUnknownScreen)
{
    // Three openings that carry no usable order: empty arguments, no arguments and a text that is
    // not an order. None may end on a half-built check-bill screen.
    QWidget *page =
        navigator->pushNamed(Routes::checkBill, QVariant::fromValue(CheckBillArguments{}));
    EXPECT_TRUE(qobject_cast<UnknownScreen *>(page));
    page = navigator->pushNamed(Routes::checkBill);
    EXPECT_TRUE(qobject_cast<UnknownScreen *>(page));
    page = navigator->pushNamed(
        Routes::checkBill, QVariantMap{{QStringLiteral("orders"), QStringList{"not an order"}}});
    EXPECT_TRUE(qobject_cast<UnknownScreen *>(page));

    // The openers' own form: the table's code and the orders as their JSON texts.
    const QString order = QString::fromStdString(demoOrder(1).toJson().dump());
    // The same route also accepts a map. The order travels as JSON text and the table only as its
    // code, which the screen turns into a table that answers to "T03".
    page = navigator->pushNamed(Routes::checkBill,
                                QVariantMap{{QStringLiteral("table"), QStringLiteral("T03")},
                                            {QStringLiteral("orders"), QStringList{order}},
                                            {QStringLiteral("backRoute"), Routes::table}});
    auto *screen = qobject_cast<CheckBillScreen *>(page);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->table()->idText(), "T03");
    ASSERT_TRUE(
        waitUntil([&] { return screen->center()->view() == CheckBillCenter::View::Detail; }));
    EXPECT_EQ(screen->checkBillBloc()->currentOrder().orderCode, Json(1));
}

TEST_F(CheckBillScreenTest, ACardPaymentIsSubmittedPrintedAndTheScreenReturnsBelow)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    // The credit category: a card tile covers the bill.
    screen->checkBillBloc()->add(CheckBillOpenCategoryRequest{QStringLiteral("Credit")});
    QWidget *visa = nullptr;
    // The tile is looked up anew at every poll, because the panel may be replaced while the
    // category opens. Waiting for the handlers too keeps the click from landing on a tile about to
    // go.
    ASSERT_TRUE(waitUntil([&] {
        visa = shownTile("promotion_widget_VISA");
        return screen->center()->view() == CheckBillCenter::View::Card && visa &&
               screen->checkBillBloc()->runningHandlers() == 0;
    }));
    click(visa->findChild<QWidget *>("authorize_tap_area"));
    ASSERT_TRUE(waitUntil([&] { return screen->checkBillBloc()->due() <= 0; }));
    pumpEvents(20);
    shot("check-bill-credit");

    // The screen is destroyed when it returns to the page below, and this pointer then turns null.
    // That is how the tests detect the return; the plain pointer must not be used afterwards.
    QPointer<CheckBillScreen> guard(screen);
    tap(screen->right()->payButton());
    ASSERT_TRUE(waitUntil([&] { return !guard; }, 15000));
    EXPECT_EQ(navigator->routeStack(), QStringList{Routes::top});
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/submit-checkbill/"), 1u);
    // The printer is waited for separately, since the screen may be gone before the job has
    // arrived.
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
}

// Two bills: the first one's payment is taken here and sent with the last one's, so until the
// server has a bill, before its submit and after a failed one, the strip does not call it paid.
TEST_F(CheckBillScreenTest, TheBillsStripCallsABillPaidOnceTheServerHasIt)
{
    CheckBillScreen *screen = openScreen({demoOrder(1), demoOrder(2)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    CheckBillBillsStrip *strip = screen->bills();
    ASSERT_TRUE(strip->isVisible());
    // A tile's text has parts separated by "|"; section counts them from 0, so index 2 is the
    // third part, the status.
    const auto statuses = [&] {
        return QStringList{strip->tileText(0).section(QLatin1Char('|'), 2, 2),
                           strip->tileText(1).section(QLatin1Char('|'), 2, 2)};
    };
    EXPECT_EQ(statuses(), (QStringList{"Checked", "Checked"}));
    // Whatever the strip says when the server has answered the submit.
    QStringList atSuccess;
    // The statuses have to be caught at the moment of success, because the screen closes soon
    // after and takes the strip with it. If that state never comes, the list stays empty and the
    // last check fails.
    QObject::connect(bloc, &BlocBase::stateChanged, screen, [&] {
        if (holds_alternative<CheckBillRequestSuccess>(bloc->state()))
            atSuccess = statuses();
    });
    // Pays exactly what is due, so there is no change and no change dialog to answer. The ASSERT
    // leaves only the lambda, not the test.
    const auto payTheBill = [&] {
        bloc->add(CheckBillCashInRequest{qint64(bloc->due())});
        ASSERT_TRUE(waitUntil([&] { return bloc->due() <= 0 && bloc->runningHandlers() == 0; }));
        pumpEvents(20);
        tap(screen->right()->payButton());
    };

    payTheBill();
    // The first pay moves on to the second bill. Nothing may be sent yet, which the count of zero
    // submissions below confirms.
    ASSERT_TRUE(
        waitUntil([&] { return bloc->currentOrderIndex() == 1 && bloc->runningHandlers() == 0; }));
    pumpEvents(20);
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/submit-checkbill/"), 0u);
    EXPECT_EQ(statuses(), (QStringList{"Not sent yet", "Checked"}));
    shot("check-bill-strip-first-taken");

    // The fault answers one request only, so the next tap on pay meets a working server without
    // any clean-up here.
    terminal.server.setFault("POST", "/pos/submit-checkbill/", RouteFault::reply(500).times(1));
    payTheBill();
    ASSERT_TRUE(waitUntil(
        [&] {
            return holds_alternative<CheckBillPaymentFailure>(bloc->state()) &&
                   bloc->runningHandlers() == 0;
        },
        15000));
    const std::vector<HttpError> &told = terminal.errors.waitFor(1);
    // Exactly one error is expected: the refusal must be told, and not once per bill.
    ASSERT_EQ(told.size(), 1u) << "the refused submission is told";
    EXPECT_EQ(told[0].message, QStringLiteral("apiError.internalServerError"));
    pumpEvents(20);
    EXPECT_EQ(statuses(), (QStringList{"Not sent yet", "Not sent yet"}));
    shot("check-bill-strip-submit-failed");

    QPointer<CheckBillScreen> guard(screen);
    // No cash is entered again. The payments taken before the failed submission are still held, so
    // pay alone is enough to send both bills.
    tap(screen->right()->payButton());
    ASSERT_TRUE(waitUntil([&] { return !guard; }, 15000));
    EXPECT_EQ(atSuccess, (QStringList{"Paid", "Paid"}));
}

TEST_F(CheckBillScreenTest, CashWithChangeShowsTheChangeDialogBeforeReturning)
{
    // An order list below the screen gives it a page other than the top to return to, which the
    // route stack at the end checks.
    navigator->pushNamed(Routes::orderList);
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    // Far more than the bill, so that change is certain.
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
    // Paying has got as far as the dialog, yet the screen must still exist: it may close only
    // after the OK.
    EXPECT_TRUE(guard) << "the screen waits for the OK";
    EXPECT_NE(change->findChild<DialogButton *>("change_dialog_ok"), nullptr);
    click(change->findChild<QPushButton *>("change_dialog_ok"));
    ASSERT_TRUE(waitUntil([&] { return !guard; }));
    EXPECT_EQ(navigator->routeStack(), (QStringList{Routes::top, Routes::orderList}));
}

TEST_F(CheckBillScreenTest, ARefusedPaymentShowsItsMessageOnceAndTheTipDialogStartsFromTheChange)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    // Nothing has been paid at this point, so pay must be refused with one message. The dialog is
    // then rejected before the tip part begins.
    tap(screen->right()->payButton());
    ASSERT_TRUE(waitUntil([&] { return !DialogService::contexts().isEmpty(); }));
    EXPECT_EQ(DialogService::contexts().size(), 1);
    for (QDialog *dialog : DialogService::contexts())
        dialog->reject();

    // Against a total of 207,000 this leaves 93,000 in change, and that amount is what the tip
    // keypad should start from.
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
    EXPECT_NE(tipDialog->findChild<DialogButton *>("tip_cancel"), nullptr);
    click(tipDialog->findChild<QPushButton *>("tip_cancel"));
    pumpEvents(20);
    // Cancel must discard the amount the keypad was opened with and leave the tip at zero.
    EXPECT_EQ(screen->checkBillBloc()->tip(), 0);
}

TEST_F(CheckBillScreenTest, EMoneyGoesThroughTheEPaymentDialogBeforeTheSubmit)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    screen->checkBillBloc()->add(CheckBillOpenCategoryRequest{QStringLiteral("EMoney")});
    QWidget *momo = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        momo = shownTile("promotion_widget_MOMO");
        return momo != nullptr && screen->checkBillBloc()->runningHandlers() == 0;
    }));
    pumpEvents(20);
    click(momo->findChild<QWidget *>("authorize_tap_area"));
    // The wallet must be recorded on the bill before pay is tapped, as it is what makes pay open
    // the e-payment dialog.
    ASSERT_TRUE(waitUntil([&] { return screen->checkBillBloc()->eMoneyPromotions().size() == 1; }));
    pumpEvents(20);

    // Closed without payment: nothing is sent and the screen stays.
    tap(screen->right()->payButton());
    EPaymentContentDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<EPaymentContentDialog *>();
        return dialog != nullptr;
    }));
    pumpEvents(20);
    click(dialog->backControl(0));
    // Waits until the dialog is destroyed, not just closed. Otherwise the search after the second
    // tap could find the old one.
    ASSERT_TRUE(waitUntil([&] { return !window.findChild<EPaymentContentDialog *>(); }));
    pumpEvents(20);
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/submit-checkbill/"), 0u);

    // Confirmed by hand: the dialog closes and the check bill is submitted once.
    QPointer<CheckBillScreen> guard(screen);
    tap(screen->right()->payButton());
    ASSERT_TRUE(waitUntil([&] {
        // The earlier pointer belongs to the destroyed dialog, so it is assigned afresh here.
        dialog = window.findChild<EPaymentContentDialog *>();
        return dialog != nullptr;
    }));
    pumpEvents(20);
    shot("check-bill-e-payment");
    tap(dialog->qrPanel(0)->doneControl());
    ASSERT_TRUE(waitUntil([&] { return !guard; }, 15000));
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/submit-checkbill/"), 1u);
    // Read from the fixture's list, which outlives the screen.
    EXPECT_TRUE(screenStates.contains("OpenDialogPaymentEmoneyState"));
}

TEST_F(CheckBillScreenTest, TheSecondDisplayFollowsTheBillAndAnUnreachableOneAlertsPerState)
{
    // Listens on a port of its own, so its address is known only now and the settings are written
    // after it. They must be in place before the screen opens.
    SecondDisplaySimulator display;
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplay = true;
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(display.port());
    });
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    // Drops the messages sent while the screen opened, so the count below starts at zero.
    display.clear();
    screen->checkBillBloc()->add(CheckBillCashInRequest{300000});
    ASSERT_TRUE(waitUntil([&] { return display.messageCount() == 1; }));
    // The first wait ends as soon as one message is in; the extra time would let a duplicate
    // arrive and break the count that follows.
    pumpEvents(100);
    EXPECT_EQ(display.messageCount(), 1u);
    // CashInSuccess, with the current order.
    for (const auto &message : display.messages()) {
        EXPECT_EQ(message.typeRequest, "Em an com chua");
        const Json body = message.payloadJson();
        EXPECT_EQ(body["order"].value("cash_received", Json()), Json(300000));
        EXPECT_TRUE(body["pos"].is_null());
    }

    // Unreachable: one alert per mirrored state, two amounts in a row give two.
    UnconnectablePort closed;
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(closed.port());
    });
    // Both requests are added without waiting in between, to show that two failures close together
    // are not merged into one alert. The later pump would reveal a third.
    screen->checkBillBloc()->add(CheckBillCashInRequest{400000});
    screen->checkBillBloc()->add(CheckBillCashInRequest{450000});
    ASSERT_TRUE(waitUntil([&] { return DialogService::contexts().size() == 2; }));
    pumpEvents(200);
    EXPECT_EQ(DialogService::contexts().size(), 2);
    for (QDialog *dialog : DialogService::contexts())
        dialog->reject();

    // Without a display address nothing is sent and nothing is shown.
    settings.config([&](FileReader::Settings &s) { s.secondDisplayUrl.reset(); });
    // Connections from the first part are already counted, so the check compares with this number
    // instead of zero. The display is still listening and would notice a connection.
    const int accepted = display.connectionsAccepted();
    screen->checkBillBloc()->add(CheckBillCashInRequest{500000});
    pumpEvents(300);
    EXPECT_EQ(display.connectionsAccepted(), accepted);
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

TEST_F(CheckBillScreenTest, BackReturnsToTheNearestFloorOrOrderList)
{
    navigator->pushNamed(Routes::orderList);
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    QPointer<CheckBillScreen> guard(screen);
    // Leaves without paying: the page below must be the order list, not the top, and no submission
    // may have been sent.
    click(screen->right()->backButton());
    ASSERT_TRUE(waitUntil([&] { return !guard; }));
    EXPECT_EQ(navigator->routeStack(), (QStringList{Routes::top, Routes::orderList}));
    EXPECT_TRUE(terminal.server.requests().matching("POST", "/api/pos/submit-checkbill/").empty());
}

TEST_F(CheckBillScreenTest, TheCashPanelTakesAnAmountOrCountsNotesAndCoins)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Cash")});
    ASSERT_TRUE(waitUntil([&] {
        // The quick-fill button is part of the condition because the view can change before the
        // panel's controls are on screen.
        return screen->center()->view() == CheckBillCenter::View::Cash &&
               bloc->runningHandlers() == 0 && shownTile("quickfill_btn");
    }));
    pumpEvents(20);
    EXPECT_FALSE(shownTile("cash_increase")) << "no count buttons outside denomination mode";

    // Quick fill puts the total on the keypad; apply makes it the cash received.
    click(shownTile("quickfill_btn"));
    click(shownTile("number_apply_button"));
    ASSERT_TRUE(waitUntil([&] { return bloc->cashReceived() == bloc->total(); }));
    pumpEvents(50);
    // Looked up after the pump, and cast to the text element so that what is written on screen is
    // compared with the bloc's own formatting.
    auto *cash = qobject_cast<TextElement *>(shownTile("cash_received"));
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->text(), bloc->displayCash());
    shot("check-bill-cash");

    // Denomination mode: the name adds one, the count square selects, plus raises it.
    click(shownTile("useCashType"));
    ASSERT_TRUE(waitUntil([&] { return bloc->useCashType() && shownTile("cash_increase"); }));
    QWidget *note = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        note = shownTile("moneyButton_CASH100K");
        return note && bloc->runningHandlers() == 0;
    }));
    // The click's position chooses the action. Ten pixels from the right edge lies on the name and
    // adds a note; five pixels from the left edge, used further down, lies on the count square and
    // only selects.
    click(note, QPoint(note->width() - 10, note->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return bloc->cashReceived() == 100000; }));
    pumpEvents(20);
    // Found again, since the tile may have been rebuilt when its count changed.
    note = shownTile("moneyButton_CASH100K");
    click(note, QPoint(5, note->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    pumpEvents(20);
    click(shownTile("cash_increase"));
    // Two notes of 100,000: one from the click on the name and one from the plus.
    ASSERT_TRUE(waitUntil([&] { return bloc->cashReceived() == 200000; }));
    pumpEvents(20);
    shot("check-bill-cash-denominations");
    // Every denomination of the page is in view at 1280x720, none over another.
    note = shownTile("moneyButton_CASH100K");
    QWidget *carousel = note->parentWidget();
    // The carousel is reached by walking up from a known tile. The loop ends on null if there is
    // none, which the ASSERT after it reports.
    while (carousel && !qobject_cast<CarouselWidget *>(carousel))
        carousel = carousel->parentWidget();
    ASSERT_TRUE(carousel);
    QList<QRect> boxes;
    // Takes only the tile's direct siblings, which are the tiles of the page in view; those on
    // other pages may lie outside the carousel's rectangle.
    for (auto *tile :
         note->parentWidget()->findChildren<MoneyButtonWidget *>(Qt::FindDirectChildrenOnly))
        boxes << QRect(tile->mapTo(carousel, QPoint()), tile->size());
    // Makes sure there is something to compare, as the loops below would pass on an empty list.
    ASSERT_GT(boxes.size(), 20);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(carousel->rect().contains(boxes[i])) << i;
        // Starting at i + 1 compares each pair once and no tile with itself. Tiles that merely
        // touch are fine: rectangles at x 0 and x 100, both 100 wide, do not intersect.
        for (qsizetype j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
    }
    click(shownTile("cash_clear"));
    ASSERT_TRUE(waitUntil([&] { return bloc->cashReceived() == 0; }));
}

// In denomination mode the panel offers every note and coin of the store's Cash category, in
// the master data's order, each once.
TEST_F(CheckBillScreenTest, TheCashPanelCountingNotesOffersEveryNoteOfTheStore)
{
    // Built from the server's master data and not from a fixed list, so the test follows the
    // store's data when denominations are added or reordered.
    QStringList expected;
    const Json masterData = terminal.server.data().get("master_data");
    for (const Json &promotion : masterData.value("promotions", Json::array())) {
        if (promotion.value("payment_type", "") == "Cash")
            expected << QString::fromStdString(promotion.value("payment_code", ""));
    }
    ASSERT_FALSE(expected.isEmpty());
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    // Goes through the entry on the left instead of adding the request, so the tap on the category
    // is covered too.
    click(shownTile("category_promotion_widget_Cash"));
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::Cash &&
               bloc->runningHandlers() == 0 && shownTile("useCashType");
    }));
    click(shownTile("useCashType"));
    ASSERT_TRUE(waitUntil([&] {
        return bloc->useCashType() && bloc->runningHandlers() == 0 &&
               shownTile("moneyButton_CASH100K");
    }));
    pumpEvents(20);
    // Every page of the carousel, as its tiles are laid out.
    QWidget *carousel = shownTile("moneyButton_CASH100K");
    while (carousel && !qobject_cast<CarouselWidget *>(carousel))
        carousel = carousel->parentWidget();
    ASSERT_TRUE(carousel);
    QStringList offered;
    // Hidden tiles count here, because the other pages of the carousel are part of the offer.
    // Cutting the prefix turns "moneyButton_CASH100K" into "CASH100K", the payment code used in
    // the master data.
    for (auto *tile : carousel->findChildren<MoneyButtonWidget *>())
        offered << tile->objectName().mid(QStringLiteral("moneyButton_").size());
    // One joined text catches a wrong order, a missing note and a duplicate at once, and a failure
    // prints both lists in full.
    EXPECT_EQ(offered.join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
}

TEST_F(CheckBillScreenTest, TheCreditPanelKeysTheAmountOfTheRowTapped)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    // Kept from before any payment; the amounts due further down are worked out from it.
    const double total = bloc->total();
    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Credit")});
    QWidget *visa = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        visa = shownTile("promotion_widget_VISA");
        return screen->center()->view() == CheckBillCenter::View::Card && visa &&
               bloc->runningHandlers() == 0;
    }));
    EXPECT_FALSE(shownTile("quickfill_btn")->isEnabled()) << "no quick fill on this panel";
    click(visa->findChild<QWidget *>("authorize_tap_area"));
    QWidget *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Applied cards are numbered from 1 in their widget names, so this is the first one.
        row = shownTile("credit_item_applied_1");
        return row && bloc->runningHandlers() == 0;
    }));
    EXPECT_EQ(bloc->due(), 0);

    // The row puts its amount on the keypad; 50000 applied becomes its amount.
    click(row);
    ASSERT_TRUE(waitUntil([&] { return bloc->selectedCreditPromotion() != nullptr; }));
    pumpEvents(20);
    auto *keypad = qobject_cast<KeyboardActionWidget *>(shownTile("number_control_keyboard"));
    ASSERT_TRUE(keypad);
    EXPECT_EQ(keypad->displayedValue(), Pipe::currencyFormat(total, 0));
    // The keypad already holds the row's amount, so it is cleared before 5, 0, 0, 0, 0 are typed.
    click(shownTile("clear_btn"));
    for (const char *key : {"caculatorButton_5", "caculatorButton_0", "caculatorButton_0",
                            "caculatorButton_0", "caculatorButton_0"})
        click(shownTile(key));
    click(shownTile("number_apply_button"));
    // With 207,000 to pay and 50,000 on the card, 157,000 is due again. The card's amount is
    // replaced, not added to.
    ASSERT_TRUE(waitUntil([&] { return bloc->due() == total - 50000; }));
    EXPECT_FALSE(bloc->selectedCreditPromotion());
    pumpEvents(50);
    shot("check-bill-credit-panel");

    click(shownTile("credit_item_remove_1"));
    ASSERT_TRUE(waitUntil([&] { return bloc->due() == total; }));
    EXPECT_TRUE(bloc->currentOrder().creditPromotions().isEmpty());
}

TEST_F(CheckBillScreenTest, SubTypeTogglesFollowTheOrderOfTheMasterDataAndRememberTheChoice)
{
    // Every card carries a sub type: "Zeta" comes first in the master data, then "Alpha".
    Json master = terminal.server.data().get("master_data");
    // Counts only the credit promotions, so the first is "Zeta", the second "Alpha" and so on in
    // turn. Alphabetical sorting would put "Alpha" first and fail the check on the toggles.
    int at = 0;
    for (Json &promotion : master["promotions"]) {
        if (promotion.value("payment_type", "") == "Credit")
            promotion["promotion_sub_type"] = at++ % 2 == 0 ? "Zeta" : "Alpha";
    }
    terminal.server.data().set("master_data", master);
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    // The toggle row on screen (a panel being replaced may still hold an old one).
    const auto shownToggles = [&]() -> SelectOneToggleButton * {
        for (auto *row : window.findChildren<SelectOneToggleButton *>()) {
            if (row->isVisible())
                return row;
        }
        return nullptr;
    };
    // Used twice, the second time after the detail was shown. It waits for a visible toggle row,
    // as the row of an earlier panel may still exist.
    const auto openCredit = [&] {
        bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Credit")});
        EXPECT_TRUE(waitUntil([&] {
            return screen->center()->view() == CheckBillCenter::View::Card &&
                   bloc->runningHandlers() == 0 && shownToggles();
        }));
        pumpEvents(20);
    };
    openCredit();
    SelectOneToggleButton *toggles = shownToggles();
    ASSERT_TRUE(toggles);
    EXPECT_EQ(toggles->count(), 2);
    EXPECT_EQ(toggles->isSelected(), (QList<bool>{true, false}));
    EXPECT_FALSE(shownTile("promotion_widget_VISA")) << "tiles stay hidden under sub types";

    // The second toggle is "Alpha". The choice is kept in the bloc under the category's name,
    // which is why it can outlast the panel.
    click(toggles->button(1));
    ASSERT_TRUE(waitUntil([&] {
        return bloc->selectedSubTypes().value(QStringLiteral("Credit")) == QLatin1String("Alpha");
    }));

    // Another category and back: "Alpha" is still the choice.
    bloc->add(CheckBillDetailViewRequest{});
    ASSERT_TRUE(
        waitUntil([&] { return screen->center()->view() == CheckBillCenter::View::Detail; }));
    openCredit();
    toggles = shownToggles();
    ASSERT_TRUE(toggles);
    // The panel was left and opened again, so the marked toggle must come from the remembered
    // choice and not from the default, which is the first.
    EXPECT_EQ(toggles->isSelected(), (QList<bool>{false, true}));
}

// A reduction of `type` worth `rate` per cent, already applied for `amount`.
PromotionPtr checkBillReduction(PaymentType type, const QString &name, double rate, double amount)
{
    // The code is the name in capitals and the quantity is one. Callers here pass an amount of 0,
    // so that an amount above zero later on must have been worked out from the rate by the app.
    auto promotion = std::make_shared<Promotion>();
    promotion->type = toWire(type);
    promotion->code = name.toUpper();
    promotion->name = name;
    promotion->valueType = QStringLiteral("percent");
    promotion->value = rate;
    promotion->applyValueInclude = amount;
    promotion->quantity = 1;
    return promotion;
}

TEST_F(CheckBillScreenTest, TheDiscountViewsShowTheOrdersDiscountsWithoutControls)
{
    Order order = demoOrder(1);
    // The checks below use two lines: the first gets a discount, the second stays without one for
    // comparison.
    ASSERT_GE(order.items.size(), 2);
    // A rate with a fraction, to see how the panel writes it: the line is expected to read "8%".
    order.items[0].taxValue = 8.5;
    order.items[0].promotions = {
        checkBillReduction(PaymentType::ItemDiscount, QStringLiteral("Happy"), 10, 0)};
    order.promotions.append(
        checkBillReduction(PaymentType::Discount, QStringLiteral("Staff"), 10, 0));
    // The screen reloads a single order from the store: the store keeps the discounted one.
    terminal.server.data().update("orders", [&order](Json &list) {
        for (Json &stored : list) {
            if (stored.value("order_sequence", Json()) == Json(1))
                stored = order.toJson();
        }
    });
    CheckBillScreen *screen = openScreen({order});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    const int digits = bloc->decimalDigits();

    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("ItemDiscount")});
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::ItemDiscount &&
               bloc->runningHandlers() == 0;
    }));
    pumpEvents(20);
    auto *items = screen->center()->findChild<CheckBillItemDiscountPanel *>();
    ASSERT_TRUE(items);
    EXPECT_EQ(screen->center()->title(), "ItemDiscount");
    // Read from the bloc and not from the order built above, as the discount amounts exist only
    // after the bill has been calculated.
    const Order &shown = bloc->currentOrder();
    ASSERT_EQ(items->lines().size(), shown.items.size());
    const OrderItem &first = shown.items[0];
    // The price before the discount includes the toppings, and the discount subtracted from it
    // covers them too. Leaving them out of one of the two would give a wrong second price.
    const double price = first.totalPrice + first.toppingsPrice();
    const double off = first.totalDiscountItemIncludeToppingItemDiscountIncludeVAT();
    // With an amount of zero the two prices would be equal and the checks below would prove
    // nothing.
    ASSERT_GT(off, 0);
    EXPECT_EQ(items->lines()[0].tax, "8%");
    EXPECT_EQ(items->lines()[0].prices[0], Pipe::currencyFormat(price, digits));
    EXPECT_EQ(items->lines()[0].prices[1], Pipe::currencyFormat(price - off, digits));
    EXPECT_EQ(items->lines()[0].discountedColor, QColor(Qt::red));
    // A line without a discount shows this placeholder instead of repeating its price, and keeps
    // the black colour.
    EXPECT_EQ(items->lines()[1].prices[1], " ...");
    EXPECT_EQ(items->lines()[1].discountedColor, QColor(Qt::black));
    // Only the line with a discount is listed below, with its first promotion.
    ASSERT_EQ(items->discounts().size(), 1);
    EXPECT_EQ(items->discounts()[0].count, "1");
    EXPECT_EQ(items->discounts()[0].texts.mid(1, 1), QStringList{"Happy"});
    EXPECT_EQ(items->discounts()[0].texts[2],
              "-" + Pipe::currencyFormat(first.promotions.first()->applyValueInclude, digits));
    EXPECT_TRUE(items->findChildren<QAbstractButton *>().isEmpty()) << "a view only";
    shot("check-bill-item-discount");

    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Discount")});
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::Discount &&
               bloc->runningHandlers() == 0;
    }));
    pumpEvents(20);
    auto *bill = screen->center()->findChild<CheckBillDiscountPanel *>();
    ASSERT_TRUE(bill);
    const QList<PromotionPtr> discounts = bloc->currentOrder().discountBillPromotions();
    ASSERT_EQ(discounts.size(), 1);
    ASSERT_GT(discounts.first()->applyValueInclude, 0);
    const QString amount = Pipe::currencyFormat(discounts.first()->applyValueInclude, digits);
    // The body lists the discount's name, then its amount with a minus and the rate with one
    // decimal. The sum below it is written without the minus.
    EXPECT_EQ(bill->bodyTexts(), (QStringList{"Staff", "-" + amount + " (Staff[10.0%])"}));
    EXPECT_EQ(bill->discountedText(), amount);
    EXPECT_TRUE(bill->findChildren<QAbstractButton *>().isEmpty()) << "a view only";
    shot("check-bill-discount");
}

TEST_F(CheckBillScreenTest, TheDiscountViewsOfAnOrderWithoutDiscountsShowTheirEmptyTexts)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Discount")});
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::Discount &&
               bloc->runningHandlers() == 0;
    }));
    auto *bill = screen->center()->findChild<CheckBillDiscountPanel *>();
    ASSERT_TRUE(bill);
    // With no discount the body is a single translated sentence and the sum a plain "0".
    EXPECT_EQ(bill->bodyTexts(),
              QStringList{brevane::tr(QStringLiteral("noData.noDiscountApply"))});
    EXPECT_EQ(bill->discountedText(), "0");
    pumpEvents(20);
    shot("check-bill-discount-empty");

    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("ItemDiscount")});
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::ItemDiscount &&
               bloc->runningHandlers() == 0;
    }));
    auto *items = screen->center()->findChild<CheckBillItemDiscountPanel *>();
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->discounts().isEmpty());
    for (const CheckBillItemDiscountPanel::LineView &line : items->lines())
        EXPECT_EQ(line.prices[1], " ...");
}

TEST_F(CheckBillScreenTest, TheVoucherPanelCountsEditsAndClearsTheAppliedVouchers)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    // Shared by the waits of this test, since each tap on a tile or key can start another handler.
    const auto settled = [&] { return bloc->runningHandlers() == 0; };
    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Voucher")});
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::Voucher &&
               shownTile("promotion_widget_VC100K") && settled();
    }));
    pumpEvents(20);
    // No customer: the e-voucher box says there is nothing and how to find something.
    auto *panel = screen->center()->findChild<CheckBillVoucherPanel *>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->eVoucherTiles().isEmpty());
    EXPECT_FALSE(shownTile("quickfill_btn")->isEnabled());

    // The same tile twice is one entry of two; another voucher is a second entry.
    for (const char *tile :
         {"promotion_widget_VC100K", "promotion_widget_VC100K", "promotion_widget_VC50K"}) {
        // The panel may be rebuilt after each tap, so the tile is looked up again and clicked only
        // once the bloc is idle.
        ASSERT_TRUE(waitUntil([&] { return shownTile(tile) && settled(); }));
        click(shownTile(tile)->findChild<QWidget *>("authorize_tap_area"));
        ASSERT_TRUE(waitUntil(settled));
        pumpEvents(10);
    }
    ASSERT_EQ(bloc->voucherPromotions().size(), 2);
    EXPECT_EQ(bloc->voucherPromotions()[0].quantity, 2);
    // Only the first voucher's value may be changed; the summary counts entries.
    EXPECT_TRUE(shownTile("edit_voucher_1_btn"));
    EXPECT_FALSE(shownTile("edit_voucher_2_btn"));
    auto *count = qobject_cast<TextElement *>(shownTile("check_bill_voucher_count"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(),
              brevane::tr(QStringLiteral("voucherAndDiscount.appliedVoucher"), {"2"}));
    // The 50k tile is marked: its entry still has the voucher's own value.
    auto *tile50 = qobject_cast<PromotionWidget *>(shownTile("promotion_widget_VC50K"));
    ASSERT_TRUE(tile50);
    EXPECT_EQ(tile50->background(), QColor::fromRgba(CommonColor::salomie));
    shot("check-bill-voucher");

    // Edit puts the entry's value per piece on the keypad: applied unchanged, the two pieces
    // stay at 200,000.
    const auto edit = [&] {
        click(shownTile("edit_voucher_1_btn"));
        return waitUntil([&] { return settled() && bloc->voucherPromotions()[0].selected; });
    };
    ASSERT_TRUE(edit());
    pumpEvents(20);
    auto *keypad = qobject_cast<KeyboardActionWidget *>(shownTile("number_control_keyboard"));
    ASSERT_TRUE(keypad);
    // The entry holds 200,000 for two pieces, and the keypad must show the 100,000 of one.
    EXPECT_EQ(keypad->displayedValue(), Pipe::currencyFormat(100000, 0));
    click(shownTile("number_apply_button"));
    ASSERT_TRUE(waitUntil([&] { return settled() && !bloc->voucherPromotions()[0].selected; }));
    EXPECT_EQ(bloc->voucherPromotions()[0].value, 200000);
    // The two vouchers of 100,000 and the one of 50,000.
    EXPECT_EQ(bloc->currentOrder().coupon, 250000);
    pumpEvents(20);
    // The value typed is applied per piece.
    ASSERT_TRUE(edit());
    pumpEvents(20);
    click(shownTile("clear_btn"));
    for (const char *key : {"caculatorButton_3", "caculatorButton_0", "caculatorButton_0",
                            "caculatorButton_0", "caculatorButton_0"})
        click(shownTile(key));
    click(shownTile("number_apply_button"));
    // Typing 30,000 for an entry of two pieces makes it worth 60,000. The flag must be off again
    // too, which shows that the edit has ended.
    ASSERT_TRUE(waitUntil([&] {
        return settled() && !bloc->voucherPromotions()[0].selected &&
               bloc->voucherPromotions()[0].value == 60000;
    }));
    pumpEvents(20);
    keypad = qobject_cast<KeyboardActionWidget *>(shownTile("number_control_keyboard"));
    ASSERT_TRUE(keypad);
    // The keypad is emptied when the edit ends, so the old value cannot be applied again by
    // accident.
    EXPECT_EQ(keypad->displayedValue(), "0");
    // Apply without an entry in edit changes nothing.
    click(shownTile("caculatorButton_5"));
    click(shownTile("number_apply_button"));
    ASSERT_TRUE(waitUntil(settled));
    pumpEvents(20);
    EXPECT_EQ(bloc->voucherPromotions()[0].value, 60000);
    EXPECT_EQ(bloc->voucherPromotions()[1].value, 50000);

    // Widget names count from 1, so this removes the second entry, the 50,000 voucher. The clear
    // button then removes the one that is left.
    click(shownTile("delete_voucher_2_btn"));
    ASSERT_TRUE(waitUntil([&] { return settled() && bloc->voucherPromotions().size() == 1; }));
    pumpEvents(20);
    click(shownTile("check_bill_voucher_clear"));
    ASSERT_TRUE(waitUntil([&] { return settled() && bloc->voucherPromotions().isEmpty(); }));
    EXPECT_EQ(bloc->currentOrder().voucherPromotions().size(), 0);
}

TEST_F(CheckBillScreenTest, TheCustomerDialogOfTheVoucherPanelConfirmsOnlyOnOk)
{
    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Voucher")});
    ASSERT_TRUE(waitUntil([&] {
        return screen->center()->view() == CheckBillCenter::View::Voucher &&
               shownTile("checkBillChooseCustomer") && bloc->runningHandlers() == 0;
    }));
    pumpEvents(20);
    QStringList states;
    // Connected only after the voucher panel has settled, so the list holds nothing but what the
    // customer dialog causes.
    QObject::connect(bloc, &BlocBase::stateChanged, screen,
                     [&] { states << checkBillStateName(bloc->state()); });
    // Cancel has to come first: its check needs a list that is still empty, and the OK fills it.
    for (const char *answer : {"selectCustomerCancel", "selectCustomerOk"}) {
        click(shownTile("checkBillChooseCustomer"));
        QDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = window.findChild<QDialog *>("selectCustomerDialog");
            // The cancelled dialog may still exist while hidden in the second round, so the one
            // found must also be visible.
            return dialog && dialog->isVisible();
        }));
        pumpEvents(20);
        if (QLatin1String(answer) == QLatin1String("selectCustomerCancel"))
            shot("check-bill-customer-dialog");
        QPointer<QDialog> guard(dialog);
        click(dialog->findChild<QWidget *>(answer));
        // Either way of closing is accepted, whether the dialog is destroyed or only hidden.
        ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
        pumpEvents(20);
        if (QLatin1String(answer) == QLatin1String("selectCustomerCancel")) {
            EXPECT_TRUE(states.isEmpty()) << "cancel sends nothing";
        }
    }
    // OK asks the holder, which has no customer chosen to apply.
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0 && !states.isEmpty(); }));
    EXPECT_FALSE(bloc->appliedCustomer());
}

// Turns the store's CRM feature on or off and waits until the app has it.
void checkBillSetCrm(SignInTerminal &terminal, bool on)
{
    // Edits the flag in the server's data only; the app learns of it through the fetch that
    // follows.
    terminal.server.data().updateAll([on](Json &documents) {
        for (Json &feature : documents["store"]["features"]) {
            if (feature.value("feature_id", Json()) == Json("CUSTOMER_CRM_BUTTON"))
                feature["is_active"] = on;
        }
        return 0;
    });
    AppFeatureBloc &features = App::instance().appFeatureBloc();
    features.add(FetchAppFeature{});
    // The state alone is not enough, as it may still be the success of an earlier fetch. The
    // feature's value must have reached the wanted setting too.
    waitUntil([&] {
        return holds_alternative<AppFeatureFetchSuccess>(features.state()) &&
               AppFeature::isOn(features.features(), QStringLiteral("CUSTOMER_CRM_BUTTON")) == on;
    });
}

TEST_F(CheckBillScreenTest, AnEVoucherForOneItemIsDisabledWithoutAMarkedLine)
{
    // Two customer vouchers: one for the bill, one for the first line's item.
    Json master = terminal.server.data().get("master_data");
    // Starts from an existing entry so that the fields not set here are filled. The second voucher
    // is a copy of the first with its own code and name and the limit to one item.
    Json bill = master["e_promotions"][0];
    bill["payment_type"] = "Voucher";
    bill["type_code"] = "Voucher";
    bill["payment_code"] = "EV-BILL";
    bill["payment_name"] = "Member voucher";
    Json item = bill;
    item["payment_code"] = "EV-ITEM";
    item["payment_name"] = "Free drink";
    item["apply_type"] = "item";
    item["apply_for_items"] = Json::array({"F101"});
    master["e_promotions"].push_back(bill);
    // The master data and the feature both have to be in place before the screen opens.
    master["e_promotions"].push_back(item);
    terminal.server.data().set("master_data", master);
    checkBillSetCrm(terminal, true);

    CheckBillScreen *screen = openScreen({demoOrder(1)});
    ASSERT_TRUE(screen);
    CheckBillBloc *bloc = screen->checkBillBloc();
    bloc->add(CheckBillOpenCategoryRequest{QStringLiteral("Voucher")});
    CheckBillVoucherPanel *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = screen->center()->findChild<CheckBillVoucherPanel *>();
        return screen->center()->view() == CheckBillCenter::View::Voucher && panel &&
               panel->eVoucherTiles().size() == 2 && bloc->runningHandlers() == 0;
    }));
    pumpEvents(20);
    // These tiles carry the type code in their name before the payment code, unlike the store's
    // own vouchers, whose tiles are named by the code alone.
    auto *forItem = qobject_cast<PromotionWidget *>(shownTile("promotion_widget_Voucher_EV-ITEM"));
    auto *forBill = qobject_cast<PromotionWidget *>(shownTile("promotion_widget_Voucher_EV-BILL"));
    ASSERT_TRUE(forItem && forBill);
    EXPECT_EQ(forItem->background(), QColor::fromRgba(CommonColor::disabled));
    EXPECT_EQ(forItem->quantityText(), "x1");
    // The box is the narrowest of the panel's three: its title still reads whole.
    auto *title = panel->findChild<QWidget *>("e_voucher_title")->findChild<TextElement *>();
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->isTruncated(title->width()))
        << title->visibleLines().join("|").toStdString();
    shot("check-bill-voucher-e-vouchers");
    // No line of the order is marked, so the voucher has nothing to apply to. The tap on the bill
    // voucher below goes the same way and does work, which shows that this one was ignored and not
    // lost.
    forItem->wrapper()->tap();
    pumpEvents(20);
    EXPECT_TRUE(bloc->voucherPromotions().isEmpty()) << "a disabled tile does nothing";
    forBill->wrapper()->tap();
    ASSERT_TRUE(waitUntil(
        [&] { return bloc->runningHandlers() == 0 && bloc->voucherPromotions().size() == 1; }));
    EXPECT_EQ(bloc->voucherPromotions()[0].promotion->code, "EV-BILL");
    // The features belong to the application object and not to this fixture, so the flag is put
    // back before the test ends.
    checkBillSetCrm(terminal, false);
}

} // namespace

namespace {

// A table checked earlier waits on the floor in "CheckBill"; a tap opens the check-bill screen
// with its order as the server keeps it, named by its check: the reprint and the receipt carry
// the check's number. A template prints it as a QR code the test reads back.
TEST_F(CheckBillScreenTest, ATableCheckedEarlierIsReprintedAndPaidFromTheFloorUnderItsCheck)
{
    // One QR code with the check's number, used for both the check bill and the receipt, so that
    // either print can be matched to the check.
    const Json check = Json::array({Json{{"type", "qr"}, {"value", "check {{:checkNumber}}"}}});
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        s.checkBillTemplate = {check[0]};
        s.receiptTemplate = {check[0]};
    });

    // Makes the check through the repository, without the screen, so that the table is already
    // waiting when the floor is opened.
    const ApiResponse checked =
        awaitTask(OrderRepository().payment({demoOrder(1)}, 0, true, std::nullopt));
    ASSERT_EQ(checked.statusCode, 200);
    const qint64 number = checked.data["data"][0].value("check_number", qint64(0));
    ASSERT_GT(number, 0);
    // The number is padded with zeros to six digits; check 42 would read "check 000042".
    const QString mark = QStringLiteral("check %1").arg(number, 6, 10, QLatin1Char('0'));

    auto *floor = qobject_cast<TablesScreen *>(navigator->pushNamed(Routes::table));
    ASSERT_NE(floor, nullptr);
    TableRef terrace3;
    // The floor loads its tables after it is pushed, so the search is repeated until the table
    // turns up. Empty references in an area are skipped.
    ASSERT_TRUE(waitUntil([&] {
        for (const TableList &area : floor->floor().tablesByArea()) {
            for (const TableRef &table : area) {
                if (table && table->idText() == QStringLiteral("T03"))
                    terrace3 = table;
            }
        }
        return terrace3 != nullptr;
    }));
    EXPECT_EQ(terrace3->status, TableStatus::CheckBill);
    floor->onTableTapped(terrace3);
    ASSERT_TRUE(
        waitUntil([&] { return navigator->routeStack().last() == Routes::checkBill; }, 10000));
    auto *screen = qobject_cast<CheckBillScreen *>(navigator->currentPage());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return screen->center()->view() == CheckBillCenter::View::Detail; }));
    // Shows that the order came from the server with its check: the order the test started from
    // was read before the check existed.
    EXPECT_EQ(screen->checkBillBloc()->currentOrder().dpseq, number);

    tap(screen->right()->reprintButton());
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    EXPECT_EQ(receiptMarks(printer.jobs().last().image()), QStringList{mark});

    // More than the bill, so the payment gives change and opens the drawer.
    screen->checkBillBloc()->add(CheckBillCashInRequest{10000000});
    ASSERT_TRUE(waitUntil([&] { return screen->checkBillBloc()->change() > 0; }));
    pumpEvents(20);
    tap(screen->right()->payButton());
    QDialog *change = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (change = window.findChild<QDialog *>("change_dialog")) != nullptr; }, 15000));
    // The receipt, then the drawer's pulse for the cash.
    ASSERT_TRUE(printer.waitForJobs(3, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    ASSERT_EQ(printer.jobs().size(), 3);
    EXPECT_EQ(receiptMarks(printer.jobs()[1].image()), QStringList{mark});
    EXPECT_EQ(printer.jobs()[2].pulses.size(), 1);
    // The jobs were awaited while the dialog was still open, so printing must not depend on the
    // OK.
    click(change->findChild<QPushButton *>("change_dialog_ok"));
    // The check is paid under its own number.
    for (const Json &receipt : terminal.server.data().get("receipts")) {
        if (receipt.value("check_number", qint64(0)) == number) {
            EXPECT_EQ(receipt.value("status", ""), "Normal");
        }
    }
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/submit-checkbill/"), 1u);
}

} // namespace

// Split by tax, the receipts of one bill add up to the receipt the server keeps: their totals,
// the cash and the change, whether the cash was typed or counted as notes; and no receipt gives
// back change beyond the cash it shows.
TEST_F(CheckBillScreenTest, ReceiptsSplitByTaxAddUpToTheServersReceipt)
{
    settings.config([&](FileReader::Settings &s) { s.isSplitBill = true; });
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        s.receiptTemplate = amountsReceiptTemplate();
        // No additional copies: each pass expects just the two receipts and the drawer's job.
        s.numberOfCopies = 0;
    });
    // The order and the receipts as they were before the first pass. Both passes start from them,
    // so the same bill is paid twice under equal conditions.
    Json original, receipts;
    terminal.server.data().updateAll([&](Json &documents) {
        for (const Json &order : documents["orders"]) {
            if (order.value("order_sequence", Json()) == Json(2))
                original = order;
        }
        receipts = documents.value("receipts", Json::array());
        return 0;
    });
    // Order 2 holds lines at 10 % and without tax: two receipts.
    for (const bool notes : {true, false}) {
        SCOPED_TRACE(notes ? "cash counted as notes" : "cash typed");
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
        // The order unpaid again, without the receipt the last pass left.
        terminal.server.data().updateAll([&](Json &documents) {
            for (Json &order : documents["orders"]) {
                if (order.value("order_sequence", Json()) == Json(2))
                    order = original;
            }
            documents["receipts"] = receipts;
            return 0;
        });
        // Job counts in each pass start at zero, so the wait for three jobs cannot be met by
        // prints from the pass before.
        printer.clear();
        // The order is read after the restore above, otherwise the second pass would open an order
        // already paid.
        CheckBillScreen *screen = openScreen({demoOrder(2)});
        ASSERT_TRUE(screen);
        CheckBillBloc *bloc = screen->checkBillBloc();
        // One note of 100,000 must cover the bill and leave change, since the pass goes on to wait
        // for the change dialog.
        ASSERT_LT(bloc->total(), 100000);
        click(shownTile("category_promotion_widget_Cash"));
        ASSERT_TRUE(waitUntil([&] {
            return screen->center()->view() == CheckBillCenter::View::Cash &&
                   bloc->runningHandlers() == 0 && shownTile("useCashType");
        }));
        if (notes) {
            click(shownTile("useCashType"));
            QWidget *note = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                note = shownTile("moneyButton_CASH100K");
                return bloc->useCashType() && note && bloc->runningHandlers() == 0;
            }));
            // Hits the name part of the tile and so adds one note, the same 100,000 that the other
            // branch types digit by digit.
            click(note, QPoint(note->width() - 10, note->height() / 2));
        } else {
            for (const char *key : {"caculatorButton_1", "caculatorButton_0", "caculatorButton_0",
                                    "caculatorButton_0", "caculatorButton_0", "caculatorButton_0"})
                click(shownTile(key));
            click(shownTile("number_apply_button"));
        }
        // Both ways of entering meet here, with the same amount received.
        ASSERT_TRUE(waitUntil([&] { return bloc->cashReceived() == 100000; }));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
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
        click(change->findChild<QPushButton *>("change_dialog_ok"));
        ASSERT_TRUE(waitUntil([&] { return !guard; }, 15000));
        // Two receipts, then the drawer.
        ASSERT_TRUE(printer.waitForJobs(3, 30000));
        ASSERT_TRUE(printer.waitForIdle(15000));

        // The last accepted submission is the one of this pass. Its check number leads to the
        // receipt the server recorded, which the printed pieces are measured against.
        const Json accepted = terminal.server.data().get("check_bills").back();
        Json recorded;
        for (const Json &receipt : terminal.server.data().get("receipts")) {
            if (receipt.value("check_number", Json()) == accepted["check_number"])
                recorded = receipt;
        }
        ASSERT_TRUE(recorded.is_object());
        // The server keeps the cash handed over, not the cash less the change.
        EXPECT_EQ(receiptAmounts(recorded).cash, 100000);
        // A fatal failure inside the helper would end only the helper. The macro ends the test as
        // well, so the second pass does not run on top of a failed one.
        ASSERT_NO_FATAL_FAILURE(expectPiecesOf(recorded, printer, 2));
    }
}
