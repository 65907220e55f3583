// E-money payments: the dialog opening from pay, starting an e-payment, its status and a
// payment marked by hand.

#include "tests/integration/payment_holder/payment_holder_fixture.h"

#include "app/core/translator.h"
#include "app/repositories/authentication_repository.h"
#include "app/widgets/payment/time_counting.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Each test starts with one order already split between two e-money payments, held in eMoney as
// index 0 and 1. The tests share these pointers with the bloc, so a flag such as isPaid or
// isShowQR can be read straight from the list after an event.
class EPaymentTest : public PaymentHolderTest
{
protected:
    // The demo order paid half by MOMO and half by LOTUSPAY.
    void SetUp() override
    {
        open({demoOrder(1)});
        // A fatal failure inside the helper would only leave the helper. The wrapper ends SetUp as
        // well, so no test body indexes an eMoney list that was not filled.
        ASSERT_NO_FATAL_FAILURE(payHalfByEachEMoney(eMoney));
    }
    // Replaces the replies the server hands out to status polls, one entry per poll: "1" is still
    // waiting, "0" is paid, "2" is expired and null gives an empty reply.
    void setStatusScript(Json script)
    {
        server.data().updateAll([&](Json &documents) {
            documents["epayments"]["status_script"] = script;
            return 0;
        });
    }
    size_t count(const char *path) { return server.requests().count("POST", path); }

    QList<PromotionPtr> eMoney;
};

TEST_F(EPaymentTest, PayOpensTheDialogAndConfirmedPaymentsGoStraightToSubmission)
{
    send(PaymentRequest{});
    EXPECT_TRUE(isState<OpenDialogPaymentEmoneyState>(bloc->state()));
    // Opening the dialog must not submit. The count covers the whole test, which is why the single
    // submission at the end is also expected to be 1.
    EXPECT_EQ(count("/api/pos/table-payment/"), 0u);

    send(GetEPaymentInformationRequest{eMoney[0], 1});
    ASSERT_TRUE(isState<GetEPaymentInformationSuccess>(bloc->state()));
    const auto &started = get<GetEPaymentInformationSuccess>(bloc->state());
    ASSERT_TRUE(started.information.has_value());
    EXPECT_FALSE(started.information->qrCodeUrl.isEmpty());
    EXPECT_TRUE(eMoney[0]->isShowQR.value_or(false));
    const auto info = server.requests().last("POST", "/api/pos/epayment-info/");
    ASSERT_TRUE(info);
    // The payment service's request: the payment type and nothing else in the query.
    EXPECT_EQ(info->query,
              "payment_type=" + (eMoney[0]->parentType + eMoney[0]->code).toStdString());

    // Still waiting, then paid.
    setStatusScript(Json::array({"1", "0"}));
    // A reply that says "still waiting" emits no state, so the number of seen states is what
    // proves the first poll changed nothing.
    size_t from = seen->size();
    send(CheckEPaymentStatusRequest{eMoney[0], 1});
    EXPECT_EQ(seen->size(), from);
    EXPECT_FALSE(eMoney[0]->isPaid);
    send(CheckEPaymentStatusRequest{eMoney[0], 1});
    EXPECT_TRUE(isState<SuccessPaymentEmoneyState>(bloc->state()));
    EXPECT_TRUE(eMoney[0]->isPaid);
    const auto status = server.requests().last("POST", "/api/pos/epayment-status/");
    // The poll must name the payment exactly as the information request did, through the same
    // payment_type query, with neither an amount nor a mobile_pos_id in its body.
    EXPECT_EQ(status->query, info->query);
    EXPECT_FALSE(status->json().contains("amount"));
    EXPECT_FALSE(status->json().contains("mobile_pos_id"));

    // The second payment is marked by hand, without a status poll. With the first one confirmed by
    // the server, the order now counts as fully paid.
    send(EPaymentRequestSuccess{eMoney[1]});
    EXPECT_TRUE(bloc->currentOrder().isPaymentSucess());
    send(CloseEPaymentDialogRequest{true});
    EXPECT_TRUE(get<CloseEPaymentDialogRequestSuccess>(bloc->state()).isSuccess);

    // Every e-money payment is confirmed: pay submits without the dialog.
    from = seen->size();
    send(PaymentRequest{});
    const auto names = namesSince(from);
    EXPECT_EQ(std::count(names.begin(), names.end(), "OpenDialogPaymentEmoneyState"), 0);
    EXPECT_EQ(names.back(), "PaymentRequestSuccess");
    EXPECT_EQ(count("/api/pos/table-payment/"), 1u);
}

// Five taps land on a submission that the server holds for 600 ms, and a status poll queued after
// the third tap replaces the loading state meanwhile. Two further requests then arrive while the
// state no longer says loading, so a guard that looked only at the current state would let a
// second payment through.
TEST_F(EPaymentTest, TapsAndALateStatusDuringASlowSubmissionSendOnePayment)
{
    send(GetEPaymentInformationRequest{eMoney[0], 1});
    send(EPaymentRequestSuccess{eMoney[0]});
    send(EPaymentRequestSuccess{eMoney[1]});
    setStatusScript(Json::array({"0"}));
    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(600));
    for (int i = 0; i < 5; ++i) {
        bloc->add(PaymentRequest{});
        // Lets the event just added start before the next one comes, so that the later taps meet a
        // submission in progress.
        pumpEvents(1);
        if (i == 2)
            bloc->add(CheckEPaymentStatusRequest{eMoney[0], 1});
    }
    // The status has moved the holder off its loading state while the submission still runs.
    ASSERT_TRUE(waitUntil([&] { return isState<SuccessPaymentEmoneyState>(bloc->state()); }));
    // Both ways into a submission are tried: the pay button, and the direct request with false,
    // which means a real payment and not a bill check.
    bloc->add(PaymentRequest{});
    bloc->add(HandlePaymentRequest{false});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 15000));
    EXPECT_EQ(count("/api/pos/table-payment/"), 1u);
    EXPECT_TRUE(isState<PaymentRequestSuccess>(bloc->state()));
    // Without this the test could pass although the status never interrupted the loading state,
    // which is the case it exists for.
    const auto names = namesSince(0);
    EXPECT_NE(std::find(names.begin(), names.end(), "SuccessPaymentEmoneyState"), names.end());
}

TEST_F(EPaymentTest, ExpiredStatusAndAnEmptyReplyAreToldApart)
{
    send(GetEPaymentInformationRequest{eMoney[0], 1});
    // Null comes first and must leave the state alone, as a waiting reply does. Only the explicit
    // "2" in the second poll ends in the expired state.
    setStatusScript(Json::array({nullptr, "2"}));
    size_t from = seen->size();
    send(CheckEPaymentStatusRequest{eMoney[0], 1});
    EXPECT_EQ(seen->size(), from);
    send(CheckEPaymentStatusRequest{eMoney[0], 1});
    EXPECT_TRUE(isState<EPaymentQRCodeExpired>(bloc->state()));
    EXPECT_FALSE(eMoney[0]->isPaid);
}

TEST_F(EPaymentTest, AnAmountWithAFractionSendsNothingAndAsksForAWholeAmountOnce)
{
    // Written straight into the payment, past any input checks, so that the refusal has to come
    // from the information request itself: no post, the failed state and a single alert.
    eMoney[0]->customizeValue = 1000.5;
    send(GetEPaymentInformationRequest{eMoney[0], 1});
    EXPECT_TRUE(isState<GetEPaymentInformationfailed>(bloc->state()));
    EXPECT_EQ(count("/api/pos/epayment-info/"), 0u);
    ASSERT_EQ(notifier.alerts().size(), 1);
    // Only the first ten characters of the translated message are looked for, anywhere in the
    // alert, so text around them does not matter.
    EXPECT_TRUE(notifier.alerts()[0].contains(
        brevane::tr(QStringLiteral("clientError.ePaymentAmountNotWhole")).left(10)));
}

TEST_F(EPaymentTest, AFailingInfoRequestEndsInFailedWithoutQr)
{
    server.setFault("POST", "/pos/epayment-info/", RouteFault::error(500, "serverError"));
    send(GetEPaymentInformationRequest{eMoney[0], 1});
    EXPECT_TRUE(isState<GetEPaymentInformationfailed>(bloc->state()));
    EXPECT_FALSE(eMoney[0]->isShowQR.value_or(false));
}

TEST_F(EPaymentTest, SelectingAPageClearsTheOtherPagesQr)
{
    // Stands in for a code already shown on the other page, which selecting page 0 has to clear.
    eMoney[1]->isShowQR = true;
    send(SelectEmoneyPaymentRequest{0});
    EXPECT_TRUE(isState<SelectEMoneyPaymentRequestSuccess>(bloc->state()));
    EXPECT_TRUE(eMoney[0]->isPaymentSelected.value_or(false));
    // The fallback of true makes an unset flag fail: the other page must have been set to false
    // explicitly. The selected page uses the opposite fallback for the same reason.
    EXPECT_FALSE(eMoney[1]->isPaymentSelected.value_or(true));
    EXPECT_FALSE(eMoney[1]->isShowQR.value_or(true));
}

// Minutes are not carried into hours, so 75 * 60 + 5 = 4505 seconds reads "75:05", and a negative
// remainder is shown as zero.
TEST(CountdownText, WholeMinutesAndSecondsTruncatedAndNotCapped)
{
    EXPECT_EQ(TimeCounting::formatRemaining(75 * 60 + 5), "75:05");
    EXPECT_EQ(TimeCounting::formatRemaining(59), "00:59");
    EXPECT_EQ(TimeCounting::formatRemaining(0), "00:00");
    EXPECT_EQ(TimeCounting::formatRemaining(-3), "00:00");
}

TEST_F(EPaymentTest, CountdownTicksPollTheStatusKeepStaffSignedInAndExpireBelowOneSecond)
{
    // Time moves only when the test advances this clock, so each tick and the poll it causes can
    // be checked one by one.
    ManualClock clock;
    send(GetEPaymentInformationRequest{eMoney[0], 1});
    AuthenticationRepository repository;
    auto authentication = makeBloc<AuthenticationBloc>(repository);
    // Any value other than zero would do: a tick sets the counter back to 0, which is how staff
    // stay signed in while a customer pays.
    authentication->setIdleCounter(7);

    EPaymentInformation information;
    information.dataReturnType = EPaymentInformation::qrcodeImageUrl;
    // 2 s and a half left at the start.
    information.expireAt = clock.now().toSecsSinceEpoch() + 2;
    // Expiry is kept in whole seconds, so the half second comes from moving the clock back 500 ms
    // after the expiry was computed from it.
    clock.set(clock.now().addMSecs(-500));
    auto countdown =
        std::make_unique<TimeCounting>(bloc.get(), eMoney[0], information, authentication.get());
    // No text is shown before the first tick.
    EXPECT_TRUE(countdown->timeText().isEmpty());
    // Later counts are compared with this baseline, so polls are counted from the countdown's
    // start.
    const size_t polls = count("/api/pos/epayment-status/");

    // 2.5 s less one second leaves 1.5 s, cut down to "00:01" and not rounded up. The same tick
    // resets the idle counter and sends one poll.
    clock.advance(1000); // 1.5 s left
    EXPECT_EQ(countdown->timeText(), "00:01");
    EXPECT_EQ(authentication->idleCounter(), 0);
    ASSERT_TRUE(waitUntil([&] { return count("/api/pos/epayment-status/") == polls + 1; }));
    // The poll's handler must be finished before the state is read, since the request is recorded
    // before its reply is handled.
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    const auto status = server.requests().last("POST", "/api/pos/epayment-status/");
    EXPECT_FALSE(status->json().contains("amount"));
    EXPECT_FALSE(status->json().contains("mobile_pos_id"));
    EXPECT_FALSE(isState<EPaymentQRCodeExpired>(bloc->state()));

    authentication->setIdleCounter(7);
    clock.advance(1000); // 0.5 s left: expires in the same tick as a poll
    EXPECT_EQ(countdown->timeText(), "00:00");
    EXPECT_EQ(authentication->idleCounter(), 0);
    ASSERT_TRUE(waitUntil([&] {
        return count("/api/pos/epayment-status/") == polls + 2 && bloc->runningHandlers() == 0;
    }));
    // The poll of the same tick may still add a state after the expiry, so the whole history is
    // searched and not just the current state.
    const auto names = namesSince(0);
    EXPECT_NE(std::find(names.begin(), names.end(), "EPaymentQRCodeExpired"), names.end());

    // Removing the countdown ends the polls.
    countdown.reset();
    // The clock has no ticker left once the countdown is destroyed. Three more seconds and a spell
    // of event handling then confirm that no late poll goes out.
    EXPECT_EQ(clock.activeTickers(), 0);
    clock.advance(3000);
    pumpEvents(20);
    EXPECT_EQ(count("/api/pos/epayment-status/"), polls + 2);
}

} // namespace
