/*
 * Covers turning a sent order line into correction lines: a clone, a positive line, and negative
 * lines for part or all of its quantity. Each test decodes a sent line from JSON, derives a line
 * from it or from its clone, and checks quantities, amounts, origin numbers or the JSON written
 * back. Positive lines turn topping lines into option selections, while negative lines keep them
 * as topping lines with negative counts.
 */
#include "tests/support/test_env.h"
#include "tests/unit/domain_line_editing/line_fixtures.h"

#include <gtest/gtest.h>

#include <utility>

namespace brevane {
namespace {

using test::kOpenDate;
using test::kPos;
using test::kStore;

class CorrectingLines : public ::testing::Test
{
protected:
    // 09:30 on a business day: lines made now carry the date, not the time.
    test::ManualClock clock{QDateTime(QDate(2026, 1, 16), QTime(9, 30))};
};

TEST_F(CorrectingLines, ACopyIsNewIndependentAndKeepsTheServerNumbersOfASentLine)
{
    Json j = test::sentLineJson("A", 2, 3, 4);
    j["toppings"] = Json::array({test::sentToppingJson("T", 2, 3, 5, 30, 1, "A")});
    const OrderItem source = test::sent(j);
    const Json before = source.toJson();

    OrderItem copy = source.cloneItem();
    EXPECT_TRUE(copy.isNew);
    EXPECT_EQ(copy.orderTurn, 3);
    EXPECT_EQ(copy.orderLine, 4);
    // Cloning marks only the line itself as new; its topping still reads as sent. The negative
    // line made from such a clone is where the topping becomes new too.
    EXPECT_FALSE(copy.toppingItems[0].isNew);
    ASSERT_TRUE(copy.product);
    EXPECT_NE(copy.product, source.product);
    EXPECT_FALSE(copy.product->remainingQuantity);
    // Changing the copy's topping and then comparing the source's whole JSON with the snapshot
    // shows that the two do not share their topping list.
    copy.toppingItems[0].quantity = 9;
    EXPECT_EQ(source.toJson(), before);

    OrderItem fresh = test::newLine(test::makeProduct("B", 100, 5), 2);
    const OrderItem freshCopy = fresh.cloneItem();
    // A line that was never sent has no server numbers to keep, so both stay 0.
    EXPECT_EQ(freshCopy.orderTurn, 0);
    EXPECT_EQ(freshCopy.orderLine, 0);
    EXPECT_FALSE(freshCopy.product->remainingQuantity); // stock is never counted for a copy
}

TEST_F(CorrectingLines, APositiveLineCarriesItsToppingsAsOptionSelections)
{
    Json j = test::sentLineJson("A", 1, 3, 4);
    Json topping = test::sentToppingJson("T", 1, 3, 5, 30, 2, "A");
    topping["toppings"] = Json::array({test::sentToppingJson("U", 3, 3, 6, 10, std::nullopt, "T")});
    j["toppings"] = Json::array({topping});
    OrderItem source = test::sent(j).cloneItem();

    const OrderItem line = source.createPositiveItem(2, kOpenDate, kStore, kPos);
    EXPECT_TRUE(line.isNew);
    EXPECT_FALSE(line.isNegative);
    EXPECT_EQ(line.quantity, 2);
    EXPECT_DOUBLE_EQ(line.totalPrice, 200);
    EXPECT_TRUE(line.toppingItems.isEmpty());
    // The positive line shares the product object of the line it was made from, whereas cloneItem
    // gives its copy a separate one.
    EXPECT_EQ(line.product, source.product);
    EXPECT_EQ(line.orderTurn, 3);
    EXPECT_EQ(line.orderLine, 4);
    EXPECT_EQ(line.fromOrderTurn, 3);
    EXPECT_EQ(line.fromOrderLine, 4);
    EXPECT_EQ(line.storeId, kStore);
    EXPECT_EQ(line.posId, kPos);
    EXPECT_EQ(line.primaryPosId, kPos);
    // The date is the open date passed in, 15 January, although the clock stands at 16 January;
    // the time does follow the clock.
    EXPECT_EQ(line.date, kOpenDate);
    EXPECT_EQ(line.orderTime, "0930");
    EXPECT_EQ(line.printout, "Print");
    EXPECT_FALSE(line.reasonMessage);

    // A topping's group number decides its place in the list. T is in group 2, so an empty group 1
    // of type show is put before it and the list has two entries.
    ASSERT_EQ(line.toppings.size(), 2);
    EXPECT_EQ(line.toppings[0].index, 1);
    EXPECT_TRUE(line.toppings[0].items.isEmpty());
    EXPECT_EQ(line.toppings[0].toppingType, ProductOptionType::show);
    EXPECT_EQ(line.toppings[1].index, 2);
    ASSERT_EQ(line.toppings[1].items.size(), 1);
    const ProductOptionItem &item = line.toppings[1].items[0];
    EXPECT_EQ(item.code, "T");
    // Counts scale with the units asked for: the source has 1 T and 3 U on 1 unit, so 2 units need
    // 2 T and 6 U.
    EXPECT_EQ(item.quantity, 2);
    EXPECT_EQ(item.actualQuanlity, 0);
    EXPECT_EQ(item.index, 2);
    EXPECT_TRUE(item.isSelected);
    EXPECT_DOUBLE_EQ(item.price, 30);
    // The topping's own topping line becomes a nested option selection.
    ASSERT_EQ(item.toppings.size(), 1);
    EXPECT_EQ(item.toppings[0].items[0].code, "U");
    EXPECT_EQ(item.toppings[0].items[0].quantity, 6);
    // U was sent without a group number, which gives index 0.
    EXPECT_EQ(item.toppings[0].items[0].index, 0);

    const Json wire = line.toJson();
    EXPECT_EQ(wire["is_new"], "__all__");
    EXPECT_TRUE(wire["order_turn"].is_null());
    EXPECT_TRUE(wire["order_line"].is_null());
    EXPECT_EQ(wire["from_order_turn"], 3);
    EXPECT_EQ(wire["from_order_line"], 4);
    EXPECT_EQ(wire["menu_name"], "Dish A");
    EXPECT_EQ(wire["printout"], "Print");
    EXPECT_EQ(wire["reason_code"], "");
    EXPECT_EQ(wire["order_time"], "0930");
}

TEST_F(CorrectingLines, APositiveLineOfNothingHasNothingInIt)
{
    Json j = test::sentLineJson("A", 2, 1, 1);
    j["toppings"] = Json::array({test::sentToppingJson("T", 2, 1, 2, 30, 1, "A")});
    OrderItem source = test::sent(j).cloneItem();
    const OrderItem line = source.createPositiveItem(0, kOpenDate, kStore, kPos);
    EXPECT_EQ(line.quantity, 0);
    EXPECT_DOUBLE_EQ(line.totalPrice, 0);
    EXPECT_DOUBLE_EQ(line.totalPriceExcludeVat, 0);
    // The topping stays listed at 0: one per unit (2 on 2) times 0 units.
    EXPECT_EQ(line.toppings[0].items[0].quantity, 0);
}

TEST_F(CorrectingLines, ANegativeLineRescalesItsToppingLinesPerUnit)
{
    Json j = test::sentLineJson("A", 2, 1, 1);
    j["toppings"] = Json::array({test::sentToppingJson("T", 4, 1, 2, 30, 1, "A")});
    OrderItem source = test::sent(j).cloneItem();
    // T is 4 on 2 units, so 2 per unit: taking off 3 gives -6 toppings and -6 * 30 = -180. The 3
    // exceeds the line's own 2 and is not capped here.
    const OrderItem line = source.createNegativeItem(3, kOpenDate, kStore, kPos);
    EXPECT_TRUE(line.isNew);
    EXPECT_TRUE(line.isNegative);
    EXPECT_EQ(line.quantity, -3);
    EXPECT_DOUBLE_EQ(line.totalPrice, -300);
    ASSERT_EQ(line.toppingItems.size(), 1);
    EXPECT_EQ(line.toppingItems[0].quantity, -6);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPrice, -180);
    EXPECT_TRUE(line.toppingItems[0].isNew);
    EXPECT_EQ(line.fromOrderTurn, 1);
    EXPECT_EQ(line.fromOrderLine, 1);
}

// A sent line of 2 with an option item chosen twice (once per unit): a reduction takes the
// option's share back with the units, in the counts the amounts are computed on.
TEST_F(CorrectingLines, AReductionTakesItsShareOfTheOptionItemsBack)
{
    OrderItem source = test::sent(test::sentLineJson("A", 2, 1, 1));
    ProductOption sides;
    sides.title = QStringLiteral("Sides");
    ProductOptionItem option;
    option.code = QStringLiteral("O");
    option.price = 30;
    option.quantity = option.actualQuanlity = 2;
    sides.items = {option};
    source.toppings = {sides};
    struct Case
    {
        const char *name;
        bool wholeLine;
        qint64 optionCount;
        double amount;
    };
    // One unit takes back 100 for the dish and 30 for one option, so -130; the whole line takes
    // back twice that, -260.
    for (const Case &c : {Case{"one unit", false, -1, -130}, Case{"whole line", true, -2, -260}}) {
        SCOPED_TRACE(c.name);
        OrderItem copy = source;
        const OrderItem line = c.wholeLine ? copy.createNegativeDeleteItem(kOpenDate, kStore, kPos)
                                           : copy.createNegativeItem(1, kOpenDate, kStore, kPos);
        ASSERT_EQ(line.toppings.size(), 1);
        const ProductOptionItem &option = line.toppings[0].items[0];
        EXPECT_EQ(option.quantity, c.optionCount);
        EXPECT_EQ(option.actualQuanlity, c.optionCount);
        EXPECT_DOUBLE_EQ(line.totalPriceWithToppings(), c.amount);
        EXPECT_DOUBLE_EQ(line.getTotalUnitPriceWithTopping(0), c.amount);
    }
}

TEST_F(CorrectingLines, ANegativeDeleteLineNegatesTheWholeLine)
{
    Json j = test::sentLineJson("A", 2, 1, 1);
    j["toppings"] = Json::array({test::sentToppingJson("T", 2, 1, 2, 30, 1, "A")});
    OrderItem source = test::sent(j).cloneItem();
    // No quantity is passed: the line's own 2 is negated, and its topping's 2 along with it.
    const OrderItem line = source.createNegativeDeleteItem(kOpenDate, kStore, kPos);
    EXPECT_EQ(line.quantity, -2);
    EXPECT_TRUE(line.isNegative);
    EXPECT_DOUBLE_EQ(line.totalPrice, -200);
    EXPECT_EQ(line.toppingItems[0].quantity, -2);
    EXPECT_DOUBLE_EQ(line.toppingItems[0].totalPrice, -60);

    const Json wire = line.toJson();
    EXPECT_EQ(wire["is_new"], "__all__");
    EXPECT_EQ(wire["quantity"], -2);
    EXPECT_EQ(wire["toppings"][0]["is_new"], "__all__");
    EXPECT_EQ(wire["toppings"][0]["quantity"], -2);
}

} // namespace
} // namespace brevane
