// Separating a computed order into one order per tax rate.

#include "money_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brevane {
namespace {

using test::cash;
using test::kAfterTax;
using test::makeLine;
using test::makeOrder;
using test::makePromotion;

// Takes a pointer to a member, so the same loop can add up the cash, the change or another amount
// over the parts. An empty list gives 0.
double totalOf(const QList<Order> &parts, double Order::*field)
{
    double sum = 0;
    for (const Order &part : parts)
        sum += part.*field;
    return sum;
}

// Lists the prices of the order's direct lines and does not go down into toppings, so a topping
// shows up here once it has become a line.
QList<double> menuPrices(const Order &order)
{
    QList<double> prices;
    for (const OrderItem &line : order.items)
        prices.append(line.price);
    return prices;
}

TEST(SeparateByTax, ShareOfTheCashAddsUpAndAToppingAtTheOtherRateMoves)
{
    // Tax is added to these prices: 1000 at 10% gives 100, and 500 + 100 at 8% gives 48. The total
    // is 1600 + 148 = 1748, which leaves 252 of the 2000 as change.
    OrderItem tenPercent = makeLine({.price = 1000, .taxValue = 10});
    tenPercent.toppingItems = {makeLine({.price = 100, .taxValue = 8})};
    PromotionPtr notes = cash(2000);
    Order order = makeOrder({tenPercent, makeLine({.price = 500, .taxValue = 8})}, {notes});
    // The split works on computed totals, so the estimate has to run first; without it there are
    // no parts, as the last test here shows.
    order.estimatePro(0);
    ASSERT_DOUBLE_EQ(order.totalAmount, 1748);
    ASSERT_DOUBLE_EQ(order.change, 252);
    // Taken after the estimate and before the split, so a later difference can only come from the
    // split.
    const Json before = std::as_const(order).toJson();

    const QList<Order> parts = order.separateOrderByTax(0);

    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(menuPrices(parts[0]), QList<double>{1000});
    EXPECT_TRUE(parts[0].items[0].toppingItems.isEmpty());
    // The 8% topping has left its 10% line and follows the 500 line as a line of its own. The
    // second order is then 600 + 48 = 648.
    EXPECT_EQ(menuPrices(parts[1]), (QList<double>{500, 100}));
    EXPECT_DOUBLE_EQ(parts[0].totalAmount, 1100);
    EXPECT_DOUBLE_EQ(parts[0].billTotalPrice, 1000);
    EXPECT_DOUBLE_EQ(parts[1].totalAmount, 648);
    EXPECT_DOUBLE_EQ(parts[1].taxInclude, 48);
    EXPECT_EQ(parts[0].taxList, (QList<QPair<QString, double>>{{"10", 100}}));
    EXPECT_EQ(parts[1].taxList, (QList<QPair<QString, double>>{{"8", 48}}));

    // 2000 x 1100 / 1748 = 1258.58; the last order takes the rest.
    EXPECT_DOUBLE_EQ(parts[0].cashReceived, 1259);
    EXPECT_DOUBLE_EQ(parts[1].cashReceived, 741);
    EXPECT_DOUBLE_EQ(totalOf(parts, &Order::cashReceived), 2000);
    // The change is shared in the same proportion: 252 x 1100 / 1748 = 158.58, so 159, and 93 for
    // the last order. Both agree with cash less total: 1259 - 1100 and 741 - 648.
    EXPECT_DOUBLE_EQ(totalOf(parts, &Order::change), 252);
    EXPECT_DOUBLE_EQ(parts[0].promotions[0]->applyValueInclude, 1259);
    EXPECT_DOUBLE_EQ(parts[1].promotions[0]->applyValueInclude, 741);
    // The typed amount has to carry the share too, because totals of keyed payments take it before
    // the computed one.
    EXPECT_DOUBLE_EQ(parts[1].promotions[0]->customizeValue, 741);

    // The order and its promotions are left as they were.
    EXPECT_EQ(std::as_const(order).toJson(), before);
    EXPECT_DOUBLE_EQ(notes->applyValueInclude, 2000);
    // Each part owns its copy of the cash promotion; with a shared record, writing the second
    // share would overwrite the first and the bill's own amount.
    EXPECT_NE(parts[0].promotions[0], notes);
    EXPECT_NE(parts[0].promotions[0], parts[1].promotions[0]);
}

TEST(SeparateByTax, RoundingRemaindersGoToTheLastOrder)
{
    // These prices already contain their tax, so the three parts total 100 each and every share is
    // a third, which does not divide evenly.
    Order order = makeOrder({makeLine({.price = 100, .taxType = kAfterTax, .taxValue = 10}),
                             makeLine({.price = 100, .taxType = kAfterTax, .taxValue = 8}),
                             makeLine({.price = 100, .taxType = kAfterTax, .taxValue = 5})},
                            {cash(1000)});
    // The tip is set before the estimate because it comes off the change: 1000 - 300 - 10 = 690.
    order.cashTip = 10;
    order.estimatePro(0);
    ASSERT_DOUBLE_EQ(order.change, 690);

    const QList<Order> parts = order.separateOrderByTax(0);

    ASSERT_EQ(parts.size(), 3);
    QList<double> cashShares;
    QList<double> changeShares;
    QList<double> tipShares;
    for (const Order &part : parts) {
        cashShares.append(part.promotions[0]->applyValueInclude);
        changeShares.append(part.change);
        tipShares.append(part.cashTip);
    }
    // A third of 1000 rounds to 333 twice and the last order takes 334; likewise the tip of 10
    // gives 3, 3 and 4. Each part still balances: 333 - 100 - 3 = 230 and 334 - 100 - 4 = 230.
    EXPECT_EQ(cashShares, (QList<double>{333, 333, 334}));
    EXPECT_EQ(changeShares, (QList<double>{230, 230, 230}));
    EXPECT_EQ(tipShares, (QList<double>{3, 3, 4}));
    EXPECT_DOUBLE_EQ(totalOf(parts, &Order::cashReceived), 1000);
}

TEST(SeparateByTax, BillDiscountsAreSharedByTheSubtotalAfterItemDiscounts)
{
    // The item discount brings this line to 500, so the subtotal is 900. The bill discount of 100
    // then leaves 800, which the cash pays exactly.
    OrderItem discounted = makeLine({.price = 600, .taxType = kAfterTax, .taxValue = 10});
    discounted.promotions = {makePromotion({.type = PaymentType::ItemDiscount, .value = 100})};
    PromotionPtr discount = makePromotion({.type = PaymentType::Discount, .value = 100});
    Order order =
        makeOrder({discounted, makeLine({.price = 400, .taxType = kAfterTax, .taxValue = 8})},
                  {discount, cash(800)});
    order.estimatePro(0);
    ASSERT_DOUBLE_EQ(order.totalAmount, 800);

    const QList<Order> parts = order.separateOrderByTax(0);

    ASSERT_EQ(parts.size(), 2);
    // 100 x 500 / 900 = 55.56 rounds to 56, and the last order takes the other 44. Sharing by the
    // prices before the item discount would give 60 and 40 instead.
    EXPECT_DOUBLE_EQ(parts[0].billDiscount, 56);
    EXPECT_DOUBLE_EQ(parts[0].itemDiscount, 100);
    // 600 - 100 - 56 = 444; the other part is 400 - 44 = 356, and together they make the 800 of
    // the bill.
    EXPECT_DOUBLE_EQ(parts[0].totalAmount, 444);
    EXPECT_DOUBLE_EQ(parts[1].billDiscount, 44);
    EXPECT_DOUBLE_EQ(parts[1].itemDiscount, 0);
    EXPECT_DOUBLE_EQ(parts[1].totalAmount, 356);
    // The discount by 500 / 900 and 400 / 900; the cash by 444 / 800 and 356 / 800.
    EXPECT_DOUBLE_EQ(parts[0].promotions[0]->applyValueInclude, 56);
    EXPECT_DOUBLE_EQ(parts[1].promotions[0]->applyValueInclude, 44);
    EXPECT_DOUBLE_EQ(parts[0].promotions[1]->applyValueInclude, 444);
    EXPECT_DOUBLE_EQ(parts[1].promotions[1]->applyValueInclude, 356);
    // The shares are written to copies, so the bill's own discount keeps its full amount.
    EXPECT_DOUBLE_EQ(discount->applyValueInclude, 100);
}

TEST(SeparateByTax, OneRateGivesOneOrderWithTheWholePayment)
{
    PromotionPtr service = makePromotion(
        {.type = PaymentType::Service, .value = 10, .valueType = QStringLiteral("percent")});
    Order order = makeOrder({makeLine({.price = 1000, .serviceFlag = true}),
                             makeLine({.price = 250, .quantity = 2, .serviceFlag = true})},
                            {service, cash(2000)});
    // Both tips are in place before the estimate, so the computed change takes them into account.
    order.creditTip = 20;
    order.cashTip = 50;
    order.estimatePro(0);

    const QList<Order> parts = order.separateOrderByTax(0);

    ASSERT_EQ(parts.size(), 1);
    // The amounts are compared with the order's own fields instead of fixed numbers: with one rate
    // the single part must carry over whatever the estimate produced.
    const Order &part = parts[0];
    EXPECT_EQ(part.items.size(), 2);
    EXPECT_DOUBLE_EQ(part.cashReceived, order.cashReceived);
    EXPECT_DOUBLE_EQ(part.change, order.change);
    EXPECT_DOUBLE_EQ(part.cashTip, order.cashTip);
    EXPECT_DOUBLE_EQ(part.creditTip, order.creditTip);
    EXPECT_DOUBLE_EQ(part.totalServiceCharge, order.totalServiceCharge);
    EXPECT_DOUBLE_EQ(part.serviceChargeVat, order.serviceChargeVat);
    // The part keeps the order of the promotions, so index 0 is the service charge and index 1 the
    // cash.
    EXPECT_DOUBLE_EQ(part.promotions[0]->applyValueInclude, service->applyValueInclude);
    EXPECT_DOUBLE_EQ(part.promotions[1]->applyValueInclude, 2000);
}

TEST(SeparateByTax, ServiceChargeOfEachOrderComesFromItsOwnLines)
{
    PromotionPtr service = makePromotion(
        {.type = PaymentType::Service, .value = 10, .valueType = QStringLiteral("percent")});
    Order order = makeOrder({makeLine({.price = 1000, .taxValue = 10, .serviceFlag = true}),
                             makeLine({.price = 500, .taxValue = 8, .serviceFlag = true})},
                            {service});
    order.estimatePro(0);
    // The charge of 10% is 100 on the first line and 50 on the second, taxed at each line's rate:
    // 10 + 4 = 14.
    ASSERT_DOUBLE_EQ(order.serviceChargeVat, 14);

    const QList<Order> parts = order.separateOrderByTax(0);

    ASSERT_EQ(parts.size(), 2);
    EXPECT_DOUBLE_EQ(parts[0].totalServiceCharge, 100);
    EXPECT_DOUBLE_EQ(parts[0].serviceChargeVat, 10);
    // Worked out from the part's own 500, not as a share of the bill's charge.
    EXPECT_DOUBLE_EQ(parts[1].totalServiceCharge, 50);
    EXPECT_DOUBLE_EQ(parts[1].serviceChargeVat, 4);
    // Price, its tax and the service charge; the 4 of tax on the charge is not in this total.
    EXPECT_DOUBLE_EQ(parts[1].totalAmount, 500 + 40 + 50);
}

TEST(SeparateByTax, NothingToShareGivesNoOrdersOrZeroShares)
{
    EXPECT_TRUE(Order().separateOrderByTax(2).isEmpty());
    // Having lines is not enough: before the estimate has run there is nothing to split, and the
    // result is empty.
    Order uncomputed = makeOrder({makeLine({.price = 10})});
    EXPECT_TRUE(uncomputed.separateOrderByTax(2).isEmpty());

    // Everything is taken off by the item discount: the bill discount has nothing to be shared by.
    OrderItem free = makeLine({.price = 100, .taxType = kAfterTax});
    // 100 off a price of 100 leaves a subtotal of 0, the amount bill discounts are shared by.
    free.promotions = {makePromotion({.type = PaymentType::ItemDiscount, .value = 100})};
    Order order = makeOrder({free}, {makePromotion({.type = PaymentType::Discount,
                                                    .value = 10,
                                                    .valueType = QStringLiteral("percent")})});
    order.estimatePro(2);

    const QList<Order> parts = order.separateOrderByTax(2);
    ASSERT_EQ(parts.size(), 1);
    const double share = parts[0].promotions[0]->applyValueInclude;
    // Dividing 0 by 0 would give NaN, which would then spread into every sum that uses the share.
    // The next check would fail on it too, but this one names the cause.
    EXPECT_FALSE(std::isnan(share));
    EXPECT_DOUBLE_EQ(share, 0);
}

} // namespace
} // namespace brevane
