#include "app/domain/order/kitchen_send.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// A line as the till makes it: the order's POS "01" on it, ordered at 13:05, sent from POS "02".
OrderItem tillLine()
{
    OrderItem line;
    line.menuCode = QStringLiteral("P001");
    line.menuName = QStringLiteral("Pho");
    line.quantity = 1;
    line.isNew = true;
    line.posId = QStringLiteral("01");
    line.orderBy = QStringLiteral("0");
    line.orderTime = QStringLiteral("1305");
    return line;
}

// The same line as the server hands it back, filed as turn `turn`.
OrderItem echoedLine(qint64 turn = 2)
{
    OrderItem line = tillLine();
    line.isNew = false;
    line.orderTurn = turn;
    line.orderLine = 1;
    line.printStatus = QStringLiteral("Success");
    return line;
}

} // namespace

// Every field that tells terminals apart must agree, in whichever form a store server gives it
// back; a field the echo may rewrite is taken in either of its forms.
TEST(KitchenSendTest, ALineIsTheSendsOwnOnlyWhenEveryTellingFieldAgrees)
{
    struct Case
    {
        const char *name;
        std::function<void(OrderItem &held)> echo;
        QString sendOrderBy;
        bool own;
    };
    const Case cases[] = {
        {"filed under the sending POS, time as sent",
         [](OrderItem &h) { h.posId = QStringLiteral("02"); }, QStringLiteral("0"), true},
        {"the line's own POS kept, time with seconds",
         [](OrderItem &h) { h.orderTime = QStringLiteral("130512"); }, QStringLiteral("0"), true},
        {"another till's POS", [](OrderItem &h) { h.posId = QStringLiteral("03"); },
         QStringLiteral("0"), false},
        {"a handheld of the same POS",
         [](OrderItem &h) {
             h.posId = QStringLiteral("02");
             h.orderBy = QStringLiteral("HANDY");
         },
         QStringLiteral("0"), false},
        {"the send's order_by written over the line's",
         [](OrderItem &h) { h.orderBy = QStringLiteral("HANDY"); }, QStringLiteral("HANDY"), true},
        {"the next minute", [](OrderItem &h) { h.orderTime = QStringLiteral("130601"); },
         QStringLiteral("0"), false},
        {"another quantity", [](OrderItem &h) { h.quantity = 2; }, QStringLiteral("0"), false},
        {"another comment", [](OrderItem &h) { h.comment = QStringLiteral("no onion"); },
         QStringLiteral("0"), false},
        {"no POS and no time given back",
         [](OrderItem &h) {
             h.posId.clear();
             h.orderTime.clear();
         },
         QStringLiteral("0"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderItem held = echoedLine();
        c.echo(held);
        EXPECT_EQ(isOwnSentLine(tillLine(), held, QStringLiteral("02"), c.sendOrderBy), c.own);
    }
}

// What the read tells of a send: lines that match are never certain (another terminal of the
// same POS and kind may have sent the same dish that minute), lines that do not are not it.
TEST(KitchenSendTest, TheOutcomeOfASendFromTheOrderRead)
{
    const KitchenSend send{1, {tillLine()}, QStringLiteral("02")};
    Order before;
    before.items = {echoedLine(1)};
    EXPECT_EQ(send.outcomeIn(before), KitchenSend::Outcome::NotArrived) << "no later turn";

    Order matched = before;
    OrderItem filed = echoedLine(2);
    filed.orderTime = QStringLiteral("130544");
    matched.items.append(filed);
    EXPECT_EQ(send.outcomeIn(matched), KitchenSend::Outcome::Unknown);
    EXPECT_EQ(send.newLineNames(), QStringList{QStringLiteral("Pho x 1")});

    Order other = before;
    OrderItem byHandheld = echoedLine(2);
    byHandheld.orderBy = QStringLiteral("HANDY");
    other.items.append(byHandheld);
    EXPECT_EQ(send.outcomeIn(other), KitchenSend::Outcome::NotArrived);

    // A send that only released a held line arrived when the line carries the choice sent.
    OrderItem released = echoedLine(1);
    released.printout = QStringLiteral("Hold");
    released.printoutTemp = QStringLiteral("Print");
    const KitchenSend release{1, {released}, QStringLiteral("02")};
    EXPECT_EQ(release.outcomeIn(before), KitchenSend::Outcome::Arrived);
    Order stillHeld;
    OrderItem held = echoedLine(1);
    held.printout = QStringLiteral("Hold");
    stillHeld.items = {held};
    EXPECT_EQ(release.outcomeIn(stillHeld), KitchenSend::Outcome::NotArrived);
}
