#include "tests/integration/table_order_holder/table_order_test_support.h"

#include "app/core/translator.h"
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
    EXPECT_EQ(notifier.events, (QStringList{"busy:Opening table...", "done:Opening table...",
                                            "busy:Updating...", "done:Updating..."}));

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
    extra.quantity = -1;
    const_cast<Order &>(*holder->order()).items.append(extra);
    const size_t before = patches().size();
    run(UpdateOrderTableRequested{false, false});
    EXPECT_EQ(names(), (Names{"Loading", "ActionFailure", "OrderUpdateSuccess"}));
    EXPECT_EQ(last<TableOrderActionFailure>()->message,
              brevane::tr(QStringLiteral("clientNotification.sumQuantityIsNegative")));
    EXPECT_EQ(patches().size(), before);
}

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
        EXPECT_EQ(notifier.events.filter(QStringLiteral("busy:")).size(),
                  notifier.events.filter(QStringLiteral("done:")).size());
    }
    EXPECT_TRUE(serverLinesOf(server, sequence).empty());
    server.clearFaults();
    run(UpdateOrderTableRequested{false, false});
    EXPECT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr);
    EXPECT_EQ(serverLinesOf(server, sequence).size(), 1u);
}

TEST_F(TableOrderTest, AfterALostReplyTheNextSendCarriesWhatChangedSince)
{
    // Two P001 and a P002 sent; the server takes them but its reply is lost. The staff then
    // change the lines still shown as unsent, and send again.
    FaultProxy proxy(server.port());
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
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
        proxy.setFault("PATCH", "/pos/tables/", ProxyFault::of(ProxyFault::Kind::ResetAfter));
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<TableOrderActionFailure>(), nullptr);
        ASSERT_EQ(serverLinesOf(server, sequence).size(), 2u) << "the server took the lines";
        c.change();
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr) << names().size();
        Units units;
        for (const auto &[code, expected] : c.units)
            units[code] = 0;
        for (const Json &line : serverLinesOf(server, sequence))
            units[line.value("menu_code", "")] += line.value("quantity", qint64(0));
        EXPECT_EQ(units, c.units);
    }
}

TEST_F(TableOrderTest, HeldLinesAndResendMarksTravelWithTheNextSend)
{
    openAndLoad();
    run(AddProductToOrder{product("P001"), 1});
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
    ASSERT_EQ(body["items"].size(), 1u);
    EXPECT_EQ(body["items"][0].value("is_new", Json()), "printout");
    EXPECT_EQ(body["items"][0].value("printout", Json()), "Print");
    EXPECT_EQ(body["items"][0].value("printkb", Json()), "8");

    reload();
    run(RefreshOrderItemsRequest{});
    run(ResendRequest{}); // nothing selected: every line
    EXPECT_EQ(names(), (Names{"Loading", "OrderUpdateSuccess"}));
    run(UpdateOrderTableRequested{false, false});
    body = patches().back();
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
    run(ResendOrderItemRequest{});
    EXPECT_TRUE(seen.empty()) << "ignored without a selected line";
    run(SelectOrderItemRequest{0});
    run(ResendOrderItemRequest{});
    EXPECT_EQ(names(), (Names{"ResendOrderItemRequestSuccess"}));
    EXPECT_EQ(server.requests().count("POST", "/api/pos/resend-order-item/"), 1u);
    EXPECT_EQ(serverLinesOf(server, *holder->orderSequence())[0].value("resent", 0), 1);

    server.setFault("POST", "/pos/resend-order-item/",
                    RouteFault::reply(201, Json{{"data", "OK"}}));
    run(ResendOrderItemRequest{});
    EXPECT_EQ(names(), (Names{"ResendOrderItemRequestFailed"}));
    EXPECT_FALSE(lines()[0].printStatus.has_value()) << "the line stays marked";
}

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
    if (const QByteArray dir = qgetenv("BREVANE_TABLE_ORDER_CHECK_PNG"); !dir.isEmpty())
        check.save(QString::fromLocal8Bit(dir));
    EXPECT_TRUE(notifier.alerts().isEmpty());
    EXPECT_DOUBLE_EQ(holder->order()->billTotalPrice, 0) << "the check is computed on a copy";
}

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
    pumpEvents(100);
    EXPECT_EQ(notifier.alerts(),
              (QStringList{QStringLiteral("alert:") +
                           brevane::tr(QStringLiteral("clientError.printerNotAvailable"))}));
    EXPECT_TRUE(printer.jobs().isEmpty());
}

} // namespace
} // namespace brevane::test
