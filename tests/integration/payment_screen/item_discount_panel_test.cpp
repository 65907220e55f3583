// The item discount panel in the running payment screen.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/payment_center_item_disc.h"
#include "app/view_desktop/screens/payment/payment_list_order_item_widget.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/snack_bar.h"

#include <QAbstractButton>
#include <QLabel>

using namespace brevane;
using namespace brevane::test;

namespace {

class ItemDiscountPanelTest : public PaymentScreenTest
{
protected:
    PaymentCenterItemDisc *panel(PaymentScreen *screen)
    {
        return qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel());
    }
    void settle(PaymentScreen *screen)
    {
        ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
        pumpEvents(5);
        screen->rebuildNow();
    }
    // Presses the named buttons of the centre panel in turn. Each press waits for the panel of
    // the state the previous one left: a replaced panel stays a hidden child until it is
    // deleted, and a press on its button would reach the holder from a stale panel.
    void press(PaymentScreen *screen, std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            settle(screen);
            QWidget *current = panel(screen);
            ASSERT_NE(current, nullptr) << name;
            auto *button = current->findChild<QAbstractButton *>(name);
            ASSERT_NE(button, nullptr) << name;
            ASSERT_TRUE(button->isVisible()) << name;
            // Nothing lies over it (a notice on top would take the tap).
            ASSERT_EQ(window.childAt(button->mapTo(&window, button->rect().center())), button)
                << name;
            click(button);
            settle(screen);
        }
    }
    qint64 discountCount(PaymentScreen *screen, int line)
    {
        const OrderItem &item = screen->paymentBloc()->currentOrder().items[line];
        return item.promotions.isEmpty() ? 0 : item.promotions.first()->quantity;
    }
    // Opens the quantity dialog, keys `digits` after clearing it, and presses OK.
    void keyQuantity(PaymentScreen *screen, const QString &digits)
    {
        press(screen, {"action_input_open-quantity-dialog"});
        QDialog *dialog = topDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "quantityPromotionDialog");
        for (int i = 0; i < 4; ++i)
            click(dialog->findChild<QAbstractButton *>("caculatorButton_blank"));
        for (QChar d : digits)
            click(dialog->findChild<QAbstractButton *>(QStringLiteral("caculatorButton_") + d));
        click(dialog->findChild<QAbstractButton *>("quantityOk"));
        settle(screen);
    }
};

TEST_F(ItemDiscountPanelTest, ATileDiscountsTheSelectedLineAndTheQuantityDialogKeepsItsBounds)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    terminal.server.setFault("GET", "/pos/master-data/ItemDiscount/",
                             RouteFault::delay(300).times(1));
    screen->paymentBloc()->add(FetchPromotionsRequest{QStringLiteral("ItemDiscount")});
    screen->rebuildNow();
    ASSERT_NE(panel(screen), nullptr);
    EXPECT_NE(panel(screen)->progress(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("ItemDiscount")); }));
    EXPECT_EQ(panel(screen)->progress(), nullptr);

    // A tile without a selected line changes nothing.
    ASSERT_FALSE(panel(screen)->guards().isEmpty());
    panel(screen)->guards()[0]->tap();
    settle(screen);
    EXPECT_TRUE(screen->paymentBloc()->currentOrder().itemsHasPromotion().isEmpty());

    click(panel(screen)->lines()->cells()[0][1]);
    settle(screen);
    panel(screen)->guards()[0]->tap();
    settle(screen);
    ASSERT_EQ(panel(screen)->countBoxes().size(), 1);
    auto *box = qobject_cast<DashedCard *>(panel(screen)->countBoxes()[0]);
    EXPECT_EQ(box->fill(), QColor(CommonColor::yellowOrange));
    EXPECT_EQ(discountCount(screen, 0), 1);
    shoot(QStringLiteral("payment_item_discount_panel"));

    // The dialog opens at the current count.
    press(screen, {"action_input_open-quantity-dialog"});
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(topDialog()->findChild<QLabel *>("quantityValue")->text(), "1");
    topDialog()->reject();
    pumpEvents(20);

    // 0 and more than the line holds change nothing, without a notice.
    const qint64 lineQuantity = screen->paymentBloc()->currentOrder().items[0].quantity;
    keyQuantity(screen, "0");
    keyQuantity(screen, QString::number(lineQuantity + 1));
    EXPECT_EQ(discountCount(screen, 0), 1);
    EXPECT_EQ(window.findChild<SnackBar *>(), nullptr);
    // A valid count is taken and said.
    keyQuantity(screen, QString::number(lineQuantity));
    EXPECT_EQ(discountCount(screen, 0), lineQuantity);
    auto *snack = window.findChild<SnackBar *>();
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), brevane::tr("clientNotification.quantityUpdateSuccess"));
    // The notice lies over the bar until it leaves by itself; the presses below come after.
    delete snack;

    // Minus down to one, then once more: the line leaves the list.
    for (qint64 i = lineQuantity; i >= 1; --i)
        press(screen, {"action_input_minus"});
    EXPECT_TRUE(panel(screen)->countBoxes().isEmpty());
    EXPECT_TRUE(screen->paymentBloc()->currentOrder().itemsHasPromotion().isEmpty());
}

} // namespace
