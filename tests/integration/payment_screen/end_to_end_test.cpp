// A whole payment through the panels: bill discount, voucher, card and cash, then pay.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/view_desktop/screens/payment/action_button_bottom_widget.h"
#include "app/view_desktop/screens/payment/credit_item_widget.h"
#include "app/view_desktop/screens/payment/payment_center_credit.h"
#include "app/view_desktop/screens/payment/payment_center_disc.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/promotion/promotion_widget.h"

#include <QAbstractButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// Drives a payment by the tiles and buttons on the screen, one settled step at a time, and then
// checks the posted body and the printed receipt. The bloc is only read, to confirm each step
// before the next one builds on it.
class EndToEndTest : public PaymentScreenTest
{
protected:
    void settle(PaymentScreen *screen)
    {
        ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
        pumpEvents(5);
        screen->rebuildNow();
    }
    // Clicks the named buttons in the given order, which matters for the keypad. Each button is
    // looked up after the previous press has settled, because the rebuild may replace the panel. A
    // name that is not found stops the rest and is reported.
    void press(PaymentScreen *screen, std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            auto *button = screen->centerPanel()->findChild<QAbstractButton *>(name);
            ASSERT_NE(button, nullptr) << name;
            click(button);
            settle(screen);
        }
    }
};

TEST_F(EndToEndTest, DiscountVoucherCardAndCashArePostedOnceWithTheAmountsOfTheBill)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();

    openCategory(screen, QStringLiteral("Discount"));
    const QString discount = bloc.promotionPages().first().first()->code;
    screen->centerPanel()->findChild<AuthorizeWrapper *>("promotion_widget_" + discount)->tap();
    settle(screen);
    ASSERT_NE(bloc.billDiscountPromotion(), nullptr);

    openCategory(screen, QStringLiteral("Voucher"));
    screen->centerPanel()->findChild<PromotionWidget *>("promotion_widget_VC50K")->wrapper()->tap();
    settle(screen);
    ASSERT_EQ(bloc.voucherPromotions().size(), 1);

    // A card pays 20,000 of it.
    openCategory(screen, QStringLiteral("Credit"));
    screen->centerPanel()
        ->findChild<PromotionWidget *>("promotion_widget_Credit_VISA")
        ->wrapper()
        ->tap();
    settle(screen);
    // Fetched after the tile's tap has settled, so its items include the new card payment.
    auto *credit = qobject_cast<PaymentCenterCredit *>(screen->centerPanel());
    ASSERT_EQ(credit->items().size(), 1);
    // The card's item is clicked before the keypad is used, so that the amount goes to this card.
    click(credit->items()[0]->card());
    settle(screen);
    // Clearing first drops any amount already there; then 2 and 0 make 20, and the thousand button
    // makes it 20,000.
    press(screen, {"clear_btn", "caculatorButton_2", "caculatorButton_0", "thousand_mul_btn",
                   "number_apply_button"});
    ASSERT_EQ(bloc.currentOrder().creditPromotions().first()->customizeValue, 20000);

    // Cash covers the rest, with change.
    openCategory(screen, QStringLiteral("Cash"));
    press(screen, {"clear_btn", "caculatorButton_5", "caculatorButton_0", "caculatorButton_0",
                   "thousand_mul_btn", "number_apply_button"});
    // After the voucher and the card, 186,300 - 50,000 - 20,000 = 116,300 is left. The 500,000 in
    // cash covers it, so nothing is due and there is change.
    ASSERT_EQ(bloc.due(), 0);
    ASSERT_GT(bloc.change(), 0);

    screen->right()->bottom()->payButton()->tap();
    // The posts are counted only once a dialog has opened after the tap; a count of one shows that
    // the payment was not sent twice.
    ASSERT_TRUE(waitUntil([&] { return topDialog() != nullptr; }, 10000));
    ASSERT_EQ(posts("/api/pos/table-payment/"), 1u);
    const Json body = terminal.server.requests().last("POST", "/api/pos/table-payment/")->json();
    // Worked out by hand: Beef pho 2 x 65,000 (10 % held in the price) and Iced milk coffee
    // 2 x 35,000 (10 % added on top) make 200,000; Happy hour takes 10 %, 20,000; the coffee's
    // tax is added on what is left of it, 10 % of 63,000 = 6,300; the bill is 186,300. The
    // voucher pays 50,000 and the card 20,000, so of 500,000 in cash 383,700 is change.
    const struct
    {
        const char *key;
        double amount;
    } expected[] = {
        {"bill_total_price", 200000},
        {"item_discount", 0},
        {"bill_discount", 20000},
        {"sotogokei", 6300},
        {"bill_total_price_exclude_promotions_and_include_tax", 186300},
        {"coupon", 50000},
        {"credit", 20000},
        {"cash_received", 500000},
        {"cash_change", 383700},
        {"due", 0},
    };
    for (const auto &[key, amount] : expected) {
        // The body is const, and reading a missing key from a const Json is undefined, so the key
        // is checked first.
        ASSERT_TRUE(body.contains(key)) << key;
        // Whole amounts of this size are exact in a double, so they can be compared without a
        // tolerance.
        EXPECT_EQ(body[key].get<double>(), amount) << key;
    }
    ASSERT_TRUE(printer.waitForJobs(1, 15000));
    bool receipt = false;
    // One job with a raster image is enough; jobs without one do not fail the test.
    for (const PrinterJob &job : printer.jobs())
        receipt = receipt || !job.rasters.isEmpty();
    EXPECT_TRUE(receipt);
}

} // namespace
