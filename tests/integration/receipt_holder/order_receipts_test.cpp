// The one reader of an order's receipts, and the standing receipts it gives the rule every
// settling path applies: a receipt filed under a terminal this till does not list is read once a
// receipt of the order was seen there; what a recall here learnt is kept across a restart; a
// voided receipt's payments are never money received. The local record of it: what a store held
// by another program refused is written once it is free (a till killed outright after that has
// it), or when the program closes; a forget stays in force; what another program wrote to the
// record is kept; earlier days' records go at the start.

#include "tests/integration/receipt_holder/receipt_holder_fixture.h"

#include "app/application/payment/order_receipts.h"
#include "app/application/payment/paid_before.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "tests/support/local_store.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlQuery>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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
    // A server that took every payment off at the recall, and their time: only the record tells.
    order.paymentAt.clear();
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

// A paid order has no rest, whatever was recalled of it here: the recall is over, and its record
// leaves the local store.
TEST_F(OrderReceiptsTest, APaidOrderIsWholeAndEndsItsRecall)
{
    openList();
    const Receipt paid = standingReceipt();
    Order order = orderOfReceipt(paid);
    OrderReceipts::Recall recall;
    recall.voided = paid;
    OrderReceipts::recalled(order, recall);
    ASSERT_EQ(storedOrderReceiptKeys().size(), 1);
    order.isPaid = true;
    Order bill = order;
    const PaidBefore rule = awaitTask(PaidBefore::applyTo(bill, 0));
    EXPECT_FALSE(rule.unknown);
    EXPECT_TRUE(rule.isEmpty());
    EXPECT_EQ(bill.items.size(), order.items.size());
    EXPECT_TRUE(OrderReceipts::recallsOf(order).isEmpty());
    EXPECT_TRUE(storedOrderReceiptKeys().isEmpty());
    OrderReceipts::clear(); // a restart
    EXPECT_TRUE(OrderReceipts::recallsOf(order).isEmpty());
}

// The first POS record the program reads names the current open date: the records of orders of
// earlier days go, in the store and in memory; the day's stay.
TEST_F(OrderReceiptsTest, TheFirstPosReadDropsEarlierDaysRecords)
{
    const QString today = demoPos().currentOpenDate;
    ASSERT_EQ(today, kReceiptDay);
    Order yesterdays;
    yesterdays.openDate = QStringLiteral("20260114");
    yesterdays.orderCode = 7;
    Order todays;
    todays.openDate = today;
    todays.orderCode = 7;
    OrderReceipts::Recall recall;
    recall.voided.posno = QStringLiteral("01");
    recall.voided.checkNumber = 41;
    OrderReceipts::recalled(yesterdays, recall);
    OrderReceipts::recalled(todays, recall);
    ASSERT_EQ(storedOrderReceiptKeys().size(), 2);

    auto pos = makeBloc<PosBloc>();
    pos->add(GetPosInfo{});
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<PosFetchSuccess>(pos->state()); }));
    EXPECT_EQ(storedOrderReceiptKeys(), QStringList{today + QStringLiteral("/7")});
    EXPECT_TRUE(OrderReceipts::recallsOf(yesterdays).isEmpty()) << "still in memory";
    EXPECT_EQ(OrderReceipts::recallsOf(todays).size(), 1);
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

// ---- The local record alone ----

// A terminal's local record of orders' receipts, with its local store and nothing else: the
// store's alerts land in `notifier`.
class OrderReceiptsRecord : public ::testing::Test
{
protected:
    static Order orderOf(qint64 sequence, const QString &openDate = kReceiptDay)
    {
        Order order;
        order.openDate = openDate;
        order.orderCode = sequence;
        return order;
    }
    static QString keyOf(const Order &order)
    {
        return order.openDate + QLatin1Char('/') + QString::number(order.orderCode.get<qint64>());
    }
    // A recall made here of the receipt `checkNumber` of POS `pos`.
    static void recall(const Order &order, qint64 checkNumber,
                       const QString &pos = QStringLiteral("01"))
    {
        OrderReceipts::Recall made;
        made.voided.posno = pos;
        made.voided.checkNumber = checkNumber;
        OrderReceipts::recalled(order, made);
    }
    // The check numbers of the receipts recalled of `order`, the last one last.
    static QList<qint64> recalled(const Order &order)
    {
        QList<qint64> numbers;
        for (const OrderReceipts::Recall &each : OrderReceipts::recallsOf(order))
            numbers.append(each.voided.checkNumber);
        return numbers;
    }
    static QString notKept()
    {
        return QStringLiteral("alert:") +
               tr(QStringLiteral("clientNotification.orderReceiptsNotKept"));
    }

    TempAppEnv files;
    RecordingNotifier notifier;
};

// A recall the store refused while another program held it is tried again until it is written,
// with nothing looking at the order. Staff are told once when it is still not kept after the
// first retries; a store held for a moment says nothing.
TEST_F(OrderReceiptsRecord, ARecallTheHeldStoreRefusedIsWrittenOnceItIsFree)
{
    const struct
    {
        const char *name;
        bool heldPastTheFirstRetries;
        QStringList told;
    } cases[] = {
        {"freed at once", false, {}},
        {"held past the first retries", true, {notKept()}},
    };
    qint64 sequence = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        notifier.events.clear();
        const Order order = orderOf(++sequence);
        HeldLocalStore held;
        ASSERT_TRUE(held.held());
        recall(order, 101);
        QList<qint64> expected{101};
        if (c.heldPastTheFirstRetries) {
            ASSERT_TRUE(waitUntil([&] { return !notifier.alerts().isEmpty(); }, 20000));
            // Another recall while it is still held: said once for the whole time.
            recall(order, 102);
            expected.append(102);
            pumpEvents(1500);
        }
        held.free();
        ASSERT_TRUE(
            waitUntil([&] { return storedOrderReceiptKeys().contains(keyOf(order)); }, 20000))
            << "not written once the store was free";
        EXPECT_EQ(notifier.alerts(), c.told);
        OrderReceipts::clear(); // a restart
        EXPECT_EQ(recalled(order), expected);
    }
}

// The till ended outright (SIGKILL) 2 s after the other program let the store go, with nothing
// done meanwhile: the recall it made while the store was held is on disk after the restart. The
// till is a child forked as it is, the recall in its memory; this process is the restart.
TEST_F(OrderReceiptsRecord, ATillKilledAfterTheStoreIsFreedHasTheRecallOnDisk)
{
    const Order order = orderOf(12);
    HeldLocalStore held;
    ASSERT_TRUE(held.held());
    recall(order, 101);
    held.free();
    QElapsedTimer sinceFreed;
    sinceFreed.start();
    ASSERT_TRUE(storedOrderReceiptKeys().isEmpty());
    const pid_t till = ::fork();
    if (till == 0) {
        QCoreApplication::exec();
        ::_exit(0);
    }
    ASSERT_GT(till, 0);
    bool reaped = false;
    const auto endTill = qScopeGuard([&] {
        if (reaped)
            return;
        ::kill(till, SIGKILL);
        ::waitpid(till, nullptr, 0);
    });
    OrderReceipts::clear(); // what this process holds is not the till's
    EXPECT_TRUE(waitUntil([] { return !storedOrderReceiptKeys().isEmpty(); }, 20000))
        << "the till did not write it once the store was free";
    waitUntil([&] { return sinceFreed.elapsed() >= 2000; }, 10000);
    int status = 0;
    ASSERT_EQ(::kill(till, SIGKILL), 0) << "the till ended by itself";
    ASSERT_EQ(::waitpid(till, &status, 0), till);
    reaped = true;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(recalled(order), QList<qint64>{101});
}

// What the held store refused is written when the program closes (the frame goes, or a signal
// closes it), before any retry.
TEST_F(OrderReceiptsRecord, WhatTheHeldStoreRefusedIsWrittenWhenTheProgramCloses)
{
    const Order order = orderOf(12);
    HeldLocalStore held;
    ASSERT_TRUE(held.held());
    recall(order, 101);
    held.free();
    SettlementGate::saveBeforeClose();
    EXPECT_EQ(storedOrderReceiptKeys(), QStringList{keyOf(order)});
    OrderReceipts::clear();
    EXPECT_EQ(recalled(order), QList<qint64>{101});
}

// An order forgotten (paid) while the store could not be read stays forgotten: what the store held
// of it does not come back once it can be read, nor after a restart. A recall of it made after
// the forget stays.
TEST_F(OrderReceiptsRecord, AForgetTheStoreCouldNotReadStaysForgotten)
{
    const struct
    {
        const char *name;
        bool recalledAgain;
        QList<qint64> left;
    } cases[] = {
        {"forgotten", false, {}},
        {"recalled again after the forget", true, {102}},
    };
    qint64 sequence = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Order order = orderOf(++sequence);
        recall(order, 101);
        OrderReceipts::clear(); // a restart; the store keeps the recall
        {
            HeldLocalStore held;
            ASSERT_TRUE(held.held());
            OrderReceipts::forget(order);
            if (c.recalledAgain)
                recall(order, 102);
            EXPECT_EQ(recalled(order), c.left) << "while the store is held";
        }
        EXPECT_EQ(recalled(order), c.left) << "once the store can be read";
        OrderReceipts::clear();
        EXPECT_EQ(recalled(order), c.left) << "after a restart";
    }
}

// Another program using the same store writes the order's record after this one read it: a
// recall here is put on that record, and what the other program wrote (its recall, the POS its
// receipt was under) stays. A forget here drops both.
TEST_F(OrderReceiptsRecord, WhatAnotherProgramWroteIsKeptWhenThisOneChangesTheRecord)
{
    const Order order = orderOf(12);
    const Order elsewhere = orderOf(13);
    EXPECT_TRUE(recalled(order).isEmpty()) << "read in, holding nothing";
    // The other program's record, made here under another order, then put under this one.
    recall(elsewhere, 201, QStringLiteral("05"));
    {
        DatabaseHandler other;
        QSqlQuery move(other.getDb());
        ASSERT_TRUE(move.exec(
            QStringLiteral("UPDATE order_receipts SET orderKey = '%1'").arg(keyOf(order))));
    }
    recall(order, 101);
    EXPECT_EQ(recalled(order), (QList<qint64>{201, 101}));
    OrderReceipts::clear();
    EXPECT_EQ(recalled(order), (QList<qint64>{201, 101}));
    EXPECT_TRUE(OrderReceipts::posCodesOf(order).contains(QStringLiteral("05")));

    OrderReceipts::forget(order);
    OrderReceipts::clear();
    EXPECT_TRUE(recalled(order).isEmpty());
    EXPECT_TRUE(storedOrderReceiptKeys().isEmpty());
}

// The start names the current open date: the records of orders of earlier days go, those of the
// day and later stay, and a record whose key names no day stays. A store held at the start is
// pruned once it is free.
TEST_F(OrderReceiptsRecord, APruneDropsTheRecordsOfEarlierDaysOnly)
{
    const struct
    {
        QString openDate;
        bool kept;
    } records[] = {
        {QStringLiteral("20260114"), false},  {QStringLiteral("2026-01-14"), false},
        {QStringLiteral("20251231"), false},  {QStringLiteral("20260115"), true},
        {QStringLiteral("2026-01-15"), true}, {QStringLiteral("20260116"), true},
        {QStringLiteral("not a date"), true}, {QString(), true},
    };
    for (const bool heldAtTheStart : {false, true}) {
        SCOPED_TRACE(heldAtTheStart ? "held at the start" : "free at the start");
        QStringList kept;
        qint64 sequence = 0;
        for (const auto &r : records) {
            const Order order = orderOf(++sequence, r.openDate);
            recall(order, 101);
            if (r.kept)
                kept.append(keyOf(order));
        }
        kept.sort();
        OrderReceipts::clear();
        ASSERT_EQ(storedOrderReceiptKeys().size(), qsizetype(std::size(records)));
        {
            HeldLocalStore held;
            if (heldAtTheStart)
                ASSERT_TRUE(held.held());
            else
                held.free();
            OrderReceipts::prune(QStringLiteral("20260115"));
        }
        ASSERT_TRUE(waitUntil([&] { return storedOrderReceiptKeys() == kept; }, 20000))
            << storedOrderReceiptKeys().join("|").toStdString();
        sequence = 0;
        for (const auto &r : records) {
            const Order order = orderOf(++sequence, r.openDate);
            EXPECT_EQ(recalled(order).isEmpty(), !r.kept) << r.openDate.toStdString();
            OrderReceipts::forget(order);
        }
        EXPECT_TRUE(notifier.alerts().isEmpty()) << notifier.alerts().join("|").toStdString();
    }
}

} // namespace
} // namespace brevane::test
