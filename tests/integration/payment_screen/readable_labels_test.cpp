// The payment screen's texts read whole for the staff: the staff box with a long name and the
// category tiles of the left column, at 1280x720.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/view_desktop/screens/payment/action_button_header_widget.h"
#include "app/view_desktop/screens/payment/payment_left.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/promotion/category_promotion_widget.h"

#include <QFontMetricsF>

using namespace brevane;
using namespace brevane::test;

namespace {

TEST_F(PaymentScreenTest, ALongStaffNameAndEveryCategoryTitleReadWhole)
{
    // The manager's name is the longer one: the header's row leaves the box less than its widest.
    const struct
    {
        const char *password;
        const char *name;
    } staffMembers[] = {{"3333", "Le Thi Hoa"}, {"1111", "Nguyen Thi Mai"}};
    PaymentScreen *screen = nullptr;
    for (const auto &member : staffMembers) {
        const bool last = &member == &staffMembers[1];
        SCOPED_TRACE(member.name);
        terminal.signIn(QString::fromLatin1(member.password));
        screen = openPayment(1, &member == &staffMembers[0]);
        ASSERT_NE(screen, nullptr);
        pumpEvents(20);
        StaffInfoWithTime *staff = screen->right()->header()->staff();
        ASSERT_NE(staff, nullptr);
        EXPECT_EQ(staff->staffText(), member.name);
        KeyButton *button = staff->staffButton();
        EXPECT_GE(button->width(),
                  QFontMetricsF(button->look().font).horizontalAdvance(staff->staffText()));
        EXPECT_TRUE(staff->rect().contains(button->geometry())) << "the box cuts the button";
        const QRect inHeader(staff->mapTo(screen->right()->header(), QPoint(0, 0)), staff->size());
        EXPECT_TRUE(screen->right()->header()->rect().contains(inHeader));
        if (!last)
            navigator->pop();
        pumpEvents(20);
    }

    const QList<CategoryPromotionWidget *> &tiles = screen->left()->tiles();
    ASSERT_FALSE(tiles.isEmpty());
    bool sawItemDiscount = false;
    for (const CategoryPromotionWidget *tile : tiles) {
        SCOPED_TRACE(tile->title().toStdString());
        EXPECT_EQ(tile->shownTitle(), tile->title());
        sawItemDiscount = sawItemDiscount || tile->title() == "ItemDiscount";
    }
    EXPECT_TRUE(sawItemDiscount);
}

} // namespace
