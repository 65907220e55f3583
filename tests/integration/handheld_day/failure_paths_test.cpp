// The waiter's day when things go wrong: the store server refusing, late or gone, the printer
// refusing, the push broker gone. Each path starts from a signed-in handheld and is driven by taps
// only; it checks what the waiter sees and what the server and the printer hold.
#include "tests/integration/handheld_day/handheld_day_rig.h"
#include "tests/integration/handheld_day/till_bill.h"

#include "app/application/payment/paid_before.h"

#include "app/application/menu_status/menu_status_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/application/table/floor_refresh_countdown.h"
#include "app/application/table/table_bloc.h"
#include "app/core/app_data.h"
#include "app/core/pipe.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/screens/check_bill/check_bill_screen.h"
#include "app/view_mobile/screens/cooking_status/menu_status_screen.h"
#include "app/view_mobile/screens/cooking_status/setup_fcm_cooking.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/order_detail/body_bill_check.h"
#include "app/view_mobile/screens/order_detail/order_check_screen.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/outlet/outlet_screen.h"
#include "app/view_mobile/screens/payment/payment_emoney.h"
#include "app/view_mobile/screens/payment/payment_screen.h"
#include "app/view_mobile/screens/promotion/e_promotion_button.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/screens/purchase_product/catalog_groups.h"
#include "app/view_mobile/screens/purchase_product/purchase_product_screen.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/widgets/snack_bar.h"
#include "tests/support/receipt_amounts.h"
#include "tests/support/store_server/handheld_order_demo.h"
#include "tests/support/store_server/order_state.h"
#include "tests/support/test_env.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

namespace brevane::test {
namespace {

// The bill of the half-eaten order on H01: two beef phos 130,000 less the one taken back 65,000,
// the coffee 35,000 with its 8% on top 2,800, the chicken pho 60,000 with its extra beef 15,000
// and egg 10,000.
constexpr double kDetailOrderBill = 187800;

using mobile::OrderDetailScreen;
using mobile::OutletScreen;
using mobile::PaymentScreen;
using mobile::PurchaseProductScreen;

// A signed-in waiter's handheld on the manual clock: the floor's countdown and the e-money
// page's ticks advance only when the test moves the clock.
class HandheldFailures : public HandheldDay
{
protected:
    HandheldFailures()
    {
        env.settings.config([](FileReader::Settings &s) { s.timeInterval = kInterval; });
        FloorRefreshCountdown::resetTimeInterval();
    }
    ~HandheldFailures() override { FloorRefreshCountdown::resetTimeInterval(); }

    static constexpr int kInterval = 5;

    // Moves the clock a second at a time until `done` holds.
    bool tickUntil(const std::function<bool()> &done)
    {
        return waitUntil([&] {
            if (done())
                return true;
            clock.advance(1000);
            pumpEvents(10);
            return done();
        });
    }

    // The top screen's tile of the floor tapped: the floor with its first area's tiles.
    OutletScreen *toTheFloor()
    {
        if (!tapTopTile(mobile::Routes::outlet))
            return nullptr;
        auto *floor = waitForPage<OutletScreen>();
        if (!floor || !waitUntil([&] { return !floor->tiles().isEmpty(); }))
            return nullptr;
        pumpEvents(20);
        return floor;
    }
    // The floor's tile of `tableCode` tapped: its order's detail, loaded.
    OrderDetailScreen *openOrderOf(const QString &tableCode)
    {
        if (!tap(QStringLiteral("table_") + tableCode))
            return nullptr;
        auto *detail = waitForPage<OrderDetailScreen>();
        if (!detail || !waitUntil([&] { return settled(detail->orderDetailBloc()); }))
            return nullptr;
        pumpEvents(20);
        return detail;
    }
    static bool settled(OrderDetailBloc &bloc)
    {
        return bloc.runningHandlers() == 0 && holds_alternative<order_detail::Loaded>(bloc.state());
    }
    // The detail's add button tapped: the basket with its catalog.
    PurchaseProductScreen *openBasket()
    {
        if (!tap(QStringLiteral("sendOrAddButton")))
            return nullptr;
        auto *basket = waitForPage<PurchaseProductScreen>();
        if (!basket || !waitUntil([&] {
                return basket->body()->productGroup()->tileOf(QStringLiteral("F102")) != nullptr;
            }))
            return nullptr;
        pumpEvents(20);
        return basket;
    }
    // Taps the product tile of `code`; true once the basket holds `lines` lines.
    static bool addProduct(PurchaseProductScreen *basket, const QString &code, qsizetype lines)
    {
        QWidget *button = waitForTappable([&]() -> QWidget * {
            mobile::CatalogProductTile *tile = basket->body()->productGroup()->tileOf(code);
            return tile ? tile->button() : nullptr;
        });
        if (!button)
            return false;
        tap(button);
        return waitUntil([&] { return basketLines(basket).size() == lines; });
    }
    // The basket's lines as "code x quantity".
    static QStringList basketLines(PurchaseProductScreen *basket)
    {
        QStringList lines;
        if (const auto *shown =
                get_if<purchase_product::Loaded>(&basket->purchaseProductBloc().state())) {
            for (const OrderItem &line : shown->order.items)
                lines << line.menuCode + QStringLiteral(" x") + QString::number(line.quantity);
        }
        return lines;
    }

    // From the order detail: the check bill, then its next button, the payment screen loaded.
    PaymentScreen *openPayment()
    {
        if (!tap(QStringLiteral("action.payment")))
            return nullptr;
        auto *checkBill = waitForPage<mobile::CheckBillScreen>();
        if (!checkBill || !waitUntil([&] { return settled(checkBill->orderDetailBloc()); }))
            return nullptr;
        if (!tap(QStringLiteral("action.next")))
            return nullptr;
        auto *payment = waitForPage<PaymentScreen>();
        if (!payment || !waitUntil([&] {
                return settled(*payment->orderDetailBloc()) &&
                       !payment->detailBill()->rows().isEmpty() &&
                       payment->promotionList()->tabBar()->count() > 0;
            }))
            return nullptr;
        pumpEvents(20);
        return payment;
    }
    // Signed in, then by taps the floor, the order of `tableCode` and its basket.
    PurchaseProductScreen *toTheBasketOf(const QString &tableCode)
    {
        startSignedIn();
        if (HasFatalFailure() || !toTheFloor() || !openOrderOf(tableCode))
            return nullptr;
        return openBasket();
    }
    // Signed in, then by taps the floor, the order of `tableCode` and its payment screen.
    PaymentScreen *toThePaymentOf(const QString &tableCode)
    {
        startSignedIn();
        if (HasFatalFailure() || !toTheFloor() || !openOrderOf(tableCode))
            return nullptr;
        return openPayment();
    }
    // The end of a payment that went through: the floor on top, one payment posted and the order
    // paid on the server with `charged` as its bill and as much taken, the receipt printed,
    // "Payment received" shown once.
    void expectPaidOnceOnTheFloor(const Json &order, double charged, size_t posted = 1)
    {
        ASSERT_TRUE(waitForPage<OutletScreen>()) << dialogsSaid();
        ASSERT_TRUE(printer.waitForJobs(1, kHandheldDayWaitMs));
        pumpEvents(100);
        EXPECT_EQ(payments(), posted);
        const Json paid = serverOrder(order["id"]);
        EXPECT_EQ(paid.value("is_paid", false), true);
        EXPECT_EQ(paid.value("bill_total_price_exclude_promotions_and_include_tax", 0.0), charged);
        EXPECT_EQ(paid.value("cash_received", 0.0) + paid.value("credit", 0.0) +
                      paid.value("emoney", 0.0),
                  charged);
        EXPECT_TRUE(receiptCut());
        EXPECT_EQ(successesShown(), 1);
    }
    // The due handed over in cash: a double tap on the cash row, the amount typed, update.
    bool payDueInCash(PaymentScreen *payment)
    {
        return payInCash(payment, qint64(payment->orderDetailBloc()->order().due));
    }
    // A double tap, as on an amount row.
    static void doubleTap(QWidget *widget)
    {
        const QPoint at = widget->rect().center();
        sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
        sendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // `amount` handed over in cash, the whole due.
    bool payInCash(PaymentScreen *payment, qint64 amount)
    {
        OrderDetailBloc &bloc = *payment->orderDetailBloc();
        const qint64 due = amount;
        QWidget *cash = waitForTappable([] { return find(QStringLiteral("payment.cash")); });
        if (!cash || due <= 0)
            return false;
        doubleTap(cash);
        if (!waitUntil([] { return find<QLineEdit>(QStringLiteral("amountField")) != nullptr; }))
            return false;
        type(find<QLineEdit>(QStringLiteral("amountField")), QString::number(due));
        if (!tap(QStringLiteral("action.update")))
            return false;
        return waitUntil([&] {
            return settled(bloc) && bloc.order().due == 0 && payment->finishButton()->isEnabled();
        });
    }
    // The due of H01 paid in cash and finished while the server records the payment only after
    // the handheld has stopped waiting: the payment screen, idle, with the time-out's alert open.
    void finishOutwaited(PaymentScreen *&payment)
    {
        payment = toThePaymentOf(QStringLiteral("H01"));
        ASSERT_NE(payment, nullptr);
        ASSERT_TRUE(payDueInCash(payment));
        env.settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(500);
        });
        server.setFault("POST", "/pos/table-payment/", RouteFault::delay(1500).times(1));
        ASSERT_TRUE(tap(QStringLiteral("action.finish")));
        ASSERT_TRUE(waitUntil(
            [&] { return !dialogs().isEmpty() && settled(*payment->orderDetailBloc()); }));
    }
    // finishOutwaited, its alert closed, the late payment on the server and the usual reply
    // time-out back for what follows.
    void outwaitedAndRecordedLate(PaymentScreen *&payment)
    {
        ASSERT_NO_FATAL_FAILURE(finishOutwaited(payment));
        closeAlerts();
        ASSERT_TRUE(waitUntil([&] { return paymentsRecorded() == 1; }));
        env.settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = ApiClient::kDefaultReplyTimeout;
        });
    }

    // ← from a payment page of an order paid elsewhere: its detail, shown paid (no Add, no
    // Payment).
    void backToTheDetailShownPaid()
    {
        ASSERT_TRUE(tapUncovered(QStringLiteral("backButton")));
        auto *detail = waitForPage<OrderDetailScreen>();
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(waitUntil([&] { return detail->orderDetailBloc().isSettled(); }));
        pumpEvents(200);
        EXPECT_FALSE(find(QStringLiteral("sendOrAddButton"))->isEnabled()) << "no lines for it";
        EXPECT_FALSE(find(QStringLiteral("action.payment"))->isEnabled());
        EXPECT_FALSE(find(QStringLiteral("action.orderCheck"))->isEnabled());
    }

    size_t payments() { return count("POST", "/api/pos/table-payment/"); }
    size_t paymentsRecorded()
    {
        const auto all = server.requests().matching("POST", "/api/pos/table-payment/");
        return size_t(std::count_if(all.begin(), all.end(),
                                    [](const RecordedRequest &r) { return r.status == 200; }));
    }
    int successesShown()
    {
        int shown = 0;
        for (SnackBar *bar : frame->findChildren<SnackBar *>())
            shown +=
                bar->text() == brevane::tr(QStringLiteral("clientNotification.paymentSuccess"));
        return shown;
    }
    bool receiptCut()
    {
        const QList<PrinterJob> jobs = printer.jobs();
        return std::any_of(jobs.begin(), jobs.end(), [](const PrinterJob &j) { return j.isCut(); });
    }
    // What the open dialogs say, oldest first.
    static std::string dialogsSaid()
    {
        return dialogTexts().join(QStringLiteral(" | ")).toStdString();
    }
    // Closes the open messages and alerts.
    static void closeAlerts()
    {
        dismissDialogs(QStringLiteral("action.ok"));
        dismissDialogs(QStringLiteral("action.close"));
    }

    // A bun cha (70,000, 10% included) sent to `order` from the cashier's till, a terminal of its
    // own on the same store server; true once the server took it.
    bool anotherTillAdds(const Json &order)
    {
        const Json line = {{"menu_code", "F103"},
                           {"menu_name", "Bun cha"},
                           {"combined_menucd", "F103"},
                           {"parent_code", ""},
                           {"quantity", 1},
                           {"price", 70000},
                           {"price_exclude_vat", 63636.36},
                           {"total_price", 70000},
                           {"total_price_exclude_vat", 63636.36},
                           {"printout", "Print"},
                           {"printkb", "0"},
                           {"is_new", true},
                           {"tax_type", "price_after_tax"},
                           {"tax_code", "10"},
                           {"tax_name", "VAT 10%"},
                           {"tax_value", 10},
                           {"toppings", Json::array()},
                           {"nested_toppings", Json::array()},
                           {"comments", Json::array()},
                           {"promotions", Json::array()},
                           {"order_by", "0"}};
        Json body = Json::object();
        for (const char *key :
             {"store_code", "primary_pos_code", "open_date", "order_sequence", "guest", "race"})
            body[key] = order[key];
        body["pos_code"] = "01";
        body["table_code"] = "H01";
        body["items"] = Json::array({line});
        return askServerAs("S03", "PATCH", QStringLiteral("/api/pos/tables/?num_decimal_places=0"),
                           body)
            .has_value();
    }
    // The amount of the payment screen's row `key` ("payment.total", "payment.due", ...).
    static double billRow(PaymentScreen *payment, const QString &key)
    {
        for (const mobile::DetailBill::Row &row : payment->detailBill()->rowData()) {
            if (row.labelKey == key)
                return row.amount;
        }
        return -1;
    }
    // The one alert of a bill changed at another terminal, naming its new total.
    static QString billChanged(double total)
    {
        return SettlementGate::changedMessage(Pipe::currencyFormat(total, 0));
    }

    // The kitchen's screen starts cooking `line` of `order` (a peer of the store server).
    bool kitchenCooks(const Json &order, const Json &line)
    {
        const Json info = {{"store_code", order["store_code"]},
                           {"open_date", order["open_date"]},
                           {"order_sequence", order["order_sequence"]},
                           {"order_turn", line["order_turn"]},
                           {"order_line", line["order_line"]}};
        return !kitchenPost({{"action", "cook"}, {"status_menu", {{"info", info}}}}).is_null();
    }
    // The status the cooking list shows for `line`, "" when it shows no row of it.
    static QString statusShown(mobile::MenuStatusScreen *list, const Json &line)
    {
        for (mobile::MenuStatusWidget *row : list->grid()->rows()) {
            const auto &info = row->row().info;
            if (info.orderTurn == line.value("order_turn", 0) &&
                info.orderLine == line.value("order_line", 0))
                return toWire(info.status);
        }
        return QString();
    }

    ManualClock clock{QDateTime::currentDateTime()};
};

TEST_F(HandheldFailures, ASendAnswered500KeepsEveryLineInTheBasketAndTheNextSendPostsThemOnce)
{
    const Json order = addHandheldEmptyOrder(server);
    PurchaseProductScreen *basket = toTheBasketOf(QStringLiteral("H02"));
    ASSERT_NE(basket, nullptr);
    ASSERT_TRUE(addProduct(basket, QStringLiteral("F102"), 1));
    ASSERT_TRUE(addProduct(basket, QStringLiteral("F102"), 1));
    ASSERT_TRUE(addProduct(basket, QStringLiteral("F103"), 2));
    const QStringList typed = basketLines(basket);
    EXPECT_EQ(typed, (QStringList{"F102 x2", "F103 x1"}));

    server.setFault("PATCH", "/pos/tables/", RouteFault::error(500, "serverError").times(1));
    ASSERT_TRUE(tap(QStringLiteral("purchaseSend")));
    ASSERT_TRUE(waitUntil([&] {
        return count("PATCH", "/api/pos/tables/") == 1 && !dialogs().isEmpty() &&
               basket->purchaseProductBloc().runningHandlers() == 0;
    }));
    pumpEvents(100);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_EQ(page(), basket) << "the basket stays";
    EXPECT_EQ(basketLines(basket), typed);
    EXPECT_TRUE(serverOrder(order["id"]).value("items", Json::array()).empty());
    shot(QStringLiteral("failure_01_send_500"));
    closeAlerts();
    ASSERT_TRUE(dialogs().isEmpty()) << dialogsSaid();

    ASSERT_TRUE(tap(QStringLiteral("purchaseSend")));
    auto *detail = waitForPage<OrderDetailScreen>();
    ASSERT_NE(detail, nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(detail->orderDetailBloc()); }));
    EXPECT_EQ(count("PATCH", "/api/pos/tables/"), 2u);
    const Json items = serverOrder(order["id"]).value("items", Json::array());
    ASSERT_EQ(items.size(), 2u) << items.dump();
    EXPECT_EQ(items[0].value("menu_code", ""), "F102");
    EXPECT_EQ(items[0].value("quantity", 0), 2);
    EXPECT_EQ(items[1].value("menu_code", ""), "F103");
    EXPECT_EQ(detail->orderDetailBloc().order().items.size(), 2);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
}

TEST_F(HandheldFailures, APaymentTimingOutAlertsOnceKeepsTheScreenAndPayingAgainRecordsOnePayment)
{
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = nullptr;
    ASSERT_NO_FATAL_FAILURE(finishOutwaited(payment));
    pumpEvents(100);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_EQ(page(), payment) << "the payment screen stays";
    EXPECT_EQ(successesShown(), 0);
    EXPECT_TRUE(payment->finishButton()->isEnabled());
    shot(QStringLiteral("failure_02_payment_timeout"));
    closeAlerts();
    ASSERT_TRUE(dialogs().isEmpty()) << dialogsSaid();
    // The late payment has reached the server meanwhile.
    ASSERT_TRUE(waitUntil([&] { return paymentsRecorded() == 1; }));

    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    // The recorded payment is not posted again.
    expectPaidOnceOnTheFloor(order, kDetailOrderBill);
    EXPECT_EQ(serverReceipts().size(), 1u);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
}

// The payment's reply never arrives in time and Finish is tapped again before the server has
// recorded it: the second post reaches the server after the first, which the server then records,
// and is refused as the order is closed. The refusal says nothing of its own: the first payment is
// finished from the server's record (one receipt, the success, the floor).
TEST_F(HandheldFailures, APaymentRefusedAsClosedBehindAnOutwaitedOneFinishesTheOutwaitedOne)
{
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = toThePaymentOf(QStringLiteral("H01"));
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(payDueInCash(payment));
    env.settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = std::chrono::milliseconds(500); });
    // Each post reaches the server late, in the order they were sent.
    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(4000).times(2));
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    ASSERT_TRUE(
        waitUntil([&] { return !dialogs().isEmpty() && settled(*payment->orderDetailBloc()); }));
    closeAlerts();
    env.settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = ApiClient::kDefaultReplyTimeout; });
    ASSERT_EQ(paymentsRecorded(), 0u) << "the first post still waits at the server";

    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    ASSERT_NO_FATAL_FAILURE(expectPaidOnceOnTheFloor(order, kDetailOrderBill, 2));
    ASSERT_TRUE(printer.waitForIdle(kHandheldDayWaitMs));
    pumpEvents(300);
    const auto posts = server.requests().matching("POST", "/api/pos/table-payment/");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].status, 400) << "the second refused as the order is closed";
    EXPECT_EQ(printer.jobs().size(), 1) << "one receipt";
    EXPECT_EQ(serverReceipts().size(), 1u);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(serverOrder(order["id"]))));
}

// Another terminal pays the order while the handheld's payment is on its way: the server refuses
// the handheld's as the order is closed. The first Finish says the order was paid at another
// terminal, prints nothing, and the payment page shows the order paid with nothing to pay.
TEST_F(HandheldFailures, APaymentRefusedAsClosedWithNothingKeptIsAnotherTerminalsPayment)
{
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = toThePaymentOf(QStringLiteral("H01"));
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(payDueInCash(payment));
    Json bill = serverOrder(order["id"]);
    bill["cash_received"] = kDetailOrderBill;
    bill["cash_change"] = 0;
    bill["bill_total_price_exclude_promotions_and_include_tax"] = kDetailOrderBill;
    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(2500).times(1));
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    ASSERT_TRUE(waitUntil([&] { return payments() == 1; }));
    ASSERT_TRUE(askServerAs("S03", "POST",
                            QStringLiteral("/api/pos/table-payment/"
                                           "?num_decimal_places=0&is_checkbill=false"),
                            bill)
                    .has_value());

    ASSERT_NE(waitForDialog(SettlementGate::paidElsewhereMessage()), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(*payment->orderDetailBloc()); }));
    pumpEvents(300);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    const auto posts = server.requests().matching("POST", "/api/pos/table-payment/");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].status, 400) << "the handheld's refused as the order is closed";
    EXPECT_TRUE(printer.jobs().isEmpty()) << "no receipt for another's payment";
    EXPECT_EQ(successesShown(), 0);
    EXPECT_EQ(page(), payment);
    EXPECT_TRUE(payment->orderDetailBloc()->isSettled());
    EXPECT_FALSE(payment->finishButton()->isEnabled()) << "nothing pays it again";
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.due")), 0) << "nothing to pay";
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.cash")), 0)
        << "the cash this handheld keyed was never taken";
    EXPECT_FALSE(payment->promotionList()->isEnabled()) << "no means of payment offered";
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(serverOrder(order["id"]))));
    closeAlerts();
}

// The payment's reply never arrives in time, the server records it late, and the waiter only
// goes back from the payment page: the check-bill page it returns to finishes the recorded
// payment there and then (its receipt, the success), with nothing else tapped. The store server
// files the receipt under the order's POS, or under the handheld's: both are found.
class HandheldLateRecord : public HandheldFailures, public ::testing::WithParamInterface<bool>
{
};

TEST_P(HandheldLateRecord, APaymentRecordedLateIsFinishedByTheWayBackFromThePaymentPage)
{
    if (GetParam()) {
        server.data().updateAll([](Json &documents) {
            documents["receipt_filing"] = "paying_pos";
            return 0;
        });
    }
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = nullptr;
    ASSERT_NO_FATAL_FAILURE(outwaitedAndRecordedLate(payment));
    ASSERT_TRUE(tap(QStringLiteral("backButton")));
    ASSERT_NO_FATAL_FAILURE(expectPaidOnceOnTheFloor(order, kDetailOrderBill));
    pumpEvents(300);
    EXPECT_EQ(printer.jobs().size(), 1) << "one receipt";
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
}

INSTANTIATE_TEST_SUITE_P(ReceiptFiled, HandheldLateRecord, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "UnderThePayingPos"
                                                           : "UnderTheOrdersPos");
                         });

// The payment's reply never arrives in time, the server records it late, and the handheld stops
// and starts again before anything else. The floor shows the table paid: its tap finishes the
// recorded payment first as the way back did before the restart (the receipt printed once from
// the server's record, the success, nothing posted again); the next tap offers the cleaning.
TEST_F(HandheldFailures, APaymentRecordedLateIsFinishedByTheFloorsTapAfterARestart)
{
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = nullptr;
    ASSERT_NO_FATAL_FAILURE(outwaitedAndRecordedLate(payment));
    pumpEvents(100);
    ASSERT_TRUE(printer.jobs().isEmpty());

    restart();
    startSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SettlementGate::isPending(Order::fromJson(serverOrder(order["id"]))))
        << "kept on disk";
    ASSERT_NE(toTheFloor(), nullptr);
    ASSERT_TRUE(tap(QStringLiteral("table_H01")));
    ASSERT_NO_FATAL_FAILURE(expectPaidOnceOnTheFloor(order, kDetailOrderBill, 0));
    ASSERT_TRUE(printer.waitForIdle(kHandheldDayWaitMs));
    pumpEvents(300);
    EXPECT_EQ(printer.jobs().size(), 1) << "one receipt";
    EXPECT_EQ(serverReceipts().size(), 1u);
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(serverOrder(order["id"]))));
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
    shot(QStringLiteral("failure_restart_floor_finishes_payment"));

    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("table_H01")));
    ASSERT_NE(waitForDialog(brevane::tr(QStringLiteral("clearTableQuestion"))), nullptr)
        << dialogsSaid();
    pumpEvents(200);
    EXPECT_TRUE(printer.jobs().isEmpty()) << "nothing printed twice";
    dismissDialogs(QStringLiteral("action.cancel"));
}

// Another terminal takes the payment while the waiter's payment screen is open: Finish reads the
// order first and says it was paid at another terminal; nothing is posted or printed, and the
// order shows paid with no way to pay it again.
TEST_F(HandheldFailures, AnOrderPaidAtAnotherTerminalIsShownPaidAndNeverPaidAgain)
{
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = toThePaymentOf(QStringLiteral("H01"));
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(payDueInCash(payment));
    Json bill = serverOrder(order["id"]);
    bill["cash_received"] = kDetailOrderBill + 20000;
    bill["cash_change"] = 20000;
    bill["bill_total_price_exclude_promotions_and_include_tax"] = kDetailOrderBill;
    ASSERT_TRUE(askServerAs("S03", "POST",
                            QStringLiteral("/api/pos/table-payment/"
                                           "?num_decimal_places=0&is_checkbill=false"),
                            bill)
                    .has_value());
    ASSERT_EQ(serverOrder(order["id"]).value("is_paid", false), true);

    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    ASSERT_NE(waitForDialog(SettlementGate::paidElsewhereMessage()), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(*payment->orderDetailBloc()); }));
    pumpEvents(300);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_EQ(payments(), 1u) << "the other terminal's only";
    EXPECT_TRUE(printer.jobs().isEmpty()) << "no receipt, no drawer, for another's payment";
    EXPECT_EQ(successesShown(), 0);
    EXPECT_TRUE(payment->orderDetailBloc()->isSettled());
    EXPECT_FALSE(payment->finishButton()->isEnabled()) << "nothing pays it again";
    // Shown paid: its bill, nothing left to pay, none of the cash this handheld keyed.
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.total")), kDetailOrderBill);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.due")), 0) << "nothing to pay";
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.cash")), 0)
        << "the cash this handheld keyed was never taken";
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.change")), 0);
    EXPECT_FALSE(payment->promotionList()->isEnabled()) << "no means of payment offered";
    shot(QStringLiteral("failure_paid_elsewhere_payment"));
    closeAlerts();
    // The cash row asks for nothing on a paid order.
    ASSERT_NE(find(QStringLiteral("payment.cash")), nullptr);
    doubleTap(find(QStringLiteral("payment.cash")));
    pumpEvents(200);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("amountField")), nullptr);

    // Back to the check-bill page and the detail: still paid, said no more.
    ASSERT_TRUE(tapUncovered(QStringLiteral("backButton")));
    auto *checkBill = waitForPage<mobile::CheckBillScreen>();
    ASSERT_NE(checkBill, nullptr);
    ASSERT_TRUE(waitUntil([&] { return settled(checkBill->orderDetailBloc()); }));
    pumpEvents(200);
    EXPECT_TRUE(dialogs().isEmpty()) << "said once: " << dialogsSaid();
    EXPECT_FALSE(find(QStringLiteral("action.next"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("action.billCheck"))->isEnabled());
    EXPECT_EQ(checkBill->orderDetailBloc().order().due, 0);
    ASSERT_NO_FATAL_FAILURE(backToTheDetailShownPaid());
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
    EXPECT_EQ(payments(), 1u);
    EXPECT_TRUE(printer.jobs().isEmpty());
}

// Another terminal pays the order while its detail is open: Payment opens the check-bill page,
// which says the order was paid at another terminal and offers nothing to pay; back on the
// detail, the order takes no more lines.
TEST_F(HandheldFailures, AnOrderPaidElsewhereBeforeItsPaymentOpensSaysSoAndTakesNoLines)
{
    const Json order = addHandheldDetailOrder(server);
    startSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(toTheFloor());
    ASSERT_NE(openOrderOf(QStringLiteral("H01")), nullptr);
    Json bill = serverOrder(order["id"]);
    bill["cash_received"] = kDetailOrderBill;
    bill["cash_change"] = 0;
    bill["bill_total_price_exclude_promotions_and_include_tax"] = kDetailOrderBill;
    ASSERT_TRUE(askServerAs("S03", "POST",
                            QStringLiteral("/api/pos/table-payment/"
                                           "?num_decimal_places=0&is_checkbill=false"),
                            bill)
                    .has_value());

    ASSERT_TRUE(tap(QStringLiteral("action.payment")));
    auto *checkBill = waitForPage<mobile::CheckBillScreen>();
    ASSERT_NE(checkBill, nullptr);
    ASSERT_NE(waitForDialog(SettlementGate::paidElsewhereMessage()), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(checkBill->orderDetailBloc()); }));
    pumpEvents(200);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_FALSE(find(QStringLiteral("action.next"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("action.billCheck"))->isEnabled());
    // Nor a voucher, a bill discount or an item discount for it.
    mobile::check_bill::CategoryGrid *grid = checkBill->categoryGrid();
    ASSERT_TRUE(waitUntil([&] { return grid->cells().size() >= 3; }));
    for (QPushButton *cell : grid->cells())
        EXPECT_FALSE(cell->isEnabled()) << cell->objectName().toStdString();
    EXPECT_FALSE(checkBill->ePromotionButton()->isEnabled());
    shot(QStringLiteral("failure_paid_elsewhere_check_bill"));
    EXPECT_EQ(payments(), 1u) << "the other terminal's only";
    EXPECT_TRUE(printer.jobs().isEmpty());
    closeAlerts();

    ASSERT_NO_FATAL_FAILURE(backToTheDetailShownPaid());
}

// Two terminals on one order: the cashier's till adds a line while the waiter's payment screen is
// open. The handheld reads the order before it pays: the new bill is shown with the cash already
// taken and nothing is paid until the waiter takes the new total; the server records all of it.
TEST_F(HandheldFailures, ALineAddedAtTheTillWhileThePaymentIsOpenShowsTheNewBillToBePaidInFull)
{
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = toThePaymentOf(QStringLiteral("H01"));
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(payDueInCash(payment));
    ASSERT_TRUE(anotherTillAdds(order));

    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    ASSERT_NE(waitForDialog(billChanged(kDetailOrderBill + 70000)), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(*payment->orderDetailBloc()); }));
    pumpEvents(100);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_EQ(payments(), 0u) << "the bill of the earlier read is not posted";
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.total")), kDetailOrderBill + 70000);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.cash")), kDetailOrderBill);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.due")), 70000);
    EXPECT_FALSE(payment->finishButton()->isEnabled());
    shot(QStringLiteral("failure_06_bill_changed"));
    closeAlerts();

    ASSERT_TRUE(payInCash(payment, qint64(kDetailOrderBill) + 70000));
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    expectPaidOnceOnTheFloor(order, kDetailOrderBill + 70000);
    EXPECT_EQ(serverOrder(order["id"]).value("bill_total_price", 0.0), 185000 + 70000);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
}

// The till's line arrives after the handheld read the order, while its payment waits at the
// server: the server refuses the bill, the waiter is told once and sees the new bill, and the
// next payment takes the whole of it. Never a line left unpaid inside a paid order.
TEST_F(HandheldFailures, ALineAddedWhileThePaymentIsOnItsWayIsRefusedAndTheNewBillShown)
{
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = toThePaymentOf(QStringLiteral("H01"));
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(payDueInCash(payment));
    OrderDetailBloc &bloc = *payment->orderDetailBloc();

    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(3000).times(1));
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    ASSERT_TRUE(waitUntil([&] { return payments() == 1; }));
    ASSERT_TRUE(anotherTillAdds(order));
    const QString refused = brevane::tr(QStringLiteral("apiError.orderChanged"),
                                        {QString::number(order["order_sequence"].get<qint64>())});
    ASSERT_NE(waitForDialog(refused), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] {
        return settled(bloc) && billRow(payment, QStringLiteral("payment.due")) == 70000;
    })) << billRow(payment, QStringLiteral("payment.due"));
    pumpEvents(100);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_EQ(paymentsRecorded(), 0u);
    EXPECT_EQ(serverOrder(order["id"]).value("is_paid", true), false);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.total")), kDetailOrderBill + 70000);
    closeAlerts();

    ASSERT_TRUE(payInCash(payment, qint64(kDetailOrderBill) + 70000));
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    expectPaidOnceOnTheFloor(order, kDetailOrderBill + 70000, 2);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
}

// A bill check after the till added a line: the check-bill screen reads the order first, shows
// the new line and checks the new bill, never the one it read earlier.
TEST_F(HandheldFailures, ABillCheckAfterTheTillAddedALineShowsAndChecksTheNewBill)
{
    const Json order = addHandheldDetailOrder(server);
    startSignedIn();
    ASSERT_TRUE(toTheFloor() && openOrderOf(QStringLiteral("H01")));
    ASSERT_TRUE(tap(QStringLiteral("action.payment")));
    auto *checkBill = waitForPage<mobile::CheckBillScreen>();
    ASSERT_NE(checkBill, nullptr);
    OrderDetailBloc &bloc = checkBill->orderDetailBloc();
    ASSERT_TRUE(waitUntil([&] { return settled(bloc); }));
    ASSERT_TRUE(anotherTillAdds(order));
    const auto holdsBunCha = [&] {
        return std::any_of(bloc.order().items.begin(), bloc.order().items.end(),
                           [](const OrderItem &line) { return line.menuCode == "F103"; });
    };
    ASSERT_FALSE(holdsBunCha());

    ASSERT_TRUE(tap(QStringLiteral("action.billCheck")));
    ASSERT_NE(waitForDialog(billChanged(kDetailOrderBill + 70000)), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(bloc); }));
    EXPECT_EQ(payments(), 0u);
    EXPECT_TRUE(holdsBunCha());
    EXPECT_EQ(bloc.order().totalAmount, kDetailOrderBill + 70000);
    shot(QStringLiteral("failure_07_bill_check_changed"));
    closeAlerts();

    ASSERT_TRUE(tap(QStringLiteral("action.billCheck")));
    ASSERT_TRUE(waitUntil([&] {
        return serverOrder(order["id"]).value("order_status", "") == "CheckBill";
    })) << dialogsSaid();
    ASSERT_TRUE(printer.waitForJobs(1, kHandheldDayWaitMs)) << "the check-bill slip";
    const Json checked = serverOrder(order["id"]);
    EXPECT_EQ(checked.value("bill_total_price", 0.0), 185000 + 70000);
    EXPECT_EQ(checked.value("bill_total_price_exclude_promotions_and_include_tax", 0.0),
              kDetailOrderBill + 70000);
    EXPECT_EQ(payments(), 1u);
}

TEST_F(HandheldFailures, APrinterRefusingAfterThePaymentAlertsOnceAndTheStackUnwindsWithOnePayment)
{
    const Json order = addHandheldDetailOrder(server);
    PaymentScreen *payment = toThePaymentOf(QStringLiteral("H01"));
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(payDueInCash(payment));

    printer.setRefuseConnections(true);
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    const QString refused = brevane::tr(QStringLiteral("clientError.printerNotAvailable"));
    ASSERT_TRUE(waitUntil([&] { return dialogsSaid().find(refused.toStdString()) == 0; }))
        << dialogsSaid();
    pumpEvents(100);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_EQ(payments(), 1u);
    EXPECT_EQ(serverOrder(order["id"]).value("is_paid", false), true) << "the payment counts";
    shot(QStringLiteral("failure_03_printer_refused"));
    closeAlerts();

    ASSERT_TRUE(waitForPage<OutletScreen>()) << dialogsSaid();
    pumpEvents(100);
    EXPECT_EQ(navigator().depth(), 2) << navigator().routeStack().join(",").toStdString();
    EXPECT_EQ(successesShown(), 1);
    EXPECT_EQ(payments(), 1u) << "no second payment";
    EXPECT_TRUE(printer.jobs().isEmpty());
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
}

TEST_F(HandheldFailures, AStatusRouteAnsweringAfter3sKeepsOnePollInFlightAndAlertsAtMostOnce)
{
    const Json order = addHandheldDetailOrder(server);
    // The wallet answers "paid" to its first status request.
    server.data().updateAll([&](Json &documents) {
        documents["epayments"]["status_script"] = Json::array({"0"});
        return 0;
    });
    PaymentScreen *payment = toThePaymentOf(QStringLiteral("H01"));
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(tapPromotion(payment->promotionList(), QStringLiteral("MOMO")));
    ASSERT_TRUE(waitUntil([&] {
        return settled(*payment->orderDetailBloc()) &&
               payment->orderDetailBloc()->order().due == 0 && payment->finishButton()->isEnabled();
    })) << payment->orderDetailBloc()->order().due;
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    auto *emoney = waitForPage<mobile::PaymentEmoney>();
    ASSERT_NE(emoney, nullptr);
    QWidget *qrTile = waitForTappable(
        [&]() -> QWidget * { return emoney->page(0) ? emoney->page(0)->qrTile() : nullptr; });
    ASSERT_NE(qrTile, nullptr);
    tap(qrTile);
    ASSERT_TRUE(waitUntil([&] { return emoney->page(0)->qrCode() != nullptr; }));
    shot(QStringLiteral("failure_04_emoney_qr"));

    server.setFault("POST", "/pos/epayment-status/", RouteFault::delay(3000));
    const auto inFlight = [&] {
        const auto all = server.requests().matching("POST", "/api/pos/epayment-status/");
        return size_t(std::count_if(all.begin(), all.end(),
                                    [](const RecordedRequest &r) { return r.status == 0; }));
    };
    size_t mostInFlight = 0;
    // A tick a second (of the page's clock) every 100 ms until the late answer is in.
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(1000);
        pumpEvents(100);
        mostInFlight = std::max(mostInFlight, inFlight());
        return count("POST", "/api/pos/epayment-status/") >= 1 && inFlight() == 0;
    }));
    EXPECT_EQ(mostInFlight, 1u);
    EXPECT_EQ(count("POST", "/api/pos/epayment-status/"), 1u) << "no poll while one is waiting";
    server.clearFaults();

    // Paid: the order is paid once, its receipt prints and the stack unwinds to the floor.
    expectPaidOnceOnTheFloor(order, kDetailOrderBill);
    EXPECT_EQ(dialogs().size(), 0) << dialogsSaid();
}

TEST_F(HandheldFailures, TheServerStoppedAndStartedWhileTheFloorIsShownRecoversOnTheNextCountdown)
{
    startSignedIn();
    OutletScreen *floor = toTheFloor();
    ASSERT_NE(floor, nullptr);
    const auto statusOf = [&](const QString &code) {
        for (const TableRef &table : floor->shownTables()) {
            if (table->idText() == code)
                return table->status;
        }
        return TableStatus::Ready;
    };
    ASSERT_EQ(statusOf(QStringLiteral("H03")), TableStatus::Ready);

    server.stop();
    // Another handheld opens H03 while this one cannot reach the server.
    addHandheldSharedTableOrder(server);
    ASSERT_TRUE(tickUntil(
        [&] { return holds_alternative<TableLoadingFailure>(floor->tableBloc().state()); }));
    pumpEvents(100);
    EXPECT_EQ(floor->gridMessage(), brevane::tr(QStringLiteral("clientError.tableLoadFailed")));
    // The outage lasts over another countdown: the floor asks again, and the waiter still has
    // one alert to close.
    int failures = 0;
    QObject::connect(&floor->tableBloc(), &BlocBase::stateChanged, floor, [&] {
        failures += holds_alternative<TableLoadingFailure>(floor->tableBloc().state());
    });
    ASSERT_TRUE(tickUntil([&] { return failures == 1; }));
    pumpEvents(200);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    shot(QStringLiteral("failure_05_server_stopped"));
    closeAlerts();
    shot(QStringLiteral("failure_06_floor_offline"));

    server.start();
    ASSERT_TRUE(tickUntil([&] {
        return statusOf(QStringLiteral("H03")) != TableStatus::Ready &&
               floor->gridMessage().isEmpty();
    })) << floor->gridMessage().toStdString();
    pumpEvents(100);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
    EXPECT_EQ(page(), floor);
    shot(QStringLiteral("failure_07_floor_recovered"));
}

TEST_F(HandheldFailures, TheServerStoppedWhileABasketIsFilledKeepsItsLinesForTheSendAfterItStarts)
{
    const Json order = addHandheldEmptyOrder(server);
    PurchaseProductScreen *basket = toTheBasketOf(QStringLiteral("H02"));
    ASSERT_NE(basket, nullptr);
    ASSERT_TRUE(addProduct(basket, QStringLiteral("F103"), 1));

    server.stop();
    ASSERT_TRUE(addProduct(basket, QStringLiteral("F102"), 2)) << "the basket fills offline";
    ASSERT_TRUE(tap(QStringLiteral("purchaseSend")));
    ASSERT_TRUE(waitUntil([&] {
        return !dialogs().isEmpty() && basket->purchaseProductBloc().runningHandlers() == 0;
    }));
    pumpEvents(100);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_EQ(page(), basket);
    EXPECT_EQ(basketLines(basket), (QStringList{"F103 x1", "F102 x1"}));
    shot(QStringLiteral("failure_08_basket_offline"));
    closeAlerts();

    server.start();
    ASSERT_TRUE(tap(QStringLiteral("purchaseSend")));
    auto *detail = waitForPage<OrderDetailScreen>();
    ASSERT_NE(detail, nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(detail->orderDetailBloc()); }));
    const Json items = serverOrder(order["id"]).value("items", Json::array());
    ASSERT_EQ(items.size(), 2u) << items.dump();
    EXPECT_EQ(count("PATCH", "/api/pos/tables/"), 1u) << "one send reached the server";
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
}

TEST_F(HandheldFailures, ThePushBrokerStoppedShowsNoBannerAndTheCookingListReloadsByRefresh)
{
    const Json order = addHandheldDetailOrder(server);
    // The kitchen's short names, as lines sent from a handheld carry them.
    server.data().updateAll([&](Json &documents) {
        for (Json &held : documents["orders"]) {
            for (Json &line : held["items"])
                line["above_short_name"] = line.value("menu_name", "");
        }
        return 0;
    });
    startSignedIn();
    // The cooking screen of the top screen: its set-up page on the first visit follows H01 and
    // the statuses "Normal" and "Cooking".
    ASSERT_TRUE(tapTopTile(mobile::Routes::cookingStatus));
    auto *setup = waitForPage<mobile::SetupFCMCooking>();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(waitUntil([&] { return setup->isReady() && !setup->tableTiles().isEmpty(); }));
    // Each tile looked up when its turn comes: a tap may build the page's tiles again.
    const std::function<QWidget *()> choices[] = {
        [&] { return setup->statusTile(StatusCooking::Normal); },
        [&] { return setup->statusTile(StatusCooking::Cooking); },
        [&] { return setup->tableTile(QStringLiteral("H01")); }};
    for (const auto &choice : choices) {
        QWidget *tile = waitForTappable(choice);
        ASSERT_NE(tile, nullptr);
        tap(tile);
        ASSERT_TRUE(waitUntil([&] { return setup->pendingTaps() == 0; }));
    }
    ASSERT_TRUE(tap(QStringLiteral("setupFcmOk")));
    auto *list = waitForPage<mobile::MenuStatusScreen>();
    ASSERT_NE(list, nullptr);
    const auto rowsShown = [&] {
        const auto *loaded = get_if<MenuStatusLoaded>(&list->menuStatusBloc()->state());
        return loaded && !list->grid()->isLoading() ? list->grid()->rows().size() : qsizetype(-1);
    };
    ASSERT_TRUE(waitUntil([&] { return rowsShown() > 0; }));
    const qsizetype before = rowsShown();

    // The broker goes: the poll waiting now ends empty and every push request is dropped.
    for (const char *path : {"/push/messages/", "/push/tokens/", "/push/topics/subscribe/",
                             "/push/topics/unsubscribe/"})
        server.setFault("*", path, RouteFault::drop());
    server.pushBroker().shutdown();
    // The kitchen starts cooking the beef pho; the server announces it to the table's topic.
    Json pho;
    const Json held = serverOrder(order["id"]);
    for (const Json &item : held["items"]) {
        if (item.value("menu_code", "") == "F101" && item.value("quantity", 0) > 0)
            pho = item;
    }
    ASSERT_FALSE(pho.is_null());
    const size_t fetches = count("GET", "/api/pos/order/status-menu-list/");
    const qsizetype banners = frame->notifications()->shown().size();
    const size_t polls = count("POST", "/api/push/messages/");
    ASSERT_TRUE(kitchenCooks(order, pho));
    // Past the moment the messaging service would have delivered it: the handheld has asked the
    // broker twice more.
    ASSERT_TRUE(waitUntil([&] { return count("POST", "/api/push/messages/") >= polls + 2; }));
    pumpEvents(200);
    EXPECT_EQ(frame->notifications()->shown().size(), banners) << "no banner";
    EXPECT_EQ(count("GET", "/api/pos/order/status-menu-list/"), fetches) << "no reload by push";
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
    EXPECT_EQ(statusShown(list, pho), QStringLiteral("Normal"));

    ASSERT_TRUE(tap(QStringLiteral("menuStatusRefresh")));
    ASSERT_TRUE(waitUntil([&] {
        return count("GET", "/api/pos/order/status-menu-list/") > fetches &&
               statusShown(list, pho) == QStringLiteral("Cooking");
    })) << statusShown(list, pho).toStdString();
    EXPECT_EQ(rowsShown(), before);
    EXPECT_EQ(frame->notifications()->shown().size(), banners);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
    shot(QStringLiteral("failure_09_cooking_refreshed"));
}

// An order of H02 paid at the till in a split (the chicken pho 60,000 in cash, the bun cha 70,000
// by Visa), one receipt recalled there: the handheld's payment page asks for that bill alone,
// shows the other as paid before, and a 100,000 note pays it with its own change; the post, the
// receipt and the day's net sales are this payment alone, the other receipt stays as it was. So
// too when the rest was first checked on the check-bill page: the check and its payment are the
// rest's alone.
struct HandheldRecallCase
{
    const char *name;
    const char *recallForm;    // the stand-in's "recall_payments"
    bool cardRecalled;         // the card bill's receipt recalled, else the cash bill's
    bool checkedFirst = false; // the bill check of the rest taken first, and paid through it
};

void PrintTo(const HandheldRecallCase &c, std::ostream *os)
{
    *os << c.name;
}

class HandheldRecalledSplit : public HandheldFailures,
                              public ::testing::WithParamInterface<HandheldRecallCase>
{
protected:
    // The receipts print their amounts for the test to read back (the handheld's own switch,
    // once it has started).
    HandheldRecalledSplit() : m_templateBefore(AppData::instance().isUseTemplate)
    {
        env.settings.receipt([](ReceiptConfig::Settings &s) {
            s.receiptTemplate = amountsReceiptTemplate();
            s.printCheckTemplate = {Json{{"type", "qr"}, {"value", "total {{:total}}"}},
                                    Json{{"type", "qr"}, {"value", "guests {{:guest}}"}}};
            s.numberOfCopies = 0;
        });
    }
    ~HandheldRecalledSplit() override { AppData::instance().isUseTemplate = m_templateBefore; }
    const bool m_templateBefore;

    // The order's line of `code` as the server holds it.
    static Json lineOf(const Json &order, const std::string &code)
    {
        for (const Json &line : order.value("items", Json::array())) {
            if (line.value("menu_code", std::string()) == code)
                return line;
        }
        return Json();
    }
    // The day's net sales as the server reckons them from the receipts of POS `pos`.
    double netSales(const Json &order)
    {
        const Json day =
            serverGet(QStringLiteral("/pos/receipts/?pos_code=%1&store_code=%2&open_date=%3")
                          .arg(QString::fromStdString(order.value("pos_code", std::string())),
                               QString::fromStdString(order.value("store_code", std::string())),
                               QString::fromStdString(order.value("open_date", std::string()))));
        return day.value("net_sales", -1.0);
    }
    // The day's guests as the daily report of POS `pos` counts them.
    qint64 guestsOfTheDay(const Json &order)
    {
        const Json report = serverGet(
            QStringLiteral("/pos/get_generated_report/?pos_code=%1&store_code=%2&open_date=%3")
                .arg(QString::fromStdString(order.value("pos_code", std::string())),
                     QString::fromStdString(order.value("store_code", std::string())),
                     QString::fromStdString(order.value("open_date", std::string()))));
        return report.value("guest", qint64(-1));
    }
    // The order's receipts that stand.
    std::vector<Json> standing(const Json &order)
    {
        std::vector<Json> found;
        for (const Json &r : serverReceipts()) {
            if (r.value("order_sequence", Json()) == order.value("order_sequence", Json()) &&
                r.value("open_date", Json()) == order.value("open_date", Json()) &&
                r.value("status", "") == "Normal" && !r.value("is_deleted", false))
                found.push_back(r);
        }
        return found;
    }
    // H02's order paid at the till in a split and the receipt of one bill recalled there, as
    // `c` says; the order, and the receipts recalled and left standing, as the server holds them.
    struct Split
    {
        Json order, recalled, other;
        double salesOfTheSplit = 0;
        qint64 guestsOfTheSplit = 0;
    };
    Split recalledAtTheTill(const HandheldRecallCase &c)
    {
        Split made;
        server.data().updateAll([&](Json &documents) {
            documents["recall_payments"] = c.recallForm;
            return 0;
        });
        const Json created = addHandheldEmptyOrder(server);
        server.data().updateAll([&](Json &documents) {
            Json *order = order_state::findOrder(
                documents, created.value("open_date", std::string()), created["order_sequence"]);
            const Json lines = Json::array({Json{{"menu_code", "F102"},
                                                 {"menu_name", "Chicken pho"},
                                                 {"quantity", 1},
                                                 {"price", 60000},
                                                 {"tax_type", "price_after_tax"},
                                                 {"tax_code", "10"},
                                                 {"tax_name", "VAT 10%"},
                                                 {"tax_value", 10},
                                                 {"printout", "Print"},
                                                 {"is_new", "__all__"}},
                                            Json{{"menu_code", "F103"},
                                                 {"menu_name", "Bun cha"},
                                                 {"quantity", 1},
                                                 {"price", 70000},
                                                 {"tax_type", "price_after_tax"},
                                                 {"tax_code", "10"},
                                                 {"tax_name", "VAT 10%"},
                                                 {"tax_value", 10},
                                                 {"printout", "Print"},
                                                 {"is_new", "__all__"}}});
            order_state::appendLines(*order, lines);
            order_state::recomputeTotals(*order, 0);
            return 0;
        });
        // The split paid at the till.
        const Json order = serverOrder(created["id"]);
        made.order = order;
        const Json cashBill = tillBillOf(order, lineOf(order, "F102"), false);
        const Json cardBill = tillBillOf(order, lineOf(order, "F103"), true);
        EXPECT_TRUE(askServerAs("S03", "POST",
                                QStringLiteral("/api/pos/splitbill-payment/"
                                               "?num_decimal_places=0&is_checkbill=false"),
                                Json::array({cashBill, cardBill}))
                        .has_value());
        const std::vector<Json> split = standing(order);
        EXPECT_EQ(split.size(), 2u);
        if (split.size() != 2)
            return made;
        made.salesOfTheSplit = netSales(order);
        made.guestsOfTheSplit = guestsOfTheDay(order);
        const auto byCard = [](const Json &r) { return r.value("credit", 0.0) > 0; };
        made.recalled = byCard(split[0]) == c.cardRecalled ? split[0] : split[1];
        made.other = byCard(split[0]) == c.cardRecalled ? split[1] : split[0];
        // Recalled at the till. A server keeping the voided payment leaves the till's recall to
        // take it off, one taking every payment off leaves it to put the other bill's back: either
        // way the order then holds the other bill's payment alone.
        EXPECT_TRUE(askServerAs("S03", "POST", QStringLiteral("/api/pos/recall-receipt/"),
                                Json{{"store_code", order["store_code"]},
                                     {"open_date", order["open_date"]},
                                     {"check_number", made.recalled["check_number"]},
                                     {"odseq", order["order_sequence"]},
                                     {"reason_code", "R02"},
                                     {"status", "0"}})
                        .has_value());
        if (std::string(c.recallForm) != "cleared") {
            const Json &kept = c.cardRecalled ? cashBill : cardBill;
            Json payments = serverOrder(created["id"]);
            for (const char *key : {"promotions", "cash_received", "cash", "credit"})
                payments[key] = kept[key];
            EXPECT_TRUE(
                askServerAs("S03", "POST", QStringLiteral("/api/pos/update-payment/"), payments)
                    .has_value());
        }
        return made;
    }
};

TEST_P(HandheldRecalledSplit, ThePaymentPageAsksForTheRecalledBillAndANoteAddsToNothingKept)
{
    const HandheldRecallCase c = GetParam();
    const Split made = recalledAtTheTill(c);
    ASSERT_FALSE(HasFailure());
    const Json &order = made.order;
    const Json &recalled = made.recalled;
    const Json &other = made.other;
    const double salesOfTheSplit = made.salesOfTheSplit;
    const qint64 guestsOfTheSplit = made.guestsOfTheSplit;
    const double due = recalled.value("total_amount", 0.0);

    startSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(toTheFloor());
    ASSERT_NE(openOrderOf(QStringLiteral("H02")), nullptr);

    // The order check: the recalled bill alone, with its guests.
    AppData::instance().isUseTemplate = true;
    printer.clear();
    ASSERT_TRUE(tapUncovered(QStringLiteral("action.orderCheck")));
    auto *check = waitForPage<mobile::OrderCheckScreen>();
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(waitUntil([&] { return settled(check->orderDetailBloc()); }));
    ASSERT_TRUE(tap(QStringLiteral("action.printCheck")));
    ASSERT_TRUE(printer.waitForJobs(1, kHandheldDayWaitMs));
    ASSERT_TRUE(printer.waitForIdle(kHandheldDayWaitMs));
    QStringList marks = receiptMarks(printer.jobs().front().image());
    marks.sort();
    EXPECT_EQ(marks, (QStringList{QStringLiteral("guests %1").arg(recalled.value("guest", 0)),
                                  QStringLiteral("total ") +
                                      QLocale(QLocale::English).toString(qint64(due))}));
    ASSERT_TRUE(tap(QStringLiteral("backButton")));
    ASSERT_NE(waitForPage<OrderDetailScreen>(), nullptr);
    AppData::instance().isUseTemplate = m_templateBefore;

    if (c.checkedFirst) {
        // The bill check of the rest on the check-bill page, back on the floor, the order again.
        ASSERT_TRUE(tap(QStringLiteral("action.payment")));
        auto *checkBill = waitForPage<mobile::CheckBillScreen>();
        ASSERT_NE(checkBill, nullptr);
        ASSERT_TRUE(waitUntil([&] { return settled(checkBill->orderDetailBloc()); }));
        EXPECT_EQ(checkBill->orderDetailBloc().order().totalAmount, due);
        server.requests().clear();
        printer.clear();
        ASSERT_TRUE(tap(QStringLiteral("action.billCheck")));
        ASSERT_TRUE(waitForPage<OutletScreen>()) << dialogsSaid();
        ASSERT_TRUE(printer.waitForJobs(1, kHandheldDayWaitMs)) << "the check";
        ASSERT_TRUE(printer.waitForIdle(kHandheldDayWaitMs));
        EXPECT_EQ(count("POST", "/api/pos/table-payment/"), 0u);
        const auto checked = server.requests().matching("POST", "/api/pos/splitbill-payment/");
        ASSERT_EQ(checked.size(), 1u) << dialogsSaid();
        EXPECT_EQ(checked[0].queryItem("is_checkbill"), std::optional<std::string>("true"));
        const Json check = checked[0].json();
        ASSERT_TRUE(check.is_array() && check.size() == 1) << check.dump();
        EXPECT_EQ(check[0].value("items", Json::array()).size(), 1u);
        EXPECT_EQ(check[0].value("guest", qint64(-1)), recalled.value("guest", qint64(0)));
        // The checked order's detail shows its bill check and goes to its payment at once.
        OrderDetailScreen *reopened = openOrderOf(QStringLiteral("H02"));
        ASSERT_NE(reopened, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return reopened->body()->billCheck() &&
                   !reopened->body()->billCheck()->amountRows().isEmpty();
        }));
        ASSERT_TRUE(tapUncovered(reopened->body()->billCheck()->paymentButton()));
    }
    PaymentScreen *payment = c.checkedFirst ? waitForPage<PaymentScreen>() : openPayment();
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return payment->orderDetailBloc()->runningHandlers() == 0 &&
               !payment->detailBill()->rows().isEmpty();
    }));
    OrderDetailBloc &bloc = *payment->orderDetailBloc();
    shot(QStringLiteral("failure_recalled_split_") + QLatin1String(c.name));
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.total")), due);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.due")), due);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.cash")), 0);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.credit")), 0);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.paidBefore")),
              other.value("total_amount", -1.0));

    // One note of 100,000: more than the due, the rest back as change.
    ASSERT_TRUE(tapPromotion(payment->promotionList(), QStringLiteral("CASH100K")));
    ASSERT_TRUE(waitUntil([&] { return settled(bloc) && bloc.order().cashReceived == 100000; }));
    pumpEvents(50);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.due")), 0);
    EXPECT_EQ(billRow(payment, QStringLiteral("payment.change")), 100000 - due);
    ASSERT_TRUE(payment->finishButton()->isEnabled());
    server.requests().clear();
    printer.clear();
    AppData::instance().isUseTemplate = true;
    ASSERT_TRUE(tap(QStringLiteral("action.finish")));
    ASSERT_TRUE(waitForPage<OutletScreen>()) << dialogsSaid();
    ASSERT_TRUE(printer.waitForJobs(1, kHandheldDayWaitMs));
    ASSERT_TRUE(printer.waitForIdle(kHandheldDayWaitMs));
    pumpEvents(100);

    // A checked rest is paid through its check, else as a further bill of the split.
    const auto posted = server.requests().matching(
        "POST", c.checkedFirst ? "/api/pos/submit-checkbill/" : "/api/pos/splitbill-payment/");
    ASSERT_EQ(posted.size(), 1u) << dialogsSaid();
    EXPECT_EQ(posted[0].status, 200) << posted[0].body;
    EXPECT_EQ(count("POST", "/api/pos/table-payment/"), 0u);
    const Json sent = posted[0].json();
    ASSERT_TRUE(c.checkedFirst ? sent.is_object() : sent.is_array() && sent.size() == 1)
        << sent.dump();
    const Json bill = c.checkedFirst ? sent : sent[0];
    ASSERT_EQ(bill.value("items", Json::array()).size(), 1u);
    EXPECT_EQ(bill["items"][0].value("menu_code", std::string()),
              recalled["items"][0].value("menu_code", std::string()));
    EXPECT_EQ(bill.value("cash_received", -1.0), 100000);
    EXPECT_EQ(bill.value("cash_change", -1.0), 100000 - due);
    EXPECT_EQ(bill.value("credit", -1.0), 0);
    // The guests of the recalled bill: the other bill's are on its receipt still.
    EXPECT_EQ(bill.value("guest", qint64(-1)), recalled.value("guest", qint64(0)));

    const std::vector<Json> after = standing(order);
    ASSERT_EQ(after.size(), 2u);
    const Json &kept = after[0]["check_number"] == other["check_number"] ? after[0] : after[1];
    const Json &paid = &kept == &after[0] ? after[1] : after[0];
    EXPECT_EQ(kept, other);
    const PrintedAmounts taken{due, 100000, 100000 - due, 0};
    EXPECT_EQ(receiptAmounts(paid), taken);
    EXPECT_EQ(netSales(order), salesOfTheSplit);
    EXPECT_EQ(paid.value("guest", qint64(-1)), recalled.value("guest", qint64(0)));
    EXPECT_EQ(kept.value("guest", qint64(0)) + paid.value("guest", qint64(0)), 2);
    EXPECT_EQ(guestsOfTheDay(order), guestsOfTheSplit);
    EXPECT_EQ(serverOrder(order["id"]).value("is_paid", false), true);
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], taken);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogsSaid();
}

// The other bill's receipt filed under a terminal the handheld does not read (POS 03): the
// handheld cannot tell what is still due, says that the terminal that took the order's other
// bills settles it when the bill is to be checked or paid, shows none of it on the payment page
// and takes nothing.
TEST_F(HandheldRecalledSplit, AnOtherReceiptFiledWhereTheHandheldDoesNotLookTakesNothing)
{
    const QString elsewhere =
        brevane::tr(QStringLiteral("clientNotification.standingReceiptsUnplaced"));
    const Split made = recalledAtTheTill(HandheldRecallCase{"Kept_CashRecalled", "kept", false});
    ASSERT_FALSE(HasFailure());
    server.data().update("receipts", [&](Json &list) {
        for (Json &receipt : list) {
            if (receipt.value("check_number", Json()) == made.other["check_number"] &&
                receipt.value("posno", Json()) == made.other["posno"])
                receipt["posno"] = "03";
        }
        return 0;
    });
    startSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(toTheFloor());
    ASSERT_NE(openOrderOf(QStringLiteral("H02")), nullptr);

    // The order check prints nothing of it either.
    printer.clear();
    ASSERT_TRUE(tapUncovered(QStringLiteral("action.orderCheck")));
    auto *check = waitForPage<mobile::OrderCheckScreen>();
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(waitUntil([&] { return settled(check->orderDetailBloc()); }));
    ASSERT_TRUE(tap(QStringLiteral("action.printCheck")));
    ASSERT_NE(
        waitForDialog(brevane::tr(QStringLiteral("clientNotification.standingReceiptsUnplaced"))),
        nullptr)
        << dialogsSaid();
    closeAlerts();
    ASSERT_TRUE(waitUntil([&] { return settled(check->orderDetailBloc()); }));
    pumpEvents(300);
    EXPECT_TRUE(printer.jobs().isEmpty());
    ASSERT_TRUE(tap(QStringLiteral("backButton")));
    ASSERT_NE(waitForPage<OrderDetailScreen>(), nullptr);

    // The check page says so once as it opens, shows none of the bill and checks nothing.
    ASSERT_TRUE(tap(QStringLiteral("action.payment")));
    auto *checkBill = waitForPage<mobile::CheckBillScreen>();
    ASSERT_NE(checkBill, nullptr);
    ASSERT_NE(waitForDialog(elsewhere), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(checkBill->orderDetailBloc()); }));
    pumpEvents(300);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_FALSE(checkBill->menuList()->isVisible()) << "the whole order's lines and prices";
    EXPECT_FALSE(checkBill->billCheckButton()->isEnabled());
    EXPECT_TRUE(checkBill->retryButton()->isVisible());
    closeAlerts();

    // The payment page: it says so once as it opens, shows none of the bill, offers no live
    // Finish and takes no payment; its retry reads the order again and says so again.
    server.requests().clear();
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("action.next")));
    PaymentScreen *payment = waitForPage<PaymentScreen>();
    ASSERT_NE(payment, nullptr);
    OrderDetailBloc &bloc = *payment->orderDetailBloc();
    ASSERT_NE(waitForDialog(elsewhere), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(bloc); }));
    pumpEvents(300);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    EXPECT_TRUE(bloc.paidBefore().unknown);
    EXPECT_TRUE(payment->detailBill()->rows().isEmpty()) << "the whole order's figures";
    EXPECT_TRUE(payment->appliedRows().isEmpty());
    EXPECT_FALSE(payment->finishButton()->isVisible() && payment->finishButton()->isEnabled());
    EXPECT_FALSE(payment->promotionList()->isEnabled());
    ASSERT_TRUE(payment->retryButton()->isVisible());
    shot(QStringLiteral("failure_untold_payment"));
    closeAlerts();
    ASSERT_TRUE(waitUntil([&] { return settled(bloc); }));
    EXPECT_EQ(bloc.order().cashReceived, 0) << "a payment taken";
    // The page's own opening read is behind this count: only the retry's reads come after it.
    const size_t readsBeforeTheRetry = count("GET", "/api/pos/order/");
    ASSERT_TRUE(tapUncovered(payment->retryButton()));
    ASSERT_NE(waitForDialog(elsewhere), nullptr) << dialogsSaid();
    ASSERT_TRUE(waitUntil([&] { return settled(bloc); }));
    pumpEvents(300);
    EXPECT_EQ(dialogs().size(), 1) << dialogsSaid();
    closeAlerts();
    EXPECT_TRUE(payment->detailBill()->rows().isEmpty());
    EXPECT_GT(count("GET", "/api/pos/order/"), readsBeforeTheRetry) << "the retry reads the order";
    for (const char *route :
         {"/api/pos/table-payment/", "/api/pos/splitbill-payment/", "/api/pos/update-payment/"})
        EXPECT_EQ(count("POST", route), 0u) << route;
    EXPECT_TRUE(printer.jobs().isEmpty());
    EXPECT_EQ(standing(made.order).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Recall, HandheldRecalledSplit,
    ::testing::Values(HandheldRecallCase{"Kept_CardRecalled", "kept", true},
                      HandheldRecallCase{"Kept_CashRecalled", "kept", false},
                      HandheldRecallCase{"Cleared_CardRecalled", "cleared", true},
                      HandheldRecallCase{"Cleared_CashRecalled", "cleared", false},
                      HandheldRecallCase{"ClearedAll_CardRecalled", "cleared-all", true},
                      HandheldRecallCase{"ClearedAll_CashRecalled", "cleared-all", false},
                      HandheldRecallCase{"Checked_Kept_CardRecalled", "kept", true, true},
                      HandheldRecallCase{"Checked_Cleared_CashRecalled", "cleared", false, true},
                      HandheldRecallCase{"Checked_ClearedAll_CardRecalled", "cleared-all", true,
                                         true}),
    [](const ::testing::TestParamInfo<HandheldRecallCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace brevane::test
