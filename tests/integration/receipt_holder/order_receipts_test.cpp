// The one reader of an order's receipts, and the standing receipts it gives the rule every
// settling path applies: a receipt filed under a terminal this till does not list is read once a
// receipt of the order was seen there.

#include "tests/integration/receipt_holder/receipt_holder_fixture.h"

#include "app/application/payment/order_receipts.h"
#include "app/application/payment/paid_before.h"

namespace brevane::test {
namespace {

class OrderReceiptsTest : public ReceiptHolderTest
{
protected:
    // The order's line a receipt's line sold, its toppings with it.
    static OrderItem lineOf(const ReceiptItem &item)
    {
        OrderItem line;
        line.menuCode = item.menuCode;
        line.price = item.price;
        line.quantity = item.quantity;
        for (const ReceiptItem &topping : item.toppings)
            line.toppingItems.append(lineOf(topping));
        return line;
    }
    // A paid receipt of the day, standing.
    Receipt standingReceipt()
    {
        for (const Receipt &receipt : bloc->receipts()) {
            if (receipt.status == ReceiptStatus::Normal && !receipt.isDeleted &&
                !receipt.items.isEmpty())
                return receipt;
        }
        ADD_FAILURE() << "no paid receipt on the day";
        return Receipt{};
    }
    // The order of `paid` as the server would hold it, open again: its lines and one more, and
    // the time of a payment made before.
    Order orderOfReceipt(const Receipt &paid)
    {
        Order order;
        order.storeId = paid.storeCode;
        order.openDate = kReceiptDay;
        order.orderCode = paid.orderSequence;
        order.posId = QStringLiteral("01");
        order.startTime = paid.openAt;
        order.paymentAt = QStringLiteral("2026-01-15T12:00:00");
        order.guest = paid.guest + 1;
        for (const ReceiptMainItem &item : paid.items) {
            OrderItem line = lineOf(item);
            line.isHalf = item.isHalf;
            order.items.append(line);
        }
        OrderItem more;
        more.menuCode = QStringLiteral("REST");
        more.price = 12345;
        more.quantity = 1;
        order.items.append(more);
        return order;
    }
};

TEST_F(OrderReceiptsTest, AReceiptUnderAnotherTerminalStandsOnceItsListIsKnown)
{
    openList();
    const Receipt paid = standingReceipt();
    ASSERT_FALSE(paid.items.isEmpty());
    changeServerReceipt(int(paid.checkNumber), [](Json &r) { r["posno"] = "03"; });
    Order order = orderOfReceipt(paid);

    // Not seen yet: the order's list and this terminal's hold no receipt of it.
    EXPECT_TRUE(awaitTask(OrderReceipts::read(order)).isEmpty());
    Order whole = order;
    const PaidBefore unseen = awaitTask(PaidBefore::applyTo(whole, 0));
    EXPECT_TRUE(unseen.isEmpty());
    EXPECT_EQ(whole.items.size(), order.items.size());

    // Seen under POS 03 (a recall of the order's receipt filed there, say): read there from now
    // on, by the reader and by the rule alike.
    Receipt there = paid;
    there.posno = QStringLiteral("03");
    OrderReceipts::seen(order, there);
    const QList<Receipt> read = awaitTask(OrderReceipts::read(order));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].posno, QStringLiteral("03"));
    Order rest = order;
    const PaidBefore standing = awaitTask(PaidBefore::applyTo(rest, 0));
    ASSERT_FALSE(standing.unknown);
    ASSERT_EQ(standing.receipts.size(), 1);
    EXPECT_EQ(standing.receipts[0].posno, QStringLiteral("03"));
    ASSERT_EQ(rest.items.size(), 1);
    EXPECT_EQ(rest.items[0].menuCode, QStringLiteral("REST"));
    EXPECT_EQ(standing.guestsOfTheRest(rest), 1);

    // The order as written back keeps its own lines and guests.
    const Order back = standing.onTheServer(rest);
    EXPECT_EQ(back.items.size(), order.items.size());
    EXPECT_EQ(back.guest, order.guest);
}

// An order whose only receipt was voided (recalled elsewhere, or before a restart) and which now
// sells more: without a payment on it all of it is due; with one that no standing receipt holds,
// another receipt may stand where this till does not read, and nothing is taken.
TEST_F(OrderReceiptsTest, AVoidedReceiptBesideAnUnheldPaymentIsNotToldApart)
{
    openList();
    const Receipt paid = standingReceipt();
    changeServerReceipt(int(paid.checkNumber), [](Json &r) { r["is_deleted"] = true; });
    for (const bool paymentOnTheOrder : {false, true}) {
        SCOPED_TRACE(paymentOnTheOrder ? "a card amount on the order" : "no payment on it");
        Order order = orderOfReceipt(paid);
        if (paymentOnTheOrder)
            order.credit = 50000;
        Order bill = order;
        const PaidBefore rule = awaitTask(PaidBefore::applyTo(bill, 0));
        EXPECT_EQ(rule.unknown, paymentOnTheOrder);
        EXPECT_TRUE(rule.isEmpty());
        EXPECT_EQ(bill.items.size(), order.items.size());
    }
}

// A paid order has no rest, whatever was recalled of it here: the recall is over.
TEST_F(OrderReceiptsTest, APaidOrderIsWholeAndEndsItsRecall)
{
    openList();
    const Receipt paid = standingReceipt();
    Order order = orderOfReceipt(paid);
    OrderReceipts::recalled(order, paid, false);
    order.isPaid = true;
    Order bill = order;
    const PaidBefore rule = awaitTask(PaidBefore::applyTo(bill, 0));
    EXPECT_FALSE(rule.unknown);
    EXPECT_TRUE(rule.isEmpty());
    EXPECT_EQ(bill.items.size(), order.items.size());
    EXPECT_FALSE(OrderReceipts::recallOf(order).has_value());
}

// A receipt of another terminal with the same check number as one of this terminal's is a receipt
// of its own: both are read.
TEST_F(OrderReceiptsTest, TheSameCheckNumberUnderTwoTerminalsIsTwoReceipts)
{
    openList();
    const Receipt paid = standingReceipt();
    Order order = orderOfReceipt(paid);
    server.data().update("receipts", [&](Json &list) {
        for (const Json &receipt : Json(list)) {
            if (receipt.value("check_number", Json()) == Json(paid.checkNumber)) {
                Json copy = receipt;
                copy["posno"] = "03";
                list.push_back(copy);
            }
        }
        return 0;
    });
    Receipt there = paid;
    there.posno = QStringLiteral("03");
    OrderReceipts::seen(order, there);
    const QList<Receipt> read = awaitTask(OrderReceipts::read(order));
    ASSERT_EQ(read.size(), 2);
    EXPECT_NE(read[0].posno, read[1].posno);
}

} // namespace
} // namespace brevane::test
