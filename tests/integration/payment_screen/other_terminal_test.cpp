// Two terminals on one order: the payment screen of this till is open while another terminal
// (a plain REST client of the same store server) adds a line. Only the bill the server holds is
// paid or checked.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/core/translator.h"
#include "app/network/api_client.h"
#include "app/view_desktop/screens/payment/action_button_bottom_widget.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "tests/support/receipt_marks.h"

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr const char *kTerminalPaymentPath = "/api/pos/table-payment/";
constexpr const char *kTerminalSavePath = "/api/pos/update-payment/";
// Demo order 1 (T03) comes to 207,000; another beef pho (65,000, tax included) to 272,000.
constexpr double kHeldTotal = 207000;
constexpr double kNewTotal = 272000;

ActionButtonBottomWidget *actionsOf(PaymentScreen *screen)
{
    return screen->right()->bottom();
}

// The other terminal sends one more beef pho to order 1, as a waiter's handheld would.
QCoro::Task<ApiResponse> anotherBeefPho(Json line)
{
    ApiClient client = co_await ApiClient::create();
    Json body = Json{{"store_code", "ST01"},
                     {"open_date", "20260115"},
                     {"order_sequence", 1},
                     {"items", Json::array({std::move(line)})}};
    const QueryParameters query{{QStringLiteral("num_decimal_places"), QVariant(0)}};
    co_return co_await client.patch(QStringLiteral("/pos/tables/"), body, query);
}

// The business day's order list as any terminal reads it (the handheld's order list shows each
// order's "bill_total_price" over its "bill_total_price_after_promotions").
QCoro::Task<ApiResponse> dayOrderList()
{
    ApiClient client = co_await ApiClient::create();
    co_return co_await client.get(QStringLiteral("/pos/order/list/"));
}

class OtherTerminalTest : public PaymentScreenTest
{
protected:
    // Order 1 as the day's order list lists it.
    Json listedOrder1()
    {
        const ApiResponse reply = awaitTask(dayOrderList());
        EXPECT_EQ(reply.statusCode, 200);
        for (const Json &header : reply.data.value("order_list", Json::array())) {
            if (header.value("order_sequence", Json()) == Json(1))
                return header;
        }
        ADD_FAILURE() << "order 1 is not listed";
        return Json();
    }
    Json order1()
    {
        for (const Json &order : terminal.server.data().get("orders")) {
            if (order.value("order_sequence", Json()) == Json(1))
                return order;
        }
        return Json();
    }
    void addLineFromAnotherTerminal()
    {
        Json line = order1()["items"][0];
        line.erase("order_turn");
        line.erase("order_line");
        line["quantity"] = 1;
        line["total_price"] = 65000;
        line["total_price_exclude_vat"] = 65000;
        line["is_new"] = true;
        const ApiResponse reply = awaitTask(anotherBeefPho(line));
        ASSERT_EQ(reply.statusCode, 200);
        ASSERT_EQ(order1()["items"].size(), 3u);
    }
    // Waits for the holder to be idle with an alert up.
    void waitForAlert(PaymentScreen *screen)
    {
        ASSERT_TRUE(waitUntil(
            [&] { return topDialog() && screen->paymentBloc()->runningHandlers() == 0; }, 10000));
        screen->rebuildNow();
    }
    void dismiss()
    {
        if (QDialog *dialog = topDialog())
            dialog->reject();
        pumpEvents(20);
    }
};

TEST_F(OtherTerminalTest, ALineAddedWhileThePaymentIsOpenIsShownThenPaidWithTheOrder)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    ASSERT_EQ(bloc.total(), kHeldTotal);
    send(screen, CashInRequest{qint64(kHeldTotal)});
    addLineFromAnotherTerminal();

    actionsOf(screen)->payButton()->tap();
    waitForAlert(screen);
    ASSERT_EQ(posts(kTerminalPaymentPath), 0u) << "nothing is paid on the copy read before";
    EXPECT_EQ(bloc.total(), kNewTotal) << "the screen shows the bill the server holds";
    EXPECT_EQ(bloc.currentOrder().items.size(), 3);
    EXPECT_TRUE(
        dialogShows(topDialog(), brevane::tr(QStringLiteral("clientError.orderChangedOnServer"),
                                             {bloc.strTotal()})));
    EXPECT_EQ(order1().value("is_paid", true), false);
    EXPECT_EQ(navigator->routeStack().last(), Routes::payment);
    shoot(QStringLiteral("payment_order_changed_on_server"));
    dismiss();

    // The cashier takes the new total and pays: the whole order, every line on the receipt.
    send(screen, CashInRequest{qint64(kNewTotal)});
    actionsOf(screen)->payButton()->tap();
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }, 10000));
    EXPECT_EQ(posts(kTerminalPaymentPath), 1u);
    const Json paid = order1();
    EXPECT_EQ(paid.value("is_paid", false), true);
    EXPECT_EQ(paid.value("bill_total_price_exclude_promotions_and_include_tax", 0.0), kNewTotal);
    const Json receipts = terminal.server.data().get("receipts");
    ASSERT_FALSE(receipts.empty());
    EXPECT_EQ(receipts.back().value("items", Json::array()).size(), 3u) << "no line left unpaid";
}

// A split of order 1 on the payment screen (one beef pho on the first bill, the other one and
// the coffees on the second) while another terminal adds a beef pho: the second bill takes the
// new line under its own turn and line number, beside the beef pho of the first turn.
TEST_F(OtherTerminalTest, ALineAddedToASplitOrderKeepsItsOwnNumberOnTheLastBill)
{
    navigator->pushNamed(Routes::table);
    Order main = demoOrder(1);
    ASSERT_EQ(main.items.size(), 2);
    OrderItem onePho = main.items[0].copyWith(1);
    onePho.recaculate();
    Order first = main.copyWith(1, QList<OrderItem>{onePho});
    main.items[0] = onePho;
    main.guest -= 1;
    auto *screen = qobject_cast<PaymentScreen *>(navigator->pushNamed(
        Routes::payment, PaymentScreen::routeArgument(std::nullopt, {first, main})));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    PaymentBloc &bloc = *screen->paymentBloc();
    send(screen, CashInRequest{qint64(bloc.total())});
    actionsOf(screen)->payButton()->tap();
    ASSERT_TRUE(waitUntil([&] { return bloc.currentIndex() == 1 && bloc.runningHandlers() == 0; }));
    addLineFromAnotherTerminal();

    send(screen, CashInRequest{qint64(bloc.total())});
    actionsOf(screen)->payButton()->tap();
    waitForAlert(screen);
    ASSERT_EQ(posts(kTerminalPaymentPath), 0u);
    EXPECT_TRUE(
        dialogShows(topDialog(), brevane::tr(QStringLiteral("clientError.orderChangedOnServer"),
                                             {bloc.strTotal()})));
    std::vector<std::pair<qint64, qint64>> phos; // (order turn, quantity) of each beef pho line
    for (const OrderItem &line : bloc.currentOrder().items) {
        if (line.menuCode == QStringLiteral("F101"))
            phos.emplace_back(line.orderTurn, line.quantity);
    }
    EXPECT_EQ(phos, (std::vector<std::pair<qint64, qint64>>{{1, 1}, {2, 1}}));
    dismiss();
}

TEST_F(OtherTerminalTest, ACheckPrintedAfterAnotherTerminalAddedALineCarriesTheNewTotal)
{
    // The check prints its total as a QR code, read back from the paper.
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        s.printCheckTemplate = {Json{{"type", "qr"}, {"value", "total {{:total}}"}}};
    });
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    addLineFromAnotherTerminal();

    actionsOf(screen)->checkButton()->tap();
    waitForAlert(screen);
    EXPECT_EQ(posts(kTerminalSavePath), 0u) << "nothing is saved from the copy read before";
    EXPECT_EQ(bloc.total(), kNewTotal);
    EXPECT_TRUE(
        dialogShows(topDialog(), brevane::tr(QStringLiteral("clientError.orderChangedOnServer"),
                                             {bloc.strTotal()})));
    pumpEvents(200);
    EXPECT_TRUE(printer.jobs().isEmpty()) << "no check of the old bill";
    dismiss();

    actionsOf(screen)->checkButton()->tap();
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    pumpEvents(200);
    ASSERT_EQ(printer.jobs().size(), 1) << "one check";
    const QStringList marks = receiptMarks(printer.jobs().front().image());
    EXPECT_EQ(marks, QStringList{"total 272,000"})
        << "the printed check's total is the new bill's: " << marks.join('|').toStdString();
    EXPECT_EQ(posts(kTerminalSavePath), 1u);
    EXPECT_EQ(listedOrder1().value("bill_total_price_after_promotions", 0.0), kNewTotal)
        << "the check and the listed total are the new bill's";
    EXPECT_EQ(topDialog(), nullptr);
}

// A check print changes no total the order keeps; a line sent afterwards by another terminal
// changes them all: every terminal lists the bill of the lines.
TEST_F(OtherTerminalTest, ALineSentAfterACheckPrintIsInEveryTotalTheOrderKeeps)
{
    // An earlier bill of the two lines, reckoned at a terminal, left its total and what was due
    // on the order.
    terminal.server.data().updateAll([](Json &documents) {
        for (Json &order : documents["orders"]) {
            if (order.value("order_sequence", Json()) == Json(1)) {
                order["due"] = kHeldTotal;
                order["bill_total_price_exclude_promotions_and_include_tax"] = kHeldTotal;
            }
        }
        return 0;
    });
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    ASSERT_EQ(bloc.total(), kHeldTotal);
    actionsOf(screen)->checkButton()->tap();
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    ASSERT_TRUE(waitUntil(
        [&] { return bloc.runningHandlers() == 0 && posts(kTerminalSavePath) == 1; }, 20000));
    EXPECT_EQ(order1().value("due", Json()), Json(kHeldTotal)) << order1().dump();
    EXPECT_EQ(order1().value("bill_total_price_exclude_promotions_and_include_tax", Json()),
              Json(kHeldTotal));

    addLineFromAnotherTerminal();
    const Json listed = listedOrder1();
    // The lines, and the coffees' tax added on top of them.
    EXPECT_EQ(listed.value("bill_total_price", 0.0) + listed.value("sotogokei", 0.0), kNewTotal);
    EXPECT_EQ(listed.value("bill_total_price_after_promotions", 0.0), kNewTotal);
    const Json held = order1();
    EXPECT_EQ(held.value("due", Json()), Json(kNewTotal)) << held.dump();
    EXPECT_EQ(held.value("bill_total_price_exclude_promotions_and_include_tax", Json()),
              Json(kNewTotal));
}

TEST_F(OtherTerminalTest, AStaleBillTheServerRefusesShowsItsMessageAndTheNewTotalAndPaysNothing)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    send(screen, CashInRequest{qint64(kHeldTotal)});
    // The other terminal's line lands between the till's last read and its payment: the
    // payment waits at the server while the line is added, and the server refuses its bill.
    terminal.server.setFault("POST", "/pos/table-payment/", RouteFault::delay(2000).times(1));
    actionsOf(screen)->payButton()->tap();
    ASSERT_TRUE(waitUntil([&] { return posts(kTerminalPaymentPath) == 1; }, 10000));
    addLineFromAnotherTerminal();
    ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }, 10000));
    screen->rebuildNow();

    const std::vector<HttpError> &errors = terminal.errors.settle();
    ASSERT_EQ(errors.size(), 1u) << "the server's message, once";
    EXPECT_EQ(errors.front().message, QStringLiteral("apiError.orderChanged"));
    EXPECT_EQ(topDialog(), nullptr) << "the till adds no alert of its own";
    EXPECT_EQ(bloc.total(), kNewTotal) << "the new total is shown";
    EXPECT_EQ(order1().value("is_paid", true), false);
    pumpEvents(200);
    EXPECT_TRUE(printer.jobs().isEmpty()) << "no receipt, no drawer";
    EXPECT_EQ(navigator->routeStack().last(), Routes::payment);
}

} // namespace
