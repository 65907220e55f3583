// The order's promotion lists: views by type, removal, the merged means of payment and checks.

#include "money_fixtures.h"

#include <gtest/gtest.h>

namespace brevane {
namespace {

using test::makeLine;
using test::makeOrder;
using test::makePromotion;

// Renders each promotion as its type, a space and its value, so one list comparison checks which
// records are there and in what order. QString::number drops a trailing fraction of zero, which is
// why 30.0 reads as "30".
QStringList describe(const QList<PromotionPtr> &promotions)
{
    QStringList out;
    for (const PromotionPtr &p : promotions)
        out.append(p->type + QLatin1Char(' ') + QString::number(p->value));
    return out;
}

TEST(PaymentPromotions, MergesCashIntoOneRowAfterTheKeyedPayments)
{
    // Cash stands second in the order and a voucher third. The expected rows leave the voucher out
    // and move cash behind the e-money, so the result is not just the order's list filtered in
    // place.
    Order order =
        makeOrder({}, {makePromotion({.type = PaymentType::Credit, .value = 30}),
                       makePromotion({.type = PaymentType::Cash, .value = 50, .quantity = 2}),
                       makePromotion({.type = PaymentType::Voucher, .value = 5}),
                       makePromotion({.type = PaymentType::EMoney, .value = 20})});
    // The amount received equals the notes' 50 x 2, so either source would give "Cash 100" here;
    // the second half of the test tells them apart.
    order.cashReceived = 100;
    EXPECT_EQ(describe(order.paymentPromotions()),
              (QStringList{"Credit 30", "EMoney 20", "Cash 100"}));

    // Without an amount received the notes' face values stand, their quantity ignored.
    order.cashReceived = 0.5;
    // The amount received is now below one unit, so the row falls back to the note's value: 50,
    // not 0.5 and not 50 x 2.
    const QList<PromotionPtr> merged = order.paymentPromotions();
    EXPECT_EQ(describe(merged), (QStringList{"Credit 30", "EMoney 20", "Cash 50"}));
    EXPECT_EQ(merged.last()->name, "Cash");
    // The merged row counts as a single piece although the note behind it has a quantity of 2, so
    // value times quantity gives 50 for this row.
    EXPECT_EQ(merged.last()->quantity, 1);
    // Merging builds a list of its own: the order still holds its four promotions, the voucher
    // included.
    EXPECT_EQ(order.promotions.size(), 4);
}

TEST(PaymentPromotions, CashRowNeedsAtLeastOneUnitOfCash)
{
    // The order has no promotions at all, so the row must be made from the amount received alone.
    Order order;
    order.cashReceived = 20;
    EXPECT_EQ(describe(order.paymentPromotions()), QStringList{"Cash 20"});
    // Just under one unit gives no row. With no notes to fall back on, as there were in the test
    // above, the list stays empty.
    order.cashReceived = 0.99;
    EXPECT_TRUE(order.paymentPromotions().isEmpty());
    order.cashReceived = 0;
    EXPECT_TRUE(order.paymentPromotions().isEmpty());
}

TEST(OrderPromotions, ViewsByTypeKeepListOrderAndShareTheRecords)
{
    PromotionPtr a = makePromotion({.type = PaymentType::Voucher, .value = 1});
    PromotionPtr b = makePromotion({.type = PaymentType::Cash, .value = 2});
    PromotionPtr c = makePromotion({.type = PaymentType::Voucher, .value = 3});
    PromotionPtr d = makePromotion({.type = PaymentType::Service, .value = 4});
    PromotionPtr e = makePromotion({.type = PaymentType::Service, .value = 5});
    // Vouchers and service charges both occur twice, with cash between the vouchers, so list order
    // and the choice among several can be seen.
    Order order = makeOrder({}, {a, b, c, d, e});

    EXPECT_EQ(order.voucherPromotions(), (QList<PromotionPtr>{a, c}));
    EXPECT_EQ(order.cashPromotions(), QList<PromotionPtr>{b});
    EXPECT_TRUE(order.creditPromotions().isEmpty());
    // With two service charges in the list, the first one is returned: d with 4, not e with 5.
    EXPECT_EQ(order.serviceChargePromotion(), d);
    // Vouchers, cash and service charges do not count as discounts of the bill.
    EXPECT_FALSE(order.isNotEmptyDiscountBillPromotions());
    // Without a service charge the result is null, so callers have to test it before use.
    EXPECT_EQ(Order().serviceChargePromotion(), nullptr);

    // The view is a new list, but it points at the order's own records: a change made through it
    // is seen through a as well.
    order.voucherPromotions().first()->quantity = 7;
    EXPECT_EQ(a->quantity, 7);
}

TEST(OrderPromotions, RemovingTakesEveryEqualPromotionWhateverItsValues)
{
    // The first two vouchers share type and code but differ in value, and the third has the same
    // value as the first under another code. Removal by equality therefore has to take two of them
    // and leave "w".
    Order order =
        makeOrder({}, {makePromotion({.type = PaymentType::Voucher, .value = 1, .code = "v"}),
                       makePromotion({.type = PaymentType::Voucher, .value = 9, .code = "v"}),
                       makePromotion({.type = PaymentType::Voucher, .value = 1, .code = "w"}),
                       makePromotion({.type = PaymentType::Unpaid, .code = "u"})});
    // The probe is a copy, so changing its quantity leaves the order's record alone; it still
    // matches, because quantity plays no part in equality.
    Promotion probe = *order.promotions.first();
    probe.quantity = 3;
    EXPECT_TRUE(order.isContainsPromotion(probe));

    order.removePromotion(probe);
    EXPECT_EQ(order.promotions.size(), 2);
    EXPECT_FALSE(order.isContainsPromotion(probe));
    order.removePromotion(probe); // absent: nothing changes
    EXPECT_EQ(order.promotions.size(), 2);

    // After the unpaid entry goes, the voucher left is the one with code "w", which also has the
    // value 1.
    order.removeAllUnpaidPromotions();
    EXPECT_EQ(describe(order.promotions), QStringList{"Voucher 1"});
    order.removeAllVouchers();
    EXPECT_TRUE(order.promotions.isEmpty());
}

TEST(OrderPromotions, CleaningEmptiesTheOrderAndItsLinesButNotToppingLines)
{
    OrderItem line = makeLine({.price = 10});
    line.promotions = {makePromotion({.type = PaymentType::ItemDiscount, .value = 1})};
    line.toppingItems = {makeLine({.price = 1})};
    // The topping gets a discount of its own, which shows how deep the cleaning reaches.
    line.toppingItems[0].promotions = {makePromotion({.type = PaymentType::ItemDiscount})};
    Order order = makeOrder({line}, {makePromotion({.type = PaymentType::Discount, .value = 2})});

    order.cleanPromotion();
    EXPECT_TRUE(order.promotions.isEmpty());
    EXPECT_TRUE(order.items[0].promotions.isEmpty());
    // Cleaning stops at the order's direct lines, so a caller that wants toppings without
    // promotions has to clear them itself.
    EXPECT_EQ(order.items[0].toppingItems[0].promotions.size(), 1);
    // The order was built from a copy of the line, so emptying the copy's list leaves this one
    // with its promotion.
    EXPECT_EQ(line.promotions.size(), 1);
}

TEST(OrderPromotions, PaymentChecks)
{
    PromotionPtr emoney = makePromotion({.type = PaymentType::EMoney});
    Order order = makeOrder({}, {emoney});
    EXPECT_FALSE(order.isPaymentSucess());
    // The order holds the same record, so marking it paid here changes the answer of the next call
    // without touching the order.
    emoney->isPaid = true;
    EXPECT_TRUE(order.isPaymentSucess());
    // An order with nothing to wait for counts as paid.
    EXPECT_TRUE(Order().isPaymentSucess());

    EXPECT_FALSE(Order().isInvalidCredit());
    // The value is 0, but the typed amount of 5 is enough to make this card valid.
    PromotionPtr keyed =
        makePromotion({.type = PaymentType::Credit, .value = 0, .customizeValue = 5});
    EXPECT_FALSE(makeOrder({}, {keyed}).isInvalidCredit());
    // No typed amount and a value of 0.5: one such card makes the whole order invalid, even next
    // to a valid one.
    PromotionPtr empty = makePromotion({.type = PaymentType::Credit, .value = 0.5});
    EXPECT_TRUE(makeOrder({}, {keyed, empty}).isInvalidCredit());
}

TEST(OrderPromotions, KeyedTotalsTakeTheTypedAmountFirst)
{
    // Typed 30 wins over the computed 99, and the second card, with nothing typed, gives its
    // computed 70: 30 + 70 = 100. The e-money amount is counted in its own total.
    PromotionPtr typed = makePromotion({.type = PaymentType::Credit, .customizeValue = 30});
    typed->applyValueInclude = 99;
    PromotionPtr computed = makePromotion({.type = PaymentType::Credit});
    computed->applyValueInclude = 70;
    PromotionPtr emoney = makePromotion({.type = PaymentType::EMoney});
    emoney->applyValueInclude = 12;
    Order order = makeOrder({}, {typed, computed, emoney});

    EXPECT_DOUBLE_EQ(order.totalCreditPromotion(), 100);
    EXPECT_DOUBLE_EQ(order.totalEMoneyPromotion(), 12);
    EXPECT_DOUBLE_EQ(Order().totalCreditPromotion(), 0);
}

TEST(OrderPromotions, LinesWithPromotionsAndTheirItemDiscounts)
{
    OrderItem plain = makeLine({.price = 10});
    OrderItem discounted = makeLine({.price = 20});
    PromotionPtr discount = makePromotion({.type = PaymentType::ItemDiscount});
    // No estimate is run in this test, so the computed amount that the total adds up is set by
    // hand.
    discount->applyValueInclude = 4;
    discounted.promotions = {discount};
    Order order = makeOrder({plain, discounted});

    const QList<OrderItem> withPromotions = order.itemsHasPromotion();
    ASSERT_EQ(withPromotions.size(), 1);
    // The price of 20 identifies the discounted line; the one without promotions is left out.
    EXPECT_DOUBLE_EQ(withPromotions[0].price, 20);
    EXPECT_DOUBLE_EQ(order.totalItemDiscValue(), 4);
    EXPECT_DOUBLE_EQ(Order().totalItemDiscValue(), 0);
}

TEST(OrderPromotions, AllItemsRepeatsDeeperToppingLinesAndFindsServiceFlags)
{
    // Prices 1, 2 and 3 mark the three levels of nesting, so the list of prices shows which level
    // each returned item came from.
    OrderItem line = makeLine({.price = 1});
    OrderItem topping = makeLine({.price = 2});
    topping.toppingItems = {makeLine({.price = 3})};
    line.toppingItems = {topping};
    Order order = makeOrder({line});

    QList<double> prices;
    for (const OrderItem &item : order.getAllItems())
        prices.append(item.price);
    // The line comes once and each topping level twice, so adding up amounts over this list would
    // count toppings double.
    EXPECT_EQ(prices, (QList<double>{1, 2, 2, 3, 3}));

    EXPECT_FALSE(order.isContainsServiceCharge());
    // The flag is set through the order because it holds its own copies of the lines. It sits on
    // the deepest topping, which the search must still reach.
    order.items[0].toppingItems[0].toppingItems[0].serviceFlag = true;
    EXPECT_TRUE(order.isContainsServiceCharge());
}

} // namespace
} // namespace brevane
