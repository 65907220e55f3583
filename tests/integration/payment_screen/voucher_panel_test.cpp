// The voucher panel in the running payment screen.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/payment/payment_center_voucher.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/promotion/promotion_widget.h"

#include <QAbstractButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// Drives the voucher panel as staff would, by tiles, buttons and keypad, and checks the outcome in
// the payment holder and on the panel. Every helper that taps or presses ends in settle(), so the
// next lookup works on the rebuilt panel. The helpers find widgets by object name inside the
// centre panel, so the voucher category must be open first.
class VoucherPanelTest : public PaymentScreenTest
{
protected:
    PaymentCenterVoucher *panel(PaymentScreen *screen)
    {
        return qobject_cast<PaymentCenterVoucher *>(screen->centerPanel());
    }
    // Order matters: the holder has to be idle and pending events handled before the rebuild, or
    // the panel could be drawn from an older state.
    void settle(PaymentScreen *screen)
    {
        ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
        pumpEvents(5);
        screen->rebuildNow();
    }
    void press(PaymentScreen *screen, std::initializer_list<const char *> names)
    {
        // Settled after each press because one press can decide what the next button finds, as
        // with an edit followed by digits. A missing button ends the helper, and the names after
        // it aren't pressed.
        for (const char *name : names) {
            auto *button = screen->centerPanel()->findChild<QAbstractButton *>(name);
            ASSERT_NE(button, nullptr) << name;
            click(button);
            settle(screen);
        }
    }
    void tapTile(PaymentScreen *screen, const QString &code)
    {
        auto *tile =
            screen->centerPanel()->findChild<PromotionWidget *>("promotion_widget_" + code);
        ASSERT_NE(tile, nullptr) << code.toStdString();
        tile->wrapper()->tap();
        settle(screen);
    }
    // The keypad is used without a null check, so the panel shown must have one.
    QString keypad(PaymentScreen *screen)
    {
        return screen->centerPanel()->findChild<KeyboardActionWidget *>()->displayedValue();
    }
    bool marked(PaymentScreen *screen, const QString &code)
    {
        return screen->centerPanel()
                   ->findChild<PromotionWidget *>("promotion_widget_" + code)
                   ->background() == QColor(CommonColor::salomie);
    }
};

TEST_F(VoucherPanelTest, ATileTwiceGivesOneEntryOfTwoAndItsButtonsChangeTheCount)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Voucher"));
    ASSERT_NE(panel(screen), nullptr);
    EXPECT_EQ(panel(screen)->summary(), nullptr);
    tapTile(screen, "VC50K");
    EXPECT_TRUE(marked(screen, "VC50K"));
    tapTile(screen, "VC50K");
    PaymentBloc &bloc = *screen->paymentBloc();
    ASSERT_EQ(bloc.voucherPromotions().size(), 1);
    EXPECT_EQ(bloc.voucherPromotions()[0].quantity, 2);
    // The mark follows the taps, not the entry: it is on after the first tap and off after the
    // second, although the voucher stays applied with a count of two.
    EXPECT_FALSE(marked(screen, "VC50K"));
    // No edit button for a voucher whose price is fixed.
    EXPECT_EQ(screen->centerPanel()->findChild<QAbstractButton *>("edit_voucher_1_btn"), nullptr);

    tapTile(screen, "VC100K");
    ASSERT_NE(panel(screen)->summary(), nullptr);
    // The summary counts entries, not pieces: VC50K twice and VC100K once are three pieces but
    // give "2".
    bool counted = false;
    for (const TextElement *text : panel(screen)->summary()->findChildren<TextElement *>())
        counted =
            counted || text->text() == brevane::tr("voucherAndDiscount.appliedVoucher", {"2"});
    EXPECT_TRUE(counted);
    auto *total = panel(screen)->summary()->findChild<TextElement *>("voucherTotal");
    EXPECT_EQ(total->text(), "-" + Pipe::currencyFormat(bloc.currentOrder().coupon, 0));

    press(screen, {"increase_voucher_1_btn"});
    EXPECT_EQ(bloc.voucherPromotions()[0].quantity, 3);
    // The number in a button's name is the entry's position, counted from one. VC100K is second
    // with a count of one, so minus removes it and VC50K remains.
    press(screen, {"decrease_voucher_2_btn"});
    ASSERT_EQ(bloc.voucherPromotions().size(), 1);
    shoot(QStringLiteral("payment_voucher_panel"));

    // At 1280x720 the card title, the hints of an empty card and the applied voucher's name
    // read whole.
    pumpEvents(30);
    QStringList checked;
    for (const TextElement *text : screen->centerPanel()->findChildren<TextElement *>()) {
        const QString name = text->objectName();
        const QWidget *title = text->parentWidget();
        // Picks the texts by their own name, or by the parent's name for the card title.
        if (!text->isVisible() || !(name == "e_voucher_hint" || name.startsWith("voucher_name_") ||
                                    (title && title->objectName() == "e_voucher_title")))
            continue;
        checked << text->text();
        EXPECT_FALSE(text->isTruncated(text->width())) << text->text().toStdString();
    }
    // The exact number keeps the loop from passing because a renamed or hidden text was no longer
    // found.
    EXPECT_EQ(checked.size(), 4) << checked.join(", ").toStdString();
}

TEST_F(VoucherPanelTest, EditPutsTheUnitValueOnTheKeypadAndAKeyedAmountBecomesTheUnitValue)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Voucher"));
    PaymentBloc &bloc = *screen->paymentBloc();
    tapTile(screen, "VCOPEN");
    // Two pieces at 10,000 make one entry whose value is 20,000: value holds the whole entry,
    // while the keypad works per piece.
    tapTile(screen, "VCOPEN");
    ASSERT_EQ(bloc.voucherPromotions()[0].quantity, 2);

    // Apply with nothing in edit only clears the keypad.
    press(screen, {"caculatorButton_7", "number_apply_button"});
    EXPECT_EQ(keypad(screen), "0");
    EXPECT_EQ(bloc.voucherPromotions()[0].value, 20000);

    // Edit shows the value per unit; applying it unchanged changes nothing.
    press(screen, {"edit_voucher_1_btn"});
    EXPECT_EQ(keypad(screen), Pipe::currencyFormat(10000, 0));
    press(screen, {"number_apply_button"});
    EXPECT_EQ(bloc.voucherPromotions()[0].value, 20000);
    EXPECT_EQ(keypad(screen), "0");

    // A keyed amount becomes the value per unit.
    press(screen, {"edit_voucher_1_btn", "clear_btn", "caculatorButton_1", "caculatorButton_5",
                   "caculatorButton_0", "caculatorButton_0", "number_apply_button"});
    EXPECT_EQ(bloc.voucherPromotions()[0].value, 3000);
    EXPECT_EQ(keypad(screen), "0");
    // Minus at one removes the entry.
    press(screen, {"decrease_voucher_1_btn", "decrease_voucher_1_btn"});
    EXPECT_TRUE(bloc.voucherPromotions().isEmpty());
    EXPECT_EQ(panel(screen)->summary(), nullptr);
}

TEST_F(VoucherPanelTest, WithADecimalCurrencyAnEditAppliedUnchangedKeepsTheCents)
{
    // Set before the payment opens, so the bill and the keypad start out with two decimals.
    useTwoDecimalCurrency();
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Voucher"));
    PaymentBloc &bloc = *screen->paymentBloc();
    tapTile(screen, "VCOPEN");
    tapTile(screen, "VCOPEN");
    // 12.50 a piece, as a keyed value with cents would give it.
    press(screen, {"edit_voucher_1_btn"});
    // The amount goes to the holder as an event instead of through the keys. It applies to the
    // voucher that the press above put in edit: 2 x 12.50 = 25.
    send(screen, UnSelectVoucherPromotionRequest{12.5});
    settle(screen);
    ASSERT_EQ(bloc.voucherPromotions()[0].value, 25);

    // The keypad shows the cents; taken unchanged, the voucher stays as it was.
    press(screen, {"edit_voucher_1_btn"});
    EXPECT_EQ(keypad(screen), Pipe::currencyFormat(12.5, 2));
    // Had the keypad dropped the cents, 12 or 13 a piece would turn the 25 into 24 or 26.
    press(screen, {"number_apply_button"});
    EXPECT_EQ(bloc.voucherPromotions()[0].value, 25);
    EXPECT_EQ(bloc.currentOrder().coupon, 25);
}

} // namespace
