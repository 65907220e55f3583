#include "app/core/translator.h"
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

// The same line as the server hands it back, filed as turn `turn` under the sending POS.
OrderItem echoedLine(qint64 turn = 2)
{
    OrderItem line = tillLine();
    line.isNew = false;
    line.posId = QStringLiteral("02");
    line.orderTurn = turn;
    line.orderLine = 1;
    line.printStatus = QStringLiteral("Success");
    return line;
}

// A chosen option item "T01" x `quantity` of the line's options, as the till sends it.
void chooseOption(OrderItem &line, qint64 quantity)
{
    ProductOptionItem item;
    item.code = QStringLiteral("T01");
    item.actualQuanlity = quantity;
    ProductOption group;
    group.items = {item};
    line.toppings = {group};
}

// The option item "T01" x `quantity` as the server keeps it: a topping line.
void toppingLine(OrderItem &line, qint64 quantity)
{
    OrderItem topping;
    topping.menuCode = QStringLiteral("T01");
    topping.quantity = quantity;
    line.toppingItems = {topping};
}

Comment comment(const char *code)
{
    Comment c;
    c.code = QString::fromLatin1(code);
    c.name = QString::fromLatin1(code);
    return c;
}

// A comment typed in: no code, its text as its name.
Comment typed(const char *text)
{
    Comment c;
    c.name = QString::fromLatin1(text);
    return c;
}

} // namespace

// Every field that tells lines apart must agree, in whichever form a store server gives it back;
// a field the echo may rewrite is taken in either of its forms.
TEST(KitchenSendTest, ALineIsTheSendsOwnOnlyWhenEveryTellingFieldAgrees)
{
    struct Case
    {
        const char *name;
        std::function<void(OrderItem &sent)> typed;
        std::function<void(OrderItem &held)> echo;
        QString sendOrderBy;
        bool own;
    };
    const auto none = [](OrderItem &) {};
    const QString till = QStringLiteral("0");
    const QString handy = QStringLiteral("HANDY");
    const Case cases[] = {
        {"filed under the sending POS, time as sent", none, none, till, true},
        {"the line's own POS kept, time with seconds", none,
         [](OrderItem &h) {
             h.posId = QStringLiteral("01");
             h.orderTime = QStringLiteral("130512");
         },
         till, true},
        {"another till's POS", none, [](OrderItem &h) { h.posId = QStringLiteral("03"); }, till,
         false},
        {"a handheld of the same POS", none,
         [](OrderItem &h) { h.orderBy = QStringLiteral("HANDY"); }, till, false},
        {"the send's order_by written over the line's", none,
         [](OrderItem &h) { h.orderBy = QStringLiteral("HANDY"); }, handy, true},
        {"a handheld's line given back without order_by",
         [](OrderItem &s) { s.orderBy = QStringLiteral("HANDY"); },
         [](OrderItem &h) { h.orderBy = QStringLiteral("0"); }, handy, true},
        {"the next minute", none, [](OrderItem &h) { h.orderTime = QStringLiteral("130601"); },
         till, false},
        {"the minute before, with seconds", none,
         [](OrderItem &h) { h.orderTime = QStringLiteral("130459"); }, till, false},
        {"another quantity", none, [](OrderItem &h) { h.quantity = 2; }, till, false},
        {"another typed comment", none,
         [](OrderItem &h) { h.comment = QStringLiteral("no onion"); }, till, false},
        {"a typed comment given back without its trailing blank",
         [](OrderItem &s) { s.comment = QStringLiteral("no onion "); },
         [](OrderItem &h) { h.comment = QStringLiteral("no onion"); }, till, true},
        {"a comment typed in, given back without its trailing blank",
         [](OrderItem &s) { s.comments = {typed("no onion ")}; },
         [](OrderItem &h) { h.comments = {typed("no onion")}; }, till, true},
        {"another comment typed in", [](OrderItem &s) { s.comments = {typed("no onion")}; },
         [](OrderItem &h) { h.comments = {typed("no chili")}; }, till, false},
        {"the same comments chosen, in another order",
         [](OrderItem &s) {
             s.comments = {comment("C2"), comment("C1")};
         },
         [](OrderItem &h) {
             h.comments = {comment("C1"), comment("C2")};
         },
         till, true},
        {"another comment chosen", [](OrderItem &s) { s.comments = {comment("C1")}; },
         [](OrderItem &h) { h.comments = {comment("C2")}; }, till, false},
        {"a comment chosen that the server line lacks",
         [](OrderItem &s) { s.comments = {comment("C1")}; },
         [](OrderItem &h) { h.comments.clear(); }, till, false},
        {"the options chosen kept as topping lines", [](OrderItem &s) { chooseOption(s, 1); },
         [](OrderItem &h) { toppingLine(h, 1); }, till, true},
        {"options chosen, none on the server line", [](OrderItem &s) { chooseOption(s, 1); }, none,
         till, false},
        {"another quantity of the option", [](OrderItem &s) { chooseOption(s, 1); },
         [](OrderItem &h) { toppingLine(h, 2); }, till, false},
        {"a topping line the send did not choose", none, [](OrderItem &h) { toppingLine(h, 1); },
         till, false},
        {"held back from the kitchen, filed to print",
         [](OrderItem &s) { s.printoutTemp = QStringLiteral("Hold"); }, none, till, false},
        {"held back from the kitchen, filed held",
         [](OrderItem &s) { s.printoutTemp = QStringLiteral("Hold"); },
         [](OrderItem &h) { h.printout = QStringLiteral("Hold"); }, till, true},
        {"a correction of another sent line",
         [](OrderItem &s) {
             s.quantity = -1;
             s.fromOrderTurn = 1;
             s.fromOrderLine = 1;
         },
         [](OrderItem &h) {
             h.quantity = -1;
             h.fromOrderTurn = 1;
             h.fromOrderLine = 2;
         },
         till, false},
        {"the correction of the same sent line",
         [](OrderItem &s) {
             s.quantity = -1;
             s.fromOrderTurn = 1;
             s.fromOrderLine = 1;
         },
         [](OrderItem &h) {
             h.quantity = -1;
             h.fromOrderTurn = 1;
             h.fromOrderLine = 1;
         },
         till, true},
        {"a new line where a correction was sent",
         [](OrderItem &s) {
             s.fromOrderTurn = 1;
             s.fromOrderLine = 1;
         },
         [](OrderItem &h) {
             h.fromOrderTurn = 0;
             h.fromOrderLine = 0;
         },
         till, false},
        {"no POS and no time given back", none,
         [](OrderItem &h) {
             h.posId.clear();
             h.orderTime.clear();
         },
         till, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderItem sent = tillLine();
        c.typed(sent);
        OrderItem held = echoedLine();
        // The server files what was sent: the fields the typing changed come back as sent
        // unless the echo changes them.
        held.comment = sent.comment;
        held.comments = sent.comments;
        held.quantity = sent.quantity;
        held.fromOrderTurn = sent.fromOrderTurn;
        held.fromOrderLine = sent.fromOrderLine;
        held.orderBy = sent.orderBy;
        c.echo(held);
        EXPECT_EQ(isOwnSentLine(sent, held, QStringLiteral("02"), c.sendOrderBy), c.own);
    }
}

// What the read tells of a send, in each form a store server may give its lines back: taken as
// arrived only when the lines after the last turn known are exactly the send's, under this
// terminal's POS and kind; asked when they may be the send but something leaves it open; sent
// again only when nothing on the server may be it.
TEST(KitchenSendTest, TheOutcomeOfASendFromTheOrderRead)
{
    using Outcome = KitchenSend::Outcome;
    Translator::instance().setLanguage(QStringLiteral("en"));
    OrderItem earlier = echoedLine(1);
    earlier.orderTime = QStringLiteral("1240");
    earlier.posId = QStringLiteral("01");
    using Lines = QList<OrderItem>;
    struct Case
    {
        const char *name;
        std::function<void(OrderItem &sent)> typed;
        // The server's lines after the send; `earlier` (Pho x 1, turn 1) comes first.
        std::function<void(Lines &lines, const OrderItem &sent)> server;
        Outcome outcome;
        QString asked;
    };
    const auto none = [](OrderItem &) {};
    const auto handheld = [](OrderItem &s) { s.orderBy = QStringLiteral("HANDY"); };
    // The sent line filed as turn 2 under the sending POS, then changed by `echo`.
    const auto filed = [](std::function<void(OrderItem &)> echo) {
        return [echo](Lines &lines, const OrderItem &sent) {
            OrderItem line = echoedLine(2);
            line.comment = sent.comment;
            line.orderBy = sent.orderBy;
            echo(line);
            lines.append(line);
        };
    };
    const auto unchanged = [](OrderItem &) {};
    const Case cases[] = {
        {"nothing after the last turn known", none, [](Lines &, const OrderItem &) {},
         Outcome::NotArrived, {}},
        {"exactly the send, under this till", none, filed(unchanged), Outcome::Arrived, {}},
        {"the send under the order's POS the line carried", none,
         filed([](OrderItem &h) { h.posId = QStringLiteral("01"); }), Outcome::Unknown,
         QStringLiteral("Pho x 1, 13:05, till 01")},
        {"the send with its typed comment trimmed",
         [](OrderItem &s) { s.comment = QStringLiteral("no onion "); },
         filed([](OrderItem &h) { h.comment = QStringLiteral("no onion"); }), Outcome::Arrived,
         {}},
        {"a handheld's send given back without order_by", handheld,
         filed([](OrderItem &h) { h.orderBy = QStringLiteral("0"); }), Outcome::Unknown,
         QStringLiteral("Pho x 1, 13:05, till 02")},
        {"a handheld's send with its order_by", handheld, filed(unchanged), Outcome::Arrived, {}},
        {"its quantity added to the earlier line of the dish", none,
         [](Lines &lines, const OrderItem &) { lines[0].quantity = 2; }, Outcome::Unknown,
         QStringLiteral("Pho x 2 (1 added), 12:40, till 01")},
        {"more added to the earlier line than the send carried", none,
         [](Lines &lines, const OrderItem &) { lines[0].quantity = 3; }, Outcome::Unknown,
         QStringLiteral("Pho x 3 (1 added), 12:40, till 01")},
        {"the send and another terminal's turn", none,
         [](Lines &lines, const OrderItem &) {
             OrderItem other = echoedLine(2);
             other.menuCode = QStringLiteral("P002");
             other.posId = QStringLiteral("03");
             lines.append(other);
             lines.append(echoedLine(3));
         },
         Outcome::Unknown, QStringLiteral("Pho x 1, 13:05, till 02")},
        {"another terminal's look-alike in another minute", none,
         filed([](OrderItem &h) { h.orderTime = QStringLiteral("1304"); }), Outcome::NotArrived,
         {}},
        {"the dish without the options sent", [](OrderItem &s) { chooseOption(s, 1); },
         filed(unchanged), Outcome::NotArrived, {}},
        {"the send with its options", [](OrderItem &s) { chooseOption(s, 1); },
         filed([](OrderItem &h) { toppingLine(h, 1); }), Outcome::Arrived, {}},
        {"a line with options is never taken as added to an earlier one",
         [](OrderItem &s) { chooseOption(s, 1); },
         [](Lines &lines, const OrderItem &) { lines[0].quantity = 2; }, Outcome::NotArrived, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderItem sent = tillLine();
        c.typed(sent);
        const KitchenSend send{1, {sent}, QStringLiteral("02"), sent.orderBy, {earlier}};
        Order held;
        held.items = {earlier};
        c.server(held.items, sent);
        EXPECT_EQ(send.outcomeIn(held), c.outcome);
        const QStringList asked = send.linesThatMayBeIt(held);
        if (c.outcome == Outcome::Unknown) {
            EXPECT_EQ(asked, QStringList{c.asked});
        }
        if (c.outcome == Outcome::NotArrived) {
            EXPECT_TRUE(asked.isEmpty());
        }
    }

    // A send that only released a held line arrived when the line carries the choice sent.
    OrderItem released = echoedLine(1);
    released.printout = QStringLiteral("Hold");
    released.printoutTemp = QStringLiteral("Print");
    const KitchenSend release{1, {released}, QStringLiteral("02"), QStringLiteral("0"), {}};
    Order printed;
    printed.items = {echoedLine(1)};
    EXPECT_EQ(release.outcomeIn(printed), Outcome::Arrived);
    Order stillHeld;
    OrderItem held = echoedLine(1);
    held.printout = QStringLiteral("Hold");
    stillHeld.items = {held};
    EXPECT_EQ(release.outcomeIn(stillHeld), Outcome::NotArrived);
}

// Two lines, one filed in the send's turn and one added to the earlier line of its dish: the
// server's line of each is found.
TEST(KitchenSendTest, LinesFiledAndAddedAreFoundEach)
{
    OrderItem earlier = echoedLine(1);
    OrderItem bun = tillLine();
    bun.menuCode = QStringLiteral("P002");
    bun.menuName = QStringLiteral("Bun");
    const KitchenSend send{1, {tillLine(), bun}, QStringLiteral("02"), QStringLiteral("0"),
                           {earlier}};
    Order held;
    held.items = {earlier};
    held.items[0].quantity = 2;
    OrderItem filedBun = echoedLine(2);
    filedBun.menuCode = QStringLiteral("P002");
    filedBun.menuName = QStringLiteral("Bun");
    held.items.append(filedBun);
    EXPECT_EQ(send.filedNewLines(held), (QList<qsizetype>{0, 1}));
    EXPECT_EQ(send.outcomeIn(held), KitchenSend::Outcome::Unknown);
}
