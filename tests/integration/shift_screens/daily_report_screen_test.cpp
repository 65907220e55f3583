// The daily report screen: the time-slot dialog, the report of a slot or of the whole day.
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/daily_report_screen/daily_report_screen.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "tests/integration/top_screens/top_screen_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

class DailyReports : public TopScreenTest
{
protected:
    DailyReports()
    {
        terminal.signIn(QStringLiteral("1111"));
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
    DailyReportScreen *openReport()
    {
        auto *screen = qobject_cast<DailyReportScreen *>(navigator->pushNamed(Routes::dailyReport));
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(waitUntil([&] { return screen && screen->slotDialog(); }));
        pumpEvents(20);
        return screen;
    }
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
        ASSERT_TRUE(waitUntil([&] { return !screen->slotDialog(); }));
        ASSERT_TRUE(waitUntil([&] {
            return screen->report()->totals().has_value() &&
                   screen->cashInOut()->lines().size() > 20;
        }));
        screen->cashInOut()->add(UpdateQuantityCashInOutItemEvent{QStringLiteral("CASH100K"), 2});
        pumpEvents(20);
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
        ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }, 10000));
        ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 2; }, 20000));
    }
};

TEST_F(DailyReports, TheDialogOffersTheClosingSlotsThenTheWholeDayAndTheWayOut)
{
    DailyReportScreen *screen = openReport();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(slotKeys(screen), (QStringList{"timeNo1", "timeNo3", "timeNoTotal", "exit"}));
    click(screen->slotDialog()->findChild<QWidget *>("exit"));
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }));
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

TEST_F(DailyReports, UnderAnAlertAFailedReportClosesTheScreenOnceTheAlertIsClosed)
{
    DailyReportScreen *screen = openReport();
    ASSERT_NE(screen, nullptr);
    terminal.server.setFault("GET", "/pos/get_generated_report/",
                             RouteFault::error(500, "down").after(300));
    click(screen->slotDialog()->findChild<QWidget *>("timeNoTotal"));
    ASSERT_TRUE(waitUntil([&] { return !screen->slotDialog(); }));
    DialogService::showAlertDialog(QStringLiteral("Drawer open"), navigator);
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<ReportFetchFailed>(screen->report()->state()); }));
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
    const auto query = [&](const char *path) {
        return terminal.server.requests().last("GET", path)->query;
    };
    EXPECT_NE(query("/pos/cash-in-out/").find("time_code=3"), std::string::npos);
    EXPECT_NE(query("/pos/get_generated_report/").find("time_code=3"), std::string::npos);
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["command"], "Report");
    EXPECT_EQ(body["time_code"], "3");
    EXPECT_EQ(body["t_open_cash"], 200000) << "the smaller of the count and the opening cash";
    EXPECT_NE(query("/pos/settle_report/").find("time_code=3"), std::string::npos);
    EXPECT_FALSE(serverPos()["is_settle"].get<bool>()) << "a report settles nothing";
}

TEST_F(DailyReports, TheWholeDayIsReportedWithoutATimeCode)
{
    DailyReportScreen *screen = openReport();
    ASSERT_NE(screen, nullptr);
    report(screen, "timeNoTotal");
    for (const char *path :
         {"/pos/cash-in-out/", "/pos/get_generated_report/", "/pos/settle_report/"}) {
        EXPECT_EQ(terminal.server.requests().last("GET", path)->query.find("time_code"),
                  std::string::npos)
            << path;
    }
    EXPECT_TRUE(terminal.server.requests().last("PUT", "/pos/")->json()["time_code"].is_null());
}

} // namespace
