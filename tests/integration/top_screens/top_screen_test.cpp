// The top screen: which shift commands each state of the POS enables, their roles, the settle
// and close flows, the station controls and the staff they show for.
#include "app/view_desktop/screens/top/version_widget.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/integration/top_screens/top_screen_fixture.h"
#include "tests/support/store_server/demo_day.h"

#include "app/application/screen_resolution/screen_resolution_bloc.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/top/language_select.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>

using namespace brevane;
using namespace brevane::test;

namespace brevane::test {

// Answers the password question that a guarded button raises. The characters go to the pad as key
// presses and Enter confirms them. A failed ASSERT here leaves only this helper: the calling test
// records the failure and carries on with its next line.
void TopScreenTest::enterPassword(const QString &password)
{
    QDialog *dialog = nullptr;
    // The condition stores the dialog it finds, so the pointer used below is the one that ended
    // the wait.
    ASSERT_TRUE(waitUntil([&] { return (dialog = SignInTerminal::openDialog()) != nullptr; }));
    auto *pad = dialog->findChild<InputPassword *>();
    ASSERT_NE(pad, nullptr);
    keyClicks(pad, password);
    keyClick(pad, Qt::Key_Enter);
}

} // namespace brevane::test

namespace {

// The order counts: enabledKeys() reports in this order and the tests compare whole lists, so an
// expected list must name its buttons in the same sequence.
const QStringList kShiftKeys = {"startButton",       "cashInOutButton", "order_button",
                                "settleButton",      "soldOutButton",   "recallSettleButton",
                                "dailyReportButton", "closeButton"};

// The keys of the enabled shift buttons.
QStringList enabledKeys(TopScreen *screen)
{
    QStringList keys;
    for (const QString &key : kShiftKeys) {
        // A missing button fails the test but does not stop the loop; its key is left out as if it
        // were disabled.
        AuthorizeWrapper *button = screen->shiftButton(key);
        EXPECT_NE(button, nullptr) << key.toStdString();
        if (button && !button->isDisable())
            keys << key;
    }
    return keys;
}

using TopScreens = TopScreenTest;

// Runs one open screen through the states and compares the full list of enabled buttons, so one
// button too many fails as surely as one too few. The cases set all three fields because
// setServerPos() merges into the stored record; a field left out would keep its value from the
// case before.
TEST_F(TopScreens, EachShiftStateEnablesExactlyItsButtons)
{
    const QStringList trading = {"cashInOutButton", "order_button",      "settleButton",
                                 "soldOutButton",   "dailyReportButton", "closeButton"};
    struct Case
    {
        const char *name;
        Json pos;
        QStringList enabled;
    };
    const Case cases[] = {
        {"closed",
         {{"pos_status", "Closed"}, {"is_settle", false}, {"is_primary_pos_settle", false}},
         {"startButton"}},
        {"trading",
         {{"pos_status", "Opened"}, {"is_settle", false}, {"is_primary_pos_settle", false}},
         trading},
        {"settled",
         {{"pos_status", "Opened"}, {"is_settle", true}, {"is_primary_pos_settle", false}},
         {"recallSettleButton", "closeButton"}},
        {"primary settled",
         {{"pos_status", "Opened"}, {"is_settle", false}, {"is_primary_pos_settle", true}},
         {"closeButton"}},
    };
    TopScreen *screen = openTop();
    // The fixture never fetches by itself, so at this point the POS holder has no record to enable
    // anything from.
    EXPECT_TRUE(enabledKeys(screen).isEmpty()) << "nothing before a record has been fetched";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setServerPos("01", c.pos);
        fetchPos();
        EXPECT_EQ(enabledKeys(screen), c.enabled);
    }
    // Each button behind the level of its role.
    const QList<std::pair<QString, int>> levels = {
        {"startButton", 50},       {"cashInOutButton", 50}, {"order_button", 30},
        {"settleButton", 50},      {"soldOutButton", 50},   {"recallSettleButton", 90},
        {"dailyReportButton", 50}, {"closeButton", 50}};
    // The level belongs to the button and not to the shift state: it is read here while the
    // primary-settled record still disables all of them but closeButton.
    for (const auto &[key, level] : levels)
        EXPECT_EQ(screen->shiftButton(key)->requiredLevel(), level) << key.toStdString();
    EXPECT_EQ(screen->shiftButton("dailyReportButton")->screenRoleRequiredName(),
              ScreenRoleRequiredName::settle);
}

// Covers the two ends of a fetch: progress that is visible while the answer is outstanding and
// gone afterwards, then a failure with no earlier record to fall back on.
TEST_F(TopScreens, AFailedFirstFetchEnablesNothingAndAFetchShowsTheProgress)
{
    TopScreen *screen = openTop();
    // The delay keeps the request open long enough for the wait below to catch the progress;
    // without it the answer could arrive between two polls. times(1) limits the delay to this one
    // request.
    terminal.server.setFault("GET", "/pos/", RouteFault::delay(300).times(1));
    pos().add(GetPosInfo{});
    ASSERT_TRUE(waitUntil([&] { return screen->isShowingProgress(); }));
    EXPECT_NE(screen->findChild<QProgressBar *>("topScreenProgress"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return posIs<PosFetchSuccess>(); }));
    pumpEvents(20);
    EXPECT_FALSE(screen->isShowingProgress());

    // The first half left a fetched record in the app-wide holder. Dropping it makes the next
    // fetch a first one again, and the screen is opened anew to work with the new holder.
    App::instance().reset();
    screen = openTop();
    terminal.server.setFault("GET", "/pos/", RouteFault::error(500, "down"));
    pos().add(GetPosInfo{});
    ASSERT_TRUE(waitUntil([&] { return posIs<PosFetchFailure>(); }));
    pumpEvents(20);
    EXPECT_TRUE(enabledKeys(screen).isEmpty());
    terminal.server.clearFault("GET", "/pos/");
}

// Separates two reasons for a tap not to go straight through. With the POS closed the cash button
// is disabled and the tap is lost. With it open the button is enabled but asks for level 50; the
// signed-in staff has 30, so a password is wanted, and the cashier's 50 lets the route open.
TEST_F(TopScreens, ADisabledButtonTakesNoTapAndAGuardedOneAsksForAPassword)
{
    terminal.signIn(QStringLiteral("4444")); // level 30
    setServerPos("01", {{"pos_status", "Closed"}});
    fetchPos();
    TopScreen *screen = openTop();
    click(screen->shiftButton("cashInOutButton"));
    // Gives a dialog or route opened by mistake the time to appear before its absence is checked.
    pumpEvents(20);
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr) << "disabled: no password dialog";
    EXPECT_EQ(navigator->routeStack(), QStringList{"/"});

    setServerPos("01", {{"pos_status", "Opened"}});
    fetchPos();
    click(screen->shiftButton("cashInOutButton"));
    enterPassword(QStringLiteral("3333")); // a cashier, level 50
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().size() == 2; }));
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/cash-in-out"}));
    // The cashier's password lets this one action through and does not change who is signed in.
    EXPECT_EQ(terminal.signedInCode(), "S04") << "the order staff stays signed in";
}

// The cases show that two exact values are meant and not a threshold: 98 is refused although it is
// above 1, and so is 2. The text "abc" checks that an authority which is no number gives no
// administrator rights.
TEST_F(TopScreens, OnlyAuthority99Or1SeesTheSettingsAndTheVersionLink)
{
    struct Case
    {
        const char *code;
        Json authority;
        bool administrator;
    };
    const Case cases[] = {{"A99", "99", true},
                          {"A01", "1", true},
                          {"A98", "98", false},
                          {"A02", "2", false},
                          {"AXX", "abc", false}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Yields 9100, 9101 and so on, a different password per case, so that signing in picks the
        // member just added.
        const std::string password = "9" + std::to_string(100 + n++);
        addStaff(c.code, c.authority, password);
        terminal.signIn(QString::fromStdString(password));
        TopScreen *screen = openTop();
        EXPECT_EQ(screen->control("advancedSettingButton") != nullptr, c.administrator);
        EXPECT_EQ(screen->versionWidget()->isLink(), c.administrator);
        click(screen->versionWidget()->versionButton());
        pumpEvents(20);
        // For the others the click on the version must leave the stack as it was, with the top
        // screen as its last route.
        EXPECT_EQ(navigator->routeStack().last(), c.administrator ? "/about-us-route" : "/");
        // The first call returns from the about page if it was opened, the second takes the top
        // screen itself away, so the next case builds a new one for its own staff.
        navigator->popUntil(Navigator::withName(Routes::top));
        navigator->pop();
        terminal.signOut();
    }
    // Signed out: the sign-in button instead of the sign-out one, and no staff header.
    TopScreen *screen = openTop();
    EXPECT_NE(screen->control("loginButton"), nullptr);
    EXPECT_EQ(screen->control("logoutButton"), nullptr);
    EXPECT_EQ(screen->findChild<QWidget *>("staffName"), nullptr);
}

// POS 02 is still open in the demo data, so closing POS 01 first brings a dialog naming 02 and
// then the usual confirmation. The command may go to the server only after the second yes, and the
// application ends after that.
TEST_F(TopScreens, CloseAsksTwiceWhenTheServerNamesABlockerThenEndsTheApplication)
{
    terminal.signIn(QStringLiteral("1111"));
    setServerPos("01", {{"is_settle", true}});
    fetchPos();
    TopScreen *screen = openTop();
    click(screen->shiftButton("closeButton"));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    EXPECT_TRUE(dialogText(topDialog()).contains("02")) << dialogText(topDialog()).toStdString();
    press(topDialog(), "okButton");
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(dialogText(topDialog()), brevane::tr("clientNotification.closePosConfirmation"));
    // The first yes has been given here, and still nothing may have been sent.
    EXPECT_EQ(terminal.server.requests().count("PUT", "/api/pos/"), 0u);
    press(topDialog(), "okButton");
    ASSERT_TRUE(waitUntil([&] { return exits == 1; }));
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["command"], "Close");

    // Nothing in the way: one confirmation.
    App::instance().reset();
    // Without this the wait at the end would be met at once by the exit counted above.
    exits = 0;
    // The close above went to this same server, so the record is put back to a settled, open
    // shift.
    setServerPos("01", {{"pos_status", "Opened"}, {"is_settle", true}});
    // Closing POS 02 removes the blocker and with it the first question.
    setServerPos("02", {{"pos_status", "Closed"}});
    fetchPos();
    screen = openTop();
    click(screen->shiftButton("closeButton"));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    EXPECT_EQ(dialogText(topDialog()), brevane::tr("clientNotification.closePosConfirmation"));
    press(topDialog(), "okButton");
    ASSERT_TRUE(waitUntil([&] { return exits == 1; }));
}

// The refusal is injected for the validation request, so the tap must end in one reported error
// and no dialog. The same button is then tapped again to show that a refused attempt does not
// leave the flow blocked.
TEST_F(TopScreens, ARefusedSettleValidationShowsOneAlertAndNoConfirmation)
{
    terminal.signIn(QStringLiteral("1111"));
    fetchPos();
    TopScreen *screen = openTop();
    terminal.server.setFault("GET", "/pos/validate-for-settle/",
                             RouteFault::error(400, "unpaidOrderExist"));
    click(screen->shiftButton("settleButton"));
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    pumpEvents(50);
    // waitFor(1) is content with the first error; this second look would also find a duplicate
    // that arrived later.
    EXPECT_EQ(terminal.errors.settle().size(), 1u);
    EXPECT_EQ(topDialog(), nullptr);
    // A second tap after the refusal runs the flow again.
    terminal.server.clearFault("GET", "/pos/validate-for-settle/");
    // With the fault gone the server validates for itself and would refuse because of unpaid
    // orders, so they are all removed.
    terminal.server.data().update("orders", [](Json &orders) {
        orders = Json::array();
        return 0;
    });
    click(screen->shiftButton("settleButton"));
    ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
    EXPECT_EQ(dialogText(topDialog()), brevane::tr("clientNotification.settlePosNotification"));
    press(topDialog(), "okButton");
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/settle-pos-cash"}));
}

// The server's own refusals: a bill printed as a check on this POS and waiting for its payment
// is named by its check number (its order is unpaid as well); recalled, its order is what is
// left unpaid.
TEST_F(TopScreens, ASettleRefusedForAWaitingCheckBillNamesTheCheck)
{
    terminal.signIn(QStringLiteral("1111"));
    fetchPos();
    printDemoCheckBillOnPosOne(terminal.server);
    // Moves the order of the printed bill to POS 01 and marks it as waiting, so that it counts in
    // this POS's validation.
    terminal.server.data().update("orders", [](Json &orders) {
        for (Json &order : orders) {
            if (order.value("table_name", "") == "Terrace 3") {
                order["pos_code"] = "01";
                order["order_status"] = "CheckBill";
            }
        }
        return 0;
    });
    TopScreen *screen = openTop();
    struct Case
    {
        const char *name;
        // Runs just before the tap and changes the server's data. The cases build on each other:
        // the second needs the check bill that the first one was refused for.
        std::function<void()> before;
        HttpError shown;
        const char *text;
    };
    const Case cases[] = {
        {"check waiting",
         [] {},
         {"apiError.checkBillNotPaid", {"2"}, std::nullopt},
         "Check bill 2 is still waiting for its payment. Take the payment or recall the bill "
         "before settling."},
        {"check recalled",
         [&] {
             // Marks the waiting bill as deleted but leaves its order alone. The check no longer
             // stands in the way, and the unpaid order becomes the reason given.
             terminal.server.data().update("receipts", [](Json &list) {
                 for (Json &receipt : list)
                     if (receipt["status"] == "CheckBill")
                         receipt["is_deleted"] = true;
                 return 0;
             });
         },
         {"apiError.unpaidOrderExist", {"1"}, std::nullopt},
         "Orders not paid yet: 1. Pay or delete them before settling."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Drops the error of the case before, which would otherwise satisfy the wait below and be
        // compared in place of the new one.
        terminal.errors.clear();
        click(screen->shiftButton("settleButton"));
        ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
        pumpEvents(50);
        const std::vector<HttpError> errors = terminal.errors.settle();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].message, c.shown.message);
        EXPECT_EQ(errors[0].args, c.shown.args);
        // Checks the sentence the staff read, with the arguments filled in: "2" becomes "Check
        // bill 2 is still waiting".
        EXPECT_EQ(brevane::tr(errors[0].message, errors[0].args), QString::fromUtf8(c.text));
        EXPECT_EQ(topDialog(), nullptr);
    }
    // Neither refusal may have sent a command that changes the POS.
    EXPECT_EQ(terminal.server.requests().count("PUT", "/api/pos/"), 0u);
}

// The exit is asked for twice: cancel must leave the counter at 0 and OK must raise it to 1. The
// fixture's hook only counts, so the test can go on to the order route and the sign-out with the
// same screen.
TEST_F(TopScreens, StationControlsExitSignOutAndOrderRoute)
{
    terminal.signIn(QStringLiteral("1111"));
    fetchPos();
    TopScreen *screen = openTop();
    EXPECT_EQ(qobject_cast<QPushButton *>(screen->control("exitButton"))->text(), "Exit Pos");
    click(screen->control("exitButton"));
    ASSERT_NE(topDialog(), nullptr);
    press(topDialog(), "cancelButton");
    EXPECT_EQ(exits, 0);
    click(screen->control("exitButton"));
    press(topDialog(), "okButton");
    EXPECT_EQ(exits, 1);

    for (bool listFirst : {false, true}) {
        // Changed while the screen is already open, so the route has to be chosen from the setting
        // at the time of the tap.
        settings.config([&](FileReader::Settings &s) { s.isOrderListFirst = listFirst; });
        click(screen->shiftButton("order_button"));
        pumpEvents(20);
        EXPECT_EQ(navigator->routeStack().last(), listFirst ? "/order-list" : "/table");
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
    }

    click(screen->control("logoutButton"));
    // The control is looked up by its key on every poll, because the sign-in button exists only
    // once the sign-out has reached the screen.
    ASSERT_TRUE(waitUntil([&] { return screen->control("loginButton") != nullptr; }));
    EXPECT_EQ(terminal.auth().state().user, std::nullopt);
}

// The check runs when a record arrives, so the screen is opened first, then the currency is
// spoiled, then the record is fetched. The alert must be closed before the settings open.
TEST_F(TopScreens, ARecordWithoutCurrencySendsTheStaffToTheSettingsWithoutWayBack)
{
    openTop();
    settings.config([&](FileReader::Settings &s) {
        s.mainCurrency = QStringLiteral("XXX"); // a currency the store does not know
    });
    fetchPos();
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(dialogText(topDialog()), brevane::tr("apiError.currencyNotFound"));
    press(topDialog(), "closeButton");
    // The stack must hold the settings alone: the top screen is replaced and not merely covered,
    // so there is no page left to go back to.
    ASSERT_TRUE(
        waitUntil([&] { return navigator->routeStack() == QStringList{"/advanced-setting"}; }));
    EXPECT_EQ(navigator->currentRoute().argument.toMap().value("canBack"), QVariant(false));
}

} // namespace

namespace {

// Follows the coupling between the check box and the sizes: full screen disables the sizes,
// clearing it frees them, and setting it again locks them without losing the choice. OK must then
// pass on both values.
TEST_F(TopScreens, TheWindowSizeDialogLocksTheSizesUnderFullScreenAndSendsBothChoices)
{
    // The dialog offers these sizes by position, so resolution_0 is 1280 x 720 and resolution_1 is
    // 1024 x 768.
    settings.config([&](FileReader::Settings &s) {
        s.screenResolution = {ScreenResolution{1280, 720}, ScreenResolution{1024, 768}};
    });
    terminal.signIn(QStringLiteral("1111")); // level 80, the window-size level
    fetchPos();
    TopScreen *screen = openTop();
    click(screen->control("settingButton"));
    QDialog *dialog = topDialog();
    ASSERT_NE(dialog, nullptr);
    auto *first = dialog->findChild<QRadioButton *>("resolution_0");
    auto *second = dialog->findChild<QRadioButton *>("resolution_1");
    auto *full = dialog->findChild<QCheckBox *>("fullscreenCheck");
    ASSERT_TRUE(first && second && full);
    EXPECT_TRUE(first->isChecked()) << "no size chosen yet: the first";
    EXPECT_EQ(first->text(), "1280 x 720");
    EXPECT_TRUE(full->isChecked()) << "full screen until a size is chosen";
    EXPECT_FALSE(second->isEnabled());
    // Has to come before the click on the second size, since Qt ignores click() on a disabled
    // button.
    full->setChecked(false);
    second->click();
    full->setChecked(true);
    EXPECT_FALSE(second->isEnabled());
    press(dialog, "okButton");
    ASSERT_TRUE(waitUntil([] {
        return holds_alternative<ScreenResolutionChangedState>(
                   App::instance().screenResolutionBloc().state()) &&
               fieldsOf(App::instance().screenResolutionBloc().state()).isFullScreen;
    }));
    const auto &fields = fieldsOf(App::instance().screenResolutionBloc().state());
    // The size picked while full screen was off is still the one sent, not the first size that was
    // preselected.
    EXPECT_EQ(fields.screenResolution, (ScreenResolution{1024, 768}));
}

// choose() tells whether it switched: false for "en", which is in use, and true for "ja". The
// staff is signed out here, so the sign-in button is there to show the new text.
TEST_F(TopScreens, ChoosingTheLanguageInUseDoesNothingAndAnotherSwitchesTheTexts)
{
    settings.config([](FileReader::Settings &s) {
        s.languageSupport = {
            AppLocale{QStringLiteral("ja"), QStringLiteral("ja.png"), QStringLiteral("Japanese")}};
    });
    fetchPos();
    TopScreen *screen = openTop();
    auto *select = screen->findChild<LanguageSelect *>();
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(select->choose(QStringLiteral("en")));
    EXPECT_TRUE(select->choose(QStringLiteral("ja")));
    EXPECT_EQ(Translator::instance().language(), "ja");
    ASSERT_TRUE(waitUntil([&] {
        auto *login = qobject_cast<QPushButton *>(screen->control("loginButton"));
        // Comparing with the translation alone would also pass if the text had stayed English, so
        // it must differ from "Log in" as well.
        return login && login->text() == brevane::tr("action.logIn") && login->text() != "Log in";
    }));
    // The translator is shared by the whole program and the fixture does not restore it. Later
    // tests compare English texts such as "Exit Pos" and need the language set back.
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// Recalling needs level 90, so a member with authority 99 is added and signed in first; that keeps
// the password dialog out of the way. The first half lets the recall succeed, the second has the
// server refuse it.
TEST_F(TopScreens, RecallSettleNotifiesAndShowsTheServersPosOnSuccessAndFetchesAgainOnFailure)
{
    addStaff("A99", "99", "9999");
    terminal.signIn(QStringLiteral("9999"));
    setServerPos("01", {{"is_settle", true}});
    fetchPos();
    TopScreen *screen = openTop();
    click(screen->shiftButton("recallSettleButton"));
    ASSERT_NE(topDialog(), nullptr);
    press(topDialog(), "okButton");
    // The confirmation gives way to a notification once the server has answered, so the top dialog
    // is fetched anew on every poll; having none open simply gives an empty text.
    ASSERT_TRUE(waitUntil([] {
        return dialogText(topDialog()) == brevane::tr("clientNotification.recallSettleSuccess");
    }));
    EXPECT_EQ(terminal.server.requests().last("PUT", "/pos/")->json()["command"], "RecallSettle");
    press(topDialog(), "closeButton");
    // The top screen shows the POS as the server now holds it: no longer settled.
    ASSERT_TRUE(waitUntil([&] {
        AuthorizeWrapper *recall = screen->shiftButton("recallSettleButton");
        return recall && recall->isDisable();
    }));

    // The successful recall cleared the flag on the server, so it is set again for the refused
    // attempt.
    setServerPos("01", {{"is_settle", true}});
    fetchPos();
    // A disabled button takes no tap, so the test waits until the fetched record has enabled it
    // again.
    ASSERT_TRUE(waitUntil([&] {
        AuthorizeWrapper *recall = screen->shiftButton("recallSettleButton");
        return recall && !recall->isDisable();
    }));
    // Counted after the test's own fetch and before the tap, so the one extra request expected
    // below can only come from the failed recall.
    const size_t fetches = terminal.server.requests().count("GET", "/api/pos/");
    terminal.server.setFault("PUT", "/pos/", RouteFault::error(400, "posNotSettled"));
    click(screen->shiftButton("recallSettleButton"));
    press(topDialog(), "okButton");
    ASSERT_TRUE(waitUntil(
        [&] { return terminal.server.requests().count("GET", "/api/pos/") == fetches + 1; }));
}

} // namespace
