// Opening the POS: the form, its opening cash count, the open command and its printout.
#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/open_pos/open_pos_screen.h"
#include "app/view_desktop/screens/open_pos/shop_infomation.h"
#include "app/view_desktop/screens/open_pos_cash/open_pos_cash_screen.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/summary/master_payment_widget.h"
#include "tests/integration/top_screens/top_screen_fixture.h"

#include <QCalendarWidget>
#include <QLabel>

using namespace brevane;
using namespace brevane::test;

namespace {

// The helpers build on each other: openForm() gives the form, openCount() opens the cash count
// from it, and note() finds a denomination on that count. The first two report a failed EXPECT and
// return null, so a test has to ASSERT the result before using it.
class OpenPos : public TopScreenTest
{
protected:
    // The top screen of a closed POS with a manager signed in, and the open form on it.
    ShopInfomation *openForm()
    {
        terminal.signIn(QStringLiteral("1111"));
        // The status is changed on the server before the fetch, so that the top screen is built
        // from a record that is already closed.
        setServerPos("01", {{"pos_status", "Closed"}});
        fetchPos();
        TopScreen *top = openTop();
        click(top->shiftButton("startButton"));
        pumpEvents(20);
        auto *screen = qobject_cast<OpenPosScreen *>(navigator->currentPage());
        EXPECT_NE(screen, nullptr);
        return screen ? screen->form() : nullptr;
    }
    OpenPosCashScreen *openCount(ShopInfomation *form)
    {
        click(form->findChild<QWidget *>("edit_openCash"));
        auto *screen = qobject_cast<OpenPosCashScreen *>(navigator->currentPage());
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        // Two things have to be there: the form's lines and the button drawn for a denomination.
        // Clicking a note earlier would find no widget.
        EXPECT_TRUE(waitUntil([&] {
            return form->cashInOut()->lines().size() > 20 &&
                   screen->findChild<MoneyButtonWidget *>("moneyButton_CASH1000") != nullptr;
        }));
        pumpEvents(20);
        return screen;
    }
    MoneyButtonWidget *note(OpenPosCashScreen *screen, const char *code)
    {
        return screen->findChild<MoneyButtonWidget *>(QStringLiteral("moneyButton_") + code);
    }
    QString rowValue(ShopInfomation *form, const char *key)
    {
        // The row shown now: rows replaced are hidden until they are deleted.
        for (auto *value : form->findChildren<TextElement *>(QStringLiteral("value_") + key)) {
            if (value->isVisible())
                return value->text();
        }
        // No visible row gives a null string, so a missing row fails a comparison with any
        // expected text that is not empty.
        return QString();
    }
    // Counts each PUT to this path since the server started, whatever its command. Closing the POS
    // is one as well, so an opening that follows a close makes the count 2.
    size_t opens() { return terminal.server.requests().count("PUT", "/api/pos/"); }
};

TEST_F(OpenPos, TheAccountingDateStartsFromTheOpenDateAndThePickerSpansTenYears)
{
    const QDateTime now(QDate(2025, 6, 3), QTime(14, 30));
    // A record's date wins over the clock, and an empty one falls back to the given moment, time
    // of day included.
    EXPECT_EQ(ShopInfomation::initialAcDate("20240105", now).date(), QDate(2024, 1, 5));
    EXPECT_EQ(ShopInfomation::initialAcDate("", now), now);
    // Five years either way, from 1 January to 1 January: 2025 gives 2020 to 2030.
    EXPECT_EQ(ShopInfomation::pickerRange(2025),
              std::make_pair(QDate(2020, 1, 1), QDate(2030, 1, 1)));

    ShopInfomation *form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(rowValue(form, "acDate"), "2026/01/15");
    EXPECT_EQ(rowValue(form, "storeName"), "Brevane Demo Bistro");
    EXPECT_EQ(rowValue(form, "openCash"), "0");
}

TEST_F(OpenPos, APickedAccountingDateIsTheDateTheShiftOpensOn)
{
    ShopInfomation *form = openForm();
    ASSERT_NE(form, nullptr);
    click(form->findChild<QWidget *>("edit_acDate"));
    ASSERT_NE(topDialog(), nullptr);
    auto *picker = topDialog()->findChild<QCalendarWidget *>("acDatePicker");
    ASSERT_NE(picker, nullptr);
    // The picker's limits follow the test clock's year, while the selected day comes from the POS
    // record.
    const int year = clock.now().date().year();
    EXPECT_EQ(picker->minimumDate(), QDate(year - 5, 1, 1));
    EXPECT_EQ(picker->maximumDate(), QDate(year + 5, 1, 1));
    EXPECT_EQ(picker->selectedDate(), QDate(2026, 1, 15));
    // At 1280x720 the calendar gets the width it needs: its month bar and days are not cut.
    pumpEvents(20);
    // geometry() is in the parent's coordinates, so it is compared with the parent's own rect,
    // which starts at 0,0.
    const QRect box = picker->parentWidget()->rect();
    EXPECT_TRUE(box.contains(picker->geometry()))
        << picker->width() << " wide in a box " << box.width() << " wide";
    picker->setSelectedDate(QDate(2026, 1, 10));
    press(topDialog(), "okButton");
    EXPECT_EQ(rowValue(form, "acDate"), "2026/01/10");
    // The count's lines are made from the record of the day before; they go out as the new day.
    OpenPosCashScreen *count = openCount(form);
    ASSERT_NE(count, nullptr);
    click(note(count, "CASH1000"));
    // This button belongs to the count screen and hands the count back to the form. The form's own
    // openButton, clicked below, is what sends the command.
    click(count->findChild<QWidget *>("openButton"));
    pumpEvents(20);
    click(form->openButton());
    ASSERT_TRUE(waitUntil([&] { return opens() == 1; }));
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["pos_data"]["open_date"], "20260110");
    // Without this check an empty list would let the loop below pass without comparing a single
    // date.
    ASSERT_FALSE(body["cash_data"].empty());
    for (const Json &line : body["cash_data"])
        EXPECT_EQ(line["date"], "20260110");
}

TEST_F(OpenPos, AfterTheCloseTheNextOpeningIsForTheNextDay)
{
    // The settled day of 15/01 is closed from the top screen (nothing else open).
    terminal.signIn(QStringLiteral("1111"));
    // The day must be settled and POS 02 closed before the fetch, since the top screen takes its
    // view of the shift from the fetched record.
    setServerPos("01", {{"is_settle", true}});
    setServerPos("02", {{"pos_status", "Closed"}});
    fetchPos();
    click(openTop()->shiftButton("closeButton"));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    press(topDialog(), "okButton");
    // The close ends by leaving the program, which the fixture counts instead of quitting; only
    // then is the server's status read.
    ASSERT_TRUE(waitUntil([&] { return exits == 1; }));
    EXPECT_EQ(serverPos()["pos_status"], "Closed");

    // The terminal starts again: the open form offers the next day, and the counted lines and
    // the server's reply carry it.
    App::instance().reset();
    terminal.signIn(QStringLiteral("1111"));
    fetchPos();
    click(openTop()->shiftButton("startButton"));
    pumpEvents(20);
    auto *screen = qobject_cast<OpenPosScreen *>(navigator->currentPage());
    ASSERT_NE(screen, nullptr);
    ShopInfomation *form = screen->form();
    // The closed day was 2026/01/15, so the form offers one day more.
    EXPECT_EQ(rowValue(form, "acDate"), "2026/01/16");
    OpenPosCashScreen *count = openCount(form);
    ASSERT_NE(count, nullptr);
    click(note(count, "CASH1000"));
    click(count->findChild<QWidget *>("openButton"));
    pumpEvents(20);
    click(form->openButton());
    // The close was the first PUT and this opening is the second.
    ASSERT_TRUE(waitUntil([&] { return opens() == 2; }));
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["pos_data"]["open_date"], "20260116");
    // The request is logged as it arrives: the opening is read once the server has saved it.
    Json opening;
    ASSERT_TRUE(waitUntil([&] {
        const Json openings = terminal.server.data().get("shift").value("openings", Json());
        if (!openings.is_array() || openings.empty())
            return false;
        opening = openings.back();
        return true;
    }));
    EXPECT_EQ(opening["open_date"], "20260116");
    // A request carries the lines of 0 too, as TheCountReturnsItsSumKeepsItsLinesAndTheyAreAllSent
    // shows, yet the saved opening holds only the line with a count.
    ASSERT_EQ(opening["cash_data"].size(), 1u) << "the one counted note";
    EXPECT_EQ(opening["cash_data"][0]["date"], "20260116");
    // The form is left and the slip printed after the reply, so these waits are given up to ten
    // seconds.
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }, 10000));
    EXPECT_EQ(pos().pos().currentOpenDate, "20260116");
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 1; }, 10000));
}

TEST_F(OpenPos, OpeningUncountedSendsOnceThenPrintsOneSlipAndLeavesOnlyTheTopScreen)
{
    ShopInfomation *form = openForm();
    ASSERT_NE(form, nullptr);
    QPushButton *open = form->openButton();
    click(open);
    // The second click comes with no wait in between, while the first opening is still under way.
    // It must not send another command, which the count of 1 below confirms.
    click(open);
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 1; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }));
    EXPECT_EQ(opens(), 1u) << "open is sent once";
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["command"], "Open");
    EXPECT_EQ(body["pos_data"]["open_cash"], 0);
    EXPECT_EQ(body["pos_data"]["open_date"], "20260115");
    // The count screen was never opened, so there are no lines; the field is still sent, as an
    // empty array and not as null.
    EXPECT_EQ(body["cash_data"], Json::array());
    // One job is already there. The extra time lets a second slip, caused by the second click or
    // by the fetch after the opening, show up before the jobs are counted again.
    pumpEvents(200);
    EXPECT_EQ(printer.jobs().size(), 1);
    EXPECT_TRUE(posIs<TransferOpenPosImageSuccess>());
    EXPECT_EQ(pos().pos().status, PosStatus::Opened) << "the record was fetched after the open";
}

TEST_F(OpenPos, ARefusedOpenPrintsNothingAndTheTopScreenFetchesAgain)
{
    ShopInfomation *form = openForm();
    ASSERT_NE(form, nullptr);
    // Taken after openForm(), which has fetched the record itself, so the comparison below sees
    // only the fetch that follows the refusal.
    const size_t fetches = terminal.server.requests().count("GET", "/api/pos/");
    // Set before the click, so that the opening itself meets the error 400.
    terminal.server.setFault("PUT", "/pos/", RouteFault::error(400, "invalidOpenDate"));
    click(form->openButton());
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }));
    ASSERT_TRUE(waitUntil(
        [&] { return terminal.server.requests().count("GET", "/api/pos/") == fetches + 1; }));
    EXPECT_EQ(terminal.errors.settle().size(), 1u);
    // Nothing marks the end of a print that should not happen, so the test allows it 200 ms to
    // appear.
    pumpEvents(200);
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(OpenPos, AFetchAloneNeitherPrintsNorLeavesTheForm)
{
    ShopInfomation *form = openForm();
    ASSERT_NE(form, nullptr);
    // The form listens to the same POS holder that a plain fetch changes. Only the outcome of an
    // opening may start the print and the way back, not a freshly loaded record.
    fetchPos();
    pumpEvents(200);
    EXPECT_TRUE(printer.jobs().isEmpty());
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/open-pos"}));
}

TEST_F(OpenPos, TheCountReturnsItsSumKeepsItsLinesAndTheyAreAllSent)
{
    ShopInfomation *form = openForm();
    ASSERT_NE(form, nullptr);
    OpenPosCashScreen *count = openCount(form);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->screenStatus(), "Cash");
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/master-data/Detail/")->target,
              "/api/pos/master-data/Detail/?type=Cash");

    // Two 1,000 notes by the keypad, then one 500 coin by a tap.
    click(note(count, "CASH1000"));
    // Tapping the note has selected it and counted one, as the single tap on CASH500 below shows.
    // Applying 2 sets the count instead of adding to it, so the result is 2 and not 3.
    click(count->findChild<QWidget *>("caculatorButton_2"));
    click(count->findChild<QWidget *>("number_apply_button"));
    pumpEvents(20);
    click(note(count, "CASH500"));
    pumpEvents(20);
    EXPECT_EQ(note(count, "CASH1000")->quantity(), 2);
    EXPECT_EQ(note(count, "CASH500")->quantity(), 1);
    // 2 x 1,000 + 1 x 500 = 2,500.
    EXPECT_EQ(count->totalValue(), 2500);
    EXPECT_EQ(count->panel()->totalText(), "2,500");

    // Back returns nothing: the opening cash stays, the counts stay with the form.
    click(count->findChild<QWidget *>("backButton"));
    pumpEvents(20);
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/open-pos"}));
    EXPECT_EQ(form->openCash(), 0);
    // Counted before the screen is opened again, to show that a second visit asks for the
    // denominations exactly once more.
    const size_t detailRequests =
        terminal.server.requests().count("GET", "/pos/master-data/Detail/");
    count = openCount(form);
    ASSERT_NE(count, nullptr);
    // The form still holds its lines from the first visit, so that half of the wait in openCount()
    // is already met. The new request is therefore waited for separately.
    ASSERT_TRUE(waitUntil([&] {
        return terminal.server.requests().count("GET", "/pos/master-data/Detail/") ==
               detailRequests + 1;
    }));
    // The counts come back once the denominations are drawn again from the reply.
    EXPECT_TRUE(waitUntil([&] {
        // The button may be missing for a moment while the denominations are redrawn, hence the
        // null check on each try.
        const auto *cash = note(count, "CASH1000");
        return cash && cash->quantity() == 2;
    }));
    EXPECT_EQ(count->totalValue(), 2500);

    // Unlike the back button, this one returns the sum, so the form's opening cash goes from 0 to
    // 2,500.
    click(count->findChild<QWidget *>("openButton"));
    pumpEvents(20);
    EXPECT_EQ(form->openCash(), 2500);
    EXPECT_EQ(rowValue(form, "openCash"), "2,500");

    // The form leaves once the shift is open: what it holds is read before.
    const size_t lines = size_t(form->cashInOut()->lines().size());
    click(form->openButton());
    ASSERT_TRUE(waitUntil([&] { return opens() == 1; }));
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["pos_data"]["open_cash"], 2500);
    EXPECT_EQ(body["cash_data"].size(), lines) << "every line goes, those of 0 too";
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }, 10000));
}

TEST_F(OpenPos, PrintSendsTheCountAndTheDrawerAsksACashierBelowItsLevel)
{
    ShopInfomation *form = openForm();
    ASSERT_NE(form, nullptr);
    OpenPosCashScreen *count = openCount(form);
    ASSERT_NE(count, nullptr);
    click(count->findChild<QWidget *>("printCheckButton"));
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 1; }, 10000));
    // The print ends with the printer let go; the drawer is asked for after that.
    ASSERT_TRUE(waitUntil([] {
        // No dialog at all and a hidden one both mean that the printer is free.
        const QDialog *busy = BusyOverlay::instance().dialog();
        return !busy || !busy->isVisible();
    }));

    // The cashier takes over while the count stays open, so the drawer button has to judge the
    // staff member signed in at the time of the click, not the manager who opened the screen.
    terminal.signIn(QStringLiteral("4444")); // level 30
    click(count->findChild<QWidget *>("drawerButton"));
    ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() != nullptr; }));
    // Escape closes the password dialog without an answer, which must count as a refusal.
    keyClick(SignInTerminal::openDialog()->findChild<InputPassword *>(), Qt::Key_Escape);
    pumpEvents(50);
    // A drawer pulse would reach the printer as a second job, so the count stays at the one from
    // the printed check.
    EXPECT_EQ(printer.jobs().size(), 1) << "no drawer pulse without the password";
}

} // namespace
