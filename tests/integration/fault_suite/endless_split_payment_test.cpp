// The payment of a split bill answered, after the server recorded it, by a reply that never ends.
#include "tests/integration/fault_suite/endless_reply_watch.h"
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/payment_bloc.h"
#include "app/application/splitbill/splitbill_bloc.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_content.h"
#include "app/view_desktop/screens/splitbill_screen/splitbill_screen.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "tests/support/fault_proxy.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// The fault and the request counts share this path, so the request that is failed is also the one
// counted.
constexpr const char *kSplitPayment = "/pos/splitbill-payment/";

// The parameter serves only to name the test; the body never reads it.
class EndlessSplitPayment : public FaultCells, public ::testing::WithParamInterface<const char *>
{
protected:
    // The base is built before the members, so the terminal's server port is already there for the
    // proxy to take.
    EndlessSplitPayment() : FaultCells(true), proxy(terminal.server.port())
    {
        // The till's requests must pass through the proxy, or its fault and its log would miss
        // them.
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
    }
    // Runs also when an ASSERT leaves the test early, while the proxy still exists.
    ~EndlessSplitPayment() override { proxy.clearFaults(); }

    // The bill shown paid in cash, its exact amount handed over.
    bool cashExactly()
    {
        PaymentBloc *bill = payment();
        if (!tap(QStringLiteral("category_promotion_widget_Cash")) ||
            !waitUntil([] { return find(QStringLiteral("cashReceived")) != nullptr; }) ||
            !waitUntil([&] { return bill->runningHandlers() == 0; }))
            return false;
        pumpEvents(100);
        // Cut to a whole number, as only digits are tapped: a due of 120 goes in as 1, 2, 0.
        const qint64 due = qint64(bill->total());
        for (const QChar digit : QString::number(due)) {
            if (!tap(QStringLiteral("caculatorButton_") + digit))
                return false;
            pumpEvents(30);
        }
        // The comma expression gives the screen 50 ms more to settle, then yields true.
        return tap(QStringLiteral("number_apply_button")) && waitUntil([&] {
                   return bill->cashReceived() == double(due) && bill->runningHandlers() == 0;
               }) &&
               (pumpEvents(50), true);
    }
    size_t receiptsPrinted() const
    {
        size_t receipts = 0;
        // A job without rasters, such as one with only drawer pulses, is no receipt; one with
        // several rasters counts once.
        for (const PrinterJob &job : printer.jobs())
            receipts += job.rasters.isEmpty() ? 0 : 1;
        return receipts;
    }

    FaultProxy proxy;
};

// The till cuts the reply off at the size limit and closes its connection, memory bounded, one
// alert; paying again finishes what the server recorded: nothing posted again, one receipt per
// bill.
TEST_P(EndlessSplitPayment, IsCutOffOnceAndPayingAgainFinishesTheRecordedPayment)
{
    ASSERT_TRUE(hall3SplitOnPayment()) << dialogTexts().join("|").toStdString();
    PaymentBloc *bills = payment();
    // The first bill: nothing goes to the server until the last is paid.
    ASSERT_TRUE(cashExactly());
    // The two bills start with different products (F102, then F103), so a changed first code shows
    // that the till moved on to the second bill.
    const QString firstCode = bills->currentOrder().items.value(0).menuCode;
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(waitUntil([&] {
        return bills->runningHandlers() == 0 &&
               bills->currentOrder().items.value(0).menuCode != firstCode;
    })) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(proxy.count("POST", kSplitPayment), 0u);
    ASSERT_TRUE(cashExactly());

    printer.clear();
    proxy.clearLog();
    // Built before the payment is tapped, since its constructor takes the memory baseline and
    // starts listening for Qt's warnings.
    EndlessReplyWatch watch;
    proxy.setFault("POST", kSplitPayment, ProxyFault::of(ProxyFault::Kind::EndlessAfter));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    // The request count alone would pass while the reply is still flowing; the alert and the
    // cleared busy sign show that the till gave up on it.
    ASSERT_TRUE(waitUntil(
        [&] { return proxy.count("POST", kSplitPayment) >= 1 && alerts() > 0 && !busy(); }, 30000))
        << dialogTexts().join("|").toStdString();
    // Leaves time for a second alert to appear before exactly one is expected.
    pumpEvents(300);
    EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
    EXPECT_EQ(receiptsPrinted(), 0u) << "no receipt for a payment not known";
    EXPECT_EQ(hall3().value("is_paid", false), true) << "recorded, its reply never ended";
    watch.expectCutOffByTheTill(proxy);
    dismissAlerts();
    proxy.clearFaults();

    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    // The change dialog may not appear; after 3 seconds without it the test goes on.
    if (waitUntil([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }, 3000)) {
        ASSERT_TRUE(tap(QStringLiteral("changeOk")));
    }
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
    // Waits for at least two, then for an idle printer, so that a late third receipt would fail
    // the exact count below.
    ASSERT_TRUE(waitUntil([&] { return receiptsPrinted() >= 2; }, 10000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    pumpEvents(300);
    EXPECT_EQ(receiptsPrinted(), 2u) << "one receipt per bill";
    // The log was last cleared before the first attempt, so the one POST is the faulted one and
    // the second tap added none.
    EXPECT_EQ(proxy.count("POST", kSplitPayment), 1u) << "nothing paid twice";
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
}

// Named for the fault suite's entry that runs it (paying).
INSTANTIATE_TEST_SUITE_P(Endless, EndlessSplitPayment, ::testing::Values("Pay_SplitOversizedAfter"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
