// E-money payments of a check bill: the code or terminal request, the status polls, the
// confirmation by hand and the dialog's opening and closing, against the stand-in store server.

#include "tests/integration/check_bill_holder/check_bill_fixture.h"

#include "app/core/translator.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Every test starts with a due of 0 and an empty request log. The parts sit in eMoney in the order
// they were added: 0 is MOMO, 1 is LOTUSPAY and 2 is CITYPAY.
class CheckBillEPayment : public CheckBillHolderTest
{
protected:
    // The demo order paid in three e-money parts: MOMO 20000, LOTUSPAY 30000, CITYPAY the rest.
    void SetUp() override
    {
        // CITYPAY has to be in the master data before open(), because the payments are read from
        // there during the opening.
        changeMasterData([](Json &m) {
            Json cityPay = checkBillPromotionJson("EMoney", "CITYPAY");
            cityPay["type_code"] = "EMoney";
            m["promotions"].push_back(cityPay);
        });
        open({demoOrder(1)});
        openCategory("EMoney");
        for (const char *code : {"MOMO", "LOTUSPAY", "CITYPAY"}) {
            const PromotionPtr p = onPages(code);
            ASSERT_TRUE(p) << code;
            const std::string name(code);
            // The last part takes whatever the first two leave: 20000 + 30000 + (total - 50000)
            // equals the total, whatever the demo order costs.
            const qint64 value = name == "MOMO"      ? 20000
                                 : name == "LOTUSPAY" ? 30000
                                                     : qint64(bloc->total()) - 50000;
            send(CheckBillAddEMoneyRequest{p});
            // The value event names no payment, so the payment must be selected before its amount
            // is sent.
            send(CheckBillSelectEMoneyRequest{p});
            send(CheckBillEMoneyValueRequest{value});
        }
        ASSERT_EQ(bloc->due(), 0);
        eMoney = bloc->currentOrder().emoneyPromotions();
        ASSERT_EQ(eMoney.size(), 3);
        // Drops the requests of the opening, so that the tests count only their own.
        server.requests().clear();
    }
    // Each poll for the payment type takes the next entry of the script, and a one-entry script
    // goes on giving the same answer. In these tests "1" means still open, "0" paid and "2"
    // expired.
    void setStatusScript(const std::string &paymentType, Json script)
    {
        server.data().updateAll([&](Json &documents) {
            documents["epayments"]["status_scripts"][paymentType] = script;
            return 0;
        });
    }
    size_t count(const char *path) { return server.requests().count("POST", path); }
    // A failed ASSERT in here returns only from this helper; the calling test records the failure
    // and carries on.
    void startPayment(const PromotionPtr &p, int type = 1)
    {
        send(CheckBillEPaymentInformationRequest{p, type});
        ASSERT_TRUE(isCheckBillState<CheckBillEPaymentInformationLoaded>(bloc->state()));
    }

    // These point at the order's own payments, so changes made by the handlers show up here
    // without fetching the list again.
    QList<PromotionPtr> eMoney;
};

TEST_F(CheckBillEPayment, TheRequestCarriesTheWholeAmountAndTypeAndShowsTheCode)
{
    // Failures reach the user by two routes, counted separately: alerts come from the REST client
    // after a bad answer, refusals from the notifier when the bloc declines to send at all.
    struct Case
    {
        const char *name;
        int type;
        std::optional<RouteFault> fault;
        double customizeValue; // 0: as keyed
        const char *lastState;
        bool sent;
        bool shown;
        int alerts; // the REST client's
        int refusals;
    };
    const Case cases[] = {
        {"QR code", 1, std::nullopt, 0, "GetEPaymentInformationSuccess", true, true, 0, 0},
        {"terminal", 2, std::nullopt, 0, "GetEPaymentInformationSuccess", true, true, 0, 0},
        {"server error", 1, RouteFault::error(500, "serverError").times(1), 0,
         "GetEPaymentInformationfailed", true, false, 1, 0},
        {"an amount with a fraction", 1, std::nullopt, 20000.5, "GetEPaymentInformationfailed",
         false, false, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.requests().clear();
        notifier.events.clear();
        alerts.clear();
        const PromotionPtr momo = eMoney[0];
        // All cases share the same MOMO payment, so a code shown by the previous case has to be
        // hidden first.
        momo->isShowQR = false;
        // The keyed 20000 is kept and put back after the request; otherwise the fractional amount
        // would stay on the shared payment.
        const double keyed = momo->customizeValue;
        if (c.customizeValue > 0)
            momo->customizeValue = c.customizeValue;
        if (c.fault)
            server.setFault("POST", "/pos/epayment-info/", *c.fault);
        const size_t from = seen->size();
        send(CheckBillEPaymentInformationRequest{momo, c.type});
        // With no refusal expected this holds at once; only the fractional amount waits here for
        // its notifier alert.
        ASSERT_TRUE(waitUntil([&] { return notifier.alerts().size() == c.refusals; }));
        momo->customizeValue = keyed;

        EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", c.lastState}));
        // isShowQR is optional, and unset counts as hidden.
        EXPECT_EQ(momo->isShowQR.value_or(false), c.shown);
        EXPECT_EQ(alerts.settle().size(), size_t(c.alerts));
        const auto sent = server.requests().last("POST", "/api/pos/epayment-info/");
        // This must come before the fields are read: a refused amount leaves the optional empty,
        // and the case ends at the continue below.
        ASSERT_EQ(sent.has_value(), c.sent);
        if (!c.sent)
            continue;
        // The payment type on the wire is the type and the code joined together, "EMoney" +
        // "MOMO".
        EXPECT_EQ(sent->query, "payment_type=EMoneyMOMO");
        EXPECT_EQ(sent->json().value("amount", Json()), Json(20000));
        EXPECT_EQ(sent->json().value("type", Json()), Json(c.type));
        if (std::string(c.lastState) == "GetEPaymentInformationSuccess") {
            EXPECT_TRUE(get<CheckBillEPaymentInformationLoaded>(bloc->state())
                            .ePaymentInformation.has_value());
        }
    }
}

TEST_F(CheckBillEPayment, PollsMarkAPaymentPaidOnceOrExpireIt)
{
    // The third answer is a spare: a paid payment is not polled again, so it should stay unused.
    setStatusScript("EMoneyMOMO", Json::array({"1", "0", "0"}));
    setStatusScript("EMoneyLOTUSPAY", Json::array({"2"}));
    startPayment(eMoney[0]);
    startPayment(eMoney[1]);

    size_t from = seen->size();
    // An open answer emits no state, which is why from is not moved before the next poll.
    send(CheckBillEPaymentStatusRequest{eMoney[0], 1}); // "1": still open
    EXPECT_TRUE(namesSince(from).empty());
    EXPECT_FALSE(eMoney[0]->isPaid);

    send(CheckBillEPaymentStatusRequest{eMoney[0], 1}); // "0": paid
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"SuccessPaymentEmoneyState"}));
    EXPECT_TRUE(eMoney[0]->isPaid);
    const auto status = server.requests().last("POST", "/api/pos/epayment-status/");
    EXPECT_EQ(status->query, "payment_type=EMoneyMOMO");
    // Unlike the information request, a status poll carries no amount.
    EXPECT_FALSE(status->json().contains("amount"));

    // A paid payment is not asked again, and announced paid only once.
    send(CheckBillEPaymentStatusRequest{eMoney[0], 1});
    send(CheckBillEPaymentConfirmed{eMoney[0]});
    // Three polls and a confirmation were asked for, but only the first two polls reached the
    // server.
    EXPECT_EQ(count("/api/pos/epayment-status/"), 2u);
    EXPECT_EQ(namesSince(from).size(), 1u);

    from = seen->size();
    send(CheckBillEPaymentStatusRequest{eMoney[1], 1}); // "2": expired
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"EPaymentQRCodeExpired"}));
    EXPECT_FALSE(eMoney[1]->isPaid);

    // A failed poll emits nothing; the next one asks again.
    server.setFault("POST", "/pos/epayment-status/",
                    RouteFault::error(500, "serverError").times(1));
    from = seen->size();
    // The first of these two polls meets the 500 and the second gets "2", so the pair yields a
    // single expiry state.
    send(CheckBillEPaymentStatusRequest{eMoney[1], 1});
    send(CheckBillEPaymentStatusRequest{eMoney[1], 1});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"EPaymentQRCodeExpired"}));
    // The failed poll is silent in the state stream only; the REST client still reports it once.
    EXPECT_EQ(alerts.settle().size(), 1u);
}

TEST_F(CheckBillEPayment, NoPollIsSentWhileThePreviousOneForThatPaymentIsUnanswered)
{
    setStatusScript("EMoneyMOMO", Json::array({"0"}));
    setStatusScript("EMoneyLOTUSPAY", Json::array({"1"}));
    startPayment(eMoney[0]);
    startPayment(eMoney[1]);
    // The delay keeps both first polls unanswered while all three ticks are queued.
    server.setFault("POST", "/pos/epayment-status/", RouteFault::delay(400));
    const size_t from = seen->size();
    for (int tick = 0; tick < 3; ++tick) {
        // add() is used instead of send() so that the next tick arrives while the earlier handler
        // is still waiting for its answer.
        bloc->add(CheckBillEPaymentStatusRequest{eMoney[0], 1});
        bloc->add(CheckBillEPaymentStatusRequest{eMoney[1], 1});
        pumpEvents(5);
    }
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 10000));
    // Six events give two posts. The guard works per payment, so MOMO's open poll does not hold
    // back LOTUSPAY's.
    EXPECT_EQ(count("/api/pos/epayment-status/"), 2u) << "one poll per payment";
    // Only MOMO's "0" produces a state; LOTUSPAY's "1" means still open and adds nothing.
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"SuccessPaymentEmoneyState"}));

    // Answered: the unpaid one is asked again.
    server.clearFaults();
    send(CheckBillEPaymentStatusRequest{eMoney[1], 1});
    // Two polls from the ticks plus this one make 3, so the guard is lifted once an answer has
    // come.
    EXPECT_EQ(count("/api/pos/epayment-status/"), 3u);
}

TEST_F(CheckBillEPayment, ConfirmingByHandAsksNoServer)
{
    const size_t from = seen->size();
    send(CheckBillEPaymentConfirmed{eMoney[2]});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"SuccessPaymentEmoneyState"}));
    EXPECT_TRUE(eMoney[2]->isPaid);
    EXPECT_TRUE(server.requests().all().empty());
}

TEST_F(CheckBillEPayment, SelectingAPaymentHidesTheOthersCodesAndAResetWhileBusyIsDropped)
{
    // Every code starts visible, so the checks below show that selecting really hides the other
    // two.
    for (const PromotionPtr &p : eMoney)
        p->isShowQR = true;
    size_t from = seen->size();
    send(CheckBillSelectEMoneyPageRequest{1});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "SelectEMoneyPaymentRequestSuccess"}));
    EXPECT_EQ(eMoney[1]->isPaymentSelected, true);
    EXPECT_EQ(eMoney[1]->isShowQR, true);
    for (int i : {0, 2}) {
        EXPECT_EQ(eMoney[i]->isPaymentSelected, false);
        EXPECT_EQ(eMoney[i]->isShowQR, false);
    }

    // A reset while a request is under way is dropped; afterwards it hides the code.
    server.setFault("POST", "/pos/epayment-info/", RouteFault::delay(300));
    bloc->add(CheckBillEPaymentInformationRequest{eMoney[1], 1});
    pumpEvents(5);
    // Loading proves that the request is under way, which the dropped reset depends on.
    ASSERT_TRUE(isCheckBillState<CheckBillLoading>(bloc->state()));
    from = seen->size();
    bloc->add(CheckBillResetEPaymentInformationRequest{});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 10000));
    // One state only: it belongs to the delayed request, and the reset has added nothing.
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"GetEPaymentInformationSuccess"}));
    EXPECT_TRUE(get<CheckBillEPaymentInformationLoaded>(bloc->state()).ePaymentInformation);

    from = seen->size();
    send(CheckBillResetEPaymentInformationRequest{});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "GetEPaymentInformationSuccess"}));
    // A reset ends in the same state name as a loaded code; only the empty ePaymentInformation
    // tells the two apart.
    EXPECT_FALSE(get<CheckBillEPaymentInformationLoaded>(bloc->state()).ePaymentInformation);
}

TEST_F(CheckBillEPayment, PayOpensTheDialogUntilEveryPaymentIsConfirmedThenSubmits)
{
    size_t from = seen->size();
    send(CheckBillPaymentRequest{});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"Loading", "PrepareCheckBillState",
                                                          "OpenDialogPaymentEmoneyState"}));
    // These confirmations emit states of their own, so from is taken again after the loop.
    for (const PromotionPtr &p : eMoney)
        send(CheckBillEPaymentConfirmed{p});
    from = seen->size();
    send(CheckBillCloseEPaymentDialogRequest{true});
    EXPECT_EQ(namesSince(from),
              (std::vector<std::string>{"Loading", "CloseEPaymentDialogRequestSuccess"}));
    // The flag is the true passed in the close event.
    EXPECT_TRUE(get<CheckBillEPaymentDialogClosed>(bloc->state()).isPaymentSuccess);

    // The server refuses the first submit; pay again needs no dialog, the payments are confirmed.
    server.setFault("POST", "/pos/submit-checkbill/",
                    RouteFault::error(500, "serverError").times(1));
    send(CheckBillHandlePaymentRequest{});
    EXPECT_TRUE(isCheckBillState<CheckBillPaymentFailure>(bloc->state()));
    EXPECT_EQ(alerts.settle().size(), 1u);
    from = seen->size();
    send(CheckBillPaymentRequest{});
    // This time the payment request goes through to the submit itself, without a separate
    // CheckBillHandlePaymentRequest.
    EXPECT_EQ(namesSince(from).back(), "RequestSuccess");
    // The refused submit and the accepted one make two.
    EXPECT_EQ(count("/api/pos/submit-checkbill/"), 2u);
    EXPECT_FALSE(get<CheckBillRequestSuccess>(bloc->state()).showChange);
}

} // namespace
