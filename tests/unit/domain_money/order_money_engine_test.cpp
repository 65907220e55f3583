// The order recompute: totals, discounts and their shares, vouchers, service charge, the tax list
// and the split of a payment between cash, cards, e-money and the account.

#include "money_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace brevane {
namespace {

using test::cash;
using test::kAfterTax;
using test::kBeforeTax;
using test::makeLine;
using test::makeOptionItem;
using test::makeOrder;
using test::makePromotion;
using test::treeSum;

// One line of 100 with its tax included: the bill total is 100.
Order billOf100(QList<PromotionPtr> promotions = {})
{
    // The total equals the price, so payment figures can be read straight against 100. Promotions
    // are held by pointer, so a caller that keeps its own PromotionPtr can read what the engine
    // wrote into it after the run.
    return makeOrder({makeLine({.price = 100, .taxType = kAfterTax})}, std::move(promotions));
}

// One row of the payment table: what is put on the bill, then the figures expected after the run.
// Expected fields that a row leaves out stay 0 and are still checked, so a row names only its
// non-zero figures. Designated initializers have to follow the order of the fields here, so moving
// a field means reordering the rows.
struct PaymentCase
{
    const char *name = "";
    // A function and not a ready list, because the engine writes into the promotions it is given.
    // Each test calls it and gets new ones, while the row itself stays unchanged.
    std::function<QList<PromotionPtr>()> promotions = {};
    // The cash set on the order before the run; cashReceivedAfter is what the run leaves there.
    // They differ when notes are on the bill, since those supply the figure.
    double cashReceived = 0;
    double cashTip = 0;
    // Expected after the run.
    double credit = 0;
    double emoney = 0;
    double coupon = 0;
    double accountReceivable = 0;
    double cashReceivedAfter = 0;
    double due = 0;
    double cashAmount = 0;
    double change = 0;
    double cashTipAfter = 0;
};

class PaymentSplit : public ::testing::TestWithParam<PaymentCase>
{
};

// The total is expected to be 100 for every row: payments, vouchers and tips decide what is due or
// returned but do not alter the bill total.
TEST_P(PaymentSplit, GivesTheBillsFigures)
{
    const PaymentCase &c = GetParam();
    Order order = billOf100(c.promotions());
    order.cashReceived = c.cashReceived;
    order.cashTip = c.cashTip;

    order.estimatePro(2);

    EXPECT_DOUBLE_EQ(order.totalAmount, 100);
    EXPECT_DOUBLE_EQ(order.credit, c.credit);
    EXPECT_DOUBLE_EQ(order.emoney, c.emoney);
    EXPECT_DOUBLE_EQ(order.coupon, c.coupon);
    EXPECT_DOUBLE_EQ(order.accountReceivable, c.accountReceivable);
    EXPECT_DOUBLE_EQ(order.cashReceived, c.cashReceivedAfter);
    EXPECT_DOUBLE_EQ(order.due, c.due);
    EXPECT_DOUBLE_EQ(order.cashAmount, c.cashAmount);
    EXPECT_DOUBLE_EQ(order.change, c.change);
    EXPECT_DOUBLE_EQ(order.cashTip, c.cashTipAfter);
}

// Makes a payment without a value of its own. With customizeValue left at 0 it takes what is left
// of the bill; a positive one pays exactly that amount, even above the total.
PromotionPtr keyed(PaymentType type, double customizeValue = 0, const QString &code = {})
{
    return makePromotion({.type = type, .customizeValue = customizeValue, .code = code});
}

// The last argument turns the name of a row into the test name, so names have to be unique and
// hold only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    MoneyEngine, PaymentSplit,
    ::testing::Values(
        PaymentCase{.name = "cash_and_card_pay_the_rest",
                    .promotions =
                        [] {
                            // The card has no amount, so it pays 100 - 50 = 50.
                            return QList{cash(50), keyed(PaymentType::Credit)};
                        },
                    .credit = 50,
                    .cashReceivedAfter = 50,
                    .cashAmount = 50},
        PaymentCase{.name = "cash_gives_change",
                    .promotions = [] { return QList{cash(150)}; },
                    .cashReceivedAfter = 150,
                    .cashAmount = 100,
                    .change = 50},
        PaymentCase{.name = "card_over_the_bill_leaves_a_tip",
                    .promotions = [] { return QList{keyed(PaymentType::Credit, 120)}; },
                    .credit = 120,
                    .cashTipAfter = 20},
        PaymentCase{.name = "fixed_card_first_then_the_rest",
                    .promotions =
                        [] {
                            // The card that takes the rest stands first in the list, yet the fixed
                            // 30 has to be counted before it, leaving 70 and a credit of 100.
                            // Served in list order, the first card would take 100 and the credit
                            // would be 130.
                            return QList{keyed(PaymentType::Credit, 0, "auto"),
                                         keyed(PaymentType::Credit, 30, "fixed")};
                        },
                    .credit = 100},
        PaymentCase{.name = "notes_counted_by_quantity",
                    .promotions = [] { return QList{cash(10, 2)}; },
                    .cashReceivedAfter = 20,
                    .due = 80,
                    .cashAmount = 20},
        PaymentCase{.name = "emoney_pays_the_rest_with_the_tip",
                    .promotions =
                        [] {
                            // The tip is part of what has to be paid: 100 + 10 - 30 = 80 goes to
                            // e-money, and the tip stays at 10.
                            return QList{cash(30), keyed(PaymentType::EMoney)};
                        },
                    .cashTip = 10,
                    .emoney = 80,
                    .cashReceivedAfter = 30,
                    .cashAmount = 30,
                    .cashTipAfter = 10},
        PaymentCase{.name = "rest_left_on_account",
                    .promotions = [] { return QList{keyed(PaymentType::Unpaid)}; },
                    .accountReceivable = 100},
        PaymentCase{.name = "voucher_then_cash",
                    .promotions =
                        [] {
                            // A voucher pays like money and leaves the total at 100. It covers 30,
                            // so 70 of the cash is kept and 30 goes back as change.
                            return QList{makePromotion({.type = PaymentType::Voucher, .value = 30}),
                                         cash(100)};
                        },
                    .coupon = 30,
                    .cashReceivedAfter = 100,
                    .cashAmount = 70,
                    .change = 30},
        PaymentCase{.name = "cash_received_without_notes_is_kept",
                    .promotions = [] { return QList<PromotionPtr>{}; },
                    .cashReceived = 120,
                    .cashReceivedAfter = 120,
                    .cashAmount = 100,
                    .change = 20}),
    [](const auto &info) { return std::string(info.param.name); });

// The payment takes the rest of a bill of 33.333, which is 33.33 at two places. The engine writes
// that amount back into the promotion, in value as well as in applyValueInclude, and the kept
// pointer shows it.
TEST(MoneyEngine, CardPaymentValueBecomesItsRoundedAmount)
{
    PromotionPtr card = keyed(PaymentType::Credit);
    Order order = makeOrder({makeLine({.price = 33.333, .taxType = kAfterTax})}, {card});
    order.estimatePro(2);
    EXPECT_DOUBLE_EQ(card->applyValueInclude, 33.33);
    EXPECT_DOUBLE_EQ(card->value, 33.33);
    EXPECT_DOUBLE_EQ(order.credit, 33.33);
}

// With no lines nothing is owed, so the whole 50 comes back as change, the tax list stays empty
// and the due amount stops at 0 instead of going to -50.
TEST(MoneyEngine, EmptyOrderGivesZeroTotalsAndReturnsAllTheCash)
{
    Order order;
    order.cashReceived = 50;
    order.estimatePro(2);

    EXPECT_DOUBLE_EQ(order.billTotalPrice, 0);
    EXPECT_DOUBLE_EQ(order.totalAmount, 0);
    EXPECT_DOUBLE_EQ(order.taxInclude, 0);
    EXPECT_TRUE(order.taxList.isEmpty());
    EXPECT_DOUBLE_EQ(order.due, 0);
    EXPECT_DOUBLE_EQ(order.change, 50);
}

// The line with quantity 0 is removed from the order, so the reduction line moves from index 2 to
// index 1. It counts as 1 x -30, which makes the bill 100 - 30 = 70.
TEST(MoneyEngine, DropsZeroQuantityLinesAndCountsReductionLines)
{
    Order order = makeOrder({makeLine({.price = 100, .taxType = kAfterTax}),
                             makeLine({.price = 50, .quantity = 0}),
                             makeLine({.price = 30, .quantity = -1, .taxType = kAfterTax})});
    order.estimatePro(0);

    // Fatal on purpose, because the next line indexes into the list.
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[1].quantity, -1);
    EXPECT_DOUBLE_EQ(order.billTotalPrice, 70);
    EXPECT_DOUBLE_EQ(order.totalAmount, 70);
}

// 10 and 10.0 are the same number and share the key "10". Their tax is 10 % of 3.3 + 3.4, which is
// 0.67; the third line adds 8 % of 1 = 0.08, and its option 10.5 % of 10 = 1.05 under a key of its
// own. Together that is 1.80, and with the prices 6.7 + 1 + 10 the total is 19.5.
TEST(MoneyEngine, TaxListKeysAreRateTextsInFirstSeenOrder)
{
    OrderItem withOption = makeLine({.price = 1, .taxValue = 8});
    withOption.toppings = {test::makeGroup({makeOptionItem(10, 1, 0, kBeforeTax, 10.5)})};
    Order order = makeOrder({makeLine({.price = 3.3, .taxValue = 10}),
                             makeLine({.price = 3.4, .taxValue = 10.0}), withOption});

    order.estimatePro(2);

    using Entry = QPair<QString, double>;
    ASSERT_EQ(order.taxList.size(), 3);
    EXPECT_EQ(order.taxList[0], (Entry{"10", 0.67}));
    EXPECT_EQ(order.taxList[1].first, "8");
    EXPECT_DOUBLE_EQ(order.taxList[1].second, 0.08);
    EXPECT_EQ(order.taxList[2].first, "10.5");
    EXPECT_DOUBLE_EQ(order.taxList[2].second, 1.05);
    EXPECT_DOUBLE_EQ(order.taxInclude, 1.8);
    EXPECT_DOUBLE_EQ(order.totalTaxInclude, 1.8);
    EXPECT_DOUBLE_EQ(order.totalAmount, 19.5);
}

// With no decimal places the two prices count as 100 and 0, so the bill total is 100; rounding
// their sum of 100.523 would give 101. The total without tax ignores the requested places and
// keeps two, which gives 100.52.
TEST(MoneyEngine, TotalWithoutTaxIsAlwaysRoundedToTwoPlaces)
{
    Order order = makeOrder({makeLine({.price = 100.4, .taxType = kAfterTax}),
                             makeLine({.price = 0.123, .taxType = kAfterTax})});
    order.estimatePro(0);
    EXPECT_DOUBLE_EQ(order.billTotalPrice, 100);
    EXPECT_DOUBLE_EQ(order.billTotalPriceExcludeTax, 100.52);
}

// Each line is a third of the bill, 33.33, and gets 33 at zero places. The last line takes what
// remains, 100 - 33 - 33 = 34, so that the shares add up to the discount and no unit is lost.
TEST(BillDiscount, SharesOfThreeEqualLinesAddUpWithTheRemainderOnTheLastLine)
{
    PromotionPtr discount = makePromotion({.type = PaymentType::Discount, .value = 100});
    Order order = makeOrder({makeLine({.price = 100, .taxType = kAfterTax}),
                             makeLine({.price = 100, .taxType = kAfterTax}),
                             makeLine({.price = 100, .taxType = kAfterTax})},
                            {discount});
    order.estimatePro(0);

    EXPECT_DOUBLE_EQ(order.items[0].totalDiscount, 33);
    EXPECT_DOUBLE_EQ(order.items[1].totalDiscount, 33);
    EXPECT_DOUBLE_EQ(order.items[2].totalDiscount, 34);
    EXPECT_DOUBLE_EQ(order.billDiscount, 100);
    EXPECT_DOUBLE_EQ(discount->applyValueInclude, 100);
    EXPECT_DOUBLE_EQ(order.totalAmount, 200);
}

// The bill is 3 x 150 = 450, so a line of 100 gets 22.22, taken as 22, and a topping of 50 gets
// 11.11, taken as 11. Each line is followed by its own topping, which makes the topping of the
// third line the last one visited. The five shares before it add up to 88, so it takes 12 where
// the other toppings take 11.
TEST(BillDiscount, RemainderGoesToTheLastLineVisitedDepthFirst)
{
    QList<OrderItem> lines;
    for (int i = 0; i < 3; ++i) {
        OrderItem line = makeLine({.price = 100, .taxType = kAfterTax});
        line.toppingItems = {makeLine({.price = 50, .taxType = kAfterTax})};
        lines.append(line);
    }
    Order order = makeOrder(lines, {makePromotion({.type = PaymentType::Discount, .value = 100})});
    order.estimatePro(0);

    double sum = 0;
    for (const OrderItem &line : order.items) {
        EXPECT_DOUBLE_EQ(line.totalDiscount, 22);
        sum += treeSum(line, &OrderItem::totalDiscount);
    }
    EXPECT_DOUBLE_EQ(order.items[0].toppingItems[0].totalDiscount, 11);
    EXPECT_DOUBLE_EQ(order.items[2].toppingItems[0].totalDiscount, 12);
    EXPECT_DOUBLE_EQ(sum, 100);
}

// The line carries the sum of both discounts, 15, while each promotion keeps its own part, 10 and
// 5.
TEST(BillDiscount, EachPromotionShowsItsOwnAppliedValue)
{
    PromotionPtr ten = makePromotion({.type = PaymentType::Discount, .value = 10, .code = "a"});
    PromotionPtr five = makePromotion({.type = PaymentType::Discount, .value = 5, .code = "b"});
    Order order = makeOrder({makeLine({.price = 100, .taxType = kAfterTax})}, {ten, five});
    order.estimatePro(2);

    EXPECT_DOUBLE_EQ(ten->applyValueInclude, 10);
    EXPECT_DOUBLE_EQ(five->applyValueInclude, 5);
    EXPECT_DOUBLE_EQ(order.billDiscount, 15);
    EXPECT_DOUBLE_EQ(order.items[0].totalDiscount, 15);
    // Only the last bill discount carries the tax rows.
    EXPECT_TRUE(ten->promotionTaxs.isEmpty());
    ASSERT_EQ(five->promotionTaxs.size(), 1);
    // The row covers both discounts together, 10 + 5, and not only the 5 of the promotion that
    // carries it.
    EXPECT_DOUBLE_EQ(five->promotionTaxs[0].amountTaxIncludedSeparate, 15);
}

// The item discount takes 10 % of 1000, and the bill discount then takes 10 % of the remaining
// 900, which is 90 and not 100. The voucher comes last and is a payment: the total stays at 810
// and only the due amount falls, to 810 - 500 = 310.
TEST(BillDiscount, IsTakenAfterItemDiscounts)
{
    OrderItem line = makeLine({.price = 1000, .taxType = kAfterTax});
    line.promotions = {makePromotion(
        {.type = PaymentType::ItemDiscount, .value = 10, .valueType = QStringLiteral("percent")})};
    PromotionPtr discount = makePromotion(
        {.type = PaymentType::Discount, .value = 10, .valueType = QStringLiteral("percent")});
    PromotionPtr voucher = makePromotion({.type = PaymentType::Voucher, .value = 500});
    Order order = makeOrder({line}, {discount, voucher});
    order.estimatePro(0);

    EXPECT_DOUBLE_EQ(order.itemDiscount, 100);
    EXPECT_DOUBLE_EQ(order.subTotalWithDiscount, 900);
    EXPECT_DOUBLE_EQ(order.subTotalAmount, 900);
    EXPECT_DOUBLE_EQ(discount->applyValueInclude, 90);
    EXPECT_DOUBLE_EQ(voucher->applyValueInclude, 500);
    EXPECT_DOUBLE_EQ(voucher->applyValueExclude, 500);
    EXPECT_DOUBLE_EQ(order.totalAmount, 810);
    EXPECT_DOUBLE_EQ(order.coupon, 500);
    EXPECT_DOUBLE_EQ(order.due, 310);
}

// The two lines differ in both tax code and tax type, so the discount gets one row for each, in
// the order of the lines.
TEST(BillDiscount, TaxRowsSplitTheDiscountByTaxCodeAndTaxType)
{
    PromotionPtr discount = makePromotion({.type = PaymentType::Discount, .value = 100});
    Order order = makeOrder({makeLine({.price = 1100,
                                       .taxType = kAfterTax,
                                       .taxValue = 10,
                                       .taxCode = "T10",
                                       .priceExcludeVat = 1000}),
                             makeLine({.price = 1000, .taxValue = 8, .taxCode = "T8"})},
                            {discount});
    order.estimatePro(0);

    // 1100 / 2100 x 100 = 52 (47 without tax); 1000 / 2100 x 100 = 48.
    ASSERT_EQ(discount->promotionTaxs.size(), 2);
    // A line with its tax included fills the two Included amounts and leaves the Excluded ones at
    // 0. The amount without tax follows from the share already rounded to 52: 52 / 1.1 = 47.27,
    // which gives 47.
    const PromotionTax &included = discount->promotionTaxs[0];
    EXPECT_EQ(included.taxCode, "T10");
    EXPECT_DOUBLE_EQ(included.taxValue, 10);
    EXPECT_DOUBLE_EQ(included.amountTaxIncludedSeparate, 52);
    EXPECT_DOUBLE_EQ(included.amountTaxIncludedCalcSeparate, 47);
    EXPECT_DOUBLE_EQ(included.amountTaxExcludedSeparate, 0);
    // For tax added on top it is the other way round, and both Excluded amounts are equal because
    // the share holds no tax to take out.
    const PromotionTax &added = discount->promotionTaxs[1];
    EXPECT_EQ(added.taxCode, "T8");
    EXPECT_DOUBLE_EQ(added.amountTaxExcludedSeparate, 48);
    EXPECT_DOUBLE_EQ(added.amountTaxExcludedCalcSeparate, 48);
    EXPECT_DOUBLE_EQ(added.amountTaxIncludedSeparate, 0);
    // 52.38 / 1.1 + 47.62 = 95.24
    EXPECT_DOUBLE_EQ(discount->applyValueExclude, 95);
    EXPECT_DOUBLE_EQ(order.billDiscountExcludeVAT, 95);
    // The tax added on top is taken after the discount: 8 % of 952.
    EXPECT_DOUBLE_EQ(order.taxInclude, 76);
}

// The item discount takes the whole price of the first line and the second line costs nothing, so
// the subtotal is 0. A share of the bill would then be 0 / 0, which is NaN in floating point; the
// engine has to give 0 for each line and for the discount.
TEST(BillDiscount, NothingToShareGivesZeroSharesAndNoNaN)
{
    OrderItem line = makeLine({.price = 100, .taxType = kAfterTax});
    line.promotions = {makePromotion({.type = PaymentType::ItemDiscount, .value = 100})};
    PromotionPtr discount = makePromotion(
        {.type = PaymentType::Discount, .value = 10, .valueType = QStringLiteral("percent")});
    Order order = makeOrder({line, makeLine({.price = 0, .taxType = kAfterTax})}, {discount});
    order.estimatePro(2);

    EXPECT_DOUBLE_EQ(order.subTotalWithDiscount, 0);
    for (const OrderItem &l : order.items)
        EXPECT_DOUBLE_EQ(l.percentOnBill, 0);
    EXPECT_DOUBLE_EQ(discount->applyValueInclude, 0);
    EXPECT_DOUBLE_EQ(discount->applyValueExclude, 0);
    EXPECT_DOUBLE_EQ(order.totalAmount, 0);
}

// One line of 1000 with 10 % tax on top and 10 % service. The charge is 100, the tax 100 on the
// line plus 10 on the charge, and the total 1000 + 100 + 110 = 1210. The line has serviceFlag set
// so that the charge applies to it.
Order serviceOrder()
{
    PromotionPtr service = makePromotion(
        {.type = PaymentType::Service, .value = 10, .valueType = QStringLiteral("percent")});
    return makeOrder({makeLine({.price = 1000, .taxValue = 10, .serviceFlag = true})}, {service});
}

TEST(ServiceCharge, AddsTheChargeAndFilesItsTaxUnderTheLinesRate)
{
    Order order = serviceOrder();
    // A second pointer to the same promotion, kept to read what the run writes into it.
    const PromotionPtr service = order.promotions.first();
    order.estimatePro(0);

    EXPECT_DOUBLE_EQ(order.totalServiceCharge, 100);
    EXPECT_DOUBLE_EQ(order.totalServiceChargeExcludeVat, 100);
    EXPECT_DOUBLE_EQ(order.serviceChargeVat, 10);
    EXPECT_DOUBLE_EQ(service->applyValueInclude, 100);
    EXPECT_DOUBLE_EQ(service->applyValueExclude, 100);
    ASSERT_EQ(service->promotionTaxs.size(), 1);
    EXPECT_DOUBLE_EQ(service->promotionTaxs[0].amountTaxExcludedSeparate, 100);
    EXPECT_DOUBLE_EQ(service->promotionTaxs[0].amountTaxExcludedCalcSeparate, 100);
    ASSERT_EQ(order.taxList.size(), 1);
    // The line's tax of 100 and the charge's tax of 10 share the rate, so they land in one entry.
    EXPECT_DOUBLE_EQ(order.taxList[0].second, 110);
    EXPECT_DOUBLE_EQ(order.totalAmount, 1210);
}

// The first run fills the service amounts on the line and its topping. Removing the promotion and
// running again has to set them back to 0 at every depth, or old charges would stay on the lines.
TEST(ServiceCharge, RemovingTheServiceChargeClearsItEverywhere)
{
    Order order = serviceOrder();
    order.items[0].toppingItems = {makeLine({.price = 100, .serviceFlag = true})};
    order.estimatePro(0);
    // Makes sure there is a charge to clear; without it the zeros below would prove nothing.
    ASSERT_GT(order.items[0].toppingItems[0].totalServiceCharge, 0);

    order.removeServiceChargePromotion();
    order.estimatePro(0);

    EXPECT_DOUBLE_EQ(order.totalServiceCharge, 0);
    EXPECT_DOUBLE_EQ(order.totalServiceChargeExcludeVat, 0);
    EXPECT_DOUBLE_EQ(order.serviceChargeVat, 0);
    for (const OrderItem *line : {&order.items[0], &order.items[0].toppingItems[0]}) {
        EXPECT_DOUBLE_EQ(line->totalServiceCharge, 0);
        EXPECT_DOUBLE_EQ(line->totalServiceChargeExcludeVat, 0);
        EXPECT_DOUBLE_EQ(line->serviceChargeVat, 0);
    }
    ASSERT_EQ(order.taxList.size(), 1);
    EXPECT_DOUBLE_EQ(order.taxList[0].second, 110); // the two lines' own tax only
    // Equal to the total of serviceOrder() with its charge only by the choice of numbers: here it
    // is 1000 + 100 for the two lines plus 110 tax, with no service in it.
    EXPECT_DOUBLE_EQ(order.totalAmount, 1210);
}

// The engine writes its results into the same order it reads, so a second run starts from the
// figures of the first. The order mixes service, both kinds of discount, cash and a card that
// takes the rest, whose value the first run fills in. None of these may be applied twice.
TEST(MoneyEngine, SecondRunOnAnUnchangedOrderChangesNothing)
{
    Order order = serviceOrder();
    order.items.append(makeLine({.price = 333, .quantity = 2, .taxValue = 8}));
    order.items[1].promotions = {makePromotion(
        {.type = PaymentType::ItemDiscount, .value = 15, .valueType = QStringLiteral("percent")})};
    order.promotions.append(makePromotion({.type = PaymentType::Discount, .value = 77}));
    order.promotions.append(cash(1000));
    order.promotions.append(keyed(PaymentType::Credit));
    order.estimatePro(2);
    const Json first = std::as_const(order).toJson();
    // These two are compared on their own, next to the JSON, as amounts the order keeps in memory.
    const double net = order.subTotalWithDiscount;
    const double share = order.items[1].percentOnBill;

    order.estimatePro(2);

    EXPECT_EQ(std::as_const(order).toJson(), first);
    EXPECT_DOUBLE_EQ(order.subTotalWithDiscount, net);
    EXPECT_DOUBLE_EQ(order.items[1].percentOnBill, share);
}

// copyWith() gives a new order, but its list points to the same promotions. Running the engine on
// the copy therefore writes 100 into the card of the original, which was never recomputed itself.
// Code that recomputes a copy has to expect the applied values of the original to change with it.
TEST(MoneyEngine, CopiesShareThePromotionsTheEngineWrites)
{
    PromotionPtr card = keyed(PaymentType::Credit);
    Order order = billOf100({card});
    Order copy = order.copyWith();
    copy.estimatePro(2);
    EXPECT_DOUBLE_EQ(order.promotions.first()->applyValueInclude, 100);
}

} // namespace
} // namespace brevane
