/*
 * Drives the handheld check-bill screen through taps and bloc events, then judges the outcome by
 * the bloc's order, the pages on the navigator, the requests the store server recorded and the
 * jobs a simulated printer received. Each test adds a demo order to the server and opens it with
 * openCheckBill; promotions applied on the pushed pages land on the one order held by bloc(). Work
 * triggered by a tap finishes later, so a test waits with settled() or waitUntil before it reads
 * state. Tests that count requests after opening the screen clear the log first, so that the reads
 * made by opening are left out.
 */
#include "tests/integration/handheld_settlement/settlement_fixture.h"

#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/screens/order_detail/body_bill_check.h"

namespace brevane::test {
namespace {

using mobile::CheckBillScreen;
using mobile::DiscountItemScreen;
using mobile::PromotionScreen;

TEST_F(Settlement, CheckBillLoadsTheNettedOrderAndOnlyTheThreeCategoryTypes)
{
    CheckBillScreen &screen = openCheckBill(addHandheldDetailOrder(server));
    const auto orderReads = server.requests().matching("GET", "/pos/order/");
    // The order may be read more than once while the screen opens, so it is enough that one of the
    // reads carries the flag.
    bool cleaning = false;
    for (const RecordedRequest &read : orderReads)
        cleaning = cleaning || read.queryItem("cleaning") == std::optional<std::string>("true");
    EXPECT_TRUE(cleaning) << "the order is read with cleaning true";
    EXPECT_EQ(count("GET", "/pos/master-data/Payments/"), 1u);
    EXPECT_EQ(screen.appBar()->title(), "Check bill");
    // Lines of one product are merged: the pho taken back nets against its line.
    EXPECT_EQ(screen.menuList()->rows().size(), 3);
    // The types are gathered in grid order, so the comparison below fixes the order of the cells
    // as well as which categories appear.
    QStringList types;
    for (const Promotion &category : screen.categoryGrid()->categories())
        types << category.type;
    EXPECT_EQ(types, (QStringList{"Voucher", "Discount", "ItemDiscount"}));
    EXPECT_EQ(screen.categoryGrid()->cells().size(), 3);
    saveSettlementShot(*frame, QStringLiteral("01_check_bill"));
}

TEST_F(Settlement, ACategoryOpensItsPageOnTheSameOrderAndReturningKeepsWhatWasApplied)
{
    CheckBillScreen &screen = openCheckBill(addHandheldDetailOrder(server));
    struct Case
    {
        const char *type;
        bool itemPage;
    };
    // Each type names the cell to tap, since the cells are found as "category_" plus the type, and
    // the flag says which of the two pages must open: ItemDiscount leads to the item page, the
    // other two to the promotion page.
    for (const Case &c :
         {Case{"Discount", false}, Case{"Voucher", false}, Case{"ItemDiscount", true}}) {
        SCOPED_TRACE(c.type);
        QPushButton *cell = screen.categoryGrid()->findChild<QPushButton *>(
            QStringLiteral("category_") + QString::fromLatin1(c.type));
        ASSERT_NE(cell, nullptr);
        click(cell);
        QWidget *page = this->page();
        // Checking both casts against the flag means that one page type must match and the other
        // must not, so a null or unrelated page fails in either case.
        EXPECT_EQ(qobject_cast<DiscountItemScreen *>(page) != nullptr, c.itemPage);
        EXPECT_EQ(qobject_cast<PromotionScreen *>(page) != nullptr, !c.itemPage);
        // The pop has to settle before the next pass, because the next cell is tapped on the
        // check-bill screen and that must be the top page again.
        navigator().pop();
        ASSERT_TRUE(settled());
        EXPECT_EQ(this->page(), &screen);
    }

    // A bill discount picked on the promotion page stays on the order after the back arrow.
    click(screen.categoryGrid()->findChild<QPushButton *>(QStringLiteral("category_Discount")));
    auto *promotions = pageAs<PromotionScreen>();
    ASSERT_NE(promotions, nullptr);
    // The promotion buttons are looked up after the bloc reports its loaded state, as the list is
    // filled from a fetch.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<GetPromotionMbState>(promotions->promotionBloc().state());
    }));
    PromotionButton *happy = buttonOf(*promotions->promotionList(), QStringLiteral("HAPPY10"));
    ASSERT_NE(happy, nullptr);
    click(happy);
    ASSERT_TRUE(settled());
    saveSettlementShot(*frame, QStringLiteral("02_promotion_page"));
    promotions->appBar()->backButton()->click();
    // Being back on the page is not enough: the order must also be idle and loaded before its
    // promotions are read.
    ASSERT_TRUE(waitUntil([&] { return page() == &screen && idle() && loaded(); }));
    ASSERT_EQ(bloc().order().promotions.size(), 1);
    EXPECT_EQ(bloc().order().promotions.first()->code, "HAPPY10");
    EXPECT_EQ(screen.promotionApply()->rows().size(), 1);
}

TEST_F(Settlement, PromotionPagesFollowTheHoldersRulesAndCloseOnNext)
{
    CheckBillScreen &screen = openCheckBill(withDrinkOfTwo(addHandheldDetailOrder(server)));

    // Two bill discounts: the second replaces the first.
    click(screen.categoryGrid()->findChild<QPushButton *>(QStringLiteral("category_Discount")));
    auto *promotions = pageAs<PromotionScreen>();
    ASSERT_NE(promotions, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<GetPromotionMbState>(promotions->promotionBloc().state());
    }));
    // Each tap settles before the next, so MEMBER50K meets an order that already carries HAPPY10.
    // The order then holds one promotion, MEMBER50K, not two.
    for (const char *code : {"HAPPY10", "MEMBER50K"}) {
        click(buttonOf(*promotions->promotionList(), QString::fromLatin1(code)));
        ASSERT_TRUE(settled());
    }
    ASSERT_EQ(bloc().order().promotions.size(), 1);
    EXPECT_EQ(bloc().order().promotions.first()->code, "MEMBER50K");
    click(promotions->nextButton());
    ASSERT_TRUE(waitUntil([&] { return page() == &screen && idle() && loaded(); }));

    // An item discount three times on the drink, a line of 2.
    click(screen.categoryGrid()->findChild<QPushButton *>(QStringLiteral("category_ItemDiscount")));
    auto *items = pageAs<DiscountItemScreen>();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<GetPromotionMbState>(items->promotionBloc().state()); }));
    EXPECT_EQ(items->ePromotionButton(), nullptr) << "no floating menu without a line";
    // The index starts at -1 so that a missing line stops at the ASSERT_GE below instead of
    // indexing the rows with it. If several lines had quantity 2, the last one would be used.
    qsizetype twoOf = -1;
    for (qsizetype i = 0; i < bloc().order().items.size(); ++i) {
        if (bloc().order().items[i].quantity == 2)
            twoOf = i;
    }
    ASSERT_GE(twoOf, 0) << "a line of quantity 2";
    // Rows and order items are taken to share one index; the selectedIndex check below confirms it
    // for this row.
    click(items->menuList()->rows()[twoOf]);
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc().selectedIndex(), twoOf);
    ASSERT_NE(items->ePromotionButton(), nullptr);
    EXPECT_EQ(items->ePromotionButton()->menuCode(), bloc().order().items[twoOf].menuCode);
    // Picks one and two bring the discount to quantity 2, which is the quantity of the line. The
    // third would make 3, so it is refused with the snack bar and the quantity stays at 2, still
    // as a single promotion entry.
    for (int pick = 0; pick < 3; ++pick) {
        // Hiding any earlier bar before each pick ties the message awaited after the loop to the
        // last pick.
        SnackBar::hideCurrent(frame.get());
        PromotionButton *staff = buttonOf(*items->promotionList(), QStringLiteral("STAFF50"));
        ASSERT_NE(staff, nullptr);
        click(staff);
        ASSERT_TRUE(settled());
    }
    const OrderItem &line = bloc().order().items[twoOf];
    ASSERT_EQ(line.promotions.size(), 1);
    EXPECT_EQ(line.promotions.first()->quantity, 2);
    EXPECT_TRUE(waitUntil([&] {
        const SnackBar *bar = frame->findChild<SnackBar *>();
        return bar && bar->isVisible() &&
               bar->text() == brevane::tr(QStringLiteral("clientError.promotionExceedQuatity"));
    }));
    saveSettlementShot(*frame, QStringLiteral("03_item_discount_page"));
    SnackBar::hideCurrent(frame.get());
    click(items->nextButton());
    ASSERT_TRUE(waitUntil([&] { return page() == &screen && idle() && loaded(); }));
    // The discount has to outlive the item page: it is read again from the order once Next has
    // returned to the bill.
    EXPECT_EQ(bloc().order().items[twoOf].promotions.size(), 1);
}

// Each case on a fresh day: the bill check of an open order, printed, and of a checked bill with
// no printer set up (its alert said once).
class BillCheck : public Settlement, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BillCheck, RecordsTheCheckAsTheStatusSaysAndUnwindsToTheFloor)
{
    // True runs the checked bill without setting up a printer, false runs the open order with the
    // simulator as its printer.
    const bool checked = GetParam();
    PrinterSimulator printer;
    printer.start();
    if (!checked) {
        AppData::instance().printerType = QStringLiteral("0");
        AppData::instance().printerInformation = printer.address();
    }
    CheckBillScreen &screen =
        openCheckBill(checked ? addHandheldCheckBillOrder(server) : addHandheldDetailOrder(server));
    // From here on the log holds just what the bill check sends, which the counts of 0 and 1 below
    // depend on.
    server.requests().clear();
    // The guard turns null when the screen is destroyed, which is how the test learns that the
    // flow has unwound. The screen reference must not be used after that.
    QPointer<CheckBillScreen> guard(&screen);
    click(screen.billCheckButton());
    QStringList alerts;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The wait condition also plays the user: it notes the texts of each open dialog and
            // accepts it, so that an alert cannot hold up the flow until the timeout.
            for (QDialog *dialog : openDialogs()) {
                for (TextElement *text : dialog->findChildren<TextElement *>())
                    alerts << text->text();
                dialog->accept();
            }
            return !guard;
        },
        15000))
        << navigator().routeStack().join(QLatin1Char(',')).toStdString() << " "
        << alerts.join(QLatin1Char('|')).toStdString();
    pumpEvents(10);
    EXPECT_EQ(navigator().currentRoute().name, mobile::Routes::outlet);
    EXPECT_EQ(checkBillClosed, 1);
    // A bill check takes no payment, of a checked order neither: it is checked again.
    EXPECT_EQ(count("POST", "/pos/submit-checkbill/"), 0u);
    EXPECT_EQ(count("POST", "/pos/table-payment/"), 1u);
    const auto sent = server.requests().last("POST", "/pos/table-payment/");
    ASSERT_TRUE(sent);
    // A bill check goes to the same endpoint as a payment and is told apart by this query item.
    EXPECT_EQ(sent->queryItem("is_checkbill"), std::optional<std::string>("true"));
    EXPECT_EQ(sent->status, 200) << sent->body;
    if (!checked) {
        EXPECT_FALSE(printer.jobs().isEmpty()) << "the bill check is printed";
    } else {
        // The filter keeps the texts that contain the message, so a size of 1 means the missing
        // printer was reported once.
        EXPECT_EQ(alerts.filter(brevane::tr(QStringLiteral("clientError.printerInfoEmpty"))).size(),
                  1)
            << alerts.join(QLatin1Char('|')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(OpenAndChecked, BillCheck, ::testing::Bool());

// The bill check of a line of two with one taken back, its item discount on the netted line and a
// bill discount: two taps in one turn and a tap while the slip prints record one check, and the
// order read again is the bill that was checked.
TEST_F(Settlement, ABillCheckIsRecordedOnceAndTheOrderReadAgainIsTheCheckedBill)
{
    PrinterSimulator printer;
    printer.start();
    AppData::instance().printerType = QStringLiteral("0");
    AppData::instance().printerInformation = printer.address();
    const Json masterData = server.data().get("master_data");
    // ADD_FAILURE records the failure without leaving the lambda, so an unknown code still needs a
    // Promotion to return; the test then runs on with an empty one and is reported as failed.
    const auto master = [&](const char *code) {
        for (const Json &p : masterData["promotions"]) {
            if (p.value("payment_code", "") == code)
                return Promotion::fromJson(p);
        }
        ADD_FAILURE() << "no promotion " << code;
        return Promotion{};
    };
    const Json order = addHandheldDetailOrder(server);
    CheckBillScreen &screen = openCheckBill(order);
    qsizetype pho = -1;
    for (qsizetype i = 0; i < bloc().order().items.size(); ++i) {
        if (bloc().order().items[i].menuCode == QLatin1String("F101"))
            pho = i;
    }
    ASSERT_GE(pho, 0);
    ASSERT_EQ(bloc().order().items[pho].quantity, 1) << "the pho nets to one";
    // The line is selected first because the item promotion event names no line and applies to the
    // selected one. HAPPY10 goes on the whole order and needs no selection.
    bloc().add(SelectOrderItemEvent{pho});
    bloc().add(AddPromotionOrderItemEvent{master("STAFF50")});
    bloc().add(AddPromotionOrderEvent{master("HAPPY10")});
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc().order().items[pho].promotions.size(), 1);
    ASSERT_GT(bloc().order().itemDiscount, 0);
    // The total is noted before the check and compared exactly with the order read again, so a
    // discount lost on the way through the server would show up as a different amount.
    const double checked = bloc().order().totalAmount;
    server.requests().clear();

    QPointer<CheckBillScreen> guard(&screen);
    bool tappedWhilePrinting = false;
    // The screen is the context object, so the connection ends with it and the lambda cannot touch
    // a destroyed button. The flag is set before the event is added, so state changes caused by
    // that event do not add another.
    QObject::connect(&bloc(), &BlocBase::stateChanged, &screen, [&] {
        if (tappedWhilePrinting || !holds_alternative<BindingDataToCheckBill>(bloc().state()))
            return;
        tappedWhilePrinting = true;
        EXPECT_FALSE(screen.billCheckButton()->isEnabled()) << "off while the slip prints";
        // A click on a disabled button would do nothing, so the event goes straight to the bloc to
        // show that the bloc itself ignores a second check during printing.
        bloc().add(PaymentOrderEvent{User{}, true});
    });
    click(screen.billCheckButton());
    // No wait stands between the two clicks: the second arrives before the first check has been
    // waited for.
    click(screen.billCheckButton());
    ASSERT_TRUE(waitUntil([&] { return !guard; }, 15000));
    // The screen may close before the printer is done, so the job count is read after the printer
    // has gone idle and a second slip would have arrived.
    ASSERT_TRUE(printer.waitForIdle(10000));
    pumpEvents(50);
    EXPECT_TRUE(tappedWhilePrinting);
    EXPECT_EQ(count("POST", "/pos/table-payment/"), 1u) << "one bill check";
    EXPECT_EQ(printer.jobs().size(), 1) << "one slip";

    CheckBillScreen &again = openCheckBill(order);
    EXPECT_EQ(bloc().order().status, QStringLiteral("CheckBill"));
    EXPECT_EQ(bloc().order().totalAmount, checked) << "the item discount is kept";
    EXPECT_EQ(again.menuList()->rows().size(), 3);
}

// The demo's checked bill carries the 5 % service charge on its dishes: the money engine charges
// it on the lines that take it (the drink does not), and the bill-check amounts show it.
TEST_F(Settlement, TheDemoServiceChargeIsChargedOnItsDishes)
{
    CheckBillScreen &screen = openCheckBill(addHandheldCheckBillOrder(server));
    Q_UNUSED(screen);
    const Order &order = bloc().order();
    // The expected base is worked out from the lines: price less both kinds of discount, for lines
    // with the service flag. A base of 200000, for example, would call for a charge of 10000, give
    // or take 1 for rounding.
    double base = 0;
    for (const OrderItem &line : order.items) {
        if (line.serviceFlag)
            base += line.totalPrice - line.totalDiscount - line.totalDiscountIncludeVATForItemDics;
    }
    ASSERT_GT(base, 0);
    EXPECT_NEAR(order.totalServiceCharge, base * 0.05, 1.0);
    // The tolerance alone would accept a charge of 0 for a base below 20, so a positive charge is
    // asked for separately.
    EXPECT_GT(order.totalServiceCharge, 0);
    const auto amounts = mobile::BodyBillCheck::amountsOf(order);
    // The service charge is expected as the second entry, so a change in the order of the amounts
    // breaks this check.
    EXPECT_EQ(amounts[1].second, order.totalServiceCharge);
}

} // namespace
} // namespace brevane::test
