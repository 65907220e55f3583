/*
 * Checks how a change in the units of an order line reaches what hangs under it: topping lines in
 * toppingItems and option items in the groups of toppings. The tests build a small tree by value,
 * call one method on it and read back quantities and totals. The usual rule is whole-number
 * division: a nested quantity over the old quantity gives an amount per unit, which then follows
 * the new quantity. Reductions run the same steps with negative numbers. The last tests cover the
 * switch between printing and holding a line.
 */
#include "tests/unit/domain_line_editing/line_fixtures.h"

#include <gtest/gtest.h>

namespace brevane {
namespace {

using test::makeProduct;
using test::newLine;

// The quantity is the full count on the order, not the count per unit of the parent, so the tests
// choose it as a multiple of the parent's quantity or leave a remainder on purpose.
OrderItem toppingLine(const QString &code, qint64 quantity, double price)
{
    OrderItem t = newLine(makeProduct(code, price), quantity);
    return t;
}

// Sets no price and leaves actualQuanlity at its default, so tests built on this check option
// quantities only; the handheld test fills actualQuanlity itself.
ProductOptionItem optionItem(const QString &code, qint64 quantity)
{
    ProductOptionItem item;
    item.code = code;
    item.name = code;
    item.quantity = quantity;
    return item;
}

ProductOption group(QList<ProductOptionItem> items, qint64 index = 1)
{
    ProductOption g;
    g.index = index;
    g.items = std::move(items);
    return g;
}

// A new line of 2 at 100 holding a topping line of 4 at 30 (2 per unit) with an inner topping
// line of 2 at 10, and an option item of 2 whose nested item holds 4.
OrderItem lineWithNesting()
{
    // The tree is filled from the inside out because the lists hold copies: a change to topping or
    // item after it was put in its parent would not reach the line.
    OrderItem line = newLine(makeProduct("A", 100), 2);
    OrderItem topping = toppingLine("T", 4, 30);
    topping.toppingItems = {toppingLine("U", 2, 10)};
    line.toppingItems = {topping};
    ProductOptionItem item = optionItem("O", 2);
    item.toppings = {group({optionItem("N", 4)})};
    line.toppings = {group({item})};
    return line;
}

TEST(NestedQuantities, RaisingByUnitsRescalesEveryNestedQuantity)
{
    OrderItem line = lineWithNesting();
    // The first argument is the quantity before the raise, used as the divisor, and the second is
    // the number of units added.
    ASSERT_TRUE(line.increaseQuantityAllNestedOrderItem(line.quantity, 3));

    EXPECT_EQ(line.quantity, 5);
    EXPECT_DOUBLE_EQ(line.totalPrice, 500);
    const OrderItem &t = line.toppingItems[0];
    // 4 ÷ 2 = 2 per unit, so 3 more units add 6 and the total becomes 10 × 30.
    EXPECT_EQ(t.quantity, 10);
    EXPECT_DOUBLE_EQ(t.totalPrice, 300);
    EXPECT_EQ(t.toppingItems[0].quantity, 5); // 2 + 3 × (2 ÷ 2)
    EXPECT_DOUBLE_EQ(t.toppingItems[0].totalPrice, 50);
    const ProductOptionItem &o = line.toppings[0].items[0];
    // The option item has 2 ÷ 2 = 1 per unit and gains 3; its nested item has 4 ÷ 2 = 2 per unit
    // and goes from 4 to 10.
    EXPECT_EQ(o.quantity, 5);
    EXPECT_EQ(o.toppings[0].items[0].quantity, 10);
}

TEST(NestedQuantities, LoweringAReductionLineMakesItMoreNegative)
{
    // On a reduction line both quantities are negative, so the amount per unit stays positive: -4
    // ÷ -2 = 2. Taking one unit off moves the line from -2 to -3 and the topping line from -4 to
    // -6, with totals following at 100 and 30 a unit.
    OrderItem line = newLine(makeProduct("A", 100), -2);
    line.toppingItems = {toppingLine("T", -4, 30)};
    line.decreaseQuantityAllNestedOrderItem(line.quantity, 1);

    EXPECT_EQ(line.quantity, -3);
    EXPECT_DOUBLE_EQ(line.totalPrice, -300);
    EXPECT_EQ(line.toppingItems[0].quantity, -6);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPrice, -180);
}

TEST(NestedQuantities, RaisesAreRefusedWithoutProductOrStockAndNeverTouchStock)
{
    struct Case
    {
        const char *name;
        bool withProduct;
        std::optional<qint64> stock;
        bool allowed;
    };
    // A stock of nullopt means the product is not counted and lets the raise through, while 0 and
    // below refuse it. With one left, a raise by 2 units and a jump to 7 are still accepted: the
    // check asks whether there is stock, not whether it covers the new quantity.
    const Case cases[] = {
        {"no product", false, std::nullopt, false},
        {"sold out", true, 0, false},
        {"negative stock", true, -1, false},
        {"uncounted", true, std::nullopt, true},
        {"one left", true, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Held in its own variable so the stock can still be read at the end of the case, after
        // the line may have dropped its product.
        auto product = makeProduct("A", 100, c.stock);
        OrderItem base = newLine(product, 2);
        base.toppingItems = {toppingLine("T", 2, 30)};
        if (!c.withProduct)
            base.product.reset();

        // Three separate copies, so each method starts from 2 units and not from the result of the
        // one before.
        OrderItem a = base, b = base, d = base;
        EXPECT_EQ(a.increaseQuantity(), c.allowed);
        EXPECT_EQ(b.increaseQuantityAllNestedOrderItem(2, 2), c.allowed);
        EXPECT_EQ(d.setQuantity(7), c.allowed);
        // A refusal has to leave the whole line as it was. If the topping line were rescaled
        // before the check, the two quantities would no longer fit each other.
        if (!c.allowed) {
            for (const OrderItem *l : {&a, &b, &d}) {
                EXPECT_EQ(l->quantity, 2);
                EXPECT_EQ(l->toppingItems[0].quantity, 2);
                EXPECT_DOUBLE_EQ(l->totalPrice, 200);
            }
        }
        // Raising a line changes the order only; the product's remaining quantity is the same
        // before and after.
        EXPECT_EQ(product->remainingQuantity, c.stock);
    }
}

TEST(NestedQuantities, SetQuantityRescalesAndToppingTotalsFollowTheirQuantity)
{
    OrderItem line = newLine(makeProduct("A", 100), 2);
    // 3 does not divide evenly by 2, which shows that the remainder is dropped: 5 units give 5
    // topping units, not 7.
    line.toppingItems = {toppingLine("T", 3, 30)};
    ASSERT_TRUE(line.setQuantity(5));
    EXPECT_EQ(line.quantity, 5);
    EXPECT_DOUBLE_EQ(line.totalPrice, 500);
    EXPECT_EQ(line.toppingItems[0].quantity, 5); // per unit 3 ÷ 2 = 1
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPrice, 150);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPriceExcludeVat,
                     line.toppingItems[0].priceExcludeVat * 5);

    // Deeper levels are taken per unit of their own parent.
    OrderItem deep = newLine(makeProduct("A", 100), 2);
    // The topping line has 4 ÷ 2 = 2 per unit of the line. The line U and the option TO below it
    // have 8 ÷ 4 = 2 per topping unit, so with 6 topping units both come to 12.
    OrderItem t = toppingLine("T", 4, 30);
    t.toppingItems = {toppingLine("U", 8, 10)};
    t.toppings = {group({optionItem("TO", 8)})};
    deep.toppingItems = {t};
    ProductOptionItem item = optionItem("O", 4);
    item.toppings = {group({optionItem("N", 8)})};
    deep.toppings = {group({item})};
    ASSERT_TRUE(deep.setQuantity(3));
    EXPECT_EQ(deep.toppingItems[0].quantity, 6);                  // 2 per unit × 3
    EXPECT_EQ(deep.toppingItems[0].toppingItems[0].quantity, 12); // 2 per topping × 2 × 3
    EXPECT_DOUBLE_EQ(deep.toppingItems[0].toppingItems[0].totalPrice, 120);
    EXPECT_EQ(deep.toppingItems[0].toppings[0].items[0].quantity, 12);
    // The option item has 4 ÷ 2 = 2 per unit, giving 6 for 3 units; its nested item has 8 ÷ 4 = 2
    // per option unit, giving 12.
    EXPECT_EQ(deep.toppings[0].items[0].quantity, 6);
    EXPECT_EQ(deep.toppings[0].items[0].toppings[0].items[0].quantity, 12);
}

TEST(NestedQuantities, DecreaseQuantityKeepsToppingTotalsInStepWithQuantities)
{
    OrderItem line = newLine(makeProduct("A", 100), 3);
    OrderItem t = toppingLine("T", 6, 30);
    // U is divided by the line's 3 and not by the 6 of its own parent: 3 ÷ 3 = 1 per unit, so one
    // unit less leaves 2. T and O have 6 ÷ 3 = 2 per unit and fall to 4.
    t.toppingItems = {toppingLine("U", 3, 10)};
    line.toppingItems = {t};
    line.toppings = {group({optionItem("O", 6)})};
    line.decreaseQuantity();

    EXPECT_EQ(line.quantity, 2);
    EXPECT_DOUBLE_EQ(line.totalPrice, 200);
    EXPECT_EQ(line.toppingItems[0].quantity, 4);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPrice, 120);
    EXPECT_EQ(line.toppingItems[0].toppingItems[0].quantity, 2);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].toppingItems[0].totalPrice, 20);
    EXPECT_EQ(line.toppings[0].items[0].quantity, 4);
}

TEST(NestedQuantities, ALineOfZeroUnitsDividesByOne)
{
    // With no units there is nothing to divide by, so 1 stands in as the divisor: 2 ÷ 1 = 2 per
    // unit, and the first unit added takes the topping line from 2 to 4.
    OrderItem line = newLine(makeProduct("A", 100), 0);
    line.toppingItems = {toppingLine("T", 2, 30)};
    ASSERT_TRUE(line.increaseQuantity());
    EXPECT_EQ(line.quantity, 1);
    EXPECT_EQ(line.toppingItems[0].quantity, 4);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPrice, 120);
}

TEST(NestedQuantities, HandheldPlusAndMinusMoveTotalsByTheLinesOwnPrices)
{
    OrderItem line = newLine(makeProduct("A", 100), 3);
    // The product still costs 100, so totals of 300 and 450 show that the line's own 150 is used.
    line.setPrice(150); // a price changed at the order screen
    // Set after setPrice, which leaves the price without tax alone. The total has to match it, 3 ×
    // 90 = 270, for the later 180 and 270 to come out.
    line.priceExcludeVat = 90;
    line.totalPriceExcludeVat = 270;
    ProductOptionItem item = optionItem("O", 1);
    // The handheld path rescales actualQuanlity, so these differ from the quantity of 1 given to
    // the helper.
    item.actualQuanlity = 3;
    ProductOptionItem first = optionItem("N1", 1);
    first.actualQuanlity = 6;
    ProductOptionItem second = optionItem("N2", 1);
    second.actualQuanlity = 6;
    item.toppings = {group({first}, 1), group({second}, 2)};
    line.toppings = {group({item})};

    // False takes one unit off and true adds one.
    line.setQuantityAllNested(false);
    EXPECT_EQ(line.quantity, 2);
    EXPECT_DOUBLE_EQ(line.totalPrice, 300);
    EXPECT_DOUBLE_EQ(line.totalPriceExcludeVat, 180);
    const ProductOptionItem &o = line.toppings[0].items[0];
    EXPECT_EQ(o.actualQuanlity, 2); // 3 × 2 ÷ 3
    EXPECT_EQ(o.toppings[0].items[0].actualQuanlity, 4);
    EXPECT_EQ(o.toppings[1].items[0].actualQuanlity, 6); // only the first nested group follows

    line.setQuantityAllNested(true);
    EXPECT_EQ(line.quantity, 3);
    EXPECT_DOUBLE_EQ(line.totalPrice, 450);
    EXPECT_DOUBLE_EQ(line.totalPriceExcludeVat, 270);
    // Back from 2 to 3 units: 2 × 3 ÷ 2 = 3, the starting value.
    EXPECT_EQ(line.toppings[0].items[0].actualQuanlity, 3);
}

TEST(NestedQuantities, SetPriceFollowsTheQuantityAndKeepsTheExTaxUnitPrice)
{
    OrderItem line = newLine(makeProduct("A", 110), 3);
    // Read before the price changes, so the later comparison is with the value the line had at
    // first.
    const double exTax = line.priceExcludeVat;
    line.toppingItems = {toppingLine("T", 3, 30)};
    line.setPrice(500);
    EXPECT_DOUBLE_EQ(line.price, 500);
    EXPECT_DOUBLE_EQ(line.totalPrice, 1500);
    EXPECT_DOUBLE_EQ(line.priceExcludeVat, exTax);
    EXPECT_DOUBLE_EQ(line.totalPriceExcludeVat, 3 * exTax);
    EXPECT_EQ(line.toppingItems[0].quantity, 3);
}

TEST(NestedQuantities, ReductionModeRescalesThreeLevelsAndTheFirstLevelsOptions)
{
    OrderItem t = toppingLine("T", 4, 30);
    t.isNew = false;
    OrderItem u = toppingLine("U", 2, 10);
    u.toppingItems = {toppingLine("V", 6, 5)};
    t.toppingItems = {u};
    ProductOptionItem item = optionItem("O", 4);
    item.toppings = {group({optionItem("N", 8)})};
    t.toppings = {group({item})};
    QList<OrderItem> lines = {t};

    // The arguments are the new unit count, the delete mode and the parent's old quantity. The
    // amounts are taken per unit of that 2 at all depths and then negated: T 4 ÷ 2 × 3 = 6, U 2 ÷
    // 2 × 3 = 3, V 6 ÷ 2 × 3 = 9, O 6 and N 12. The list is changed in place and its line becomes
    // new again.
    OrderItem::setDefaulAllNestedOrderItem(lines, 3, false, 2);
    EXPECT_EQ(lines[0].quantity, -6);
    EXPECT_DOUBLE_EQ(lines[0].totalPrice, -180);
    EXPECT_TRUE(lines[0].isNew);
    EXPECT_EQ(lines[0].toppingItems[0].quantity, -3);
    EXPECT_EQ(lines[0].toppingItems[0].toppingItems[0].quantity, -9);
    EXPECT_EQ(lines[0].toppings[0].items[0].quantity, -6);
    EXPECT_EQ(lines[0].toppings[0].items[0].toppings[0].items[0].quantity, -12);

    QList<OrderItem> unscaled = {toppingLine("T", 4, 30)};
    OrderItem::setDefaulAllNestedOrderItem(unscaled, 3);
    EXPECT_EQ(unscaled[0].quantity, -3); // per unit 1 when no parent quantity is given
}

TEST(NestedQuantities, DeleteModeNegatesEveryDepthAndLeavesOptionsAlone)
{
    OrderItem t = toppingLine("T", 2, 30);
    t.isNew = false;
    OrderItem u = toppingLine("U", 4, 10);
    u.toppingItems = {toppingLine("V", 1, 5)};
    u.toppingItems[0].toppingItems = {toppingLine("W", 3, 1)};
    t.toppingItems = {u};
    t.toppings = {group({optionItem("O", 2)})};
    QList<OrderItem> lines = {t};

    // The 99 has no effect in delete mode: the four levels of lines just change the sign of their
    // own quantity, while the option item stays at 2.
    OrderItem::setDefaulAllNestedOrderItem(lines, 99, true);
    EXPECT_EQ(lines[0].quantity, -2);
    EXPECT_DOUBLE_EQ(lines[0].totalPrice, -60);
    EXPECT_TRUE(lines[0].isNew);
    EXPECT_EQ(lines[0].toppingItems[0].quantity, -4);
    EXPECT_EQ(lines[0].toppingItems[0].toppingItems[0].quantity, -1);
    EXPECT_EQ(lines[0].toppingItems[0].toppingItems[0].toppingItems[0].quantity, -3);
    EXPECT_EQ(lines[0].toppings[0].items[0].quantity, 2);
}

TEST(TogglePrint, SwitchesNewAndHeldLinesAndNeverHoldsAPrintedOne)
{
    struct Case
    {
        const char *name;
        bool isNew;
        const char *printout;
        const char *pending;
        const char *pendingAfter;
        const char *printkbAfter;
    };
    // printout is what the line was stored with and printoutTemp is the pending choice that gets
    // switched. A sent line can be switched only if it was stored as held, and printkb becomes "8"
    // only when that switch releases it; switching back gives "0" again.
    const Case cases[] = {
        {"new, printing", true, "Print", "Print", "Hold", "0"},
        {"new, held", true, "Print", "Hold", "Print", "0"},
        {"sent, held, still held", false, "Hold", "Hold", "Print", "8"},
        {"sent, held, released", false, "Hold", "Print", "Hold", "0"},
        {"sent, printed", false, "Print", "Print", "Print", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderItem line = newLine(makeProduct("A", 100), 1);
        line.isNew = c.isNew;
        line.printout = QString::fromLatin1(c.printout);
        line.printoutTemp = QString::fromLatin1(c.pending);
        line.togglePrint();
        EXPECT_EQ(line.printoutTemp, QString::fromLatin1(c.pendingAfter));
        EXPECT_EQ(line.printkb, QString::fromLatin1(c.printkbAfter));
        EXPECT_EQ(line.printout, QString::fromLatin1(c.printout));
    }
}

TEST(TogglePrint, ReleasingAHeldSentLineSendsItToTheKitchen)
{
    Json j = test::sentLineJson("A", 1, 1, 1);
    j["printout"] = "Hold";
    OrderItem line = OrderItem::fromJson(j);
    line.togglePrint();
    // In memory printout stays "Hold" after the switch; the pending "Print" takes its place when
    // the line is written out.
    const Json wire = std::as_const(line).toJson();
    EXPECT_EQ(wire["is_new"], "printout");
    EXPECT_EQ(wire["printout"], "Print");
    EXPECT_EQ(wire["printkb"], "8");

    // A new line starts out printing, so two switches go to "Hold" and back.
    OrderItem fresh = newLine(makeProduct("A", 100), 1);
    fresh.togglePrint();
    fresh.togglePrint();
    EXPECT_EQ(fresh.printoutTemp, "Print");
}

} // namespace
} // namespace brevane
