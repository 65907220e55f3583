#include "tests/integration/table_order_holder/table_order_test_support.h"

#include "app/core/translator.h"
#include "app/repositories/order_repository.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/printer_simulator.h"

#include <QDir>

namespace brevane::test {
namespace {

using Names = std::vector<std::string>;

Json serverLinesOf(StoreServer &server, qint64 sequence)
{
    for (const Json &order : server.data().get("orders")) {
        if (order["order_sequence"] == sequence)
            return order.value("items", Json::array());
    }
    return Json::array();
}

TEST_F(TableOrderTest, SendingOneNewLine)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 2});
    // The first flag comes back as isPayment in the success state.
    run(UpdateOrderTableRequested{true, false});
    EXPECT_EQ(names(),
              (Names{"Loading", "OrderUpdateSuccess", "UpdateProductToTableRequestSuccess"}));
    EXPECT_TRUE(last<UpdateProductToTableRequestSuccess>()->isPayment);
    ASSERT_EQ(patches().size(), 1u);
    const Json body = patches()[0];
    ASSERT_EQ(body["items"].size(), 1u);
    EXPECT_EQ(body["items"][0].value("is_new", Json()), "__all__");
    EXPECT_EQ(body["items"][0].value("menu_code", Json()), "P001");
    EXPECT_EQ(body.value("table_code", Json()), "H01");
    EXPECT_TRUE(lines()[0].isNew) << "the holder's own lines are not changed by the send";
    // The list runs from the opening of the table, so it shows both waits, each closed by its own
    // done event.
    EXPECT_EQ(notifier.events, (QStringList{"busy:Opening table...", "done:Opening table...",
                                            "busy:Updating...", "done:Updating..."}));

    // The holder's line is still marked new after the send. The reload replaces it with the
    // server's copy, which leaves the second send nothing to deliver.
    reload();
    run(UpdateOrderTableRequested{false, false});
    EXPECT_EQ(names(),
              (Names{"Loading", "OrderUpdateSuccess", "UpdateProductToTableRequestSuccess"}));
    EXPECT_EQ(patches().size(), 1u) << "nothing new: nothing sent";
}

TEST_F(TableOrderTest, NegativeSumIsNotSent)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 2});
    sendAndReload();
    run(SelectReasonMessageRequested{ReasonMessage{}});
    run(MinusQuantityOrderItemRequested{0, false, 2});
    // A second reduction the engine would refuse is forced in as the server could hand it out.
    OrderItem extra = lines()[1];
    // The sum becomes 2 - 2 - 1 = -1, below what was ordered.
    extra.quantity = -1;
    const_cast<Order &>(*holder->order()).items.append(extra);
    // The first two units already went out in a PATCH, so the check compares against this count
    // and not against zero.
    const size_t before = patches().size();
    run(UpdateOrderTableRequested{false, false});
    EXPECT_EQ(names(), (Names{"Loading", "ActionFailure", "OrderUpdateSuccess"}));
    EXPECT_EQ(last<TableOrderActionFailure>()->message,
              brevane::tr(QStringLiteral("clientNotification.sumQuantityIsNegative")));
    EXPECT_EQ(patches().size(), before);
}

// A send that fails leaves the line marked new, so a later send delivers it without the staff
// entering it again.
TEST_F(TableOrderTest, UndeliveredLinesStayAndGoWithTheNextSend)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 1});
    const qint64 sequence = *holder->orderSequence();
    struct Case
    {
        const char *name;
        RouteFault fault;
        bool ownText; // false: the REST client's alert said it
    };
    // The second case is a success status whose result holds no lines. The holder treats it as
    // undelivered too, and since no error was raised on the way, it supplies the message itself.
    const Case cases[] = {
        {"500", RouteFault::error(500, "serverError"), false},
        {"201", RouteFault::reply(201, Json{{"result", Json::object()}}), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("PATCH", "/pos/tables/", c.fault);
        run(UpdateOrderTableRequested{false, false});
        EXPECT_EQ(names(), (Names{"Loading", "ActionFailure", "OrderUpdateSuccess"}));
        EXPECT_EQ(last<TableOrderActionFailure>()->message.isEmpty(), !c.ownText);
        if (c.ownText) {
            EXPECT_EQ(last<TableOrderActionFailure>()->message,
                      brevane::tr(QStringLiteral("clientNotification.linesNotSentToKitchen")));
        }
        ASSERT_EQ(lines().size(), 1);
        EXPECT_TRUE(lines()[0].isNew);
        // A failed send has to close its busy notice as well, or the counts would differ.
        EXPECT_EQ(notifier.events.filter(QStringLiteral("busy:")).size(),
                  notifier.events.filter(QStringLiteral("done:")).size());
    }
    // Both faults answered in the server's place, so neither attempt stored a line. The single
    // line found after the third attempt shows that nothing was doubled.
    EXPECT_TRUE(serverLinesOf(server, sequence).empty());
    server.clearFaults();
    run(UpdateOrderTableRequested{false, false});
    EXPECT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr);
    EXPECT_EQ(serverLinesOf(server, sequence).size(), 1u);
}

// The next send has to deliver only the difference between what the server already took and what
// the till shows now. Sending the shown lines again would double them, and sending nothing would
// lose the change.
TEST_F(TableOrderTest, AfterALostReplyTheNextSendCarriesWhatChangedSince)
{
    // Two P001 and a P002 sent; the server takes them but its reply is lost. The staff then
    // change the lines still shown as unsent, and send again.
    FaultProxy proxy(server.port());
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
    // Looks the line up when the change runs, because its index is only known once the case has
    // filled the order. Gives -1 when no line has the code.
    const auto indexOf = [this](const char *code) {
        for (qsizetype i = 0; i < lines().size(); ++i) {
            if (lines()[i].menuCode == QLatin1String(code))
                return i;
        }
        return qsizetype(-1);
    };
    using Units = std::map<std::string, qint64>;
    struct Case
    {
        const char *table;
        std::function<void()> change;
        Units units;
    };
    // Units are the net amounts expected on the server after both sends. H01 has 2 sent and 1
    // added, so 3; H02 has 2 sent and 1 taken off, so 1; in H03 the deleted P002 comes to 1 - 1 =
    // 0. No reason is selected for these reductions, since the till still shows the lines as new.
    const Case cases[] = {
        {"H01",
         [&] {
             run(AddProductToOrder{product("P001"), 1});
         },
         {{"P001", 3}, {"P002", 1}}},
        {"H02",
         [&] {
             run(MinusQuantityOrderItemRequested{indexOf("P001"), false, 1});
         },
         {{"P001", 1}, {"P002", 1}}},
        {"H03", [&] { run(DeleteOrderItemRequest{indexOf("P002")}); }, {{"P001", 2}, {"P002", 0}}},
        {"H04",
         [&] {
             run(DeleteOrderItemRequest{indexOf("P002")});
             run(AddProductToOrder{product("P003"), 1});
         },
         {{"P001", 2}, {"P002", 0}, {"P003", 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        openAndLoad(c.table);
        const qint64 sequence = *holder->orderSequence();
        run(AddProductToOrder{product("P001"), 2});
        run(AddProductToOrder{product("P002"), 1});
        // Only the first PATCH loses its reply; the send after the change gets through.
        proxy.setFault("PATCH", "/pos/tables/", ProxyFault::of(ProxyFault::Kind::ResetAfter));
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<TableOrderActionFailure>(), nullptr);
        ASSERT_EQ(serverLinesOf(server, sequence).size(), 2u) << "the server took the lines";
        c.change();
        run(UpdateOrderTableRequested{false, false});
        // The server holds exactly the lost sending's lines, alone since the last turn read and
        // under this till: taken for them without a question.
        EXPECT_EQ(last<LostSendingUnknown>(), nullptr);
        ASSERT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr) << names().size();
        // Quantities are summed per product, so it does not matter how the server splits them into
        // lines. Expected codes start at 0 so that a deleted product compares equal whether its
        // lines cancel out or are absent, while an unexpected product adds a key and fails the
        // comparison.
        Units units;
        for (const auto &[code, expected] : c.units)
            units[code] = 0;
        for (const Json &line : serverLinesOf(server, sequence))
            units[line.value("menu_code", "")] += line.value("quantity", qint64(0));
        EXPECT_EQ(units, c.units);
    }
}

// Another till on the same stand-in: its own holder, run to the end of each event, sending from
// POS `posCode` while it runs.
class OtherTerminal
{
public:
    // Keeps a reference to the test's settings, which must outlive this object. The holder's
    // states are not recorded, so tests see this till's work through the server.
    OtherTerminal(ScopedSettings &settings, Pos pos, QString posCode = QStringLiteral("01"))
        : m_settings(settings), m_posCode(std::move(posCode))
    {
        m_customers = makeBloc<CustomerBloc>();
        m_holder = makeBloc<TableOrderBloc>(m_customers.get(), std::move(pos));
    }
    // The settings are shared with the test's own till, so the POS code is swapped in only for
    // this event and then put back to 01. The wait comes before the restore because a handler
    // still running would otherwise send under the wrong code. It is an EXPECT, so the restore
    // happens even when the wait times out.
    void run(TableOrderEvent event)
    {
        m_settings.config([&](FileReader::Settings &s) { s.posNo = m_posCode; });
        m_holder->add(std::move(event));
        EXPECT_TRUE(waitUntil([this] { return m_holder->runningHandlers() == 0; }));
        pumpEvents(0);
        m_settings.config([](FileReader::Settings &s) { s.posNo = QStringLiteral("01"); });
    }

private:
    ScopedSettings &m_settings;
    QString m_posCode;
    // Declared before m_holder and so destroyed after it, since the holder is built on a plain
    // pointer to this object.
    BlocPtr<CustomerBloc> m_customers;
    BlocPtr<TableOrderBloc> m_holder;
};

ReasonMessage deletionReason()
{
    ReasonMessage r;
    r.reasonCode = QStringLiteral("R01");
    r.reasonDetail = QStringLiteral("R01");
    return r;
}

// Returns a copy, so an order taken before a deletion can later be served as a stale read. An
// unknown sequence gives a null value.
Json storedOrder(StoreServer &server, qint64 sequence)
{
    for (const Json &order : server.data().get("orders")) {
        if (order["order_sequence"] == sequence)
            return order;
    }
    return Json();
}

// Signed quantities in the order the server stores the lines; a deleted line of 1 reads {1, -1}.
std::vector<qint64> serverQuantities(StoreServer &server, qint64 sequence)
{
    std::vector<qint64> out;
    for (const Json &line : serverLinesOf(server, sequence))
        out.push_back(line.value("quantity", qint64(0)));
    return out;
}

// Two tills delete the same sent line. The second is told the line has nothing left, sees the
// order as the server holds it and keeps its own new line to send: the order holds one deletion
// and its total never goes below zero. The till's read before sending finds it; when the other
// deletion comes after that read, the server refuses the sending and the till reads again.
TEST_F(TableOrderTest, ALineDeletedAtTwoTerminalsIsDeletedOnce)
{
    struct Case
    {
        const char *table;
        bool deletedAfterTheRead; // the other deletion lands between the till's read and send
    };
    for (const Case c : {Case{"H01", false}, Case{"H02", true}}) {
        SCOPED_TRACE(c.table);
        openAndLoad(c.table);
        run(AddProductToOrder{product("P001"), 1});
        sendAndReload();
        const qint64 sequence = *holder->orderSequence();
        const Json beforeDeletion = storedOrder(server, sequence);

        OtherTerminal other(settings, demoPos());
        // This till loads the order for itself. The test's own holder is not reloaded afterwards,
        // so it still shows the line as whole and accepts a second deletion.
        other.run(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
        other.run(SelectReasonMessageRequested{deletionReason()});
        other.run(DeleteOrderItemRequest{0});
        other.run(UpdateOrderTableRequested{false, false});
        ASSERT_EQ(serverQuantities(server, sequence), (std::vector<qint64>{1, -1}));

        run(SelectReasonMessageRequested{deletionReason()});
        run(DeleteOrderItemRequest{0});
        run(AddProductToOrder{product("P002"), 1});
        if (c.deletedAfterTheRead) {
            // Serves the order as it was before the other deletion, for one read only. The till
            // therefore sees nothing wrong and sends; its read after the refusal gets the real
            // order.
            server.setFault("GET", "/pos/order/",
                            RouteFault::reply(200, Json{{"result", beforeDeletion}}).times(1));
        }
        const size_t sent = patches().size();
        alerts.clear();
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<TableOrderActionFailure>(), nullptr);
        EXPECT_EQ(last<UpdateProductToTableRequestSuccess>(), nullptr);
        const QString told = brevane::tr(QStringLiteral("apiError.orderItemAlreadyReduced"),
                                         {QStringLiteral("Pho P001")});
        // The message takes a different way in each case. When the server refuses the PATCH, it
        // arrives as an alert after one request; when the till's own read finds the deletion, the
        // failure state carries it and no request goes out.
        if (c.deletedAfterTheRead) {
            EXPECT_EQ(patches().size(), sent + 1);
            const auto &items = alerts.waitFor(1);
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(brevane::tr(items[0].message, items[0].args), told);
        } else {
            EXPECT_EQ(patches().size(), sent) << "nothing is sent";
            EXPECT_EQ(last<TableOrderActionFailure>()->message, told);
        }
        EXPECT_EQ(serverQuantities(server, sequence), (std::vector<qint64>{1, -1}));
        EXPECT_EQ(storedOrder(server, sequence)["bill_total_price"], 0);
        // The till shows the order as the server holds it, its iced tea still to send.
        ASSERT_EQ(lines().size(), 3);
        EXPECT_EQ(lines()[1].quantity, -1);
        EXPECT_FALSE(lines()[1].isNew);
        EXPECT_TRUE(lines()[2].isNew);
        EXPECT_EQ(lines()[2].menuCode, QStringLiteral("P002"));
        EXPECT_EQ(holder->totalPrice(), 50000);

        // The second attempt needs no further input: the refused deletion is gone from the till's
        // lines and only P002 is left to deliver.
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr);
        EXPECT_EQ(serverQuantities(server, sequence), (std::vector<qint64>{1, -1, 1}));
        EXPECT_EQ(storedOrder(server, sequence)["bill_total_price"], 50000);
    }
}

// A read of a main order holds the lines of the order joined to it, numbered apart: both orders
// here have a line 1/1 of the same product. Two tills delete the joined order's line: it is
// deleted once, on the order that holds it, the second till is told so, and the main order's own
// line 1/1 stays whole and can still be deleted.
TEST_F(TableOrderTest, ALineOfAJoinedOrderDeletedAtTwoTerminalsIsDeletedOnce)
{
    struct Case
    {
        const char *mainTable;
        const char *joinedTable;
        bool deletedAfterTheRead;
    };
    for (const Case c : {Case{"H01", "H02", false}, Case{"H03", "H04", true}}) {
        SCOPED_TRACE(c.mainTable);
        // The joined table is filled first so that the holder ends on the main table, which the
        // reload and the deletions below work on.
        openAndLoad(c.joinedTable);
        run(AddProductToOrder{product("P001"), 1});
        sendAndReload();
        const qint64 joined = *holder->orderSequence();
        openAndLoad(c.mainTable);
        run(AddProductToOrder{product("P001"), 1});
        sendAndReload();
        const qint64 main = *holder->orderSequence();
        const QString openDate = holder->order()->openDate;
        awaitTask(OrderRepository().joinOrSplitOrderHeader(
            {OrderHeader(openDate, main, QStringLiteral("ST01"), QString()),
             OrderHeader(openDate, joined, QStringLiteral("ST01"), QString())},
            openDate, QStringLiteral("join")));
        // After the join the main order's read lists its own line at index 0 and the joined
        // order's line at index 1, which is the one both tills delete.
        reload();
        ASSERT_EQ(lines().size(), 2);
        const Json beforeDeletion = storedOrder(server, main);

        OtherTerminal other(settings, demoPos());
        other.run(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
        other.run(SelectReasonMessageRequested{deletionReason()});
        other.run(DeleteOrderItemRequest{1});
        other.run(UpdateOrderTableRequested{false, false});
        ASSERT_EQ(serverQuantities(server, joined), (std::vector<qint64>{1, -1}));
        ASSERT_EQ(serverQuantities(server, main), (std::vector<qint64>{1}));

        run(SelectReasonMessageRequested{deletionReason()});
        run(DeleteOrderItemRequest{1});
        if (c.deletedAfterTheRead) {
            // The stored main order holds only its own line, while a real read also lists the
            // joined order's. That line is appended here to make the stale read complete; element
            // 0 is the original line, as the deletion was filed after it.
            Json read = beforeDeletion;
            read["items"].push_back(serverLinesOf(server, joined)[0]);
            server.setFault("GET", "/pos/order/",
                            RouteFault::reply(200, Json{{"result", read}}).times(1));
        }
        alerts.clear();
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<TableOrderActionFailure>(), nullptr);
        const QString told = brevane::tr(QStringLiteral("apiError.orderItemAlreadyReduced"),
                                         {QStringLiteral("Pho P001")});
        if (c.deletedAfterTheRead) {
            const auto &items = alerts.waitFor(1);
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(brevane::tr(items[0].message, items[0].args), told);
        } else {
            EXPECT_EQ(last<TableOrderActionFailure>()->message, told);
        }
        EXPECT_EQ(serverQuantities(server, joined), (std::vector<qint64>{1, -1}));
        EXPECT_EQ(serverQuantities(server, main), (std::vector<qint64>{1}));
        EXPECT_EQ(storedOrder(server, joined)["bill_total_price"], 0);
        // The joined order's line and its deletion cancel out, leaving the main order's one unit
        // at 50000.
        EXPECT_EQ(holder->totalPrice(), 50000);

        // Deletes the main order's own line. The deletion must land on the main order and leave
        // the joined order's two lines untouched, although both orders number their line alike.
        run(SelectReasonMessageRequested{deletionReason()});
        run(DeleteOrderItemRequest{0});
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr);
        EXPECT_EQ(serverQuantities(server, main), (std::vector<qint64>{1, -1}));
        EXPECT_EQ(serverQuantities(server, joined), (std::vector<qint64>{1, -1}));
    }
}

// A sending whose outcome the till never learnt is settled against the order read before the
// next one, whichever way the server gives its lines back. Its lines alone after the last turn
// read, under the till's POS, are taken as arrived; another till adding the same product in the
// same minute under POS 02 is told apart from the till's; under the till's own POS code it is
// not (the same look as the till's own). When other lines were filed too, staff decide, and their
// answer is what reaches the kitchen.
TEST_F(TableOrderTest, ALostSendingIsSettledAgainstTheServersLinesUnderEitherEcho)
{
    // Both tills order within one minute.
    ManualClock clock(QDateTime(QDate::currentDate(), QTime(13, 5, 0)));
    FaultProxy proxy(server.port());
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
    struct Case
    {
        const char *table;
        LineEcho echo;
        ProxyFault::Kind fault;
        const char *otherPos;      // the POS of another till adding the same (null: none)
        std::optional<bool> asked; // staff's answer when asked (sendAgain); none: not asked
        size_t secondSendLines;    // lines the till's next PATCH carries (0: no PATCH)
        std::vector<qint64> onServer;
    };
    // ResetBefore means the server never got the sending, ResetAfter that only the reply was lost.
    // In H01 the line is sent again; in H03 it is found on the server and not repeated. In H05 the
    // line found belongs to POS 02, so the till sends its own and the server holds two. In T01 the
    // other line carries POS 01 and is taken as the till's, so no PATCH follows. H06 and H07 ask
    // the staff: no keeps two lines, yes adds a third.
    const Case cases[] = {
        {"H01", LineEcho::Exact, ProxyFault::Kind::ResetBefore, nullptr, {}, 1, {1}},
        {"H02", LineEcho::Stored, ProxyFault::Kind::ResetBefore, nullptr, {}, 1, {1}},
        {"H03", LineEcho::Exact, ProxyFault::Kind::ResetAfter, nullptr, {}, 0, {1}},
        {"H04", LineEcho::Stored, ProxyFault::Kind::ResetAfter, nullptr, {}, 0, {1}},
        {"H05", LineEcho::Stored, ProxyFault::Kind::ResetBefore, "02", {}, 1, {1, 1}},
        {"T01", LineEcho::Exact, ProxyFault::Kind::ResetBefore, "01", {}, 0, {1}},
        {"T02", LineEcho::Stored, ProxyFault::Kind::ResetBefore, "01", {}, 0, {1}},
        {"H06", LineEcho::Exact, ProxyFault::Kind::ResetAfter, "02", false, 0, {1, 1}},
        {"H07", LineEcho::Exact, ProxyFault::Kind::ResetAfter, "02", true, 1, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + lineEchoName(c.echo));
        server.setLineEcho(c.echo);
        openAndLoad(c.table);
        const qint64 sequence = *holder->orderSequence();
        run(AddProductToOrder{product("P001"), 1});
        // The other till goes through the same proxy, but the till's first PATCH uses the fault
        // up, so the other sending arrives.
        proxy.setFault("PATCH", "/pos/tables/", ProxyFault::of(c.fault));
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<TableOrderActionFailure>(), nullptr);

        if (c.otherPos) {
            OtherTerminal other(settings, demoPos(), QString::fromLatin1(c.otherPos));
            other.run(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
            other.run(AddProductToOrder{product("P001"), 1});
            other.run(UpdateOrderTableRequested{false, false});
        }

        // Drops the first sending and the other till's PATCH, so the log below holds only what the
        // second sending causes.
        proxy.clearLog();
        run(UpdateOrderTableRequested{false, false});
        if (c.asked) {
            ASSERT_NE(last<LostSendingUnknown>(), nullptr);
            EXPECT_EQ(last<UpdateProductToTableRequestSuccess>(), nullptr);
            EXPECT_TRUE(lines().back().isNew) << "the line stays shown to send";
            // The answer also completes the sending, so the success check below applies whether or
            // not staff were asked.
            run(SettleLostSendingRequested{*c.asked, false});
        } else {
            EXPECT_EQ(last<LostSendingUnknown>(), nullptr);
        }
        ASSERT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr) << names().size();
        EXPECT_EQ(serverQuantities(server, sequence), c.onServer);
        size_t posted = 0;
        for (const ProxiedRequest &request : proxy.log()) {
            if (request.method != "PATCH")
                continue;
            ++posted;
            EXPECT_EQ(Json::parse(request.body)["items"].size(), c.secondSendLines);
        }
        // The loop checks nothing when no PATCH was logged, so the count itself has to be
        // compared.
        EXPECT_EQ(posted, c.secondSendLines == 0 ? 0u : 1u);
    }
}

// Another terminal moves the order to another table while the till has it open: the till's next
// sending names the table the order is on now.
TEST_F(TableOrderTest, ASendingNamesTheTableTheServerHoldsTheOrderOn)
{
    openAndLoad("H04");
    run(AddProductToOrder{product("P001"), 1});
    sendAndReload();
    OtherTerminal other(settings, demoPos(), QStringLiteral("02"));
    other.run(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
    // The move reaches the server with this event alone, without a send from the other till.
    other.run(SetTableOrderRequested{{QStringLiteral("H06")}});
    ASSERT_EQ(storedOrder(server, *holder->orderSequence())["table_code"], "H06");

    run(AddProductToOrder{product("P002"), 1});
    run(UpdateOrderTableRequested{false, false});
    ASSERT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr);
    EXPECT_EQ(patches().back()["table_code"], "H06");
    // The till's own view follows the move as well, not only the request body.
    EXPECT_EQ(holder->currentTable()->idText(), QStringLiteral("H06"));
}

TEST_F(TableOrderTest, HeldLinesAndResendMarksTravelWithTheNextSend)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 1});
    // The event names no line and acts on the selected one, here the product just added. On an
    // unsent line the hold is kept in printoutTemp; after the send it comes back in printout.
    run(TogglePrintOrderItemRequest{});
    EXPECT_EQ(lines()[0].printoutTemp, QStringLiteral("Hold"));
    run(AddProductToOrder{product("P002"), 1});
    sendAndReload();
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[0].printout, QStringLiteral("Hold"));

    run(SelectOrderItemRequest{0});
    run(TogglePrintOrderItemRequest{});
    EXPECT_EQ(lines()[0].printkb, QStringLiteral("8"));
    run(UpdateOrderTableRequested{false, false});
    Json body = patches().back();
    // Only the changed line travels. It is marked printout, where a newly ordered line is marked
    // __all__, so it is not a second order of the product.
    ASSERT_EQ(body["items"].size(), 1u);
    EXPECT_EQ(body["items"][0].value("is_new", Json()), "printout");
    EXPECT_EQ(body["items"][0].value("printout", Json()), "Print");
    EXPECT_EQ(body["items"][0].value("printkb", Json()), "8");

    reload();
    // Refreshing drops the selection, and without one the resend applies to the whole order.
    run(RefreshOrderItemsRequest{});
    run(ResendRequest{}); // nothing selected: every line
    EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
    run(UpdateOrderTableRequested{false, false});
    body = patches().back();
    // The resend marks wait in the holder until this send, which carries both lines although
    // neither is new.
    ASSERT_EQ(body["items"].size(), 2u);
    for (const Json &line : body["items"]) {
        EXPECT_EQ(line.value("is_new", Json()), "printout");
        EXPECT_EQ(line.value("printkb", Json()), "1");
    }
}

TEST_F(TableOrderTest, ResendOfOneLine)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 1});
    sendAndReload();
    run(RefreshOrderItemsRequest{});
    // Unlike ResendRequest, this event needs a selected line. It posts to the server at once and
    // does not wait for the next table send.
    run(ResendOrderItemRequest{});
    EXPECT_TRUE(seen.empty()) << "ignored without a selected line";
    run(SelectOrderItemRequest{0});
    run(ResendOrderItemRequest{});
    EXPECT_EQ(names(), (Names{"ResendOrderItemRequestSuccess"}));
    EXPECT_EQ(server.requests().count("POST", "/api/pos/resend-order-item/"), 1u);
    EXPECT_EQ(serverLinesOf(server, *holder->orderSequence())[0].value("resent", 0), 1);

    // A success status is not enough: with this body the holder reports the resend as failed.
    server.setFault("POST", "/pos/resend-order-item/",
                    RouteFault::reply(201, Json{{"data", "OK"}}));
    run(ResendOrderItemRequest{});
    EXPECT_EQ(names(), (Names{"ResendOrderItemRequestFailed"}));
    EXPECT_FALSE(lines()[0].printStatus.has_value()) << "the line stays marked";
}

// Points the receipt settings at a running printer simulator. The reset comes first so that
// settings from an earlier test do not carry over.
class TableOrderCheckTest : public TableOrderTest
{
protected:
    TableOrderCheckTest()
    {
        printer.start();
        ReceiptConfig::reset();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
    }
    PrinterSimulator printer;
};

TEST_F(TableOrderCheckTest, CheckIsPrintedAfterTheHandlerReturned)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 2});
    run(UpdateOrderTableRequested{false, false});
    ASSERT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr);
    // The order as loaded carries no total of its own; the check computes one on a copy.
    server.data().update("orders", [](Json &orders) {
        for (Json &order : orders)
            order["bill_total_price"] = 0;
    });
    reload();
    // The event is added directly below, without the run helper, so the recorded states are
    // cleared by hand. Nothing waits between the event and the checks that follow, which lets them
    // see the moment when the handler is done and the print job is not.
    seen.clear();
    holder->add(PrintCheckRequested{std::nullopt});
    EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
    EXPECT_TRUE(printer.jobs().isEmpty()) << "the printer has not answered yet";
    ASSERT_TRUE(printer.waitForJobs(1, 15000));
    const PrinterJob job = printer.jobs()[0];
    EXPECT_TRUE(job.isCut());
    EXPECT_FALSE(job.rasters.isEmpty());
    const QImage check = job.image();
    EXPECT_GE(check.width(), 550);
    EXPECT_GT(check.height(), 200);
    // The variable holds the full file name for the image, for looking at the check by eye.
    // Nothing is written when it is unset.
    if (const QByteArray dir = qgetenv("BREVANE_TABLE_ORDER_CHECK_PNG"); !dir.isEmpty())
        check.save(QString::fromLocal8Bit(dir));
    EXPECT_TRUE(notifier.alerts().isEmpty());
    EXPECT_DOUBLE_EQ(holder->order()->billTotalPrice, 0) << "the check is computed on a copy";
}

// A missing printer address is known at once and ends in a failure state. A printer that refuses
// the connection is only noticed after the handler has finished, so the states look normal and the
// error arrives as an alert.
TEST_F(TableOrderCheckTest, NoPrinterAndARefusingPrinter)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 1});
    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = QString(); });
    run(PrintCheckRequested{std::nullopt});
    EXPECT_EQ(names(), (Names{"Loading", "ActionFailure", "OrderUpdateSuccess"}));
    EXPECT_EQ(last<TableOrderActionFailure>()->message,
              brevane::tr(QStringLiteral("clientError.printerInfoEmpty")));

    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = printer.address(); });
    printer.setRefuseConnections(true);
    run(PrintCheckRequested{std::nullopt});
    EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
    ASSERT_TRUE(waitUntil([this] { return !notifier.alerts().isEmpty(); }, 10000));
    // Leaves time for a surplus alert to show up, since the comparison below expects exactly one.
    // It also confirms that the missing address raised no alert of its own.
    pumpEvents(100);
    EXPECT_EQ(notifier.alerts(),
              (QStringList{QStringLiteral("alert:") +
                           brevane::tr(QStringLiteral("clientError.printerNotAvailable"))}));
    EXPECT_TRUE(printer.jobs().isEmpty());
}

} // namespace
} // namespace brevane::test
