// A split order's receipts recalled in turn, across a restart of the till, and a rest checked
// with cash keyed: the payment screen asks for what no standing receipt paid, counts as received
// only what is handed over now, and the cash keyed for a check comes back as it was keyed.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/paid_before.h"
#include "app/database/database_handler.h"
#include "tests/support/owner_staff.h"

#include <QFile>

using namespace brevane;
using namespace brevane::test;

namespace {

// How the till comes back to the order between the two recalls and before the payment: after a
// restart, or as another terminal that knows nothing of the recall (a restart with a new local
// store).
enum class ReturnWay { AfterARestart, Elsewhere };

struct StandingCase
{
    const char *name;
    const char *recallForm;
    ReturnWay way = ReturnWay::AfterARestart;
};

void PrintTo(const StandingCase &c, std::ostream *os)
{
    *os << c.name;
}

class StandingReceipts : public FaultCells, public ::testing::WithParamInterface<StandingCase>
{
protected:
    StandingReceipts() : FaultCells(true) {}

    // On the payment screen: `whole` due with nothing received, paid by Visa; that is the one
    // payment posted, and the drawer stays shut.
    void wholeDuePaidByCard(PaymentBloc *bill, double whole)
    {
        EXPECT_EQ(bill->due(), whole);
        EXPECT_EQ(bill->cashReceived(), 0);
        EXPECT_TRUE(bill->currentOrder().creditPromotions().isEmpty());
        ASSERT_TRUE(visaPays());
        ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
        printer.clear();
        terminal.server.requests().clear();
        ASSERT_TRUE(paidToTheFloor()) << dialogTexts().join("|").toStdString();
        const auto posted = terminal.server.requests().matching("POST", "/api/pos/table-payment/");
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].json().value("credit", -1.0), whole);
        EXPECT_EQ(posted[0].json().value("cash_received", -1.0), 0);
        EXPECT_EQ(pulses(), 0u);
    }

    static qint64 checkOf(const Json &receipt) { return receipt.value("check_number", qint64(0)); }
    static bool byCard(const Json &receipt) { return receipt.value("credit", 0.0) > 0; }

    // Hall 3 paid in a split (the pho by Visa, the bun cha in cash), in the case's recall form.
    void paidInASplit(Json &card, Json &cash)
    {
        addOwner(terminal.server.data());
        setRecallForm(GetParam().recallForm);
        // The cash bill paid with a note of 100,000: its receipt holds the change beside it.
        ASSERT_TRUE(hall3SplitOnPayment() && billsPaidByCardThenCash(100000) &&
                    hall3Paid().size() == 2)
            << dialogTexts().join("|").toStdString();
        const std::vector<Json> split = hall3Paid();
        card = byCard(split[0]) ? split[0] : split[1];
        cash = byCard(split[0]) ? split[1] : split[0];
    }
};

class BothRecalled : public StandingReceipts
{
protected:
    // From the order screen of the order recalled, back on the floor in the case's way.
    bool backOnTheFloor()
    {
        switch (GetParam().way) {
        case ReturnWay::Elsewhere:
            if (!QFile::remove(DatabaseHandler::defaultPath()))
                return false;
            return restartTill();
        case ReturnWay::AfterARestart:
            return restartTill();
        }
        return false;
    }
};

// Both bills recalled in turn: all of the order is due again, nothing is received, and a card
// payment of it is the one payment posted; the day counts each unit once.
TEST_P(BothRecalled, BothBillsRecalledInTurnLeaveTheWholeOrderDue)
{
    Json card, cash;
    ASSERT_NO_FATAL_FAILURE(paidInASplit(card, cash));
    const double sales = netSales();
    const double whole = card.value("total_amount", 0.0) + cash.value("total_amount", 0.0);

    ASSERT_TRUE(recalledFromTheFloor(checkOf(card))) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(backOnTheFloor()) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(recalledFromTheFloor(checkOf(cash))) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(backOnTheFloor()) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(openTableOrder(QStringLiteral("Hall 3")));
    PaymentBloc *bill = restOnPayment();
    ASSERT_NE(bill, nullptr) << dialogTexts().join("|").toStdString();
    EXPECT_FALSE(bill->paidBefore().unknown);
    EXPECT_TRUE(bill->paidBefore().isEmpty());
    ASSERT_EQ(bill->currentOrder().items.size(), 2);
    ASSERT_NO_FATAL_FAILURE(wholeDuePaidByCard(bill, whole));
    EXPECT_EQ(hall3().value("is_paid", false), true);
    EXPECT_EQ(netSales(), sales);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

// The card bill recalled (the cash bill paid with change), 100,000 keyed in cash on the rest and
// its check printed, the payment screen left and opened again: 100,000 received, the change of
// 100,000 on the rest, and the cash bill's money is still what stands.
TEST_P(StandingReceipts, CashKeyedForACheckComesBackAsKeyed)
{
    Json card, cash;
    ASSERT_NO_FATAL_FAILURE(paidInASplit(card, cash));
    const double due = card.value("total_amount", 0.0);
    ASSERT_TRUE(recalledFromTheFloor(checkOf(card))) << dialogTexts().join("|").toStdString();
    PaymentBloc *bill = restOnPayment();
    ASSERT_NE(bill, nullptr) << dialogTexts().join("|").toStdString();
    ASSERT_EQ(bill->due(), due);
    ASSERT_TRUE(cashKeyed(100000));
    terminal.server.requests().clear();
    ASSERT_TRUE(tap(QStringLiteral("print_check_button")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0 && !bill->isSavingCheck(); }));
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    // Written back as one order: all of its lines with their totals, the cash bill's cash handed
    // over beside the 100,000 keyed.
    const auto saved = terminal.server.requests().matching("POST", "/api/pos/update-payment/");
    ASSERT_EQ(saved.size(), 1u);
    const Json back = saved[0].json();
    EXPECT_EQ(back.value("items", Json::array()).size(), 2u) << back.dump();
    EXPECT_EQ(back.value("bill_total_price_exclude_promotions_and_include_tax", -1.0),
              card.value("total_amount", 0.0) + cash.value("total_amount", 0.0));
    EXPECT_EQ(back.value("cash_received", -1.0), 100000 + cash.value("cash_received", 0.0));
    ASSERT_TRUE(tap(QStringLiteral("payment_back_button")));
    ASSERT_TRUE(waitForRoute(Routes::order));
    bill = restOnPayment();
    ASSERT_NE(bill, nullptr) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(bill->paidBefore().total, cash.value("total_amount", -1.0));
    EXPECT_EQ(bill->total(), due);
    EXPECT_EQ(bill->cashReceived(), 100000);
    EXPECT_EQ(bill->currentOrder().change, 100000 - due);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

// Hall 3 paid whole (a card and cash), its receipt recalled while the recall's read of the order
// fails once: the order keeps that receipt's payments on the server, yet all of it is due and
// nothing is received; paid by card, that is the one payment, and the drawer stays shut.
TEST_P(StandingReceipts, AWholeReceiptRecalledWhileItsOrderReadFailsTakesNothingAsReceived)
{
    addOwner(terminal.server.data());
    setRecallForm(GetParam().recallForm);
    ASSERT_TRUE(hall3OnPayment(0));
    PaymentBloc *first = payment();
    const double whole = first->total();
    ASSERT_TRUE(cashKeyed(qint64(whole)));
    ASSERT_TRUE(paidToTheFloor()) << dialogTexts().join("|").toStdString();
    const std::vector<Json> paid = hall3Paid();
    ASSERT_EQ(paid.size(), 1u);

    terminal.server.setFault("GET", "/pos/order/",
                             RouteFault::error(500, "internalServerError").times(1));
    ASSERT_TRUE(recalledFromTheFloor(checkOf(paid[0]))) << dialogTexts().join("|").toStdString();
    dismissAlerts();
    PaymentBloc *bill = restOnPayment();
    ASSERT_NE(bill, nullptr) << dialogTexts().join("|").toStdString();
    EXPECT_FALSE(bill->paidBefore().unknown);
    ASSERT_NO_FATAL_FAILURE(wholeDuePaidByCard(bill, whole));
}

INSTANTIATE_TEST_SUITE_P(
    BothRecalled, BothRecalled,
    ::testing::Values(StandingCase{"Kept_AfterARestart", "kept"},
                      StandingCase{"Kept_Elsewhere", "kept", ReturnWay::Elsewhere},
                      StandingCase{"Cleared_AfterARestart", "cleared"},
                      StandingCase{"Cleared_Elsewhere", "cleared", ReturnWay::Elsewhere},
                      StandingCase{"ClearedAll_AfterARestart", "cleared-all"},
                      StandingCase{"ClearedAll_Elsewhere", "cleared-all", ReturnWay::Elsewhere}),
    [](const ::testing::TestParamInfo<StandingCase> &info) {
        return std::string(info.param.name);
    });

INSTANTIATE_TEST_SUITE_P(StandingReceipts, StandingReceipts,
                         ::testing::Values(StandingCase{"Kept", "kept"},
                                           StandingCase{"Cleared", "cleared"},
                                           StandingCase{"ClearedAll", "cleared-all"}),
                         [](const ::testing::TestParamInfo<StandingCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
