// The settle screen: its cash formulas, its summary, and the settle against the stand-in server
// and the printer simulator.
#include "app/view_desktop/screens/settle_pos_screen/settle_cash_formulas.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_screen.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_summary.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/summary/pos_summary.h"
#include "app/widgets/summary/summary_item.h"
#include "app/widgets/summary/summary_list.h"
#include "tests/integration/top_screens/top_screen_fixture.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/shown_widgets.h"

#include "app/ui_kit/text_element.h"

#include <QLabel>
#include <QScrollBar>

using namespace brevane;
using namespace brevane::test;

namespace {

// Builds a cash movement with the two fields the balance needs, its type and its amount. The
// amount is given as positive for both types; the type decides the sign.
CashInOut movement(const char *type, double amount)
{
    CashInOut line;
    line.paymentType = QString::fromLatin1(type);
    line.totalAmountByPrice = amount;
    return line;
}

// The formulas are checked by themselves, without a screen or a server. The amounts are whole
// numbers, which a double holds exactly, so comparing for equality is sound.
TEST(SettleCashFormulas, TheFiguresOfTheDrawer)
{
    // One row of the table holds three inputs and the two results expected from them. The figure
    // entered is -1 when the cashier has typed nothing.
    struct Case
    {
        double counted;
        double openCash;
        double entered;
        double tomorrow;
        double deposit;
    };
    // With nothing entered, tomorrow's cash is the smaller of count and opening cash: 1500 against
    // 1000 leaves 1000 and deposits 500. An entry of 300 replaces that and deposits 1200. An entry
    // of 0 counts as no entry. When 300 is entered and 200 counted, the deposit stops at 0 and
    // does not go negative.
    const Case cases[] = {
        {800, 1000, -1, 800, 0},  {1500, 1000, -1, 1000, 500}, {1500, 1000, 300, 300, 1200},
        {200, 1000, 300, 300, 0}, {1500, 1000, 0, 1000, 500},  {0, 1000, -1, 0, 0},
    };
    for (const Case &c : cases) {
        const double tomorrow =
            SettleCashFormulas::tomorrowOpenCash(c.entered, c.openCash, c.counted);
        EXPECT_EQ(tomorrow, c.tomorrow) << c.counted << " entered " << c.entered;
        // The deposit is worked out from the figure just computed, so the two formulas are tested
        // in the order in which they depend on each other.
        EXPECT_EQ(SettleCashFormulas::bankDeposit(c.counted, tomorrow), c.deposit) << c.counted;
    }
    // Money in adds and money out subtracts: 100 - 30 = 70.
    const double balance =
        SettleCashFormulas::cashInOutBalance({movement("CashIn", 100), movement("CashOut", 30)});
    EXPECT_EQ(balance, 70);
    // The drawer must hold the cash sales, the opening cash and the balance of the movements: 400
    // + 1000 + 70 = 1470.
    EXPECT_EQ(SettleCashFormulas::drawerMustHave(400, 1000, balance), 1470);
    EXPECT_EQ(SettleCashFormulas::cashInOutBalance({}), 0);
    // The net sale is the total less its tax, 1100 - 100 = 1000. Without totals it is 0, so a
    // caller need not check for them first.
    Settle totals;
    totals.totalAmount = 1100;
    totals.totalTaxExclude = 100;
    EXPECT_EQ(SettleCashFormulas::netSale(totals), 1000);
    EXPECT_EQ(SettleCashFormulas::netSale(std::nullopt), 0);
}

TEST(SettlePosSummaryRows, EighteenRowsInOrderWithTheirBreakdowns)
{
    Settle totals;
    totals.cash = 400;
    // A negative zero would print as "-0" if its sign were kept. The discount row below shows that
    // it is dropped.
    totals.billDiscountByPrice = -0.0;
    ReceiptTax tax;
    tax.taxName = QStringLiteral("VAT 10%");
    tax.taxValue = 90;
    totals.taxList = {tax};
    // The figures agree with one another: a balance of 70, 1400 on hand and 1470 that the drawer
    // must have. The last row is then 1400 - 1470 = -70.
    const auto rows = SettlePosSummary::rows(totals, 70, 1400, 1470, 0);
    QStringList keys;
    QStringList expandable;
    for (const auto &row : rows) {
        keys << row.key;
        if (row.expandable)
            expandable << row.key;
    }
    // The order is part of the check, and the checks by index further down rely on it: 2 is the
    // discount, 3 the VAT, 14 the cash movements and 17 the difference.
    EXPECT_EQ(keys, (QStringList{"payment.subTotal", "payment.serviceCharge", "payment.discount",
                                 "payment.VAT", "payment.gcSales", "payment.total",
                                 "payment.coupon", "payment.credit", "payment.tipCredit",
                                 "payment.cash", "payment.tipCash", "payment.accountReceivable",
                                 "payment.other", "payment.eMoney", "payment.cashInOut",
                                 "payment.drawerMustHave", "cashOnHand", "difference"}));
    // These totals hold no payments, yet the coupon, credit and e-money rows can be expanded. That
    // property belongs to the row and does not wait for something to list.
    EXPECT_EQ(expandable, (QStringList{"payment.discount", "payment.VAT", "payment.coupon",
                                       "payment.credit", "payment.eMoney"}));
    EXPECT_EQ(rows[2].value, "0") << "negative zero shows 0";
    // The single entry of the tax list becomes the single child of the VAT row, named after the
    // tax.
    EXPECT_EQ(rows[3].children.size(), 1);
    EXPECT_EQ(rows[3].children[0].first, "VAT 10%");
    EXPECT_EQ(rows[14].value, "70");
    EXPECT_EQ(rows[17].value, "-70") << "the drawer is short";
}

// The fixture signs in and clears what would block a settle, but it fetches nothing yet. A test
// can still change the settings or set a fault before the POS is loaded, as the one for the
// secondary POS does.
class SettleScreens : public TopScreenTest
{
protected:
    SettleScreens()
    {
        terminal.signIn(QStringLiteral("1111"));
        // An empty day of orders and no check waiting for its payment: nothing stands in the way
        // of the settle of either POS.
        terminal.server.data().update("orders", [](Json &orders) {
            orders = Json::array();
            return 0;
        });
        terminal.server.data().update("receipts", [](Json &receipts) {
            // Receipts still waiting for payment are marked as deleted and not removed, so the
            // list keeps its length and the other receipts stay as they were.
            for (Json &receipt : receipts)
                if (receipt.value("status", "") == "CheckBill")
                    receipt["is_deleted"] = true;
            return 0;
        });
    }
    // The settle screen reached from the top screen's Settle button.
    SettlePosScreen *openSettle()
    {
        fetchPos();
        TopScreen *top = openTop();
        click(top->shiftButton("settleButton"));
        EXPECT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
        press(topDialog(), "okButton");
        // The cast gives null if another page is on top. That is recorded here, and the calling
        // tests stop on it.
        auto *screen = qobject_cast<SettlePosScreen *>(navigator->currentPage());
        EXPECT_NE(screen, nullptr);
        if (screen) {
            // Three things arrive separately: the totals, the cash lines and the buttons drawn
            // from them. Waiting for the button of the 50,000 note makes sure that a test can tap
            // it.
            EXPECT_TRUE(waitUntil([&] {
                return screen->report()->totals().has_value() &&
                       screen->cashInOut()->lines().size() > 20 &&
                       screen->findChild<MoneyButtonWidget *>("moneyButton_CASH50K");
            }));
        }
        pumpEvents(20);
        return screen;
    }
    // Sets the quantity through the event, without a tap on the grid, so a test reaches a count in
    // one step. The events pumped afterwards let the screen take it in.
    void count(SettlePosScreen *screen, const char *code, qint64 quantity)
    {
        screen->cashInOut()->add(
            UpdateQuantityCashInOutItemEvent{QString::fromLatin1(code), quantity});
        pumpEvents(10);
    }
    // The requests come in the order in which they were sent, so a test can check which report was
    // asked for first.
    std::vector<RecordedRequest> reports()
    {
        return terminal.server.requests().matching("GET", "/pos/settle_report/");
    }
};

TEST(SettlePosSummaryLayout, ABreakdownAmountEndsUnderTheAmountsAboveIt)
{
    Settle totals;
    totals.credit = 60000;
    // The card's item carries the same 60,000 as the credit total, so its amount has the same text
    // and the same width as the amount of the row above it.
    settle_report::Payment visa;
    visa.paymentType = QStringLiteral("Credit");
    settle_report::Item item;
    item.paymentName = QStringLiteral("Visa");
    item.totalAmount = 60000;
    visa.items = {item};
    totals.paymentList = {visa};
    SettlePosSummary summary(totals, 0, 0, 0, 0);
    summary.resize(300, 2000);
    // The widget has to be shown, or its children would not count as visible and their places
    // would not be laid out.
    summary.show();
    auto *credit = summary.findChild<SummaryItem *>(QStringLiteral("settleRow_payment.credit"));
    ASSERT_NE(credit, nullptr);
    ASSERT_NE(credit->tile(), nullptr);
    // The card's line appears when the row is expanded. The events that follow let the new layout
    // settle before places are compared.
    credit->tile()->toggleExpansion();
    pumpEvents(20);
    // The widgets have different parents, so their right edges are compared in the coordinates of
    // the summary.
    const auto rightEdge = [&summary](const QWidget *w) {
        return w->mapTo(&summary, QPoint(w->width(), 0)).x();
    };
    auto *total = summary.findChild<SummaryItem *>(QStringLiteral("settleRow_payment.total"));
    ASSERT_NE(total, nullptr);
    const QWidget *totalValue = total->findChild<QWidget *>(QStringLiteral("summaryValue"));
    const QWidget *creditValue = credit->findChild<QWidget *>(QStringLiteral("summaryValue"));
    TextElement *visaAmount = nullptr;
    // The amount of the row and that of the card read the same, so the text alone cannot tell them
    // apart. The row's own value is left out by its address.
    for (TextElement *text : credit->findChildren<TextElement *>()) {
        if (text->text() == PosSummary::formatAmount(60000, 0) && text != creditValue)
            visaAmount = text;
    }
    ASSERT_NE(visaAmount, nullptr);
    ASSERT_TRUE(visaAmount->isVisible());
    // The total row has no breakdown and serves as the measure for both the credit row and the
    // amount under it.
    EXPECT_EQ(rightEdge(visaAmount), rightEdge(totalValue));
    EXPECT_EQ(rightEdge(creditValue), rightEdge(totalValue));
    // The bar of the summary draws its handle as its dark part.
    EXPECT_TRUE(scrollHandleReadsDark(*summary.list()->verticalScrollBar()));
}

// The primary POS settles with one request and then asks for two reports, its own and that of the
// system, in that order.
TEST_F(SettleScreens, ThePrimaryPosSettlesThenPrintsBothReportsAndReturnsTrue)
{
    SettlePosScreen *screen = openSettle();
    ASSERT_NE(screen, nullptr);
    count(screen, "CASH50K", 3);
    // The number is taken before the settle, so the last check can tell a fresh fetch of the POS
    // from those made on opening.
    const size_t fetches = terminal.server.requests().count("GET", "/api/pos/");
    click(screen->findChild<QWidget *>("commandButton"));
    ASSERT_NE(topDialog(), nullptr);
    press(topDialog(), "okButton");
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }, 10000));
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["command"], "Settle");
    EXPECT_EQ(body["time_code"], "__all__");
    // The request carries all 23 cash lines, although a single one was counted. The screen is
    // known to exist here, so the expected size is 23.
    EXPECT_EQ(body["cash_data"].size(), size_t(screen ? 23 : 0));
    // Three notes of 50,000 make 150,000, less than the opening cash of 500,000, so the count is
    // what stays for tomorrow.
    EXPECT_EQ(body["t_open_cash"], 150000) << "less counted than the opening cash";
    // One report makes two jobs, as the secondary POS shows, so two reports make four.
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 4; }, 20000));
    const auto asked = reports();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].query.find("report_type=settle"), std::string::npos);
    EXPECT_NE(asked[1].query.find("report_type=system_settle"), std::string::npos);
    ASSERT_TRUE(waitUntil(
        [&] { return terminal.server.requests().count("GET", "/api/pos/") >= fetches + 1; }));
}

TEST_F(SettleScreens, ASecondaryPosClosesAfterItsOwnReport)
{
    // The number is set before the screen is opened, because opening it fetches the POS.
    settings.config([&](FileReader::Settings &s) { s.posNo = QStringLiteral("02"); });
    SettlePosScreen *screen = openSettle();
    ASSERT_NE(screen, nullptr);
    click(screen->findChild<QWidget *>("commandButton"));
    press(topDialog(), "okButton");
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 2; }, 20000));
    // A report of the system would be asked for after the first one. The extra time lets it show
    // up, so the checks below do not pass too early.
    pumpEvents(200);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].query.find("report_type=settle"), std::string::npos);
    EXPECT_EQ(printer.jobs().size(), 2);
}

TEST_F(SettleScreens, ARefusedSettleFetchesNoReportAndPrintsNothing)
{
    SettlePosScreen *screen = openSettle();
    ASSERT_NE(screen, nullptr);
    // Errors met while opening are cleared, so the single one counted below comes from the refused
    // settle.
    terminal.errors.clear();
    terminal.server.setFault("PUT", "/pos/", RouteFault::error(400, "posAlreadySettled"));
    click(screen->findChild<QWidget *>("commandButton"));
    press(topDialog(), "okButton");
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }));
    // The screen closes on a refusal too. The wait afterwards gives a report or a print job time
    // to appear if one were wrongly started.
    pumpEvents(300);
    EXPECT_EQ(terminal.errors.settle().size(), 1u);
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(SettleScreens, TheDrawerWithoutAPrinterSaysSo)
{
    // The notifier has to exist before the button is clicked, so that it catches the alert.
    RecordingNotifier notifier;
    SettlePosScreen *screen = openSettle();
    ASSERT_NE(screen, nullptr);
    // The printer is taken away with the screen already open, so the drawer button meets the
    // setting as it is at the moment of the click.
    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = QString(); });
    click(screen->findChild<QWidget *>("drawerButton"));
    ASSERT_TRUE(waitUntil([&] { return !notifier.alerts().isEmpty(); }));
    // The whole list is compared, so a second alert would fail the test as well.
    EXPECT_EQ(notifier.alerts(),
              QStringList{"alert:" + brevane::tr("clientError.printerInfoEmpty")});
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(SettleScreens, WithoutTheDaysTotalsTheScreenClosesWithoutAResult)
{
    fetchPos();
    openTop();
    terminal.server.setFault("GET", "/pos/get_generated_report_for_settle/",
                             RouteFault::error(500, "down"));
    // The result starts with a valid text. If it is invalid at the end, the callback has really
    // been given an empty one.
    QVariant result = QStringLiteral("none yet");
    bool returned = false;
    navigator->pushNamed(Routes::settlePosCash, {}, [&](const QVariant &r) {
        result = r;
        returned = true;
    });
    ASSERT_TRUE(waitUntil([&] { return returned; }));
    EXPECT_FALSE(result.isValid());
}

TEST_F(SettleScreens, UnderAnAlertAFailedFetchClosesTheScreenOnceTheAlertIsClosed)
{
    fetchPos();
    openTop();
    // The delay keeps the failure back until the alert is up, as the test needs the alert to be
    // there first.
    terminal.server.setFault("GET", "/pos/get_generated_report_for_settle/",
                             RouteFault::error(500, "down").after(300));
    // The callback writes to this flag by reference, so the flag is declared before the push and
    // outlives the screen.
    bool returned = false;
    auto *screen = qobject_cast<SettlePosScreen *>(navigator->pushNamed(
        Routes::settlePosCash, {}, [&](const QVariant &) { returned = true; }));
    ASSERT_NE(screen, nullptr);
    DialogService::showAlertDialog(QStringLiteral("Drawer open"), navigator);
    // Waiting for the failed state proves that the screen knows of the failure, so staying open is
    // its own choice and not a late answer.
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<ReportFetchFailed>(screen->report()->state()); }));
    pumpEvents(50);
    EXPECT_FALSE(returned) << "the screen never goes from under an alert";
    ASSERT_EQ(navigator->currentPage(), screen);
    closeDialogs(); // and the alert of the failed fetch
    ASSERT_TRUE(waitUntil([&] { return returned; }));
    EXPECT_EQ(navigator->routeStack().last(), Routes::top);
}

TEST_F(SettleScreens, TomorrowsCashNeedsACountAndChangesTheStripAndTheConfirmation)
{
    SettlePosScreen *screen = openSettle();
    ASSERT_NE(screen, nullptr);
    // Nothing has been counted yet, so the button answers with a message and takes no amount.
    click(screen->findChild<QWidget *>("tomorrowCashButton"));
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(dialogText(topDialog()), brevane::tr("clientNotification.selectCashOnHandFirst"));
    press(topDialog(), "closeButton");

    count(screen, "CASH500K", 2); // 1,000,000 counted, opening cash 500,000
    // With nothing entered, the smaller of 500,000 and 1,000,000 stays for tomorrow, and the other
    // 500,000 goes to the bank.
    EXPECT_EQ(screen->tomorrowOpenCash(), 500000);
    EXPECT_EQ(screen->bankDeposit(), 500000);
    // The amount is put on the keypad first, because the button takes what the keypad holds at the
    // click. The deposit becomes 1,000,000 - 300,000 = 700,000.
    screen->keyboard()->add(SetValue{true, qint64(300000)});
    click(screen->findChild<QWidget *>("tomorrowCashButton"));
    pumpEvents(20);
    EXPECT_EQ(screen->tomorrowOpenCash(), 300000);
    EXPECT_EQ(screen->bankDeposit(), 700000);
    // The keypad is back at 0, so the amount just taken is not used a second time by the next
    // button.
    EXPECT_EQ(get<qint64>(screen->keyboard()->value()), 0);
    // The strip shown now (those replaced are hidden until they are deleted).
    PosSummary *strip = nullptr;
    for (PosSummary *candidate : screen->findChildren<PosSummary *>()) {
        if (candidate->isVisible())
            strip = candidate;
    }
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->rows().size(), 6);
    EXPECT_EQ(strip->rows()[4].second, "300,000");
    EXPECT_EQ(strip->rows()[5].second, "700,000");

    // The amounts of the question place the symbol as receipts do.
    settings.receipt(
        [&](ReceiptConfig::Settings &s) { s.currencyPosition = QStringLiteral("end"); });
    // The question is built at this click, so the currency setting has to be changed before it.
    click(screen->findChild<QWidget *>("commandButton"));
    ASSERT_NE(topDialog(), nullptr);
    auto *tomorrow = topDialog()->findChild<TextElement *>("settleConfirmText_4");
    ASSERT_NE(tomorrow, nullptr);
    EXPECT_EQ(tomorrow->text(), QStringLiteral("300,000 ₫"));
    EXPECT_EQ(topDialog()->findChild<TextElement *>("settleConfirmText_0")->text(),
              brevane::tr("adjustByContentQuestion"));
    // Cancelling shows that the question alone changes nothing: no settle request has been sent.
    press(topDialog(), "cancelButton");
    EXPECT_EQ(terminal.server.requests().count("PUT", "/api/pos/"), 0u);
}

// The summary is drawn anew on every tap of the count; the cashier counting the last notes keeps
// the place in it.
TEST_F(SettleScreens, TheSummaryKeepsItsPlaceOnEveryTapOfTheCount)
{
    SettlePosScreen *screen = openSettle();
    ASSERT_NE(screen, nullptr);
    // The window is made low enough for the rows to overflow. Without a scroll range there would
    // be no place to lose, which the check of the maximum guards against.
    screen->window()->resize(1280, 720);
    pumpEvents(20);
    // Replaced summaries can still be children of the screen for a while, so the one that is
    // visible is looked up anew at every call.
    const auto shownList = [screen]() -> SummaryList * {
        for (SettlePosSummary *summary : screen->findChildren<SettlePosSummary *>()) {
            if (summary->isVisible())
                return summary->list();
        }
        return nullptr;
    };
    ASSERT_NE(shownList(), nullptr);
    QScrollBar *bar = shownList()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the rows do not all fit";
    bar->setValue(bar->maximum());
    // The place is kept as a number because the scroll bar belongs to a list that the first tap
    // replaces.
    const int place = bar->value();
    SummaryList *before = shownList();
    for (int tap = 0; tap < 2; ++tap) {
        // On its badge, inside the offscreen screen, narrower than the window: the grid's drag
        // recogniser finds the tile by its place on the screen.
        click(screen->findChild<MoneyButtonWidget *>("moneyButton_CASH50K"), QPoint(10, 10));
        // A different list shows that the redraw has happened. Without this wait the old list
        // would be read, and it would still be in its place.
        ASSERT_TRUE(waitUntil([&] { return shownList() && shownList() != before; }));
        before = shownList();
        // The place is awaited and not read at once, as the new list may need its layout before it
        // can scroll there.
        ASSERT_TRUE(waitUntil([&] { return before->verticalScrollBar()->value() == place; }))
            << "tap " << tap << ": at " << before->verticalScrollBar()->value();
    }
    // After two taps the count is one note of 50,000, not two.
    EXPECT_EQ(screen->countedCash(), 50000) << "a tap selects the note and counts it once";
}

} // namespace
