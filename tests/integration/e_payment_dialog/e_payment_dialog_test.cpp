// The e-payment dialog of the payment screen, driven by the payment holder against the stand-in
// store server, on the manual clock.

#include "tests/integration/payment_holder/payment_holder_fixture.h"
#include "tests/support/input_events.h"

#include "app/core/translator.h"
#include "app/repositories/authentication_repository.h"
#include "app/view_desktop/screens/payment/e_payment_dialog.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/payment/time_counting.h"

#include <QAbstractAnimation>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QPainter>

#include <ZXing/ReadBarcode.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// Returns the text of the QR code found in a picture, or an empty string when none can be read.
// The picture is first turned into one grey byte per pixel, the layout the reader is told to
// expect.
std::string ePaymentDecodedQr(const QImage &picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into the pixels of `gray`, which must therefore live until the read is
    // over. The row length is passed along because QImage pads its rows to a multiple of four
    // bytes.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdWString(result.text()).toStdString() : std::string();
}

// Runs the real dialog in a window against the payment bloc of the base class. A test adjusts the
// server's e-payment data, calls openDialog(), taps controls and moves the clock by hand, then
// looks at the dialog, the requests received and the states recorded in `seen`. `result` stays
// empty for as long as the dialog is open.
class EPaymentDialog : public PaymentHolderTest
{
protected:
    // The demo order paid half by MOMO and half by LOTUSPAY, on the demo POS, in a window of the
    // terminal's size, with a manager signed in.
    void SetUp() override
    {
        Translator::instance().setLanguage(QStringLiteral("en"));
        window.resize(1280, 720);
        window.show();
        // The holder comes first, because the bloc used from the next line on belongs to it.
        makeHolder({demoOrder(1)}, {}, Pos::fromJson(server.data().get("pos").at(0)));
        bloc->add(FetchCategoryPromotionsRequest{0});
        ASSERT_TRUE(
            waitUntil([&] { return isState<FetchCategoryPromotionsSuccess>(bloc->state()); }));
        // A fatal check inside a helper ends only that helper; the wrapper makes SetUp stop too.
        // The call fills eMoney with the two payments, and their positions there are the page
        // numbers used in the tests.
        ASSERT_NO_FATAL_FAILURE(payHalfByEachEMoney(eMoney));
        signIn(QStringLiteral("99"));
        // Drops the requests made while setting up, so the counts in a test cover only what the
        // dialog sends.
        server.requests().clear();
    }
    void TearDown() override
    {
        // The open dialog works with a plain pointer to the authentication bloc. It is closed
        // first and the events are run so that its coroutine can finish; only then is the bloc
        // released.
        closeDialogs();
        pumpEvents(20);
        authentication.reset();
    }

    void closeDialogs()
    {
        for (QDialog *dialog : window.findChildren<QDialog *>())
            dialog->reject();
    }
    // The first call creates the authentication bloc and waits until it has started; a later call
    // only replaces the user. A test can therefore change the authority after SetUp by calling it
    // again.
    void signIn(const QString &authority)
    {
        if (!authentication) {
            authentication = makeBloc<AuthenticationBloc>(repository);
            // The stream's first item (nobody restored) comes first: a sign-in before it would
            // be undone.
            ASSERT_TRUE(waitUntil([&] {
                return authentication->isStarted() &&
                       authentication->state().status == AuthenticationStatus::unauthenticated;
            }));
        }
        User staff;
        staff.code = QStringLiteral("S001");
        staff.authority = authority;
        AuthenticationData data;
        data.status = AuthenticationStatus::authenticated;
        data.user = staff;
        data.token = QString::fromStdString(server.issueToken("S001"));
        authentication->add(AuthenticationStatusChanged{data});
        // The authority is compared as well as the status: on a second sign-in the status is
        // already authenticated, and the wait would end at once with the earlier user still in
        // place.
        ASSERT_TRUE(waitUntil([&] {
            return authentication->state().status == AuthenticationStatus::authenticated &&
                   authentication->state().user &&
                   authentication->state().user->authority == authority;
        }));
    }
    // Edits the e-payment section of the server's data in place. The change lasts for the rest of
    // the test, so a test with several cases has to set or erase its keys each time.
    void setEPayments(const std::function<void(Json &)> &change)
    {
        server.data().updateAll([&](Json &documents) {
            change(documents["epayments"]);
            return 0;
        });
    }
    // A coroutine of its own, not a lambda's: it outlives the call that starts it.
    static QCoro::Task<> runDialog(EPaymentDialog *self)
    {
        // Runs on only after the dialog has closed: true means that the payments succeeded, false
        // that the dialog was left.
        self->result = co_await openEPaymentDialog(&self->window, self->bloc.get(),
                                                   self->authentication.get());
    }
    // Opens the dialog; its result lands in `result`.
    void openDialog()
    {
        // Keeps the task alive while the dialog is open. `result` is not cleared here, so a test
        // that opens the dialog again resets it first.
        running = std::make_unique<QCoro::Task<>>(runDialog(this));
        ASSERT_TRUE(waitUntil([&] { return content() != nullptr; }));
        pumpEvents(20);
    }
    // Looked up afresh at every call and null once the dialog is gone, which the tests use as the
    // sign that it has closed. panel() follows the page in view, so after a page turn it means a
    // different panel; it needs an open dialog.
    EPaymentContentDialog *content() const { return window.findChild<EPaymentContentDialog *>(); }
    QRContentDialog *panel() const { return content()->qrPanel(content()->currentPage()); }
    // Clicks the named tap area inside the control, then waits for the payment bloc to be idle, so
    // that the request set off by the tap has been answered before the test looks. A control that
    // is not on offer is null and fails here instead of crashing in the click.
    void tapOn(AuthorizeWrapper *control)
    {
        ASSERT_TRUE(control);
        click(control->findChild<QWidget *>("authorize_tap_area"));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
        pumpEvents(20);
    }
    // Waits until the page turns and the code's fades have ended (the busy spinner, which turns
    // for as long as it shows, aside).
    void waitAnimations()
    {
        // Lets animations that were only just triggered start; without this the first look might
        // find nothing moving and return too early.
        pumpEvents(20);
        const auto moving = [&] {
            for (const QAbstractAnimation *a : window.findChildren<QAbstractAnimation *>()) {
                // A loop count of -1 means that an animation repeats for ever, so waiting for it
                // would never end.
                if (a->state() == QAbstractAnimation::Running && a->loopCount() != -1)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(waitUntil([&] { return !moving(); }));
        pumpEvents(5);
    }
    // Counts by full path, with "/api" in front. The fault rules in the tests name the same routes
    // without that prefix.
    size_t count(const char *path) { return server.requests().count("POST", path); }
    void shot(const QString &name)
    {
        // Pictures are saved only when the environment variable names a directory. An ordinary run
        // does nothing here, and no check depends on the files.
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir + "/checkbill2");
        window.grab().save(dir + "/checkbill2/" + name + ".png");
    }

    QWidget window;
    ManualClock clock;
    // Declared ahead of the bloc built from it, so it is destroyed after that bloc.
    AuthenticationRepository repository;
    BlocPtr<AuthenticationBloc> authentication;
    QList<PromotionPtr> eMoney;
    std::optional<bool> result;
    std::unique_ptr<QCoro::Task<>> running;
};

TEST_F(EPaymentDialog, TabsTurnThePagesAndBackClosesWithoutSuccess)
{
    openDialog();
    ASSERT_EQ(content()->pageCount(), 2);
    EXPECT_EQ(content()->selectedIndex(), 0);
    // There is no countdown at all, rather than a stopped one, until a code has been requested.
    EXPECT_FALSE(content()->countdown(0));
    EXPECT_TRUE(panel()->doneControl()) << "nothing ticked: done is offered";
    EXPECT_EQ(panel()->code(), QRContentDialog::Code::None);
    shot("e-payment-idle");

    // The tab already chosen adds nothing.
    const size_t before = seen->size();
    // Compares the number of recorded states before and after, so even a state that changes
    // nothing visible would be noticed.
    click(content()->tab(0));
    pumpEvents(20);
    EXPECT_EQ(seen->size(), before);

    click(content()->tab(1));
    waitAnimations();
    EXPECT_EQ(content()->selectedIndex(), 1);
    EXPECT_EQ(content()->currentPage(), 1);
    // The selection is an optional value. The fallbacks differ, false here and true on the next
    // line, so that a value never set fails either check.
    EXPECT_TRUE(eMoney[1]->isPaymentSelected.value_or(false));
    EXPECT_FALSE(eMoney[0]->isPaymentSelected.value_or(true));

    click(content()->backControl(1));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(content());
}

// A drag across the page area, begun on `from` (a control of the page), `share` of the page's
// width to the right (negative: to the left), in steps `stepMs` apart.
void ePaymentDrag(QWidget *area, QWidget *from, double share, int stepMs)
{
    // The events go to the native window and not to the widget, so they take the usual route by
    // which Qt finds the target and lets the page area take over a press that began on a button.
    QWidget *top = from->window();
    QWindow *handle = top->windowHandle();
    const QPointF start = from->mapTo(top, QPointF(from->rect().center()));
    constexpr int kSteps = 5;
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons, int step) {
        QMouseEvent event(type, at, at, top->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        // The speed of the drag lies in these stamps, not in real time: five steps of 100 ms make
        // a drag of half a second, five of 5 ms a flick of 25 ms, and the test waits for neither.
        event.setTimestamp(quint64(1000 + step * stepMs));
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, 0);
    QPointF at = start;
    for (int step = 1; step <= kSteps; ++step) {
        // Spreads the way evenly and reaches the full share on the last step. On an area 1000
        // wide, a share of -0.4 moves 80 to the left per step and ends 400 left of the start.
        at = start + QPointF(share * area->width() * step / kSteps, 0);
        send(QEvent::MouseMove, at, Qt::LeftButton, step);
    }
    // Released where the last move ended, with no button held any more.
    send(QEvent::MouseButtonRelease, at, Qt::NoButton, kSteps);
}

TEST_F(EPaymentDialog, DragsAndFlicksOnThePagesTurnThemOneAtATime)
{
    openDialog();
    struct Case
    {
        const char *name;
        double share; // of the page's width, to the right positive
        int stepMs;   // 100: a slow drag; 5: a flick
        int page;     // shown after it
        bool chosen;  // the page reached is chosen in the holder
    };
    // The cases build on one another, each starting on the page the one before left: 0 to 1, 1, 1,
    // then 0, 0 and 1 again. Adding or moving a case changes the start of those after it. A slow
    // drag of 0.1 slides back while a quick one of 0.08 turns the page, so speed counts as well as
    // distance.
    const Case cases[] = {
        {"a long drag to the left turns to the next page", -0.4, 100, 1, true},
        {"a short slow drag slides back", 0.1, 100, 1, false},
        {"past the last page nothing turns", -0.6, 100, 1, false},
        {"a short flick to the right turns back", 0.08, 5, 0, true},
        {"before the first page nothing turns", 0.5, 100, 0, false},
        {"a short flick to the left turns on", -0.08, 5, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = seen->size();
        const int was = content()->currentPage();
        // Begun on the back control: a drag is not a tap on what it starts on.
        ePaymentDrag(content()->pageArea(), content()->backControl(was), c.share, c.stepMs);
        waitAnimations();
        ASSERT_FALSE(result.has_value()) << "the back control was not tapped";
        EXPECT_EQ(content()->currentPage(), c.page);
        EXPECT_EQ(content()->selectedIndex(), c.page);
        // The current page number alone could be right with the page stuck half-way, so the place
        // of the back control is measured too: its left edge must lie in the first third of the
        // area.
        const QPoint left = content()->backControl(c.page)->mapTo(content()->pageArea(), QPoint());
        EXPECT_TRUE(left.x() >= 0 && left.x() < content()->pageArea()->width() / 3)
            << "the page sits in view, not part-way: " << left.x();
        bool chosen = false;
        // Looks only at the states added since this case began; a selection from an earlier case
        // would otherwise count.
        for (size_t i = before; i < seen->size(); ++i)
            chosen = chosen || isState<SelectEMoneyPaymentRequestSuccess>((*seen)[i]);
        EXPECT_EQ(chosen, c.chosen);
        if (c.chosen) {
            EXPECT_TRUE(eMoney[c.page]->isPaymentSelected.value_or(false));
        }
    }
    // A plain tap still works after the drags.
    click(content()->backControl(content()->currentPage()));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
}

TEST_F(EPaymentDialog, ScanDrawsTheQrTheCountdownPollsAndExpiry)
{
    // With this reply kind the dialog draws the QR code itself from the text it receives.
    setEPayments([](Json &e) { e["data_return_type"] = 2; });
    openDialog();
    tapOn(panel()->scanToPaymentControl());
    EXPECT_TRUE(panel()->isScanQR());
    EXPECT_FALSE(panel()->doneControl()) << "done is hidden while scan is ticked";
    const auto info = server.requests().last("POST", "/api/pos/epayment-info/");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->json().value("type", Json()), Json(1));
    // Fatal, because the text and the picture examined next exist only when a code was drawn.
    ASSERT_EQ(panel()->code(), QRContentDialog::Code::DrawnQr);
    const std::string url = "https://pay.example/qr/20260115/1/EMoneyMOMO";
    EXPECT_EQ(panel()->codeText().toStdString(), url);
    // The code fades in, and a picture taken half-way might be too pale to decode.
    waitAnimations();
    shot("e-payment-qr");
    // Reads the code back from the pixels on the panel, which proves that what is drawn can be
    // scanned and not merely that the right text was stored.
    EXPECT_EQ(ePaymentDecodedQr(panel()->grab().toImage()), url);

    // The countdown: empty until the first tick, then a poll and the idle counter at 0 per tick.
    TimeCounting *countdown = content()->countdown(0);
    ASSERT_TRUE(countdown);
    EXPECT_TRUE(countdown->timeText().isEmpty());
    // Any value other than 0 would do; it makes the reset by the tick visible. Waiting for a
    // payment thus does not count as idle time.
    authentication->setIdleCounter(9);
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return count("/api/pos/epayment-status/") == 1; }));
    EXPECT_FALSE(countdown->timeText().isEmpty());
    EXPECT_EQ(authentication->idleCounter(), 0);
    // Lets the answer to the poll be handled first, so it cannot arrive in the middle of the
    // expiry below.
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));

    // The code expires: both boxes clear, the code and the countdown go.
    bloc->add(ExpireEPaymentQRCodeRequest{});
    ASSERT_TRUE(waitUntil([&] { return !content()->countdown(0); }));
    EXPECT_FALSE(panel()->isScanQR());
    EXPECT_EQ(panel()->code(), QRContentDialog::Code::None);
    // The ticker has to go with the code, or polls would continue for a code that is no longer
    // shown.
    EXPECT_EQ(clock.activeTickers(), 0);
}

TEST_F(EPaymentDialog, EachKindOfReplyShowsItsOwnCodeArea)
{
    // A small picture served for the image URL.
    QImage served(40, 40, QImage::Format_RGB32);
    // A plain black square holds no QR code, which is enough: the case checks that the picture is
    // shown, not what it says.
    served.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    served.save(&buffer, "PNG");
    // The fault mechanism serves here as an ordinary route that answers 200 with the picture.
    server.setFault("GET", "/e-payment/qr.png",
                    RouteFault::raw(200, png.toStdString(), "image/png"));

    struct Case
    {
        const char *name;
        int dataReturnType;
        bool servedImage;
        bool pax;
        QRContentDialog::Code code;
        bool countdown;
        int pollType;
    };
    // Kinds 1, 0 and 3 of the reply, with kind 1 tried with and without the served picture; kind 2
    // has its own test above. A redirect shows no code and starts no countdown, so nothing is
    // polled. The terminal asks with type 2 where the scan cases ask with type 1.
    const Case cases[] = {
        {"image URL served", 1, true, false, QRContentDialog::Code::Image, true, 1},
        {"image URL broken", 1, false, false, QRContentDialog::Code::FallbackQr, true, 1},
        {"redirect", 0, false, false, QRContentDialog::Code::None, false, 0},
        {"terminal", 3, false, true, QRContentDialog::Code::Terminal, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The server data outlives a case, so the picture address is erased when it is not wanted;
        // the second case would otherwise load the picture of the first.
        setEPayments([&](Json &e) {
            e["data_return_type"] = c.dataReturnType;
            if (c.servedImage)
                e["qr_code_url"] = server.baseUrl().toStdString() + "/api/e-payment/qr.png";
            else
                e.erase("qr_code_url");
        });
        server.requests().clear();
        openDialog();
        tapOn(c.pax ? panel()->usePaxControl() : panel()->scanToPaymentControl());
        const auto info = server.requests().last("POST", "/api/pos/epayment-info/");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->json().value("type", Json()), Json(c.pax ? 2 : 1));
        // The picture is loaded by a request of its own that the idle bloc says nothing about,
        // hence the extra wait. For the other kinds the area is settled when tapOn() returns.
        if (c.code == QRContentDialog::Code::Image) {
            ASSERT_TRUE(waitUntil([&] { return panel()->code() == c.code; }, 5000));
        }
        EXPECT_EQ(panel()->code(), c.code);
        EXPECT_EQ(content()->countdown(0) != nullptr, c.countdown);
        if (c.pax) {
            EXPECT_TRUE(panel()->doneControl()) << "done stays offered beside the terminal";
            waitAnimations();
            shot("e-payment-terminal");
        }
        if (c.countdown) {
            clock.advance(1000);
            ASSERT_TRUE(waitUntil([&] { return count("/api/pos/epayment-status/") == 1; }));
            const auto poll = server.requests().last("POST", "/api/pos/epayment-status/");
            EXPECT_EQ(poll->json().value("type", Json()), Json(c.pollType));
        } else {
            // The clock is moved here too, because only a tick that asks nothing shows that no
            // poll was started.
            clock.advance(1000);
            pumpEvents(20);
            EXPECT_EQ(count("/api/pos/epayment-status/"), 0u);
        }
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
        click(content()->backControl(0));
        ASSERT_TRUE(waitUntil([&] { return !content(); }));
        EXPECT_EQ(clock.activeTickers(), 0) << "closing the dialog ends the polls";
        // The dialog is opened again on the same holder, so what this case left behind is cleared:
        // the old result, which would look like a closed dialog, and the code flag of the first
        // payment.
        result.reset();
        eMoney[0]->isShowQR = false;
    }
}

TEST_F(EPaymentDialog, PaidPagesMoveOnAndTheLastClosesWithSuccessOnce)
{
    // The script belongs to one payment method: only the first page is answered "0", paid, by its
    // first poll.
    setEPayments([](Json &e) { e["status_scripts"]["EMoneyMOMO"] = Json::array({"0"}); });
    openDialog();
    tapOn(panel()->scanToPaymentControl());
    clock.advance(1000); // the poll answers "0": paid, on to the next page
    ASSERT_TRUE(waitUntil([&] { return eMoney[0]->isPaid; }));
    waitAnimations();
    EXPECT_EQ(content()->currentPage(), 1);
    EXPECT_FALSE(content()->qrPanel(0)->scanToPaymentControl()) << "a paid page has no controls";

    // The second confirmed by hand: the dialog closes with success, once.
    tapOn(panel()->doneControl());
    // With both payments settled no page is left to turn to, so the dialog ends by itself, with
    // true instead of the false that the back control gives.
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(eMoney[1]->isPaid);
    // The only poll was for the first page; the payment confirmed by hand asks the server nothing.
    EXPECT_EQ(count("/api/pos/epayment-status/"), 1u);
    int closes = 0;
    // Goes through all recorded states, since a second close request would not show in the result,
    // which is already set.
    for (const PaymentState &state : *seen)
        closes += isState<CloseEPaymentDialogRequestSuccess>(state) ? 1 : 0;
    EXPECT_EQ(closes, 1);
}

// The countdown asks for the status every second: a read still unanswered is not asked again,
// and a status read that keeps failing is alerted once, not once a second, until one succeeds.
TEST_F(EPaymentDialog, AFailingStatusReadIsAlertedOnceWhileItKeepsFailing)
{
    setEPayments([](Json &e) { e["status_script"] = Json::array({"1"}); }); // always waiting
    openDialog();
    tapOn(panel()->scanToPaymentControl());
    ASSERT_TRUE(content()->countdown(0));
    // One second of the countdown. The wait for idle handlers is as needed as the one for the
    // request: a tick that falls while a read is unanswered is skipped, and the next count would
    // then never be reached.
    const auto tick = [&](size_t polls) {
        clock.advance(1000);
        ASSERT_TRUE(waitUntil([&] { return count("/api/pos/epayment-status/") == polls; }));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    };
    alerts.clear();

    // A slow answer: the ticks meanwhile ask nothing.
    server.setFault("POST", "/pos/epayment-status/", RouteFault::delay(3000).times(1));
    // Three ticks on the manual clock pass almost at once in real time, well within the 3000 ms
    // the server holds back its answer, so the second and third find the first read still open.
    for (int second = 0; second < 3; ++second) {
        clock.advance(1000);
        pumpEvents(20);
    }
    // Allows 10000 ms because the delayed answer alone takes 3000.
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }, 10000));
    EXPECT_EQ(count("/api/pos/epayment-status/"), 1u);

    // Without times() the fault stays until it is cleared below, so polls 2 to 6 all fail.
    server.setFault("POST", "/pos/epayment-status/", RouteFault::error(500, "serverError"));
    for (size_t polls = 2; polls <= 6; ++polls)
        ASSERT_NO_FATAL_FAILURE(tick(polls));
    EXPECT_EQ(alerts.settle().size(), 1u) << "five failed reads, one alert";
    EXPECT_TRUE(content()->countdown(0)) << "the page keeps counting";

    // The server answers again, "waiting": the countdown goes on showing the time and asking,
    // and the run of failures stays one alert.
    server.clearFault("POST", "/pos/epayment-status/");
    ASSERT_NO_FATAL_FAILURE(tick(7));
    ASSERT_TRUE(content()->countdown(0));
    // Remembered before the next tick, so that the comparison shows the time moving on after the
    // failures.
    const QString shown = content()->countdown(0)->timeText();
    ASSERT_NO_FATAL_FAILURE(tick(8));
    ASSERT_TRUE(content()->countdown(0));
    EXPECT_TRUE(content()->countdown(0)->isTicking());
    EXPECT_NE(content()->countdown(0)->timeText(), shown) << "the time left still counts down";
    EXPECT_EQ(alerts.settle().size(), 1u);
}

TEST_F(EPaymentDialog, APaidPageAndAFailedRequest)
{
    openDialog();
    // Fails only the first request. The single alert, the unticked scan box and the missing
    // countdown show that the page returns to its idle state.
    server.setFault("POST", "/pos/epayment-info/", RouteFault::error(500, "serverError").times(1));
    tapOn(panel()->scanToPaymentControl());
    EXPECT_EQ(alerts.settle().size(), 1u);
    EXPECT_FALSE(panel()->isScanQR());
    EXPECT_FALSE(content()->countdown(0));

    // Reports the first payment as paid directly to the holder, with no request to the server. The
    // dialog then moves on to the next page, so the first tab is clicked to return to the paid
    // one.
    send(EPaymentRequestSuccess{eMoney[0]});
    waitAnimations();
    click(content()->tab(0));
    waitAnimations();
    EXPECT_FALSE(panel()->doneControl());
    shot("e-payment-paid");
}

TEST_F(EPaymentDialog, ACashierBelowThePaymentLevelIsAskedForAPasswordFirst)
{
    // Replaces the manager signed in by SetUp before the dialog opens, so the controls meet a user
    // whose level is too low.
    signIn(QStringLiteral("10"));
    openDialog();
    click(panel()->scanToPaymentControl()->findChild<QWidget *>("authorize_tap_area"));
    ASSERT_TRUE(waitUntil([&] { return window.findChild<InputPassword *>() != nullptr; }));
    // Leaves time for a request sent in spite of the prompt to arrive; checked at once, the zero
    // count would prove little.
    pumpEvents(50);
    EXPECT_FALSE(panel()->isScanQR());
    EXPECT_EQ(count("/api/pos/epayment-info/"), 0u);
}

} // namespace
