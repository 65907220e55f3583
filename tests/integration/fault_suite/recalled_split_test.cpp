// The rest of a split bill paid again after one of its receipts was recalled, on the till.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/payment_bloc.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/footer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "tests/support/owner_staff.h"
#include "tests/support/receipt_amounts.h"

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr const char *kRestOfSplitPayment = "/api/pos/splitbill-payment/";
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

class RecalledSplitBill : public FaultCells, public ::testing::WithParamInterface<RecalledSplitCase>
{
protected:
    RecalledSplitBill() : FaultCells(true) {}
};

// Split on the till (the pho by Visa, the bun cha in cash), one receipt recalled: the payment
// screen asks for that bill alone, shows the other as paid before, and paying it records, prints
// and puts in the drawer this payment only; the other receipt stays as it was and the day counts
// each bill once.
TEST_P(RecalledSplitBill, AsksForTheRecalledBillAndRecordsThisPaymentAlone)
{
    const RecalledSplitCase c = GetParam();
    addOwner(terminal.server.data());
    terminal.server.data().update("recall_payments", [&](Json &form) {
        form = c.recallForm;
        return 0;
    });
    ASSERT_TRUE(hall3SplitOnPayment()) << dialogTexts().join("|").toStdString();
    PaymentBloc *bills = payment();
    const QString firstCode = bills->currentOrder().items.value(0).menuCode;
    ASSERT_TRUE(visaPays());
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitUntil([&] {
        return bills->runningHandlers() == 0 &&
               bills->currentOrder().items.value(0).menuCode != firstCode;
    })) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(cashKeyed(qint64(bills->total())));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(leftPayment());
    ASSERT_TRUE(waitForRoute(Routes::table)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    const std::vector<Json> split = hall3Paid();
    ASSERT_EQ(split.size(), 2u);
    const auto byCard = [](const Json &r) { return r.value("credit", 0.0) > 0; };
    const Json recalled = byCard(split[0]) == c.cardRecalled ? split[0] : split[1];
    const Json other = byCard(split[0]) == c.cardRecalled ? split[1] : split[0];
    const double due = recalled.value("total_amount", 0.0);
    const double salesOfTheSplit = netSales();
    ASSERT_GT(salesOfTheSplit, 0);
    const qint64 guestsOfTheSplit = guestsOfTheDay();
    ASSERT_EQ(guestsOfTheSplit, 2);

    // The receipt list, the receipt, recall (a level-90 password), its reason.
    auto *floor = page<TablesScreen>();
    ASSERT_NE(floor, nullptr);
    click(floor->footer()->menuWrapper());
    ASSERT_TRUE(waitUntil([&] { return floor->drawer()->isOpen(); }));
    ASSERT_TRUE(waitForAnimations());
    ASSERT_TRUE(tap(QStringLiteral("title.receiptListScreen")));
    ASSERT_TRUE(waitForRoute(Routes::receiptList));
    ASSERT_TRUE(tapReceiptRow(recalled.value("check_number", qint64(0))));
    pumpEvents(100);
    ASSERT_TRUE(tap(QStringLiteral("recallButton")));
    ASSERT_TRUE(enterPassword(QStringLiteral("9999")));
    ASSERT_TRUE(tap(QStringLiteral("okButton")));
    ASSERT_TRUE(tap(QStringLiteral("reason_message_button_R02")));
    ASSERT_TRUE(tap(QStringLiteral("submit_reason_code_dialog_button")));
    ASSERT_TRUE(waitForRoute(Routes::order)) << dialogTexts().join("|").toStdString();
    auto *order = page<OrdersScreen>();
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return order->tableBloc().order() && order->tableBloc().order()->items.size() == 2;
    }));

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
    const Json &bill = sent[0];
    ASSERT_EQ(bill.value("items", Json::array()).size(), 1u);
    EXPECT_EQ(bill["items"][0].value("menu_code", std::string()),
              recalled.value("items", Json::array())[0].value("menu_code", std::string()));
    EXPECT_EQ(bill.value("cash_received", -1.0), c.restByCard ? 0 : kHandedForTheRest);
    EXPECT_EQ(bill.value("cash_change", -1.0), change);
    EXPECT_EQ(bill.value("credit", -1.0), c.restByCard ? due : 0);
    // The guests of the recalled bill: the other bill's are on its receipt still.
    EXPECT_EQ(bill.value("guest", qint64(-1)), recalled.value("guest", qint64(0)));
    int rows = 0;
    for (const Json &promotion : bill.value("promotions", Json::array()))
        rows += promotion.value("payment_type", "") == (c.restByCard ? "Cash" : "Credit") ? 1 : 0;
    EXPECT_EQ(rows, 0) << bill.value("promotions", Json::array()).dump();

    // The server: the other receipt as it was, the new one this payment, the day each bill once.
    const std::vector<Json> standing = hall3Paid();
    ASSERT_EQ(standing.size(), 2u);
    const Json &kept = standing[0].value("check_number", 0) == other.value("check_number", 0)
                           ? standing[0]
                           : standing[1];
    const Json &paid = &kept == &standing[0] ? standing[1] : standing[0];
    EXPECT_EQ(kept, other);
    const PrintedAmounts taken{due, c.restByCard ? 0 : kHandedForTheRest, change,
                               c.restByCard ? due : 0};
    EXPECT_EQ(receiptAmounts(paid), taken);
    EXPECT_EQ(netSales(), salesOfTheSplit);
    EXPECT_EQ(paid.value("guest", qint64(-1)), recalled.value("guest", qint64(0)));
    EXPECT_EQ(guestsOfTheDay(), guestsOfTheSplit);
    EXPECT_EQ(hall3().value("is_paid", false), true);

    // The paper and the drawer: this payment, the drawer only for cash taken now.
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], taken);
    EXPECT_EQ(pulses(), c.restByCard ? 0u : 1u);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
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

} // namespace
