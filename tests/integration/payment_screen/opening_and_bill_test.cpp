// The payment screen's opening, its columns, the bill panels and the generic centre.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/money/bill_taxes.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/payment/action_button_header_widget.h"
#include "app/view_desktop/screens/payment/bill_row.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/detail_bill_separate_widget.h"
#include "app/view_desktop/screens/payment/detail_bill_widget.h"
#include "app/view_desktop/screens/payment/e_promotion_group_item_widget.h"
#include "app/view_desktop/screens/payment/empty_summary_item_disc_widget.h"
#include "app/view_desktop/screens/payment/payment_applied_item_widget.h"
#include "app/view_desktop/screens/payment/payment_applied_widget.h"
#include "app/view_desktop/screens/payment/payment_center.h"
#include "app/view_desktop/screens/payment/payment_center_split_bill.h"
#include "app/view_desktop/screens/payment/payment_display.h"
#include "app/view_desktop/screens/payment/payment_list_order_item_widget.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "app/view_desktop/screens/payment/payment_sub_type_widget.h"
#include "app/view_desktop/screens/payment/summary_item_disc_widget.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/promotion/promotion_widget.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// Reduces the rows to their object names in display order, so a single list comparison catches a
// missing row, an extra row and a wrong order, and a failure prints both lists in full.
QStringList rowKeys(const QList<BillRow *> &rows)
{
    QStringList keys;
    for (const BillRow *row : rows)
        keys << row->objectName();
    return keys;
}

// Follows the screen from its unanswered opening to the settled detail, then to a category and
// back. It uses pushPayment, which hands the screen over before the opening has answered; the
// tests using openPayment read the centre straight away.
TEST_F(PaymentScreenTest, OpensWithEmptyColumnsThenTheCategoriesAndTheDetailOfTheOrder)
{
    navigator->pushNamed(Routes::table);
    PaymentScreen *screen = pushPayment(1);
    ASSERT_NE(screen, nullptr);
    // Before the opening has answered: nothing on the left, nothing in the centre.
    screen->rebuildNow();
    EXPECT_TRUE(screen->left()->tiles().isEmpty());
    EXPECT_EQ(screen->centerPanel(), nullptr);

    // The opening is answered through the event loop, so the columns can be read only once the
    // screen has settled on the detail.
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    const QList<CategoryPromotionWidget *> &tiles = screen->left()->tiles();
    QStringList titles;
    QStringList selected;
    for (const CategoryPromotionWidget *tile : tiles) {
        titles << tile->title();
        if (tile->selected())
            selected << tile->title();
    }
    // The whole list is compared, so the order counts too: the detail tile comes last, which is
    // why the tests return to the detail by clicking tiles().last(). Its title is translated,
    // unlike the category keys before it.
    EXPECT_EQ(titles, (QStringList{"Cash", "Credit", "EMoney", "Voucher", "Discount",
                                   "ItemDiscount", "Unpaid", brevane::tr("action.detail")}));
    // Comparing the collected titles with a one-element list also proves that no second tile is
    // marked.
    EXPECT_EQ(selected, QStringList{brevane::tr("action.detail")});
    auto *detail = qobject_cast<PaymentCenterSplitBill *>(screen->centerPanel());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->lineRows().size(), screen->paymentBloc()->currentOrder().items.size());

    // A category replaces the detail; the detail tile brings it back.
    openCategory(screen, QStringLiteral("Unpaid"));
    EXPECT_NE(qobject_cast<PaymentCenter *>(screen->centerPanel()), nullptr);
    click(screen->left()->tiles().last());
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    EXPECT_NE(qobject_cast<PaymentCenterSplitBill *>(screen->centerPanel()), nullptr);
}

// Leaves the detail for the cash panel and comes back, checking by pointer that the same widget
// was hidden and shown again rather than built anew.
TEST_F(PaymentScreenTest, TheBillDetailPickedAgainIsTheOneShownBeforeWhileTheBillIsTheSame)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    // A QPointer turns null when its widget is deleted. A plain pointer could not tell a kept
    // panel from a deleted one, nor from a new panel that happened to get the same address.
    QPointer<PaymentCenterSplitBill> detail =
        qobject_cast<PaymentCenterSplitBill *>(screen->centerPanel());
    ASSERT_FALSE(detail.isNull());
    const qsizetype rows = detail->lineRows().size();

    openCategory(screen, QStringLiteral("Cash"));
    EXPECT_NE(screen->centerPanel(), detail.data());
    ASSERT_FALSE(detail.isNull()) << "kept while the cash panel shows";
    EXPECT_FALSE(detail->isVisible());

    click(screen->left()->tiles().last());
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    ASSERT_FALSE(detail.isNull());
    EXPECT_EQ(screen->centerPanel(), detail.data());
    // Polled rather than read once, so the check does not depend on the panel being shown in the
    // same step in which the state settles.
    EXPECT_TRUE(waitUntil([&] { return detail->isVisible(); }));
    EXPECT_EQ(detail->lineRows().size(), rows);
}

// Builds the expected rows from the tax rates of the order instead of fixing their number, then
// reads each amount by its position after the tax rows.
TEST_F(PaymentScreenTest, BillSummaryShowsTheHolderAmountsWithOneTaxRowPerRate)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    const Order &order = bloc.currentOrder();
    // With no tax rate the loops below would check nothing and the test would still pass, so the
    // order must carry at least one.
    ASSERT_FALSE(order.taxList.isEmpty());
    // The tax by rate as the receipt prints it: added on top and held in prices.
    const QList<QPair<QString, double>> taxes = money::billTaxes(order, 0);
    ASSERT_EQ(taxes.size(), order.taxList.size());

    // One key per rate goes between the subtotal and the total: two rates give subTotal, vat_0,
    // vat_1, total, tip, due, change.
    QStringList expected{"subTotal"};
    for (int i = 0; i < taxes.size(); ++i)
        expected << QStringLiteral("vat_%1").arg(i);
    expected << "total"
             << "tip"
             << "due"
             << "change";
    const QList<BillRow *> &rows = screen->right()->bill()->rows();
    ASSERT_EQ(rowKeys(rows), expected);
    EXPECT_EQ(rows[0]->amount(), bloc.strSubTotal());
    for (int i = 0; i < taxes.size(); ++i) {
        // The label is put together from the translated word, a space and the rate text, so a rate
        // given as "8" must end in " 8%". The trim keeps a blank around the translation from
        // doubling that space.
        EXPECT_EQ(rows[1 + i]->label(),
                  brevane::tr("payment.VAT").trimmed() + " " + taxes[i].first + "%");
        EXPECT_EQ(rows[1 + i]->amount(), Pipe::currencyFormat(taxes[i].second, 0));
    }
    // The rows after the taxes shift by the number of rates. With t = 2 the total is at 1 + 2 = 3,
    // the tip at 4, the due amount at 5 and the change at 6.
    const int t = int(taxes.size());
    EXPECT_EQ(rows[1 + t]->amount(), bloc.strTotal());
    EXPECT_EQ(rows[2 + t]->amount(), "0"); // no tip: zero without decimals
    EXPECT_EQ(rows[3 + t]->amount(), bloc.strDue());

    // Cash over the total: the change row follows the holder.
    send(screen, CashInRequest{qint64(bloc.total()) + 5000});
    // The rows are taken from the panel again after the cash was sent, so no row pointer from
    // before is relied on. For a total of 207,000 the cash is 212,000: nothing is due and 5,000 is
    // change.
    const QList<BillRow *> &after = screen->right()->bill()->rows();
    EXPECT_EQ(after.last()->amount(), Pipe::currencyFormat(5000, 0));
    EXPECT_EQ(after[3 + t]->amount(), "0");
}

// Takes the lines off the order in the server's data, which leaves it without tax rates, and
// checks that the summary rows remain while the tax rows vanish.
TEST_F(PaymentScreenTest, AnEmptyTaxListShowsNoTaxRow)
{
    // The data is changed before the screen opens, because the opening is what reads the order.
    terminal.server.data().updateAll([](Json &documents) {
        for (Json &order : documents["orders"]) {
            // Reading through value() with a null default passes over an order that lacks the key
            // instead of adding the key to it.
            if (order.value("order_sequence", Json()) == Json(1))
                order["items"] = Json::array();
        }
        return 0;
    });
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    // Proves that the setup took effect; otherwise a missing tax row below would say nothing about
    // an empty list.
    ASSERT_TRUE(screen->paymentBloc()->currentOrder().taxList.isEmpty());
    const QStringList keys = rowKeys(screen->right()->bill()->rows());
    EXPECT_EQ(keys, (QStringList{"subTotal", "total", "tip", "due", "change"}));
    // An order without lines: an empty list above its summary.
    auto *detail = qobject_cast<PaymentCenterSplitBill *>(screen->centerPanel());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->lineRows().isEmpty());
    EXPECT_NE(detail->summary(), nullptr);
}

// Compares the first line's text and the three closing summary amounts with the order held by the
// bloc, so the figures of the demo data are not repeated here.
TEST_F(PaymentScreenTest, DetailShowsTheCurrentOrderLinesWithTheirMarkersAndItsSummary)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    auto *detail = qobject_cast<PaymentCenterSplitBill *>(screen->centerPanel());
    ASSERT_NE(detail, nullptr);
    const Order &order = screen->paymentBloc()->currentOrder();
    ASSERT_FALSE(detail->lineRows().isEmpty());
    auto *name = detail->lineRows()[0]->findChild<OrderItemProductNameSeparateWidget *>();
    ASSERT_NE(name, nullptr);
    const OrderItem &first = order.items[0];
    // The rate stands in brackets before the name: a rate printed as 8 gives "[8%] ". Only
    // containment is asked for, which leaves room for other markers, while the next check fixes
    // the product name at the end.
    EXPECT_TRUE(name->text().contains(
        "[" + OrderItemProductNameSeparateWidget::realText(first.taxValue) + "%] "))
        << name->text().toStdString();
    EXPECT_TRUE(name->text().endsWith(first.product->name));

    const QList<BillRow *> &summary = detail->summary()->rows();
    // The amounts are addressed from the end: subtotal, tax and total are the last three rows.
    // With five rows these are indexes 2, 3 and 4, and whatever stands above them is not checked.
    ASSERT_GE(summary.size(), 3);
    EXPECT_EQ(summary[summary.size() - 3]->amount(), Pipe::currencyFormat(order.subTotalAmount, 0));
    // The bill's tax as the receipt prints it: added on top and held in prices.
    EXPECT_EQ(summary[summary.size() - 2]->amount(),
              Pipe::currencyFormat(money::billTaxTotal(order, 0), 0));
    EXPECT_EQ(summary.last()->amount(), Pipe::currencyFormat(order.totalAmount, 0));
}

// Compares widget pointers from before and after a category change, so a rebuild that recreated
// equal-looking tiles or cards would fail.
TEST_F(PaymentScreenTest, PickingACategoryMovesTheMarkOnTheSameTilesAndKeepsTheRightColumn)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    // Copied by value on purpose: a reference to the column's own list would follow its changes,
    // and the later comparison would set the list against itself. The cards below are copied for
    // the same reason.
    const QList<CategoryPromotionWidget *> before = screen->left()->tiles();
    ASSERT_GT(before.size(), 1);
    PaymentRight *right = screen->right();
    const QList<QWidget *> cards = right->cards();
    PaymentAppliedWidget *applied = right->applied();
    DetailBillWidget *bill = right->bill();
    // The count must grow before the pointers are compared. Without a rebuild in between,
    // unchanged pointers would prove nothing about parts being reused.
    const int rebuilds = screen->rebuildCount();

    openCategory(screen, QStringLiteral("Unpaid"));
    ASSERT_GT(screen->rebuildCount(), rebuilds);
    // Nothing on the right changed, so its parts are the ones shown before.
    EXPECT_EQ(right->cards(), cards);
    EXPECT_EQ(right->applied(), applied);
    EXPECT_EQ(right->bill(), bill);
    // The tiles were kept, and only the picked one is marked.
    EXPECT_EQ(screen->left()->tiles(), before);
    QStringList selected;
    for (const CategoryPromotionWidget *tile : screen->left()->tiles()) {
        if (tile->selected())
            selected << tile->title();
    }
    EXPECT_EQ(selected, QStringList{"Unpaid"});

    click(screen->left()->tiles().last());
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    EXPECT_EQ(screen->left()->tiles(), before);
    EXPECT_TRUE(before.last()->selected());
    // In the tile order checked by the opening test, the last but one is Unpaid, the tile marked a
    // moment ago; with eight tiles it is index 6. Its mark must have moved, not been joined by a
    // second one.
    EXPECT_FALSE(before[before.size() - 2]->selected());
}

// Fills the order with 40 varied lines, then checks sample rows against their items and that the
// last row can be scrolled fully into view.
TEST_F(PaymentScreenTest, ALongDetailShowsEveryLineInOrderDownToTheLast)
{
    // 40 lines: every third a reduction, every fifth with the service charge.
    terminal.server.data().updateAll([](Json &documents) {
        for (Json &order : documents["orders"]) {
            if (order.value("order_sequence", Json()) != Json(1))
                continue;
            // A copy, not a reference: the array it comes from is emptied on the next line, and
            // each new line is made from this one.
            const Json line = order["items"][0];
            order["items"] = Json::array();
            for (int i = 0; i < 40; ++i) {
                Json copy = line;
                copy["order_line"] = i + 1;
                copy["menu_name"] = "Dish " + std::to_string(i + 1);
                // Every third line gets -1, the others alternate by parity: i = 0 gives 1, i = 1
                // gives 2, i = 2 gives -1, i = 3 gives 2. The service flag is set at i = 4, 9, 14
                // and so on.
                copy["quantity"] = i % 3 == 2 ? -1 : 1 + i % 2;
                copy["service_flag"] = i % 5 == 4;
                order["items"].push_back(copy);
            }
        }
        return 0;
    });
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    auto *detail = qobject_cast<PaymentCenterSplitBill *>(screen->centerPanel());
    ASSERT_NE(detail, nullptr);
    const QList<OrderItem> &items = screen->paymentBloc()->currentOrder().items;
    // Makes sure all 40 lines reached the order, since index 39 is read below.
    ASSERT_EQ(items.size(), 40);
    ASSERT_EQ(detail->lineRows().size(), items.size());
    shoot(QStringLiteral("payment_detail_long_top"));

    auto *scroll = detail->findChild<QScrollArea *>(QStringLiteral("splitBillLines"));
    ASSERT_NE(scroll, nullptr);
    pumpEvents(30); // laid out, so the scroll bar knows the list's height
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    pumpEvents(10);
    shoot(QStringLiteral("payment_detail_long_end"));
    // Each row shows its own line, in order, and the last one can be scrolled into view.
    for (int i : {0, 2, 4, 39}) {
        // The sampled indexes cover the kinds of line: 0 is a plain line of quantity 1, 2 a
        // reduction, 4 carries the service charge, and 39 is the last, with quantity 2 and the
        // service charge.
        auto *name = detail->lineRows()[i]->findChild<OrderItemProductNameSeparateWidget *>();
        ASSERT_NE(name, nullptr) << i;
        EXPECT_EQ(name->text(), OrderItemProductNameSeparateWidget::nameText(items[i])) << i;
    }
    QWidget *last = detail->lineRows().last();
    // The row's rectangle is moved into viewport coordinates and must lie inside entirely. In a
    // viewport 400 high, a row 40 high at y = 370 would end at 410 and fail, although most of it
    // can be seen.
    const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << shown.y() << "+" << shown.height();
}

// Opens the route with two orders and no table, and expects the line count of the first one, which
// is current after opening.
TEST_F(PaymentScreenTest, TwoOrdersShowOnlyTheCurrentOneInTheDetail)
{
    navigator->pushNamed(Routes::table);
    auto *screen = qobject_cast<PaymentScreen *>(navigator->pushNamed(
        Routes::payment, PaymentScreen::routeArgument(std::nullopt, {demoOrder(1), demoOrder(2)})));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    auto *detail = qobject_cast<PaymentCenterSplitBill *>(screen->centerPanel());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->lineRows().size(), screen->paymentBloc()->orders()[0].items.size());
}

// Drives an item list built directly on the screen's bloc, so a tap is checked by its effect on
// the order rather than by the look of the list.
TEST_F(PaymentScreenTest, ALineCellTapSelectsTheLineInTheItemList)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentListOrderItemWidget list(*screen->paymentBloc());
    list.resize(600, 400);
    ASSERT_EQ(list.cells().size(), screen->paymentBloc()->currentOrder().items.size());
    // The first index is the line, the second the column: 1 is the name cell and 2 the price cell
    // used further down.
    QWidget *name = list.cells()[0][1];
    EXPECT_EQ(name->objectName(), "order_item_1_name");
    click(name);
    // The tap is handled asynchronously by the bloc; the selection may be read only when no
    // handler is running.
    ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
    EXPECT_TRUE(screen->paymentBloc()->currentOrder().items[0].selected);
    // The price cell finds its line by position; a second tap unselects it.
    PaymentListOrderItemWidget again(*screen->paymentBloc());
    // The tap goes to a list built after the selection changed, so its cells start from the
    // selected line.
    click(again.cells()[0][2]);
    ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
    EXPECT_FALSE(screen->paymentBloc()->currentOrder().items[0].selected);
}

// The four cards keep fixed places: 0 is the service charge, 1 the item discount, 2 the bill
// discount. Applying or removing a reduction swaps the widget type in its place, which is why the
// tests cast the card to see its state.
TEST_F(PaymentScreenTest, ReductionCardsShowTheAppliedValuesAndTheirSigns)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    const QList<QWidget *> &empty = screen->right()->cards();
    ASSERT_EQ(empty.size(), 4);
    for (QWidget *card : empty)
        EXPECT_NE(qobject_cast<EmptySummaryItemDiscWidget *>(card), nullptr);

    openCategory(screen, QStringLiteral("Discount"));
    PromotionPtr discount = screen->paymentBloc()->promotionPages().first().first();
    send(screen, AddDiscPromotionRequest{discount});
    // The service charge is opened by its card even though the categories do not list it.
    auto *serviceCard = qobject_cast<EmptySummaryItemDiscWidget *>(screen->right()->cards()[0]);
    ASSERT_NE(serviceCard, nullptr);
    click(serviceCard->body());
    // SERVICE5 is looked up on the screen's promotion pages, so the Service category has to settle
    // first.
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Service")); }));
    send(screen, SelectServiceChargePromotionRequest{onPages(screen, "SERVICE5")});

    const QList<QWidget *> &cards = screen->right()->cards();
    auto *service = qobject_cast<SummaryItemDiscWidget *>(cards[0]);
    auto *bill = qobject_cast<SummaryItemDiscWidget *>(cards[2]);
    ASSERT_NE(service, nullptr);
    ASSERT_NE(bill, nullptr);
    // The sign tells the two apart: a service charge adds to the bill and shows no minus, while a
    // bill discount lowers it and must show one.
    EXPECT_FALSE(service->subtitle().startsWith('-')) << service->subtitle().toStdString();
    EXPECT_TRUE(bill->subtitle().startsWith('-')) << bill->subtitle().toStdString();
    EXPECT_EQ(bill->title(), screen->paymentBloc()->billDiscountPromotion()->name);

    // The cross takes the bill discount off.
    bill->removeButton()->click();
    // The removal runs through the bloc, so it has to finish and the screen be rebuilt before the
    // card is looked up again. The old card pointer is not used after this.
    ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
    screen->rebuildNow();
    EXPECT_EQ(screen->paymentBloc()->billDiscountPromotion(), nullptr);
    EXPECT_NE(qobject_cast<EmptySummaryItemDiscWidget *>(screen->right()->cards()[2]), nullptr);
}

// Discounts two lines one after the other and checks that the card counts lines, while its amount
// is the order's item discount.
TEST_F(PaymentScreenTest, ItemDiscountCardCountsDiscountedLines)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    ASSERT_GE(bloc.currentOrder().items.size(), 2);
    openCategory(screen, QStringLiteral("ItemDiscount"));
    const PromotionPtr discount = bloc.promotionPages().first().first();
    for (int i = 0; i < 2; ++i) {
        // The line is selected first because the request that follows carries only the promotion
        // and names no line. The item is read from the current order on each turn, not from a copy
        // taken before the first discount.
        send(screen, PaymentSelectOrderItemRequest{bloc.currentOrder().items[i]});
        send(screen, AddPromotionToOrderItemRequest{discount});
    }
    auto *card = qobject_cast<SummaryItemDiscWidget *>(screen->right()->cards()[1]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title(), brevane::tr("voucherAndDiscount.appliedItemDiscount", {"2"}));
    EXPECT_EQ(card->subtitle(), "-" + Pipe::currencyFormat(bloc.currentOrder().itemDiscount, 0));
}

// Pays in part with 10,000, which already lists a Cash entry, then takes that cash off again by
// clicking the entry's card.
TEST_F(PaymentScreenTest, AppliedPaymentsShowAPromptUntilPaidAndTheCashTileTakesTheCashOff)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->right()->applied()->items().isEmpty());
    EXPECT_NE(screen->right()->applied()->findChild<QWidget *>("paymentAppliedPlaceholder"),
              nullptr);

    send(screen, CashInRequest{10000});
    const QList<PaymentAppliedItemWidget *> &items = screen->right()->applied()->items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->type(), "Cash");
    click(items[0]->card());
    // Waits for the amount itself to return to zero, which is the effect of the click that matters
    // here.
    ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->cashReceived() == 0; }));
    screen->rebuildNow();
    EXPECT_TRUE(screen->right()->applied()->items().isEmpty());
}

// Taps the one Unpaid promotion and follows it into the centre, where its tile changes colour, and
// into the applied payments on the right.
TEST_F(PaymentScreenTest, UnpaidCentreAppliesTheTappedPromotionAndMarksIt)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Unpaid"));
    auto *center = qobject_cast<PaymentCenter *>(screen->centerPanel());
    ASSERT_NE(center, nullptr);
    ASSERT_EQ(center->tiles().size(), 1);
    EXPECT_EQ(center->tiles()[0]->objectName(), "promotion_widget_Unpaid_COMPANY");
    // isVisibleTo asks whether the row would show if the centre did, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(center->subTypes()->isVisibleTo(center));
    center->tiles()[0]->wrapper()->tap();
    // The screen was already settled on Unpaid before the tap, so waiting for that alone could end
    // at once. The promotion is awaited first, then the settled state.
    ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->unpaidPromotion() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Unpaid")); }));
    // The centre is looked up again, because the pointer taken before the tap may no longer be the
    // panel shown.
    center = qobject_cast<PaymentCenter *>(screen->centerPanel());
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->tiles()[0]->background(), QColor(CommonColor::salomie));
    ASSERT_EQ(screen->right()->applied()->items().size(), 1);
    EXPECT_EQ(screen->right()->applied()->items()[0]->type(), "Unpaid");
    // Without a face value the tile shows the amount the bill computation put on account.
    const PromotionPtr unpaid = screen->paymentBloc()->currentOrder().unPaidPromotions().value(0);
    ASSERT_NE(unpaid, nullptr);
    // These two checks hold the case in place: with a face value of 0 and a computed amount above
    // 0, the tile can only match by showing the computed one.
    ASSERT_EQ(unpaid->value, 0);
    ASSERT_GT(unpaid->applyValueInclude, 0);
    EXPECT_EQ(screen->right()->applied()->items()[0]->value(),
              Pipe::currencyFormat(unpaid->applyValueInclude, 0, true,
                                   PaymentDisplay::currencyUnit(*screen->paymentBloc()),
                                   PaymentDisplay::currencyPosition()));
}

// Gives the Unpaid promotions sub-types and adds a second one, then checks the default choice, a
// change of choice and its survival across categories.
TEST_F(PaymentScreenTest, SubTypeRowShowsWhenEveryPromotionHasOneAndRemembersTheChoice)
{
    changeMasterData([](Json &master) {
        Json extra = Json::object();
        for (Json &promotion : master["promotions"]) {
            if (promotion["payment_type"] == "Unpaid") {
                promotion["promotion_sub_type"] = "Company";
                // Keeps a copy to build the Staff promotion from. It is added after the loop,
                // since growing the array while iterating over it would invalidate the loop's
                // iterators.
                extra = promotion;
            }
        }
        // Code and id are both replaced so that the copy counts as a promotion of its own; its
        // tile is then found under the name ending in STAFF.
        extra["payment_code"] = "STAFF";
        extra["promotion_id"] = "STAFF";
        extra["payment_name"] = "Staff meal";
        extra["promotion_sub_type"] = "Staff";
        master["promotions"].push_back(extra);
    });
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Unpaid"));
    auto *center = qobject_cast<PaymentCenter *>(screen->centerPanel());
    ASSERT_NE(center, nullptr);
    SelectOneToggleButton *toggles = center->subTypes()->toggles();
    ASSERT_NE(toggles, nullptr);
    EXPECT_EQ(toggles->objectName(), "payment_sub_type");
    // One flag per toggle, in row order: Company is chosen at first without a tap, Staff is not.
    EXPECT_EQ(toggles->isSelected(), (QList<bool>{true, false}));
    ASSERT_NE(toggles->findChild<QPushButton *>("toggle_button_Staff"), nullptr);
    // The tiles of the chosen sub-type are shown under the row.
    ASSERT_EQ(center->tiles().size(), 1);
    EXPECT_EQ(center->tiles()[0]->objectName(), "promotion_widget_Unpaid_COMPANY");

    toggles->findChild<QPushButton *>("toggle_button_Staff")->click();
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Unpaid")); }));
    center = qobject_cast<PaymentCenter *>(screen->centerPanel());
    ASSERT_EQ(center->tiles().size(), 1);
    EXPECT_EQ(center->tiles()[0]->objectName(), "promotion_widget_Unpaid_STAFF");

    // Another category without sub-types shows no row; back on Unpaid, Staff is marked.
    openCategory(screen, QStringLiteral("Cash"));
    openCategory(screen, QStringLiteral("Unpaid"));
    center = qobject_cast<PaymentCenter *>(screen->centerPanel());
    ASSERT_NE(center->subTypes()->toggles(), nullptr);
    EXPECT_EQ(center->subTypes()->toggles()->isSelected(), (QList<bool>{false, true}));
    EXPECT_EQ(center->tiles()[0]->objectName(), "promotion_widget_Unpaid_STAFF");

    // While the holder is loading the row is not drawn.
    screen->paymentBloc()->add(FetchPromotionsRequest{QStringLiteral("Unpaid")});
    // Checked straight after add(), with no events pumped in between, as the fetch could otherwise
    // finish and the loading state be gone before the row is built.
    ASSERT_TRUE(holds_alternative<PaymentLoading>(screen->paymentBloc()->state()));
    PaymentSubTypeWidget loading(*screen->paymentBloc());
    EXPECT_EQ(loading.toggles(), nullptr);
    // Lets the fetch end before the test does, so no handler is left running when the screen is
    // torn down.
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Unpaid")); }));
}

// One row of the coupon table: the coupon's source, apply type, listed codes and count, the menu
// code of the selected line, and the expected verdict. An empty selectedMenuCode stands for no
// selected line, and name is printed when the row fails.
struct CouponCase
{
    const char *name;
    bool crm;
    const char *applyType;
    const char *selectedMenuCode;
    QStringList listed;
    qint64 quantity;
    bool valid;
};

// Calls the static check directly, so it needs neither the fixture nor an open screen.
TEST(EPromotionValidity, CouponsForOneItemNeedASelectedListedLineAndACountLeft)
{
    // The first two rows pass with an empty list and count 0, which shows that the conditions bind
    // only CRM coupons for an item. The next three each break one condition: no line, M2 not in
    // {M1}, count 0. The last meets them all, with M1 second in its list.
    const CouponCase cases[] = {
        {"no CRM source", false, "item", "", {}, 0, true},
        {"another apply type", true, "bill", "", {}, 0, true},
        {"no selected line", true, "item", "", {"M1"}, 1, false},
        {"code not listed", true, "item", "M2", {"M1"}, 1, false},
        {"count 0", true, "item", "M1", {"M1"}, 0, false},
        {"valid", true, "item", "M1", {"M0", "M1"}, 2, true},
    };
    for (const CouponCase &c : cases) {
        Promotion coupon;
        // Left unset otherwise, so the first row runs with the source a new Promotion starts with.
        if (c.crm)
            coupon.crmSource = CRM_SOURCE::CRM;
        coupon.applyType = QString::fromLatin1(c.applyType);
        coupon.applyForItems = c.listed;
        coupon.quantity = c.quantity;
        EXPECT_EQ(EPromotionGroupItemWidget::isValidPromotion(
                      coupon, QString::fromLatin1(c.selectedMenuCode)),
                  c.valid)
            << c.name;
    }
}

// Builds the coupon group on its own with stub callbacks and compares all its texts, so an extra
// text or a swapped order fails as well.
TEST_F(PaymentScreenTest, EPromotionsWithoutCouponsShowTheHints)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Discount"));
    EPromotionGroupItemWidget coupons(
        *screen->paymentBloc(), [](const PromotionPtr &) {},
        [](const Promotion &) { return false; });
    EXPECT_TRUE(coupons.tiles().isEmpty());
    QStringList texts;
    for (const TextElement *text : coupons.findChildren<TextElement *>())
        texts << text->text();
    EXPECT_EQ(texts, (QStringList{brevane::tr("noData.noAvailableDiscount"),
                                  brevane::tr("scanBarCodeOrQRFindDiscount")}));
}

// Pushes the route without an argument. There is then no bloc to wait on, so events are pumped for
// a while instead of waiting for a settled state.
TEST_F(PaymentScreenTest, WithoutOrdersOnlyTheBackButtonIsShown)
{
    navigator->pushNamed(Routes::table);
    auto *screen = qobject_cast<PaymentScreen *>(navigator->pushNamed(Routes::payment));
    ASSERT_NE(screen, nullptr);
    pumpEvents(20);
    EXPECT_EQ(screen->paymentBloc(), nullptr);
    EXPECT_EQ(screen->left(), nullptr);
    auto *header = screen->findChild<ActionButtonHeaderWidget *>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->tableTile(), nullptr);
    header->backButton()->click();
    pumpEvents(20);
    // The table route was pushed first so that the back button has a screen to return to.
    EXPECT_EQ(navigator->routeStack().last(), Routes::table);
}

TEST_F(PaymentScreenTest, AFailedOpeningOffersARetryThatOpensAgain)
{
    // Set before the screen is pushed, so it meets the opening's own request. It applies once,
    // which lets the request made by the retry go through.
    terminal.server.setFault("GET", "/pos/master-data/Payments/",
                             RouteFault::error(500, "serverDown").times(1));
    navigator->pushNamed(Routes::table);
    PaymentScreen *screen = pushPayment(1);
    ASSERT_TRUE(waitUntil([&] {
        // Waits for the failure state, since the detail is not reached on this first attempt.
        return holds_alternative<FetchCategoryPromotionsFailure>(screen->paymentBloc()->state());
    }));
    screen->rebuildNow();
    QPushButton *retry = screen->left()->retryButton();
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(screen->left()->tiles().isEmpty());
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    EXPECT_EQ(screen->left()->retryButton(), nullptr);
    // The same eight tiles as after an undisturbed opening: seven categories and the detail.
    EXPECT_EQ(screen->left()->tiles().size(), 8);
}

} // namespace

namespace {

// Builds screens straight from the route argument, without the navigator, so the unique_ptrs own
// them. Both screens use the same two orders and differ only in the table text.
TEST_F(PaymentScreenTest, TheRouteTakesATableByItsCodeAndKeepsTheOrdersWhenTheTableIsUnreadable)
{
    QVariantMap argument = PaymentScreen::routeArgument(std::nullopt, {demoOrder(1), demoOrder(2)});
    argument.insert(QStringLiteral("table"), QStringLiteral("T03"));
    std::unique_ptr<PaymentScreen> byCode(PaymentScreen::fromRouteArgument(argument));
    ASSERT_NE(byCode->paymentBloc(), nullptr);
    ASSERT_TRUE(byCode->paymentBloc()->table().has_value());
    EXPECT_EQ(byCode->paymentBloc()->table()->idText(), "T03");
    EXPECT_EQ(byCode->paymentBloc()->orders().size(), 2);

    // Text that is neither a readable table nor a plain code leaves the table unset, and the two
    // orders must still arrive.
    argument.insert(QStringLiteral("table"), QStringLiteral("{not json"));
    std::unique_ptr<PaymentScreen> unreadable(PaymentScreen::fromRouteArgument(argument));
    ASSERT_NE(unreadable->paymentBloc(), nullptr);
    EXPECT_FALSE(unreadable->paymentBloc()->table().has_value());
    EXPECT_EQ(unreadable->paymentBloc()->orders().size(), 2);
    // The screens are deleted first and the events pumped afterwards, so work still queued runs
    // out while the fixture is alive.
    byCode.reset();
    unreadable.reset();
    pumpEvents(50);
}

} // namespace
