// The till's money paths through a fault proxy, one step past the failure: the cashier comes
// back to the bill another way (another button, the back button, keys the cash again) or another
// terminal acts on the order meanwhile. Whatever the way back, the till finishes exactly what the
// server recorded, once, and prints it from the server's record.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/application/splitbill/splitbill_bloc.h"
#include "app/core/translator.h"
#include "app/database/database_handler.h"
#include "app/network/api_client.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_content.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_screen.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/owner_staff.h"
#include "tests/support/receipt_marks.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>

using namespace brevane;
using namespace brevane::test;

namespace {

using Kind = ProxyFault::Kind;

// Each cell is named after the moment whose request fails (the fault suite's entries run them).
enum class Way {
    PayLostThenRekeyedCash,
    PayLostThenBillCheck,
    PayResetBeforeThenPaidElsewhere,
    PaySignedInAgainAsAnotherStaff,
    BillCheckLostThenBackAndPay,
    CheckBillPayLostThenBack,
    CheckBillPayLostThenBackWithTheServerAway,
    CheckBillPayAfterAnotherTerminalsChange,
    PayInFlightAtTimeOutThenPaidAgain,
    PayGatewayErrorAfterRecorded,
    PayResetBeforeThenAnotherStaffPaidTheSameAmounts,
    CheckBillPayResetBeforeThenPaidElsewhere,
    PayLostThenRestarted,
    CheckBillSplitSecondRefusedThenBack,
    PayLostThenRestartedThenPaymentScreen,
    PaidElsewhereBeforeThePaymentScreenOpens,
};

const char *wayName(Way way)
{
    switch (way) {
    case Way::PayLostThenRekeyedCash:
        return "Pay_LostThenRekeyedCash";
    case Way::PayLostThenBillCheck:
        return "Pay_LostThenBillCheck";
    case Way::PayResetBeforeThenPaidElsewhere:
        return "Pay_ResetBeforeThenPaidElsewhere";
    case Way::PaySignedInAgainAsAnotherStaff:
        return "Pay_SignedInAgainAsAnotherStaff";
    case Way::BillCheckLostThenBackAndPay:
        return "BillCheck_LostThenBackAndPay";
    case Way::CheckBillPayLostThenBack:
        return "CheckBillPay_LostThenBack";
    case Way::CheckBillPayLostThenBackWithTheServerAway:
        return "CheckBillPay_LostThenBackWithTheServerAway";
    case Way::CheckBillPayAfterAnotherTerminalsChange:
        return "CheckBillPay_AfterAnotherTerminalsChange";
    case Way::PayInFlightAtTimeOutThenPaidAgain:
        return "Pay_InFlightAtTimeOutThenPaidAgain";
    case Way::PayGatewayErrorAfterRecorded:
        return "Pay_GatewayErrorAfterRecorded";
    case Way::PayResetBeforeThenAnotherStaffPaidTheSameAmounts:
        return "Pay_ResetBeforeThenAnotherStaffPaidTheSameAmounts";
    case Way::CheckBillPayResetBeforeThenPaidElsewhere:
        return "CheckBillPay_ResetBeforeThenPaidElsewhere";
    case Way::PayLostThenRestarted:
        return "Pay_LostThenRestarted";
    case Way::CheckBillSplitSecondRefusedThenBack:
        return "CheckBillPay_SplitSecondRefusedThenBack";
    case Way::PayLostThenRestartedThenPaymentScreen:
        return "Pay_LostThenRestartedThenPaymentScreen";
    case Way::PaidElsewhereBeforeThePaymentScreenOpens:
        return "Pay_PaidElsewhereBeforeThePaymentScreenOpens";
    }
    return "?";
}

constexpr const char *kPayment = "/pos/table-payment/";
constexpr const char *kSubmit = "/pos/submit-checkbill/";
// Hall 3's pho and bun cha.
constexpr qint64 kBill = 130000;
// One more pho.
constexpr qint64 kPho = 60000;

// A receipt that prints as QR codes what the test compares with the server's record: its check
// number, staff, total, change, every payment row and the receipt's own QR text.
QList<Json> recordTemplate()
{
    return {Json{{"type", "qr"}, {"value", "check {{:checkNumber}}"}},
            Json{{"type", "qr"}, {"value", "staff {{:username}}"}},
            Json{{"type", "qr"}, {"value", "total {{:total}}"}},
            Json{{"type", "qr"}, {"value", "change {{:changeValue}}"}},
            Json{{"type", "qr"}, {"value", "qr {{:qrString}}"}},
            Json{{"type", "list"},
                 {"key", "paymentList"},
                 {"value", Json{{"type", "qr"}, {"value", "pay {{:name}} {{:value}}"}}}}};
}

// The whole number in a printed amount ("130,000" is 130000).
qint64 digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits.toLongLong();
}

// Another terminal of the store: a plain REST client signed in as the till's staff.
QCoro::Task<ApiResponse> anotherTerminal(QString method, QString path, Json body)
{
    ApiClient client = co_await ApiClient::create();
    const QueryParameters query{{QStringLiteral("num_decimal_places"), QVariant(0)},
                                {QStringLiteral("is_checkbill"), QStringLiteral("false")}};
    if (method == QLatin1String("PATCH"))
        co_return co_await client.patch(path, body, query);
    co_return co_await client.post(path, body, query);
}

// Another terminal where `staffCode` is signed in posts `body` to `path` straight to the server;
// the reply's status.
int anotherStaffPosts(StoreServer &server, const std::string &staffCode, const QString &path,
                      const Json &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.baseUrl() + QStringLiteral("/api") + path +
                                 QStringLiteral("?num_decimal_places=0&is_checkbill=false")));
    request.setRawHeader("Authorization",
                         "Bearer " + QByteArray::fromStdString(server.issueToken(staffCode)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(
        manager.post(request, QByteArray::fromStdString(body.dump())));
    waitUntil([&] { return reply->isFinished(); }, 15000);
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

class SettlementGateCells : public FaultCells, public ::testing::WithParamInterface<Way>
{
protected:
    SettlementGateCells() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
        settings.receipt([](ReceiptConfig::Settings &s) {
            s.isUseTemplate = true;
            s.receiptTemplate = recordTemplate();
            // A check prints the number it was given.
            s.checkBillTemplate = {Json{{"type", "qr"}, {"value", "bill check {{:checkNumber}}"}}};
        });
    }
    ~SettlementGateCells() override { proxy.clearFaults(); }

    // Waits until `condition` holds with the till idle, then lets the screens settle.
    bool settled(const std::function<bool()> &condition)
    {
        const bool held = waitUntil([&] { return condition() && !busy(); }, 15000);
        pumpEvents(300);
        return held;
    }

    // Hall 3's receipts on the server with `status` ("Normal": paid, "CheckBill": waiting).
    std::vector<Json> hall3Receipts(const char *status)
    {
        const Json order = hall3();
        std::vector<Json> found;
        for (const Json &receipt : serverReceipts()) {
            if (receipt.value("order_sequence", Json()) == order.value("order_sequence", Json()) &&
                receipt.value("status", "") == status && !receipt.value("is_deleted", false))
                found.push_back(receipt);
        }
        return found;
    }
    size_t pulses() const
    {
        size_t count = 0;
        for (const PrinterJob &job : printer.jobs())
            count += job.pulses.size();
        return count;
    }
    // The marks of every receipt printed so far.
    QList<QStringList> printedReceipts() const
    {
        QList<QStringList> receipts;
        for (const PrinterJob &job : printer.jobs()) {
            if (!job.rasters.isEmpty())
                receipts << receiptMarks(job.image());
        }
        return receipts;
    }
    // The receipt printed says what the server recorded, field by field.
    static void expectPrintedAsRecorded(const QStringList &marks, const Json &receipt)
    {
        const auto mark = [&](const QString &prefix) {
            for (const QString &text : marks) {
                if (text.startsWith(prefix))
                    return std::optional<QString>(text.mid(prefix.size()));
            }
            return std::optional<QString>();
        };
        EXPECT_EQ(digitsOf(mark(QStringLiteral("check ")).value_or(QString())),
                  receipt.value("check_number", qint64(-1)))
            << marks.join("|").toStdString();
        EXPECT_EQ(mark(QStringLiteral("qr ")),
                  std::optional<QString>(QString::fromStdString(receipt.value("qr_string", ""))))
            << "the receipt's QR code";
        EXPECT_EQ(mark(QStringLiteral("staff ")),
                  std::optional<QString>(QString::fromStdString(receipt.value("staff_name", ""))));
        EXPECT_EQ(digitsOf(mark(QStringLiteral("total ")).value_or(QString())),
                  qint64(receipt.value("total_amount", 0.0)));
        EXPECT_EQ(digitsOf(mark(QStringLiteral("pay Cash ")).value_or(QString())),
                  qint64(receipt.value("cash_received", 0.0)));
        const qint64 change = qint64(receipt.value("cash_change", 0.0));
        EXPECT_EQ(digitsOf(mark(QStringLiteral("change ")).value_or(QString())), change);
    }

    // Hall 3 opened for two with a pho and a bun cha typed, nothing sent yet.
    bool typedOrder()
    {
        if (!cashierToTheFloor() ||
            !waitUntil([] { return cellOf(QStringLiteral("Hall 3")) != nullptr; }))
            return false;
        OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
        return screen && addProduct(screen, 0, QStringLiteral("F102")) &&
               addProduct(screen, 0, QStringLiteral("F103"));
    }
    // `amount` keyed on the open cash panel and applied; the holder's cash once it is in.
    bool keyCash(qint64 amount, const std::function<double()> &received)
    {
        pumpEvents(100);
        for (const QChar digit : QString::number(amount)) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return false;
            pumpEvents(30);
        }
        return tap(QStringLiteral("number_apply_button")) &&
               waitUntil([&] { return received() == double(amount); });
    }
    PaymentBloc *payment() const
    {
        auto *screen = page<PaymentScreen>();
        return screen ? screen->paymentBloc() : nullptr;
    }
    // The payment screen of the typed order, idle; with `cash` keyed on its cash panel.
    bool onPayment(std::optional<qint64> cash)
    {
        if (!typedOrder() || !tap(QStringLiteral("order_payment_button")) ||
            !waitForRoute(Routes::payment, 10000) ||
            !waitUntil([&] { return payment() && payment()->runningHandlers() == 0; }, 10000))
            return false;
        if (!cash)
            return waitUntil([&] { return payment()->total() > 0; });
        if (!tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cashReceived")) != nullptr; }))
            return false;
        return keyCash(*cash, [&] { return payment()->cashReceived(); }) &&
               waitUntil([&] { return payment()->runningHandlers() == 0; });
    }
    // On the check-bill screen (its check printed and cleared from the printer), idle.
    bool onCheckBill()
    {
        const bool route = waitForRoute(Routes::checkBill, 10000);
        const bool job = route && printer.waitForJobs(1, 10000) && printer.waitForIdle(10000);
        const bool idle =
            job && waitUntil([&] { return checkBill() && checkBill()->runningHandlers() == 0; });
        if (!idle)
            ADD_FAILURE() << "check bill: route " << route << " job " << job << " on "
                          << topRoute().toStdString() << " jobs " << printer.jobs().size();
        return idle;
    }
    bool checkBillCash(qint64 amount)
    {
        if (!tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cash_received")) != nullptr; }) ||
            !waitUntil([&] { return checkBill()->runningHandlers() == 0; }))
            return false;
        return keyCash(amount, [&] { return checkBill()->cashReceived(); }) &&
               waitUntil([&] { return checkBill()->runningHandlers() == 0; });
    }
    // The typed order checked by this till and on the check-bill screen, the printer cleared.
    bool checkedOnCheckBill()
    {
        settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
        if (!onPayment(std::nullopt) || !tap(QStringLiteral("bill_check_button")) ||
            !passwordIfAsked() || !onCheckBill())
            return false;
        printer.clear();
        return true;
    }
    // The typed order split into two bills (the pho, then the bun cha), both checked by this
    // till, and on the check-bill screen with both checks printed; the printer cleared.
    bool splitCheckedOnCheckBill()
    {
        settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
        if (!onPayment(std::nullopt) || !firstLineSplitOff() ||
            !waitUntil([&] { return find(QStringLiteral("bill_check_button")) != nullptr; }))
            return false;
        pumpEvents(50);
        printer.clear();
        if (!tap(QStringLiteral("bill_check_button")) || !passwordIfAsked() ||
            !waitForRoute(Routes::checkBill, 10000) || !printer.waitForJobs(2, 10000) ||
            !printer.waitForIdle(10000) ||
            !waitUntil([&] { return checkBill() && checkBill()->runningHandlers() == 0; }))
            return false;
        printer.clear();
        return checkBill()->orders().size() == 2;
    }
    // The receipt the server keeps under `checkNumber`.
    Json receiptOf(qint64 checkNumber)
    {
        for (const Json &receipt : serverReceipts()) {
            if (receipt.value("check_number", qint64(-1)) == checkNumber)
                return receipt;
        }
        return Json();
    }
    // A fault on the next request to `path`, the log cleared.
    void fail(const char *path, Kind kind)
    {
        printer.clear();
        proxy.clearLog();
        proxy.setFault("POST", path, ProxyFault::of(kind));
    }
    // The one alert of the failure, dismissed; the proxy passes everything again.
    void oneAlertDismissed(const char *path)
    {
        ASSERT_TRUE(settled([&] { return proxy.count("POST", path) >= 1 && alerts() > 0; }))
            << dialogTexts().join("|").toStdString();
        EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
        EXPECT_TRUE(printer.jobs().isEmpty()) << "nothing printed for a post not known";
        dismissAlerts();
        proxy.clearFaults();
    }
    // The post of `path`, sent by a tap on `button`, recorded by the server with its reply lost:
    // one alert, nothing printed, the order paid on the server.
    void paidWithItsReplyLost(const char *path, const QString &button)
    {
        fail(path, Kind::ResetAfter);
        ASSERT_TRUE(tap(button));
        oneAlertDismissed(path);
        ASSERT_EQ(hall3().value("is_paid", false), true) << "recorded, its reply lost";
    }
    // Paid once on the server, under the receipt printed once with the drawer once: back on the
    // floor with no alert.
    void expectPaidAndPrintedOnce()
    {
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
        ASSERT_TRUE(printer.waitForIdle(10000));
        pumpEvents(300);
        EXPECT_EQ(hall3().value("is_paid", false), true);
        const std::vector<Json> paid = hall3Receipts("Normal");
        ASSERT_EQ(paid.size(), 1u) << "one payment on the server";
        const QList<QStringList> receipts = printedReceipts();
        ASSERT_EQ(receipts.size(), 1) << "one receipt";
        expectPrintedAsRecorded(receipts.front(), paid.front());
        EXPECT_EQ(pulses(), 1u) << "the drawer once, for the cash this till took";
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
    }

    // Hall 3's bill as the till posts it, paid by another terminal with `cash` handed over.
    Json hall3Bill(qint64 cash)
    {
        Json bill = hall3();
        bill["cash_received"] = cash;
        bill["cash_change"] = cash - kBill;
        if (!bill.value("bill_total_price", Json()).is_number())
            bill["bill_total_price"] = kBill;
        bill["bill_total_price_exclude_promotions_and_include_tax"] = kBill;
        return bill;
    }
    // Nothing printed, no drawer, nothing posted again: "paid at another terminal", once, and
    // the floor.
    void expectPaidElsewhere(const char *path)
    {
        ASSERT_TRUE(settled([&] { return alerts() > 0 && topRoute() == Routes::table; }))
            << topRoute().toStdString() << dialogTexts().join("|").toStdString();
        EXPECT_EQ(dialogTexts(), QStringList{SettlementGate::paidElsewhereMessage()});
        pumpEvents(500);
        EXPECT_TRUE(printer.jobs().isEmpty()) << "not this till's payment";
        EXPECT_EQ(pulses(), 0u);
        EXPECT_EQ(proxy.count("POST", path), 0u) << "nothing posted again";
        EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
        dismissAlerts();
    }
    FaultProxy proxy;
};

TEST_P(SettlementGateCells, TheWayBackFinishesWhatTheServerRecordedOnce)
{
    switch (GetParam()) {
    case Way::PayLostThenRekeyedCash: {
        ASSERT_TRUE(onPayment(kBill));
        ASSERT_NO_FATAL_FAILURE(paidWithItsReplyLost(kPayment, QStringLiteral("paymentButton")));
        // The cashier keys what the guest handed over again, more this time, and pays: the
        // server's record is what is finished (its cash, no change), nothing is posted again.
        ASSERT_TRUE(tap(QStringLiteral("clear_btn")));
        ASSERT_TRUE(keyCash(200000, [&] { return payment()->cashReceived(); }));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(find(QStringLiteral("change_dialog")), nullptr) << "no change was given";
        EXPECT_EQ(proxy.count("POST", kPayment), 1u);
        EXPECT_EQ(hall3Receipts("Normal").front().value("cash_received", 0.0), kBill);
        return;
    }
    case Way::PayLostThenBillCheck: {
        settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
        ASSERT_TRUE(onPayment(kBill));
        ASSERT_NO_FATAL_FAILURE(paidWithItsReplyLost(kPayment, QStringLiteral("paymentButton")));
        // Bill check instead of paying again: the payment the server recorded is finished, no
        // bill check is posted on the paid order.
        ASSERT_TRUE(tap(QStringLiteral("bill_check_button")));
        ASSERT_TRUE(passwordIfAsked());
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(proxy.count("POST", kPayment), 1u) << "no bill check of a paid order";
        EXPECT_TRUE(hall3Receipts("CheckBill").empty());
        return;
    }
    case Way::PayResetBeforeThenPaidElsewhere: {
        ASSERT_TRUE(onPayment(kBill));
        fail(kPayment, Kind::ResetBefore);
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        oneAlertDismissed(kPayment);
        ASSERT_EQ(hall3().value("is_paid", true), false) << "the till's payment never arrived";
        // Another terminal takes the bill meanwhile: 150,000 handed over, 20,000 back.
        Json bill = hall3();
        bill["cash_received"] = 150000;
        bill["cash_change"] = 20000;
        if (!bill.value("bill_total_price", Json()).is_number())
            bill["bill_total_price"] = kBill;
        bill["bill_total_price_exclude_promotions_and_include_tax"] = kBill;
        const ApiResponse taken =
            awaitTask(anotherTerminal(QStringLiteral("POST"), QString::fromLatin1(kPayment), bill));
        ASSERT_EQ(taken.statusCode, 200);
        ASSERT_EQ(hall3().value("is_paid", false), true);
        printer.clear();
        const std::size_t paymentsBefore = proxy.count("POST", kPayment);
        proxy.clearLog();
        // The cashier pays again: told the bill was paid elsewhere, nothing printed, no drawer.
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(settled([&] { return alerts() > 0 && topRoute() == Routes::table; }))
            << dialogTexts().join("|").toStdString();
        EXPECT_EQ(dialogTexts(), QStringList{SettlementGate::paidElsewhereMessage()});
        pumpEvents(500);
        EXPECT_TRUE(printer.jobs().isEmpty()) << "not this till's payment";
        EXPECT_EQ(pulses(), 0u);
        EXPECT_EQ(paymentsBefore, 2u) << "the till's lost one, the other's";
        EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
        // What the server recorded of the lost payment is read once and decides: no second read
        // of the order before a post that does not come.
        EXPECT_EQ(proxy.count("GET", "/pos/order/"), 1u);
        EXPECT_EQ(hall3Receipts("Normal").size(), 1u);
        EXPECT_EQ(hall3Receipts("Normal").front().value("cash_received", 0.0), 150000);
        dismissAlerts();
        return;
    }
    case Way::PaySignedInAgainAsAnotherStaff: {
        addOwner(terminal.server.data());
        ASSERT_TRUE(onPayment(kBill));
        printer.clear();
        proxy.setFault("POST", kPayment, ProxyFault::reply(401, Json{{"detail", "invalidToken"}}));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        // The sign-in comes back over the screen; the owner signs in this time and pays.
        QDialog *pad = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (pad = SignInTerminal::openDialog()) != nullptr; }));
        ASSERT_TRUE(enterPassword(QStringLiteral("9999")));
        ASSERT_TRUE(waitUntil([&] { return signedInCode() == "S09"; }));
        ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
        pumpEvents(200);
        proxy.clearFaults();
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(hall3Receipts("Normal").front().value("staff_name", ""), "Do Van Owner");
        return;
    }
    case Way::BillCheckLostThenBackAndPay: {
        settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
        ASSERT_TRUE(onPayment(std::nullopt));
        fail(kPayment, Kind::ResetAfter);
        ASSERT_TRUE(tap(QStringLiteral("bill_check_button")));
        ASSERT_TRUE(passwordIfAsked());
        oneAlertDismissed(kPayment);
        ASSERT_EQ(hall3Receipts("CheckBill").size(), 1u) << "checked, its reply lost";
        const Json check = hall3().value("dpseq", Json());
        // Back instead of checking again: the recorded check prints once, under the server's
        // number, and the check-bill screen takes its payment.
        ASSERT_TRUE(tap(QStringLiteral("payment_back_button")));
        ASSERT_TRUE(onCheckBill()) << dialogTexts().join("|").toStdString();
        ASSERT_EQ(printedReceipts().size(), 1) << "one check";
        EXPECT_EQ(
            printedReceipts().front(),
            QStringList{
                QStringLiteral("bill check %1").arg(check.get<qint64>(), 6, 10, QLatin1Char('0'))})
            << "under the server's number";
        EXPECT_EQ(pulses(), 0u);
        EXPECT_EQ(Json(checkBill()->currentOrder().dpseq.value_or(0)), check);
        EXPECT_EQ(hall3().value("dpseq", Json()), check) << "the server's check kept";
        EXPECT_EQ(proxy.count("POST", kPayment), 1u) << "not checked again";
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        printer.clear();
        ASSERT_TRUE(checkBillCash(kBill));
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(hall3().value("check_number", Json()), check) << "paid under its check";
        EXPECT_EQ(proxy.count("POST", kSubmit), 1u);
        return;
    }
    case Way::CheckBillPayLostThenBack: {
        ASSERT_TRUE(checkedOnCheckBill()) << dialogTexts().join("|").toStdString();
        const Json check = hall3().value("dpseq", Json());
        ASSERT_TRUE(checkBillCash(kBill));
        ASSERT_NO_FATAL_FAILURE(paidWithItsReplyLost(kSubmit, QStringLiteral("payment_button")));
        // Back instead of paying again: the recorded payment's receipt and drawer follow.
        ASSERT_TRUE(tap(QStringLiteral("check_bill_back")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(hall3().value("check_number", Json()), check);
        EXPECT_EQ(proxy.count("POST", kSubmit), 1u);
        return;
    }
    case Way::CheckBillPayLostThenBackWithTheServerAway: {
        ASSERT_TRUE(checkedOnCheckBill()) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(checkBillCash(kBill));
        ASSERT_NO_FATAL_FAILURE(paidWithItsReplyLost(kSubmit, QStringLiteral("payment_button")));
        // Back while the order cannot be read: said once, the screen closes all the same, and
        // the payment stays remembered for the next way back; nothing printed meanwhile.
        proxy.setFault("GET", "/pos/order/",
                       ProxyFault::reply(500, Json{{"detail", "serverError"}}).always());
        ASSERT_TRUE(tap(QStringLiteral("check_bill_back")));
        ASSERT_TRUE(settled([&] { return alerts() > 0 && topRoute() == Routes::table; }))
            << topRoute().toStdString() << dialogTexts().join("|").toStdString();
        EXPECT_EQ(alerts(), 1) << "the failed read, once: "
                               << dialogTexts().join("|").toStdString();
        EXPECT_TRUE(printer.jobs().isEmpty());
        EXPECT_TRUE(SettlementGate::isPending(Order::fromJson(hall3())));
        EXPECT_EQ(proxy.count("POST", kSubmit), 1u);
        dismissAlerts();
        proxy.clearFaults();
        // The record stays in the local database until the next way back finishes it; the
        // cell leaves nothing behind.
        SettlementGate::forget(Order::fromJson(hall3()));
        return;
    }
    case Way::CheckBillPayAfterAnotherTerminalsChange: {
        ASSERT_TRUE(checkedOnCheckBill()) << dialogTexts().join("|").toStdString();
        const Json check = hall3().value("dpseq", Json());
        ASSERT_TRUE(checkBillCash(kBill));
        proxy.clearLog();
        // Another terminal sends one more pho to the checked order.
        Json line = hall3()["items"][0];
        line.erase("order_turn");
        line.erase("order_line");
        line["quantity"] = 1;
        line["is_new"] = true;
        const Json order = hall3();
        const ApiResponse added =
            awaitTask(anotherTerminal(QStringLiteral("PATCH"), QStringLiteral("/pos/tables/"),
                                      Json{{"store_code", order["store_code"]},
                                           {"open_date", order["open_date"]},
                                           {"order_sequence", order["order_sequence"]},
                                           {"items", Json::array({line})}}));
        ASSERT_EQ(added.statusCode, 200);
        // Pay: the changed bill is shown in one alert naming its total, nothing is submitted.
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        ASSERT_TRUE(settled([&] { return alerts() > 0; }));
        CheckBillBloc *bill = checkBill();
        ASSERT_NE(bill, nullptr);
        ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0; }));
        const double total = bill->total();
        ASSERT_EQ(total, double(kBill + kPho)) << "the new bill is shown";
        EXPECT_EQ(dialogTexts(), QStringList{SettlementGate::changedMessage(bill->strTotal())});
        EXPECT_EQ(proxy.count("POST", kSubmit), 0u);
        EXPECT_TRUE(printer.jobs().isEmpty());
        dismissAlerts();
        // The cashier takes the new total: paid once under the check, every line on the receipt.
        ASSERT_TRUE(checkBillCash(qint64(total)));
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(proxy.count("POST", kSubmit), 1u);
        EXPECT_EQ(hall3().value("check_number", Json()), check);
        EXPECT_EQ(hall3Receipts("Normal").front().value("total_amount", 0.0), total);
        return;
    }
    case Way::PayInFlightAtTimeOutThenPaidAgain: {
        ASSERT_TRUE(onPayment(kBill));
        // A slow server: the post reaches it after the till gave up waiting (2.5 s).
        printer.clear();
        proxy.clearLog();
        proxy.setFault("POST", kPayment, ProxyFault::delay(6000));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(settled([&] { return alerts() > 0; })) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
        dismissAlerts();
        ASSERT_EQ(hall3().value("is_paid", true), false) << "still on its way";
        // Payment again at once; this post reaches the server after the first one landed.
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(20000);
        });
        proxy.setFault("POST", kPayment, ProxyFault::delay(5000));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(proxy.count("POST", kPayment), 2u) << "the retry was refused as closed";
        EXPECT_EQ(hall3Receipts("Normal").front().value("cash_received", 0.0), kBill);
        return;
    }
    case Way::PayGatewayErrorAfterRecorded: {
        ASSERT_TRUE(onPayment(150000));
        printer.clear();
        proxy.clearLog();
        proxy.setFault("POST", kPayment,
                       ProxyFault::after(504, Json{{"detail", "Gateway Time-out"}}));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        oneAlertDismissed(kPayment);
        ASSERT_EQ(hall3().value("is_paid", false), true) << "recorded behind the gateway";
        // Payment again: the server's record is finished, the change it recorded shown.
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(settled([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }))
            << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(tap(QStringLiteral("changeOk")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(proxy.count("POST", kPayment), 1u);
        EXPECT_EQ(hall3Receipts("Normal").front().value("cash_change", 0.0), 20000);
        return;
    }
    case Way::PayResetBeforeThenAnotherStaffPaidTheSameAmounts: {
        addOwner(terminal.server.data());
        ASSERT_TRUE(onPayment(kBill));
        fail(kPayment, Kind::ResetBefore);
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        oneAlertDismissed(kPayment);
        ASSERT_EQ(hall3().value("is_paid", true), false) << "the till's payment never arrived";
        // The owner takes the bill at another terminal with exactly the till's amounts.
        ASSERT_EQ(anotherStaffPosts(terminal.server, "S09", QString::fromLatin1(kPayment),
                                    hall3Bill(kBill)),
                  200);
        ASSERT_EQ(hall3Receipts("Normal").size(), 1u);
        ASSERT_EQ(hall3Receipts("Normal").front().value("cash_received", 0.0), kBill);
        printer.clear();
        proxy.clearLog();
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_NO_FATAL_FAILURE(expectPaidElsewhere(kPayment));
        return;
    }
    case Way::CheckBillPayResetBeforeThenPaidElsewhere: {
        ASSERT_TRUE(checkedOnCheckBill()) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(checkBillCash(kBill));
        fail(kSubmit, Kind::ResetBefore);
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        oneAlertDismissed(kSubmit);
        ASSERT_EQ(hall3().value("is_paid", true), false);
        // Another terminal pays the check: 200,000 handed over.
        Json bill = hall3Bill(200000);
        bill["pos_code"] = "02";
        ASSERT_EQ(anotherStaffPosts(terminal.server, "S03", QString::fromLatin1(kSubmit), bill),
                  200);
        ASSERT_EQ(hall3().value("is_paid", false), true);
        printer.clear();
        proxy.clearLog();
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        ASSERT_NO_FATAL_FAILURE(expectPaidElsewhere(kSubmit));
        return;
    }
    case Way::PayLostThenRestarted: {
        ASSERT_TRUE(onPayment(150000));
        ASSERT_NO_FATAL_FAILURE(paidWithItsReplyLost(kPayment, QStringLiteral("paymentButton")));
        // What was posted is on disk, in the till's local database.
        {
            DatabaseHandler local;
            QSqlQuery rows(local.getDb());
            ASSERT_TRUE(rows.exec(QStringLiteral("SELECT count(*) FROM pending_settlement")) &&
                        rows.next());
            EXPECT_EQ(rows.value(0).toInt(), 1);
        }
        // The till stops before anything else and starts again.
        ASSERT_TRUE(restartTill());
        ASSERT_TRUE(SettlementGate::isPending(Order::fromJson(hall3()))) << "kept on disk";
        ASSERT_TRUE(waitUntil([&] {
            TableCell *cell = cellOf(QStringLiteral("Hall 3"));
            return cell && cell->label() == "Check";
        }));
        printer.clear();
        proxy.clearLog();
        // The floor's tap finishes the till's own payment from the server's record.
        click(cellOf(QStringLiteral("Hall 3")));
        ASSERT_TRUE(settled([] { return find(QStringLiteral("cleanDialog")) != nullptr; }))
            << dialogTexts().join("|").toStdString();
        EXPECT_EQ(alerts(), 1) << "the clean offer only: " << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(tap(QStringLiteral("cleanCancel")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
        return;
    }
    case Way::CheckBillSplitSecondRefusedThenBack: {
        ASSERT_TRUE(splitCheckedOnCheckBill()) << dialogTexts().join("|").toStdString();
        CheckBillBloc *bills = checkBill();
        const qint64 first = bills->orders()[0].dpseq.value_or(0);
        const qint64 second = bills->orders()[1].dpseq.value_or(0);
        ASSERT_NE(first, second);
        proxy.clearLog();
        // The pho: 100,000 for 60,000; its change is shown before the bun cha.
        ASSERT_TRUE(checkBillCash(100000));
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("change_dialog")) != nullptr; }))
            << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(tap(QStringLiteral("change_dialog_ok")));
        ASSERT_TRUE(waitUntil(
            [&] { return bills->currentOrderIndex() == 1 && bills->runningHandlers() == 0; }));
        EXPECT_EQ(proxy.count("POST", kSubmit), 0u) << "nothing sent before the last bill";
        // The bun cha in exact cash: the server takes the pho's bill and refuses this one.
        ASSERT_TRUE(checkBillCash(70000));
        proxy.setFault("POST", kSubmit,
                       ProxyFault::reply(400, Json{{"detail", "checkBillNotFound"},
                                                   {"args", Json::array({second})}})
                           .afterPassing(1));
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        ASSERT_TRUE(settled([&] { return proxy.count("POST", kSubmit) == 2 && alerts() > 0; }))
            << dialogTexts().join("|").toStdString();
        EXPECT_EQ(alerts(), 1) << "the refusal, once: " << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::checkBill);
        shot(QStringLiteral("gate_split_second_bill_refused"));
        ASSERT_EQ(receiptOf(first).value("status", ""), "Normal") << "the pho's bill accepted";
        ASSERT_EQ(receiptOf(second).value("status", ""), "CheckBill") << "the bun cha's refused";
        pumpEvents(300);
        EXPECT_TRUE(printer.jobs().isEmpty()) << "nothing printed before the way back";
        dismissAlerts();
        proxy.clearFaults();
        // Back: the bill the server accepted is finished once, as the server recorded it; the
        // refused one stays to be paid.
        ASSERT_TRUE(tap(QStringLiteral("check_bill_back")));
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the pho's receipt";
        ASSERT_TRUE(printer.waitForIdle(10000));
        pumpEvents(500);
        const QList<QStringList> receipts = printedReceipts();
        ASSERT_EQ(receipts.size(), 1) << "one receipt: the accepted bill's";
        expectPrintedAsRecorded(receipts.front(), receiptOf(first));
        EXPECT_EQ(pulses(), 1u) << "the drawer once, for the pho's cash";
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(proxy.count("POST", kSubmit), 2u) << "nothing sent again";
        EXPECT_EQ(receiptOf(first).value("cash_received", 0.0), 100000);
        EXPECT_EQ(receiptOf(second).value("status", ""), "CheckBill");
        EXPECT_EQ(hall3().value("is_paid", true), false) << "the bun cha is still owed";
        EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
        return;
    }
    case Way::PayLostThenRestartedThenPaymentScreen: {
        ASSERT_TRUE(onPayment(150000));
        // A slow server: the till gives up on the payment's reply before the post reaches it.
        printer.clear();
        proxy.clearLog();
        proxy.setFault("POST", kPayment, ProxyFault::of(Kind::Held));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        oneAlertDismissed(kPayment);
        ASSERT_EQ(hall3().value("is_paid", true), false) << "still on its way";
        // The till stops and starts again; the order is opened from the floor.
        ASSERT_TRUE(restartTill());
        ASSERT_TRUE(SettlementGate::isPending(Order::fromJson(hall3()))) << "kept on disk";
        ASSERT_NE(openTable(QStringLiteral("Hall 3"), 2), nullptr)
            << dialogTexts().join("|").toStdString();
        // The post lands meanwhile: the server records the payment the till keyed.
        proxy.release();
        ASSERT_TRUE(waitUntil([&] { return hall3().value("is_paid", false) == true; }));
        printer.clear();
        proxy.clearLog();
        // Payment: the screen finishes the server's record (its change shown), posts nothing.
        ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
        ASSERT_TRUE(settled([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }))
            << topRoute().toStdString() << " " << dialogTexts().join("|").toStdString();
        EXPECT_FALSE(dialogTexts().contains(SettlementGate::paidElsewhereMessage()));
        ASSERT_TRUE(tap(QStringLiteral("changeOk")));
        ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
        EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
        EXPECT_EQ(hall3Receipts("Normal").front().value("cash_change", 0.0), 20000);
        {
            DatabaseHandler local;
            QSqlQuery rows(local.getDb());
            ASSERT_TRUE(rows.exec(QStringLiteral("SELECT count(*) FROM pending_settlement")) &&
                        rows.next());
            EXPECT_EQ(rows.value(0).toInt(), 0) << "forgotten from the local store";
        }
        return;
    }
    case Way::PaidElsewhereBeforeThePaymentScreenOpens: {
        // The order sent, then open on the till while another terminal takes its payment.
        ASSERT_TRUE(typedOrder());
        ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_NE(openTable(QStringLiteral("Hall 3"), 2), nullptr);
        ASSERT_EQ(anotherStaffPosts(terminal.server, "S03", QString::fromLatin1(kPayment),
                                    hall3Bill(150000)),
                  200);
        ASSERT_EQ(hall3().value("is_paid", false), true);
        printer.clear();
        proxy.clearLog();
        // Payment: said once, nothing to pay, the floor; nothing printed or posted.
        ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
        ASSERT_TRUE(settled([&] { return alerts() > 0 && topRoute() == Routes::table; }));
        shot(QStringLiteral("gate_paid_elsewhere_before_payment"));
        ASSERT_NO_FATAL_FAILURE(expectPaidElsewhere(kPayment));
        EXPECT_EQ(hall3Receipts("Normal").size(), 1u);
        return;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gate, SettlementGateCells,
    ::testing::Values(Way::PayLostThenRekeyedCash, Way::PayLostThenBillCheck,
                      Way::PayResetBeforeThenPaidElsewhere, Way::PaySignedInAgainAsAnotherStaff,
                      Way::BillCheckLostThenBackAndPay, Way::CheckBillPayLostThenBack,
                      Way::CheckBillPayLostThenBackWithTheServerAway,
                      Way::CheckBillPayAfterAnotherTerminalsChange,
                      Way::PayInFlightAtTimeOutThenPaidAgain, Way::PayGatewayErrorAfterRecorded,
                      Way::PayResetBeforeThenAnotherStaffPaidTheSameAmounts,
                      Way::CheckBillPayResetBeforeThenPaidElsewhere, Way::PayLostThenRestarted,
                      Way::CheckBillSplitSecondRefusedThenBack,
                      Way::PayLostThenRestartedThenPaymentScreen,
                      Way::PaidElsewhereBeforeThePaymentScreenOpens),
    [](const ::testing::TestParamInfo<Way> &info) { return std::string(wayName(info.param)); });

// The floor as the way back: a payment whose reply was lost, the screen left while the server
// could not be read, the table then shown paid on the floor.
class SettlementGateFloor : public SettlementGateCells
{
};

TEST_P(SettlementGateFloor, TheTappedTableFinishesWhatTheServerRecordedOnce)
{
    ASSERT_TRUE(checkedOnCheckBill()) << dialogTexts().join("|").toStdString();
    const Json check = hall3().value("dpseq", Json());
    ASSERT_TRUE(checkBillCash(kBill));
    ASSERT_NO_FATAL_FAILURE(paidWithItsReplyLost(kSubmit, QStringLiteral("payment_button")));
    proxy.setFault("GET", "/pos/order/",
                   ProxyFault::reply(500, Json{{"detail", "serverError"}}).always());
    ASSERT_TRUE(tap(QStringLiteral("check_bill_back")));
    ASSERT_TRUE(settled([&] { return alerts() > 0 && topRoute() == Routes::table; }))
        << topRoute().toStdString() << dialogTexts().join("|").toStdString();
    dismissAlerts();
    proxy.clearFaults();
    ASSERT_TRUE(SettlementGate::isPending(Order::fromJson(hall3())));
    // The floor shows the table paid; a tap reads the server first: the recorded payment's
    // receipt and drawer follow once, then the table is offered for cleaning (once).
    ASSERT_TRUE(waitUntil([&] {
        TableCell *cell = cellOf(QStringLiteral("Hall 3"));
        return cell && cell->label() == "Check";
    }));
    printer.clear();
    proxy.clearLog();
    // Tapped twice, as fast as staff do.
    click(cellOf(QStringLiteral("Hall 3")));
    click(cellOf(QStringLiteral("Hall 3")));
    ASSERT_TRUE(settled([] { return find(QStringLiteral("cleanDialog")) != nullptr; }))
        << dialogTexts().join("|").toStdString();
    EXPECT_EQ(alerts(), 1) << "the clean offer only: " << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(tap(QStringLiteral("cleanCancel")));
    ASSERT_NO_FATAL_FAILURE(expectPaidAndPrintedOnce());
    EXPECT_EQ(hall3().value("check_number", Json()), check);
    EXPECT_EQ(proxy.count("POST", kSubmit), 0u) << "nothing posted again";
    EXPECT_EQ(proxy.count("POST", kPayment), 0u);
    // A second tap only offers the cleaning: nothing more is printed.
    printer.clear();
    click(cellOf(QStringLiteral("Hall 3")));
    ASSERT_TRUE(settled([] { return find(QStringLiteral("cleanDialog")) != nullptr; }));
    ASSERT_TRUE(tap(QStringLiteral("cleanCancel")));
    pumpEvents(300);
    EXPECT_TRUE(printer.jobs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Floor, SettlementGateFloor,
                         ::testing::Values(Way::CheckBillPayLostThenBack),
                         [](const ::testing::TestParamInfo<Way> &) {
                             return std::string("CheckBillPay_LostThenTableTapped");
                         });

} // namespace
