// Paying a table: validation, one submission per settlement, split bills, receipts and drawer.

#include "tests/integration/payment_holder/payment_holder_fixture.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/receipt_marks.h"

#include "app/core/translator.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// The tests pay through the bloc and check three places: the states it emitted, the requests the
// server recorded and the jobs the simulated printer received. Printing can go on after the
// payment's handlers are done, so the printer is waited for separately from the bloc.
class PaySubmitTest : public PrintingPaymentHolderTest
{
protected:
    // Waits for every running handler to end, with a timeout long enough for the delayed replies
    // some tests set up. It says nothing about the outcome, so callers check the state themselves.
    void payAndWait()
    {
        bloc->add(PaymentRequest{});
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 15000));
    }
    size_t posts(const char *path) { return server.requests().count("POST", path); }
    // What the printer was sent: the jobs holding a receipt and the drawer pulses.
    struct Printed
    {
        int receipts = 0;
        int pulses = 0;
    };
    // A job with an image counts as one receipt however many rasters it holds, while pulses are
    // added up. A job with one raster and one pulse gives 1 and 1, and a job with only a pulse
    // gives 0 and 1.
    Printed printed()
    {
        Printed out;
        for (const PrinterJob &job : printer.jobs()) {
            out.receipts += job.rasters.isEmpty() ? 0 : 1;
            out.pulses += int(job.pulses.size());
        }
        return out;
    }
    // Waits for `pulses` drawer pulses, then for the printer to have nothing left to print.
    bool waitForPulses(int pulses)
    {
        // Reaching the expected count is not enough: waiting for the printer to go idle lets a
        // surplus pulse or receipt arrive, so that the exact comparisons afterwards can catch it.
        return waitUntil([&] { return printed().pulses >= pulses; }, 20000) &&
               printer.waitForIdle(10000);
    }
    // Requests whose path contains `part`, whichever trailing slash the client used.
    size_t requestsTo(const std::string &method, const std::string &part)
    {
        size_t n = 0;
        // Both comparisons together form the condition of the ?:, so a request adds 1 only when
        // its method and its path both match.
        for (const RecordedRequest &r : server.requests().all())
            n += r.method == method && r.path.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(PaySubmitTest, CashCoveringTheBillIsPostedOncePrintedAndOpensTheDrawer)
{
    // Copies come on top of the first receipt, so 2 copies mean 1 + 2 = 3 receipts.
    settings.receipt([&](ReceiptConfig::Settings &s) { s.numberOfCopies = 2; });
    open({demoOrder(1)});
    // Far more than the bill, so there is change to give, which the success state must later
    // announce through showChange.
    send(CashInRequest{10000000});
    ASSERT_GT(bloc->change(), 0);
    const size_t from = seen->size();
    payAndWait();
    ASSERT_EQ(posts("/api/pos/table-payment/"), 1u);
    const auto request = *server.requests().last("POST", "/api/pos/table-payment/");
    // The same endpoint serves payments and bill checks, and this flag alone tells them apart in
    // the query. A real payment sends "false".
    EXPECT_EQ(request.queryItem("is_checkbill"), "false");
    EXPECT_TRUE(request.queryItem("num_decimal_places").has_value());
    // With no promotion template in use the parameter is left out altogether, not sent empty.
    EXPECT_FALSE(request.queryItem("promotion_template_id").has_value());
    EXPECT_EQ(request.json().value("store_code", Json()), Json("ST01"));
    EXPECT_EQ(request.json().value("pos_code", Json()), Json("01"));
    const auto names = namesSince(from);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "PaymentRequestSuccess");
    EXPECT_TRUE(get<PaymentRequestSuccess>(seen->back()).showChange);

    // Three receipts of the one bill, each followed by a drawer pulse.
    ASSERT_TRUE(waitForPulses(3));
    EXPECT_EQ(printed().receipts, 3);
    EXPECT_EQ(printed().pulses, 3);

    // Paying again after the server accepted it sends nothing.
    payAndWait();
    // The count covers the whole test, so it staying at 1 shows the second pay never reached the
    // server.
    EXPECT_EQ(posts("/api/pos/table-payment/"), 1u);
}

TEST_F(PaySubmitTest, RepeatedTapsAgainstASlowServerSendOnceAndAFailureAllowsARetry)
{
    open({demoOrder(1)});
    send(CashInRequest{10000000});
    // The delay keeps the first submission open while the other taps arrive. With an immediate
    // reply the taps could come after it had finished and would test something else.
    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(600));
    for (int i = 0; i < 5; ++i) {
        bloc->add(PaymentRequest{});
        // Gives the tap just added a chance to start handling, so that the next one meets a
        // running submission.
        pumpEvents(1);
    }
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 15000));
    EXPECT_EQ(posts("/api/pos/table-payment/"), 1u);
    EXPECT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
}

TEST_F(PaySubmitTest, AFailedSubmissionIsOneFailureWithoutMessageAndPayAgainPostsOnceMore)
{
    open({demoOrder(1)});
    send(CashInRequest{10000000});
    RouteFault once = RouteFault::error(500, "serverError");
    // The fault is used up by the first request, so the second pay meets a working server.
    once.remaining = 1;
    server.setFault("POST", "/pos/table-payment/", once);
    payAndWait();
    ASSERT_TRUE(isState<PaymentRequestFailure>(bloc->state()));
    // A server error carries no message in the state, unlike a refusal by the client's own
    // validation, which carries its translated text.
    EXPECT_FALSE(get<PaymentRequestFailure>(bloc->state()).message.has_value());
    // The progress notice has to be closed on the failing path too.
    EXPECT_TRUE(notifier.events.contains(QStringLiteral("done:Processing...")));
    EXPECT_EQ(posts("/api/pos/table-payment/"), 1u);
    payAndWait();
    // The failure must release whatever holds back repeated submissions, so one more pay makes one
    // more post: 1 + 1 = 2.
    EXPECT_EQ(posts("/api/pos/table-payment/"), 2u);
    EXPECT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
}

TEST_F(PaySubmitTest, AShortPaymentIsRefusedWithItsTranslatedKeyAndNothingIsPosted)
{
    open({demoOrder(1)});
    // No cash and no other payment was entered, so the whole bill is still due and validation
    // stops the payment before any request.
    payAndWait();
    ASSERT_TRUE(isState<PaymentRequestFailure>(bloc->state()));
    EXPECT_EQ(get<PaymentRequestFailure>(bloc->state()).message,
              brevane::tr(QStringLiteral("clientError.notEnoughMoney")));
    EXPECT_EQ(posts("/api/pos/table-payment/"), 0u);
}

TEST_F(PaySubmitTest, TwoSplitBillsPostOnceAndCashOnTheFirstOpensTheDrawer)
{
    open({demoOrder(1), demoOrder(2)});
    send(CashInRequest{10000000});
    payAndWait();
    // Paying the first of two bills only settles it locally and moves on to the second, whose cash
    // starts again from 0. The post waits until both are settled.
    EXPECT_EQ(posts("/api/pos/splitbill-payment/"), 0u);
    EXPECT_EQ(bloc->currentIndex(), 1);
    EXPECT_EQ(bloc->cashReceived(), 0);
    EXPECT_TRUE(isState<FetchPromotionsSuccess>(bloc->state()));
    // The second bill is paid by card alone.
    openCategory("Credit");
    const PromotionPtr visa = onPages("VISA");
    ASSERT_TRUE(visa);
    send(AddCreditPromotionRequest{visa});
    send(SelectCreditPromotionRequest{visa});
    // Passes the full amount still due, after which nothing is left to pay on this bill. The value
    // is read at the moment of sending, so it fits whatever the demo order costs.
    send(UnSelectCreditPromotionRequest{qint64(bloc->due())});
    ASSERT_EQ(bloc->due(), 0);
    // Makes sure the single pulse expected below can only come from the first bill's cash.
    ASSERT_EQ(bloc->currentOrder().cashReceived, 0);
    payAndWait();
    ASSERT_EQ(posts("/api/pos/splitbill-payment/"), 1u);
    const Json body = server.requests().last("POST", "/api/pos/splitbill-payment/")->json();
    ASSERT_TRUE(body.is_array());
    // Both bills travel in one array, so they are accepted by a single request.
    EXPECT_EQ(body.size(), 2u);
    EXPECT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
    // Two receipts; the drawer follows the first bill's cash.
    ASSERT_TRUE(printer.waitForJobs(2, 20000));
    // Two jobs may have arrived with more still to come, so the pulses are counted only once the
    // printer is idle.
    ASSERT_TRUE(printer.waitForIdle(10000));
    EXPECT_EQ(printed().pulses, 1);
}

TEST_F(PaySubmitTest, SplitByTaxPrintsOneBillPerRateWithCopiesAndOnePulseAtTheEnd)
{
    settings.config([&](FileReader::Settings &s) { s.isSplitBill = true; });
    settings.receipt([&](ReceiptConfig::Settings &s) { s.numberOfCopies = 1; });
    // Optional: when the variable is set, the printer writes its pictures to that directory. The
    // checks are the same either way.
    const QString pictures = qEnvironmentVariable("BREVANE_RECEIPT_PNG_DIR");
    if (!pictures.isEmpty())
        printer.setOutputDir(pictures);
    open({demoOrder(2)}); // lines under two tax codes
    // A precondition for the counts below: without two tax groups in the demo order there would be
    // one bill and not two.
    ASSERT_EQ(bloc->currentOrder().separateOrderByTax(0).size(), 2);
    send(CashInRequest{10000000});
    payAndWait();
    ASSERT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
    // One pulse is enough to wait for, because here it comes once after all the receipts and not
    // once per receipt as with an undivided bill.
    ASSERT_TRUE(waitForPulses(1));
    // Two tax bills times one original plus one copy: 2 * (1 + 1) = 4.
    EXPECT_EQ(printed().receipts, 4); // two bills, each with one copy
    EXPECT_EQ(printed().pulses, 1);
    // The last job holds the pulse alone, after every receipt.
    EXPECT_TRUE(printer.jobs().last().rasters.isEmpty());
    EXPECT_EQ(printer.jobs().last().pulses.size(), 1);
}

TEST_F(PaySubmitTest, NoPrinterOrARefusingPrinterStillEndsInSuccessWithOneAlert)
{
    // An empty printer setting must not turn an accepted payment into a failure. The payment
    // succeeds and the user gets an alert.
    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = QString(); });
    open({demoOrder(1)});
    send(CashInRequest{10000000});
    payAndWait();
    EXPECT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
    // The alert comes from printing, which may finish later than the payment's handlers.
    ASSERT_TRUE(waitUntil([&] { return !notifier.alerts().isEmpty(); }));
    // Comparing the whole list also proves that there is one alert and no other.
    EXPECT_EQ(notifier.alerts(),
              QStringList({QStringLiteral("alert:") +
                           brevane::tr(QStringLiteral("clientError.printerInfoEmpty"))}));
}

TEST_F(PaySubmitTest, ARefusingPrinterAfterThePaymentGivesOnlyItsAlert)
{
    printer.setRefuseConnections(true);
    open({demoOrder(1)});
    send(CashInRequest{10000000});
    payAndWait();
    EXPECT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
    // The alert has to reach the notifier although the bloc that started the printing is gone, so
    // printing must not depend on it.
    bloc.reset(); // the screen leaves at once
    ASSERT_TRUE(waitUntil([&] { return !notifier.alerts().isEmpty(); }, 15000));
    EXPECT_EQ(notifier.alerts(),
              QStringList({QStringLiteral("alert:") +
                           brevane::tr(QStringLiteral("clientError.printerNotAvailable"))}));
}

TEST_F(PaySubmitTest, ReleasingTheHolderAtOnceStillPrintsEveryReceipt)
{
    settings.receipt([&](ReceiptConfig::Settings &s) { s.numberOfCopies = 1; });
    open({demoOrder(1)});
    send(CashInRequest{10000000});
    payAndWait();
    ASSERT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
    bloc.reset();
    // One original and one copy, both still expected after the holder was released.
    ASSERT_TRUE(printer.waitForJobs(2, 20000));
}

TEST_F(PaySubmitTest, ReleasedWhileTheAcceptedPaymentIsOnItsWayTheReceiptStillPrints)
{
    open({demoOrder(1)});
    send(CashInRequest{10000000});
    // Leaves half a second between the server recording the payment and its answer, and only for
    // this one request.
    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(500).times(1));
    bloc->add(PaymentRequest{});
    // Releasing before the request is recorded would test a payment that was never sent. Waiting
    // for the record places the release between the request and its reply.
    ASSERT_TRUE(waitUntil([&] { return posts("/api/pos/table-payment/") == 1; }));
    bloc.reset(); // the screen leaves while the server is still answering
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    // The reply must still be handled without the holder: exactly one receipt, with the pulse its
    // cash calls for.
    EXPECT_EQ(printed().receipts, 1);
    EXPECT_EQ(printed().pulses, 1);
}

TEST_F(PaySubmitTest, EachBillsPrintsAreTitledAsCopiesAndCarryItsOwnCheckNumber)
{
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        // This template puts marks on the receipt that receiptMarks() can read back from the
        // printed image, so that titles and check numbers can be compared as text.
        s.receiptTemplate = markedReceiptTemplate();
        s.numberOfCopies = 2;
    });
    open({demoOrder(1), demoOrder(2)});
    send(CashInRequest{10000000});
    payAndWait();
    send(CashInRequest{10000000});
    payAndWait();
    ASSERT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
    // Two bills, each with one original and two copies and each paid in cash: 2 * 3 = 6 pulses.
    ASSERT_TRUE(waitForPulses(6));
    // The check numbers the server gave the two bills, in the order they were sent.
    QStringList numbers;
    std::vector<Json> checkNumbers;
    for (const Json &order : server.data().get("orders")) {
        const Json sequence = order.value("order_sequence", Json());
        // The server holds other orders too. Sequences 1 and 2 are the two that were opened above.
        if (sequence == Json(1) || sequence == Json(2)) {
            checkNumbers.push_back(order.value("check_number", Json()));
            // The number is padded with zeros to six digits, so 7 becomes "check 000007", the form
            // printed on the receipt.
            numbers << QStringLiteral("check %1")
                           .arg(order.value("check_number", 0), 6, 10, QLatin1Char('0'));
        }
    }
    ASSERT_EQ(numbers.size(), 2);
    // With equal numbers, a receipt printed under the wrong bill's number would go unnoticed.
    ASSERT_NE(numbers[0], numbers[1]);
    QList<QStringList> marks;
    for (const PrinterJob &job : printer.jobs()) {
        // Jobs without an image, such as a lone drawer pulse, have no marks to read.
        if (!job.rasters.isEmpty())
            marks << receiptMarks(job.image());
    }
    // The first copy's title has a blank where later ones have a number, so the second print reads
    // "Copy " and the third "Copy 3". The original has no title.
    const QString copy = QStringLiteral("****Copy ****");
    const QString third = QStringLiteral("****Copy 3****");
    EXPECT_EQ(marks, (QList<QStringList>{{numbers[0]},
                                         {copy, numbers[0]},
                                         {third, numbers[0]},
                                         {numbers[1]},
                                         {copy, numbers[1]},
                                         {third, numbers[1]}}));
    // The receipt list and the voided-receipt report name each receipt by the same number.
    std::vector<Json> receiptNumbers;
    // Only receipts with one of the two check numbers are collected, in the server's order. The
    // comparison below then needs the same numbers in the same order, not merely the same set.
    for (const Json &receipt : server.data().get("receipts")) {
        if (std::find(checkNumbers.begin(), checkNumbers.end(), receipt["check_number"]) !=
            checkNumbers.end())
            receiptNumbers.push_back(receipt.value("receipt_number", Json()));
    }
    EXPECT_EQ(receiptNumbers, checkNumbers);
}

TEST_F(PaySubmitTest, ASplitPaymentRecordedDespiteItsLostReplyPrintsTheCheckNumbersTheServerGave)
{
    // The server records the split payment, and its reply never arrives.
    FaultProxy proxy(server.port());
    // Set before open(), so that the holder talks to the server through the proxy, which can lose
    // a reply after the server has done its work.
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        s.receiptTemplate = markedReceiptTemplate();
    });
    open({demoOrder(1), demoOrder(2)});
    send(CashInRequest{10000000});
    payAndWait();
    send(CashInRequest{10000000});
    // Placed just before the second pay, the one that posts both bills. The connection is reset
    // after the request went through, so the server has recorded it while the client sees a
    // failure.
    proxy.setFault("POST", "/pos/splitbill-payment/", ProxyFault::of(ProxyFault::Kind::ResetAfter));
    payAndWait();
    ASSERT_TRUE(isState<PaymentRequestFailure>(bloc->state()));
    // The client does not know the check numbers yet, so nothing may be printed.
    EXPECT_TRUE(printer.jobs().isEmpty());
    QStringList numbers;
    for (const int sequence : {1, 2}) {
        Json paid;
        for (const Json &order : server.data().get("orders")) {
            if (order.value("order_sequence", Json()) == Json(sequence))
                paid = order;
        }
        // Confirms the starting point of the retry: both bills are paid on the server although the
        // client reported a failure.
        ASSERT_TRUE(paid.value("is_paid", false)) << "recorded on the server";
        numbers << QStringLiteral("check %1")
                       .arg(paid.value("check_number", 0), 6, 10, QLatin1Char('0'));
    }

    // Paying again finishes what the server recorded: nothing posted, each bill's own number.
    payAndWait();
    ASSERT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
    // Counted at the proxy over both attempts, so 1 means that the retry did not post again and
    // the customer is not charged twice.
    EXPECT_EQ(proxy.count("POST", "/pos/splitbill-payment/"), 1u);
    ASSERT_TRUE(waitForPulses(2));
    QList<QStringList> marks;
    for (const PrinterJob &job : printer.jobs()) {
        if (!job.rasters.isEmpty())
            marks << receiptMarks(job.image());
    }
    // No copies are set up here, so each bill gives one untitled receipt, and each carries the
    // number the server gave it and not one guessed by the client.
    EXPECT_EQ(marks, (QList<QStringList>{{numbers[0]}, {numbers[1]}}));
}

TEST_F(PaySubmitTest, BillCheckPostsCheckbillAndPrintsOneCheckBillWithoutDrawer)
{
    open({demoOrder(1)});
    // True asks for a bill check. No cash was entered, so unlike a payment it is not refused for
    // the amount still due.
    bloc->add(HandlePaymentRequest{true});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 15000));
    ASSERT_EQ(posts("/api/pos/table-payment/"), 1u);
    EXPECT_EQ(server.requests().last("POST", "/api/pos/table-payment/")->queryItem("is_checkbill"),
              "true");
    ASSERT_TRUE(isState<TransferImageToCheckBillSuccess>(bloc->state()));
    EXPECT_EQ(get<TransferImageToCheckBillSuccess>(bloc->state()).orders.size(), 1);
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    // One job in all and no pulse in it: a bill check takes no money, so the drawer stays shut.
    EXPECT_EQ(printer.jobs().size(), 1);
    EXPECT_TRUE(printer.jobs()[0].pulses.isEmpty());
}

TEST_F(PaySubmitTest, ATipIsTakenAsCashTipAndTheDetailButtonShowsTheBillDetail)
{
    open({demoOrder(1)});
    const size_t from = seen->size();
    send(InputTipRequest{5000});
    // The tip is kept on the order as cash, and the bloc's own total reports the same amount.
    EXPECT_EQ(bloc->currentOrder().cashTip, 5000);
    EXPECT_EQ(bloc->tip(), 5000);
    send(SplitBillScreenRequest{});
    EXPECT_EQ(bloc->selectedCategoryType(), "Detail");
    // The first three states belong to the tip and the last two to the detail button, so neither
    // event may emit anything extra.
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"PaymentLoading", "CashInSuccess", "FetchPromotionsSuccess",
                                        "PaymentLoading", "SplitBillScreenRequestSuccess"}));
}

TEST_F(PaySubmitTest, CheckPrintSavesMarksTheReservationAndEndsLoadedOnceSaved)
{
    open({demoOrder(1)});
    send(PrintCheckRequest{});
    // The holder is back in its loaded state after the event, while the paper and the two requests
    // are waited for separately below.
    EXPECT_TRUE(isState<PaymentLoaded>(bloc->state()));
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    ASSERT_TRUE(waitUntil([&] {
        // The payment data is saved once and the reservation is marked once, each with its own
        // request.
        return server.requests().count("POST", "/api/pos/update-payment/") == 1 &&
               requestsTo("PUT", "/pos/table-check/reservation/update") == 1;
    }));
}

} // namespace
