/*
 * Drives the keypad panel below the order lines with real taps and checks quantity entry, the
 * staff levels behind its controls, paying, sending, the print toggle and the note button. The
 * tests sign a staff member in, build the panels, and then mostly load table T03, whose two sent
 * lines take indexes 0 and 1, so an added line lands at index 2. Results are read back from the
 * panel, from the holder's order and from the requests the server counted.
 */
#include "tests/integration/order_lines/order_lines_page.h"

#include "app/core/common_color.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/widgets/authorization/input_password.h"

namespace brevane::test {
namespace {

using OrderKeypad = OrderLinesPage;

// Types a staff password into the open password dialog and confirms it.
void enterPassword(const QString &password)
{
    // A failed ASSERT here leaves only this helper, so the calling test carries on after it.
    QDialog *dialog = SignInTerminal::openDialog();
    ASSERT_NE(dialog, nullptr);
    auto *pad = dialog->findChild<InputPassword *>();
    ASSERT_NE(pad, nullptr);
    keyClicks(pad, password);
    keyClick(pad, Qt::Key_Return);
    // The caller may look for the next dialog straight away, so this one has to be gone first.
    ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
}

TEST_F(OrderKeypad, DigitsNeedASelectionAndApplyTypesTheQuantity)
{
    terminal.signIn(QStringLiteral("4444"));
    build();
    loadT03();
    // Loading selects no line, so the digit, the blank key and apply must leave the pad at 0 and
    // the first line at its sent quantity of 2.
    typeDigits("1");
    tap("caculatorButton_blank");
    EXPECT_EQ(bottom->quantityText(), QStringLiteral("0"));
    EXPECT_FALSE(bottom->isApplyActive());
    tap("quantity_apply_button");
    EXPECT_EQ(holderLine(0).quantity, 2);

    addProduct("F102", "Chicken pho", 60000); // selected as it is added
    EXPECT_TRUE(bottom->isApplyActive());
    // The pad holds three digits: typing 1234 leaves 123, and the blank key removes the last
    // digit, which leaves 12 to apply.
    typeDigits("1234");
    EXPECT_EQ(bottom->quantityText(), QStringLiteral("123"));
    tap("caculatorButton_blank");
    EXPECT_EQ(bottom->quantityText(), QStringLiteral("12"));
    tap("quantity_apply_button");
    EXPECT_EQ(holderLine(2).quantity, 12);
    EXPECT_EQ(row(2)->quantityCell()->quantityText(), QStringLiteral("12"));
    EXPECT_EQ(bottom->quantityText(), QStringLiteral("0")) << "a quantity change clears the pad";

    // This digit is typed but not applied, so it must not carry over to the line selected next.
    typeDigits("5");
    EXPECT_EQ(bottom->quantityText(), QStringLiteral("5"));
    tapRow(1);
    EXPECT_EQ(bottom->quantityText(), QStringLiteral("0")) << "another selection clears it";
}

TEST_F(OrderKeypad, EachControlAsksForThePasswordOfItsLevel)
{
    terminal.signIn(QStringLiteral("4444")); // level 30
    build();
    loadT03();
    addProduct("F102", "Chicken pho", 60000);

    // One more needs no level; the print toggle and send need 30.
    tap("plus_order_item_button");
    // The added line started at 1.
    EXPECT_EQ(holderLine(2).quantity, 2);
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);
    tap("toggle_order_item_button");
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);
    EXPECT_EQ(holderLine(2).printoutTemp, QStringLiteral("Hold"));
    EXPECT_EQ(row(2)->stripColor(), QColor(CommonColor::bittersweet));

    // One less needs 70: scanning pauses while the password is typed.
    tap("minus_order_item_button");
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    // The tap has only opened the dialog; the quantity must stay at 2 until the password is
    // accepted.
    EXPECT_EQ(holderLine(2).quantity, 2);
    tap("delete_order_item_button"); // under the dialog: nothing
    settle();
    enterPassword(QStringLiteral("2222")); // level 70
    settle();
    // Exactly one step down, from 2 to 1, shows that the delete tapped under the dialog was not
    // kept for later.
    EXPECT_EQ(holderLine(2).quantity, 1);

    // Deleting asks too, and scanning is paused exactly while the dialog is up.
    tap("delete_order_item_button");
    // The password given for the minus key covered that one tap, so deleting asks again.
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    settle();
    EXPECT_TRUE(tableOrder->isScanPaused());
    enterPassword(QStringLiteral("2222"));
    settle();
    EXPECT_FALSE(tableOrder->isScanPaused());
    EXPECT_EQ(list->rows().size(), 2) << "a new line goes without a reason";
}

TEST_F(OrderKeypad, PayNeedsLevel50AndSendGoesAtOnceAtLevel30)
{
    terminal.signIn(QStringLiteral("4444"));
    build();
    loadT03();
    tap("order_send_button");
    ASSERT_TRUE(waitUntil([this] {
        return holds_alternative<UpdateProductToTableRequestSuccess>(tableOrder->state());
    }));
    EXPECT_FALSE(get<UpdateProductToTableRequestSuccess>(tableOrder->state()).isPayment);

    tap("order_payment_button");
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    enterPassword(QStringLiteral("3333")); // level 50
    // The state already holds a success from the send above, so the wait must also check isPayment
    // or it would end before the payment is done.
    ASSERT_TRUE(waitUntil([this] {
        const auto *done = get_if<UpdateProductToTableRequestSuccess>(&tableOrder->state());
        return done && done->isPayment;
    }));
}

TEST_F(OrderKeypad, ASecondTapWhileTheSendIsUnderWaySendsNothingMore)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    loadT03();
    addProduct("F102", "Chicken pho", 60000);
    // Holding back the first reply keeps the send running while the further taps arrive. The fault
    // path leaves out the /api prefix that the counts below use.
    terminal.server.setFault("PATCH", "/pos/tables/", RouteFault::delay(400).times(1));
    // Without waiting: settling here would let the send finish, and the next taps would no longer
    // overlap it.
    tap("order_payment_button", false);
    ASSERT_TRUE(waitUntil([this] { return tableOrder->runningHandlers() > 0; }));
    tap("order_payment_button", false);
    tap("order_send_button", false);
    ASSERT_TRUE(waitUntil([this] {
        return holds_alternative<UpdateProductToTableRequestSuccess>(tableOrder->state());
    }));
    // Leaves time for a wrongly started second request to reach the server before the count is
    // read.
    pumpEvents(50);
    EXPECT_EQ(count("PATCH", "/api/pos/tables/"), 1u);
    EXPECT_TRUE(get<UpdateProductToTableRequestSuccess>(tableOrder->state()).isPayment);
}

TEST_F(OrderKeypad, PayAndSendStayOffWithoutAnOrderAndPayWithANegativeAmount)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    EXPECT_FALSE(bottom->isSendEnabled());
    EXPECT_FALSE(bottom->isPayDrawnEnabled());
    tap("order_send_button");
    tap("order_payment_button");
    EXPECT_EQ(count("PATCH", "/api/pos/tables/"), 0u);

    // An order whose only line reduces a sent one.
    Order order;
    order.storeId = QStringLiteral("ST01");
    order.openDate = QStringLiteral("20260115");
    order.orderCode = Json(1);
    OrderItem reduction;
    reduction.product = std::make_shared<Product>();
    reduction.product->code = QStringLiteral("F101");
    reduction.product->name = QStringLiteral("Beef pho");
    reduction.menuCode = QStringLiteral("F101");
    // One unit at 65,000 taken back gives a total of -65,000, so the order's amount is negative:
    // paying stays off while sending is on.
    reduction.quantity = -1;
    reduction.price = 65000;
    reduction.totalPrice = -65000;
    reduction.isNew = true;
    reduction.isNegative = true;
    order.items = {reduction};
    // A widget takes only one layout, so the old one must go before build() installs another. The
    // panels go too, since build() replaces the holders they were made with.
    delete list;
    delete bottom;
    delete page.layout();
    build(order);
    // The order came in with the holder's construction, so a refresh is requested before the rows
    // are read.
    tableOrder->add(RefreshOrderItemsRequest{});
    settle();
    ASSERT_EQ(list->rows().size(), 1);
    EXPECT_TRUE(bottom->isSendEnabled());
    EXPECT_FALSE(bottom->isPayDrawnEnabled());
    tap("order_payment_button");
    EXPECT_EQ(count("PATCH", "/api/pos/tables/"), 0u);

    // Sending is refused by the holder, whose message the lines panel shows.
    tap("order_send_button");
    ASSERT_TRUE(waitUntil([] { return !DialogService::contexts().isEmpty(); }));
    // Gives a second message the chance to appear, so that the count of one means something.
    pumpEvents(20);
    ASSERT_EQ(DialogService::contexts().size(), 1);
    EXPECT_EQ(count("PATCH", "/api/pos/tables/"), 0u);
}

TEST_F(OrderKeypad, PrintToggleIsAbsentWhileSendingToTheKitchenIsOff)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    EXPECT_TRUE(bottom->isToggleShown());
    terminal.server.data().update("store", [](Json &store) {
        for (Json &feature : store["features"]) {
            if (feature["feature_id"] == "SEND_TO_KITCHEN")
                feature["is_active"] = false;
        }
    });
    // The change was made in the server's data only; the panel follows once the features are
    // fetched again.
    refetchFeatures();
    EXPECT_FALSE(bottom->isToggleShown());
}

TEST_F(OrderKeypad, NoteOpensForANewSelectedLineAndRefreshesWhenItCloses)
{
    terminal.signIn(QStringLiteral("1111"));
    build();
    std::function<void()> closeNote;
    int opened = 0;
    // Stands in for the real note dialog and keeps its closing callback, so the test decides when
    // the note closes. It is set after build(), which creates the panel.
    bottom->setNoteOpener([&](std::function<void()> onClosed) {
        ++opened;
        closeNote = std::move(onClosed);
    });
    loadT03();
    EXPECT_FALSE(bottom->isNoteEnabled()) << "no selection";
    tapRow(0);
    EXPECT_FALSE(bottom->isNoteEnabled()) << "a sent line";
    tap("order_note_button");
    EXPECT_EQ(opened, 0);

    addProduct("F102", "Chicken pho", 60000);
    EXPECT_TRUE(bottom->isNoteEnabled());
    tap("order_note_button");
    ASSERT_EQ(opened, 1);
    // Scanning stays paused until the callback runs; closing then also drops the selection.
    EXPECT_TRUE(tableOrder->isScanPaused());
    closeNote();
    settle();
    EXPECT_FALSE(tableOrder->isScanPaused());
    EXPECT_EQ(tableOrder->selectedIndex(), -1);
}

} // namespace
} // namespace brevane::test
