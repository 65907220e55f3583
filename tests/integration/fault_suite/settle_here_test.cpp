// Receipts of a split recalled in turn, and bills no read can tell settled here by a manager, on
// the till's real screens: what is due, what is received, the one payment posted, the paper and
// the drawer, and a way on from every state.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/paid_before.h"
#include "app/core/pipe.h"
#include "app/database/database_handler.h"
#include "tests/support/owner_staff.h"
#include "tests/support/receipt_amounts.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <chrono>
#include <set>

using namespace brevane;
using namespace brevane::test;

// A namespace of its own: the suite's sources share translation units.
namespace settle_here_cells {

constexpr const char *kTablePayment = "/api/pos/table-payment/";
constexpr const char *kSplitPayment = "/api/pos/splitbill-payment/";
constexpr const char *kCheckPayment = "/api/pos/submit-checkbill/";
constexpr const char *kCheckSave = "/api/pos/update-payment/";

// How the till comes back to the floor after a recall: its program started again, or as
// another terminal that knows nothing of the recall (a new local store).
enum class Way { AfterARestart, Elsewhere };

struct WayCase
{
    const char *name;
    const char *recallForm; // the stand-in's "recall_payments": "kept", "cleared", "cleared-all"
    Way way = Way::AfterARestart;
};

void PrintTo(const WayCase &c, std::ostream *os)
{
    *os << c.name;
}

class SettleCells : public FaultCells
{
protected:
    SettleCells() : FaultCells(true) {}

    static qint64 checkOf(const Json &receipt) { return receipt.value("check_number", qint64(0)); }
    static std::string codeOf(const Json &receipt)
    {
        return receipt.value("items", Json::array()).at(0).value("menu_code", std::string());
    }
    static std::string said() { return dialogTexts().join("|").toStdString(); }

    void recallForm(const char *form)
    {
        addOwner(terminal.server.data());
        setRecallForm(form);
    }
    // From the order screen of an order recalled, back on the floor in `way`.
    bool backOnTheFloor(Way way)
    {
        if (way == Way::Elsewhere && !QFile::remove(DatabaseHandler::defaultPath()))
            return false;
        return restartTill();
    }
    // Hall 3's receipts in this status ("Normal", "CheckBill") that are not voided, in the order
    // of their check numbers.
    std::vector<Json> hall3Receipts(const char *status)
    {
        const Json order = hall3();
        std::vector<Json> found;
        for (const Json &receipt : serverReceipts()) {
            if (receipt.value("order_sequence", Json()) == order.value("order_sequence", Json()) &&
                receipt.value("status", "") == status && !receipt.value("is_deleted", false))
                found.push_back(receipt);
        }
        std::sort(found.begin(), found.end(),
                  [](const Json &a, const Json &b) { return checkOf(a) < checkOf(b); });
        return found;
    }

    // ---- Bills checked, then paid one by one ----

    // On the split-bill screen of a main bill of three lines: its first line to a new bill,
    // then the next first line to another; the three bills on the payment screen.
    bool threeBills(SplitbillContent *split)
    {
        if (!split)
            return false;
        for (qsizetype subs = 1; subs <= 2; ++subs) {
            const qsizetype lines = 4 - subs;
            if (!tap(QStringLiteral("splitNewButton")) || !waitUntil([&] {
                    return split->cards().size() == subs &&
                           split->mainMoveCells().size() == lines &&
                           split->split().runningHandlers() == 0;
                }))
                return false;
            pumpEvents(50);
            click(split->mainMoveCells()[0]->moveAllButton());
            if (!waitUntil([&] {
                    const SplitbillState &state = split->split().state();
                    return state.subOrders.size() == subs &&
                           state.mainOrder.items.size() == lines - 1 &&
                           split->split().runningHandlers() == 0;
                }))
                return false;
            pumpEvents(50);
        }
        return tap(QStringLiteral("orderPaymentButton")) && waitForRoute(Routes::payment, 10000) &&
               waitUntil([&] {
                   return payment() && payment()->orders().size() == 3 &&
                          payment()->runningHandlers() == 0;
               });
    }
    // From the floor: Hall 3 opened for as many guests as `codes` (two or three), each line a
    // bill of its own, on the payment screen of the bills.
    bool splitInBills(const QList<QPair<int, QString>> &codes)
    {
        if (codes.size() == 2)
            return splitOnPayment(2, codes);
        return splitOnPayment(int(codes.size()), codes,
                              [this](SplitbillContent *split) { return threeBills(split); });
    }
    // Hall 3 split in bills of one line each (splitInBills), every bill's check printed, and
    // each bill paid in turn on the check-bill screen (the first by Visa, the others in cash as
    // due); back on the floor with the printer idle. The server's clock is then put back for the
    // earlier bills' receipts, `minutesApart` minutes between each two. The receipts, in the order
    // of the bills.
    std::vector<Json> billsPaidApart(const QList<QPair<int, QString>> &codes, int minutesApart)
    {
        settings.receipt([](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
        if (!splitInBills(codes))
            return ADD_FAILURE() << "not split: " << said(), std::vector<Json>{};
        if (!tap(QStringLiteral("bill_check_button")) || !passwordIfAsked() ||
            !waitForRoute(Routes::checkBill) || !printer.waitForJobs(codes.size(), kDayWaitMs) ||
            !printer.waitForIdle(kDayWaitMs))
            return ADD_FAILURE() << "not checked: " << said(), std::vector<Json>{};
        CheckBillBloc *bills = checkBill();
        if (!bills || bills->orders().size() != codes.size())
            return ADD_FAILURE() << "not the bills: " << said(), std::vector<Json>{};
        std::vector<qint64> checks;
        for (const Order &bill : bills->orders())
            checks.push_back(bill.dpseq.value_or(0));
        for (int i = 0; i < int(codes.size()); ++i) {
            if (!waitUntil([&] {
                    return bills->currentOrderIndex() == i && bills->runningHandlers() == 0 &&
                           find(QStringLiteral("category_promotion_widget_Credit")) != nullptr;
                }))
                return ADD_FAILURE() << "bill " << i << " not shown: " << said(),
                       std::vector<Json>{};
            pumpEvents(50);
            if (!checkBillPays(i == 0, qint64(bills->total())) ||
                !tap(QStringLiteral("payment_button")) || !passwordIfAsked())
                return ADD_FAILURE() << "bill " << i << " not paid: " << said(),
                       std::vector<Json>{};
            const bool last = i + 1 == int(codes.size());
            if (!waitUntil([&] {
                    return find(QStringLiteral("change_dialog_ok")) != nullptr ||
                           (last ? topRoute() == Routes::table : bills->currentOrderIndex() > i);
                }))
                return ADD_FAILURE() << "stuck after bill " << i << ": " << said(),
                       std::vector<Json>{};
            if (find(QStringLiteral("change_dialog_ok")))
                tap(QStringLiteral("change_dialog_ok"));
        }
        if (!waitForRoute(Routes::table) || !printer.waitForIdle(kDayWaitMs))
            return ADD_FAILURE() << "not on the floor: " << said(), std::vector<Json>{};
        // Each bill paid minutes after the one before.
        const qsizetype n = qsizetype(checks.size());
        terminal.server.data().update("receipts", [&](Json &list) {
            for (Json &receipt : list) {
                const auto at = std::find(checks.begin(), checks.end(), checkOf(receipt));
                if (at == checks.end() || receipt.value("status", "") != "Normal")
                    continue;
                const qsizetype before = n - 1 - (at - checks.begin());
                const QDateTime paidAt = QDateTime::fromString(
                    QString::fromStdString(receipt.value("time_payment", std::string())),
                    Qt::ISODate);
                receipt["time_payment"] =
                    paidAt.addSecs(-60 * minutesApart * before).toString(Qt::ISODate).toStdString();
            }
            return 0;
        });
        std::vector<Json> paid;
        const std::vector<Json> standing = hall3Receipts("Normal");
        for (const qint64 check : checks) {
            for (const Json &receipt : standing) {
                if (checkOf(receipt) == check)
                    paid.push_back(receipt);
            }
        }
        if (paid.size() != checks.size())
            return ADD_FAILURE() << paid.size() << " receipts of " << checks.size(),
                   std::vector<Json>{};
        return paid;
    }

    // ---- The payment screen ----

    // From the order screen: the payment screen of a bill no read can tell, its one alert
    // closed: none of the bill's figures, Retry and Settle here offered.
    void untoldOnPayment()
    {
        ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
        ASSERT_TRUE(waitForRoute(Routes::payment)) << said();
        // The holder finishes once its alert is closed.
        ASSERT_TRUE(waitUntil([] { return alerts() > 0; })) << "nothing said";
        pumpEvents(200);
        EXPECT_EQ(alerts(), 1) << said();
        dismissAlerts();
        ASSERT_TRUE(waitUntil([&] {
            return payment() && payment()->runningHandlers() == 0 && payment()->openingFailed();
        })) << said();
        pumpEvents(100);
        ASSERT_NO_FATAL_FAILURE(expectUntold());
    }
    void expectUntold()
    {
        EXPECT_TRUE(payment()->paidBefore().settleable());
        EXPECT_TRUE(payment()->openingFailed());
        EXPECT_EQ(find(QStringLiteral("detailBill")), nullptr) << "the bill's figures";
        EXPECT_EQ(find(QStringLiteral("paymentApplied")), nullptr) << "payments shown";
        EXPECT_NE(find(QStringLiteral("payment_retry_button")), nullptr);
        EXPECT_NE(find(QStringLiteral("payment_settle_here_button")), nullptr);
    }
    // Settle here tapped: the password pad, `password` typed on it.
    static bool settleAsked(const char *password)
    {
        return tap(QStringLiteral("payment_settle_here_button")) &&
               enterPassword(QString::fromLatin1(password));
    }
    static QWidget *settleDialog() { return find(QStringLiteral("settle_here_dialog")); }
    // The settling dialog's "paid on another bill" of its payment `index` ticked by a tap on its
    // box.
    static QCheckBox *tickPaidElsewhere(int index)
    {
        auto *box = find<QCheckBox>(QStringLiteral("settle_here_paid_elsewhere_%1").arg(index));
        if (!box)
            return nullptr;
        QStyleOptionButton option;
        option.initFrom(box);
        click(box,
              box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
        return box;
    }
    static QString settleText(const char *name)
    {
        auto *label = find<QLabel>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Nothing posted to any payment route since the log was cleared.
    void expectNothingPosted()
    {
        for (const char *route : {kTablePayment, kSplitPayment, kCheckPayment, kCheckSave})
            EXPECT_EQ(terminal.server.requests().count("POST", route), 0u) << route;
    }
    // On the payment screen: `handed` keyed in cash (else the Visa card for the due) and paid;
    // back on the floor, the one bill posted (to `route`) returned.
    Json paidOnce(const char *route, qint64 handed)
    {
        if (handed > 0 ? !cashKeyed(handed) : !visaPays())
            return ADD_FAILURE() << "no payment keyed: " << said(), Json();
        if (!printer.waitForIdle(kDayWaitMs))
            return ADD_FAILURE() << "printer busy", Json();
        printer.clear();
        terminal.server.requests().clear();
        if (!paidToTheFloor() || !printer.waitForJobs(1, kDayWaitMs) ||
            !printer.waitForIdle(kDayWaitMs))
            return ADD_FAILURE() << "not paid: " << said(), Json();
        pumpEvents(200);
        for (const char *other : {kTablePayment, kSplitPayment, kCheckPayment}) {
            if (std::string(other) != route) {
                EXPECT_EQ(terminal.server.requests().count("POST", other), 0u) << other;
            }
        }
        const auto posted = terminal.server.requests().matching("POST", route);
        if (posted.size() != 1u)
            return ADD_FAILURE() << posted.size() << " posts to " << route << ": " << said(),
                   Json();
        EXPECT_EQ(posted[0].status, 200) << posted[0].body;
        const Json sent = posted[0].json();
        if (sent.is_array()) {
            EXPECT_EQ(sent.size(), 1u) << sent.dump();
            return sent.empty() ? Json() : sent[0];
        }
        return sent;
    }
    // The menu codes of a posted bill's lines, in order.
    static std::vector<std::string> codesOf(const Json &bill)
    {
        std::vector<std::string> codes;
        for (const Json &line : bill.value("items", Json::array()))
            codes.push_back(line.value("menu_code", std::string()));
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    static std::vector<std::string> codesOf(const std::vector<Json> &receipts)
    {
        std::vector<std::string> codes;
        for (const Json &receipt : receipts) {
            for (const Json &line : receipt.value("items", Json::array()))
                codes.push_back(line.value("menu_code", std::string()));
        }
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    static std::vector<std::string> codesOf(const Order &order)
    {
        std::vector<std::string> codes;
        for (const OrderItem &line : order.items) {
            for (qint64 n = 0; n < line.quantity; ++n)
                codes.push_back(line.menuCode.toStdString());
        }
        std::sort(codes.begin(), codes.end());
        return codes;
    }
};

// ---- Bills of a split paid minutes apart on the check-bill screen, both recalled ----

class ChecksPaidApart : public SettleCells, public ::testing::WithParamInterface<WayCase>
{
};

// Hall 3 split in two bills, both checked and paid in turn on the check-bill screen (the pho by
// Visa, the bun cha in cash), their receipts paid minutes apart, both recalled in turn: all of the
// order is due with nothing received, with nothing for a manager to settle, and a card payment
// of it is the one payment posted, printed once, with the drawer shut.
TEST_P(ChecksPaidApart, BothRecalledLeaveTheWholeOrderDue)
{
    const WayCase c = GetParam();
    recallForm(c.recallForm);
    const std::vector<Json> paid =
        billsPaidApart({{0, QStringLiteral("F102")}, {0, QStringLiteral("F103")}}, 9);
    ASSERT_EQ(paid.size(), 2u);
    const Json &first = paid[0];
    const Json &second = paid[1];
    ASSERT_TRUE(hall3().value("is_paid", false));
    ASSERT_NE(first.value("time_payment", ""), second.value("time_payment", ""));
    const double whole = first.value("total_amount", 0.0) + second.value("total_amount", 0.0);
    ASSERT_GT(whole, 0);

    ASSERT_TRUE(recalledFromTheFloor(checkOf(first))) << said();
    ASSERT_TRUE(backOnTheFloor(c.way)) << said();
    terminal.server.setClockAhead(std::chrono::minutes(5));
    ASSERT_TRUE(recalledFromTheFloor(checkOf(second))) << said();
    ASSERT_TRUE(backOnTheFloor(c.way)) << said();
    ASSERT_TRUE(hall3Receipts("Normal").empty());

    ASSERT_TRUE(openTableOrder(QStringLiteral("Hall 3"))) << said();
    receiptsPrintTheirAmounts();
    PaymentBloc *bill = restOnPayment();
    ASSERT_NE(bill, nullptr) << said();
    EXPECT_FALSE(bill->paidBefore().unknown);
    EXPECT_TRUE(bill->paidBefore().isEmpty());
    EXPECT_EQ(find(QStringLiteral("payment_settle_here_button")), nullptr);
    EXPECT_EQ(codesOf(bill->currentOrder()), (std::vector<std::string>{"F102", "F103"}));
    EXPECT_EQ(bill->due(), whole);
    EXPECT_EQ(bill->cashReceived(), 0);
    EXPECT_TRUE(bill->currentOrder().creditPromotions().isEmpty());

    const Json sent = paidOnce(kTablePayment, 0);
    EXPECT_EQ(codesOf(sent), (std::vector<std::string>{"F102", "F103"}));
    EXPECT_EQ(sent.value("credit", -1.0), whole);
    EXPECT_EQ(sent.value("cash_received", -1.0), 0);
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], (PrintedAmounts{whole, 0, 0, whole}));
    EXPECT_EQ(pulses(), 0u);
    EXPECT_TRUE(hall3().value("is_paid", false));
    EXPECT_EQ(alerts(), 0) << said();
}

INSTANTIATE_TEST_SUITE_P(
    SettleHere, ChecksPaidApart,
    ::testing::Values(WayCase{"Kept_AfterARestart", "kept"},
                      WayCase{"Kept_Elsewhere", "kept", Way::Elsewhere},
                      WayCase{"Cleared_AfterARestart", "cleared"},
                      WayCase{"Cleared_Elsewhere", "cleared", Way::Elsewhere},
                      WayCase{"ClearedAll_AfterARestart", "cleared-all"},
                      WayCase{"ClearedAll_Elsewhere", "cleared-all", Way::Elsewhere}),
    [](const ::testing::TestParamInfo<WayCase> &info) { return std::string(info.param.name); });

// ---- Three bills paid at three times, two recalled ----

class ThreeChecksTwoRecalled : public SettleCells, public ::testing::WithParamInterface<WayCase>
{
};

// Hall 3 for three, each line a bill of its own, checked and paid at three times (by Visa, in
// cash, in cash), the first and the last recalled: the rest is those two bills' lines with
// nothing received, the middle bill paid before; paid with a note, that is the one bill posted,
// printed and put in the drawer, and the middle receipt stands as it was.
TEST_P(ThreeChecksTwoRecalled, TheRestIsTheRecalledBillsLines)
{
    const WayCase c = GetParam();
    recallForm(c.recallForm);
    const std::vector<Json> paid = billsPaidApart(
        {{0, QStringLiteral("F102")}, {0, QStringLiteral("F103")}, {1, QStringLiteral("D102")}}, 7);
    ASSERT_EQ(paid.size(), 3u);
    ASSERT_TRUE(hall3().value("is_paid", false));
    const std::set<std::string> times{paid[0].value("time_payment", ""),
                                      paid[1].value("time_payment", ""),
                                      paid[2].value("time_payment", "")};
    ASSERT_EQ(times.size(), 3u);
    const double due = paid[0].value("total_amount", 0.0) + paid[2].value("total_amount", 0.0);

    ASSERT_TRUE(recalledFromTheFloor(checkOf(paid[0]))) << said();
    ASSERT_TRUE(backOnTheFloor(c.way)) << said();
    terminal.server.setClockAhead(std::chrono::minutes(5));
    ASSERT_TRUE(recalledFromTheFloor(checkOf(paid[2]))) << said();
    ASSERT_TRUE(backOnTheFloor(c.way)) << said();

    ASSERT_TRUE(openTableOrder(QStringLiteral("Hall 3"))) << said();
    receiptsPrintTheirAmounts();
    PaymentBloc *rest = restOnPayment();
    ASSERT_NE(rest, nullptr) << said();
    EXPECT_FALSE(rest->paidBefore().unknown);
    EXPECT_EQ(rest->paidBefore().total, paid[1].value("total_amount", -1.0));
    EXPECT_EQ(codesOf(rest->currentOrder()), codesOf(std::vector<Json>{paid[0], paid[2]}));
    EXPECT_EQ(rest->due(), due);
    EXPECT_EQ(rest->cashReceived(), 0);
    EXPECT_TRUE(rest->currentOrder().creditPromotions().isEmpty());

    constexpr qint64 kNote = 200000;
    const Json sent = paidOnce(kSplitPayment, kNote);
    EXPECT_EQ(codesOf(sent), codesOf(std::vector<Json>{paid[0], paid[2]}));
    EXPECT_EQ(sent.value("cash_received", -1.0), kNote);
    EXPECT_EQ(sent.value("cash_change", -1.0), kNote - due);
    EXPECT_EQ(sent.value("credit", -1.0), 0);
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], (PrintedAmounts{due, double(kNote), kNote - due, 0}));
    EXPECT_EQ(pulses(), 1u);
    const std::vector<Json> standing = hall3Receipts("Normal");
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_EQ(std::count(standing.begin(), standing.end(), paid[1]), 1) << "the middle bill";
    EXPECT_TRUE(hall3().value("is_paid", false));
    EXPECT_EQ(alerts(), 0) << said();
}

INSTANTIATE_TEST_SUITE_P(SettleHere, ThreeChecksTwoRecalled,
                         ::testing::Values(WayCase{"Kept_AfterARestart", "kept"},
                                           WayCase{"Cleared_Elsewhere", "cleared", Way::Elsewhere},
                                           WayCase{"ClearedAll_AfterARestart", "cleared-all"}),
                         [](const ::testing::TestParamInfo<WayCase> &info) {
                             return std::string(info.param.name);
                         });

// ---- A bill paid where this terminal does not read ----

// Hall 3 split on the till (the pho by Visa, the bun cha with a note of 100,000), on a server that
// files a receipt under the paying terminal: the pho's receipt is filed under POS 03, and the bun
// cha's is recalled here. A terminal with a new local store then opens the payment screen.
class PaidAtPos03 : public SettleCells, public ::testing::WithParamInterface<WayCase>
{
protected:
    static constexpr qint64 kNote = 100000;

    void cardBillAtPos03ThenCashRecalled()
    {
        recallForm(GetParam().recallForm);
        terminal.server.data().update("receipt_filing", [](Json &filing) {
            filing = "paying_pos";
            return 0;
        });
        ASSERT_TRUE(hall3SplitOnPayment() && billsPaidByCardThenCash(kNote)) << said();
        const std::vector<Json> split = hall3Receipts("Normal");
        ASSERT_EQ(split.size(), 2u);
        const bool firstByCard = split[0].value("credit", 0.0) > 0;
        card = firstByCard ? split[0] : split[1];
        cash = firstByCard ? split[1] : split[0];
        terminal.server.data().update("receipts", [&](Json &list) {
            for (Json &receipt : list) {
                if (receipt == card)
                    receipt["posno"] = "03";
            }
            return 0;
        });
        card["posno"] = "03";
        due = cash.value("total_amount", 0.0);
        ASSERT_TRUE(recalledFromTheFloor(checkOf(cash))) << said();
        ASSERT_TRUE(backOnTheFloor(Way::Elsewhere)) << said();
        ASSERT_TRUE(openTableOrder(QStringLiteral("Hall 3"))) << said();
        held = hall3();
        receiptsPrintTheirAmounts();
        ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
        printer.clear();
        terminal.server.requests().clear();
        ASSERT_NO_FATAL_FAILURE(untoldOnPayment());
    }
    // Nothing taken, posted, printed or put in the drawer; the order on the server as it was.
    void expectNothingChanged()
    {
        pumpEvents(200);
        ASSERT_NO_FATAL_FAILURE(expectUntold());
        expectNothingPosted();
        EXPECT_TRUE(printer.jobs().isEmpty());
        EXPECT_EQ(pulses(), 0u);
        EXPECT_EQ(hall3(), held);
    }
    Json card, cash, held;
    double due = 0;
};

// Settle here with the owner's password, the card marked as paid on another bill: the bill is
// the recalled bun cha alone with nothing received; paid with a note, it is the one payment
// posted, printed once, the drawer opened once for the cash taken now.
TEST_P(PaidAtPos03, SettledHereTheCardStaysAndTheRestIsPaidOnce)
{
    ASSERT_NO_FATAL_FAILURE(cardBillAtPos03ThenCashRecalled());
    ASSERT_TRUE(settleAsked("9999"));
    ASSERT_TRUE(waitUntil([] { return settleDialog() != nullptr; })) << said();
    pumpEvents(100);
    const QString read = settleText("settle_here_receipts");
    EXPECT_TRUE(read.contains(QStringLiteral("No %1").arg(checkOf(cash)))) << read.toStdString();
    EXPECT_FALSE(read.contains(QStringLiteral("No %1").arg(checkOf(card)))) << read.toStdString();
    auto *paidElsewhere = find<QCheckBox>(QStringLiteral("settle_here_paid_elsewhere_0"));
    ASSERT_NE(paidElsewhere, nullptr);
    ASSERT_TRUE(paidElsewhere->isEnabled());
    EXPECT_FALSE(paidElsewhere->isChecked());
    ASSERT_TRUE(tickPaidElsewhere(0));
    ASSERT_TRUE(waitUntil([&] { return paidElsewhere->isChecked(); }));
    const QString bill = settleText("settle_here_bill");
    EXPECT_TRUE(bill.contains(Pipe::currencyFormat(due, 0))) << bill.toStdString();
    ASSERT_TRUE(tap(QStringLiteral("settle_here_confirm")));
    ASSERT_TRUE(waitUntil([] { return settleDialog() == nullptr; }));
    PaymentBloc *rest = payment();
    ASSERT_TRUE(waitUntil([&] {
        return rest->runningHandlers() == 0 && !rest->openingFailed() && rest->total() > 0;
    })) << said();
    pumpEvents(200);
    EXPECT_EQ(alerts(), 0) << said();
    EXPECT_FALSE(rest->paidBefore().unknown);
    EXPECT_EQ(codesOf(rest->currentOrder()), std::vector<std::string>{codeOf(cash)});
    EXPECT_EQ(rest->due(), due);
    EXPECT_EQ(rest->cashReceived(), 0);
    EXPECT_TRUE(rest->currentOrder().creditPromotions().isEmpty());
    EXPECT_EQ(find(QStringLiteral("payment_settle_here_button")), nullptr);
    expectNothingPosted();

    const Json sent = paidOnce(kSplitPayment, kNote);
    EXPECT_EQ(codesOf(sent), std::vector<std::string>{codeOf(cash)});
    EXPECT_EQ(sent.value("cash_received", -1.0), kNote);
    EXPECT_EQ(sent.value("cash_change", -1.0), kNote - due);
    EXPECT_EQ(sent.value("credit", -1.0), 0);
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], (PrintedAmounts{due, double(kNote), kNote - due, 0}));
    EXPECT_EQ(pulses(), 1u);
    // The pho's receipt at POS 03 as it was, the bun cha's paid again here; the order paid.
    const std::vector<Json> standing = hall3Receipts("Normal");
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_EQ(std::count(standing.begin(), standing.end(), card), 1);
    EXPECT_TRUE(hall3().value("is_paid", false));
    EXPECT_EQ(alerts(), 0) << said();
}

// Settle here with the owner's password, then Cancel: nothing changes, and Settle here is still
// there for the next try.
TEST_P(PaidAtPos03, CancelledSettleHereChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(cardBillAtPos03ThenCashRecalled());
    ASSERT_TRUE(settleAsked("9999"));
    ASSERT_TRUE(waitUntil([] { return settleDialog() != nullptr; })) << said();
    pumpEvents(100);
    ASSERT_TRUE(tickPaidElsewhere(0));
    ASSERT_TRUE(tap(QStringLiteral("settle_here_cancel")));
    ASSERT_TRUE(waitUntil([] { return settleDialog() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return payment()->runningHandlers() == 0; }));
    ASSERT_NO_FATAL_FAILURE(expectNothingChanged());
    // Retry reads the same again: still untold.
    click(find(QStringLiteral("payment_retry_button")));
    ASSERT_TRUE(waitUntil([] { return alerts() > 0; })) << "nothing said";
    dismissAlerts();
    ASSERT_TRUE(waitUntil([&] { return payment()->runningHandlers() == 0; }));
    ASSERT_NO_FATAL_FAILURE(expectNothingChanged());
    // ... and a manager can still settle.
    ASSERT_TRUE(settleAsked("9999"));
    ASSERT_TRUE(waitUntil([] { return settleDialog() != nullptr; })) << said();
    ASSERT_TRUE(tap(QStringLiteral("settle_here_cancel")));
    ASSERT_TRUE(waitUntil([] { return settleDialog() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(SettleHere, PaidAtPos03,
                         ::testing::Values(WayCase{"Kept", "kept"}, WayCase{"Cleared", "cleared"}),
                         [](const ::testing::TestParamInfo<WayCase> &info) {
                             return std::string(info.param.name);
                         });

class SettleHereRefused : public PaidAtPos03
{
};

// Settle here with a password below the level (a manager of level 80), then with one no staff
// member has: no dialog opens, nothing changes; the pad cancelled, the owner still can.
TEST_P(SettleHereRefused, BelowTheLevelOrAWrongPasswordOpensNothing)
{
    ASSERT_NO_FATAL_FAILURE(cardBillAtPos03ThenCashRecalled());
    for (const char *password : {"1111", "8765"}) {
        ASSERT_TRUE(settleAsked(password)) << password;
        pumpEvents(300);
        ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() != nullptr; }));
        EXPECT_EQ(settleDialog(), nullptr) << password;
        dismissAlerts();
        ASSERT_TRUE(tap(QStringLiteral("input_password_cancel")));
        ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
        dismissAlerts();
        EXPECT_EQ(settleDialog(), nullptr) << password;
        ASSERT_NO_FATAL_FAILURE(expectNothingChanged()) << password;
    }
    ASSERT_TRUE(settleAsked("9999"));
    ASSERT_TRUE(waitUntil([] { return settleDialog() != nullptr; })) << said();
    ASSERT_TRUE(tap(QStringLiteral("settle_here_cancel")));
    ASSERT_TRUE(waitUntil([] { return settleDialog() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(expectNothingChanged());
}

INSTANTIATE_TEST_SUITE_P(SettleHere, SettleHereRefused, ::testing::Values(WayCase{"Kept", "kept"}),
                         [](const ::testing::TestParamInfo<WayCase> &info) {
                             return std::string(info.param.name);
                         });

// ---- A tip entered on a receipt, that receipt recalled while its order read fails ----

struct TipCase
{
    const char *name;
    bool byCard;   // the bill paid by Visa with a card tip, else in cash with a cash tip
    qint64 handed; // the cash handed over (the due when 0)
};

void PrintTo(const TipCase &c, std::ostream *os)
{
    *os << c.name;
}

class TipThenRecall : public SettleCells, public ::testing::WithParamInterface<TipCase>
{
protected:
    static constexpr qint64 kTip = 5000;

    // From the floor: the tip of `kTip` entered on the receipt of this check number through the
    // receipt list, in cash or on the card; back on the floor.
    bool tipEntered(qint64 check, bool onCard)
    {
        if (!toTheReceiptList() || !tapReceiptRow(check))
            return false;
        pumpEvents(100);
        if (!tap(QStringLiteral("inputTipButton")) ||
            !tap(onCard ? QStringLiteral("tipButton_creditTip")
                        : QStringLiteral("tipButton_cashTip")) ||
            !waitUntil([] { return find(QStringLiteral("tipAmountDialog")) != nullptr; }))
            return false;
        for (const QChar digit : QString::number(kTip)) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return false;
            pumpEvents(30);
        }
        const size_t before =
            terminal.server.requests().count("POST", "/api/pos/receipt-input-tip/");
        if (!tap(QStringLiteral("number_apply_button")) || !tap(QStringLiteral("tipOkButton")) ||
            !waitUntil([&] {
                return terminal.server.requests().count("POST", "/api/pos/receipt-input-tip/") >
                       before;
            }))
            return false;
        pumpEvents(300);
        return tap(QStringLiteral("exitButton")) && waitForRoute(Routes::table);
    }
};

// Hall 3 paid whole, a tip entered on its receipt afterwards, that receipt recalled while the
// recall's read of the order fails once ("kept": the order keeps the receipt's payment on the
// server, without the tip). Nothing may be taken as received: the whole bill is due with nothing
// received, or a manager settles it here; either way the whole bill is paid once.
TEST_P(TipThenRecall, NeverDueNothing)
{
    const TipCase c = GetParam();
    recallForm("kept");
    ASSERT_TRUE(hall3OnPayment(0));
    const double whole = payment()->total();
    ASSERT_TRUE(c.byCard ? visaPays() : cashKeyed(c.handed > 0 ? c.handed : qint64(whole)));
    ASSERT_TRUE(paidToTheFloor()) << said();
    std::vector<Json> paid = hall3Receipts("Normal");
    ASSERT_EQ(paid.size(), 1u);
    ASSERT_TRUE(tipEntered(checkOf(paid[0]), c.byCard)) << said();
    paid = hall3Receipts("Normal");
    ASSERT_EQ(paid[0].value(c.byCard ? "credittip" : "cashtip", 0.0), kTip) << paid[0].dump();

    terminal.server.setFault("GET", "/pos/order/",
                             RouteFault::error(500, "internalServerError").times(1));
    ASSERT_TRUE(recalledFromTheFloor(checkOf(paid[0]))) << said();
    dismissAlerts();
    receiptsPrintTheirAmounts();
    ASSERT_TRUE(printer.waitForIdle(kDayWaitMs));
    ASSERT_TRUE(tap(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitForRoute(Routes::payment)) << said();
    PaymentBloc *bill = payment();
    ASSERT_TRUE(waitUntil([&] {
        return alerts() > 0 || (bill && bill->runningHandlers() == 0 && bill->total() > 0);
    })) << said();
    pumpEvents(300);
    if (alerts() > 0) {
        // Untold: its one alert closed, a manager settles it, every payment left on the order
        // going.
        EXPECT_EQ(dialogTexts(), QStringList{bill->paidBefore().alert()});
        dismissAlerts();
        ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0; }));
        ASSERT_TRUE(bill->paidBefore().settleable()) << said();
        ASSERT_TRUE(settleAsked("9999"));
        ASSERT_TRUE(waitUntil([] { return settleDialog() != nullptr; })) << said();
        ASSERT_TRUE(tap(QStringLiteral("settle_here_confirm")));
        ASSERT_TRUE(waitUntil([&] {
            return bill->runningHandlers() == 0 && !bill->openingFailed() && bill->total() > 0;
        })) << said();
        pumpEvents(200);
    }
    EXPECT_EQ(bill->due(), whole);
    EXPECT_EQ(bill->cashReceived(), 0);
    EXPECT_TRUE(bill->currentOrder().creditPromotions().isEmpty());
    EXPECT_EQ(alerts(), 0) << said();
    if (bill->due() != whole)
        return; // paying it would take what the server never received

    const Json sent = paidOnce(kTablePayment, 0);
    EXPECT_EQ(sent.value("credit", -1.0), whole);
    EXPECT_EQ(sent.value("cash_received", -1.0), 0);
    const QList<PrintedAmounts> printed = printedReceipts(printer);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], (PrintedAmounts{whole, 0, 0, whole}));
    EXPECT_EQ(pulses(), 0u);
    EXPECT_TRUE(hall3().value("is_paid", false));
}

INSTANTIATE_TEST_SUITE_P(SettleHere, TipThenRecall,
                         ::testing::Values(TipCase{"CashAsDue_CashTip", false, 0},
                                           TipCase{"NoteOf200000_CashTip", false, 200000},
                                           TipCase{"Visa_CardTip", true, 0}),
                         [](const ::testing::TestParamInfo<TipCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace settle_here_cells
