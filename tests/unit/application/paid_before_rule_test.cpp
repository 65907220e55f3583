// The rule of an order's receipts on what was read: every receipt holds its own lines whenever
// it was paid, each payment left on the order goes, stays a choice, or cannot be told, and what
// a recall made here read (never a clock or the bill's total) places the order's units. A
// manager's choice settles what no read can tell.

#include "app/application/payment/paid_before.h"
#include "tests/support/split_receipts.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

using namespace brevane::test::split_receipts;

OrderReceipts::Recall recallOf(const Receipt &voided, const Order &order, QList<Receipt> read,
                               QStringList unread = {})
{
    OrderReceipts::Recall r;
    r.voided = voided;
    r.orderRead = true;
    r.lines = order.items;
    r.read = std::move(read);
    r.unreadPos = std::move(unread);
    return r;
}

// Both bills recalled here in turn, the coffee's last, every list read.
QList<OrderReceipts::Recall> bothRecalledHere(const Order &order)
{
    return {recallOf(coffeeBill("01", true, 30), order,
                     {phoBill("01", true, 0), coffeeBill("01", true, 30)})};
}

QStringList codes(const QList<OrderItem> &lines)
{
    QStringList out;
    for (const OrderItem &l : lines)
        out << l.menuCode;
    out.sort();
    return out;
}

double received(const Order &o)
{
    return o.cashReceived + o.credit + o.coupon + o.emoney + o.accountReceivable;
}

TEST(PaidBeforeRule, TellsEachBillFromWhatWasReadAlone)
{
    using U = PaidBefore::Untold;
    struct Case
    {
        const char *name;
        std::function<void(Order &)> payments;
        QList<Receipt> read;
        std::function<QList<OrderReceipts::Recall>(const Order &)> recalls;
        U untold;
        QStringList due;
        double received;
    };
    const auto none = [](const Order &) { return QList<OrderReceipts::Recall>{}; };
    const QList<Case> cases = {
        // Paid one by one minutes apart, both recalled in turn: each receipt holds its lines.
        {"both bills recalled in turn, 30 minutes apart",
         [](Order &) {},
         {phoBill("01", true, 0), coffeeBill("01", true, 30)},
         none,
         U::None,
         {"COFFEE", "PHO"},
         0},
        {"both recalled in turn, the last one's cash kept on the order",
         holdCoffeeCash,
         {phoBill("01", true, 0), coffeeBill("01", true, 30)},
         none,
         U::None,
         {"COFFEE", "PHO"},
         0},
        {"both recalled in turn, recorded here: the recall placed every unit",
         [](Order &) {},
         {phoBill("01", true, 0), coffeeBill("01", true, 30)},
         bothRecalledHere,
         U::None,
         {"COFFEE", "PHO"},
         0},
        {"one bill recalled, its cash kept: the other stands",
         [](Order &o) {
             holdVisa(o);
             holdCoffeeCash(o);
         },
         {phoBill("01", false, 0), coffeeBill("01", true, 30)},
         none,
         U::None,
         {"COFFEE"},
         0},
        // The other bill under POS 03, which this terminal does not read: the cash is the
        // voided receipt's, the Visa the standing one's; neither is this bill's money.
        {"the other bill unseen, kept: the voided cash beside an unplaced card",
         [](Order &o) {
             holdVisa(o);
             holdCoffeeCash(o);
         },
         {coffeeBill("01", true, 30)},
         none,
         U::Unexplained,
         {},
         0},
        {"the other bill unseen, cleared: a card beside units on no receipt read",
         holdVisa,
         {coffeeBill("01", true, 30)},
         none,
         U::Unplaced,
         {},
         0},
        {"the other bill unseen, recalled here with POS 03 unread",
         holdVisa,
         {coffeeBill("01", true, 30)},
         [](const Order &o) {
             return QList{recallOf(coffeeBill("01", true, 30), o, {coffeeBill("01", true, 30)},
                                   {QStringLiteral("03")})};
         },
         U::Elsewhere,
         {},
         0},
        {"the other bill unseen, recalled here with every list read",
         [](Order &) {},
         {coffeeBill("01", true, 30)},
         [](const Order &o) {
             return QList{recallOf(coffeeBill("01", true, 30), o, {coffeeBill("01", true, 30)})};
         },
         U::Unplaced,
         {},
         0},
        {"the other bill read under POS 03 now",
         holdVisa,
         {phoBill("03", false, 0), coffeeBill("01", true, 30)},
         none,
         U::None,
         {"COFFEE"},
         0},
        // A tip entered on the receipt changes the receipt, not the order.
        {"a tip on the voided receipt: its cash on the order is not exactly its",
         holdCoffeeCash,
         {[] {
             Receipt r = coffeeBill("01", true, 30);
             r.cashtip = 2000;
             return r;
         }()},
         none,
         U::Unexplained,
         {},
         0},
        {"both recalled, a tip on the coffee's paid in cash as due: it raised the cash handed over",
         [](Order &o) {
             o.cashReceived += kCoffee;
             o.cashAmount += kCoffee;
         },
         {phoBill("01", true, 0),
          [] {
              Receipt r = coffeeBill("01", true, 30);
              r.cashtip = 2000;
              r.cashReceived = kCoffee + 2000;
              r.cashChange = 0;
              r.cash = kCoffee + 2000;
              return r;
          }()},
         none,
         U::Unexplained,
         {},
         0},
        {"a standing bill's line repriced since",
         holdVisa,
         {[] {
              Receipt r = phoBill("01", false, 0);
              r.items[0].price = 65000;
              return r;
          }(),
          coffeeBill("01", true, 30)},
         none,
         U::StandingChanged,
         {},
         0},
        {"cash keyed at Print check after both were recalled here",
         [](Order &o) { o.cashReceived = 20000; },
         {phoBill("01", true, 0), coffeeBill("01", true, 30)},
         bothRecalledHere,
         U::None,
         {"COFFEE", "PHO"},
         20000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Order order = splitOrder();
        const QList<OrderReceipts::Recall> recalls = c.recalls(order);
        c.payments(order);
        Order bill = order;
        const PaidBefore rule = PaidBefore::decide(bill, c.read, recalls, 0);
        EXPECT_EQ(rule.untold, c.untold);
        EXPECT_EQ(rule.unknown, c.untold != U::None);
        if (rule.unknown) {
            EXPECT_TRUE(rule.settleable());
            EXPECT_EQ(bill.items.size(), order.items.size()) << "left as read";
            continue;
        }
        EXPECT_EQ(codes(bill.items), c.due);
        EXPECT_EQ(received(bill), c.received);
    }
}

// A line added after both bills were recalled here, cash keyed for the grown bill: this terminal
// placed every unit at its recall and takes the cash as this bill's; another terminal cannot
// tell. Three bills, two recalled minutes apart: the rest is theirs.
TEST(PaidBeforeRule, AGrownBillAndThreeBillsTwoRecalled)
{
    Order grown = splitOrder();
    const QList<Receipt> read = {phoBill("01", true, 0), coffeeBill("01", true, 45)};
    const QList<OrderReceipts::Recall> here = {recallOf(read.back(), grown, read)};
    grown.items.append(line("COFFEE2", kCoffee));
    grown.totalAmount += kCoffee;
    grown.cashReceived = 20000;
    Order atThisTill = grown;
    EXPECT_FALSE(PaidBefore::decide(atThisTill, read, here, 0).unknown);
    EXPECT_EQ(atThisTill.items.size(), 3);
    EXPECT_EQ(atThisTill.cashReceived, 20000);
    Order elsewhere = grown;
    EXPECT_EQ(PaidBefore::decide(elsewhere, read, {}, 0).untold, PaidBefore::Untold::Unplaced);

    Order three = splitOrder();
    three.items.append(line("TEA", 20000));
    three.totalAmount += 20000;
    Receipt tea = receipt("01", 3, {item("TEA", 20000)}, false, 90);
    tea.credit = 20000;
    tea.promotions = {visaRow(20000)};
    three.promotions.append(visa(20000));
    three.credit = 20000;
    // Both recalled bills' payments, kept by the server: they go together.
    holdVisa(three);
    holdCoffeeCash(three);
    const PaidBefore rest =
        PaidBefore::decide(three, {phoBill("01", true, 0), coffeeBill("01", true, 45), tea}, {}, 0);
    ASSERT_FALSE(rest.unknown);
    EXPECT_EQ(codes(three.items), (QStringList{"COFFEE", "PHO"}));
    EXPECT_EQ(received(three), 0);
    EXPECT_EQ(rest.receipts.size(), 1);
}

// Settle here: the card marked as paid on another bill takes the units no receipt holds off the
// bill and stays on the order; every other payment goes; nothing is received on the bill. The
// choice applies to the same facts only.
TEST(PaidBeforeRule, AManagerSettlesWhatNoReadTells)
{
    Order order = splitOrder();
    holdVisa(order);
    holdCoffeeCash(order);
    const QList<Receipt> read = {coffeeBill("01", true, 30)};
    Order asRead = order;
    const PaidBefore untold = PaidBefore::decide(asRead, read, {}, 0);
    ASSERT_TRUE(untold.settleable());
    ASSERT_EQ(untold.facts.payments.size(), 2);
    EXPECT_EQ(codes(untold.facts.unheld), QStringList{"PHO"});
    const qsizetype card = untold.facts.payments[0].kind == QLatin1String("Credit") ? 0 : 1;

    struct Case
    {
        const char *name;
        bool cardOnAnotherBill;
        QStringList due;
    };
    for (const Case &c : {Case{"nothing marked: all of it is due", false, {"COFFEE", "PHO"}},
                          Case{"the card paid the other bill", true, {"COFFEE"}}}) {
        SCOPED_TRACE(c.name);
        PaidBefore::SettledHere choice;
        choice.key = untold.facts.key;
        choice.paidOnAnotherBill = {false, false};
        choice.paidOnAnotherBill[card] = c.cardOnAnotherBill;
        choice.staffCode = QStringLiteral("9999");
        Order bill = order;
        const PaidBefore settled = PaidBefore::decide(bill, read, {}, 0, choice);
        EXPECT_FALSE(settled.unknown);
        EXPECT_EQ(codes(bill.items), c.due);
        EXPECT_EQ(received(bill), 0);
        EXPECT_FALSE(PaidBefore::showsPayment(bill));
        EXPECT_EQ(settled.isEmpty(), !c.cardOnAnotherBill) << "a split payment of the rest";
        if (c.cardOnAnotherBill) {
            // Written back, the order keeps the card as the server holds it.
            const Order back = settled.onTheServer(bill, 0);
            EXPECT_EQ(back.items.size(), 2);
            EXPECT_EQ(back.credit, kPho);
        }
    }
    // Other facts (the card gone since): the choice does not apply.
    PaidBefore::SettledHere stale;
    stale.key = untold.facts.key;
    stale.paidOnAnotherBill = {true, true};
    Order changed = splitOrder();
    holdCoffeeCash(changed);
    changed.cashReceived += 1000;
    EXPECT_TRUE(PaidBefore::decide(changed, read, {}, 0, stale).unknown);
}

} // namespace

// Print check writes the order back whole: the standing bill's reduction goes back on it, and the
// totals written are reckoned over the same rows.
TEST(PaidBeforeRule, TheOrderWrittenBackReckonsTheReductionsItPutsBack)
{
    Order order = splitOrder();
    auto reduction = std::make_shared<Promotion>();
    reduction->type = QStringLiteral("Discount");
    reduction->name = QStringLiteral("Regulars");
    reduction->value = 10000;
    reduction->valueType = QStringLiteral("money");
    reduction->applyValueInclude = 10000;
    order.promotions.append(reduction);
    holdVisa(order);
    Order whole = order;
    whole.promotions = {std::make_shared<Promotion>(*reduction)};
    whole.estimatePro(0);
    ASSERT_EQ(whole.totalAmount, kPho + kCoffee - 10000);

    Receipt pho = phoBill("01", false, 0);
    ReceiptItemDiscount row;
    row.paymentType = QStringLiteral("Discount");
    row.paymentName = QStringLiteral("Regulars");
    row.monetaryValue = 10000;
    pho.promotions.append(row);
    Order rest = order;
    const PaidBefore paid = PaidBefore::decide(rest, {pho}, {}, 0);
    ASSERT_FALSE(paid.unknown);
    ASSERT_EQ(codes(rest.items), QStringList{"COFFEE"});
    rest.estimatePro(0);
    const Order back = paid.onTheServer(rest, 0);
    EXPECT_EQ(back.items.size(), 2);
    EXPECT_TRUE(std::any_of(back.promotions.cbegin(), back.promotions.cend(),
                            [](const PromotionPtr &p) { return p->name == "Regulars"; }));
    EXPECT_EQ(back.totalAmount, whole.totalAmount);
}
