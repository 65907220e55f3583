/*
 * Drives the handheld's payment screen from a simulated server's order through to the posted
 * payment and, where receipts matter, the jobs a simulated printer received. A test adds an order
 * to the server, opens it with openCheckBill() and then openPayment(), enters amounts by tapping
 * promotion buttons or typing into bill rows, and presses finish. Changes are applied
 * asynchronously, so settled() has to succeed before the order, the applied rows or the finish
 * button are read. A completed payment destroys the screen, which is why tests that finish one
 * watch it through a QPointer and wait for that to turn null.
 */
#include "tests/integration/handheld_settlement/settlement_fixture.h"

#include "app/application/settlement/settlement_gate.h"
#include "app/domain/money/bill_taxes.h"
#include "app/network/api_client.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_mobile/screens/payment/payment_emoney.h"
#include "app/widgets/noto_sans_text.h"
#include "tests/support/receipt_amounts.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>

namespace brevane::test {
namespace {

using mobile::AmountDialog;
using mobile::DetailBill;
using mobile::PaymentScreen;

// Compares the table with the order it was built from, first by label and then by position. The
// label check comes first because the amounts below are read by index: 0 is the subtotal, 2 and 3
// the two VAT rates, 4 the total, 10 the tip and 11 the due.
TEST_F(Settlement, TheAmountsTableShowsTheOrdersFieldsInOrderWithBothTipsAdded)
{
    openCheckBill(addHandheldCheckBillOrder(server));
    PaymentScreen &screen = openPayment();
    const Order &order = bloc().order();
    QStringList labels;
    for (const DetailBill::Row &row : screen.detailBill()->rowData())
        labels << row.label;
    EXPECT_EQ(labels, (QStringList{"Subtotal", "Discount", "VAT 10%", "VAT 8%", "Total", "Cash",
                                   "Card", "Coupon", "E-money", "Other", "Tip", "Due", "Change"}));
    const QList<DetailBill::Row> &rows = screen.detailBill()->rowData();
    EXPECT_EQ(rows[0].amount, order.subTotalAmount);
    EXPECT_EQ(rows[4].amount, order.totalAmount);
    EXPECT_EQ(rows[10].amount, 15000) << "cash and card tips";
    // The tax by rate, worked out from the demo prices less the 10% happy-hour discount: the
    // dishes hold 10% in their prices, each line's tax rounded (beef pho 58,500, chicken pho
    // 54,000, extra beef 13,500, egg 9,000: 5,318 + 4,909 + 1,227 + 818), and the iced coffee
    // has 8% added on top of its 31,500.
    EXPECT_EQ(rows[2].amount, 12272);
    EXPECT_EQ(rows[3].amount, 2520);
    // The receipt's tax figures come from a separate function, so this ties the two together: the
    // same rates in the same order, 10 before 8, with the same rounded amounts as rows 2 and 3.
    EXPECT_EQ(money::billTaxes(order, mobile::AmountRow::decimalDigits()),
              (QList<QPair<QString, double>>{{"10", 12272}, {"8", 2520}}))
        << "the receipt prints the same";
    EXPECT_EQ(rows[11].amount, order.due);
    EXPECT_GT(order.due, 0);
    // Nothing has been entered yet and the due is above 0, so finish must not be available.
    EXPECT_FALSE(screen.finishButton()->isEnabled());
    EXPECT_EQ(screen.appliedRows().size(), order.promotions.size());
    // Opening the check bill and then the payment screen may fetch this master data one time
    // between them; a second request here means a screen loads again what is already there.
    EXPECT_EQ(count("GET", "/pos/master-data/Detail/"), 1u);
}

// Walks one cash payment through its stages: a note added and dropped, an amount one short, a tip,
// then more than enough. Finishing must then leave both screens, post one payment, print, and show
// one success message.
TEST_F(Settlement, CashTypedToAZeroDueFinishesThePaymentAndPrintsTheReceipt)
{
    PrinterSimulator printer;
    // The simulator is started before its address is read into the app's settings, and both happen
    // before the order is opened.
    printer.start();
    AppData::instance().printerType = QStringLiteral("0");
    AppData::instance().printerInformation = printer.address();
    openCheckBill(addHandheldDetailOrder(server));
    PaymentScreen &screen = openPayment();
    QPointer<PaymentScreen> guard(&screen);

    // A bank note counts as cash; typing 0 as the cash received drops it.
    click(buttonOf(*screen.promotionList(), QStringLiteral("CASH500K")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc().order().cashPromotions().size(), 1);
    saveSettlementShot(*frame, QStringLiteral("04_payment_cash_note"));
    doubleTap(billRow(QStringLiteral("payment.cash")));
    ASSERT_TRUE(typeAmount(QStringLiteral("0")));
    ASSERT_TRUE(settled());
    // The note is an entry in the order's promotions while typed cash is a plain amount, so both
    // are checked: typing 0 has to clear the entry as well as the sum.
    EXPECT_TRUE(bloc().order().cashPromotions().isEmpty());
    EXPECT_EQ(bloc().order().cashReceived, 0);

    // A due above 0 keeps finish disabled; the exact amount enables it.
    const double due = bloc().order().due;
    // The next step types one less than the due, which makes sense as an amount only when the due
    // is above 0.
    ASSERT_GT(due, 0);
    doubleTap(billRow(QStringLiteral("payment.cash")));
    // One unit short is the closest amount that must still be refused. With a due of 100,000 this
    // types 99,999, which leaves a due of 1 and finish disabled.
    ASSERT_TRUE(typeAmount(QString::number(qint64(due) - 1)));
    ASSERT_TRUE(settled());
    EXPECT_EQ(bloc().order().due, 1);
    EXPECT_FALSE(screen.finishButton()->isEnabled());
    doubleTap(billRow(QStringLiteral("payment.tip")));
    ASSERT_TRUE(typeAmount(QStringLiteral("2000")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(bloc().order().cashTip, 2000);
    doubleTap(billRow(QStringLiteral("payment.cash")));
    // Typing replaces the cash received and doesn't add to it, so the whole sum is given again:
    // the original due, the 2,000 tip and 5,000 over. With a due of 100,000 that is 107,000. The
    // surplus must leave the due at 0, not below it.
    ASSERT_TRUE(typeAmount(QString::number(qint64(due) + 2000 + 5000)));
    ASSERT_TRUE(settled());
    EXPECT_EQ(bloc().order().due, 0);
    EXPECT_TRUE(screen.finishButton()->isEnabled());
    saveSettlementShot(*frame, QStringLiteral("05_payment_ready"));

    click(screen.finishButton());
    // The guard turns null when the payment screen is destroyed. After this wait `screen` is a
    // dangling reference, so the checks below use the navigator, the server, the printer and the
    // frame instead.
    ASSERT_TRUE(waitUntil([&] { return !guard && !checkBill; }, 20000));
    EXPECT_EQ(navigator().currentRoute().name, mobile::Routes::outlet);
    ASSERT_EQ(payments(), 1u);
    const auto sent = server.requests().last("POST", "/pos/table-payment/");
    EXPECT_EQ(sent->queryItem("is_checkbill"), std::optional<std::string>("false"));
    EXPECT_EQ(sent->queryItem("num_decimal_places"), std::optional<std::string>("0"));
    // The print job may arrive after the screens have closed, so it gets a wait of its own before
    // front() is called on the list.
    ASSERT_TRUE(waitUntil([&] { return !printer.jobs().isEmpty(); }, 15000));
    EXPECT_FALSE(printer.jobs().front().rasters.isEmpty());
    int successes = 0;
    // Counts the matching messages instead of looking for one, so that a success reported twice
    // fails too.
    for (SnackBar *bar : frame->findChildren<SnackBar *>())
        successes += bar->text() == "Payment received" ? 1 : 0;
    EXPECT_EQ(successes, 1) << "one success message";
}

// With receipts split by tax, the receipts of one payment add up to the receipt the server
// keeps: their totals, the cash and the change, whether the cash was typed or a note tapped, and
// whether the payment's reply came or was lost and the next Finish found it recorded; and no
// receipt gives back change beyond the cash it shows. Each carries the server's check number, and
// the handheld's printer gets no drawer pulse.
class SplitByTaxSettlement : public Settlement,
                             public ::testing::WithParamInterface<std::tuple<bool, bool>>
{
};

// Runs for the four pairs of typed cash or tapped note, and answered or lost reply. Both ways of
// paying must reach the same 200,000 in cash, and both reply cases must end with one post and the
// same printed receipts.
TEST_P(SplitByTaxSettlement, ReceiptsAddUpToTheServersReceipt)
{
    const auto [note, replyLost] = GetParam();
    PrinterSimulator printer;
    printer.start();
    AppData &data = AppData::instance();
    data.printerType = QStringLiteral("0");
    data.printerInformation = printer.address();
    const bool splitBefore = data.splitBill;
    const bool templateBefore = data.isUseTemplate;
    // AppData is shared by the whole process, so the two switches are put back when the test
    // leaves this scope. A failed ASSERT returns from the function early, and the guard covers
    // that exit as well.
    const auto restore = qScopeGuard([&] {
        data.splitBill = splitBefore;
        data.isUseTemplate = templateBefore;
    });
    data.splitBill = true;
    data.isUseTemplate = true;
    env.settings.receipt([](ReceiptConfig::Settings &s) {
        s.receiptTemplate = amountsReceiptTemplate();
        // The check number is printed as a QR code so that it can be read back from the receipt's
        // image at the end of the test.
        s.receiptTemplate.push_back(Json{{"type", "qr"}, {"value", "check {{:checkNumber}}"}});
    });

    // The order holds lines at 10 % and at 8 %: two receipts.
    const Json order = addHandheldDetailOrder(server);
    // Finds the server's receipt for this order by sequence and open date together. Until the
    // payment is recorded it returns a null Json, for which is_object() is false, so callers can
    // poll it.
    const auto recorded = [&] {
        Json found;
        for (const Json &receipt : server.data().get("receipts")) {
            if (receipt.value("order_sequence", Json()) == order["order_sequence"] &&
                receipt.value("open_date", Json()) == order["open_date"])
                found = receipt;
        }
        return found;
    };
    openCheckBill(order);
    PaymentScreen &screen = openPayment();
    QPointer<PaymentScreen> guard(&screen);
    // The total must be below 200,000 for the cash to cover the bill and leave change, since the
    // change is part of what the receipts have to add up to.
    ASSERT_LT(bloc().order().totalAmount, 200000);
    if (note) {
        click(buttonOf(*screen.promotionList(), QStringLiteral("CASH200K")));
    } else {
        doubleTap(billRow(QStringLiteral("payment.cash")));
        ASSERT_TRUE(typeAmount(QStringLiteral("200000")));
    }
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc().order().cashReceived, 200000);
    ASSERT_TRUE(screen.finishButton()->isEnabled());
    if (replyLost) {
        // The handheld waits 500 ms while the server holds the post for 1,500 ms, so the handheld
        // gives up about a second before the payment is taken. Both settings must be in place
        // before finish is pressed, and times(1) limits the delay to a single post.
        env.settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(500);
        });
        server.setFault("POST", "/pos/table-payment/", RouteFault::delay(1500).times(1));
        click(screen.finishButton());
        ASSERT_TRUE(waitUntil([&] { return !openDialogs().isEmpty() && idle(); }, 20000));
        closeDialogs();
        // The late payment reaches the server; the next Finish finds it recorded.
        ASSERT_TRUE(waitUntil([&] { return recorded().is_object(); }, 20000));
        // The normal timeout returns before the second finish, so that its requests aren't cut off
        // after half a second as well.
        env.settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = ApiClient::kDefaultReplyTimeout;
        });
        // The first finish got no reply, so it must have printed nothing and left the screen open
        // for another try. Receipts printed at this point would be mixed up with those counted
        // below.
        EXPECT_TRUE(printer.jobs().isEmpty());
        ASSERT_TRUE(guard);
    }
    click(screen.finishButton());
    ASSERT_TRUE(waitUntil([&] { return !guard && !checkBill; }, 20000));
    // Waits for the two expected receipts and then for the printer to go quiet, so that a late
    // extra job is on the list before the receipts are compared.
    ASSERT_TRUE(printer.waitForJobs(2, 30000));
    ASSERT_TRUE(printer.waitForIdle(15000));
    // In the lost-reply case finish was pressed twice, yet one post is expected: the second press
    // has to find the recorded payment instead of sending it again.
    EXPECT_EQ(payments(), 1u) << "posted once";

    const Json receipt = recorded();
    ASSERT_TRUE(receipt.is_object());
    EXPECT_EQ(receiptAmounts(receipt).cash, 200000);
    // The helper's fatal failures end the helper alone; this macro makes them end the test too.
    ASSERT_NO_FATAL_FAILURE(expectPiecesOf(receipt, printer, 2));
    // The number is padded with zeros to six digits, so check number 42 is looked for as "check
    // 000042".
    const QString check = QStringLiteral("check %1").arg(receipt.value("check_number", qint64(-1)),
                                                         6, 10, QLatin1Char('0'));
    for (const PrinterJob &job : printer.jobs()) {
        EXPECT_TRUE(job.pulses.isEmpty()) << "a handheld opens no drawer";
        // A job without a raster has no image to read marks from. The drawer pulse check stands
        // above this line so that it covers those jobs too.
        if (job.rasters.isEmpty())
            continue;
        const QStringList marks = receiptMarks(job.image());
        EXPECT_TRUE(marks.contains(check)) << marks.join("|").toStdString();
    }
}

// Combines the two flags into four runs with names such as "CashTypedAnswered" and
// "ANoteTappedReplyLost". The names must be unique and hold no spaces, as the test framework
// requires.
INSTANTIATE_TEST_SUITE_P(
    CashAndReply, SplitByTaxSettlement, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<bool, bool>> &info) {
        return std::string(std::get<0>(info.param) ? "ANoteTapped" : "CashTyped") +
               (std::get<1>(info.param) ? "ReplyLost" : "Answered");
    });

// A payment the server records well after the handheld stopped waiting for its reply (the post
// held at the server past the give-up, the server's clock moved on by the time it was held) is
// asked about, naming the figures, the staff member and the time: "Taken here" prints the
// receipt once; the highlighted answer, Enter and the back key print nothing, and the order is
// shown paid elsewhere.
enum class LateAnswer { TakenHere, Tapped, Enter, Back };

class LatePayment : public Settlement, public ::testing::WithParamInterface<LateAnswer>
{
};

// Every answer shares the same start: a post that outlives the handheld's wait, then a second
// finish that brings up the question. The answer decides how the dialog is closed and which of the
// two endings is checked; one post and no pending settlement are expected in both.
TEST_P(LatePayment, IsAskedAboutAndOnlyTakenHerePrints)
{
    const LateAnswer answer = GetParam();
    PrinterSimulator printer;
    printer.start();
    AppData::instance().printerType = QStringLiteral("0");
    AppData::instance().printerInformation = printer.address();
    const Json order = addHandheldDetailOrder(server);
    openCheckBill(order);
    PaymentScreen &screen = openPayment();
    QPointer<PaymentScreen> guard(&screen);
    const double due = bloc().order().due;
    doubleTap(billRow(QStringLiteral("payment.cash")));
    ASSERT_TRUE(typeAmount(QString::number(qint64(due))));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.finishButton()->isEnabled());

    // The handheld gives up after half a second; the server takes the post five seconds later.
    env.settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = std::chrono::milliseconds(500); });
    // The post is held ten times longer than the handheld waits, 5,000 ms against 500 ms, so the
    // failure is shown and closed while the payment is still unrecorded.
    server.setFault("POST", "/pos/table-payment/", RouteFault::delay(5000).times(1));
    click(screen.finishButton());
    ASSERT_TRUE(waitUntil([&] { return !openDialogs().isEmpty() && idle(); }, 20000));
    closeDialogs();
    env.settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = ApiClient::kDefaultReplyTimeout; });
    // By the server's clock the post was held this long.
    server.setClockAhead(answer == LateAnswer::TakenHere ? std::chrono::seconds(40)
                                                         : std::chrono::minutes(5));
    // Stays null until the server holds a receipt with this order's sequence and open date. The
    // copy kept here also supplies the payment time expected in the question.
    Json receipt;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const Json &r : server.data().get("receipts")) {
                if (r.value("order_sequence", Json()) == order["order_sequence"] &&
                    r.value("open_date", Json()) == order["open_date"])
                    receipt = r;
            }
            return receipt.is_object();
        },
        20000));
    // The payment is on the server now, but nobody has said it was taken here, so nothing may have
    // printed yet.
    EXPECT_TRUE(printer.jobs().isEmpty());
    ASSERT_TRUE(guard);

    // Finish again: the way back reads the server and asks.
    click(screen.finishButton());
    QDialog *question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const QList<QDialog *> open = openDialogs(QStringLiteral("mobileConfirmDialog"));
        question = open.isEmpty() ? nullptr : open.front();
        return question != nullptr;
    }));
    pumpEvents(50);
    auto *text = question->findChild<TextElement *>(QStringLiteral("questionText"));
    ASSERT_TRUE(text);
    const QDateTime timed = QDateTime::fromString(
        QString::fromStdString(receipt.value("time_payment", std::string())), Qt::ISODate);
    // The figure is expected with comma grouping, as in 150,000. The text uses %1 twice, and the
    // one argument fills both places because the payment was all cash.
    const QString figure = QLocale(QStringLiteral("en_US")).toString(qint64(due));
    EXPECT_EQ(text->text(),
              QStringLiteral("A payment of %1 (Cash %1) by Nguyen Thi Mai was recorded at %2, "
                             "after this till stopped waiting. Was it taken here?")
                  .arg(figure, timed.toString(QStringLiteral("HH:mm"))));
    auto *safe = question->findChild<QPushButton *>(QStringLiteral("action.notTakenHere"));
    auto *other = question->findChild<QPushButton *>(QStringLiteral("action.takenHere"));
    ASSERT_TRUE(safe && other);
    // The default button is the answer that prints nothing, so a hasty Enter can't claim a payment
    // taken elsewhere.
    EXPECT_TRUE(safe->isDefault());
    saveSettlementShot(*frame, QStringLiteral("late_payment_question"));
    switch (answer) {
    case LateAnswer::TakenHere:
        click(other);
        break;
    case LateAnswer::Tapped:
        click(safe);
        break;
    case LateAnswer::Enter: {
        // The key goes where the dialog put the keyboard.
        QWidget *focused = QApplication::focusWidget();
        // The key must land inside the dialog; sent to a widget behind it, it would say nothing
        // about what Enter answers.
        ASSERT_TRUE(focused && question->isAncestorOf(focused));
        keyClick(focused, Qt::Key_Return);
        break;
    }
    case LateAnswer::Back:
        keyClick(question, Qt::Key_Back);
        break;
    }
    if (answer == LateAnswer::TakenHere) {
        ASSERT_TRUE(waitUntil([&] { return !guard && !checkBill; }, 20000));
        ASSERT_TRUE(printer.waitForJobs(1, 15000));
        ASSERT_TRUE(printer.waitForIdle(15000));
        // Leaves a further 300 ms for a second receipt to appear, since the count below is meant
        // to catch one printed twice.
        pumpEvents(300);
        int receipts = 0;
        for (const PrinterJob &job : printer.jobs())
            receipts += job.rasters.isEmpty() ? 0 : 1;
        EXPECT_EQ(receipts, 1) << "one receipt";
    } else {
        // The other three answers lead to a further dialog instead of closing the screen. It is
        // left open until the checks are done, then closed.
        ASSERT_TRUE(waitUntil([&] { return !openDialogs().isEmpty() && idle(); }, 20000));
        pumpEvents(300);
        EXPECT_TRUE(guard) << "the order stays on screen, shown paid";
        if (guard) {
            EXPECT_FALSE(screen.finishButton()->isEnabled());
        }
        EXPECT_TRUE(printer.jobs().isEmpty()) << "nothing printed";
        closeDialogs();
    }
    EXPECT_EQ(payments(), 1u) << "posted once";
    // Whichever answer was given, the matter is closed: the order may not stay marked as waiting
    // for a payment's outcome.
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(order)));
    server.setClockAhead(std::chrono::milliseconds(0));
}

INSTANTIATE_TEST_SUITE_P(Answers, LatePayment,
                         ::testing::Values(LateAnswer::TakenHere, LateAnswer::Tapped,
                                           LateAnswer::Enter, LateAnswer::Back),
                         [](const ::testing::TestParamInfo<LateAnswer> &info) {
                             switch (info.param) {
                             case LateAnswer::TakenHere:
                                 return std::string("TakenHere");
                             case LateAnswer::Tapped:
                                 return std::string("DefaultTapped");
                             case LateAnswer::Enter:
                                 return std::string("Enter");
                             case LateAnswer::Back:
                                 return std::string("BackKey");
                             }
                             // Reached for a value outside the enumerators; it gives the function
                             // a result on every path.
                             return std::string("Unknown");
                         });

// Taps the same note twice, finding the button again each time among those of the tab in view. The
// sums 500,000 and 1,000,000 show that a second tap adds a second note.
TEST_F(Settlement, ATappedNoteKeepsItsTabSoTheNextTapTakesTheSameNote)
{
    openCheckBill(addHandheldDetailOrder(server));
    PaymentScreen &screen = openPayment();
    PromotionList &list = *screen.promotionList();
    PromotionButton *note = buttonOf(list, QStringLiteral("CASH500K"));
    ASSERT_NE(note, nullptr);
    const int cashTab = list.currentTab();
    // Falling back to the first tab is the failure looked for, so the note must sit on another one
    // or the test would prove nothing.
    ASSERT_GT(cashTab, 0) << "not the first tab";

    for (const double received : {500000.0, 1000000.0}) {
        SCOPED_TRACE(received);
        ASSERT_EQ(list.currentTab(), cashTab);
        PromotionButton *shown = nullptr;
        for (PromotionButton *button : list.buttonsOf(list.currentTab())) {
            if (button->promotion().code == QStringLiteral("CASH500K"))
                shown = button;
        }
        ASSERT_NE(shown, nullptr);
        click(shown);
        ASSERT_TRUE(settled());
        // The promotion list has its own bloc, which can finish after the order has settled. The
        // tab is checked once that bloc has reached its loaded state, when a rebuilt list could
        // have lost it.
        ASSERT_TRUE(waitUntil([&] {
            return holds_alternative<GetPromotionMbState>(screen.promotionBloc().state());
        }));
        pumpEvents(20);
        EXPECT_EQ(bloc().order().cashReceived, received);
        EXPECT_EQ(list.currentTab(), cashTab) << "the cash notes stay in view";
    }
}

TEST_F(Settlement, AFailedPaymentKeepsTheScreenAndASecondFinishPaysOnce)
{
    openCheckBill(addHandheldDetailOrder(server));
    PaymentScreen &screen = openPayment();
    QPointer<PaymentScreen> guard(&screen);
    doubleTap(billRow(QStringLiteral("payment.cash")));
    ASSERT_TRUE(typeAmount(QString::number(qint64(bloc().order().due))));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.finishButton()->isEnabled());

    // The fault applies to one post, so the first finish fails with a 500 and the second goes
    // through without further setup.
    server.setFault("POST", "/pos/table-payment/", RouteFault::error(500, "serverError").times(1));
    click(screen.finishButton());
    ASSERT_TRUE(waitUntil([&] { return !openDialogs().isEmpty() && idle() && loaded(); }, 15000));
    pumpEvents(50);
    EXPECT_EQ(openDialogs().size(), 1) << "one alert";
    EXPECT_EQ(page(), &screen) << "the screen stays with the order";
    EXPECT_TRUE(screen.finishButton()->isVisible());
    EXPECT_TRUE(screen.finishButton()->isEnabled());
    closeDialogs();

    click(screen.finishButton());
    ASSERT_TRUE(waitUntil(
        [&] {
            // Dialogs are closed on each poll, so one that opens on the way out can't keep the
            // screen waiting.
            closeDialogs();
            return !guard;
        },
        20000));
    // Both posts count here, the refused one and the accepted one; the stored order's status shows
    // that the second was taken.
    EXPECT_EQ(payments(), 2u);
    const Json stored = serverOrder();
    EXPECT_EQ(stored.value("order_status", ""), "Paid") << stored.dump();
}

// Adding a card to an order without dishes is refused. The refusal must show its own dialog, which
// a tap outside doesn't dismiss, and leave the payment screen in place.
TEST_F(Settlement, ARefusedChangeShowsTheErrorDialogAndTheScreenStays)
{
    openCheckBill(addHandheldEmptyOrder(server));
    PaymentScreen &screen = openPayment();
    click(buttonOf(*screen.promotionList(), QStringLiteral("VISA")));
    ASSERT_TRUE(
        waitUntil([&] { return !openDialogs(QStringLiteral("orderErrorDialog")).isEmpty(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(page(), &screen);
    QDialog *dialog = openDialogs(QStringLiteral("orderErrorDialog")).first();
    saveSettlementShot(*frame, QStringLiteral("06_payment_error"));
    // Only its button closes it.
    click(frame.get(), QPoint(5, 5));
    pumpEvents(10);
    EXPECT_TRUE(dialog->isVisible());
    click(dialog->findChild<QPushButton *>(QStringLiteral("action.ok")));
    pumpEvents(10);
    EXPECT_TRUE(openDialogs(QStringLiteral("orderErrorDialog")).isEmpty());
    EXPECT_EQ(page(), &screen);
}

TEST_F(Settlement, AppliedPaymentsAreEditedAndRemovedOnlyAsTheirTypeAllows)
{
    openCheckBill(addHandheldDetailOrder(server));
    PaymentScreen &screen = openPayment();
    click(buttonOf(*screen.promotionList(), QStringLiteral("VISA")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen.appliedRows().size(), 1);
    doubleTap(screen.appliedRows().first());
    ASSERT_TRUE(typeAmount(QStringLiteral("50000")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(bloc().order().promotions.first()->customizeValue, 50000);
    EXPECT_EQ(bloc().order().credit, 50000);
    saveSettlementShot(*frame, QStringLiteral("07_payment_card"));
    // The rows are rebuilt within the click of the remove button, which outlives that click.
    QPointer<QToolButton> remove = screen.appliedRows().first()->deleteButton();
    click(remove);
    // Checked straight after the click, before events are processed again: the row's removal has
    // to be deferred, because destroying a button while its click is being handled would crash.
    EXPECT_FALSE(remove.isNull()) << "deleted inside its own click";
    ASSERT_TRUE(settled());
    EXPECT_TRUE(bloc().order().promotions.isEmpty());

    struct Case
    {
        const char *type;
        bool paid;
        bool removable;
        bool editable;
    };
    // Being paid locks an e-money entry against both removal and editing, while a paid Credit
    // entry can still be edited. Unpaid is the one type here that can't be removed although it
    // isn't marked paid.
    for (const Case &c : {Case{"EMoney", false, true, true}, Case{"EMoney", true, false, false},
                          Case{"Cash", false, true, true}, Case{"Voucher", false, true, true},
                          Case{"Discount", false, true, true}, Case{"Unpaid", false, false, true},
                          Case{"Credit", true, false, true}}) {
        Promotion p;
        p.type = QString::fromLatin1(c.type);
        p.isPaid = c.paid;
        EXPECT_EQ(mobile::payment_screen::AppliedRow::isRemovable(p), c.removable) << c.type;
        EXPECT_EQ(mobile::payment_screen::AppliedRow::isEditable(p), c.editable) << c.type;
    }
}

TEST(AmountDialogText, TakesDecimalsOnlyAsTheCurrencyHasThem)
{
    struct Case
    {
        const char *text;
        int digits;
        bool accepted;
    };
    // Ten digits is the limit, and decimals count towards it: 12345678.90 passes and 123456789.01,
    // with eleven, does not. Point and comma both work as the separator, at most once, and a
    // currency without decimals takes neither. Signs and exponents are refused.
    for (const Case &c :
         {Case{"12345", 0, true}, Case{"12.5", 0, false}, Case{"12.50", 2, true},
          Case{"12,50", 2, true}, Case{"12.505", 2, false}, Case{"1.2.3", 2, false},
          Case{"1234567890", 0, true}, Case{"12345678901", 0, false}, Case{"12345678.90", 2, true},
          Case{"123456789.01", 2, false}, Case{"-5", 2, false}, Case{"1e5", 2, false}}) {
        EXPECT_EQ(AmountDialog::acceptsText(QString::fromLatin1(c.text), c.digits), c.accepted)
            << c.text << " with " << c.digits;
    }
    EXPECT_EQ(AmountDialog::amountOf(QStringLiteral("12,50")), 12.5);
}

class TwoDecimalSettlement : public Settlement
{
protected:
    // Set in the constructor because the test framework runs that before SetUp(), so the currency
    // is in place before the test opens an order.
    TwoDecimalSettlement() { currency = QStringLiteral("USD"); }
};

TEST_F(TwoDecimalSettlement, CentsTypedAsCashAreTaken)
{
    openCheckBill(addHandheldDetailOrder(server));
    ASSERT_EQ(bloc().decimalPlaces(), 2);
    openPayment();
    doubleTap(billRow(QStringLiteral("payment.cash")));
    ASSERT_TRUE(typeAmount(QStringLiteral("12.50"), QStringLiteral("11_amount_dialog")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(bloc().order().cashReceived, 12.5);
}

// Two payments with the same wallet differ in the entry's amount: above 0, finish opens the
// e-money page and posts nothing; at 0, finish posts the payment itself.
TEST_F(Settlement, AnUnpaidEMoneyAmountOpensTheEMoneyPageAndAZeroOnePaysDirectly)
{
    openCheckBill(addHandheldDetailOrder(server));
    PaymentScreen &screen = openPayment();
    QPointer<PaymentScreen> guard(&screen);
    // E-money of the whole amount: finishing opens the e-money page, and the back arrow (no
    // e-money paid yet) returns with true, which reloads after 2 s.
    click(buttonOf(*screen.promotionList(), QStringLiteral("MOMO")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc().order().due, 0);
    ASSERT_GT(bloc().order().promotions.first()->applyValueInclude, 0);
    click(screen.finishButton());
    auto *emoney = pageAs<mobile::PaymentEmoney>();
    ASSERT_NE(emoney, nullptr);
    EXPECT_EQ(payments(), 0u);
    emoney->back();
    ASSERT_TRUE(waitUntil([&] { return page() == &screen; }));
    EXPECT_TRUE(screen.reloadTimer()->isActive());
    EXPECT_EQ(screen.reloadTimer()->interval(), 2000);

    // E-money of amount 0 (cash covers the bill) pays directly and stays on the order.
    ASSERT_TRUE(waitUntil([&] { return !screen.reloadTimer()->isActive() && idle(); }, 5000));
    click(screen.appliedRows().first()->deleteButton());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(bloc().order().promotions.isEmpty());
    doubleTap(billRow(QStringLiteral("payment.cash")));
    // Cash for the full total leaves nothing due, so the wallet tapped next gets an entry of 0,
    // which is the case wanted here.
    ASSERT_TRUE(typeAmount(QString::number(qint64(bloc().order().totalAmount))));
    ASSERT_TRUE(settled());
    click(buttonOf(*screen.promotionList(), QStringLiteral("MOMO")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc().order().due, 0);
    ASSERT_EQ(bloc().order().promotions.size(), 1);
    ASSERT_EQ(bloc().order().promotions.first()->applyValueInclude, 0);
    click(screen.finishButton());
    ASSERT_TRUE(waitUntil(
        [&] {
            closeDialogs();
            return !guard;
        },
        20000));
    EXPECT_EQ(payments(), 1u);
}

TEST_F(Settlement, AWalletTappedAgainKeepsItsOneEntryAndItsTrashTakesOnlyThatEntry)
{
    openCheckBill(addHandheldDetailOrder(server));
    PaymentScreen &screen = openPayment();
    click(buttonOf(*screen.promotionList(), QStringLiteral("MOMO")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc().order().due, 0);
    const double total = bloc().order().totalAmount;
    ASSERT_EQ(bloc().order().promotions.size(), 1);
    EXPECT_EQ(bloc().order().promotions.first()->applyValueInclude, total);

    // The wallet already holds the due: a second tap adds no entry of nothing beside it.
    click(buttonOf(*screen.promotionList(), QStringLiteral("MOMO")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen.appliedRows().size(), 1);
    ASSERT_EQ(bloc().order().promotions.size(), 1);
    EXPECT_EQ(bloc().order().promotions.first()->applyValueInclude, total);
    EXPECT_EQ(bloc().order().due, 0);
    saveSettlementShot(*frame, QStringLiteral("10_wallet_tapped_twice"));

    // Once that entry is paid (as the e-money page marks it), a tap makes a new entry for what
    // is left; its trash takes that entry alone, never the paid one.
    bloc().order().promotions.first()->isPaid = true;
    // Setting the flag on the order doesn't redraw anything by itself; the event makes the screen
    // take up the changed order.
    bloc().add(ReloadOrderSuccessEvent{});
    ASSERT_TRUE(settled());
    click(buttonOf(*screen.promotionList(), QStringLiteral("MOMO")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen.appliedRows().size(), 2);
    // The new entry is the last row. The checks below confirm that the entry left is the paid one
    // and that it still covers the total.
    click(screen.appliedRows().last()->deleteButton());
    ASSERT_TRUE(settled());
    ASSERT_EQ(bloc().order().promotions.size(), 1) << "the paid entry stays";
    EXPECT_TRUE(bloc().order().promotions.first()->isPaid);
    EXPECT_EQ(bloc().order().promotions.first()->applyValueInclude, total);
    EXPECT_EQ(bloc().order().due, 0);
    bloc().order().promotions.first()->isPaid = false;
}

// Tries both ways of losing a confirmed e-money payment, leaving the screen and deleting the
// entry, and then shows that the arrow works again once the paid mark is gone.
TEST_F(Settlement, ThePaymentBackArrowIsDeadWhileAPaidEMoneyIsOnTheOrder)
{
    openCheckBill(addHandheldDetailOrder(server));
    PaymentScreen &screen = openPayment();
    click(buttonOf(*screen.promotionList(), QStringLiteral("MOMO")));
    ASSERT_TRUE(settled());
    // The e-money payment confirmed (as the e-money page does when the customer has paid).
    bloc().order().promotions.first()->isPaid = true;
    bloc().add(ReloadOrderSuccessEvent{});
    ASSERT_TRUE(settled());
    screen.backButton()->click();
    pumpEvents(20);
    EXPECT_EQ(page(), &screen);
    ASSERT_EQ(screen.appliedRows().size(), 1);
    click(screen.appliedRows().first()->deleteButton());
    ASSERT_TRUE(settled());
    EXPECT_EQ(bloc().order().promotions.size(), 1) << "a paid e-money cannot be removed";
    // No reload event follows this change, so the arrow has to go by the order's state at the
    // moment it is pressed.
    bloc().order().promotions.first()->isPaid = false;
    screen.backButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page() == checkBill; }));
}

} // namespace
} // namespace brevane::test
