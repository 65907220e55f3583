// The customer's coupons (e-promotions) in the discount and item-discount panels, with the CRM
// switched on.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/core/common_color.h"
#include "app/view_desktop/screens/payment/e_promotion_card.h"
#include "app/view_desktop/screens/payment/e_promotion_group_item_widget.h"
#include "app/view_desktop/screens/payment/payment_center_disc.h"
#include "app/view_desktop/screens/payment/payment_center_item_disc.h"
#include "app/view_desktop/screens/payment/payment_list_order_item_widget.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/promotion/promotion_widget.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// The demo store with the CRM switched on and two coupons: a bill discount, and an item coupon
// for the first line of order 1, of which one is left.
class CustomerCouponsTest : public PaymentScreenTest
{
protected:
    // The base fixture is already built here, so the demo data can be changed through it. Both
    // coupons start as copies of the first e-promotion and keep each of its fields that is not set
    // below. The item coupon is copied from the finished bill coupon, so it also has the value 5
    // and the type percent.
    CustomerCouponsTest()
    {
        const Order order = demoOrder(1);
        changeMasterData([&order](Json &master) {
            Json bill = master["e_promotions"][0];
            bill["payment_type"] = "Discount";
            bill["type_code"] = "Discount";
            bill["payment_code"] = "EP-BILL5";
            bill["promotion_id"] = "EP-BILL5";
            bill["payment_name"] = "Member 5%";
            bill["payment_value"] = 5;
            bill["value_type"] = "percent";
            Json item = bill;
            item["payment_type"] = "ItemDiscount";
            item["type_code"] = "ItemDiscount";
            item["payment_code"] = "EP-ITEM";
            item["promotion_id"] = "EP-ITEM";
            item["payment_name"] = "Free drink";
            item["apply_type"] = "item";
            item["apply_for_items"] = Json::array({order.items[0].menuCode.toStdString()});
            item["quantity"] = 1;
            master["e_promotions"].push_back(bill);
            master["e_promotions"].push_back(item);
        });
        setCrm(true);
    }
    // Runs before the base fixture is torn down, while the terminal and its server are still there
    // to answer the fetch. The app instance holds the flag as well, so resetting the server's
    // document would not be enough.
    ~CustomerCouponsTest() override { setCrm(false); }

    // Sets the flag in the server's store document, then makes the app fetch its features and
    // waits until the app's own copy agrees.
    void setCrm(bool on)
    {
        terminal.server.data().updateAll([on](Json &documents) {
            for (Json &feature : documents["store"]["features"]) {
                // The null default makes an entry without an id compare unequal.
                if (feature.value("feature_id", Json()) == Json("CUSTOMER_CRM_BUTTON"))
                    feature["is_active"] = on;
            }
            return 0;
        });
        AppFeatureBloc &features = App::instance().appFeatureBloc();
        features.add(FetchAppFeature{});
        // The success state may be left from an earlier fetch, so the flag must also have the
        // wanted value before the wait ends.
        waitUntil([&] {
            return holds_alternative<AppFeatureFetchSuccess>(features.state()) &&
                   AppFeature::isOn(features.features(), QStringLiteral("CUSTOMER_CRM_BUTTON")) ==
                       on;
        });
    }
    // Lets the handlers finish, then delivers pending events and rebuilds, so that the panel shows
    // the bloc's new state. Look widgets up again afterwards.
    void settle(PaymentScreen *screen)
    {
        ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
        pumpEvents(5);
        screen->rebuildNow();
    }
    // Coupon tiles have the type and the code in their object name, as in
    // promotion_widget_Discount_EP-BILL5; store tiles have the code alone. Gives null when the
    // current panel has no such tile.
    PromotionWidget *coupon(PaymentScreen *screen, const QString &type, const QString &code)
    {
        return screen->centerPanel()->findChild<PromotionWidget *>(
            QStringLiteral("promotion_widget_%1_%2").arg(type, code));
    }
};

TEST_F(CustomerCouponsTest, AnEDiscountReplacesAStoreDiscountAndBack)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    openCategory(screen, QStringLiteral("Discount"));
    ASSERT_NE(coupon(screen, "Discount", "EP-BILL5"), nullptr);
    const QString store = bloc.promotionPages().first().first()->code;

    screen->centerPanel()->findChild<AuthorizeWrapper *>("promotion_widget_" + store)->tap();
    settle(screen);
    ASSERT_EQ(bloc.billDiscountPromotion()->code, store);
    coupon(screen, "Discount", "EP-BILL5")->wrapper()->tap();
    settle(screen);
    EXPECT_EQ(bloc.billDiscountPromotion()->code, "EP-BILL5");
    // The code alone would not show a store discount left beside the coupon; a count of one does.
    EXPECT_EQ(bloc.currentOrder().discountBillPromotions().size(), 1);
    EXPECT_EQ(coupon(screen, "Discount", "EP-BILL5")->background(), QColor(CommonColor::salomie));
    screen->centerPanel()->findChild<AuthorizeWrapper *>("promotion_widget_" + store)->tap();
    settle(screen);
    EXPECT_EQ(bloc.billDiscountPromotion()->code, store);
    EXPECT_EQ(bloc.currentOrder().discountBillPromotions().size(), 1);
}

TEST_F(CustomerCouponsTest, AnItemCouponNeedsItsSelectedLineAndIsUsedUp)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    openCategory(screen, QStringLiteral("ItemDiscount"));
    PromotionWidget *item = coupon(screen, "ItemDiscount", "EP-ITEM");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->background(), QColor(CommonColor::disabled)) << "no line selected";
    EXPECT_EQ(item->quantityText(), "x1");

    // Another line than the coupon's keeps it disabled.
    auto *panel = qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel());
    // Row 1 is the order's second line, whose dish the coupon does not name.
    click(panel->lines()->cells()[1][1]);
    settle(screen);
    EXPECT_EQ(coupon(screen, "ItemDiscount", "EP-ITEM")->background(),
              QColor(CommonColor::disabled));
    // The rebuild in settle may have replaced the panel, so the old pointer is not used again.
    panel = qobject_cast<PaymentCenterItemDisc *>(screen->centerPanel());
    click(panel->lines()->cells()[0][1]);
    settle(screen);
    item = coupon(screen, "ItemDiscount", "EP-ITEM");
    EXPECT_NE(item->background(), QColor(CommonColor::disabled));
    item->wrapper()->tap();
    settle(screen);
    ASSERT_FALSE(bloc.currentOrder().items[0].promotions.isEmpty());
    item = coupon(screen, "ItemDiscount", "EP-ITEM");
    // One coupon less the one just used gives x0.
    EXPECT_EQ(item->quantityText(), "x0");
    EXPECT_EQ(item->background(), QColor(CommonColor::disabled)) << "none left";
}

} // namespace
