// The bill check of the payment screen: every bill checked at once under a check of its own, the
// order read before it is posted, and a bill check whose reply was lost finished from what the
// server recorded instead of being posted again.

#include "tests/integration/payment_holder/payment_holder_fixture.h"
#include "tests/support/printer_simulator.h"

#include "app/core/translator.h"
#include "app/repositories/order_repository.h"

using namespace brevane;
using namespace brevane::test;

namespace {

class BillCheckTest : public PrintingPaymentHolderTest
{
protected:
    // Demo order 1 split in two bills, one line each: 130,000 and 77,000.
    QList<Order> twoBills()
    {
        const Order order = demoOrder(1);
        return {order.copyWith(1, QList<OrderItem>{order.items[0]}),
                order.copyWith(1, QList<OrderItem>{order.items[1]})};
    }
    void checkAndWait(PaymentBloc &holder)
    {
        holder.add(HandlePaymentRequest{true});
        ASSERT_TRUE(waitUntil([&] { return holder.runningHandlers() == 0; }, 15000));
    }
    size_t posts(const char *path) { return server.requests().count("POST", path); }
    // The order's checks waiting for payment on the server, by check number: their totals.
    std::map<qint64, double> serverChecks()
    {
        std::map<qint64, double> checks;
        for (const Json &receipt : server.data().get("receipts")) {
            if (receipt.value("order_sequence", Json()) == Json(1) &&
                receipt.value("status", "") == "CheckBill")
                checks[receipt["check_number"].get<qint64>()] = receipt.value("total_amount", 0.0);
        }
        return checks;
    }
    // The check numbers of the bills handed to the check-bill screen.
    std::vector<qint64> handedChecks() const
    {
        std::vector<qint64> numbers;
        if (const auto *done = get_if<TransferImageToCheckBillSuccess>(&bloc->state())) {
            for (const Order &bill : done->orders) {
                EXPECT_FALSE(bill.isPaid);
                numbers.push_back(bill.dpseq.value_or(0));
            }
        }
        return numbers;
    }
};

TEST_F(BillCheckTest, TwoBillsAreCheckedByOneTapEachUnderACheckOfItsOwn)
{
    open(twoBills());
    const size_t from = seen->size();
    checkAndWait(*bloc);
    EXPECT_EQ(namesSince(from).back(), "TransferImageToCheckBillSuccess");
    EXPECT_EQ(posts("/api/pos/splitbill-payment/"), 1u);
    EXPECT_EQ(
        server.requests().last("POST", "/api/pos/splitbill-payment/")->queryItem("is_checkbill"),
        "true");
    // Each bill waits under its own check, of its own amount, and each check is printed.
    const std::map<qint64, double> checks = serverChecks();
    ASSERT_EQ(checks.size(), 2u);
    const std::vector<qint64> handed = handedChecks();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(checks.at(handed[0]), 130000);
    EXPECT_EQ(checks.at(handed[1]), 77000) << "two coffees with their 10% added";
    ASSERT_TRUE(printer.waitForJobs(2, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    EXPECT_EQ(printer.jobs().size(), 2);
    for (const PrinterJob &job : printer.jobs())
        EXPECT_TRUE(job.pulses.isEmpty()) << "a check opens no drawer";
    EXPECT_TRUE(alerts.settle().empty());
}

TEST_F(BillCheckTest, LinesAddedElsewhereAreShownBeforeTheCheckAndStaffCheckAgain)
{
    open({demoOrder(1)});
    const double before = bloc->total();
    // Another terminal adds a coffee to the order meanwhile.
    changeServerOrder(1, [](Json &order) {
        Json line = order["items"][1];
        line["order_line"] = 9;
        line["quantity"] = 1;
        order["items"].push_back(line);
    });
    const size_t from = seen->size();
    checkAndWait(*bloc);
    // One alert, naming the new bill's total, then the new bill.
    std::vector<QString> messages;
    for (size_t i = from; i < seen->size(); ++i) {
        if (const auto *failure = get_if<PaymentRequestFailure>(&(*seen)[i]))
            messages.push_back(failure->message.value_or(QString()));
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front(), SettlementGate::changedMessage(bloc->strTotal()));
    EXPECT_EQ(namesSince(from).back(), "FetchPromotionsSuccess");
    EXPECT_EQ(posts("/api/pos/table-payment/"), 0u) << "nothing checked from the old bill";
    EXPECT_EQ(bloc->currentOrder().items.size(), 3);
    EXPECT_GT(bloc->total(), before) << "the new bill is shown";

    // Checked again: the check is the server's whole order.
    const double shown = bloc->total();
    checkAndWait(*bloc);
    ASSERT_TRUE(isState<TransferImageToCheckBillSuccess>(bloc->state()));
    EXPECT_EQ(posts("/api/pos/table-payment/"), 1u);
    const std::map<qint64, double> checks = serverChecks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks.begin()->second, shown);
}

TEST_F(BillCheckTest, ALostReplyIsFinishedFromTheChecksTheServerRecorded)
{
    // The till's bill check never reaches the server; another post of the same bills (as the
    // lost reply would have left it) is recorded meanwhile.
    open(twoBills());
    server.setFault("POST", "/pos/splitbill-payment/", RouteFault::drop().times(1));
    checkAndWait(*bloc);
    ASSERT_TRUE(isState<PaymentRequestFailure>(bloc->state()));
    const std::map<qint64, double> before = serverChecks();
    {
        // Posted as the lost request would have posted it (not through this till's gate).
        QList<Order> bills = twoBills();
        for (Order &bill : bills)
            bill.estimatePro(0);
        OrderRepository repository;
        const ApiResponse taken = awaitTask(repository.payment(bills, 0, true, std::nullopt));
        ASSERT_EQ(taken.statusCode, 200);
    }
    const std::map<qint64, double> recorded = serverChecks();
    ASSERT_EQ(recorded.size(), 2u);
    ASSERT_NE(recorded, before);

    checkAndWait(*bloc);
    ASSERT_TRUE(isState<TransferImageToCheckBillSuccess>(bloc->state()));
    EXPECT_EQ(posts("/api/pos/splitbill-payment/"), 2u) << "not posted a third time";
    EXPECT_EQ(serverChecks(), recorded) << "the recorded checks are kept";
    EXPECT_EQ(handedChecks(),
              (std::vector<qint64>{recorded.begin()->first, recorded.rbegin()->first}));
    ASSERT_TRUE(printer.waitForJobs(2, 20000)) << "the recorded checks are printed";
}

} // namespace
