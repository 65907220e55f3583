// The handheld e-money page on the payment screen's order-detail holder, driven by touch in the
// 390x844 window against the stand-in store server, on the manual clock: the method tiles, the QR
// code and the terminal prompt, the countdown and its status polls, the done button, settling the
// order, refusals and the way back.

#include "tests/integration/handheld_emoney_receipt/emoney_receipt_fixture.h"

#include "app/core/app_data.h"
#include "app/view_mobile/common/option_page_view.h"
#include "app/widgets/payment/time_counting.h"
#include "tests/support/printer_simulator.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <ZXing/ReadBarcode.h>

namespace brevane::test {
namespace {

using mobile::EmoneyPage;
using mobile::PaymentEmoney;

std::string decodedQr(const QImage &picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdWString(result.text()).toStdString() : std::string();
}

class PaymentEmoneyTest : public HandheldEmoneyReceipt
{
protected:
    void SetUp() override
    {
        HandheldEmoneyReceipt::SetUp();
        // The receipt of a settled order goes to the printer simulator.
        printer.start();
        AppData::instance().printerType = QStringLiteral("0");
        AppData::instance().printerInformation = printer.address();
    }
    void TearDown() override
    {
        HandheldEmoneyReceipt::TearDown();
        AppData::instance().reset();
    }

    // Opens the page from the opener, over an order paid half by each wallet.
    PaymentEmoney *openPage(bool withLotus = true, double momo = 100000)
    {
        payByEMoney(momo, withLotus);
        tickersBefore = clock.activeTickers();
        click(opener->emoney);
        EXPECT_TRUE(waitUntil([&] { return qobject_cast<PaymentEmoney *>(page()) != nullptr; }));
        screen = qobject_cast<PaymentEmoney *>(page());
        pumpEvents(10);
        return screen;
    }
    EmoneyPage *shown() { return screen->page(screen->pager()->current()); }
    // Taps a method tile of the page shown and waits for the holder's answer.
    void choose(bool qr)
    {
        click(qr ? shown()->qrTile() : shown()->paxTile());
        ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
        pumpEvents(5);
    }
    // One second of the countdown, and the status request it sent answered.
    void tick()
    {
        clock.advance(1000);
        ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
        pumpEvents(5);
    }
    void swipe(bool toNext)
    {
        ASSERT_TRUE(waitUntil([&] { return !screen->pager()->isTurning(); }));
        QWidget *on = shown()->name();
        const QPoint from = on->rect().center();
        const QPoint to = from + QPoint(toNext ? -150 : 150, 4);
        sendMouse(on, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(on, QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(on, QEvent::MouseButtonRelease, to, Qt::NoButton);
        ASSERT_TRUE(waitUntil([&] { return !screen->pager()->isTurning(); }));
        ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
        pumpEvents(5);
    }
    std::optional<EPaymentInformation> information()
    {
        const auto *s = get_if<GetInfoEPaymentInformationSuccess>(&holder().state());
        return s ? s->information : std::nullopt;
    }
    size_t statusRequests() { return count("POST", "/pos/epayment-status/"); }
    size_t payments() { return count("POST", "/pos/table-payment/"); }
    // The countdown's ticker is the only one the page adds.
    bool countdownTicking() { return clock.activeTickers() > tickersBefore; }
    bool backOnOpener()
    {
        return waitUntil([&] { return page() == opener; });
    }

    PrinterSimulator printer;
    // Null once the page is closed: the last wallet paid unwinds it.
    QPointer<PaymentEmoney> screen;
    int tickersBefore = 0;
};

TEST_F(PaymentEmoneyTest, OnePageAWalletInItsColoursAndTheTilesChooseOneMethod)
{
    setScript("MOMO", Json::array({"1"}));
    openPage();
    ASSERT_EQ(screen->pageCount(), 2);
    EXPECT_EQ(screen->page(0)->payment()->code, "MOMO");
    EXPECT_EQ(screen->page(1)->payment()->code, "LOTUSPAY");
    EXPECT_TRUE(screen->page(0)->amount()->text().contains(QStringLiteral("100,000")))
        << screen->page(0)->amount()->text().toStdString();
    // Before any choice: the done button alone.
    EXPECT_TRUE(shown()->doneButton() && !shown()->countdown() && !shown()->qrCode());
    saveEmoneyShot(*frame, QStringLiteral("01_momo_page"));

    choose(true);
    const RecordedRequest request = *server.requests().last("POST", "/pos/epayment-info/");
    EXPECT_EQ(request.queryItem("payment_type"), paymentType("MOMO"));
    EXPECT_EQ(request.queryItem("method"), "1");
    EXPECT_TRUE(request.json()["amount"].is_number_integer());
    EXPECT_EQ(request.json()["amount"], 100000);
    ASSERT_TRUE(information());
    ASSERT_TRUE(shown()->qrCode());
    EXPECT_TRUE(shown()->qrTile()->isSelected());
    EXPECT_FALSE(shown()->paxTile()->isSelected());
    EXPECT_TRUE(shown()->countdown() && shown()->doneButton());
    pumpEvents(20);
    EXPECT_EQ(decodedQr(shown()->qrCode()->grab().toImage()),
              information()->qrCodeUrl.toStdString());
    tick();
    saveEmoneyShot(*frame, QStringLiteral("02_qr_code_with_countdown"));

    // The terminal afterwards: its prompt, no code, although the QR mark stays on the payment.
    choose(false);
    EXPECT_EQ(server.requests().last("POST", "/pos/epayment-info/")->queryItem("method"), "2");
    EXPECT_TRUE(shown()->payment()->isShowQR.value_or(false));
    EXPECT_FALSE(shown()->qrCode());
    EXPECT_TRUE(shown()->terminalPrompt() && shown()->countdown());
    EXPECT_TRUE(shown()->paxTile()->isSelected());
    EXPECT_FALSE(shown()->qrTile()->isSelected());
    tick();
    saveEmoneyShot(*frame, QStringLiteral("03_terminal_prompt"));

    // Turning the page clears both choices and goes back to the choice of method.
    swipe(true);
    EXPECT_EQ(screen->pager()->current(), 1);
    EXPECT_TRUE(holds_alternative<InitPaymentEmoneyState>(holder().state()));
    EXPECT_FALSE(screen->isQrChosen() || screen->isPaxChosen());
    EXPECT_FALSE(shown()->qrTile()->isSelected() || shown()->paxTile()->isSelected());
    EXPECT_FALSE(countdownTicking());
    saveEmoneyShot(*frame, QStringLiteral("04_lotuspay_page"));
}

TEST_F(PaymentEmoneyTest, TheCountdownFollowsTheClockPollsEveryTickAndExpires)
{
    server.data().updateAll([](Json &documents) {
        documents["epayments"]["expire_in"] = 62;
        return 0;
    });
    setScript("MOMO", Json::array({"1"}));
    openPage();
    choose(true);
    ASSERT_TRUE(information());
    mobile::EmoneyPage *p = shown();
    EXPECT_EQ(p->countdown()->timeText(), "") << "empty until the first tick";
    const auto remaining = [&] {
        return (information()->expireAt * 1000 - clock.now().toMSecsSinceEpoch()) / 1000;
    };
    for (int second = 1; second <= 3; ++second) {
        SCOPED_TRACE(second);
        tick();
        ASSERT_TRUE(p->countdown());
        EXPECT_EQ(p->countdown()->timeText(), TimeCounting::formatRemaining(remaining()));
        EXPECT_EQ(statusRequests(), size_t(second));
        EXPECT_EQ(server.requests().last("POST", "/pos/epayment-status/")->json()["type"], 1);
    }
    EXPECT_TRUE(p->countdown()->timeText().startsWith(QStringLiteral("00:5")))
        << p->countdown()->timeText().toStdString();
    // Runs out: the expiry clears the choices and leaves the done button alone.
    clock.advance(60000);
    ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
    pumpEvents(5);
    EXPECT_FALSE(shown()->countdown());
    EXPECT_FALSE(screen->isQrChosen());
    EXPECT_TRUE(shown()->doneButton());
    EXPECT_FALSE(countdownTicking());
    const size_t polls = statusRequests();
    tick();
    EXPECT_EQ(statusRequests(), polls) << "the timer stopped with the expiry";
}

TEST_F(PaymentEmoneyTest, ARequestAlreadyExpiredEndsAtTheFirstTick)
{
    server.data().updateAll([](Json &documents) {
        documents["epayments"]["expire_in"] = -30;
        return 0;
    });
    openPage();
    choose(false);
    ASSERT_TRUE(shown()->countdown());
    EXPECT_EQ(shown()->countdown()->timeText(), "");
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
    pumpEvents(5);
    // The expiry and one status request, asked with the terminal's method.
    EXPECT_EQ(statusRequests(), 1u);
    EXPECT_EQ(server.requests().last("POST", "/pos/epayment-status/")->json()["type"], 2);
    EXPECT_FALSE(shown()->countdown());
    EXPECT_FALSE(screen->isPaxChosen());
    EXPECT_FALSE(countdownTicking());
}

// How a payment is taken as paid: by a status "0" or by the done button.
enum class PaidBy { Status, Done };

TEST_F(PaymentEmoneyTest, PayingTheFirstWalletSendsNothingMoreAndTheLastPaysTheOrderOnce)
{
    for (const PaidBy by : {PaidBy::Status, PaidBy::Done}) {
        SCOPED_TRACE(by == PaidBy::Status ? "status" : "done");
        if (by == PaidBy::Done) {
            // A fresh order on the same table for the second round.
            handheldOrder = addHandheldDetailOrder(server);
            send(GetOrderDetailList{detailKeys()});
        }
        setScript("MOMO", Json::array({"1", "0"}));
        setScript("LOTUSPAY", Json::array({"0"}));
        openPage();
        const auto pay = [&] {
            if (by == PaidBy::Done) {
                click(shown()->doneButton());
                ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
                pumpEvents(5);
                return;
            }
            choose(true);
            for (int i = 0; i < 3 && screen && !shown()->payment()->isPaid; ++i)
                tick();
        };
        pay();
        ASSERT_TRUE(screen->page(0)->payment()->isPaid);
        EXPECT_TRUE(screen->page(0)->checkImage());
        EXPECT_FALSE(screen->page(0)->countdown());
        EXPECT_EQ(payments(), 0u);
        if (by == PaidBy::Status) {
            EXPECT_EQ(statusRequests(), 2u);
            saveEmoneyShot(*frame, QStringLiteral("05_paid_with_check"));
        } else {
            EXPECT_EQ(statusRequests(), 0u) << "done asks the server nothing";
            EXPECT_EQ(count("POST", "/pos/epayment-info/"), 0u);
        }
        // A paid payment takes no new request.
        const size_t asked = count("POST", "/pos/epayment-info/");
        click(shown()->paxTile());
        pumpEvents(5);
        EXPECT_EQ(count("POST", "/pos/epayment-info/"), asked);
        EXPECT_FALSE(shown()->paxTile()->isSelected());

        swipe(true);
        const size_t infos = count("POST", "/pos/epayment-info/");
        pay();
        ASSERT_TRUE(backOnOpener()) << "the finished payment returns to the list";
        ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
        EXPECT_EQ(payments(), 1u);
        EXPECT_TRUE(printer.waitForIdle(10000));
        EXPECT_FALSE(printer.jobs().empty()) << "the receipt is printed";
        EXPECT_EQ(count("POST", "/pos/epayment-info/"), by == PaidBy::Status ? infos + 1 : 0u);
        EXPECT_TRUE(holds_alternative<PaymentSuccessState>(holder().state()));
        EXPECT_FALSE(opener->result.isValid()) << "unwound, not popped with a result";
        server.requests().clear();
    }
}

TEST_F(PaymentEmoneyTest, OneStatusRequestInFlightAndARepeatedFailureAlertedOnce)
{
    setScript("MOMO", Json::array({"1"}));
    openPage();
    choose(true);
    // A server that answers after 3 s: the ticks meanwhile ask nothing.
    server.setFault("POST", "/pos/epayment-status/", RouteFault::delay(3000).times(1));
    for (int second = 0; second < 5; ++second) {
        clock.advance(1000);
        pumpEvents(20);
    }
    EXPECT_EQ(statusRequests(), 1u);
    ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }, 10000));
    tick();
    EXPECT_EQ(statusRequests(), 2u) << "the next tick after the answer asks again";

    // A server that fails every time: five requests, one alert.
    server.setFault("POST", "/pos/epayment-status/", RouteFault::error(500, "serverError"));
    for (int second = 0; second < 5; ++second)
        tick();
    EXPECT_EQ(statusRequests(), 7u);
    ASSERT_TRUE(waitUntil([&] { return !openDialogs().isEmpty(); }));
    pumpEvents(50);
    EXPECT_EQ(openDialogs().size(), 1);
    EXPECT_TRUE(shown()->countdown()) << "the page keeps counting";

    // The server answers again, "waiting": the countdown goes on showing the time and asking,
    // and the run of failures stays one alert.
    server.clearFault("POST", "/pos/epayment-status/");
    tick();
    ASSERT_TRUE(shown()->countdown());
    const QString time = shown()->countdown()->timeText();
    tick();
    EXPECT_EQ(statusRequests(), 9u);
    ASSERT_TRUE(shown()->countdown());
    EXPECT_TRUE(countdownTicking());
    EXPECT_NE(shown()->countdown()->timeText(), time) << "the time left still counts down";
    pumpEvents(50);
    EXPECT_EQ(openDialogs().size(), 1);
}

TEST_F(PaymentEmoneyTest, ARefusedPaymentStaysWithItsMessageAndBackClosesWithTrue)
{
    // MoMo alone covers less than the order: paying the order is refused.
    openPage(false, 10000);
    ASSERT_EQ(screen->pageCount(), 1);
    click(shown()->doneButton());
    ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
    ASSERT_TRUE(waitUntil([&] { return !openDialogs().isEmpty(); }));
    pumpEvents(10);
    EXPECT_EQ(page(), screen) << "the page stays";
    auto *message = openDialogs().first()->findChild<QWidget *>(QStringLiteral("emoneyError"));
    ASSERT_TRUE(message);
    EXPECT_EQ(payments(), 0u);
    saveEmoneyShot(*frame, QStringLiteral("06_refused_payment"));
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    pumpEvents(5);

    // Back closes it with true at any moment: after the refusal, and while a countdown runs.
    click(screen->backButton());
    ASSERT_TRUE(backOnOpener());
    EXPECT_TRUE(opener->popped);
    EXPECT_EQ(opener->result, QVariant(true));
    handheldOrder = addHandheldDetailOrder(server);
    send(GetOrderDetailList{detailKeys()});
    setScript("MOMO", Json::array({"1"}));
    openPage();
    choose(false);
    ASSERT_TRUE(countdownTicking());
    click(screen->backButton());
    ASSERT_TRUE(backOnOpener());
    EXPECT_TRUE(opener->popped);
    EXPECT_EQ(opener->result, QVariant(true));
    pumpEvents(10);
    EXPECT_FALSE(countdownTicking());
    const size_t polls = statusRequests();
    tick();
    EXPECT_EQ(statusRequests(), polls);
}

TEST_F(PaymentEmoneyTest, AnEmptyRequestAnswerShowsTheDoneButtonAlone)
{
    openPage();
    server.setFault("POST", "/pos/epayment-info/", RouteFault::reply(200).times(1));
    choose(true);
    ASSERT_TRUE(holds_alternative<GetInfoEPaymentInformationSuccess>(holder().state()));
    EXPECT_FALSE(information());
    EXPECT_TRUE(shown()->doneButton());
    EXPECT_FALSE(shown()->countdown() || shown()->qrCode() || shown()->terminalPrompt());
    EXPECT_FALSE(countdownTicking());
}

} // namespace
} // namespace brevane::test
