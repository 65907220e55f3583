// Item discounts on the lines of the current order, and the counts of a customer's coupons.

#include "tests/integration/payment_holder/payment_holder_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Applies item discounts to the lines of a single order and follows two counts: the discount's
// quantity on a line, held between 1 and the line's quantity, and the number of times a customer's
// coupon is still left to use. A discount goes to the selected lines, so a test selects a line
// before adding one. The line gets its own copy, while the coupon on the page keeps the remaining
// count and gets it back when the coupon leaves the line.
class ItemDiscounts : public PaymentHolderTest
{
protected:
    void SetUp() override
    {
        // One coupon of the demo customer, an item discount issued once.
        changeMasterData([](Json &m) {
            m["e_promotions"] = Json::array({Json{{"payment_type", "ItemDiscount"},
                                                  {"payment_code", "0901234567-FREE"},
                                                  {"payment_name", "Birthday coupon"},
                                                  {"payment_value", 10000},
                                                  {"value_type", "money"},
                                                  {"quantity", 1},
                                                  {"crm_source", "CRM"},
                                                  {"promotion_id", "EP-BIRTHDAY"}}});
        });
        const Json customer = server.data().get("customers")["customers"][0];
        // Opening a single order reloads it from the server, so the customer has to be put there;
        // with the CRM feature on, that customer is what the coupon lookup needs.
        changeServerOrder(1, [&](Json &order) { order["customer"] = customer; });
        open({demoOrder(1)}, {crmFeature(true)});
        openCategory("ItemDiscount");
        staff = onPages("STAFF50");
        ASSERT_TRUE(staff);
        ASSERT_EQ(bloc->ePromotionPages().value(0).size(), 1);
        coupon = bloc->ePromotionPages()[0][0];
    }

    // A reference into the current order, so it is fetched again after a request instead of being
    // kept across one.
    const OrderItem &line(int i) const { return bloc->currentOrder().items[i]; }
    // Null when the line has no promotion, which the tests use to tell that a discount is gone.
    PromotionPtr discountOf(int i) const { return line(i).promotions.value(0); }
    void selectOnly(int i) { send(PaymentSelectOrderItemRequest{line(i)}); }

    PromotionPtr staff;
    PromotionPtr coupon;
};

TEST_F(ItemDiscounts, AReductionLineCannotBeSelected)
{
    OrderItem reduction = line(0);
    reduction.quantity = -1;
    const size_t from = seen->size();
    send(PaymentSelectOrderItemRequest{reduction});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "FetchPromotionsSuccess"}));
    for (const OrderItem &l : bloc->currentOrder().items)
        EXPECT_FALSE(l.selected);
    EXPECT_EQ(bloc->orderItemSelectedWithPromotion(), nullptr);
}

TEST_F(ItemDiscounts, ReApplyingStopsAtTheLinesQuantity)
{
    ASSERT_EQ(line(0).quantity, 2);
    selectOnly(0);
    const double before = bloc->due();
    // The line has 2 pieces, so four sends give quantities 1, 2, 2, 2.
    for (int i = 0; i < 4; ++i)
        send(AddPromotionToOrderItemRequest{staff});
    ASSERT_TRUE(discountOf(0));
    EXPECT_EQ(discountOf(0)->quantity, 2);
    EXPECT_NE(discountOf(0), staff); // the line holds its own copy
    EXPECT_LT(bloc->due(), before);
    EXPECT_EQ(bloc->orderItemSelectedWithPromotion(), &line(0));
    send(IncrePromotionOfOrderItemRequest{});
    EXPECT_EQ(discountOf(0)->quantity, 2);
    send(DecrePromotionOfOrderItemRequest{});
    EXPECT_EQ(discountOf(0)->quantity, 1);
    // From 1 the decrease removes the discount instead of leaving one with quantity 0.
    send(DecrePromotionOfOrderItemRequest{});
    EXPECT_FALSE(discountOf(0));
    EXPECT_DOUBLE_EQ(bloc->due(), before);
}

TEST_F(ItemDiscounts, WithTwoSelectedLinesTheLastBecomesTheChosenOne)
{
    // The flags are set directly on the order so that both lines are selected when the one request
    // arrives.
    bloc->currentOrder().items[0].selected = true;
    bloc->currentOrder().items[1].selected = true;
    send(AddPromotionToOrderItemRequest{staff});
    EXPECT_TRUE(discountOf(0));
    EXPECT_TRUE(discountOf(1));
    EXPECT_FALSE(line(0).selectedHasPromotion);
    EXPECT_TRUE(line(1).selectedHasPromotion);
    send(SelectOrderItemHasPromotionRequest{line(0)});
    EXPECT_TRUE(line(0).selectedHasPromotion);
    EXPECT_FALSE(line(1).selectedHasPromotion);
}

TEST_F(ItemDiscounts, OnlyAQuantityWithinTheLineGivesTheNotice)
{
    selectOnly(0);
    send(AddPromotionToOrderItemRequest{staff});
    // For a line of 2 pieces these are just below and just above the range 1 to 2, and a negative;
    // the quantity set before stays.
    for (qint64 outOfRange : {qint64(0), qint64(3), qint64(-1)}) {
        const size_t from = seen->size();
        send(SetQuantityPromotionRequest{outOfRange});
        EXPECT_EQ(namesSince(from),
                  (std::vector<std::string>{"PaymentLoading", "FetchPromotionsSuccess"}))
            << outOfRange;
        EXPECT_EQ(discountOf(0)->quantity, 1);
    }
    const size_t from = seen->size();
    send(SetQuantityPromotionRequest{2});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "SetQuantityPromotionItemDiscSuccess",
                                        "FetchPromotionsSuccess"}));
    EXPECT_EQ(discountOf(0)->quantity, 2);
}

TEST_F(ItemDiscounts, ACouponsCountComesBackWhereverItLeavesALine)
{
    ASSERT_EQ(coupon->quantity, 1);
    selectOnly(0);
    send(AddPromotionToOrderItemRequest{coupon});
    EXPECT_EQ(coupon->quantity, 0);
    // The coupon's count is charged once for the line, not per piece: the line goes to 2 while the
    // count stays 0.
    send(AddPromotionToOrderItemRequest{coupon}); // one more unit on the same line
    EXPECT_EQ(discountOf(0)->quantity, 2);
    send(AddPromotionToOrderItemRequest{coupon}); // capped
    EXPECT_EQ(coupon->quantity, 0);

    selectOnly(1); // none left for another line
    send(AddPromotionToOrderItemRequest{coupon});
    EXPECT_FALSE(discountOf(1));
    EXPECT_EQ(coupon->quantity, 0);

    // One use comes back although the line held 2 pieces.
    send(RemovePromotionToOrderItemRequest{line(0)});
    EXPECT_EQ(coupon->quantity, 1);

    send(AddPromotionToOrderItemRequest{coupon});
    EXPECT_EQ(coupon->quantity, 0);
    send(ClearPromotionOfOrderItemsRequest{});
    EXPECT_EQ(coupon->quantity, 1);

    send(AddPromotionToOrderItemRequest{coupon});
    send(DecrePromotionOfOrderItemRequest{});
    EXPECT_EQ(coupon->quantity, 1);

    send(AddPromotionToOrderItemRequest{coupon});
    send(AddPromotionToOrderItemRequest{staff}); // replaced
    EXPECT_EQ(discountOf(1)->code, "STAFF50");
    EXPECT_EQ(coupon->quantity, 1);
}

} // namespace
