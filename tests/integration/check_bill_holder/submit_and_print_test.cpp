// Paying a check bill: every order submitted once, in list order, and its receipts, copies and
// drawer pulses on the printer simulator.

#include "tests/integration/check_bill_holder/check_bill_fixture.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/receipt_marks.h"

#include "app/application/payment/payment_bloc.h"
#include "app/core/translator.h"
#include "app/repositories/order_repository.h"

#include <ZXing/ReadBarcode.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// The text of the QR code printed on a receipt; "" when it holds none.
std::string receiptQrText(const QImage &receipt)
{
    // Gives one byte per pixel, which is what the Lum format of the reader expects.
    const QImage gray = receipt.convertToFormat(QImage::Format_Grayscale8);
    // The view does not copy the pixels, so gray has to live until the code is read. The line
    // length is passed because QImage pads each row to a multiple of 4 bytes: a row 250 pixels
    // wide takes 252.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdWString(result.text()).toStdString() : std::string();
}

// Runs the payment against the test server with the receipt printer replaced by the simulator.
// Tests open the orders they need, pay through pay or payInCash, and compare what the server
// recorded with what came out on paper.
class CheckBillSubmit : public CheckBillHolderTest
{
protected:
    CheckBillSubmit()
    {
        // Started before the settings are written, because its address goes into printerInfo.
        printer.start();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
        const QString pictures = qEnvironmentVariable("BREVANE_RECEIPT_PNG_DIR");
        if (!pictures.isEmpty())
            printer.setOutputDir(pictures);
        // The paid demo order back on the floor, its receipt recalled, so three orders can be
        // settled together.
        changeServerOrder(3, [](Json &order) {
            order["order_status"] = "Order";
            order["is_paid"] = false;
        });
        receiptsRecalled(3);
    }
    // The bloc belongs to the base class and would otherwise outlive the printer member, since
    // members of a derived class are destroyed first. It is released here, and the events it left
    // behind are run while the simulator still exists.
    ~CheckBillSubmit() override
    {
        bloc.reset();
        pumpEvents(20);
    }

    // The receipts of order `sequence` voided: it is paid again as a whole, nothing of it stands.
    void receiptsRecalled(int sequence)
    {
        server.data().update("receipts", [&](Json &receipts) {
            for (Json &receipt : receipts) {
                // A receipt without a sequence yields a null value, which does not equal a number,
                // so it is left alone.
                if (receipt.value("order_sequence", Json()) == Json(sequence))
                    receipt["is_deleted"] = true;
            }
            return 0;
        });
    }
    // Three orders, each with its own receipt number.
    QList<Order> threeOrders()
    {
        QList<Order> orders{demoOrder(1), demoOrder(2), demoOrder(3)};
        // The orders get the numbers 70, 71 and 72 by their place in the list.
        for (int i = 0; i < orders.size(); ++i)
            orders[i].dpseq = 70 + i;
        return orders;
    }
    // Waits for the handlers to finish and not for a certain state, because a payment may end in
    // success, in a refusal or just in the move to the next order. Callers therefore have to check
    // the state themselves.
    void pay()
    {
        bloc->add(CheckBillPaymentRequest{});
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 15000));
    }
    // The default is meant to be more than any demo bill used here, so the payment goes through. A
    // test that wants a refusal calls pay without cash.
    void payInCash(qint64 cash = 10000000)
    {
        send(CheckBillCashInRequest{cash});
        pay();
    }
    // Counts each attempt that was recorded, also those the server refused or a fault dropped, so
    // a size here is not the number of accepted bills.
    std::vector<RecordedRequest> submits()
    {
        return server.requests().matching("POST", "/api/pos/submit-checkbill/");
    }
    std::vector<Json> submittedSequences()
    {
        std::vector<Json> sequences;
        for (const RecordedRequest &r : submits())
            sequences.push_back(r.json().value("order_sequence", Json()));
        return sequences;
    }
    // The QR text the server gave each accepted order, by sequence.
    std::map<int, std::string> serverQrTexts()
    {
        // Keyed by sequence, so a later bill of the same order replaces the earlier one. Tests
        // that pay order 2 several times thus get the text of its latest bill.
        std::map<int, std::string> texts;
        for (const Json &accepted : server.data().get("check_bills")) {
            texts[accepted["order_sequence"].get<int>()] =
                "https://receipt.example/ST01/" + accepted["open_date"].get<std::string>() + "/" +
                std::to_string(accepted["check_number"].get<std::int64_t>());
        }
        return texts;
    }
    // A job without rasters holds just a drawer pulse, as happens when the bill is split by tax,
    // and does not count as a receipt.
    int receiptsPrinted() const
    {
        int n = 0;
        for (const PrinterJob &job : printer.jobs())
            n += job.rasters.isEmpty() ? 0 : 1;
        return n;
    }
    // Adds up the pulses inside each job, so two pulses sent in one job count as two.
    int pulses() const
    {
        int n = 0;
        for (const PrinterJob &job : printer.jobs())
            n += int(job.pulses.size());
        return n;
    }
    // Waits until `receipts` receipts and `pulseCount` pulses are in and the printer is quiet.
    void waitForPaper(int receipts, int pulseCount)
    {
        // Waits for at least the expected numbers. The idle wait and the event loop run after it
        // give surplus paper time to arrive, so that the exact comparison in the caller can catch
        // a receipt too many.
        ASSERT_TRUE(waitUntil(
            [&] { return receiptsPrinted() >= receipts && pulses() >= pulseCount; }, 30000))
            << receiptsPrinted() << " receipts, " << pulses() << " pulses";
        ASSERT_TRUE(printer.waitForIdle(10000));
        pumpEvents(50);
    }

    PrinterSimulator printer;
};

// Shows that settling an order only moves on to the next one, and that the submits start when the
// last order is paid. The receipts have to come out in the same order as the submits.
TEST_F(CheckBillSubmit, ThreeOrdersAreSubmittedOnceEachInListOrderAndPrintedWithTheirOwnQr)
{
    open(threeOrders());
    ASSERT_EQ(bloc->orders().size(), 3);

    // The first two are paid without a request.
    for (int i = 0; i < 2; ++i) {
        send(CheckBillCashInRequest{10000000});
        // Marked after the cash was keyed, so the list holds the states of the payment alone.
        const size_t from = seen->size();
        pay();
        EXPECT_EQ(namesSince(from),
                  (std::vector<std::string>{"Loading", "PrepareCheckBillState", "Loading",
                                            "FetchPromotionsSuccess"}));
        EXPECT_EQ(bloc->currentOrderIndex(), i + 1);
        EXPECT_EQ(bloc->cashReceived(), 0) << "the next order starts afresh";
        EXPECT_TRUE(submits().empty());
    }

    const size_t from = seen->size();
    payInCash();
    ASSERT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()));
    EXPECT_TRUE(get<CheckBillRequestSuccess>(bloc->state()).showChange);
    EXPECT_EQ(namesSince(from).back(), "RequestSuccess");
    // Equality with the full list checks the number and the order of the submits together: an
    // order sent twice or out of turn would fail.
    EXPECT_EQ(submittedSequences(), (std::vector<Json>{Json(1), Json(2), Json(3)}));
    for (const RecordedRequest &r : submits()) {
        EXPECT_EQ(r.query, "num_decimal_places=0");
        EXPECT_EQ(r.json().value("store_code", Json()), "ST01");
        EXPECT_EQ(r.json().value("pos_code", Json()), "01");
        EXPECT_EQ(r.json().value("is_paid", Json()), true);
    }
    // Both notices carry the same text, so the pair shows that the busy indicator that was raised
    // was also taken down.
    EXPECT_TRUE(notifier.events.contains("busy:Processing..."));
    EXPECT_TRUE(notifier.events.contains("done:Processing..."));

    // One receipt per order, each followed by a drawer pulse (each took cash), and each with the
    // QR text of its own reply.
    waitForPaper(3, 3);
    EXPECT_EQ(receiptsPrinted(), 3);
    EXPECT_EQ(pulses(), 3);
    const std::map<int, std::string> qr = serverQrTexts();
    ASSERT_EQ(qr.size(), 3u);
    // Collected in the order of the print jobs, so the comparison below also fails when the right
    // receipts come out in the wrong order.
    std::vector<std::string> printedQr;
    for (const PrinterJob &job : printer.jobs()) {
        if (!job.rasters.isEmpty())
            printedQr.push_back(receiptQrText(job.image()));
    }
    EXPECT_EQ(printedQr, (std::vector<std::string>{qr.at(1), qr.at(2), qr.at(3)}));
    // If the texts were the same, the check above would pass even with the codes of two orders
    // mixed up.
    EXPECT_NE(qr.at(1), qr.at(2));

    // Pay once more after the server accepted everything: nothing is sent.
    pay();
    EXPECT_EQ(submits().size(), 3u);
    EXPECT_TRUE(notifier.alerts().isEmpty());
}

// The refusal falls on the second of three orders, so there is one order accepted, one refused and
// one not yet sent. Paying again has to treat each of them differently.
TEST_F(CheckBillSubmit, ARefusedSubmitStopsThereAndPayAgainSendsOnlyTheOrdersNotAccepted)
{
    // Switches promotion printing on, so that the template id has to appear in the query of the
    // submit, which otherwise holds the decimal places alone.
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.printPromotion = true;
        s.promotionTemplateId = 12;
    });
    open(threeOrders());
    payInCash();
    payInCash();
    // The second order is refused: closed on the server meanwhile.
    changeServerOrder(2, [](Json &order) { order["is_paid"] = true; });
    const size_t from = seen->size();
    payInCash();
    EXPECT_EQ(namesSince(from).back(), "PaymentRequestFailure");
    // The failure state carries no text of its own here; the one alert checked below is what tells
    // the cashier.
    EXPECT_FALSE(get<CheckBillPaymentFailure>(bloc->state()).message.has_value());
    // The third order is missing: a refusal ends the run, and later orders are not tried.
    EXPECT_EQ(submittedSequences(), (std::vector<Json>{Json(1), Json(2)}));
    EXPECT_EQ(submits()[0].query, "num_decimal_places=0&promotion_template_id=12");
    EXPECT_EQ(alerts.settle().size(), 1u);
    EXPECT_EQ(notifier.events.last(), "done:Processing...");
    EXPECT_TRUE(bloc->isAccepted(0));
    EXPECT_FALSE(bloc->isAccepted(1));
    // Gives a receipt printed too early time to reach the simulator before its job list is
    // checked.
    pumpEvents(200);
    EXPECT_TRUE(printer.jobs().isEmpty()) << "nothing is printed before every order is accepted";

    changeServerOrder(2, [](Json &order) { order["is_paid"] = false; });
    pay();
    ASSERT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()));
    // Order 1 appears once because it was already accepted, order 2 twice for the refused and the
    // repeated submit, and order 3 once.
    EXPECT_EQ(submittedSequences(), (std::vector<Json>{Json(1), Json(2), Json(2), Json(3)}));
    // Three receipts, although this second run sent two orders: the receipt of order 1 was held
    // back until now.
    waitForPaper(3, 3);
    EXPECT_EQ(receiptsPrinted(), 3);
}

// Sets up the same refusal as the test before, but leaves the screen instead of paying again. What
// was accepted is printed, what was refused is not retried.
TEST_F(CheckBillSubmit, LeavingAfterARefusalPrintsTheOrderTheServerAcceptedOnce)
{
    open(threeOrders());
    payInCash();
    payInCash();
    changeServerOrder(2, [](Json &order) { order["is_paid"] = true; });
    payInCash();
    ASSERT_TRUE(bloc->isAccepted(0));
    ASSERT_FALSE(bloc->isAccepted(1));
    pumpEvents(200);
    ASSERT_TRUE(printer.jobs().isEmpty());
    // The way back finishes what the server accepted: the first order's receipt and drawer.
    ASSERT_TRUE(bloc->leavesThroughTheServer());
    bloc->add(CheckBillLeaveRequest{});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 15000));
    ASSERT_TRUE(isCheckBillState<CheckBillLeaveAllowed>(bloc->state()))
        << checkBillStateName(bloc->state()).toStdString();
    waitForPaper(1, 1);
    EXPECT_EQ(receiptsPrinted(), 1);
    EXPECT_EQ(pulses(), 1);
    // The list still ends with the refused order 2: leaving sends neither that one again nor the
    // third.
    EXPECT_EQ(submittedSequences(), (std::vector<Json>{Json(1), Json(2)})) << "nothing sent again";
}

// Pays order 2 once per case, with its server record restored in between. The table pairs the
// copies, the tax split and the way of paying with the receipts and pulses they must produce.
TEST_F(CheckBillSubmit, CopiesAreTitledAndTheDrawerFollowsTheModeTheCashAndThePrinterType)
{
    struct Case
    {
        const char *name;
        // Copies come on top of the first print, so 2 copies give 3 receipts. No value gives the
        // single print.
        std::optional<qint64> copies;
        bool splitByTax;
        qint64 cash; // 0: the bill is settled by card
        const char *printerType;
        // When split, each tax rate has its own receipt and copies: 2 rates with 1 copy each make
        // 2 x 2 = 4.
        int receipts;
        // Without a split each print of a cash bill brings its pulse, 3 for two copies; a card
        // payment brings none, and a split bill has one for the whole set.
        int pulses;
    };
    // Order 2 holds lines under two tax rates.
    const Case cases[] = {
        {"one print without copies", std::nullopt, false, 10000000, "0", 1, 1},
        {"two copies, a pulse after each print", 2, false, 10000000, "0", 3, 3},
        {"no cash, no pulse", 2, false, 0, "0", 3, 0},
        {"split by tax: a receipt per rate, one pulse at the end", 1, true, 10000000, "0", 4, 1},
    };
    Json original;
    // Changes nothing: the callback is used to take a copy of the server's record before the first
    // case pays it.
    changeServerOrder(2, [&](Json &order) { original = order; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printer.clear();
        server.requests().clear();
        // The case before left the order paid and with receipts, and either would keep it from
        // being settled again as a whole.
        changeServerOrder(2, [&](Json &order) { order = original; });
        receiptsRecalled(2);
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.numberOfCopies = c.copies;
            s.printerType = QString::fromLatin1(c.printerType);
        });
        settings.config([&](FileReader::Settings &s) { s.isSplitBill = c.splitByTax; });
        open({demoOrder(2)});
        if (c.cash > 0) {
            payInCash(c.cash);
        } else {
            openCategory("Credit");
            const PromotionPtr visa = onPages("VISA");
            ASSERT_TRUE(visa);
            // Read before the card is added, because a credit without a value takes the due to 0.
            // The amount is then keyed explicitly, so the card pays exactly what is owed.
            const qint64 owed = qint64(bloc->due());
            send(CheckBillAddCreditRequest{visa});
            send(CheckBillSelectCreditRequest{visa});
            send(CheckBillCreditValueRequest{owed});
            pay();
        }
        ASSERT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()))
            << checkBillStateName(bloc->state()).toStdString();
        EXPECT_EQ(get<CheckBillRequestSuccess>(bloc->state()).showChange, c.cash > 0);
        waitForPaper(c.receipts, c.pulses);
        EXPECT_EQ(receiptsPrinted(), c.receipts);
        EXPECT_EQ(pulses(), c.pulses);
        if (c.splitByTax) {
            // The last job holds the pulse alone, after every receipt.
            EXPECT_TRUE(printer.jobs().last().rasters.isEmpty());
            // The receipts of a split bill belong to one accepted bill, so each of them carries
            // the same QR text.
            const std::string qr = serverQrTexts().at(2);
            for (const PrinterJob &job : printer.jobs()) {
                if (!job.rasters.isEmpty()) {
                    EXPECT_EQ(receiptQrText(job.image()), qr);
                }
            }
        }
        // Released before the next case clears the printer and changes the settings, so nothing of
        // this case runs into it.
        bloc.reset();
        pumpEvents(20);
    }
}

// Prints through a template with marks that receiptMarks reads back from the picture, which makes
// the title and the check number of each receipt comparable as text.
TEST_F(CheckBillSubmit, EveryPrintIsTitledAsACopyAndSplitByTaxCarriesTheServersCheckNumber)
{
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        s.receiptTemplate = markedReceiptTemplate();
        s.numberOfCopies = 1;
    });
    struct Case
    {
        bool splitByTax;
        int bills; // order 2 holds lines under two tax rates
    };
    Json original;
    changeServerOrder(2, [&](Json &order) { original = order; });
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.splitByTax ? "split by tax" : "one receipt");
        printer.clear();
        // The check number the bill check gave the order.
        changeServerOrder(2, [&](Json &order) {
            // The whole record is restored first; the other way round, the assignment would
            // overwrite the number set below.
            order = original;
            order["dpseq"] = 71;
        });
        receiptsRecalled(2);
        settings.config([&](FileReader::Settings &s) { s.isSplitBill = c.splitByTax; });
        open({demoOrder(2)});
        payInCash();
        ASSERT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()));
        // Each bill is printed once plus one copy, so 2 receipts without a split and 4 with it.
        // The single pulse is just a lower limit for the wait, and the number of pulses is not
        // checked in this test.
        waitForPaper(2 * c.bills, 1);
        // Split by tax, each receipt carries the check number the server answered; otherwise
        // the order's own.
        qint64 number = 71;
        if (c.splitByTax) {
            // The newest accepted bill stands last, and it is the one just paid.
            number = server.data().get("check_bills").back().value("check_number", qint64(0));
            ASSERT_GT(number, 0);
            // If the server had answered 71 as well, the marks could not show which of the two
            // numbers was printed.
            ASSERT_NE(number, 71);
        }
        // Padded with zeros to six digits: 71 becomes "check 000071".
        const QString check = QStringLiteral("check %1").arg(number, 6, 10, QLatin1Char('0'));
        QList<QStringList> marks;
        for (const PrinterJob &job : printer.jobs()) {
            if (!job.rasters.isEmpty())
                marks << receiptMarks(job.image());
        }
        QList<QStringList> expected;
        // For each bill the first print has no title and its copy follows directly, before the
        // next tax rate begins.
        for (int bill = 0; bill < c.bills; ++bill)
            expected << QStringList{check} << QStringList{QStringLiteral("****Copy ****"), check};
        EXPECT_EQ(marks, expected);
        bloc.reset();
        pumpEvents(20);
    }
}

TEST_F(CheckBillSubmit, ReleasedWhileTheAcceptedBillIsOnItsWayItsReceiptStillPrints)
{
    open({demoOrder(1)});
    send(CheckBillCashInRequest{10000000});
    // Holds back the reply once for half a second, which leaves time to release the bloc while the
    // request is open.
    server.setFault("POST", "/pos/submit-checkbill/", RouteFault::delay(500).times(1));
    bloc->add(CheckBillPaymentRequest{});
    // Waits until the server has recorded the submit. Releasing the bloc any earlier might end the
    // payment before it was sent, which would be a different case.
    ASSERT_TRUE(waitUntil([&] { return submits().size() == 1; }));
    bloc.reset(); // the screen leaves while the server is still answering
    waitForPaper(1, 1);
    EXPECT_EQ(receiptsPrinted(), 1);
    EXPECT_EQ(submits().size(), 1u);
}

// With this printer type the payment itself must succeed, and the cashier gets one alert that the
// printer is not available.
TEST_F(CheckBillSubmit, ACloudPrinterPrintsNothingAndPulsesNothingYetTheBillIsAccepted)
{
    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerType = QStringLiteral("3"); });
    open({demoOrder(1)});
    payInCash();
    ASSERT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()));
    EXPECT_EQ(submits().size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return notifier.alerts().size() == 1; }));
    EXPECT_EQ(notifier.alerts(),
              QStringList{QStringLiteral("alert:") +
                          brevane::tr(QStringLiteral("clientError.printerNotAvailable"))});
    // Lets a late attempt to connect show up before the connections are counted. The simulator
    // must not even be contacted.
    pumpEvents(100);
    EXPECT_EQ(printer.connectionCount(), 0);
}

// An empty printer address is reported once for the reprint and once for the payment. Neither may
// end in a failure state, since printing does not decide whether the bill is accepted.
TEST_F(CheckBillSubmit, WithoutAPrinterTheBillIsStillAcceptedAndTheReprintEndsLoaded)
{
    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = QString(); });
    const QString noPrinter =
        QStringLiteral("alert:") + brevane::tr(QStringLiteral("clientError.printerInfoEmpty"));
    open({demoOrder(1)});
    send(CheckBillReprintRequest{});
    EXPECT_TRUE(isCheckBillState<CheckBillLoaded>(bloc->state()));
    ASSERT_TRUE(waitUntil([&] { return notifier.alerts().size() == 1; }));
    EXPECT_EQ(notifier.alerts(), QStringList{noPrinter});

    payInCash();
    EXPECT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()));
    ASSERT_TRUE(waitUntil([&] { return notifier.alerts().size() == 2; }));
    EXPECT_EQ(notifier.alerts(), (QStringList{noPrinter, noPrinter}));
    EXPECT_EQ(submits().size(), 1u);
    // Compares the numbers of both notices over the whole test, so a path that ends early because
    // of the missing printer cannot leave the busy indicator up.
    EXPECT_EQ(notifier.events.filter("busy:").size(), notifier.events.filter("done:").size());
}

TEST_F(CheckBillSubmit, TheReprintIsOneUntitledCheckBillWithoutPulse)
{
    open({demoOrder(1)});
    // Cash is keyed so that a payment would open the drawer; the reprint must not, even then.
    send(CheckBillCashInRequest{10000000});
    const size_t from = seen->size();
    send(CheckBillReprintRequest{});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Loaded"}));
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    // Leaves time for a second print or a pulse to follow before the exact number of jobs is
    // checked.
    pumpEvents(200);
    ASSERT_EQ(printer.jobs().size(), 1);
    EXPECT_FALSE(printer.jobs()[0].rasters.isEmpty());
    EXPECT_TRUE(printer.jobs()[0].pulses.isEmpty());
    EXPECT_TRUE(submits().empty());
}

TEST_F(CheckBillSubmit, PayWhileBusyIsDroppedAndARefusedPaymentSendsNothing)
{
    open({demoOrder(1)});
    // Nothing paid yet: refused with its translated reason.
    pay();
    ASSERT_TRUE(isCheckBillState<CheckBillPaymentFailure>(bloc->state()));
    EXPECT_EQ(get<CheckBillPaymentFailure>(bloc->state()).message,
              brevane::tr(QStringLiteral("clientError.notEnoughMoney")));

    // Taps against a slow server: one submit.
    send(CheckBillCashInRequest{10000000});
    // Set without a limit on its uses, so a second submit that slipped through would be delayed
    // too, and would still be counted.
    server.setFault("POST", "/pos/submit-checkbill/", RouteFault::delay(600));
    // Five taps about a millisecond apart all fall within the 600 ms the server needs, so the
    // later four meet a payment that is still running.
    for (int i = 0; i < 5; ++i) {
        bloc->add(CheckBillPaymentRequest{});
        pumpEvents(1);
    }
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 15000));
    EXPECT_EQ(submits().size(), 1u);
    EXPECT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()));

    // Released at once: the receipt still prints.
    bloc.reset();
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
}

} // namespace

namespace {

// A status of 200 alone does not count as acceptance. Without the data the till cannot know what
// was recorded, so it reports a failure, prints nothing and has to find out before it sends the
// bill again.
TEST_F(CheckBillSubmit, AReplyWithoutItsDataIsAFailureAndPayAgainReadsTheOrderBeforeSending)
{
    open({demoOrder(1)});
    // Answered 200 without "data": the server's record unknown, nothing printed.
    server.setFault("POST", "/pos/submit-checkbill/",
                    RouteFault::reply(200, Json{{"message", "ok"}}).times(1));
    payInCash();
    ASSERT_TRUE(isCheckBillState<CheckBillPaymentFailure>(bloc->state()));
    EXPECT_EQ(get<CheckBillPaymentFailure>(bloc->state()).message,
              brevane::tr(QStringLiteral("apiError.common")));
    EXPECT_FALSE(bloc->isAccepted(0));
    pumpEvents(300);
    EXPECT_TRUE(printer.jobs().isEmpty()) << "no receipt, no drawer";
    // Taken after the failed attempt, so the comparison below counts just the reads that paying
    // again causes.
    const size_t reads = server.requests().count("GET", "/api/pos/order/");

    // Pay again: what the server recorded is read first (found unpaid), the bill is read
    // against the order, and it is sent once more.
    pay();
    ASSERT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()));
    // The two reads are the ones named above: what the server recorded, then the bill against the
    // order.
    EXPECT_EQ(server.requests().count("GET", "/api/pos/order/"), reads + 2);
    EXPECT_EQ(submits().size(), 2u);
    waitForPaper(1, 1);
    pumpEvents(300);
    EXPECT_EQ(receiptsPrinted(), 1) << "one receipt, for the payment sent again";
    EXPECT_EQ(pulses(), 1);
}

// Two bills share order 1, so the order sequence cannot tell them apart and each is followed by
// its own check number. The first is paid behind this till's back, and paying again must notice
// that without sending it twice.
TEST_F(CheckBillSubmit, ABillWhoseLostSubmitWasTakenIsFinishedFromItsCheckAndNotSentAgain)
{
    // Demo order 1 checked as two bills, each under a check of its own.
    const Order order = demoOrder(1);
    // The first two lines of the order are divided so that each bill holds one of them.
    QList<Order> bills{order.copyWith(1, QList<OrderItem>{order.items[0]}),
                       order.copyWith(1, QList<OrderItem>{order.items[1]})};
    {
        // Checks both bills as the payment screen would. The inner scope releases this bloc before
        // the check bill is opened.
        BlocPtr<PaymentBloc> checking =
            makeBloc<PaymentBloc>(std::nullopt, User{}, bills, Pos{}, QList<AppFeature>{});
        checking->add(HandlePaymentRequest{true});
        ASSERT_TRUE(waitUntil([&] { return checking->runningHandlers() == 0; }, 15000));
        const auto *checked = get_if<TransferImageToCheckBillSuccess>(&checking->state());
        ASSERT_NE(checked, nullptr);
        // Taken over from the result because the bills now carry the check numbers they were
        // given, which the last comparison of the submits relies on.
        bills = checked->orders;
    }
    ASSERT_TRUE(printer.waitForJobs(2, 20000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    // The checks printed on their own; without clearing them the receipts counted at the end would
    // be too many.
    printer.clear();

    open(bills);
    payInCash();
    // The first bill's submit never reaches the server; the same bill is then taken from another
    // till, as the lost request would have left it.
    server.setFault("POST", "/pos/submit-checkbill/", RouteFault::drop().times(1));
    payInCash();
    ASSERT_TRUE(isCheckBillState<CheckBillPaymentFailure>(bloc->state()));
    {
        // Posted as the lost request would have posted it (not through this till's gate).
        OrderRepository repository;
        const ApiResponse taken =
            awaitTask(repository.checkBill(bloc->orders()[0], 0, std::nullopt));
        ASSERT_EQ(taken.statusCode, 200);
    }
    ASSERT_TRUE(printer.waitForIdle(10000));
    // Starts the count anew, so the two receipts expected below come from paying again.
    printer.clear();

    // Pay again: the first bill's check is found paid and only the second bill is sent.
    pay();
    ASSERT_TRUE(isCheckBillState<CheckBillRequestSuccess>(bloc->state()));
    EXPECT_EQ(submittedSequences().size(), 3u)
        << "the dropped one, the other till's, the second bill";
    // The last submit has to be the second bill. Sending the first one again would show its check
    // number here or raise the number of submits to 4.
    EXPECT_EQ(submits().back().json().value("dpseq", Json()), Json(*bills[1].dpseq));
    bool paid = false;
    // Reads the order's paid flag through the callback and leaves the record as it is.
    changeServerOrder(1, [&](Json &o) { paid = o.value("is_paid", false); });
    EXPECT_TRUE(paid);
    // The first bill gets its receipt and pulse as well, although this till never received a reply
    // to its submit.
    waitForPaper(2, 2);
    EXPECT_EQ(receiptsPrinted(), 2) << "both bills' receipts";
}

} // namespace
