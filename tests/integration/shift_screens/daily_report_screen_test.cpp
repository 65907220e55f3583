// The daily report screen: the time-slot dialog, the report of a slot or of the whole day.
#include "app/domain/settlement/settle_report.h"
#include "app/network/api_client.h"
#include "app/printing/documents/settle_deleted_data.h"
#include "app/printing/documents/settle_printing_content.h"
#include "app/ui_kit/text_element.h"

#include <QRegularExpression>
#include "app/view_desktop/screens/daily_report_screen/daily_report_screen.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "tests/integration/top_screens/top_screen_fixture.h"
#include "tests/support/printed_lines.h"

using namespace brevane;
using namespace brevane::test;

namespace {

// Another terminal takes one of the two beef phos of order 1 (sent in its first turn) off the
// order for the reason "R01", as the order screen sends it.
QCoro::Task<ApiResponse> takeOffABeefPho(Json line)
{
    // The client is created inside the coroutine, so the call runs when a test awaits the task,
    // and its request reaches the server apart from the screen under test.
    ApiClient client = co_await ApiClient::create();
    // The line is moved into the body, so the caller's copy is used up. Store, POS, open date and
    // order sequence together name the order that is changed.
    Json body = Json{{"store_code", "ST01"},
                     {"pos_code", "01"},
                     {"open_date", "20260115"},
                     {"order_sequence", 1},
                     {"items", Json::array({std::move(line)})}};
    const QueryParameters query{{QStringLiteral("num_decimal_places"), QVariant(0)}};
    co_return co_await client.patch(QStringLiteral("/pos/tables/"), body, query);
}

// The day's report as the server answers the terminal.
QCoro::Task<ApiResponse> dailyReport()
{
    // This asks without a time code, as the screen does for the whole day. A test can so read the
    // answer again after the screen has closed.
    ApiClient client = co_await ApiClient::create();
    const QueryParameters query{{QStringLiteral("pos_code"), QStringLiteral("01")},
                                {QStringLiteral("store_code"), QStringLiteral("ST01")},
                                {QStringLiteral("report_type"), QStringLiteral("daily_report")},
                                {QStringLiteral("open_date"), QStringLiteral("20260115")}};
    co_return co_await client.get(QStringLiteral("/pos/settle_report/"), query);
}

// The fixture stands for a signed-in terminal on the top screen whose store has three time slots.
// Two have the kind "Z" and one has the kind "1", so a test can tell which slots the dialog
// offers. The helpers then take the screen from its slot dialog to the printed papers.
class DailyReports : public TopScreenTest
{
protected:
    DailyReports()
    {
        terminal.signIn(QStringLiteral("1111"));
        // The slots go into the server's store before the POS is fetched and the top screen is
        // opened, so the terminal starts with them. "Dinner" is the odd one out by its kind, and
        // the end times "2500" and "2600" run past midnight on the same business day.
        terminal.server.data().update("store", [](Json &store) {
            store["time_tables"] = Json::array({Json{{"timekbn", "Z"},
                                                     {"timeno", "1"},
                                                     {"timenm", "Lunch"},
                                                     {"sttime", "1000"},
                                                     {"edtime", "1430"},
                                                     {"udate", "20260101"}},
                                                Json{{"timekbn", "1"},
                                                     {"timeno", "2"},
                                                     {"timenm", "Dinner"},
                                                     {"sttime", "1700"},
                                                     {"edtime", "2500"},
                                                     {"udate", "20260101"}},
                                                Json{{"timekbn", "Z"},
                                                     {"timeno", "3"},
                                                     {"timenm", "Late"},
                                                     {"sttime", "2200"},
                                                     {"edtime", "2600"},
                                                     {"udate", "20260101"}}});
            return 0;
        });
        fetchPos();
        openTop();
    }
    // A method that returns a value cannot use the ASSERT macros, so a failed push is recorded
    // here and the screen comes back null. The calling tests check the pointer again before they
    // go on.
    DailyReportScreen *openReport()
    {
        auto *screen = qobject_cast<DailyReportScreen *>(navigator->pushNamed(Routes::dailyReport));
        EXPECT_NE(screen, nullptr);
        // The dialog appears some time after the push. The check of the pointer inside the
        // condition lets a null screen time out instead of crashing.
        EXPECT_TRUE(waitUntil([&] { return screen && screen->slotDialog(); }));
        pumpEvents(20);
        return screen;
    }
    // The keys keep the order in which Qt finds the children, so comparing the list checks the
    // order of the buttons as well as their presence.
    QStringList slotKeys(DailyReportScreen *screen)
    {
        QStringList keys;
        for (QWidget *w : screen->slotDialog()->findChildren<QWidget *>()) {
            if (w->objectName().startsWith("timeNo") || w->objectName() == "exit")
                keys << w->objectName();
        }
        return keys;
    }
    // Chooses a slot, counts a note, prints and confirms.
    void report(DailyReportScreen *screen, const char *key)
    {
        click(screen->slotDialog()->findChild<QWidget *>(QString::fromLatin1(key)));
        // The choice has to close the dialog first. The totals and the cash lines arrive later,
        // from separate requests, so they are awaited in a second step.
        ASSERT_TRUE(waitUntil([&] { return !screen->slotDialog(); }));
        // Counting before the cash list is filled would find no line to update, hence the wait for
        // more than 20 lines as well as for the totals.
        ASSERT_TRUE(waitUntil([&] {
            return screen->report()->totals().has_value() &&
                   screen->cashInOut()->lines().size() > 20;
        }));
        // Two notes of 100,000 make a count of 200,000, the amount the slot test later finds in
        // the request.
        screen->cashInOut()->add(UpdateQuantityCashInOutItemEvent{QStringLiteral("CASH100K"), 2});
        pumpEvents(20);
        // The print button may be barred in either of two ways, by being disabled as a widget or
        // by its own flag. The check fails when neither holds.
        EXPECT_FALSE(screen->findChild<AuthorizeWrapper *>("printCashButton")->isEnabled() &&
                     !screen->findChild<AuthorizeWrapper *>("printCashButton")->isDisable());
        click(screen->findChild<QWidget *>("commandButton"));
        ASSERT_NE(topDialog(), nullptr);
        // The question names the daily report, not the settle.
        auto *question = topDialog()->findChild<TextElement *>("settleConfirmText_0");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->text(), brevane::tr("reportByContentQuestion"));
        // Too long for the dialog's width, it wraps rather than ending in an ellipsis.
        pumpEvents(5);
        EXPECT_FALSE(question->isTruncated(question->width()))
            << question->visibleLines().join(u'|').toStdString();
        press(topDialog(), "okButton");
        // The screen leaves once the report is accepted, and the papers may still be on their way
        // to the printer. The route and the jobs are therefore awaited one after the other, with
        // longer limits than the default.
        ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }, 10000));
        // One report makes two jobs: the report itself and the slip of deleted data.
        ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 2; }, 20000));
    }
};

// Slots 1 and 3 have the kind "Z" and are offered. Slot 2 has the kind "1" and is left out,
// although its times are valid.
TEST_F(DailyReports, TheDialogOffersTheClosingSlotsThenTheWholeDayAndTheWayOut)
{
    DailyReportScreen *screen = openReport();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(slotKeys(screen), (QStringList{"timeNo1", "timeNo3", "timeNoTotal", "exit"}));
    click(screen->slotDialog()->findChild<QWidget *>("exit"));
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }));
    // An empty list of contexts shows that the way out took the dialog down with the screen.
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

TEST_F(DailyReports, UnderAnAlertAFailedReportClosesTheScreenOnceTheAlertIsClosed)
{
    DailyReportScreen *screen = openReport();
    ASSERT_NE(screen, nullptr);
    // The report is fetched after a slot is chosen, so the fault can be set with the dialog
    // already open. The delay of 300 leaves time to put the alert up before the failure arrives.
    terminal.server.setFault("GET", "/pos/get_generated_report/",
                             RouteFault::error(500, "down").after(300));
    click(screen->slotDialog()->findChild<QWidget *>("timeNoTotal"));
    ASSERT_TRUE(waitUntil([&] { return !screen->slotDialog(); }));
    DialogService::showAlertDialog(QStringLiteral("Drawer open"), navigator);
    // The failed state shows that the answer has come in. Without this wait the next check could
    // pass simply because the request was still running.
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<ReportFetchFailed>(screen->report()->state()); }));
    // These events give the screen its chance to close. If it did so while the alert was up, the
    // next check would catch it.
    pumpEvents(50);
    ASSERT_EQ(navigator->currentPage(), screen) << "the screen never goes from under an alert";
    closeDialogs();
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }));
}

TEST_F(DailyReports, ASlotIsReportedWithItsTimeCode)
{
    DailyReportScreen *screen = openReport();
    ASSERT_NE(screen, nullptr);
    report(screen, "timeNo3");
    // The last request of a path is the one that counts, since opening the screen may already have
    // sent others.
    const auto query = [&](const char *path) {
        return terminal.server.requests().last("GET", path)->query;
    };
    // The chosen slot has to reach both fetches that fill the screen, the cash movements as well
    // as the totals. Otherwise the two would cover different hours.
    EXPECT_NE(query("/pos/cash-in-out/").find("time_code=3"), std::string::npos);
    EXPECT_NE(query("/pos/get_generated_report/").find("time_code=3"), std::string::npos);
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["command"], "Report");
    EXPECT_EQ(body["time_code"], "3");
    // The 200,000 counted lies below the opening cash, so the count itself is sent.
    EXPECT_EQ(body["t_open_cash"], 200000) << "the smaller of the count and the opening cash";
    EXPECT_NE(query("/pos/settle_report/").find("time_code=3"), std::string::npos);
    EXPECT_FALSE(serverPos()["is_settle"].get<bool>()) << "a report settles nothing";
}

TEST_F(DailyReports, TheWholeDayIsReportedWithoutATimeCode)
{
    DailyReportScreen *screen = openReport();
    ASSERT_NE(screen, nullptr);
    report(screen, "timeNoTotal");
    // The parameter has to be missing altogether from these three requests, so the search is for
    // its name and not for a value.
    for (const char *path :
         {"/pos/cash-in-out/", "/pos/get_generated_report/", "/pos/settle_report/"}) {
        EXPECT_EQ(terminal.server.requests().last("GET", path)->query.find("time_code"),
                  std::string::npos)
            << path;
    }
    // In the body the whole day is a null time code, where the settle sends "__all__".
    EXPECT_TRUE(terminal.server.requests().last("PUT", "/pos/")->json()["time_code"].is_null());
}

// The demo's first receipt paid 65,000 by Visa; another pays 140,000 by the same card. A sent
// line is taken off an order for a reason. The report's card line is both payments, and the
// line taken off is counted and listed with who took it off and why.
TEST_F(DailyReports, ACardsLineIsAllItsPaymentsAndALineTakenOffForAReasonIsCountedAndListed)
{
    terminal.server.data().updateAll([](Json &documents) {
        // The new receipt starts as a full copy, so what is not set below stays as in the first.
        // The copy is made before the list grows, because a reference into the array might not
        // survive the push.
        Json second = documents["receipts"][0];
        second["check_number"] = 5;
        second["receipt_number"] = 5;
        second["order_sequence"] = 5;
        second["time_payment"] = "2026-01-15T13:10:00";
        // The cash and tip fields are cleared, which leaves the card as the one means of payment
        // on this receipt.
        second["cash"] = 0;
        second["cash_received"] = 0;
        second["cash_change"] = 0;
        second["cashtip"] = 0;
        second["credittip"] = 0;
        second["credit"] = 140000;
        // The payment has to carry the same 140,000 as the credit field, because the report shows
        // both a card total and a breakdown by card name.
        second["promotions"] = Json::array({Json{{"payment_type", "Credit"},
                                                 {"payment_name", "Visa"},
                                                 {"value_type", "money"},
                                                 {"quantity", 1},
                                                 {"payment_value", 140000},
                                                 {"monetary_value", 140000}}});
        documents["receipts"].push_back(second);
        return 0;
    });
    Json line;
    // The default for a missing sequence lets the comparison fail quietly on an order without one.
    // The loop does not stop at a match, so the last order numbered 1 would win.
    for (const Json &order : terminal.server.data().get("orders")) {
        if (order.value("order_sequence", Json()) == Json(1))
            line = order["items"][0];
    }
    ASSERT_EQ(line.value("menu_name", ""), "Beef pho");
    // A line taken off is sent as a new line. It loses its own turn and number, and the two "from"
    // fields point back to the line it reduces.
    line.erase("order_turn");
    line.erase("order_line");
    // One of the two is taken off, so quantity and totals are negative: -1 times 65,000 gives
    // -65,000. The report shows the same figures without the sign.
    line["quantity"] = -1;
    line["total_price"] = -65000;
    line["total_price_exclude_vat"] = -65000;
    line["from_order_turn"] = 1;
    line["from_order_line"] = 1;
    line["reason_code"] = "R01";
    line["is_new"] = true;
    // The change has to be accepted before the screen opens, so that the report already includes
    // it.
    ASSERT_EQ(awaitTask(takeOffABeefPho(line)).statusCode, 200);

    DailyReportScreen *screen = openReport();
    ASSERT_NE(screen, nullptr);
    report(screen, "timeNoTotal");
    // The report and the deleted-data slip as the printer got them, for people to look at.
    if (const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR"); !dir.isEmpty()) {
        // This runs when the variable names a directory. The images are numbered from 0 in the
        // order of the jobs.
        QDir().mkpath(dir);
        for (int i = 0; i < int(printer.jobs().size()); ++i)
            printer.jobs()[i].image().save(
                QDir(dir).filePath(QStringLiteral("daily_report_paper_%1.png").arg(i)));
    }
    // The printer holds images, which cannot be searched for words. The same report is therefore
    // fetched once more and its documents are built again to read their lines.
    const ApiResponse answer = awaitTask(dailyReport());
    ASSERT_EQ(answer.statusCode, 200);
    const SettleReport read = SettleReport::fromJson(answer.data);
    const Pos pos = App::instance().posBloc().pos();
    const User staff = terminal.auth().state().user.value_or(User{});

    // Each printed row becomes one string with its columns parted by a bar, so a check covers
    // label, count and amount together.
    const QStringList paper = printedLines(std::make_unique<SettlePrintingContent>(
        pos, staff, read, QStringLiteral("Total"), QStringLiteral("daily_report")));
    const QString all = paper.join('\n');
    // Two payments, 65,000 and 140,000, make 205,000. The line below gives the same sum under the
    // name of the card.
    EXPECT_TRUE(paper.contains("Credit card|2|205,000")) << all.toStdString();
    EXPECT_TRUE(paper.contains("->Visa|205,000")) << all.toStdString();
    EXPECT_TRUE(paper.contains("Deleted items|1|65,000")) << all.toStdString();

    const QStringList slip =
        printedLines(std::make_unique<SettleDeletedData>(pos, staff, read));
    // The lines are joined because the pattern below has to see where a line ends. The joined text
    // also serves as the message of a failed check.
    const QString listed = slip.join('\n');
    EXPECT_TRUE(slip.contains("Deleted items|1|65,000")) << listed.toStdString();
    EXPECT_TRUE(slip.contains("  Beef pho|1|65,000")) << listed.toStdString();
    // The request carried the code "R01" alone, while the slip shows the reason in words.
    EXPECT_TRUE(slip.contains("    Customer changed mind")) << listed.toStdString();
    // The start of the line is left open. The line break after the number keeps order 1 from
    // matching an order 10.
    EXPECT_TRUE(listed.contains(QRegularExpression(" Mai\\| \\|No: 1\n")))
        << listed.toStdString();
    // The deleted line is the only one: the order was not deleted, and no receipt was.
    EXPECT_TRUE(slip.contains("Deleted orders|0|0")) << listed.toStdString();
}

} // namespace
