// The one reader of an order's receipts, and the standing receipts it gives the rule every
// settling path applies: a receipt filed under a terminal this till does not list is read once a
// receipt of the order was seen there; what a recall here learnt is kept across a restart; a
// voided receipt's payments are never money received.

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
        line.menuName = item.menuName.isEmpty() ? item.menuCode : item.menuName;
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
        more.menuName = QStringLiteral("Rest");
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
    const Order back = standing.onTheServer(rest, 0);
    EXPECT_EQ(back.items.size(), order.items.size());
    EXPECT_EQ(back.guest, order.guest);
}

// An order whose only receipt was voided and which now sells more: all of it is due. Where a
// recall here read the order whole, the voided receipt's payments, still on the order, are no
// money received and any other payment on it is a choice for this bill. Without that record the
// new line is on no receipt read: a payment beside it may be a bill paid elsewhere, and the
// terminal cannot tell.
TEST_F(OrderReceiptsTest, AVoidedReceiptsPaymentsAreNeverReceivedAndOtherPaymentsAreChoices)
{
    openList();
    const Receipt paid = standingReceipt();
    ASSERT_GT(paid.credit + paid.cashReceived, 0);
    changeServerReceipt(int(paid.checkNumber), [](Json &r) { r["is_deleted"] = true; });
    Receipt voided = paid;
    voided.isDeleted = true;
    struct Case
    {
        const char *name;
        std::function<void(Order &)> payments;
        double creditLeft, cashLeft;
    };
    const QList<Case> cases = {
        {"the voided receipt's payments kept on the order",
         [&](Order &o) {
             o.credit = paid.credit;
             o.cashReceived = paid.cashReceived;
             o.change = paid.cashChange;
             o.cashAmount = paid.cash;
             o.cashTip = paid.cashtip;
             o.creditTip = paid.credittip;
             for (const ReceiptItemDiscount &row : paid.promotions) {
                 auto p = std::make_shared<Promotion>();
                 p->type = row.paymentType;
                 p->name = row.paymentName;
                 p->applyValueInclude = row.monetaryValue;
                 o.promotions.append(p);
             }
         },
         0, 0},
        {"a card amount chosen for the bill", [](Order &o) { o.credit = 50000; }, 50000, 0},
        {"cash keyed for the bill", [](Order &o) { o.cashReceived = 200000; }, 0, 200000},
        {"no payment on it", [](Order &) {}, 0, 0},
    };
    for (const bool recalledHere : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (recalledHere ? ", recalled here" : ""));
            OrderReceipts::clear();
            Order order = orderOfReceipt(paid);
            order.totalAmount = 114345; // the bill's total tells nothing
            if (recalledHere) {
                OrderReceipts::Recall recall;
                recall.voided = voided;
                recall.orderRead = true;
                recall.lines = order.items.mid(0, order.items.size() - 1);
                recall.read = {voided};
                OrderReceipts::recalled(order, recall);
            }
            c.payments(order);
            Order bill = order;
            const PaidBefore rule = awaitTask(PaidBefore::applyTo(bill, 0));
            EXPECT_TRUE(rule.isEmpty());
            EXPECT_EQ(bill.items.size(), order.items.size());
            if (!recalledHere && PaidBefore::showsPayment(order)) {
                EXPECT_TRUE(rule.unknown);
                EXPECT_EQ(rule.untold, PaidBefore::Untold::Unplaced);
                EXPECT_TRUE(rule.settleable());
                continue;
            }
            EXPECT_FALSE(rule.unknown);
            EXPECT_EQ(bill.credit, c.creditLeft);
            EXPECT_EQ(bill.cashReceived, c.cashLeft);
        }
    }
}

// A recall here that saw part of the order paid on receipts no list it read holds is kept in the
// local store: after a restart the bill still cannot be told, and says that the terminal that
// took those bills settles it, until a list that holds them is read.
TEST_F(OrderReceiptsTest, ARecallsUnseenReceiptsOutliveARestart)
{
    openList();
    const Receipt paid = standingReceipt();
    changeServerReceipt(int(paid.checkNumber), [](Json &r) { r["posno"] = "03"; });
    Order order = orderOfReceipt(paid);
    Receipt voided;
    voided.posno = QStringLiteral("01");
    voided.checkNumber = 9999;
    voided.timePayment = paid.timePayment;
    voided.orderSequence = paid.orderSequence;
    // The recall read the order and its own receipt; the list of POS 03 did not answer.
    OrderReceipts::Recall recall;
    recall.voided = voided;
    recall.orderRead = true;
    recall.lines = order.items.mid(0, order.items.size() - 1);
    recall.read = {voided};
    recall.unreadPos = {QStringLiteral("03")};
    OrderReceipts::recalled(order, recall);

    OrderReceipts::clear(); // a restart
    ASSERT_EQ(OrderReceipts::recallsOf(order).size(), 1);
    Order bill = order;
    const PaidBefore untold = awaitTask(PaidBefore::applyTo(bill, 0));
    EXPECT_TRUE(untold.unknown);
    EXPECT_TRUE(untold.elsewhere);
    EXPECT_EQ(untold.elsewherePos, QStringLiteral("03"));
    EXPECT_EQ(untold.alert(), tr(QStringLiteral("clientNotification.standingReceiptsElsewhere"),
                                 {QStringLiteral("03"), QStringLiteral("03")}));
    EXPECT_TRUE(untold.settleable());
    EXPECT_EQ(bill.items.size(), order.items.size());

    Receipt there = paid;
    there.posno = QStringLiteral("03");
    OrderReceipts::seen(order, there);
    OrderReceipts::clear();
    Order rest = order;
    const PaidBefore told = awaitTask(PaidBefore::applyTo(rest, 0));
    ASSERT_FALSE(told.unknown);
    ASSERT_EQ(told.receipts.size(), 1);
    ASSERT_EQ(rest.items.size(), 1);
    EXPECT_EQ(rest.items[0].menuCode, QStringLiteral("REST"));
}

// A line's toppings match a receipt's whatever order either lists them in, nested ones too.
TEST_F(OrderReceiptsTest, ToppingsMatchInAnyOrder)
{
    const auto item = [](const char *code, double price, QList<ReceiptItem> toppings = {}) {
        ReceiptItem i;
        i.menuCode = QString::fromLatin1(code);
        i.price = price;
        i.quantity = 1;
        i.toppings = std::move(toppings);
        return i;
    };
    ReceiptMainItem pho;
    static_cast<ReceiptItem &>(pho) =
        item("PHO", 60000,
             {item("NOODLE", 10000, {item("CHILI", 0), item("LIME", 0)}), item("BALLS", 15000)});
    pho.quantity = 2;
    Receipt paid;
    paid.items = {pho};
    Order order;
    OrderItem line = lineOf(pho);
    line.quantity = 2;
    // The order lists them the other way round, at both levels.
    std::reverse(line.toppingItems.begin(), line.toppingItems.end());
    std::reverse(line.toppingItems[1].toppingItems.begin(),
                 line.toppingItems[1].toppingItems.end());
    order.items = {line};
    EXPECT_TRUE(PaidBefore::payExactly(order, {paid}, 0));
    // A topping of another price is another line.
    order.items[0].toppingItems[0].price = 16000;
    Order rest = order;
    EXPECT_EQ(PaidBefore::takeOff(rest, {paid}, 0).unmatchedUnits, 2);
}

// A paid order has no rest, whatever was recalled of it here: the recall is over.
TEST_F(OrderReceiptsTest, APaidOrderIsWholeAndEndsItsRecall)
{
    openList();
    const Receipt paid = standingReceipt();
    Order order = orderOfReceipt(paid);
    OrderReceipts::Recall recall;
    recall.voided = paid;
    OrderReceipts::recalled(order, recall);
    order.isPaid = true;
    Order bill = order;
    const PaidBefore rule = awaitTask(PaidBefore::applyTo(bill, 0));
    EXPECT_FALSE(rule.unknown);
    EXPECT_TRUE(rule.isEmpty());
    EXPECT_EQ(bill.items.size(), order.items.size());
    EXPECT_TRUE(OrderReceipts::recallsOf(order).isEmpty());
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
