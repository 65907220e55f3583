// The till between the application and the store server through a fault proxy: each moment of
// the day crossed with each way a request can fail, through the real screens.
#include "tests/integration/restaurant_day/day_rig.h"

#include "app/application/payment/payment_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen_refresh.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "tests/support/fault_proxy.h"

#include <QToolButton>

#include <functional>

using namespace brevane;
using namespace brevane::test;

namespace {

using Kind = ProxyFault::Kind;

enum class Moment { OpenTable, Send, Pay, DeleteReceipt, Settle, RefreshFloor };

// What the fault does to the request of the moment.
enum class Fault {
    Status500,
    Status401,
    NoAnswer,
    ResetBefore,
    ResetAfter,
    Malformed,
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
    }
    return {"", ""};
}

// The client waits this long for a reply here; a server that never answers is given up on
// after it.
constexpr std::chrono::milliseconds kReplyTimeout{2500};

class FaultSuite : public RestaurantDay, public ::testing::WithParamInterface<Cell>
{
protected:
    FaultSuite() : RestaurantDay(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) { s.replyTimeout = kReplyTimeout; });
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

    // The alerts open now, the busy overlay not counted.
    static int alerts()
    {
        int count = 0;
        for (QDialog *dialog : DialogService::contexts()) {
            if (dialog != BusyOverlay::instance().dialog())
                ++count;
        }
        return count;
    }
    static bool busy() { return BusyOverlay::instance().isShown(); }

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
        case Fault::WrongShape:
            return ProxyFault::of(Kind::WrongShape);
        case Fault::Slow:
            return ProxyFault::delay(1200);
        case Fault::DoubleTap:
            return ProxyFault::delay(300);
        }
        return ProxyFault::of(Kind::Status);
    }
    static bool endsInSuccess(Fault fault) { return fault == Fault::Slow || fault == Fault::DoubleTap; }
    // A refused token shows nothing; every other failure one alert.
    static int alertsFor(Fault fault) { return fault == Fault::Status401 ? 0 : 1; }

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
    Json hall3()
    {
        for (const Json &order : serverOrders()) {
            if (order.value("table_code", "") == "H03")
                return order;
        }
        return Json();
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
        terminal.server.data().update("staff", [](Json &list) {
            list.push_back(Json{{"code", "S09"},
                                {"name", "Do Van Owner"},
                                {"display_name", "Owner"},
                                {"authority", "90"},
                                {"password", "9999"}});
            return 0;
        });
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
                auto *order = dynamic_cast<AuthorizeWrapper *>(find(QStringLiteral("order_button")));
                return order && !order->isDisable();
            }))
            return 0;
        pumpEvents(50);
        if (!tap(QStringLiteral("order_button")) || !waitForRoute(Routes::table) ||
            !fromTheDrawer(QStringLiteral("title.receiptListScreen")) ||
            !waitForRoute(Routes::receiptList, 10000) || !tap(receiptRow(checkNumber), 10000))
            return 0;
        pumpEvents(50);
        printer.clear();
        return checkNumber;
    }
    static QString receiptRow(qint64 checkNumber)
    {
        return QStringLiteral("receiptRow_") + QString::number(checkNumber);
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
    static bool passwordIfAsked()
    {
        pumpEvents(100);
        if (SignInTerminal::openDialog())
            return enterPassword(QStringLiteral("1111"));
        return true;
    }
    // From the top screen: the settle asked for, confirmed, and three 100,000 notes counted.
    bool settleCounted()
    {
        if (!tap(QStringLiteral("settleButton")) || !passwordIfAsked() ||
            !waitUntil([] { return topDialog() != nullptr; }) || !tap(QStringLiteral("okButton")) ||
            !waitForRoute(Routes::settlePosCash, 10000) ||
            !waitUntil([] {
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
};

// Waits until the request was answered (or failed) and the screens have settled.
#define SETTLE(condition)                                                                          \
    ASSERT_TRUE(waitUntil([&] { return (condition) && !busy(); }, 15000))                          \
        << "busy: " << busy() << " alerts: " << dialogTexts().join("|").toStdString();             \
    pumpEvents(300)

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
        EXPECT_EQ(sent(cell.moment), 1u) << "one open asked for";
        EXPECT_LE(alerts(), 1) << dialogTexts().join("|").toStdString();
        if (success) {
            EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
            EXPECT_EQ(topRoute(), Routes::order);
            OrdersScreen *screen = page<OrdersScreen>();
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(addProduct(screen, 0, QStringLiteral("F102"))) << "the order screen works";
            return;
        }
        if (cell.fault != Fault::ResetAfter && cell.fault != Fault::NoAnswer) {
            EXPECT_EQ(alerts(), alertsFor(cell.fault)) << dialogTexts().join("|").toStdString();
        }
        shot(QStringLiteral("fault_open_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        ASSERT_TRUE(waitForRoute(Routes::table, 5000)) << "back on the floor";
        proxy.clearFaults();
        // Opened again: the table opens (the one the server may already hold is reused).
        OrdersScreen *screen = nullptr;
        if (cellOf(QStringLiteral("Hall 3")) && terminal.server.data().get("orders").size() > 0 &&
            hall3().is_object()) {
            screen = openTable(QStringLiteral("Hall 3"), -1);
        } else {
            screen = openFreeTable(QStringLiteral("Hall 3"), 2);
        }
        ASSERT_NE(screen, nullptr) << dialogTexts().join("|").toStdString();
        EXPECT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        return;
    }
    case Moment::Send: {
        OrdersScreen *screen = typedOrder();
        ASSERT_NE(screen, nullptr);
        proxy.clearLog();
        proxy.setFault(route.method, route.path, faultFor(cell.fault));
        press(QStringLiteral("order_send_button"), cell.fault);
        SETTLE(sent(cell.moment) >= 1 && (topRoute() == Routes::table || alerts() > 0 ||
                                          cell.fault == Fault::Status401));
        EXPECT_EQ(sent(cell.moment), 1u) << "one send asked for";
        EXPECT_LE(alerts(), 1) << dialogTexts().join("|").toStdString();
        if (success) {
            EXPECT_EQ(topRoute(), Routes::table);
            EXPECT_EQ(hall3Lines(), 2u);
            return;
        }
        EXPECT_EQ(alerts(), alertsFor(cell.fault)) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::order);
        ASSERT_TRUE(screen->tableBloc().order().has_value());
        EXPECT_EQ(screen->tableBloc().order()->items.size(), 2) << "nothing typed is lost";
        shot(QStringLiteral("fault_send_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        proxy.clearFaults();
        // The cashier sends again: one set of lines reaches the kitchen.
        ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(hall3Lines(), 2u) << "one set of lines";
        EXPECT_LE(sent(cell.moment), 2u);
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
        SETTLE(sent(cell.moment) >= 1 && (topRoute() == Routes::table || alerts() > 0 ||
                                          cell.fault == Fault::Status401));
        EXPECT_EQ(sent(cell.moment), 1u) << "one payment asked for";
        EXPECT_LE(alerts(), 1) << dialogTexts().join("|").toStdString();
        if (success) {
            EXPECT_EQ(topRoute(), Routes::table);
            EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
            EXPECT_EQ(serverReceipts().size(), 1u);
            return;
        }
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
        EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
        EXPECT_EQ(serverReceipts().size(), 1u) << "one payment";
        EXPECT_EQ(hall3().value("is_paid", false), true);
        // The whole bill of the pho and the bun cha, paid in full: never a retry's zero or part.
        EXPECT_EQ(hall3().value("bill_total_price_exclude_promotions_and_include_tax", 0.0), 130000);
        EXPECT_EQ(hall3().value("cash_received", 0.0), 130000);
        EXPECT_LE(sent(cell.moment), 2u);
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
        SETTLE(sent(cell.moment) >= 1 && find(receiptRow(checkNumber)) != nullptr);
        EXPECT_EQ(sent(cell.moment), 1u) << "one deletion asked for";
        EXPECT_LE(alerts(), 1) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(topRoute(), Routes::receiptList);
        EXPECT_NE(find(receiptRow(checkNumber)), nullptr) << "the list stays";
        const bool deleted = receiptDeletedOnServer(checkNumber);
        if (success || deleted) {
            // Done on the server (a lost reply included): the slip prints, once.
            EXPECT_TRUE(deleted);
            EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the deleted-receipt slip";
            pumpEvents(200);
            EXPECT_EQ(printer.jobs().size(), 1u);
            return;
        }
        EXPECT_EQ(alerts(), alertsFor(cell.fault)) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(printer.jobs().size(), 0u) << "no slip for a deletion not made";
        shot(QStringLiteral("fault_delete_") + QLatin1String(faultName(cell.fault)));
        dismissAlerts();
        proxy.clearFaults();
        ASSERT_TRUE(tap(receiptRow(checkNumber)));
        pumpEvents(50);
        deleteWithReason(Fault::Status500);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return receiptDeletedOnServer(checkNumber); }, 10000));
        EXPECT_TRUE(printer.waitForJobs(1, 10000)) << "the deleted-receipt slip";
        EXPECT_EQ(sent(cell.moment), 2u);
        pumpEvents(200);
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
        SETTLE(sent(cell.moment) >= 1 &&
               (stays ? topRoute() == Routes::settlePosCash : topRoute() == Routes::top));
        EXPECT_EQ(sent(cell.moment), 1u) << "one settle asked for";
        EXPECT_LE(alerts(), 1) << dialogTexts().join("|").toStdString();
        const bool settled = serverPos().value("is_settle", false);
        if (success) {
            EXPECT_EQ(topRoute(), Routes::top);
            EXPECT_TRUE(settled);
            EXPECT_TRUE(printer.waitForJobs(1, 20000)) << "the settle report";
            return;
        }
        if (stays) {
            // A refused token: nothing shown, the count kept, the screen where it was.
            EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
            EXPECT_EQ(topRoute(), Routes::settlePosCash);
            EXPECT_EQ(counted(), 3) << "the count is kept";
            EXPECT_FALSE(settled);
            proxy.clearFaults();
            settleCommand(Fault::Status500);
            if (HasFatalFailure())
                return;
        } else {
            // The screen closes as for any refusal; the top screen shows the POS the server
            // holds (settled when the reply only was lost).
            shot(QStringLiteral("fault_settle_") + QLatin1String(faultName(cell.fault)));
            dismissAlerts();
            proxy.clearFaults();
            if (settled)
                return;
            ASSERT_TRUE(waitForRoute(Routes::top));
            ASSERT_TRUE(settleCounted()) << dialogTexts().join("|").toStdString();
            settleCommand(Fault::Status500);
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(waitForRoute(Routes::top, 10000)) << dialogTexts().join("|").toStdString();
        EXPECT_TRUE(waitUntil([&] { return serverPos().value("is_settle", false); }));
        EXPECT_TRUE(printer.waitForJobs(1, 20000)) << "the settle report";
        EXPECT_EQ(sent(cell.moment), 2u);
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
        // A server that never answers is given up on after the reply time-out.
        const int patience = cell.fault == Fault::NoAnswer ? int(kReplyTimeout.count()) + 500 : 0;
        SETTLE(sent(cell.moment) >= 1);
        pumpEvents(patience);
        ASSERT_TRUE(waitUntil([&] { return !busy(); }, 10000));
        EXPECT_LE(alerts(), 1) << dialogTexts().join("|").toStdString();
        // A read may go again when its connection drops, and two taps on the refresh button
        // are two reads: nothing changes on the server either way.
        EXPECT_LE(sent(cell.moment), 2u);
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
    }
}

std::vector<Cell> allCells()
{
    std::vector<Cell> cells;
    for (Moment moment : {Moment::OpenTable, Moment::Send, Moment::Pay, Moment::DeleteReceipt,
                          Moment::Settle, Moment::RefreshFloor}) {
        for (Fault fault : {Fault::Status500, Fault::Status401, Fault::NoAnswer, Fault::ResetBefore,
                            Fault::ResetAfter, Fault::Malformed, Fault::WrongShape, Fault::Slow,
                            Fault::DoubleTap})
            cells.push_back(Cell{moment, fault});
    }
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Moments, FaultSuite, ::testing::ValuesIn(allCells()),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(momentName(info.param.moment)) + "_" +
                                    faultName(info.param.fault);
                         });

} // namespace
