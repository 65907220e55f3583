// An order paid in a split and recalled more than once, and a recalled split whose other
// receipt the till cannot read: the till asks for exactly what the recalled receipt paid, or
// takes nothing.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/paid_before.h"
#include "app/printing/receipt_config.h"
#include "tests/support/owner_staff.h"
#include "tests/support/receipt_amounts.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Handed over for the first rest, more than either bill.
constexpr double kHandedForTheRestAgain = 100000;

struct RecalledAgainCase
{
    const char *name;
    const char *recallForm;
    bool restRecalled; // the rest's own receipt recalled again, else the other original receipt
};

void PrintTo(const RecalledAgainCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecalledAgain : public FaultCells, public ::testing::WithParamInterface<RecalledAgainCase>
{
protected:
    RecalledAgain() : FaultCells(true) {}

    static qint64 checkOf(const Json &receipt) { return receipt.value("check_number", qint64(0)); }
};

// Split (the pho by Visa, the bun cha in cash), the cash bill recalled and its rest paid with
// 100,000 in cash; then the rest's receipt recalled again, or the card bill's. The payment
// screen asks for that receipt's bill alone (nothing received on it), and paying it by card
// records, prints and counts this payment alone: no drawer, each guest once, net sales as
// before.
TEST_P(RecalledAgain, AsksForWhatTheReceiptRecalledPaidAndCountsEachUnitOnce)
{
    const RecalledAgainCase c = GetParam();
    addOwner(terminal.server.data());
    setRecallForm(c.recallForm);
    ASSERT_TRUE(hall3PaidInASplit()) << dialogTexts().join("|").toStdString();
    const std::vector<Json> split = hall3Paid();
    const auto byCard = [](const Json &r) { return r.value("credit", 0.0) > 0; };
    const Json card = byCard(split[0]) ? split[0] : split[1];
    const Json cash = byCard(split[0]) ? split[1] : split[0];
    const double sales = netSales();
    ASSERT_GT(sales, 0);
    ASSERT_EQ(guestsOfTheDay(), 2);

    // The first recall: the cash bill, its rest paid in cash over the due.
    ASSERT_TRUE(recalledFromTheFloor(checkOf(cash))) << dialogTexts().join("|").toStdString();
    PaymentBloc *first = restOnPayment();
    ASSERT_NE(first, nullptr) << dialogTexts().join("|").toStdString();
    ASSERT_EQ(first->due(), cash.value("total_amount", 0.0));
    ASSERT_TRUE(cashKeyed(qint64(kHandedForTheRestAgain)));
    ASSERT_TRUE(paidToTheFloor()) << dialogTexts().join("|").toStdString();
    std::vector<Json> afterRest = hall3Paid();
    ASSERT_EQ(afterRest.size(), 2u);
    const Json rest = checkOf(afterRest[0]) == checkOf(card) ? afterRest[1] : afterRest[0];
    ASSERT_NE(checkOf(rest), checkOf(cash));
    ASSERT_EQ(netSales(), sales);
    ASSERT_EQ(guestsOfTheDay(), 2);

    // The second recall.
    const Json again = c.restRecalled ? rest : card;
    const Json other = c.restRecalled ? card : rest;
    ASSERT_TRUE(recalledFromTheFloor(checkOf(again))) << dialogTexts().join("|").toStdString();
    receiptsPrintTheirAmounts();
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    printer.clear();
    PaymentBloc *bill = restOnPayment();
    ASSERT_NE(bill, nullptr) << dialogTexts().join("|").toStdString();
    shot(QStringLiteral("recalled_again_") + QLatin1String(c.name));
    const double due = again.value("total_amount", 0.0);
    EXPECT_EQ(bill->due(), due);
    EXPECT_EQ(bill->total(), due);
    EXPECT_EQ(bill->cashReceived(), 0);
    EXPECT_TRUE(bill->currentOrder().creditPromotions().isEmpty());
    EXPECT_EQ(bill->paidBefore().total, other.value("total_amount", -1.0));
    ASSERT_EQ(bill->currentOrder().items.size(), 1);
    EXPECT_EQ(bill->currentOrder().items[0].menuCode.toStdString(),
              again.value("items", Json::array())[0].value("menu_code", std::string()));

    ASSERT_TRUE(visaPays());
    terminal.server.requests().clear();
    ASSERT_TRUE(paidToTheFloor()) << dialogTexts().join("|").toStdString();
    const auto posted = terminal.server.requests().matching("POST", "/api/pos/splitbill-payment/");
    ASSERT_EQ(posted.size(), 1u);
    const Json sent = posted[0].json();
    ASSERT_TRUE(sent.is_array() && sent.size() == 1) << sent.dump();
    EXPECT_EQ(sent[0].value("cash_received", -1.0), 0);
    EXPECT_EQ(sent[0].value("credit", -1.0), due);
    EXPECT_EQ(sent[0].value("guest", qint64(-1)), again.value("guest", qint64(0)));

    const std::vector<Json> standing = hall3Paid();
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_EQ(netSales(), sales);
    EXPECT_EQ(guestsOfTheDay(), 2);
    EXPECT_EQ(hall3().value("is_paid", false), true);
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], (PrintedAmounts{due, 0, 0, due}));
    EXPECT_EQ(pulses(), 0u);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    RecalledAgain, RecalledAgain,
    ::testing::Values(
        RecalledAgainCase{"Pay_RecalledAgain_Kept_Rest", "kept", true},
        RecalledAgainCase{"Pay_RecalledAgain_Kept_OtherOriginal", "kept", false},
        RecalledAgainCase{"Pay_RecalledAgain_Cleared_Rest", "cleared", true},
        RecalledAgainCase{"Pay_RecalledAgain_Cleared_OtherOriginal", "cleared", false},
        RecalledAgainCase{"Pay_RecalledAgain_ClearedAll_Rest", "cleared-all", true},
        RecalledAgainCase{"Pay_RecalledAgain_ClearedAll_OtherOriginal", "cleared-all", false}),
    [](const ::testing::TestParamInfo<RecalledAgainCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
