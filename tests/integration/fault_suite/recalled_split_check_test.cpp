// The rest of a split bill after one of its receipts was recalled, on the till: its check printed
// from the order screen and from the payment screen, and the rest split again on the split-bill
// screen.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "tests/support/owner_staff.h"
#include "tests/support/receipt_amounts.h"
#include "tests/support/store_server/order_state.h"

#include <algorithm>
#include <map>
#include <set>

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr const char *kRestSplitPayment = "/api/pos/splitbill-payment/";
constexpr const char *kRestCheckSave = "/api/pos/update-payment/";
constexpr const char *kCheckPayment = "/api/pos/submit-checkbill/";

struct RecalledRestCase
{
    const char *name;
    const char *recallForm; // the stand-in's "recall_payments": "kept", "cleared", "cleared-all"
    bool cardRecalled;      // the card bill's receipt recalled, else the cash bill's
    bool restByCard;        // the rest paid by card, else in cash
};

void PrintTo(const RecalledRestCase &c, std::ostream *os)
{
    *os << c.name;
}

// What the server's order holds that a check print must leave: its guests, its payment rows
// (kind, name, amount; in any order) and its payment amounts.
Json restPaymentsOf(const Json &order)
{
    std::vector<std::string> rows;
    for (const Json &row : order.value("promotions", Json::array())) {
        const std::string type = row.value("payment_type", std::string());
        if (type == "Cash" || type == "Credit" || type == "EMoney" || type == "Voucher" ||
            type == "Unpaid")
            rows.push_back(type + " " + row.value("payment_name", std::string()) + " " +
                           std::to_string(row.value("monetary_value", 0.0)));
    }
    std::sort(rows.begin(), rows.end());
    Json held{{"guest", order.value("guest", Json())}, {"rows", rows}};
    for (const char *key : {"cash_received", "cash", "credit", "emoney", "coupon",
                            "account_receivable", "cashtip", "credittip"})
        held[key] = order.value(key, 0.0);
    return held;
}

class RecalledRest : public FaultCells, public ::testing::WithParamInterface<RecalledRestCase>
{
protected:
    RecalledRest() : FaultCells(true) {}

    void recallForm(const char *form)
    {
        addOwner(terminal.server.data());
        setRecallForm(form);
    }
    // Receipts and checks print their amounts and guests for the test to read back.
    void papersPrintTheirAmounts()
    {
        settings.receipt([](ReceiptConfig::Settings &s) {
            s.isUseTemplate = true;
            s.receiptTemplate = amountsReceiptTemplate();
            s.printCheckTemplate = {Json{{"type", "qr"}, {"value", "total {{:total}}"}},
                                    Json{{"type", "qr"}, {"value", "guests {{:guest}}"}}};
            s.numberOfCopies = 0;
        });
    }
    // The marks of the one check the printer received since it was cleared.
    QStringList theCheck()
    {
        if (!printer.waitForJobs(1, kDayWaitMs) || !printer.waitForIdle(kDayWaitMs))
            return {};
        pumpEvents(100);
        if (printer.jobs().size() != 1)
            return {QStringLiteral("%1 jobs").arg(printer.jobs().size())};
        QStringList marks = receiptMarks(printer.jobs().front().image());
        marks.sort();
        return marks;
    }
    static QStringList checkOf(double total, qint64 guests)
    {
        return {QStringLiteral("guests ") + QString::number(guests),
                QStringLiteral("total ") + QLocale(QLocale::English).toString(qint64(total))};
    }
    // From the floor: the receipt of this check number recalled, on the order screen of the
    // order open again with `lines`.
    OrdersScreen *recall(qint64 checkNumber, qsizetype lines)
    {
        if (!recalledFromTheFloor(checkNumber))
            return nullptr;
        auto *order = page<OrdersScreen>();
        if (!order || !waitUntil([&] {
                return order->tableBloc().order() &&
                       order->tableBloc().order()->items.size() == lines;
            }))
            return nullptr;
        return order;
    }
};

// Split on the till (the pho by Visa, the bun cha in cash), one receipt recalled. The order
// screen's check and the payment screen's check print the recalled bill alone with its guests;
// the payment screen's check leaves the order's guests and payment rows on the server as they
// were (a "cleared-all" recall rebuilds from them); paid, the rest is this payment alone and the
// day counts each bill once.
TEST_P(RecalledRest, ChecksPrintTheRestAndLeaveTheOrderOnTheServer)
{
    const RecalledRestCase c = GetParam();
    recallForm(c.recallForm);
    Json recalled, other;
    ASSERT_NO_FATAL_FAILURE(hall3SplitPaid(c.cardRecalled, recalled, other));
    const double due = recalled.value("total_amount", 0.0);
    const qint64 guests = recalled.value("guest", qint64(0));
    const double salesOfTheSplit = netSales();
    const qint64 guestsOfTheSplit = guestsOfTheDay();
    ASSERT_EQ(guestsOfTheSplit, 2);

    OrdersScreen *order = recall(recalled.value("check_number", qint64(0)), 2);
    ASSERT_NE(order, nullptr) << dialogTexts().join("|").toStdString();
    const Json held = restPaymentsOf(hall3());
    ASSERT_EQ(held["guest"], Json(2)) << held.dump();

    // The order screen's check: the recalled bill.
    papersPrintTheirAmounts();
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("orderCheckButton")));
    ASSERT_TRUE(passwordIfAsked());
    EXPECT_EQ(theCheck(), checkOf(due, guests)) << "the order screen's check";

    // The payment screen's check: the recalled bill, and the order on the server kept.
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment)) << dialogTexts().join("|").toStdString();
    PaymentBloc *rest = payment();
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rest->runningHandlers() == 0 && rest->total() > 0; }));
    ASSERT_EQ(rest->due(), due);
    printer.clear();
    terminal.server.requests().clear();
    ASSERT_TRUE(tap(QStringLiteral("print_check_button")));
    EXPECT_EQ(theCheck(), checkOf(due, guests)) << "the payment screen's check";
    ASSERT_TRUE(waitUntil([&] { return rest->runningHandlers() == 0; }));
    ASSERT_EQ(terminal.server.requests().matching("POST", kRestCheckSave).size(), 1u);
    EXPECT_EQ(restPaymentsOf(hall3()), held) << "the order's guests and payments after the check";

    // Paid: the recalled bill due, this payment alone, the day each bill once.
    EXPECT_EQ(rest->due(), due);
    if (c.restByCard)
        ASSERT_TRUE(visaPays());
    else
        ASSERT_TRUE(cashKeyed(qint64(due)));
    printer.clear();
    terminal.server.requests().clear();
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(leftPayment());
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs));
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    pumpEvents(200);
    const auto posted = terminal.server.requests().matching("POST", kRestSplitPayment);
    ASSERT_EQ(posted.size(), 1u) << dialogTexts().join("|").toStdString();
    ASSERT_EQ(posted[0].status, 200);
    const Json sent = posted[0].json();
    ASSERT_TRUE(sent.is_array() && sent.size() == 1) << sent.dump();
    EXPECT_EQ(sent[0].value("guest", qint64(-1)), guests);
    EXPECT_EQ(sent[0].value("credit", -1.0), c.restByCard ? due : 0);
    const PrintedAmounts taken{due, c.restByCard ? 0 : due, 0, c.restByCard ? due : 0};
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], taken);
    EXPECT_EQ(hall3Paid().size(), 2u);
    EXPECT_EQ(netSales(), salesOfTheSplit);
    EXPECT_EQ(guestsOfTheDay(), guestsOfTheSplit);
    EXPECT_EQ(pulses(), c.restByCard ? 0u : 1u);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    RecalledRest, RecalledRest,
    ::testing::Values(
        RecalledRestCase{"PrintCheck_Kept_CardBill_RestByCard", "kept", true, true},
        RecalledRestCase{"PrintCheck_Kept_CashBill_RestInCash", "kept", false, false},
        RecalledRestCase{"PrintCheck_Cleared_CardBill_RestInCash", "cleared", true, false},
        RecalledRestCase{"PrintCheck_ClearedAll_CashBill_RestByCard", "cleared-all", false, true},
        RecalledRestCase{"PrintCheck_ClearedAll_CardBill_RestInCash", "cleared-all", true, false}),
    [](const ::testing::TestParamInfo<RecalledRestCase> &info) {
        return std::string(info.param.name);
    });

// The order's receipt lists cannot be read (the store server fails them): which receipts of the
// order stand cannot be told. The order screen's check prints nothing and says why, once; the
// split-bill screen shows none of the bill, splits and pays nothing and says why, once, and its
// retry, once the lists can be read, offers the recalled bill alone.
class RecalledRestUntold : public RecalledRest
{
protected:
    void receiptListsFail()
    {
        terminal.server.setFault("GET", "/pos/receipts/", RouteFault::error(500, "internalError"));
    }
    // One alert open, saying the standing receipts cannot be told; closed.
    void expectTheUntoldAlertOnce()
    {
        ASSERT_TRUE(waitUntil([] { return alerts() > 0; })) << "nothing said";
        pumpEvents(300);
        EXPECT_EQ(dialogTexts(), QStringList{PaidBefore::unknownMessage()});
        dismissAlerts();
    }
};

TEST_P(RecalledRestUntold, NeitherPrintCheckNorTheSplitBillScreenTakesAnything)
{
    const RecalledRestCase c = GetParam();
    recallForm(c.recallForm);
    Json recalled, other;
    ASSERT_NO_FATAL_FAILURE(hall3SplitPaid(c.cardRecalled, recalled, other));
    OrdersScreen *order = recall(recalled.value("check_number", qint64(0)), 2);
    ASSERT_NE(order, nullptr) << dialogTexts().join("|").toStdString();
    const Json held = hall3();

    // The order screen's check.
    papersPrintTheirAmounts();
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    printer.clear();
    terminal.server.requests().clear();
    receiptListsFail();
    ASSERT_TRUE(tap(QStringLiteral("orderCheckButton")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_NO_FATAL_FAILURE(expectTheUntoldAlertOnce());
    ASSERT_TRUE(waitUntil([&] { return order->tableBloc().runningHandlers() == 0; }));
    pumpEvents(300);
    EXPECT_TRUE(printer.jobs().empty()) << "a check printed";
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();

    // The split-bill screen, opened from the payment screen of the rest while the lists can be
    // read, and failing as the split-bill screen reads them.
    terminal.server.clearFaults();
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitUntil([&] { return payment() && payment()->runningHandlers() == 0; }));
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("splitBillButton")) != nullptr; }));
    pumpEvents(50);
    receiptListsFail();
    ASSERT_TRUE(tap(QStringLiteral("splitBillButton")));
    ASSERT_TRUE(waitForRoute(Routes::splitBill, 10000)) << dialogTexts().join("|").toStdString();
    SplitbillContent *screen = page<SplitbillScreen>()->content();
    ASSERT_NO_FATAL_FAILURE(expectTheUntoldAlertOnce());
    ASSERT_TRUE(waitUntil([&] { return screen->split().runningHandlers() == 0; }));
    pumpEvents(50);
    EXPECT_TRUE(screen->split().readFailed());
    ASSERT_NE(screen->retryButton(), nullptr);
    EXPECT_TRUE(screen->retryButton()->isVisible());
    EXPECT_EQ(find(QStringLiteral("splitMainReceipt")), nullptr) << "the bill's figures";
    EXPECT_EQ(find(QStringLiteral("splitSummary")), nullptr) << "the bills' summary";
    EXPECT_EQ(find(QStringLiteral("splitNewButton")), nullptr);
    EXPECT_TRUE(screen->payWrapper()->isDisable());
    // Pay, tapped as staff may try.
    click(find(QStringLiteral("orderPaymentButton")));
    pumpEvents(300);
    EXPECT_EQ(topRoute(), Routes::splitBill);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    for (const char *route : {"/api/pos/table-payment/", kRestSplitPayment, kRestCheckSave,
                              "/api/pos/submit-checkbill/"})
        EXPECT_EQ(terminal.server.requests().count("POST", route), 0u) << route;
    EXPECT_EQ(hall3(), held) << "the order on the server as it was";
    EXPECT_EQ(hall3Paid().size(), 1u);

    // The lists read again: the retry offers the recalled bill alone.
    terminal.server.clearFaults();
    click(screen->retryButton());
    ASSERT_TRUE(waitUntil([&] {
        return screen->split().runningHandlers() == 0 && !screen->split().readFailed();
    })) << dialogTexts().join("|").toStdString();
    pumpEvents(50);
    EXPECT_FALSE(screen->retryButton()->isVisible());
    EXPECT_NE(find(QStringLiteral("splitMainReceipt")), nullptr);
    const Order main = screen->split().state().mainOrder;
    ASSERT_EQ(main.items.size(), 1);
    EXPECT_EQ(main.items[0].menuCode.toStdString(),
              recalled.value("items", Json::array())[0].value("menu_code", std::string()));
    EXPECT_EQ(main.guest, recalled.value("guest", qint64(0)));
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    RecalledRest, RecalledRestUntold,
    ::testing::Values(RecalledRestCase{"Untold_Kept_CashBill", "kept", false, false},
                      RecalledRestCase{"Untold_ClearedAll_CardBill", "cleared-all", true, false}),
    [](const ::testing::TestParamInfo<RecalledRestCase> &info) {
        return std::string(info.param.name);
    });

class RecalledRestSplit : public RecalledRest
{
protected:
    // Three lines for three guests split on the till in the case's recall form: the pho for one
    // guest by Visa (`other`), the bun cha and the coffee for two in cash (`recalled`).
    void threeLinesPaidInASplit(const RecalledRestCase &c, Json &recalled, Json &other)
    {
        recallForm(c.recallForm);
        ASSERT_NO_FATAL_FAILURE(hall3SplitPaid(false, recalled, other, 3,
                                               {{0, QStringLiteral("F102")},
                                                {0, QStringLiteral("F103")},
                                                {1, QStringLiteral("D102")}}));
    }
};

// Three lines for three guests, split on the till (the pho for one guest by Visa, the bun cha
// and the coffee for two in cash), the cash bill recalled. The split-bill screen offers the
// recalled bill's lines and guests alone; split again and paid, its two bills go as further
// bills of the split, and the day counts each unit, payment and guest once.
TEST_P(RecalledRestSplit, SplitsTheRestAlone)
{
    const RecalledRestCase c = GetParam();
    Json recalled, other;
    ASSERT_NO_FATAL_FAILURE(threeLinesPaidInASplit(c, recalled, other));
    ASSERT_EQ(recalled.value("items", Json::array()).size(), 2u) << recalled.dump();
    const double salesOfTheSplit = netSales();
    const qint64 guestsOfTheSplit = guestsOfTheDay();
    ASSERT_EQ(guestsOfTheSplit, 3);

    ASSERT_NE(recall(recalled.value("check_number", qint64(0)), 3), nullptr)
        << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitUntil([&] { return payment() && payment()->runningHandlers() == 0; }));
    SplitbillContent *screen = onSplitScreen(2);
    ASSERT_NE(screen, nullptr) << dialogTexts().join("|").toStdString();
    const Order main = screen->split().state().mainOrder;
    QStringList offered;
    for (const OrderItem &line : main.items)
        offered << line.menuCode + QLatin1Char('x') + QString::number(line.quantity);
    EXPECT_EQ(offered, (QStringList{"F103x1", "D102x1"}));
    EXPECT_EQ(main.guest, recalled.value("guest", qint64(0)));
    EXPECT_EQ(main.cashReceived, 0);
    ASSERT_TRUE(firstLineToANewBill(screen, 2)) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(payment()->paidBefore().total, other.value("total_amount", -1.0));

    printer.clear();
    terminal.server.requests().clear();
    ASSERT_TRUE(billsPaidByCardThenCash()) << dialogTexts().join("|").toStdString();
    const auto posted = terminal.server.requests().matching("POST", kRestSplitPayment);
    ASSERT_EQ(posted.size(), 1u) << dialogTexts().join("|").toStdString();
    ASSERT_EQ(posted[0].status, 200) << posted[0].body;
    const Json sent = posted[0].json();
    ASSERT_TRUE(sent.is_array() && sent.size() == 2) << sent.dump();

    // Each unit on one standing receipt, the first split's other receipt as it was.
    const std::vector<Json> standing = hall3Paid();
    ASSERT_EQ(standing.size(), 3u);
    std::map<std::string, qint64> units;
    for (const Json &receipt : standing) {
        for (const Json &line : receipt.value("items", Json::array()))
            units[line.value("menu_code", std::string())] += line.value("quantity", qint64(0));
    }
    EXPECT_EQ(units, (std::map<std::string, qint64>{{"D102", 1}, {"F102", 1}, {"F103", 1}}));
    EXPECT_EQ(std::count(standing.begin(), standing.end(), other), 1);
    EXPECT_EQ(netSales(), salesOfTheSplit);
    EXPECT_EQ(guestsOfTheDay(), guestsOfTheSplit);
    EXPECT_EQ(printedReceipts(printer).size(), 2);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    RecalledRest, RecalledRestSplit,
    ::testing::Values(RecalledRestCase{"SplitRest_Kept", "kept", false, false},
                      RecalledRestCase{"SplitRest_Cleared", "cleared", false, false},
                      RecalledRestCase{"SplitRest_ClearedAll", "cleared-all", false, false}),
    [](const ::testing::TestParamInfo<RecalledRestCase> &info) {
        return std::string(info.param.name);
    });

// Split on the till, the card bill recalled, the payment screen on its rest; meanwhile another
// terminal sends one more pho to the order. Print check shows the changed bill first; asked again,
// it prints it and writes the order back with every line the server holds, the new pho too.
class RecalledRestChanged : public RecalledRest
{
};

TEST_P(RecalledRestChanged, PrintCheckWritesBackTheLinesAsLastRead)
{
    const RecalledRestCase c = GetParam();
    recallForm(c.recallForm);
    Json recalled, other;
    ASSERT_NO_FATAL_FAILURE(hall3SplitPaid(c.cardRecalled, recalled, other));
    const double due = recalled.value("total_amount", 0.0);
    ASSERT_NE(recall(recalled.value("check_number", qint64(0)), 2), nullptr)
        << dialogTexts().join("|").toStdString();
    PaymentBloc *rest = restOnPayment();
    ASSERT_NE(rest, nullptr) << dialogTexts().join("|").toStdString();
    ASSERT_EQ(rest->due(), due);

    // Another terminal (POS 02) sends one more pho.
    const qint64 sequence = hall3().value("order_sequence", qint64(0));
    terminal.server.data().updateAll([&](Json &documents) {
        for (Json &order : documents["orders"]) {
            if (order.value("order_sequence", qint64(0)) != sequence ||
                order.value("table_code", "") != "H03")
                continue;
            Json pho;
            for (const Json &line : order["items"]) {
                if (line.value("menu_code", "") == "F102")
                    pho = line;
            }
            for (const char *key : {"order_turn", "order_line"})
                pho.erase(key);
            pho["is_new"] = true;
            order_state::appendLines(order, Json::array({pho}), "02");
        }
        return 0;
    });
    const auto linesOf = [](const Json &lines) {
        std::multiset<std::string> held;
        for (const Json &line : lines)
            held.insert(line.value("menu_code", std::string()) + " x" +
                        std::to_string(line.value("quantity", qint64(0))));
        return held;
    };
    const std::multiset<std::string> held = linesOf(hall3().value("items", Json::array()));
    ASSERT_EQ(held.size(), 3u);

    // The changed bill first: the rest and the new pho.
    papersPrintTheirAmounts();
    printer.clear();
    terminal.server.requests().clear();
    ASSERT_TRUE(tap(QStringLiteral("print_check_button")));
    ASSERT_TRUE(waitUntil([&] { return alerts() > 0 && rest->runningHandlers() == 0; }))
        << dialogTexts().join("|").toStdString();
    EXPECT_EQ(rest->due(), due + 60000);
    EXPECT_EQ(dialogTexts(), QStringList{SettlementGate::changedMessage(rest->strTotal())});
    EXPECT_EQ(terminal.server.requests().count("POST", kRestCheckSave), 0u);
    dismissAlerts();

    // Asked again: the check of that bill, and the order written back with all its lines.
    ASSERT_TRUE(tap(QStringLiteral("print_check_button")));
    EXPECT_EQ(theCheck(), checkOf(due + 60000, recalled.value("guest", qint64(0))));
    ASSERT_TRUE(waitUntil([&] { return rest->runningHandlers() == 0; }));
    const auto saved = terminal.server.requests().matching("POST", kRestCheckSave);
    ASSERT_EQ(saved.size(), 1u) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(linesOf(saved[0].json().value("items", Json::array())), held);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(RecalledRest, RecalledRestChanged,
                         ::testing::Values(RecalledRestCase{
                             "PrintCheck_Kept_CardBill_AnotherTerminalsPho", "kept", true, false}),
                         [](const ::testing::TestParamInfo<RecalledRestCase> &info) {
                             return std::string(info.param.name);
                         });

// The same split and recall, the rest split again and checked: the check-bill screen holds its two
// bills with the other bill's receipt as paid before; paid one after the other, each goes under
// its check with its own line and nothing of the standing receipt, and the day counts each unit,
// payment and guest once.
class RecalledRestSplitChecked : public RecalledRestSplit
{
};

TEST_P(RecalledRestSplitChecked, ChecksAndPaysTheBillsOfTheRestAlone)
{
    const RecalledRestCase c = GetParam();
    Json recalled, other;
    ASSERT_NO_FATAL_FAILURE(threeLinesPaidInASplit(c, recalled, other));
    const double salesOfTheSplit = netSales();
    const qint64 guestsOfTheSplit = guestsOfTheDay();

    ASSERT_NE(recall(recalled.value("check_number", qint64(0)), 3), nullptr)
        << dialogTexts().join("|").toStdString();
    settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitUntil([&] { return payment() && payment()->runningHandlers() == 0; }));
    ASSERT_TRUE(firstLineToANewBill(onSplitScreen(2), 2)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitUntil([] { return find(QStringLiteral("bill_check_button")) != nullptr; }));
    pumpEvents(50);
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("bill_check_button")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::checkBill)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(2, kDayWaitMs)) << "the two checks";
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));

    CheckBillBloc *bills = checkBill();
    ASSERT_NE(bills, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return bills->runningHandlers() == 0 && bills->orders().size() == 2 &&
               find(QStringLiteral("category_promotion_widget_Credit")) != nullptr;
    })) << dialogTexts().join("|").toStdString();
    pumpEvents(100);
    EXPECT_EQ(bills->paidBefore().total, other.value("total_amount", -1.0));
    EXPECT_NE(find(QStringLiteral("paidBefore")), nullptr);
    QStringList billed;
    for (const Order &bill : bills->orders()) {
        for (const OrderItem &line : bill.items)
            billed << line.menuCode + QLatin1Char('x') + QString::number(line.quantity);
    }
    billed.sort();
    EXPECT_EQ(billed, (QStringList{"D102x1", "F103x1"}));

    // Both bills by card, one after the other.
    printer.clear();
    terminal.server.requests().clear();
    ASSERT_TRUE(checkBillPays(true, 0));
    ASSERT_TRUE(tap(QStringLiteral("payment_button")));
    ASSERT_TRUE(waitUntil([&] {
        return bills->currentOrderIndex() == 1 && bills->runningHandlers() == 0;
    })) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(checkBillPays(true, 0));
    ASSERT_TRUE(tap(QStringLiteral("payment_button")));
    ASSERT_TRUE(waitUntil([&] { return topRoute() == Routes::table || alerts() > 0; }, kDayWaitMs))
        << topRoute().toStdString();
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(2, kDayWaitMs));
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    pumpEvents(200);

    const auto posted = terminal.server.requests().matching("POST", kCheckPayment);
    ASSERT_EQ(posted.size(), 2u);
    QStringList sent;
    for (const auto &request : posted) {
        EXPECT_EQ(request.status, 200) << request.body;
        for (const Json &line : request.json().value("items", Json::array()))
            sent << QString::fromStdString(line.value("menu_code", std::string()));
    }
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"D102", "F103"})) << "each bill its own line, nothing paid before";
    const std::vector<Json> standing = hall3Paid();
    ASSERT_EQ(standing.size(), 3u);
    std::map<std::string, qint64> units;
    for (const Json &receipt : standing) {
        for (const Json &line : receipt.value("items", Json::array()))
            units[line.value("menu_code", std::string())] += line.value("quantity", qint64(0));
    }
    EXPECT_EQ(units, (std::map<std::string, qint64>{{"D102", 1}, {"F102", 1}, {"F103", 1}}));
    EXPECT_EQ(std::count(standing.begin(), standing.end(), other), 1);
    EXPECT_EQ(hall3().value("is_paid", false), true);
    EXPECT_EQ(netSales(), salesOfTheSplit);
    EXPECT_EQ(guestsOfTheDay(), guestsOfTheSplit);
    EXPECT_EQ(printedReceipts(printer).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    RecalledRest, RecalledRestSplitChecked,
    ::testing::Values(RecalledRestCase{"CheckSplitRest_Kept", "kept", false, true},
                      RecalledRestCase{"CheckSplitRest_ClearedAll", "cleared-all", false, true}),
    [](const ::testing::TestParamInfo<RecalledRestCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
