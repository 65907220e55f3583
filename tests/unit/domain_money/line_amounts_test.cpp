// Amounts of one line tree: prices with toppings, the item discount and its spread, the share of
// the bill discount, the service charge and the separate tax.

#include "money_fixtures.h"

#include "app/domain/money/bill_taxes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brevane {
namespace {

using test::kAfterTax;
using test::kBeforeTax;
using test::kNoTax;
using test::makeGroup;
using test::makeLine;
using test::makeOptionItem;
using test::makePromotion;
using test::treeSum;

// The item is included once but chosen zero times. The display price takes the larger of the two
// counts, 1 × 100, and adds it once to the line's 2 × 500. The total counts the chosen 0 and stays
// at 1000.
TEST(LinePrices, OptionItemCountsItsLargerQuantityForDisplayButItsChosenOneInTheTotal)
{
    OrderItem line = makeLine({.price = 500, .quantity = 2});
    line.toppings = {makeGroup({makeOptionItem(100, /*chosen*/ 0, /*included*/ 1)})};

    EXPECT_DOUBLE_EQ(line.toppingsPrice(), 100);
    EXPECT_DOUBLE_EQ(line.totalPriceWithToppings(), 1100);
    EXPECT_DOUBLE_EQ(line.getTotalUnitPriceWithTopping(0), 1000);
}

TEST(LinePrices, FollowsTwoLevelsOfOptionItemsAndToppingLines)
{
    // Nested quantities are full counts and are not multiplied by their parent's: the inner option
    // item adds 5 × 1 although its parent is chosen twice.
    OrderItem line = makeLine({.price = 100, .quantity = 2});
    ProductOptionItem item = makeOptionItem(10, 2);
    item.toppings = {makeGroup({makeOptionItem(5, 1)})};
    line.toppings = {makeGroup({item})};
    OrderItem topping = makeLine({.price = 20, .quantity = 2});
    topping.toppingItems = {makeLine({.price = 3, .quantity = 2})};
    topping.toppingItems.append(makeLine({.price = 1, .quantity = 1}));
    line.toppingItems = {topping};

    // 200 + 10x2 + 5x1 + 20x2 + 3x2 + 1
    EXPECT_DOUBLE_EQ(line.getTotalUnitPriceWithTopping(2), 272);
    // 72 is the sum above without the line's own 200, and 136 is the full 272 spread over the
    // line's 2 units.
    EXPECT_DOUBLE_EQ(line.toppingsPrice(), 72);
    EXPECT_DOUBLE_EQ(line.priceWithToppings(), 136);
}

TEST(LinePrices, TotalIsRoundedAfterEachAddition)
{
    OrderItem line = makeLine({.price = 10.4});
    line.toppings = {makeGroup({makeOptionItem(0.4, 1)})};
    line.toppingItems = {makeLine({.price = 0.4})};

    // 10.4 -> 10, +0.4 -> 10, +0.4 -> 10; rounding once at the end would give 11.
    EXPECT_DOUBLE_EQ(line.getTotalUnitPriceWithTopping(0), 10);
    // With two decimals no step loses anything: 10.4 + 0.4 + 0.4.
    EXPECT_DOUBLE_EQ(line.getTotalUnitPriceWithTopping(2), 11.2);
}

TEST(LinePrices, UnitPriceWithToppingsOfAZeroQuantityLineDividesByOne)
{
    OrderItem line = makeLine({.price = 100, .quantity = 0});
    line.toppingItems = {makeLine({.price = 30})};
    // The line itself brings 100 × 0, so only the topping line's 30 is left, divided by 1 in place
    // of the zero quantity.
    EXPECT_DOUBLE_EQ(line.priceWithToppings(), 30);
}

TEST(LinePrices, CompanionTotalTakesTheProductPriceAndNothingWithoutAProduct)
{
    OrderItem free = makeLine({.price = 0, .quantity = 2});
    // The builder copies the line's price into the product, so a free line with a priced product
    // has to be set up by hand. The total is then 2 × 80 from the product, not 2 × 0 from the
    // line.
    free.product->price = 80;
    EXPECT_DOUBLE_EQ(free.totalUnitPriceWithToppingExcludeVAT(2), 160);

    // Without a product the line's own 50 counts for nothing, while the topping line has a product
    // of its own and still adds 20.
    OrderItem orphan = makeLine({.price = 50, .withProduct = false});
    orphan.toppingItems = {makeLine({.price = 20})};
    EXPECT_DOUBLE_EQ(orphan.totalUnitPriceWithToppingExcludeVAT(2), 20);

    // The line's own part is not rounded.
    OrderItem fraction = makeLine({.price = 100.4});
    // Zero decimals are asked for, yet the 0.4 survives.
    EXPECT_DOUBLE_EQ(fraction.totalUnitPriceWithToppingExcludeVAT(0), 100.4);
}

struct ItemDiscountCase
{
    const char *name;
    double discount;
    QList<double> toppingPrices;
    QList<double> expectedShares; // the line, then its topping lines depth-first
};

class ItemDiscountSpread : public ::testing::TestWithParam<ItemDiscountCase>
{
};

// Runs one discount over a line and its direct topping lines. Shares are rounded one by one, so
// their sum can miss the discount; the last line takes the difference, and the sum over the tree
// must equal the discount exactly.
TEST_P(ItemDiscountSpread, SharesFollowUnitPricesAndAlwaysAddUpToTheDiscount)
{
    const ItemDiscountCase &c = GetParam();
    // The line costs 300 with no topping line or one, and 100 with two, which gives the shares
    // worked out in the case list.
    OrderItem line = makeLine({.price = c.toppingPrices.isEmpty() ? 300.0 : 100.0});
    // The total has to be replaced along with the price because the builder has already computed
    // it from 100.
    if (c.toppingPrices.size() == 1)
        line.price = line.totalPrice = 300;
    for (double price : c.toppingPrices)
        line.toppingItems.append(makeLine({.price = price}));
    // The line's list shares this object, so the applied value that calcPromotionItem writes back
    // can be read through the local pointer.
    PromotionPtr discount = makePromotion({.type = PaymentType::ItemDiscount, .value = c.discount});
    line.promotions = {discount};

    EXPECT_DOUBLE_EQ(line.calcPromotionItem(0), c.discount);
    EXPECT_DOUBLE_EQ(discount->applyValueInclude, c.discount);
    QList<double> shares{line.totalDiscountIncludeVATForItemDics};
    for (const OrderItem &topping : line.toppingItems)
        shares.append(topping.totalDiscountIncludeVATForItemDics);
    // Comparing doubles exactly works here because zero decimals make the shares whole numbers.
    EXPECT_EQ(shares, c.expectedShares);
    EXPECT_DOUBLE_EQ(line.totalDiscountItemIncludeToppingItemDiscountIncludeVAT(), c.discount);
}

INSTANTIATE_TEST_SUITE_P(LineAmounts, ItemDiscountSpread,
                         ::testing::Values(
                             // 300 and 100 of a unit price of 400: 75 and 25, nothing left over.
                             ItemDiscountCase{"exact", 100, {100}, {75, 25}},
                             // 6.67 each rounds to 7: 21 spent of 20, the last line gives one back.
                             ItemDiscountCase{"overspent", 20, {100, 100}, {7, 7, 6}},
                             // 3.33 each rounds to 3: 9 spent of 10, the last line takes one more.
                             ItemDiscountCase{"underspent", 10, {100, 100}, {3, 3, 4}},
                             ItemDiscountCase{"no topping lines", 50, {}, {50}}),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "no topping lines" becomes no_topping_lines.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Three lines of equal price share 10: 3.33 rounds to 3 for each and 1 is left. It goes to the
// nested line, the last one reached depth-first, and not to the last direct topping line.
TEST(ItemDiscount, RemainderGoesToTheDeepestLastToppingLine)
{
    OrderItem line = makeLine({.price = 100});
    OrderItem topping = makeLine({.price = 100});
    topping.toppingItems = {makeLine({.price = 100})};
    line.toppingItems = {topping};
    line.promotions = {makePromotion({.type = PaymentType::ItemDiscount, .value = 10})};

    line.calcPromotionItem(0);

    EXPECT_DOUBLE_EQ(line.totalDiscountIncludeVATForItemDics, 3);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalDiscountIncludeVATForItemDics, 3);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].toppingItems[0].totalDiscountIncludeVATForItemDics, 4);
}

TEST(ItemDiscount, LineWithoutPromotionClearsEarlierAmounts)
{
    OrderItem line = makeLine({.price = 100});
    line.toppingItems = {makeLine({.price = 50})};
    // Amounts as an earlier calculation would leave them. Both levels are filled because the tree
    // sum checked below would still find 9 if only the top line were cleared.
    line.totalDiscountIncludeVATForItemDics = 9;
    line.toppingItems[0].totalDiscountIncludeVATForItemDics = 9;

    EXPECT_DOUBLE_EQ(line.calcPromotionItem(2), 0);
    EXPECT_DOUBLE_EQ(line.totalDiscountItemIncludeToppingItemDiscountIncludeVAT(), 0);
}

TEST(ItemDiscount, PercentDiscountIsTakenOnTheUnitPriceTimesTheQuantity)
{
    // The promotion keeps the builder's default quantity of 1, so the line's 2 units do not double
    // the discount. Two decimals are needed to keep the 0.45.
    OrderItem line = makeLine({.price = 1234.5, .quantity = 2});
    PromotionPtr discount = makePromotion(
        {.type = PaymentType::ItemDiscount, .value = 10, .valueType = QStringLiteral("percent")});
    line.promotions = {discount};

    // 10 % of 1234.5 is 123.45 per unit, applied once (the promotion's own quantity).
    EXPECT_DOUBLE_EQ(line.calcPromotionItem(2), 123.45);
    EXPECT_DOUBLE_EQ(line.totalDiscountIncludeVATForItemDics, 123.45);
}

TEST(ItemDiscount, ExcludingTaxScalesEachShareByTheLinesOwnTaxRatio)
{
    // The prices stand 110 to 55, so 33 splits into 22 and 11. Each share is then scaled by price
    // without tax over price: 22 × 100 ÷ 110 = 20 and 11 × 50 ÷ 55 = 10.
    OrderItem line = makeLine({.price = 110, .taxType = kAfterTax, .priceExcludeVat = 100});
    OrderItem topping = makeLine({.price = 55, .taxType = kAfterTax, .priceExcludeVat = 50});
    line.toppingItems = {topping};
    PromotionPtr discount = makePromotion({.type = PaymentType::ItemDiscount, .value = 33});
    line.promotions = {discount};

    // The shares with tax are spread first, since they are what the step without tax scales down.
    line.calcPromotionItem(0);
    // Shares 22 and 11; without tax 20 and 10.
    EXPECT_DOUBLE_EQ(line.calcPromotionItemExcludeTax(0), 30);
    EXPECT_DOUBLE_EQ(line.totalDiscountExcludeVATForItemDics, 20);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalDiscountExcludeVATForItemDics, 10);
    EXPECT_DOUBLE_EQ(discount->applyValueExclude, 30);
}

TEST(ItemDiscount, DisplayTotalsCountOnlyItemDiscountPromotions)
{
    OrderItem line = makeLine({.price = 100});
    PromotionPtr itemDiscount = makePromotion({.type = PaymentType::ItemDiscount, .value = 5});
    // No calculation runs in this test, so the applied values are filled in by hand. The 7 of the
    // other type must stay out of both the list and the sum.
    itemDiscount->applyValueInclude = 5;
    PromotionPtr other = makePromotion({.type = PaymentType::Discount, .value = 7});
    other->applyValueInclude = 7;
    line.promotions = {other, itemDiscount};

    // The list is compared by pointer, so it has to hold the same promotion object and not a copy
    // of it.
    EXPECT_EQ(line.itemDiscountPromotion(), QList<PromotionPtr>{itemDiscount});
    EXPECT_DOUBLE_EQ(line.totalItemDiscountValue(), 5);
}

TEST(BillDiscountShare, TakesTheLinesPartOfTheNetSubtotalAndReportsTheLastLineVisited)
{
    OrderItem line = makeLine({.price = 110, .taxType = kAfterTax, .priceExcludeVat = 100});
    OrderItem topping = makeLine({.price = 50});
    topping.toppingItems = {makeLine({.price = 40})};
    line.toppingItems = {topping};
    // Only the line has an item discount, so its base is 110 - 10, while the topping lines enter
    // with their full 50 and 40.
    line.totalDiscountIncludeVATForItemDics = 10;

    const BillDiscountShare share = line.calcPromotion(/*net*/ 190, /*bill*/ 19, 0);

    // (110 - 10) / 190 x 19 = 10; 50 / 190 x 19 = 5; 40 / 190 x 19 = 4.
    EXPECT_DOUBLE_EQ(line.totalDiscount, 10);
    EXPECT_DOUBLE_EQ(line.totalDiscountExcludeVat, 9); // 100 / 110 x 10 = 9.09
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalDiscount, 5);
    // The totals cover the whole tree: 10 + 5 + 4 = 19 with tax. Without tax it is 9 + 5 + 4 = 18,
    // because the topping lines have the same price with and without tax.
    EXPECT_DOUBLE_EQ(share.included, 19);
    EXPECT_DOUBLE_EQ(share.excluded, 18);
    // The pointer leads into the line's own tree and not to a copy, so a caller can adjust that
    // line through it. It stays valid only while the line and its topping lists are neither moved
    // nor resized.
    EXPECT_EQ(share.lastVisited, &line.toppingItems[0].toppingItems[0]);
    EXPECT_EQ(line.calcPromotion(190, 19, 0).lastVisited, share.lastVisited);

    OrderItem alone = makeLine({.price = 10});
    // With no topping lines the line itself is the last one visited.
    EXPECT_EQ(alone.calcPromotion(10, 1, 0).lastVisited, &alone);
}

TEST(BillDiscountShare, ZeroDivisorsCountAsOne)
{
    OrderItem line = makeLine({.price = 100});
    // The totals are changed after building so that they disagree with the price of 100. The share
    // is still 100 ÷ 100 × 10 = 10, so it comes from the price; the zero total matters only as the
    // divisor of the part without tax.
    line.totalPrice = 0;
    line.totalPriceExcludeVat = 0.5;

    line.calcPromotion(/*net*/ 100, /*bill*/ 10, 2);
    EXPECT_DOUBLE_EQ(line.totalDiscount, 10);
    EXPECT_DOUBLE_EQ(line.totalDiscountExcludeVat, 5); // 0.5 / 1 x 10

    OrderItem zeroNet = makeLine({.price = 3});
    zeroNet.calcPromotion(/*net*/ 0, /*bill*/ 2, 2);
    // The net subtotal of 0 is replaced by 1: 3 ÷ 1 × 2 = 6.
    EXPECT_DOUBLE_EQ(zeroNet.totalDiscount, 6);
}

TEST(ServiceCharge, ChargesFlaggedLinesOfTheTreeAndRoundsAsEachLevelSays)
{
    OrderItem line = makeLine({.price = 333, .serviceFlag = true});
    line.toppingItems = {makeLine({.price = 55, .serviceFlag = true}), makeLine({.price = 40})};

    // At 10 percent the line is charged 33.3, rounded to 33, and its tax of 3.33 becomes 3. The
    // topping line's 5.5 rounds up to 6 and its tax to 1.
    const ServiceChargeAmounts charge = line.calcServiceCharge(10, 0);

    EXPECT_DOUBLE_EQ(line.totalServiceCharge, 33);
    EXPECT_DOUBLE_EQ(line.totalServiceChargeExcludeVat, 33.3); // the line keeps its fraction
    EXPECT_DOUBLE_EQ(line.serviceChargeVat, 3);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalServiceCharge, 6);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalServiceChargeExcludeVat, 6); // rounded
    EXPECT_DOUBLE_EQ(line.toppingItems[0].serviceChargeVat, 1);
    EXPECT_DOUBLE_EQ(line.toppingItems[1].totalServiceCharge, 0);
    // The sums are 33 + 6 with tax, 33.3 + 6 rounded to 39 without it, and 3 + 1 for the tax. The
    // unflagged topping line adds nothing.
    EXPECT_DOUBLE_EQ(charge.charge, 39);
    EXPECT_DOUBLE_EQ(charge.chargeExcludeVat, 39);
    EXPECT_DOUBLE_EQ(charge.tax, 4);
}

TEST(ServiceCharge, UnflaggedLineStillChargesItsFlaggedToppingLinesAfterDiscounts)
{
    OrderItem line = makeLine({.price = 200, .taxType = kAfterTax});
    line.toppingItems = {makeLine({.price = 100, .taxType = kAfterTax, .serviceFlag = true})};
    // Both discounts come off before the charge is taken: 100 - 10 - 20 = 70, and 10 percent of
    // that is 7.
    line.toppingItems[0].totalDiscount = 10;
    line.toppingItems[0].totalDiscountIncludeVATForItemDics = 20;

    const ServiceChargeAmounts charge = line.calcServiceCharge(10, 2);

    EXPECT_DOUBLE_EQ(line.totalServiceCharge, 0);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalServiceCharge, 7);
    EXPECT_DOUBLE_EQ(charge.charge, 7);
    EXPECT_DOUBLE_EQ(charge.tax, 0); // tax included: nothing added on top
}

TEST(SeparateTax, ListsTheLineThenItsToppingLinesThenItsOptionItemsByRateText)
{
    OrderItem line = makeLine({.price = 1000, .taxValue = 10});
    // Set by hand in place of a service charge calculation, so that the charge's tax appears as an
    // entry of its own.
    line.serviceChargeVat = 5;
    line.toppingItems = {makeLine({.price = 100, .taxValue = 8})};
    line.toppings = {makeGroup({makeOptionItem(200, 1, 0, kBeforeTax, 10.5)})};

    const QList<OrderItemTax> taxes = line.getSeparateTax(2);

    QStringList keys;
    QList<double> amounts;
    for (const OrderItemTax &tax : taxes) {
        keys.append(tax.taxKey);
        amounts.append(tax.amount);
    }
    // A line gives two entries, its own tax and the tax on its service charge, the second even
    // when it is 0. The option item gives one, 200 at 10.5 percent = 21. Equal rates are not
    // merged, so "10" and "8" both appear twice.
    EXPECT_EQ(keys, (QStringList{"10", "10", "8", "8", "10.5"}));
    EXPECT_EQ(amounts, (QList<double>{100, 5, 8, 0, 21}));
    // The line's own tax takes its option item's with it; a topping line keeps its own.
    EXPECT_DOUBLE_EQ(line.totalTax, 121);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalTax, 8);
    // 121 for the line with its option item, 5 for the service charge and 8 for the topping line,
    // the same as the sum of the listed amounts.
    EXPECT_DOUBLE_EQ(line.totalTaxWithTopping(2), 134);
}

TEST(SeparateTax, IsTakenAfterBothDiscountsAndOnlyOnTaxAddedLines)
{
    OrderItem added = makeLine({.price = 1000, .taxValue = 10});
    added.totalDiscountIncludeVATForItemDics = 100;
    added.totalDiscount = 50;
    // (1000 - 100 - 50) × 10 percent = 85.
    EXPECT_DOUBLE_EQ(added.setTotalTax(0).amount, 85);

    OrderItem included = makeLine({.price = 1100, .taxType = kAfterTax, .taxValue = 10});
    // A tax-included line still reports its rate, but with amount 0, because nothing is added on
    // top. The tax already inside goes to totalTaxExclude: 1100 - 1100 ÷ 1.1 = 100.
    const OrderItemTax tax = included.setTotalTax(0);
    EXPECT_EQ(tax.taxKey, "10");
    EXPECT_DOUBLE_EQ(tax.amount, 0);
    EXPECT_DOUBLE_EQ(included.totalTaxExclude, 100); // the tax contained in 1100

    OrderItem orphan = makeLine({.price = 1000, .withProduct = false});
    // Without a product neither an added nor a contained tax is taken, whatever the line's own tax
    // fields say.
    EXPECT_DOUBLE_EQ(orphan.setTotalTax(0).amount, 0);
    EXPECT_DOUBLE_EQ(orphan.totalTaxExclude, 0);
}

// The tax held in a tax-included line takes its chosen option items' held tax with it, each
// item's at its own rate and rounded, as the same line carries it once the server holds its
// options as topping lines.
TEST(HeldTax, TakesTheChosenOptionItemsThatHoldTheirTax)
{
    struct Case
    {
        const char *name;
        double price;
        QList<ProductOptionItem> options;
        double nestedPrice; // an item of the first option's own group, when above 0
        double held;
    };
    // The tax held at 10 percent is price × 10 ÷ 110, so 65000 holds 5909.09, rounded to 5909.
    // "two eggs" shows where rounding happens: 2 × 5000 is taxed as 10000, giving 909, whereas two
    // rounded 455s would give 910. At 8 percent 10800 holds 800, and 15000 with a nested 3300
    // holds 1364 and 300.
    const Case cases[] = {
        {"no options", 65000, {}, 0, 5909},
        {"bowl and egg",
         65000,
         {makeOptionItem(10000, 1, 0, kAfterTax), makeOptionItem(5000, 1, 0, kAfterTax)},
         0,
         5909 + 909 + 455},
        {"two eggs", 65000, {makeOptionItem(5000, 2, 0, kAfterTax)}, 0, 5909 + 909},
        {"not chosen", 65000, {makeOptionItem(5000, 0, 1, kAfterTax)}, 0, 5909},
        {"at 8 %", 65000, {makeOptionItem(10800, 1, 0, kAfterTax, 8)}, 0, 5909 + 800},
        {"nested", 65000, {makeOptionItem(15000, 1, 0, kAfterTax)}, 3300, 5909 + 1364 + 300},
        {"added on top", 65000, {makeOptionItem(10000, 1, 0, kBeforeTax)}, 0, 5909},
        {"untaxed", 65000, {makeOptionItem(10000, 1, 0, kNoTax)}, 0, 5909},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderItem line = makeLine({.price = c.price, .taxType = kAfterTax});
        // A copy, because the cases are const and the nested group is added to the first item
        // here.
        QList<ProductOptionItem> options = c.options;
        if (c.nestedPrice > 0)
            options[0].toppings = {makeGroup({makeOptionItem(c.nestedPrice, 1, 0, kAfterTax)})};
        if (!options.isEmpty())
            line.toppings = {makeGroup(options)};
        line.setTotalTax(0);
        EXPECT_DOUBLE_EQ(line.totalTaxExclude, c.held);
        EXPECT_DOUBLE_EQ(line.toJson()["total_tax_exclude"].get<double>(), c.held);

        // The same line as the server holds it: its chosen options are topping lines.
        OrderItem held = makeLine({.price = c.price, .taxType = kAfterTax});
        // Puts a chosen item under the held line as one topping line of quantity 1 priced at the
        // item's full amount. Its tax is thereby rounded once, as for the option item. An item
        // that was not chosen gets no topping line.
        const auto addHeld = [&held](const ProductOptionItem &item) {
            if (item.actualQuanlity > 0)
                held.toppingItems.append(makeLine({.price = item.price * item.actualQuanlity,
                                                   .taxType = item.taxType,
                                                   .taxValue = item.taxValue}));
        };
        // Nested items become direct topping lines next to their parent item, so the tree read
        // back is one level deep.
        for (const ProductOptionItem &item : options) {
            addHeld(item);
            for (const ProductOption &group : item.toppings)
                for (const ProductOptionItem &nested : group.items)
                    addHeld(nested);
        }
        // The line is copied into the order after setTotalTax ran on it above, so its held tax
        // travels with it.
        Order fresh;
        fresh.items = {line};
        Order read;
        read.items = {held};
        // Topping lines need their own call, because a line's tax takes in its option items but
        // not its topping lines. Leaving out the inner loop would miss the tax of the former
        // options.
        for (OrderItem &each : read.items) {
            each.setTotalTax(0);
            for (OrderItem &topping : each.toppingItems)
                topping.setTotalTax(0);
        }
        EXPECT_DOUBLE_EQ(money::billTaxTotal(fresh, 0), money::billTaxTotal(read, 0));
    }
}

TEST(SplitSums, AddUpTheTreeAndTakeTheLineTotal)
{
    // The amounts are set by hand, and what is left at zero, such as the topping line's item
    // discount, adds nothing: 3 + 1, 4 + 0, 10 + 2 and 100 + 20.
    OrderItem line = makeLine({.price = 100});
    line.toppingItems = {makeLine({.price = 20})};
    line.totalDiscount = 3;
    line.toppingItems[0].totalDiscount = 1;
    line.totalDiscountIncludeVATForItemDics = 4;
    line.toppingItems[0].totalTax = 2;
    line.totalTax = 10;

    const MainItemSums sums = line.sumForMainItem(2);
    EXPECT_DOUBLE_EQ(sums.billDiscount, 4);
    EXPECT_DOUBLE_EQ(sums.itemDiscount, 4);
    EXPECT_DOUBLE_EQ(sums.tax, 12);
    EXPECT_DOUBLE_EQ(sums.subtotal, 120);
}

TEST(QuantityChange, CarriesTheQuantityToDirectToppingLinesAndRecomputesTotals)
{
    OrderItem line = makeLine({.price = 120, .quantity = 1, .priceExcludeVat = 100});
    OrderItem topping = makeLine({.price = 10});
    topping.toppingItems = {makeLine({.price = 5})};
    line.toppingItems = {topping};

    // The quantity is changed directly, which leaves totals, sign and topping lines behind until
    // recaculate brings them in line. Only the direct topping lines follow; the nested one keeps
    // its quantity of 1 and its total of 5.
    line.quantity = 3;
    line.recaculate();
    EXPECT_EQ(line.toppingItems[0].quantity, 3);
    // The topping line's totals follow its quantity, so its service charge is taken on 3 units.
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPrice, 30);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPriceExcludeVat, 30);
    EXPECT_EQ(line.toppingItems[0].toppingItems[0].quantity, 1);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].toppingItems[0].totalPrice, 5);
    EXPECT_DOUBLE_EQ(line.totalPrice, 360);
    // The price without tax is kept and not derived again from 120; only its total moves, to 3 ×
    // 100.
    EXPECT_DOUBLE_EQ(line.priceExcludeVat, 100);
    EXPECT_DOUBLE_EQ(line.totalPriceExcludeVat, 300);
    EXPECT_FALSE(line.isNegative);

    // The sign flag is worked out again on each call, so a line that drops below zero turns
    // negative along with its total, -2 × 120.
    line.quantity = -2;
    line.recaculate();
    EXPECT_TRUE(line.isNegative);
    EXPECT_DOUBLE_EQ(line.totalPrice, -240);
}

} // namespace
} // namespace brevane
