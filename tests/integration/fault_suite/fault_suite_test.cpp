// The till between the application and the store server through a fault proxy: each moment of
// the day crossed with each way a request can fail, through the real screens.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/translator.h"
#include "app/network/api_client.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen_refresh.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "tests/integration/fault_suite/endless_reply_watch.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/owner_staff.h"

#include <QToolButton>

#include <functional>
#include <optional>

using namespace brevane;
using namespace brevane::test;

namespace {

using Kind = ProxyFault::Kind;

enum class Moment {
    OpenTable,
    Send,
    Pay,
    DeleteReceipt,
    Settle,
    RefreshFloor,
    CheckBillPay,
    BillCheck
};

// What the fault does to the request of the moment.
enum class Fault {
    Status500,
    Status401,
    NoAnswer,
    ResetBefore,
    ResetAfter,
    Malformed,
    Oversized,
    OversizedAfter, // the server does the work, then its reply never ends
    WrongShape,
    Slow,
    DoubleTap,
};

struct Cell
{
    Moment moment;
    Fault fault;
};

const char *momentName(Moment moment)
{
    switch (moment) {
    case Moment::OpenTable:
        return "OpenTable";
    case Moment::Send:
        return "Send";
    case Moment::Pay:
        return "Pay";
    case Moment::DeleteReceipt:
        return "DeleteReceipt";
    case Moment::Settle:
        return "Settle";
    case Moment::RefreshFloor:
        return "RefreshFloor";
    case Moment::CheckBillPay:
        return "CheckBillPay";
    case Moment::BillCheck:
        return "BillCheck";
    }
    return "?";
}

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::Status500:
        return "Status500";
    case Fault::Status401:
        return "Status401";
    case Fault::NoAnswer:
        return "NoAnswer";
    case Fault::ResetBefore:
        return "ResetBefore";
    case Fault::ResetAfter:
        return "ResetAfter";
    case Fault::Malformed:
        return "Malformed";
    case Fault::Oversized:
        return "Oversized";
    case Fault::OversizedAfter:
        return "OversizedAfter";
    case Fault::WrongShape:
        return "WrongShape";
    case Fault::Slow:
        return "Slow";
    case Fault::DoubleTap:
        return "DoubleTap";
    }
    return "?";
}

// The request each moment sends.
struct Route
{
    const char *method;
    const char *path;
};

Route routeOf(Moment moment)
{
    switch (moment) {
    case Moment::OpenTable:
        return {"POST", "/pos/tables/"};
    case Moment::Send:
        return {"PATCH", "/pos/tables/"};
    case Moment::Pay:
        return {"POST", "/pos/table-payment/"};
    case Moment::DeleteReceipt:
        return {"POST", "/pos/delete-receipt/"};
    case Moment::Settle:
        return {"PUT", "/pos/"};
    case Moment::RefreshFloor:
        return {"GET", "/pos/tables/"};
    case Moment::CheckBillPay:
        return {"POST", "/pos/submit-checkbill/"};
    case Moment::BillCheck:
        return {"POST", "/pos/table-payment/"};
    }
    return {"", ""};
}

// The client waits this long for a reply here; a server that never answers is given up on
// after it.
constexpr std::chrono::milliseconds kReplyTimeout{2500};
// The cap of a read's reply in the cells whose reply never ends.
constexpr qint64 kEndlessReadCap = 8 * 1024 * 1024;

class FaultSuite : public FaultCells, public ::testing::WithParamInterface<Cell>
{
protected:
    FaultSuite() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        // A reply that keeps coming is cut off at the size limit, well within the usual reply
        // time-out: the short one here would end it first on a loaded machine.
        const std::chrono::milliseconds replyTimeout =
            endless(GetParam().fault) ? ApiClient::kDefaultReplyTimeout : kReplyTimeout;
        // A read's cap small too: the cell is about what the till does at the cap, not about
        // how fast this machine moves 64 MiB through the proxy.
        const bool endlessRead = endless(GetParam().fault);
        settings.repository([replyTimeout, endlessRead](BasePosRepository::Settings &s) {
            s.replyTimeout = replyTimeout;
            if (endlessRead)
                s.replyCaps.read = kEndlessReadCap;
        });
    }
    void SetUp() override
    {
        FaultCells::SetUp();
        if (endless(GetParam().fault))
            endlessWatch.emplace();
    }
    void TearDown() override
    {
        if (endlessWatch)
            endlessWatch->expectCutOffByTheTill(proxy);
        FaultCells::TearDown();
    }
    ~FaultSuite() override
    {
        // A report prints as several jobs: the last ones go to this test's printer before it
        // stops, not to the next test's screens as a printing alert.
        for (int guard = 0; guard < 20; ++guard) {
            const qsizetype jobs = printer.jobs().size();
            pumpEvents(300);
            if (printer.jobs().size() == jobs)
                break;
        }
        proxy.clearFaults();
    }

    size_t sent(Moment moment) const
    {
        const Route route = routeOf(moment);
        return proxy.count(route.method, route.path);
    }

    ProxyFault faultFor(Fault fault) const
    {
        switch (fault) {
        case Fault::Status500:
            return ProxyFault::reply(500, Json{{"detail", "serverError"}});
        case Fault::Status401:
            return ProxyFault::reply(401, Json{{"detail", "invalidToken"}});
        case Fault::NoAnswer:
            return ProxyFault::of(Kind::NoAnswer);
        case Fault::ResetBefore:
            return ProxyFault::of(Kind::ResetBefore);
        case Fault::ResetAfter:
            return ProxyFault::of(Kind::ResetAfter);
        case Fault::Malformed:
            return ProxyFault::of(Kind::Malformed);
        case Fault::Oversized:
            return ProxyFault::of(Kind::Endless);
        case Fault::OversizedAfter:
            return ProxyFault::of(Kind::EndlessAfter);
        case Fault::WrongShape:
            return ProxyFault::of(Kind::WrongShape);
        case Fault::Slow:
            return ProxyFault::delay(1200);
        case Fault::DoubleTap:
            return ProxyFault::delay(300);
        }
        return ProxyFault::of(Kind::Status);
    }
    static bool endsInSuccess(Fault fault)
    {
        return fault == Fault::Slow || fault == Fault::DoubleTap;
    }
    // Whether the server did the work of a request the fault ended in failure: only a reply lost
    // after the server acted.
    static bool recordedDespite(Fault fault)
    {
        return fault == Fault::ResetAfter || fault == Fault::OversizedAfter;
    }
    static bool endless(Fault fault)
    {
        return fault == Fault::Oversized || fault == Fault::OversizedAfter;
    }
    // How long a cell waits for the till to settle after its fault: a reply that never ends is
    // read up to its cap first, which a loaded machine may take long over. A bound, not a pace.
    int settleWaitMs() const { return endless(GetParam().fault) ? 60000 : 15000; }
    // A refused token shows no alert (the staff sign in again first, see signInAgain); every
    // other failure one alert.
    static int alertsFor(Fault fault) { return fault == Fault::Status401 ? 0 : 1; }
    // What that alert says: the server's own failure, a wait that ran out, or a reply that
    // could not be used.
    static QString alertKeyFor(Fault fault)
    {
        switch (fault) {
        case Fault::Status500:
            return QStringLiteral("apiError.internalServerError");
        case Fault::NoAnswer:
            return QStringLiteral("apiError.requestTimeout");
        case Fault::Malformed:
        case Fault::Oversized:
        case Fault::OversizedAfter:
            return QStringLiteral("apiError.replyNotRead");
        default:
            return QStringLiteral("apiError.common");
        }
    }

    // After a refused token: the staff sign-in has opened once over the screen, saying why, and
    // nothing else; the staff member signs in again with the password last signed in with.
    void signInAgain()
    {
        QDialog *pad = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (pad = SignInTerminal::openDialog()) != nullptr; }, 10000))
            << "no sign-in after the refused token; alerts: "
            << dialogTexts().join("|").toStdString();
        pumpEvents(200);
        EXPECT_EQ(shown<QDialog>(QStringLiteral("staff_password_dialog")).size(), 1) << "told once";
        EXPECT_EQ(DialogService::contexts().size(), 1) << dialogTexts().join("|").toStdString();
        auto *input = pad->findChild<InputPassword *>();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->errorMessage(),
                  brevane::tr(QStringLiteral("clientError.signInNoLongerAccepted")));
        EXPECT_TRUE(signedInCode().isEmpty()) << "the refused sign-in is ended here too";
        const std::vector<RecordedRequest> logins = terminal.loginRequests();
        ASSERT_FALSE(logins.empty());
        const Json password = logins.back().json().value("password", Json());
        ASSERT_TRUE(password.is_string());
        ASSERT_TRUE(enterPassword(QString::fromStdString(password.get<std::string>())));
        ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return !signedInCode().isEmpty(); }));
        pumpEvents(100);
    }

    bool toTheFloor()
    {
        if (!cashierToTheFloor())
            return false;
        return waitUntil([] { return cellOf(QStringLiteral("Hall 3")) != nullptr; });
    }
    // Hall 3 opened for two with a pho and a bun cha typed, nothing sent yet.
    OrdersScreen *typedOrder()
    {
        if (!toTheFloor())
            return nullptr;
        OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
        if (!screen || !addProduct(screen, 0, QStringLiteral("F102")) ||
            !addProduct(screen, 0, QStringLiteral("F103")))
            return nullptr;
        return screen;
    }
    size_t hall3Lines()
    {
        const Json order = hall3();
        return order.is_object() ? order.value("items", Json::array()).size() : 0;
    }
    // The payment screen of the typed order with 130,000 handed over in cash.
    bool cashTyped()
    {
        if (!tap(QStringLiteral("order_payment_button")) || !waitForRoute(Routes::payment, 10000) ||
            !tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cashReceived")) != nullptr; }))
            return false;
        pumpEvents(100);
        for (QChar digit : QStringLiteral("130000")) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return false;
            pumpEvents(30);
        }
        if (!tap(QStringLiteral("number_apply_button")))
            return false;
        // The pay button ignores taps while the holder is busy: the cash is in once it shows.
        auto *screen = page<PaymentScreen>();
        return screen && waitUntil([&] {
                   return screen->paymentBloc()->cashReceived() == 130000 &&
                          screen->paymentBloc()->runningHandlers() == 0;
               });
    }
    // The typed order paid in cash, then the owner (who may delete receipts) signed in on the
    // receipt list with that payment's receipt selected; its check number.
    qint64 receiptSelected()
    {
        addOwner(terminal.server.data());
        if (!typedOrder() || !cashTyped() || !tap(QStringLiteral("paymentButton")) ||
            !waitForRoute(Routes::table, 10000) || !printer.waitForJobs(1, 10000))
            return 0;
        const qint64 checkNumber = hall3().value("check_number", qint64(0));
        if (!fromTheDrawer(QStringLiteral("title.topScreen")) || !waitForRoute(Routes::top))
            return 0;
        if (!tap(QStringLiteral("logoutButton")) || !tap(QStringLiteral("loginButton")) ||
            !enterPassword(QStringLiteral("9999")) ||
            !waitUntil([&] { return signedInCode() == "S09"; }))
            return 0;
        if (!waitUntil([] {
                auto *order =
                    dynamic_cast<AuthorizeWrapper *>(find(QStringLiteral("order_button")));
                return order && !order->isDisable();
            }))
            return 0;
        pumpEvents(50);
        if (!tap(QStringLiteral("order_button")) || !waitForRoute(Routes::table) ||
            !fromTheDrawer(QStringLiteral("title.receiptListScreen")) ||
            !waitForRoute(Routes::receiptList, 10000) || !tapReceiptRow(checkNumber, 10000))
            return 0;
        pumpEvents(50);
        printer.clear();
        return checkNumber;
    }
    bool fromTheDrawer(const QString &key)
    {
        auto *floor = page<TablesScreen>();
        if (!floor)
            return false;
        click(floor->footer()->menuWrapper());
        return waitUntil([&] { return floor->drawer()->isOpen(); }) && waitForAnimations() &&
               tap(key);
    }
    // The delete control of the receipt list, confirmed, with a reason chosen; the last tap is
    // `press`ed.
    void deleteWithReason(Fault fault)
    {
        ASSERT_TRUE(tap(QStringLiteral("deleteButton")));
        ASSERT_TRUE(passwordIfAsked());
        ASSERT_TRUE(
            waitUntil([] { return find(QStringLiteral("confirmReceiptDialog")) != nullptr; }));
        ASSERT_TRUE(tap(QStringLiteral("okButton")));
        ASSERT_TRUE(tap(QStringLiteral("reason_message_button_R01"), 10000));
        pumpEvents(50);
        press(QStringLiteral("submit_reason_code_dialog_button"), fault);
    }
    bool receiptDeletedOnServer(qint64 checkNumber)
    {
        for (const Json &receipt : serverReceipts()) {
            if (receipt.value("check_number", qint64(0)) == checkNumber)
                return receipt.value("is_deleted", false);
        }
        return false;
    }
    // From the top screen: the settle asked for, confirmed, and three 100,000 notes counted.
    bool settleCounted()
    {
        if (!tap(QStringLiteral("settleButton")) || !passwordIfAsked() ||
            !waitUntil([] { return topDialog() != nullptr; }) || !tap(QStringLiteral("okButton")) ||
            !waitForRoute(Routes::settlePosCash, 10000) || !waitUntil([] {
                return find<MoneyButtonWidget>(QStringLiteral("moneyButton_CASH100K")) != nullptr;
            }))
            return false;
        pumpEvents(50);
        if (!tap(QStringLiteral("moneyButton_CASH100K")))
            return false;
        for (const char *d = "3"; *d; ++d) {
            if (!tap(QStringLiteral("caculatorButton_") + QChar::fromLatin1(*d)))
                return false;
        }
        return tap(QStringLiteral("number_apply_button"));
    }
    // The settle reports read for printing.
    size_t settleReportsRead()
    {
        size_t reads = 0;
        for (const RecordedRequest &r :
             terminal.server.requests().matching("GET", "/api/pos/settle_report/")) {
            if (r.query.find("report_type=settle") != std::string::npos)
                ++reads;
        }
        return reads;
    }
    static qint64 counted()
    {
        auto *notes = find<MoneyButtonWidget>(QStringLiteral("moneyButton_CASH100K"));
        return notes ? notes->quantity() : -1;
    }
    // The settle command tapped and confirmed; the confirmation is `press`ed.
    void settleCommand(Fault fault)
    {
        ASSERT_TRUE(tap(QStringLiteral("commandButton")));
        ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
        press(QStringLiteral("okButton"), fault);
    }

    // The typed order on the payment screen in check-bill mode, all its handlers done.
    PaymentBloc *billToCheck()
    {
        if (!typedOrder() || !tap(QStringLiteral("order_payment_button")) ||
            !waitForRoute(Routes::payment, 10000) ||
            !waitUntil([] { return find(QStringLiteral("bill_check_button")) != nullptr; }))
            return nullptr;
        PaymentBloc *bill = page<PaymentScreen>()->paymentBloc();
        if (!waitUntil([&] { return bill->runningHandlers() == 0 && bill->total() > 0; }, 10000))
            return nullptr;
        pumpEvents(50);
        return bill;
    }
    // The typed order checked and on the check-bill screen with its 130,000 handed over in cash.
    CheckBillBloc *checkBillCashTyped()
    {
        if (!billToCheck() || !tap(QStringLiteral("bill_check_button")) || !passwordIfAsked() ||
            !waitForRoute(Routes::checkBill, 10000) || !printer.waitForJobs(1, 10000))
            return nullptr;
        CheckBillBloc *bill = page<CheckBillScreen>()->checkBillBloc();
        const auto idle = [&] {
            return waitUntil([&] { return bill->runningHandlers() == 0; }, 10000);
        };
        if (!idle() || !tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cash_received")) != nullptr; }) || !idle())
            return nullptr;
        pumpEvents(100);
        for (QChar digit : QStringLiteral("130000")) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return nullptr;
            pumpEvents(30);
        }
        if (!tap(QStringLiteral("number_apply_button")) ||
            !waitUntil([&] { return bill->cashReceived() == 130000; }) || !idle())
            return nullptr;
        pumpEvents(50);
        return bill;
    }
    // The receipts of Hall 3's order on the server, by status ("CheckBill" or "Normal").
    size_t hall3Receipts(const char *status)
    {
        const Json order = hall3();
        size_t count = 0;
        for (const Json &receipt : serverReceipts()) {
            if (receipt.value("order_sequence", Json()) == order.value("order_sequence", Json()) &&
                receipt.value("status", "") == status && !receipt.value("is_deleted", false))
                ++count;
        }
        return count;
    }
    size_t receiptsPrinted() const
    {
        size_t receipts = 0;
        for (const PrinterJob &job : printer.jobs())
            receipts += job.rasters.isEmpty() ? 0 : 1;
        return receipts;
    }
    size_t drawerPulses() const
    {
        size_t pulses = 0;
        for (const PrinterJob &job : printer.jobs())
            pulses += job.pulses.size();
        return pulses;
    }

    // Taps the named control once, or twice 20 ms apart for a double tap.
    void press(const QString &name, Fault fault)
    {
        ASSERT_TRUE(tap(name));
        if (fault == Fault::DoubleTap) {
            pumpEvents(20);
            if (QWidget *again = find(name))
                click(again);
        }
    }

    FaultProxy proxy;
    // A reply that never ends is watched: the till's memory, and how its connection ends.
    std::optional<EndlessReplyWatch> endlessWatch;
};

// Waits until the request was answered (or failed) and the screens have settled; after a
// refused token the staff sign in again.
#define SETTLE(condition)                                                                          \
    ASSERT_TRUE(waitUntil([&] { return (condition) && !busy(); }, settleWaitMs()))                 \
        << "busy: " << busy() << " alerts: " << dialogTexts().join("|").toStdString();             \
    pumpEvents(300);                                                                               \
    if (GetParam().fault == Fault::Status401) {                                                    \
        signInAgain();                                                                             \
        if (HasFatalFailure())                                                                     \
            return;                                                                                \
    }

TEST_P(FaultSuite, OneAlertNothingLostNothingSentTwiceAndTheRetrySucceedsOnce)
{
    const Cell cell = GetParam();
    const Route route = routeOf(cell.moment);
    const bool success = endsInSuccess(cell.fault);

    switch (cell.moment) {
    case Moment::OpenTable: {
        ASSERT_TRUE(toTheFloor());
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        TableCell *cellWidget = cellOf(QStringLiteral("Hall 3"));
        ASSERT_NE(cellWidget, nullptr);
        click(cellWidget);
        ASSERT_TRUE(tap(QStringLiteral("caculatorButtonGuess_2")));
        press(QStringLiteral("guestDialogOkButton"), cell.fault);
        if (cell.fault == Fault::Slow) {
            // The table is being opened: the till says so while it waits.
            ASSERT_TRUE(waitUntil([] { return busy(); }, 5000)) << "no busy sign";
        }
        SETTLE(sent(cell.moment) >= 1 &&
               (topRoute() == Routes::table || alerts() > 0 ||
                (page<OrdersScreen>() && page<OrdersScreen>()->tableBloc().order().has_value() &&
                 find(QStringLiteral("category_0")) != nullptr)));
        if (cell.fault == Fault::Status401) {
            // Signed in again, the tap goes on by itself: the table opens for the guests chosen.
            OrdersScreen *screen = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                screen = page<OrdersScreen>();
                return screen && screen->tableBloc().order().has_value() &&
                       find(QStringLiteral("category_0")) != nullptr;
            })) << dialogTexts().join("|").toStdString();
            EXPECT_EQ(sent(cell.moment), 2u) << "asked again once, after the sign-in";
            EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
            EXPECT_TRUE(addProduct(screen, 0, QStringLiteral("F102"))) << "the order screen works";
            return;
        }
        EXPECT_EQ(sent(cell.moment), 1u) << "one open asked for";
        EXPECT_EQ(alerts(), success ? 0 : alertsFor(cell.fault))
            << dialogTexts().join("|").toStdString();
        if (success) {
            EXPECT_EQ(topRoute(), Routes::order);
            OrdersScreen *screen = page<OrdersScreen>();
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(addProduct(screen, 0, QStringLiteral("F102"))) << "the order screen works";
            return;
        }
        shot(QStringLiteral("fault_open_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        ASSERT_TRUE(waitForRoute(Routes::table, 5000)) << "back on the floor";
        proxy.clearFaults();
        // Only a reply lost after the server acted leaves the table open there.
        const bool heldAlready = recordedDespite(cell.fault);
        EXPECT_EQ(hall3().is_object(), heldAlready) << hall3().dump();
        // Opened again: the table opens (the one the server already holds is reused).
        OrdersScreen *screen = heldAlready ? openTable(QStringLiteral("Hall 3"), -1)
                                           : openFreeTable(QStringLiteral("Hall 3"), 2);
        ASSERT_NE(screen, nullptr) << dialogTexts().join("|").toStdString();
        EXPECT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        // The table the server opened despite the failure is not opened twice.
        EXPECT_EQ(sent(cell.moment), heldAlready ? 1u : 2u);
        return;
    }
    case Moment::Send: {
        OrdersScreen *screen = typedOrder();
        ASSERT_NE(screen, nullptr);
        proxy.clearLog();
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        press(QStringLiteral("order_send_button"), cell.fault);
        SETTLE(sent(cell.moment) >= 1 &&
               (topRoute() == Routes::table || alerts() > 0 || cell.fault == Fault::Status401));
        EXPECT_EQ(sent(cell.moment), 1u) << "one send asked for";
        EXPECT_EQ(alerts(), success ? 0 : alertsFor(cell.fault))
            << dialogTexts().join("|").toStdString();
        if (success) {
            EXPECT_EQ(topRoute(), Routes::table);
            EXPECT_EQ(hall3Lines(), 2u);
            return;
        }
        // Only a reply lost after the server acted leaves the lines there.
        EXPECT_EQ(hall3Lines(), recordedDespite(cell.fault) ? 2u : 0u);
        EXPECT_EQ(alerts(), alertsFor(cell.fault)) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::order);
        ASSERT_TRUE(screen->tableBloc().order().has_value());
        EXPECT_EQ(screen->tableBloc().order()->items.size(), 2) << "nothing typed is lost";
        shot(QStringLiteral("fault_send_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        proxy.clearFaults();
        // The cashier sends again: one set of lines reaches the kitchen.
        // Lines the server holds exactly as sent, alone since the last turn read, are taken as
        // arrived without a question.
        ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(hall3Lines(), 2u) << "one set of lines";
        // The lines the server took despite the failure are not sent again.
        EXPECT_EQ(sent(cell.moment), recordedDespite(cell.fault) ? 1u : 2u);
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        return;
    }
    case Moment::Pay: {
        OrdersScreen *screen = typedOrder();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(cashTyped());
        printer.clear();
        proxy.clearLog();
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        press(QStringLiteral("paymentButton"), cell.fault);
        SETTLE(sent(cell.moment) >= 1 &&
               (topRoute() == Routes::table || alerts() > 0 || cell.fault == Fault::Status401));
        EXPECT_EQ(sent(cell.moment), 1u) << "one payment asked for";
        EXPECT_EQ(alerts(), success ? 0 : alertsFor(cell.fault))
            << dialogTexts().join("|").toStdString();
        // One receipt and one drawer opening for the cash, once the payment is known.
        const auto receiptAndDrawer = [&] {
            EXPECT_TRUE(
                waitUntil([&] { return receiptsPrinted() >= 1 && drawerPulses() >= 1; }, 10000))
                << "the receipt and the drawer";
            ASSERT_TRUE(printer.waitForIdle(10000));
            pumpEvents(300);
            EXPECT_EQ(receiptsPrinted(), 1u) << "one receipt";
            EXPECT_EQ(drawerPulses(), 1u) << "the drawer opened once";
        };
        if (success) {
            EXPECT_EQ(topRoute(), Routes::table);
            receiptAndDrawer();
            EXPECT_EQ(serverReceipts().size(), 1u);
            return;
        }
        // Only a reply lost after the server acted leaves the payment recorded.
        EXPECT_EQ(serverReceipts().size(), recordedDespite(cell.fault) ? 1u : 0u);
        EXPECT_EQ(alerts(), alertsFor(cell.fault)) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::payment);
        EXPECT_EQ(printer.jobs().size(), 0u) << "no receipt, no drawer, for a payment not known";
        EXPECT_NE(find(QStringLiteral("paymentButton")), nullptr);
        shot(QStringLiteral("fault_pay_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        proxy.clearFaults();
        // The cashier pays again: one payment on the server, one receipt.
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        receiptAndDrawer();
        EXPECT_EQ(serverReceipts().size(), 1u) << "one payment";
        EXPECT_EQ(hall3().value("is_paid", false), true);
        // The whole bill of the pho and the bun cha, paid in full: never a retry's zero or part.
        EXPECT_EQ(hall3().value("bill_total_price_exclude_promotions_and_include_tax", 0.0),
                  130000);
        EXPECT_EQ(hall3().value("cash_received", 0.0), 130000);
        // The payment the server recorded despite the failure is finished, not sent again.
        EXPECT_EQ(sent(cell.moment), recordedDespite(cell.fault) ? 1u : 2u);
        pumpEvents(200);
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        return;
    }
    case Moment::DeleteReceipt: {
        const qint64 checkNumber = receiptSelected();
        ASSERT_GT(checkNumber, 0) << dialogTexts().join("|").toStdString();
        proxy.clearLog();
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        deleteWithReason(cell.fault);
        if (HasFatalFailure())
            return;
        SETTLE(sent(cell.moment) >= 1 && showsReceiptRow(checkNumber));
        EXPECT_EQ(sent(cell.moment), 1u) << "one deletion asked for";
        EXPECT_EQ(alerts(), success ? 0 : alertsFor(cell.fault))
            << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::receiptList);
        EXPECT_TRUE(showsReceiptRow(checkNumber)) << "the list stays";
        // Only a reply lost after the server acted leaves the receipt deleted.
        const bool deleted = receiptDeletedOnServer(checkNumber);
        EXPECT_EQ(deleted, success || recordedDespite(cell.fault));
        if (success || deleted) {
            // Done on the server (a lost reply included): the slip prints, once.
            EXPECT_TRUE(deleted);
            EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the deleted-receipt slip";
            pumpEvents(200);
            EXPECT_EQ(printer.jobs().size(), 1u);
            return;
        }
        EXPECT_EQ(printer.jobs().size(), 0u) << "no slip for a deletion not made";
        shot(QStringLiteral("fault_delete_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        proxy.clearFaults();
        ASSERT_TRUE(tapReceiptRow(checkNumber));
        pumpEvents(50);
        deleteWithReason(Fault::Status500);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return receiptDeletedOnServer(checkNumber); }, 10000));
        EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the deleted-receipt slip";
        EXPECT_EQ(sent(cell.moment), 2u);
        pumpEvents(200);
        EXPECT_EQ(printer.jobs().size(), 1u) << "one slip";
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        return;
    }
    case Moment::Settle: {
        ASSERT_TRUE(waitForRoute(Routes::top));
        ASSERT_TRUE(settleCounted()) << dialogTexts().join("|").toStdString();
        printer.clear();
        proxy.clearLog();
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        settleCommand(cell.fault);
        if (HasFatalFailure())
            return;
        const bool stays = cell.fault == Fault::Status401;
        // A settle done on the server whose reply was lost closes its screen once the alert is
        // read.
        SETTLE(sent(cell.moment) >= 1 && (stays ? topRoute() == Routes::settlePosCash
                                                : topRoute() == Routes::top || alerts() > 0));
        EXPECT_EQ(sent(cell.moment), 1u) << "one settle asked for";
        EXPECT_EQ(alerts(), success ? 0 : alertsFor(cell.fault))
            << dialogTexts().join("|").toStdString();
        // Only a reply lost after the server acted leaves the POS settled.
        const bool settled = serverPos().value("is_settle", false);
        EXPECT_EQ(settled, success || recordedDespite(cell.fault));
        if (success) {
            EXPECT_EQ(topRoute(), Routes::top);
            EXPECT_TRUE(printer.waitForJobs(kSettlePrintouts, 20000)) << printer.jobs().size();
            pumpEvents(300);
            EXPECT_EQ(printer.jobs().size(), size_t(kSettlePrintouts));
            return;
        }
        if (stays) {
            // A refused token: signed in again, no alert, the count kept, the screen where it
            // was.
            EXPECT_EQ(topRoute(), Routes::settlePosCash);
            EXPECT_EQ(counted(), 3) << "the count is kept";
            EXPECT_EQ(printer.jobs().size(), 0u) << "nothing printed for a settle not made";
            proxy.clearFaults();
            settleCommand(Fault::Status500);
            if (HasFatalFailure())
                return;
        } else {
            // The screen closes as for any refusal; the top screen shows the POS the server
            // holds (settled when the reply only was lost, with its report).
            // The settle's own reply is judged: its alert says what went wrong with it, and no
            // report is read or printed for a settle the server did not make.
            EXPECT_EQ(dialogTexts(), QStringList{brevane::tr(alertKeyFor(cell.fault))});
            if (!settled) {
                EXPECT_EQ(settleReportsRead(), 0u);
                EXPECT_EQ(printer.jobs().size(), 0u);
            }
            shot(QStringLiteral("fault_settle_") + QLatin1String(faultName(cell.fault)));
            dismissAlerts();
            proxy.clearFaults();
            if (settled) {
                // Done on the server, the reply only lost: the settle report prints, once.
                EXPECT_TRUE(waitForRoute(Routes::top, 10000));
                EXPECT_TRUE(printer.waitForJobs(kSettlePrintouts, 20000)) << printer.jobs().size();
                EXPECT_TRUE(waitUntil([&] { return settleReportsRead() >= 1; }, 10000));
                pumpEvents(500);
                EXPECT_EQ(settleReportsRead(), 1u);
                EXPECT_EQ(printer.jobs().size(), size_t(kSettlePrintouts));
                EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
                return;
            }
            ASSERT_TRUE(waitForRoute(Routes::top));
            pumpEvents(300);
            EXPECT_EQ(printer.jobs().size(), 0u) << "nothing printed for a settle not made";
            EXPECT_EQ(settleReportsRead(), 0u);
            ASSERT_TRUE(settleCounted()) << dialogTexts().join("|").toStdString();
            settleCommand(Fault::Status500);
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(waitForRoute(Routes::top, 10000)) << dialogTexts().join("|").toStdString();
        EXPECT_TRUE(waitUntil([&] { return serverPos().value("is_settle", false); }));
        EXPECT_TRUE(printer.waitForJobs(kSettlePrintouts, 20000)) << printer.jobs().size();
        pumpEvents(300);
        EXPECT_EQ(printer.jobs().size(), size_t(kSettlePrintouts));
        EXPECT_EQ(settleReportsRead(), 1u);
        EXPECT_EQ(sent(cell.moment), 2u);
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        return;
    }
    case Moment::RefreshFloor: {
        ASSERT_TRUE(toTheFloor());
        auto *floor = page<TablesScreen>();
        ASSERT_NE(floor, nullptr);
        const int areas = int(floor->floor().tablesByArea().size());
        ASSERT_GE(areas, 2);
        proxy.clearLog();
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        if (cell.fault == Fault::DoubleTap) {
            click(floor->countdown()->refreshButton());
            pumpEvents(20);
            click(floor->countdown()->refreshButton());
        } else {
            ASSERT_TRUE(waitUntil(
                [&] {
                    tick(1);
                    return sent(cell.moment) >= 1;
                },
                15000));
        }
        // A read whose connection drops goes again on a fresh one and brings the floor, told to
        // nobody; two taps on the refresh button are two reads; a refused token is read again as
        // soon as the staff have signed in. Nothing changes on the server either way. Every
        // other failure is told once (a refused token by the sign-in).
        const bool readAgain = cell.fault == Fault::ResetBefore ||
                               cell.fault == Fault::ResetAfter || cell.fault == Fault::Status401;
        const int told = success || readAgain ? 0 : alertsFor(cell.fault);
        SETTLE(sent(cell.moment) >= 1);
        // The floor reads in the background, with no busy sign: its alert comes when the read
        // has failed (a server that never answers is given up on after the reply time-out; a
        // reply that never ends, at the size limit).
        ASSERT_TRUE(waitUntil([&] { return alerts() >= told; }, 15000))
            << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(waitUntil([&] { return !busy(); }, 10000));
        pumpEvents(300);
        EXPECT_EQ(alerts(), told) << dialogTexts().join("|").toStdString();
        // What went wrong with the read is said; a reply of the wrong shape the floor tells in
        // its own words.
        if (told > 0 && cell.fault != Fault::WrongShape) {
            EXPECT_EQ(dialogTexts(), QStringList{brevane::tr(alertKeyFor(cell.fault))});
        }
        EXPECT_EQ(sent(cell.moment), readAgain || cell.fault == Fault::DoubleTap ? 2u : 1u);
        EXPECT_EQ(int(floor->floor().tablesByArea().size()), areas) << "the areas stay";
        EXPECT_NE(cellOf(QStringLiteral("Hall 3")), nullptr) << "the tables stay";
        shot(QStringLiteral("fault_floor_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        proxy.clearFaults();
        // The countdown goes on: the next refresh asks the server again and succeeds.
        const size_t before = sent(cell.moment);
        ASSERT_TRUE(waitUntil(
            [&] {
                tick(1);
                return sent(cell.moment) > before;
            },
            15000))
            << "the automatic refresh stopped";
        pumpEvents(300);
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(int(floor->floor().tablesByArea().size()), areas);
        return;
    }
    case Moment::CheckBillPay: {
        settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
        CheckBillBloc *bill = checkBillCashTyped();
        ASSERT_NE(bill, nullptr) << dialogTexts().join("|").toStdString();
        const Json check = hall3().value("dpseq", Json());
        ASSERT_TRUE(check.is_number_integer());
        printer.clear();
        proxy.clearLog();
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        press(QStringLiteral("payment_button"), cell.fault);
        SETTLE(sent(cell.moment) >= 1 &&
               (topRoute() == Routes::table || alerts() > 0 || cell.fault == Fault::Status401));
        EXPECT_EQ(sent(cell.moment), 1u) << "one payment asked for";
        // Paid on the server (the exact amount handed over): back to the floor, the receipt of
        // the check and the drawer.
        const auto paidAndPrinted = [&](size_t posts) {
            ASSERT_TRUE(waitForRoute(Routes::table, 10000))
                << dialogTexts().join("|").toStdString();
            EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
            EXPECT_TRUE(waitUntil([&] { return drawerPulses() > 0; })) << "the drawer";
            EXPECT_EQ(hall3().value("is_paid", false), true);
            EXPECT_EQ(hall3().value("check_number", Json()), check) << "paid under its check";
            EXPECT_EQ(hall3Receipts("Normal"), 1u) << "one payment";
            EXPECT_EQ(hall3Receipts("CheckBill"), 0u);
            EXPECT_EQ(sent(cell.moment), posts);
            pumpEvents(200);
            EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        };
        if (success) {
            paidAndPrinted(1);
            return;
        }
        const bool recorded = recordedDespite(cell.fault);
        EXPECT_EQ(alerts(), alertsFor(cell.fault)) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::checkBill);
        EXPECT_EQ(printer.jobs().size(), 0u) << "no receipt, no drawer, for a payment not known";
        EXPECT_EQ(hall3().value("is_paid", false), recorded);
        EXPECT_EQ(hall3Receipts("CheckBill"), recorded ? 0u : 1u);
        ASSERT_NE(find(QStringLiteral("payment_button")), nullptr);
        shot(QStringLiteral("fault_check_bill_pay_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        proxy.clearFaults();
        // The cashier pays again: the payment the server recorded is finished, else it is sent
        // once more.
        ASSERT_TRUE(tap(QStringLiteral("payment_button")));
        paidAndPrinted(recorded ? 1 : 2);
        return;
    }
    case Moment::BillCheck: {
        settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
        ASSERT_NE(billToCheck(), nullptr) << dialogTexts().join("|").toStdString();
        printer.clear();
        proxy.clearLog();
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        press(QStringLiteral("bill_check_button"), cell.fault);
        SETTLE(sent(cell.moment) >= 1 &&
               (topRoute() == Routes::checkBill || alerts() > 0 || cell.fault == Fault::Status401));
        EXPECT_EQ(sent(cell.moment), 1u) << "one bill check asked for";
        // Checked on the server: one check, printed under the number the server gave it, and the
        // check-bill screen settling that check.
        const auto checkedAndPrinted = [&](size_t posts) {
            ASSERT_TRUE(waitForRoute(Routes::checkBill, 10000))
                << dialogTexts().join("|").toStdString();
            EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the check";
            pumpEvents(300);
            EXPECT_EQ(printer.jobs().size(), 1u) << "one check";
            EXPECT_EQ(drawerPulses(), 0u);
            EXPECT_EQ(hall3Receipts("CheckBill"), 1u) << "one check on the server";
            EXPECT_EQ(hall3().value("order_status", ""), "CheckBill");
            CheckBillBloc *checkBill = page<CheckBillScreen>()->checkBillBloc();
            ASSERT_TRUE(waitUntil([&] { return checkBill->runningHandlers() == 0; }, 10000));
            EXPECT_EQ(Json(checkBill->currentOrder().dpseq.value_or(0)),
                      hall3().value("dpseq", Json()));
            EXPECT_EQ(sent(cell.moment), posts);
            EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        };
        if (success) {
            checkedAndPrinted(1);
            return;
        }
        const bool recorded = recordedDespite(cell.fault);
        EXPECT_EQ(alerts(), alertsFor(cell.fault)) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::payment);
        EXPECT_EQ(printer.jobs().size(), 0u) << "no check for a bill check not known";
        EXPECT_EQ(hall3Receipts("CheckBill"), recorded ? 1u : 0u);
        const Json recordedCheck = hall3().value("dpseq", Json());
        ASSERT_NE(find(QStringLiteral("bill_check_button")), nullptr);
        shot(QStringLiteral("fault_bill_check_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        proxy.clearFaults();
        // Checked again: the check the server made is printed, else the bill check goes once more.
        ASSERT_TRUE(tap(QStringLiteral("bill_check_button")));
        ASSERT_TRUE(passwordIfAsked());
        checkedAndPrinted(recorded ? 1 : 2);
        if (recorded) {
            EXPECT_EQ(hall3().value("dpseq", Json()), recordedCheck) << "the server's check kept";
        }
        return;
    }
    }
}

std::vector<Cell> allCells()
{
    std::vector<Cell> cells;
    for (Moment moment :
         {Moment::OpenTable, Moment::Send, Moment::Pay, Moment::DeleteReceipt, Moment::Settle,
          Moment::RefreshFloor, Moment::CheckBillPay, Moment::BillCheck}) {
        for (Fault fault :
             {Fault::Status500, Fault::Status401, Fault::NoAnswer, Fault::ResetBefore,
              Fault::ResetAfter, Fault::Malformed, Fault::Oversized, Fault::OversizedAfter,
              Fault::WrongShape, Fault::Slow, Fault::DoubleTap})
            cells.push_back(Cell{moment, fault});
    }
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Moments, FaultSuite, ::testing::ValuesIn(allCells()),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(momentName(info.param.moment)) + "_" +
                                    faultName(info.param.fault);
                         });

// A payment whose reply never ends: cut at the small cap of a change's reply, told, and finished
// from the server's record when the cashier pays again. Before its own cap a post's reply was read
// up to the 64 MiB of a list, with seconds at a stretch spent outside the event loop: what the
// proxy wrote before the till closed the connection shows which cap it read to.
class EndlessPayment : public FaultSuite
{
protected:
    // A read's cap as it is: a post read up to it would be read up to 64 MiB.
    EndlessPayment()
    {
        settings.repository(
            [](BasePosRepository::Settings &s) { s.replyCaps.read = ApiClient::kMaxReplyBytes; });
    }

    // What the proxy may have written past the cap when the till closes the connection: what
    // the connection's buffers hold on both sides, and Qt's read-ahead.
    static constexpr qint64 kWrittenPastTheCap = 8 * 1024 * 1024;
};

TEST_P(EndlessPayment, IsCutToldAndFinishedOnce)
{
    ASSERT_NE(typedOrder(), nullptr) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(cashTyped());
    printer.clear();
    proxy.clearLog();
    const Route route = routeOf(Moment::Pay);
    proxy.setFault(route.method, route.path, faultFor(GetParam().fault));
    const auto closedByTheTill = [&] {
        for (const ProxiedRequest &request : proxy.log()) {
            if (request.faulted && request.endlessBytes > 0 && request.closedByClient)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(
        waitUntil([&] { return closedByTheTill() && alerts() > 0 && !busy(); }, settleWaitMs()))
        << dialogTexts().join("|").toStdString();
    std::uint64_t written = 0;
    for (const ProxiedRequest &request : proxy.log())
        written = std::max(written, request.endlessBytes);
    // What was written of it: the cap of a change's reply, and what the connection's buffers
    // may hold past it.
    EXPECT_LT(written, std::uint64_t(ApiClient::kMaxChangeReplyBytes + kWrittenPastTheCap));
    pumpEvents(300);
    EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(dialogTexts(), QStringList{brevane::tr(alertKeyFor(GetParam().fault))});
    EXPECT_EQ(sent(Moment::Pay), 1u);
    EXPECT_EQ(printer.jobs().size(), 0u) << "no receipt, no drawer, for a payment not known";
    dismissAlerts();
    proxy.clearFaults();
    // The cashier pays again: what the server recorded is finished, nothing is paid twice.
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(serverReceipts().size(), 1u) << "one payment";
    EXPECT_EQ(sent(Moment::Pay), recordedDespite(GetParam().fault) ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Endless, EndlessPayment,
                         ::testing::Values(Cell{Moment::Pay, Fault::Oversized},
                                           Cell{Moment::Pay, Fault::OversizedAfter}),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(momentName(info.param.moment)) + "_" +
                                    faultName(info.param.fault);
                         });

// A send whose outcome the till did not learn, then one more pho tapped before sending again:
// the server ends with what the screen shows, whether or not the lost send had reached it.
class SendRaisedAfterTheFailure : public FaultSuite
{
protected:
    qint64 unitsOnServer(const char *code)
    {
        qint64 units = 0;
        for (const Json &line : hall3().value("items", Json::array())) {
            if (line.value("menu_code", "") == code)
                units += line.value("quantity", qint64(0));
        }
        return units;
    }
};

TEST_P(SendRaisedAfterTheFailure, TheNextSendCarriesTheRaise)
{
    const Cell cell = GetParam();
    OrdersScreen *screen = typedOrder();
    ASSERT_NE(screen, nullptr);
    proxy.clearLog();
    proxy.setFault("PATCH", "/pos/tables/", faultFor(cell.fault));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    SETTLE(sent(Moment::Send) >= 1 && alerts() > 0);
    EXPECT_EQ(topRoute(), Routes::order);
    dismissAlerts();
    proxy.clearFaults();

    // The pho again: its unsent line goes from 1 to 2.
    const auto phos = [&] {
        for (const OrderItem &line : screen->tableBloc().order()->items) {
            if (line.menuCode == QLatin1String("F102") && line.isNew)
                return line.quantity;
        }
        return qint64(0);
    };
    ASSERT_TRUE(tap(QStringLiteral("category_0")));
    ASSERT_TRUE(tap(QStringLiteral("product_tap_F102")));
    ASSERT_TRUE(waitUntil([&] { return phos() == 2; }));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(unitsOnServer("F102"), 2) << hall3().dump();
    EXPECT_EQ(unitsOnServer("F103"), 1) << hall3().dump();
    EXPECT_EQ(sent(Moment::Send), 2u);
    pumpEvents(200);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

// The reply lost after the server took the lines, and the two where it never got them.
INSTANTIATE_TEST_SUITE_P(Moments, SendRaisedAfterTheFailure,
                         ::testing::Values(Cell{Moment::Send, Fault::ResetAfter},
                                           Cell{Moment::Send, Fault::NoAnswer},
                                           Cell{Moment::Send, Fault::Malformed}),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(momentName(info.param.moment)) + "_" +
                                    faultName(info.param.fault) + "_ThenRaised";
                         });

// After a payment whose reply was lost the cashier goes back (the payment screen's back button)
// instead of paying again. The cell's fault hits the payment.
class LeavingPayment : public FaultSuite
{
protected:
    // The order's payment screen with the cash typed, its payment sent through `fault`, and
    // the one alert of the failure dismissed; whether the server recorded the payment.
    bool lostPayment(Fault fault)
    {
        if (!typedOrder() || !cashTyped())
            return false;
        printer.clear();
        proxy.clearLog();
        proxy.setFault("POST", "/pos/table-payment/", faultFor(fault));
        if (!tap(QStringLiteral("paymentButton")) ||
            !waitUntil([&] { return sent(Moment::Pay) >= 1 && alerts() > 0 && !busy(); }, 15000))
            return false;
        pumpEvents(300);
        EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::payment);
        dismissAlerts();
        proxy.clearFaults();
        return hall3().value("is_paid", false);
    }
    // The receipt of the recorded payment printed, with the drawer opened for its cash.
    void expectReceiptAndDrawer()
    {
        ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
        ASSERT_TRUE(printer.waitForIdle(10000));
        bool receipt = false;
        bool drawer = false;
        for (const PrinterJob &job : printer.jobs()) {
            receipt = receipt || !job.rasters.isEmpty();
            drawer = drawer || !job.pulses.isEmpty();
        }
        EXPECT_TRUE(receipt);
        EXPECT_TRUE(drawer) << "the drawer for the cash taken";
    }
};

TEST_P(LeavingPayment, BackAfterALostReplyFinishesWhatTheServerRecordedAndPaysNothingTwice)
{
    const bool recorded = lostPayment(GetParam().fault);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(recorded, GetParam().fault == Fault::ResetAfter);
    ASSERT_TRUE(tap(QStringLiteral("payment_back_button")));
    if (recorded) {
        // Done on the server: its receipt and drawer, and the order leaves for the floor.
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        expectReceiptAndDrawer();
    } else {
        // Not recorded: back on the order, nothing printed, and paying it works once.
        ASSERT_TRUE(waitForRoute(Routes::order, 10000)) << dialogTexts().join("|").toStdString();
        pumpEvents(300);
        EXPECT_TRUE(printer.jobs().isEmpty()) << "no receipt, no drawer, for a payment not made";
        EXPECT_EQ(hall3().value("is_paid", true), false);
        ASSERT_TRUE(cashTyped());
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        expectReceiptAndDrawer();
    }
    EXPECT_EQ(sent(Moment::Pay), recorded ? 1u : 2u) << "nothing paid twice";
    EXPECT_EQ(serverReceipts().size(), 1u);
    EXPECT_EQ(hall3().value("is_paid", false), true);
    pumpEvents(200);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingPayment,
                         ::testing::Values(Cell{Moment::Pay, Fault::ResetAfter},
                                           Cell{Moment::Pay, Fault::ResetBefore},
                                           Cell{Moment::Pay, Fault::Malformed}),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(momentName(info.param.moment)) + "_" +
                                    faultName(info.param.fault);
                         });

// The same, with the server out of reach when the cashier goes back: the screen closes, and the
// payment screen opened again for the order finishes the payment the server recorded.
class LeavingPaymentUnread : public LeavingPayment
{
};

TEST_P(LeavingPaymentUnread, ThePaymentScreenOpenedAgainFinishesTheRecordedPayment)
{
    ASSERT_TRUE(lostPayment(GetParam().fault));
    proxy.setFault("GET", "/pos/order/", ProxyFault::reply(500, Json{{"detail", "serverError"}}));
    ASSERT_TRUE(tap(QStringLiteral("payment_back_button")));
    ASSERT_TRUE(waitForRoute(Routes::order, 10000)) << dialogTexts().join("|").toStdString();
    SETTLE(alerts() > 0);
    EXPECT_EQ(alerts(), 1) << "the failed read, once";
    EXPECT_TRUE(printer.jobs().isEmpty());
    dismissAlerts();
    proxy.clearFaults();
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
    expectReceiptAndDrawer();
    EXPECT_EQ(sent(Moment::Pay), 1u) << "nothing paid twice";
    EXPECT_EQ(serverReceipts().size(), 1u);
    pumpEvents(200);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

// The order stays unreadable a moment longer: the order screen's read of it, as the cashier
// comes back, fails as the payment screen's did. The failure is told once, not once per screen.
TEST_P(LeavingPaymentUnread, AReadFailingAgainOnTheOrderScreenIsToldOnce)
{
    ASSERT_TRUE(lostPayment(GetParam().fault));
    proxy.clearLog();
    ProxyFault unreadable = ProxyFault::reply(500, Json{{"detail", "serverError"}});
    unreadable.remaining = 2;
    proxy.setFault("GET", "/pos/order/", unreadable);
    ASSERT_TRUE(tap(QStringLiteral("payment_back_button")));
    ASSERT_TRUE(waitForRoute(Routes::order, 10000)) << dialogTexts().join("|").toStdString();
    SETTLE(alerts() > 0 && proxy.count("GET", "/pos/order/") >= 2);
    EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
    EXPECT_TRUE(printer.jobs().isEmpty());
    dismissAlerts();
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingPaymentUnread,
                         ::testing::Values(Cell{Moment::Pay, Fault::ResetAfter}),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(momentName(info.param.moment)) + "_" +
                                    faultName(info.param.fault) + "_ServerAwayOnLeaving";
                         });

// After a check-bill payment whose reply was lost the cashier goes back (the check-bill
// screen's back arrow) instead of paying again: the first tap reads the server, and what it
// recorded is finished.
class LeavingCheckBill : public FaultSuite
{
};

TEST_P(LeavingCheckBill, BackAfterALostReplyReadsTheServerAtTheFirstTap)
{
    settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    CheckBillBloc *bill = checkBillCashTyped();
    ASSERT_NE(bill, nullptr) << dialogTexts().join("|").toStdString();
    printer.clear();
    proxy.clearLog();
    const Route route = routeOf(Moment::CheckBillPay);
    proxy.setFault(route.method, route.path, faultFor(GetParam().fault));
    ASSERT_TRUE(tap(QStringLiteral("payment_button")));
    ASSERT_TRUE(waitUntil([&] { return sent(Moment::CheckBillPay) >= 1 && alerts() > 0; }));
    dismissAlerts();
    proxy.clearFaults();
    ASSERT_TRUE(bill->leavesThroughTheServer());
    proxy.clearLog();
    ASSERT_TRUE(tap(QStringLiteral("check_bill_back")));
    ASSERT_TRUE(waitForRoute(Routes::table, 10000))
        << dialogTexts().join("|").toStdString() << " reads: " << proxy.count("GET", "/pos/order/");
    const bool recorded = recordedDespite(GetParam().fault);
    EXPECT_EQ(hall3().value("is_paid", false), recorded);
    if (recorded) {
        EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
    }
    ASSERT_TRUE(printer.waitForIdle(10000));
    pumpEvents(300);
    // Exactly the recorded payment's receipt and drawer; nothing for a payment never recorded.
    EXPECT_EQ(receiptsPrinted(), recorded ? 1u : 0u);
    EXPECT_EQ(drawerPulses(), recorded ? 1u : 0u);
    EXPECT_EQ(sent(Moment::CheckBillPay), 0u) << "nothing paid again";
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingCheckBill,
                         ::testing::Values(Cell{Moment::CheckBillPay, Fault::ResetAfter},
                                           Cell{Moment::CheckBillPay, Fault::ResetBefore}),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(momentName(info.param.moment)) + "_" +
                                    faultName(info.param.fault);
                         });

} // namespace
