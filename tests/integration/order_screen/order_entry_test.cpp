/*
 * Drives the order screen with key presses, taps and events added to its blocs, then checks the
 * order's lines, the open dialogs and the requests the server recorded. Nearly all cases start
 * from table T03, whose order begins with two lines, so a count of three or four means one or two
 * lines added. Work finishes asynchronously, so a step is followed by a wait for the state it
 * should reach, or by pumped events where nothing should happen. Scanner pauses come from the
 * fixture's manual clock and pass only when a test advances it.
 */
#include "order_screen_fixture.h"

#include "app/view_desktop/screens/order/barcode_key_listener.h"
#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"
#include "app/view_desktop/screens/order/left_header/sold_out_button_widget.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/support/second_display_simulator.h"

#include <QPushButton>

using namespace brevane;
using namespace brevane::test;

namespace {

using OrderEntry = OrderScreenFixture;

const QString kChickenPhoBarcode = QStringLiteral("8930001000102");

// Return ends the code at once, so callers need not advance the clock as they must for a code that
// is only typed. No result is awaited here; callers wait for the dialog or line they expect.
void scan(OrdersScreen *screen, const QString &code)
{
    keyClicks(screen, code);
    keyClick(screen, Qt::Key_Return);
    pumpEvents(20);
}

TEST_F(OrderEntry, AScannedBarcodeAddsItsProduct)
{
    OrdersScreen *screen = openT03();
    const qsizetype before = lineCount(screen);
    // Typed as a scanner types it: the code ends after a pause of 200 ms.
    keyClicks(screen, kChickenPhoBarcode);
    pumpEvents(10);
    EXPECT_EQ(lineCount(screen), before) << "not yet: the scanner may still be typing";
    // Exactly the gap is enough to end the code; the pause need not be longer than it.
    clock.advance(BarcodeKeyListener::kKeyGapMs);
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == before + 1; }));
    EXPECT_EQ(screen->tableBloc().order()->items.last().menuCode, QStringLiteral("F102"));
    // An open dialog here would mean the scan ended in a notice instead of a plain added line.
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

// Feeds a bare listener without any screen, so only the timing rule is tested. The gaps of 150 and
// 199 ms keep two digits together, while 250 ms separates them: 1 and 2 give "12", 3 and 4 give
// "34".
TEST_F(OrderEntry, KeystrokesFurtherApartThanAScannerTypesStartANewCode)
{
    BarcodeKeyListener listener;
    QStringList codes;
    QObject::connect(&listener, &BarcodeKeyListener::scanned,
                     [&codes](const QString &code) { codes << code; });
    // Works for digits only, since the key code is Key_0 plus the digit's value: '3' becomes
    // Key_3.
    auto key = [&listener](QChar c) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        listener.handleKey(event);
    };
    key('1');
    clock.advance(150);
    key('2');
    clock.advance(250); // a pause: "12" ends here
    pumpEvents(5);
    key('3');
    // One millisecond short of the 200 ms pause, so the 4 still joins the 3.
    clock.advance(199);
    pumpEvents(5);
    key('4');
    // No further pause passes after the 4, so it is Return that ends "34"; without it the list
    // would hold "12" alone.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    listener.handleKey(enter);
    EXPECT_EQ(codes, (QStringList{"12", "34"}));
}

TEST_F(OrderEntry, UnknownSoldOutAndPausedScansAddNothing)
{
    OrdersScreen *screen = openT03();
    const qsizetype before = lineCount(screen);
    scan(screen, QStringLiteral("0000000"));
    ASSERT_TRUE(waitUntil([&] {
        return dialogTexts().contains(brevane::tr(QStringLiteral("clientError.productNotFound")));
    }));
    // Closed so that the next dialog checks see only what the next scan opens.
    navigator->closeAllDialogs();
    pumpEvents(20);

    // A sold-out product with a barcode: the notice, no line.
    terminal.server.data().updateAll([](Json &documents) {
        // Changes the server's data only. The screen keeps the catalog it has loaded until the
        // request below reads it again.
        documents["catalog"][0]["classes"][0]["items"][3]["barcd"] = "4444";
        return 0;
    });
    screen->catalogBloc().add(FetchingAllCategoriesRequested{});
    // The success state may still be that of the earlier load, so the new barcode is checked too.
    // The state comes first because catalogProduct records a test failure when the product is not
    // in the list.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<ProductFetchSuccess>(screen->catalogBloc().state()) &&
               catalogProduct(screen, QStringLiteral("F104")).barcd == QStringLiteral("4444");
    }));
    scan(screen, QStringLiteral("4444"));
    ASSERT_TRUE(waitUntil([&] {
        return dialogTexts().contains(
            brevane::tr(QStringLiteral("clientNotification.itemSoldOut")));
    }));
    navigator->closeAllDialogs();
    pumpEvents(20);

    // A dialog that takes typing pauses the scanner.
    screen->tableBloc().add(PauseScanBarcodeRequest{});
    // The request is handled asynchronously; a scan sent before the pause is in force would be
    // taken as usual.
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().isScanPaused(); }));
    scan(screen, kChickenPhoBarcode);
    // There is no state to wait for when nothing should happen, so a wrongly added line is given
    // time to show up.
    pumpEvents(100);
    EXPECT_EQ(lineCount(screen), before);
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    screen->tableBloc().add(CancelPauseScanBarcodeRequest{});
    ASSERT_TRUE(waitUntil([&] { return !screen->tableBloc().isScanPaused(); }));
    scan(screen, kChickenPhoBarcode);
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == before + 1; }));
}

// Signs in a member of level 30, below the 70 that sold-out mode needs and the 90 of a price
// change, so both ask for a password.
class OrderEntryAtOrderLevel : public OrderEntry
{
protected:
    OrderEntryAtOrderLevel()
    {
        // The base constructor has already signed in the level 80 member, who must leave first.
        // The order screen is not open yet, so it only ever sees the new member.
        terminal.signOut();
        terminal.signIn(QStringLiteral("4444")); // S04, level 30
    }
};

TEST_F(OrderEntryAtOrderLevel, ResendAndOrderCheckNeedNoPasswordButSoldOutModeAndPriceDo)
{
    OrdersScreen *screen = openT03();
    LeftHeaderGroupButtonWidget *header = screen->leftHeader();
    ASSERT_FALSE(header->orderCheckButton()->isDisable()) << "the order has sent lines";

    click(header->resendButton());
    // Waiting for the mark on the line proves that the resend ran, so the missing password dialog
    // below is not just a tap still unhandled.
    ASSERT_TRUE(waitUntil(
        [&] { return screen->tableBloc().order()->items.first().printkb == QStringLiteral("1"); }));
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);
    click(header->orderCheckButton());
    pumpEvents(50);
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);
    navigator->closeAllDialogs(); // the printer alert of a terminal without a printer
    pumpEvents(20);

    // Price change: disabled without a selected line; a tap asks nothing.
    screen->tableBloc().add(RefreshOrderItemsRequest{});
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().selectedIndex() < 0; }));
    EXPECT_TRUE(header->priceChangeButton()->isDisable());
    click(header->priceChangeButton());
    pumpEvents(20);
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);
    // A selected line whose product does not allow it keeps it disabled.
    addProduct(screen, QStringLiteral("F102"));
    EXPECT_TRUE(header->priceChangeButton()->isDisable());
    // The button follows the selected line, and an added line is the selected one: F102 keeps it
    // disabled, F203 enables it.
    addProduct(screen, QStringLiteral("F203"));
    ASSERT_FALSE(header->priceChangeButton()->isDisable());
    click(header->priceChangeButton());
    ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() != nullptr; }));
    EXPECT_EQ(header->priceChangeButton()->requiredLevel(), 90);
    SignInTerminal::openDialog()->reject();
    // The dialog must be gone before the next step, or openDialog would return this one instead of
    // the one for sold-out mode.
    ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));

    // Sold-out mode needs level 70: a leader's password lets it in.
    click(header->soldOutButton()->tapTarget());
    QDialog *password = nullptr;
    // The condition also stores the dialog it finds, for the key taps below.
    ASSERT_TRUE(waitUntil([&] { return (password = SignInTerminal::openDialog()) != nullptr; }));
    EXPECT_FALSE(screen->orderActionButtonBloc().isSoldOutMode());
    auto *pad = password->findChild<InputPassword *>();
    ASSERT_NE(pad, nullptr);
    // Each digit is looked up as a key of its own by name, here inputKeyboard_2 four times.
    for (QChar digit : QStringLiteral("2222")) // a leader, level 70
        click(pad->findChild<QWidget *>(QStringLiteral("inputKeyboard_") + digit));
    click(pad->findChild<QWidget *>(QStringLiteral("input_password_ok")));
    ASSERT_TRUE(waitUntil([&] { return screen->orderActionButtonBloc().isSoldOutMode(); }));

    // In the mode a product tap marks it and the mode ends after the reply.
    const qsizetype lines = lineCount(screen);
    click(child<QWidget>(screen, QStringLiteral("product_tap_F102")));
    ASSERT_TRUE(waitUntil([&] { return !screen->orderActionButtonBloc().isSoldOutMode(); }));
    const auto marks = terminal.server.requests().matching("POST", "/api/pos/inventories/");
    ASSERT_EQ(marks.size(), 1u);
    // The body may be a list of marks or a single mark; either way the first one is checked.
    const Json mark = marks[0].json().is_array() ? marks[0].json()[0] : marks[0].json();
    EXPECT_EQ(mark["menu_code"], "F102");
    EXPECT_EQ(lineCount(screen), lines);
}

// Goes through the mode twice as a level 80 member, above the 70 it needs: first left by a second
// tap on the button, then ended by a product whose mark the server refuses.
TEST_F(OrderEntry, LeavingSoldOutModeAsksNothingAndAFailedMarkStillEndsIt)
{
    OrdersScreen *screen = openT03();
    // Without times(1) the fault stays for the whole test. Leaving the mode by its button sends no
    // mark, so only the F103 press meets it.
    terminal.server.setFault("POST", "/pos/inventories/", RouteFault::error(500, "serverError"));
    click(screen->leftHeader()->soldOutButton()->tapTarget()); // S01 is level 80
    ASSERT_TRUE(waitUntil([&] { return screen->orderActionButtonBloc().isSoldOutMode(); }));
    click(screen->leftHeader()->soldOutButton()->tapTarget());
    ASSERT_TRUE(waitUntil([&] { return !screen->orderActionButtonBloc().isSoldOutMode(); }));
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);

    click(screen->leftHeader()->soldOutButton()->tapTarget());
    ASSERT_TRUE(waitUntil([&] { return screen->orderActionButtonBloc().isSoldOutMode(); }));
    screen->onPressProduct(catalogProduct(screen, QStringLiteral("F103")));
    ASSERT_TRUE(waitUntil([&] { return !screen->orderActionButtonBloc().isSoldOutMode(); }));
    // One request in all: neither leaving the mode nor the failed reply caused another.
    EXPECT_EQ(requests("POST", "/api/pos/inventories/"), 1u);
}

TEST_F(OrderEntry, DeletingASentLineAsksForAReasonAndAddsTheNegativeLine)
{
    OrdersScreen *screen = openT03();
    screen->tableBloc().add(SelectOrderItemRequest{0, false});
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().selectedIndex() == 0; }));
    // Deletes nothing yet: the line changes only after a reason is chosen and OK is tapped.
    screen->tableBloc().add(PrepareDeleteOrderItemRequest{0});
    QPushButton *reason = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (reason = window.findChild<QPushButton *>("reason_message_button_R02")) != nullptr;
    }));
    EXPECT_EQ(requests("GET", "/api/pos/master-data/DeleteReasons/"), 1u);
    click(reason);
    // OK is enabled only once a reason is chosen, so the tap waits until the holder has it.
    ASSERT_TRUE(waitUntil([&] {
        return screen->tableBloc().selectedReason() &&
               screen->tableBloc().selectedReason()->reasonCode == QStringLiteral("R02");
    }));
    auto *ok = window.findChild<QPushButton *>("submit_reason_code_dialog_button");
    ASSERT_NE(ok, nullptr);
    click(ok);
    // The sent line stays and a negative one is appended, so two lines become three.
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == 3; }));
    const OrderItem &negative = screen->tableBloc().order()->items.last();
    EXPECT_TRUE(negative.isNegative);
    EXPECT_LT(negative.quantity, 0);
    EXPECT_TRUE(ok->isHidden() || !ok->isVisible()) << "the dialog closed";
}

TEST_F(OrderEntry, AReasonAskedForDuringTheFirstCatalogLoadIsListedAndOkWaitsForOne)
{
    // Only the first catalog read is held back, which leaves a time when the table is loaded and
    // the catalog is not.
    terminal.server.setFault("GET", "/pos/categories/", RouteFault::delay(600).times(1));
    // openT03 cannot be used here: it waits for the catalog too, and the situation under test
    // would be over.
    OrdersScreen *screen = open(floorArguments({"T03"}));
    ASSERT_TRUE(waitUntil([&] {
        return screen->tableBloc().order().has_value() &&
               holds_alternative<TableDetailLoadedSuccess>(screen->tableBloc().state());
    }));
    ASSERT_TRUE(holds_alternative<CatalogFetching>(screen->catalogBloc().state()))
        << "the reasons must be asked for while the catalog loads";
    screen->tableBloc().add(SelectOrderItemRequest{0, false});
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().selectedIndex() == 0; }));
    screen->tableBloc().add(PrepareDeleteOrderItemRequest{0});
    QPushButton *reason = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (reason = window.findChild<QPushButton *>("reason_message_button_R02")) != nullptr;
    }));
    EXPECT_EQ(requests("GET", "/api/pos/master-data/DeleteReasons/"), 1u);

    // Without a reason OK does nothing.
    auto *ok = window.findChild<QPushButton *>("submit_reason_code_dialog_button");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    // Qt ignores click() on a disabled button, so the line count must stay at two and the dialog
    // must stay open.
    ok->click();
    pumpEvents(50);
    EXPECT_EQ(lineCount(screen), 2);
    ASSERT_NE(window.findChild<QPushButton *>("submit_reason_code_dialog_button"), nullptr);

    click(reason);
    ASSERT_TRUE(waitUntil([&] { return ok->isEnabled(); }));
    // Later catalog states leave the list as it is.
    screen->catalogBloc().add(RefreshProductRequested{});
    pumpEvents(50);
    EXPECT_NE(window.findChild<QPushButton *>("reason_message_button_R02"), nullptr);
    click(window.findChild<QPushButton *>("submit_reason_code_dialog_button"));
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == 3; }));
    EXPECT_TRUE(screen->tableBloc().order()->items.last().isNegative);
    // Checked before the reason code is read, because the message is optional.
    ASSERT_TRUE(screen->tableBloc().order()->items.last().reasonMessage.has_value());
    EXPECT_EQ(screen->tableBloc().order()->items.last().reasonMessage->reasonCode, "R02");
}

TEST_F(OrderEntry, TheSecondDisplayFollowsTheLinesWithoutTheCustomersPassword)
{
    terminal.server.data().updateAll([](Json &documents) {
        // The customer is put on the order before the screen opens, so the password arrives with
        // the order as the server sends it.
        for (Json &order : documents["orders"]) {
            if (order["order_sequence"] == 1) {
                order["customer"] = documents["customers"]["customers"][0];
                order["customer"]["password"] = "cust-secret-9";
            }
        }
        return 0;
    });
    SecondDisplaySimulator display;
    // The display is switched on but has no address yet, a case in which changes must send
    // nothing.
    settings.config([&](FileReader::Settings &s) { s.secondDisplay = true; });
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    EXPECT_EQ(display.messages().size(), 0u) << "no URL: nothing is sent";

    settings.config([&](FileReader::Settings &s) {
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(display.port());
    });
    addProduct(screen, QStringLiteral("F103"));
    ASSERT_TRUE(waitUntil([&] { return !display.messages().empty(); }));
    const auto message = display.messages().back();
    EXPECT_EQ(message.typeRequest, "Em an com chua");
    const Json payload = message.payloadJson();
    ASSERT_TRUE(payload.is_object());
    // Two sent lines plus F102 and F103. F102 was added before the address was set, so the message
    // carries the whole order and not just the latest change.
    EXPECT_EQ(payload["order"]["items"].size(), 4u);
    EXPECT_FALSE(payload["order"]["customer"].is_null()) << "the customer is shown";
    // Searches the raw text for both the key and the value, so a password under another name or
    // deeper in the payload is found as well.
    EXPECT_EQ(message.payload.find("password"), std::string::npos);
    EXPECT_EQ(message.payload.find("cust-secret-9"), std::string::npos);

    // A display that cannot be reached: one alert, however many changes follow.
    int closedPort = 0;
    {
        // Lives only inside this block, to obtain a port number that nobody listens on afterwards.
        SecondDisplaySimulator gone;
        closedPort = gone.port();
    }
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(closedPort);
    });
    const QString unreachable = brevane::tr(QStringLiteral("apiError.connectFailed"));
    const qsizetype selected = screen->tableBloc().selectedIndex();
    const qint64 quantity = screen->tableBloc().order()->items[selected].quantity;
    screen->tableBloc().add(PlusQuantityOrderItemRequested{selected});
    ASSERT_TRUE(waitUntil([&] { return dialogTexts().contains(unreachable); }));
    // Sent while the first alert is still open; the second failure must not add another.
    screen->tableBloc().add(PlusQuantityOrderItemRequested{selected});
    pumpEvents(200);
    // Both increases count although neither could be shown on the display.
    EXPECT_EQ(screen->tableBloc().order()->items[selected].quantity, quantity + 2);
    EXPECT_EQ(dialogTexts().count(unreachable), 1);
    EXPECT_EQ(lineCount(screen), 4) << "the order itself is unaffected";
}

TEST_F(OrderEntry, RepeatedTapsTakeNoMoreThanTheStockLeft)
{
    OrdersScreen *screen = openT03();
    ASSERT_EQ(catalogProduct(screen, QStringLiteral("F103")).remainingQuantity, 4);
    addProduct(screen, QStringLiteral("F103"));
    const qsizetype index = lineCount(screen) - 1;
    int updates = 0;
    QObject listening; // ends the connection with the test
    // Connected after the first add, so the counter covers only the taps in the loop and the one
    // on the sold-out cell.
    QObject::connect(&screen->tableBloc(), &BlocBase::stateChanged, &listening, [&] {
        if (holds_alternative<ScrollToBottomState>(screen->tableBloc().state()))
            ++updates; // one per product the holder was asked to add
    });
    // These taps raise the quantity of the same line, so addProduct, which waits for a longer
    // order, would time out. The wait is on the counter instead: taps 2, 3 and 4 bring it to 1, 2
    // and 3, and the quantity to 4.
    for (int tap = 2; tap <= 4; ++tap) {
        screen->onPressProduct(catalogProduct(screen, QStringLiteral("F103")));
        ASSERT_TRUE(waitUntil([&] { return updates == tap - 1; })) << tap;
        pumpEvents(10);
    }
    // None left for this order: the cell is sold out and a tap only tells so.
    click(child<QWidget>(screen, QStringLiteral("product_tap_F103")));
    ASSERT_TRUE(waitUntil([&] {
        return dialogTexts().contains(
            brevane::tr(QStringLiteral("clientNotification.itemSoldOut")));
    }));
    pumpEvents(50);
    // Still three, so the fifth tap never reached the holder as an add.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(lineCount(screen), index + 1);
    EXPECT_EQ(screen->tableBloc().order()->items[index].quantity, 4);
}

} // namespace
