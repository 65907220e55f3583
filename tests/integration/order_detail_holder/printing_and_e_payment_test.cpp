// The printing stage after a payment or a bill check, the printed check, and e-money payments of
// the handheld order, against the printer simulator and the stand-in store server.

#include "tests/integration/order_detail_holder/order_detail_fixture.h"
#include "tests/support/printer_simulator.h"

#include "app/application/settlement/settlement_gate.h"
#include "app/core/translator.h"

#include <functional>

using namespace brevane;
using namespace brevane::test;

namespace {

class OrderDetailPrinting : public OrderDetailHolderTest
{
public:
    OrderDetailPrinting()
    {
        printer.start();
        // The directory is optional: with the variable unset or empty the simulator is given none,
        // so an ordinary run needs no setup.
        const QString pictures = qEnvironmentVariable("BREVANE_RECEIPT_PNG_DIR");
        if (!pictures.isEmpty())
            printer.setOutputDir(pictures);
    }
    // The bloc belongs to the base class and would outlive the printer member, which goes as soon
    // as this body ends. Releasing it here and turning the event loop briefly lets work still
    // under way finish while the simulator exists.
    ~OrderDetailPrinting() override
    {
        bloc.reset();
        pumpEvents(20);
    }

    // The handheld's own printer settings point at the simulator.
    void usePrinter(qint64 copies = 0, bool splitBill = false)
    {
        AppData::instance().printerType = QStringLiteral("0");
        AppData::instance().printerInformation = printer.address();
        // Copies come on top of the receipt itself: 0 prints one, 1 prints two.
        AppData::instance().numberCopiesOfReceipts = QString::number(copies);
        AppData::instance().splitBill = splitBill;
    }
    // Loads the order and pays it with exactly its due in cash (nothing for a bill check).
    void loadAndPay(bool isCheckBill = false)
    {
        load();
        if (!isCheckBill)
            send(EnterAmountOrderEvent{bloc->order().due, ActionPayment::cash});
        pay(isCheckBill);
    }
    // Returns once no handler runs, so the states of the payment are complete in seen. A failed
    // ASSERT leaves only this helper, and the calling test goes on to its own checks.
    void pay(bool isCheckBill = false)
    {
        bloc->add(PaymentOrderEvent{User{}, isCheckBill});
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 30000));
    }
    int receiptsPrinted() const
    {
        int n = 0;
        // A job counts once however many rasters it holds, and a job without a raster is not a
        // receipt.
        for (const PrinterJob &job : printer.jobs())
            n += job.rasters.isEmpty() ? 0 : 1;
        return n;
    }
    // A snapshot of every payment post that reached the server, refused and unanswered ones
    // included. A post still being answered has status 0, so call this again to see its outcome.
    std::vector<RecordedRequest> payments()
    {
        return server.requests().matching("POST", "/pos/table-payment/");
    }
    // The payments the server recorded for the handheld order (its receipts).
    size_t recordedPayments()
    {
        size_t n = 0;
        // Sequence and open date must both match. A receipt lacking either field compares as null
        // and is passed over.
        for (const Json &receipt : server.data().get("receipts")) {
            if (receipt.value("order_sequence", Json()) == Json(sequence()) &&
                receipt.value("open_date", Json()) == Json(openDate()))
                ++n;
        }
        return n;
    }

    PrinterSimulator printer;
};

TEST_F(OrderDetailPrinting, APaymentPrintsItsReceiptsAndEndsInSuccess)
{
    struct Case
    {
        const char *name;
        qint64 copies;
        bool splitBill;
        int receipts;
    };
    // The receipts expected are the parts of the bill times one plus the copies. The order has
    // lines of two tax rates, so a split bill with one copy gives 2 × (1 + 1) = 4.
    const std::vector<Case> cases = {
        {"one receipt", 0, false, 1},
        {"a receipt and its copy", 1, false, 2},
        {"one receipt per tax rate", 0, true, 2},
        {"one receipt per tax rate with a copy each", 1, true, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the case before is paid by now, so each case gets a fresh one. That also
        // keeps the count of recorded payments at one per case.
        handheldOrder = addHandheldDetailOrder(server);
        printer.clear();
        usePrinter(c.copies, c.splitBill);
        // The load adds one state and the keyed cash two, so the first name compared is the
        // payment's own Loading.
        const size_t from = seen->size() + 3; // after the load and the cash
        loadAndPay();
        // The second Loading and the binding state belong to the printing stage; a payment whose
        // printer is missing or silent goes straight from the first Loading to success.
        EXPECT_EQ(namesSince(from),
                  (std::vector<std::string>{"Loading", "Loading", "BindingDataToPrintReceipt",
                                            "PaymentSuccessState"}));
        EXPECT_EQ(messageOf<PaymentSuccessState>(from), "OK");
        ASSERT_TRUE(printer.waitForIdle(10000));
        EXPECT_EQ(receiptsPrinted(), c.receipts);
        EXPECT_TRUE(notifier.alerts().isEmpty());
        EXPECT_EQ(recordedPayments(), 1u);
    }
    // The last receipt is one of the 8% lines only: the iced milk coffee, not the phos.
    const QImage last = printer.jobs().back().image();
    // The printer is cleared at the start of a case, not at its end, so the job looked at is still
    // the last one of the fourth case.
    EXPECT_GT(last.height(), 300);
}

TEST_F(OrderDetailPrinting, ABillCheckPrintsItsSlip)
{
    // Two copies are asked for on purpose: the single slip expected below shows that a bill check
    // does not follow the copies setting.
    usePrinter(2);
    // No cash is keyed for a bill check, so only the one state of the load is skipped.
    const size_t from = seen->size() + 1;
    loadAndPay(true);
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "Loading", "BindingDataToCheckBill",
                                        "PaymentSuccessState"}));
    ASSERT_TRUE(printer.waitForIdle(10000));
    EXPECT_EQ(receiptsPrinted(), 1) << "one slip, no copies";
    for (const Json &order : server.data().get("orders")) {
        if (order["order_sequence"] == sequence()) {
            EXPECT_EQ(order["order_status"], "CheckBill");
        }
    }
}

TEST_F(OrderDetailPrinting, TheCheckPrintsAndTheOrderStaysShown)
{
    usePrinter();
    load();
    const size_t from = seen->size();
    send(order_detail::PrintCheckRequested{User{}});
    // The check ends in Loaded instead of PaymentSuccessState, and no payment is posted: the order
    // stays open to be paid later.
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "BindingDataToPrintCheck", "Loaded"}));
    ASSERT_TRUE(printer.waitForIdle(10000));
    EXPECT_EQ(receiptsPrinted(), 1);
    EXPECT_TRUE(payments().empty());

    // A double tap: the second request comes while the first check prints.
    printer.clear();
    // A plain add does not wait for the handler, so the next request is queued while this one is
    // still at work. Using send for both would run them one after the other and test no double
    // tap.
    bloc->add(order_detail::PrintCheckRequested{User{}});
    send(order_detail::PrintCheckRequested{User{}});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    ASSERT_TRUE(printer.waitForIdle(10000));
    EXPECT_EQ(receiptsPrinted(), 1) << "one check for a double tap";
}

TEST_F(OrderDetailPrinting, APrinterProblemIsSaidOnceAndThePaymentStillEndsInSuccess)
{
    struct Case
    {
        const char *name;
        // Runs after the settings are reset, so a case states all the printer setup it wants.
        std::function<void(OrderDetailPrinting &)> setUp;
        QString alert;
    };
    const std::vector<Case> cases = {
        {"no printer set up", [](OrderDetailPrinting &) {},
         tr(QStringLiteral("clientError.printerInfoEmpty"))},
        {"a printer that does not answer",
         [](OrderDetailPrinting &t) {
             t.usePrinter();
             // The simulator keeps refusing from here on, and nothing in the loop turns that off.
             // A case that needs a working printer has to come before this one or reset it.
             t.printer.setRefuseConnections(true);
         },
         tr(QStringLiteral("clientError.printerNotAvailable"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        handheldOrder = addHandheldDetailOrder(server);
        // Drops the printer settings that an earlier case may have left; the alerts are cleared
        // for the same reason, as the list is compared whole.
        AppData::instance().reset();
        notifier.events.clear();
        c.setUp(*this);
        const size_t from = seen->size() + 3;
        loadAndPay();
        EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "PaymentSuccessState"}));
        // Comparing the whole list proves both the text and that it was said only once.
        EXPECT_EQ(notifier.alerts(), QStringList{QStringLiteral("alert:") + c.alert});
        EXPECT_EQ(receiptsPrinted(), 0);
        // The payment is on the server before printing is tried, so a printer problem cannot undo
        // it.
        EXPECT_EQ(recordedPayments(), 1u);
    }
}

// A 200 that does not say what the server recorded prints nothing: one alert, and paying again
// reads the server first (here it recorded nothing) before the one payment goes.
TEST_F(OrderDetailPrinting, AReplyWithoutItsCheckNumberIsAFailureAndPayingAgainReadsFirst)
{
    usePrinter();
    // The reply stands in for the server's own handling, so nothing is recorded. It holds for one
    // post only, and the second payment is handled normally.
    server.setFault("POST", "/pos/table-payment/",
                    RouteFault::reply(200, Json{{"data", Json::array()}}).times(1));
    const size_t from = seen->size() + 3;
    loadAndPay();
    const std::vector<std::string> names = namesSince(from);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Error"), 1);
    // Ending in Loaded keeps the order on screen, which is what lets pay() be called again below
    // without a new load.
    EXPECT_EQ(names.back(), "Loaded");
    // A wrongly sent receipt would come late, so the event loop runs a while before the count of
    // zero is believed.
    pumpEvents(300);
    EXPECT_EQ(receiptsPrinted(), 0) << "no receipt for a payment not known";
    EXPECT_EQ(recordedPayments(), 0u);

    // Taken as a baseline, since earlier steps may have read receipts too; only the two reads of
    // the second attempt are of interest.
    const size_t reads = server.requests().count("GET", "/api/pos/receipts/");
    pay();
    EXPECT_EQ(namesSince(from).back(), "PaymentSuccessState");
    EXPECT_EQ(server.requests().count("GET", "/api/pos/receipts/"), reads + 2)
        << "what the server recorded is read first, under the order's POS and this terminal's";
    // The post that got the empty reply is counted as well, so two posts stand against one
    // recorded payment.
    EXPECT_EQ(payments().size(), 2u);
    EXPECT_EQ(recordedPayments(), 1u);
    ASSERT_TRUE(printer.waitForIdle(10000));
    EXPECT_EQ(receiptsPrinted(), 1);
}

TEST_F(OrderDetailPrinting, AFailedPaymentShowsTheOrderAndPayingAgainRecordsItOnce)
{
    struct Case
    {
        const char *name;
        RouteFault fault;
    };
    // In the first case the server answers with an error; in the second it records the payment at
    // 2500 ms, when the client has given up at 500 ms. The bloc shows both alike, and paying again
    // must leave one record either way.
    std::vector<Case> cases = {
        {"refused by the server", RouteFault::error(500, "serverError").times(1)},
        {"answered too late", RouteFault::delay(2500).times(1)},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        handheldOrder = addHandheldDetailOrder(server);
        load();
        send(EnterAmountOrderEvent{bloc->order().due, ActionPayment::cash});
        server.setFault("POST", "/pos/table-payment/", c.fault);
        // Only the payment waits less than its late answer.
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(500);
        });
        const size_t from = seen->size();
        pay();
        // Restored before the second attempt, which would otherwise run under the 500 ms limit as
        // well.
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = ApiClient::kDefaultReplyTimeout;
        });
        EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "Loaded"}));
        EXPECT_TRUE(get<order_detail::Loaded>(bloc->state()).order);
        // The late answer is recorded all the same once the server is done with it.
        ASSERT_TRUE(waitUntil([&] {
            const auto posts = payments();
            return !posts.empty() && posts.back().status != 0;
        }));

        pay();
        EXPECT_EQ(namesSince(from).back(), "PaymentSuccessState");
        EXPECT_EQ(recordedPayments(), 1u);
        // Forgets the posts of this case, so the next one waits on its own.
        server.requests().clear();
    }
}

TEST_F(OrderDetailPrinting, ReleasedWhileThePaymentIsOnItsWayItsReceiptStillPrints)
{
    usePrinter();
    load();
    send(EnterAmountOrderEvent{bloc->order().due, ActionPayment::cash});
    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(500).times(1));
    bloc->add(PaymentOrderEvent{User{}, false});
    // The bloc may only go once the post is at the server; released earlier, there might be no
    // payment to print.
    ASSERT_TRUE(waitUntil([&] { return payments().size() == 1; }));
    bloc.reset(); // the screen leaves while the server is still answering
    // With the bloc gone there are no handlers to wait for. The first job is awaited before
    // idleness, because a printer that has received nothing yet may be idle too.
    ASSERT_TRUE(printer.waitForJobs(1, 10000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    EXPECT_EQ(receiptsPrinted(), 1);
    EXPECT_EQ(recordedPayments(), 1u);
}

// A tap on the payment page while the payment is on its way (the second tap of a double tap on
// Finish lands on a note that the busy page moved under the finger) changes nothing: the order the
// receipt prints from is the bill the server took, cash and change as recorded.
TEST_F(OrderDetailPrinting, ATapWhileThePaymentIsOnItsWayChangesNeitherBillNorReceipt)
{
    struct Case
    {
        const char *name;
        // Gets the order as it stands during the payment, so a case can key an amount relative to
        // its due.
        std::function<OrderDetailListEvent(const Order &)> tap;
    };
    const std::vector<Case> cases = {
        {"more cash keyed",
         [](const Order &o) {
             return EnterAmountOrderEvent{o.due + 10000, ActionPayment::cash};
         }},
        {"a tip keyed",
         [](const Order &) {
             return EnterAmountOrderEvent{5000, ActionPayment::tip};
         }},
        {"the cash taken off",
         [](const Order &) {
             // Only the payment type is filled in; no code or amount is given for the cash to be
             // taken off.
             Promotion cash;
             cash.type = toWire(PaymentType::Cash);
             return RemovePromotionOrderEvent{cash};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        handheldOrder = addHandheldDetailOrder(server);
        printer.clear();
        usePrinter();
        load();
        const double due = bloc->order().due;
        // Paying 1000 over the due gives the change a value that a tap could disturb: due + 1000
        // received less the due leaves 1000.
        send(EnterAmountOrderEvent{due + 1000, ActionPayment::cash});
        // Requests are not cleared between the cases, so the new post is recognised by the count
        // growing by one.
        const size_t posted = payments().size();
        server.setFault("POST", "/pos/table-payment/", RouteFault::delay(500).times(1));
        bloc->add(PaymentOrderEvent{User{}, false});
        // Makes sure the tap falls into the 500 ms in which the server holds its answer.
        ASSERT_TRUE(waitUntil([&] { return payments().size() == posted + 1; }));
        bloc->add(c.tap(bloc->order()));
        // The page shows the bill on its way as it left.
        EXPECT_EQ(bloc->order().cashReceived, due + 1000);
        EXPECT_EQ(bloc->order().cashTip, 0);
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 30000));
        ASSERT_TRUE(printer.waitForIdle(10000));
        EXPECT_EQ(receiptsPrinted(), 1);
        ASSERT_EQ(recordedPayments(), 1u);
        // What the receipt printed from is what the server recorded.
        EXPECT_EQ(bloc->order().cashReceived, due + 1000);
        EXPECT_EQ(bloc->order().cashTip, 0);
        EXPECT_EQ(bloc->order().change, 1000);
        for (const Json &receipt : server.data().get("receipts")) {
            if (receipt.value("order_sequence", Json()) == Json(sequence()) &&
                receipt.value("open_date", Json()) == Json(openDate())) {
                // A receipt without the field reads as 0 and fails the comparison instead of
                // passing unnoticed.
                EXPECT_EQ(receipt.value("cash_received", Json(0)).get<double>(), due + 1000);
            }
        }
    }
}

// Two screens of the handheld pay the same order at once (the payment page left while its post
// is on its way, the order paid again from another screen): the first post is taken, the second
// refused as the order is closed by then. The payment prints once, on the screen whose post was
// taken, the refusal is said once, and nothing of the order is left waiting for the server.
TEST_F(OrderDetailPrinting, TwoScreensPayingTheSameOrderPrintItOnceAndLeaveNothingPending)
{
    usePrinter();
    load();
    send(EnterAmountOrderEvent{bloc->order().due, ActionPayment::cash});
    // A second bloc with the same POS loads the same order by its keys but holds its own cash and
    // state, as another screen would.
    BlocPtr<OrderDetailBloc> other = makeBloc<OrderDetailBloc>(handheldPos());
    const auto done = [&] { return bloc->runningHandlers() == 0 && other->runningHandlers() == 0; };
    other->add(GetOrderDetailList{detailKeys()});
    ASSERT_TRUE(waitUntil(done));
    // Both screens have their cash keyed before either pays, so the second does not learn from a
    // fresh load that the order is closed.
    other->add(EnterAmountOrderEvent{other->order().due, ActionPayment::cash});
    ASSERT_TRUE(waitUntil(done));

    // Each post reaches the server late, in the order they were sent.
    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(2000).times(2));
    bloc->add(PaymentOrderEvent{User{}, false});
    // Waiting for the first post fixes the order of arrival; the delay then leaves 2000 ms for the
    // second to arrive before the first is answered.
    ASSERT_TRUE(waitUntil([&] { return payments().size() == 1; }));
    other->add(PaymentOrderEvent{User{}, false});
    ASSERT_TRUE(waitUntil([&] { return payments().size() == 2; }, 10000));
    // If the first post were already answered here, the payments would not overlap and the rest
    // would prove nothing, hence an ASSERT.
    ASSERT_EQ(payments().front().status, 0) << "the first post is still on its way";
    ASSERT_TRUE(waitUntil(done, 30000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    // Gives a second receipt or a second alert time to show up before they are counted.
    pumpEvents(300);

    EXPECT_EQ(recordedPayments(), 1u);
    EXPECT_EQ(receiptsPrinted(), 1) << "the payment prints once";
    EXPECT_FALSE(SettlementGate::isPending(bloc->order())) << "nothing waits for the server";
    const std::vector<HttpError> &said = alerts.waitFor(1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said.front().message, QStringLiteral("apiError.orderClosed"));
    other.reset();
}

// E-money steps need no printer, so this fixture goes without the simulator. Its tests hold the
// order's own promotion records and watch the bloc change them.
class OrderDetailEPayment : public OrderDetailHolderTest
{
public:
    // Loads the order with two e-money payments, MOMO and LOTUSPAY, and gives the order's records.
    std::pair<PromotionPtr, PromotionPtr> loadWithEMoney()
    {
        load();
        send(AddPromotionOrderEvent{masterPromotion("MOMO")});
        // MOMO is cut down to 100000 so that part of the bill is left for LOTUSPAY to take.
        send(UpdatePromotionOrderEvent{masterPromotion("MOMO"), 100000});
        send(AddPromotionOrderEvent{masterPromotion("LOTUSPAY")});
        const QList<PromotionPtr> eMoney = bloc->order().emoneyPromotions();
        EXPECT_EQ(eMoney.size(), 2);
        // The pointers are shared with the order, so marks such as isPaid show up in them
        // directly. value() gives a null pointer for a missing entry, and the check above is an
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        return {eMoney.value(0), eMoney.value(1)};
    }
    void setScript(const std::string &paymentType, Json script)
    {
        server.data().updateAll([&](Json &documents) {
            // The key is the promotion's parent type followed by its code, the same text the info
            // request sends as payment_type. Each poll takes one entry of the script.
            documents["epayments"]["status_scripts"][paymentType] = std::move(script);
            return 0;
        });
    }
};

TEST_F(OrderDetailEPayment, AStartedPaymentAsksTheServerAndMarksAQrCodeShown)
{
    const auto [momo, lotus] = loadWithEMoney();
    for (const int method : {1, 2}) {
        SCOPED_TRACE(method);
        // Removes the mark of the first round, so the second shows that method 2 sets none.
        momo->isShowQR.reset();
        const size_t from = seen->size();
        send(GetEPaymentRequest{momo, method});
        EXPECT_EQ(namesSince(from), (std::vector<std::string>{
                                        "LoadingEPayment", "GetInfoEPaymentInformationSuccess"}));
        const auto &shown = get<GetInfoEPaymentInformationSuccess>(bloc->state());
        ASSERT_TRUE(shown.information);
        EXPECT_EQ(shown.information->dataReturnType, method == 1 ? 1 : 3);
        EXPECT_EQ(momo->isShowQR.value_or(false), method == 1);
        const RecordedRequest request = *server.requests().last("POST", "/pos/epayment-info/");
        EXPECT_EQ(request.queryItem("payment_type"), momo->parentType.toStdString() + "MOMO");
        const Json body = request.json();
        EXPECT_EQ(body["type"], method);
        // The amount is the 100000 given to MOMO when loading, not the due of the whole order.
        EXPECT_EQ(body["amount"], 100000);
        EXPECT_EQ(body["order_sequence"], sequence());
        EXPECT_EQ(body["open_date"], openDate());
        EXPECT_EQ(body["store_code"], "ST01");
    }
    EXPECT_FALSE(lotus->isShowQR.value_or(false));
}

TEST_F(OrderDetailEPayment, PollsMarkOnlyThePolledPaymentPaidAndSayItOnce)
{
    const auto [momo, lotus] = loadWithEMoney();
    // The first two polls find the payment open and the third confirms it, so of the five ticks
    // below three reach the server and the last two stop in the bloc.
    setScript(momo->parentType.toStdString() + "MOMO", Json::array({"1", "1", "0"}));
    send(GetEPaymentRequest{momo, 1});
    const size_t from = seen->size();
    for (int tick = 0; tick < 5; ++tick)
        send(CheckEPaymentStatus{momo, 1});
    // The polls without a result emit nothing; only the confirming one adds a state.
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"SuccessPaymentEmoneyState"}));
    EXPECT_TRUE(momo->isPaid);
    EXPECT_FALSE(lotus->isPaid);
    EXPECT_EQ(server.requests().count("POST", "/pos/epayment-status/"), 3u)
        << "a confirmed payment is not asked again";
}

TEST_F(OrderDetailEPayment, ExpiryManualConfirmationAndTheWayBack)
{
    const auto [momo, lotus] = loadWithEMoney();
    // A status of "2" makes the poll report the code as expired, and the payment stays unpaid.
    setScript(lotus->parentType.toStdString() + "LOTUSPAY", Json::array({"2"}));
    send(GetEPaymentRequest{lotus, 2});
    size_t from = seen->size();
    send(CheckEPaymentStatus{lotus, 2});
    // The event alone leads to the same state without asking the server, which is why the name is
    // expected twice.
    send(RequestExpireEPaymentQRCode{});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"ExpiredEPaymentQRCode", "ExpiredEPaymentQRCode"}));
    EXPECT_FALSE(lotus->isPaid);

    from = seen->size();
    send(GetInitEpayment{});
    // Confirming by hand marks the given record paid whatever the polls said: LOTUSPAY had just
    // been reported expired.
    send(EPaymenSuccess{lotus});
    send(EPaymenSuccess{momo});
    send(CompleteEPaymentRequest{});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"InitPaymentEmoneyState", "SuccessPaymentEmoneyState",
                                        "SuccessPaymentEmoneyState", "CompleteEPayment"}));
    EXPECT_TRUE(lotus->isPaid && momo->isPaid);
}

TEST_F(OrderDetailEPayment, WithoutEMoneyOnlyTheLoadingStateComes)
{
    load();
    // This record is not on the order, and the order holds no e-money payment, so the handler
    // stops after its first state and posts nothing.
    auto momo = std::make_shared<Promotion>(masterPromotion("MOMO"));
    const size_t from = seen->size();
    send(GetEPaymentRequest{momo, 1});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"LoadingEPayment"}));
    EXPECT_EQ(server.requests().count("POST", "/pos/epayment-info/"), 0u);
}

TEST_F(OrderDetailEPayment, AFailedRequestReturnsToTheChoice)
{
    const auto [momo, lotus] = loadWithEMoney();
    server.setFault("POST", "/pos/epayment-info/", RouteFault::error(500, "serverError").times(1));
    const size_t from = seen->size();
    send(GetEPaymentRequest{momo, 2});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"LoadingEPayment", "InitPaymentEmoneyState"}));
    // The failure is told through an alert, while the state goes back to the initial one so
    // another way to pay can be chosen.
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);
}

} // namespace
