// The bill discount panel in the running payment screen.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/payment_center_disc.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/promotion/promotion_widget.h"

#include <QAbstractButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// The helpers start from the screen's current centre panel at each call, so they keep working
// after a rebuild. The tests compare what the panel shows with what the bloc and its order hold.
class DiscountPanelTest : public PaymentScreenTest
{
protected:
    // Null when the centre shows the panel of another category.
    PaymentCenterDisc *panel(PaymentScreen *screen)
    {
        return qobject_cast<PaymentCenterDisc *>(screen->centerPanel());
    }
    // The guard of the store tile of `code`.
    AuthorizeWrapper *tile(PaymentScreen *screen, const QString &code)
    {
        return screen->centerPanel()->findChild<AuthorizeWrapper *>("promotion_widget_" + code);
    }
    // To be called after each tap or event: the bloc works through its handlers first, and only
    // the rebuild afterwards brings their result into the tiles and the footer.
    void settle(PaymentScreen *screen)
    {
        ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
        pumpEvents(5);
        screen->rebuildNow();
    }
    // Formats the order's discount the way the footer text is expected, so the two compare as
    // strings. An order without a bill discount gives the text for 0.
    QString discountOnOrder(PaymentScreen *screen)
    {
        const QList<PromotionPtr> applied =
            screen->paymentBloc()->currentOrder().discountBillPromotions();
        return Pipe::currencyFormat(applied.isEmpty() ? 0 : applied.first()->applyValueInclude, 0);
    }
    // Pairs the coloured tile with its guard by their place in the widget tree, because the code
    // is only in the guard's name. Call it for a code whose tile is on show.
    bool tileMarked(PaymentScreen *screen, const QString &code)
    {
        for (PromotionWidget *t : panel(screen)->tiles()) {
            if (t->parentWidget() == tile(screen, code) || tile(screen, code)->isAncestorOf(t))
                return t->background() == QColor(CommonColor::salomie);
        }
        return false;
    }
};

TEST_F(DiscountPanelTest, AStoreTileAsksAnOrderLevelStaffMemberForACashierPassword)
{
    // The sign-in comes before the payment opens, so the tap below is made with this staff
    // member's rights.
    terminal.signIn(QStringLiteral("4444"));
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Discount"));
    ASSERT_NE(panel(screen), nullptr);
    tile(screen, "HAPPY10")->tap();
    pumpEvents(20);
    // Without an open dialog the pad is null, and the check below fails instead of the search
    // crashing.
    auto *pad = SignInTerminal::openDialog()
                    ? SignInTerminal::openDialog()->findChild<InputPassword *>()
                    : nullptr;
    ASSERT_NE(pad, nullptr);
    // The tap alone must not apply the discount; it waits for the password.
    EXPECT_EQ(screen->paymentBloc()->billDiscountPromotion(), nullptr);
    keyClicks(pad, QStringLiteral("3333"));
    keyClick(pad, Qt::Key_Return);
    // Waits for the discount itself, since settle could return at once if no handler had started
    // yet.
    ASSERT_TRUE(
        waitUntil([&] { return screen->paymentBloc()->billDiscountPromotion() != nullptr; }));
    settle(screen);
    EXPECT_EQ(screen->paymentBloc()->billDiscountPromotion()->code, "HAPPY10");
    EXPECT_TRUE(tileMarked(screen, "HAPPY10"));
    // Rules out zero first, otherwise the next check could pass with no discount on either side.
    EXPECT_NE(panel(screen)->discountedText(), "0");
    EXPECT_EQ(panel(screen)->discountedText(), discountOnOrder(screen));
}

TEST_F(DiscountPanelTest, ASecondTileReplacesTheDiscountAndTheAppliedTileTakesItOff)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Discount"));
    // The demo's discounts each carry a sub-type: the chosen sub-type's tiles are shown.
    ASSERT_FALSE(panel(screen)->tiles().isEmpty());
    // Taken from the bloc, so the test does not depend on which discount the demo store lists
    // first.
    const QString first = screen->paymentBloc()->promotionPages().first().first()->code;
    tile(screen, first)->tap();
    settle(screen);
    ASSERT_NE(screen->paymentBloc()->billDiscountPromotion(), nullptr);
    EXPECT_EQ(panel(screen)->discountedText(), discountOnOrder(screen));
    shoot(QStringLiteral("payment_discount_panel"));

    // The other sub-type's tile replaces it.
    QString otherSubType;
    const auto &bySubType = screen->paymentBloc()->promotionsBySubType();
    // Looks at the first tile of each sub-type and keeps a sub-type that does not start with the
    // applied discount. With two sub-types, where one starts with it, the other is kept. Each
    // sub-type needs at least one page with a tile.
    for (auto it = bySubType.cbegin(); it != bySubType.cend(); ++it) {
        if (it.value().first().first()->code != first)
            otherSubType = it.key();
    }
    ASSERT_FALSE(otherSubType.isEmpty());
    // The pages and tiles are those of the chosen sub-type, so the switch must settle before the
    // second code is read and its tile tapped.
    screen->paymentBloc()->add(SelectSubPromotionTypeRequest{otherSubType});
    settle(screen);
    const QString second = screen->paymentBloc()->promotionPages().first().first()->code;
    ASSERT_NE(second, first);
    tile(screen, second)->tap();
    settle(screen);
    EXPECT_EQ(screen->paymentBloc()->billDiscountPromotion()->code, second);
    // One discount on the order means the second took the first one's place and was not added to
    // it.
    EXPECT_EQ(screen->paymentBloc()->currentOrder().discountBillPromotions().size(), 1);
    EXPECT_TRUE(tileMarked(screen, second));

    // The applied tile again: no discount, the prompt and a footer of 0.
    tile(screen, second)->tap();
    settle(screen);
    EXPECT_EQ(screen->paymentBloc()->billDiscountPromotion(), nullptr);
    EXPECT_EQ(panel(screen)->discountedText(), "0");
    EXPECT_EQ(panel(screen)->removeButton(), nullptr);
    EXPECT_FALSE(tileMarked(screen, second));
    bool prompt = false;
    // Searches all the panel's texts for the translated prompt, so the check holds in whichever
    // language the app runs.
    for (const TextElement *text : panel(screen)->findChildren<TextElement *>())
        prompt = prompt || text->text() == brevane::tr("noData.noDiscountApply");
    EXPECT_TRUE(prompt);
}

} // namespace
