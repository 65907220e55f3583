// The rest of a split bill paid again after one of its receipts was recalled, on the till.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/owner_staff.h"
#include "tests/support/receipt_amounts.h"

#include <algorithm>

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr const char *kRestOfSplitPayment = "/api/pos/splitbill-payment/";
constexpr const char *kCheckBillPayment = "/api/pos/submit-checkbill/";
// The rest's payment, as the fault proxy names it.
constexpr const char *kRestPosted = "/pos/splitbill-payment/";
// Handed over for the rest, more than either bill.
constexpr double kHandedForTheRest = 100000;

struct RecalledSplitCase
{
    const char *name;
    const char *recallForm; // the stand-in's "recall_payments": "kept", "cleared", "cleared-all"
    bool cardRecalled;      // the card bill's receipt recalled, else the cash bill's
    bool restByCard;        // the rest paid by card, else in cash over the due
};

void PrintTo(const RecalledSplitCase &c, std::ostream *os)
{
    *os << c.name;
}

// Hall 3 split on the till (the pho by Visa, the bun cha in cash), both bills paid, then one
// receipt recalled through the receipt list: what each cell starts from and checks at its end.
class RecalledSplit : public FaultCells
{
protected:
    RecalledSplit() : FaultCells(true) {}

    // The split paid, its figures kept (`recalled`, `other`, `due`, the day's sales and guests),
    // and the receipt of the card bill or of the cash bill recalled under `recallForm`: the order
    // screen of the reopened order on top.
    void splitPaidAndOneRecalled(const char *recallForm, bool cardRecalled)
    {
        addOwner(terminal.server.data());
        setRecallForm(recallForm);
        ASSERT_NO_FATAL_FAILURE(hall3SplitPaid(cardRecalled, recalled, other));
        due = recalled.value("total_amount", 0.0);
        salesOfTheSplit = netSales();
        ASSERT_GT(salesOfTheSplit, 0);
        guestsOfTheSplit = guestsOfTheDay();
        ASSERT_EQ(guestsOfTheSplit, 2);

        // The receipt list, the receipt, recall (a level-90 password), its reason.
        ASSERT_NO_FATAL_FAILURE(recallOnTheTill(recalled.value("check_number", qint64(0))));
    }

    // From the floor: the receipt of `checkNumber` recalled, on the order screen holding the
    // order's two lines.
    void recallOnTheTill(qint64 checkNumber)
    {
        ASSERT_TRUE(recalledFromTheFloor(checkNumber)) << dialogTexts().join("|").toStdString();
        auto *order = page<OrdersScreen>();
        ASSERT_NE(order, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return order->tableBloc().order() && order->tableBloc().order()->items.size() == 2;
        }));
    }

    // The bill posted for the rest: the recalled bill's line, this payment (by card, else 100,000
    // in cash) and the recalled bill's guests (the other bill's are on its receipt still).
    void expectTheRestPosted(const Json &bill, bool byCard)
    {
        ASSERT_EQ(bill.value("items", Json::array()).size(), 1u) << bill.dump();
        EXPECT_EQ(bill["items"][0].value("menu_code", std::string()),
                  recalled.value("items", Json::array())[0].value("menu_code", std::string()));
        EXPECT_EQ(bill.value("cash_received", -1.0), byCard ? 0 : kHandedForTheRest);
        EXPECT_EQ(bill.value("cash_change", -1.0), byCard ? 0 : kHandedForTheRest - due);
        EXPECT_EQ(bill.value("credit", -1.0), byCard ? due : 0);
        EXPECT_EQ(bill.value("guest", qint64(-1)), recalled.value("guest", qint64(0)));
        int rows = 0;
        for (const Json &promotion : bill.value("promotions", Json::array()))
            rows += promotion.value("payment_type", "") == (byCard ? "Cash" : "Credit") ? 1 : 0;
        EXPECT_EQ(rows, 0) << bill.value("promotions", Json::array()).dump();
    }

    // After the rest was paid: the other receipt as it was, the new one this payment, the day
    // each bill once, the order paid; on paper this payment alone, the drawer only for cash.
    void expectThisPaymentAlone(bool byCard)
    {
        const std::vector<Json> standing = hall3Paid();
        ASSERT_EQ(standing.size(), 2u);
        const Json &kept = standing[0].value("check_number", 0) == other.value("check_number", 0)
                               ? standing[0]
                               : standing[1];
        const Json &paid = &kept == &standing[0] ? standing[1] : standing[0];
        EXPECT_EQ(kept, other);
        const double change = byCard ? 0 : kHandedForTheRest - due;
        const PrintedAmounts taken{due, byCard ? 0 : kHandedForTheRest, change, byCard ? due : 0};
        EXPECT_EQ(receiptAmounts(paid), taken);
        EXPECT_EQ(netSales(), salesOfTheSplit);
        EXPECT_EQ(paid.value("guest", qint64(-1)), recalled.value("guest", qint64(0)));
        EXPECT_EQ(guestsOfTheDay(), guestsOfTheSplit);
        EXPECT_EQ(hall3().value("is_paid", false), true);

        const QList<PrintedAmounts> printed = printedReceipts(printer);
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0], taken);
        EXPECT_EQ(pulses(), byCard ? 0u : 1u);
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    }

    // Hall 3 split on the till, the pho by Visa and the bun cha in cash, and back on the floor.
    void splitPaid() { ASSERT_TRUE(hall3PaidInASplit()) << dialogTexts().join("|").toStdString(); }
    // On a server where each POS counts its own check numbers, in this recall form: the split
    // paid as splitPaid, its two receipts in the order of their numbers.
    void splitPaidPerPos(const char *recallForm, std::vector<Json> &split)
    {
        addOwner(terminal.server.data());
        terminal.server.data().updateAll([&](Json &documents) {
            documents["recall_payments"] = recallForm;
            documents["check_numbering"] = "per_pos";
            return 0;
        });
        ASSERT_NO_FATAL_FAILURE(splitPaid());
        split = hall3Paid();
        ASSERT_EQ(split.size(), 2u);
        std::sort(split.begin(), split.end(), [](const Json &a, const Json &b) {
            return a.value("check_number", 0) < b.value("check_number", 0);
        });
    }
    // From the order screen: the payment screen of what is left to pay, idle.
    void restShown()
    {
        ASSERT_NE(restOnPayment(), nullptr) << dialogTexts().join("|").toStdString();
    }

    Json recalled, other;
    double due = 0;
    double salesOfTheSplit = 0;
    qint64 guestsOfTheSplit = 0;
};

class RecalledSplitBill : public RecalledSplit,
                          public ::testing::WithParamInterface<RecalledSplitCase>
{
};

// Split on the till (the pho by Visa, the bun cha in cash), one receipt recalled: the payment
// screen asks for that bill alone, shows the other as paid before, and paying it records, prints
// and puts in the drawer this payment only; the other receipt stays as it was and the day counts
// each bill once.
TEST_P(RecalledSplitBill, AsksForTheRecalledBillAndRecordsThisPaymentAlone)
{
    const RecalledSplitCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(splitPaidAndOneRecalled(c.recallForm, c.cardRecalled));

    // The payment screen: the recalled bill due, nothing of the other on it.
    receiptsPrintTheirAmounts();
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment)) << dialogTexts().join("|").toStdString();
    PaymentBloc *rest = payment();
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rest->runningHandlers() == 0 && rest->total() > 0; }));
    pumpEvents(100);
    shot(QStringLiteral("recalled_split_") + QLatin1String(c.name));
    EXPECT_EQ(rest->due(), due);
    EXPECT_EQ(rest->total(), due);
    EXPECT_EQ(rest->cashReceived(), 0);
    EXPECT_TRUE(rest->currentOrder().creditPromotions().isEmpty());
    EXPECT_EQ(rest->paidBefore().total, other.value("total_amount", -1.0));
    ASSERT_NE(find(QStringLiteral("paidBefore")), nullptr);
    ASSERT_EQ(rest->currentOrder().items.size(), 1);
    EXPECT_EQ(rest->currentOrder().items[0].menuCode.toStdString(),
              recalled.value("items", Json::array())[0].value("menu_code", std::string()));

    if (c.restByCard)
        ASSERT_TRUE(visaPays());
    else
        ASSERT_TRUE(cashKeyed(qint64(kHandedForTheRest)));
    const double change = c.restByCard ? 0 : kHandedForTheRest - due;
    EXPECT_EQ(rest->change(), change);
    terminal.server.requests().clear();
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(leftPayment());
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs));
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    pumpEvents(200);

    // The post: this bill's line and this payment alone.
    const auto posted = terminal.server.requests().matching("POST", kRestOfSplitPayment);
    ASSERT_EQ(posted.size(), 1u) << dialogTexts().join("|").toStdString();
    ASSERT_EQ(posted[0].status, 200);
    const Json sent = posted[0].json();
    ASSERT_TRUE(sent.is_array() && sent.size() == 1) << sent.dump();
    expectTheRestPosted(sent[0], c.restByCard);
    expectThisPaymentAlone(c.restByCard);
}

INSTANTIATE_TEST_SUITE_P(
    RecalledSplit, RecalledSplitBill,
    ::testing::Values(
        RecalledSplitCase{"Pay_RecalledSplit_Kept_CashBill_RestInCash", "kept", false, false},
        RecalledSplitCase{"Pay_RecalledSplit_Kept_CashBill_RestByCard", "kept", false, true},
        RecalledSplitCase{"Pay_RecalledSplit_Kept_CardBill_RestInCash", "kept", true, false},
        RecalledSplitCase{"Pay_RecalledSplit_Kept_CardBill_RestByCard", "kept", true, true},
        RecalledSplitCase{"Pay_RecalledSplit_Cleared_CashBill_RestInCash", "cleared", false, false},
        RecalledSplitCase{"Pay_RecalledSplit_Cleared_CardBill_RestByCard", "cleared", true, true},
        RecalledSplitCase{"Pay_RecalledSplit_Cleared_CardBill_RestInCash", "cleared", true, false},
        RecalledSplitCase{"Pay_RecalledSplit_ClearedAll_CashBill_RestByCard", "cleared-all", false,
                          true},
        RecalledSplitCase{"Pay_RecalledSplit_ClearedAll_CardBill_RestInCash", "cleared-all", true,
                          false}),
    [](const ::testing::TestParamInfo<RecalledSplitCase> &info) {
        return std::string(info.param.name);
    });

// The rest of the recalled split checked on the payment screen, then paid on the check-bill screen
// (straight after the check, or through the receipt list's Payment on the rest's check).
struct CheckedRestCase
{
    const char *name;
    const char *recallForm;
    bool cardRecalled;
    bool restByCard;
    bool fromReceiptList;
};

void PrintTo(const CheckedRestCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecalledSplitCheck : public RecalledSplit,
                           public ::testing::WithParamInterface<CheckedRestCase>
{
protected:
    // Hall 3's receipts on the server in status "CheckBill", not deleted.
    std::vector<Json> hall3Checks()
    {
        const Json order = hall3();
        std::vector<Json> found;
        for (const Json &receipt : serverReceipts()) {
            if (receipt.value("order_sequence", Json()) == order.value("order_sequence", Json()) &&
                receipt.value("status", "") == "CheckBill" && !receipt.value("is_deleted", false))
                found.push_back(receipt);
        }
        return found;
    }
};

// The check is of the rest alone, as a further bill of the split with the recalled bill's guests;
// the check-bill screen asks for the recalled bill, shows the other as paid before, and paying it
// records, prints and puts in the drawer this payment only, the day counting each bill once.
TEST_P(RecalledSplitCheck, TheRestIsCheckedAndPaidAlone)
{
    const CheckedRestCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(splitPaidAndOneRecalled(c.recallForm, c.cardRecalled));

    // The bill check on the payment screen of the rest.
    settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    printer.clear();
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment)) << dialogTexts().join("|").toStdString();
    PaymentBloc *rest = payment();
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rest->runningHandlers() == 0 && rest->total() > 0; }));
    ASSERT_EQ(rest->due(), due);
    terminal.server.requests().clear();
    ASSERT_TRUE(tap(QStringLiteral("bill_check_button")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::checkBill)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the check";
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    const auto checked = terminal.server.requests().matching("POST", kRestOfSplitPayment);
    ASSERT_EQ(checked.size(), 1u) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/table-payment/"), 0u);
    EXPECT_EQ(checked[0].queryItem("is_checkbill"), std::optional<std::string>("true"));
    ASSERT_EQ(checked[0].status, 200) << checked[0].body;
    const Json check = checked[0].json();
    ASSERT_TRUE(check.is_array() && check.size() == 1) << check.dump();
    ASSERT_EQ(check[0].value("items", Json::array()).size(), 1u);
    EXPECT_EQ(check[0].value("guest", qint64(-1)), recalled.value("guest", qint64(0)));
    const std::vector<Json> checks = hall3Checks();
    ASSERT_EQ(checks.size(), 1u);

    if (c.fromReceiptList) {
        // Back to the floor, and the check paid from the receipt list.
        ASSERT_TRUE(checkBill() && waitUntil([&] { return checkBill()->runningHandlers() == 0; }));
        ASSERT_TRUE(tap(QStringLiteral("check_bill_back")));
        ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(toTheReceiptList());
        ASSERT_TRUE(tapReceiptRow(checks[0].value("check_number", qint64(0))));
        pumpEvents(100);
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(passwordIfAsked());
        ASSERT_TRUE(waitForRoute(Routes::checkBill)) << dialogTexts().join("|").toStdString();
    }

    // The check-bill screen: the recalled bill due, nothing of the other on it.
    CheckBillBloc *bill = checkBill();
    ASSERT_NE(bill, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return bill->runningHandlers() == 0 && bill->total() > 0 &&
               find(QStringLiteral("category_promotion_widget_Cash")) != nullptr;
    })) << dialogTexts().join("|").toStdString();
    pumpEvents(100);
    shot(QStringLiteral("recalled_split_check_") + QLatin1String(c.name));
    EXPECT_EQ(bill->due(), due);
    EXPECT_EQ(bill->total(), due);
    EXPECT_EQ(bill->cashReceived(), 0);
    EXPECT_TRUE(bill->currentOrder().creditPromotions().isEmpty());
    EXPECT_EQ(bill->paidBefore().total, other.value("total_amount", -1.0));
    EXPECT_NE(find(QStringLiteral("paidBefore")), nullptr);
    ASSERT_EQ(bill->currentOrder().items.size(), 1);
    EXPECT_EQ(bill->currentOrder().items[0].menuCode.toStdString(),
              recalled.value("items", Json::array())[0].value("menu_code", std::string()));

    ASSERT_TRUE(checkBillPays(c.restByCard, qint64(kHandedForTheRest)));
    EXPECT_EQ(bill->change(), c.restByCard ? 0 : kHandedForTheRest - due);
    receiptsPrintTheirAmounts();
    printer.clear();
    terminal.server.requests().clear();
    ASSERT_TRUE(tap(QStringLiteral("payment_button")));
    if (!c.restByCard) {
        ASSERT_TRUE(tap(QStringLiteral("change_dialog_ok")))
            << dialogTexts().join("|").toStdString();
    }
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs));
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    pumpEvents(200);

    // The post: the check's payment, this bill's line and this payment alone.
    EXPECT_EQ(terminal.server.requests().count("POST", kRestOfSplitPayment), 0u);
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/table-payment/"), 0u);
    const auto posted = terminal.server.requests().matching("POST", kCheckBillPayment);
    ASSERT_EQ(posted.size(), 1u) << dialogTexts().join("|").toStdString();
    ASSERT_EQ(posted[0].status, 200) << posted[0].body;
    const Json sent = posted[0].json();
    ASSERT_TRUE(sent.is_object()) << sent.dump();
    EXPECT_EQ(sent.value("dpseq", Json()), checks[0].value("check_number", Json()));
    expectTheRestPosted(sent, c.restByCard);
    EXPECT_TRUE(hall3Checks().empty());
    expectThisPaymentAlone(c.restByCard);
}

INSTANTIATE_TEST_SUITE_P(
    RecalledSplit, RecalledSplitCheck,
    ::testing::Values(
        CheckedRestCase{"CheckRest_Kept_CashBill_RestByCard", "kept", false, true, false},
        CheckedRestCase{"CheckRest_Kept_CardBill_RestInCash", "kept", true, false, false},
        CheckedRestCase{"CheckRest_Cleared_CashBill_RestByCard", "cleared", false, true, false},
        CheckedRestCase{"CheckRest_Cleared_CardBill_RestInCash", "cleared", true, false, false},
        CheckedRestCase{"CheckRest_ClearedAll_CashBill_RestInCash", "cleared-all", false, false,
                        false},
        CheckedRestCase{"CheckRest_ClearedAll_CardBill_RestByCard", "cleared-all", true, true,
                        false},
        CheckedRestCase{"CheckRest_FromReceiptList_Cleared_CashBill_RestInCash", "cleared", false,
                        false, true}),
    [](const ::testing::TestParamInfo<CheckedRestCase> &info) {
        return std::string(info.param.name);
    });

// The rest of a recalled split checked here and paid on the check-bill screen, its post lost before
// it reached the server, on a server that lets each terminal count its own check numbers: the
// order is POS 02's, and the other bill's receipt stands there under the very number the rest's
// check carries here. Payment again finds the check still waiting and takes it once: the receipt
// that stood beside it when the post left is never taken for the post's, so nothing is "paid at
// another terminal".
class RecalledSplitCheckLost : public RecalledSplitCheck
{
protected:
    RecalledSplitCheckLost() : proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
    }
    ~RecalledSplitCheckLost() override { proxy.clearFaults(); }

    FaultProxy proxy;
};

TEST_P(RecalledSplitCheckLost, PaymentAgainTakesTheCheckBesideAReceiptOfItsNumber)
{
    const CheckedRestCase c = GetParam();
    std::vector<Json> split;
    ASSERT_NO_FATAL_FAILURE(splitPaidPerPos(c.recallForm, split));
    // The first bill's receipt is recalled here; the second stands, as POS 02's.
    recalled = split[0];
    due = recalled.value("total_amount", 0.0);
    const qint64 sequence = hall3().value("order_sequence", qint64(0));
    const qint64 standingNumber = split[1].value("check_number", qint64(0));
    const auto ofTheOrder = [&](const Json &receipt) {
        return receipt.value("order_sequence", qint64(0)) == sequence;
    };
    terminal.server.data().updateAll([&](Json &documents) {
        for (Json &order : documents["orders"]) {
            if (order.value("order_sequence", qint64(0)) == sequence)
                order["pos_code"] = "02";
        }
        for (Json &receipt : documents["receipts"]) {
            if (ofTheOrder(receipt) && receipt.value("check_number", qint64(0)) == standingNumber)
                receipt["posno"] = "02";
        }
        return 0;
    });
    ASSERT_NO_FATAL_FAILURE(recallOnTheTill(recalled.value("check_number", qint64(0))));

    // The rest checked on its payment screen, then back to the floor.
    settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    ASSERT_NO_FATAL_FAILURE(restShown());
    ASSERT_EQ(payment()->paidBefore().receipts.size(), 1);
    ASSERT_TRUE(tap(QStringLiteral("bill_check_button")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::checkBill)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << "the check";
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    ASSERT_EQ(hall3Checks().size(), 1u);
    const qint64 check = hall3Checks().front().value("check_number", qint64(0));
    ASSERT_TRUE(checkBill() && waitUntil([&] { return checkBill()->runningHandlers() == 0; }));
    ASSERT_TRUE(tap(QStringLiteral("check_bill_back")));
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    // Each terminal counts its own numbers: the check is this till's, and POS 02 gave the
    // standing receipt the same number.
    terminal.server.data().updateAll([&](Json &documents) {
        for (Json &receipt : documents["receipts"]) {
            if (receipt.value("posno", "") == "01" &&
                receipt.value("check_number", qint64(0)) == check)
                ADD_FAILURE() << "POS 01 gave " << check << " already";
            if (!ofTheOrder(receipt))
                continue;
            if (receipt.value("status", "") == "CheckBill") {
                receipt["posno"] = "01";
            } else if (receipt.value("check_number", qint64(0)) == standingNumber) {
                receipt["check_number"] = check;
                receipt["receipt_number"] = check;
                other = receipt;
            }
        }
        return 0;
    });
    ASSERT_TRUE(other.is_object());

    // The check paid from the receipt list by card, its post lost before the server saw it.
    ASSERT_TRUE(toTheReceiptList());
    ASSERT_TRUE(tapReceiptRow(check));
    pumpEvents(100);
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitForRoute(Routes::checkBill)) << dialogTexts().join("|").toStdString();
    CheckBillBloc *bill = checkBill();
    ASSERT_NE(bill, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return bill->runningHandlers() == 0 && bill->total() > 0 &&
               find(QStringLiteral("category_promotion_widget_Credit")) != nullptr;
    })) << dialogTexts().join("|").toStdString();
    ASSERT_EQ(bill->paidBefore().receipts.size(), 1);
    ASSERT_EQ(bill->due(), due);
    ASSERT_TRUE(checkBillPays(true, 0));
    receiptsPrintTheirAmounts();
    printer.clear();
    proxy.clearLog();
    proxy.setFault("POST", "/pos/submit-checkbill/", ProxyFault::of(ProxyFault::Kind::ResetBefore));
    ASSERT_TRUE(tap(QStringLiteral("payment_button")));
    ASSERT_TRUE(waitUntil([&] { return alerts() > 0 && !busy(); }))
        << dialogTexts().join("|").toStdString();
    pumpEvents(300);
    EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
    dismissAlerts();
    proxy.clearFaults();
    ASSERT_TRUE(printer.jobs().isEmpty());
    ASSERT_EQ(hall3Checks().size(), 1u) << "never reached the server";

    // Payment again: the check taken once, printed once, by this till.
    ASSERT_TRUE(tap(QStringLiteral("payment_button")));
    ASSERT_TRUE(waitUntil([&] { return topRoute() == Routes::table || alerts() > 0; }, kDayWaitMs))
        << topRoute().toStdString();
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs));
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    pumpEvents(300);
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1) << "one receipt";
    EXPECT_EQ(printed[0], (PrintedAmounts{due, 0, 0, due}));
    EXPECT_EQ(proxy.count("POST", "/pos/submit-checkbill/"), 2u) << "the lost post, then this";
    EXPECT_TRUE(hall3Checks().empty());
    const std::vector<Json> standing = hall3Paid();
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_EQ(std::count(standing.begin(), standing.end(), other), 1) << "the other as it was";
    EXPECT_EQ(hall3().value("is_paid", false), true);
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
}

INSTANTIATE_TEST_SUITE_P(
    RecalledSplit, RecalledSplitCheckLost,
    ::testing::Values(CheckedRestCase{"CheckRest_LostBesidePos02sReceiptOfItsNumber_Kept", "kept",
                                      true, true, true},
                      CheckedRestCase{"CheckRest_LostBesidePos02sReceiptOfItsNumber_Cleared",
                                      "cleared", true, true, true}),
    [](const ::testing::TestParamInfo<CheckedRestCase> &info) {
        return std::string(info.param.name);
    });

// The rest of a recalled split paid here with its reply lost, beside the other bill's receipt
// that another terminal's list holds: the order is POS 02's, on a server that files each receipt
// under the terminal that paid it and lets each terminal count its own check numbers. The
// standing receipt is POS 02's, numbered higher than the rest's receipt here, or with the very
// number this till gives the rest. Payment again finishes the rest as this till's: one receipt,
// one drawer, never "paid at another terminal".
enum class StandingNumber {
    Higher, // POS 02 has counted further today
    Same,   // POS 02 gave the number this till gives the rest
};

struct LostRestCase
{
    const char *name;
    const char *recallForm;
    StandingNumber standing;
};

void PrintTo(const LostRestCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecalledSplitLostReply : public RecalledSplit,
                               public ::testing::WithParamInterface<LostRestCase>
{
protected:
    RecalledSplitLostReply() : proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
    }
    ~RecalledSplitLostReply() override { proxy.clearFaults(); }

    FaultProxy proxy;
};

TEST_P(RecalledSplitLostReply, PaymentAgainFinishesTheRestAsThisTills)
{
    const LostRestCase c = GetParam();
    std::vector<Json> split;
    ASSERT_NO_FATAL_FAILURE(splitPaidPerPos(c.recallForm, split));
    // The first bill's receipt is recalled here; the second stands, as POS 02's.
    const Json recalled = split[0];
    const qint64 sequence = hall3().value("order_sequence", qint64(0));
    const qint64 standingNumber = c.standing == StandingNumber::Higher
                                      ? split[1].value("check_number", qint64(0)) + 50
                                      : split[1].value("check_number", qint64(0));
    terminal.server.data().updateAll([&](Json &documents) {
        documents["receipt_filing"] = "paying_pos";
        for (Json &order : documents["orders"]) {
            if (order.value("order_sequence", qint64(0)) == sequence)
                order["pos_code"] = "02";
        }
        for (Json &receipt : documents["receipts"]) {
            if (receipt.value("order_sequence", qint64(0)) == sequence &&
                receipt.value("check_number", 0) == split[1].value("check_number", 0)) {
                receipt["posno"] = "02";
                receipt["check_number"] = standingNumber;
                receipt["receipt_number"] = standingNumber;
            }
        }
        return 0;
    });
    const double due = recalled.value("total_amount", 0.0);
    ASSERT_NO_FATAL_FAILURE(recallOnTheTill(recalled.value("check_number", qint64(0))));

    receiptsPrintTheirAmounts();
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    ASSERT_NO_FATAL_FAILURE(restShown());
    ASSERT_EQ(payment()->due(), due);
    ASSERT_EQ(payment()->paidBefore().receipts.size(), 1);
    ASSERT_TRUE(cashKeyed(qint64(kHandedForTheRest)));

    // Paid, its reply lost: one alert, nothing printed.
    printer.clear();
    proxy.clearLog();
    proxy.setFault("POST", kRestPosted, ProxyFault::of(ProxyFault::Kind::ResetAfter));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitUntil([&] {
        return proxy.count("POST", kRestPosted) >= 1 && alerts() > 0 && !busy();
    })) << dialogTexts().join("|").toStdString();
    pumpEvents(300);
    EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
    dismissAlerts();
    proxy.clearFaults();
    ASSERT_TRUE(printer.jobs().isEmpty());
    ASSERT_EQ(hall3Paid().size(), 2u) << "recorded, its reply lost";
    // Filed under this till, numbered by its own count. (The bills of a split payment carry the
    // order's POS, 02, and the stand-in files them there: the rest's receipt is filed as a server
    // that knows the paying terminal files it.)
    Json rest;
    terminal.server.data().updateAll([&](Json &documents) {
        qint64 ownLast = 0;
        for (const Json &receipt : documents["receipts"]) {
            if (receipt.value("posno", "") == "01")
                ownLast = std::max(ownLast, receipt.value("check_number", qint64(0)));
        }
        for (Json &receipt : documents["receipts"]) {
            if (receipt.value("order_sequence", qint64(0)) == sequence &&
                receipt.value("status", "") == "Normal" && !receipt.value("is_deleted", false) &&
                receipt.value("check_number", qint64(0)) != standingNumber) {
                receipt["posno"] = "01";
                receipt["check_number"] = ownLast + 1;
                receipt["receipt_number"] = ownLast + 1;
                rest = receipt;
            }
        }
        return 0;
    });
    ASSERT_TRUE(rest.is_object());
    if (c.standing == StandingNumber::Same)
        ASSERT_EQ(rest.value("check_number", qint64(0)), standingNumber);
    else
        ASSERT_LT(rest.value("check_number", qint64(0)), standingNumber);

    // Payment again: the server's record of the rest finished once, as this till's.
    proxy.clearLog();
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(leftPayment());
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, kDayWaitMs)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    pumpEvents(300);
    EXPECT_FALSE(dialogTexts().contains(SettlementGate::paidElsewhereMessage()));
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1) << "one receipt";
    EXPECT_EQ(printed[0], receiptAmounts(rest));
    EXPECT_EQ(printed[0], (PrintedAmounts{due, kHandedForTheRest, kHandedForTheRest - due, 0}));
    EXPECT_EQ(pulses(), 1u) << "the drawer once, for the cash taken";
    EXPECT_EQ(proxy.count("POST", kRestPosted), 0u) << "nothing posted again";
    EXPECT_EQ(hall3Paid().size(), 2u);
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
}

INSTANTIATE_TEST_SUITE_P(
    RecalledSplit, RecalledSplitLostReply,
    ::testing::Values(LostRestCase{"Pay_RestLost_Kept_StandingAtPos02NumberedHigher", "kept",
                                   StandingNumber::Higher},
                      LostRestCase{"Pay_RestLost_Cleared_StandingAtPos02NumberedHigher", "cleared",
                                   StandingNumber::Higher},
                      LostRestCase{"Pay_RestLost_Kept_StandingAtPos02WithTheSameNumber", "kept",
                                   StandingNumber::Same},
                      LostRestCase{"Pay_RestLost_Cleared_StandingAtPos02WithTheSameNumber",
                                   "cleared", StandingNumber::Same}),
    [](const ::testing::TestParamInfo<LostRestCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
