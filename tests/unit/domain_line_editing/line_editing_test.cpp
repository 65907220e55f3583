/*
 * Exercises raising, lowering and deleting order lines and their toppings through Order. A sent
 * line is never altered: an edit to it goes into pending new lines that point back to it by turn
 * and line number, and an opposite pending edit is used up before another line is added. A new
 * line is changed in place, and units taken off it return to its product's stock. Edits append and
 * remove entries in the shared item list, so the tests check its size before they rely on an
 * index, and take pointers into it anew for each call.
 */
#include "tests/support/test_env.h"
#include "tests/unit/domain_line_editing/line_fixtures.h"

#include <gtest/gtest.h>

#include <utility>

namespace brevane {
namespace {

using test::makeProduct;
using test::newLine;
using test::reason;
using test::sent;
using test::sentLineJson;
using test::sentReductionJson;
using test::sentToppingJson;

// The helpers look up the line on each call, because an edit can grow or shrink the list and leave
// older pointers dangling. They index the list before Order sees the position, so tests of bad
// positions call Order directly.
class LineEditing : public ::testing::Test
{
protected:
    // Every caller acts on whole lines by passing the line twice.
    bool raise(qsizetype i, qint64 n = 1)
    {
        return order.increaseOrderItem(i, &order.items[i], &order.items[i], n);
    }
    bool lower(qsizetype i, std::optional<ReasonMessage> r = std::nullopt, qint64 n = 1)
    {
        return order.decreaseOrderItem(i, &order.items[i], &order.items[i], r, n);
    }
    bool remove(qsizetype i, std::optional<ReasonMessage> r = std::nullopt)
    {
        return order.deleteOrderItem(i, &order.items[i], &order.items[i], r);
    }
    static Json wire(const OrderItem &line) { return line.toJson(); }

    test::ManualClock clock;
    Order order = test::openOrder();
};

TEST_F(LineEditing, RaisingASentLineAddsOnePendingLineThatGrows)
{
    order.items = {sent(sentLineJson("A", 2, 1, 3))};
    ASSERT_TRUE(raise(0));
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_TRUE(order.items[1].isNew);
    EXPECT_EQ(order.items[1].quantity, 1);
    EXPECT_EQ(order.items[1].fromOrderTurn, 1);
    EXPECT_EQ(order.items[1].fromOrderLine, 3);

    // The second raise finds the pending line and adds to it, so the sent line stays at 2 while
    // the pending one goes from 1 to 2.
    ASSERT_TRUE(raise(0));
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[0].quantity, 2);
    EXPECT_EQ(order.items[1].quantity, 2);
    EXPECT_DOUBLE_EQ(order.items[1].totalPrice, 200);
    const Json added = wire(order.items[1]);
    EXPECT_EQ(added["is_new"], "__all__");
    // The pending line has no server numbers of its own yet, so these are null and only the from
    // fields tie it to the sent line.
    EXPECT_TRUE(added["order_turn"].is_null());
    EXPECT_TRUE(added["order_line"].is_null());
    EXPECT_EQ(added["from_order_turn"], 1);
    EXPECT_EQ(added["from_order_line"], 3);
    EXPECT_EQ(added["quantity"], 2);

    // Raising the pending line itself grows it in place.
    ASSERT_TRUE(raise(1));
    EXPECT_EQ(order.items[1].quantity, 3);
    EXPECT_EQ(order.items.size(), 2);
}

TEST_F(LineEditing, RaisingASentLineWithdrawsAPendingReductionFirst)
{
    struct Case
    {
        const char *name;
        qint64 reducedBy;
        qint64 raisedBy;
        qint64 reductionLeft; // 0: the reduction is gone
        qint64 addedLine;     // 0: no positive line
    };
    // A raise first eats into the reduction and only the rest becomes a new line. Raising by 1
    // against -3 leaves -2; raising by 5 against -3 clears it and adds a positive line of 2.
    const Case cases[] = {
        {"reduction of 1 withdrawn", 1, 1, 0, 0},
        {"reduction of 3 eased", 3, 1, -2, 0},
        {"reduction of 3 withdrawn exactly", 3, 3, 0, 0},
        {"raised past the reduction", 3, 5, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        order = test::openOrder({sent(sentLineJson("A", 5, 1, 1))});
        ASSERT_TRUE(lower(0, reason("R1"), c.reducedBy));
        ASSERT_TRUE(raise(0, c.raisedBy));
        QList<qint64> pending;
        // Position 0 is the sent line, so everything after it is pending. The flag must agree with
        // the sign of the quantity on each of these lines.
        for (qsizetype i = 1; i < order.items.size(); ++i) {
            pending.append(order.items[i].quantity);
            EXPECT_EQ(order.items[i].isNegative, order.items[i].quantity < 0);
        }
        QList<qint64> expected;
        if (c.reductionLeft)
            expected.append(c.reductionLeft);
        if (c.addedLine)
            expected.append(c.addedLine);
        // Comparing the whole list also catches a used-up reduction that was left behind at 0.
        EXPECT_EQ(pending, expected);
        EXPECT_EQ(order.items[0].quantity, 5);
    }
}

TEST_F(LineEditing, LoweringASentLineGathersUnitsByReason)
{
    order.items = {sent(sentLineJson("A", 3, 1, 1))};
    ASSERT_TRUE(lower(0, reason("R1")));
    ASSERT_TRUE(lower(0, reason("R1")));
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[1].quantity, -2);
    EXPECT_TRUE(order.items[1].isNegative);
    EXPECT_DOUBLE_EQ(order.items[1].totalPrice, -200);
    const Json reduction = wire(order.items[1]);
    EXPECT_EQ(reduction["reason_code"], "R1");
    EXPECT_EQ(reduction["from_order_turn"], 1);
    EXPECT_EQ(reduction["from_order_line"], 1);
    EXPECT_EQ(reduction["is_new"], "__all__");

    order = test::openOrder({sent(sentLineJson("A", 3, 1, 1))});
    ASSERT_TRUE(lower(0, reason("R1")));
    ASSERT_TRUE(lower(0, reason("R2")));
    // A line holds a single reason, so units lowered for R2 cannot join the line for R1. The
    // result is two reductions of -1 instead of one of -2.
    ASSERT_EQ(order.items.size(), 3);
    EXPECT_EQ(order.items[1].quantity, -1);
    EXPECT_EQ(order.items[1].reasonMessage->reasonCode, "R1");
    EXPECT_EQ(order.items[2].quantity, -1);
    EXPECT_EQ(order.items[2].reasonMessage->reasonCode, "R2");

    // Without a reason, lowerings gather on one line too.
    order = test::openOrder({sent(sentLineJson("A", 3, 1, 1))});
    ASSERT_TRUE(lower(0));
    ASSERT_TRUE(lower(0));
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[1].quantity, -2);
    EXPECT_EQ(wire(order.items[1])["reason_code"], "");
}

TEST_F(LineEditing, LoweringIsRefusedOnceTheSentLineNetsToZero)
{
    // Another line of the same dish keeps the menu-wide sum positive, so the line's own balance
    // is what refuses.
    order.items = {sent(sentLineJson("A", 2, 1, 1)), sent(sentReductionJson("A", -2, 2, 1, 1, 1)),
                   sent(sentLineJson("A", 3, 1, 2))};
    // The first line has 2 units and its sent reduction already takes 2 off, so nothing is left to
    // lower, although the dish as a whole still counts 3.
    EXPECT_FALSE(lower(0, reason("R1")));
    EXPECT_EQ(order.items.size(), 3);
    EXPECT_FALSE(order.balanceQuantity(order.items[0], 1));
    // A balance of exactly 0 is allowed: taking 0 more off leaves 0, while taking 1 more would
    // leave -1.
    EXPECT_TRUE(order.balanceQuantity(order.items[0], 0));
}

TEST_F(LineEditing, LoweringASentLineTakesBackPendingAdditionsFirst)
{
    order.items = {sent(sentLineJson("A", 3, 1, 1))};
    ASSERT_TRUE(raise(0));
    ASSERT_TRUE(raise(0));
    // Two raises left a pending line of 2. Each lowering takes one unit off it, and at 0 the line
    // is removed. No reduction is created, so the reason is not recorded anywhere.
    ASSERT_TRUE(lower(0, reason("R1")));
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[1].quantity, 1);
    ASSERT_TRUE(lower(0, reason("R1")));
    EXPECT_EQ(order.items.size(), 1);

    // Lowering past the additions reduces the sent line by the rest, with the reason.
    ASSERT_TRUE(raise(0));
    ASSERT_TRUE(raise(0));
    // Of the 3 units, 2 cancel the pending additions and the remaining 1 becomes a reduction of -1
    // on the sent line.
    ASSERT_TRUE(lower(0, reason("R2"), 3));
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[1].quantity, -1);
    EXPECT_TRUE(order.items[1].isNegative);
    EXPECT_EQ(order.items[1].reasonMessage->reasonCode, "R2");
    EXPECT_EQ(order.items[0].quantity, 3);
}

TEST_F(LineEditing, LoweringANewLineCountsTheRemovedUnitsBackIntoStock)
{
    struct Case
    {
        const char *name;
        qint64 start;
        qint64 lowerBy;
        qint64 left; // 0: the line is gone
        qint64 stockAfter;
    };
    // Stock starts at 5 and building the line takes nothing from it. Only units the line really
    // held are returned: lowering a line of 2 by 3 gives back 2, so 7 and not 8.
    const Case cases[] = {
        {"last unit", 1, 1, 0, 6},
        {"two of three", 3, 2, 1, 7},
        {"more than the line holds", 2, 3, 0, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto catalogProduct = makeProduct("A", 100, 5);
        OrderItem line = newLine(catalogProduct, c.start);
        // There are two toppings per unit, so they must shrink with the line: going from 3 units
        // to 1 takes them from 6 to 2.
        line.toppingItems = {newLine(makeProduct("T", 30), 2 * c.start)};
        // A sent line of the same dish lets the larger lowering past the menu-wide check.
        order = test::openOrder({sent(sentLineJson("A", 5, 1, 1)), line});
        ASSERT_TRUE(lower(1, std::nullopt, c.lowerBy));
        // The line shares this product object, so units counted back through the line show up
        // here.
        EXPECT_EQ(catalogProduct->remainingQuantity, c.stockAfter);
        if (c.left == 0) {
            EXPECT_EQ(order.items.size(), 1);
        } else {
            ASSERT_EQ(order.items.size(), 2);
            EXPECT_EQ(order.items[1].quantity, c.left);
            EXPECT_EQ(order.items[1].toppingItems[0].quantity, 2 * c.left);
        }
    }
}

TEST_F(LineEditing, DeletingANewLineCountsItsWholeQuantityBack)
{
    auto catalogProduct = makeProduct("A", 100, 4);
    order.items = {newLine(catalogProduct, 3)};
    // All 3 units go back at once, taking the stock from 4 to 7.
    ASSERT_TRUE(remove(0));
    EXPECT_TRUE(order.items.isEmpty());
    EXPECT_EQ(catalogProduct->remainingQuantity, 7);
}

TEST_F(LineEditing, DeletingASentLineAppendsItsWholeReduction)
{
    Json j = sentLineJson("A", 2, 1, 1);
    j["toppings"] = Json::array({sentToppingJson("T", 2, 1, 2, 30, 1, "A")});
    order.items = {sent(j)};
    ASSERT_TRUE(remove(0, reason("R9")));
    ASSERT_EQ(order.items.size(), 2);
    const OrderItem &removal = order.items[1];
    EXPECT_EQ(removal.quantity, -2);
    EXPECT_TRUE(removal.isNegative);
    EXPECT_EQ(removal.toppingItems[0].quantity, -2);
    const Json w = wire(removal);
    EXPECT_EQ(w["reason_code"], "R9");
    EXPECT_EQ(w["from_order_turn"], 1);
    EXPECT_EQ(w["from_order_line"], 1);
}

TEST_F(LineEditing, DeletingASentLineThatAlreadyHasAReductionIsRefused)
{
    for (const bool reductionSent : {false, true}) {
        SCOPED_TRACE(reductionSent ? "sent reduction" : "pending reduction");
        // The second line of A keeps the dish's total well above zero, so the refusal comes from
        // the reduction already made on the first line, not from a shortage across the order.
        order =
            test::openOrder({sent(sentLineJson("A", 3, 1, 1)), sent(sentLineJson("A", 5, 1, 2))});
        if (reductionSent)
            order.items.append(sent(sentReductionJson("A", -1, 2, 1, 1, 1)));
        else
            ASSERT_TRUE(lower(0, reason("R1")));
        // The count is taken after the reduction is in place, so it measures the refused deletion
        // alone.
        const qsizetype before = order.items.size();
        EXPECT_FALSE(remove(0, reason("R1")));
        EXPECT_EQ(order.items.size(), before);
    }
}

TEST_F(LineEditing, DeletingASentReductionGivesItsUnitsBack)
{
    order.items = {sent(sentLineJson("A", 3, 1, 1)), sent(sentReductionJson("A", -2, 2, 1, 1, 1))};
    ASSERT_TRUE(remove(1));
    ASSERT_EQ(order.items.size(), 3);
    const OrderItem &back = order.items[2];
    EXPECT_TRUE(back.isNew);
    EXPECT_FALSE(back.isNegative);
    EXPECT_EQ(back.quantity, 2);
    EXPECT_EQ(back.fromOrderTurn, 2);
    EXPECT_EQ(back.fromOrderLine, 1);

    ASSERT_TRUE(remove(1));
    ASSERT_EQ(order.items.size(), 3);
    EXPECT_EQ(order.items[2].quantity, 3);
}

TEST_F(LineEditing, EmptyNewLinesDisappearAndSentLinesStay)
{
    // A starts at 0 but was sent, so it must survive the clean-up that removes B once B is lowered
    // from 1 to 0.
    order.items = {sent(sentLineJson("A", 0, 1, 1)), newLine(makeProduct("B", 50), 1)};
    ASSERT_TRUE(lower(1));
    ASSERT_EQ(order.items.size(), 1);
    EXPECT_EQ(order.items[0].quantity, 0);
    EXPECT_FALSE(order.items[0].isNew);

    OrderItem emptyWithEmptyTopping = newLine(makeProduct("C", 10), 0);
    emptyWithEmptyTopping.toppingItems = {newLine(makeProduct("T", 1), 0)};
    // A line at 0 whose topping still counts carries a topping edit; dropping it would lose that
    // edit.
    OrderItem carrier = newLine(makeProduct("D", 10), 0);
    carrier.toppingItems = {newLine(makeProduct("T", 1), 1)};
    OrderItem withSpentTopping = newLine(makeProduct("E", 10), 1);
    OrderItem spent = newLine(makeProduct("T", 1), 0);
    // The nested topping is at 0 as well; a count above 0 at this level would give the outer one
    // something to carry.
    spent.toppingItems = {newLine(makeProduct("U", 1), 0)};
    withSpentTopping.toppingItems = {spent};
    Json s = sentLineJson("F", 0, 1, 2);
    s["toppings"] = Json::array({sentToppingJson("T", 0, 1, 3, 1, 1, "F")});
    order.items = {emptyWithEmptyTopping, carrier, withSpentTopping, sent(s)};

    // C goes because neither it nor its topping counts anything. D stays for its topping, E stays
    // but loses its spent topping, and F was sent, so it keeps even a topping at 0.
    order.cleaningItems();
    ASSERT_EQ(order.items.size(), 3);
    EXPECT_EQ(order.items[0].menuCode, "D");
    EXPECT_EQ(order.items[1].menuCode, "E");
    EXPECT_TRUE(order.items[1].toppingItems.isEmpty());
    EXPECT_EQ(order.items[2].menuCode, "F");
    EXPECT_EQ(order.items[2].toppingItems.size(), 1);
}

TEST_F(LineEditing, TotalQuantityAndTheNegativeProductCheck)
{
    order.items = {sent(sentLineJson("A", 3, 1, 1))};
    ASSERT_TRUE(lower(0, reason("R1")));
    // Reductions count with their sign: 3 - 1 = 2.
    EXPECT_EQ(order.totalQuantity(), 2);
    EXPECT_FALSE(order.isMinusQuantity());

    // A line without a product is left out of the negative check, so even -5 does not trip it.
    OrderItem noProduct = newLine(makeProduct("X", 10), -5);
    noProduct.product.reset();
    order.items.append(noProduct);
    EXPECT_FALSE(order.isMinusQuantity());

    // B has a product and nothing to offset its -1, so the check now reports it.
    order.items.append(newLine(makeProduct("B", 10), -1));
    EXPECT_TRUE(order.isMinusQuantity());
    // The lookup returns the sent line and its pending reduction alike.
    EXPECT_EQ(order.getOrderItemsByProduct("A").size(), 2);
}

TEST_F(LineEditing, ToppingEditsOnASentLineGoToAPendingCarrier)
{
    Json j = sentLineJson("A", 1, 1, 1);
    Json t = sentToppingJson("T", 2, 1, 2, 30, 1, "A");
    t["toppings"] = Json::array({sentToppingJson("U", 2, 1, 3, 10, 1, "T")});
    j["toppings"] = Json::array({t});
    order.items = {sent(j)};
    // These return a fresh pointer at each call, since appending a carrier may move the list's
    // storage.
    const auto topping = [this]() { return &order.items[0].toppingItems[0]; };
    const auto inner = [this]() { return &order.items[0].toppingItems[0].toppingItems[0]; };

    ASSERT_TRUE(order.increaseOrderItem(0, topping(), &order.items[0]));
    ASSERT_EQ(order.items.size(), 2);
    // This reference holds only until the next edit, so the later checks index the list again.
    const OrderItem &carrier = order.items[1];
    EXPECT_TRUE(carrier.isNew);
    // The carrier stands at 0 so that the extra topping is ordered without another unit of the
    // dish.
    EXPECT_EQ(carrier.quantity, 0);
    EXPECT_EQ(carrier.fromOrderLine, 1);
    ASSERT_EQ(carrier.toppingItems.size(), 1);
    EXPECT_EQ(carrier.toppingItems[0].quantity, 1);
    EXPECT_TRUE(carrier.toppingItems[0].isNew);
    EXPECT_DOUBLE_EQ(carrier.toppingItems[0].totalPrice, 30);

    ASSERT_TRUE(order.increaseOrderItem(0, topping(), &order.items[0]));
    EXPECT_EQ(order.items[1].toppingItems[0].quantity, 2);
    // The lowering comes off the pending topping, 2 to 1, and needs no second carrier.
    ASSERT_TRUE(order.decreaseOrderItem(0, topping(), &order.items[0], std::nullopt));
    EXPECT_EQ(order.items[1].toppingItems[0].quantity, 1);

    // A topping of a topping goes under the pending copy of its parent.
    ASSERT_TRUE(order.increaseOrderItem(0, inner(), topping()));
    ASSERT_EQ(order.items.size(), 2);
    ASSERT_EQ(order.items[1].toppingItems[0].toppingItems.size(), 1);
    EXPECT_EQ(order.items[1].toppingItems[0].toppingItems[0].quantity, 1);

    const Json w = wire(order.items[1]);
    EXPECT_EQ(w["is_new"], "__all__");
    EXPECT_EQ(w["quantity"], 0);
    EXPECT_EQ(w["toppings"][0]["quantity"], 1);
    EXPECT_EQ(w["toppings"][0]["toppings"][0]["quantity"], 1);

    // Deleting a topping takes its whole quantity off.
    order = test::openOrder({sent(j)});
    // Nothing is pending here, so the sent topping's full 2 units are recorded as -2 on a new
    // carrier.
    ASSERT_TRUE(order.deleteOrderItem(0, topping(), &order.items[0], std::nullopt));
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[1].toppingItems[0].quantity, -2);

    // With no carrier yet, a topping of a topping brings its parent along at 0.
    order = test::openOrder({sent(j)});
    ASSERT_TRUE(order.increaseOrderItem(0, inner(), topping()));
    ASSERT_EQ(order.items.size(), 2);
    ASSERT_EQ(order.items[1].toppingItems.size(), 1);
    EXPECT_EQ(order.items[1].toppingItems[0].menuCode, "T");
    EXPECT_EQ(order.items[1].toppingItems[0].quantity, 0);
    EXPECT_EQ(order.items[1].toppingItems[0].toppingItems[0].quantity, 1);
}

TEST_F(LineEditing, RaisingOrLoweringASentLineLeavesItsToppingCarrierAlone)
{
    Json j = sentLineJson("A", 1, 1, 1);
    j["toppings"] = Json::array({sentToppingJson("T", 1, 1, 2, 30, 1, "A")});
    order.items = {sent(j)};
    ASSERT_TRUE(order.increaseOrderItem(0, &order.items[0].toppingItems[0], &order.items[0]));
    ASSERT_EQ(order.items.size(), 2); // the carrier of the extra topping

    // The carrier points at the same sent line but stands at 0. Were it taken for a pending
    // addition, the raise would turn it into a dish with the extra topping, so a separate line is
    // added.
    ASSERT_TRUE(raise(0));
    ASSERT_EQ(order.items.size(), 3);
    EXPECT_EQ(order.items[1].quantity, 0);
    EXPECT_EQ(order.items[1].toppingItems[0].quantity, 1);
    const OrderItem &added = order.items[2];
    EXPECT_EQ(added.quantity, 1);
    // The added unit comes with the sent line's own topping, as an option selection.
    ASSERT_EQ(added.toppings.size(), 1);
    EXPECT_EQ(added.toppings[0].items[0].code, "T");
    EXPECT_EQ(added.toppings[0].items[0].quantity, 1);

    // The pending unit absorbs the lowering, 1 - 1 = 0, and its line disappears. The carrier must
    // be neither used up nor removed along with it.
    ASSERT_TRUE(lower(0, reason("R1")));
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[1].quantity, 0);
    EXPECT_EQ(order.items[1].toppingItems[0].quantity, 1);
}

TEST_F(LineEditing, ToppingEditsOnANewLineChangeTheToppingInPlace)
{
    OrderItem line = newLine(makeProduct("A", 100), 1);
    line.toppingItems = {newLine(makeProduct("T", 30), 2)};
    order.items = {line};
    ASSERT_TRUE(order.increaseOrderItem(0, &order.items[0].toppingItems[0], &order.items[0]));
    ASSERT_EQ(order.items.size(), 1);
    // The topping goes from 2 to 3 and its amount to 3 * 30 = 90, while the dish keeps its
    // quantity. Its product has no stock count, which sets no limit.
    EXPECT_EQ(order.items[0].toppingItems[0].quantity, 3);
    EXPECT_DOUBLE_EQ(order.items[0].toppingItems[0].totalPrice, 90);
    EXPECT_EQ(order.items[0].quantity, 1);
}

TEST_F(LineEditing, NothingHappensWithoutALineAnIndexOrStock)
{
    // A stock count of 0 refuses a raise, unlike a missing count.
    auto soldOut = makeProduct("A", 100, 0);
    order.items = {newLine(soldOut, 2)};
    EXPECT_FALSE(order.increaseOrderItem(0, nullptr, &order.items[0]));
    EXPECT_FALSE(order.decreaseOrderItem(0, nullptr, &order.items[0], std::nullopt));
    EXPECT_FALSE(order.deleteOrderItem(0, nullptr, &order.items[0], std::nullopt));
    EXPECT_FALSE(raise(0));
    // The position is checked as well as the pointers: these lines are valid, yet 1 is one past
    // the end of a list of one, and -1 and 3 are out of range too.
    EXPECT_FALSE(order.increaseOrderItem(1, &order.items[0], &order.items[0]));
    EXPECT_FALSE(order.decreaseOrderItem(-1, &order.items[0], &order.items[0], std::nullopt));
    EXPECT_FALSE(order.deleteOrderItem(3, &order.items[0], &order.items[0], std::nullopt));
    ASSERT_EQ(order.items.size(), 1);
    EXPECT_EQ(order.items[0].quantity, 2);
    EXPECT_EQ(soldOut->remainingQuantity, 0);
}

TEST_F(LineEditing, SentLinesNeverChangeWhateverIsEdited)
{
    Json a = sentLineJson("A", 3, 1, 1);
    Json t = sentToppingJson("T", 3, 1, 2, 30, 1, "A");
    t["toppings"] = Json::array({sentToppingJson("U", 3, 1, 3, 10, 1, "T")});
    a["toppings"] = Json::array({t});
    Json held = sentLineJson("C", 1, 2, 2);
    held["printout"] = "Hold";
    auto catalogProduct = makeProduct("D", 80, 10);
    // The steps below rely on this order: 0 is A with nested toppings, 1 is B, 2 is B's reduction,
    // 3 is the held C, 4 is an A at 0, and 5 is the new line D.
    order.items = {
        sent(a),    sent(sentLineJson("B", 2, 1, 4)), sent(sentReductionJson("B", -1, 2, 1, 1, 4)),
        sent(held), sent(sentLineJson("A", 0, 2, 3)), newLine(catalogProduct, 2)};

    // The lines are captured as JSON values, so later edits cannot reach the snapshot and a change
    // in any written field shows up.
    const auto sentLines = [this]() {
        QList<Json> lines;
        for (const OrderItem &line : std::as_const(order.items)) {
            if (!line.isNew)
                lines.append(line.toJson());
        }
        return lines;
    };
    const QList<Json> before = sentLines();
    // Without this count, an empty snapshot would let all later comparisons pass.
    ASSERT_EQ(before.size(), 5);
    const auto unchanged = [&](const char *step) {
        const QList<Json> now = sentLines();
        // A failed ASSERT leaves only this lambda, so the remaining steps still run; the size
        // check keeps the loop from reading past the shorter list.
        ASSERT_EQ(now.size(), before.size()) << step;
        for (qsizetype i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i].dump(), before[i].dump()) << step << ", sent line " << i;
    };
    const auto toppingOf = [this](qsizetype line) { return &order.items[line].toppingItems[0]; };
    const auto innerOf = [this](qsizetype line) {
        return &order.items[line].toppingItems[0].toppingItems[0];
    };

    // The results of the edits are ignored from here on, because a sent line must stay the same
    // whether an edit is carried out or refused.
    raise(0);
    unchanged("raise A");
    raise(0, 2);
    unchanged("raise A by 2");
    lower(0, reason("R1"));
    unchanged("lower A");
    lower(0, reason("R1"), 4);
    unchanged("lower A past its additions");
    lower(0, reason("R2"));
    unchanged("lower A for another reason");
    raise(0, 3);
    unchanged("raise A past its reduction");
    remove(0, reason("R3"));
    unchanged("delete A while reduced");
    order.increaseOrderItem(0, toppingOf(0), &order.items[0]);
    unchanged("raise topping of A");
    order.decreaseOrderItem(0, toppingOf(0), &order.items[0], reason("R1"));
    order.decreaseOrderItem(0, toppingOf(0), &order.items[0], reason("R1"));
    unchanged("lower topping of A");
    order.increaseOrderItem(0, innerOf(0), toppingOf(0));
    order.deleteOrderItem(0, innerOf(0), toppingOf(0), reason("R1"));
    unchanged("edit topping of topping of A");
    order.deleteOrderItem(0, toppingOf(0), &order.items[0], reason("R1"));
    unchanged("delete topping of A");
    raise(1);
    lower(1, reason("R1"), 2);
    unchanged("raise and lower B");
    remove(2);
    remove(2);
    lower(2);
    raise(2);
    unchanged("withdraw B's reduction");
    raise(3);
    remove(3, reason("R4"));
    lower(3, reason("R4"));
    unchanged("edit the held line C");
    lower(4, reason("R1"));
    raise(4);
    remove(4, reason("R1"));
    unchanged("edit the empty line A");
    raise(5);
    lower(5, std::nullopt, 2);
    remove(5);
    unchanged("edit the new line D");
    // Going backwards means that removing a new line shifts only positions already visited, and
    // reductions appended for sent lines land behind the index and are not deleted in turn.
    for (qsizetype i = order.items.size() - 1; i >= 0; --i)
        remove(i, reason("R5"));
    // The clean-up must spare the sent A at 0, which still counts among the five.
    order.cleaningItems();
    unchanged("delete everything");
}

} // namespace
} // namespace brevane
