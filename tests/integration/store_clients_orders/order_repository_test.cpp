// The order client against the stand-in store server: what each operation sends, what it makes
// of the reply, and the order state the server keeps between requests.

#include "app/network/api_exception.h"
#include "app/repositories/order_repository.h"
#include "tests/integration/store_clients_orders/orders_test_support.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

using OrderClient = OrdersClientTest;

// Makes the short form that the join and delete calls take. The order's code is read as a qint64,
// so the order must carry a numeric one, as the demo orders do.
OrderHeader headerOf(const Order &order)
{
    return OrderHeader(order.openDate, order.orderCode.get<qint64>(), order.storeId, order.tableId);
}

// Finds an order of the day by its sequence. The pointer leads into the given list, so it is good
// only while that list lives and is not reassigned; null means that the sequence is not listed.
const OrderHeader *listed(const OrderListInformation &list, qint64 sequence)
{
    for (const OrderHeader &header : list.orderList) {
        if (header.orderCode == sequence)
            return &header;
    }
    return nullptr;
}

// Follows one repository through a full payment, a split bill check and a refused second payment.
// The steps build on each other: the refusal at the end needs order 1 to have been paid at the
// start.
TEST_F(OrderClient, PaymentPostsOneOrderToTablePaymentAndSeveralAsOneSplitBill)
{
    OrderRepository repository;
    // The bill of the order as the server holds it, paid in full in cash.
    Order paid = demoOrder(1);
    // The first pass works out totalAmount, which the cash is then taken from; the second pass
    // recalculates the order with that cash in it. Setting the cash before any pass would copy a
    // total not yet worked out.
    paid.estimatePro(0);
    paid.cashReceived = paid.totalAmount;
    paid.estimatePro(0);
    const ApiResponse reply =
        awaitTask(repository.payment({paid}, 0, false, promotionTemplateIdToSend()));
    const RecordedRequest one = onlyRequest("POST", "/pos/table-payment/");
    EXPECT_EQ(one.query, "num_decimal_places=0&is_checkbill=false") << "printing off: no template";
    EXPECT_EQ(one.json()["store_code"], "ST01");
    EXPECT_EQ(one.json()["pos_code"], "01") << "the repository's POS, not the order's 02";
    EXPECT_EQ(one.json()["order_sequence"], 1);
    // Asserted before the element is read. One order paid gives one entry, and its check number
    // has to be a JSON integer, not a string of digits.
    ASSERT_EQ(reply.data["data"].size(), 1u);
    EXPECT_TRUE(reply.data["data"][0]["check_number"].is_number_integer());
    EXPECT_EQ(serverOrder(1)["is_paid"], true);

    // Turns promotion printing on only now, so the first payment proves that the template id is
    // left out and the second that 7 is sent.
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.printPromotion = true;
        s.promotionTemplateId = 7;
    });
    // The order split in two bills, a line each.
    Order first = demoOrder(2);
    Order second = demoOrder(2);
    // Both bills start as the same two-line order 2. One loses its last line and the other its
    // first, so together they still hold each line once.
    first.items.removeLast();
    second.items.removeFirst();
    // Gives the second bill a mark of its own, by which the check on bills[1] below shows that the
    // orders were sent in the given sequence.
    second.guest = 1;
    // Recalculated after the lines were taken out, so each total covers only the line that is
    // left. The 2 matches the decimal places passed to payment and seen in the query.
    first.estimatePro(2);
    second.estimatePro(2);
    awaitTask(repository.payment({first, second}, 2, true, promotionTemplateIdToSend()));
    const RecordedRequest split = onlyRequest("POST", "/pos/splitbill-payment/");
    EXPECT_EQ(split.query, "num_decimal_places=2&is_checkbill=true&promotion_template_id=7");
    const Json bills = split.json();
    ASSERT_TRUE(bills.is_array());
    ASSERT_EQ(bills.size(), 2u);
    // A split bill goes out unchanged, so the order's own pos_code "02" stays, whereas the single
    // payment above had it replaced by "01".
    EXPECT_EQ(bills[0], first.toJson()) << "each order's own form, its own codes";
    EXPECT_EQ(bills[0]["pos_code"], "02");
    EXPECT_EQ(bills[1]["guest"], 1);
    // A bill check takes no payment: the order waits for it, unpaid, in "CheckBill".
    EXPECT_EQ(serverOrder(2)["is_paid"], false);
    EXPECT_EQ(serverOrder(2)["order_status"], "CheckBill");
    EXPECT_TRUE(errors.settle().empty());

    // A paid order stays paid: a second payment is refused after one alert.
    EXPECT_THROW(awaitTask(repository.payment({paid}, 0, false, promotionTemplateIdToSend())),
                 ApiException);
    // Waits for the first alert, then settles to be sure that it is the only one. The message can
    // be read by index because the size was asserted.
    ASSERT_EQ(errors.waitFor(1).size(), 1u);
    EXPECT_EQ(errors.settle()[0].message, "apiError.orderClosed");
    EXPECT_EQ(serverOrder(1)["order_status"], "Paid");
}

// promotionTemplateIdToSend is evaluated at each call, so changing the receipt settings between
// the two calls is enough to change the second query.
TEST_F(OrderClient, CheckBillSendsTheOrderUnderThisTerminalAndTheTemplateOnlyWhilePrinting)
{
    OrderRepository repository;
    // Each bill paid in full in cash.
    const auto paid = [&](int sequence) {
        Order bill = demoOrder(sequence);
        bill.estimatePro(0);
        bill.cashReceived = bill.totalAmount;
        bill.estimatePro(0);
        return bill;
    };
    awaitTask(repository.checkBill(paid(1), 0, promotionTemplateIdToSend()));
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.printPromotion = true;
        s.promotionTemplateId = 12;
    });
    awaitTask(repository.checkBill(paid(2), 0, promotionTemplateIdToSend()));
    // Both requests are kept and read in the order they were sent: sent[0] is from before printing
    // was turned on, sent[1] from after.
    const auto sent = server.requests().matching("POST", "/pos/submit-checkbill/");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].query, "num_decimal_places=0");
    EXPECT_EQ(sent[1].query, "num_decimal_places=0&promotion_template_id=12");
    EXPECT_EQ(sent[1].json()["pos_code"], "01");
    // checkBill closes the order, unlike payment with its bill-check flag set, which leaves it
    // unpaid in "CheckBill".
    EXPECT_EQ(serverOrder(2)["order_status"], "Paid");
}

// store_code, table_code and cleaning are sent in every case, blank if the map lacks them, while
// open_date and order_sequence appear only if the map has the key. Whether a value is empty makes
// no difference to that.
TEST_F(OrderClient, LoadOrderItemsCopiesOnlyTheKeysTheMapHolds)
{
    struct Case
    {
        const char *name;
        QVariantMap parameters;
        bool multinational;
        const char *query;
        qint64 sequence;
    };
    const QVariantMap table{{QStringLiteral("store_code"), QStringLiteral("ST01")},
                            {QStringLiteral("table_code"), QStringLiteral("T03")},
                            {QStringLiteral("cleaning"), false}};
    // The keys exist with empty strings, so they must show up as "open_date=&order_sequence=". A
    // client testing the value instead of the key would drop them.
    QVariantMap emptyKeys = table;
    emptyKeys[QStringLiteral("open_date")] = QString();
    emptyKeys[QStringLiteral("order_sequence")] = QString();
    // No table and no cleaning flag: the query then reads "table_code=&cleaning=", and the server
    // finds order 2 by its date and sequence.
    const QVariantMap byKeys{{QStringLiteral("store_code"), QStringLiteral("ST01")},
                             {QStringLiteral("open_date"), QStringLiteral("20260115")},
                             {QStringLiteral("order_sequence"), 2}};
    const Case cases[] = {
        {"table only", table, false,
         "store_code=ST01&table_code=T03&cleaning=false&data_return_type=compare", 1},
        {"keys present but empty", emptyKeys, false,
         "store_code=ST01&table_code=T03&cleaning=false&data_return_type=compare&open_date=&"
         "order_sequence=",
         1},
        {"keys without a table", byKeys, false,
         "store_code=ST01&table_code=&cleaning=&data_return_type=compare&open_date=20260115&"
         "order_sequence=2",
         2},
        {"multinational, no sub-language", table, true,
         "store_code=ST01&table_code=T03&cleaning=false&data_return_type=compare&sub_lang=", 1},
    };
    OrderRepository repository;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // onlyRequest looks for a single request on the route, so those of the earlier cases have
        // to go first.
        server.requests().clear();
        // Set in each case, also to false, so the multinational flag cannot carry over. When it is
        // on, sub_lang is added even if there is no sub-language to send.
        settings.config([&](FileReader::Settings &s) { s.isMultiNational = c.multinational; });
        const Order order = awaitTask(repository.loadOrderItems(c.parameters));
        EXPECT_EQ(onlyRequest("GET", "/pos/order/").query, c.query);
        EXPECT_EQ(order.orderCode, c.sequence);
        EXPECT_EQ(order.items.size(), 2);
    }

    // A reply without "result" is no order: the call fails, with no alert.
    server.setFault("GET", "/pos/order/", RouteFault::reply(200, Json{{"data", "OK"}}));
    EXPECT_THROW(awaitTask(repository.loadOrderItems(table)), DecodeError);
    EXPECT_TRUE(errors.settle().empty());
}

// Joins order 2 into order 1, reads the result in three ways, then releases it and checks that
// both orders are as they were before.
TEST_F(OrderClient, AJoinedOrderIsListedJoinedAndReadWithTheLinesOfBoth)
{
    OrderRepository repository;
    const Order main = demoOrder(1);
    awaitTask(repository.joinOrSplitOrderHeader({headerOf(main), headerOf(demoOrder(2))},
                                                QStringLiteral("20260115"),
                                                QStringLiteral("join")));
    const Json body = onlyRequest("POST", "/pos/table-join/").json();
    // The expected names are not in alphabetical order, so this compares the order in which the
    // keys are written as well as the set of keys.
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"store_code", "pos_code", "open_date",
                                                      "order_by", "orders", "action"}));
    // Of each header only the date and the sequence are sent per order; the store appears once for
    // the whole request.
    EXPECT_EQ(body["orders"], Json::parse(R"([{"open_date":"20260115","order_sequence":1},
                                              {"open_date":"20260115","order_sequence":2}])"));
    EXPECT_EQ(body["order_by"], "0");
    EXPECT_EQ(body["action"], "join");

    // The map has no cleaning entry, yet the query carries cleaning=true: this operation sets it
    // itself, whereas loadOrderItems passes on what the map holds.
    const Order merged = awaitTask(repository.loadOrderWithMergeItem(
        {{QStringLiteral("store_code"), QStringLiteral("ST01")},
         {QStringLiteral("table_code"), QStringLiteral("T03")},
         {QStringLiteral("order_sequence"), 1},
         {QStringLiteral("open_date"), QStringLiteral("20260115")}}));
    EXPECT_EQ(onlyRequest("GET", "/pos/order/").query,
              "store_code=ST01&table_code=T03&order_sequence=1&open_date=20260115&cleaning=true&"
              "data_return_type=compare");
    // Two lines of order 1 and two of order 2. A plain read of either order gives two.
    EXPECT_EQ(merged.items.size(), 4);

    OrderListInformation day = awaitTask(repository.loadOrderInDay());
    ASSERT_EQ(day.orderList.size(), 4);
    // The join marks both sides differently: the main order by its isSplit flag, the absorbed one
    // by the status merge. The absorbed order stays in the day's list, so the size is still 4.
    EXPECT_TRUE(listed(day, 1)->isSplit);
    EXPECT_EQ(listed(day, 2)->orderStatus, OrderStatus::merge);

    // Only the main order is named. The server has to work out from it that order 2 is to be set
    // free.
    awaitTask(repository.joinOrSplitOrderHeader({headerOf(main)}, QStringLiteral("20260115"),
                                                QStringLiteral("release_join")));
    day = awaitTask(repository.loadOrderInDay());
    EXPECT_FALSE(listed(day, 1)->isSplit);
    EXPECT_EQ(listed(day, 2)->orderStatus, OrderStatus::Order);
    EXPECT_EQ(awaitTask(repository.loadOrderItems(
                            {{QStringLiteral("store_code"), QStringLiteral("ST01")},
                             {QStringLiteral("table_code"), QStringLiteral("T04")}}))
                  .orderCode,
              2)
        << "the released order is back on its table";
    EXPECT_TRUE(errors.settle().empty());
}

// Covers the three answers of deleteOrderHeader: true for a 200, an exception for a refusal, and
// false for a success status other than 200.
TEST_F(OrderClient, ADeletedOrderStaysDeletedAndOnlyStatus200CountsAsDeleted)
{
    OrderRepository repository;
    ReasonMessage reason;
    reason.reasonCode = QStringLiteral("R01");
    EXPECT_TRUE(awaitTask(repository.deleteOrderHeader(headerOf(demoOrder(2)), reason)));
    const Json body = onlyRequest("POST", "/pos/delete-order/").json();
    EXPECT_EQ(body, Json::parse(R"({"store_code":"ST01","reason_code":"R01","order_sequence":2,
                                    "open_date":"20260115"})"));
    // Deleting does not take the order out of the day's list; it stays there with isDelete set, so
    // readers of the list have to check the flag.
    const OrderListInformation day = awaitTask(repository.loadOrderInDay());
    EXPECT_TRUE(listed(day, 2)->isDelete);

    EXPECT_THROW(awaitTask(repository.deleteOrderHeader(headerOf(demoOrder(2)), reason)),
                 ApiException);
    EXPECT_EQ(errors.waitFor(1).size(), 1u);
    EXPECT_EQ(serverOrder(2)["order_status"], "Deleted");

    // A 201 raises nothing, so the caller has to look at the returned value to learn that the
    // order does not count as deleted.
    server.setFault("POST", "/pos/delete-order/", RouteFault::reply(201, Json{{"data", "OK"}}));
    EXPECT_FALSE(awaitTask(repository.deleteOrderHeader(headerOf(demoOrder(1)), reason)));
}

TEST_F(OrderClient, TheReservationCheckRequestIsWrittenWithoutTheFinalSlashAndAbsorbsFailuresUnseen)
{
    OrderRepository repository;
    awaitTask(repository.updateReservation(demoOrder(1)));
    const RecordedRequest sent = onlyRequest("PUT", "/pos/table-check/reservation/update/");
    EXPECT_EQ(sent.json(), Json::parse(R"({"open_date":"20260115","order_code":1,
                                           "status":"check_req"})"));
    // Shows that the request changed the reservation kept by the server, not just that it was sent
    // in the right form.
    EXPECT_EQ(server.data().get("reservations")[0]["status"], "check_req");

    // An order without reservation, and a server fault: logged only, nothing shown.
    Order unreserved = demoOrder(1);
    // Uses a code that belongs to no reservation, while the rest of the order stays valid.
    unreserved.orderCode = 999;
    EXPECT_NO_THROW(awaitTask(repository.updateReservation(unreserved)));
    server.setFault("PUT", "/pos/table-check/reservation/update/",
                    RouteFault::error(500, "serverDown"));
    EXPECT_NO_THROW(awaitTask(repository.updateReservation(demoOrder(1))));
    // One accepted call, one for the unknown order and one into the 500. The count proves that the
    // quiet calls did reach the server and were not skipped by the client.
    EXPECT_EQ(server.requests().count("PUT", "/pos/table-check/reservation/update/"), 3u);
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(OrderClient, CookingStatusListsSendBothKeysAndActionsMoveTheLine)
{
    OrderRepository repository;
    // Both filters hold two values, which are joined with commas in the query. The two tables have
    // an order of two lines each, hence four lines.
    const QList<MenuStatusInfo> lines = awaitTask(repository.loadMenuStatusInfo(
        {StatusCooking::Normal, StatusCooking::Cooking}, {"T03", "T04"}));
    RecordedRequest sent = onlyRequest("GET", "/pos/order/status-menu-list/");
    EXPECT_EQ(sent.queryItem("status_list"), "Normal,Cooking");
    EXPECT_EQ(sent.queryItem("table_code_list"), "T03,T04");
    // Searching backwards from position 0 can match only at the start, so this checks that
    // status_list comes first in the query.
    EXPECT_EQ(sent.query.rfind("status_list=", 0), 0u);
    ASSERT_EQ(lines.size(), 4);

    server.requests().clear();
    // Empty lists mean no filter: both keys are still sent, but blank, and the server returns all
    // four lines.
    EXPECT_EQ(awaitTask(repository.loadMenuStatusInfo({}, {})).size(), 4);
    EXPECT_EQ(onlyRequest("GET", "/pos/order/status-menu-list/").query,
              "status_list=&table_code_list=");

    const std::optional<MenuStatusInfo> cooking =
        awaitTask(repository.updateMenuStatusInfo(lines[0], ActionStatusCooking::cook));
    ASSERT_TRUE(cooking);
    EXPECT_EQ(cooking->info.status, StatusCooking::Cooking);
    const Json body = onlyRequest("POST", "/pos/order/update-status-menu/").json();
    EXPECT_EQ(body["action"], "cook");
    // The line goes out just as it was loaded, with its old status; the new one is told by the
    // action and read from the reply.
    EXPECT_EQ(body["status_menu"], lines[0].toJson());
    // Asks the server again instead of trusting the reply: filtering by Cooking must now find one
    // line, the one that was sent.
    const QList<MenuStatusInfo> nowCooking =
        awaitTask(repository.loadMenuStatusInfo({StatusCooking::Cooking}, {}));
    ASSERT_EQ(nowCooking.size(), 1);
    EXPECT_EQ(nowCooking[0].info, lines[0].info);

    // A 200 that brings no line back gives an empty optional and no exception, so callers must
    // test the result even when nothing was thrown.
    server.setFault("POST", "/pos/order/update-status-menu/", RouteFault::reply(200));
    EXPECT_FALSE(awaitTask(repository.updateMenuStatusInfo(lines[1], ActionStatusCooking::cook)));
}

TEST_F(OrderClient, ResendIsTrueOnlyFor200)
{
    OrderRepository repository;
    const Order order = demoOrder(1);
    EXPECT_TRUE(awaitTask(repository.resend(order.items[0], order.openDate, 1)));
    const Json body = onlyRequest("POST", "/pos/resend-order-item/").json();
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"order_item", "open_date", "order_sequence"}));
    EXPECT_EQ(body["order_item"]["order_line"], 1);
    // The server counts the resends on the line itself, so the 1 shows that the first line was
    // hit, and hit once.
    EXPECT_EQ(serverOrder(1)["items"][0]["resent"], 1);

    // A 201 gives false without an alert. False alone therefore does not tell whether the staff
    // have already been shown a message.
    server.setFault("POST", "/pos/resend-order-item/",
                    RouteFault::reply(201, Json{{"data", "OK"}}));
    EXPECT_FALSE(awaitTask(repository.resend(order.items[0], order.openDate, 1)));
    EXPECT_TRUE(errors.settle().empty());
}

} // namespace
