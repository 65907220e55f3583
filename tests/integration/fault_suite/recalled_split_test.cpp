// The rest of a split bill paid again after one of its receipts was recalled, on the till.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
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
constexpr const char *kCheckBillPayment = "/api/pos/submit-checkbill/";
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

    // From now on receipts print their amounts for the test to read back.
    void receiptsPrintTheirAmounts()
    {
        settings.receipt([](ReceiptConfig::Settings &s) {
            s.isUseTemplate = true;
            s.receiptTemplate = amountsReceiptTemplate();
            s.numberOfCopies = 0;
        });
    }
    // The day's net sales as the server reckons them from POS 01's receipts.
    double netSales()
    {
        const Json order = hall3();
        const Json day =
            serverGet(QStringLiteral("/pos/receipts/?pos_code=01&store_code=%1&open_date=%2")
                          .arg(QString::fromStdString(order.value("store_code", std::string())),
                               QString::fromStdString(order.value("open_date", std::string()))));
        return day.value("net_sales", -1.0);
    }
    // The day's guests as POS 01's daily report counts them.
    qint64 guestsOfTheDay()
    {
        const Json order = hall3();
        const Json report = serverGet(
            QStringLiteral("/pos/get_generated_report/?pos_code=01&store_code=%1&open_date=%2")
                .arg(QString::fromStdString(order.value("store_code", std::string())),
                     QString::fromStdString(order.value("open_date", std::string()))));
        return report.value("guest", qint64(-1));
    }
    static bool leftPayment()
    {
        if (waitUntil([] { return find(QStringLiteral("changeOk")) != nullptr; }, 3000))
            tap(QStringLiteral("changeOk"));
        return true;
    }
    // Opens the receipt list from the floor's menu.
    bool toTheReceiptList()
    {
        auto *floor = page<TablesScreen>();
        if (!floor)
            return false;
        click(floor->footer()->menuWrapper());
        return waitUntil([&] { return floor->drawer()->isOpen(); }) && waitForAnimations() &&
               tap(QStringLiteral("title.receiptListScreen")) && waitForRoute(Routes::receiptList);
    }

    // The split paid, its figures kept (`recalled`, `other`, `due`, the day's sales and guests),
    // and the receipt of the card bill or of the cash bill recalled under `recallForm`: the order
    // screen of the reopened order on top.
    void splitPaidAndOneRecalled(const char *recallForm, bool cardRecalled)
    {
        addOwner(terminal.server.data());
        terminal.server.data().update("recall_payments", [&](Json &form) {
            form = recallForm;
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
        recalled = byCard(split[0]) == cardRecalled ? split[0] : split[1];
        other = byCard(split[0]) == cardRecalled ? split[1] : split[0];
        due = recalled.value("total_amount", 0.0);
        salesOfTheSplit = netSales();
        ASSERT_GT(salesOfTheSplit, 0);
        guestsOfTheSplit = guestsOfTheDay();
        ASSERT_EQ(guestsOfTheSplit, 2);

        // The receipt list, the receipt, recall (a level-90 password), its reason.
        ASSERT_TRUE(toTheReceiptList());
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
    CheckBillBloc *checkBill() const
    {
        auto *screen = page<CheckBillScreen>();
        return screen ? screen->checkBillBloc() : nullptr;
    }
    // On the check-bill screen: the Visa card paying what is due, or `cash` keyed; idle.
    bool checkBillPays(bool byCard, qint64 cash)
    {
        CheckBillBloc *bill = checkBill();
        const auto idle = [&] { return waitUntil([&] { return bill->runningHandlers() == 0; }); };
        if (byCard) {
            if (!tap(QStringLiteral("category_promotion_widget_Credit")) ||
                !waitUntil([] { return find(QStringLiteral("promotion_widget_VISA")); }) || !idle())
                return false;
            pumpEvents(50);
            return tap(QStringLiteral("promotion_widget_VISA")) &&
                   waitUntil([&] { return !bill->currentOrder().creditPromotions().isEmpty(); }) &&
                   idle();
        }
        if (!tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cash_received")) != nullptr; }) || !idle())
            return false;
        pumpEvents(100);
        for (const QChar digit : QString::number(cash)) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return false;
            pumpEvents(30);
        }
        return tap(QStringLiteral("number_apply_button")) &&
               waitUntil([&] { return bill->cashReceived() == double(cash); }) && idle();
    }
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
    if (!c.restByCard)
        ASSERT_TRUE(tap(QStringLiteral("change_dialog_ok")))
            << dialogTexts().join("|").toStdString();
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

} // namespace
